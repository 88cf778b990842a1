// The editor's side of the booking-record dialog: which line of a booking file the
// dialog edits, how that line is split into the dialog's fields and which columns the
// composed line keeps, the editor's protection while the dialog is open (read-only,
// closing refused, a reload of the file waiting), and how the composed line comes back
// into the text, with the loop for a next booking.
//
// The dialog line is kept as its number and its text, never as a reference into the
// line store: a reload could free that line while the dialog is open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "bookeditor/record/booking_record.h"

namespace km {

class tKalmorenEditor;

// The fields of a booking line as the dialog is loaded with them.
struct tBuchungszeilenfelder {
    std::string Beleg, Datum, Text, Kennbuchstaben, Betrag;
    std::int32_t Soll = 0, Haben = 0;
};

// Cuts a "//" comment, with the blanks before it, off the line and returns it; a line of
// blanks becomes empty.
std::string KommentarAbtrennen(std::string& zeile);
// The columns of a layout line (voucher, date, text, last ':', length); false for a line
// shorter than 16 characters, which gives no layout.
bool LayoutspaltenErmitteln(const std::string& layout, tSpalten& spalten);
// Splits a booking line (without its comment) into the dialog's fields.
tBuchungszeilenfelder BuchungszeileZerlegen(const std::string& zeile);

// The open dialog's hold on its editor.
struct tBuchungsdialogsitzung {
    tKalmorenEditor* Editor = nullptr;  // the editor whose line the dialog edits
    std::int32_t Zeile = 0;             // 1-based dialog line
    std::string Zeilentext;             // its text when the dialog was opened
    std::int32_t Spalte = 1;            // the cursor returns there after a transfer
    std::string Kommentar;              // cut off the line, put back after it
    std::string Layoutzeile;            // kept between openings
    bool NurLesenDurchDialog = false;
};
inline tBuchungsdialogsitzung Buchungsdialogsitzung;

// The one dialog presenter, made on first use.
tBuchungssatzDialog& Buchungsdialog();
// Shows the dialog window in its normal state with the focus (the form connects it).
inline std::function<void()> BuchungsdialogfensterZeigen;
// Main-window command codes of the dialog.
inline constexpr std::int32_t BuchungsdialogSchleifeAnfangCode = 16;
inline constexpr std::int32_t BuchungssatzUebernehmenCode = 17;

// Opens the dialog on a line of the editor (1-based).
void BuchungssatzDialogOeffnen(tKalmorenEditor& editor, std::int32_t zeile, std::int32_t spalte = 1);
// Code 16: the editor becomes read-only and the dialog is shown.
void BuchungsdialogSchleifeAnfang();
// Code 17: the composed line goes into the text, and the dialog reopens for a next one.
void BuchungssatzUebernehmen();
// The dialog edits a line of this editor.
bool BuchungsdialogOffenFuer(const tKalmorenEditor& editor);
// The editor is going away: the dialog lets go of it.
void BuchungsdialogEditorEntfernt(const tKalmorenEditor& editor);

}  // namespace km
