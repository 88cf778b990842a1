// The interaction of the dialog editor's design surface, free of any window: the
// selection and its reference element, the grid, placing new elements, moving,
// resizing, the rubber band, the keys and the arrange commands. It works on the
// dialog document's element records; every position here is in document
// coordinates (left and bottom measured upwards from the bottom of the page, as the
// file stores them), so scrolling changes nothing. The window (TFormEditor) converts
// its mouse points into these coordinates, shows what the state says (markers,
// outlines, band, cursor) and keeps its controls where the records are.
//
// All elements of a dialog lie directly on its window (the file holds no nesting),
// so an element's parent is always the surface.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "dialogs/dlgfile/dialog_document.h"
#include "forms/controls.h"
#include "forms/design_mode.h"

namespace km {

// Options shared by every surface for as long as the program runs.
struct tEntwurfsoptionen {
    std::int32_t GitterBreite = 10;
    std::int32_t GitterHoehe = 10;
    bool AmGitterAusrichten = true;
    bool GitterSichtbar = true;
    // The element type the editor's element menu chose, and the control kind to place
    // for it (none: a click selects instead of placing).
    kmpTyp ElementtypNeu = kmpTyp::kmp_no;
    std::optional<tDialogelementart> ElementklasseNeu;
};
inline tEntwurfsoptionen Entwurfsoptionen;
void EntwurfsoptionenInitialisieren();
// Chooses the type to place next (kmp_no: nothing).
void ElementklasseWaehlen(kmpTyp typ);

// value rounded to the nearest multiple of the grid; a value half-way between two
// multiples goes to the even one (grid 10: 15 -> 20, 25 -> 20). A grid of 0 or less
// leaves the value.
std::int32_t GitterRundenX(std::int32_t wert);
std::int32_t GitterRundenY(std::int32_t wert);
// Per channel 255 when the channel is at most 128, else 0 (clDefault counts as the
// window colour, white).
tFarbe Kontrastfarbe(tFarbe farbe);
// The size a new element of the control kind gets before its record is made.
tPunkt StandardgroesseVon(tDialogelementart art);

enum class tZiehphase : std::int32_t { Leerlauf = 0, Platzieren = 1, Verschieben = 3, Groesse = 4, Gummiband = 5 };

// Handle flags: the edge (or corner, the sum of two) under the mouse.
inline constexpr std::uint8_t GriffRechts = 1, GriffUnten = 2, GriffOben = 4, GriffLinks = 8;

struct tAuswahleintrag {
    std::size_t Element = 0;  // index into the document's elements
    std::int32_t DX = 0, DY = 0;  // element left/bottom minus the selection rectangle's
};

// Left, top, right, bottom measured upwards: top >= bottom, right and top inclusive.
struct tFlaechenrechteck {
    std::int32_t Links = 0, Oben = 0, Rechts = 0, Unten = 0;
    friend bool operator==(const tFlaechenrechteck&, const tFlaechenrechteck&) = default;
};

// The client area of the surface in document coordinates.
// Why a ';' cannot go into a text of a dialog (internal text).
const std::string& SemikolonHinweis();

struct tFlaechenausschnitt {
    std::int32_t Links = 0, Unten = 0, Breite = 0, Hoehe = 0;
};

class tEntwurfssteuerung {
  public:
    explicit tEntwurfssteuerung(tDialogdokument& dokument) : Dokument(dokument) {}

    tDialogdokument& Dokument;
    tFlaechenausschnitt Client;
    bool Editiermodus = true;

    // State (read by the window and the tests).
    std::vector<tAuswahleintrag> Auswahl;
    tFlaechenrechteck Auswahlrechteck;
    tZiehphase Ziehzustand = tZiehphase::Leerlauf;
    tPunkt Ziehversatz;
    tPunkt Druckpunkt;
    bool Gedrueckt = false;
    bool Erfasst = false;  // the surface holds the mouse (a press began a drag)
    tPunkt LetzterElementpunkt{-1, -1};
    std::uint8_t Griffe = 0;
    std::optional<std::size_t> AktuellesElement;
    std::optional<std::size_t> LetztesElement;
    bool MarkenSichtbar = false;
    tCursorform Cursor = tCursorform::crArrow;
    // The outlines while dragging (one per selected element, or the resized
    // rectangle) and the band; empty when none is shown.
    std::vector<tFlaechenrechteck> Ziehrahmen;
    std::optional<tFlaechenrechteck> Gummiband;
    bool Veraendert = false;

    // Hooks to the window and the dialog editor. Every one may stay empty.
    // Before the surface changes the document: the undo keeper takes its snapshot.
    std::function<void()> AenderungVormerken;
    // The changed flag went from off to on or back (Escape).
    std::function<void(bool)> VeraendertGeaendert;
    // Positions or sizes of elements changed: the controls follow.
    std::function<void()> PositionenGeaendert;
    // What is shown changed (markers, outlines, band, cursor).
    std::function<void()> AnzeigeGeaendert;
    std::function<void()> AuswahlGeaendert;
    // Message 1027: the current element changed; message 1028 code 0: show the position.
    std::function<void()> AktuellesGeaendert;
    std::function<void()> PositionZeigen;
    // Makes an element of the type at the place (the window gives it its control);
    // its index. Empty: the record alone is added.
    std::function<std::size_t(kmpTyp, std::int32_t links, std::int32_t unten, std::int32_t breite,
                              std::int32_t hoehe)>
        ElementErzeugen;
    // Removes the elements (indices in ascending order). Empty: the records are erased.
    std::function<void(const std::vector<std::size_t>&)> ElementeEntfernen;
    // The element's display caption changed (typing).
    std::function<void(std::size_t)> BeschriftungGeaendert;
    // The element comes to the front of its siblings.
    std::function<void(std::size_t)> NachVorne;
    // The alignment of an element's control (none when empty).
    std::function<tAusrichtung(std::size_t)> AusrichtungVon;
    // A picture element keeps its aspect ratio after resizing.
    std::function<void(std::size_t)> SeitenverhaeltnisHalten;
    // The surface takes the focus after a drag.
    std::function<void()> FokusNehmen;
    // The surface window's own caption loses or gets a character (nothing selected).
    std::function<void()> TitelGeaendert;
    // Clipboard, undo, saving and help, handled elsewhere.
    std::function<void()> Kopieren, Einfuegen, Rueckgaengig, Wiederherstellen, HilfeIndexZeigen, Speichern;
    // Tells the user why a typed character was refused (internal text).
    std::function<void(const std::string&)> Abgewiesen;

    // Selection.
    bool IstMarkiert(std::size_t i) const;
    void ElementMarkieren(std::optional<std::size_t> e);
    void MarkierungAufheben();
    void MarkierungAbgeschlossen();
    std::optional<std::size_t> MarkiertesElement(std::size_t i) const;
    std::size_t Auswahlanzahl() const { return Auswahl.size(); }
    void AktuellesElementSetzen(std::optional<std::size_t> e);
    void AuswahlrechteckBerechnen();
    void NachAnordnenAktualisieren();
    void AuswahlmarkenZeichnen();

    // Mouse on the surface, in document coordinates.
    void MausUnten(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    void MausBewegt(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    void MausOben(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    // Mouse on an element: x to the right of its left edge, y downwards from its top.
    void ElementMausUnten(std::size_t e, tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    void ElementMausBewegt(std::size_t e, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    void ElementMausOben(std::size_t e, tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    void GriffeTesten(std::int32_t x, std::int32_t y);
    void ZiehenAbbrechen();

    // Keys and typing.
    void TasteAuswerten(tTastencode code);
    void ZeichenEingeben(char zeichen);
    void NaechstesElementMarkieren();
    void VorigesElementMarkieren();
    void NachbarelementMarkieren(tTastencode taste);
    void MarkierteVerschieben(tTastencode taste);
    void MarkierteGroesseAendern(tTastencode taste);
    void MarkierteElementeEntfernen();

    // Arrange commands.
    void LinksAusrichten();
    void RechtsAusrichten();
    void ObenAusrichten();
    void UntenAusrichten();
    void HorizontalZentrieren();
    void VertikalZentrieren();
    void GruppeHorizontalZentrieren();
    void GruppeVertikalZentrieren();

    // The changed flag: the snapshot hook first, then the flag.
    void AenderungMelden();
    void VeraendertSetzen(bool v);

    // The eight marker squares of an element in client pixels (top-down) of a client
    // area of the given height.
    std::vector<tRechteck> Markenquadrate(std::size_t e) const;
    // The overlay: markers (when shown and no drag runs), outlines and band, in
    // client pixels (top-down); `stift` is the marker colour.
    std::vector<tUeberlagerungsteil> Ueberlagerung(tFarbe stift) const;
    // A rectangle of document coordinates in client pixels (top-down, exclusive).
    tRechteck AufSchirm(const tFlaechenrechteck& r) const;
    // Grid dots in the client pixel rectangle: at multiples of the grid counted from
    // the page's left and bottom, none where an element lies.
    std::vector<tPunkt> Gitterpunkte(const tRechteck& bereich) const;

  private:
    tKMproperties& Eig(std::size_t i) { return Dokument.Elemente[i].Eig; }
    const tKMproperties& Eig(std::size_t i) const { return Dokument.Elemente[i].Eig; }
    bool Ausgerichtet(std::size_t i) const;
    void ZiehrahmenZeichnen();
    void Melden(const std::function<void()>& f) const {
        if (f) f();
    }
    void Positionen() const { Melden(PositionenGeaendert); }
    void Anzeige() const { Melden(AnzeigeGeaendert); }
    void NeuesElementPlatzieren(std::int32_t x, std::int32_t y);
    // A new element's lower-left corner moved so that the element lies on the surface's
    // visible area (as far as it fits; never left of or below the page).
    void AufFlaecheHalten(std::int32_t& links, std::int32_t& unten, std::int32_t breite, std::int32_t hoehe) const;
    // The element a key moved to becomes the whole selection and the current element.
    void AlleinMarkieren(std::size_t i);
    void GroesseNachRahmen(std::size_t e, const tFlaechenrechteck& r);
    void Ausrichten(const std::function<void(std::size_t, std::int32_t)>& setzen, std::int32_t wert);
    std::int32_t KoordinatenOben() const { return Client.Unten + Client.Hoehe; }
    bool veraendertVorher_ = false;
    bool shiftBeimZiehen_ = false;
};

}  // namespace km
