/*
 * Holds typed amounts and quantities to their expected readings, then checks the size limit, the
 * error wording and the writer that prints amounts. BetragLesen returns a code, rewrites its text
 * argument and fills in the value, and BetragFehlertext turns such a code into a message. Both
 * depend on Daten.Hochkomma, the shared switch for Swiss notation, so it has to be set before the
 * call it is meant to affect. The plain number reader and the fixed-point writer need no firm data
 * and are tested without the fixture.
 */
#include "base/text/amounts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using BetragTest = test::FirmaTest;

struct Fall {
    const char* text;
    // Selects the quantity rules with three decimals: "2,500" reads as 2.5, while "12,5" fails
    // with code 2.
    bool anzahl;
    bool schweiz;
    std::uint8_t code;
    double wert;  // checked for code 0
};

TEST_F(BetragTest, LesenErgibtCodeUndWert) {
    // Grouping is judged by position: "12.34,56" has two digits between point and comma and
    // "1.2345,67" has four, so both give 4. Length matters too, since "1234,5" gets the specific
    // code 3 but the short "5,0" only the general 255.
    const Fall faelle[] = {
        {"1.234,56", false, false, 0, 1234.56},
        {"1234,56", false, false, 0, 1234.56},
        {"0,01", false, false, 0, 0.01},
        {"1.234.567,89", false, false, 0, 1234567.89},
        {"1234,5", false, false, 3, 0},
        {"1234,567", false, false, 3, 0},
        {"12.34,56", false, false, 4, 0},
        {"1.2345,67", false, false, 4, 0},
        {"-5,00", false, false, 6, 0},
        {" 5,00", false, false, 255, 0},
        {"1234", false, false, 255, 0},
        {"5,0", false, false, 255, 0},
        {"", false, false, 255, 0},
        {"-", false, false, 6, 0},
        {"12x4,56", false, false, 5, 0},
        {"1234,5a", false, false, 5, 0},
        {"2,500", true, false, 0, 2.5},
        {"2.500", true, false, 255, 0},  // a quantity also needs the comma
        {"1.234,567", true, false, 0, 1234.567},
        {"12,5", true, false, 2, 0},
        {"2,5", true, false, 255, 0},
        // a Swiss amount where the notation is off: named as such
        {"1'234.50", false, false, 7, 0},
        {"1'234'567.89", false, false, 7, 0},
        {"1234.50", false, false, 7, 0},
        {"1.234.50", false, false, 255, 0},
        {"'1234.50", false, false, 255, 0},
        {"1''234.50", false, false, 255, 0},
        {"1234.5", false, false, 255, 0},
        {"2'500.000", true, false, 255, 0},
        {"1'234.56", false, true, 0, 1234.56},
        {"1'234'567.89", false, true, 0, 1234567.89},
        {"1234.56", false, true, 0, 1234.56},
        {"1234,56", false, true, 0, 1234.56},
        {"1.234,56", false, true, 0, 1234.56},
        {"1234.5", false, true, 1, 0},
        {"1234", false, true, 255, 0},
        {"2.500", true, true, 0, 2.5},
    };
    for (const auto& f : faelle) {
        Daten.Hochkomma = f.schweiz;
        std::string text = f.text;
        // No row expects -777, so a value written despite an error shows up below.
        tBetrag wert = -777.0;
        const std::uint8_t code = BetragLesen(text, wert, f.anzahl);
        EXPECT_EQ(code, f.code) << f.text << (f.schweiz ? " (Schweiz)" : "");
        if (f.code == 0) {
            // Code 5 is left out here, so this test promises nothing about the value after an
            // unreadable character.
            EXPECT_DOUBLE_EQ(wert, f.wert) << f.text;
        } else if (f.code != 5) {
            EXPECT_EQ(wert, -777.0) << "value touched for " << f.text;
        }
    }
}

TEST_F(BetragTest, TextWirdNormalisiert) {
    std::string text = "1.234,56";
    tBetrag wert = 0;
    // The caller's string is rewritten on success: grouping goes and the decimal comma becomes a
    // point, so "1.234,56" ends as "1234.56".
    ASSERT_EQ(BetragLesen(text, wert, false), 0);
    EXPECT_EQ(text, "1234.56");

    Daten.Hochkomma = true;
    // Trailing blanks are accepted and dropped, whereas a leading blank as in " 5,00" gives 255.
    text = "1'234.56  ";
    ASSERT_EQ(BetragLesen(text, wert, false), 0);
    EXPECT_EQ(text, "1234.56");
}

TEST_F(BetragTest, Fehlertexte) {
    Daten.Hochkomma = false;
    EXPECT_EQ(BetragFehlertext(1), "Im Betrag muss ein Komma zur Abgrenzung EUR,Cent stehen"_cp);
    EXPECT_EQ(BetragFehlertext(2),
              "Anzahl von Gegenständen wird mit drei Stellen hinter dem Komma bzw. Punkt angegeben "_cp);
    EXPECT_EQ(BetragFehlertext(3), "Im Betrag müssen hinter dem Komma zwei Stellen für Cent stehen"_cp);
    EXPECT_EQ(BetragFehlertext(4), "Im Betrag liegt der Tausender-Punkt an der falschen Stelle."_cp);
    EXPECT_EQ(BetragFehlertext(5),
              "Betrag kann nicht gelesen werden. Richtige Eingabe: 1234,56 oder 1.234,56"_cp);
    EXPECT_EQ(BetragFehlertext(6), "Negative Zahlen sind in diesem Kontext nicht zulässig!"_cp);
    EXPECT_EQ(BetragFehlertext(255), "Zahl falsche Schreibweise mit unbekanntem Fehlercode 255"_cp);
    // 8 has no text of its own and falls into the same wording as 255, with its number put in.
    EXPECT_EQ(BetragFehlertext(8), "Zahl falsche Schreibweise mit unbekanntem Fehlercode 8"_cp);

    Daten.Hochkomma = true;
    EXPECT_EQ(BetragFehlertext(1),
              "Im Betrag muss ein Punkt (oder ein Komma) zur Abgrenzung Franken.Rappen stehen"_cp);
    EXPECT_EQ(BetragFehlertext(3), "Im Betrag müssen hinter dem Punkt zwei Stellen für Rappen stehen"_cp);
    EXPECT_EQ(BetragFehlertext(5),
              "Betrag kann nicht gelesen werden. Richtige Eingabe: 1234,56 oder 1.234,56 oder 1'234.56"_cp);
    // The text for code 4 is the same in both notations, unlike those for 1, 3 and 5.
    EXPECT_EQ(BetragFehlertext(4), "Im Betrag liegt der Tausender-Punkt an der falschen Stelle."_cp);
}

// 15 digits with the decimals are booked exactly; one more would not be.
TEST_F(BetragTest, GroesseBisFuenfzehnZiffern) {
    struct tGroesse {
        double wert;
        bool anzahl;
        bool schweiz;
        const char* fehler;  // "" when the value is in range
    };
    // The table below keeps only c_str() pointers, so these strings must stay alive and unchanged
    // until the loop is done.
    const std::string betrag("Betrag zu groß: höchstens 9.999.999.999.999,99"_cp);
    const std::string anzahl("Anzahl zu groß: höchstens 999.999.999.999,999"_cp);
    // 9999999999999.99 passes as an amount (13 + 2 digits) but fails as a quantity, which has room
    // for only 12 + 3. NaN needs its own row because it compares false with any limit. The Swiss
    // literals are split after \xF6 because the following "c" would be read as another hex digit.
    const tGroesse faelle[] = {
        {9999999999999.99, false, false, ""},
        {-9999999999999.99, false, false, ""},
        {0.0, false, false, ""},
        {1e13, false, false, betrag.c_str()},
        {-1e13, false, false, betrag.c_str()},
        {1e20, false, false, betrag.c_str()},
        {std::numeric_limits<double>::quiet_NaN(), false, false, betrag.c_str()},
        {std::numeric_limits<double>::infinity(), false, false, betrag.c_str()},
        {999999999999.999, true, false, ""},
        {9999999999999.99, true, false, anzahl.c_str()},
        {1e13, false, true, "Betrag zu gro\xDF: h\xF6" "chstens 9'999'999'999'999.99"},
        {1e12, true, true, "Anzahl zu gro\xDF: h\xF6" "chstens 999'999'999'999.999"},
    };
    for (const tGroesse& f : faelle) {
        Daten.Hochkomma = f.schweiz;
        EXPECT_EQ(BetragsgroesseFehler(f.wert, f.anzahl), f.fehler) << f.wert << (f.anzahl ? " Anzahl" : "");
    }
    Daten.Hochkomma = false;
}

TEST_F(BetragTest, BeliebigeEingabeEndetMitEinemCode) {
    // Texts of the characters that matter, in every mode: no crash, and a code of the table.
    const std::string zeichen = "0123456789,.' -a";
    // The fixed start value gives the same texts on each run, so a failure can be repeated.
    std::uint32_t zufall = 12345;
    for (int i = 0; i < 20000; ++i) {
        zufall = zufall * 1103515245u + 12345u;
        std::string text;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods. Lengths run from 0 to 11, so empty text is included.
        const std::size_t laenge = (zufall >> 16) % 12;
        for (std::size_t k = 0; k < laenge; ++k) {
            zufall = zufall * 1103515245u + 12345u;
            text += zeichen[(zufall >> 16) % zeichen.size()];
        }
        // The two lowest bits of i step through the four modes: 0 is a plain amount, 1 a Swiss
        // amount, 2 a plain quantity, 3 a Swiss quantity.
        Daten.Hochkomma = (i & 1) != 0;
        tBetrag wert = 0;
        // BetragLesen may rewrite its argument, so the original is kept for the length check and
        // the failure message.
        std::string kopie = text;
        const std::uint8_t code = BetragLesen(kopie, wert, (i & 2) != 0);
        ASSERT_TRUE(code <= Betragfehler::SchweizerSchreibweise || code == 255) << text;
        ASSERT_LE(kopie.size(), text.size()) << text;
    }
}

// The one reader of plain numbers with ',' or '.' (chart rates, item and position
// quantities).
TEST(KommazahlTest, KommaOderPunktSonstNichts) {
    struct Fall {
        const char* text;
        bool ok;
        double wert;
    };
    // Blanks around the number and a minus sign are fine here, while grouping ("1.000,5"), the
    // words "inf" and "nan", and an overflow such as "1e999" are refused.
    const Fall faelle[] = {{"2,5", true, 2.5},   {"2.5", true, 2.5},   {" 19 ", true, 19.0}, {"-1,25", true, -1.25},
                           {"1.000,5", false, 0}, {"", false, 0},       {"  ", false, 0},     {"inf", false, 0},
                           {"nan", false, 0},    {"3x", false, 0},     {"1e999", false, 0}};
    for (const auto& f : faelle) {
        // On failure the variable must still hold this -7.0.
        double w = -7.0;
        EXPECT_EQ(KommazahlLesen(f.text, w), f.ok) << f.text;
        EXPECT_DOUBLE_EQ(w, f.ok ? f.wert : -7.0) << f.text;
    }
}

// The fixed-point writer that journal lines and account sheets print their amounts
// with, against the same text built another way: the magnitude's decimal digits, the
// last d of them behind the point, the rest grouped by threes from the right. Its
// length is known before it writes, and nothing is written past it.
TEST(FestkommaTest, WieAusDenZiffernGebautUndNichtsDahinter) {
    const auto erwartet = [](std::int64_t r, int d, char punkt, char trenner) {
        // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude 2^63
        // does not fit the signed type.
        const std::uint64_t betrag = r < 0 ? 0 - static_cast<std::uint64_t>(r) : static_cast<std::uint64_t>(r);
        std::string ziffern = std::to_string(betrag);
        // Zeros are put in front until one digit is left before the point: 7 with d = 3 becomes
        // "0007", hence "0" and "007".
        if (ziffern.size() < static_cast<std::size_t>(d) + 1) ziffern.insert(0, d + 1 - ziffern.size(), '0');
        const std::string ganz = ziffern.substr(0, ziffern.size() - d), nachkomma = ziffern.substr(ziffern.size() - d);
        std::string gruppiert;
        for (std::size_t i = 0; i < ganz.size(); ++i) {
            // A separator goes in where the number of digits still to come is a multiple of three:
            // 1234567 gets one before the 2 and one before the 5.
            if (trenner != 0 && i > 0 && (ganz.size() - i) % 3 == 0) gruppiert += trenner;
            gruppiert += ganz[i];
        }
        // The sign comes from r and not from the whole part, so -50 with two decimals gives
        // "-0.50" and not "0.50".
        return (r < 0 ? "-" : "") + gruppiert + (d > 0 ? std::string(1, punkt) + nachkomma : "");
    };
    const std::int64_t werte[] = {0,       1,        -1,         9,          10,        99,
                                  100,     999,      1000,       -1000,      99999,     100000,
                                  999999,  1000000,  -1234567,   123456789,  -50,       7,
                                  std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t r : werte)
        for (const int d : {0, 1, 2, 3, 15})
            for (const char trenner : {'\0', '.', '\''}) {
                const char punkt = trenner == '.' ? ',' : '.';
                const std::string soll = erwartet(r, d, punkt, trenner);
                char puffer[48];
                // '#' never occurs in a result, so finding it at puffer[n] shows that not even a
                // terminating zero was written behind the text.
                std::memset(puffer, '#', sizeof puffer);
                const std::size_t n = FestkommaSchreiben(puffer, r, d, punkt, trenner);
                EXPECT_EQ(std::string(puffer, n), soll) << r << " d=" << d << " trenner=" << trenner;
                EXPECT_EQ(FestkommaLaenge(r, d, trenner != 0), soll.size()) << r << " d=" << d;
                EXPECT_EQ(puffer[n], '#') << r << " d=" << d;
            }
}

}  // namespace
}  // namespace km
