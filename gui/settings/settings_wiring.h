// The settings book in the running program: made on the main window's request, with
// the program's boxes, front end, commands and help.
#pragma once

#include <cstdint>

namespace km {

class tHauptfenster;

// "Zeige Einstellungen <file>" to the front end, then the book on that page, in front.
void EinstellungsbuchZeigenIn(tHauptfenster& fenster, std::int32_t seite);
// While the book is shown: its fields into the live settings (before a run and before
// the transfer form); nothing otherwise.
void EinstellungsbuchUebernehmen();
// The program switch of the main window reaches the book's program page.
void EinstellungsbuchAnbinden(tHauptfenster& fenster);

}  // namespace km
