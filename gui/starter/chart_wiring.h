// The chart chooser and the information box in the running program.
#pragma once

#include <string>

namespace km {

class tForm1;
class TForm13;
class TForm14;

// The chooser while it exists (made on first request, owned by the main window).
inline TForm14* Form14 = nullptr;

// Makes the chooser when needed and shows it.
void KontenplanwahlZeigen(tForm1& fenster);
// Makes the information box, with the program's name and version, and shows it modally.
void ProduktinfoZeigen(tForm1& fenster);
std::string ProduktinfoText();
// Fills the main window's hook of the help menu's "&Produktinfo".
void KontenplanwahlAnbinden(tForm1& fenster);

}  // namespace km
