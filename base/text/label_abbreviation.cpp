/*
 * Shortens a label to a given number of characters, in stages that end as soon as it fits.
 * BezeichnungAbkuerzen tidies the blanks, has WortAbkuerzen shorten word after word in up to three
 * passes, then drops short filler words and finally cuts. WortAbkuerzen looks for compound joints
 * and leaves the syllable count to SilbenAbkuerzen. Letter classes and lower case come from the
 * shared tables in Abkuerzung, which AbkuerzungstabellenAnlegen fills.
 */
#include "base/text/label_abbreviation.h"

#include <string_view>
#include <vector>

#include "base/text/cp1252_literal.h"

namespace km {

namespace {


// The seven characters that name positions in booking texts; a word holding one is a
// position reference and stays whole.
constexpr std::string_view Positionszeichen = "#$µ°\\~^"_cp;

// Consonant groups that start a syllable when a vowel follows them.
const std::string_view Konsonantengruppen[] = {
    "schl", "schm", "schn", "schr", "schw", "str", "spr", "pfr", "pfl", "sch", "ch", "sp", "kr", "kl",
    "ph",   "pr",   "fr",   "fl",   "th",   "br",  "dr",  "gl",  "kn",  "gr",  "pl", "zw", "st", "tr",
    "bl",   "cl",   "cr"};

// Word beginnings where no syllable break is made.
const std::string_view Ausnahmen[] = {
    "akk",  "irr",  "opt",  "oxi",  "oxy",           "adop", "agog", "appa",          "arbe",
    "auto", "algo", "äthe"_cp, "argu", "inve",       "infr", "obac", "obje",          "orch",
    "über"_cp, "übli"_cp, "unte"};

// Plain char may be signed; without the cast an umlaut could index the tables with a negative
// number.
unsigned char Code(char c) { return static_cast<unsigned char>(c); }

bool IstVokal(const std::string& w, std::size_t i) { return i < w.size() && Abkuerzung.Vokal[Code(w[i])]; }
bool IstKonsonant(const std::string& w, std::size_t i) {
    return i < w.size() && Abkuerzung.Konsonant[Code(w[i])];
}

// The length stays the same, so positions found in the copy hold for the original word.
std::string Klein(const std::string& text) {
    std::string s = text;
    for (char& c : s) c = static_cast<char>(Abkuerzung.Kleinbuchstabe[Code(c)]);
    return s;
}

bool AusnahmeBeginntBei(const std::string& w, std::size_t p) {
    for (std::string_view a : Ausnahmen)
        if (w.find(a) == p) return true;
    return false;
}

// Positions are 0-based here.
bool SilbenanfangPruefen(const std::string& w, std::size_t p) {
    // An exception that starts at the next vowel moves the break behind this consonant: in
    // "verarbeitung" the first r starts no syllable, the "arbe" after it does. A t counts only
    // within a group such as "tr".
    if (IstKonsonant(w, p) && w[p] != 't' && IstVokal(w, p + 1) && !AusnahmeBeginntBei(w, p + 1)) return true;
    for (std::string_view g : Konsonantengruppen)
        if (w.compare(p, g.size(), g) == 0 && p + g.size() <= w.size() && IstVokal(w, p + g.size())) return true;
    return AusnahmeBeginntBei(w, p);
}

// The word up to the end of the sound run at its silben-th syllable start, with a '.'.
std::string SilbenAbkuerzen(const std::string& u, int silben) {
    const std::size_t laenge = u.size();
    if (laenge < 6) return u;
    const std::string w = Klein(u);
    int gezaehlt = 0;
    std::size_t letzter = std::string::npos;
    // The third to the third-last character, in the counting from 1.
    for (std::size_t p = 2; p + 4 <= laenge; ++p) {
        if (!SilbenanfangPruefen(w, p)) continue;
        // After "sch" the "ch" would match again one place on. letzter keeps its value here, so
        // only that one place is barred.
        if (letzter != std::string::npos && p == letzter + 1) continue;
        letzter = p;
        // "Verarbeitung" has starts at its a and b: two syllables give "Verarb.", one gives
        // "Vera.". "Rechnung" has a single start, at the first n, so two leave it whole and one
        // gives "Rechn.".
        if (++gezaehlt == silben) {
            std::size_t q = p;
            if (IstVokal(w, q))
                while (IstVokal(w, q)) ++q;
            else
                while (IstKonsonant(w, q)) ++q;
            return u.substr(0, q) + ".";
        }
    }
    return u;
}

bool NurBuchstaben(const std::string& w) {
    for (char c : w)
        if (!IstSilbenbuchstabe(c)) return false;
    return true;
}

// Drops a vowel that has no vowel beside it and is not the last character: "Rechn." becomes
// "Rchn.". The vowel table holds small letters only, so capital vowels stay.
std::string VokaleEntfernen(const std::string& r) {
    std::string s;
    for (std::size_t j = 0; j < r.size(); ++j) {
        const bool vokal = IstVokal(r, j);
        const bool nachbar = (j > 0 && IstVokal(r, j - 1)) || IstVokal(r, j + 1);
        if (vokal && !nachbar && j + 1 != r.size()) continue;
        s += r[j];
    }
    return s;
}

std::string WortAbkuerzen(const std::string& wort, int silben, bool vokaleWeglassen) {
    if (wort.size() >= 2 && wort.front() == '(' && wort.back() == ')') return wort;
    std::string vorn, hinten, k = wort;
    if (!k.empty() && k.front() == '(') {
        vorn = "(";
        k.erase(0, 1);
    }
    if (!k.empty() && (k.back() == ',' || k.back() == ')')) {
        hinten = std::string(1, k.back());
        k.pop_back();
    }
    if (k == "eins") return vorn + "1" + hinten;
    if (k == "zwei") return vorn + "2" + hinten;
    if (k == "drei") return vorn + "3" + hinten;
    if (k == "Gegenkonto") return vorn + "Gegkto" + hinten;
    // Has to come before k.back() below, which needs a character: for the word "(" k is empty by
    // now.
    if (k.size() <= 1 || k.find_first_of("[]:") != std::string::npos ||
        k.find_first_of(Positionszeichen) != std::string::npos)
        return vorn + k + hinten;

    // The dot would fail the letter test, so it comes off here and returns at the end unless the
    // shortened word already has one.
    const bool punkt = k.back() == '.';
    if (punkt) k.pop_back();
    std::string r = k;
    if (NurBuchstaben(k) && k.size() > 3) {
        const std::string w = Klein(k);
        bool fuge = false;
        // A joint 's' from the fourth to the fifth-last character, in the counting from 1.
        for (std::size_t i = 3; i + 6 <= w.size(); ++i) {
            if (w[i] == 's' && SilbenanfangPruefen(w, i + 1)) {
                // Each half is shortened on its own: with one syllable "Arbeitszimmer" becomes
                // "Arb.zimmer", since "zimmer" has no syllable start in the range searched.
                r = SilbenAbkuerzen(k.substr(0, i + 1), silben) + SilbenAbkuerzen(k.substr(i + 1), silben);
                fuge = true;
                break;
            }
        }
        if (!fuge) r = SilbenAbkuerzen(k, silben);
    }
    if (vokaleWeglassen && r.size() > 3) r = VokaleEntfernen(r);
    if (punkt && (r.empty() || r.back() != '.')) r += '.';
    return vorn + r + hinten;
}

std::string Verbinden(const std::vector<std::string>& woerter) {
    std::string s;
    for (std::size_t i = 0; i < woerter.size(); ++i) {
        if (i > 0) s += ' ';
        s += woerter[i];
    }
    return s;
}

}  // namespace

void AbkuerzungInitialisieren() { AbkuerzungstabellenAnlegen(); }

void AbkuerzungstabellenAnlegen() {
    auto& a = Abkuerzung;
    a = tAbkuerzung{};
    for (unsigned char c : std::string("aeiouy") + std::string("äöü"_cp)) a.Vokal[c] = true;
    for (unsigned char c : std::string("bcdfghjklmnpqrstvwxz") + std::string("ß"_cp)) a.Konsonant[c] = true;
    // Each code maps to itself first and the capitals are overwritten afterwards; in the other
    // order this loop would undo them.
    for (int c = 0; c < 256; ++c) a.Kleinbuchstabe[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) a.Kleinbuchstabe[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'A' + 'a');
    const std::string gross = std::string("ÄÖÜ"_cp), klein = std::string("äöü"_cp);
    for (std::size_t i = 0; i < gross.size(); ++i) a.Kleinbuchstabe[Code(gross[i])] = Code(klein[i]);
}

bool IstSilbenbuchstabe(char c) {
    const unsigned char k = Abkuerzung.Kleinbuchstabe[Code(c)];
    return Abkuerzung.Vokal[k] || Abkuerzung.Konsonant[k];
}

std::string BezeichnungAbkuerzen(const std::string& bezeichnung, std::uint8_t n) {
    if (bezeichnung.empty()) return {};
    if (n == 0 || n == 255) return bezeichnung;

    // Runs of blanks become one; a comma keeps what follows it, blank or not.
    std::string t;
    for (char c : bezeichnung)
        if (c != ' ' || t.empty() || t.back() != ' ') t += c;
    // The loop above leaves at most one blank at either end. A text of blanks alone becomes empty
    // here, hence the second test.
    if (!t.empty() && t.front() == ' ') t.erase(0, 1);
    if (!t.empty() && t.back() == ' ') t.pop_back();

    if (t.size() > n) {
        std::vector<std::string> woerter;
        for (std::size_t anfang = 0; anfang <= t.size();) {
            std::size_t ende = t.find(' ', anfang);
            if (ende == std::string::npos) ende = t.size();
            woerter.push_back(t.substr(anfang, ende - anfang));
            anfang = ende + 1;
        }
        std::vector<std::string> arbeit = woerter;
        struct Versuch {
            int silben;
            bool vokaleWeglassen;
        };
        bool passt = false;
        // Each pass shortens the full words again from the left, while words not yet reached keep
        // the form of the pass before. With n = 14, "Rechnung Verarbeitung" is "Rechnung Verarb."
        // after the first pass, 16 characters; the second then needs only the first word: "Rechn.
        // Verarb.".
        for (Versuch v : {Versuch{2, false}, Versuch{1, false}, Versuch{1, true}}) {
            for (std::size_t k = 0; k < woerter.size() && !passt; ++k) {
                arbeit[k] = WortAbkuerzen(woerter[k], v.silben, v.vokaleWeglassen);
                passt = Verbinden(arbeit).size() <= n;
            }
            if (passt) break;
        }
        t = Verbinden(arbeit);
    }

    if (t.size() > n) {
        // Filler words of two, then three letters go, from the left; never the first word.
        const std::size_t vorher = t.size();
        // True for a blank at i followed by exactly laenge letters and then a blank or the end. A
        // dot or digit rules a word out.
        const auto kurzesWort = [&t](std::size_t i, std::size_t laenge) {
            if (i >= t.size() || t[i] != ' ' || i + laenge >= t.size()) return false;
            for (std::size_t j = i + 1; j <= i + laenge; ++j)
                if (!IstSilbenbuchstabe(t[j])) return false;
            return i + laenge + 1 == t.size() || t[i + laenge + 1] == ' ';
        };
        // With n = 14, "Miete für das Haus" loses "für" and stops at "Miete das Haus". The bound
        // stays while t shrinks, so i can pass the end, which kurzesWort checks.
        for (std::size_t i = 0; t.size() > n && i + 1 < vorher; ++i) {
            if (kurzesWort(i, 2)) t.erase(i, 3);
            if (t.size() > n && kurzesWort(i, 3)) t.erase(i, 4);
        }
    }
    // The last resort, which may cut inside a word.
    if (t.size() > n) t.resize(n);
    return t;
}

}  // namespace km
