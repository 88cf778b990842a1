// Text operations: lines by number, the cursor, the block and its marking, bookmarks
// and the text as one block of characters.
#include <algorithm>

#include "base/text/text_basics.h"
#include "editor/document/case_conversion.h"
#include "editor/editor.h"

namespace km {

namespace {
// Maps a requested column into the range 1 to MaxSpalte. Zero becomes 1, but a negative value
// counts as too large rather than too small: 0 gives 1, while -5 gives MaxSpalte.
constexpr std::int32_t SpalteBegrenzen(std::int32_t spalte) {
    if (spalte == 0) return 1;
    if (spalte < 0 || spalte > MaxSpalte) return MaxSpalte;
    return spalte;
}

const char CrLf[] = "\r\n";
}  // namespace

// Cuts the text to MaxSpalte characters before storing it. The paragraph-end state of the line
// must already be set when this is called, because it decides whether trailing blanks are
// stripped.
void TEditor::TextInZeileSpeichern(PLine zeile, std::string text) {
    if (text.size() > static_cast<std::size_t>(MaxSpalte)) text.resize(MaxSpalte);
    // The blank that ends a soft-broken line separates two words: only a line that
    // ends its paragraph loses its trailing blanks.
    if (IstAbsatzende(zeile)) EndeLeerzeichenEntfernen(text);
    ZeilentextSpeichern(zeile, text);
}

// ---- Lines by number ----

std::int32_t TEditor::ZeileEinfuegen(std::int32_t n, std::string_view text) {
    // Returns the number under which the line was inserted, or -1 for a read-only document. The
    // number can differ from the one asked for, since n is clamped.
    if (NurLesenPruefen()) return -1;
    AutosaveZaehlen();
    ArbeitszeileSichern();
    const std::int32_t anzahl = Dokument->Zeilenanzahl;
    // One past the last line is allowed and appends. With 20 lines, n = 50 becomes 21 and n = 0
    // becomes 1.
    n = std::clamp(n, 1, anzahl + 1);
    PLine vorher = n == 1 ? nullptr : ZeileNachNummer(n - 1);
    // With a predecessor, that line is saved for undo as the anchor of the insertion. At the top
    // of the text there is none, so an empty range is recorded instead.
    if (vorher)
        UndoZeilenSichern(vorher, vorher);
    else
        UndoZeilenUebernehmen(Dokument->Undoliste, nullptr, nullptr);
    PLine neu = ZeileAnlegen(vorher);
    TextInZeileSpeichern(neu, std::string(text));

    if (Zeilennummer >= n) {
        const std::int32_t oben = Fensteroberzeile();
        if (oben <= n) {
            // The new line takes over the top row; otherwise ObersteZeile would still point to the
            // line that has just moved down to row 2.
            if (n == oben) ObersteZeile = neu;
            if (Fensterzeile < Fensterhoehe) {
                ++Fensterzeile;
                ++Zeilennummer;
            } else {
                // Bottom row: the window stays and the line that moved into this row
                // becomes the cursor line, keeping its number.
                Cursorzeile = Cursorzeile ? Cursorzeile->Vorgaenger : neu;
                // The cursor now stands on a different line, so a block that is not persistent is
                // dropped, as in GeheZu.
                if (!BloeckeBleibend()) BlockgrenzenLoeschen();
            }
        } else {
            // The insertion lies above the window: the same lines stay visible in the same rows,
            // and just the number of the cursor line grows.
            ++Zeilennummer;
        }
    }

    // Walks the block again so that a line inserted between its begin and end also receives the
    // in-block flag.
    BlockzeilenSetzen();
    AlleScrollbarsAktualisieren();
    if (vorher)
        ZeilenbereichGeaendert(vorher, neu);
    else
        ZeileGeaendert(neu);
    UndoNachzeileSetzen(Dokument->Undoliste, neu->Nachfolger ? n + 1 : 0);
    UndoGruppeSetzen(ugInsertLine);
    RedolisteLeeren();
    AlleAnsichtenNeuZeichnen();
    return n;
}

// The line count plus one is the highest number ZeileEinfuegen accepts without clamping.
std::int32_t TEditor::ZeileAnhaengen(std::string_view text) {
    return ZeileEinfuegen(Dokument->Zeilenanzahl + 1, text);
}

// Returns n, or -1 for a read-only document or a number outside the text. The document keeps at
// least one line: a sole line is emptied instead of removed.
std::int32_t TEditor::ZeileLoeschen(std::int32_t n) {
    ArbeitszeileSichern();
    if (NurLesenPruefen() || n < 1 || n > Dokument->Zeilenanzahl) return -1;
    AutosaveZaehlen();
    TICB& block = Dokument->Block;
    const bool strom = Dokument->Auswahlmodus == smNonInclusiveBlock;
    PLine hakenzeile;
    if (Dokument->Zeilenanzahl == 1) {
        PLine einzige = Dokument->ErsteZeile;
        UndoZeilenSichern(einzige, einzige);
        ZeilentextSpeichern(einzige, "");
        Spalte = 1;
        Fensterspalte = 1;
        BlockgrenzenLoeschen();
        hakenzeile = einzige;
    } else {
        PLine zeile = ZeileNachNummer(n);
        PLine vorher = zeile->Vorgaenger;
        PLine naechste = zeile->Nachfolger;
        UndoZeilenSichern(vorher ? vorher : zeile, zeile);
        UndoNachzeileSetzen(Dokument->Undoliste, n);
        // The ties between block and line are noted before ZeileEntfernen takes the line out. The
        // steps after it work from these copies, from vorher and from naechste, and must not touch
        // zeile again.
        const bool warAnfang = block.Anfang.Zeile == zeile;
        const bool warEnde = block.Ende.Zeile == zeile;
        const TICB alt = block;
        const std::int32_t oben = Fensteroberzeile();
        ZeileEntfernen(zeile);
        // A block that began on the removed line now begins on the next one, in column 1 for a
        // stream block and in its old column otherwise. Without a next line the begin becomes null
        // and the block counts as unmarked.
        if (warAnfang) {
            block.Anfang.Zeile = naechste;
            block.Anfang.Spalte = naechste && strom ? 1 : alt.Anfang.Spalte;
        }
        if (warEnde) {
            if (naechste) {
                block.Ende = {naechste, strom ? 1 : alt.Ende.Spalte};
            } else {
                // MaxSpalte stands for the end of the line here; BlockspaltenBegrenzen below trims
                // it to the real length. For a last line of 7 characters the end column becomes 8.
                block.Ende = {Dokument->LetzteZeile, strom ? MaxSpalte : alt.Ende.Spalte};
            }
        }
        // When the cursor line itself goes, the next line slides into its number and row, so both
        // stay. If the last line was removed, the cursor moves up to the new last line.
        if (Zeilennummer == n) {
            if (naechste) {
                Cursorzeile = naechste;
            } else {
                Cursorzeile = Dokument->LetzteZeile;
                Zeilennummer = Dokument->Zeilenanzahl;
                if (Fensterzeile > 1) --Fensterzeile;
            }
        } else if (n < Zeilennummer) {
            --Zeilennummer;
            if (n >= oben) --Fensterzeile;
        }
        hakenzeile = vorher ? vorher : Dokument->ErsteZeile;
    }
    // The top line is looked up again by number, because the old pointer may refer to the line
    // just removed.
    ObersteZeile = ZeileNachNummer(std::max(Fensteroberzeile(), 1));
    BlockspaltenBegrenzen();
    BlockzeilenSetzen();
    ZeileGeaendert(hakenzeile);
    Dokument->Geaendert = true;
    UndoGruppeSetzen(ugDeleteLine);
    RedolisteLeeren();
    AlleScrollbarsAktualisieren();
    AlleAnsichtenNeuZeichnen();
    return n;
}

std::int32_t TEditor::ZeilentextSetzen(std::int32_t n, std::string_view text) {
    return ZeileNachNummerErsetzen(n, text);
}

// Returns n on success and -1 for a read-only document or a number outside the text, in which case
// nothing is changed.
std::int32_t TEditor::ZeileNachNummerErsetzen(std::int32_t n, std::string_view text) {
    if (NurLesenPruefen() || n < 1 || n > Dokument->Zeilenanzahl) return -1;
    ZeileErsetzen(ZeileNachNummer(n), text);
    return n;
}

// Replaces the text but keeps the line itself, so block limits and flags that refer to it remain
// attached. The old text must go to the undo list before it is overwritten.
void TEditor::ZeileErsetzen(PLine zeile, std::string_view text) {
    if (!zeile || NurLesenPruefen()) return;
    AutosaveZaehlen();
    UndoZeilenSichern(zeile, zeile);
    UndoGruppeSetzen(ugReplaceLine);
    TextInZeileSpeichern(zeile, std::string(text));
    // The new text may be shorter than the old one, which could leave a stream block's limit
    // behind the end of the line.
    BlockspaltenBegrenzen();
    RedolisteLeeren();
    Dokument->Geaendert = true;
    FensterzeileUeberallNeuZeichnen(Fensterzeile);
}

// ---- Cursor ----

bool TEditor::CursorSetzen(TEditorPos pos) {
    // A position outside the text is rejected, not clamped; GeheZu and GeheZuOhneBlock clamp
    // before they call. False is returned both for a rejected position and for a move that needed
    // no scrolling.
    if (pos.Zeile < 1 || pos.Zeile > Dokument->Zeilenanzahl || pos.Spalte < 1 || pos.Spalte > MaxSpalte)
        return false;
    ArbeitszeileSichern();
    bool gescrollt = false;
    std::int32_t d = pos.Spalte - Spalte;
    if (Fensterspalte + d < 1 || Fensterspalte + d > Fensterbreite) {
        // The target is placed at the right edge, or at its own column if that is smaller. At a
        // width of 80, column 100 appears in window column 80, while column 3 appears in window
        // column 3, so the text is scrolled fully to the left.
        Fensterspalte = std::min(std::max(Fensterbreite, 1), pos.Spalte);
        gescrollt = true;
    } else {
        Fensterspalte += d;
    }
    Spalte = pos.Spalte;
    d = pos.Zeile - Zeilennummer;
    if (Fensterzeile + d < 1 || Fensterzeile + d > Fensterhoehe) {
        Fensterzeile = std::min(std::max(Fensterhoehe / 2, 1), pos.Zeile);
        gescrollt = true;
    } else {
        Fensterzeile += d;
    }
    Zeilennummer = pos.Zeile;
    Cursorzeile = ZeileNachNummer(Zeilennummer);
    // The top line is found by stepping back Fensterzeile - 1 lines from the cursor line, which
    // keeps ObersteZeile, Cursorzeile and Fensterzeile consistent with each other.
    PLine oben = Cursorzeile;
    for (std::int32_t i = 1; i < Fensterzeile && oben && oben->Vorgaenger; ++i) oben = oben->Vorgaenger;
    ObersteZeile = oben;
    AlleScrollbarsAktualisieren();
    return gescrollt;
}

void TEditor::GeheZu(TEditorPos pos) {
    pos.Zeile = std::clamp(pos.Zeile, 1, Dokument->Zeilenanzahl);
    pos.Spalte = SpalteBegrenzen(pos.Spalte);
    // A run of cursor moves shares one undo entry: the position is remembered for the first move,
    // and later ones find the group still set to ugCursorMove. An edit in between sets another
    // group and so starts a new entry.
    if (UndoGruppeLesen() != ugCursorMove || Dokument->Undoliste.empty()) UndoCursorMerken(Dokument->Undoliste);
    const bool gescrollt = CursorSetzen(pos);
    bool entfernt = false;
    if (!BloeckeBleibend()) entfernt = BlockgrenzenLoeschen();
    // The whole view is repainted if the text scrolled or block limits were dropped; otherwise
    // moving the caret is enough.
    if (gescrollt || entfernt)
        AlleAnsichtenNeuZeichnen();
    else
        CaretAktualisieren();
    UndoGruppeSetzen(ugCursorMove);
}

// Moves like GeheZu, with the same clamping and undo grouping, but leaves the block limits alone
// even when blocks are not persistent.
void TEditor::GeheZuOhneBlock(TEditorPos pos) {
    pos.Zeile = std::clamp(pos.Zeile, 1, Dokument->Zeilenanzahl);
    pos.Spalte = SpalteBegrenzen(pos.Spalte);
    if (UndoGruppeLesen() != ugCursorMove || Dokument->Undoliste.empty()) UndoCursorMerken(Dokument->Undoliste);
    if (CursorSetzen(pos))
        AlleAnsichtenNeuZeichnen();
    else
        CaretAktualisieren();
    UndoGruppeSetzen(ugCursorMove);
}

// ---- Block ----

bool TEditor::BlockMarkiert() const {
    const TICB& b = Dokument->Block;
    if (!Dokument->BlockSichtbar || !b.Anfang.Zeile || !b.Ende.Zeile) return false;
    if (PositionenGleich(b.Anfang, b.Ende)) return false;
    return Dokument->Auswahlmodus != smColumnBlock || b.Anfang.Spalte != b.Ende.Spalte;
}

bool TEditor::BloeckeBleibend() const {
    return OptionGesetzt(eoPersistentBlocks);
}

bool TEditor::EinfuegungMarkieren() const {
    return BloeckeBleibend();
}

bool TEditor::BlockUeberschreiben() const {
    return OptionGesetzt(eoOverwriteBlock);
}

void TEditor::BlockanfangSetzen(TEditorPos pos) {
    BlockanfangAnLinie(ZeileNachNummer(std::clamp(pos.Zeile, 1, Dokument->Zeilenanzahl)), SpalteBegrenzen(pos.Spalte));
    AlleAnsichtenNeuZeichnen();
}

void TEditor::BlockendeSetzen(TEditorPos pos) {
    BlockendeAnLinie(ZeileNachNummer(std::clamp(pos.Zeile, 1, Dokument->Zeilenanzahl)), SpalteBegrenzen(pos.Spalte));
    AlleAnsichtenNeuZeichnen();
}

void TEditor::BlockanfangAnLinie(PLine zeile, std::int32_t spalte) {
    BlockgrenzeAnLinie(true, zeile, spalte);
}

void TEditor::BlockendeAnLinie(PLine zeile, std::int32_t spalte) {
    BlockgrenzeAnLinie(false, zeile, spalte);
}

// Sets one end of the block; the other end is dropped when it no longer lies on its side.
void TEditor::BlockgrenzeAnLinie(bool anfang, PLine zeile, std::int32_t spalte) {
    TICB& b = Dokument->Block;
    TLineX& andere = anfang ? b.Ende : b.Anfang;
    const TLineX neu{zeile, spalte};
    // The in-block flags must be cleared while both old limits are still in place, since the walk
    // that clears them runs from one to the other.
    if (andere.Zeile) {
        ArbeitszeileSichern();
        BlockzeilenLoeschen();
        if (anfang ? PositionVor(andere, neu) : PositionVor(neu, andere)) andere.Zeile = nullptr;
    }
    (anfang ? b.Anfang : b.Ende) = neu;
    BlockspaltenBegrenzen();
    BlockzeilenSetzen();
    BlockAnzeigeSetzen(true);
    SpaltenblockOrdnen();
}

// Without a begin the cursor position is delivered instead, so pos is filled in either case; the
// return value tells the two apart.
bool TEditor::BlockanfangLesen(TEditorPos& pos) const {
    const TLineX& a = Dokument->Block.Anfang;
    if (!a.Zeile) {
        pos = {Zeilennummer, Spalte};
        return false;
    }
    pos = {ZeilennummerErmitteln(a.Zeile), a.Spalte};
    return true;
}

bool TEditor::BlockendeLesen(TEditorPos& pos) const {
    const TLineX& e = Dokument->Block.Ende;
    if (!e.Zeile) {
        pos = {Zeilennummer, Spalte};
        return false;
    }
    pos = {ZeilennummerErmitteln(e.Zeile), e.Spalte};
    return true;
}

// A stream block ends in column 1 of the next line and thus takes in the line break. In the other
// modes, or on the last line, it ends just behind the text, at column 8 for 7 characters. An
// earlier block is dropped even if line n does not exist.
void TEditor::ZeileMarkieren(std::int32_t n) {
    BlockgrenzenLoeschen();
    PLine zeile = ZeileNachNummer(n);
    if (!zeile) return;
    TICB& b = Dokument->Block;
    b.Anfang = {zeile, 1};
    if (zeile->Nachfolger && Dokument->Auswahlmodus == smNonInclusiveBlock)
        b.Ende = {zeile->Nachfolger, 1};
    else
        b.Ende = {zeile, Zeilenlaenge(zeile) + 1};
    BlockzeilenSetzen();
    BlockAnzeigeSetzen(true);
    AlleAnsichtenNeuZeichnen();
}

// Marks the word at pos; the end column is the first one behind it. In "ab cd", column 4 gives
// columns 4 to 6. On the blank in column 3 the search still runs back over "ab" and marks columns
// 1 to 3.
void TEditor::WortMarkieren(TEditorPos pos) {
    BlockgrenzenLoeschen();
    PLine zeile = ZeileNachNummer(pos.Zeile);
    if (!zeile) return;
    const std::string text(*ZeilentextZeiger(zeile));
    const auto laenge = static_cast<std::int32_t>(text.size());
    // An empty line has to leave here, because the clamp below needs an upper bound of at least 1
    // and the text has no character to look up.
    if (laenge == 0) {
        AlleAnsichtenNeuZeichnen();
        return;
    }
    const auto& tabelle = Wortzeichentabelle()[Codeseite()];
    // The cast keeps characters from 128 upwards from becoming negative indexes where char is
    // signed.
    auto wort = [&](std::int32_t spalte) { return tabelle[static_cast<std::uint8_t>(text[spalte - 1])]; };
    std::int32_t spalte = std::clamp(pos.Spalte, 1, laenge);
    std::int32_t anfang = spalte;
    while (anfang > 1 && wort(anfang - 1)) --anfang;
    std::int32_t ende = spalte;
    while (ende <= laenge && wort(ende)) ++ende;
    TICB& b = Dokument->Block;
    b.Anfang = {zeile, anfang};
    b.Ende = {zeile, ende};
    BlockzeilenSetzen();
    BlockAnzeigeSetzen(true);
    AlleAnsichtenNeuZeichnen();
}

void TEditor::AllesAuswaehlen() {
    ArbeitszeileSichern();
    BlockzeilenLoeschen();
    TICB& b = Dokument->Block;
    b.Anfang = {Dokument->ErsteZeile, 1};
    std::int32_t endspalte = Zeilenlaenge(Dokument->LetzteZeile) + 1;
    // A column block needs the width of the longest line, not that of the last. Lines of 3, 9 and
    // 5 characters give end column 10; the last line alone would give 6 and cut off the second.
    if (Dokument->Auswahlmodus == smColumnBlock) {
        std::int32_t breiteste = 1;
        std::int32_t n = 0;
        for (PLine p = Dokument->ErsteZeile; p && n < Dokument->Zeilenanzahl; p = p->Nachfolger, ++n)
            breiteste = std::max<std::int32_t>(breiteste, Zeilenlaenge(p));
        endspalte = breiteste + 1;
    }
    b.Ende = {Dokument->LetzteZeile, endspalte};
    BlockspaltenBegrenzen();
    BlockzeilenSetzen();
    BlockAnzeigeSetzen(true);
    AlleAnsichtenNeuZeichnen();
}

void TEditor::BlockAufheben() {
    BlockgrenzenLoeschen();
    AlleAnsichtenNeuZeichnen();
}

// Hides the block but keeps its limits and line flags, so BlockZeigen can bring the same block
// back. BlockAufheben, in contrast, drops the limits.
void TEditor::BlockVerbergen() {
    BlockAnzeigeSetzen(false);
    AlleAnsichtenNeuZeichnen();
    ZustandGeaendert();
}

void TEditor::BlockZeigen() {
    BlockAnzeigeSetzen(true);
    AlleAnsichtenNeuZeichnen();
    ZustandGeaendert();
}

void TEditor::BlockLoeschen() {
    BlockEntfernen();
}

void TEditor::BlockEntfernen() {
    if (!Dokument->BlockSichtbar) return;
    if (MarkiertenBlockLoeschen()) AlleAnsichtenNeuZeichnen();
}

void TEditor::BlockAnzeigeSetzen(bool sichtbar) {
    Dokument->BlockSichtbar = sichtbar;
}

// Clears the line flags first, since the walk needs both limits, and then drops them. The result
// says whether both limits had been set, which GeheZu uses to decide on a repaint.
bool TEditor::BlockgrenzenLoeschen() {
    const bool geloescht = BlockzeilenLoeschen();
    Dokument->Block.Anfang.Zeile = nullptr;
    Dokument->Block.Ende.Zeile = nullptr;
    return geloescht;
}

namespace {
// Walks from the block's begin line through its end line (or to the end of the text
// when the end is not found) and sets or clears the in-block flag.
bool BlockflagsSetzen(const tEditorDokument& dokument, bool setzen) {
    const TICB& b = dokument.Block;
    // With a limit missing, the flags of the lines stay as they are. Callers that replace or drop
    // a limit therefore clear the flags beforehand.
    if (!b.Anfang.Zeile || !b.Ende.Zeile) return false;
    // The counter ends the walk after as many steps as the document has lines, even if the chain
    // of successors does not end by then.
    std::int32_t n = 0;
    for (PLine p = b.Anfang.Zeile; p && n < dokument.Zeilenanzahl; p = p->Nachfolger, ++n) {
        if (setzen)
            p->Flags |= lfInBlock;
        else
            p->Flags &= ~lfInBlock;
        if (p == b.Ende.Zeile) break;
    }
    return true;
}
}  // namespace

bool TEditor::BlockzeilenSetzen() {
    return BlockflagsSetzen(*Dokument, true);
}

bool TEditor::BlockzeilenLoeschen() {
    return BlockflagsSetzen(*Dokument, false);
}

// Pulls the limits of a stream block back to just behind the text: on a line of 7 characters,
// column 20 becomes 8. The other modes are left alone, so a column block may extend past short
// lines.
void TEditor::BlockspaltenBegrenzen() {
    if (Dokument->Auswahlmodus != smNonInclusiveBlock) return;
    for (TLineX* ende : {&Dokument->Block.Anfang, &Dokument->Block.Ende}) {
        if (!ende->Zeile) continue;
        ende->Spalte = std::min({ende->Spalte, Zeilenlaenge(ende->Zeile) + 1, MaxSpalte});
    }
}

bool TEditor::SpaltenblockOrdnen() {
    TICB& b = Dokument->Block;
    if (Dokument->Auswahlmodus != smColumnBlock || !b.Anfang.Zeile || !b.Ende.Zeile ||
        b.Anfang.Spalte <= b.Ende.Spalte)
        return false;
    std::swap(b.Anfang.Spalte, b.Ende.Spalte);
    return true;
}

// Puts the limits in text order by exchanging them whole, line and column together. On one line
// the columns decide, otherwise the distance between the lines. True means that they were
// exchanged.
bool TEditor::BlockgrenzenTauschen() {
    TICB& b = Dokument->Block;
    if (!b.Anfang.Zeile || !b.Ende.Zeile) return false;
    bool tauschen;
    if (b.Anfang.Zeile == b.Ende.Zeile)
        tauschen = b.Ende.Spalte < b.Anfang.Spalte;
    else
        tauschen = Zeilenabstand(b.Anfang.Zeile, b.Ende.Zeile) <= 0;
    if (tauschen) std::swap(b.Anfang, b.Ende);
    return tauschen;
}

// Combines bits, because a line can hold both limits. With begin column 5 and end column 9 on one
// line, column 7 gives ipAfterICBFirst and ipBeforeICBLast, and column 9 already gives
// ipAfterICBLast. Lines in between are recognised by lfInBlock, so the flags must be up to date.
TICBPosition TEditor::BlockpositionErmitteln(PLine zeile, std::int32_t spalte) const {
    if (!zeile) return 0;
    const TICB& b = Dokument->Block;
    TICBPosition lage = 0;
    if (zeile == b.Anfang.Zeile) lage |= spalte < b.Anfang.Spalte ? ipBeforeICBFirst : ipAfterICBFirst;
    if (zeile == b.Ende.Zeile) lage |= spalte < b.Ende.Spalte ? ipBeforeICBLast : ipAfterICBLast;
    if (zeile != b.Anfang.Zeile && zeile != b.Ende.Zeile && (zeile->Flags & lfInBlock)) lage |= ipWithinICB;
    return lage;
}

bool TEditor::PositionImBlock(PLine zeile, std::int32_t spalte) const {
    if (!BlockMarkiert() || !zeile) return false;
    const TICB& b = Dokument->Block;
    if (Dokument->Auswahlmodus == smColumnBlock) {
        if (spalte < b.Anfang.Spalte || spalte > b.Ende.Spalte) return false;
        const std::int32_t n = ZeilennummerErmitteln(zeile);
        return n >= ZeilennummerErmitteln(b.Anfang.Zeile) && n <= ZeilennummerErmitteln(b.Ende.Zeile);
    }
    const TLineX pos{zeile, spalte};
    return PositionVor(b.Anfang, pos) && PositionVor(pos, b.Ende);
}

bool TEditor::ImBlock(TEditorPos pos, bool mitNachbarn) const {
    if (!BlockMarkiert()) return false;
    const TICB& b = Dokument->Block;
    const std::int32_t anfang = ZeilennummerErmitteln(b.Anfang.Zeile);
    const std::int32_t ende = ZeilennummerErmitteln(b.Ende.Zeile);
    const bool spaltenmodus = Dokument->Auswahlmodus == smColumnBlock;
    auto drin = [&](std::int32_t zeile, std::int32_t spalte) {
        if (zeile < anfang || zeile > ende) return false;
        if (spaltenmodus) return spalte >= b.Anfang.Spalte && spalte <= b.Ende.Spalte;
        if (zeile == anfang && spalte < b.Anfang.Spalte) return false;
        if (zeile == ende && spalte > b.Ende.Spalte) return false;
        return true;
    };
    if (drin(pos.Zeile, pos.Spalte)) return true;
    return mitNachbarn && (drin(pos.Zeile - 1, pos.Spalte) || drin(pos.Zeile + 1, pos.Spalte));
}

// For a stream block, a cursor to the right of the text is taken back to just behind the last
// non-blank character. With "abc" and the cursor in column 9 the result is column 4; a blank line
// gives column 1.
TLineX TEditor::CursorFuerBlock() const {
    TLineX p{Cursorzeile, Spalte};
    if (Dokument->Auswahlmodus == smNonInclusiveBlock && Cursorzeile) {
        const std::string_view text = *ZeilentextZeiger(Cursorzeile);
        const auto letzte = text.find_last_not_of(' ');
        const auto hinter = static_cast<std::int32_t>(letzte == std::string::npos ? 0 : letzte + 1) + 1;
        if (p.Spalte > hinter) p.Spalte = hinter;
    }
    p.Spalte = std::min(p.Spalte, MaxSpalte);
    return p;
}

// Prepares the block for extension from the cursor. If the cursor is on a limit, the block is
// kept; otherwise both limits collapse onto the cursor. The line flags are cleared here and not
// set again, so that is left to the caller.
bool TEditor::BlockZumCursor() {
    const TLineX p = CursorFuerBlock();
    TICB& b = Dokument->Block;
    BlockzeilenLoeschen();
    // A hidden block is not extended: without its begin it no longer counts, and a new one starts
    // at the cursor.
    if (!Dokument->BlockSichtbar) {
        b.Anfang.Zeile = nullptr;
        BlockAnzeigeSetzen(true);
    }
    bool ergebnis = false;
    if (b.Anfang.Zeile && b.Ende.Zeile) {
        if (PositionenGleich(p, b.Anfang) || PositionenGleich(p, b.Ende)) return false;
        if (Dokument->Auswahlmodus == smColumnBlock) {
            if (p.Zeile == b.Anfang.Zeile && p.Spalte == b.Ende.Spalte) {
                b.Ende.Spalte = b.Anfang.Spalte;
                b.Anfang.Spalte = p.Spalte;
                return true;
            }
            if (p.Zeile == b.Ende.Zeile && p.Spalte == b.Anfang.Spalte) {
                b.Anfang.Spalte = b.Ende.Spalte;
                b.Ende.Spalte = p.Spalte;
                return true;
            }
        }
        ergebnis = true;
    }
    b.Anfang = p;
    b.Ende = p;
    return ergebnis;
}

bool TEditor::BlockFensterzeilen(std::int32_t& ersteZeile, std::int32_t& letzteZeile) const {
    const TICB& b = Dokument->Block;
    if (Dokument->Auswahlmodus != smColumnBlock || !b.Anfang.Zeile || !b.Ende.Zeile || b.Anfang.Zeile == b.Ende.Zeile)
        return false;
    const std::int32_t oben = Fensteroberzeile();
    const std::int32_t anfang = ZeilennummerErmitteln(b.Anfang.Zeile) - oben + 1;
    const std::int32_t ende = ZeilennummerErmitteln(b.Ende.Zeile) - oben + 1;
    ersteZeile = std::max(1, std::min(ersteZeile, anfang));
    letzteZeile = std::max(letzteZeile, std::min(ende, std::max(Fensterhoehe, 1)));
    return true;
}

bool TEditor::MarkiertenBlockLoeschen() {
    const bool geloescht = BlockbereichLoeschen(Dokument->Block);
    AlleScrollbarsAktualisieren();
    return geloescht;
}

// The range arrives as a copy, so exchanging its ends or changing the document's block below does
// not affect the other. A visible, non-empty block must exist, even though the range to delete is
// passed separately.
bool TEditor::BlockbereichLoeschen(TICB bereich) {
    if (!BlockMarkiert() || !bereich.Anfang.Zeile || !bereich.Ende.Zeile || NurLesenPruefen()) return false;
    // A range handed over back to front is taken front to back.
    if (bereich.Anfang.Zeile == bereich.Ende.Zeile ? bereich.Ende.Spalte < bereich.Anfang.Spalte
                                                   : Zeilenabstand(bereich.Anfang.Zeile, bereich.Ende.Zeile) <= 0)
        std::swap(bereich.Anfang, bereich.Ende);
    AutosaveZaehlen();
    ArbeitszeileSichern();
    // The cursor goes to the start of the range first. The stream branch relies on this: it uses
    // Spalte, Zeilennummer and Fensterzeile for the line that replaces the range.
    CursorSetzen({ZeilennummerErmitteln(bereich.Anfang.Zeile), std::clamp(bereich.Anfang.Spalte, 1, MaxSpalte)});
    TICB& b = Dokument->Block;
    if (Dokument->Auswahlmodus == smColumnBlock) {
        UndoZeilenSichern(bereich.Anfang.Zeile, bereich.Ende.Zeile);
        BlockzeilenLoeschen();
        const std::int32_t von = std::max(std::min(bereich.Anfang.Spalte, bereich.Ende.Spalte), 1);
        const std::int32_t bis = std::max(bereich.Anfang.Spalte, bereich.Ende.Spalte);
        std::int32_t n = 0;
        for (PLine p = bereich.Anfang.Zeile; p && n < Dokument->Zeilenanzahl; p = p->Nachfolger, ++n) {
            std::string text(*ZeilentextZeiger(p));
            // Lines that end before the first column stay untouched. For columns 5 to 9, four
            // characters are removed from offset 4; a line of 6 characters loses its last two, and
            // one of 4 characters is skipped.
            if (static_cast<std::int32_t>(text.size()) >= von) {
                text.erase(static_cast<std::size_t>(von - 1), static_cast<std::size_t>(bis - von));
                TextInZeileSpeichern(p, text);
            }
            if (p == bereich.Ende.Zeile) break;
        }
        Dokument->Geaendert = true;
        b.Ende = b.Anfang;
        BlockzeilenSetzen();
        BlockAnzeigeSetzen(true);
        ZeilenbereichGeaendert(bereich.Anfang.Zeile, bereich.Ende.Zeile);
    } else {
        // The joined line inherits how the last line of the range ended. This and the remaining
        // text must be read before UndoZeilenUebernehmen takes the lines; after that, just vorher
        // and neu are used.
        const bool absatzende = IstAbsatzende(bereich.Ende.Zeile);
        const bool wortgetrennt = IstWortgetrennt(bereich.Ende.Zeile);
        std::string text = TeilstueckHolen(bereich.Anfang.Zeile, 1, bereich.Anfang.Spalte - 1) +
                           TeilstueckHolen(bereich.Ende.Zeile, bereich.Ende.Spalte, -1);
        PLine vorher = bereich.Anfang.Zeile->Vorgaenger;
        UndoZeilenUebernehmen(Dokument->Undoliste, bereich.Anfang.Zeile, bereich.Ende.Zeile);
        PLine neu = ZeileAnlegen(vorher);
        // Must precede TextInZeileSpeichern, which asks for the paragraph end to decide whether
        // trailing blanks are removed.
        AbsatzendeSetzen(neu, absatzende);
        WorttrennungSetzen(neu, wortgetrennt);
        Cursorzeile = neu;
        // In the first row the top line was the one just replaced, so ObersteZeile has to follow
        // to the new line.
        if (Fensterzeile == 1) ObersteZeile = neu;
        TextInZeileSpeichern(neu, std::move(text));
        Dokument->Geaendert = true;
        b.Anfang = b.Ende = {neu, Spalte};
        BlockzeilenSetzen();
        BlockAnzeigeSetzen(true);
        AlleScrollbarsAktualisieren();
        ZeileGeaendert(neu);
        UndoNachzeileSetzen(Dokument->Undoliste, neu->Nachfolger ? Zeilennummer + 1 : 0);
    }
    UndoGruppeSetzen(ugNoGroup);
    RedolisteLeeren();
    return true;
}

// ---- Bookmarks ----

bool TEditor::LesezeichenSetzen(std::int32_t k, TEditorPos pos) {
    if (k < 0 || k > 9 || pos.Spalte < 1 || pos.Spalte > MaxSpalte || pos.Zeile < 1 ||
        pos.Zeile > Dokument->Zeilenanzahl)
        return false;
    // The line flags hold k + 1, so that 0 can mean no bookmark; bookmark 0 is stored as 1. A
    // number is taken off its old line before it is set, and a line holds one bookmark at a time,
    // so a new one replaces another already there.
    const auto kennung = static_cast<std::uint32_t>(k + 1);
    if (PLine alt = LesezeichenzeileSuchen(k + 1)) alt->Flags &= ~lfLesezeichen;
    PLine ziel = ZeileNachNummer(pos.Zeile);
    ziel->Flags = (ziel->Flags & ~lfLesezeichen) | kennung;
    Dokument->Lesezeichenspalten[kennung] = pos.Spalte;
    AlleAnsichtenNeuZeichnen();
    return true;
}

bool TEditor::LesezeichenLesen(std::int32_t k, TEditorPos& pos) const {
    if (k < 0 || k > 9) return false;
    PLine zeile = LesezeichenzeileSuchen(k + 1);
    if (!zeile) return false;
    // The line number is worked out on each call, because the mark sits on the line itself and
    // moves along when lines are inserted or removed above it.
    pos = {ZeilennummerErmitteln(zeile), Dokument->Lesezeichenspalten[static_cast<std::size_t>(k + 1)]};
    return true;
}

bool TEditor::LesezeichenAnspringen(std::int32_t k) {
    TEditorPos pos;
    if (!LesezeichenLesen(k, pos)) return false;
    GeheZu(pos);
    return true;
}

bool TEditor::LesezeichenLoeschen(std::int32_t k) {
    if (k < 0 || k > 9) return false;
    PLine zeile = LesezeichenzeileSuchen(k + 1);
    if (!zeile) return false;
    zeile->Flags &= ~lfLesezeichen;
    AlleAnsichtenNeuZeichnen();
    return true;
}

void TEditor::AlleLesezeichenLoeschen() {
    std::int32_t n = 0;
    for (PLine p = Dokument->ErsteZeile; p && n < Dokument->Zeilenanzahl; p = p->Nachfolger, ++n)
        p->Flags &= ~lfLesezeichen;
    AlleAnsichtenNeuZeichnen();
}

// ---- Text blocks ----

bool TEditor::BlockAlsText(tTextblock& block) {
    // The caller's buffer is emptied even if the call then fails. On success the text ends with a
    // zero byte, which is part of the block's size.
    block.clear();
    TICB& b = Dokument->Block;
    if (!b.Anfang.Zeile || !b.Ende.Zeile) return false;
    ArbeitszeileSichern();
    if (b.Anfang.Zeile == b.Ende.Zeile) {
        // The end column is not included: columns 5 to 9 give 4 characters. An empty or reversed
        // range on one line yields false.
        const std::int32_t laenge = b.Ende.Spalte - b.Anfang.Spalte;
        if (laenge < 1) return false;
        block = TeilstueckHolen(b.Anfang.Zeile, b.Anfang.Spalte, laenge);
        block.push_back('\0');
        return true;
    }
    std::int32_t n = 0;
    if (Dokument->Auswahlmodus == smColumnBlock) {
        // Each line contributes the same column range, with a line break between the pieces but
        // none after the last.
        const std::int32_t breite = std::max(b.Ende.Spalte - b.Anfang.Spalte, 0);
        for (PLine p = b.Anfang.Zeile; p && n < Dokument->Zeilenanzahl; p = p->Nachfolger, ++n) {
            block += TeilstueckHolen(p, b.Anfang.Spalte, breite);
            if (p == b.Ende.Zeile) break;
            block += CrLf;
        }
    } else {
        const std::int32_t laenge = Zeilenlaenge(b.Anfang.Zeile);
        // A begin behind the text is moved to just behind its last character, in the document's
        // block itself. Otherwise substr would throw for an offset beyond the length. With 7
        // characters, column 12 becomes 8, and the first piece is empty.
        if (b.Anfang.Spalte > laenge + 1) b.Anfang.Spalte = laenge + 1;
        const auto ab = static_cast<std::size_t>(std::max(b.Anfang.Spalte, 1) - 1);
        block = ZeilentextZeiger(b.Anfang.Zeile)->substr(ab);
        block += CrLf;
        for (PLine p = b.Anfang.Zeile->Nachfolger; p && n < Dokument->Zeilenanzahl; p = p->Nachfolger, ++n) {
            if (p == b.Ende.Zeile) {
                // With the end in column 1 the last line adds nothing, so the text ends with the
                // line break before it. This is the case for a line marked by ZeileMarkieren in
                // stream mode.
                block += TeilstueckHolen(p, 1, b.Ende.Spalte - 1);
                break;
            }
            block += *ZeilentextZeiger(p);
            block += CrLf;
        }
    }
    block.push_back('\0');
    return true;
}

// Borrows the document's block and selection mode to let BlockAlsText collect everything from the
// first to the last line, then restores both. The line flags are not touched. A document of one
// empty line yields false.
bool TEditor::GesamttextHolen(tTextblock& block) {
    ArbeitszeileSichern();
    const TICB gemerkt = Dokument->Block;
    const TSelectMode modus = Dokument->Auswahlmodus;
    Dokument->Block = {{Dokument->ErsteZeile, 1}, {Dokument->LetzteZeile, Zeilenlaenge(Dokument->LetzteZeile) + 1}};
    Dokument->Auswahlmodus = smNonInclusiveBlock;
    const bool ergebnis = BlockAlsText(block);
    Dokument->Block = gemerkt;
    Dokument->Auswahlmodus = modus;
    return ergebnis;
}

bool TEditor::TextHolen(bool nurMarkiert, tTextblock& block) {
    return nurMarkiert ? BlockAlsText(block) : GesamttextHolen(block);
}

TLineX TEditor::TextEinfuegen(std::string_view /*text*/, bool /*markieren*/) {
    return {Cursorzeile, Spalte};
}

void TEditor::TextAnCursorEinfuegen(std::string_view text, bool markieren) {
    // Column mode is handed on before any undo step is taken; SpaltentextEinfuegen tests for
    // read-only itself and saves each line through ZeileErsetzen.
    if (Dokument->Auswahlmodus == smColumnBlock) {
        SpaltentextEinfuegen(text);
        return;
    }
    if (NurLesenPruefen()) return;
    AutosaveZaehlen();
    UndoZeilenSichern(Cursorzeile, Cursorzeile);
    const TLineX ende = TextEinfuegen(text, markieren);
    const std::int32_t endnummer = ZeilennummerErmitteln(ende.Zeile);
    UndoNachzeileSetzen(Dokument->Undoliste, ende.Zeile && ende.Zeile->Nachfolger ? endnummer + 1 : 0);
    UndoGruppeSetzen(ugNoGroup);
    // With persistent blocks the cursor stays where it was; otherwise it moves to the end position
    // that TextEinfuegen returned.
    if (!BloeckeBleibend() && endnummer > 0) CursorSetzen({endnummer, std::clamp(ende.Spalte, 1, MaxSpalte)});
    RedolisteLeeren();
    AlleAnsichtenNeuZeichnen();
}

// Splits the text at its line breaks and inserts each piece at the cursor column, one line further
// down each time. The inserted pieces become the new block.
void TEditor::SpaltentextEinfuegen(std::string_view text) {
    if (NurLesenPruefen()) return;
    // The zero byte that ends a block from a file or the clipboard is no text.
    if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    // The calls in the loop repaint after each line, so drawing stays locked until the block is
    // complete.
    ZeichnenSperren();
    ArbeitszeileSichern();
    const std::int32_t spalte = Spalte;
    PLine anfang = Cursorzeile;
    PLine zeile = Cursorzeile;
    PLine letzte = zeile;
    std::int32_t breite = 0;
    std::size_t i = 0;
    while (true) {
        const std::size_t cr = text.find('\r', i);
        const std::string_view stueck = text.substr(i, cr == std::string_view::npos ? std::string_view::npos : cr - i);
        // The text has more pieces than there are lines below the cursor, so an empty line is
        // appended for the next piece.
        if (!zeile) {
            ZeileEinfuegen(Dokument->Zeilenanzahl + 1, "");
            zeile = Dokument->LetzteZeile;
        }
        std::string neu(*ZeilentextZeiger(zeile));
        // A short line is padded with blanks up to the insertion column, since insert would throw
        // for an offset behind the end. For column 6, "ab" grows to 5 characters and the piece
        // goes in at offset 5.
        if (static_cast<std::int32_t>(neu.size()) < spalte - 1) neu.resize(static_cast<std::size_t>(spalte - 1), ' ');
        neu.insert(static_cast<std::size_t>(spalte - 1), stueck);
        ZeileErsetzen(zeile, neu);
        letzte = zeile;
        breite = static_cast<std::int32_t>(stueck.size());
        zeile = zeile->Nachfolger;
        if (cr == std::string_view::npos) break;
        i = cr + 2;  // the LF after the CR
        // If the text ends in a CR without LF, i lies one past the end, where substr would throw.
        if (i > text.size()) break;
    }
    BlockzeilenLoeschen();
    // The right edge follows from the last piece: inserted at column 6 with 4 characters, the end
    // column is 10. The old block's flags had to be cleared before its limits are overwritten
    // here.
    Dokument->Block = {{anfang, spalte}, {letzte, std::min(spalte + breite, MaxSpalte)}};
    BlockAnzeigeSetzen(true);
    BlockzeilenSetzen();
    ZeichnenFreigeben();
}

}  // namespace km
