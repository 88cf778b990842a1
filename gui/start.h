// The one start routine of kamor: the main program and the in-process tests call it
// after the backend is installed. It prepares the core, reads the program directory,
// creates and shows the main window; the caller runs the message loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace km {

class tKamorHauptfenster;

struct tKamorStart {
    std::vector<std::string> Argumente;  // UTF-8, without the program name
    std::string Programmpfad;            // the executable (UTF-8); its directory is the program directory
};

// Creates the main window (the application's main form) and shows it.
tKamorHauptfenster* KamorStarten(const tKamorStart& start);
// Frees the main window and what it owns.
void KamorBeenden(tKamorHauptfenster* fenster);

}  // namespace km
