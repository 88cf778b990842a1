// The settings book in the running program: made on the main window's request, with
// the program's boxes, front end, commands and help.
#pragma once

#include <cstdint>

namespace km {

class tForm1;

// "Zeige Einstellungen <file>" to the front end, then the book on that page, in front.
void EinstellungsbuchZeigenIn(tForm1& fenster, std::int32_t seite);
// While the book is shown: its fields into the live settings (before a run and before
// the transfer form); nothing otherwise.
void EinstellungsbuchUebernehmen();
// The program switch of the main window reaches the book's program page.
void EinstellungsbuchAnbinden(tForm1& fenster);

}  // namespace km
