/*
 * Pins down the conversion between dates written as TT.MM.JJ and their integer code, (year - 1900)
 * * 500 + month * 32 + day, together with checking, formatting and week numbers. Month * 32 + day
 * reaches at most 12 * 32 + 31 = 415, so the years do not overlap and codes sort by date. Checking
 * and parsing also leave results in the shared Datumscodes, which have to be read before the next
 * call replaces them.
 */
#include "base/text/date_codes.h"

#include <gtest/gtest.h>

#include "base/beep.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using DatumTest = test::FirmaTest;

struct PruefFall {
    const char* text;
    int formfehler;  // -1: at least 2
    int wertfehler;
};

TEST_F(DatumTest, PruefenUnterscheidetFormUndWert) {
    const PruefFall faelle[] = {
        {"31.12.07", 0, 0}, {"01.01.80", 0, 0},  {"29.02.08", 0, 0},       {"29.02.07", 1, 1},
        {"31.04.07", 1, 1}, {"30.04.07", 0, 0},  {"00.01.07", 1, 0},       {"15.13.07", 0, 1},
        {"15.00.07", 0, 1}, {"31.12.07x", 0, 1}, {"31.12.07 Miete", 0, 0}, {"1.1.07", -1, 4},
        {"", 8, 0},         {"31.12.0", 1, 0},   {"31x12.07", 1, 0},       {"31512.07", 1, 1},
        {"3..12.07", 1, 1},
    };
    for (const auto& f : faelle) {
        // The same counts without touching the shared ones (the GUI checks dates while a
        // run writes them).
        Datumscodes.DatumFormfehler = Datumscodes.DatumWertfehler = 99;
        // DatumBewerten may only return its counts. The 99 set before is no count from the table,
        // so a write to the shared fields would show; DatumPruefen below has to store them.
        const tDatumPruefung b = DatumBewerten(f.text);
        EXPECT_EQ(Datumscodes.DatumFormfehler, 99) << f.text;
        EXPECT_EQ(Datumscodes.DatumWertfehler, 99) << f.text;
        const tDatumPruefung p = DatumPruefen(f.text);
        EXPECT_EQ(b.Formfehler, p.Formfehler) << f.text;
        EXPECT_EQ(b.Wertfehler, p.Wertfehler) << f.text;
        if (f.formfehler < 0) {
            EXPECT_GE(Datumscodes.DatumFormfehler, 2) << f.text;
        } else {
            EXPECT_EQ(Datumscodes.DatumFormfehler, f.formfehler) << f.text;
        }
        EXPECT_EQ(Datumscodes.DatumWertfehler, f.wertfehler) << f.text;
        EXPECT_EQ(p.Formfehler, Datumscodes.DatumFormfehler) << f.text;
        EXPECT_EQ(p.Wertfehler, Datumscodes.DatumWertfehler) << f.text;
    }
}

TEST_F(DatumTest, TageImMonat) {
    // The year may have two digits, four digits or, as in the round trip below, be an offset from
    // 1900: 8, 2008 and 108 are all divisible by 4.
    EXPECT_EQ(TageImMonat(2, 8), 29);
    EXPECT_EQ(TageImMonat(2, 2008), 29);
    EXPECT_EQ(TageImMonat(2, 7), 28);
    EXPECT_EQ(TageImMonat(4, 7), 30);
    EXPECT_EQ(TageImMonat(11, 7), 30);
    EXPECT_EQ(TageImMonat(12, 7), 31);
    EXPECT_EQ(TageImMonat(0, 7), 31);
    EXPECT_EQ(TageImMonat(13, 7), 31);
}

// The year is expected even where the code is 0: 31-12-07 is refused but still leaves 2007, and a
// text shorter than eight characters leaves 2000.
struct CodeFall {
    const char* text;
    tDatumscode code;
    std::int32_t jahr;  // LetztesVierstelligesJahr
};

TEST_F(DatumTest, TTMMJJZuDatumLiestCodes) {
    const CodeFall faelle[] = {
        {"31.12.07", 107 * 500 + 12 * 32 + 31, 2007},
        {"31.12.07", 53915, 2007},
        {"01.01.80", 80 * 500 + 33, 1980},
        {"31.12.79", 179 * 500 + 12 * 32 + 31, 2079},
        {"01.01.24 Rest", 124 * 500 + 33, 2024},
        {"31.04.07", 107 * 500 + 4 * 32 + 31, 2007},  // ranges are not checked here
        {"1.1.07", 0, 2000},
        {"31.12.0", 0, 2000},
        {"31-12-07", 0, 2007},
        {"ab.12.07", 0, 2007},
        {"", 0, 2000},
    };
    for (const auto& f : faelle) {
        // Two-digit years from 80 on belong to the 1900s and lower ones to the 2000s, so 80 gives
        // offset 80 but 79 gives 179.
        EXPECT_EQ(TTMMJJZuDatum(f.text), f.code) << f.text;
        EXPECT_EQ(Datumscodes.LetztesVierstelligesJahr, f.jahr) << f.text;
    }
    EXPECT_EQ(TTMMJJZuDatumKonst("24.12.25"), 125 * 500 + 12 * 32 + 24);
}

class ZaehlenderPiepser : public tPiepser {
  public:
    int anzahl = 0;
    std::int32_t frequenz = 0, dauer = 0;
    void Piepton(std::int32_t f, std::int32_t d) override {
        ++anzahl;
        frequenz = f;
        dauer = d;
    }
};

TEST_F(DatumTest, PieptBeiFehlenderZifferAmAnfang) {
    ZaehlenderPiepser piepser;
    // Piepser outlives this test while the object it points to is local, so it has to be cleared
    // before the end.
    Piepser = &piepser;
    TTMMJJZuDatum("01.01.24");
    EXPECT_EQ(piepser.anzahl, 0);
    EXPECT_EQ(TTMMJJZuDatum("x1.01.24"), 0);
    EXPECT_EQ(piepser.anzahl, 1);
    EXPECT_EQ(piepser.frequenz, 100);
    EXPECT_EQ(piepser.dauer, 200);
    TTMMJJZuDatum("");
    EXPECT_EQ(piepser.anzahl, 2);
    Piepser = nullptr;
    EXPECT_EQ(TTMMJJZuDatum("x1.01.24"), 0);  // silent without a beeper
}

TEST_F(DatumTest, Tagescode) {
    // Without a year the code is month * 32 + day, here 408. One trailing dot is allowed, a second
    // one gives 0.
    EXPECT_EQ(TTMMZuTagescode("24.12."), 12 * 32 + 24);
    EXPECT_EQ(TTMMZuTagescode("24.12"), 12 * 32 + 24);
    EXPECT_EQ(TTMMZuTagescode("4.12"), 0);
    EXPECT_EQ(TTMMZuTagescode("24.12.."), 0);
    EXPECT_EQ(TTMMZuTagescode("24-12"), 0);
    EXPECT_EQ(TTMMZuTagescode(""), 0);
}

TEST_F(DatumTest, Formatieren) {
    const tDatumscode silvester07 = 107 * 500 + 12 * 32 + 31;
    EXPECT_EQ(DatumZuTTMMJJ(0), "??.??.??");
    EXPECT_EQ(DatumZuTTMMJJJJ(0), "??.??.????");
    EXPECT_EQ(DatumZuTTMM(0), "");
    EXPECT_EQ(DatumZuTTMMJJ(silvester07), "31.12.07");
    EXPECT_EQ(DatumZuTTMMJJJJ(silvester07), "31.12.2007");
    EXPECT_EQ(DatumZuTTMM(silvester07), "31.12");
    EXPECT_EQ(DatumZuTTMMJJ(99 * 500 + 32 + 5), "05.01.99");
    EXPECT_EQ(DatumZuTTMMJJJJ(99 * 500 + 32 + 5), "05.01.1999");
    EXPECT_EQ(DatumZuTTMM(3 * 32 + 1), "01.03");
    EXPECT_EQ(DatumZuTTMMJJOderUltimo(DatumUltimo), "ultimo");
    EXPECT_EQ(DatumZuTTMMJJOderUltimo(silvester07), "31.12.07");
}

TEST_F(DatumTest, CodeUndTextPassenZusammen) {
    // Every day of a leap year and a common year survives the round trip.
    for (int jj : {107, 108, 80, 179}) {
        // 108 and 80 are the leap years. 80 and 179 are also the first and last year that two
        // digits can express, 1980 and 2079.
        for (int m = 1; m <= 12; ++m) {
            for (int t = 1; t <= TageImMonat(m, jj); ++t) {
                const tDatumscode code = jj * 500 + m * 32 + t;
                ASSERT_TRUE(DatumscodeGueltig(code)) << code;
                ASSERT_EQ(TTMMJJZuDatum(DatumZuTTMMJJ(code)), code);
            }
        }
    }
    EXPECT_FALSE(DatumscodeGueltig(0));
    EXPECT_FALSE(DatumscodeGueltig(DatumUltimo));
    // This is 29.02.07, a day 2007 does not have, so the check has to know the calendar.
    EXPECT_FALSE(DatumscodeGueltig(107 * 500 + 2 * 32 + 29));
}

TEST_F(DatumTest, Kalenderwoche) {
    // The expected values follow n / 7 + 1 for the week and n % 7 for rest, where n = days before
    // the month + day - weekday, with Sunday as 0. Division truncates toward zero, which keeps n =
    // -5 in week 1.
    std::int32_t rest = -1;
    // 1 January 2023 was a Sunday: week 1, rest 1.
    EXPECT_EQ(KalenderwocheBerechnen(2023, 1, 1, 0, rest), 1);
    EXPECT_EQ(rest, 1);
    // Saturday 7 January 2023 still in week 1, Sunday 8 January starts week 2.
    EXPECT_EQ(KalenderwocheBerechnen(2023, 1, 7, 6, rest), 1);
    EXPECT_EQ(KalenderwocheBerechnen(2023, 1, 8, 0, rest), 2);
    // Saturday 1 January 2022: n = -5 is still week 1.
    EXPECT_EQ(KalenderwocheBerechnen(2022, 1, 1, 6, rest), 1);
    EXPECT_EQ(rest, -5);
    // 1 March 2024 (leap year, Friday): n = 60 + 1 - 5 = 56, week 9.
    EXPECT_EQ(KalenderwocheBerechnen(2024, 3, 1, 5, rest), 9);
    EXPECT_EQ(rest, 0);
    // 1 March 2023 (Wednesday): n = 59 + 1 - 3 = 57, week 9, rest 1.
    EXPECT_EQ(KalenderwocheBerechnen(2023, 3, 1, 3, rest), 9);
    EXPECT_EQ(rest, 1);
    EXPECT_EQ(KalenderwocheText(2023, 1, 8, 0), "02");
    // n = 59 + 22 - 3 = 78, and 78 / 7 + 1 = 12.
    EXPECT_EQ(KalenderwocheText(2023, 3, 22, 3), "12");
    // A month out of range does not read outside the table.
    EXPECT_EQ(KalenderwocheBerechnen(2023, 13, 1, 0, rest), 1);
}

}  // namespace
}  // namespace km
