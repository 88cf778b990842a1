#include <gtest/gtest.h>

#include "base/files/output_files.h"
#include "processing/values/amount_printing.h"
#include "values_fixture.h"

namespace km {
namespace {

using test::WerteTest;
namespace Konto = test::Konto;

class SummenTest : public WerteTest {
protected:
    // One template line with one amount variable per entry, all in kind 1 for `konto`.
    std::string Zeile(std::initializer_list<const char*> variablen, std::int32_t konto) {
        tWertzeile z;
        z.Zeilenart = tZeilenart::Konto;
        z.Konto = konto;
        for (const char* v : variablen) {
            z.Variable = v;
            z.Ausgabe += z.Ausgabe.empty() ? "" : "|";
            EXPECT_TRUE(KontovariableBerechnen(lauf, z, false));
        }
        return z.Ausgabe;
    }
    // A general line: [=SUMc] or a bracket expression.
    std::string Summe(char c) {
        tWertzeile z;
        SummeAusgeben(lauf, z, c);
        return z.Ausgabe;
    }
    std::string Formel(const char* text) {
        tWertzeile z;
        z.Variable = text;
        FormelVariableAuswerten(lauf, z);
        return z.Ausgabe;
    }
    void SetUp() override {
        WerteTest::SetUp();
        lauf.FormatierenZahl = false;
    }
};

TEST_F(SummenTest, ColumnTotalsThenTheSumThenAnExpressionOverIt) {
    EXPECT_EQ(Zeile({"SALDO", "SOLLZUG"}, Konto::Kasse), "250,00|400,00");
    EXPECT_EQ(Zeile({"SALDO", "SOLLZUG"}, Konto::Lieferanten), "100,00|20,00");
    // [=SUM1] [=SUM2] in one line: each takes the column it stands in
    tWertzeile summen;
    SummeAusgeben(lauf, summen, '1');
    summen.Ausgabe += "|";
    SummeAusgeben(lauf, summen, '2');
    EXPECT_EQ(summen.Ausgabe, "350,00|420,00");
    EXPECT_DOUBLE_EQ(lauf.Summen[1].Wert, 350.0);
    EXPECT_DOUBLE_EQ(lauf.Summen[2].Wert, 420.0);
    // a later [=SUM3] alone in its line takes column 1, emptied by [=SUM1]
    EXPECT_EQ(Summe('3'), "0,00");
    EXPECT_EQ(Formel("SUM1*2"), "700,00");
    EXPECT_EQ(Formel("~SUM1+0,5"), "350,50");
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

TEST_F(SummenTest, CreditBalancesAddUpAsPrinted) {
    // revenue and expenses both print positive; their totals give the result
    Zeile({"SALDO"}, Konto::Erloese);
    Zeile({"SALDO"}, Konto::Export);
    Summe('1');
    Zeile({"SALDO"}, Konto::Waren);
    Summe('2');
    EXPECT_DOUBLE_EQ(lauf.Summen[1].Wert, 900.0);
    // with a sign suffix the printed amount is signed and so is the total
    Zeile({"SALDO +-"}, Konto::Erloese);
    Zeile({"SALDO +-"}, Konto::Kasse);
    EXPECT_EQ(Summe('3'), "-650,00");
    EXPECT_EQ(Formel("SUM1-SUM2"), "500,00");
    EXPECT_DOUBLE_EQ(lauf.Spaltensummen[0], 500.0);  // a bracket expression counts in its column
}

TEST_F(SummenTest, UnsetSlotsAndSlotsOutsideTheRange) {
    EXPECT_EQ(Formel("SUM7"), "0,00");
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].meldung, "Variable SUM7 ist nicht gesetzt worden.");
    EXPECT_EQ(Formel("FAK3*2"), "2,00000");  // factors start at 1 and print five decimals
    lauf.Spaltensummen.clear();
    Zeile({"SALDO"}, Konto::Kasse);
    const auto vorher = lauf.Spaltensummen;
    EXPECT_EQ(Summe('a'), "");
    EXPECT_EQ(Summe('/'), "");
    EXPECT_EQ(lauf.Spaltensummen, vorher);
    EXPECT_EQ(Schirm.Fundstellen.back().meldung,
              "Hinter SUM muss eine Ziffer oder ein Buchstabe folgen, z. B. [=SUM1]");
    for (const auto& s : lauf.Summen) EXPECT_FALSE(s.Gesetzt);
    EXPECT_EQ(Summe('Z'), "250,00");
}

TEST_F(SummenTest, PlainSumReferencesAreNotCountedAgain) {
    Zeile({"SALDO"}, Konto::Kasse);
    Summe('1');
    Formel("SUM1");
    Zeile({"SALDO"}, Konto::Lieferanten);
    EXPECT_EQ(Summe('2'), "100,00");
}

TEST_F(SummenTest, ZerosAndSignFilters) {
    // ***NULLEN NICHT: zero amounts print as blanks of the amount width
    lauf.FormatierenZahl = true;
    lauf.Nullen = false;
    tWertzeile z;
    z.Konto = Konto::Lieferanten;
    z.Zeilenart = tZeilenart::Konto;
    z.Variable = "SOLLSAL";
    ASSERT_TRUE(KontovariableBerechnen(lauf, z, false));
    EXPECT_EQ(z.Ausgabe, std::string(10, ' '));
    EXPECT_EQ(z.GedruckteBetraege, 0);
    Ausgabe.TabDatei = true;
    z.Ausgabe.clear();
    ASSERT_TRUE(KontovariableBerechnen(lauf, z, false));
    EXPECT_EQ(z.Ausgabe, std::string(9, ' ') + "~");
    Ausgabe.TabDatei = false;
    lauf.Nullen = true;
    lauf.FormatierenZahl = false;

    // ***NUR POSITIV: credit balances vanish, except on always-current accounts or with a sign suffix
    lauf.Vorzeichenfilter = tVorzeichenfilter::NurPositiv;
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Kasse), "250,00");
    const std::string leer(10, ' ');
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Lieferanten), leer);
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Bank), "50,00");
    EXPECT_EQ(Zeile({"SALDO +-"}, Konto::Lieferanten), "-100,00");
    EXPECT_EQ(Summe('1'), "250,00");  // the shown credit balances are not counted

    // ***NUR NEGATIV
    lauf.Vorzeichenfilter = tVorzeichenfilter::NurNegativ;
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Kasse), leer);
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Lieferanten), "100,00");
    EXPECT_EQ(Summe('2'), "100,00");

    // ***ALLE BETRÄGE POSITIV: all print, only debit balances count
    lauf.Vorzeichenfilter = tVorzeichenfilter::AllePositiv;
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Kasse), "250,00");
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Lieferanten), "100,00");
    EXPECT_EQ(Summe('3'), "250,00");
    EXPECT_EQ(lauf.Summen[3].Filter, tVorzeichenfilter::AllePositiv);

    // ***ALLE BETRÄGE NEGATIV: credit balances count (as printed, positive), debit balances do not
    lauf.Vorzeichenfilter = tVorzeichenfilter::AlleNegativ;
    EXPECT_EQ(Zeile({"SALDO +-"}, Konto::Lieferanten), "+100,00");
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Bank), "50,00");
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Kasse), "250,00");
    EXPECT_EQ(Summe('4'), "150,00");
}

TEST_F(SummenTest, TwoSumsInALineUnderASignFilterAreWarnedAbout) {
    lauf.Vorzeichenfilter = tVorzeichenfilter::NurPositiv;
    tWertzeile z;
    SummeAusgeben(lauf, z, '1');
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    SummeAusgeben(lauf, z, '2');
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_NE(Schirm.Fundstellen[0].meldung.find("[=SUMX] darf nur dann mehrmals"), std::string::npos);
}

TEST_F(SummenTest, WholeUnitsAreAddedAsPrinted) {
    Saldo(Konto::Kasse, 10.6, 0, 0, 0);
    Saldo(Konto::Bank, 20.7, 0, 0, 0);
    Konten.AbrundenAktiv = true;
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Kasse), "10,00");
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Bank), "20,00");
    EXPECT_EQ(Summe('1'), "30,00");
}

TEST_F(SummenTest, GroupLoopsPrintSignedAndKeepGroupTotals) {
    lauf.Gruppenschleife = true;
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Lieferanten), "-100,00");
    EXPECT_EQ(Zeile({"SALDO"}, Konto::Kasse), "250,00");
    ASSERT_EQ(lauf.Gruppensummen.size(), 1u);
    EXPECT_DOUBLE_EQ(lauf.Gruppensummen[0], 150.0);
}

TEST_F(SummenTest, ZeroLinesAreRecognised) {
    tWertzeile z;
    z.Konto = Konto::Lieferanten;
    z.Zeilenart = tZeilenart::Konto;
    z.Variable = "SOLLSAL";
    ASSERT_TRUE(KontovariableBerechnen(lauf, z, false));
    EXPECT_EQ(z.GedruckteBetraege, 1);
    EXPECT_TRUE(z.NurNullbetraege);
    z.Variable = "HABENSAL";
    ASSERT_TRUE(KontovariableBerechnen(lauf, z, false));
    EXPECT_FALSE(z.NurNullbetraege);
}

}  // namespace
}  // namespace km
