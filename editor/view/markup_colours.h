// The colours the general editors add to TEditor's seven: one table of colour indexes
// 7 to 255 that all general editors share, its default colours, and the colouring
// they lay over a painted line: tags and entities of HTML and XML files, control
// characters shown as letters, the line-end cell that tells how a line ends, and the
// position marker around the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "forms/colours.h"

namespace km {

inline constexpr std::int32_t ErsterZusatzfarbindex = 7;

struct tZusatzfarben {
    // Index 0..6 are unused: those colours belong to each editor.
    std::array<tFarbe, 256> Farbe{};
};
inline tZusatzfarben Zusatzfarben;
// All shared colours black.
void ZusatzfarbenInitialisieren();

// Indexes outside 7..255 are ignored (reading gives black).
void ZusatzfarbeSetzen(std::int32_t index, tFarbe farbe);
tFarbe ZusatzfarbeLesen(std::int32_t index);

// The default colours of the line-end cells, the position marker, the search-word
// hits, the markup and the control characters, derived from the editor's normal
// background where they have to stand out from it.
void StandardfarbenSetzen(tFarbe normalfarbe);
// The block is shown inverted: its text in the background colour and the reverse.
void BlockfarbenSetzen(TEditor& editor);

// Text and background colour exchanged; the normal colour follows the new background
// and the derived colours follow it.
void FarbenTauschen(TEditor& editor, tFarbe& normalfarbe);

// Switches the position marker and repaints the window rows it touches (the cursor
// row and the rows above and below it). Nothing when it already is so.
void PositionsmarkeSetzen(TEditor& editor, bool& positionsmarke, bool an);

// HTML and XML files are coloured by their extension, compared in capitals.
bool AuszeichnungErmitteln(std::string_view dateiname);

// Control characters 0..26 shown as the letters "@", "A" .. "Z" in the copy of a line
// about to be painted.
void SteuerzeichenAnzeigen(std::string& text);

// What the general editor has switched on for the colouring of its lines.
struct tFarbschalter {
    bool AuszeichnungFaerben = false;
    bool SteuerzeichenZeigen = false;
    bool Zeilenmarkierung = false;
    bool Positionsmarke = false;
    bool PositionsmarkeKreuz = true;
};

// Colour cells are indexed by column (element n for column n); the vectors grow to
// the columns the steps touch.
void AuszeichnungFaerben(const TEditor& editor, PLine zeile, std::vector<TColorIndex>& farben,
                         std::vector<std::uint8_t>& attribute, std::int32_t erste, std::int32_t letzte);
void SteuerzeichenFaerben(const TEditor& editor, PLine zeile, std::vector<TColorIndex>& farben,
                          std::int32_t erste, std::int32_t letzte, bool zeilenmarkierung, bool steuerzeichenZeigen);
void PositionsmarkeFaerben(const TEditor& editor, PLine zeile, std::vector<TColorIndex>& farben,
                           std::int32_t erste, std::int32_t letzte, bool kreuz);
// The three steps above in their order, after the inherited colouring.
void SpaltenfarbenErgaenzen(const TEditor& editor, const tFarbschalter& schalter, PLine zeile,
                            std::vector<TColorIndex>& farben, std::vector<std::uint8_t>& attribute,
                            std::int32_t erste, std::int32_t letzte);

}  // namespace km
