/*
 * Runs bookings through the position sums and the two-way position table and checks the results.
 * SetUp fills the global account, period and position state and books eight entries; a test then
 * registers words with PositionslisteAnmelden, sums the journal and reads values back through Pos
 * or Tabelle. Registration comes before summing, because it names the markers and words the sums
 * are built for. Sums are kept between calls, so a second summation sees changed bookings or
 * settings only after a new registration or a reset.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/journal/journal.h"
#include "accounts/year/periods.h"
#include "accounts/positions/position_sums.h"
#include "accounts/positions/positions.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/files/output_files.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

// Builds date codes that compare in calendar order: 32 per month leaves room for 31 days, and 500
// per year for the largest month part, 12 * 32 + 31 = 415. 1 March 2024 gives 124 * 500 + 96 + 1 =
// 62097, 31 March gives 62127.
tDatumscode Code(std::int32_t tag, std::int32_t monat, std::int32_t jahr) {
    return (jahr - 1900) * 500 + monat * 32 + tag;
}

// Indexes into the account tables, in the order of the numbers SetUp enters: 3400, 8400, 1200,
// 4210. They start at 1 because 0 stands for no current account.
constexpr std::int32_t Material = 1, Erloese = 2, Bank = 3, Miete = 4;

// Supplies four accounts, two markers with two positions each, and a journal whose bookings each
// cover one case. The expected numbers in the tests depend on exactly these bookings, so changing
// one here shifts sums in several tests.
class PositionssummenTest : public test::FirmaTest {
protected:
    struct tVorgabe {
        Buchungsarten Klasse;
        tDatumscode Datum;
        std::int32_t Soll, Haben;
        double Betrag;
        std::string Text;
    };
    // The bookings made so far. Buchen rebuilds the whole journal from this list, so a booking
    // added by a test joins the eight from SetUp instead of replacing them.
    std::vector<tVorgabe> vorgaben_;

    void SetUp() override {
        FirmaTest::SetUp();
        Initialisieren(4);
        Konten.Kontenanzahl = 4;
        for (auto& menge : Konten.Kontenmengen) LongsetLeeren(menge);
        // The empty first entry keeps the array in step with account indexes that begin at 1.
        const char* nummern[] = {"", "3400", "8400", "1200", "4210"};
        for (std::int32_t i = 1; i <= 4; ++i) {
            Konten.Nummern[static_cast<std::size_t>(i)] = nummern[i];
            NummerEintragen(i, nummern[i]);
            KontoInMengeAufnehmen(i, Menge::Kontenauswahl);
            KontoInMengeAufnehmen(i, Menge::KONTEN);
        }
        // The sets decide which side of a booking a position belongs to. Bank is left out of the
        // income and expense sets, so a booking against it has just one side that can take the
        // marker.
        for (std::int32_t i : {Material, Miete}) KontoInMengeAufnehmen(i, Menge::AUFWANDSKONTEN);
        KontoInMengeAufnehmen(Erloese, Menge::ERTRAGSKONTEN);
        for (std::int32_t i : {Material, Erloese, Miete}) KontoInMengeAufnehmen(i, Menge::ERFOLGSKONTEN);
        KontoInMengeAufnehmen(Bank, Menge::BESTANDSKONTEN);
        // The rates begin long before the bookings, so one set of factors applies to all of them:
        // a gross 119 divided by 1.19 is 100 net.
        Daten3.MwstZeitraum[0].Beginn = Code(1, 1, 2000);
        Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.0};
        // Only March is evaluated. Booking 6 of 15 May has code 62175, beyond the end at 62127,
        // and must not appear in any sum.
        Zeitraeume.ZeitraumAnfang = Code(1, 3, 2024);
        Zeitraeume.ZeitraumEnde = Code(31, 3, 2024);
        Ausgabe.GanzesJahr = false;

        DateiSchreiben("Position.txt",
                       "$LAGER Lager Nord\n"
                       "$BUERO Verwaltung\n"
                       "#A100 Auftrag 100\n"
                       "#A200 Auftrag 200\n");
        PositionsdateiLesen("Position.txt");
        // Later checks compare the exact number of error lines, so the position file must load
        // without adding one.
        ASSERT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();

        // Leaves the neutral class off, which keeps booking 8 out of the sums until a test sets
        // that flag itself.
        PostypAlleSetzen();
        // Gross amounts at 19 %: the nets are 100, 200, 500, ...
        Buchen(Buchungsarten::Aufwand, Code(5, 3, 2024), Material, Bank, 119.0, "(1) 12$LAGER Material #A100");
        Buchen(Buchungsarten::Aufwand, Code(6, 3, 2024), Material, Bank, 238.0, "(2) 3$BUERO Papier #A200");
        Buchen(Buchungsarten::Ertrag, Code(7, 3, 2024), Bank, Erloese, 595.0, "(3) Verkauf #A100 5$LAGER");
        // Debits the revenue account, which makes it a correction: the position sums subtract its
        // 100 from the credit side, while the table adds it to the debit layer.
        Buchen(Buchungsarten::Ertrag, Code(8, 3, 2024), Erloese, Bank, 119.0, "(4) Gutschrift $LAGER #A100");
        // Both accounts here are income or expense accounts, so the marker fits debit and credit
        // alike. Such a booking is reported and added to neither side unless the current account
        // or the selection leaves only one of them.
        Buchen(Buchungsarten::Aufwand, Code(9, 3, 2024), Material, Erloese, 119.0, "(5) Umbuchung $LAGER");
        Buchen(Buchungsarten::Aufwand, Code(15, 5, 2024), Material, Bank, 119.0, "(6) Mai $LAGER #A100");
        // The part after the exclamation mark names a booking type. The amount still counts for
        // $LAGER itself.
        Buchen(Buchungsarten::Aufwand, Code(10, 3, 2024), Material, Bank, 119.0, "(7) Lager $LAGER!B #A200");
        Buchen(Buchungsarten::Neutral, Code(11, 3, 2024), Miete, Bank, 119.0, "(8) Neutral $LAGER #A100");
    }

    // Adds a booking and loads the journal anew: a journal block holds each class list
    // in one piece, so the lists are filled class by class in the order of the bookings.
    void Buchen(Buchungsarten k, tDatumscode datum, std::int32_t soll, std::int32_t haben, double betrag,
                const std::string& text) {
        vorgaben_.push_back({k, datum, soll, haben, betrag, DatumZuTTMMJJ(datum) + " " + text});
        // A fresh block and empty list heads drop the earlier journal; without both, the loop
        // below would append the old bookings a second time.
        Journaldaten.Speicher = std::make_shared<tJournalblock>();
        Journaldaten.Journal = {};
        for (Buchungsarten klasse : AlleKlassen)
            for (const tVorgabe& v : vorgaben_) {
                if (v.Klasse != klasse) continue;
                DirGlied& b =
                    Journaldaten.Speicher->Anhaengen(Journaldaten.Journal[static_cast<std::size_t>(KlasseIndex(klasse))]);
                b.Datum = v.Datum;
                b.Soll = v.Soll;
                b.Haben = v.Haben;
                // Selects the full rate, the 1.19 of the factors, so the amounts passed in are
                // gross.
                b.Mwstart = tU::Voll;
                b.Betrag = v.Betrag;
                // The text goes into the text store of the same block that holds the entry, so
                // both are replaced together on the next call.
                b.TextAblegen(Journaldaten.Speicher->Texte, v.Text);
            }
    }

    // A missing name fails the test but returns an empty position instead of dereferencing null,
    // so the remaining checks still run. The result refers to the live position, so a reference
    // kept by a test shows later changes to the sums.
    static const tPositionsbezeichner& Pos(const std::string& name) {
        const tPositionsbezeichner* p = PositionSuchen(name);
        EXPECT_NE(p, nullptr) << name;
        static const tPositionsbezeichner leer;
        return p ? *p : leer;
    }

    std::vector<std::string> Tabelle(std::uint8_t schicht) {
        EXPECT_TRUE(rewritedat("tabelle.txt"));
        PositionstabelleAusgeben(schicht);
        // The file has to be closed before it is read back, or buffered lines could be missing.
        AusgabedateiSchliessen();
        std::istringstream ein(DateiLesen(ImJahr("tabelle.txt")));
        std::vector<std::string> zeilen;
        // Strips the CR that getline leaves. Since getline adds no element after the final
        // newline, the empty string ending the expected tables is a blank line really written.
        for (std::string z; std::getline(ein, z);) {
            if (!z.empty() && z.back() == '\r') z.pop_back();
            zeilen.push_back(z);
        }
        return zeilen;
    }

    // What a table line does: reset both dimensions, drop the table, sum.
    void Tabellenzeile() {
        PositionsdimensionZuruecksetzen(0);
        PositionsdimensionZuruecksetzen(1);
        PositionstabelleFreigeben();
        PositionssummenBerechnen();
    }
};

// Debit is 100 + 100 from bookings 1 and 7, credit is 500 - 100 from bookings 3 and 4. Bookings 5,
// 6 and 8 stay out because of the double side, the date and the class.
TEST_F(PositionssummenTest, SumsPerPositionWithQuantitiesAndCorrections) {
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    EXPECT_EQ(Positionssummen.Dimensionsliste[0], Positionsartnummer('$'));
    EXPECT_EQ(Positionssummen.Dimensionsanzahl[0], 2);
    // A dimension without a word counts as 1, not 0.
    EXPECT_EQ(Positionssummen.Dimensionsanzahl[1], 1);

    const auto& lager = Pos("$LAGER");
    EXPECT_DOUBLE_EQ(lager.SollWert, 200.0);    // bookings 1 and 7
    EXPECT_DOUBLE_EQ(lager.SollMenge, 12.0);
    EXPECT_DOUBLE_EQ(lager.HabenWert, 400.0);   // 500 less the correction of 100
    EXPECT_DOUBLE_EQ(lager.HabenMenge, 5.0);
    EXPECT_TRUE(lager.Bebucht);
    EXPECT_TRUE(lager.Ausgewaehlt);
    const auto& buero = Pos("$BUERO");
    EXPECT_DOUBLE_EQ(buero.SollWert, 200.0);
    EXPECT_DOUBLE_EQ(buero.SollMenge, 3.0);
    EXPECT_FALSE(Pos("#A100").Ausgewaehlt);

    // Booking 5 stands on two accounts that both allow the marker.
    ASSERT_EQ(Schirm.Fehlerzeilen(), 1u) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt("Position $LAGER Buchungssatz 3400:8400Datum 09.03.24: Position bezieht sich sowohl "
                                "auf die Soll- als auch auf Haben-Seite"));

    // A second line of the same report sees the same sums without reading the journal again.
    Journaldaten.Journal[static_cast<std::size_t>(KlasseIndex(Buchungsarten::Aufwand))]->Betrag = 1190.0;
    // The changed amount would be 1000 net and push the debit sum to 1100 if the journal were read
    // again.
    PositionssummenBerechnen();
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollWert, 200.0);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);
}

TEST_F(PositionssummenTest, TwoDimensionsOfOneTypeSumTheJournalOnce) {
    // Both dimensions share the positions of '$': the second must not add the bookings again.
    PositionslisteAnmelden("$*;$L*");
    PositionssummenBerechnen();
    EXPECT_EQ(Positionssummen.Dimensionsanzahl[0], 2);
    // The count covers the positions of the marker, not those the word matches: $L* fits only
    // $LAGER, yet both are counted.
    EXPECT_EQ(Positionssummen.Dimensionsanzahl[1], 2);
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollWert, 200.0);
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollMenge, 12.0);
    EXPECT_DOUBLE_EQ(Pos("$LAGER").HabenWert, 400.0);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);  // booking 5, reported once

    // The account repeat sums dimension 0 again for its account: from zero, once.
    Positionen.AktuellesKonto = Material;
    // With 3400 as the current account, booking 5 has a clear side and joins bookings 1 and 7: 3 *
    // 100 = 300. Adding to the old sum instead would give 500.
    PositionsdimensionSummieren(0, Positionssummen.Dimensionswort[0]);
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollWert, 300.0);
    EXPECT_DOUBLE_EQ(Pos("$LAGER").HabenWert, 0.0);

    // A dimension reset alone leaves the other one to sum afresh.
    Positionen.AktuellesKonto = 0;
    PositionsdimensionZuruecksetzen(0);
    PositionsdimensionSummieren(1, Positionssummen.Dimensionswort[1]);
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollWert, 200.0);
}

TEST_F(PositionssummenTest, BookingClassesFollowPostyp) {
    // ***POSTYP ERLÖS: only the revenue class.
    Positionssummen.Postypfilter = {false, false, false, true};
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollWert, 0.0);
    // Bookings 3 and 4 are the only revenue entries, which leaves 500 - 100 on the credit side and
    // nothing on $BUERO.
    EXPECT_DOUBLE_EQ(Pos("$LAGER").HabenWert, 400.0);
    EXPECT_FALSE(Pos("$BUERO").Bebucht);

    // ***POSTYP ALLE leaves the neutral class as it is.
    PostypAlleSetzen();
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollWert, 200.0);
    // Booking 8 now counts as well and adds its 100 on account 4210 to the debit side.
    Positionssummen.Postypfilter[static_cast<std::size_t>(Buchungsarten::Neutral)] = true;
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollWert, 300.0);
}

TEST_F(PositionssummenTest, CurrentAccountDecidesTheSide) {
    Positionen.AktuellesKonto = Material;
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    // Only the bookings of 3400, on its side, whatever the selection says.
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollWert, 300.0);  // 1, 5 and 7
    EXPECT_DOUBLE_EQ(Pos("$LAGER").HabenWert, 0.0);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);

    // In sum mode the selection counts again.
    Positionssummen.Summenmodus = true;
    // Without 8400 in the selection, booking 5 has only its debit side left and is counted, giving
    // 300 again, and the revenue bookings 3 and 4 drop out.
    LongsetEntfernen(Konten.Kontenmengen[Menge::Kontenauswahl], Erloese);
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollWert, 300.0);
    EXPECT_DOUBLE_EQ(Pos("$LAGER").HabenWert, 0.0);
}

// $HALLE is missing from the position file. Summing creates it from the booking text, so the
// dimension grows from 2 to 3, and the decimal comma in the quantity is read as 2.5.
TEST_F(PositionssummenTest, NamesThatOnlyBookingsUseBecomePositions) {
    Buchen(Buchungsarten::Aufwand, Code(12, 3, 2024), Material, Bank, 119.0, "(9) 2,5$HALLE Neu");
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    EXPECT_EQ(Positionssummen.Dimensionsanzahl[0], 3);
    EXPECT_DOUBLE_EQ(Pos("$HALLE").SollWert, 100.0);
    EXPECT_DOUBLE_EQ(Pos("$HALLE").SollMenge, 2.5);
}

// The type sums are indexed in the order the file declares the types: 0 is M for account 3400, 1
// is R for 4210. A booking without a named type finds its type through its account.
TEST_F(PositionssummenTest, BookingTypeSumsFollowTheBookingsAccount) {
    DateiSchreiben("Position.txt",
                   "***PBT OPTIONAL\n***PBT M BEI 3400\n***PBT R BEI 4210\n"
                   "$LAGER Lager Nord\n***PBT ENDE\n$BUERO Verwaltung\n#A100 Auftrag\n#A200 Auftrag\n");
    // The positions from SetUp must go first, so that the new file and its type rules apply to a
    // fresh load.
    PositionenFreigeben();
    PositionsdateiLesen("Position.txt");
    Buchen(Buchungsarten::Aufwand, Code(12, 3, 2024), Miete, Bank, 238.0, "(9) Miete $LAGER");
    Positionen.AktuellesKonto = 0;
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    const tPositionsbezeichner& lager = Pos("$LAGER");
    // The type sums sit behind a pointer that the next lines dereference, so the test has to stop
    // here if it is empty.
    ASSERT_TRUE(lager.Typzuege);
    EXPECT_DOUBLE_EQ(lager.Typzuege->SollWert[0], 100.0);  // booking 1 on 3400; 7 names B, no type of it
    EXPECT_DOUBLE_EQ(lager.Typzuege->SollMenge[0], 12.0);
    EXPECT_DOUBLE_EQ(lager.Typzuege->SollWert[1], 200.0);  // the rent on 4210
    // A new registration starts the type sums from zero.
    PositionslisteAnmelden("$*");
    EXPECT_DOUBLE_EQ(lager.Typzuege->SollWert[1], 0.0);
}

TEST_F(PositionssummenTest, WordsSelectPositions) {
    PositionslisteAnmelden("$L*");
    PositionssummenBerechnen();
    EXPECT_TRUE(Pos("$LAGER").Ausgewaehlt);
    EXPECT_FALSE(Pos("$BUERO").Ausgewaehlt);
    // With no condition set, the filter passes exactly on the selection made by the word; a null
    // position is refused.
    EXPECT_TRUE(NurposFilterErfuellt(&Pos("$LAGER")));
    EXPECT_FALSE(NurposFilterErfuellt(&Pos("$BUERO")));
    EXPECT_FALSE(NurposFilterErfuellt(nullptr));

    // A word that begins with no marker sums nothing and says nothing.
    PositionslisteAnmelden("LAGER");
    PositionssummenBerechnen();
    // The word replaces the earlier registration, so no marker is left in dimension 0. The error
    // line below is the one from the first summation, as the screen is not cleared in between.
    EXPECT_EQ(Positionssummen.Dimensionsliste[0], 0);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);  // only booking 5 of the first summation
}

// Each case sets one condition on a selected position. The values test the edges: an amount of
// -0.005 counts as not zero while a quantity of 0.004 does not, and an opening balance of 1
// cancelled by a value of -1 counts as zero.
TEST_F(PositionssummenTest, NurposConditions) {
    // The setter changes the position and returns the result expected from the filter. It is a
    // plain function pointer, so the lambdas in the table must not capture anything.
    struct Fall {
        int flag;
        bool (*setzen)(tPositionsbezeichner&);
    };
    auto nichts = [](tPositionsbezeichner&) { return false; };
    // The date cases depend on the March period from SetUp: an end on 1 March is still current,
    // one on 28 February is not. An end on 31 March is not in the future, but an end of 0 means
    // open-ended and passes.
    const Fall faelle[] = {
        {Nurpos::NICHTNULL, [](tPositionsbezeichner& p) { p.HabenAB = 0.01; return true; }},
        {Nurpos::SOLLNICHTNULL, [](tPositionsbezeichner& p) { p.SollWert = -0.005; return true; }},
        {Nurpos::HABENNICHTNULL, [](tPositionsbezeichner& p) { p.HabenAB = 1.0; p.HabenWert = -1.0; return false; }},
        {Nurpos::STNICHTNULL, [](tPositionsbezeichner& p) { p.HabenMenge = 2.0; return true; }},
        {Nurpos::SOLLSTNICHTNULL, [](tPositionsbezeichner& p) { p.SollMengeAB = 0.004; return false; }},
        {Nurpos::HABENSTNICHTNULL, [](tPositionsbezeichner& p) { p.HabenMengeAB = 1.0; return true; }},
        {Nurpos::DATUMAKTUELLRELEVANT, [](tPositionsbezeichner& p) { p.Ende = Code(28, 2, 2024); return false; }},
        {Nurpos::DATUMAKTUELLRELEVANT, [](tPositionsbezeichner& p) { p.Ende = Code(1, 3, 2024); return true; }},
        {Nurpos::DATUMKUENFTIGRELEVANT, [](tPositionsbezeichner& p) { p.Ende = Code(31, 3, 2024); return false; }},
        {Nurpos::DATUMKUENFTIGRELEVANT, [](tPositionsbezeichner& p) { p.Ende = 0; return true; }},
        {Nurpos::AKTUELLBENUTZT, [](tPositionsbezeichner& p) { p.SollAB = 5.0; return false; }},
        {Nurpos::AKTUELLBENUTZT, [](tPositionsbezeichner& p) { p.Bebucht = true; return true; }},
        {Nurpos::JEMALSBENUTZT, [](tPositionsbezeichner& p) { p.SollAB = 5.0; return true; }},
        {Nurpos::JEMALSBENUTZT, [](tPositionsbezeichner& p) { p.SollPlan = 5.0; return false; }},
        {Nurpos::SOLLBUDGETIERT, [](tPositionsbezeichner& p) { p.SollPlan = 5.0; return true; }},
        {Nurpos::SOLLBUDGETIERT, [](tPositionsbezeichner& p) { p.HabenPlan = 5.0; return false; }},
        {Nurpos::HABENBUDGETIERT, [](tPositionsbezeichner& p) { p.HabenPlan = 5.0; return true; }},
        {Nurpos::HABENBUDGETIERT, nichts},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.flag);
        tPositionsbezeichner p;
        p.Ausgewaehlt = true;
        const bool erwartet = f.setzen(p);
        // Clears the flag of the previous case, so that only the condition under test is active.
        NurposFilterZuruecksetzen();
        EXPECT_TRUE(NurposFilterErfuellt(&p));
        Positionssummen.Nurposfilter[static_cast<std::size_t>(f.flag)] = true;
        EXPECT_EQ(NurposFilterErfuellt(&p), erwartet);
    }
    // The conditions join by AND.
    tPositionsbezeichner p;
    p.Ausgewaehlt = true;
    p.Bebucht = true;
    NurposFilterZuruecksetzen();
    Positionssummen.Nurposfilter[Nurpos::AKTUELLBENUTZT] = true;
    Positionssummen.Nurposfilter[Nurpos::SOLLBUDGETIERT] = true;
    // The position has bookings but no debit plan value, so one of the two conditions fails.
    EXPECT_FALSE(NurposFilterErfuellt(&p));
    p.SollPlan = 1.0;
    EXPECT_TRUE(NurposFilterErfuellt(&p));
}

TEST_F(PositionssummenTest, TableOfAMarkerPair) {
    Daten.DMStellen = 10;
    PositionslisteAnmelden("$*;#*");
    Tabellenzeile();
    const std::vector<std::string> soll = Tabelle(1);
    const std::vector<std::string> erwartetSoll = {
        "$/#            #A100        #A200 ",
        "$BUERO        0,00       200,00   ",
        "$LAGER      200,00       100,00   ",
        "",
    };
    // Rows are sorted by name, not by file order: $BUERO is row 1 and $LAGER row 2, which the cell
    // checks below rely on.
    EXPECT_EQ(soll, erwartetSoll);
    // Layer 0 is the credit side; the correction is added like every booking.
    EXPECT_DOUBLE_EQ(PositionstabelleZelle(0, 2, 1), 500.0);
    // Bookings 1 and 4 carry both $LAGER and #A100 on the debit side, 100 each. Booking 5 has no
    // second marker and falls into no cell.
    EXPECT_DOUBLE_EQ(PositionstabelleZelle(1, 2, 1), 200.0);
    EXPECT_DOUBLE_EQ(PositionstabelleZelle(1, 2, 2), 100.0);  // $LAGER!B counts for $LAGER
    EXPECT_DOUBLE_EQ(PositionstabelleZelle(1, 1, 2), 200.0);
    EXPECT_DOUBLE_EQ(PositionstabelleZelle(1, 3, 1), 0.0);  // outside the table
    const std::vector<std::string> haben = Tabelle(0);
    ASSERT_EQ(haben.size(), 4u);
    EXPECT_EQ(haben[2], "$LAGER      500,00         0,00   ");
    EXPECT_EQ(Positionssummen.Tabellenzeilen, 2);
    EXPECT_EQ(Positionssummen.Tabellenspalten, 2);
}

TEST_F(PositionssummenTest, TableShowsOnlyFilteredPositions) {
    // $LAGER and #A100 alone have a debit plan value; the bookings of the other positions
    // fall into no cell, and rows and columns stay aligned with their labels.
    DateiSchreiben("Position.txt", "$LAGER 1.000,00 Lager Nord\n$BUERO Verwaltung\n#A100 500,00 Auftrag\n#A200 Auftrag\n");
    PositionenFreigeben();
    PositionsdateiLesen("Position.txt");
    Daten.DMStellen = 8;
    PositionslisteAnmelden("$*;#*");
    Positionssummen.Nurposfilter[Nurpos::SOLLBUDGETIERT] = true;
    // The filter is set before the table is built, because it decides which rows and columns
    // exist.
    Tabellenzeile();
    const std::vector<std::string> zeilen = Tabelle(1);
    const std::vector<std::string> erwartet = {"$/#          #A100 ", "$LAGER    200,00   ", ""};
    EXPECT_EQ(zeilen, erwartet);
    EXPECT_EQ(Positionssummen.Tabellenzeilen, 1);
    EXPECT_EQ(Positionssummen.Tabellenspalten, 1);
    const std::size_t fehler = Schirm.Fehlerzeilen();
    EXPECT_EQ(PositionsindexErmitteln(0, "$LAGER"), 1);
    // Names match regardless of case. A known position that the filter hides gives 0 without an
    // error, which keeps its bookings out of the table.
    EXPECT_EQ(PositionsindexErmitteln(0, "$buero"), 0);
    EXPECT_EQ(PositionsindexErmitteln(1, "#A200!X"), 0);
    // The type after the exclamation mark is ignored in the search.
    EXPECT_EQ(PositionsindexErmitteln(1, "#A100!X"), 1);
    EXPECT_EQ(Schirm.Fehlerzeilen(), fehler);
    // An unknown name, unlike a hidden one, is reported as an internal error and still returns
    // index 1.
    EXPECT_EQ(PositionsindexErmitteln(1, "#GIBTSNICHT"), 1);
    EXPECT_EQ(Schirm.Fehlerzeilen(), fehler + 1);
    EXPECT_TRUE(Schirm.Enthaelt(
        "Programminterner Fehler bei Indizierung von Positionen im Positionsfeld! Bitte beim Hersteller melden."));
}

TEST_F(PositionssummenTest, TableSizeFollowsTheShownPositions) {
    // Many positions of both types, few of them shown: the table holds only the shown ones.
    std::string datei;
    for (int i = 0; i < 3000; ++i) {
        datei += "$K" + std::to_string(10000 + i) + " Kostenstelle\n";
        datei += "#T" + std::to_string(10000 + i) + " Kostenträger\n";
    }
    DateiSchreiben("Position.txt", datei);
    PositionenFreigeben();
    PositionsdateiLesen("Position.txt");
    PositionslisteAnmelden("$K1000*;#T1001*");
    Tabellenzeile();
    // Nothing is printed in this test, so the table has to be computed explicitly before its size
    // can be checked.
    PositionstabelleBerechnen();
    EXPECT_EQ(Positionssummen.Dimensionsanzahl[0], 3002);  // the two of the bookings as well
    EXPECT_EQ(Positionssummen.Tabellenzeilen, 10);
    EXPECT_EQ(Positionssummen.Tabellenspalten, 10);
    // Ten rows ($K10000 to $K10009) times ten columns (#T10010 to #T10019) times two layers, debit
    // and credit.
    EXPECT_EQ(Positionssummen.Positionstabelle.size(), 200u);
}

// The single debit cell joins bookings 1, 2, 4 and 7: 100 + 200 + 100 + 100 = 500. The credit cell
// holds the 500 of booking 3.
TEST_F(PositionssummenTest, SumModeTableIsOneCell) {
    Daten.DMStellen = 10;
    PositionslisteAnmelden("$*;#*");
    Positionssummen.Possummenmodus = true;
    Tabellenzeile();
    EXPECT_EQ(Positionssummen.Dimensionsliste[0], 0);
    EXPECT_EQ(Positionssummen.Dimensionsanzahl[0], 1);
    const std::vector<std::string> zeilen = Tabelle(1);
    const std::vector<std::string> erwartet = {"$/#  ", "    500,00   ", ""};
    EXPECT_EQ(zeilen, erwartet);
    EXPECT_DOUBLE_EQ(PositionstabelleZelle(0, 1, 1), 500.0);
}

// The rows still come from the first word, but a booking needs a position in both dimensions to
// reach a cell, so the amounts stay at zero.
TEST_F(PositionssummenTest, TableWithoutSecondWordCountsNothing) {
    Daten.DMStellen = 6;
    PositionslisteAnmelden("$*");
    Tabellenzeile();
    const std::vector<std::string> zeilen = Tabelle(1);
    const std::vector<std::string> erwartet = {"$/      ", "$BUERO    0,00   ", "$LAGER    0,00   ", ""};
    EXPECT_EQ(zeilen, erwartet);
}

// The opening balances are read with the first summation after a load. Registering again does not
// reread the file, so 50 remains even though the file already says 70.
TEST_F(PositionssummenTest, OpeningBalancesOfPositionsAreReadOncePerLoad) {
    DateiSchreiben("ABPOS", "$LAGER 50,00 0,00\n");
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollAB, 50.0);
    DateiSchreiben("ABPOS", "$LAGER 70,00 0,00\n");
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollAB, 50.0);
    // A new load of the positions reads them afresh.
    PositionenFreigeben();
    PositionsdateiLesen("Position.txt");
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    EXPECT_DOUBLE_EQ(Pos("$LAGER").SollAB, 70.0);
}

}  // namespace
}  // namespace km
