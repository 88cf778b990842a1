// The document's index made from the listed entries of the keyword and link table:
// the body of the HTML index page, the body of the HTML Help index file (HHK), and the
// keyword list of one heading (WinHelp K footnote, HTML META keywords).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace km {

struct tQuerZeiger {
    int Eintrag = -1;  // index into the keyword table
    std::string Schluessel;
};

// 'A'..'Z' and '[' (keys that do not start with a letter; never written).
inline constexpr std::size_t IndexBuchstaben = 27;

struct tStichwortverzeichnis {
    std::array<std::vector<tQuerZeiger>, IndexBuchstaben> Listen;
    std::array<bool, 26> BuchstabeBenutzt{};
    std::uint16_t InterneEintraege = 0;
    bool BuchstabenAnker = false;
    bool Aufgebaut = false;
};

inline tStichwortverzeichnis Stichwortverzeichnis;

void StichwortverzeichnisInitialisieren();

// The sort key of an entry: head word first for a phrase listed under its last word.
std::string IndexSortierschluessel(int eintrag);
void StichwortverzeichnisAufbauen();
// Writes the index body into the current output file (HTML page or HHK body).
void StichwortverzeichnisSchreiben();
// The heading's keywords (K footnote for WinHelp, a comma list otherwise); false after
// an internal error.
bool KWortlisteSchreiben(std::uint16_t ueberschrift);
bool UeberschriftHatStichworte(std::uint16_t ueberschrift);

}  // namespace km
