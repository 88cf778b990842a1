// The main window and the editor windows: the window list makes its windows owned by
// the main window and posts its codes there; the main window opens files through the
// list, saves the modified input files before a run, lets the search read open
// editors, reopens the last session and closes the editors when the program ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace km {

class tHauptfenster;

// Connects the list to this main window (its window maker, its services and the
// editors' close steps). Until then the main window only records its requests.
void EditorenAnbinden(tHauptfenster& fenster);
// Disconnects the list and forgets every entry (the main window is going).
void EditorenAbbinden();
bool EditorenAngebunden();

// The main window's way to open a file in an editor window or bring its window
// forward (menus, bus codes, error list, start-up): the window list's AktiviereDatei
// once the list is connected; false when it is not or the file could not be made.
bool HauptfensterAktiviereDatei(const std::string& name, std::int32_t zeile, std::uint8_t editortyp,
                                std::uint8_t programm, bool windowsCodepage = false, bool nurLesen = false);

// Before a run: saves the modified input files; false (with an error line naming each
// file that could not be saved) when the run must not start.
bool EingabedateienVorLaufSichern();

// The lines of the open editor of that file (for the search), with whether they are in
// the DOS code page; none when no editor shows it.
std::optional<std::vector<std::string>> OffeneEditorzeilen(const std::string& name, bool& dosText);

}  // namespace km
