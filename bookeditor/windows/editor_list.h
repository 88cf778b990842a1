// The one list of open editor windows and the operations that open a file or bring
// its window forward, act on every window at once and keep editorliste.txt. Every
// editor window of the program is made here, by `AktiviereDatei`.
//
// The list is keyed by the editor: an entry lives exactly as long as its window, the
// name it shows is the editor's current name (so "Sichern unter" moves the entry with
// the file), and closing a window removes that editor's entry whatever its name. Every
// name comparison is the whole name with case ignored.
//
// The list reaches a window only through `tListenEditor`; the program fills
// `ListenfensterErzeugen` with the maker of its real windows, tests with fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/settings_record.h"
#include "forms/geometry.h"

namespace km {

// What one open editor window offers the list.
class tListenEditor {
  public:
    virtual ~tListenEditor() = default;

    // ---- Set-up, while `AktiviereDatei` makes the window ----
    // The editor's load operation; false when the file could not be read.
    virtual bool DateiLaden(const std::string& name) = 0;
    // An empty text under that name, not modified.
    virtual void LeerAnlegen(const std::string& name) = 0;
    // The template's text under the requested name, counted as modified; false when
    // the template could not be read.
    virtual bool VorlageLaden(const std::string& vorlage, const std::string& name) = 0;
    // The whole text, marked and deleted, gives way to the template's; undoable, counted
    // as modified, and the window keeps its file. False, the text untouched, when the
    // template cannot be read.
    virtual bool VorlageUebernehmen(const std::string& vorlage) = 0;
    virtual void NurLesenSetzen(bool nurLesen) = 0;
    virtual void EditortypSetzen(std::uint8_t typ) = 0;
    // The host window's place and size.
    virtual tRechteck Fensterplatz() const = 0;
    virtual void FensterplatzSetzen(const tRechteck& platz) = 0;
    // The default font of the editor's font table. A new window has no font of its own
    // yet: without one its character cells have no size and it shows no text.
    virtual void StandardschriftAnwenden() = 0;
    // The remembered colours and font (font 0: keep the default font).
    virtual void DarstellungSetzen(std::uint8_t fontnummer, tFarbe text, tFarbe hintergrund) = 0;
    virtual std::uint8_t Fontnummer() const = 0;
    virtual tFarbe Textfarbe() const = 0;
    virtual tFarbe Hintergrundfarbe() const = 0;
    // The lines of the text, for the month placeholders of a booking file made from
    // the template; a changed line is replaced undoably.
    virtual std::vector<std::string> Textzeilen() const = 0;
    virtual void ZeileErsetzen(std::int32_t zeile, const std::string& text) = 0;
    // The first and last line (1-based) of the marked block; false when none is marked.
    virtual bool Blockzeilen(std::int32_t& /*erste*/, std::int32_t& /*letzte*/) const { return false; }

    // ---- The window at work ----
    virtual std::string Dateiname() const = 0;
    virtual std::uint8_t Editortyp() const = 0;
    virtual bool NurLesen() const = 0;
    virtual bool Geaendert() const = 0;
    virtual std::int32_t Cursorzeile() const = 0;
    // The editor's save operation with its rules; false when the file was not written.
    virtual bool Sichern() = 0;
    virtual bool NeuLaden() = 0;
    virtual void NeuZeichnen() = 0;
    virtual void ZeilenzustandErneuern() = 0;
    // The chart was read anew: the window colours its text afresh and is repainted.
    virtual void FaerbungErneuern() = 0;
    virtual void StatusAktualisieren() = 0;
    // Normal window state, shown, in front with the focus.
    virtual void NachVorneBringen() = 0;
    // Cursor to column 1 of that line (1-based).
    virtual void ZeileAnsteuern(std::int32_t zeile) = 0;
    // The close with the editor's own query; false when the window stayed open. A
    // window that closes calls `DateilisteEintragEntfernen` for itself.
    virtual bool Schliessen() = 0;
    // The editor has written an automatic backup at least once.
    virtual bool SicherungGeschrieben() const = 0;
    // The window was brought forward by `AktiviereDatei` (its name is known now).
    virtual void Aktiviert() {}
    // The text is held in the DOS code page.
    virtual bool DosText() const { return false; }
};

// What a caller of `AktiviereDatei` asks for.
struct tDateiauftrag {
    std::string Dateiname;
    std::int32_t Zeile = 0;          // 0: leave the cursor
    std::uint8_t Editortyp = 11;
    std::uint8_t Programm = 1;       // 0 becomes 1
    std::uint8_t Unterart = 1;       // type 10 only
    bool WindowsCodepage = false;    // keep the Windows code page
    bool NurLesen = false;
    bool Markup = false;             // set by AktiviereDatei
};

// Makes a host window with its editor for a new entry (not yet placed, nothing loaded).
inline std::function<tListenEditor*(const tDateiauftrag&)> ListenfensterErzeugen;

struct tDateilisteEintrag {
    tListenEditor* Editor = nullptr;
    bool Eingabedatei = false;  // type below 10: a file the run reads
};

// The unit's state: the list in opening order and what is kept beside it.
struct tEditorlistenstand {
    std::vector<tDateilisteEintrag> Dateiliste;
    tListenEditor* AktuellerEditor = nullptr;
    std::int32_t KontoNachLauf = 0;         // account to show after the run (code 11)
    bool EingabedateienGeaendert = false;   // since the last run
    std::int32_t Kaskade = 0;               // windows placed without remembered settings
    std::string Kontenplanvorlage;          // applied once to the next chart window
    std::uint8_t NeuerEditortyp = 0;        // type of the window being made
    bool SitzungsendeLaeuft = false;        // the close of the program closes all editors
    bool OhneFrageSchliessen = false;       // while AlleEditorenSchliessen discards the changes
};
inline tEditorlistenstand Editorliste;

// Program start: empty list, counters 0.
void EditorlisteInitialisieren();

// The main window's services the list calls; empty entries do nothing.
struct tEditorlistenHauptfenster {
    std::function<void(std::int64_t code, std::int64_t argument)> Posten;
    std::function<bool()> JobLaeuft;
    std::function<void()> KontenplanGeaendert;      // type 1 saved
    std::function<void(const std::string&)> TaxonomiedateiMerken;  // type 16 saved
    std::function<void()> FensterlisteErneuern;      // a window closed
};
inline tEditorlistenHauptfenster EditorlistenHauptfenster;

// Opens the file in a new window or brings its open window forward; false when a
// missing file could not be created from its template or a type 11 file was not made.
bool AktiviereDatei(const std::string& dateiname, std::int32_t zeile, std::uint8_t editortyp,
                    std::uint8_t programm, std::uint8_t unterart = 1, bool windowsCodepage = false,
                    bool nurLesen = false);
// The load of a new window with the fallbacks for a missing file.
bool EditordateiLaden(tListenEditor& editor, const tDateiauftrag& auftrag);
// Fills the month placeholders of a booking file made from the template.
void VorlagenzeitraumEinsetzen(tListenEditor& editor, const std::string& name);

tListenEditor* EditorZuDateiSuchen(const std::string& dateiname);
// Closes every window in list order; false at the first that stays open. With
// `sitzungsende` the closed windows are remembered for the next start. With
// `ohneFrage` the user has declined to save any text: the windows close unsaved and
// none asks about its changes.
bool AlleEditorenSchliessen(bool sitzungsende = false, bool ohneFrage = false);
// Saves every modified editor; the names of those that could not be saved.
std::vector<std::string> AlleEditorenSichern();
bool EditorenGeaendert();
// Saves the modified input files (type below 10); the names that could not be saved.
std::vector<std::string> EingabedateienSichern();
void AusgabedateienNeuLaden();
void EditorenNeuZeichnen(std::uint8_t editortyp);
void EditorenZeilenzustandErneuern(std::uint8_t editortyp);
// After a run that read the chart: every window colours its text with it.
void EditorenFaerbungErneuern();
// The window of that editor closed: its entry goes, editorliste.txt is rewritten.
void DateilisteEintragEntfernen(tListenEditor* editor);
// Rewrites editorliste.txt; false (with an error line) when it could not be written.
bool EditorlisteSchreiben();

// The rules after an editor saved or reloaded its file.
void NachDemSichern(const std::string& dateiname, std::uint8_t editortyp);

// Jumps to where the last run wrote the account (index 1..).
void KontoInAusgabedateiZeigen(std::int32_t konto);
// The n-th (1-based) entry of the output-file list of the last run; null when none.
const std::string* AusgabemenuEintrag(const std::vector<std::string>& liste, std::int32_t n);
// The 1-based position of an entry of that list; 0 when it is none of them.
std::int32_t AusgabemenuPosition(const std::vector<std::string>& liste, const std::string* eintrag);

// Puts the file's bytes on the clipboard as "text/richtext".
void DateiInZwischenablageKopieren(const std::string& dateiname);

}  // namespace km
