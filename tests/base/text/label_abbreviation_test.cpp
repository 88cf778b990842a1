/*
 * Checks how BezeichnungAbkuerzen shrinks a label to a given width. Blanks are normalised first;
 * if the label is still too long, words are shortened by syllables, numerals, filler words or
 * vowels, and what remains too long is cut. Texts are in the Windows code page with one byte per
 * character, so size() can be compared with the width directly.
 */
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "base/text/label_abbreviation.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class AbkuerzungTest : public test::FirmaTest {};

TEST_F(AbkuerzungTest, LabelsToWidths) {
    struct Fall {
        const char* bezeichnung;
        int breite;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"  Kasse   Bank ", 20, "Kasse Bank"},               // fits: blanks normalised only
        {"Abschreibungen", 10, "Abschr."},                   // two syllables
        {"Abschreibungen auf Sachanlagen", 255, "Abschreibungen auf Sachanlagen"},
        {"Abschreibungen  auf Sachanlagen", 0, "Abschreibungen  auf Sachanlagen"},
        {"Verwaltungskosten", 12, "Verw.kost."},             // compound split at the joint 's'
        {"Zinsen eins", 8, "Zinsen 1"},
        {"Summe (eins, zwei)", 12, "Summe (1, 2)"},
        {"Kosten der Miete", 12, "Kst. Miete"},              // vowels, then the filler word
        {"Zinsen an Bank", 11, "Znsn an Bnk"},
        {"Kfz2345678 Steuern", 12, "Kfz2345678 S"},          // digits: never by syllables
        {"Miete,Pacht   Zins", 30, "Miete,Pacht Zins"},      // characters after a comma stay
        {"Gegenkonto Bank", 12, "Gegkto Bank"},
        {"Lohn", 2, "Lh"},
        {"", 5, ""},
        {"   ", 5, ""},
    };
    for (const auto& f : faelle) {
        const std::string r = BezeichnungAbkuerzen(f.bezeichnung, static_cast<std::uint8_t>(f.breite));
        EXPECT_EQ(r, f.erwartet) << f.bezeichnung << " / " << f.breite;
        // Width 0 means no limit: the 31-character label comes back unchanged, double blank
        // included, so the bound cannot hold for it.
        if (f.breite != 0 && f.breite != 255) {
            EXPECT_LE(r.size(), static_cast<std::size_t>(f.breite));
        }
    }
}

TEST_F(AbkuerzungTest, CommaWordKeepsItsTail) {
    // The part after the comma is abbreviated with the word, not dropped.
    const std::string r = BezeichnungAbkuerzen("Mieten,Pachten Leasing", 16);
    EXPECT_LE(r.size(), 16u);
    // 22 characters shrink to exactly 16: 5 + 1 + 5 for the comma word, a blank, and the 4 letters
    // left of the last word.
    EXPECT_EQ(r, "Mietn,Pchtn Leas");
}

TEST_F(AbkuerzungTest, UmlautsAndSpecialWordsCountAsTheyShould) {
    // Ü is a letter of the syllable rules, a position marker keeps the word whole.
    EXPECT_TRUE(IstSilbenbuchstabe("Ü"_cp[0]));
    EXPECT_TRUE(IstSilbenbuchstabe("ß"_cp[0]));
    EXPECT_FALSE(IstSilbenbuchstabe("É"_cp[0]));
    EXPECT_FALSE(IstSilbenbuchstabe('1'));
    // 14 + 4 characters for the marked word, a blank and 7 for the short form fill the 26 exactly.
    EXPECT_EQ(BezeichnungAbkuerzen("Abschreibungen#Kst Abschreibungen", 26), "Abschreibungen#Kst Abschr.");
    EXPECT_EQ(BezeichnungAbkuerzen(std::string("Abschreibungen°Kst Abschreibungen"_cp), 26), "Abschreibungen°Kst Abschr."_cp);
    EXPECT_EQ(BezeichnungAbkuerzen(std::string("Abschreibungenµ Abschreibungen"_cp), 24), "Abschreibungenµ Abschr."_cp);
    EXPECT_EQ(BezeichnungAbkuerzen("Konto:Abschreibungen Abschreibungen", 30),
              "Konto:Abschreibungen Abschr.");
    EXPECT_EQ(BezeichnungAbkuerzen("(Abschreibungen) Abschreibungen", 25), "(Abschreibungen) Abschr.");
    // Keeping the first word whole would need 16 + 1 + 7 = 24 characters, more than 20, so both
    // are shortened.
    EXPECT_EQ(BezeichnungAbkuerzen("(Abschreibungen, Abschreibungen", 20), "(Abschr., Abschr.");
}

TEST_F(AbkuerzungTest, EveryLabelEndsWithinTheWidth) {
    const std::string text = std::string("Forderungen aus Lieferungen und Leistungen gegenüber verbundenen Unternehmen"_cp);
    // The text has 76 characters, so the widths run from a single character to more than enough. 0
    // is left out because it lifts the limit.
    for (int n = 1; n < 80; ++n) {
        const std::string r = BezeichnungAbkuerzen(text, static_cast<std::uint8_t>(n));
        EXPECT_LE(r.size(), static_cast<std::size_t>(n)) << n;
        EXPECT_FALSE(r.empty()) << n;
    }
}

}  // namespace
}  // namespace km
