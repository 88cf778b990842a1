// The firm's dialog windows in the graphical program: the registry makes its windows
// owned by the main window, posts to it, and asks it for the year; the main window's
// codes 28, 30, 31 and 152 reach the registry's forms, and the editors reach the
// booking dialogs and the list of dialogs scripts activated.
#pragma once

namespace km {

class tHauptfenster;

void DialogeAnbinden(tHauptfenster& fenster);
// Frees every dialog window and disconnects the registry (the main window is going).
void DialogeAbbinden();

}  // namespace km
