// Lists of text lines: the line node of a loaded script (its text, line number and
// the script file it came from), and the helpers that fill and free such lists. They
// live with the account tables because the chart loader and the run driver build
// them before any script is read.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace km {

// Texts of a line node are cut here; a line of the system never holds more.
inline constexpr std::size_t AusgabeTextlaenge = 255;

// One line of a list: its text, its line number (0 when it has none) and the node of
// the script file that holds it (nullptr when not used).
struct tAusgabe {
    std::int32_t Zeilennummer = 0;
    const tAusgabe* Skriptdatei = nullptr;
    std::string Text;  // at most 255 characters
};

// Nodes stay where they are while the list grows, so a line may point at the node of
// its script file in another list.
using tStringListe = std::deque<tAusgabe>;

// Appends a node with the text (line number 0, no script file) and returns it.
tAusgabe& StringListeAnhaengen(tStringListe& liste, const std::string& text);
// Rebuilds the list from the texts, each with its bracket placeholders replaced
// (number 0, year 0).
void StringListeAusStrings(tStringListe& liste, const std::vector<std::string>& texte);
void StringListeFreigeben(tStringListe& liste);

}  // namespace km
