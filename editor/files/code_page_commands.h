// The code-page dot command of a document's first line (".IBM", ".WIN", ".UTF8") and
// the line-end forms a document may be read and written in (CR LF, CR alone, LF
// alone). The general editor calls these from its file hooks; they work on the byte
// blocks of the file routines: a block read from a file ends with a closing zero that
// its size counts, a block about to be written has none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/editor.h"

namespace km {

enum tPunktFormat : std::uint8_t { PunktNO = 0, PunktIBM = 1, PunktWIN = 2, PunktUTF8 = 3 };

enum tFileReturnType : std::int32_t { fr_PC = 0, fr_Mac = 1, fr_Unix = 2 };

// The dot command at the very start of a line (any case); nothing is changed.
tPunktFormat PunktFormatErkennen(std::string_view zeile);
// Recognises the command and makes the document's file code page follow it, so that
// the next save writes what the first line now says. ".WIN" switches back to the
// Windows code page, so replacing ".IBM" or ".UTF8" by it takes effect; a line
// without a command leaves the code page as it is.
tPunktFormat PunktFormat(TEditor& editor, std::string_view zeile);
// The same for the first line of a file; PunktNO when the file cannot be read or is empty.
tPunktFormat PunktFormatErmitteln(TEditor& editor, const std::string& name);

// Characters a Word text keeps (tab, line and paragraph ends, field marks, the
// non-breaking hyphen, everything from the blank up) and characters a plain text keeps.
bool WordZeichen(std::uint8_t zeichen);
bool TextZeichen(std::uint8_t zeichen);

// A new block with CR LF wherever `trenner` (or a vertical tab, when asked) stood.
// Plain mode drops control characters other than tab, except a zero that ends the
// source; Word mode also turns line and column breaks into line ends, drops fields
// from their begin to their end and turns the non-breaking hyphen and blank into
// their plain forms.
std::string TextUmwandeln(char trenner, std::string_view quelle, bool vertikalTrennt, bool wordModus);

// The line-end form of a text: CR alone or LF alone only when no other form occurs;
// mixed forms and texts without line ends count as CR LF.
tFileReturnType ZeilenendenErkennen(std::string_view text);
// After reading (block with its closing zero): recognises the form and rebuilds the
// block with CR LF when the file used CR or LF alone. Returns the form found.
tFileReturnType ZeilenendenLesen(tTextblock& block);
// Before writing (block without closing zero): every CR LF becomes the form's own end.
void ZeilenendenSchreiben(std::string& text, tFileReturnType form);
// Text handed over by other routines: the form of its first line end decides.
void ZeilenendenAngleichen(tTextblock& block);

}  // namespace km
