// Reading a journal class file on a thread of its own. The reader splits the file into
// lines as the input stack would deliver them to the journal loader (line ends, tabs,
// the input code table, comments, the line limit) and works out what of a booking line
// depends on the line alone: its date, the end of its text, its amount. It touches no
// state of the run; the loader takes the lines in file order and does the rest.
//
// Only plain lines are read here. At the first line the input stack would treat in a
// way of its own (a dot line, an over-long line) or the loader would report (no pair,
// a wrong date or amount), the reader stops and names that line: the loader reads the
// file on from there the ordinary way, so every message is the one it always gave.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/files/line_reader.h"
#include "base/text/values.h"

namespace km {

// The journal's own form of an amount (digits with thousands dots, a comma, two
// decimals) straight to its value; false for any other text.
bool JournalbetragLesen(std::string_view t, double& wert);

// One line of a class file as the loader gets it after cutting the comment.
struct tJournalzeile {
    std::uint32_t Anfang = 0;  // where the line's text lies in its piece's text
    std::uint16_t Laenge = 0;
    std::uint16_t Textende = 0;  // end of the booking text, before the pair
    std::int32_t Zeilennummer = 0;
    bool Buchung = false;  // false: the loader skips the line (empty, no date first)
    tDatumscode Datum = 0;
    std::int32_t Jahr = 0;  // four-digit year of the date, as the date parser leaves it
    double Betrag = 0.0;
};

// A run of consecutive lines with their texts.
using tZeilenstueck = tStueckAus<tJournalzeile>;

// Reads one class file on its own thread, a few pieces ahead of the loader.
class tKlassenleser : public tZeilenfaden<tJournalzeile> {
  public:
    // Starts reading `utf8Name`, which must still be the file `kennung` names.
    // `ohneUmsetzung`: the bytes are taken as they are, else mapped through `tabelle`.
    // False when no thread could be made; the loader then reads the file itself.
    bool Starten(std::string utf8Name, const tDateikennung& kennung, bool ohneUmsetzung,
                 const std::array<unsigned char, 256>& tabelle);
};

}  // namespace km
