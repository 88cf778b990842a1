// The memory of editor windows: every file keeps the window it was last edited in
// (place and size, cursor line, font, colours, editor type) in the 200 entries of the
// settings record, and the windows open at the end of a session are reopened at the
// next start from the settings file's section "restaurieren".
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/settings_record.h"
#include "forms/geometry.h"

namespace km {

class tListenEditor;
class tIniDatei;

// What a closing window leaves to be remembered.
struct tEditorfensterwerte {
    std::string Dateiname;
    std::uint8_t Editortyp = 0;
    bool MitFenster = true;  // false: no host window, its place is not taken
    tRechteck Platz;
    std::int32_t Zeile = 0;
    std::uint8_t Fontnummer = 0;
    tFarbe Textfarbe = clBlack;
    tFarbe Hintergrundfarbe = clWhite;
    bool NurLesen = false;  // a read-only window shows a colour of its own
};

// What an opening window takes.
struct tEditoreinstellungen {
    bool Gefunden = false;
    tRechteck Platz;
    std::uint8_t Fontnummer = 0;  // 0: keep the default font
    tFarbe Textfarbe = clBlack;
    tFarbe Hintergrundfarbe = clWhite;
};

// Entries of one file: the names' parts after the last '/', in capitals, are equal (so
// BUCH.TXT of two years share one entry).
bool EditoreintragGleich(const std::string& a, const std::string& b);

// Remembers the window in the first entry that is free or holds the file; nothing for
// type 17 or when all 200 entries hold other files. `sitzungsende`: the window closes
// because the program ends, and is reopened at the next start.
void EditoreinstellungenSichern(const tEditorfensterwerte& werte, bool sitzungsende);
// The remembered window of the file (the last equal entry; earlier ones are freed),
// else the default place on a screen of that size with the given colours. Text never
// ends up in its background's colour.
tEditoreinstellungen EditoreinstellungenLaden(const std::string& dateiname, tPunkt bildschirm, tFarbe textfarbe,
                                              tFarbe hintergrundfarbe);

// The same on a window of the list.
void EditoreinstellungenSichern(tListenEditor& editor, bool sitzungsende);
// The window is made but its file not yet loaded: the name comes with the call.
bool EditoreinstellungenLaden(tListenEditor& editor, const std::string& dateiname);

// Reopens the windows of section "restaurieren" (at most 12, empty names skipped).
void SitzungWiederherstellen(const tIniDatei& ini);
void SitzungWiederherstellen();

}  // namespace km
