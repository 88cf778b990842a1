// Prior-year tables from JAHRESZ files of earlier booking years.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "accounts/chart/account_tables.h"
#include "base/files/input_files.h"
#include "base/logic/longset.h"
#include "processing/sheets/prior_year.h"
#include "sheet_chart.h"

namespace km {
namespace {

class Vorjahr : public test::Blattfirma {
protected:
    // Writes JAHRESZ into the year directory of the two-digit year (no output path is
    // configured, so that is where the year's script wrote it).
    void JahreszSchreiben(const std::string& jahr, const std::string& inhalt) {
        const auto verzeichnis = Firma / jahr;
        std::filesystem::create_directories(verzeichnis);
        std::ofstream(verzeichnis / "JAHRESZ", std::ios::binary) << inhalt;
    }

    static double Wert(std::int32_t jahr, std::size_t spalte, const std::string& konto) {
        const tJahreszahlen* t = Jahreszahlentabelle(jahr);
        return t ? JahreswertLesen(*t, spalte, K(konto)) : -99999.0;
    }
};

TEST_F(Vorjahr, ReadsWordsByPositionTheLastWordIncluded) {
    PlanLaden();
    JahreszSchreiben("23",
                     "Konto AB SOLLAB HABENAB x SOLLSAL HABENSAL SOLLZUG HABENZUG\r\n"
                     ".1 Jahreszahlen 2023\r\n"
                     "// written by the closing script\r\n"
                     "\r\n"
                     "4711 0 1.200,00 0,00 0 0,00 300,00 50,00 20,00 0\r\n"
                     "1000   0 500,00 0,00 0   700,00 0,00 1.000,00 800,00\r\n"
                     "0800 0 0,00 2.000,00 0 0,00 2.000,00 0,00 0,00  // Kapital\r\n"
                     "9999 0 1,00 1,00 0 1,00 1,00 1,00 1,00\r\n");
    ASSERT_TRUE(JahreszahlenLaden(23, 1, true));
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    const tJahreszahlen* t = Jahreszahlentabelle(23);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Merker, 1);

    // The ten-word line: the tenth word stores nothing.
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SOLLAB, "4711"), 1200.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::AB, "4711"), 1200.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::HABENAB, "4711"), 0.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SOLLSAL, "4711"), 0.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::HABENSAL, "4711"), 300.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SALDO, "4711"), -300.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SOLLZUG, "4711"), 50.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::HABENZUG, "4711"), 20.0);

    // Nine words, runs of blanks between them: the credit turnover is the last word.
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SOLLAB, "1000"), 500.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SALDO, "1000"), 700.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SOLLZUG, "1000"), 1000.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::HABENZUG, "1000"), 800.0);

    // Credit opening balance, and a comment after the last word.
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::AB, "0800"), -2000.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SALDO, "0800"), -2000.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::HABENZUG, "0800"), 0.0);

    // Closing sides of current assets and liabilities; equity is not among them.
    EXPECT_TRUE(LongsetEnthaelt(K("1000"), t->Mengen[0]));
    EXPECT_TRUE(LongsetEnthaelt(K("4711"), t->Mengen[1]));
    EXPECT_FALSE(LongsetEnthaelt(K("4711"), t->Mengen[0]));
    EXPECT_FALSE(LongsetEnthaelt(K("0800"), t->Mengen[1]));
}

TEST_F(Vorjahr, MissingFileIsNoErrorAndIsTriedAgain) {
    PlanLaden();
    EXPECT_FALSE(JahreszahlenLaden(22, 2, true));
    EXPECT_EQ(Jahreszahlentabelle(22), nullptr);
    EXPECT_TRUE(Schirm.Zeilen.empty()) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    EXPECT_EQ(Eingabe.Eingabestapel, nullptr);

    JahreszSchreiben("22", "1000 0 10,00 0,00 0 10,00 0,00 0,00 0,00\r\n");
    EXPECT_TRUE(JahreszahlenLaden(22, 2, true));
    EXPECT_DOUBLE_EQ(Wert(22, Jahresspalte::SALDO, "1000"), 10.0);
    EXPECT_EQ(Eingabe.Eingabestapel, nullptr);
}

TEST_F(Vorjahr, ALoadedTableIsKeptAndNotReadAgain) {
    PlanLaden();
    EXPECT_TRUE(JahreszahlenLaden(23, 1, false));  // not asked to load: nothing happens
    EXPECT_EQ(Jahreszahlentabelle(23), nullptr);
    JahreszSchreiben("23", "1000 0 10,00 0,00 0 10,00 0,00 0,00 0,00\r\n");
    ASSERT_TRUE(JahreszahlenLaden(23, 1, true));
    JahreszSchreiben("23", "1000 0 99,00 0,00 0 99,00 0,00 0,00 0,00\r\n");
    EXPECT_TRUE(JahreszahlenLaden(23, 1, true));
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SALDO, "1000"), 10.0);

    // Released explicitly (the start of a full run), the changed file is read.
    JahreszahlentabellenFreigeben();
    EXPECT_EQ(Jahreszahlentabelle(23), nullptr);
    ASSERT_TRUE(JahreszahlenLaden(23, 1, true));
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SALDO, "1000"), 99.0);
}

TEST_F(Vorjahr, KeepsTheInputLineOfTheCaller) {
    PlanLaden();
    JahreszSchreiben("23", "1000 0 10,00 0,00 0 10,00 0,00 0,00 0,00\r\n");
    Eingabe.Zeile = "[VSALDO1 1000] in der Skriptzeile";
    ASSERT_TRUE(JahreszahlenLaden(23, 1, true));
    EXPECT_EQ(Eingabe.Zeile, "[VSALDO1 1000] in der Skriptzeile");
}

TEST_F(Vorjahr, MalformedAmountIsReportedAtItsLineAndCountsZero) {
    PlanLaden();
    JahreszSchreiben("23",
                     "1000 0 10,00 0,00 0 10,00 0,00 0,00 0,00\r\n"
                     "4711 0 12,3x 0,00 0 0,00 0,00 7,00 0,00\r\n");
    ASSERT_TRUE(JahreszahlenLaden(23, 1, true));
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Fehler");
    EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 2);
    EXPECT_NE(Schirm.Fundstellen[0].dateiname.find("JAHRESZ"), std::string::npos);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SOLLAB, "4711"), 0.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SOLLZUG, "4711"), 7.0);  // the line is read on
}

TEST_F(Vorjahr, ConditionsAndIncludesOfTheInputReaderApply) {
    PlanLaden();
    JahreszSchreiben("23",
                     ".IF NIEMALS\r\n"
                     "1000 0 99,00 0,00 0 99,00 0,00 0,00 0,00\r\n"
                     ".END\r\n"
                     ".FI JAHRESZ2\r\n");
    std::ofstream(Firma / "23" / "JAHRESZ2", std::ios::binary) << "4711 0 5,00 0,00 0 5,00 0,00 0,00 0,00\r\n";
    ASSERT_TRUE(JahreszahlenLaden(23, 1, true)) << Schirm.AlsText();
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SALDO, "1000"), 0.0);
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SALDO, "4711"), 5.0);
    EXPECT_EQ(Eingabe.Eingabestapel, nullptr);
}

TEST_F(Vorjahr, ATableReadOnlyInPartIsNotKept) {
    PlanLaden();
    // The file includes itself: reading stops at the nesting limit after its first line.
    JahreszSchreiben("23",
                     "1000 0 10,00 0,00 0 10,00 0,00 0,00 0,00\r\n"
                     ".FI JAHRESZ\r\n");
    EXPECT_FALSE(JahreszahlenLaden(23, 1, true));
    EXPECT_EQ(Jahreszahlentabelle(23), nullptr);
    EXPECT_EQ(Eingabe.Eingabestapel, nullptr);

    // Mended, the next request reads the whole table.
    JahreszSchreiben("23", "1000 0 10,00 0,00 0 10,00 0,00 0,00 0,00\r\n");
    EXPECT_TRUE(JahreszahlenLaden(23, 1, true));
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SALDO, "1000"), 10.0);
}

TEST_F(Vorjahr, AGrownChartNeverReadsPastAnOlderTable) {
    PlanLaden();
    JahreszSchreiben("23", "1000 0 10,00 0,00 0 10,00 0,00 0,00 0,00\r\n");
    ASSERT_TRUE(JahreszahlenLaden(23, 1, true));
    const tJahreszahlen alt = *Jahreszahlentabelle(23);
    const std::int32_t vorher = Konten.Kontenanzahl;

    // The chart loaded again with one more account: the old tables are gone ...
    PlanLaden(test::Blattplan + "***Aufwandskonten\r\n4990 Neu\r\n");
    ASSERT_GT(Konten.Kontenanzahl, vorher);
    EXPECT_EQ(Jahreszahlentabelle(23), nullptr);
    // ... and a table of the smaller chart reads 0 for the accounts it does not reach.
    EXPECT_DOUBLE_EQ(JahreswertLesen(alt, Jahresspalte::SALDO, Konten.Kontenanzahl), 0.0);
    EXPECT_DOUBLE_EQ(JahreswertLesen(alt, Jahresspalte::SALDO, Konten.Kontenanzahl + 1000), 0.0);
    EXPECT_DOUBLE_EQ(JahreswertLesen(alt, 9, 1), 0.0);
    ASSERT_TRUE(JahreszahlenLaden(23, 1, true));
    EXPECT_DOUBLE_EQ(Wert(23, Jahresspalte::SALDO, "1000"), 10.0);
}

TEST_F(Vorjahr, BalanceOfTheCurrentYear) {
    PlanLaden();
    Konten.Jahreswerte.Spalten[Jahresspalte::SALDO][static_cast<std::size_t>(K("K"))] = -12.5;
    EXPECT_DOUBLE_EQ(KontosaldoLesen(K("K")), -12.5);
    EXPECT_DOUBLE_EQ(KontosaldoLesen(0), 0.0);
    EXPECT_DOUBLE_EQ(KontosaldoLesen(Konten.Kontenanzahl + 5), 0.0);
}

}  // namespace
}  // namespace km
