// The per-user ini file "kalmoren.ini" and the user-data directory. The program
// directory ships with a sample firm and is often shared and read-only; while the
// firm directory is the program directory, relative file names are redirected into a
// directory of the user's (for writing always, for reading only when the copy exists
// there). kalmoren.ini remembers that directory per program directory.
//
// kalmoren.ini is used on the GUI thread only: a call from another thread is carried
// out there through a synchronised call, and a job may instead take the directory as
// a value when it starts (NutzerdatenverzeichnisLesen) and map with it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/settings/ini_file.h"

namespace km {

class tFormular;
class tMemo;

// The program directory with its trailing '/'. Tests point it elsewhere; the program
// keeps the directory of its binary.
inline std::function<std::string()> ProgrammverzeichnisLiefern;

// The directory chooser the main window offers (title internal text; the chosen,
// existing directory in internal text): false when the user cancelled. Without a
// chooser nothing can be chosen, which counts as cancelled.
inline std::function<bool(const std::string& titel, std::string& verzeichnis)> VerzeichnisAuswaehlen;

// The main window for the window operations below, and whether it is in its compact
// stay-on-top mode; the main window sets both.
inline tFormular* Hauptformular = nullptr;
inline bool HauptformularKompakt = false;

// Full name of kalmoren.ini: the per-user data directory + "kalmoren.ini".
std::string KalmorenIniName();
// Opens the one ini object on kalmoren.ini (again, when one is open).
void KalmorenIniInit();
// The open ini object, or null before KalmorenIniInit.
TIniFile2* KalmorenIni();
// Closes it (end of the program; tests).
void KalmorenIniFreigeben();

// "DatenVerzVonProgVerz_" + the program directory, every character that is no ASCII
// letter or digit replaced by '_'.
std::string NutzerdatenSchluessel(const std::string& programmverzeichnis);

// The name begins with '/'.
bool PfadIstAbsolut(const std::string& name);

// Whether the firm directory is the program directory (the mapping is active).
bool ImProgrammverzeichnis();

// The user-data directory stored for this program directory ("" when none is chosen
// or the mapping is not active).
std::string NutzerdatenverzeichnisLesen();

// The name mapped into the user-data directory: absolute names and every name outside
// the program directory unchanged; for writing the copy in the user-data directory;
// for reading that copy only when it exists.
std::string NutzerdatenpfadBilden(const std::string& name, bool zumSchreiben);
// A full name below the program directory relative to it, any other name unchanged.
// Editors hold their files by full names; a name made relative so can be mapped.
std::string ProgrammverzeichnisRelativ(const std::string& name);
// The same mapping with a directory taken before (a job's value): "" maps nothing.
std::string NutzerdatenpfadBilden(const std::string& name, bool zumSchreiben, const std::string& verzeichnis);

// Makes sure that a user-data directory is chosen and exists while the mapping is
// active: asks for one when none is stored, creates the missing directories of its
// path (one line per directory made). False when the user cancelled or a directory
// could not be made (with a line naming it).
bool NutzerdatenverzeichnisEinrichten();

// The auto-backup directory (setting AutoBackupVerzeichnis, placeholders replaced),
// ending in '/'.
std::string AutobackupVerzeichnisErmitteln();
// The list of open editor files: auto-backup directory + "editorliste.txt".
std::string EditorlisteDateiname();

// Appends internal text to the memo without starting a new line; a text ending in a
// line feed ends the last line.
void MemoAnhaengen(tMemo& memo, const std::string& text);

// While the main window is in its compact mode, a window that would lie under it is
// moved to just below it.
void UnterHauptfensterVerschieben(tFormular& fenster);

}  // namespace km
