// The account sheets of the sample firm's year, as its script KONTEN.SKT asks for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/opening_balances.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/positions/positions.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/prior_year.h"
#include "support/sample_firm.h"

namespace km {
namespace {

class Beispielblaetter : public test::Beispielfirma {
protected:
    // The year loaded, its opening balances copied into the year's values as a run does.
    void JahrLaden() {
        Beispielfirma::JahrLaden();
        if (HasFatalFailure()) return;
        for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k)
            Konten.Jahreswerte.Spalten[Jahresspalte::AB][static_cast<std::size_t>(k)] =
                Konten.Anfangsbestaende[static_cast<std::size_t>(k)];
        Datumsstempel('.');
    }

    std::string Blatt(const std::string& konto) {
        const std::string name = "blatt.txt";
        EXPECT_TRUE(rewritedat(name));
        Positionen.AktuellesKonto = KontoFinden(konto);
        EXPECT_NE(Positionen.AktuellesKonto, 0) << konto;
        EXPECT_TRUE(KontoSchreiben(false, nullptr)) << Schirm.AlsText();
        AusgabedateiSchliessen();
        return DateiLesen(Ausgabe.AusgabedateiName);
    }
};

// The expected sheets were checked line by line against a second computation from the
// journal files (dates, running numbers, gross and net amounts, VAT shares of 19 %, the
// column of every amount, the running balance after each day, closings and totals).
TEST_F(Beispielblaetter, SheetsOfTheYear) {
    JahrLaden();
    if (HasFatalFailure()) return;
    struct Fall {
        std::string konto, datei;
        double saldo;
    };
    const Fall faelle[] = {
        {"K", "1000-kasse.txt", 2080.90},
        {"L", "1600-verbindlichkeiten.txt", 0.0},
        {"M", "4210-miete.txt", 24000.00},
        {"8300", "8300-erloese-7.txt", -4687.20},
        {"1576", "1576-vorsteuer-19.txt", 21315.66},
        {"1776", "1776-umsatzsteuer-19.txt", -47840.23},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Blatt(f.konto), DateiLesen(std::string(KM_TESTDATEN) + "/hinz-kunz/" + f.datei)) << f.datei;
        EXPECT_NEAR(JahreswertLesen(Konten.Jahreswerte, Jahresspalte::SALDO, KontoFinden(f.konto)), f.saldo, 1e-9)
            << f.konto;
    }
    Kontoblaetter.Zwischenstand = true;
    Kontoblaetter.ZwischenstandTag = true;
    EXPECT_EQ(Blatt("K"), DateiLesen(std::string(KM_TESTDATEN) + "/hinz-kunz/1000-kasse-zwischenstand.txt"));
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
}

// KONTEN.SKT writes the sheets of every booked account; afterwards the balances of all
// balance-sheet and profit-and-loss accounts cancel out, VAT split off or not.
TEST_F(Beispielblaetter, AllBookedAccountsBalanceOut) {
    JahrLaden();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(rewritedat("KONTEN.TXT"));
    double summe = 0.0;
    int blaetter = 0;
    for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) {
        if (!KontoInMenge(k, Menge::BEBUCHTEKONTEN) && Konten.Anfangsbestaende[static_cast<std::size_t>(k)] == 0.0)
            continue;
        Positionen.AktuellesKonto = k;
        ASSERT_TRUE(KontoSchreiben(false, nullptr)) << KontoNummer(k) << Schirm.AlsText();
        ++blaetter;
        if (KontoInMenge(k, Menge::BESTANDSKONTEN) || KontoInMenge(k, Menge::ERFOLGSKONTEN))
            summe += KontosaldoLesen(k);
    }
    AusgabedateiSchliessen();
    EXPECT_GT(blaetter, 40);
    EXPECT_NEAR(summe, 0.0, 0.005);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
    EXPECT_TRUE(KontoInMenge(KontoFinden("B"), Menge::AKTIVAKONTEN));
    EXPECT_TRUE(KontoInMenge(KontoFinden("0630"), Menge::PASSIVAKONTEN));
    EXPECT_TRUE(KontoInMenge(KontoFinden("0630"), Menge::VERBINDKONTEN));
}

}  // namespace
}  // namespace km
