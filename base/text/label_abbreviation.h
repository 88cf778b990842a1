// Shortening of labels (account names and the like) to a column width in a way that
// keeps them readable: words are cut after a number of German syllables (Abschreibungen
// becomes Abschr.), compounds are split at a joining 's', single vowels go, short filler
// words go, and only as a last resort the text is cut.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace km {

struct tAbkuerzung {
    // Indexed by the character code; vowels and consonants in lower case only.
    std::array<bool, 256> Vokal{};
    std::array<bool, 256> Konsonant{};
    std::array<unsigned char, 256> Kleinbuchstabe{};
};

inline tAbkuerzung Abkuerzung;

void AbkuerzungInitialisieren();

// Builds the character tables; also called at the start of every processing run.
void AbkuerzungstabellenAnlegen();

// The label shortened to at most n characters; n = 0 or 255 leaves it as it is.
std::string BezeichnungAbkuerzen(const std::string& bezeichnung, std::uint8_t n);

// A letter of the syllable rules: its lower-case form is a vowel or a consonant.
bool IstSilbenbuchstabe(char c);

}  // namespace km
