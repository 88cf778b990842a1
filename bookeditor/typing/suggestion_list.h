// The suggestion list of a booking file's editor: earlier bookings whose text holds the
// words typed after the voucher number and date, in a small list under the cursor line.
// A click or Enter takes the highlighted one into the line, the arrow keys move in the
// list, Escape and the next typed key close it. The editor offers it after a pause in
// typing, on Ctrl+F11 and from its menu; while a job holds the journal nothing is
// offered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/geometry.h"

namespace km {

// The list's background: light blue.
inline constexpr std::uint32_t VorschlaglisteFarbe = 0x00E6D8AD;
// Idle ticks (of 250 ms) before the list is offered on its own.
inline constexpr std::int32_t VorschlagRuhetakte = 5;

// The text after the voucher number and the date of a line that has a digit and no
// ':' yet, with the column where it begins; false when the line is no such line or
// the text has fewer than 3 characters.
bool VorschlagstextErmitteln(std::string_view zeile, std::string& text, std::int32_t& spalte);

// Where the list goes, in the editor's client coordinates (y down from the top).
struct tVorschlagslage {
    std::int32_t CaretX = 0;        // left edge of the cursor cell
    std::int32_t ZeileOben = 0;     // top of the cursor line
    std::int32_t Zeilenhoehe = 0;   // height of a text line
    std::int32_t Clienthoehe = 0;   // height of the editor's client area
    std::int32_t Clientbreite = 0;  // its width; 0: not known, nothing is kept inside
    std::int32_t Textbreite = 0;    // width of the suggestion text in character cells
    std::int32_t Eintragsbreite = 0;  // the widest item, with the list's frame and margins
    std::int32_t Eintragshoehe = 0;   // height of one item
    std::int32_t Eintraege = 0;
    std::int32_t Listenhoehe = 0;   // all rows with the frame; 0: items times their height
    std::int32_t Rollbalken = 0;    // what a scroll bar takes from the items
};
// Width and height from the items, left under the text's start, below the line when
// it fits (with 5 pixels to spare), else above it, else on the side with more room,
// shortened to it; a shortened list is widened by its scroll bar, and one capped in
// width gets the height of its horizontal scroll bar. A list that would reach past
// the client area's right edge moves left, and is narrowed only when it is wider than
// the area.
tRechteck VorschlaglisteBerechnen(const tVorschlagslage& lage);

}  // namespace km
