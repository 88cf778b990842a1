/*
 * Tests the items kept on list accounts, from splitting a booking text into quantity, name,
 * depreciation information and position words up to the ordered list of current items. A booking
 * takes two steps: GegenstandsbuchungAnlegen records it in the account's booking list, then
 * GegenstandAktuellInDenHeap merges that record into the account's current items. The merge
 * depends on the period in Zeitraeume, the account sets in Konten and the case rule in Daten, so a
 * test sets these before it books. Findings collect in the shared Schirm, which is why tests clear
 * them between steps that are judged separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal.h"
#include "accounts/year/periods.h"
#include "accounts/positions/positions.h"
#include "base/logic/longset.h"
#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

// Packs a date into one number that sorts by time: 3 February 2024 gives 124 * 500 + 2 * 32 + 3 =
// 62067. A day stays below 32 and the largest month and day part is 12 * 32 + 31 = 415, below 500,
// so the three parts never overlap and codes can be compared with a plain less-than.
tDatumscode Code(std::int32_t tag, std::int32_t monat, std::int32_t jahr) {
    return (jahr - 1900) * 500 + monat * 32 + tag;
}

// Accounts of the fixture: 1 a list account (fixed assets, expected on the debit side),
// 2 a date-ordered list account, 3 a catalogue-bound list account, 4 a plain account.
constexpr std::int32_t Anlagen = 1;
constexpr std::int32_t Forderungen = 2;
constexpr std::int32_t Inventar = 3;
constexpr std::int32_t Bank = 4;

// Sets up four accounts and the year 2024 for every test, and offers helpers that do both booking
// steps in one call. Tests that need another period or case rule change the shared state
// themselves after SetUp.
class GegenstaendeTest : public test::FirmaTest {
protected:
    void SetUp() override {
        FirmaTest::SetUp();
        // Has to come before the account tables are filled, since the lines below write to the
        // entries 1 to 4.
        Initialisieren(4);
        Konten.Kontenanzahl = 4;
        for (auto& menge : Konten.Kontenmengen) LongsetLeeren(menge);
        // Accounts count from 1, so the empty text only fills index 0 and the index of a number
        // equals its account constant.
        const char* nummern[] = {"", "0400", "1400", "0650", "1800"};
        for (std::int32_t i = 1; i <= 4; ++i) {
            Konten.Nummern[static_cast<std::size_t>(i)] = nummern[i];
            NummerEintragen(i, nummern[i]);
        }
        // Only members of this set hold current items. Bank is left out on purpose, so that a test
        // can show its bookings produce none.
        for (std::int32_t i : {Anlagen, Forderungen, Inventar}) KontoInMengeAufnehmen(i, Menge::LISTENKONTEN);
        // Membership in this set makes the debit side the expected one, which decides where an
        // opening item is weighed. Forderungen is not a member and serves as the counterexample.
        KontoInMengeAufnehmen(Anlagen, Menge::ANLAGEKONTEN);
        KontoInMengeAufnehmen(Inventar, Menge::ANLAGEKONTEN);
        KontoInMengeAufnehmen(Forderungen, Menge::DATUMSLISTENKONTEN);
        KontoInMengeAufnehmen(Inventar, Menge::FIXLISTENKONTEN);
        PeriodeSetzen(Code(1, 1, 2024), Code(31, 12, 2024));
    }

    // Both limits are inclusive. Bookings dated after the end are not merged, and the time weights
    // of additions are measured against this span, so call it before booking.
    static void PeriodeSetzen(tDatumscode anfang, tDatumscode ende) {
        Zeitraeume.ZeitraumAnfang = anfang;
        Zeitraeume.ZeitraumEnde = ende;
    }

    // One journal booking of an item, merged into the current items at once.
    static void Buchen(std::int32_t konto, std::string name, double menge, double wert, tDatumscode datum,
                       bool soll = true, const std::string& afa = "", double afawert = 0.0) {
        // The one afawert is passed as both depreciation value and real value. The name is a
        // by-value parameter because the call may rewrite it, for example by removing a type mark
        // such as "!v".
        GegenstandsbuchungAnlegen(menge, wert, afawert, afawert, false, soll, konto, 0, datum, name, afa, nullptr);
        // The record just made is the last one of the account, so back() is what gets merged.
        // Anything that books on the same account between these two calls would make the wrong
        // record go in.
        GegenstandAktuellInDenHeap(konto, Gegenstandsbuchungen(konto).back());
    }

    static void Anfangsposten(std::int32_t konto, std::string name, double menge, double wert,
                              const std::string& afa = "", double afawert = 0.0, tDatumscode datum = 0) {
        // Differs from Buchen in the opening flag, which is true here, and in always using the
        // debit side. The date defaults to 0, meaning an opening item without a purchase date.
        GegenstandsbuchungAnlegen(menge, wert, afawert, afawert, true, true, konto, 0, datum, name, afa, nullptr);
        GegenstandAktuellInDenHeap(konto, Gegenstandsbuchungen(konto).back());
    }

    // Returns the names in list order, so comparing the result checks the sorting as well as the
    // content.
    static std::vector<std::string> Namen(std::int32_t konto) {
        std::vector<std::string> n;
        for (const auto& g : AktuelleGegenstaende(konto)) n.push_back(g.Name);
        return n;
    }

    // Counts warnings only, so findings of another severity do not disturb a test that expects a
    // certain number of them.
    std::size_t Warnungen() const {
        std::size_t n = 0;
        for (const auto& f : Schirm.Fundstellen)
            if (f.schwere == "Warnung") ++n;
        return n;
    }
};

// ---------------------------------------------------------------------------
// Text helpers

TEST_F(GegenstaendeTest, QuantityIsSplitOffALeadingNumber) {
    // A leading word is taken as quantity only if it starts with a digit and some text follows:
    // "12" alone stays a name. "3x Stuhl" shows the error path, where the word is still removed
    // but the quantity falls back to 1.
    struct Fall {
        std::string text;
        std::string rest;
        std::string mengentext;
        double menge;
        bool fehler;
    } faelle[] = {
        {"3 Stühle", "Stühle", "3", 3.0, false},
        {"1,5 Stuhl", "Stuhl", "1,5", 1.5, false},
        {" 2 Tische ", "Tische", "2", 2.0, false},
        {"Stuhl", "Stuhl", "", 1.0, false},
        {"12", "12", "", 1.0, false},
        {"x 3", "x 3", "", 1.0, false},
        {"3x Stuhl", "Stuhl", "3x", 1.0, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        Schirm.Fundstellen.clear();
        std::string text(f.text);
        std::string mengentext;
        double menge = 0.0;
        GegenstandMengeAbtrennen(text, mengentext, menge, true);
        EXPECT_EQ(text, f.rest);
        EXPECT_EQ(mengentext, f.mengentext);
        EXPECT_DOUBLE_EQ(menge, f.menge);
        // A finding must appear exactly in the error case, so a needless report fails the test
        // just as a missing one does.
        EXPECT_EQ(!Schirm.Fundstellen.empty(), f.fehler);
    }
    // Without the report flag a bad number is silent.
    std::string text = "3x Stuhl", mengentext;
    double menge = 0.0;
    Schirm.Fundstellen.clear();
    GegenstandMengeAbtrennen(text, mengentext, menge, false);
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

TEST_F(GegenstaendeTest, DepreciationInformationIsCutOut) {
    // The information runs from the "@" to the next blank or colon. In "Regal @8:Lager" the colon
    // ends it and disappears, leaving "Regal Lager" with a single blank, and a position word after
    // it stays in the text.
    struct Fall {
        std::string text;
        std::string rest;
        std::string info;
    } faelle[] = {
        {"Stühle @5L", "Stühle", "@5L"},
        {"Auto @D10 #Werk1", "Auto #Werk1", "@D10"},
        {"Regal @8:Lager", "Regal Lager", "@8"},
        {"Regal", "Regal", ""},
        {"@5", "", "@5"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        std::string text(f.text), info;
        AfaInfoAbtrennen(text, info);
        EXPECT_EQ(text, f.rest);
        EXPECT_EQ(info, f.info);
    }
}

TEST_F(GegenstaendeTest, DepreciationInformationForms) {
    // The letter may stand before or after the number and defaults to L. In front, a small letter
    // is accepted and returned as a capital, but behind the number it is not: "@d10" is valid,
    // "@10d" is not. The years must lie between 1 and 255, the range that fits the 8-bit result
    // without 0.
    struct Fall {
        const char* info;
        bool gueltig;
        char buchstabe;
        int jahre;
    } faelle[] = {
        {"@5", true, 'L', 5},     {"@D10", true, 'D', 10},  {"@d10", true, 'D', 10}, {"@10D", true, 'D', 10},
        {"@255", true, 'L', 255}, {"@1L", true, 'L', 1},    {"@0L", false, 0, 0},    {"@300L", false, 0, 0},
        {"@L", false, 0, 0},      {"@", false, 0, 0},       {"@10d", false, 0, 0},   {"@5LL", false, 0, 0},
        {"@1000", false, 0, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.info);
        Schirm.Fundstellen.clear();
        // The outputs start with values that no case expects, so a failed call that left them
        // untouched would be noticed. On failure both must be set to 0.
        char b = 'x';
        std::uint8_t j = 99;
        EXPECT_EQ(AfaInfoAuswerten(f.info, b, j), f.gueltig);
        EXPECT_EQ(b, f.buchstabe);
        EXPECT_EQ(j, f.jahre);
        if (f.gueltig) {
            EXPECT_TRUE(Schirm.Fundstellen.empty());
        } else {
            ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
            EXPECT_EQ(Schirm.Fundstellen[0].meldung,
                      std::string("Afa-Information ") + f.info + " konnte nicht ausgewertet werden.");
        }
    }
    // An empty text means that no information was given. It yields false like a malformed one but
    // must stay silent, because most names carry no depreciation information.
    char b = 0;
    std::uint8_t j = 0;
    Schirm.Fundstellen.clear();
    EXPECT_FALSE(AfaInfoAuswerten("", b, j));
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

TEST_F(GegenstaendeTest, PositionPartOfAnItemName) {
    // The position part starts at the first "#" or "$" word that follows a blank and has at least
    // one character after the sign. A text that begins with the sign has no item in front of it
    // and stays a name, as "#W" does, and so does a lone "#" at the end.
    struct Fall {
        const char* name;
        const char* basis;
        const char* position;
    } faelle[] = {
        {"Auto #Werk1", "Auto", "#Werk1"},
        {"Auto $K1 #Werk1", "Auto", "$K1 #Werk1"},
        {"Auto #", "Auto #", ""},
        {"Auto", "Auto", ""},
        {"#W", "#W", ""},
        {"A #", "A #", ""},
        {"Halle Nord", "Halle Nord", ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(TextVorPosition(f.name), f.basis);
        EXPECT_EQ(PositionsteilAbtrennen(f.name), f.position);
    }
}

TEST_F(GegenstaendeTest, DepreciationTypeDescriptions) {
    auto& typen = Gegenstandsdaten.Afatypen;
    // The table is indexed by letter, with A at 0. Types L, G and H share method 1 and differ by
    // the multiplier in the second field: 0 describes linear depreciation, 2.5 or 1.5 the
    // degressive kind.
    typen['L' - 'A'] = {1, 0.0, 100.0, 0.0, 0.0, 1, 1.0};
    typen['G' - 'A'] = {1, 2.5, 25.0, 1.0, 0.0, 1, 1.0};
    typen['D' - 'A'] = {2, 0.0, 100.0, 0.0, 2.0, 12, 1.0};
    typen['P' - 'A'] = {3, 0.0, 100.0, 0.0, 0.0, 0, 1.0};
    typen['H' - 'A'] = {1, 1.5, 12.5, 0.0, 0.0, 0, 1.0};
    // Letter 0 is described like L, matching the default used when the information names no
    // letter. A rest value, rest quantity or maximum appears only where it matters: G shows a rest
    // value of 1.000, H with 0 leaves it out.
    struct Fall {
        char buchstabe;
        const char* text;
    } faelle[] = {
        {0, "L = lineare Afa; Monatsrundung 1"},
        {'L', "L = lineare Afa; Monatsrundung 1"},
        {'G', "G = (geometrisch-)degressive Afa mit Multiplikator 2.5, maximal 25%; Restwert 1.000; Monatsrundung 1"},
        {'D', "D = arithmetisch-degressive (digitale) Afa; Restmenge 2.000; Monatsrundung 12"},
        {'P', "P = arithmetisch-progressive Afa; Monatsrundung 0"},
        {'H', "H = (geometrisch-)degressive Afa mit Multiplikator 1.5, maximal 12.5%; Monatsrundung 0"},
        {'X', ""},
    };
    for (const auto& f : faelle) {
        // Starts with old text to prove that the description replaces it, even where the result is
        // empty.
        std::string text = "alt";
        AfaTypBeschreibung(text, f.buchstabe);
        EXPECT_EQ(text, f.text);
    }
}

TEST_F(GegenstaendeTest, PositionWordsForAutomaticDepreciation) {
    // The set belongs to the kind of position marked by "#" and lists the accounts for which words
    // of that kind are collected. Only Anlagen is entered, so Bank must get nothing from the same
    // text.
    Longset& autoafa = Positionen.AutoafaBei[static_cast<std::size_t>(Positionsartnummer('#'))];
    LongsetLeeren(autoafa);
    LongsetEinfuegen(autoafa, Anlagen);
    const std::string text = "01.03.24 (7) Kauf [Presse] #WERK1 2$K1 #WERK2";
    std::string o;
    AutoafaPositionenSammeln(o, text, Anlagen);
    EXPECT_EQ(o, " #WERK1");
    o.clear();
    AutoafaPositionenSammeln(o, text, Bank);
    EXPECT_EQ(o, "");
    o.clear();
    // Account 0 skips the test against the account sets. At most one word of each kind is taken,
    // so #WERK1 wins over #WERK2, and "2$K1" is collected as $K1 without its leading quantity.
    AutoafaPositionenSammeln(o, text, 0);
    EXPECT_EQ(o, " #WERK1 $K1");
}

// ---------------------------------------------------------------------------
// Item bookings

TEST_F(GegenstaendeTest, BookingRecordsDepreciationData) {
    std::string name = "Stühle";
    // The depreciation value and the real value differ here so that a mix-up of the two would
    // show. "@5" has no letter, so the record gets type L, and AfaInfoText writes it back in the
    // full form "@L5".
    GegenstandsbuchungAnlegen(1.0, 1200.0, 1200.0, 1300.0, false, true, Anlagen, 0, Code(3, 2, 2024), name, "@5",
                              nullptr);
    ASSERT_EQ(Gegenstandsbuchungen(Anlagen).size(), 1u);
    const tGegenstandsbuchung& g = Gegenstandsbuchungen(Anlagen).front();
    EXPECT_EQ(g.Name(), "Stühle");
    EXPECT_EQ(g.Afatyp, 'L');
    EXPECT_EQ(g.Nutzungsdauer, 5);
    EXPECT_DOUBLE_EQ(g.Afawert(), 1200.0);
    EXPECT_DOUBLE_EQ(g.Realwert(), 1300.0);
    EXPECT_FALSE(g.Anfangsposten);
    EXPECT_TRUE(g.Sollseite);
    EXPECT_EQ(AfaInfoText(g), "@L5");
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    // A list account with an item is a used list account.
    EXPECT_TRUE(KontoInMenge(Anlagen, Menge::BENUTZTELISTENKONTEN));
    EXPECT_FALSE(KontoInMenge(Forderungen, Menge::BENUTZTELISTENKONTEN));

    // Negative depreciation values are kept as 0.
    name = "Tisch";
    // The cut to 0 applies because "@5" is given. Without information a correction without
    // quantity keeps its negative value, as the next test shows.
    GegenstandsbuchungAnlegen(1.0, -50.0, -50.0, -50.0, false, false, Anlagen, 0, Code(3, 2, 2024), name, "@5",
                              nullptr);
    EXPECT_DOUBLE_EQ(Gegenstandsbuchungen(Anlagen).back().Afawert(), 0.0);
    EXPECT_DOUBLE_EQ(Gegenstandsbuchungen(Anlagen).back().Realwert(), 0.0);
}

TEST_F(GegenstaendeTest, DepreciationValuesWithoutInformation) {
    // A value correction without quantity keeps its values ...
    std::string name = "Auto";
    // The values are kept only if three things hold together: no depreciation information,
    // quantity 0 and no opening item. The two bookings further down each break one of these and
    // get 0.
    GegenstandsbuchungAnlegen(0.0, -400.0, -400.0, -400.0, false, false, Anlagen, 0, Code(3, 2, 2024), name, "",
                              nullptr);
    EXPECT_DOUBLE_EQ(Gegenstandsbuchungen(Anlagen).back().Afawert(), -400.0);
    EXPECT_DOUBLE_EQ(Gegenstandsbuchungen(Anlagen).back().Realwert(), -400.0);
    EXPECT_EQ(Gegenstandsbuchungen(Anlagen).back().Afatyp, 0);
    // ... an addition with quantity or an opening item does not.
    GegenstandsbuchungAnlegen(1.0, 400.0, 400.0, 400.0, false, true, Anlagen, 0, Code(3, 2, 2024), name, "",
                              nullptr);
    EXPECT_DOUBLE_EQ(Gegenstandsbuchungen(Anlagen).back().Afawert(), 0.0);
    GegenstandsbuchungAnlegen(0.0, -400.0, -400.0, -400.0, true, true, Anlagen, 0, 0, name, "", nullptr);
    EXPECT_DOUBLE_EQ(Gegenstandsbuchungen(Anlagen).back().Afawert(), 0.0);
}

// Every item booking reads back its name (cut to 255 characters), its quantity and its
// depreciation and real values exactly, through many blocks of the account's name
// store: names of every length from none to beyond the limit; quantities of 1, -1, 0
// and -0 on either side (the record keeps these in its bits) and others (fractions,
// large and negative ones, kept in the store), with and without stored values; values
// that are 0, equal to the booking's value, or its own, and the two values kept in
// different ways on one booking. After the account's bookings are released the store
// starts afresh.
TEST_F(GegenstaendeTest, ItemBookingsKeepNamesQuantitiesAndValuesThroughTheNameStore) {
    struct tErwartet {
        std::string name;
        double menge, wert, afawert, realwert;
        char afatyp;
        bool soll;
    };
    struct tMenge {
        double menge;
        bool soll;
    };
    // 13 forms: with the kinds of values below every form meets every kind
    const std::vector<tMenge> mengen = {
        {1.0, true},   {-1.0, false},   {0.0, true},  {-0.0, false}, {0.0, false},
        {-0.0, true},  {1.0, false},    {-1.0, true}, {0.5, true},   {1e12 + 0.125, false},
        {-3.25, true}, {0.0004, false}, {2.0, true},
    };
    // Compares the bit pattern, because 0.0 == -0.0 is true and would hide a lost sign.
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    // Makes booking number i and returns what must be read back from it. The number alone decides
    // name, quantity form and kind of values, so the single booking at the end can be predicted
    // without state from the loop.
    const auto anlegen = [&](int i) {
        std::string name;
        // Lengths run from 0 to 300 and start over at 301. The first letter shifts with i, so
        // neighbouring names differ and a read from the wrong place in the store is noticed.
        for (int k = 0; k < i % 301; ++k) name += static_cast<char>('a' + (i + k) % 26);
        // The booking gets its own copy because the call may rewrite the name passed to it.
        std::string gegeben = name;
        // Dividing by 4 first keeps the quantity form independent of the kind picked by i % 4.
        // Four kinds and 13 forms repeat after 52 bookings. Kinds 1 and 2 then replace the drawn
        // form with quantities that suit them.
        const tMenge q = mengen[static_cast<std::size_t>(i / 4) % mengen.size()];
        tErwartet e{name.substr(0, 255), q.menge, 100.0 + i, 0.0, 0.0, 0, q.soll};
        switch (i % 4) {
            case 0:  // an opening item with depreciation information: both values its own
                e.afawert = 1000.25 + i;
                e.realwert = 2000.5 + i;
                e.afatyp = 'L';
                GegenstandsbuchungAnlegen(e.menge, e.wert, e.afawert, e.realwert, true, e.soll, Anlagen, 0, 0,
                                          gegeben, "@5", nullptr);
                break;
            case 1:  // a purchase with depreciation information: both values the booking's
                e.menge = 1.0;
                e.soll = true;
                e.afawert = e.realwert = e.wert;
                e.afatyp = 'L';
                GegenstandsbuchungAnlegen(e.menge, e.wert, e.wert, e.wert, false, e.soll, Anlagen, 0,
                                          Code(3, 2, 2024), gegeben, "@5", nullptr);
                break;
            case 2:  // a value correction without quantity (0 or -0, on either side): one
                     // value the booking's, one its own
                e.menge = (i / 4) % 2 ? -0.0 : 0.0;
                e.soll = (i / 8) % 2 == 0;
                e.wert = -50.0 - i;
                e.afawert = e.wert;
                e.realwert = -7.5 - i;
                GegenstandsbuchungAnlegen(e.menge, e.wert, e.afawert, e.realwert, false, e.soll, Anlagen, 0,
                                          Code(3, 2, 2024), gegeben, "", nullptr);
                break;
            default:  // a plain booking: both 0, unless it has no quantity, then the booking's
                // Quantities below 0.0005 count as none, which is the reason for the form 0.0004.
                // Booking 47 draws it (47 / 4 = 11), so its value of 147 is expected as
                // depreciation value and real value too.
                if (std::fabs(e.menge) < 0.0005) e.afawert = e.realwert = e.wert;
                GegenstandsbuchungAnlegen(e.menge, e.wert, e.wert, e.wert, false, e.soll, Anlagen, 0,
                                          Code(3, 2, 2024), gegeben, "", nullptr);
        }
        return e;
    };
    constexpr int anzahl = 3000;  // about 400 KB of names: the blocks grow to their largest
    std::vector<tErwartet> erwartet;
    for (int i = 0; i < anzahl; ++i) {
        erwartet.push_back(anlegen(i));
        // a booking of another account halfway: the table of lists may grow and move them
        if (i == anzahl / 2) {
            std::string rechnung = "RE-4711";
            GegenstandsbuchungAnlegen(1.0, 80.0, 0.0, 0.0, false, true, Forderungen, 0, Code(3, 2, 2024), rechnung,
                                      "", nullptr);
        }
    }
    ASSERT_EQ(Gegenstandsbuchungen(Forderungen).size(), 1u);
    EXPECT_EQ(Gegenstandsbuchungen(Forderungen)[0].Name(), "RE-4711");
    // The reference is taken only after all bookings are made, because a booking on another
    // account may move the lists.
    const auto& liste = Gegenstandsbuchungen(Anlagen);
    ASSERT_EQ(liste.size(), erwartet.size());
    int falsch = 0;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const tGegenstandsbuchung& g = liste[i];
        const tErwartet& e = erwartet[i];
        // bit for bit: -0 must not come back as 0
        const bool gleich = g.Name() == e.name && bits(g.Menge()) == bits(e.menge) &&
                            bits(g.Wert) == bits(e.wert) && bits(g.Afawert()) == bits(e.afawert) &&
                            bits(g.Realwert()) == bits(e.realwert) && g.Afatyp == e.afatyp &&
                            g.Sollseite == e.soll;
        // Counts every mismatch but prints only the first three, so a general failure does not
        // flood the output with up to 3000 messages.
        if (!gleich && falsch++ < 3)
            ADD_FAILURE() << i << ": " << g.Name().size() << " " << g.Menge() << " " << g.Afawert() << " "
                          << g.Realwert();
    }
    EXPECT_EQ(falsch, 0);
    // Checks the limit by number: booking 254 has a name of 254 characters, booking 300 has 300
    // cut to 255, and booking 301 starts over with an empty name.
    EXPECT_EQ(liste[254].Name().size(), 254u);
    EXPECT_EQ(liste[300].Name().size(), 255u);
    EXPECT_TRUE(liste[301].Name().empty());

    KontoGegenstaendeFreigeben(Anlagen, tGegenstandskette::Buchungen);
    ASSERT_TRUE(Gegenstandsbuchungen(Anlagen).empty());
    // Number 4 is an opening item (4 % 4 = 0) with the second quantity form (4 / 4 = 1), so
    // quantity -1 on the credit side and values of 1000.25 + 4 and 2000.5 + 4 must come back.
    const tErwartet e = anlegen(4);
    ASSERT_EQ(Gegenstandsbuchungen(Anlagen).size(), 1u);
    EXPECT_EQ(Gegenstandsbuchungen(Anlagen)[0].Name(), e.name);
    EXPECT_EQ(bits(Gegenstandsbuchungen(Anlagen)[0].Menge()), bits(-1.0));
    EXPECT_EQ(Gegenstandsbuchungen(Anlagen)[0].Afawert(), 1004.25);
    EXPECT_EQ(Gegenstandsbuchungen(Anlagen)[0].Realwert(), 2004.5);
}

TEST_F(GegenstaendeTest, DepreciationMethodChangeOnlyForQuantityOneOrZero) {
    std::string name = "Stühle";
    // Quantity 3 with depreciation information draws exactly one warning, whose text starts with
    // the quantity.
    GegenstandsbuchungAnlegen(3.0, 300.0, 300.0, 300.0, false, true, Anlagen, 0, Code(3, 2, 2024), name, "@5",
                              nullptr);
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Warnung");
    EXPECT_EQ(Schirm.Fundstellen[0].meldung,
              std::string("3.000 Eine Korrektur der Afa-Methode ist nur bei Menge 1,000 (neu einbuchen) oder Menge "
                          "0,000 (nachträglich korrigieren) zulässig!"_cp));
    Schirm.Fundstellen.clear();
    // A quantity of -1 is accepted as well, so the rule looks at the size of the quantity and not
    // at its sign.
    for (double menge : {1.0, -1.0, 0.0}) {
        GegenstandsbuchungAnlegen(menge, 300.0, 300.0, 300.0, false, true, Anlagen, 0, Code(3, 2, 2024), name,
                                  "@5", nullptr);
    }
    // Opening items never draw it.
    GegenstandsbuchungAnlegen(3.0, 300.0, 300.0, 300.0, true, true, Anlagen, 0, 0, name, "@5", nullptr);
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

TEST_F(GegenstaendeTest, ItemBookingTypes) {
    auto typen = std::make_unique<tKontoGBT>();
    // The number of a type is its place in this array counted from 1, so 0 is free to mean
    // unknown. Unused places hold 0.
    typen->Buchstaben = {'K', 'V', 0, 0, 0, 0};
    typen->Verpflichtend = true;
    Konten.Buchungstypen[Anlagen] = std::move(typen);
    EXPECT_EQ(GbtNummer(Anlagen, 'K'), 1);
    EXPECT_EQ(GbtNummer(Anlagen, 'V'), 2);
    EXPECT_EQ(GbtNummer(Anlagen, 'X'), 0);
    // An account without types and the indexes 0 and 99 outside the table all answer 0 and must
    // not fail.
    EXPECT_EQ(GbtNummer(Bank, 'K'), 0);
    EXPECT_EQ(GbtNummer(0, 'K'), 0);
    EXPECT_EQ(GbtNummer(99, 'K'), 0);

    // A trailing "!x" names the type and leaves the name.
    std::string name = "Auto!v";
    GegenstandsbuchungAnlegen(1.0, 100.0, 0, 0, false, true, Anlagen, 0, Code(1, 3, 2024), name, "", nullptr);
    EXPECT_EQ(name, "Auto");
    EXPECT_EQ(Gegenstandsbuchungen(Anlagen).back().Typbuchstabe, 'V');
    EXPECT_TRUE(Schirm.Fundstellen.empty());

    // Position words appended for automatic depreciation follow the type mark.
    name = "Auto!k #WERK1";
    GegenstandsbuchungAnlegen(1.0, 100.0, 0, 0, false, true, Anlagen, 0, Code(1, 3, 2024), name, "", nullptr);
    EXPECT_EQ(name, "Auto #WERK1");
    EXPECT_EQ(Gegenstandsbuchungen(Anlagen).back().Typbuchstabe, 'K');
    EXPECT_TRUE(Schirm.Fundstellen.empty());

    // An unknown letter draws one warning and no second one about a missing type. The message
    // names the item without its mark and shows the letter as a capital.
    name = "Auto!x";
    GegenstandsbuchungAnlegen(1.0, 100.0, 0, 0, false, true, Anlagen, 0, Code(1, 3, 2024), name, "", nullptr);
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Warnung");
    EXPECT_EQ(Schirm.Fundstellen[0].meldung, "Gegenstandsbezeichner \"Auto\": unbekannter Gegenstandsbuchungs-Typ !X");

    Schirm.Fundstellen.clear();
    // The missing type is reported because Verpflichtend is set for this account.
    name = "Auto";
    GegenstandsbuchungAnlegen(1.0, 100.0, 0, 0, false, true, Anlagen, 0, Code(1, 3, 2024), name, "", nullptr);
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].meldung, "Bei Gegenstand \"Auto\" fehlt der Gegenstandsbuchungs-Typ");

    // The loader's type letter counts as given; opening items are not checked.
    Schirm.Fundstellen.clear();
    GegenstandsbuchungAnlegen(1.0, 100.0, 0, 0, false, true, Anlagen, 'K', Code(1, 3, 2024), name, "", nullptr);
    GegenstandsbuchungAnlegen(1.0, 100.0, 0, 0, true, true, Anlagen, 0, 0, name, "", nullptr);
    EXPECT_TRUE(Schirm.Fundstellen.empty());

    // Additions per type are summed into the current item.
    AlleGegenstaendeFreigeben();
    for (auto [n, soll, wert] : {std::tuple{"Auto!K", true, 100.0}, std::tuple{"Auto!K", false, -30.0},
                                 std::tuple{"Auto!V", true, 20.0}}) {
        Buchen(Anlagen, n, soll ? 1.0 : -1.0, wert, Code(1, 3, 2024), soll);
    }
    ASSERT_EQ(AktuelleGegenstaende(Anlagen).size(), 1u);
    const tGegenstand& c = AktuelleGegenstaende(Anlagen).front();
    ASSERT_TRUE(c.Typzugaenge);
    // The sums are indexed by type number minus 1, so K is 0 and V is 1. The credit side holds
    // absolute amounts: -30 with quantity -1 is summed as value 30 and quantity 1.
    EXPECT_DOUBLE_EQ(c.Typzugaenge->SollWert[0], 100.0);
    EXPECT_DOUBLE_EQ(c.Typzugaenge->HabenWert[0], 30.0);
    EXPECT_DOUBLE_EQ(c.Typzugaenge->HabenMenge[0], 1.0);
    EXPECT_DOUBLE_EQ(c.Typzugaenge->SollWert[1], 20.0);
}

TEST_F(GegenstaendeTest, CatalogueBoundAccountsWarnAboutUndefinedItems) {
    // The first word is the item's name and the rest its explanation. "Leiter " has no explanation
    // and so tests the fallback to the name further down.
    GegenstandsdefinitionAnhaengen(Inventar, "Regal Schwerlastregal Halle 2");
    GegenstandsdefinitionAnhaengen(Inventar, "Leiter ");
    std::string name = "Regal";
    GegenstandsbuchungAnlegen(1.0, 100.0, 0, 0, false, true, Inventar, 0, Code(1, 3, 2024), name, "", nullptr);
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    name = "Stapler";
    GegenstandsbuchungAnlegen(1.0, 100.0, 0, 0, false, true, Inventar, 0, Code(1, 3, 2024), name, "", nullptr);
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].meldung, "Gegenstand \"Stapler\" ist nicht in Gegenstandsdatei definiert worden.");
    // Only (FixListe) accounts are bound to the catalogue.
    Schirm.Fundstellen.clear();
    GegenstandsbuchungAnlegen(1.0, 100.0, 0, 0, false, true, Anlagen, 0, Code(1, 3, 2024), name, "", nullptr);
    EXPECT_TRUE(Schirm.Fundstellen.empty());

    std::string text;
    EXPECT_TRUE(GegenstandDefiniert(Inventar, "Leiter"));
    EXPECT_FALSE(GegenstandDefiniert(Inventar, "Schwerlastregal"));
    // Looking up the explanation marks the entry as used. Asking GegenstandDefiniert does not,
    // since "Leiter" was queried above and its entry is still unmarked below.
    GegenstandErklaerungstextSuchen(text, Inventar, "Regal");
    EXPECT_EQ(text, "Schwerlastregal Halle 2");
    EXPECT_TRUE(Gegenstandsdefinitionen(Inventar)[0].Verwendet);
    EXPECT_FALSE(Gegenstandsdefinitionen(Inventar)[1].Verwendet);
    GegenstandErklaerungOderName(text, Inventar, "Leiter");
    EXPECT_EQ(text, "Leiter");
    // Account 0 has no catalogue, and the text must be emptied instead of keeping the result of
    // the call before.
    GegenstandErklaerungstextSuchen(text, 0, "Regal");
    EXPECT_EQ(text, "");
    GegenstandVerwendetZuruecksetzen(Inventar);
    EXPECT_FALSE(Gegenstandsdefinitionen(Inventar)[0].Verwendet);
}

TEST_F(GegenstaendeTest, CatalogueLookUpsFollowTheFirmsCaseRule) {
    // With case ignored the catalogue holds its names in capitals; a booked name in any
    // case is defined and finds its explanation.
    Daten.GegIgnoriereGrossKlein = true;
    GegenstandsdefinitionAnhaengen(Inventar, "REGAL Schwerlastregal");
    std::string name = "Regal";
    GegenstandsbuchungAnlegen(1.0, 100.0, 0, 0, false, true, Inventar, 0, Code(1, 3, 2024), name, "", nullptr);
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    EXPECT_TRUE(GegenstandDefiniert(Inventar, "regal"));
    std::string text;
    GegenstandErklaerungstextSuchen(text, Inventar, "Regal");
    EXPECT_EQ(text, "Schwerlastregal");
    EXPECT_TRUE(Gegenstandsdefinitionen(Inventar)[0].Verwendet);

    // Otherwise names compare exactly.
    Daten.GegIgnoriereGrossKlein = false;
    // The catalogue holds only "REGAL" at this point, so "Regal" counts as undefined and the
    // booking after it draws the first warning of this test.
    EXPECT_FALSE(GegenstandDefiniert(Inventar, "Regal"));
    GegenstandsbuchungAnlegen(1.0, 100.0, 0, 0, false, true, Inventar, 0, Code(1, 3, 2024), name, "", nullptr);
    EXPECT_EQ(Warnungen(), 1u);
    // Adds a second entry that equals the first except for case. The exact comparison must pass
    // over "REGAL" and find this one.
    GegenstandsdefinitionAnhaengen(Inventar, "Regal Holzregal");
    GegenstandErklaerungstextSuchen(text, Inventar, "Regal");
    EXPECT_EQ(text, "Holzregal");
    // With case ignored the first entry of the name counts.
    Daten.GegIgnoriereGrossKlein = true;
    GegenstandErklaerungstextSuchen(text, Inventar, "Regal");
    EXPECT_EQ(text, "Schwerlastregal");
}

// ---------------------------------------------------------------------------
// Current items

TEST_F(GegenstaendeTest, PositionPartJoinsTheItemAndTwoPositionsWarnOnce) {
    Buchen(Anlagen, "Auto", 1.0, 20000.0, Code(10, 2, 2024));
    // The item is found by its name without the position part and takes over the position: 20000 +
    // 500 = 20500 on a single entry, now named "Auto #Werk1".
    Buchen(Anlagen, "Auto #Werk1", 0.0, 500.0, Code(10, 3, 2024));
    ASSERT_EQ(Namen(Anlagen), std::vector<std::string>{"Auto #Werk1"});
    EXPECT_DOUBLE_EQ(AktuelleGegenstaende(Anlagen).front().Wert, 20500.0);
    EXPECT_EQ(Gegenstandsanzahl(Anlagen), 1);

    // A booking without a position still reaches the item and leaves its position in place,
    // without a warning.
    Buchen(Anlagen, "Auto", 0.0, 100.0, Code(11, 3, 2024));
    EXPECT_EQ(Namen(Anlagen), std::vector<std::string>{"Auto #Werk1"});
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);

    // The differing position is reported once although it is booked twice. Both amounts are still
    // added (20500 + 100 + 100 + 100 = 20800), and the position taken first remains.
    Buchen(Anlagen, "Auto #Werk2", 0.0, 100.0, Code(12, 3, 2024));
    Buchen(Anlagen, "Auto #Werk2", 0.0, 100.0, Code(13, 3, 2024));
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);
    EXPECT_TRUE(Schirm.Enthaelt(
        "Warnung: Der Gegenstand Auto wurde mit zwei unterschiedlichen Positionen #Werk2 und #Werk1 verbucht"));
    EXPECT_EQ(Namen(Anlagen), std::vector<std::string>{"Auto #Werk1"});
    EXPECT_DOUBLE_EQ(AktuelleGegenstaende(Anlagen).front().Wert, 20800.0);
    EXPECT_EQ(Gegenstandsanzahl(Anlagen), 1);
    // Looking up a current item takes its whole name.
    EXPECT_EQ(GegenstandAktuellSuchen(Anlagen, "Auto #Werk1"), &AktuelleGegenstaende(Anlagen).front());
    EXPECT_EQ(GegenstandAktuellSuchen(Anlagen, "Auto"), nullptr);
    EXPECT_EQ(GegenstandAktuellSuchen(Anlagen, "Auto #Werk2"), nullptr);
}

TEST_F(GegenstaendeTest, TimeFactorWeightsAdditionsByTheRestOfThePeriod) {
    PeriodeSetzen(Code(1, 6, 2024), Code(30, 6, 2024));
    ASSERT_DOUBLE_EQ(ZeitraumKalendertage(), 30.0);
    // The weight is the number of days from the booking to the end of the period, both included,
    // over the days of the period. From 16 to 30 June that is 15 / 30, so 1000 counts as 500 and
    // quantity 2 as 1.
    Buchen(Anlagen, "Regal", 2.0, 1000.0, Code(16, 6, 2024));
    // The reference remains usable for the rest of the test because later bookings of the same
    // item change this entry in place.
    const tGegenstand& c = AktuelleGegenstaende(Anlagen).front();
    EXPECT_DOUBLE_EQ(c.SollZugangWert, 1000.0);
    EXPECT_DOUBLE_EQ(c.SollZeitwert, 500.0);
    EXPECT_DOUBLE_EQ(c.SollZeitmenge, 1.0);
    EXPECT_DOUBLE_EQ(c.HabenZeitwert, 0.0);

    // The last day of the period counts one day, a booking before the period fully.
    Buchen(Anlagen, "Regal", 1.0, 300.0, Code(30, 6, 2024));
    // One day out of 30 adds 300 / 30 = 10 to the 500 from before.
    EXPECT_DOUBLE_EQ(c.SollZeitwert, 510.0);
    Buchen(Anlagen, "Regal", 1.0, 100.0, Code(20, 5, 2024));
    EXPECT_DOUBLE_EQ(c.SollZeitwert, 610.0);
    // A sale on the credit side weighs its absolute value.
    Buchen(Anlagen, "Regal", -1.0, -600.0, Code(21, 6, 2024), false);
    EXPECT_DOUBLE_EQ(c.HabenZugangWert, 600.0);
    EXPECT_DOUBLE_EQ(c.HabenZugangMenge, 1.0);
    EXPECT_DOUBLE_EQ(c.HabenZeitwert, 200.0);
    EXPECT_DOUBLE_EQ(c.Menge, 3.0);
    EXPECT_DOUBLE_EQ(c.Wert, 800.0);
    // The item keeps the earliest date of its bookings, although that booking came third and lies
    // before the period.
    EXPECT_EQ(c.Datum, Code(20, 5, 2024));
}

TEST_F(GegenstaendeTest, BookingAfterThePeriodIsIgnored) {
    PeriodeSetzen(Code(1, 1, 2024), Code(31, 3, 2024));
    Buchen(Anlagen, "Regal", 1.0, 1000.0, Code(16, 2, 2024));
    // One day past the end is enough to be ignored, both for an item that already exists and for
    // the new one in the next line, which must not appear at all.
    Buchen(Anlagen, "Regal", 1.0, 1000.0, Code(1, 4, 2024));
    Buchen(Anlagen, "Stuhl", 1.0, 1000.0, Code(1, 4, 2024));
    EXPECT_EQ(Namen(Anlagen), std::vector<std::string>{"Regal"});
    EXPECT_DOUBLE_EQ(AktuelleGegenstaende(Anlagen).front().Wert, 1000.0);
    // Only list accounts hold current items.
    Buchen(Bank, "Regal", 1.0, 1000.0, Code(16, 2, 2024));
    EXPECT_TRUE(AktuelleGegenstaende(Bank).empty());
}

TEST_F(GegenstaendeTest, OpeningItemSetsOpeningFieldsOnTheExpectedSide) {
    // Book value and depreciation value differ, as for a vehicle that is already partly written
    // off. The opening value is weighed in full and is not counted as an addition of the period.
    Anfangsposten(Anlagen, "Lkw", 1.0, 30000.0, "@8", 48000.0, Code(15, 3, 2021));
    const tGegenstand& c = AktuelleGegenstaende(Anlagen).front();
    EXPECT_TRUE(c.AktivSeite);
    EXPECT_DOUBLE_EQ(c.AnfangMenge, 1.0);
    EXPECT_DOUBLE_EQ(c.AnfangWert, 30000.0);
    EXPECT_DOUBLE_EQ(c.SollZugangWert, 0.0);
    EXPECT_DOUBLE_EQ(c.SollZeitwert, 30000.0);
    EXPECT_DOUBLE_EQ(c.Afawert, 48000.0);
    EXPECT_EQ(c.Afatyp, 'L');
    EXPECT_EQ(c.Nutzungsdauer, 8);

    // On an account without expected side the opening item weighs on the credit side.
    Anfangsposten(Forderungen, "RE-1", 1.0, 500.0);
    const tGegenstand& r = AktuelleGegenstaende(Forderungen).front();
    EXPECT_FALSE(r.AktivSeite);
    EXPECT_DOUBLE_EQ(r.HabenZeitwert, 500.0);
    EXPECT_DOUBLE_EQ(r.SollZeitwert, 0.0);

    // A second opening record of the same item replaces the opening fields.
    Anfangsposten(Anlagen, "Lkw", 1.0, 25000.0);
    EXPECT_DOUBLE_EQ(c.AnfangWert, 25000.0);
    EXPECT_DOUBLE_EQ(c.Wert, 55000.0);
}

TEST_F(GegenstaendeTest, DepreciationValueOfMergedItems) {
    Anfangsposten(Anlagen, "Stühle", 4.0, 800.0, "@5", 1000.0);
    const tGegenstand& c = AktuelleGegenstaende(Anlagen).front();
    // A value correction without quantity on an item held in quantity 4 lowers its
    // depreciation value by a quarter of the correction.
    Buchen(Anlagen, "Stühle", 0.0, -200.0, Code(1, 7, 2024), false, "", -200.0);
    EXPECT_DOUBLE_EQ(c.Afawert, 950.0);
    // An addition with quantity adds its depreciation value unchanged.
    Buchen(Anlagen, "Stühle", 1.0, 250.0, Code(1, 8, 2024), true, "@5", 250.0);
    EXPECT_DOUBLE_EQ(c.Afawert, 1200.0);
    // The real value takes the correction undivided: 1000 - 200 + 250 = 1050.
    EXPECT_DOUBLE_EQ(c.Realwert, 1050.0);
    EXPECT_DOUBLE_EQ(c.Menge, 5.0);

    // A correction on an item held in quantity 1 takes the full value.
    Anfangsposten(Anlagen, "Lkw", 1.0, 30000.0, "@8", 48000.0);
    Buchen(Anlagen, "Lkw", 0.0, -6000.0, Code(1, 7, 2024), false, "", -6000.0);
    const tGegenstand* l = GegenstandAktuellSuchen(Anlagen, "Lkw");
    ASSERT_NE(l, nullptr);
    EXPECT_DOUBLE_EQ(l->Afawert, 42000.0);

    // Sold out: quantity 0 afterwards, the correction is not added at all.
    Anfangsposten(Anlagen, "Presse", 2.0, 2000.0, "@5", 3000.0);
    // The sale carries no depreciation information but has a quantity, so its own depreciation
    // value is 0 and the item's 3000 stays. The quantity falls to 0, which leaves nothing to
    // divide the next correction by.
    Buchen(Anlagen, "Presse", -2.0, -2000.0, Code(1, 7, 2024), false);
    Buchen(Anlagen, "Presse", 0.0, -100.0, Code(2, 7, 2024), false, "", -100.0);
    const tGegenstand* p = GegenstandAktuellSuchen(Anlagen, "Presse");
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->Afawert, 3000.0);
}

TEST_F(GegenstaendeTest, CurrentItemsAreOrderedByNameOrByDate) {
    for (auto [name, tag] : {std::pair{"Regal", 5}, std::pair{"auto", 9}, std::pair{"Bohrer", 1},
                             std::pair{"Zange", 3}}) {
        Buchen(Anlagen, name, 1.0, 10.0, Code(tag, 3, 2024));
        Buchen(Forderungen, name, 1.0, 10.0, Code(tag, 3, 2024));
    }
    Buchen(Forderungen, "Anker", 1.0, 10.0, Code(5, 3, 2024));
    // Order by name ignores case even though the firm's rule is off: by character code "auto"
    // would come after "Zange".
    EXPECT_EQ(Namen(Anlagen), (std::vector<std::string>{"auto", "Bohrer", "Regal", "Zange"}));
    // The date comes first and the name only settles ties: Anker and Regal share 5 March, so Anker
    // goes before Regal although it was booked last.
    EXPECT_EQ(Namen(Forderungen), (std::vector<std::string>{"Bohrer", "Zange", "Anker", "Regal", "auto"}));
    // The width is that of the longest name on the account, "Bohrer" with 6 characters.
    EXPECT_EQ(Gegenstandsnamenbreite(Anlagen), 6);
}

TEST_F(GegenstaendeTest, InsertionFollowsTheListWhenMergesMoveDatesAndNames) {
    // Payments booked before their invoices move an item's date back, a position part
    // renames it; the list is then no longer sorted, and a new item still goes before
    // the first item in list order whose key follows its own. A plain walk of the list
    // is the reference.
    struct Eintrag {
        tDatumscode datum;
        std::string name;
    };
    // A fixed seed makes each run repeat the same sequence, so a failing round can be reproduced.
    // It is set outside the loops, so the rounds differ from one another.
    std::uint32_t zufall = 12345;
    auto wuerfeln = [&](int n) {
        zufall = zufall * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, so they are shifted out
        // before the remainder is taken.
        return static_cast<int>((zufall >> 8) % static_cast<std::uint32_t>(n));
    };
    for (std::int32_t konto : {Forderungen, Anlagen}) {
        const bool nachDatum = konto == Forderungen;
        for (int runde = 0; runde < 100; ++runde) {
            SCOPED_TRACE(runde);
            AlleGegenstaendeFreigeben();
            std::vector<Eintrag> erwartet;
            for (int i = 0; i < 30; ++i) {
                // With 30 bookings and only 12 possible names, repeats are certain in every round,
                // which forces the merges this test is about.
                std::string name = "RE-" + std::to_string(wuerfeln(12));
                if (wuerfeln(4) == 0) name += " #P" + std::to_string(wuerfeln(2));
                const tDatumscode datum = Code(1 + wuerfeln(28), 1 + wuerfeln(3), 2024);
                Buchen(konto, name, 1.0, 10.0, datum);
                const std::string basis = TextVorPosition(name);
                auto gleich = [&](const Eintrag& e) { return TextVorPosition(e.name) == basis; };
                if (auto e = std::find_if(erwartet.begin(), erwartet.end(), gleich); e != erwartet.end()) {
                    // The date may move back, but the entry keeps its place. With items of 5 and
                    // 10 March, a payment of 1 March on the second leaves the order 5, 1. A new
                    // item of 3 March then goes before the first entry, the first one whose key
                    // follows.
                    e->datum = std::min(e->datum, datum);
                    // A position is taken over only if the entry has none yet, so a later,
                    // different position does not rename it.
                    if (PositionsteilAbtrennen(e->name).empty()) e->name = name;
                    continue;
                }
                auto schluessel = [&](tDatumscode d, const std::string& n) {
                    // On the name-ordered account the date part is fixed at 0, so the name alone
                    // decides. Plain string comparison is enough here because the generated names
                    // do not differ in case.
                    return std::pair{nachDatum ? d : 0, n};
                };
                auto folgt = [&](const Eintrag& e) { return schluessel(e.datum, e.name) > schluessel(datum, name); };
                erwartet.insert(std::find_if(erwartet.begin(), erwartet.end(), folgt), Eintrag{datum, name});
            }
            std::vector<std::string> namen;
            for (const auto& e : erwartet) namen.push_back(e.name);
            ASSERT_EQ(Namen(konto), namen);
        }
    }
}

TEST_F(GegenstaendeTest, NamesCompareInCapitalsOnlyWhenTheFirmSaysSo) {
    Buchen(Anlagen, "Regal", 1.0, 10.0, Code(1, 3, 2024));
    Buchen(Anlagen, "REGAL", 1.0, 10.0, Code(1, 3, 2024));
    EXPECT_EQ(AktuelleGegenstaende(Anlagen).size(), 2u);
    // The exact comparison applies to looking up as well: neither "Regal" nor "REGAL" answers to
    // "regal".
    EXPECT_EQ(GegenstandAktuellSuchen(Anlagen, "regal"), nullptr);

    // The lists are emptied before the rule changes, so the second half does not start with two
    // entries that would now count as one.
    AlleGegenstaendeFreigeben();
    Daten.GegIgnoriereGrossKlein = true;
    Buchen(Anlagen, "Regal", 1.0, 10.0, Code(1, 3, 2024));
    Buchen(Anlagen, "REGAL", 1.0, 10.0, Code(1, 3, 2024));
    ASSERT_EQ(AktuelleGegenstaende(Anlagen).size(), 1u);
    EXPECT_DOUBLE_EQ(AktuelleGegenstaende(Anlagen).front().Menge, 2.0);
    EXPECT_NE(GegenstandAktuellSuchen(Anlagen, "regal"), nullptr);
}

TEST_F(GegenstaendeTest, ManyOpenInvoicesMergeIntoOrderedCurrentItems) {
    // 5000 invoices, each booked twice (invoice and partial payment), in scrambled order.
    const int n = 5000;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            // 7919 and 5000 have no common factor, so k takes each value from 0 to 4999 once per
            // pass, in scrambled order.
            int k = (i * 7919) % n;
            // Adding 10000 gives all numbers five digits, so the order of the texts matches the
            // order of the numbers.
            std::string name = "RE-" + std::to_string(10000 + k);
            // The date depends on k alone, so both passes give an invoice the same date and the
            // payment does not move it. Each item ends at 100 - 40 = 60.
            Buchen(Forderungen, name, pass == 0 ? 1.0 : 0.0, pass == 0 ? 100.0 : -40.0, Code(1 + k % 28, 1 + k % 12, 2024),
                   pass == 0);
        }
    const auto& liste = AktuelleGegenstaende(Forderungen);
    ASSERT_EQ(liste.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(Gegenstandsanzahl(Forderungen), n);
    const tGegenstand* vorher = nullptr;
    for (const auto& g : liste) {
        EXPECT_DOUBLE_EQ(g.Wert, 60.0);
        if (vorher) {
            // Strictly ascending by date and then name, which also rules out the same invoice
            // appearing twice.
            ASSERT_TRUE(vorher->Datum < g.Datum || (vorher->Datum == g.Datum && vorher->Name < g.Name))
                << vorher->Name << " before " << g.Name;
        }
        vorher = &g;
    }
}

TEST_F(GegenstaendeTest, ReleasingEmptiesTheLists) {
    Buchen(Anlagen, "Regal", 1.0, 10.0, Code(1, 3, 2024));
    Buchen(Forderungen, "RE-1", 1.0, 10.0, Code(1, 3, 2024));
    // Drops the merged items only. The bookings remain as the source from which they can be
    // rebuilt, as the next steps show.
    AktuelleGegenstaendeFreigeben(Anlagen);
    EXPECT_TRUE(AktuelleGegenstaende(Anlagen).empty());
    EXPECT_EQ(Gegenstandsanzahl(Anlagen), 0);
    EXPECT_EQ(Gegenstandsbuchungen(Anlagen).size(), 1u);
    // Rebuilding from the kept bookings gives the same item again.
    GegenstandAktuellInDenHeap(Anlagen, Gegenstandsbuchungen(Anlagen).front());
    EXPECT_EQ(Namen(Anlagen), std::vector<std::string>{"Regal"});
    // Freeing the current items of one account or of all keeps the item bookings.
    KontoGegenstaendeFreigeben(Anlagen, tGegenstandskette::Aktuelle);
    EXPECT_TRUE(AktuelleGegenstaende(Anlagen).empty());
    EXPECT_EQ(Gegenstandsanzahl(Anlagen), 0);
    EXPECT_EQ(Gegenstandsbuchungen(Anlagen).size(), 1u);
    GegenstandAktuellInDenHeap(Anlagen, Gegenstandsbuchungen(Anlagen).front());
    AlleKontoGegenstaendeFreigeben(tGegenstandskette::Aktuelle);
    EXPECT_TRUE(AktuelleGegenstaende(Anlagen).empty());
    EXPECT_EQ(Gegenstandsbuchungen(Anlagen).size(), 1u);
    EXPECT_EQ(Gegenstandsbuchungen(Forderungen).size(), 1u);
    // The other choice of chain frees the bookings of this one account, and those of Forderungen
    // must survive.
    KontoGegenstaendeFreigeben(Anlagen, tGegenstandskette::Buchungen);
    EXPECT_TRUE(Gegenstandsbuchungen(Anlagen).empty());
    EXPECT_EQ(Gegenstandsbuchungen(Forderungen).size(), 1u);
    AlleGegenstaendeFreigeben();
    EXPECT_TRUE(AktuelleGegenstaende(Forderungen).empty());
    // Indexes outside the tables read as empty.
    EXPECT_TRUE(AktuelleGegenstaende(-1).empty());
    EXPECT_TRUE(Gegenstandsbuchungen(12345).empty());
}

}  // namespace
}  // namespace km

