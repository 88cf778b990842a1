// Booking suggestions from the loaded journals: search order and limit, one line per
// distinct suggestion, the VAT letter, the tips, the case rule, and nothing while a
// job holds the journal.
#include "bookeditor/suggestions/booking_suggestions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/basic_chart.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "forms/fake_backend.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

// Runs the search against a real chart loaded from a file and a journal built by hand. Buchung
// appends the bookings, and the search writes its lines into liste, which the tests compare as
// text.
class Vorschlaege : public test::FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        // The chart file must exist before KontenLaden reads it. If loading fails, the assertion
        // ends SetUp and Google Test skips the test body but still runs TearDown.
        DateiSchreiben("KONTPLAN", test::Grundplan);
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        JournalInitialisieren();
        BuchungsvorschlaegeInitialisieren();
        // This block stays unattached until Buchung stores a booking with altesJahr, so a test
        // without such bookings has no kept year.
        vorjahr = std::make_shared<tJournalblock>();
        liste = Erzeugen<tListBox>(nullptr);
    }
    void TearDown() override {
        // The list box was created with nullptr and belongs to the fixture. If SetUp stopped early
        // the pointer is still null, and deleting null does nothing.
        delete liste;
        JournalInitialisieren();
        BuchungsvorschlaegeInitialisieren();
        FirmaTest::TearDown();
    }

    // Appends a booking to a class list of the current or the kept year.
    void Buchung(Buchungsarten klasse, const std::string& text, const char* soll, const char* haben, double betrag,
                 tU mwst = tU::Voll, tU standard = tU::Voll, bool altesJahr = false) {
        // Block and list heads are chosen by the same flag and must belong to the same year,
        // because the new entry is allocated in the block and linked into the list.
        std::shared_ptr<tJournalblock>& block = altesJahr ? vorjahr : Journaldaten.Speicher;
        auto& koepfe = altesJahr ? Journaldaten.Vorjahresjournal : Journaldaten.Journal;
        // The entry is already linked when it is returned by reference, and the lines below fill
        // it in place.
        DirGlied& g = block->Anhaengen(koepfe[static_cast<std::size_t>(KlasseIndex(klasse))]);
        g.Soll = KontoFinden(soll);
        g.Haben = KontoFinden(haben);
        g.Mwstart = mwst;
        g.Standardmwstart = standard;
        g.Betrag = betrag;
        // The text goes into the text store of the block that holds the entry, so both live
        // equally long.
        g.TextAblegen(block->Texte, text);
        // Hands the kept year to the journal. Repeating it for each old booking does no harm,
        // since it is the same block.
        if (altesJahr) Journaldaten.Vorjahresspeicher = vorjahr;
    }

    std::shared_ptr<tJournalblock> vorjahr;
    tListBox* liste = nullptr;
};

// Seventy bookings match, and fifty is the limit. The bookings are entered in the reverse of the
// expected order, so the result shows that year and class decide and not the time of entry: 20
// expenses, then 30 revenues, which leaves no room for the 20 old ones.
TEST_F(Vorschlaege, FuenfzigTrefferAusDenErstenListen) {
    // The running number is repeated in the text itself. Without it the bookings would give equal
    // suggestions and fall together into one line.
    for (int i = 0; i < 20; ++i)
        Buchung(Buchungsarten::Aufwand, "02.01.24 (" + std::to_string(i) + ") Miete alt " + std::to_string(i), "4400",
                "1000", 10, tU::Voll, tU::Voll, true);
    for (int i = 0; i < 30; ++i)
        Buchung(Buchungsarten::Ertrag, "03.01.25 (" + std::to_string(i) + ") Miete Ertrag " + std::to_string(i), "1000",
                "8400", 20);
    for (int i = 0; i < 20; ++i)
        Buchung(Buchungsarten::Aufwand, "04.01.25 (" + std::to_string(i) + ") Miete Aufwand " + std::to_string(i),
                "4400", "1000", 30);

    ASSERT_TRUE(BuchungsvorschlaegeSuchen(*liste, "miete"));
    ASSERT_EQ(liste->Eintraege.size(), 50u);
    // The line drops the date and the bracketed number, and shows account 1000 by its letter K,
    // while 4400 appears by number.
    EXPECT_EQ(liste->Eintraege[0], "Miete Aufwand 0  4400:K  30,00");
    EXPECT_EQ(liste->Eintraege[19], "Miete Aufwand 19  4400:K  30,00");
    EXPECT_EQ(liste->Eintraege[20], "Miete Ertrag 0  K:E  20,00");
    EXPECT_EQ(liste->Eintraege[49], "Miete Ertrag 29  K:E  20,00");
    // The kept year's bookings are searched after this year's.
    ASSERT_TRUE(BuchungsvorschlaegeSuchen(*liste, "miete alt"));
    // Twenty after the fifty before: a successful search replaces the list's contents rather than
    // adding to them.
    EXPECT_EQ(liste->Eintraege.size(), 20u);
}

// Four bookings give three lines. The first two differ in date, number and the part before the
// bar, none of which is in the suggestion, so they merge.
TEST_F(Vorschlaege, GleicheBuchungenGebenEineZeileUndDerBuchstabeNurBeiAbweichung) {
    Buchung(Buchungsarten::Aufwand, "05.01.25 ( 1) R-7|Porto Januar", "4400", "1000", 1234.5);
    Buchung(Buchungsarten::Aufwand, "06.01.25 ( 2) R-8|Porto Januar", "4400", "1000", 1234.5);
    // The VAT kind differs from the account's standard here and in the next booking, which puts h
    // for Halb and o for Null before the accounts. The two above match their standard and get no
    // letter.
    Buchung(Buchungsarten::Aufwand, "07.01.25 ( 3) Porto Januar", "4400", "1000", 1234.5, tU::Halb, tU::Voll);
    Buchung(Buchungsarten::Aufwand, "08.01.25 ( 4) Porto Januar", "4400", "1000", 1234.5, tU::Null, tU::Voll);
    ASSERT_TRUE(BuchungsvorschlaegeSuchen(*liste, "PORTO"));
    const std::vector<std::string> erwartet{"Porto Januar  4400:K  1.234,50", "Porto Januar  h 4400:K  1.234,50",
                                            "Porto Januar  o 4400:K  1.234,50"};
    EXPECT_EQ(liste->Eintraege, erwartet);
}

TEST_F(Vorschlaege, WoerterUndGrossschreibung) {
    Buchung(Buchungsarten::Aufwand, "05.01.25 ( 1) Bürobedarf Papier Müller"_cp.data(), "4400", "1000", 12);
    Buchung(Buchungsarten::Aufwand, "09.01.25 ( 3) Miete", "4400", "1000", 1);  // a journal to search
    // Sits in another class than the paper booking, so the two hits for the first search word come
    // from two lists.
    Buchung(Buchungsarten::Neutral, "06.01.25 ( 2) Bürobedarf Toner"_cp.data(), "4400", "1000", 80);
    struct Fall {
        std::string getippt;
        std::size_t treffer;
    };
    const Fall faelle[] = {
        {"büro"_cp.data(), 2},                // ASCII letters in either case
        {"BÜRO"_cp.data(), 0},                // umlauts exactly
        {"papier BÜRO"_cp.data(), 0},
        {"papier büro"_cp.data(), 1},         // every word, in any order
        {"büro toner 06.01"_cp.data(), 1},    // also in the date
        {"büro toner 06.01 Papier"_cp.data(), 1},  // a fourth word is not asked for
    };
    // A search without hits may show a tip and return true, which would spoil the rows that expect
    // 0.
    BuchungsvorschlaegeSuchen(*liste, "nichts");  // uses up the tips
    BuchungsvorschlaegeSuchen(*liste, "nichts");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        // The marker tells an untouched list from a filled one: without hits the one old entry
        // must remain. With one hit the size is 1 as well, so there the return value checked below
        // makes the difference.
        liste->Eintraege = {"vorher"};
        const bool gezeigt = BuchungsvorschlaegeSuchen(*liste, f.getippt);
        EXPECT_EQ(gezeigt, f.treffer > 0);
        EXPECT_EQ(liste->Eintraege.size(), gezeigt ? f.treffer : 1u);
    }
}

TEST_F(Vorschlaege, OhneJournalDerTippEinmal) {
    ASSERT_TRUE(BuchungsvorschlaegeSuchen(*liste, "miete"));
    EXPECT_EQ(liste->Eintraege,
              (std::vector<std::string>{"Tipp: Wenn Sie die Verarbeitung gelaufen lassen haben,",
                                        "dann erhalten Sie hier Buchungssatz-Vorschläge."}));
    liste->Eintraege = {"bleibt"};
    EXPECT_FALSE(BuchungsvorschlaegeSuchen(*liste, "miete"));
    // Another search word does not bring the tip back, as it is shown once and not once per word.
    EXPECT_FALSE(BuchungsvorschlaegeSuchen(*liste, "porto"));
    EXPECT_EQ(liste->Eintraege, std::vector<std::string>{"bleibt"});

    // With this year's journal but none kept from before: the second tip, once.
    Buchung(Buchungsarten::Aufwand, "05.01.25 ( 1) Porto", "4400", "1000", 1);
    // The only booking is Porto, so this search has no hits and the tip takes the place of
    // suggestions.
    ASSERT_TRUE(BuchungsvorschlaegeSuchen(*liste, "miete"));
    EXPECT_EQ(liste->Eintraege[0], "Tipp: Wenn Sie in derselben Sitzung das Vorjahr verarbeitet haben,");
    EXPECT_FALSE(BuchungsvorschlaegeSuchen(*liste, "miete"));
}

// A refused journal must look like no result at all: false returned, the list unchanged and
// neither tip used up.
TEST_F(Vorschlaege, NichtsWaehrendEinJobLaeuft) {
    Buchung(Buchungsarten::Aufwand, "05.01.25 ( 1) Porto", "4400", "1000", 1);
    bool jobLaeuft = true;
    // The accessor either runs the reader and returns true, or returns false without calling it.
    // It holds jobLaeuft by reference, so changing the variable later opens the journal for the
    // same accessor.
    const tJournalzugriff zugriff = [&](const std::function<void()>& leser) {
        if (jobLaeuft) return false;
        leser();
        return true;
    };
    liste->Eintraege = {"bleibt"};
    EXPECT_FALSE(BuchungsvorschlaegeSuchen(*liste, "porto", zugriff));
    // With access this search would have no hits and bring a tip, so it checks that a refusal is
    // not taken for an empty result.
    EXPECT_FALSE(BuchungsvorschlaegeSuchen(*liste, "miete", zugriff));
    EXPECT_EQ(liste->Eintraege, std::vector<std::string>{"bleibt"});
    EXPECT_FALSE(Buchungsvorschlaege.ErsterTippGezeigt);
    EXPECT_FALSE(Buchungsvorschlaege.ZweiterTippGezeigt);

    jobLaeuft = false;
    // The same search as the first refused one now succeeds, so the refusal left nothing behind
    // that blocks later searches.
    EXPECT_TRUE(BuchungsvorschlaegeSuchen(*liste, "porto", zugriff));
    EXPECT_EQ(liste->Eintraege, std::vector<std::string>{"Porto  4400:K  1,00"});
}

}  // namespace
}  // namespace km
