// Commands that change the text around the cursor: Enter, splitting a line, Tab,
// Backspace with unindent, Delete with joining of lines, and deleting the line, its
// rest, or the word right or left of the cursor.
#include <algorithm>

#include "base/beep.h"
#include "editor/document/case_conversion.h"
#include "editor/editor.h"
#include "forms/language.h"

namespace km {

namespace {
}  // namespace

// Edits the text around the cursor: splits and joins lines, inserts tab blanks, and deletes
// characters, words and lines. Each editing command returns early when NurLesenPruefen reports
// true or there is no cursor line. The old lines go to the undo list before their text changes;
// UndoEndeHinter corrects the record's end where a split or join changes the number of lines.
// Edits within one line go through the shared Dokument->Arbeitszeile, and block ends are moved
// along with the text. The undo group is set and the redo list cleared after the edit, before the
// redraw. Columns count from 1.
std::int32_t TEditor::Einrueckspalte(PLine zeile) const {
    std::int32_t n = 0;
    // The counter ends the walk after at most Zeilenanzahl + 1 lines, even if the Vorgaenger chain
    // does not end. Empty lines are skipped, so they take the indent of the nearest line above
    // that has text.
    for (PLine p = zeile; p && n <= Dokument->Zeilenanzahl; p = p->Vorgaenger, ++n) {
        const std::string_view text = *ZeilentextZeiger(p);
        if (text.empty()) continue;
        const auto erste = text.find_first_not_of(' ');
        // Three blanks before a letter give column 4; a line of just three blanks also gives 4,
        // the column behind its end.
        return erste == std::string::npos ? static_cast<std::int32_t>(text.size()) + 1
                                          : static_cast<std::int32_t>(erste) + 1;
    }
    return 1;
}

void TEditor::UndoEndeHinter(PLine zeile) {
    if (Dokument->UndoGesperrt || !zeile) return;
    UndoNachzeileSetzen(Dokument->Undoliste, zeile->Nachfolger ? ZeilennummerErmitteln(zeile) + 1 : 0);
}

// Moves stream block ends that lie strictly behind spalte; an end exactly at spalte stays.
// Deleting 3 characters at column 5 takes an end from 10 to 7, and one from 6 to 5 rather than 3,
// because the clamp stops at spalte. Other selection modes keep their columns.
void TEditor::BlockspaltenVerschieben(PLine zeile, std::int32_t spalte, std::int32_t verschiebung) {
    if (Dokument->Auswahlmodus != smNonInclusiveBlock || !zeile) return;
    for (TLineX* ende : {&Dokument->Block.Anfang, &Dokument->Block.Ende})
        if (ende->Zeile == zeile && ende->Spalte > spalte)
            ende->Spalte = std::clamp(ende->Spalte + verschiebung, spalte, MaxSpalte);
}

PLine TEditor::VorigeZeile() {
    return Cursorzeile ? Cursorzeile->Vorgaenger : nullptr;
}

// Splits the line at the cursor and takes the cursor to the new line, indented if eoAutoIndent is
// set. ZeilenumbruchEinfuegen splits too, but leaves the cursor where it is.
void TEditor::Zeilenumbruch() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    AutosaveZaehlen();
    CaretVerbergen();
    // The marked block goes first; links, alt and alteSpalte are read afterwards, so they describe
    // the text that is really split.
    bool ganzNeu = OptionGesetzt(eoOverwriteBlock) && MarkiertenBlockLoeschen();
    const std::int32_t links = Spalte - Fensterspalte;
    PLine alt = Cursorzeile;
    UndoZeilenSichern(alt, alt);
    ArbeitszeileSicherstellen();
    std::string& arbeit = Dokument->Arbeitszeile;
    const std::int32_t alteSpalte = Spalte;
    std::string rest;
    // With "abcdef" and the cursor in column 4, "abc" stays and rest is "def". With the cursor
    // behind the end, rest stays empty.
    if (alteSpalte <= static_cast<std::int32_t>(arbeit.size())) {
        rest = arbeit.substr(static_cast<std::size_t>(alteSpalte - 1));
        arbeit.resize(static_cast<std::size_t>(alteSpalte - 1));
    }
    // The shortened text must be stored before the indent is worked out, since kurz is read from
    // the line and not from the working copy.
    ArbeitszeileSpeichern();
    // The block's ends change line between this call and BlockzeilenSetzen, so the two calls must
    // enclose every change to them.
    BlockzeilenLoeschen();
    PLine neu = ZeileAnlegen(alt);
    // The column where rest begins in the new line, needed again for the block ends: after a break
    // at column 9 with einzug 5, an end at column 11 lands in column 7.
    std::int32_t einzug = 1;
    if (OptionGesetzt(eoAutoIndent)) {
        const std::string_view kurz = *ZeilentextZeiger(alt);
        const auto erste = kurz.find_first_not_of(' ');
        if (kurz.empty())
            einzug = alteSpalte;
        else
            einzug = erste == std::string::npos ? static_cast<std::int32_t>(kurz.size()) + 1
                                                : static_cast<std::int32_t>(erste) + 1;
        // Breaking "    foo bar" before "bar" gives einzug 5, so four blanks precede "bar" and the
        // cursor stands in column 5. If nothing is left in the old line, the cursor takes its
        // column from the new line instead.
        TextInZeileSpeichern(neu, std::string(static_cast<std::size_t>(std::max(einzug - 1, 0)), ' ') + rest);
        Spalte = Einrueckspalte(kurz.empty() ? neu : alt);
    } else {
        TextInZeileSpeichern(neu, rest);
        Spalte = 1;
    }
    Spalte = std::clamp(Spalte, 1, MaxSpalte);
    // Scrolls to the left as far as possible: a cursor column within the window's width leaves no
    // column hidden.
    Fensterspalte = std::min(Spalte, std::max(Fensterbreite, 1));
    // A block end behind the break goes with the text to the new line.
    if (Dokument->Auswahlmodus == smNonInclusiveBlock)
        for (TLineX* ende : {&Dokument->Block.Anfang, &Dokument->Block.Ende})
            if (ende->Zeile == alt && ende->Spalte >= alteSpalte)
                *ende = {neu, std::clamp(ende->Spalte - (alteSpalte - einzug), 1, MaxSpalte)};
    BlockspaltenBegrenzen();
    BlockzeilenSetzen();
    Cursorzeile = neu;
    ++Zeilennummer;
    ZeilenbereichGeaendert(alt, neu);
    // In the last row the top line moves on and the cursor keeps its row; everything shifts, so a
    // partial redraw would not do.
    if (Fensterzeile >= std::max(Fensterhoehe, 1)) {
        if (ObersteZeile && ObersteZeile->Nachfolger) ObersteZeile = ObersteZeile->Nachfolger;
        ganzNeu = true;
    } else {
        ++Fensterzeile;
    }
    if (links != Spalte - Fensterspalte) ganzNeu = true;
    HorizontalVerschiebungPruefen();
    AlleScrollbarsAktualisieren();
    UndoEndeHinter(neu);
    UndoGruppeSetzen(ugEnter);
    RedolisteLeeren();
    // Fensterzeile has already moved on in the partial case, so the row before it is that of the
    // shortened line.
    if (ganzNeu)
        AlleAnsichtenNeuZeichnen();
    else
        AlleAnsichtenNeuZeichnen(Fensterzeile - 1, 0);
    if (CaretGezeigt > 0) CaretZeigen();
    CaretAktualisieren();
}

// Splits the line without moving the cursor to the new one. It adds no indent and does not delete
// a marked block first.
void TEditor::ZeilenumbruchEinfuegen() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    AutosaveZaehlen();
    CaretVerbergen();
    PLine alt = Cursorzeile;
    UndoZeilenSichern(alt, alt);
    ArbeitszeileSicherstellen();
    std::string& arbeit = Dokument->Arbeitszeile;
    std::string rest;
    if (Spalte <= static_cast<std::int32_t>(arbeit.size())) {
        rest = arbeit.substr(static_cast<std::size_t>(Spalte - 1));
        arbeit.resize(static_cast<std::size_t>(Spalte - 1));
    }
    ArbeitszeileSpeichern();
    BlockzeilenLoeschen();
    PLine neu = ZeileAnlegen(alt);
    TextInZeileSpeichern(neu, rest);
    // Spalte - 1 characters stay behind: with the cursor in column 6, an end in column 9 moves to
    // column 4 of the new line. An end exactly at the cursor stays in the old line, unlike in
    // Zeilenumbruch.
    if (Dokument->Auswahlmodus == smNonInclusiveBlock)
        for (TLineX* ende : {&Dokument->Block.Anfang, &Dokument->Block.Ende})
            if (ende->Zeile == alt && ende->Spalte > Spalte)
                *ende = {neu, std::max(ende->Spalte - (Spalte - 1), 1)};
    BlockspaltenBegrenzen();
    BlockzeilenSetzen();
    // Taken before the cursor may be pulled back, so that a changed horizontal offset is noticed
    // below and leads to a full redraw.
    const std::int32_t links = Spalte - Fensterspalte;
    if (rest.empty()) {
        Spalte = std::min(Spalte, Zeilenendspalte());
        Fensterspalte = std::clamp(Fensterspalte, 1, Spalte);
    }
    ZeilenbereichGeaendert(alt, neu);
    bool ganzNeu = links != Spalte - Fensterspalte;
    // With the cursor in the last row the new line would be out of view, so the text scrolls up by
    // one line and the cursor's row goes with it. A window of one row has no room for this.
    if (Fensterhoehe > 1 && Fensterzeile >= Fensterhoehe) {
        --Fensterzeile;
        if (ObersteZeile && ObersteZeile->Nachfolger) ObersteZeile = ObersteZeile->Nachfolger;
        ganzNeu = true;
    }
    HorizontalVerschiebungPruefen();
    AlleScrollbarsAktualisieren();
    UndoEndeHinter(neu);
    UndoGruppeSetzen(ugBreakLine);
    RedolisteLeeren();
    if (ganzNeu)
        AlleAnsichtenNeuZeichnen();
    else
        AlleAnsichtenNeuZeichnen(Fensterzeile, 0);
    if (CaretGezeigt > 0) CaretZeigen();
    CaretAktualisieren();
}

void TEditor::Tabulator() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    AutosaveZaehlen();
    const bool geloescht = OptionGesetzt(eoOverwriteBlock) && MarkiertenBlockLoeschen();
    UndoZeilenSichern(Cursorzeile, Cursorzeile);
    // The search starts one column to the right of the cursor, capped at MaxSpalte. Only with
    // eoSmartTabs does the line above take part.
    const std::int32_t ziel =
        TabulatorZielspalte(OptionGesetzt(eoSmartTabs) ? VorigeZeile() : nullptr, std::min(Spalte + 1, MaxSpalte));
    // From column 3 to a target of 9 this makes 6 blanks; a target at or before the cursor makes
    // none.
    const std::int32_t n = std::max(ziel - Spalte, 0);
    ArbeitszeileSicherstellen();
    const auto laenge = static_cast<std::int32_t>(Dokument->Arbeitszeile.size());
    // A full line keeps its text: nothing is pushed off its end.
    if (n > 0 && Spalte <= laenge && laenge + n > MaxSpalte) {
        Piepton(1000, 10);
    } else if (n > 0) {
        ArbeitszeileEinfuegen(Spalte, std::string(static_cast<std::size_t>(n), ' '));
        // Must run while Spalte is still the place of insertion; the cursor moves to ziel only
        // afterwards.
        BlockspaltenVerschieben(Cursorzeile, Spalte, n);
        BlockspaltenBegrenzen();
    }
    const std::int32_t links = Spalte - Fensterspalte;
    Spalte = std::clamp(ziel, 1, MaxSpalte);
    Fensterspalte += n;
    // Past the right edge the cursor is put at about three quarters of the width, leaving room for
    // typing: a width of 80 gives 80 / 4 * 3 + 1 = 61.
    if (Fensterspalte > std::max(Fensterbreite, 1)) Fensterspalte = std::max(Fensterbreite / 4 * 3 + 1, 1);
    Fensterspalte = std::min(Fensterspalte, Spalte);
    Dokument->Geaendert = true;
    UndoGruppeSetzen(ugTabulator);
    RedolisteLeeren();
    if (links != Spalte - Fensterspalte || geloescht) {
        HorizontalVerschiebungPruefen();
        ZeileGeaendert(Cursorzeile);
        AlleAnsichtenNeuZeichnen();
    } else {
        CursorzeileNeuZeichnen();
    }
}

void TEditor::Rueckschritt() {
    if (!RueckschrittAusfuehren()) FehlerZeigen(Sprachtext(SprachtextZeileZuLang) + ".");
}

// Returns false only if the joined line would be longer than MaxSpalte, and then neither line has
// been changed. Having nothing to delete, as at the start of the text, counts as success.
bool TEditor::RueckschrittAusfuehren() {
    if (NurLesenPruefen() || !Cursorzeile) return true;
    AutosaveZaehlen();
    if (OptionGesetzt(eoOverwriteBlock) && BlockMarkiert()) {
        BlockEntfernen();
        return true;
    }
    if (Spalte > 1) {
        // A run of Backspaces shares the record of the first one, so one undo step covers them
        // all. Any other undo group in between starts a new record.
        if (UndoGruppeLesen() != ugBackspaceChar) UndoZeilenSichern(Cursorzeile, Cursorzeile);
        ArbeitszeileSichern();
        std::int32_t n = 1;
        // Unindent applies only while no text stands before the cursor. The empty line needs its
        // own test because Einrueckspalte would answer with the indent of a line above.
        if (OptionGesetzt(eoUnindent) &&
            (ZeilentextZeiger(Cursorzeile)->empty() || Einrueckspalte(Cursorzeile) >= Spalte)) {
            std::int32_t c = 1;
            std::int32_t schritte = 0;
            // Looks upward for the first smaller indent. With the cursor in column 9 and indents
            // of 9 and then 5 above, c becomes 5 and n 4. If none is smaller, c stays 1 and the
            // whole indent goes.
            for (PLine p = Cursorzeile->Vorgaenger; p && schritte <= Dokument->Zeilenanzahl;
                 p = p->Vorgaenger, ++schritte) {
                const std::int32_t e = Einrueckspalte(p);
                if (e < Spalte) {
                    c = e;
                    break;
                }
            }
            n = Spalte - c;
        }
        // Moved first because the block shift and the deletion both start from the new cursor
        // column.
        Spalte -= n;
        BlockspaltenVerschieben(Cursorzeile, Spalte, -n);
        ArbeitszeileLoeschen(Spalte, n);
        BlockspaltenBegrenzen();
        UndoGruppeSetzen(ugBackspaceChar);
        RedolisteLeeren();
        if (n < Fensterspalte) {
            Fensterspalte -= n;
            CursorzeileNeuZeichnen();
        } else {
            Fensterspalte = 1;
            HorizontalVerschiebungPruefen();
            ZeileGeaendert(Cursorzeile);
            AlleAnsichtenNeuZeichnen();
        }
        return true;
    }
    PLine vorher = Cursorzeile->Vorgaenger;
    if (!vorher) return true;
    ArbeitszeileSichern();
    const std::int32_t vorlaenge = Zeilenlaenge(vorher);
    const std::string text(*ZeilentextZeiger(Cursorzeile));
    // Tested before the undo record is made and before any line or block end changes, so a refusal
    // leaves nothing to take back.
    if (vorlaenge + static_cast<std::int32_t>(text.size()) > MaxSpalte) return false;
    PLine alt = Cursorzeile;
    UndoZeilenSichern(vorher, alt);
    BlockzeilenLoeschen();
    // Ends must leave alt before it is removed. Behind a previous line of 10 characters, column 3
    // becomes column 13.
    for (TLineX* ende : {&Dokument->Block.Anfang, &Dokument->Block.Ende})
        if (ende->Zeile == alt) *ende = {vorher, std::min(ende->Spalte + vorlaenge, MaxSpalte)};
    const std::int32_t links = Spalte - Fensterspalte;
    ZeilentextSpeichern(vorher, std::string(*ZeilentextZeiger(vorher)) + text);
    Cursorzeile = vorher;
    --Zeilennummer;
    if (Fensterzeile > 1)
        --Fensterzeile;
    else
        ObersteZeile = vorher;
    ZeileEntfernen(alt);
    Spalte = vorlaenge + 1;
    // With both columns at 1, a previous line of 30 characters gives window column 31. In a window
    // 80 wide, one of 100 gives 80, with 21 columns hidden on the left.
    Fensterspalte = std::clamp(Fensterspalte + Spalte - 1, 1, std::max(Fensterbreite, 1));
    BlockspaltenBegrenzen();
    BlockzeilenSetzen();
    ZeileGeaendert(vorher);
    UndoEndeHinter(vorher);
    // Leaves the Backspace group, so the next deleted character gets an undo record of its own
    // instead of joining this one.
    UndoGruppeSetzen(ugNoGroup);
    RedolisteLeeren();
    HorizontalVerschiebungPruefen();
    AlleScrollbarsAktualisieren();
    if (links != Spalte - Fensterspalte)
        AlleAnsichtenNeuZeichnen();
    else
        AlleAnsichtenNeuZeichnen(Fensterzeile, 0);
    return true;
}

// Deletes the character at the cursor, or joins the following line if the cursor stands behind the
// text. The cursor stays put, and a run of deletions shares one undo record, as with Backspace.
void TEditor::ZeichenLoeschen() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    AutosaveZaehlen();
    if (OptionGesetzt(eoOverwriteBlock) && BlockMarkiert()) {
        BlockEntfernen();
        return;
    }
    ArbeitszeileSichern();
    const std::int32_t laenge = Zeilenlaenge(Cursorzeile);
    if (Spalte <= laenge) {
        if (UndoGruppeLesen() != ugDeleteChar) UndoZeilenSichern(Cursorzeile, Cursorzeile);
        BlockspaltenVerschieben(Cursorzeile, Spalte, -1);
        ArbeitszeileLoeschen(Spalte, 1);
        UndoGruppeSetzen(ugDeleteChar);
        RedolisteLeeren();
        CursorzeileNeuZeichnen();
        return;
    }
    FolgezeileAnschliessen(false);
}

// Expects a cursor line, with the cursor behind its text; both callers see to this. Without a
// following line nothing happens.
void TEditor::FolgezeileAnschliessen(bool ohneFuehrendeLeerzeichen) {
    PLine naechste = Cursorzeile->Nachfolger;
    if (!naechste) return;
    const std::string folgend(*ZeilentextZeiger(naechste));
    if (static_cast<std::int32_t>(folgend.size()) + Spalte > MaxSpalte) {
        FehlerZeigen(Sprachtext(SprachtextZeileZuLang) + ".");
        return;
    }
    UndoZeilenSichern(Cursorzeile, naechste);
    // For a line of blanks alone the search finds nothing, and the minimum turns that into the
    // full length, so nothing is appended.
    const auto entfernt = ohneFuehrendeLeerzeichen ? std::min(folgend.find_first_not_of(' '), folgend.size()) : 0;
    std::string neu(*ZeilentextZeiger(Cursorzeile));
    // Because the cursor is behind the text, this only pads: "abc" with the cursor in column 6
    // gets two blanks before the next line's text.
    neu.resize(static_cast<std::size_t>(Spalte - 1), ' ');
    neu += folgend.substr(entfernt);
    BlockzeilenLoeschen();
    // With the cursor in column 6 and 4 blanks dropped the shift is 1, so an end in column 5 comes
    // to 6. Ends within the dropped blanks are held at the cursor column.
    const auto verschiebung = Spalte - 1 - static_cast<std::int32_t>(entfernt);
    for (TLineX* ende : {&Dokument->Block.Anfang, &Dokument->Block.Ende})
        if (ende->Zeile == naechste) *ende = {Cursorzeile, std::clamp(ende->Spalte + verschiebung, Spalte, MaxSpalte)};
    TextInZeileSpeichern(Cursorzeile, neu);
    ZeileEntfernen(naechste);
    BlockspaltenBegrenzen();
    BlockzeilenSetzen();
    UndoEndeHinter(Cursorzeile);
    UndoGruppeSetzen(ugNoGroup);
    RedolisteLeeren();
    AlleScrollbarsAktualisieren();
    ZeileGeaendert(Cursorzeile);
    AlleAnsichtenNeuZeichnen(Fensterzeile, 0);
}

// Removes the cursor line, or just empties it if no line follows, so the document keeps at least
// one line. The cursor ends in column 1.
void TEditor::AktuelleZeileLoeschen() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    AutosaveZaehlen();
    CaretVerbergen();
    ArbeitszeileSichern();
    const bool strom = Dokument->Auswahlmodus == smNonInclusiveBlock;
    const std::int32_t links = Spalte - Fensterspalte;
    PLine zeile = Cursorzeile;
    BlockzeilenLoeschen();
    if (PLine naechste = zeile->Nachfolger) {
        UndoZeilenSichern(zeile, zeile);
        // The record now stands for no line at all: the range between its neighbours.
        if (!Dokument->UndoGesperrt) UndoNachzeileSetzen(Dokument->Undoliste, Zeilennummer);
        // The top line, the block's ends and the cursor must all let go of the line before
        // ZeileEntfernen. A column block keeps its columns, while a stream block's end goes to
        // column 1.
        if (ObersteZeile == zeile) ObersteZeile = naechste;
        for (TLineX* ende : {&Dokument->Block.Anfang, &Dokument->Block.Ende})
            if (ende->Zeile == zeile) *ende = {naechste, strom ? 1 : ende->Spalte};
        // Zeilennummer stays as it is, since the following line takes over the number of the
        // removed one.
        Cursorzeile = naechste;
        ZeileEntfernen(zeile);
        AlleScrollbarsAktualisieren();
    } else {
        UndoZeilenSichern(zeile, zeile);
        ZeilentextSpeichern(zeile, "");
        for (TLineX* ende : {&Dokument->Block.Anfang, &Dokument->Block.Ende})
            if (ende->Zeile == zeile && strom) ende->Spalte = 1;
    }
    BlockspaltenBegrenzen();
    BlockzeilenSetzen();
    Spalte = 1;
    Fensterspalte = 1;
    Dokument->Geaendert = true;
    ZeileGeaendert(Cursorzeile->Vorgaenger ? Cursorzeile->Vorgaenger : Cursorzeile);
    UndoGruppeSetzen(ugDeleteActLine);
    RedolisteLeeren();
    HorizontalVerschiebungPruefen();
    // The cursor is now at column 1 of an unscrolled window, so any earlier offset means that all
    // rows have shifted sideways.
    if (links != 0)
        AlleAnsichtenNeuZeichnen();
    else
        AlleAnsichtenNeuZeichnen(Fensterzeile, 0);
    CaretAktualisieren();
    if (CaretGezeigt > 0) CaretZeigen();
}

void TEditor::BisZeilenendeLoeschen() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    AutosaveZaehlen();
    UndoZeilenSichern(Cursorzeile, Cursorzeile);
    Dokument->Geaendert = true;
    ArbeitszeileSicherstellen();
    std::string& arbeit = Dokument->Arbeitszeile;
    if (Spalte <= static_cast<std::int32_t>(arbeit.size())) arbeit.resize(static_cast<std::size_t>(Spalte - 1));
    ArbeitszeileSpeichern();
    // A shift of -MaxSpalte brings every stream block end behind the cursor back to the cursor
    // column, where the clamp holds it.
    BlockspaltenVerschieben(Cursorzeile, Spalte, -MaxSpalte);
    BlockspaltenBegrenzen();
    UndoGruppeSetzen(ugNoGroup);
    RedolisteLeeren();
    CursorzeileNeuZeichnen();
}

void TEditor::WortRechtsLoeschen() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    AutosaveZaehlen();
    ArbeitszeileSichern();
    const std::string text(*ZeilentextZeiger(Cursorzeile));
    const auto laenge = static_cast<std::int32_t>(text.size());
    if (Spalte > laenge) {
        // At the end of the text the next line is joined without its leading blanks, whereas
        // ZeichenLoeschen keeps them.
        FolgezeileAnschliessen(true);
        return;
    }
    UndoZeilenSichern(Cursorzeile, Cursorzeile);
    const auto& tabelle = Wortzeichentabelle()[Codeseite()];
    // The cast matters where char is signed: a character above 127 would otherwise give a negative
    // index.
    auto wort = [&](std::int32_t spalte) { return tabelle[static_cast<std::uint8_t>(text[spalte - 1])]; };
    std::int32_t n;
    // Without a fixed length, the word and the blanks behind it go: at the start of "foo  bar" n
    // grows to 3 and then 5, leaving "bar".
    if (Loeschlaenge < 1) {
        n = 0;
        while (Spalte + n <= laenge && wort(Spalte + n)) ++n;
        // On a character that is not part of a word, the loop above counts nothing; this still
        // deletes that one character.
        n = std::max(n, 1);
        while (Spalte + n <= laenge && text[static_cast<std::size_t>(Spalte + n - 1)] == ' ') ++n;
    } else {
        n = Loeschlaenge;
    }
    ArbeitszeileLoeschen(Spalte, n);
    BlockspaltenVerschieben(Cursorzeile, Spalte, -n);
    BlockspaltenBegrenzen();
    UndoGruppeSetzen(ugDeleteRightWord);
    RedolisteLeeren();
    CursorzeileNeuZeichnen();
}

void TEditor::WortLinksLoeschen() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    AutosaveZaehlen();
    ArbeitszeileSichern();
    // In column 1 nothing is deleted and no lines are joined, unlike with Backspace.
    if (Spalte <= 1) return;
    UndoZeilenSichern(Cursorzeile, Cursorzeile);
    const std::string text(*ZeilentextZeiger(Cursorzeile));
    const auto laenge = static_cast<std::int32_t>(text.size());
    const auto& tabelle = Wortzeichentabelle()[Codeseite()];
    // Columns behind the line's end count as blanks.
    auto wort = [&](std::int32_t spalte) {
        return spalte <= laenge && tabelle[static_cast<std::uint8_t>(text[spalte - 1])];
    };
    // Goes back over non-word characters first and then over the word: in "foo bar" with the
    // cursor in column 10, c falls to 8 and then 5, so columns 5 to 9 are deleted.
    std::int32_t c = Spalte;
    while (c > 1 && !wort(c - 1)) --c;
    while (c > 1 && wort(c - 1)) --c;
    const std::int32_t anzahl = Spalte - c;
    ArbeitszeileLoeschen(c, anzahl);
    BlockspaltenVerschieben(Cursorzeile, c, -anzahl);
    BlockspaltenBegrenzen();
    UndoGruppeSetzen(ugDeleteRightWord);
    RedolisteLeeren();
    // The cursor goes back inside this one undo step: no cursor record of its own.
    if (CursorSetzen({Zeilennummer, c})) {
        HorizontalVerschiebungPruefen();
        AlleAnsichtenNeuZeichnen();
    } else {
        CursorzeileNeuZeichnen();
    }
}

}  // namespace km
