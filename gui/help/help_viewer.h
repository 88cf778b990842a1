// Opening help at a numbered topic: the help viewer "docview" of the program directory
// when it is there, else the topic's page of the program's help folder in the desktop's
// opener, else a message naming what is missing. Also the fixed table from topic
// numbers to the identifiers LANG/PANELID.PAS gives them, and the topics that have a
// page of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace km {

// The topics the program opens so far, each with its page "<topic>.html" in the
// folder kamor-html of the program directory (built from gui/help/pages).
const std::vector<std::int32_t>& Hilfeseitenthemen();

// The identifier of a topic number, "" for an unknown one.
std::string StringFromPanelID(std::int32_t thema);

// How a topic was shown: not at all, in the help viewer, in kamor's own help window, or
// as a page in the desktop's opener.
enum class tHilfeweg : std::uint8_t { Keiner, Betrachter, Fenster, Seite };

// Shows the topic for the program directory (with its trailing '/'): the viewer gets the
// help file, "-N" and the topic as three arguments, no shell in between. What is missing
// is said in a box once in a program run, at the first help the user asks for; help the
// program opens by itself (the tours at start-up) and later calls only log it, so that a
// machine without a help viewer does not meet the box at every start.
tHilfeweg HilfethemaZeigenIn(const std::string& programmverzeichnis, std::int32_t thema, bool vomBenutzer = true);
// Set once that box was shown; each program run (HilfeVorbereiten) starts without.
inline bool HilfeFehlenGemeldet = false;
// The same for the directory of the running program.
tHilfeweg HilfethemaZeigen(std::int32_t thema);

// At the start of a program run: points the layer's help (contents: the start page 1),
// the help-text readers, emptied, and the topic opener of the lower windows
// (`HilfethemaOeffnen`) at the program directory.
void HilfeVorbereiten(const std::string& programmverzeichnis);

}  // namespace km
