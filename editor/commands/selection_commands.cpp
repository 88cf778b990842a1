// Marking text by moving the cursor with Shift (and Alt+Shift for column blocks): the
// block grows or shrinks at the end where the cursor stands.
#include <algorithm>

#include "editor/editor.h"

namespace km {

// Turns cursor moves into changes of the marked block. Each command hands Auswahlbefehl a move
// that returns whether the window scrolled. Auswahlbefehl notes which block end is at the cursor,
// runs the move, puts that end at the new position, and lets AuswahlNeuZeichnen redraw either
// everything or just the affected rows.
template <class Bewegung>
void TEditor::Auswahlbefehl(Bewegung bewegung, bool alleNeuZeichnen) {
    if (!Cursorzeile) return;
    // Successive cursor moves share one cursor record; an empty undo list gets one in any case.
    if (UndoGruppeLesen() != ugCursorMove || Dokument->Undoliste.empty()) UndoCursorMerken(Dokument->Undoliste);
    UndoGruppeSetzen(ugCursorMove);
    ArbeitszeileSichern();
    const bool neuerAnker = BlockZumCursor();
    TICB& b = Dokument->Block;
    const TLineX vorher = CursorFuerBlock();
    // Must be decided before the move. If both ends are equal, Anfang is the one that moves and
    // may pass Ende, so BlockgrenzenTauschen runs before the block is shown.
    const bool anfangBewegt = PositionenGleich(vorher, b.Anfang);
    const std::int32_t alteZeile = Fensterzeile;
    const std::int32_t oben = Fensteroberzeile();
    const std::int32_t links = Spalte - Fensterspalte;
    bool gescrollt = bewegung();
    // Scrolling is also detected by comparing the top line and the left offset, whatever the move
    // itself reports.
    gescrollt = gescrollt || oben != Fensteroberzeile() || links != Spalte - Fensterspalte;
    ArbeitszeileSichern();
    (anfangBewegt ? b.Anfang : b.Ende) = CursorFuerBlock();
    BlockgrenzenTauschen();
    SpaltenblockOrdnen();
    BlockzeilenSetzen();
    BlockAnzeigeSetzen(true);
    HorizontalVerschiebungPruefen();
    AuswahlNeuZeichnen(alteZeile, gescrollt, neuerAnker || alleNeuZeichnen);
}

void TEditor::AuswahlNeuZeichnen(std::int32_t alteZeile, bool gescrollt, bool alle) {
    if (gescrollt) AlleScrollbarsAktualisieren();
    if (gescrollt || alle) {
        AlleAnsichtenNeuZeichnen();
        return;
    }
    // Without scrolling, the range starts from the cursor's old and new rows: moving from row 4 to
    // row 9 gives 4 to 9.
    std::int32_t erste = std::min(alteZeile, Fensterzeile);
    std::int32_t letzte = std::max(alteZeile, Fensterzeile);
    BlockFensterzeilen(erste, letzte);
    AlleAnsichtenNeuZeichnen(erste, letzte);
}

void TEditor::AuswahlLinks() {
    if (Dokument->Auswahlmodus == smNonInclusiveBlock && OptionGesetzt(eoCursorClimb) && Spalte == 1) {
        if (Zeilennummer == 1) return;
        Auswahlbefehl([this] {
            const bool gescrollt = ZeilenAufwaertsBewegen();
            // The move to the line's end stands left of the || so that it runs even if the first
            // move has scrolled.
            return ZumZeilenendeBewegen() || gescrollt;
        });
        return;
    }
    Auswahlbefehl([this] { return SpaltenLinksBewegen(); });
}

void TEditor::AuswahlRechts() {
    if (Dokument->Auswahlmodus == smNonInclusiveBlock && OptionGesetzt(eoCursorClimb) &&
        Spalte > Zeilenlaenge(Cursorzeile)) {
        if (Zeilennummer >= Dokument->Zeilenanzahl) return;
        Auswahlbefehl([this] {
            const bool gescrollt = ZeilenAbwaertsBewegen();
            return ZuSpalteEinsBewegen() || gescrollt;
        });
        return;
    }
    Auswahlbefehl([this] { return SpaltenRechtsBewegen(); });
}

void TEditor::AuswahlAufwaerts() {
    Auswahlbefehl([this] { return ZeilenAufwaertsBewegen(); });
}

void TEditor::AuswahlAbwaerts() {
    Auswahlbefehl([this] { return ZeilenAbwaertsBewegen(); });
}

void TEditor::AuswahlSeiteAufwaerts() {
    Auswahlbefehl([this] { return SeiteAufwaertsBewegen(); });
}

void TEditor::AuswahlSeiteAbwaerts() {
    Auswahlbefehl([this] { return SeiteAbwaertsBewegen(); });
}

void TEditor::AuswahlZeilenanfang() {
    Auswahlbefehl([this] { return ZeilenanfangBewegen(); });
}

void TEditor::AuswahlZeilenende() {
    Auswahlbefehl([this] { return ZumZeilenendeBewegen(); });
}

void TEditor::AuswahlWortLinks() {
    Auswahlbefehl([this] { return WortLinksBewegen(); });
}

void TEditor::AuswahlWortRechts() {
    Auswahlbefehl([this] { return WortRechtsBewegen(); });
}

void TEditor::AuswahlTextanfang() {
    Auswahlbefehl([this] { return CursorSetzen({1, 1}); });
}

void TEditor::AuswahlTextende() {
    Auswahlbefehl([this] {
        const std::int32_t laenge = Zeilenlaenge(Dokument->LetzteZeile);
        // The column just behind the last character, 13 for a length of 12, but never beyond
        // MaxSpalte.
        return CursorSetzen({Dokument->Zeilenanzahl, laenge >= MaxSpalte ? MaxSpalte : laenge + 1});
    });
}

void TEditor::AuswahlFensteranfang() {
    Auswahlbefehl([this] { return CursorSetzen({Fensteroberzeile(), Spalte}); }, true);
}

void TEditor::AuswahlFensterende() {
    Auswahlbefehl(
        [this] {
            const std::int32_t zeile = std::clamp(Fensteroberzeile() + Fensterhoehe - 1, 1, Dokument->Zeilenanzahl);
            return CursorSetzen({zeile, Spalte});
        },
        true);
}

}  // namespace km
