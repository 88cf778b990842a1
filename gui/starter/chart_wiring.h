// The chart chooser and the information box in the running program.
#pragma once

#include <string>

namespace km {

class tHauptfenster;
class tInfofenster;
class tKontenplanwahl;

// The chooser while it exists (made on first request, owned by the main window).
inline tKontenplanwahl* KontenplanwahlFenster = nullptr;

// Makes the chooser when needed and shows it.
void KontenplanwahlZeigen(tHauptfenster& fenster);
// Makes the information box, with the program's name and version, and shows it modally.
void ProduktinfoZeigen(tHauptfenster& fenster);
std::string ProduktinfoText();
// Fills the main window's hook of the help menu's "&Produktinfo".
void KontenplanwahlAnbinden(tHauptfenster& fenster);

}  // namespace km
