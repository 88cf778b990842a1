// The main window's create-questions for missing input files, connected to the writers.
#pragma once

namespace km {

class tHauptfenster;
struct tStarterumgebung;

// The writers' surroundings in the running program: the chart from the live tables
// (only while no run holds them), the widths from the settings, boxes owned by the window.
tStarterumgebung StarterumgebungBilden(tHauptfenster& fenster);
// Fills the main window's hook for missing input files.
void StarterdateienAnbinden(tHauptfenster& fenster);

}  // namespace km
