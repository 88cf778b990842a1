/*
 * Checks the Roman numerals for small numbers and the text of a numbering counter, which gives its
 * current value in the chosen style and then moves on by one.
 */
#include "processing/templates/counters.h"

#include <gtest/gtest.h>

namespace km {
namespace {

TEST(RoemischeZahl, Stellen) {
    struct Fall {
        int n;
        const char* roemisch;
    } faelle[] = {{1, "I"},     {3, "III"},   {4, "IV"},      {5, "V"},        {6, "VI"},      {8, "VIII"},
                  {9, "IX"},    {10, "X"},    {14, "XIV"},    {19, "XIX"},     {24, "XXIV"},   {29, "XXIX"},
                  {38, "XXXVIII"}, {0, ""},   {-3, ""}};
    for (const auto& f : faelle) EXPECT_EQ(RoemischeZahl(f.n), f.roemisch) << f.n;
}

// Letters reach from 1 to 26 and Roman numerals up to 38; a value beyond that, such as 27 or 39,
// comes out in plain digits, and so does 0 for letters.
TEST(ZaehlerText, ArtenUndGrenzen) {
    struct Fall {
        tZaehlerart art;
        int wert;
        const char* text;
    } faelle[] = {
        {tZaehlerart::Zahlen, 7, "7"},           {tZaehlerart::Grossbuchstaben, 1, "A"},
        {tZaehlerart::Grossbuchstaben, 26, "Z"}, {tZaehlerart::Grossbuchstaben, 27, "27"},
        {tZaehlerart::Kleinbuchstaben, 2, "b"},  {tZaehlerart::Kleinbuchstaben, 27, "27"},
        {tZaehlerart::Roemisch, 38, "XXXVIII"},  {tZaehlerart::Roemisch, 39, "39"},
        {tZaehlerart::Grossbuchstaben, 0, "0"},
    };
    for (const auto& f : faelle) {
        tZaehler z{'#', f.art, f.wert};
        EXPECT_EQ(ZaehlerText(z), f.text) << f.wert;
        // The counter steps on even when its text fell back to digits: 27 gives "27" and leaves
        // 28.
        EXPECT_EQ(z.Wert, f.wert + 1);
    }
}

TEST(ZaehlerText, ZaehltWeiter) {
    tZaehler z{'#', tZaehlerart::Roemisch, 3};
    EXPECT_EQ(ZaehlerText(z), "III");
    EXPECT_EQ(ZaehlerText(z), "IV");
    EXPECT_EQ(ZaehlerText(z), "V");
}

}  // namespace
}  // namespace km
