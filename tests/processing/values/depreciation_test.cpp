/*
 * Checks how items are depreciated (first-year share, yearly rate and amount, whole booking
 * series) and how item lists and depreciation bookings are written to a file. AfaTest enters items
 * with Einbuchen, lets AfaZeilenBilden form the lines and cuts rate and amount out of them.
 * ListeTest only books, leaves it to the writing routines to build the items, and reads the file
 * back. Both work on global state: the bookings, the current items, the depreciation types and the
 * period. Types and period therefore have to be set before the calculation runs.
 */
#include <gtest/gtest.h>

#include "processing/templates/template_line.h"

#include <string>
#include <vector>

#include "accounts/items/items.h"
#include "base/files/output_files.h"
#include "processing/sheets/sheet_helpers.h"
#include "base/text/cp1252_literal.h"
#include "processing/values/depreciation.h"
#include "values_fixture.h"

namespace km {
namespace {

using test::Tag;
using test::WerteTest;
namespace Konto = test::Konto;

// Works on the lines in memory, without an output file. The period comes from the fixture, the
// booking year 2024, unless a test changes it with Zeitraum.
class AfaTest : public WerteTest {
protected:
    void SetUp() override {
        WerteTest::SetUp();
        // Depreciation is debited to this account and credited to the item's account, which gives
        // the pair 4400:0400 in the lines.
        Abschreibung.Afakonto = Konto::Waren;
        // The first field is the method (1 linear, 2 digital, 3 progressive), the next two are the
        // multiple of the linear rate and its upper limit in percent. The fourth is the residual
        // value, the sixth Monatsrundung and the last the memo value.
        Typ('L') = {1, 0.0, 0.0, 0.0, 0.0, 1, 0.0};
    }

    // Returns a reference into the global table, so an assignment changes what the calculation
    // reads. The index is the distance from 'A'; only capital letters are valid.
    static tAfatyp& Typ(char c) { return Gegenstandsdaten.Afatypen[static_cast<std::size_t>(c - 'A')]; }

    // An item booked in on `datum` with its depreciation information (e.g. "@5L").
    static void Einbuchen(std::string name, double menge, double wert, tDatumscode datum, const std::string& afa) {
        // The same value is passed three times, so the item starts with nothing written off.
        GegenstandsbuchungAnlegen(menge, wert, wert, wert, false, true, Konto::Anlagen, 0, datum, name, afa, nullptr);
        // Takes the booking just added, the last in the list, over into the current items. It has
        // to follow directly, because back() would otherwise be another booking.
        GegenstandAktuellInDenHeap(Konto::Anlagen, Gegenstandsbuchungen(Konto::Anlagen).back());
    }

    // Sets the period being closed. Its end is the date of the booking lines and the point up to
    // which the age of an item is counted.
    static void Zeitraum(tDatumscode anfang, tDatumscode ende) {
        Zeitraeume.ZeitraumAnfang = anfang;
        Zeitraeume.ZeitraumEnde = ende;
    }

    // The booking lines (those with an account pair) of a series.
    static std::vector<std::string> Buchungszeilen(const std::vector<std::string>& zeilen) {
        std::vector<std::string> b;
        // Titles, blank lines and remaining amounts do not contain this text, so the result has
        // one entry per booking.
        for (const auto& z : zeilen)
            if (z.find("Afa Typ") != std::string::npos) b.push_back(z);
        return b;
    }
    // Cuts out the text between the bracket and the next blank: "[0,100 Auto]" gives "0,100". The
    // line must contain a bracket, which holds for the lines from Buchungszeilen.
    static std::string Rate(const std::string& zeile) {
        const auto p = zeile.find('[');
        return zeile.substr(p + 1, zeile.find(' ', p) - p - 1);
    }
    // The amount fills the last ten characters, right-aligned: "  1.000,00" gives "1.000,00". A
    // shorter line would make the start position wrap around and substr throw.
    static std::string Betrag(const std::string& zeile) { return OhneRandblanks(zeile.substr(zeile.size() - 10)); }
};

TEST_F(AfaTest, FirstYearFraction) {
    tGegenstand g;
    g.Afatyp = 'L';
    // The factor has to be repeated digit for digit: 1 / 12 differs from it in the ninth decimal,
    // too much for EXPECT_DOUBLE_EQ. A started month counts in full, so 20 January still gives
    // twelve.
    EXPECT_DOUBLE_EQ(ErstjahresAnteil(g, Tag(1, 7, 2024)), 6 * 0.083333336);  // six months by month rounding
    EXPECT_DOUBLE_EQ(ErstjahresAnteil(g, Tag(20, 1, 2024)), 12 * 0.083333336);
    Typ('L').Monatsrundung = 0;
    // 183 is the distance from 1 July to 31 December, without counting both ends. The share is
    // slightly above one half.
    EXPECT_DOUBLE_EQ(ErstjahresAnteil(g, Tag(1, 7, 2024)), 183 * 0.002739726);  // by days
    // a period that does not end on 31 December counts started blocks of m months
    Typ('L').Monatsrundung = 3;
    Zeitraum(Tag(1, 1, 2024), Tag(30, 6, 2024));
    EXPECT_DOUBLE_EQ(ErstjahresAnteil(g, Tag(1, 2, 2024)), 2 * 3 / 12.0);  // 150 days: two blocks
    Zeitraum(Tag(1, 1, 2024), Tag(31, 12, 2025));
    // The first term is zero. What remains is four blocks of three months, so the share stays at
    // about one year although the period covers two.
    EXPECT_DOUBLE_EQ(ErstjahresAnteil(g, Tag(1, 1, 2024)), 365 * 0.002739726 * 0 + 4 * 3 * 0.083333336);
    // The name is set only now, so a message naming Auto must come from the call below. By days
    // the two-year period has 730 days, which would be a share of about 2.
    g.Name = "Auto";
    Typ('L').Monatsrundung = 0;
    ErstjahresAnteil(g, Tag(1, 1, 2024));
    EXPECT_TRUE(Schirm.Enthaelt("interner Fehler 1 bei Afa-Berechnung Gegenstand Auto"));
}

TEST_F(AfaTest, LinearAssetBoughtInJulyGetsHalfARateInItsFirstYear) {
    // A full year is 10000 / 5 = 2000. Six months make half of that, so the rate is 0.2 * 0.5 =
    // 0.1. The missing half year moves behind the fifth year, hence "5+1".
    Einbuchen("Auto", 1, 10000.0, Tag(1, 7, 2024), "@5L");
    const auto zeilen = AfaZeilenBilden(Konto::Anlagen, false);
    const std::vector<std::string> erwartet = {
        "// Afa-Buchungen für Konto 0400 Anlagen"_cp.data(),
        "",
        "31.12.24  Afa Typ L [0,100 Auto] lineare Afa Jahr 1 von 5+1 4400:0400   1.000,00",
        "",
        "",
    };
    EXPECT_EQ(zeilen, erwartet);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);
}

TEST_F(AfaTest, LinearSeriesEndsWithTheRemainingValueYear) {
    Einbuchen("Auto", 1, 10000.0, Tag(1, 7, 2024), "@5L");
    // With true the series runs on year by year until nothing is left; with false only the current
    // period is formed.
    const auto zeilen = AfaZeilenBilden(Konto::Anlagen, true);
    EXPECT_EQ(zeilen[0], "// Afatest-Buchungsreihe für Konto 0400 Anlagen"_cp.data());
    EXPECT_EQ(zeilen[2], "Gegenstand Auto:");
    EXPECT_EQ(zeilen[3], "              Menge: 1,000     Betrag:  10.000,00");
    const auto b = Buchungszeilen(zeilen);
    ASSERT_EQ(b.size(), 6u);
    const char* raten[] = {"0,100", "0,200", "0,200", "0,200", "0,200", "0,100"};
    const char* betraege[] = {"1.000,00", "2.000,00", "2.000,00", "2.000,00", "2.000,00", "1.000,00"};
    // The first and last year share one full rate: 1000 + 4 * 2000 + 1000 = 10000. The years run
    // from 24 to 29, one more than the useful life.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(b[i].substr(0, 8), "31.12." + std::to_string(24 + i));
        EXPECT_EQ(Rate(b[i]), raten[i]) << b[i];
        EXPECT_EQ(Betrag(b[i]), betraege[i]) << b[i];
    }
    EXPECT_NE(b[1].find("lineare Afa Jahr 2 von 5+1"), std::string::npos);
    EXPECT_NE(b[5].find("] Rest-Afa Jahr 6 von 5+1"), std::string::npos);
    EXPECT_NE(std::find(zeilen.begin(), zeilen.end(), "          Restmenge: 0,000 Restbetrag:       0,00"),
              zeilen.end());
}

// The anniversary of an item is found by moving its date by whole years. Its day is the
// day of the date code within its year: a date code taken modulo 32 alone mixes the year
// into the day (27.02.2025 came out as day 31 and was pulled back to 24.02), and the
// anniversary three days early made a part year look like a full one.
TEST_F(AfaTest, AnniversaryKeepsItsDayAcrossYears) {
    Einbuchen("Regal", 1, 3000.0, Tag(27, 2, 2023), "@3L");
    // The two earlier years are not booked here, so their effect is entered by hand. A third is
    // left, in quantity as well as in value.
    for (auto& g : Gegenstandsdaten.AktuelleGegenstaende[Konto::Anlagen].Liste) {
        g.Menge = 0.333;
        g.Wert = 1000.0;
    }
    // 27.02.2025 to 27.01.2026 is 334 days: eleven started months, a part of the third year.
    Zeitraum(Tag(1, 1, 2026), Tag(27, 1, 2026));
    const auto b = Buchungszeilen(AfaZeilenBilden(Konto::Anlagen, false));
    ASSERT_EQ(b.size(), 1u);
    // The third year is still running on 27 January 2026, so the line must be an ordinary linear
    // one and not Rest-Afa.
    EXPECT_NE(b[0].find("] lineare Afa Jahr 3 von 3+1"), std::string::npos) << b[0];
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
}

TEST_F(AfaTest, TheLastYearWritesDownToTheResidualValue) {
    Typ('R') = {1, 0.0, 0.0, 1.0, 0.0, 1, 0.0};  // residual value 1, no memo value
    Typ('E') = {1, 0.0, 0.0, 1.0, 0.0, 1, 1.0};  // residual value within the memo value
    Einbuchen("Auto", 1, 10000.0, Tag(1, 7, 2019), "@5R");
    Einbuchen("Zaun", 1, 10000.0, Tag(1, 7, 2019), "@5E");
    // in its sixth year only a tenth is left of each
    for (auto& g : Gegenstandsdaten.AktuelleGegenstaende[Konto::Anlagen].Liste) {
        g.Menge = 0.1;
        g.Wert = 1000.0;
    }
    const auto b = Buchungszeilen(AfaZeilenBilden(Konto::Anlagen, false));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NE(b[0].find("Rest-Afa Jahr 6 von 5+1"), std::string::npos) << b[0];
    // The last year takes what is left down to the residual value, 1000 - 1 = 999. The rate still
    // prints as 0,100, since it is not lowered for the one unit kept.
    EXPECT_EQ(Betrag(b[0]), "999,00");
    EXPECT_EQ(Rate(b[0]), "0,100");
    EXPECT_EQ(Betrag(b[1]), "999,00");
    EXPECT_EQ(Rate(b[1]), "0,100");
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
    // the following year the items are written off
    Zeitraum(Tag(1, 1, 2025), Tag(31, 12, 2025));
    EXPECT_TRUE(AfaZeilenBilden(Konto::Anlagen, false).empty());
}

TEST_F(AfaTest, DigitalProgressiveAndDegressiveRates) {
    // Digital rates fall by equal steps over the sum of the years: 4 / 10, 3 / 10, 2 / 10, 1 / 10.
    // Progressive rates run the other way: 1 / 6, 2 / 6, 3 / 6. Booking on 1 January gives a full
    // first year, so the series have no extra year.
    Typ('D') = {2, 0.0, 0.0, 0.0, 0.0, 1, 0.0};
    Typ('P') = {3, 0.0, 0.0, 0.0, 0.0, 1, 0.0};
    // Ten years give a linear rate of 0.1, tripled to 0.3 and cut to the limit of 0.25 in the
    // first year. In the second year 0.3 of the remaining 0.75 is 0.225, which is below the limit
    // and stands.
    Typ('G') = {1, 3.0, 25.0, 0.0, 0.0, 1, 0.0};
    Einbuchen("Digital", 1, 1000.0, Tag(1, 1, 2024), "@4D");
    Einbuchen("Geometrisch", 1, 10000.0, Tag(1, 1, 2024), "@10G");
    Einbuchen("Progressiv", 1, 600.0, Tag(1, 1, 2024), "@3P");
    auto b = Buchungszeilen(AfaZeilenBilden(Konto::Anlagen, true));
    std::vector<std::string> digital, geometrisch, progressiv;
    // The conditional picks one of the three vectors itself, not a copy, so push_back fills it.
    // Whatever carries neither of the first two names lands in progressiv, where the size check
    // would show a stray line.
    for (const auto& z : b)
        (z.find("Digital") != std::string::npos       ? digital
         : z.find("Geometrisch") != std::string::npos ? geometrisch
                                                      : progressiv)
            .push_back(z);
    ASSERT_EQ(digital.size(), 4u);
    const char* d[] = {"0,400", "0,300", "0,200", "0,100"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Rate(digital[i]), d[i]) << digital[i];
    EXPECT_NE(digital[0].find("digitale Afa Jahr 1 von 4"), std::string::npos);
    EXPECT_NE(digital[3].find("Rest-Afa"), std::string::npos);

    ASSERT_EQ(progressiv.size(), 3u);
    EXPECT_EQ(Rate(progressiv[0]), "0,167");
    EXPECT_EQ(Rate(progressiv[1]), "0,333");
    EXPECT_EQ(Rate(progressiv[2]), "0,500");
    EXPECT_NE(progressiv[0].find("progres. Afa"), std::string::npos);

    // three times the linear rate, at most 25 %: 25 % of what is left, until the linear
    // rate of the acquisition value is higher
    ASSERT_EQ(geometrisch.size(), 10u);
    EXPECT_EQ(Rate(geometrisch[0]), "0,250");
    EXPECT_EQ(Betrag(geometrisch[0]), "2.500,00");
    EXPECT_NE(geometrisch[0].find("degress. Afa"), std::string::npos);
    EXPECT_EQ(Rate(geometrisch[1]), "0,225");  // 0,75 * 0,1 * 3
    EXPECT_NE(geometrisch[1].find("degress. Afa"), std::string::npos);
    EXPECT_NE(geometrisch[5].find("lin.Rest-Afa"), std::string::npos) << geometrisch[5];
    EXPECT_EQ(Rate(geometrisch[5]), "0,100");
    EXPECT_NE(geometrisch[9].find("Rest-Afa Jahr 10 von 10"), std::string::npos);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
}

TEST_F(AfaTest, QuantityOtherThanOneIsReportedAndStillBooked) {
    Einbuchen("Stuehle", 2, 1000.0, Tag(1, 1, 2024), "@5L");
    const auto b = Buchungszeilen(AfaZeilenBilden(Konto::Anlagen, false));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_TRUE(Schirm.Enthaelt(
        "Fehler Gegenstand Stuehle: Afa-abzuschreibende Gegenstände müssen immer mit Stückzahl 1 eingebucht werden!"_cp
            .data()));
    // The quantity of 2 does not change the rate: one fifth for a full year. The error is an
    // additional message and does not stop the booking.
    EXPECT_EQ(Rate(b[0]), "0,200");
}

TEST_F(AfaTest, ItemsWithoutDateOrYearsAreSkippedWithAnError) {
    std::string name = "Altbestand";
    // Booked directly because Einbuchen passes false where this call needs true. The date code 0
    // stands for no booking date.
    GegenstandsbuchungAnlegen(1, 500.0, 500.0, 500.0, true, true, Konto::Anlagen, 0, 0, name, "@5L", nullptr);
    GegenstandAktuellInDenHeap(Konto::Anlagen, Gegenstandsbuchungen(Konto::Anlagen).back());
    Einbuchen("Tisch", 1, 100.0, Tag(1, 1, 2024), "");
    EXPECT_TRUE(AfaZeilenBilden(Konto::Anlagen, false).empty());
    // Only Altbestand is reported. Tisch has no depreciation information at all and is passed over
    // without a message.
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);
    EXPECT_TRUE(Schirm.Enthaelt(
        "Afa-Buchungssatz für Altbestand kann aufgrund fehlendem Einbuchungsdatum und/oder Afa-Zeitraum nicht generiert werden."_cp
            .data()));
}

}  // namespace
}  // namespace km

namespace km {
namespace {

using test::Tag;
namespace Konto = test::Konto;

// Works on the written file. Its items reach the routines as bookings alone, without the step that
// AfaTest takes to update the current items.
class ListeTest : public test::WerteTest {
protected:
    void SetUp() override {
        WerteTest::SetUp();
        Gegenstandsdaten.Afatypen['L' - 'A'] = {1, 0.0, 0.0, 0.0, 0.0, 1, 0.0};
        Abschreibung.Afakonto = Konto::Waren;
    }
    // A return is booked with negative quantity and value and soll false; together with the first
    // booking it cancels the item.
    static void Buchen(std::string name, double menge, double wert, tDatumscode datum, bool soll,
                       const std::string& afa = "") {
        GegenstandsbuchungAnlegen(menge, wert, wert, wert, false, soll, Konto::Anlagen, 0, datum, name, afa, nullptr);
    }
    // Both writing routines have this signature, so one helper serves them. The file is closed
    // before it is read, so that buffered text is on disk. It starts empty on each call, which is
    // why a routine that writes nothing gives "". The open is checked with EXPECT because ASSERT
    // needs a function without a return value.
    std::string Schreiben(void (*was)(std::int32_t, bool), std::int32_t konto, bool schalter) {
        EXPECT_TRUE(rewritedat("liste.txt"));
        was(konto, schalter);
        AusgabedateiSchliessen();
        return DateiLesen(ImJahr("liste.txt"));
    }
};

TEST_F(ListeTest, ItemListWithDepreciationInformationTotalsAndExplanations) {
    Buchen("Auto", 1, 10000.0, Tag(1, 7, 2024), true, "@5L");
    Buchen("Tisch", 2, 300.0, Tag(1, 2, 2024), true);
    Buchen("Stuhl", 1, 100.0, Tag(1, 3, 2024), true);
    Buchen("Stuhl", -1, -100.0, Tag(1, 4, 2024), false);
    GegenstandsdefinitionAnhaengen(Konto::Anlagen, "Auto Dienstwagen");
    // The account has to agree with the items: 10000 + 300 = 10300 as balance, with turnovers of
    // 10400 and 100 that include the cancelled chair. The list prints the total of the items and
    // the balance as separate lines, and Stuhl does not appear.
    Saldo(Konto::Anlagen, 10300.0, 0.0, 10400.0, 100.0);
    const std::string erwartet = std::string(
        "Konto 0400 Anlagen\r\n"
        "\r\n"
        "01.07.24    1,000 S    10.000,00 S   Auto    @L5    10.000,00  //Dienstwagen\r\n"
        "01.02.24    2,000 S       300,00 S   Tisch\r\n"
        "                      ==========\r\n"
        "                       10.300,00 S   Wert aller Gegenstände\r\n"
        "                       10.300,00 S   Endbestand des Kontos\r\n"
        "\r\n"
        "\r\n"_cp);
    EXPECT_EQ(Schreiben(GegenstandslisteSchreiben, Konto::Anlagen, false), erwartet);

    // unit prices, and every value divided by the conversion factor
    Abschreibung.Stueckpreis = true;
    Daten.EuroUmrechnung = 2.0;
    const std::string umgerechnet = Schreiben(GegenstandslisteSchreiben, Konto::Anlagen, true);
    EXPECT_NE(umgerechnet.find("01.02.24    2,000 S       150,00 S   Tisch        75,00\r\n"), std::string::npos)
        << umgerechnet;
    EXPECT_NE(umgerechnet.find("  5.150,00 S   Endbestand des Kontos"), std::string::npos) << umgerechnet;
}

TEST_F(ListeTest, EmptyAndCancelledItemLists) {
    // Without bookings the text differs from the one for bookings that cancel each other, so the
    // two empty cases can be told apart in the output.
    EXPECT_NE(Schreiben(GegenstandslisteSchreiben, Konto::Anlagen, false)
                  .find("hat gar keine Gegenstände gebucht bekommen\r\n"_cp.data()),
              std::string::npos);
    Buchen("Stuhl", 1, 100.0, Tag(1, 3, 2024), true);
    Buchen("Stuhl", -1, -100.0, Tag(1, 4, 2024), false);
    Zeitraeume.ZeitraumEnde = Tag(30, 12, 2024);  // another period: the items are built anew
    EXPECT_NE(Schreiben(GegenstandslisteSchreiben, Konto::Anlagen, false)
                  .find("ist leer, da sich die Gegenstands-Buchungen gegenseitig aufgehoben haben.\r\n"),
              std::string::npos);
}

TEST_F(ListeTest, DepreciationBookingsAreWrittenOnlyWhileOutputIsEnabled) {
    Buchen("Auto", 1, 10000.0, Tag(1, 7, 2024), true, "@5L");
    EXPECT_EQ(Schreiben(AfaBuchungenErzeugen, Konto::Anlagen, false),
              std::string("// Afa-Buchungen für Konto 0400 Anlagen\r\n"
                          "\r\n"
                          "31.12.24  Afa Typ L [0,100 Auto] lineare Afa Jahr 1 von 5+1 4400:0400   1.000,00\r\n"
                          "\r\n"
                          "\r\n"_cp));
    // The file is still created, but both routines leave it empty.
    Blatthilfen.AusgabeEin = false;
    EXPECT_EQ(Schreiben(AfaBuchungenErzeugen, Konto::Anlagen, false), "");
    EXPECT_EQ(Schreiben(GegenstandslisteSchreiben, Konto::Anlagen, false), "");
}

// The whole-output variables of a template line write the list and the bookings of the
// line's account, exactly as the routines do when called directly.
TEST_F(ListeTest, TemplateLinesWriteTheItemListAndTheDepreciationBookings) {
    Buchen("Auto", 1, 10000.0, Tag(1, 7, 2024), true, "@5L");
    const std::string liste = Schreiben(GegenstandslisteSchreiben, Konto::Anlagen, false);
    const std::string afa = Schreiben(AfaBuchungenErzeugen, Konto::Anlagen, false);
    // Makes sure that the reference texts have content; two empty texts would let the comparison
    // at the end pass without a check.
    ASSERT_NE(liste.find("Auto"), std::string::npos);
    ASSERT_NE(afa.find("lineare Afa Jahr 1 von 5+1"), std::string::npos);

    // This local run hides the one of the fixture, so the template lines start from default
    // settings and just the account.
    tSkriptlauf lauf;
    lauf.Konto = Konto::Anlagen;
    EXPECT_TRUE(rewritedat("vorlage.txt"));
    EXPECT_TRUE(ZielzeileErzeugen(lauf, "[LISTE]", tZeilenart::Konto, nullptr, nullptr, true));
    EXPECT_TRUE(ZielzeileErzeugen(lauf, "[AFABUCHUNGEN]", tZeilenart::Konto, nullptr, nullptr, true));
    AusgabedateiSchliessen();
    // The file equals the two texts joined in call order, so the template lines add no text or
    // line ends of their own.
    EXPECT_EQ(DateiLesen(ImJahr("vorlage.txt")), liste + afa);
}

}  // namespace
}  // namespace km
