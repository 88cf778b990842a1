// Search words: up to 30 words, given as one text separated by ";", that the general
// editor highlights in every line (three background colours by word number) and
// jumps between. Also the word at a position, as find and replace take it from the
// cursor, and its conversion to the dialogs' UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"

namespace km {

inline constexpr std::size_t MaxSuchwoerter = 30;

// Words 1..30 (index 0 unused); the list ends at the first empty word.
using tWoerterListe = std::array<std::string, MaxSuchwoerter + 1>;
// Per column 1..255: 0, or the number of the word whose hit covers the column.
using tSearchLine = std::array<std::uint8_t, 256>;

// The search-word state of a document.
struct tSuchwortzustand {
    tWoerterListe Suchwoerter;
    // A line with hits was coloured since the words were set.
    bool SuchtrefferGezeigt = false;
};

// Splits at the separator into the 30 entries; consecutive separators leave an empty
// entry; words beyond the 30th are dropped.
void ZeichenketteZerlegen(tWoerterListe& liste, std::string_view text, char trenner);
// The words from a UTF-8 text, converted to the display code page (ansi: the Windows
// code page), at most 255 characters.
void SuchwoerterUebernehmen(tSuchwortzustand& zustand, std::string_view utf8, bool anzeigeAnsi);
// Marks the hits of all words in a line of display text, ignoring case; true when any.
bool SuchwortTrefferZeile(const tWoerterListe& woerter, std::string_view zeile, bool anzeigeAnsi,
                          tSearchLine& marken);
// Any line of the text with a hit.
bool SuchwortImText(const TEditor& editor, const tWoerterListe& woerter);
// Takes the words (UTF-8) for the document in the code page it is shown in; true when
// any line has a hit.
bool SuchwoerterSetzen(const TEditor& editor, tSuchwortzustand& zustand, std::string_view utf8);
// The next hit after the cursor (forward: skipping the rest of a hit the cursor
// stands in) or the start of the previous hit before it. False when there is none.
bool SuchwortZielSuchen(const TEditor& editor, const tWoerterListe& woerter, TEditorPos cursor, bool vorwaerts,
                        TEditorPos& ziel);
// Background colour 14 + word number mod 3 for the marked columns first..last of the
// line; sets SuchtrefferGezeigt when the line has a hit.
void SuchwoerterFaerben(const TEditor& editor, tSuchwortzustand& zustand, PLine zeile,
                        std::vector<TColorIndex>& farben, std::int32_t erste, std::int32_t letzte);

// The word at a position in display text (the rest of the line when `rest`): a blank
// under the column starts the word at the next column; at most 199 characters.
std::string WortAnPosition(const TEditor& editor, PLine zeile, std::int32_t spalte, bool rest);
// Display text as the find and replace dialogs take it: UTF-8, from the code page the
// document is shown in.
std::string AnzeigetextZuUtf8(std::string text, bool anzeigeAnsi);

}  // namespace km
