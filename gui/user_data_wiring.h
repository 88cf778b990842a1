// The main window's part in the per-user data: the directory chooser the user-data
// question opens, the main window as owner of the windows placed below it, and the
// close's step that saves the settings file.
#pragma once

#include <string>

namespace km {

class tHauptfenster;
class tKomponente;

// The directory chooser, owned by `besitzer`: true with the chosen directory
// (internal text) when the user chose an existing one.
bool VerzeichnisdialogZeigen(tKomponente* besitzer, const std::string& titel, std::string& verzeichnis);

// Connects the main window: fills VerzeichnisAuswaehlen and Hauptformular and the
// close's settings step. Called by the window's creation before kalmoren.ini is opened.
void NutzerdatenAnschliessen(tHauptfenster& fenster);
// Undoes NutzerdatenAnschliessen when the window goes.
void NutzerdatenTrennen(tHauptfenster& fenster);

}  // namespace km
