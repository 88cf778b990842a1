// What the elements of a dialog window do while the user works with them: the
// buttons (transfer, next, similar, discard, close, account chooser, depreciation
// table, clipboard, script, print), the mandatory-field check with its colour marks,
// the handlers of edit fields, combo boxes, radio groups and check boxes, the switch
// of a designer window between edit and test mode, and the closing protocol towards
// the opening editor and a waiting processing run.
//
// The checks and the account matching work on the dialog document, so they are tested
// without a window; the handlers apply them to the window's controls. Everything runs
// on the GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dlgfile/dialog_document.h"

namespace km {

class KMForm;
class tSteuerelement;

// An element the mandatory check found missing, and an edit field with input that does
// not read.
inline constexpr tFarbe PflichtmarkeFarbe = 0xFFA0A0;
inline constexpr tFarbe FehlerfarbeUngueltig = 0xCCD7FF;
// The mandatory message collects the captions of failed comparisons while it stays
// below this length.
inline constexpr std::size_t PflichtmeldungGrenze = 250;

// Beep codes of the diagnostic beep.
inline constexpr std::int32_t PiepNameFehlt = 2;
inline constexpr std::int32_t PiepNichtsRueckgaengig = 3;
inline constexpr std::int32_t PiepNichtsWiederholen = 4;

// The designer window whose script button was pressed in test mode; the main window
// runs its script when it gets code 152 with slot 0. Null otherwise.
inline KMForm* AktuellesTestformular = nullptr;

// What a dialog button needs from the libraries above dialogs/: printing a form
// without registry slot and the printer set-up of form printing. The program fills
// them; unset, the button does nothing.
struct tDialogknopfHaken {
    std::function<void(KMForm&)> FormularDrucken;
    std::function<void(KMForm&)> DruckerEinrichten;
    // Commands to the main window; unset: posted to the front end's main window.
    std::function<void(std::int32_t code, std::int32_t argument)> HauptfensterPosten;
};
inline tDialogknopfHaken DialogknopfHaken;

// --- pure parts, on the document ---

// At least 4 characters and, in capitals, ending with ".SKT" or ".SMA".
bool IstSkriptdatei(std::string_view name);
// The script a script button starts, from its definition after substitution: part 2
// (the whole text when part 2 is empty), ".skt" appended when it names neither a
// ".SKT" nor a ".SMA" file.
std::string SkriptnameAusDefinition(const std::string& definition);

// Marks every mandatory element that is not filled (colour kept in FarbeVorMarke) and
// collects the captions of failed comparisons in `meldung`. True when all are filled.
bool PflichtfelderPruefen(tDialogdokument& d, std::string& meldung);
void PflichtmarkenEntfernen(tDialogdokument& d);
// Shows the element's input as valid or not; an empty caption is always valid.
void FehlerfarbeSetzen(tDialogelement& e, bool gueltig);

// What typing into an account choice gives.
struct tKontoeingabe {
    bool Exakt = false;           // the text ended with a blank
    std::string Text;             // the typed text without that blank
    std::int32_t Konto = 0;       // the account the text names, 0 none
    bool VorschlaegeZeigen = false;
    std::vector<std::int32_t> Vorschlaege;  // entries offered (indices of the element's entries)
    std::int32_t Auswahl = -1;    // the entry to select, -1 none
};
// The account number an entry stands for: the entry without a leading letter and
// blank, up to the next blank.
std::string EintragKontonummer(const std::string& eintrag);
tKontoeingabe KontoeingabeAuswerten(const tDialogelement& e, std::string text);

// --- the window ---

void ElementButtonClick(KMForm& f, tSteuerelement& knopf);
bool PflichtfelderPruefen(KMForm& f);
void PflichtmarkenEntfernen(KMForm& f);

void GeneralOnChange(KMForm& f, tSteuerelement& feld);
void ComboboxOnSelect(KMForm& f, tSteuerelement& box);
void ComboboxOnChange(KMForm& f, tSteuerelement& box);
void VorschlaglisteOnClick(KMForm& f);
void AuswahlOnClick(KMForm& f, tSteuerelement& auswahl);

// Edit mode: the elements take no input and show their definitions; test mode: they
// run and show their values.
void EditiermodusSetzen(KMForm& f, bool editieren);
void EntwurfsverhaltenSetzen(KMForm& f, std::size_t element);
void LaufzeitverhaltenSetzen(KMForm& f, std::size_t element);
void EntwurfsverhaltenSetzen(KMForm& f);
void LaufzeitverhaltenSetzen(KMForm& f);
bool IstEditiermodus(const KMForm& f);

// The window's closing protocol once closing is allowed: the opening editor gets code
// 17, a waiting run its lamp colour and code 32.
void CloseQuery(KMForm& f);

void PieptonMitCode(std::int32_t frequenz, std::int32_t dauer, std::int32_t code);

}  // namespace km
