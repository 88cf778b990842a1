// The window "Drucken": margins, header and footer, a font per text part, copies, line
// pitch, lines kept together, page range, colour, block only and the printer, for the
// text of one editor window. The settings live in the editor library's print record
// (`Druck.Druckeinstellungen`, section "Pr" of the settings file); the page range in
// `Druck.VonSeite` and `Druck.BisSeite`. "drucken starten" posts code 5 to the main
// window, whose handler prints the editor the dialog was last opened from.
//
// The dialog holds that editor by a guarded reference: an editor that is destroyed
// tells the dialog (DruckdialogEditorEntfernt), so neither the close nor a code 5 still
// waiting in the queue reaches a freed editor.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/printer.h"

namespace km {

class tKalmorenEditor;

inline constexpr std::int32_t DruckdialogHilfethema = 92;
// The saved placement of the dialog (Formpos12).
inline constexpr std::int32_t DruckdialogFormpos = 12;


// The up-down beside a number field: a position kept inside its range. The layer has
// no spin control; the field shows the position and takes typed numbers.
struct tAufAb {
    std::int32_t Min = 0;
    std::int32_t Max = 100;
    std::int32_t Position = 0;
    void PositionSetzen(std::int32_t p) { Position = std::clamp(p, Min, Max); }
};

// What a number field's text gives its up-down: a whole number, taken into 0..255 (an
// 8-bit value); none for anything else.
bool Achtbitzahl(const std::string& utf8, std::int32_t& wert);

class TDruckDial : public tVuvurForm {
  public:
    explicit TDruckDial(tKomponente* besitzer);
    ~TDruckDial() override;

    // Number fields and their up-downs: 1-4 margins, 5 copies, 6 line pitch, 7 lines
    // kept together; 12 with SchriftgroesseZaehler the font size.
    tEdit* ObererRandFeld = nullptr;
    tEdit* UntererRandFeld = nullptr;
    tEdit* LinkerRandFeld = nullptr;
    tEdit* RechterRandFeld = nullptr;
    tEdit* KopienFeld = nullptr;
    tEdit* ZeilenschaltungFeld = nullptr;
    tEdit* ZusammenhangFeld = nullptr;
    tEdit* KopfzeileFeld = nullptr;   // "Kopfzeile"
    tEdit* FusszeileFeld = nullptr;   // "Fußzeile"
    tEdit* VonSeiteFeld = nullptr;  // "von"
    tEdit* BisSeiteFeld = nullptr;  // "bis"
    tEdit* SchriftgroesseFeld = nullptr;  // font size
    tAufAb ObererRandZaehler{0, 70, 0}, UntererRandZaehler{0, 70, 0}, LinkerRandZaehler{0, 70, 0}, RechterRandZaehler{0, 70, 0};
    tAufAb KopienZaehler{1, 10, 1}, ZeilenschaltungZaehler{3, 16, 8}, ZusammenhangZaehler{1, 20, 5}, SchriftgroesseZaehler{3, 18, 10};
    tComboBox* SchriftFuerWahl = nullptr;  // text part: "Text", "Kopfzeile", "Fußzeile"
    tComboBox* SchriftartWahl = nullptr;  // font
    tCheckBox* SeitenauswahlKaestchen = nullptr;  // "Seitenauswahl"
    tCheckBox* FesteTeilungKaestchen = nullptr;  // "nur feste Teilung"
    tCheckBox* FarbigKaestchen = nullptr;  // "farbiger Ausdruck"
    tCheckBox* NurBlockKaestchen = nullptr;  // "nur markierter Block"
    tButton* DruckerauswahlKnopf = nullptr;      // "Druckerauswahl"
    tButton* DruckenKnopf = nullptr;      // "drucken starten"
    tButton* VerlassenKnopf = nullptr;      // "verlassen"
    tButton* SeitenzahlKnopf = nullptr;      // "Seitenzahl?"
    tButton* HilfeKnopf = nullptr;      // "Hilfe"
    tLabel* SeitenzahlAnzeige = nullptr;        // page count

    // The text part whose font is shown (0-2), and the first-show flag.
    std::int32_t Textteil = 0;
    bool ErstesZeigen = true;

    // The editor to print; null when none was attached or it has been closed.
    tKalmorenEditor* Editor() const { return editor_; }
    // The editor attaches itself before it shows the dialog.
    void EditorAnbinden(tKalmorenEditor& editor);
    void EditorEntfernt(const tKalmorenEditor& editor);

    void DruckDialOnCreate();
    void DruckDialOnSetupShow();
    void DruckDialOnClose();
    void FelderLaden();
    // The controls into the settings; false (the dialog stays open) for page fields that
    // are not numbers and, when the settings are read for printing or counting pages,
    // for a missing printer where the user took no PDF file instead.
    bool FelderLesen(bool zumDrucken = true);
    // No printer: offers printing into a PDF file; true with the file chosen.
    bool PdfAnbieten();
    void RadiobuttonSetzen();
    void RadiobuttonLesen(std::int32_t teil);
    void ResetFonts();
    bool ValidFont(std::int32_t index);
    void TitelzeileAktualisieren();

    void SchriftFuerWahlOnChange();
    void DruckerauswahlKnopfOnClick();
    void DruckenKnopfOnClick();
    void VerlassenKnopfOnClick();
    void SeitenzahlKnopfOnClick();
    void HilfeKnopfOnClick();
    void SchriftgroesseFeldOnChange();

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;

  private:
    void ZahlfeldGeaendert(tEdit& feld, tAufAb& aufab);
    void ZahlfeldZeigen(tEdit& feld, const tAufAb& aufab);
    // The fonts the platform lists, in its order.
    std::vector<std::string> plattformschriften_;
    tKalmorenEditor* editor_ = nullptr;
    bool fuellt_ = false;  // the dialog fills its fields; their change events do nothing
};

// The dialog while it exists (made once, owned by the main window).
inline TDruckDial* DruckDial = nullptr;

// The editor's "Drucken": makes the dialog when needed, attaches the editor and shows it.
void DruckdialogOeffnen(tKalmorenEditor& editor, tKomponente* besitzer);
// Every editor's destructor calls it: the dialog forgets an editor that goes.
void DruckdialogEditorEntfernt(const tKalmorenEditor& editor);

// The print of code 5 on the GUI thread: the attached editor's text, or its marked
// block. False, with the line to log in `meldung`, when there is no editor to print.
bool DruckdialogDrucken(bool nurBlock, std::string& meldung);

// Section "Pr" of the settings file into the record and back. Without a settings file
// nothing is read or written; writing writes only when the file's values differ.
void DruckabschnittLesen();
bool DruckabschnittSchreiben();
// Only the per-printer corrections of the bank-transfer form: read once per program run
// (the first showing of the form needs them, whatever printer is chosen), and written
// back when they differ from the file. Writing does nothing before they were read;
// false after a failed write.
void DruckerkorrekturenLesen();
bool DruckerkorrekturenSchreiben();

}  // namespace km
