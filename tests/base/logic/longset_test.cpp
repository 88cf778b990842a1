/*
 * Checks a bit set whose length follows a global capacity, and the fixed-point formatting of
 * numbers. A set starts without words; clearing it, filling it or copying into it gives it the
 * word count of the capacity in force at that moment. Inserting, removing and the set algebra work
 * only within the words a set already has. A test that needs a certain length therefore sets
 * Longsets.LongsetKapazitaet first and clears or fills afterwards.
 */
#include <gtest/gtest.h>

#include "cli/initialisation.h"
#include "base/logic/longset.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class LongsetTest : public test::FirmaTest {};

TEST_F(LongsetTest, FreshSetHasNoWordsAndIgnoresInserts) {
    Longset m;
    EXPECT_EQ(m.Anzahl(), 0);
    EXPECT_TRUE(LongsetIstNull(m));
    EXPECT_TRUE(LongsetIstLeer(m));
    LongsetEinfuegen(m, 0);
    LongsetEinfuegen(m, 5);
    EXPECT_FALSE(LongsetEnthaelt(0, m));
    EXPECT_FALSE(LongsetEnthaelt(5, m));
    EXPECT_TRUE(LongsetIstNull(m));
    // Clearing is what gives the set its words, so the same insert that was ignored above now
    // takes effect.
    LongsetLeeren(m);
    LongsetEinfuegen(m, 5);
    EXPECT_TRUE(LongsetEnthaelt(5, m));
    EXPECT_FALSE(LongsetIstNull(m));
}

TEST_F(LongsetTest, WordCountFollowsCapacity) {
    struct Fall {
        std::int32_t kapazitaet;
        std::int32_t worte;
    };
    // The count is rounded up to whole 64-bit words and is at least one: 2000 / 64 = 31.25 gives
    // 32, and capacity 0 still gives 1.
    for (Fall f : {Fall{0, 1}, Fall{1, 1}, Fall{64, 1}, Fall{65, 2}, Fall{1024, 16}, Fall{2000, 32}}) {
        EXPECT_EQ(LongsetWortzahl(f.kapazitaet), f.worte) << f.kapazitaet;
    }
    EXPECT_EQ(Longsets.LongsetKapazitaet, 1024);
    Longset m;
    LongsetLeeren(m);
    EXPECT_EQ(m.Anzahl(), 16);
    // Raising the capacity leaves the existing set at 16 words until it is next cleared. Number
    // 1500 needs word 23 (1500 / 64), which exists only after that.
    Longsets.LongsetKapazitaet = 2000;
    LongsetEinfuegen(m, 1500);  // beyond the 16 words: ignored
    EXPECT_EQ(m.Anzahl(), 16);
    EXPECT_FALSE(LongsetEnthaelt(1500, m));
    LongsetLeeren(m);
    EXPECT_EQ(m.Anzahl(), 32);
    LongsetEinfuegen(m, 1500);
    EXPECT_TRUE(LongsetEnthaelt(1500, m));
}

TEST_F(LongsetTest, InsertRemoveAndBoundsOfOneWordSet) {
    Longsets.LongsetKapazitaet = 64;
    Longset m;
    LongsetLeeren(m);
    ASSERT_EQ(m.Anzahl(), 1);
    // With one word the valid numbers are 0 to 63, so 64 is the first one ignored. The set has a
    // word here and still counts as null because no bit is set.
    LongsetEinfuegen(m, 64);
    EXPECT_TRUE(LongsetIstNull(m));
    EXPECT_FALSE(LongsetEnthaelt(64, m));
    EXPECT_FALSE(LongsetEnthaelt(-1, m));
    LongsetEinfuegen(m, 63);
    LongsetEinfuegen(m, 0);
    EXPECT_TRUE(LongsetEnthaelt(63, m));
    EXPECT_TRUE(LongsetEnthaelt(0, m));
    // Number i is bit i % 64 of word i / 64, counted from the lowest bit.
    EXPECT_EQ(m.pLongsetValue[0], (std::uint64_t{1} << 63) | 1u);
    LongsetEntfernen(m, 63);
    LongsetEntfernen(m, 1000);
    EXPECT_FALSE(LongsetEnthaelt(63, m));
    EXPECT_TRUE(LongsetEnthaelt(0, m));
}

TEST_F(LongsetTest, FillSetsEveryBitOfEveryWord) {
    Longset m;
    LongsetFuellen(m);
    for (int i = 0; i < 64 * m.Anzahl(); ++i) ASSERT_TRUE(LongsetEnthaelt(i, m)) << i;
    EXPECT_FALSE(LongsetEnthaelt(64 * m.Anzahl(), m));
}

TEST_F(LongsetTest, AlgebraOfEqualSizedSets) {
    Longset a, b;
    LongsetLeeren(a);
    LongsetLeeren(b);
    for (int i : {1, 70, 500}) LongsetEinfuegen(a, i);
    for (int i : {70, 900}) LongsetEinfuegen(b, i);

    Longset v;
    // The algebra changes its first argument in place, so each result starts as a copy and a stays
    // {1, 70, 500} for the next step.
    LongsetKopieren(v, a);
    LongsetVereinigen(v, b);
    for (int i : {1, 70, 500, 900}) EXPECT_TRUE(LongsetEnthaelt(i, v)) << i;

    Longset d;
    LongsetKopieren(d, a);
    LongsetAbziehen(d, b);
    EXPECT_TRUE(LongsetEnthaelt(1, d));
    EXPECT_FALSE(LongsetEnthaelt(70, d));
    EXPECT_TRUE(LongsetEnthaelt(500, d));

    Longset s;
    LongsetKopieren(s, a);
    LongsetSchneiden(s, b);
    EXPECT_TRUE(LongsetEnthaelt(70, s));
    EXPECT_FALSE(LongsetEnthaelt(1, s));
    EXPECT_FALSE(LongsetEnthaelt(900, s));

    EXPECT_FALSE(LongsetGleich(a, b));
    Longset k;
    LongsetKopieren(k, a);
    EXPECT_TRUE(LongsetGleich(a, k));
    LongsetKopieren(k, k);  // copying onto itself keeps the set
    EXPECT_TRUE(LongsetGleich(a, k));
    LongsetSchneiden(k, Longset{});  // a set without words changes nothing
    EXPECT_TRUE(LongsetGleich(a, k));
}

TEST_F(LongsetTest, SetsOfDifferentLengthsStayWithinTheShorter) {
    Longset kurz, lang;
    LongsetLeeren(kurz);  // 16 words
    Longsets.LongsetKapazitaet = 2048;
    LongsetFuellen(lang);  // 32 words
    ASSERT_EQ(kurz.Anzahl(), 16);
    ASSERT_EQ(lang.Anzahl(), 32);

    LongsetVereinigen(kurz, lang);
    EXPECT_EQ(kurz.Anzahl(), 16);
    EXPECT_TRUE(LongsetEnthaelt(1023, kurz));
    EXPECT_FALSE(LongsetEnthaelt(1024, kurz));

    LongsetLeeren(kurz);
    Longsets.LongsetKapazitaet = 1024;
    // The clear before this ran at capacity 2048; only clearing again at 1024 brings the set back
    // to 16 words for the steps below.
    LongsetLeeren(kurz);
    LongsetSchneiden(lang, kurz);  // words 16..31 of the longer set stay
    EXPECT_FALSE(LongsetEnthaelt(0, lang));
    EXPECT_TRUE(LongsetEnthaelt(1024, lang));
    EXPECT_TRUE(LongsetEnthaelt(2047, lang));
    LongsetAbziehen(kurz, lang);
    EXPECT_EQ(kurz.Anzahl(), 16);

    // Only the common words are compared.
    Longsets.LongsetKapazitaet = 2048;
    Longset einzeln;
    LongsetLeeren(einzeln);
    LongsetEinfuegen(einzeln, 1500);
    // Number 1500 lies in word 23, outside the 16 common words, so an empty set equals this one:
    // equality here does not mean the same contents.
    EXPECT_TRUE(LongsetGleich(kurz, einzeln));
    EXPECT_TRUE(LongsetGleich(einzeln, kurz));

    // Copying a longer set into a shorter capacity keeps what fits.
    Longsets.LongsetKapazitaet = 1024;
    Longset ziel;
    LongsetKopieren(ziel, lang);
    EXPECT_EQ(ziel.Anzahl(), 16);
}

TEST_F(LongsetTest, FreeingTwiceIsHarmless) {
    Longset m;
    LongsetFuellen(m);
    LongsetFreigeben(m);
    EXPECT_EQ(m.Anzahl(), 0);
    LongsetFreigeben(m);
    EXPECT_EQ(m.Anzahl(), 0);
    // A freed set behaves like a fresh one, and asking it for a number is still allowed.
    EXPECT_FALSE(LongsetEnthaelt(0, m));
}

TEST_F(LongsetTest, CapacityIsResetByInitialisation) {
    Longsets.LongsetKapazitaet = 5000;
    BasisInitialisieren();
    EXPECT_EQ(Longsets.LongsetKapazitaet, 1024);
}

TEST(ZahlFormatierenTest, FixedPointWithWidth) {
    struct Fall {
        std::uint8_t breite, stellen;
        double wert;
        const char* erwartet;
    };
    // The width is a minimum: shorter results are padded on the left, and 1234.50 is not cut to 3
    // characters. The exact tie 2.5 without decimals goes to the even digit, 2.
    const Fall faelle[] = {
        {10, 2, 3.14159, "      3.14"}, {0, 2, 3.14159, "3.14"},  {0, 0, 2.5, "2"},
        {6, 3, -1.5, "-1.500"},         {3, 2, 1234.5, "1234.50"}, {0, 8, 0.1, "0.10000000"},
    };
    for (const auto& f : faelle) {
        std::string s;
        ZahlFormatieren(s, f.breite, f.stellen, f.wert);
        EXPECT_EQ(s, f.erwartet) << f.wert;
    }
}

}  // namespace
}  // namespace km
