/*
 * Checks the text and numbers that value names such as SALDO or SOLLZUG give for accounts, account
 * sets, items, bookings and positions. A test fills shared state through the fixture, puts a name
 * into a tWertzeile and lets KontovariableBerechnen or FormelVariableAuswerten append the printed
 * amount to Ausgabe. Wert shortens this for one account, and KontenmengenWertBerechnen returns the
 * bare number. As output is appended, a line that has already printed must be cleared before its
 * text is compared again. Complaints collect in Schirm.Fundstellen, so the tests look there as
 * well as at the amount.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "accounts/items/items.h"
#include "accounts/journal/journal.h"
#include "accounts/positions/positions.h"
#include "base/text/cp1252_literal.h"
#include "processing/values/amount_printing.h"
#include "values_fixture.h"

namespace km {
namespace {

using test::Tag;
using test::WerteTest;
namespace Konto = test::Konto;

// Kasse has a debit balance of 250 (100 + 400 - 250) and Lieferanten a credit balance of 100, so
// the SALDO suffixes are seen from both sides. S and +- count debit as positive, H and -+ count
// credit as positive, SH appends the side as a letter. SOLLDIFF and HABENDIFF are one movement
// since the opening balance with opposite signs: 100 - 40 = 60 in credit.
TEST_F(WerteTest, ValueNamesWithEverySuffixOnDebitAndCreditBalances) {
    // U divides by this factor and EUM multiplies by it: SALDO U is 250 / 2 = 125, SOLLZUG*EUM is
    // 400 * 2 = 800. A factor of 1 would hide a swapped direction.
    Daten.EuroUmrechnung = 2.0;
    struct Fall {
        const char* variable;
        std::int32_t konto;
        const char* erwartet;
    } faelle[] = {
        // balances print without sign unless a suffix asks for it
        {"SALDO", Konto::Kasse, "250,00"},
        {"SALDO", Konto::Lieferanten, "100,00"},
        {"SALDO SH", Konto::Kasse, "250,00 S"},
        {"SALDO SH", Konto::Lieferanten, "100,00 H"},
        {"SALDO S", Konto::Kasse, "250,00"},
        {"SALDO S", Konto::Lieferanten, "-100,00"},
        {"SALDO H", Konto::Kasse, "-250,00"},
        {"SALDO H", Konto::Lieferanten, "100,00"},
        {"SALDO +-", Konto::Kasse, "+250,00"},
        {"SALDO +-", Konto::Lieferanten, "-100,00"},
        {"SALDO -+", Konto::Kasse, "-250,00"},
        {"SALDO -+", Konto::Lieferanten, "+100,00"},
        {"SALDO U", Konto::Kasse, "125,00"},
        {"SALDO U", Konto::Lieferanten, "50,00"},
        {"AB", Konto::Lieferanten, "40,00"},
        {"AB +-", Konto::Lieferanten, "-40,00"},
        // the other names print as computed
        {"SOLLAB", Konto::Kasse, "100,00"},
        {"HABENAB", Konto::Lieferanten, "40,00"},
        {"SOLLSAL", Konto::Lieferanten, "0,00"},
        {"HABENSAL", Konto::Lieferanten, "100,00"},
        {"SOLLZUG", Konto::Kasse, "400,00"},
        {"HZUG", Konto::Kasse, "250,00"},
        {"SOLLDIFF", Konto::Lieferanten, "-60,00"},
        {"HABENDIFF", Konto::Lieferanten, "60,00"},
        {"SOLLZUG -+", Konto::Kasse, "-400,00"},
        {"SOLLZUG +-", Konto::Kasse, "+400,00"},
        {"SALDO-SOLLAB", Konto::Kasse, "150,00"},
        {"(SOLLZUG+HABENZUG)/2", Konto::Kasse, "325,00"},
        {"SOLLZUG*1,5", Konto::Kasse, "600,00"},
        {"KNZ", Konto::Waren, "4.400,00"},
        {"SOLLZUG*EUM", Konto::Kasse, "800,00"},
    };
    for (const auto& f : faelle) EXPECT_EQ(Wert(f.variable, f.konto), f.erwartet) << f.variable << " " << f.konto;
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

TEST_F(WerteTest, VariablesWithoutValueNamesAreLeftToTheExpansion) {
    tWertzeile z;
    z.Zeilenart = tZeilenart::Konto;
    z.Konto = Konto::Kasse;
    // A text without a value name is not an error: the call still returns true, and Gefunden tells
    // the caller that nothing was printed. SALDOX shows that a name has to match as a whole, 1+2
    // that arithmetic alone does not count as a value.
    for (const char* v : {"TEXT", "KONTO", "TAGE", "1+2", "SALDOX"}) {
        z.Variable = v;
        EXPECT_TRUE(KontovariableBerechnen(lauf, z, false));
        EXPECT_FALSE(z.Gefunden) << v;
        EXPECT_EQ(z.Ausgabe, "");
    }
}

TEST_F(WerteTest, AnUnknownNameInAnExpressionIsAWarningOfTheOutputPass) {
    EXPECT_EQ(Wert("SALDO+XYZ", Konto::Kasse), "250,00");  // the evaluator goes on without the name
    // XYZ adds nothing to the 250, so the amount alone would look right. The failure shows in the
    // finding and in Formelfehler. The size is asserted first because the next lines index into
    // the list.
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Warnung Skriptdatei");
    EXPECT_NE(Schirm.Fundstellen[0].meldung.find("XYZ"), std::string::npos);
    EXPECT_TRUE(lauf.Formelfehler);
}

TEST_F(WerteTest, AmountsEndAtTheColumnOfTheClosingBracket) {
    tWertzeile z;
    z.Zeilenart = tZeilenart::Konto;
    z.Konto = Konto::Kasse;
    z.Ausgabe = "Kasse ";
    z.Variable = "SALDO";
    // The column counts from 0: 18 characters before the opening bracket and 6 up to the closing
    // one. "Kasse " and "250,00" fill 12 of the 24, so 12 blanks go between them.
    z.Klammerspalte = 24;  // "Kasse             [SALDO]"
    ASSERT_TRUE(KontovariableBerechnen(lauf, z, false));
    EXPECT_EQ(z.Ausgabe, "Kasse             250,00");
    EXPECT_EQ(z.Ausgabe.size(), 24u);

    // " SH" keeps room for its two characters; running text gets neither width nor alignment
    tWertzeile sh = z;
    // The copy brings along the text printed above, so Ausgabe is set back before the next amount
    // is appended. The digits now end at column 22 and " S" fills the last two.
    sh.Ausgabe = "Kasse ";
    sh.Variable = "SALDO SH";
    ASSERT_TRUE(KontovariableBerechnen(lauf, sh, false));
    EXPECT_EQ(sh.Ausgabe, "Kasse           250,00 S");
    EXPECT_EQ(sh.Ausgabe.size(), 24u);

    tWertzeile text = z;
    text.Ausgabe = "Der Saldo ist ";
    // Klammerspalte is still 24 in this copy, so the missing padding is due to this flag alone.
    text.Fliesstext = true;
    ASSERT_TRUE(KontovariableBerechnen(lauf, text, false));
    EXPECT_EQ(text.Ausgabe, "Der Saldo ist 250,00");

    // a bracket left of the amount width cuts at column 0
    tWertzeile eng = z;
    eng.Ausgabe = "";
    // The amount is ten characters wide and does not fit in front of column 5. It starts at column
    // 0 and keeps its full width, so the line gets longer than the template rather than losing
    // digits.
    eng.Klammerspalte = 5;
    ASSERT_TRUE(KontovariableBerechnen(lauf, eng, false));
    EXPECT_EQ(eng.Ausgabe, "    250,00");
}

TEST_F(WerteTest, PriorYearValuesComeFromTheirTableAndOtherwisePrintTheMarker) {
    // The first index of Spalten picks the value: 3 is read for SALDO, 4 for SOLLSAL and 6 for
    // SOLLZUG. The table is filed under the two-digit year, and with 24 as the booking year both
    // V. and V1. lead to 23.
    auto vorjahr = std::make_unique<tJahreszahlen>();
    JahreszahlenAnlegen(*vorjahr);
    vorjahr->Spalten[3][Konto::Kasse] = 80.0;
    vorjahr->Spalten[4][Konto::Kasse] = 80.0;
    vorjahr->Spalten[6][Konto::Kasse] = 12.5;
    // Konten owns the table from here on and vorjahr is null, so the table has to be filled before
    // this line.
    Konten.Jahreszahlentabelle[23] = std::move(vorjahr);
    lauf.FormatierenZahl = true;
    // A new line for each call keeps OhneWertetabelle and the text of one variable out of the
    // next.
    auto mitBreite = [&](const std::string& v) {
        tWertzeile z;
        z.Zeilenart = tZeilenart::Konto;
        z.Konto = Konto::Kasse;
        z.Variable = v;
        z.Klammerspalte = 12;
        EXPECT_TRUE(KontovariableBerechnen(lauf, z, false));
        return std::pair{z.Ausgabe, z.OhneWertetabelle};
    };
    EXPECT_EQ(mitBreite("V1.SALDO").first, "       80,00");
    EXPECT_EQ(mitBreite("V.SOLLSAL").first, "       80,00");
    EXPECT_EQ(mitBreite("23.SOLLZUG").first, "       12,50");
    EXPECT_EQ(mitBreite("SALDO-V1.SALDO").first, "      170,00");
    EXPECT_EQ(mitBreite("24.SALDO").first, "      250,00");  // the booking year itself
    // V2 leads to year 22, for which no table was entered. Ten question marks take the place of
    // the amount, aligned to column 12 like a number, and the flag lets the caller tell the two
    // apart.
    const auto [marker, ohne] = mitBreite("V2.SALDO");
    EXPECT_EQ(marker, "  ??????????");
    EXPECT_TRUE(ohne);
}

TEST_F(WerteTest, PriorYearValuesFromTheJahreszFileOfThatYear) {
    std::filesystem::create_directories(Firma / "23");
    // The temporary stream closes at the end of the statement, so the rows are on disk before the
    // first value is read. Binary mode keeps the \r\n as written. AB and x are 0 in both rows, so
    // the balance has to come from SOLLSAL less HABENSAL: 0 - 60 prints as 60,00 H for account
    // 1600.
    std::ofstream(Firma / "23" / "JAHRESZ", std::ios::binary)
        << "Konto AB SOLLAB HABENAB x SOLLSAL HABENSAL SOLLZUG HABENZUG\r\n"
           "1000 0 100,00 0,00 0 80,00 0,00 1.012,50 932,50\r\n"
           "1600 0 0,00 40,00 0 0,00 60,00 10,00 30,00\r\n";
    EXPECT_EQ(Wert("V1.SALDO", Konto::Kasse), "80,00");
    EXPECT_EQ(Wert("V1.SALDO SH", Konto::Lieferanten), "60,00 H");
    EXPECT_EQ(Wert("V.SOLLZUG-V.HABENZUG", Konto::Kasse), "80,00");
    EXPECT_EQ(Wert("23.HABENAB", Konto::Lieferanten), "40,00");
    EXPECT_EQ(Wert("SALDO-V1.SALDO", Konto::Kasse), "170,00");
    // Debit counts as positive in a set total: 80 - 60 = 20.
    EXPECT_DOUBLE_EQ(KontenmengenWertBerechnen(lauf, "V1.BESTANDSKONTEN:SALDO"), 20.0);
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
}

TEST_F(WerteTest, SetValuesByNameWithKontenAndSkontenEndings) {
    // Kasse is just the account of the line here; the amounts come from the set named before the
    // colon.
    EXPECT_EQ(Wert("AUFWAND:SALDO", Konto::Kasse), "400,00");        // AUFWAND + "SKONTEN"
    EXPECT_EQ(Wert("ERTRAGS:HABENZUG", Konto::Kasse), "900,00");     // ERTRAGS + "KONTEN"
    EXPECT_EQ(Wert("BESTANDSKONTEN:SALDO +-", Konto::Kasse), "+100,00");  // 250 - 100 - 50
    EXPECT_EQ(Wert("ertragskonten:SALDO", Konto::Kasse), "900,00");
    EXPECT_EQ(Wert("1600:SALDO +-", Konto::Kasse), "-100,00");       // one account by number
    // The suffix belongs to its own operand. H turns the credit balance of 900 positive, then the
    // debit balance of 400 is taken off.
    EXPECT_EQ(Wert("ERTRAGSKONTEN:SALDO H-AUFWAND:SALDO", Konto::Kasse), "500,00");
    // A set added at run time is found by its name like the others. Its members hold 100 and 50 in
    // credit, which gives the 150.
    tHeapmenge& h = HeapmengeAnhaengen("VERBIND");
    LongsetEinfuegen(h.Mitglieder, Konto::Lieferanten);
    LongsetEinfuegen(h.Mitglieder, Konto::Bank);
    EXPECT_EQ(Wert("VERBIND:HABENSAL", Konto::Kasse), "150,00");
    EXPECT_TRUE(Schirm.Fundstellen.empty());

    // An unknown set counts as 0 and leaves one finding. The list was checked to be empty just
    // before, so that finding must come from this call.
    EXPECT_EQ(Wert("GIBTSNICHT:SALDO", Konto::Kasse), "0,00");
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].meldung, "Die bei GIBTSNICHT angegebene Kontenmenge gibt es nicht.");
}

TEST_F(WerteTest, SetValuesOfTheCurrentYearFollowEveryChange) {
    lauf.Definitionslauf = true;
    // In the definition pass the result is 1 whatever the balance is.
    EXPECT_EQ(KontenmengenWertBerechnen(lauf, "AUFWAND:SALDO"), 1.0);  // existence only
    lauf.Definitionslauf = false;
    EXPECT_DOUBLE_EQ(KontenmengenWertBerechnen(lauf, "AUFWAND:SALDO"), 400.0);
    // The arguments are debit balance, credit balance, debit turnover and credit turnover. Waren
    // alone makes up the set value, which moves from 400 to 475.5. A total kept from the call
    // before would still give 400, so the set has to be added up anew.
    Saldo(Konto::Waren, 475.5, 0.0, 475.5, 0.0);  // a later sheet or posting
    EXPECT_DOUBLE_EQ(KontenmengenWertBerechnen(lauf, "AUFWAND:SALDO"), 475.5);
    tWertzeile z;
    z.Variable = "AUFWAND:SOLLZUG";
    lauf.FormatierenZahl = false;
    FormelVariableAuswerten(lauf, z);
    EXPECT_EQ(z.Ausgabe, "475,50");
}

TEST_F(WerteTest, SetExpressionsWithPriorYearsSumsAndConstants) {
    auto vorjahr = std::make_unique<tJahreszahlen>();
    JahreszahlenAnlegen(*vorjahr);
    vorjahr->Spalten[3][Konto::Waren] = 300.0;
    Konten.Jahreszahlentabelle[23] = std::move(vorjahr);
    // The fields are value, set flag and sign filter. A slot without the flag would be reported as
    // not set. SUM1 * 2 + 1.000,5 is then 40 + 1000.5.
    lauf.Summen[1] = {20.0, true, tVorzeichenfilter::Keiner};
    EXPECT_DOUBLE_EQ(KontenmengenWertBerechnen(lauf, "AUFWAND:SALDO - V1.AUFWAND:SALDO"), 100.0);
    EXPECT_DOUBLE_EQ(KontenmengenWertBerechnen(lauf, "SUM1 * 2 + 1.000,5"), 1040.5);  // '.' as thousands mark
    EXPECT_DOUBLE_EQ(KontenmengenWertBerechnen(lauf, "AUFWAND:SALDO H"), -400.0);
    EXPECT_DOUBLE_EQ(KontenmengenWertBerechnen(lauf, "100*SMWST"), 105.5);  // no digit of the factor lost
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

TEST_F(WerteTest, TfakOverAFullYear) {
    Zeitraeume.ErstesBuchungsdatum = Tag(1, 1, 2024);
    Zeitraeume.LetztesBuchungsdatum = Tag(31, 12, 2024);
    // 382 / 384 is about 0.9948. Alone it prints as 0,99, but a product uses the unrounded value:
    // 400 * 0.9948 gives 397,92, where 0.99 would give 396,00.
    EXPECT_DOUBLE_EQ(SondersummeWert(2), (415.0 - 33.0) / 384.0);
    tWertzeile z;
    z.Variable = "TFAK";
    lauf.FormatierenZahl = false;
    FormelVariableAuswerten(lauf, z);
    EXPECT_EQ(z.Ausgabe, "0,99");  // a bracket of its own prints two decimals
    EXPECT_EQ(Wert("SOLLZUG*TFAK", Konto::Kasse), "397,92");
}

TEST_F(WerteTest, VatConstantsAndTheChangeOverNote) {
    Daten3.MwstZeitraum[1].Beginn = Tag(1, 7, 2024);
    // The factor is picked by period and index. The new period supplies 1.05 at index 1 and 1.16
    // at index 2, while the untouched old period still supplies 1.19.
    Daten3.MwstZeitraum[1].Faktoren = {1.0, 1.05, 1.16, 1.055};
    EXPECT_DOUBLE_EQ(SondersummeWert(3), 1.19);  // VMWSTA
    EXPECT_DOUBLE_EQ(SondersummeWert(7), 1.05);  // HMWSTN
    Zeitraeume.AnzahlMwst = {3, 5};
    EXPECT_DOUBLE_EQ(SondersummeWert(9), 1.16);  // the period with the most bookings
    Zeitraeume.AnzahlMwst = {5, 5};
    EXPECT_DOUBLE_EQ(SondersummeWert(9), 1.19);  // the first on a tie
    lauf.Definitionslauf = true;
    // The same expression is evaluated twice. The definition pass stays silent; the output pass
    // adds the note, since both periods have bookings.
    KontenmengenWertBerechnen(lauf, "VMWST");
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    lauf.Definitionslauf = false;
    KontenmengenWertBerechnen(lauf, "VMWST");
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Hinweis Skriptdatei");
    EXPECT_NE(Schirm.Fundstellen[0].meldung.find("alte (5 mal) als auch neue (5 mal)"), std::string::npos);
}

// The net amount is the gross amount divided by the VAT factor, 119 / 1.19 = 100, and the
// difference of 19 is the tax. The line holds a pointer to the booking, so d must live as long as
// z is used.
TEST_F(WerteTest, BookingAmountsGrossAndNet) {
    DirGlied d;
    d.Datum = Tag(3, 3, 2024);
    d.Betrag = 119.0;
    d.Mwstart = tU::Voll;
    tWertzeile z;
    z.Zeilenart = tZeilenart::Buchung;
    z.Buchung = &d;
    lauf.FormatierenZahl = false;
    z.Variable = "NBETRAG";
    ASSERT_TRUE(KontovariableBerechnen(lauf, z, true));
    EXPECT_EQ(z.Ausgabe, "100,00");
    z.Ausgabe.clear();
    z.Variable = "BBETRAG-NBETRAG";
    ASSERT_TRUE(KontovariableBerechnen(lauf, z, true));
    EXPECT_EQ(z.Ausgabe, "19,00");

    // a VAT factor of 0 makes the net amount fail
    Daten3.MwstZeitraum[0].Faktoren[2] = 0.0;
    z.Variable = "NBETRAG";
    // Here the call itself returns false. An unknown name in an expression is different: the call
    // succeeds and Formelfehler marks the problem.
    EXPECT_FALSE(KontovariableBerechnen(lauf, z, true));
}

TEST_F(WerteTest, ItemValuesWithQuantitiesAndTypes) {
    Konten.Buchungstypen[Konto::Anlagen] = std::make_unique<tKontoGBT>();
    // The position of a letter in Buchstaben is the index into the arrays of Typzugaenge. A stands
    // at 0, so SOLLZUG!A reads SollWert[0] and MSOLLZUG!A reads SollMenge[0].
    Konten.Buchungstypen[Konto::Anlagen]->Buchstaben[0] = 'A';
    tGegenstand g;
    g.Name = "Auto";
    g.Menge = 2.0;
    g.Wert = 3000.0;
    g.AnfangWert = 1000.0;
    g.AnfangMenge = 1.0;
    g.SollZugangWert = 2500.0;
    g.HabenZugangWert = 500.0;
    g.SollZugangMenge = 1.5;
    g.HabenZugangMenge = 0.5;
    g.SollZeitwert = 1250.0;
    g.HabenZeitwert = 1500.0;
    g.SollZeitmenge = 0.75;
    g.HabenZeitmenge = 0.25;
    g.AktivSeite = true;
    g.Nutzungsdauer = 5;
    g.Afawert = 1234.56;
    auto& t = g.Typzugaenge.Anlegen();
    t.SollWert[0] = 700.0;
    t.SollMenge[0] = 0.5;
    tWertzeile z;
    z.Zeilenart = tZeilenart::Gegenstand;
    z.Konto = Konto::Anlagen;
    z.Gegenstand = &g;
    lauf.FormatierenZahl = false;
    // Names for quantities print three decimals, those for values two. Debit less credit is -250
    // for DWERT and +0.5 for DMENGE, and both print without a sign. EINBUCHV rounds 1234.56 to
    // whole units.
    struct Fall {
        const char* variable;
        const char* erwartet;
    } faelle[] = {
        {"SALDO", "3.000,00"}, {"SOLLAB", "1.000,00"}, {"SOLLZUG", "2.500,00"}, {"SOLLZUG!A", "700,00"},
        {"MSALDO", "2,000"},   {"MSOLLZUG!A", "0,500"}, {"DWERT", "250,00"},     {"DMENGE", "0,500"},
        {"AFAJ", "5,00"},      {"EINBUCHV", "1.235,00"}, {"HABENDIFF", "-2.000,00"},
    };
    for (const auto& f : faelle) {
        z.Ausgabe.clear();
        z.Variable = f.variable;
        ASSERT_TRUE(KontovariableBerechnen(lauf, z, true));
        EXPECT_EQ(z.Ausgabe, f.erwartet) << f.variable;
    }
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    // X is not among the letters of the account, so the amount is 0 with one finding and
    // Formelfehler set, while the call still succeeds.
    z.Variable = "SOLLZUG!X";
    z.Ausgabe.clear();
    ASSERT_TRUE(KontovariableBerechnen(lauf, z, true));
    EXPECT_EQ(z.Ausgabe, "0,00");
    EXPECT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_TRUE(lauf.Formelfehler);

    // items of prior years are not reachable
    z.Variable = "V1.SALDO";
    ASSERT_TRUE(KontovariableBerechnen(lauf, z, true));
    EXPECT_TRUE(Schirm.Enthaelt("kann noch nicht auf Gegenstände der Vorjahre"_cp.data()));
}

// Values of a position are put together from its fields: SPOSWERT is 10 + 90 = 100, and SPOSSAL
// takes off the credit side, 100 - 30 = 70. As that balance is in debit, HPOSSAL is 0 rather than
// -70. SPZ leaves out the opening value.
TEST_F(WerteTest, PositionValues) {
    tPositionsbezeichner p;
    p.SollAB = 10.0;
    p.SollWert = 90.0;
    p.HabenWert = 30.0;
    p.SollPlan = 120.0;
    p.SollMengeAB = 1.0;
    p.SollMenge = 2.5;
    tWertzeile z;
    z.Zeilenart = tZeilenart::Position;
    z.Position = &p;
    lauf.FormatierenZahl = false;
    struct Fall {
        const char* variable;
        const char* erwartet;
    } faelle[] = {{"SPOSWERT", "100,00"}, {"HPOSEB", "30,00"}, {"SPOSSAL", "70,00"}, {"HPOSSAL", "0,00"},
                  {"SPZ", "90,00"},      {"SPOSPLAN", "120,00"}, {"SPOSSTEB", "3,500"}};
    for (const auto& f : faelle) {
        z.Ausgabe.clear();
        z.Variable = f.variable;
        ASSERT_TRUE(KontovariableBerechnen(lauf, z, true));
        EXPECT_EQ(z.Ausgabe, f.erwartet) << f.variable;
    }
}

}  // namespace
}  // namespace km
