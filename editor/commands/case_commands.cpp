// Converting the block, the word at the cursor or the character under the cursor to
// capitals or small letters, in the document's display code page.
#include <algorithm>

#include "editor/document/case_conversion.h"
#include "editor/editor.h"

namespace km {

// Changes the case of text in place, with every block and word command ending in one routine that
// converts a column range of a single line. That range includes both ends and is cut to the line's
// length, so callers may pass MaxSpalte for a whole line or an end before the start for nothing.
// The callers check for read-only text, save the lines for undo before converting and then empty
// the redo list.
void TEditor::SpaltenUmwandeln(PLine zeile, std::int32_t von, std::int32_t bis, bool gross) {
    if (!zeile) return;
    std::string text(*ZeilentextZeiger(zeile));
    const bool ansi = Dokument->AnzeigeAnsi;
    bis = std::min(bis, static_cast<std::int32_t>(text.size()));
    for (std::int32_t i = std::max(von, 1); i <= bis; ++i) {
        char& zeichen = text[static_cast<std::size_t>(i - 1)];
        if (gross)
            GrossbuchstabeEditor(ansi, zeichen);
        else
            KleinbuchstabeEditor(ansi, zeichen);
    }
    ZeilentextSpeichern(zeile, text);
}

void TEditor::BlockUmwandeln(bool gross) {
    if (NurLesenPruefen() || !BlockMarkiert()) return;
    AutosaveZaehlen();
    ArbeitszeileSichern();
    const TICB& b = Dokument->Block;
    UndoZeilenSichern(b.Anfang.Zeile, b.Ende.Zeile);
    UndoGruppeSetzen(ugNoGroup);
    const bool spalten = Dokument->Auswahlmodus == smColumnBlock;
    std::int32_t n = 0;
    for (PLine p = b.Anfang.Zeile; p && n < Dokument->Zeilenanzahl; p = p->Nachfolger, ++n) {
        const bool anfang = p == b.Anfang.Zeile;
        const bool ende = p == b.Ende.Zeile;
        const std::int32_t von = anfang || spalten ? b.Anfang.Spalte : 1;
        const std::int32_t bis = ende || spalten ? b.Ende.Spalte - 1 : MaxSpalte;
        SpaltenUmwandeln(p, von, bis, gross);
        if (ende) break;
    }
    Dokument->Geaendert = true;
    RedolisteLeeren();
    AlleAnsichtenNeuZeichnen();
}

void TEditor::WortUmwandeln(bool gross) {
    if (NurLesenPruefen() || !Cursorzeile) return;
    AutosaveZaehlen();
    UndoZeilenSichern(Cursorzeile, Cursorzeile);
    const std::string_view text = *ZeilentextZeiger(Cursorzeile);
    const auto laenge = static_cast<std::int32_t>(text.size());
    const auto& tabelle = Wortzeichentabelle()[Codeseite()];
    auto wort = [&](std::int32_t spalte) {
        // False outside the line, which is what stops both searches. The cast keeps bytes above
        // 127 from becoming negative indexes.
        return spalte >= 1 && spalte <= laenge && tabelle[static_cast<std::uint8_t>(text[spalte - 1])];
    };
    // Looks at the character left of the cursor, so a cursor directly behind a word still finds
    // it: in "foo bar" column 4 converts "foo".
    std::int32_t anfang = Spalte;
    while (anfang > 1 && wort(anfang - 1)) --anfang;
    // Ends one past the word. With no word at the cursor it equals anfang and the range is empty.
    std::int32_t ende = anfang;
    while (wort(ende)) ++ende;
    SpaltenUmwandeln(Cursorzeile, anfang, ende - 1, gross);
    Dokument->Geaendert = true;
    UndoGruppeSetzen(ugNoGroup);
    RedolisteLeeren();
    CursorzeileNeuZeichnen();
}

void TEditor::BlockGross() {
    BlockUmwandeln(true);
}

void TEditor::BlockKlein() {
    BlockUmwandeln(false);
}

void TEditor::WortGross() {
    WortUmwandeln(true);
}

void TEditor::WortKlein() {
    WortUmwandeln(false);
}

void TEditor::ZeichenGrossKleinWechseln() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    AutosaveZaehlen();
    UndoZeilenSichern(Cursorzeile, Cursorzeile);
    const bool innerhalb = Spalte <= Zeilenlaenge(Cursorzeile);
    if (innerhalb) {
        std::string text(*ZeilentextZeiger(Cursorzeile));
        char& zeichen = text[static_cast<std::size_t>(Spalte - 1)];
        char neu = zeichen;
        GrossbuchstabeEditor(Dokument->AnzeigeAnsi, neu);
        // If capitalising changed nothing, the small letter is tried; a character neither call
        // changes stays as it is.
        if (neu == zeichen) KleinbuchstabeEditor(Dokument->AnzeigeAnsi, neu);
        zeichen = neu;
        ZeilentextSpeichern(Cursorzeile, text);
    }
    Dokument->Geaendert = true;
    UndoGruppeSetzen(ugNoGroup);
    RedolisteLeeren();
    // Stepping on lets repeated calls work along the line. It comes after ugNoGroup is set, so
    // Cursorbefehl starts a new cursor run.
    if (innerhalb) CursorRechts();
    CursorzeileNeuZeichnen();
}

}  // namespace km
