// Typing aids of booking lines: the account field (its ':') and the amount (its decimal
// separator) are lined up with the lines around them, an amount written as a
// calculation is evaluated, and four digits TTMM typed at the start of a line become a
// date of the file's year. The pure rules are here; the editor applies them to its
// cursor line (ZeileFormatieren, the typed-character hook).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text/text_basics.h"

namespace km {

class tKalmorenEditor;
class tZeilenquelle;

// A line of blanks only (or none).
bool IstLeerzeile(std::string_view zeile);

// Searched at most this many lines above, then below the cursor line.
inline constexpr std::int32_t ReferenzzeilenHoechstens = 10;

// The column (1-based) of the last `trenner` of the nearest line above `zeile` (at
// most 10 lines up) that is neither empty nor a comment line and holds one; when none
// of those has it, the same below; 0 when there is none.
std::int32_t Referenzspalte(const tZeilenquelle& text, std::int32_t zeile, char trenner);

// What the alignment of one line works with: the switches and the reference columns
// (0: none) of the account field and of the amount, and the amount's decimal separator.
struct tZeilenausrichtung {
    bool Konto = true;
    bool Betrag = true;
    std::int32_t Kontospalte = 0;
    std::int32_t Betragsspalte = 0;
    char Dezimaltrenner = ',';
};

// The line with its account field, then its amount, moved to the reference columns;
// on a booking line (not a comment line, with the ':' of an account field before its
// last word) a last word right of column 10 that evaluates as an amount or a
// calculation is written as the amount. A "//" comment after the booking is kept and
// follows it after three blanks.
std::string BuchungszeileAusrichten(std::string zeile, const tZeilenausrichtung& ausrichtung);

// Blanks inserted before the last word so that the line ends one column before the
// reference column; false (and the line unchanged) when it already reaches it.
bool VorLetztemWortAuffuellen(std::string& zeile, std::int32_t referenz);

// The first word of the line is a valid date "TT.MM.JJ", or the second one is.
bool BeginntMitDatum(std::string_view zeile);

// The date "TT.MM.JJ" of four digits TTMM in a year (two digits taken); empty when the
// result is no valid date.
std::string DatumAusTagMonat(std::string_view ziffern, std::int32_t jahr);

// The decimal separator of amounts in an editor of the type: '.' in a parts list or
// with the Swiss amount format, else ','.
char Dezimaltrenner(std::int32_t editortyp);

// The editor's formatting of a line that is (or goes) at its cursor line, with the
// program's switches.
std::string BuchungszeileFormatieren(tKalmorenEditor& editor, const std::string& zeile);
// In a booking file: the cursor line formatted in place (one undoable replacement),
// then the cursor on to the start of the next line.
void ZeileFormatieren(tKalmorenEditor& editor);

}  // namespace km
