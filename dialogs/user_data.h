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
#include <vector>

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

// The one mapping every reader and writer of a firm file goes through. A firm file is
// named relative to the firm directory or by its full name below the program directory
// (editors and windows hold full names); a name already in the user-data directory, and
// every name outside the program directory, comes back unchanged.
//
// For reading: the user's copy when there is one, else the program directory's.
std::string FirmendateiLesename(const std::string& name);
// A file the program directory ships, named relative to it (a template such as
// "BUCHNEU.TXT"), from any firm directory: the user's copy in the user-data directory of
// the program directory where there is one, else the program directory's.
std::string ProgrammdateiLesename(const std::string& relativ);
// A template named by a booking program: in the firm directory, else in the user-data
// directory, else in the program directory, where it ships. An absolute name as it stands.
std::string VorlageLesename(const std::string& vorlage);
// A script the program names by its bare name (menus, the error list) as the run's
// reader finds it: in the year directory before the firm directory. Opening the bare
// name showed an empty new script in the firm directory while the run went on reading
// the year's.
std::string SkriptZumBearbeiten(const std::string& jahr, const std::string& name);
// Whether the firm file can be read (the user's copy or the program directory's).
bool FirmendateiVorhanden(const std::string& name);
// For writing: asks once for the user-data directory (NutzerdatenverzeichnisEinrichten),
// maps the name into it and makes the missing directories of its path. Empty when no
// user-data directory could be had (the user cancelled): nothing may be written then.
std::string FirmendateiSchreibname(const std::string& name);
// For writing without asking (lock files, automatic backups): the name in the chosen
// user-data directory; empty while none is chosen and the name lies in the program
// directory, which stays untouched.
std::string FirmendateiSchreibnameOhneFrage(const std::string& name);
// A full name below the firm directory or the user-data directory relative to it; any
// other name unchanged. A file and the user's copy of it so get one name.
std::string FirmendateiRelativ(const std::string& name);

// One entry of a firm directory as the program sees it.
struct tFirmeneintrag {
    std::string Name;  // internal text
    std::string Pfad;  // where it lies (internal text)
    bool Verzeichnis = false;
};
// The entries of a directory of the firm (relative to the firm directory, "" the firm
// directory itself): the program directory's and, while the mapping is active, those of
// the user-data directory, which stand for the program directory's of the same name.
// Sorted by name.
std::vector<tFirmeneintrag> FirmenverzeichnisLesen(const std::string& verzeichnis);

// The auto-backup directory (setting AutoBackupVerzeichnis, placeholders replaced),
// ending in '/'; below the program directory mapped for writing, empty while no
// user-data directory is chosen there.
std::string AutobackupVerzeichnisErmitteln();
// The list of open editor files: auto-backup directory + "editorliste.txt"; empty when
// that directory is.
std::string EditorlisteDateiname();

// Appends internal text to the memo without starting a new line; a text ending in a
// line feed ends the last line.
void MemoAnhaengen(tMemo& memo, const std::string& text);

// While the main window is in its compact mode, a window that would lie under it is
// moved to just below it.
void UnterHauptfensterVerschieben(tFormular& fenster);

}  // namespace km
