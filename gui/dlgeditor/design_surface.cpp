/*
 * Turns mouse and key input on the dialog editor's surface into changes of the document's
 * elements. A press chooses a phase in Ziehzustand, moves shift Auswahlrechteck and the outlines
 * derived from it, and the release writes the result into the element properties and returns to
 * Leerlauf. Auswahl holds element indices in order, the first being the one that typing and
 * neighbour search refer to. Positions are document coordinates with y growing upwards, and
 * AufSchirm turns them into surface pixels. A change is announced before the document is altered,
 * so that the snapshot holds the earlier state.
 */
#include "gui/dlgeditor/design_surface.h"

#include <algorithm>
#include <cstdlib>

#include "base/beep.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/dlgfile/element_variables.h"
#include "dialogs/window/element_geometry.h"
#include "dialogs/window/kmform.h"

namespace km {

void EntwurfsoptionenInitialisieren() { Entwurfsoptionen = tEntwurfsoptionen{}; }

// Sets type and class together, which NeuesElementPlatzieren relies on when it reads both. The
// mouse code asks the class whether a press places an element; cancelling resets the class and
// leaves the type as it was.
void ElementklasseWaehlen(kmpTyp typ) {
    Entwurfsoptionen.ElementtypNeu = typ;
    if (typ == kmpTyp::kmp_no)
        Entwurfsoptionen.ElementklasseNeu.reset();
    else
        Entwurfsoptionen.ElementklasseNeu = ElementartVon(typ);
}

namespace {

// Rounds to the nearest multiple of the grid, and a value exactly halfway goes to the even
// multiple. With grid 8, 12 lies between 8 and 16 and becomes 16 (q 1 is odd), while 20 also
// becomes 16 (q 2 is even). A grid of zero or less leaves the value alone.
std::int32_t GitterRunden(std::int32_t wert, std::int32_t gitter) {
    if (gitter <= 0) return wert;
    // Floor division, so that negative values round like positive ones.
    std::int32_t q = wert / gitter;
    std::int32_t r = wert % gitter;
    // The language truncates towards zero, so -3 with grid 8 gives q 0 and r -3; this step makes
    // it q -1 and r 5, and the rounding below then reaches 0.
    if (r < 0) {
        --q;
        r += gitter;
    }
    if (2 * r > gitter || (2 * r == gitter && q % 2 != 0)) ++q;
    return q * gitter;
}

// Tells which kinds show their Definition as text. ZeichenEingeben edits the Definition of these
// and the Beschriftung of the others.
bool ZeigtDefinition(kmpTyp typ) {
    switch (ElementartVon(typ)) {
        case tDialogelementart::Beschriftung:
        case tDialogelementart::Knopf:
        case tDialogelementart::Rahmen: return true;
        default: return false;
    }
}

}  // namespace

std::int32_t GitterRundenX(std::int32_t wert) { return GitterRunden(wert, Entwurfsoptionen.GitterBreite); }
std::int32_t GitterRundenY(std::int32_t wert) { return GitterRunden(wert, Entwurfsoptionen.GitterHoehe); }

tFarbe Kontrastfarbe(tFarbe farbe) {
    // The surface's default colour is the window colour, which the desktop paints white.
    if (farbe == clDefault || IstSystemfarbe(farbe)) farbe = clWhite;
    // Each channel goes to the far end of its range: 200, 100, 128 becomes 0, 255, 255. A plain
    // complement would leave a middle grey almost unchanged and hard to see.
    const auto kanal = [](std::uint8_t k) -> std::uint8_t { return k <= 128 ? 255 : 0; };
    return FarbeAusAnteilen(kanal(RotAnteil(farbe)), kanal(GruenAnteil(farbe)), kanal(BlauAnteil(farbe)));
}

tPunkt StandardgroesseVon(tDialogelementart art) {
    switch (art) {
        case tDialogelementart::Eingabe: return {80, 23};
        case tDialogelementart::Beschriftung: return {80, 17};
        case tDialogelementart::Auswahlliste: return {100, 23};
        case tDialogelementart::Optionsgruppe: return {185, 105};
        case tDialogelementart::Haken: return {90, 19};
        case tDialogelementart::Knopf: return {NeueKnopfbreite, 25};
        case tDialogelementart::Bild: return {90, 90};
        case tDialogelementart::Rechteck: return {65, 65};
        case tDialogelementart::Rahmen: return {185, 105};
    }
    // Reached by a value that matches none of the cases; it gets the size of an input field.
    return {80, 23};
}

// ---------------------------------------------------------------------------
// Selection

bool tEntwurfssteuerung::IstMarkiert(std::size_t i) const {
    return std::any_of(Auswahl.begin(), Auswahl.end(), [i](const tAuswahleintrag& a) { return a.Element == i; });
}

// Without the callback no element counts as aligned, so moving and resizing treat them as free.
bool tEntwurfssteuerung::Ausgerichtet(std::size_t i) const {
    return AusrichtungVon && AusrichtungVon(i) != tAusrichtung::alNone;
}

// Without a value the selection is emptied. With one the element goes to the end, so the first
// entry keeps its role; an index beyond the document or one already selected adds nothing. The
// change is reported in each of these cases. DX and DY start at 0 and are valid only after
// AuswahlrechteckBerechnen.
void tEntwurfssteuerung::ElementMarkieren(std::optional<std::size_t> e) {
    if (e) {
        if (*e < Dokument.Elemente.size() && !IstMarkiert(*e)) Auswahl.push_back({*e, 0, 0});
    } else {
        Auswahl.clear();
    }
    Melden(AuswahlGeaendert);
}

// Hides the marks but keeps the selection. Callers do this before a change, and
// AuswahlmarkenZeichnen shows the marks again afterwards.
void tEntwurfssteuerung::MarkierungAufheben() {
    if (!MarkenSichtbar) return;
    MarkenSichtbar = false;
    Anzeige();
}

void tEntwurfssteuerung::MarkierungAbgeschlossen() {
    AuswahlrechteckBerechnen();
    AuswahlmarkenZeichnen();
}

std::optional<std::size_t> tEntwurfssteuerung::MarkiertesElement(std::size_t i) const {
    if (i >= Auswahl.size()) return std::nullopt;
    return Auswahl[i].Element;
}

// Works as a two-step shift: the new value goes to LetztesElement, and AktuellesElement takes what
// stood there before. Pressing element 3 puts 3 into LetztesElement; the release calls this
// without a value, which moves 3 into AktuellesElement and empties LetztesElement. With no value
// and no selection, AktuellesElement is emptied directly.
void tEntwurfssteuerung::AktuellesElementSetzen(std::optional<std::size_t> e) {
    if (!e && Auswahl.empty())
        AktuellesElement.reset();
    else
        AktuellesElement = LetztesElement;
    LetztesElement = e;
    Melden(AktuellesGeaendert);
}

// Computes the smallest rectangle around the selection, with its right and upper edges inclusive:
// Links 10 and Breite 80 give Rechts 89. An empty selection leaves the previous rectangle
// standing.
void tEntwurfssteuerung::AuswahlrechteckBerechnen() {
    if (Auswahl.empty()) return;
    bool erstes = true;
    tFlaechenrechteck r;
    for (const auto& a : Auswahl) {
        const auto& p = Eig(a.Element);
        const std::int32_t rechts = p.Links + p.Breite - 1, oben = p.Unten + p.Hoehe - 1;
        if (erstes) {
            r = {p.Links, oben, rechts, p.Unten};
            erstes = false;
        } else {
            r.Links = std::min(r.Links, p.Links);
            r.Unten = std::min(r.Unten, p.Unten);
            r.Rechts = std::max(r.Rechts, rechts);
            r.Oben = std::max(r.Oben, oben);
        }
    }
    Auswahlrechteck = r;
    // Each entry remembers its distance from the rectangle's lower left corner. A drag then moves
    // just the rectangle, and outline and release find each element at corner plus DX, DY; the
    // offsets must therefore be fresh before a drag begins.
    for (auto& a : Auswahl) {
        a.DX = Eig(a.Element).Links - r.Links;
        a.DY = Eig(a.Element).Unten - r.Unten;
    }
}

// Marks are withheld during a drag, so the phase must be back at Leerlauf before this is called.
void tEntwurfssteuerung::AuswahlmarkenZeichnen() {
    if (Ziehzustand != tZiehphase::Leerlauf) return;
    MarkenSichtbar = true;
    Anzeige();
}

void tEntwurfssteuerung::NachAnordnenAktualisieren() {
    AuswahlrechteckBerechnen();
    AuswahlmarkenZeichnen();
    Positionen();
}

// To be called before the document is altered: AenderungVormerken records the state to return to,
// and a later call would record the change itself.
void tEntwurfssteuerung::AenderungMelden() {
    Melden(AenderungVormerken);
    VeraendertSetzen(true);
}

void tEntwurfssteuerung::VeraendertSetzen(bool v) {
    if (Veraendert == v) return;
    Veraendert = v;
    if (VeraendertGeaendert) VeraendertGeaendert(v);
}

// ---------------------------------------------------------------------------
// What is shown

tRechteck tEntwurfssteuerung::AufSchirm(const tFlaechenrechteck& r) const {
    // Converts inclusive edges measured upwards into a rectangle measured downwards whose right
    // and lower edges are exclusive. With Client.Links 0, Client.Unten 0 and Client.Hoehe 300, an
    // element at Links 10, Unten 20, size 80 by 23 has Rechts 89 and Oben 42, and becomes Left 10,
    // Top 257, Right 90, Bottom 280.
    return {r.Links - Client.Links, Client.Hoehe - (r.Oben + 1 - Client.Unten), r.Rechts + 1 - Client.Links,
            Client.Hoehe - (r.Unten - Client.Unten)};
}

// Returns eight squares of 5 by 5 pixels, at the corners and the middles of the sides, centred
// just outside the element. For Left 10 and Breite 80 the centres lie at x 7, 49 and 92. The lower
// row comes first, then the sides, then the upper row.
std::vector<tRechteck> tEntwurfssteuerung::Markenquadrate(std::size_t e) const {
    const auto& p = Eig(e);
    const tRechteck s = AufSchirm({p.Links, p.Unten + p.Hoehe - 1, p.Links + p.Breite - 1, p.Unten});
    const std::int32_t l = s.Left - 3, r = s.Left + p.Breite + 2, u = s.Top - 2, d = s.Top + p.Hoehe + 3;
    const std::int32_t mx = l + (r - l) / 2, my = d - (d - u) / 2;
    std::vector<tRechteck> q;
    for (const tPunkt pt : {tPunkt{l, d}, tPunkt{mx, d}, tPunkt{r, d}, tPunkt{l, my}, tPunkt{r, my}, tPunkt{l, u},
                            tPunkt{mx, u}, tPunkt{r, u}})
        q.push_back({pt.X - 2, pt.Y - 2, pt.X + 3, pt.Y + 3});
    return q;
}

std::vector<tUeberlagerungsteil> tEntwurfssteuerung::Ueberlagerung(tFarbe stift) const {
    std::vector<tUeberlagerungsteil> teile;
    // The first selected element gets filled marks and the others outlined ones, which shows the
    // user the reference element.
    if (MarkenSichtbar && Ziehzustand == tZiehphase::Leerlauf)
        for (std::size_t i = 0; i < Auswahl.size(); ++i)
            for (const tRechteck& q : Markenquadrate(Auswahl[i].Element))
                teile.push_back({q, stift, i == 0 ? tMarkenart::Gefuellt : tMarkenart::Umriss});
    for (const auto& r : Ziehrahmen) teile.push_back({AufSchirm(r), clBlack, tMarkenart::Rahmen});
    if (Gummiband) teile.push_back({AufSchirm(*Gummiband), clBlack, tMarkenart::Rahmen});
    return teile;
}

// Finds the grid points in a part of the surface that no element covers. The points lie on
// multiples of the grid in document coordinates, the same multiples that GitterRundenX and
// GitterRundenY snap to. A grid of zero or less in either direction gives no points.
std::vector<tPunkt> tEntwurfssteuerung::Gitterpunkte(const tRechteck& bereich) const {
    std::vector<tPunkt> punkte;
    const std::int32_t gb = Entwurfsoptionen.GitterBreite, gh = Entwurfsoptionen.GitterHoehe;
    if (gb <= 0 || gh <= 0) return punkte;
    std::vector<tRechteck> belegt;
    for (const auto& e : Dokument.Elemente) {
        const auto& p = e.Eig;
        belegt.push_back(AufSchirm({p.Links, p.Unten + p.Hoehe - 1, p.Links + p.Breite - 1, p.Unten}));
    }
    // Document x of the first column, document y of the lowest row in the area.
    const auto abrunden = [](std::int32_t v, std::int32_t g) { return (v >= 0 ? v / g : (v - g + 1) / g) * g; };
    // Adding gb - 1 before rounding down gives the first multiple at or after the left edge: with
    // grid 8, 10 becomes 16 and 16 stays 16. The lowest row below is found in the same way.
    const std::int32_t x0 = abrunden(bereich.Left + Client.Links + gb - 1, gb);
    const std::int32_t yUnten = Client.Hoehe - 1 - (bereich.Bottom - 1) + Client.Unten;  // lowest row
    const std::int32_t yOben = Client.Hoehe - 1 - bereich.Top + Client.Unten;
    const std::int32_t y0 = abrunden(yUnten + gh - 1, gh);
    for (std::int32_t yd = y0; yd <= yOben; yd += gh) {
        // Turns a document row into a surface row counted downwards: with Client.Unten 0 and
        // height 300, document y 0 is the last row, 299.
        const std::int32_t sy = Client.Hoehe - 1 - (yd - Client.Unten);
        for (std::int32_t xd = x0; xd - Client.Links < bereich.Right; xd += gb) {
            const std::int32_t sx = xd - Client.Links;
            const bool frei = std::none_of(belegt.begin(), belegt.end(), [&](const tRechteck& b) {
                return sx >= b.Left && sx < b.Right && sy >= b.Top && sy < b.Bottom;
            });
            if (frei) punkte.push_back({sx, sy});
        }
    }
    return punkte;
}

// Derives the outlines from Auswahlrechteck: one for a resize, one per selected element for
// placing or moving. In the other phases the new list is empty, so outlines left from before
// disappear.
void tEntwurfssteuerung::ZiehrahmenZeichnen() {
    std::vector<tFlaechenrechteck> neu;
    if (Ziehzustand == tZiehphase::Groesse) {
        neu.push_back(Auswahlrechteck);
    } else if (Ziehzustand == tZiehphase::Platzieren || Ziehzustand == tZiehphase::Verschieben) {
        for (const auto& a : Auswahl) {
            const auto& p = Eig(a.Element);
            const std::int32_t l = Auswahlrechteck.Links + a.DX, u = Auswahlrechteck.Unten + a.DY;
            neu.push_back({l, u + p.Hoehe - 1, l + p.Breite - 1, u});
        }
    }
    // Only a real change is shown again.
    if (neu == Ziehrahmen) return;
    Ziehrahmen = std::move(neu);
    Anzeige();
}

// ---------------------------------------------------------------------------
// Mouse

void tEntwurfssteuerung::AufFlaecheHalten(std::int32_t& links, std::int32_t& unten, std::int32_t breite,
                                          std::int32_t hoehe) const {
    // The upper limits come first and the lower ones last, so an element larger than the area
    // starts at its left and lower edge. With Client.Links 0, width 300 and an element 80 wide,
    // 250 becomes 220 and -20 becomes 0. A client size of 0 sets no upper limit.
    if (Client.Breite > 0) links = std::min(links, Client.Links + Client.Breite - breite);
    if (Client.Hoehe > 0) unten = std::min(unten, Client.Unten + Client.Hoehe - hoehe);
    links = std::max({links, Client.Links, 0});
    unten = std::max({unten, Client.Unten, 0});
}

// Adds the new element to the document at the press already and then drags it like a move;
// ZiehenAbbrechen takes it out again. The caller must have checked that ElementklasseNeu is set,
// because it is dereferenced here.
void tEntwurfssteuerung::NeuesElementPlatzieren(std::int32_t x, std::int32_t y) {
    const kmpTyp typ = Entwurfsoptionen.ElementtypNeu;
    if (typ == kmpTyp::kmp_no) return;
    const tPunkt g = StandardgroesseVon(*Entwurfsoptionen.ElementklasseNeu);
    // The selection is emptied first, so that the drag carries the new element alone.
    ElementMarkieren(std::nullopt);
    // Half the standard size, negative, is added to the mouse position: for 80 by 23 this is -40
    // and -11. MausBewegt and the release use the same offset.
    Ziehversatz = {-(g.X / 2), -(g.Y / 2)};
    std::int32_t links = x + Ziehversatz.X, unten = y + Ziehversatz.Y;
    // The element hangs from the mouse by its middle: a click near the left edge put
    // it partly off the surface (Links -20), where it was cut off on screen and in print.
    AufFlaecheHalten(links, unten, g.X, g.Y);
    // The snapshot shows the dialog without the new element.
    Melden(AenderungVormerken);
    std::size_t neu;
    // The callback creates the element and returns its index; without it the element is appended
    // to the document here. An index outside the document ends the placing before a drag phase is
    // entered.
    if (ElementErzeugen) {
        neu = ElementErzeugen(typ, links, unten, g.X, g.Y);
    } else {
        tDialogelement e;
        e.Eig.Name = EindeutigerElementname(Dokument, ElementtypSchluessel(typ));
        e.Eig.Typ = typ;
        e.Eig.Links = links;
        e.Eig.Unten = unten;
        e.Eig.Breite = g.X;
        e.Eig.Hoehe = g.Y;
        e.Eig.Sichtbar = true;
        e.Eig.Definition = ElementStandarddefinition(typ);
        e.Beschriftung = e.Eig.Definition;
        Dokument.Elemente.push_back(e);
        neu = Dokument.Elemente.size() - 1;
    }
    if (neu >= Dokument.Elemente.size()) return;
    Ziehzustand = tZiehphase::Platzieren;
    Cursor = tCursorform::crSizeAll;
    ElementMarkieren(neu);
    AuswahlrechteckBerechnen();
    AktuellesElementSetzen(neu);
}

// Starts one of four drags from a left press, tested in this order: placing a chosen kind,
// resizing by a handle, drawing the rubber band on free surface, moving an element. Coordinates
// are those of the document. Whether an element was hit is read from LetztesElement, which
// ElementMausUnten sets before it calls this.
void tEntwurfssteuerung::MausUnten(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    Gedrueckt = true;
    if (!Editiermodus) return;
    if (taste == tMaustaste::mbRight) {
        Entwurfsoptionen.ElementklasseNeu.reset();
        return;
    }
    if (taste != tMaustaste::mbLeft) return;
    Druckpunkt = {x, y};
    // Kept so that cancelling a move or resize can restore the changed mark to what it was before
    // the press.
    veraendertVorher_ = Veraendert;
    shiftBeimZiehen_ = (umschalt & ssShift) != 0;
    MarkierungAufheben();
    Erfasst = true;
    if (Entwurfsoptionen.ElementklasseNeu) {
        NeuesElementPlatzieren(x, y);
    } else if (Griffe != 0 && Auswahl.size() == 1) {
        // Distance of the mouse from the edge it took hold of, subtracted again in MausBewegt so
        // the edge does not jump. With Rechts at 89 and a press at 91 the offset is 2, and moving
        // the mouse to 101 puts the edge at 99.
        Ziehversatz.X = (Griffe & GriffRechts) ? x - Auswahlrechteck.Rechts : x - Auswahlrechteck.Links;
        Ziehversatz.Y = (Griffe & GriffOben) ? y - Auswahlrechteck.Oben : y - Auswahlrechteck.Unten;
        Melden(AenderungVormerken);
        Ziehzustand = tZiehphase::Groesse;
    } else if (!LetztesElement || *LetztesElement >= Dokument.Elemente.size()) {
        AktuellesElementSetzen(std::nullopt);
        ElementMarkieren(std::nullopt);
        Gummiband = tFlaechenrechteck{x, y, x, y};
        Ziehzustand = tZiehphase::Gummiband;
        Anzeige();
    } else {
        const std::size_t e = *LetztesElement;
        auto it = std::find_if(Auswahl.begin(), Auswahl.end(), [e](const tAuswahleintrag& a) { return a.Element == e; });
        if (it != Auswahl.end()) {
            // Pressing an element that is already selected keeps the whole selection for the drag
            // and brings that element to the front, while the others keep their order. An
            // unselected element replaces the selection instead.
            std::rotate(Auswahl.begin(), it, it + 1);
            Melden(AuswahlGeaendert);
        } else {
            ElementMarkieren(std::nullopt);
            ElementMarkieren(e);
        }
        AuswahlrechteckBerechnen();
        // Here the offset runs from the mouse to the rectangle's corner and is added later, the
        // opposite sign to the one used for resizing.
        Ziehversatz = {Auswahlrechteck.Links - x, Auswahlrechteck.Unten - y};
        Ziehzustand = tZiehphase::Verschieben;
        Cursor = tCursorform::crSizeAll;
    }
    ZiehrahmenZeichnen();
    Anzeige();
}

// Takes the size from the rectangle but leaves Links and Unten alone; the release sets those. The
// edges are inclusive, hence the + 1, and a rectangle dragged past its opposite edge still yields
// a size of at least 1.
void tEntwurfssteuerung::GroesseNachRahmen(std::size_t e, const tFlaechenrechteck& r) {
    auto& p = Eig(e);
    const tAusrichtung a = AusrichtungVon ? AusrichtungVon(e) : tAusrichtung::alNone;
    const bool links = (Griffe & GriffLinks) != 0, rechts = (Griffe & GriffRechts) != 0;
    const bool unten = (Griffe & GriffUnten) != 0, oben = (Griffe & GriffOben) != 0;
    // An edge held by its alignment does not take the drag.
    if (!((links && a == tAusrichtung::alLeft) || (rechts && a == tAusrichtung::alRight)))
        p.Breite = std::max(1, r.Rechts - r.Links + 1);
    if (!((unten && a == tAusrichtung::alBottom) || (oben && a == tAusrichtung::alTop)))
        p.Hoehe = std::max(1, r.Oben - r.Unten + 1);
}

// Finds the resize handle under the mouse in two steps: the position in a band 5 pixels wide
// around the selection gives the side or corner, then the mouse must also lie in that handle's
// square of 9 by 9 pixels. With Links 10 and Rechts 89 the band reaches from 5 to 94.
void tEntwurfssteuerung::GriffeTesten(std::int32_t x, std::int32_t y) {
    Griffe = 0;
    const tFlaechenrechteck& r = Auswahlrechteck;
    const bool imRechteck = x >= r.Links && x <= r.Rechts && y >= r.Unten && y <= r.Oben;
    const bool imRahmen = x >= r.Links - 5 && x <= r.Rechts + 5 && y >= r.Unten - 5 && y <= r.Oben + 5;
    if (imRahmen && !imRechteck) {
        // When the mouse is above or below the rectangle, the outermost columns on either side
        // still count as that side, so the corners are easier to hit. On a very narrow element the
        // left side wins, being tested first.
        if (x < r.Links + 5)
            Griffe |= GriffLinks;
        else if (x > r.Rechts - 5)
            Griffe |= GriffRechts;
        if (y < r.Unten + 5)
            Griffe |= GriffUnten;
        else if (y > r.Oben - 5)
            Griffe |= GriffOben;
    }
    const std::int32_t mx = r.Links + (r.Rechts - r.Links) / 2, my = r.Unten + (r.Oben - r.Unten) / 2;
    tPunkt h;
    // h is the lower left corner of the handle's square. For the right side with Rechts 89 it
    // covers x 86 to 94, centred vertically on the edge.
    switch (Griffe) {
        case GriffRechts: h = {r.Rechts - 3, my - 4}; break;
        case GriffUnten: h = {mx - 4, r.Unten - 5}; break;
        case GriffRechts | GriffUnten: h = {r.Rechts - 3, r.Unten - 5}; break;
        case GriffOben: h = {mx - 4, r.Oben - 3}; break;
        case GriffRechts | GriffOben: h = {r.Rechts - 3, r.Oben - 3}; break;
        case GriffLinks: h = {r.Links - 5, my - 4}; break;
        case GriffLinks | GriffUnten: h = {r.Links - 5, r.Unten - 5}; break;
        case GriffLinks | GriffOben: h = {r.Links - 5, r.Oben - 3}; break;
        default: Griffe = 0; break;
    }
    if (Griffe != 0 && !(x >= h.X && x <= h.X + 8 && y >= h.Y && y <= h.Y + 8)) Griffe = 0;
    switch (Griffe) {
        case GriffLinks:
        case GriffRechts: Cursor = tCursorform::crSizeWE; break;
        case GriffOben:
        case GriffUnten: Cursor = tCursorform::crSizeNS; break;
        case GriffLinks | GriffOben:
        case GriffRechts | GriffUnten: Cursor = tCursorform::crSizeNWSE; break;
        case GriffRechts | GriffOben:
        case GriffLinks | GriffUnten: Cursor = tCursorform::crSizeNESW; break;
        default: Cursor = tCursorform::crArrow; break;
    }
}

void tEntwurfssteuerung::MausBewegt(tUmschaltzustand, std::int32_t x, std::int32_t y) {
    if (!Editiermodus) return;
    // Skips a move reported at the very point of the press, so that a mere click does not snap
    // anything to the grid. ZiehenAbbrechen clears Gedrueckt before it replays the press point,
    // because this test would otherwise stop it.
    if (Gedrueckt && x == Druckpunkt.X && y == Druckpunkt.Y) return;
    const bool raster = Entwurfsoptionen.AmGitterAusrichten;
    switch (Ziehzustand) {
        case tZiehphase::Leerlauf: {
            const tCursorform vorher = Cursor;
            if (Entwurfsoptionen.ElementklasseNeu) {
                Cursor = tCursorform::crDrag;
            } else if (Auswahl.size() == 1) {
                GriffeTesten(x, y);
            } else {
                Griffe = 0;
                Cursor = tCursorform::crArrow;
            }
            if (Cursor != vorher) Anzeige();
            break;
        }
        case tZiehphase::Platzieren:
        case tZiehphase::Verschieben: {
            std::int32_t l = Ziehversatz.X + x, u = Ziehversatz.Y + y;
            if (raster) {
                l = GitterRundenX(l);
                u = GitterRundenY(u);
            }
            // A new element is held on the surface after rounding, so the edge takes precedence
            // over the grid. Moving existing elements has no such limit.
            if (Ziehzustand == tZiehphase::Platzieren)
                AufFlaecheHalten(l, u, Auswahlrechteck.Rechts - Auswahlrechteck.Links + 1,
                                 Auswahlrechteck.Oben - Auswahlrechteck.Unten + 1);
            // The far edges are shifted before the near ones, since the difference needs the old
            // Links and Unten. From Links 10 and Rechts 89, a new l of 16 gives Rechts 95 and the
            // width stays 80.
            Auswahlrechteck.Rechts += l - Auswahlrechteck.Links;
            Auswahlrechteck.Oben += u - Auswahlrechteck.Unten;
            Auswahlrechteck.Links = l;
            Auswahlrechteck.Unten = u;
            ZiehrahmenZeichnen();
            break;
        }
        case tZiehphase::Groesse: {
            if (Auswahl.empty()) break;
            const auto runden = [raster](std::int32_t v, bool waagerecht) {
                return raster ? (waagerecht ? GitterRundenX(v) : GitterRundenY(v)) : v;
            };
            // Only the edges whose handle is held follow the mouse; a corner sets two bits and
            // moves two edges.
            if (Griffe & GriffRechts) Auswahlrechteck.Rechts = runden(x - Ziehversatz.X, true);
            if (Griffe & GriffLinks) Auswahlrechteck.Links = runden(x - Ziehversatz.X, true);
            if (Griffe & GriffOben) Auswahlrechteck.Oben = runden(y - Ziehversatz.Y, false);
            if (Griffe & GriffUnten) Auswahlrechteck.Unten = runden(y - Ziehversatz.Y, false);
            const auto& p = Eig(Auswahl.front().Element);
            // p is a reference, so the old size is copied before GroesseNachRahmen writes the new
            // one. Unlike a move, a resize changes the element during the drag, and Positionen
            // follows only when the size really differs.
            const std::int32_t b = p.Breite, h = p.Hoehe;
            GroesseNachRahmen(Auswahl.front().Element, Auswahlrechteck);
            ZiehrahmenZeichnen();
            if (p.Breite != b || p.Hoehe != h) Positionen();
            break;
        }
        case tZiehphase::Gummiband: {
            const tPunkt a = Druckpunkt;
            // The press point can become any corner of the band, so the edges are sorted with min
            // and max.
            const tFlaechenrechteck band{std::min(a.X, x), std::max(a.Y, y), std::max(a.X, x), std::min(a.Y, y)};
            if (!Gummiband || !(*Gummiband == band)) {
                Gummiband = band;
                Anzeige();
            }
            break;
        }
    }
}

// Finishes the drag that MausUnten began. The final position is computed from the release point
// itself, so the result does not depend on a preceding move to the same point.
void tEntwurfssteuerung::MausOben(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    if (!Editiermodus || taste != tMaustaste::mbLeft) return;
    Gedrueckt = false;
    Erfasst = false;
    Ziehrahmen.clear();
    const bool zog = Ziehzustand != tZiehphase::Leerlauf;
    const bool raster = Entwurfsoptionen.AmGitterAusrichten;
    const auto rechteckNachMaus = [&] {
        std::int32_t l = Ziehversatz.X + x, u = Ziehversatz.Y + y;
        // The release takes the place the outline showed.
        if (raster) {
            l = GitterRundenX(l);
            u = GitterRundenY(u);
        }
        if (Ziehzustand == tZiehphase::Platzieren)
            AufFlaecheHalten(l, u, Auswahlrechteck.Rechts - Auswahlrechteck.Links + 1,
                             Auswahlrechteck.Oben - Auswahlrechteck.Unten + 1);
        Auswahlrechteck.Rechts += l - Auswahlrechteck.Links;
        Auswahlrechteck.Oben += u - Auswahlrechteck.Unten;
        Auswahlrechteck.Links = l;
        Auswahlrechteck.Unten = u;
    };
    switch (Ziehzustand) {
        case tZiehphase::Leerlauf: break;
        case tZiehphase::Platzieren:
            rechteckNachMaus();
            for (const auto& a : Auswahl) {
                Eig(a.Element).Links = Auswahlrechteck.Links + a.DX;
                Eig(a.Element).Unten = Auswahlrechteck.Unten + a.DY;
            }
            // With Shift held the chosen kind stays, and the next press places another element.
            if (!(umschalt & ssShift)) Entwurfsoptionen.ElementklasseNeu.reset();
            // The state before the change was already recorded at the press, so only the changed
            // mark is set. The same holds for the end of a resize.
            VeraendertSetzen(true);
            Positionen();
            break;
        case tZiehphase::Verschieben:
            // A press that moved the mouse by two pixels or less is a click: the
            // elements stay where they are, and nothing is marked changed.
            if (std::abs(x - Druckpunkt.X) > 2 || std::abs(y - Druckpunkt.Y) > 2) {
                rechteckNachMaus();
                // Moving records its state only here, because until now it may have been a click;
                // it must come before the loop that writes the positions.
                AenderungMelden();
                for (const auto& a : Auswahl) {
                    if (Ausgerichtet(a.Element)) continue;
                    Eig(a.Element).Links = Auswahlrechteck.Links + a.DX;
                    Eig(a.Element).Unten = Auswahlrechteck.Unten + a.DY;
                }
                Positionen();
            }
            break;
        case tZiehphase::Groesse:
            if (!Auswahl.empty()) {
                const std::size_t e = Auswahl.front().Element;
                // An aligned element keeps its position, while GroesseNachRahmen decides
                // separately which of its dimensions may change.
                if (!Ausgerichtet(e)) {
                    Eig(e).Links = Auswahlrechteck.Links;
                    Eig(e).Unten = Auswahlrechteck.Unten;
                }
                GroesseNachRahmen(e, Auswahlrechteck);
                if (Eig(e).Typ == kmpTyp::kmpBitmap && SeitenverhaeltnisHalten) SeitenverhaeltnisHalten(e);
                VeraendertSetzen(true);
                Positionen();
            }
            break;
        case tZiehphase::Gummiband: {
            // Selects the elements lying strictly inside the band; touching its edge is not
            // enough. An element with Links 10 and Breite 80 needs a band from 9 or less to 91 or
            // more. The press had already emptied the selection, so the band replaces it.
            const tFlaechenrechteck band = Gummiband.value_or(tFlaechenrechteck{});
            Gummiband.reset();
            for (std::size_t i = 0; i < Dokument.Elemente.size(); ++i) {
                const auto& p = Eig(i);
                if (band.Links < p.Links && p.Links + p.Breite < band.Rechts && band.Unten < p.Unten &&
                    p.Unten + p.Hoehe < band.Oben)
                    ElementMarkieren(i);
            }
            break;
        }
    }
    const bool nachGroesse = Ziehzustand == tZiehphase::Groesse;
    // The phase must change before the update below, because marks are drawn only in Leerlauf. The
    // recomputed rectangle also drops whatever a click had shifted without moving the elements.
    Ziehzustand = tZiehphase::Leerlauf;
    Cursor = tCursorform::crArrow;
    NachAnordnenAktualisieren();
    if (zog) Melden(FokusNehmen);
    AuswahlmarkenZeichnen();
    // Moves the pressed element from LetztesElement into AktuellesElement. After a resize this is
    // left out: with LetztesElement empty, the call would empty AktuellesElement as well.
    if (!nachGroesse) AktuellesElementSetzen(std::nullopt);
}

// Converts a point measured from the element's upper left corner into document coordinates: with
// Unten 20 and Hoehe 23, y 5 becomes 38. A plain left press sets LetztesElement before passing on
// to MausUnten, which reads it to find the element that was hit.
void tEntwurfssteuerung::ElementMausUnten(std::size_t e, tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x,
                                          std::int32_t y) {
    if (!Editiermodus || e >= Dokument.Elemente.size()) return;
    const auto& p = Eig(e);
    const std::int32_t fx = p.Links + x, fy = p.Unten + p.Hoehe - y;
    if (taste != tMaustaste::mbLeft) {
        // A right click on an element cancels the chosen kind as one on the surface does.
        MausUnten(taste, umschalt, fx, fy);
        return;
    }
    if (!(umschalt & ssShift)) {
        AktuellesElementSetzen(e);
        MausUnten(taste, umschalt, fx, fy);
        return;
    }
    // Shift with the left button adds the element to the selection or removes it, and starts no
    // drag: Erfasst and Ziehzustand are not set here.
    Entwurfsoptionen.ElementklasseNeu.reset();
    Gedrueckt = true;
    if (IstMarkiert(e)) {
        MarkierungAufheben();
        Auswahl.erase(std::remove_if(Auswahl.begin(), Auswahl.end(),
                                     [e](const tAuswahleintrag& a) { return a.Element == e; }),
                      Auswahl.end());
        Melden(AuswahlGeaendert);
    } else {
        ElementMarkieren(e);
    }
    MarkierungAbgeschlossen();
    AktuellesElementSetzen(e);
}

void tEntwurfssteuerung::ElementMausBewegt(std::size_t e, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    if (!Editiermodus || e >= Dokument.Elemente.size()) return;
    const auto& p = Eig(e);
    const std::int32_t fx = p.Links + x, fy = p.Unten + p.Hoehe - y;
    if (Erfasst) {
        // The surface holds the mouse since the press: the element only passes it on.
        MausBewegt(umschalt, fx, fy);
        return;
    }
    if (LetzterElementpunkt.X != fx || LetzterElementpunkt.Y != fy) MausBewegt(umschalt, fx, fy);
    // Shift and the left button held while passing over further elements adds them to the
    // selection. The comparison with LetztesElement leaves out the element just pressed; one that
    // Shift has just removed would otherwise be selected again by the next small movement.
    if ((umschalt & ssShift) && (umschalt & ssLeft) && LetztesElement != e && !Auswahl.empty() && !IstMarkiert(e)) {
        ElementMarkieren(e);
        MarkierungAbgeschlossen();
    }
    LetzterElementpunkt = {fx, fy};
}

void tEntwurfssteuerung::ElementMausOben(std::size_t e, tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x,
                                         std::int32_t y) {
    if (e >= Dokument.Elemente.size()) return;
    const auto& p = Eig(e);
    // A release that ends a drag goes to MausOben in document coordinates. The rest handles a
    // press that started no drag, such as one with Shift.
    if (Erfasst) {
        MausOben(taste, umschalt, p.Links + x, p.Unten + p.Hoehe - y);
        return;
    }
    Gedrueckt = false;
    // The design layer never lets the click reach the control, so a check box keeps
    // its mark without being switched back here.
    if (taste == tMaustaste::mbLeft) AktuellesElementSetzen(std::nullopt);
}

// Undoes what the current phase has done so far. When nothing is being dragged, it empties the
// selection instead.
void tEntwurfssteuerung::ZiehenAbbrechen() {
    switch (Ziehzustand) {
        case tZiehphase::Leerlauf:
            if (!Auswahl.empty()) {
                MarkierungAufheben();
                ElementMarkieren(std::nullopt);
            }
            break;
        case tZiehphase::Platzieren: {
            Ziehrahmen.clear();
            std::vector<std::size_t> neu;
            for (const auto& a : Auswahl) neu.push_back(a.Element);
            std::sort(neu.begin(), neu.end());
            Ziehzustand = tZiehphase::Leerlauf;
            Entwurfsoptionen.ElementklasseNeu.reset();
            Cursor = tCursorform::crArrow;
            // The selection holds indices, so it is emptied before the element they point to
            // disappears.
            Auswahl.clear();
            if (ElementeEntfernen) {
                ElementeEntfernen(neu);
            } else {
                for (auto i = neu.rbegin(); i != neu.rend(); ++i)
                    Dokument.Elemente.erase(Dokument.Elemente.begin() + static_cast<std::ptrdiff_t>(*i));
            }
            AktuellesElement.reset();
            LetztesElement.reset();
            Erfasst = false;
            Melden(AuswahlGeaendert);
            Anzeige();
            break;
        }
        case tZiehphase::Verschieben: {
            const bool raster = Entwurfsoptionen.AmGitterAusrichten;
            Entwurfsoptionen.AmGitterAusrichten = false;
            // Ends the move as a release at the press point: the distance is 0, so MausOben takes
            // it for a click and leaves the elements where they were.
            MausOben(tMaustaste::mbLeft, 0, Druckpunkt.X, Druckpunkt.Y);
            Entwurfsoptionen.AmGitterAusrichten = raster;
            VeraendertSetzen(veraendertVorher_);
            break;
        }
        case tZiehphase::Groesse: {
            const bool raster = Entwurfsoptionen.AmGitterAusrichten;
            Entwurfsoptionen.AmGitterAusrichten = false;
            Gedrueckt = false;
            // The size was already changed during the drag, so the press point is replayed to
            // bring the edges back. With Rechts 89 and an offset of 2, the press at 91 gives 89
            // again; the grid is switched off because rounding to 8 would give 88. Links and Unten
            // were not yet written.
            MausBewegt(0, Druckpunkt.X, Druckpunkt.Y);
            Entwurfsoptionen.AmGitterAusrichten = raster;
            Ziehzustand = tZiehphase::Leerlauf;
            Ziehrahmen.clear();
            Erfasst = false;
            Cursor = tCursorform::crArrow;
            VeraendertSetzen(veraendertVorher_);
            NachAnordnenAktualisieren();
            break;
        }
        case tZiehphase::Gummiband: break;
    }
}

// ---------------------------------------------------------------------------
// Keys

void tEntwurfssteuerung::TasteAuswerten(tTastencode code) {
    switch (code) {
        case 8: ZeichenEingeben('\b'); break;
        case 9: NaechstesElementMarkieren(); break;
        case 27: ZiehenAbbrechen(); break;
        case 37:
        case 38:
        case 39:
        case 40: NachbarelementMarkieren(code); break;
        case 46:
        case 558: MarkierteElementeEntfernen(); break;
        case 549:
        case 550:
        case 551:
        case 552:
        case 1573:
        case 1574:
        case 1575:
        case 1576: MarkierteVerschieben(code); break;
        case 557:
        case TastencodeCtrl + 'C': Melden(Kopieren); break;
        case TastencodeCtrl + 'V': Melden(Einfuegen); break;
        case TastencodeCtrl + 'Z': Melden(Rueckgaengig); break;
        case 624: Melden(HilfeIndexZeigen); break;
        case 1033: VorigesElementMarkieren(); break;
        case 1061:
        case 1062:
        case 1063:
        case 1064: MarkierteGroesseAendern(code); break;
        case 1069: Melden(Einfuegen); break;
        case 1070:
        case TastencodeCtrl + 'X':
            // Copying comes first, because the removal empties the selection.
            Melden(Kopieren);
            MarkierteElementeEntfernen();
            break;
        case 2056: Melden(Rueckgaengig); break;
        case 2081: GruppeHorizontalZentrieren(); break;
        case 2082: GruppeVertikalZentrieren(); break;
        case 2083: VertikalZentrieren(); break;
        case 2084: HorizontalZentrieren(); break;
        case 2085: LinksAusrichten(); break;
        case 2086: ObenAusrichten(); break;
        case 2087: RechtsAusrichten(); break;
        case 2088: UntenAusrichten(); break;
        // Ctrl+Y and Ctrl+Shift+Z redo, as in other programs.
        case 3080:
        case TastencodeCtrl + 'Y':
        case TastencodeCtrl + TastencodeShift + 'Z': Melden(Wiederherstellen); break;
        case TastencodeCtrl + 'S': Melden(Speichern); break;
        default: break;  // swallowed
    }
}

const std::string& SemikolonHinweis() {
    static const std::string text(
        "Ein Semikolon (;) kann in einem Text des Dialogs nicht stehen: In der Dialogdatei trennt es die "
        "Angaben eines Elements. Das Zeichen wurde nicht übernommen."_cp);
    return text;
}

// Appends a character to the text of the first selected element, or to the dialog title when
// nothing is selected; a backspace removes the last one.
void tEntwurfssteuerung::ZeichenEingeben(char zeichen) {
    if (!Editiermodus) return;
    const bool loeschen = zeichen == '\b';
    // The cast matters for characters above 127, such as umlauts: as a signed char they would be
    // negative and be dropped as control characters.
    if (!loeschen && static_cast<unsigned char>(zeichen) < 32) return;
    const auto aendern = [&](std::string& text) {
        if (loeschen) {
            if (!text.empty()) text.pop_back();
        } else {
            text.push_back(zeichen);
        }
    };
    // A text the dialog file cannot hold (a ';', a line past 255 characters) is refused
    // as in the property panel: the dialog stays one that can be saved and undone. A ';'
    // is a character the user expects to type, so the refusal says why.
    const auto abweisen = [&] {
        Piepton(100, 100);
        if (zeichen == ';' && Abgewiesen) Abgewiesen(SemikolonHinweis());
    };
    if (Auswahl.empty()) {
        // The new title is tried on a separate document, and writing its window line shows whether
        // the file can hold it. Dokument is touched only after that succeeds, so a refusal leaves
        // neither a change nor a recorded state.
        tDialogdokument probe;
        probe.Titel = Dokument.Titel;
        aendern(probe.Titel);
        std::string fehler;
        FensterzeileSchreiben(probe, &fehler);
        if (!fehler.empty()) return abweisen();
        AenderungMelden();
        Dokument.Titel = probe.Titel;
        Melden(TitelGeaendert);
        return;
    }
    const std::size_t i = Auswahl.front().Element;
    tDialogelement& e = Dokument.Elemente[i];
    if (ZeigtDefinition(e.Eig.Typ)) {
        // What the user sees is what the file keeps.
        std::string d = e.Eig.Definition;
        aendern(d);
        // The trial works on a copy of the element for the same reason; e changes only once its
        // line can be written.
        tDialogelement probe = e;
        probe.Eig.Definition = d;
        std::string fehler;
        ElementzeileSchreiben(Dokument, probe, &fehler);
        if (!fehler.empty()) return abweisen();
        AenderungMelden();
        DefinitionUndCaptionSetzen(Dokument, e, d);
    } else {
        AenderungMelden();
        aendern(e.Beschriftung);
    }
    if (BeschriftungGeaendert) BeschriftungGeaendert(i);
}

// Makes one element the whole selection for the keyboard commands. AktuellesElement is set
// directly, since AktuellesElementSetzen would put the index into LetztesElement and show it one
// step late.
void tEntwurfssteuerung::AlleinMarkieren(std::size_t i) {
    if (!Auswahl.empty()) {
        MarkierungAufheben();
        ElementMarkieren(std::nullopt);
    }
    ElementMarkieren(i);
    MarkierungAbgeschlossen();
    if (NachVorne) NachVorne(i);
    // The panel shows the element the key went to; it would otherwise still show, and
    // rename, the one selected before.
    AktuellesElement = i;
    Melden(AktuellesGeaendert);
}

void tEntwurfssteuerung::NaechstesElementMarkieren() {
    const std::size_t n = Dokument.Elemente.size();
    if (n == 0) return;
    // Goes through the elements in document order from the first selected one and wraps around:
    // with 5 elements, 4 is followed by 0. Without a selection it starts at the first.
    AlleinMarkieren(Auswahl.empty() ? 0 : (Auswahl.front().Element + 1) % n);
}

void tEntwurfssteuerung::VorigesElementMarkieren() {
    const std::size_t n = Dokument.Elemente.size();
    if (n == 0) return;
    // n is added before 1 is subtracted because the index is unsigned: from 0 with 5 elements this
    // gives 4 rather than an underflow.
    AlleinMarkieren(Auswahl.empty() ? n - 1 : (Auswahl.front().Element + n - 1) % n);
}

void tEntwurfssteuerung::NachbarelementMarkieren(tTastencode taste) {
    if (Auswahl.empty()) return;
    tDialogelement* n = NachbarelementInRichtung(Dokument, Dokument.Elemente[Auswahl.front().Element], taste);
    if (!n) return;
    // The index comes from the distance to the start of the array, so the neighbour must be a
    // pointer into Dokument.Elemente and not to a copy.
    AlleinMarkieren(static_cast<std::size_t>(n - Dokument.Elemente.data()));
}

// Moves the selection by one pixel, or with Shift by one grid step; the positions are not snapped
// to the grid. With grid width 8, an element at Links 10 goes to 18. Up is a positive dy because y
// grows upwards, and aligned elements stay in place.
void tEntwurfssteuerung::MarkierteVerschieben(tTastencode taste) {
    if (Auswahl.empty()) return;
    const bool gitter = (taste & TastencodeShift) != 0;
    const std::int32_t sx = gitter ? Entwurfsoptionen.GitterBreite : 1;
    const std::int32_t sy = gitter ? Entwurfsoptionen.GitterHoehe : 1;
    std::int32_t dx = 0, dy = 0;
    switch (taste & 0xFF) {
        case 37: dx = -sx; break;
        case 39: dx = sx; break;
        case 38: dy = sy; break;
        case 40: dy = -sy; break;
        default: return;
    }
    MarkierungAufheben();
    AenderungMelden();
    for (auto a = Auswahl.rbegin(); a != Auswahl.rend(); ++a) {
        if (Ausgerichtet(a->Element)) continue;
        Eig(a->Element).Links += dx;
        Eig(a->Element).Unten += dy;
    }
    NachAnordnenAktualisieren();
    Melden(PositionZeigen);
}

// Changes the size by one pixel while Links and Unten stay, so the right and upper edges move.
// Neither dimension falls below 1, and an unsupported key returns before anything is recorded.
void tEntwurfssteuerung::MarkierteGroesseAendern(tTastencode taste) {
    if (Auswahl.empty()) return;
    std::int32_t db = 0, dh = 0;
    switch (taste & 0xFF) {
        case 37: db = -1; break;
        case 39: db = 1; break;
        case 38: dh = 1; break;
        case 40: dh = -1; break;
        default: return;
    }
    MarkierungAufheben();
    AenderungMelden();
    for (auto a = Auswahl.rbegin(); a != Auswahl.rend(); ++a) {
        auto& p = Eig(a->Element);
        p.Breite = std::max(1, p.Breite + db);
        p.Hoehe = std::max(1, p.Hoehe + dh);
    }
    NachAnordnenAktualisieren();
    Melden(PositionZeigen);
}

void tEntwurfssteuerung::MarkierteElementeEntfernen() {
    if (Auswahl.empty()) return;
    std::vector<std::size_t> weg;
    for (const auto& a : Auswahl) weg.push_back(a.Element);
    // The indices are copied and sorted before the selection is emptied, because Auswahl is in
    // order of selection and not of position.
    std::sort(weg.begin(), weg.end());
    MarkierungAufheben();
    AenderungMelden();
    Auswahl.clear();
    // Both indices are dropped, since after the removal they could point to a different element or
    // past the end.
    AktuellesElement.reset();
    LetztesElement.reset();
    if (ElementeEntfernen) {
        ElementeEntfernen(weg);
    } else {
        // Erasing from the back keeps the remaining indices valid: for 2 and 5, erasing 2 first
        // would move the old 5 to 4.
        for (auto i = weg.rbegin(); i != weg.rend(); ++i)
            Dokument.Elemente.erase(Dokument.Elemente.begin() + static_cast<std::ptrdiff_t>(*i));
    }
    Melden(AuswahlGeaendert);
    Melden(AktuellesGeaendert);
    Anzeige();
}

}  // namespace km
