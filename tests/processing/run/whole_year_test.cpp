// A whole year of the sample firm: loaded by a data-only run, every account's sheet set
// up as a script's account lines do it, the year result posted by ***GEWINN. Then the
// balance sheet balances and its year result is the profit-and-loss result, to the cent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "processing/run/run_driver.h"
#include "processing/script/script_engine.h"
#include "processing/script/script_lines.h"
#include "processing/sheets/prior_year.h"
#include "processing/sheets/sheet_helpers.h"
#include "processing/templates/template_line.h"
#include "support/sample_firm.h"

namespace km {
namespace {

class GanzesJahr : public test::Beispielfirma {
protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        // The run asks the front end for the year base itself.
        Zeitraeume.Jahresbasis = 0;
    }
    static bool Befehl(tSkriptlauf& lauf, const std::string& text) {
        std::string t = text;
        return SkriptzeileAusfuehren(lauf, nullptr, t);
    }
    static std::int64_t Cent(double x) { return std::llround(x * 100.0); }
};

TEST_F(GanzesJahr, BilanzGehtAufUndJahresergebnisGleichGuv) {
    Verarbeitung.DatenNeuLaden = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    ASSERT_TRUE(rewritedat("JAHR.TXT"));
    tSkriptlauf lauf;  // an output pass
    lauf.KeineAusgabedatei = false;
    ASSERT_TRUE(Befehl(lauf, "***ALLE KONTEN"));
    // What the account repeat does for "[Konto]": one sheet per selected account.
    int blaetter = 0;
    for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) {
        if (!LongsetEnthaelt(k, Kontenauswahl())) continue;
        lauf.Konto = k;
        ASSERT_TRUE(ZielzeileErzeugen(lauf, "[KONTO]", tZeilenart::Konto, nullptr, nullptr, true)) << KontoNummer(k);
        ++blaetter;
    }
    lauf.Konto = 0;
    EXPECT_EQ(blaetter, Konten.Kontenanzahl);

    // The profit-and-loss result from the sheets.
    std::int64_t ertrag = 0, aufwand = 0;
    for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) {
        const double soll = JahreswertLesen(Konten.Jahreswerte, Jahresspalte::SOLLZUG, k);
        const double haben = JahreswertLesen(Konten.Jahreswerte, Jahresspalte::HABENZUG, k);
        if (KontoInMenge(k, Menge::ERTRAGSKONTEN)) ertrag += Cent(haben) - Cent(soll);
        if (KontoInMenge(k, Menge::AUFWANDSKONTEN)) aufwand += Cent(soll) - Cent(haben);
    }
    const std::int64_t guv = ertrag - aufwand;
    EXPECT_NE(guv, 0);

    // Before the result is posted the balance sheet is off by exactly that result.
    auto bilanzsumme = [] {
        std::int64_t s = 0;
        for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k)
            if (KontoInMenge(k, Menge::BESTANDSKONTEN)) s += Cent(KontosaldoLesen(k));
        return s;
    };
    EXPECT_EQ(bilanzsumme(), guv);

    const std::int32_t ergebniskonto = Konten.Automatikkonten[Konten.AutomatikGewinnkonten ? 19 : 18];
    ASSERT_NE(ergebniskonto, 0);
    const double vorher = KontosaldoLesen(ergebniskonto);
    ASSERT_TRUE(Befehl(lauf, "***GEWINN"));
    // Once more, as a script run twice would: still posted once.
    ASSERT_TRUE(Befehl(lauf, "***GEWINN"));
    AusgabedateiSchliessen();

    EXPECT_EQ(bilanzsumme(), 0);
    EXPECT_EQ(Cent(vorher) - Cent(KontosaldoLesen(ergebniskonto)), guv);
    // The sums a balance-sheet script prints agree.
    ASSERT_TRUE(Befehl(lauf, "***SUM1 = ERTRAGSKONTEN:HABENZUG - ERTRAGSKONTEN:SOLLZUG"));
    ASSERT_TRUE(Befehl(lauf, "***SUM2 = AUFWANDSKONTEN:SOLLZUG - AUFWANDSKONTEN:HABENZUG"));
    EXPECT_EQ(Cent(lauf.Summen[1].Wert) - Cent(lauf.Summen[2].Wert), guv);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
}

// ***ZEITRAUM AKTUELL runs its own lines: the sheets of the time before the period are
// written with output off into LEER.TXT, and their balances become the period's opening
// values. Worked out from the booking files: cash opens the second quarter at 1.850,00
// + 461,90 - 400,00 - 96,50 (January) + 473,80 - 400,00 - 98,00 - 101,25 (February)
// + 485,70 - 400,00 - 99,50 - 67,45 (March) = 1.608,70; the VAT prepayments at
// 1.210,00 + 1.220,00 + 1.230,00 = 3.660,00.
TEST_F(GanzesJahr, ZeitraumAktuellTraegtDieStaendeInDenZeitraum) {
    Verarbeitung.DatenNeuLaden = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    tSkriptlauf lauf;
    ASSERT_TRUE(Befehl(lauf, "***ZEITRAUM IST Q2"));
    ASSERT_TRUE(Befehl(lauf, "***ZEITRAUM AKTUELL"));
    EXPECT_TRUE(Schirm.Enthaelt("Zeitraum \"Q2\" von 01.04. bis 30.06.")) << Schirm.AlsText();
    EXPECT_EQ(Zeitraeume.ZeitraumAnfang, Zeitraeume.Jahresbasis + 4 * 32 + 1);
    EXPECT_EQ(Zeitraeume.ZeitraumEnde, Zeitraeume.Jahresbasis + 6 * 32 + 30);
    EXPECT_EQ(Ausgabe.AusgabeZeitraumName, "Q2");
    EXPECT_FALSE(Ausgabe.GanzesJahr);
    const std::int32_t kasse = KontoFinden("K");
    const std::int32_t vorauszahlungen = KontoFinden("1780");
    auto wert = [](std::size_t s, std::int32_t k) { return Cent(JahreswertLesen(Konten.Jahreswerte, s, k)); };
    EXPECT_EQ(wert(Jahresspalte::AB, kasse), 160870);
    EXPECT_EQ(wert(Jahresspalte::AB, vorauszahlungen), 366000);
    EXPECT_EQ(wert(Jahresspalte::SOLLZUG, kasse), 0);  // the period's own sheets are not written yet
    // The sequence writes the sheets before the period into LEER.TXT in the period's
    // folder (still the open output file) and switches output on again.
    const std::string offen = Ausgabe.AusgabedateiName;
    EXPECT_EQ(offen.substr(offen.size() - std::min<std::size_t>(offen.size(), 11)), "Q2/LEER.TXT") << offen;
    EXPECT_TRUE(AusgabeAktiv());

    // The sheets of the period: cash takes 497,60 + 509,50 + 521,40 and pays 3 x 400,00
    // + 101,00 + 102,50 + 104,00 from April to June.
    ASSERT_TRUE(Befehl(lauf, "***AUS"));
    ASSERT_TRUE(Befehl(lauf, "***DATEI LEER.TXT"));
    ASSERT_TRUE(Befehl(lauf, "***ALLE KONTEN"));
    ASSERT_TRUE(Befehl(lauf, "[KONTO]"));
    ASSERT_TRUE(Befehl(lauf, "***EIN"));
    AusgabedateiSchliessen();
    EXPECT_EQ(wert(Jahresspalte::AB, kasse), 160870);
    EXPECT_EQ(wert(Jahresspalte::SOLLZUG, kasse), 152850);
    EXPECT_EQ(wert(Jahresspalte::HABENZUG, kasse), 150750);
    EXPECT_EQ(Cent(KontosaldoLesen(kasse)), 162970);
    EXPECT_EQ(wert(Jahresspalte::SOLLZUG, vorauszahlungen), 375000);
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
}

}  // namespace
}  // namespace km
