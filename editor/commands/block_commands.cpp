// Commands on the marked block as a whole: copy and move it to the cursor or into
// another editor, shift its lines right or left, exchange it with the clipboard, read a
// file in at the cursor and write the block to a file.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/beep.h"
#include "base/text/code_pages.h"
#include "editor/editor.h"
#include "forms/dialogs.h"
#include "forms/language.h"

namespace km {

namespace {

// Carries out commands on the marked block as a whole. Most of them have the block's text read
// into a tTextblock, strip its closing NUL and pass it to the insert routine; the clipboard and
// file commands hand the buffer on as it is. Moving a stream block works out new line texts and
// re-links whole lines instead, and shifting edits line by line. Commands that change this
// document ask NurLesenPruefen first, and those that rewrite lines directly save the working line
// and an undo copy beforehand. Columns count from 1, and a block's end column lies one past its
// last character.
constexpr std::int32_t SprachtextBlockLesen = 63;
constexpr std::int32_t SprachtextBlockSchreiben = 64;
constexpr std::int32_t SprachtextNichtGefunden = 172;
constexpr std::int32_t SprachtextExistiertBereits = 178;
constexpr std::int32_t KnopfJa = 6;

// Removes at most one closing NUL, so an empty buffer or one holding just the NUL gives an empty
// string. Callers use that to tell that there is nothing to insert.
std::string OhneNull(const tTextblock& block) {
    std::string text = block;
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

// Fills in the first %s only. A language text without the placeholder comes back unchanged and the
// argument is dropped.
std::string Formatiert(std::int32_t index, const std::string& argument) {
    std::string text = Sprachtext(index);
    if (const auto p = text.find("%s"); p != std::string::npos) text.replace(p, 2, argument);
    return text;
}

// The error_code overload turns a failed query into false instead of an exception. A directory of
// that name counts as not present too.
bool DateiVorhanden(const std::string& name) {
    std::error_code fehler;
    return std::filesystem::is_regular_file(std::filesystem::path(DateinameZuUtf8(name)), fehler);
}

// The default extension a file mask proposes: what follows its first dot.
std::string Standardendung(const std::string& maske) {
    // The first dot decides, so "*.tar.gz" gives "tar.gz"; a mask without a dot gives an empty
    // extension.
    const auto punkt = maske.find('.');
    return punkt == std::string::npos ? std::string() : maske.substr(punkt + 1);
}

// For bis > von the result is exactly bis - von characters long, which the column sums in
// BlockVerschieben rely on. Teil("ab", 2, 5) pads to four characters and returns "b" and two
// blanks. von must be at least 1.
std::string Teil(const std::string& text, std::int32_t von, std::int32_t bis) {
    // Columns von..bis - 1 (1-based) of a text padded with blanks as far as needed.
    if (bis <= von) return {};
    std::string t = text;
    if (static_cast<std::int32_t>(t.size()) < bis - 1) t.resize(static_cast<std::size_t>(bis - 1), ' ');
    return t.substr(static_cast<std::size_t>(von - 1), static_cast<std::size_t>(bis - von));
}

// The rest of a line from column von on, never padded. Teil(t, 1, c) + Ab(t, c) therefore gives
// the line back, with blanks added when c lies beyond its end.
std::string Ab(const std::string& text, std::int32_t von) {
    return von - 1 < static_cast<std::int32_t>(text.size()) ? text.substr(static_cast<std::size_t>(von - 1))
                                                            : std::string();
}

}  // namespace

void TEditor::BlockKopieren() {
    if (NurLesenPruefen()) return;
    // A hidden block is only made visible by the first call; it takes a second one to copy it.
    if (!Dokument->BlockSichtbar) {
        BlockZeigen();
        return;
    }
    if (!BlockMarkiert()) return;
    AutosaveZaehlen();
    tTextblock puffer;
    if (!BlockAlsText(puffer)) return;
    TextAnCursorEinfuegen(OhneNull(puffer), EinfuegungMarkieren());
    RedolisteLeeren();
}

// Reads this editor's block and inserts it at the cursor of ziel. Whether the inserted text gets
// marked is asked of ziel as well, because the insertion happens there.
void TEditor::BlockInEditorKopieren(TEditor& ziel) {
    if (!Dokument->BlockSichtbar) {
        BlockZeigen();
        return;
    }
    if (!BlockMarkiert()) return;
    tTextblock puffer;
    if (!BlockAlsText(puffer)) return;
    ziel.TextAnCursorEinfuegen(OhneNull(puffer), ziel.EinfuegungMarkieren());
}

void TEditor::BlockVerschieben() {
    if (NurLesenPruefen()) return;
    if (!Dokument->BlockSichtbar) {
        BlockZeigen();
        return;
    }
    if (!BlockMarkiert() || !Cursorzeile) return;
    // The line texts are read from the document below, so the working line has to be stored first.
    ArbeitszeileSichern();
    TICB& b = Dokument->Block;
    const PLine fl = b.Anfang.Zeile;
    const PLine ll = b.Ende.Zeile;
    const std::int32_t cs = b.Anfang.Spalte;
    const std::int32_t ce = b.Ende.Spalte;
    const PLine k = Cursorzeile;
    const std::int32_t lc = Zeilennummer;
    const std::int32_t c = Spalte;

    if (Dokument->Auswahlmodus == smColumnBlock) {
        // In a column block the cursor line matters only if it is the block's first line. Right of
        // the block the target column must be corrected; inside it, from cs to ce - 1, there is
        // nothing to move.
        const bool rechts = k == fl && c >= ce;
        if (k == fl && !rechts && c >= cs) return;
        AutosaveZaehlen();
        tTextblock puffer;
        if (!BlockAlsText(puffer)) return;
        MarkiertenBlockLoeschen();
        // Deleting the block pulls the text on its right to the left by the block's width. With cs
        // = 3, ce = 6 and c = 10 the insertion goes to column 7.
        CursorSetzen({lc, rechts ? c - (ce - cs) : c});
        // Taking out and putting in are one step for undo.
        const bool gruppiert = UndoGruppierung;
        // The earlier value is put back afterwards instead of false, so that a grouping already
        // running is not ended here.
        UndoGruppierung = true;
        SpaltentextEinfuegen(OhneNull(puffer));
        UndoGruppierung = gruppiert;
        RedolisteLeeren();
        AlleScrollbarsAktualisieren();
        AlleAnsichtenNeuZeichnen();
        return;
    }

    const std::int32_t ls = ZeilennummerErmitteln(fl);
    const std::int32_t le = ZeilennummerErmitteln(ll);
    const bool einzeilig = fl == ll;
    // Returns a copy, so the pieces stay valid while the lines are rewritten further down.
    auto text = [this](PLine p) { return std::string(*ZeilentextZeiger(p)); };
    // The new texts of the lines that change, and the block afterwards.
    std::vector<std::pair<PLine, std::string>> neu;
    TICB block;
    bool umhaengen = false;
    // Cursor left of the block on its first line: the block and the text x between cursor and
    // block change places. For "abcdef" with c = 2, cs = 4, ce = 6 the line becomes "adebcf" and
    // the block covers columns 2 to 3. Over several lines x goes behind the block's end on the
    // last line.
    if (k == fl && c < cs) {
        const std::string t = text(fl);
        const std::string x = Teil(t, c, cs);
        if (einzeilig) {
            const std::string bt = Teil(t, cs, ce);
            neu.emplace_back(fl, Teil(t, 1, c) + bt + x + Ab(t, ce));
            block = {{fl, c}, {fl, c + static_cast<std::int32_t>(bt.size())}};
        } else {
            const std::string tl = text(ll);
            neu.emplace_back(fl, Teil(t, 1, c) + Ab(t, cs));
            neu.emplace_back(ll, Teil(tl, 1, ce) + x + Ab(tl, ce));
            block = {{fl, c}, {ll, ce}};
        }
    } else if (k == ll && c > ce) {
        // The mirror case, cursor right of the block's end on its last line: the text z in between
        // moves in front of the block. "abcdef" with cs = 2, ce = 4, c = 6 becomes "adebcf", and
        // the block shifts right by the length of z.
        const std::string tl = text(ll);
        const std::string z = Teil(tl, ce, c);
        const auto lz = static_cast<std::int32_t>(z.size());
        if (einzeilig) {
            neu.emplace_back(fl, Teil(tl, 1, cs) + z + Teil(tl, cs, ce) + Ab(tl, c));
            block = {{fl, cs + lz}, {fl, ce + lz}};
        } else {
            const std::string t = text(fl);
            neu.emplace_back(fl, Teil(t, 1, cs) + z + Ab(t, cs));
            neu.emplace_back(ll, Teil(tl, 1, ce) + Ab(tl, c));
            block = {{fl, cs + lz}, {ll, ce}};
        }
    } else if (lc >= ls && lc <= le) {
        // The cursor is inside the block or at its edge, so moving would change nothing.
        return;
    } else if (einzeilig) {
        const std::string t = text(fl);
        const std::string bt = Teil(t, cs, ce);
        const std::string tk = text(k);
        neu.emplace_back(k, Teil(tk, 1, c) + bt + Ab(tk, c));
        neu.emplace_back(fl, Teil(t, 1, cs) + Ab(t, ce));
        block = {{k, c}, {k, c + static_cast<std::int32_t>(bt.size())}};
    } else {
        const std::string t = text(fl);
        const std::string tl = text(ll);
        const std::string tk = text(k);
        // Three lines are cut and joined crosswise while the line count stays the same. With the
        // cursor before Y in "XY" and a block from "cd" in "abcd" to "ef" in "efgh", the cursor
        // line becomes "Xcd", the first block line "abgh" and the last "efY".
        neu.emplace_back(k, Teil(tk, 1, c) + Ab(t, cs));
        neu.emplace_back(fl, Teil(t, 1, cs) + Ab(tl, ce));
        neu.emplace_back(ll, Teil(tl, 1, ce) + Ab(tk, c));
        block = {{k, c}, {ll, ce}};
        umhaengen = true;
    }
    // A line that would grow past its limit would lose text: the move is refused.
    for (const auto& [zeile, inhalt] : neu)
        if (inhalt.size() > static_cast<std::size_t>(MaxSpalte)) {
            Piepton(1000, 10);
            return;
        }

    AutosaveZaehlen();
    const PLine erste = lc < ls ? k : fl;
    const PLine letzte = lc > le ? k : ll;
    const std::int32_t ersteNummer = std::min(lc, ls);
    const std::int32_t letzteNummer = std::max(lc, le);
    UndoZeilenSichern(erste, letzte);
    // Must run while b still describes the old block; BlockzeilenSetzen follows once b holds the
    // new one.
    BlockzeilenLoeschen();
    for (const auto& [zeile, inhalt] : neu) TextInZeileSpeichern(zeile, inhalt);
    if (umhaengen) {
        // The lines after the first block line through the last one follow the cursor line.
        PLine kette = fl->Nachfolger;
        Verketten(fl, ll->Nachfolger);
        PLine danach = k->Nachfolger;
        Verketten(k, kette);
        Verketten(ll, danach);
    }
    Dokument->Geaendert = true;
    b = block;
    BlockspaltenBegrenzen();
    BlockzeilenSetzen();
    // The range is looked up again by number, because after re-linking other lines may stand at
    // its two ends.
    ZeilenbereichGeaendert(ZeileNachNummer(ersteNummer), ZeileNachNummer(letzteNummer));
    CursorSetzen({ZeilennummerErmitteln(b.Anfang.Zeile), std::clamp(b.Anfang.Spalte, 1, MaxSpalte)});
    UndoGruppeSetzen(ugNoGroup);
    RedolisteLeeren();
    HorizontalVerschiebungPruefen();
    AlleScrollbarsAktualisieren();
    AlleAnsichtenNeuZeichnen();
}

void TEditor::BlockNachRechts() {
    BlockzeilenSchieben(true);
}

void TEditor::BlockNachLinks() {
    BlockzeilenSchieben(false);
}

// Shifts the block's lines by one column. A stream block gains or loses a blank at the start of
// each line, a column block a character at its left column. A line already MaxSpalte long is not
// widened, and a stream block's end line stays as it is when the block stops at column 1, since
// none of its text is marked.
void TEditor::BlockzeilenSchieben(bool rechts) {
    if (NurLesenPruefen() || !BlockMarkiert()) return;
    AutosaveZaehlen();
    ArbeitszeileSichern();
    TICB& b = Dokument->Block;
    UndoZeilenSichern(b.Anfang.Zeile, b.Ende.Zeile);
    const bool spalten = Dokument->Auswahlmodus == smColumnBlock;
    if (!rechts && !spalten) {
        const std::string_view t = *ZeilentextZeiger(b.Anfang.Zeile);
        // The first line is about to lose its leading blank, so the block's start moves along with
        // the text, from column 5 to 4 for example.
        if (!t.empty() && t[0] == ' ' && b.Anfang.Spalte > 1) --b.Anfang.Spalte;
    }
    const auto spalte = static_cast<std::size_t>(b.Anfang.Spalte - 1);
    std::int32_t n = 0;
    // The counter ends the walk after Zeilenanzahl lines even if the end line is never met.
    for (PLine p = b.Anfang.Zeile; p && n < Dokument->Zeilenanzahl; p = p->Nachfolger, ++n) {
        std::string t(*ZeilentextZeiger(p));
        const bool ende = p == b.Ende.Zeile;
        if (rechts && t.size() < static_cast<std::size_t>(MaxSpalte)) {
            // A blank at the block's left column; in a stream block at the line's start,
            // on the end line only when the block reaches into it.
            if (spalten) {
                // Lines that do not reach the left column are left alone. With the block at column
                // 3, "abcdef" becomes "ab cdef" and "ab" stays.
                if (t.size() >= spalte + 1) t.insert(spalte, 1, ' ');
            } else if (!ende || b.Ende.Spalte > 1) {
                t.insert(0, 1, ' ');
                if (ende) b.Ende.Spalte = std::min(b.Ende.Spalte + 1, MaxSpalte);
            }
        } else if (!rechts) {
            if (spalten) {
                // The character goes whatever it is, while a stream block gives up only a leading
                // blank.
                if (t.size() >= spalte + 1) t.erase(spalte, 1);
            } else if (!t.empty() && t[0] == ' ' && (!ende || b.Ende.Spalte > 1)) {
                t.erase(0, 1);
                if (ende) --b.Ende.Spalte;
            }
        }
        TextInZeileSpeichern(p, t);
        if (ende) break;
    }
    if (spalten) ZeilenbereichGeaendert(b.Anfang.Zeile, b.Ende.Zeile);
    Dokument->Geaendert = true;
    UndoGruppeSetzen(rechts ? ugBlockRight : ugBlockLeft);
    RedolisteLeeren();
    // Copied before BlockgrenzenLoeschen may drop the block's bounds.
    const TEditorPos anfang{ZeilennummerErmitteln(b.Anfang.Zeile), b.Anfang.Spalte};
    const bool gescrollt = CursorSetzen(anfang);
    if (!BloeckeBleibend()) BlockgrenzenLoeschen();
    HorizontalVerschiebungPruefen();
    if (gescrollt)
        AlleAnsichtenNeuZeichnen();
    else
        AlleAnsichtenNeuZeichnen(Fensterzeile, 0);
}

void TEditor::Ausschneiden() {
    if (NurLesenPruefen() || !BlockMarkiert()) return;
    tTextblock puffer;
    if (!BlockAlsText(puffer)) return;
    // The block is deleted only once the clipboard has taken its text; if that fails, the document
    // stays unchanged.
    if (!ZwischenablageSetzen(puffer)) return;
    MarkiertenBlockLoeschen();
    AlleAnsichtenNeuZeichnen();
}

void TEditor::Kopieren() {
    if (!BlockMarkiert()) return;
    tTextblock puffer;
    if (BlockAlsText(puffer)) ZwischenablageSetzen(puffer);
}

// Returns whether the clipboard could be read, so an empty text also gives true. The marked block
// is overwritten only after there is text to replace it.
bool TEditor::Einfuegen() {
    if (NurLesenPruefen()) return false;
    tTextblock puffer;
    const bool gelesen = ZwischenablageHolen(puffer);
    const std::string text = OhneNull(puffer);
    if (!gelesen || text.empty()) return gelesen;
    AutosaveZaehlen();
    if (OptionGesetzt(eoOverwriteBlock)) MarkiertenBlockLoeschen();
    TextAnCursorEinfuegen(text, EinfuegungMarkieren());
    return true;
}

bool TEditor::DateiEinfuegen(const std::string& name) {
    if (NurLesenPruefen()) return false;
    tTextblock puffer;
    const bool gelesen = DateiInPufferLesen(name, puffer);
    const std::string text = OhneNull(puffer);
    // DateitextAnnehmen is asked only for a file that was read and is not empty. If it declines,
    // nothing is inserted, yet the result is still true because the file was read.
    if (!gelesen || text.empty() || !DateitextAnnehmen(puffer)) return gelesen;
    AutosaveZaehlen();
    if (OptionGesetzt(eoOverwriteBlock)) MarkiertenBlockLoeschen();
    TextAnCursorEinfuegen(text, EinfuegungMarkieren());
    RedolisteLeeren();
    return true;
}

void TEditor::BlockAusDateiLesen() {
    if (NurLesenPruefen()) return;
    std::unique_ptr<tSibOpenDialog> dialog(DateiOeffnenDialogErzeugen(this));
    dialog->Title = SprachtextHolen(SprachtextBlockLesen);
    dialog->FileName = Dateimaske;
    dialog->DefaultExt = Standardendung(Dateimaske);
    OeffnenDialogVorbereiten(*dialog);
    if (!dialog->Execute()) return;
    const std::string name = dialog->DateinameLesen();
    if (DateiVorhanden(name)) {
        DateiEinfuegen(name);
        return;
    }
    // The message names the file without its directory: "dir/a.txt" is shown as "a.txt".
    const auto schnitt = name.find_last_of('/');
    const std::string kurz = schnitt == std::string::npos ? name : name.substr(schnitt + 1);
    FehlerZeigen(Formatiert(SprachtextNichtGefunden, kurz) + ".");
}

void TEditor::BlockInDateiSchreiben() {
    std::unique_ptr<tSibSaveDialog> dialog(DateiSpeichernDialogErzeugen(this));
    dialog->Title = SprachtextHolen(SprachtextBlockSchreiben);
    dialog->FileName = Dateimaske;
    dialog->DefaultExt = Standardendung(Dateimaske);
    SpeichernDialogVorbereiten(*dialog);
    if (!dialog->Execute()) return;
    const std::string name = dialog->DateinameLesen();
    // The question comes up only for an existing file, and any answer other than KnopfJa leaves
    // that file untouched.
    if (DateiVorhanden(name) &&
        FrageZeigen(Formatiert(SprachtextExistiertBereits, name), mtConfirmation, mbYesNo) != KnopfJa)
        return;
    tTextblock puffer;
    // The file is written only if the block's text could be fetched.
    if (BlockAlsText(puffer)) PufferSchreiben(name, puffer);
}

}  // namespace km
