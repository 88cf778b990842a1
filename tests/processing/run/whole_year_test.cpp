// A whole year of the sample firm: loaded by a data-only run, every account's sheet set
// up as a script's account lines do it, the year result posted by ***GEWINN. Then the
// balance sheet balances and its year result is the profit-and-loss result, to the cent.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace km
