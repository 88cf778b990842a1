// Switching the current processing program and applying the if-condition field (the
// main window's methods in program_switch.cpp), and the services these steps ask of
// windows that other parts of the program build. An empty entry is passed over.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gui/programs/if_window.h"

namespace km {

struct tProgrammdienste {
    // Defines the if-condition field's words and answers the defined condition words
    // (the main window's reading of the field and the if-conditions window).
    std::function<std::string()> IfbedingungenAuslesen;
    // Rebuilds the "Eingabe" menu for the current program.
    std::function<void()> MenueEingabe;
    // The editors of scripts, booking files and charts forget their cached condition
    // lines and repaint.
    std::function<void()> EditorenZeilenzustandErneuern;
    // The settings book, when it is shown, switches its program page to this program.
    std::function<void(std::int32_t programm)> EinstellungsbuchProgrammWechseln;
};
inline tProgrammdienste Programmdienste;

// The two instances of tBedingungsfenster: the if-conditions window (made when needed, again
// after it was closed and freed) and the window list (made once); both owned by the
// main window, null while they do not exist.
inline tBedingungsfenster* Bedingungsfenster = nullptr;
inline tBedingungsfenster* Fensterlistenfenster = nullptr;

// The if-conditions window, made when it does not exist; its commands go to the main
// window's bus and its help to the main window's help.
class tHauptfenster;
tBedingungsfenster& IfbedingungsfensterHolen(tHauptfenster& hauptfenster);

}  // namespace km
