// What the bookkeeping editor needs of the rest of the program and cannot reach from its
// library: the window list, the booking-record dialog, the help and the main window's
// commands. The program fills these when it starts; an empty hook does nothing (and
// answers "no"), so the editor works on its own in tests and before the program's
// windows exist.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace km {

class tKalmorenEditor;
class tFormular;

struct tEditorVerbindungen {
    // Opens a file in an editor window or brings its window forward (the window list's
    // AktiviereDatei); the editor of the window, null when nothing was opened.
    std::function<tKalmorenEditor*(const std::string& name, std::int32_t zeile, std::int32_t editortyp,
                                   std::int32_t programm)>
        DateiAktivieren;
    // The document of the editor was saved under a new name: its list entry follows.
    std::function<void(tKalmorenEditor& editor, const std::string& alt, const std::string& neu)> Umbenannt;
    // After a successful save or reload of the editor's file (the list's after-save rules).
    std::function<void(tKalmorenEditor& editor)> NachSpeichern;
    // The booking-record dialog, when it is shown (for any file) ...
    std::function<tFormular*()> Buchungsdialog;
    // ... and whether it edits a line of this editor's file.
    std::function<bool(const tKalmorenEditor& editor)> BuchungsdialogGehoertZu;
    // The host window of the editor that had the focus last.
    std::function<void(tKalmorenEditor& editor)> Fokusfenster;
    // Help: a topic, the start page, the script word at the cursor.
    std::function<void(std::int32_t thema)> Hilfethema;
    std::function<void(const std::string& wort)> Skripthilfe;
    // The booking dialogs that scripts activated (file names).
    std::function<std::vector<std::string>()> Skriptdialoge;
    // The directory of the booking-dialog files ("Buchungsdialoge" of the firm).
    std::function<std::string()> Buchungsdialogverzeichnis;
    // A booking dialog on the cursor line (empty name: the standard booking-record dialog).
    std::function<void(tKalmorenEditor& editor, const std::string& dialog)> BuchungsdialogStarten;
    // The main window's year (four digits), for files outside a year directory.
    std::function<std::int32_t()> AktuellesJahr;
    // The settings allow giving up the write right.
    std::function<bool()> SchreibrechtAbgebenErlaubt;
    // The shared text the main window reads with command 37 (the script to run).
    std::function<void(const std::string& text)> GemeinsamerText;
    // The print dialog bound to the editor.
    std::function<void(tKalmorenEditor& editor)> Druckdialog;
    // The period placeholders of the text filled.
    std::function<void(tKalmorenEditor& editor)> VariablenAusfuehren;
    // The account letters the chart does not use yet.
    std::function<std::string()> FreieKontobuchstaben;
    // The program directory, ending in '/'.
    std::function<std::string()> Programmverzeichnis;
    // The settings book at a page.
    std::function<void(std::int32_t seite)> Einstellungsbuch;
    // A shown settings book gives its fields to the live settings (the bank accounts
    // a transfer is filled from).
    std::function<void()> EinstellungsbuchUebernehmen;
    // Every editor re-wrapped and repainted (after a class colour changed).
    std::function<void()> AlleNeuZeichnen;
};

inline tEditorVerbindungen EditorVerbindungen;

// Posts the code to the main window's command message; false when there is no main
// window to take it.
bool HauptfensterBefehlPosten(std::int32_t code, std::int32_t argument = 0);

}  // namespace km
