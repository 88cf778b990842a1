// Copying, pasting and undoing the elements of a dialog window. Both rest on the
// element line of the dialog file: the clipboard carries the selected elements as
// dialog-file lines, and an undo snapshot is the whole window as dialog-file lines (the
// background picture included, so undo never drops a form's picture) followed by a
// line naming the selected elements. Everything here works on the dialog document and
// a small per-window state; the window (or a test) fills the hooks that remove and show
// its controls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dlgfile/dialog_document.h"
#include "forms/services.h"

namespace km {

// The program's private clipboard format for dialog elements.
inline constexpr std::string_view KomponentenformatName = "cf_Kalmoren_Components";
inline tZwischenablageformat CF_KALMOREN_COMPONENTS = 0;
// Announces the format to the clipboard (once at start-up; again is harmless).
void KomponentenformatRegistrieren();

inline constexpr std::string_view Markierungskennung = "!Markiert_sind;";
// Names a selection line carries: the dialog file's 30 fields less the keyword.
inline constexpr std::size_t MarkierungsnamenMax = 29;
inline constexpr std::size_t BlockzeileMax = 255;

// The snapshots of one window, oldest first; Aktuell indexes the current one (-1: none).
struct tSchnappschussliste {
    std::vector<std::string> Knoten;
    std::int32_t Aktuell = -1;
};

// What the clipboard and undo need of one dialog window.
struct tElementfenster {
    explicit tElementfenster(tDialogdokument& dokument) : Dokument(dokument) {}
    tDialogdokument& Dokument;
    tSchnappschussliste Schnappschuesse;
    // The dialog differs from its file; while held, callers cannot change it.
    bool Geaendert = false;
    bool GeaendertHalten = false;
    // A change is under way; its snapshot is taken before the next mouse-down or undo.
    bool SchnappschussAusstehend = false;
    // Elements are being removed: no snapshots meanwhile.
    bool Neuaufbau = false;
    std::int32_t Einfuegezaehler = 0;
    // Names of the selected elements in the order they were selected.
    std::vector<std::string> Markierungsfolge;
    // A window that keeps a selection of its own (the design surface) reports it here,
    // as element indices in the order it was made, and takes the selection a paste or
    // a snapshot brings. The elements' own marks then stay what they are at run time,
    // the marks of missing mandatory fields.
    std::function<std::vector<std::size_t>()> AuswahlLesen;
    std::function<void(const std::vector<std::size_t>&)> AuswahlSetzen;

    // Removes every element and the background picture (window and document); without
    // it only the document is emptied.
    std::function<void()> AlleElementeEntfernen;
    // Shows the definitions of all elements (after a paste or a rebuild).
    std::function<void()> AlleCaptionsSetzen;
    // The selection has changed as a whole.
    std::function<void()> MarkierungAbgeschlossen;
    // The diagnostic beep with its code (3 at the oldest state, 4 at the newest).
    std::function<void(std::int32_t)> Diagnoseton;
};

// Selection.
void ElementMarkieren(tElementfenster& f, tDialogelement& e);
void MarkierungAufheben(tElementfenster& f);
// The selected elements, in the order of the selection.
std::vector<tDialogelement*> MarkierteElemente(tElementfenster& f);

// "!Markiert_sind;" and each selected name followed by ';' (at most 29 names, and never
// past 255 characters); empty when nothing is selected.
std::string MarkierungszeileBilden(tElementfenster& f);
// True when the line is a selection line; then the named elements (fields 2 to 30,
// ignoring case) become the selection.
bool MarkierungszeileLesen(tElementfenster& f, std::string_view zeile);

// A line block: every line followed by CR LF, one zero byte at the end.
std::string ZeilenblockBilden(const std::vector<std::string>& zeilen);
// The lines of a block (split at LF, the final CR LF of each line and the zero removed).
std::vector<std::string> ZeilenblockZerlegen(std::string_view block);

// The selected elements to the clipboard, under the private format and as plain text.
// Nothing happens when nothing is selected; an element line that would pass 255
// characters refuses the copy with a message and leaves the clipboard as it was.
void ElementeKopieren(tElementfenster& f);
// Elements of the private format from the clipboard into the window, each under a fresh
// name and 10 pixels further right and down per paste since the last copy.
void ElementeEinfuegen(tElementfenster& f);

struct tSchnappschuss {
    std::string Block;  // empty: no snapshot (no element and no picture, or refused)
    std::size_t Laenge = 0;
    std::string Fehler;  // why an element could not be written
};
tSchnappschuss SchnappschussErstellen(tElementfenster& f);
void SchnappschussAnhaengen(tElementfenster& f);
void SchnappschussMerken(tElementfenster& f, bool geaendert);
void AusstehendenSchnappschussMerken(tElementfenster& f);
void Rueckgaengig(tElementfenster& f);
void Wiederherstellen(tElementfenster& f);
void SchnappschussEinlesen(tElementfenster& f, std::string_view block);
// Frees every snapshot after `knoten`, or all of them for -1 (only on a designer surface).
void SchnappschuesseFreigeben(tElementfenster& f, std::int32_t knoten);

}  // namespace km
