// Small text and file-name helpers the readers, the output layer and the script
// engine share: the word table and its splitters, upper case, comment lines, path
// splitting and case-insensitive file lookup. The separator of paths is '/'.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace km {

inline constexpr std::size_t WoerterAnzahl = 20;

struct tTextbasis {
    // Result of the last word split, index 1..20 (index 0 stays empty).
    std::array<std::string, WoerterAnzahl + 1> Woerter;
    // Matches of the last DateinameSchreibweiseFinden: 0, 1, 2, or 3 for more than two.
    std::uint8_t SchreibweisenAnzahl = 0;
    // The second matching spelling found by that search; empty when none.
    std::string ZweiteSchreibweise;
};

inline tTextbasis Textbasis;
// Most line readers work on the word table, so it has a short name of its own.
inline auto& Woerter = Textbasis.Woerter;

void TextbasisInitialisieren();

// Splits at blanks into Woerter; a word shorter than mindestlaenge is dropped, and
// text beyond word 20 collects in word 20.
void WoerterZerlegen(std::string_view text, std::size_t mindestlaenge);
// Splits at blanks outside double quotes; every blank starts a new word; a word in
// quotes loses them. Never stores beyond word 20.
void WoerterZerlegenMitAnfuehrung(std::string_view text);

inline bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}
// The first eight bytes of `t` (fewer at its end) as one number, the first byte
// lowest, zero beyond the end: texts are hashed and compared a word at a time, put
// together in registers, not copied into a buffer and read back.
inline std::uint64_t TextwortLesen(std::string_view t) {
    std::uint64_t w = 0;
    for (std::size_t j = 0; j < t.size() && j < 8; ++j) w |= std::uint64_t{static_cast<unsigned char>(t[j])} << (8 * j);
    return w;
}

inline bool Enthaelt(std::string_view text, std::string_view teil) {
    return text.find(teil) != std::string_view::npos;
}
// At least two digits, with a leading zero below 10 ("07", "12", "2024").
std::string Zweistellig(std::int32_t n);
// Removes leading blanks, trailing blanks, or both.
void FuehrendeLeerzeichenEntfernen(std::string& text);
void EndeLeerzeichenEntfernen(std::string& text);
void LeerzeichenAbschneiden(std::string& text);
std::string OhneRandblanks(std::string text);

// a-z to A-Z; every other character, accented letters included, stays.
std::string InGrossbuchstaben(std::string_view text);
// n blanks (at most 255), empty for n < 0.
std::string Leerzeichenkette(std::int32_t n);
// Starts with '*', '.' or "//".
bool IstKommentarzeile(std::string_view zeile);
// Cuts at the first "//" and removes trailing blanks.
void KommentarAbschneiden(std::string& zeile);
std::string BackslashZuSlash(std::string_view text);

// Position of the dot that starts the extension of the last path component, npos when
// that component has none.
std::size_t EndungsPunkt(std::string_view name);
std::string SlashAmEndeEntfernen(std::string_view pfad);
std::string NurDateiname(std::string_view pfad);
std::string NurVerzeichnis(std::string_view pfad);
// A bare name gets the directory of the reference.
void VerzeichnisErgaenzen(std::string& name, std::string_view bezug);
// Replaces the extension of the last path component (an empty one removes the dot).
std::string EndungErsetzen(std::string_view name, std::string_view endung);
// Inserts "_" + n before the extension of the last component (n >= 1).
std::string DateinameNummerieren(std::string_view name, std::int32_t n);
// The name as spelled on disk, found ignoring case; unchanged when nothing matches.
// Name and result are internal text; the directory is read in the file system's spelling.
std::string DateinameSchreibweiseFinden(std::string_view name);
// A file of that name exists, whatever its case on disk.
bool DateiVorhanden(std::string_view name);

}  // namespace km
