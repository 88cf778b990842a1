// The window of one user dialog: a booking dialog or a form. It holds the dialog
// document (dialog_document.h) and one control per element, made through the layer's
// factories and kept in an explicit list in the document's order (never the toolkit's
// child list). Controls show what the document holds; a user change goes into the
// document, the dependent elements are computed again and shown. The two scroll bars
// come first among the window's components, as the script interface expects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/dlgfile/dialog_document.h"
#include "forms/controls.h"
#include "forms/geometry.h"

namespace km {

inline constexpr std::int32_t BildlaufKleinerSchritt = 25;
inline constexpr std::int32_t BildlaufGrosserSchritt = 250;
inline constexpr std::int32_t NeueKnopfbreite = 70;

// Width and height in pixels of a PNG or BMP file; 0, 0 for anything else.
tPunkt BildgroesseLesen(const std::string& utf8Datei);

class KMForm : public tVuvurScrollForm {
  public:
    explicit KMForm(tKomponente* besitzer);
    ~KMForm() override;

    tDialogdokument Dokument;
    // The element controls, index for index with Dokument.Elemente.
    std::vector<tSteuerelement*> Elementcontrols;

    // Scrolling over the virtual page.
    std::int32_t HorizontalerVersatz = 0;
    std::int32_t VertikalePosition = 0;
    std::int32_t VertikalerVersatz = 0;  // measured from the bottom
    std::int32_t LetzteClientHoehe = 0;
    // Page metrics: print dots per inch, and screen pixels per print dot.
    std::int32_t Druckaufloesung = 300;
    double Massstab = 96.0 / 300;
    // The background picture as shown: size and position (y above the client bottom).
    std::int32_t BildBreite = 0, BildHoehe = 0, BildX = 0, BildY = 0;
    std::int32_t BildPixelBreite = 0, BildPixelHoehe = 0;
    bool BildGeladen = false;
    std::int32_t EntfernteElemente = 0;
    std::int32_t LetzterKnopftyp = 0;

    void SetupComponent() override;
    void SetupShow() override;
    void ScrollbarBewegt(tScrollBar& sender, std::int32_t code, std::int32_t& position) override;

    // Reads the dialog file; with `erzeugen` the window is rebuilt from it, else the
    // existing elements are set up again. Computes and shows every element.
    bool DialogLaden(const std::string& name, bool erzeugen);
    // The element control of a document element (by index), or null.
    tSteuerelement* ElementControl(std::size_t i) const;

    void ElementEinrichten(std::size_t i);
    // Gives a control just placed on the design surface its record and defaults.
    std::size_t NeuesElementAnlegen(kmpTyp typ, std::int32_t links, std::int32_t unten, std::int32_t breite,
                                    std::int32_t hoehe);
    void ElementEntfernen(std::size_t i);
    void AlleElementeEntfernen();

    // Loads the picture (pixels are print dots at 300 per inch); false when the file
    // does not exist.
    bool HintergrundbildLaden(const std::string& datei);
    void HintergrundbildEntfernen();

    void BildlaufleistenEinrichten();
    void BildlaufbereichSetzen(bool zuruecksetzen);
    void BildlaufpositionLesen();
    void BildlaufAnpassen();
    void ElementePositionieren();
    std::int32_t Seitenhoehe() const;
    std::int32_t Seitenbreite() const;

    void ErstesElementFokussieren();
    // Shows the document in the controls.
    void AnzeigeAktualisieren();
    // Makes the controls of the elements read into the document since (a paste, an undo
    // step), loads a background picture read in meanwhile, and shows every element.
    void NeueElementeAnzeigen();
    void NichtsTun() {}

    // ---- Registry, script interface and booking loop (dialog_registry.h) ----
    std::int32_t Registerplatz = 0;    // slot 1..50 in its kind's table; 0 outside
    std::int32_t Elementzaehler = -1;  // a script's iterator over the children
    bool ThreadFortsetzen = false;     // closing lets a waiting processing run go on
    std::int32_t Buchungsjahr = 0;
    tHandle Editorfenster = 0;         // the opening editor's window (1028 code 17 on close)
    std::int32_t Dialogindex = 0;      // that editor's booking-dialog entry
    bool Geschlossen = true;           // closed since it was last shown
    std::string Skriptname;            // the script its script button runs (code 152)
    // ---- Outcome of one showing: set by the element behaviour, read by the editor ----
    kmpTyp LetzterKnopf = kmpTyp::kmp_no;  // the button that ended it
    bool Vollstaendig = false;             // the mandatory fields were complete
    bool SollSchliessen = false;           // the button asked the window to close
    // Cleared at every showing and once the editor has read them, so a later close by
    // the window's box never repeats an earlier transfer.
    void ErgebnisZuruecksetzen() {
        LetzterKnopf = kmpTyp::kmp_no;
        Vollstaendig = false;
        SollSchliessen = false;
    }

  private:
    tSteuerelement* ControlErzeugen(tDialogelement& e);
    void ControlAnzeigen(std::size_t i);
    void ElementGeaendert(tSteuerelement& c);
    std::int32_t Index(const tSteuerelement& c) const;
    bool aktualisiert_ = false;  // the window fills its controls; their events do nothing
};

}  // namespace km
