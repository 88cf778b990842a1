// The control's settings: properties, font, caret shape, modes, colours, window
// geometry, the list of views, repaint requests and scroll bars.
#include <algorithm>
#include <cmath>

#include "editor/editor.h"

namespace km {

void TEditor::KeystrokeMapSetzen(TKeystrokeMap map) {
    // The map belongs to the document and so holds for each of its views, which is why all are
    // redrawn. A document must be attached.
    Dokument->KeystrokeMap = map;
    BlockAnzeigeSetzen(true);
    AlleAnsichtenNeuZeichnen();
}

void TEditor::TabSizeSetzen(std::int32_t weite) {
    // Widths outside 1 to 254 are ignored and the old one stays.
    if (weite >= 1 && weite <= 254) Dokument->Tabulatorweite = weite;
}

void TEditor::Ctl3DSetzen(bool an) {
    Ctl3D = an;
    // The border width enters the window metrics and both point conversions, so with a window the
    // metrics are computed anew before the repaint.
    Randbreite = an ? 2 : 1;
    if (FensterhandleVorhanden()) {
        FenstermasseBerechnen();
        Invalidieren();
    }
}

void TEditor::WortumbruchSetzen(bool an) {
    if (Dokument->Wortumbruch == an) return;
    Dokument->Wortumbruch = an;
    AlleAnsichtenNeuZeichnen();
}

void TEditor::RechterRandSetzen(std::int32_t rand) {
    Dokument->RechterRand = rand;
    if (Dokument->Wortumbruch) AlleAnsichtenNeuZeichnen();
}

void TEditor::FontSetzen(const tSchrift* schrift) {
    // The measuring below needs the window's canvas, so a call without a window handle changes
    // nothing.
    if (!schrift || !FensterhandleVorhanden()) return;
    CanvasSchriftSetzen(*schrift);
    // Measures 100 characters at once to get a cell width with fractions: 725 pixels give 7.25.
    const std::string probe = "l" + std::string(99, '-');
    Zeichenbreite = TextbreiteLesen(probe) / 100.0;
    Zeichenhoehe = TexthoeheLesen();
    // Metrics and caret size are both derived from the cell size, so they follow the measuring.
    FenstermasseBerechnen();
    CursorformSetzen(Cursorform);
    AlleAnsichtenNeuZeichnen();
}

void TEditor::SchriftSetzen(const tSchrift* schrift) {
    FontSetzen(schrift);
    // With line wrapping active the other views take the same font. They get it through
    // FontSetzen, which does not pass it on, so the views do not call each other in a circle.
    if (!ZeilenumbruchAktiv()) return;
    for (TEditor* ansicht : Dokument->Ansichten)
        if (ansicht != this) ansicht->FontSetzen(schrift);
}

void TEditor::CursorformSetzen(TCursorShape form) {
    Cursorform = form;
    CaretEntfernen();
    const bool ueberschreiben = !Einfuegemodus;
    // The option swaps the two modes: without it the caret fills the cell when overwriting, with
    // it when inserting. The other mode uses the chosen shape.
    if (OptionGesetzt(eoInvertInsOvrCursor) != ueberschreiben)
        CaretGroesseSetzen(static_cast<std::int32_t>(std::lround(Zeichenbreite)), Zeichenhoehe);
    else if (form == csVertical)
        CaretGroesseSetzen(2, Zeichenhoehe);
    else
        CaretGroesseSetzen(static_cast<std::int32_t>(std::lround(Zeichenbreite)), 3);
    CaretAktualisieren();
    if (CaretGezeigt > 0) CaretZeigen();
}

void TEditor::EinfuegemodusSetzen(bool einfuegen) {
    Einfuegemodus = einfuegen;
    // The caret's size depends on the mode, so the unchanged shape is applied again.
    CursorformSetzen(Cursorform);
}

void TEditor::EinfuegemodusWechseln() {
    EinfuegemodusSetzen(!Einfuegemodus);
}

void TEditor::AuswahlmodusSetzen(TSelectMode modus) {
    // Compared before the new mode is stored; block display and block columns are brought up to
    // date even when the mode stays the same.
    const bool geaendert = Dokument->Auswahlmodus != modus;
    Dokument->Auswahlmodus = modus;
    BlockAnzeigeSetzen(true);
    BlockspaltenBegrenzen();
    if (geaendert) AlleAnsichtenNeuZeichnen();
}

void TEditor::AuswahlmodusWechseln() {
    // From any mode but the column block this goes to the column block, and from there to the
    // non-inclusive one; an earlier third mode is not restored.
    AuswahlmodusSetzen(Dokument->Auswahlmodus == smColumnBlock ? smNonInclusiveBlock : smColumnBlock);
}

void TEditor::FarbeSetzen(std::int32_t nummer, tFarbe farbe) {
    if (nummer == 1) {
        ControlfarbeSetzen(farbe);
        return;
    }
    // Slot 1 is the control's own colour and was handled above, so only 0 and 2 to 6 reach the
    // array.
    if (nummer != 0 && (nummer < 2 || nummer > 6)) return;
    Farben[static_cast<std::size_t>(nummer)] = farbe;
    if (nummer > 1) Invalidieren();
}

tFarbe TEditor::FarbeZuIndex(std::int32_t index) const {
    // Takes the same slots that FarbeSetzen fills; 1 and any other index give the control's
    // colour.
    if (index == 0 || (index >= 2 && index <= 6)) return Farben[static_cast<std::size_t>(index)];
    return ControlfarbeLesen();
}

void TEditor::FensterpositionAusPunkt(std::int32_t x, std::int32_t y, std::int32_t& zeile,
                                      std::int32_t& spalte) const {
    const double w = Zeichenbreite;
    // Rounds to the nearest gap between characters, not down to the cell: with cells 8 wide, 3
    // pixels into the text gives column 1 and 5 pixels gives column 2.
    spalte = w > 0 ? static_cast<std::int32_t>(std::nearbyint((x - LinkerRand - Randbreite) / w)) + 1 : 1;
    const std::int32_t h = Zeichenhoehe;
    // y counts upwards from the bottom edge, so rows are counted from the client height down. At
    // height 320 without margins and with rows of 16, y = 300 gives row 2.
    zeile = h > 0 ? (ClienthoeheLesen() - ObererRand - Randbreite - y) / h + 1 : 1;
}

void TEditor::PunktAusFensterposition(std::int32_t zeile, std::int32_t spalte, std::int32_t& x,
                                      std::int32_t& y) const {
    x = LinkerRand + Randbreite + PixelRunden((spalte - 1) * Zeichenbreite);
    // Gives the lower edge of the row, in the same upward count.
    y = ClienthoeheLesen() - Zeichenhoehe * zeile - ObererRand - Randbreite;
}

void TEditor::FensterpositionZuZeile(std::int32_t zeile, std::int32_t spalte, PLine& linie,
                                     std::int32_t& textspalte) const {
    linie = ZeileNachNummer(Zeilennummer + zeile - Fensterzeile);
    textspalte = Spalte + spalte - Fensterspalte;
}

// ---- Views ----

std::int32_t TEditor::WeitereAnsichtenAnzahl() const {
    // -1 means no answer can be given; otherwise this view is left out of the count.
    if (Beschaeftigt || !Dokument) return -1;
    return static_cast<std::int32_t>(Dokument->Ansichten.size()) - 1;
}

bool TEditor::AnsichtAbmelden() {
    if (!Dokument) return false;
    auto& ansichten = Dokument->Ansichten;
    const bool weitere = !IstDokumenteigentuemer() && ansichten.size() > 1;
    if (weitere) {
        // The working line is saved while this view is still in the list, if it is the line its
        // cursor stands in.
        if (Dokument->ArbeitszeilenZeile == Cursorzeile) ArbeitszeileSichern();
        ansichten.erase(std::remove(ansichten.begin(), ansichten.end(), this), ansichten.end());
    }
    Dokument->AktiveAnsicht = nullptr;
    return weitere;
}

void TEditor::WeitereAnsichtenSchliessen() {
    if (!Dokument) return;
    // Closing a host window may take its view out of the list; work on a copy.
    const std::vector<TEditor*> ansichten = Dokument->Ansichten;
    // This view and the document's owner stay open.
    for (auto it = ansichten.rbegin(); it != ansichten.rend(); ++it)
        if (*it != this && !(*it)->IstDokumenteigentuemer()) (*it)->FensterSchliessen();
}

// ---- Scroll bars and window metrics ----

void TEditor::ScrollbarBereicheSetzen() {
    if (Zeichensperre > 0) return;
    LeisteBereichSetzen(tScrollbar::Horizontal, 1, MaxSpalte, Fensterbreite);
    const std::int32_t oben = Fensteroberzeile();
    LeisteBereichSetzen(tScrollbar::Vertikal, 1, std::max(Dokument->Zeilenanzahl, oben + Fensterhoehe - 1),
                           Fensterhoehe);
}

void TEditor::ScrollbarPositionenSetzen() {
    if (Zeichensperre > 0) return;
    const std::int32_t modus = ScrollbarModusLesen();
    if (modus == 1 || modus == 3) LeistePositionSetzen(tScrollbar::Horizontal, Spalte - Fensterspalte + 1);
    if (modus == 2 || modus == 3) LeistePositionSetzen(tScrollbar::Vertikal, Fensteroberzeile());
}

void TEditor::AlleScrollbarsAktualisieren() {
    ScrollbarBereicheSetzen();
    // The other views get only new ranges, since their positions follow from their own cursors.
    if (!Beschaeftigt)
        for (TEditor* ansicht : Dokument->Ansichten)
            if (ansicht != this) ansicht->ScrollbarBereicheSetzen();
    ScrollbarPositionenSetzen();
}

void TEditor::FenstermasseBerechnen() {
    // Before a font has been measured there is no cell size to divide by.
    if (Zeichenhoehe < 1 || Zeichenbreite < 1) return;
    Fensterbreite = static_cast<std::int32_t>(
        (ClientbreiteLesen() - LinkerRand - RechterFensterrand - 2 * Randbreite) / Zeichenbreite);
    std::int32_t hoehe = ClienthoeheLesen() - ObererRand - UntererFensterrand - 2 * Randbreite;
    if (ScrollbarModusLesen() == 2) hoehe += ScrollbarBreiteLesen();
    Fensterhoehe = hoehe / Zeichenhoehe + Zusatzzeilen;
    // After shrinking, the cursor's cell may lie outside the window; going to the same text
    // position again brings it back in. The lock is a counter and holds off the scroll bar updates
    // meanwhile, so it must be lowered before the update at the end.
    if (Fensterzeile > Fensterhoehe || Fensterspalte > Fensterbreite) {
        ++Zeichensperre;
        GeheZu({Zeilennummer, Spalte});
        --Zeichensperre;
    }
    CaretAktualisieren();
    AlleScrollbarsAktualisieren();
}

}  // namespace km
