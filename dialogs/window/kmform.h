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

#include "base/frontend.h"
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
    std::string Bilddatei;  // the loaded picture's file as found on disk (UTF-8)
    std::int32_t EntfernteElemente = 0;
    // The picture file a BITMAP element placed next shows (its name as the file holds it).
    std::string LetzteBilddatei;

    // Mode and identity.
    bool Editiermodus = false;          // elements wired for designing (element_behaviour.h)
    bool Testwerte = false;             // the elements show what a test run computed and the user typed
    std::int32_t Registerplatz = 0;     // slot in the dialog registry; 0 for none (a test form)
    tHandle OeffnenderEditor = 0;       // host window of the editor that opened the dialog; 0 none
    std::int32_t Editorwert = 0;        // what that editor stores with the dialog
    std::int32_t Buchungsjahr = 0;      // the year date fields complete to
    std::string Skriptname;             // script of the last script button

    // Outcome of the current showing, read by the opening editor after the window has
    // closed and by the registry. A fresh showing starts from the state of a new
    // window, so a dialog reopened after "+nächster" and closed by its close box
    // transfers nothing.
    kmpTyp LetzterKnopf = kmpTyp::kmp_no;  // type of the last clicked button
    bool Vollstaendig = false;              // a transfer button accepted the data
    bool Geschlossen = true;                // closed by anything but "+ähnlicher"
    // Clears button and complete flag; at every showing, and once the editor has read
    // them. The close flag stays for the next opening, which keeps the values after
    // "+ähnlicher".
    void AusgangZuruecksetzen();

    bool ThreadFortsetzen = false;  // shown for a processing run that waits for code 32
    std::int32_t Elementzaehler = -1;  // a script's walk over the elements (the registry)
    std::string Pflichtmeldung;     // failed comparisons of the last mandatory check

    // Guards.
    bool AenderungLaeuft = false;       // a change handler runs; nested changes do nothing
    bool DefinitionenAnzeigen = false;  // the elements show their definitions
    bool AnzeigeLaeuft() const { return aktualisiert_; }

    // Account suggestions under a KONTO element while the user types a number.
    tListBox* Vorschlagsliste = nullptr;
    std::int32_t VorschlagElement = -1;  // the element the list serves
    void VorschlaegeZeigen(std::size_t element, const std::vector<std::string>& eintraege);
    void VorschlaegeVerbergen();
    // The digits typed into a KONTO element (by index) whose one matching entry the box
    // now shows in full; -1 when none. Keys typed on are added to these digits.
    std::int32_t GetipptElement = -1;
    std::string Getippt;

    // Selection of the design surface: element controls in the order they were
    // selected, the dialog editor's element list (when attached), the one element
    // selected alone (none when several are).
    std::vector<tSteuerelement*> Auswahl;
    tListBox* Elementliste = nullptr;
    tSteuerelement* EinzelAuswahl = nullptr;
    bool ListeAktualisieren = false;  // the element list is being changed from here
    // Removes the selected elements, the last selected first.
    void MarkierteElementeEntfernen();
    // The element list's selection became the window's selection; the owner (the
    // dialog editor) gets window message 1027 with code 0 to show the element.
    void ElementeAusListeMarkieren();

    // Elements other than labels, frames and bevels are reached by Tab.
    static bool NimmtFokus(kmpTyp typ);

    void SetupComponent() override;
    void SetupShow() override;
    void ScrollbarBewegt(tScrollBar& sender, std::int32_t code, std::int32_t& position) override;
    // A new size keeps every element where it is on screen: a window that scrolls over
    // its page moves the page's offset, one that does not moves the elements' bottom
    // distances, so what the file and the design surface hold stays what is shown.
    void GroesseGeaendert() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    // Escape closes an open suggestion list first; else it clicks the window's "verwerfen"
    // or "schließen" button, and without one it closes the window as its close box does.
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;

    // Takes the window's present place and size into the document's window record
    // (bottom measured above the screen's bottom), as the file is to hold them.
    void FensterlageUebernehmen();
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
    // The user chose a background picture (its name as the file will hold it): it is
    // shown at the lower left, its top offset and the scroll ranges are computed, and it
    // becomes the document's picture. The elements stay where they are on screen.
    bool HintergrundbildEinsetzen(const std::string& datei);
    // Takes the picture away, from the window and the document; the elements stay where
    // they are on screen.
    void HintergrundbildEntfernen();
    // Paint hook: the window's background, then the picture stretched over its shown
    // rectangle, whose y is measured from the client bottom.
    void HintergrundbildZeichnen(const tRechteck& bereich);
    // The picture's shown rectangle in client pixels; empty without a picture.
    tRechteck Hintergrundbildrechteck() const;
    void Neuzeichnen(const tRechteck& bereich) override;

    void BildlaufleistenEinrichten();
    void BildlaufbereichSetzen(bool zuruecksetzen);
    void BildlaufpositionLesen();
    void BildlaufAnpassen();
    void ElementePositionieren();
    std::int32_t Seitenhoehe() const;
    std::int32_t Seitenbreite() const;

    // Escape in a running dialog clicks its discard or close button, as a click does.
    static bool IstAbbruchknopf(kmpTyp typ) {
        return typ == kmpTyp::kmpButtonVerw || typ == kmpTyp::kmpButtonSchliessen;
    }
    void ErstesElementFokussieren();
    // Each element's focus mark from its control: the field being typed in keeps what is
    // typed, and a circle of definitions through it is broken there.
    void FokusUebernehmen();
    // Shows the document in the controls.
    void AnzeigeAktualisieren();
    // Makes the controls of the elements read into the document since (a paste, an undo
    // step), loads a background picture read in meanwhile, and shows every element.
    void NeueElementeAnzeigen();

  protected:
    // A dialog is only moved onto the screen, never shrunk: its elements keep their
    // distance from the client area's bottom edge, and a smaller window would move them
    // in the dialog file and in the print. A form that scrolls over its page may be.
    bool AufDenSchirmVerkleinern() const override { return Scrollbars == 3; }

  private:
    tSteuerelement* ControlErzeugen(tDialogelement& e);
    // Shows the document's picture; false without one, or when its file is missing.
    bool DokumentbildLaden();
    // Moves every element's stored place by the change of the scroll offsets, so that
    // it stays where it is on screen.
    void ElementeAufSchirmHalten(std::int32_t altH, std::int32_t altV);
    void ControlAnzeigen(std::size_t i);
    bool aktualisiert_ = false;  // the window fills its controls; their events do nothing
};

}  // namespace km
