/*
 * Joins the dialog window to the controller that does the designing. Mouse, key and character
 * input, from the surface itself or from an element control in design mode, is passed to the
 * controller after the client area has been measured anew. The controller answers through the
 * hooks set in the constructor: these create, remove and place controls, refresh the overlay or
 * post a message to the owner. An element is known by its index, which must mean the same in the
 * document's records and in the list of controls.
 */
#include "gui/dlgeditor/form_editor.h"

#include <algorithm>

#include "base/text/code_pages.h"
#include "dialogs/window/element_geometry.h"
#include "forms/messages.h"

namespace km {

// The hooks capture this window, and the controller holding them is its member, so they cannot
// outlive it. They are set here, before any element exists.
TFormEditor::TFormEditor(tKomponente* besitzer) : KMForm(besitzer) {
    auto& s = Steuerung;
    s.PositionenGeaendert = [this] {
        ElementePositionieren();
        Ungueltig();
    };
    s.AnzeigeGeaendert = [this] { AnzeigeZeigen(); };
    // Posted rather than called, so the owner reads the surface after the running input step has
    // finished.
    s.AktuellesGeaendert = [this] { AnOwnerPosten(NachrichtAktuellesElement); };
    s.PositionZeigen = [this] { AnOwnerPosten(NachrichtPositionZeigen); };
    s.ElementErzeugen = [this](kmpTyp typ, std::int32_t l, std::int32_t u, std::int32_t b, std::int32_t h) {
        const std::size_t i = NeuesElementAnlegen(typ, l, u, b, h);
        auto& e = Dokument.Elemente[i];
        // The standard font goes into the record first, and the control is then set from the
        // record, so the two agree. An empty name or a size of 0 leaves that part alone.
        if (!StandardSchriftname.empty()) e.Schriftname = StandardSchriftname;
        if (StandardSchriftgroesse > 0) e.Schriftgroesse = StandardSchriftgroesse;
        if (tSteuerelement* c = ElementControl(i)) {
            if (!e.Schriftname.empty() || e.Schriftgroesse > 0) {
                // Starts from the control's own font and replaces only what the record states:
                // with a size of 12 and no name, the typeface stays.
                tSchrift f = c->Schrift();
                if (!e.Schriftname.empty()) f.Name = TextZuUtf8(e.Schriftname);
                if (e.Schriftgroesse > 0) f.Groesse = e.Schriftgroesse;
                c->SchriftSetzen(f);
            }
            // The new control has missed the last ElementeVerdrahten, so it is put in design mode
            // here; otherwise a click would use it instead of selecting it.
            if (Steuerung.Editiermodus) km::EntwurfsmodusSetzen(*c, this);
        }
        return i;
    };
    s.ElementeEntfernen = [this](const std::vector<std::size_t>& weg) {
        // Removed from the highest index down, which needs an ascending list: for 2 and 5, taking
        // out 2 first would move element 5 to index 4.
        for (auto i = weg.rbegin(); i != weg.rend(); ++i) ElementEntfernen(*i);
        Ungueltig();
    };
    s.BeschriftungGeaendert = [this](std::size_t) { AnzeigeAktualisieren(); };
    s.NachVorne = [this](std::size_t i) {
        if (tSteuerelement* c = ElementControl(i)) c->ZOrderSetzen(TZOrder::zoTop);
    };
    s.AusrichtungVon = [this](std::size_t i) {
        const tSteuerelement* c = ElementControl(i);
        return c ? c->Ausrichtung() : tAusrichtung::alNone;
    };
    s.SeitenverhaeltnisHalten = [this](std::size_t i) {
        auto& p = Dokument.Elemente[i].Eig;
        if (p.Text2.empty()) return;
        const tPunkt g = BildgroesseLesen(BilddateiAufloesen(Dokument, p.Text2));
        if (g.X <= 0 || g.Y <= 0) return;
        // The cast keeps the fraction: a picture of 300 by 200 gives 1.5, where whole numbers
        // would give 1.
        BildSeitenverhaeltnisHalten(p.Breite, p.Hoehe, static_cast<double>(g.X) / g.Y);
        ElementePositionieren();
    };
    s.FokusNehmen = [this] {
        // A minimised dialog editor comes back with the surface in front of it.
        if (auto* f = dynamic_cast<tFormular*>(Besitzer());
            f && Steuerung.Editiermodus && f->Fensterzustand() == tFensterzustand::wsMinimized) {
            f->FensterzustandSetzen(tFensterzustand::wsNormal);
            f->Anheben();
        }
        FokusSetzen();
    };
    s.TitelGeaendert = [this] { BeschriftungSetzen(TextZuUtf8(Dokument.Titel)); };
}

TFormEditor::~TFormEditor() {
    // Set first, so that an AnzeigeZeigen started during the teardown returns before it touches
    // the overlay.
    Zerstoerung = true;
    Steuerung.Auswahl.clear();
    // The hooks reach into this window; nothing may call them while it goes.
    Steuerung.AnzeigeGeaendert = nullptr;
    Steuerung.PositionenGeaendert = nullptr;
}

void TFormEditor::SetupComponent() {
    KMForm::SetupComponent();
    Name = "FormEditor";
    DarfSchliessen = false;
    Dokument.Designer = true;
    Steuerung.Auswahl.clear();
    Steuerung.Ziehzustand = tZiehphase::Leerlauf;
    Steuerung.AktuellesElement.reset();
    Steuerung.LetztesElement.reset();
    Steuerung.Griffe = 0;
    ElementeVerdrahten();
}

void TFormEditor::SetupShow() {
    KMForm::SetupShow();
    ElementeVerdrahten();
    ClientAktualisieren();
}

bool TFormEditor::SchliessenErlaubt() {
    // Only the dialog editor closes the surface.
    return DarfSchliessen && KMForm::SchliessenErlaubt();
}

// The selection and the current element are indexes into the old document, so they are dropped
// before the new one is read. Wiring and display are brought up to date even when loading fails;
// the caller learns of that from the result.
bool TFormEditor::EntwurfLaden(const std::string& name) {
    Dokument.Designer = true;
    Steuerung.Auswahl.clear();
    Steuerung.AktuellesElement.reset();
    Steuerung.LetztesElement.reset();
    const bool ok = DialogLaden(name, true);
    ElementeVerdrahten();
    ClientAktualisieren();
    AnzeigeZeigen();
    return ok;
}

// The flag is set first because the wiring and the overlay both read it. Going to test mode also
// drops the selection and the current element, so no markers remain on the running dialog.
void TFormEditor::EditiermodusSetzen(bool editieren) {
    Steuerung.Editiermodus = editieren;
    if (!editieren) {
        Steuerung.MarkierungAufheben();
        Steuerung.ElementMarkieren(std::nullopt);
    }
    ElementeVerdrahten();
    AnzeigeZeigen();
    Ungueltig();
}

void TFormEditor::ElementeVerdrahten() {
    // A null receiver takes the control out of design mode. Elements without a control are
    // skipped.
    for (tSteuerelement* c : Elementcontrols)
        if (c) km::EntwurfsmodusSetzen(*c, Steuerung.Editiermodus ? this : nullptr);
}

void TFormEditor::ClientAktualisieren() {
    Steuerung.Client = {HorizontalerVersatz, VertikalerVersatz, ClientBreite(), ClientHoehe()};
}

void TFormEditor::GroesseGeaendert() {
    // Kept before the base class handles the new size, so that a changed height can be recognised
    // afterwards.
    const std::int32_t vorher = LetzteClientHoehe;
    KMForm::GroesseGeaendert();
    ClientAktualisieren();
    AnzeigeZeigen();
    // The elements kept their place on screen with new bottom distances: the panel
    // shows the selected one's anew.
    if (LetzteClientHoehe != vorher && Steuerung.Auswahlanzahl() > 0) AnOwnerPosten(NachrichtPositionZeigen);
}

// Without an owner that is a control with a window handle the message is dropped, which can happen
// while windows are being built or taken down.
void TFormEditor::AnOwnerPosten(std::uint32_t nummer) {
    auto* owner = dynamic_cast<tSteuerelement*>(Besitzer());
    if (!owner || !owner->HatHandle()) return;
    NachrichtPosten(owner->Handle(), nummer, 0, 0);
}

std::vector<tUeberlagerungsteil> TFormEditor::Ueberlagerung() const { return gezeigt_; }

void TFormEditor::AnzeigeZeigen() {
    if (Zerstoerung) return;
    ClientAktualisieren();
    std::vector<tUeberlagerungsteil> teile;
    // In test mode the list stays empty, and showing that empty list removes the marks left from
    // editing.
    if (Steuerung.Editiermodus) teile = Steuerung.Ueberlagerung(Kontrastfarbe(Farbe()));
    // The overlay is touched only when the marks differ from those last shown, since this runs on
    // every resize and display change.
    if (teile != gezeigt_) {
        gezeigt_ = teile;
        UeberlagerungSetzen(*this, teile);
    }
    if (Steuerung.Cursor != cursor_) {
        cursor_ = Steuerung.Cursor;
        CursorSetzen(*this, cursor_);
    }
}

void TFormEditor::NachAnordnenAktualisieren() {
    ClientAktualisieren();
    Steuerung.NachAnordnenAktualisieren();
}

std::optional<std::size_t> TFormEditor::ElementIndex(const tSteuerelement& c) const {
    for (std::size_t i = 0; i < Elementcontrols.size(); ++i)
        if (Elementcontrols[i] == &c) return i;
    return std::nullopt;
}

// Drawn from back to front: background, then the dialog itself, then the grid dots, which would be
// covered if they came earlier.
void TFormEditor::Neuzeichnen(const tRechteck& bereich) {
    tCanvas* c = Canvas();
    // The canvas keeps what was drawn on it. A picture paints over the whole area, but
    // without one the dots of the grid would stay after it is switched off or testing
    // begins.
    if (c && !BildGeladen) {
        c->Pinselstil = tPinselstil::Voll;
        c->Pinselfarbe = Farbe() == clDefault ? clForm : Farbe();
        c->RechteckFuellen(bereich);
    }
    KMForm::Neuzeichnen(bereich);
    if (!Steuerung.Editiermodus || !Entwurfsoptionen.GitterSichtbar) return;
    if (!c) return;
    ClientAktualisieren();
    c->Pinselstil = tPinselstil::Voll;
    c->Pinselfarbe = clBlack;
    // Each dot is a rectangle one pixel wide and high: the point 10, 20 fills from 10, 20 to 11,
    // 21.
    for (const tPunkt p : Steuerung.Gitterpunkte(bereich)) c->RechteckFuellen({p.X, p.Y, p.X + 1, p.Y + 1});
}

void TFormEditor::ZeichenEingabe(char& zeichen, std::int32_t) {
    // Backspace arrives as its key; here only printable characters count.
    if (static_cast<unsigned char>(zeichen) < 32) return;
    ClientAktualisieren();
    Steuerung.ZeichenEingeben(zeichen);
}

void TFormEditor::TasteGedrueckt(tTastencode& code, std::int32_t) {
    ClientAktualisieren();
    Steuerung.TasteAuswerten(code);
    // Zero marks the key as used up, so that it has no further effect in the window.
    code = 0;
}

void TFormEditor::BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    KMForm::BeiMausNieder(taste, umschalt, x, y);
    ClientAktualisieren();
    // Window points count down from the top, page points up from the bottom: with a client height
    // of 400 and no scroll offset, y 30 becomes 370.
    Steuerung.MausUnten(taste, umschalt, SeiteX(x), SeiteY(y));
}

void TFormEditor::BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    KMForm::BeiMausBewegung(umschalt, x, y);
    ClientAktualisieren();
    Steuerung.MausBewegt(umschalt, SeiteX(x), SeiteY(y));
}

void TFormEditor::BeiMausHoch(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    KMForm::BeiMausHoch(taste, umschalt, x, y);
    ClientAktualisieren();
    // Read before the release is handed on, because the release can end the drag. The owner is
    // asked to show the position only after a drag with something selected.
    const bool zog = Steuerung.Ziehzustand != tZiehphase::Leerlauf;
    Steuerung.MausOben(taste, umschalt, SeiteX(x), SeiteY(y));
    if (zog && Steuerung.Auswahlanzahl() > 0) AnOwnerPosten(NachrichtPositionZeigen);
}

void TFormEditor::EntwurfMausUnten(tSteuerelement& c, tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x,
                                   std::int32_t y) {
    const auto i = ElementIndex(c);
    if (!i) return;
    ClientAktualisieren();
    // The point is passed on as the element control reported it, without the page conversion used
    // for clicks on the surface.
    Steuerung.ElementMausUnten(*i, taste, umschalt, x, y);
}

void TFormEditor::EntwurfMausBewegt(tSteuerelement& c, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    const auto i = ElementIndex(c);
    if (!i) return;
    ClientAktualisieren();
    Steuerung.ElementMausBewegt(*i, umschalt, x, y);
}

void TFormEditor::EntwurfMausOben(tSteuerelement& c, tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x,
                                  std::int32_t y) {
    const auto i = ElementIndex(c);
    if (!i) return;
    ClientAktualisieren();
    const bool zog = Steuerung.Ziehzustand != tZiehphase::Leerlauf;
    Steuerung.ElementMausOben(*i, taste, umschalt, x, y);
    if (zog && Steuerung.Auswahlanzahl() > 0) AnOwnerPosten(NachrichtPositionZeigen);
}

// Keys that reach an element control take the same path as keys typed on the surface itself.
void TFormEditor::EntwurfTaste(std::uint16_t taste, tUmschaltzustand umschalt) { BeiTasteNieder(taste, umschalt); }

void TFormEditor::EntwurfZeichen(std::string_view utf8) { BeiUtf8Zeichen(utf8); }

}  // namespace km
