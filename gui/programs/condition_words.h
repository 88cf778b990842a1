// The if-condition texts of the processing programs and of the main window's
// if-condition field: words separated by blanks or ';', which the scripts test with
// their ***IF commands while they are defined.
#pragma once

#include <string>
#include <string_view>

#include "base/logic/conditions.h"

namespace km {

// Empties the list and fills it with the text's words (';' counts as a blank), at most
// 100; the rest of the text is ignored. Each word is also recorded in the if-condition
// buffer, when there is one, for the if-conditions window. The built-in condition
// variables are defined at the end.
void BedingungstextZerlegen(tWoerterListeIf& liste, std::string_view text);

// The text's words become the active condition set; in the DM/Euro change-over year
// (1998 + `EuroUmstellung`) "EUROUMSTELLUNG" is put into its first free place as well.
// The booking year is the two-digit name of the current year.
void IfbedingungenSetzen(std::string_view text);

// The words joined with single blanks, up to the first empty one.
std::string WoerterVerbinden(const tWoerterListeIf& liste);

}  // namespace km
