// The editor's side of the firm's own booking dialogs: a dialog opened on an empty line
// of a booking file, the editor kept read-only while it is open, and the lines its
// template makes inserted there when it closes, with the loop for a next or similar
// booking. Also the table of the editor window's message 1028.
//
// The dialog line is tracked as its number and its text, as for the booking-record
// dialog: the editor is read-only and its reloads wait while the dialog is open, and a
// transfer writes only into the line it was opened on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace km {

class tKalmorenEditor;
class KMForm;

// Codes of the editor window's message 1028.
inline constexpr std::int32_t BuchungsdialogAnfangCode = 16;
inline constexpr std::int32_t BuchungsdialogBeendetCode = 17;

// One editor's individual booking dialog.
struct tIndividuellerDialog {
    tKalmorenEditor* Editor = nullptr;
    KMForm* Dialog = nullptr;       // the open dialog; null while none is open
    std::int32_t Zeile = 0;         // 1-based dialog line; 0 none
    std::string Zeilentext;         // its text when it became the dialog line
    std::int32_t Index = 0;         // the editor's booking-dialog entry
    bool NurLesenDurchDialog = false;
};
inline std::vector<tIndividuellerDialog> IndividuelleDialoge;

// The dialog file of the editor's booking-dialog entry 1..50: the entry's name when it
// holds a folder, else "Buchungsdialoge/" + name, without the text from a TAB on; empty
// when the entry does not exist.
std::string BuchungsdialogDateiname(const tKalmorenEditor& editor, std::int32_t index);
// The entry (1..50) of a dialog file name, 0 when the editor lists none of that name.
std::int32_t BuchungsdialogIndex(const tKalmorenEditor& editor, const std::string& name);

// Opens the entry's dialog on the cursor line, which must be empty.
void BuchungsdialogStarten(tKalmorenEditor& editor, std::int32_t index);
// Code 16 at the editor: the registry's window of the entry is shown for the editor.
void ManuellerBuchungsdialogSchleifeAnfang(tKalmorenEditor& editor, std::int32_t index);
// Code 17 at the editor: the dialog closed; its template's lines go into the text.
void BuchungsdialogBeendet(tKalmorenEditor& editor);

// An individual booking dialog is open for the editor (its close and reload wait).
bool IndividuellerDialogOffenFuer(const tKalmorenEditor& editor);
// The editor is going away: its dialog lets go of it.
void IndividuellerDialogEditorEntfernt(const tKalmorenEditor& editor);

// The editor window's message 1028 with its code and argument (codes 16, 17, 120 to 123;
// 131 is the menus' own).
void EditorenMessageBearbeiten(tKalmorenEditor& editor, std::intptr_t code, std::intptr_t argument);

}  // namespace km
