#include "processing/run/run_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "base/text/cp1252_literal.h"
#include "processing/script/script_engine.h"
#include "processing/script/script_lines.h"
#include "sheet_chart.h"
#include "support/sample_firm.h"

namespace km {
namespace {

class Anfangsbestandspruefung : public test::Blattfirma {
protected:
    void SetUp() override {
        Blattfirma::SetUp();
        PlanLaden();
    }
    static void Ab(const std::string& konto, double betrag) {
        Konten.Anfangsbestaende[static_cast<std::size_t>(KontoFinden(konto))] = betrag;
    }
};

TEST_F(Anfangsbestandspruefung, DifferenzUndUmsatzsteuer) {
    Ab("K", 100.0);
    Ab("L", -99.99);
    AnfangsbestaendePruefen();
    ASSERT_EQ(Schirm.Zeilen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Zeilen[0].text, std::string("Die Anfangsbestände sind nicht konsistent (S ungleich H): Es besteht "
                                                 "eine Differenz von 0,01, Summe Soll größer als Summe Haben"_cp));
    EXPECT_TRUE(Schirm.Zeilen[0].fehler);

    Schirm.Zeilen.clear();
    Ab("K", 99.0);
    AnfangsbestaendePruefen();
    EXPECT_TRUE(Schirm.Enthaelt(std::string(", Summe Haben größer als Summe Soll"_cp))) << Schirm.AlsText();

    // A difference of exactly half a cent passes.
    Schirm.Zeilen.clear();
    Ab("K", 100.0);
    Ab("L", -99.995);
    AnfangsbestaendePruefen();
    EXPECT_TRUE(Schirm.Zeilen.empty()) << Schirm.AlsText();

    // VAT accounts must open at zero: 0.004 passes, 0.006 does not.
    Ab("1776", -0.004);
    Ab("L", -99.991);
    AnfangsbestaendePruefen();
    EXPECT_TRUE(Schirm.Zeilen.empty()) << Schirm.AlsText();
    Ab("1776", -0.006);
    Ab("L", -99.989);
    AnfangsbestaendePruefen();
    ASSERT_EQ(Schirm.Zeilen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Zeilen[0].text.rfind("Saldo von Umsatzsteuerkonten muss zum Anfang", 0), 0u);
    EXPECT_FALSE(Konten.FehlerGemeldet);
}

// Runs on a copy of the sample firm.
class Verarbeitungslauf : public test::Beispielfirma {
protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        AbbruchGewuenscht = false;
    }
    void TearDown() override {
        AbbruchGewuenscht = false;
        FirmaTest::TearDown();
    }
    void Skript(const std::string& name, const std::string& text) {
        std::ofstream(Firma / "25" / name, std::ios::binary) << text;
        StringListeAnhaengen(Skriptzeilen.Skriptdateiliste, name);
    }
};

TEST_F(Verarbeitungslauf, NurDaten) {
    Verarbeitung.DatenNeuLaden = true;
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_GT(Journaldaten.GeladeneBuchungen, 0);
    EXPECT_FALSE(Schirm.Enthaelt("Es wurde keine Skriptdatei angegeben"));
    EXPECT_FALSE(Verarbeitung.LaufAbgeschlossen);
}

TEST_F(Verarbeitungslauf, OhneSkriptdatei) {
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    EXPECT_FALSE(Verarbeiten());
    EXPECT_TRUE(Schirm.Enthaelt("Es wurde keine Skriptdatei angegeben. Programmende"));
    EXPECT_FALSE(Verarbeitung.LaufAbgeschlossen);
}

TEST_F(Verarbeitungslauf, StartlaufEndetImmerFalsch) {
    Verarbeitung.Startlauf = true;
    EXPECT_FALSE(Verarbeiten());
    EXPECT_TRUE(Schirm.Enthaelt("KALMOREN 4.53 (2/2024)"));
    EXPECT_GT(Konten.Kontenanzahl, 0);
    // No journal was written or loaded.
    EXPECT_EQ(Journaldaten.GeladeneBuchungen, 0);
}

TEST_F(Verarbeitungslauf, NurSkripteLaedtImFrischenProzessAlles) {
    Skript("A.SKT", "***SORTIERE NACH NUMMERN\n");
    Verarbeitung.MitSkripten = true;  // data not to be reloaded, but nothing is loaded yet
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_GT(Journaldaten.GeladeneBuchungen, 0);
    EXPECT_TRUE(Verarbeitung.LaufAbgeschlossen);
    EXPECT_TRUE(Verarbeitung.DatenNeuLaden);
    // A second run of the same kind reuses the data.
    Verarbeitung.DatenNeuLaden = false;
    const auto geladen = Journaldaten.GeladeneBuchungen;
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_EQ(Journaldaten.GeladeneBuchungen, geladen);
}

bool AbbrechenImAusgabelauf(tSkriptlauf& lauf, const std::string&, bool) {
    if (!lauf.Definitionslauf) AbbruchGewuenscht = true;
    return true;
}

TEST_F(Verarbeitungslauf, AbbruchImAusgabelauf) {
    Skript("A.SKT", "***VAR X = abc\n***SORTIERE NACH NUMMERN\n");
    Vorlagendienste.Zielzeile = AbbrechenImAusgabelauf;
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    EXPECT_FALSE(Verarbeiten());
    EXPECT_FALSE(Verarbeitung.LaufAbgeschlossen);
    // The pass ended after the line of the cancel.
    EXPECT_EQ(Skriptzeilen.ZeilenLetzterDurchlauf, 2);
}

TEST_F(Verarbeitungslauf, FehlerImSkriptGibtFalsch) {
    Skript("A.SKT", "***AFATYP 7\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    EXPECT_FALSE(Verarbeiten());
    EXPECT_TRUE(Schirm.Enthaelt("Abbruch"));
    // The next run starts clean.
    StringListeFreigeben(Skriptzeilen.Skriptdateiliste);
    Skript("B.SKT", "***SORTIERE NACH NUMMERN\n");
    Schirm.VerarbeitungOk = true;
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
}

// The period placeholders print as "not set" until a period command of this run sets
// them, whatever an earlier run of the process (here: a Rozedar file of March) left.
TEST_F(Verarbeitungslauf, ZeitraumPlatzhalterBeginnenUngesetzt) {
    ZeitraumPlatzhalterSetzen(3, 3, 2025);
    ASSERT_EQ(Kontenladen.TTMMA, "01.03");
    Skript("P.SKT", "***DATEI P.TXT\n[TTMMA]|[TTMME]|[TTMMW]|[TTMMV]|[TTMMN]|[ZR]|[MMA]\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_EQ(DateiLesen(Firma / "25" / "Ausgabe" / "P.TXT"), "XX.XX|XX.XX|XX.XX|XX.XX|XX.XX|XX|XX\r\n");
    EXPECT_EQ(Kontenladen.MON, "XXX");
    EXPECT_EQ(Kontenladen.MONAT, "XXXXXXXXX");
}

}  // namespace
}  // namespace km
