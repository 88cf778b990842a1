// Moving the cursor and the window over the text: by character, word, line and page,
// to the ends of the line, the window and the text, back to a tab stop, and by the
// scroll bars. A run of cursor commands is one undo step that returns to where it began.
#include <algorithm>

#include "editor/editor.h"

namespace km {

// Moves the cursor and the visible window over the text. Most commands pass a movement routine to
// Cursorbefehl, which records the undo position, runs the movement, drops the block marks if
// needed and redraws; jumps to fixed places go through GeheZu. A movement routine keeps the
// cursor's place in the text (Cursorzeile, Zeilennummer, Spalte) in step with its place in the
// window (ObersteZeile, Fensterzeile, Fensterspalte) and returns whether the window scrolled.
// Spalte - Fensterspalte is the number of columns hidden on the left. The working line must be
// stored before Cursorzeile changes.
std::int32_t TEditor::Zeilenendspalte() const {
    const std::int32_t laenge = Zeilenlaenge(Cursorzeile);
    return laenge >= MaxSpalte ? MaxSpalte : laenge + 1;
}

// ---- Movement rules ----

bool TEditor::ZeilenSpringen(std::int32_t anzahl) {
    if (anzahl == 0 || !Cursorzeile) return false;
    ArbeitszeileSichern();
    const std::int32_t unten = std::max(Fensterhoehe, 1);
    // Counts the steps really taken, negative when going up, so line number and window row stay
    // right when the text ends early.
    std::int32_t gegangen = 0;
    if (anzahl > 0) {
        while (gegangen < anzahl && Cursorzeile->Nachfolger) {
            Cursorzeile = Cursorzeile->Nachfolger;
            ++gegangen;
        }
    } else {
        while (gegangen > anzahl && Cursorzeile->Vorgaenger) {
            Cursorzeile = Cursorzeile->Vorgaenger;
            --gegangen;
        }
    }
    Zeilennummer += gegangen;
    Fensterzeile += gegangen;
    bool gescrollt = false;
    if (Fensterzeile > unten) {
        // The top line follows by as many lines as the cursor overshoots the window. At height 20,
        // row 18 plus 5 steps gives 23, so the top moves 3 lines and the cursor stays in row 20.
        for (std::int32_t i = Fensterzeile - unten; i > 0 && ObersteZeile && ObersteZeile->Nachfolger; --i)
            ObersteZeile = ObersteZeile->Nachfolger;
        Fensterzeile = unten;
        gescrollt = true;
    } else if (Fensterzeile < 1) {
        ObersteZeile = Cursorzeile;
        Fensterzeile = 1;
        gescrollt = true;
    }
    return gescrollt;
}

bool TEditor::ZeilenAbwaertsBewegen() {
    // One command goes at most half a window plus one line, 11 lines at height 20, however large
    // Wiederholung is, and never past the last line.
    const std::int32_t n =
        std::min({Wiederholung, Fensterhoehe / 2 + 1, Dokument->Zeilenanzahl - Zeilennummer});
    return n > 0 && ZeilenSpringen(n);
}

bool TEditor::ZeilenAufwaertsBewegen() {
    const std::int32_t n = std::min({Wiederholung, Fensterhoehe / 2 + 1, Zeilennummer - 1});
    return n > 0 && ZeilenSpringen(-n);
}

bool TEditor::SpaltenRechtsBewegen() {
    if (Spalte >= MaxSpalte) return false;
    const std::int32_t n = std::min({Wiederholung, Fensterbreite / 2 + 1, MaxSpalte - Spalte});
    if (n <= 0) return false;
    Spalte += n;
    Fensterspalte += n;
    const std::int32_t breite = std::max(Fensterbreite, 1);
    // Holding the window column at the width while Spalte grows is what scrolls: at width 80,
    // going from column 80 to 81 hides one column on the left.
    if (Fensterspalte > breite) {
        Fensterspalte = breite;
        return true;
    }
    return false;
}

bool TEditor::SpaltenLinksBewegen() {
    if (Spalte <= 1) return false;
    const std::int32_t n = std::min({Wiederholung, Fensterbreite / 2 + 1, Spalte - 1});
    if (n <= 0) return false;
    Spalte -= n;
    // The step reaches or passes the left edge, so the cursor stays in window column 1 and the
    // text scrolls under it.
    if (n >= Fensterspalte) {
        Fensterspalte = 1;
        return true;
    }
    Fensterspalte -= n;
    return false;
}

bool TEditor::ZuSpalteEinsBewegen() {
    // The two columns differ exactly when something is hidden on the left, and only then does the
    // picture shift.
    const bool gescrollt = Spalte != Fensterspalte;
    Spalte = 1;
    Fensterspalte = 1;
    return gescrollt;
}

bool TEditor::ZumZeilenendeBewegen() {
    const std::int32_t ziel = Zeilenendspalte();
    const std::int32_t links = Spalte - Fensterspalte;
    Fensterspalte += ziel - Spalte;
    // The line's end lies left of the window. Taking ziel as window column, capped to the width
    // below, shows the line from its start if it fits: ziel 11 at width 80 hides nothing.
    if (Fensterspalte <= 0) Fensterspalte = ziel;
    Fensterspalte = std::min(Fensterspalte, std::max(Fensterbreite, 1));
    Spalte = ziel;
    return Spalte - Fensterspalte != links;
}

// Home: column 1, or with eoHomeFirstWord the first non-blank left of the cursor.
bool TEditor::ZeilenanfangBewegen() {
    std::int32_t ziel = 1;
    if (OptionGesetzt(eoHomeFirstWord)) {
        const std::string_view text = *ZeilentextZeiger(Cursorzeile);
        const auto laenge = static_cast<std::int32_t>(text.size());
        // Only columns left of the cursor are searched. In a line indented by four blanks the
        // first call goes to column 5; a second finds nothing further left and goes to column 1.
        // Control characters count as blank.
        for (std::int32_t i = 1; i < Spalte && i <= laenge; ++i)
            if (static_cast<std::uint8_t>(text[static_cast<std::size_t>(i - 1)]) > 32) {
                ziel = i;
                break;
            }
    }
    if (ziel == 1) return ZuSpalteEinsBewegen();
    const std::int32_t links = Spalte - Fensterspalte;
    Spalte = ziel;
    Fensterspalte = std::min(ziel, std::max(Fensterbreite, 1));
    return Spalte - Fensterspalte != links;
}

bool TEditor::SeiteAbwaertsBewegen() {
    if (Dokument->Zeilenanzahl < 2) return false;
    ArbeitszeileSichern();
    PLine halt = nullptr;
    if (Dokument->Zeilenanzahl - Fensterhoehe <= Zeilennummer) {
        std::int32_t n = 0;
        // Near the end of the text the last line that is not empty is found, and the window's top
        // will not go past it.
        for (PLine p = Dokument->LetzteZeile; p && n < Dokument->Zeilenanzahl; p = p->Vorgaenger, ++n)
            if (!ZeilentextZeiger(p)->empty()) {
                halt = p;
                break;
            }
    }
    // Goes one line less than the window height, so a line of the old page stays in view.
    for (std::int32_t i = 1; i < Fensterhoehe; ++i) {
        if (!ObersteZeile || ObersteZeile == halt || !ObersteZeile->Nachfolger) break;
        if (Cursorzeile->Nachfolger) Cursorzeile = Cursorzeile->Nachfolger;
        ObersteZeile = ObersteZeile->Nachfolger;
        // Counts on even when the cursor already stands on the last line, so that Fensteroberzeile
        // still follows the moving window; the correction below depends on that.
        ++Zeilennummer;
    }
    if (Zeilennummer > Dokument->Zeilenanzahl) {
        // The cursor stood on the last line while the window went on: it keeps that line.
        const std::int32_t spalte = Spalte;
        const std::int32_t oben = Fensteroberzeile();
        Zeilennummer = Dokument->Zeilenanzahl;
        Cursorzeile = Dokument->LetzteZeile;
        Fensterzeile = std::max(Zeilennummer - oben + 1, 1);
        Spalte = spalte;
    }
    return true;
}

bool TEditor::SeiteAufwaertsBewegen() {
    ArbeitszeileSichern();
    for (std::int32_t i = 1; i < Fensterhoehe; ++i) {
        if (ObersteZeile && ObersteZeile->Vorgaenger) {
            ObersteZeile = ObersteZeile->Vorgaenger;
            Cursorzeile = Cursorzeile->Vorgaenger;
            --Zeilennummer;
        } else if (Cursorzeile && Cursorzeile->Vorgaenger) {
            Cursorzeile = Cursorzeile->Vorgaenger;
            --Zeilennummer;
            Fensterzeile = std::max(Fensterzeile - 1, 1);
        }
    }
    return true;
}

// The window column follows the column; past the left edge it becomes 1 (or shows
// the line from its start where that fits), past the right edge the width.
bool TEditor::SpalteMitFensterSetzen(std::int32_t ziel, bool linksAnDenRand) {
    const std::int32_t breite = std::max(Fensterbreite, 1);
    bool gescrollt = false;
    Fensterspalte += ziel - Spalte;
    if (Fensterspalte < 1) {
        // For ziel 30 at width 80, linksAnDenRand puts the cursor at the left edge with 29 columns
        // hidden; otherwise it stands in window column 30 with none hidden.
        Fensterspalte = linksAnDenRand ? 1 : std::min(ziel, breite);
        gescrollt = true;
    } else if (Fensterspalte > breite) {
        Fensterspalte = breite;
        gescrollt = true;
    }
    Spalte = ziel;
    return gescrollt;
}

bool TEditor::WortRechtsBewegen() {
    auto text = ZeilentextZeiger(Cursorzeile);
    auto laenge = static_cast<std::int32_t>(text->size());
    auto wort = [&](std::int32_t spalte) {
        return IstWortzeichen((*text)[static_cast<std::size_t>(spalte - 1)]);
    };
    bool gescrollt = false;
    std::int32_t ziel;
    // Behind the text the search goes on in the next line that is not empty, or in the last line
    // even if that is empty.
    if (Spalte >= MaxSpalte || Spalte > laenge) {
        if (!Cursorzeile->Nachfolger) {
            ziel = Zeilenendspalte();
        } else {
            std::int32_t schritte = 1;
            PLine p = Cursorzeile->Nachfolger;
            while (p->Nachfolger && ZeilentextZeiger(p)->empty()) {
                p = p->Nachfolger;
                ++schritte;
            }
            gescrollt = ZeilenSpringen(schritte);
            // The cursor line has changed, so its text and length are fetched again for the search
            // and for the lambda, which refers to them.
            text = ZeilentextZeiger(Cursorzeile);
            laenge = static_cast<std::int32_t>(text->size());
            ziel = 1;
            while (ziel <= laenge && !wort(ziel)) ++ziel;
        }
    } else {
        // Passes the rest of the current word and then the gap: in "foo  bar" column 2 leads to
        // column 6. Without a further word it stops one past the end.
        ziel = Spalte;
        while (ziel <= laenge && wort(ziel)) ++ziel;
        while (ziel <= laenge && !wort(ziel)) ++ziel;
    }
    // The call stands left of the || so that the column is set even when the lines have already
    // scrolled.
    return SpalteMitFensterSetzen(std::min(ziel, MaxSpalte), false) || gescrollt;
}

bool TEditor::WortLinksBewegen() {
    const auto text = ZeilentextZeiger(Cursorzeile);
    auto laenge = static_cast<std::int32_t>(text->size());
    auto wort = [&](std::int32_t spalte) {
        return IstWortzeichen((*text)[static_cast<std::size_t>(spalte - 1)]);
    };
    bool gescrollt = false;
    // A cursor beyond the text starts from the line's end.
    std::int32_t ziel = std::min(Spalte, laenge + 1);
    std::int32_t i = ziel;
    while (i > 1 && !wort(i - 1)) --i;
    // A word lies to the left, so go to its first character: in "foo bar" column 6 leads to 5, and
    // column 5 to 1.
    if (i > 1) {
        while (i > 1 && wort(i - 1)) --i;
        ziel = i;
    } else if (!Cursorzeile->Vorgaenger) {
        ziel = 1;
    } else {
        std::int32_t schritte = 1;
        PLine p = Cursorzeile->Vorgaenger;
        while (p->Vorgaenger && ZeilentextZeiger(p)->empty()) {
            p = p->Vorgaenger;
            ++schritte;
        }
        gescrollt = ZeilenSpringen(-schritte);
        // Zeilenendspalte now measures the line just reached, so the cursor lands behind its text
        // and not on a word.
        ziel = Zeilenendspalte();
    }
    return SpalteMitFensterSetzen(ziel, true) || gescrollt;
}

// ---- The command frame ----

template <class Bewegung>
void TEditor::Cursorbefehl(Bewegung bewegung, bool blockNurBeiZeilenwechsel) {
    // The frame around each movement. The undo position must be recorded before bewegung runs, and
    // only when no cursor run is under way, or undo would return to a point in the middle of the
    // run.
    if (!Cursorzeile) return;
    const PLine vorher = Cursorzeile;
    if (UndoGruppeLesen() != ugCursorMove || Dokument->Undoliste.empty()) UndoCursorMerken(Dokument->Undoliste);
    const std::int32_t oben = Fensteroberzeile();
    const std::int32_t links = Spalte - Fensterspalte;
    bool gescrollt = bewegung();
    // Comparing top line and hidden columns also catches a scroll that the movement did not
    // report.
    gescrollt = gescrollt || oben != Fensteroberzeile() || links != Spalte - Fensterspalte;
    UndoGruppeSetzen(ugCursorMove);
    // The order of the conditions matters: BlockgrenzenLoeschen is reached only if blocks do not
    // persist and, with blockNurBeiZeilenwechsel, only if the cursor changed its line.
    const bool entfernt = !BloeckeBleibend() && (!blockNurBeiZeilenwechsel || vorher != Cursorzeile) &&
                          BlockgrenzenLoeschen();
    HorizontalVerschiebungPruefen();
    if (gescrollt || entfernt) {
        AlleScrollbarsAktualisieren();
        AlleAnsichtenNeuZeichnen();
    } else {
        CaretAktualisieren();
    }
}

// ---- Commands ----

void TEditor::CursorAbwaerts() {
    if (Fensterhoehe == 0) return;
    Cursorbefehl([this] { return ZeilenAbwaertsBewegen(); });
}

void TEditor::CursorAufwaerts() {
    if (Fensterhoehe == 0) return;
    Cursorbefehl([this] { return ZeilenAufwaertsBewegen(); });
}

void TEditor::CursorRechts() {
    if (OptionGesetzt(eoCursorClimb)) {
        // With eoCursorClimb, going right from behind the text leads to column 1 of the next line;
        // on the last line nothing happens.
        if (Spalte > Zeilenlaenge(Cursorzeile)) {
            if (Zeilennummer >= Dokument->Zeilenanzahl) return;
            Cursorbefehl([this] {
                const bool gescrollt = ZeilenAbwaertsBewegen();
                return ZuSpalteEinsBewegen() || gescrollt;
            });
            return;
        }
    } else if (BloeckeBleibend() && Spalte >= MaxSpalte) {
        return;
    }
    Cursorbefehl([this] { return SpaltenRechtsBewegen(); });
}

void TEditor::CursorLinks() {
    if (OptionGesetzt(eoCursorClimb) && Spalte == 1) {
        if (Zeilennummer == 1) return;
        Cursorbefehl([this] {
            const bool gescrollt = ZeilenAufwaertsBewegen();
            return ZumZeilenendeBewegen() || gescrollt;
        });
        return;
    }
    Cursorbefehl([this] { return SpaltenLinksBewegen(); });
}

void TEditor::CursorZeilenanfang() {
    if (BloeckeBleibend() && Spalte == 1) return;
    Cursorbefehl([this] { return ZeilenanfangBewegen(); });
}

void TEditor::CursorZeilenende() {
    if (BloeckeBleibend() && Spalte == Zeilenendspalte()) return;
    Cursorbefehl([this] { return ZumZeilenendeBewegen(); });
}

void TEditor::SeiteAbwaerts() {
    if (BloeckeBleibend() && BlockMarkiert() && Zeilennummer == Dokument->Zeilenanzahl) return;
    Cursorbefehl([this] { return SeiteAbwaertsBewegen(); });
    AlleAnsichtenNeuZeichnen();
}

void TEditor::SeiteAufwaerts() {
    if (BloeckeBleibend() && Zeilennummer == 1) return;
    Cursorbefehl([this] { return SeiteAufwaertsBewegen(); });
    AlleAnsichtenNeuZeichnen();
}

void TEditor::AnsichtZeileAbwaerts() {
    if (Fensterhoehe == 0 || !ObersteZeile || !ObersteZeile->Nachfolger) return;
    CaretVerbergen();
    Cursorbefehl([this] {
        ObersteZeile = ObersteZeile->Nachfolger;
        // The cursor keeps its text line and goes up one row. Only in the top row must it pass to
        // the next line, which exists because ObersteZeile was just checked for a successor.
        if (Fensterzeile > 1) {
            --Fensterzeile;
        } else {
            ArbeitszeileSichern();
            Cursorzeile = Cursorzeile->Nachfolger;
            ++Zeilennummer;
        }
        return true;
    }, true);
    if (CaretGezeigt > 0) CaretZeigen();
}

void TEditor::AnsichtZeileAufwaerts() {
    if (!ObersteZeile || !ObersteZeile->Vorgaenger) return;
    CaretVerbergen();
    Cursorbefehl([this] {
        ObersteZeile = ObersteZeile->Vorgaenger;
        // In the bottom row the cursor has to go to the previous line to stay in view; in any
        // other row it keeps its line and the block marks stay.
        if (Fensterzeile < std::max(Fensterhoehe, 1)) {
            ++Fensterzeile;
        } else {
            ArbeitszeileSichern();
            Cursorzeile = Cursorzeile->Vorgaenger;
            --Zeilennummer;
        }
        return true;
    }, true);
    if (CaretGezeigt > 0) CaretZeigen();
}

void TEditor::WortRechts() {
    Cursorbefehl([this] { return WortRechtsBewegen(); });
}

void TEditor::WortLinks() {
    Cursorbefehl([this] { return WortLinksBewegen(); });
}

void TEditor::ZumTextanfang() {
    GeheZu({1, 1});
}

void TEditor::ZumTextende() {
    PLine letzte = Dokument->LetzteZeile;
    const std::int32_t laenge = Zeilenlaenge(letzte);
    // The same limit as in Zeilenendspalte, but measured on the last line instead of the cursor
    // line.
    GeheZu({Dokument->Zeilenanzahl, laenge >= MaxSpalte ? MaxSpalte : laenge + 1});
}

void TEditor::ZumFensteranfang() {
    GeheZu({Fensteroberzeile(), Spalte});
}

void TEditor::ZumFensterende() {
    GeheZu({Fensteroberzeile() + Fensterhoehe - 1, Spalte});
}

void TEditor::TabZurueck() {
    if (Spalte <= 1) return;
    // The lower limit of 1 prevents a division by zero. At width 8, column 12 leads to 9.
    const std::int32_t weite = std::max(Dokument->Tabulatorweite, 1);
    GeheZu({Zeilennummer, (Spalte - 1) / weite * weite + 1});
}

// ---- Scroll bars ----

void TEditor::ScrollbarBewegt(tScrollBar& sender, std::int32_t code, std::int32_t& position) {
    const bool horizontal = &sender == BottomScrollbar;
    if (!horizontal && &sender != RightScrollbar) return;
    // Starts a cursor run here because the thumb positions below do not pass through Cursorbefehl.
    // For codes 0 to 3 that frame then finds the run open and records nothing more.
    if (UndoGruppeLesen() != ugCursorMove || Dokument->Undoliste.empty()) UndoCursorMerken(Dokument->Undoliste);
    UndoGruppeSetzen(ugCursorMove);
    if (horizontal) {
        if (code >= 0 && code <= 5) {
            // position is the first visible column, and the cursor keeps its place in the window:
            // window column 10 and position 21 give column 30.
            Spalte = std::clamp(Fensterspalte + position - 1, 1, MaxSpalte);
            Fensterspalte = std::min(Fensterspalte, Spalte);
            HorizontalVerschiebungPruefen();
            AlleAnsichtenNeuZeichnen();
        }
        position = Spalte - Fensterspalte + 1;
        return;
    }
    switch (code) {
        case 0: AnsichtZeileAufwaerts(); break;
        case 1: AnsichtZeileAbwaerts(); break;
        case 2: SeiteAufwaerts(); break;
        case 3: SeiteAbwaerts(); break;
        case 4:
        case 5: {
            ArbeitszeileSichern();
            // One line per step, bounded by the text in both directions.
            while (Fensteroberzeile() < position && Cursorzeile && Cursorzeile->Nachfolger && ObersteZeile &&
                   ObersteZeile->Nachfolger) {
                // Cursor and top line move in step, so Fensterzeile stays as it is and the walk
                // down ends when either of them has no successor.
                Cursorzeile = Cursorzeile->Nachfolger;
                ObersteZeile = ObersteZeile->Nachfolger;
                ++Zeilennummer;
            }
            while (Fensteroberzeile() > position && ObersteZeile && ObersteZeile->Vorgaenger) {
                Cursorzeile = Cursorzeile->Vorgaenger;
                ObersteZeile = ObersteZeile->Vorgaenger;
                --Zeilennummer;
            }
            AlleScrollbarsAktualisieren();
            AlleAnsichtenNeuZeichnen();
            break;
        }
        default: break;
    }
    // Hands the top line really reached back to the scroll bar, since the text may have ended
    // before the requested position.
    position = Fensteroberzeile();
}

}  // namespace km
