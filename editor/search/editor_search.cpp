// Finding and replacing text, the repeat of the last search, and incremental search.
#include <algorithm>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "editor/document/case_conversion.h"
#include "editor/editor.h"
#include "forms/backend.h"
#include "forms/language.h"

namespace km {

namespace {

// Written over characters that must not match. Overwriting instead of erasing keeps the column
// numbers of the rest of the line.
constexpr char Fuellzeichen = 1;

bool Deutsch() {
    return SpracheLesen() == tLanguage::tLngGerman;
}

void Fuellen(std::string& text, std::int32_t von, std::int32_t bis) {
    // Columns von..bis, 1-based and inclusive, as far as the text reaches.
    for (std::int32_t i = std::max(von, 1); i <= bis && i <= static_cast<std::int32_t>(text.size()); ++i)
        text[static_cast<std::size_t>(i - 1)] = Fuellzeichen;
}

std::string ZuLangText() {
    return Deutsch() ? std::string("Zeile wäre zu lang"_cp) : std::string("Line would be too long");
}

std::string NichtGefunden(const std::string& text) {
    // Both language versions must contain %s: without it find returns npos and replace throws.
    std::string m = Deutsch() ? "Suchstring %s wurde nicht gefunden" : "Search string %s not found";
    m.replace(m.find("%s"), 2, text);
    return m + ".";
}

}  // namespace

// Backward counterpart of find, with a 1-based result and 0 for no hit: "ab" in "abcab" gives 4.
std::int32_t LetztesVorkommen(std::string_view muster, std::string_view text) {
    if (muster.empty() || muster.size() > text.size()) return 0;
    const auto stelle = text.rfind(muster);
    return stelle == std::string_view::npos ? 0 : static_cast<std::int32_t>(stelle) + 1;
}

char TEditor::ZeichenGross(char zeichen) const {
    GrossbuchstabeEditor(Dokument->AnzeigeAnsi, zeichen);
    return zeichen;
}

std::string TEditor::SuchtextGross(std::string text) const {
    for (char& c : text) c = ZeichenGross(c);
    return text;
}

// The verdict is returned in the sign of the position: a rejected hit becomes negative, and its
// magnitude still tells the caller which column to blank. The neighbours are read from the line
// itself, not from the caller's masked copy, so characters just outside a block count too. For
// "art" in "start art" the hit at 3 becomes -3, because a "t" precedes it; the hit at 7 stands.
void TEditor::GanzesWortPruefen(PLine zeile, std::int32_t& position, std::string_view muster) const {
    const std::string text = ZeilentextVon(zeile);
    const auto vor = position - 2;  // index of the character before the hit
    const auto nach = static_cast<std::size_t>(position - 1) + muster.size();
    const bool davor = vor >= 0 && IstWortzeichen(text[static_cast<std::size_t>(vor)]);
    const bool danach = nach < text.size() && IstWortzeichen(text[nach]);
    if (davor || danach) position = -position;
}

// Narrows the scope to a range of lines and columns, then walks the lines in the search direction
// and reports the first hit in pos, 1-based. It does not move the cursor; the callers do. When it
// returns false, pos is unchanged.
bool TEditor::SuchmaschineAusfuehren(std::string text, TFindDirection richtung, TFindOrigin ursprung,
                                     TFindScope bereich, TFindOptions optionen, TEditorPos& pos) {
    ArbeitszeileSichern();
    if (text.empty()) return false;
    TLineX anfang;
    TLineX ende;
    if (bereich == fsGlobal) {
        anfang = {Dokument->ErsteZeile, 1};
        // The end column is exclusive, so length + 1 still includes the last character of the
        // line.
        ende = {Dokument->LetzteZeile, Zeilenlaenge(Dokument->LetzteZeile) + 1};
    } else {
        anfang = Dokument->Block.Anfang;
        ende = Dokument->Block.Ende;
    }
    if (!anfang.Zeile || !ende.Zeile) return false;
    const bool gross = (optionen & foCaseSensitive) == 0;
    // Ignoring case means comparing in capitals: the pattern is converted once here and each
    // line's copy in the loop.
    if (gross) text = SuchtextGross(text);
    std::int32_t anfangsnummer = ZeilennummerErmitteln(anfang.Zeile);
    std::int32_t endnummer = ZeilennummerErmitteln(ende.Zeile);
    if (anfangsnummer < 1 || endnummer < anfangsnummer) return false;
    const std::int32_t blockanfangsspalte = anfang.Spalte;
    const std::int32_t blockendspalte = ende.Spalte;
    if (ursprung == foCursor) {
        if (richtung == fdForward) {
            if (Zeilennummer > endnummer || (Zeilennummer == endnummer && Spalte >= ende.Spalte)) return false;
            if (Zeilennummer > anfangsnummer) {
                anfangsnummer = Zeilennummer;
                anfang.Spalte = Spalte;
            } else if (Zeilennummer == anfangsnummer && anfang.Spalte < Spalte) {
                anfang.Spalte = Spalte;
            }
        } else {
            // Mirror image for searching backward: the cursor column becomes the exclusive end, so
            // a hit must lie wholly before the cursor.
            if (Zeilennummer < anfangsnummer || (Zeilennummer == anfangsnummer && Spalte < anfang.Spalte))
                return false;
            if (Zeilennummer < endnummer) {
                endnummer = Zeilennummer;
                ende.Spalte = Spalte;
            } else if (Zeilennummer == endnummer && ende.Spalte > Spalte) {
                ende.Spalte = Spalte;
            }
        }
    }
    // In a column block the column limits hold for each line. Otherwise they apply just to the
    // first and last line of the range.
    const bool spaltenweise = bereich == fsSelection && Dokument->Auswahlmodus == smColumnBlock;
    const bool vorwaerts = richtung == fdForward;
    std::int32_t n = vorwaerts ? anfangsnummer : endnummer;
    PLine zeile = ZeileNachNummer(n);
    for (; zeile && n >= anfangsnummer && n <= endnummer; vorwaerts ? ++n : --n) {
        if (ZeileDurchsuchbar(zeile)) {
            std::string kopie = ZeilentextVon(zeile);
            const auto laenge = static_cast<std::int32_t>(kopie.size());
            if (spaltenweise || n == anfangsnummer) Fuellen(kopie, 1, anfang.Spalte - 1);
            if (spaltenweise || n == endnummer) Fuellen(kopie, ende.Spalte, laenge);
            if (gross) kopie = SuchtextGross(kopie);
            // Each rejected hit is filled over, so this ends after at most one pass per column.
            for (std::int32_t versuch = 0; versuch <= laenge; ++versuch) {
                std::int32_t p = 0;
                if (vorwaerts) {
                    const auto stelle = kopie.find(text);
                    p = stelle == std::string::npos ? 0 : static_cast<std::int32_t>(stelle) + 1;
                } else {
                    p = LetztesVorkommen(text, kopie);
                }
                if (p == 0) break;
                if (optionen & foWordsOnly) GanzesWortPruefen(zeile, p, text);
                if (p > 0) {
                    pos = {n, p};
                    return true;
                }
                // Only the first character of the rejected hit is blanked, so a later hit that
                // overlaps it can still be found. A p of -3 addresses index 2.
                kopie[static_cast<std::size_t>(-p - 1)] = Fuellzeichen;
            }
        }
        // The cursor limits only the line it stands in. In a column block starting at column 4
        // with the cursor at column 8, the first line is searched from 8 and the following ones
        // from 4 again.
        if (spaltenweise) {
            if (vorwaerts)
                anfang.Spalte = blockanfangsspalte;
            else
                ende.Spalte = blockendspalte;
        }
        zeile = vorwaerts ? zeile->Nachfolger : zeile->Vorgaenger;
    }
    return false;
}

// Text from the dialogs arrives in UTF-8 and is converted to the character set of the document;
// other callers must pass text that already is in it. On a hit the cursor moves and the hit is
// marked.
bool TEditor::TextSuchen(bool ausDialog, std::string text, TFindDirection richtung, TFindOrigin ursprung,
                         TFindScope bereich, TFindOptions optionen) {
    // The not-found message runs a nested loop.
    tSchliessensperre sperre(Wirtsfenster);
    if (ausDialog) {
        SuchtextVorbereiten(text);
        text = TextAusUtf8(text);
        if (!Dokument->AnzeigeAnsi) ZeichensatzWinZuIbm(text);
    }
    TEditorPos pos;
    if (!SuchmaschineAusfuehren(text, richtung, ursprung, bereich, optionen, pos)) {
        // A miss during incremental search stays silent, because InkrementellSuchen takes the last
        // character back itself.
        if (LetzteSuchaktion != faIncSearch) FehlerZeigen(NichtGefunden(text));
        LetzteSuchaktion = faFind;
        return false;
    }
    // The cursor is recorded for undo only at the start of a run of cursor moves, so consecutive
    // searches do not each add an entry.
    if (UndoGruppeLesen() != ugCursorMove) UndoCursorMerken(Dokument->Undoliste);
    const auto laenge = static_cast<std::int32_t>(text.size());
    // Forward, the cursor goes behind the hit so that the next search passes it; a hit at column 5
    // of length 3 leads to column 8. Backward it goes to column 5. Incremental search also stays
    // at the start, so that the text with one more character can match in the same place.
    const bool amAnfang = richtung == fdBackward || LetzteSuchaktion == faIncSearch;
    CursorSetzen({pos.Zeile, std::min(amAnfang ? pos.Spalte : pos.Spalte + laenge, MaxSpalte)});
    Suchtreffer = ZeileNachNummer(pos.Zeile);
    Fundanfang = pos.Spalte;
    Fundende = pos.Spalte + laenge;
    AlleAnsichtenNeuZeichnen();
    UndoGruppeSetzen(ugCursorMove);
    LetzteSuchaktion = faFind;
    return true;
}

// Each pass finds a hit, shows it, asks if required, replaces it and goes on from the cursor while
// all hits are wanted. The result tells whether something was found, not whether it was replaced;
// a read-only stop returns false even after earlier hits.
bool TEditor::TextErsetzen(std::string suchtext, std::string ersetzung, TFindDirection richtung,
                           TFindOrigin ursprung, TFindScope bereich, TFindOptions optionen, bool bestaetigen,
                           bool alle) {
    // Questions, messages and the display updates between passes run nested loops: a
    // close of the window waits until the replacing is over.
    tSchliessensperre sperre(Wirtsfenster);
    if (NurLesenPruefen()) return false;
    AutosaveZaehlen();
    SuchtextVorbereiten(suchtext);
    SuchtextVorbereiten(ersetzung);
    suchtext = TextAusUtf8(suchtext);
    ersetzung = TextAusUtf8(ersetzung);
    if (!Dokument->AnzeigeAnsi) {
        ZeichensatzWinZuIbm(suchtext);
        ZeichensatzWinZuIbm(ersetzung);
    }
    bool gefunden = false;
    bool weiter = true;
    std::int32_t zuLang = 0;
    // Measured after the conversion, because columns count bytes of the document's character set:
    // "ä" takes two bytes in UTF-8 but one there.
    const auto suchlaenge = static_cast<std::int32_t>(suchtext.size());
    const auto ersetzlaenge = static_cast<std::int32_t>(ersetzung.size());
    // Every pass moves the cursor past its hit, so the text bounds the passes.
    std::int64_t grenze = 2;
    for (PLine z = Dokument->ErsteZeile; z; z = z->Nachfolger) grenze += Zeilenlaenge(z) + 2;
    while (weiter && grenze-- > 0) {
        TEditorPos pos;
        if (!SuchmaschineAusfuehren(suchtext, richtung, ursprung, bereich, optionen, pos)) {
            if (!gefunden) FehlerZeigen(NichtGefunden(suchtext));
            break;
        }
        // Asked again on each pass, since the nested loops between passes can let the state
        // change.
        if (NurLesenPruefen()) return false;
        if (UndoGruppeLesen() != ugCursorMove) UndoCursorMerken(Dokument->Undoliste);
        gefunden = true;
        const std::int32_t ziel = richtung == fdForward ? pos.Spalte + suchlaenge : pos.Spalte;
        CursorSetzen({pos.Zeile, std::clamp(ziel, 1, MaxSpalte)});
        Suchtreffer = Cursorzeile;
        Fundanfang = pos.Spalte;
        Fundende = pos.Spalte + suchlaenge;
        AlleAnsichtenNeuZeichnen();
        UndoGruppeSetzen(ugCursorMove);
        bool ersetzen = true;
        if (bestaetigen) {
            const std::int32_t antwort = ErsetzenBestaetigen();
            // Answer 6 replaces the hit, 7 skips it and lets a replace-all go on, and any other
            // answer skips it and ends after this pass.
            if (antwort != 6) ersetzen = false;
            if (antwort != 6 && antwort != 7) alle = false;
        }
        if (ersetzen) {
            const auto laenge = static_cast<std::int32_t>(ZeilentextVon(Cursorzeile).size());
            // The length is checked before anything is changed. Replacing 3 characters by 10 in a
            // line of 100 gives 107.
            if (laenge - suchlaenge + ersetzlaenge > MaxSpalte) {
                // Cutting the line would lose text: this line keeps its hit.
                ++zuLang;
                if (!alle) FehlerZeigen(ZuLangText());
            } else {
                // The line must be saved for undo before the deletion and insertion below alter
                // it.
                UndoZeilenSichern(Cursorzeile, Cursorzeile);
                UndoGruppeSetzen(ugReplaceLine);
                ArbeitszeileLoeschen(pos.Spalte, suchlaenge);
                ArbeitszeileEinfuegen(pos.Spalte, ersetzung);
                Dokument->Geaendert = true;
                Fundende = pos.Spalte + ersetzlaenge;
                // Continuing behind the inserted text keeps the replacement from being searched
                // again; otherwise replacing "a" by "aa" would keep finding its own result. Spalte
                // may reach MaxSpalte + 1 here, which the end of the pass handles. Backward, the
                // cursor already stands before the replacement.
                if (richtung == fdForward) {
                    Spalte = Fundende;
                    Fensterspalte = std::min(Spalte, std::max(Fensterbreite, 1));
                }
                RedolisteLeeren();
                ArbeitszeileSichern();
                ZeileGeaendert(Cursorzeile);
                AlleAnsichtenNeuZeichnen();
                UndoCursorMerken(Dokument->Undoliste);
            }
        }
        weiter = alle;
        // Only the first pass uses the chosen origin. Starting from the scope's beginning again
        // would meet hits that were already handled.
        ursprung = foCursor;
        // The replacement ended exactly at the line limit, so nothing is left in this line: go on
        // in the next, or stop after the last one.
        if (weiter && Spalte > MaxSpalte) {
            if (Zeilennummer < Dokument->Zeilenanzahl)
                GeheZu({Zeilennummer + 1, 1});
            else
                break;
        }
        // The display follows a long replace-all.
        if (weiter && Fensterschicht) Fensterschicht->AusstehendesVerarbeiten();
    }
    if (Spalte > MaxSpalte) Spalte = MaxSpalte;
    // A replace-all reports its skipped hits once, at the end. The number counts hits, so one line
    // can add several.
    if (zuLang > 0 && alle)
        FehlerZeigen(ZuLangText() + ": " + std::to_string(zuLang) + (Deutsch() ? " nicht ersetzt" : " not replaced"));
    LetzteSuchaktion = faReplace;
    return gefunden;
}

// Repeats the last dialog search or replacement with its stored values, but from the cursor
// whatever origin was chosen. After an incremental search it does nothing.
void TEditor::WeiterSuchen() {
    if (LetzteSuchaktion == faReplace) {
        const TFindReplace& z = Ersetzzustand;
        TextErsetzen(z.Suchtext, z.Ersetzungstext, z.Richtung, foCursor, z.Bereich, z.Optionen, z.Bestaetigen,
                     z.AlleErsetzen);
    } else if (LetzteSuchaktion == faFind) {
        const TFindReplace& z = Suchzustand;
        TextSuchen(true, z.Suchtext, z.Richtung, foCursor, z.Bereich, z.Optionen);
    }
}

void TEditor::InkrementellSuchen() {
    if (InkSuchtext.empty()) {
        // The title is kept only on entering the mode; later it would be the search title itself
        // that got remembered.
        if (LetzteSuchaktion != faIncSearch) GemerkterTitel = CaptionLesen();
        BlockAufheben();
        AlleAnsichtenNeuZeichnen();
        InkPositionen.clear();
    } else {
        const TEditorPos vorher = CursorLesen();
        if (!TextSuchen(false, InkSuchtext, Suchzustand.Richtung, foCursor, fsGlobal, Suchzustand.Optionen)) {
            // The character that caused the miss is dropped and the shorter text is searched again
            // to mark its hit: "haux" falls back to "hau". TextSuchen has set the action to
            // faFind, so it must be set back before the second call, or the cursor would go behind
            // a forward hit and a miss would show a message.
            InkSuchtext.pop_back();
            LetzteSuchaktion = faIncSearch;
            if (!InkSuchtext.empty())
                TextSuchen(false, InkSuchtext, Suchzustand.Richtung, foCursor, fsGlobal, Suchzustand.Optionen);
        } else {
            // One earlier cursor position is kept for each successful step.
            InkPositionen.push_back(vorher);
        }
    }
    SuchtitelSetzen((Deutsch() ? "Suchen" : "Search") + std::string(": ") + InkSuchtext);
    LetzteSuchaktion = faIncSearch;
}

// An empty text ends the display: the positions are dropped and the remembered title returns.
// InkrementellSuchen passes at least its prefix, so it does not take that branch.
void TEditor::SuchtitelSetzen(const std::string& text) {
    if (text.empty()) {
        InkPositionen.clear();
        CaptionSetzen(GemerkterTitel);
        return;
    }
    CaptionSetzen(text);
}

}  // namespace km
