// The mouse and the focus in one view: placing the cursor, marking text by dragging
// (with scrolling on a timer while the pointer is outside the rows), arming a drag of
// the block, the wheel, and the caret when the focus comes and goes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/editor.h"

namespace km {

// The inherited handler is not called here because MausGedrueckt calls it itself, at the point
// where its order matters.
void TEditor::BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    MausGedrueckt(taste, umschalt, x, y);
}

void TEditor::BeiMausHoch(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    MausLosgelassen(taste, umschalt, x, y);
}

void TEditor::BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    MausBewegt(umschalt, x, y);
}

// Three lines for each notch; modifier keys and the pointer position have no influence.
void TEditor::BeiMausrad(std::int32_t delta, tUmschaltzustand /*umschalt*/, std::int32_t /*x*/, std::int32_t /*y*/) {
    MausradGedreht(delta, 3);
}

void TEditor::BeiFokusErhalt() {
    tEditorControl::BeiFokusErhalt();
    FokusErhalten();
}

void TEditor::BeiFokusVerlust() {
    tEditorControl::BeiFokusVerlust();
    FokusVerloren();
}

// A press either arms a drag of the block or places the cursor and starts marking text. The
// marking itself goes on in MausBewegt and ends in MausLosgelassen.
void TEditor::MausGedrueckt(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    if (!Dokument || !Cursorzeile) {
        tEditorControl::BeiMausNieder(taste, umschalt, x, y);
        return;
    }
    TEditor* aktiv = Dokument->AktiveAnsicht;
    // The view that was active saves its state before the inherited handler activates this one.
    if (aktiv && aktiv != this) aktiv->AnsichtszustandSichern();
    // The held flag and the activation of this view (MausGehalten).
    tEditorControl::BeiMausNieder(taste, umschalt, x, y);
    if (!Cursorzeile) return;
    DruckUmschaltung = umschalt;
    std::int32_t zeile = 1;
    std::int32_t spalte = 1;
    // The vertical distance is passed from the bottom edge: at a client height of 400, a y of 30
    // becomes 370.
    FensterpositionAusPunkt(x, ClienthoeheLesen() - y, zeile, spalte);
    // Without ZiehenMitLinks the right button arms the drag anywhere. With it, the left button
    // does so, but only on a position inside the block.
    bool ziehen = !ZiehenMitLinks && taste == tMaustaste::mbRight;
    if (ZiehenMitLinks && taste == tMaustaste::mbLeft) {
        PLine linie = nullptr;
        std::int32_t textspalte = 0;
        FensterpositionZuZeile(zeile, spalte, linie, textspalte);
        ziehen = linie && PositionImBlock(linie, textspalte);
    }
    if (ziehen) {
        ZiehX = x;
        // The drag is only armed here. The next mouse move begins it, and a release before that
        // cancels it.
        ZiehenAnstehend = true;
        return;
    }
    LetzteNachricht = -1;
    // The first click into a view without the focus only gives it the focus.
    if (CaretGezeigt == 0) return;
    // CaretGezeigt is 0 without the focus, 1 with it, and 2 while a press of the mouse is marking
    // text.
    CaretGezeigt = 2;
    // The painter highlights no block while a search hit is set, so the hit has to go before
    // marking starts.
    if (MausauswahlErlaubt() && Suchtreffer) {
        Suchtreffer = nullptr;
        AlleAnsichtenNeuZeichnen();
    }
    // Cursor moves in a row share one undo entry, so a new one is recorded only when another kind
    // of action came before or the list is empty.
    if (UndoGruppeLesen() != ugCursorMove || Dokument->Undoliste.empty()) UndoCursorMerken(Dokument->Undoliste);
    UndoGruppeSetzen(ugCursorMove);
    ArbeitszeileSichern();
    // The inner max keeps the upper bound at 1 or more, since std::clamp needs bounds in order.
    zeile = std::clamp(zeile, 1, std::max(Fensterhoehe, 1));
    spalte = std::clamp(spalte, 1, std::max(Fensterbreite, 1));
    // The difference between Spalte and Fensterspalte is the horizontal scroll offset. From text
    // column 50 in window column 10, a click in window column 25 gives 65. Fensterspalte may
    // change only afterwards.
    Spalte = std::clamp(Spalte + spalte - Fensterspalte, 1, MaxSpalte);
    Fensterspalte = spalte;
    // A click below the last line lands on the last line.
    std::int32_t d = std::min(zeile - Fensterzeile, Dokument->Zeilenanzahl - Zeilennummer);
    std::int32_t gegangen = 0;
    while (gegangen < d && Cursorzeile->Nachfolger) {
        Cursorzeile = Cursorzeile->Nachfolger;
        ++gegangen;
    }
    while (gegangen > d && Cursorzeile->Vorgaenger) {
        Cursorzeile = Cursorzeile->Vorgaenger;
        --gegangen;
    }
    Zeilennummer += gegangen;
    Fensterzeile += gegangen;
    if (MausauswahlErlaubt()) {
        const bool alle = BlockZumCursor();
        BlockzeilenSetzen();
        BlockAnzeigeSetzen(true);
        if (alle)
            AlleAnsichtenNeuZeichnen();
        else
            CaretAktualisieren();
        // The caret stays away while the mouse marks text.
        CaretVerbergen();
        // Set only after hiding, because the hide event does nothing while the caret is
        // suppressed.
        CaretUnterdrueckt = true;
    } else {
        CaretAktualisieren();
    }
}

void TEditor::MausBewegt(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    tEditorControl::BeiMausBewegung(umschalt, x, y);
    LetzteUmschaltung = umschalt;
    // The first move after an armed press begins the drag and does nothing else.
    if (ZiehenAnstehend) {
        ZiehenAnstehend = false;
        ZiehenBeginnen();
        return;
    }
    // The point is kept so that the timer can repeat the step while the mouse stands still.
    MausPunktX = x;
    MausPunktYUnten = ClienthoeheLesen() - y;
    LetzteNachricht = -1;
    if (CaretGezeigt != 2 || !(umschalt & ssLeft) || !Dokument || !Cursorzeile) return;
    MausauswahlSchritt();
}

// Moves the cursor to the cell under the stored point and takes one end of the block along. Mouse
// moves and the timer both come through here.
void TEditor::MausauswahlSchritt() {
    std::int32_t zeile = 1;
    std::int32_t spalte = 1;
    FensterpositionAusPunkt(MausPunktX, MausPunktYUnten, zeile, spalte);
    TICB& b = Dokument->Block;
    const TLineX vorher = CursorFuerBlock();
    // Decided before the cursor moves: the end of the block that lies at the cursor is the one
    // that follows it.
    const bool anfangBewegt = PositionenGleich(vorher, b.Anfang);
    const std::int32_t alteZeile = Fensterzeile;
    const std::int32_t oben = Fensteroberzeile();
    const std::int32_t links = Spalte - Fensterspalte;
    bool gescrollt = false;
    // The distance goes into Wiederholung before each move and is set back to 1 after both. The
    // move stands to the left of the "or", so it runs whatever gescrollt already is.
    Wiederholung = std::abs(spalte - Fensterspalte);
    if (spalte > Fensterspalte)
        gescrollt = SpaltenRechtsBewegen() || gescrollt;
    else if (spalte < Fensterspalte)
        gescrollt = SpaltenLinksBewegen() || gescrollt;
    Wiederholung = std::abs(zeile - Fensterzeile);
    if (zeile > Fensterzeile)
        gescrollt = ZeilenAbwaertsBewegen() || gescrollt;
    else if (zeile < Fensterzeile)
        gescrollt = ZeilenAufwaertsBewegen() || gescrollt;
    Wiederholung = 1;
    gescrollt = gescrollt || oben != Fensteroberzeile() || links != Spalte - Fensterspalte;
    if (MausauswahlErlaubt()) {
        ArbeitszeileSichern();
        // The lines are unmarked while the block still has its old ends, and marked again once the
        // new ends are in order.
        BlockzeilenLoeschen();
        (anfangBewegt ? b.Anfang : b.Ende) = CursorFuerBlock();
        BlockgrenzenTauschen();
        BlockzeilenSetzen();
        BlockAnzeigeSetzen(true);
    }
    // Outside the rows the selection goes on by itself on the timer, slower near the edge.
    const std::int32_t y = ClienthoeheLesen() - MausPunktYUnten;
    const bool ausserhalb = y < Randbreite + ObererRand || y >= ZeilenOben(Fensterhoehe + 1) ||
                            MausPunktX < SpalteLinks(1) || MausPunktX > ClientbreiteLesen();
    if (Autoscroll) {
        if (ausserhalb) {
            // Beside the rows or in the margins the interval is 200; above or below the client
            // area it shrinks with the distance. AutoscrollPause can return 0, which is raised to
            // 1.
            const std::int32_t pause = MausPunktYUnten < 0 || MausPunktYUnten > ClienthoeheLesen()
                                           ? AutoscrollPause(MausPunktYUnten)
                                           : 200;
            Autoscroll->IntervallSetzen(std::max(pause, 1));
            Autoscroll->AktivSetzen(true);
        } else {
            Autoscroll->AktivSetzen(false);
        }
    }
    AuswahlNeuZeichnen(alteZeile, gescrollt, false);
}

void TEditor::AutoscrollZeitschritt() {
    // The timer turns itself off once the button is up, the focus is gone or there is no text.
    if (CaretGezeigt != 2 || !MaustasteUnten || !Dokument || !Cursorzeile) {
        if (Autoscroll) Autoscroll->AktivSetzen(false);
        return;
    }
    MausauswahlSchritt();
}

std::int32_t TEditor::AutoscrollPause(std::int32_t yVonUnten) const {
    double d = 0;
    if (yVonUnten < 0)
        d = -yVonUnten;
    else if (yVonUnten > ClienthoeheLesen())
        d = yVonUnten - ClienthoeheLesen();
    else
        return 0;
    if (d >= 70) return 0;
    d = std::max(d, 1.0);
    // The pause falls with the power 1.5 of the distance: 3 pixels give 200, 12 give 25 and 48
    // give 3. From 70 pixels on it is 0.
    const double pause = std::trunc(200.0 / std::pow(d / 3.0, 1.5));
    return static_cast<std::int32_t>(std::clamp(pause, 1.0, 200.0));
}

void TEditor::MausLosgelassen(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    if (Autoscroll) Autoscroll->AktivSetzen(false);
    if (taste == tMaustaste::mbLeft && CaretGezeigt > 0) {
        // Lifted before CaretAktualisieren at the end, which could not show the caret otherwise.
        CaretUnterdrueckt = false;
        CaretGezeigt = 1;
        if (Dokument && Dokument->Auswahlmodus == smColumnBlock && SpaltenblockOrdnen()) AlleAnsichtenNeuZeichnen();
    }
    tEditorControl::BeiMausHoch(taste, umschalt, x, y);
    if (taste == tMaustaste::mbLeft) LetzteNachricht = -1;
    MaustasteUnten = false;
    ZiehenAnstehend = false;
    GezogenUeber = false;
    if (Dokument && Cursorzeile) CaretAktualisieren();
}

void TEditor::Doppelklick(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    tEditorControl::Doppelklick(taste, umschalt, x, y);
    if (taste != tMaustaste::mbLeft) return;
    // Leaves the marking state, so moves with the button still down no longer extend the block.
    CaretGezeigt = 1;
    CaretUnterdrueckt = false;
    LetzteNachricht = -1;
}

void TEditor::FokusErhalten() {
    // Only 0 is raised, so a marking state of 2 survives.
    if (CaretGezeigt == 0) CaretGezeigt = 1;
    Praefix = 0;
    if (!Caret || !Dokument) return;
    Caret->BlinkzeitSetzen(600);
    // Sizes the caret again (focus loss dropped its shape), places and shows it.
    CursorformSetzen(Cursorform);
}

void TEditor::FokusVerloren() {
    if (Autoscroll) Autoscroll->AktivSetzen(false);
    CaretGezeigt = 0;
    // The suppression is lifted before the caret is removed, because the hide event ignores a
    // suppressed caret.
    CaretUnterdrueckt = false;
    CaretEntfernen();
    tEditorControl::FokusVerloren();
}

void TEditor::MausradGedreht(std::int32_t delta, std::int32_t zeilenProRaste) {
    if (!Dokument || !Cursorzeile || delta == 0) return;
    // A turn the other way starts afresh.
    if ((MausradRest > 0 && delta < 0) || (MausradRest < 0 && delta > 0)) MausradRest = 0;
    // A notch is 120 units, and what is left over is kept for the next turn. A delta of 50 at
    // three lines per notch makes 150: one line now, 30 carried on.
    MausradRest += delta * zeilenProRaste;
    const std::int32_t zeilen = MausradRest / 120;
    MausradRest -= zeilen * 120;
    if (zeilen == 0) return;
    const std::int32_t anzahl = std::min(std::abs(zeilen), Dokument->Zeilenanzahl);
    // With painting locked, a turn over several lines ends in one repaint instead of one for each
    // line.
    ZeichnenSperren();
    for (std::int32_t i = 0; i < anzahl; ++i) {
        if (zeilen > 0)
            AnsichtZeileAufwaerts();
        else
            AnsichtZeileAbwaerts();
    }
    ZeichnenFreigeben();
}

}  // namespace km
