// Key codes through the keystroke maps, typed characters into the cursor line, and
// keystroke macros.
#include <algorithm>

#include "base/beep.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "editor/editor.h"

namespace km {

namespace {
// Codes that leave a pending prefix in place: Ctrl alone and Shift alone.
constexpr std::uint32_t StrgAllein = 529;
constexpr std::uint32_t ShiftAllein = 1024;
}  // namespace

void TEditor::SuchtrefferAufheben() {
    // Called for each key and typed character, so the early return saves a repaint of all views
    // when no hit is shown.
    if (!Suchtreffer) return;
    Suchtreffer = nullptr;
    AlleAnsichtenNeuZeichnen();
}

// A code set to 0 tells the caller that the key is used up. A key that neither the search nor the
// keystroke map takes goes on to the base control.
void TEditor::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    if (FensterzustandLesen() == tFensterzustand::wsMinimized) {
        // A minimised window reacts to Enter only, by opening again; other keys are swallowed so
        // that they cannot change text nobody sees.
        if (code == 13) FensterzustandSetzen(tFensterzustand::wsNormal);
        code = 0;
        return;
    }
    SuchtrefferAufheben();
    // Recorded before any mapping, one entry for each repetition. The added 100000 keeps keys
    // apart from typed characters, which are at most 255: Enter becomes 100013.
    if (MakroAufzeichnung && Dokument->Makroliste)
        for (std::int32_t i = 0; i < wiederholung; ++i) Dokument->Makroliste->push_back(code + 100000);
    Wiederholung = wiederholung;
    if (LetzteSuchaktion == faIncSearch && InkrementelleTaste(code)) return;
    // These codes are the letters A to Z with 512 for Ctrl and 1024 for Shift. Ctrl+Shift+A, 1601,
    // becomes 577 and so finds the entry for Ctrl+A.
    if (ShiftMitStrgIgnorieren && code >= 1601 && code <= 1626) code -= 1024;
    bool erledigt = false;
    switch (Dokument->KeystrokeMap) {
        case kmWordStar: erledigt = WordStarTaste(code, Praefix); break;
        case kmCUA: erledigt = CuaTaste(code, Praefix); break;
        case kmDefault: erledigt = StandardTaste(code, Praefix); break;
        default: Piepton(100, 100); break;
    }
    if (erledigt)
        code = 0;
    else
        tEditorControl::TasteGedrueckt(code, wiederholung);
}

// True means that the key belonged to the running search. Any other key ends the search and
// returns false, so it still does its usual work afterwards.
bool TEditor::InkrementelleTaste(tTastencode& code) {
    if (code == 1024 || code == 2578) {
        code = 0;
        return true;
    }
    if (code == 8 && !InkPositionen.empty()) {
        if (!InkSuchtext.empty()) InkSuchtext.pop_back();
        // Goes back to where the last step began and searches again with the shortened text. With
        // positions p1, p2, p3 the cursor returns to p3; the new search pushes p3 once more, and
        // removing it leaves p1 and p2 for the next steps back.
        const TEditorPos zurueck = InkPositionen.back();
        InkPositionen.pop_back();
        CursorSetzen(zurueck);
        InkrementellSuchen();
        // The step just run pushed the position it started from: that is not a step back.
        if (!InkPositionen.empty()) InkPositionen.pop_back();
        AlleAnsichtenNeuZeichnen();
        code = 0;
        return true;
    }
    LetzteSuchaktion = faNothing;
    SuchtitelSetzen("");
    InkSuchtext.clear();
    return false;
}

bool TEditor::TasteUeberKarte(TKeystrokeMap map, tTastencode& code, std::uint32_t& praefix) {
    const auto gesichert = static_cast<std::uint32_t>(code);
    // The pending prefix is merged into the code, so a two-key command is looked up as a single
    // number.
    code = static_cast<tTastencode>(gesichert | praefix);
    // The prefix is spent even if the lookup finds nothing. Ctrl or Shift alone must keep it, or
    // pressing Ctrl for the second key would already lose it. It is cleared before the lookup
    // because the action found may set a new one.
    if (gesichert != StrgAllein && gesichert != ShiftAllein) praefix = 0;
    const auto aktion = TasteNachschlagen(map, static_cast<std::uint32_t>(code));
    if (!aktion) return false;
    if (aktion->Befehl == tEditorBefehl::Praefix) {
        praefix = static_cast<std::uint32_t>(aktion->Argument);
        return true;
    }
    // Set before the command runs, so that whatever the command marks is marked as a column block.
    if (aktion->Spaltenmodus) AuswahlmodusSetzen(smColumnBlock);
    BefehlAusfuehren(*aktion);
    return true;
}

bool TEditor::WordStarTaste(tTastencode& code, std::uint32_t& praefix) {
    return TasteUeberKarte(kmWordStar, code, praefix);
}

bool TEditor::CuaTaste(tTastencode& code, std::uint32_t& praefix) {
    return TasteUeberKarte(kmCUA, code, praefix);
}

bool TEditor::StandardTaste(tTastencode& code, std::uint32_t& praefix) {
    return TasteUeberKarte(kmDefault, code, praefix);
}

void TEditor::BefehlAusfuehren(const tTastenaktion& aktion) {
    using B = tEditorBefehl;
    // For the bookmark commands this is the number of the bookmark.
    const std::int32_t k = aktion.Argument;
    switch (aktion.Befehl) {
        case B::Rueckgaengig: Rueckgaengig(); break;
        case B::Wiederherstellen: Wiederherstellen(); break;
        case B::EinfuegemodusWechseln: EinfuegemodusWechseln(); break;
        case B::LeerzeichenTippen: {
            // ZeichenGetippt takes the character by reference, so a variable is needed.
            char blank = ' ';
            ZeichenGetippt(blank, 1);
            break;
        }
        case B::BlockEntfernen: BlockEntfernen(); break;
        case B::AllesAuswaehlen: AllesAuswaehlen(); break;
        case B::BlockAufheben: BlockAufheben(); break;
        case B::MakroAbspielen: MakroAbspielen(); break;
        case B::MakroAufzeichnen: MakroAufzeichnen(); break;
        case B::LesezeichenSetzen: LesezeichenSetzen(k, CursorLesen()); break;
        case B::LesezeichenAnspringen: LesezeichenAnspringen(k); break;
        case B::LesezeichenLoeschen: LesezeichenLoeschen(k); break;
        case B::AlleLesezeichenLoeschen: AlleLesezeichenLoeschen(); break;
        case B::BlockanfangSetzen: BlockanfangSetzen(CursorLesen()); break;
        case B::BlockendeSetzen: BlockendeSetzen(CursorLesen()); break;
        case B::BlockVerbergenOderZeigen:
            if (Dokument->BlockSichtbar)
                BlockVerbergen();
            else
                BlockZeigen();
            break;
        case B::ZeileMarkieren: ZeileMarkieren(Zeilennummer); break;
        case B::AuswahlmodusWechseln: AuswahlmodusWechseln(); break;
        case B::WortMarkieren: WortMarkieren(CursorLesen()); break;
        case B::ZumBlockanfang: {
            TEditorPos pos;
            // Without a block start the cursor stays where it is; the block end is handled
            // likewise.
            if (BlockanfangLesen(pos)) GeheZu(pos);
            break;
        }
        case B::ZumBlockende: {
            TEditorPos pos;
            if (BlockendeLesen(pos)) GeheZu(pos);
            break;
        }
        case B::InkrementellSuchen: InkrementellSuchen(); break;
        case B::WeiterSuchen: WeiterSuchen(); break;
        case B::SuchenDialog: SuchenDialog(); break;
        case B::ErsetzenDialog: ErsetzenDialog(); break;
        case B::Sichern: Sichern(); break;
        case B::Spaltenblockmodus: AuswahlmodusSetzen(smColumnBlock); break;
        case B::Streamblockmodus: AuswahlmodusSetzen(smNonInclusiveBlock); break;
        // Commands not listed here are passed on with the whole action, since they may need more
        // than its argument.
        default: BearbeitungsbefehlAusfuehren(aktion); break;
    }
}

// ---- Typed characters ----

void TEditor::ZeichenEingabe(char& zeichen, std::int32_t wiederholung) {
    auto ch = static_cast<std::uint8_t>(zeichen);
    // Cleared at once, so the character counts as used up on each of the ways out below.
    zeichen = 0;
    if (ch < 32) ch = ' ';
    if (!Dokument->AnzeigeAnsi) ch = Codeseiten.WinZuIbmTabelle[ch];
    if (FensterzustandLesen() == tFensterzustand::wsMinimized) return;
    Wiederholung = 1;
    SuchtrefferAufheben();
    if (Praefix != 0) {
        // After a prefix a plain letter counts like the one with Ctrl: k becomes 75 + 512 = 587.
        // TasteGedrueckt adds the prefix and does the macro recording itself, hence the return
        // before the recording below.
        tTastencode code = static_cast<tTastencode>((ch >= 'a' && ch <= 'z' ? ch - 32 : ch)) + 512;
        TasteGedrueckt(code, wiederholung);
        return;
    }
    if (MakroAufzeichnung && Dokument->Makroliste)
        for (std::int32_t i = 0; i < wiederholung; ++i) Dokument->Makroliste->push_back(ch);
    if (LetzteSuchaktion == faIncSearch) {
        // A search text at the length limit takes no more characters, but the search still runs
        // with what it has.
        if (InkSuchtext.size() < static_cast<std::size_t>(MaxSpalte)) InkSuchtext.push_back(static_cast<char>(ch));
        InkrementellSuchen();
        return;
    }
    // Stands after the search branch, so that searching also works in a write-protected text.
    if (NurLesenPruefen()) return;
    AutosaveZaehlen();
    bool ganzNeu = false;
    if (OptionGesetzt(eoOverwriteBlock) && MarkiertenBlockLoeschen()) ganzNeu = true;
    // Has to follow the deletion of the block, which may change the cursor line.
    ArbeitszeileSicherstellen();
    std::string& zeile = Dokument->Arbeitszeile;

    bool umbrechen = false;
    std::int32_t rand = 0;
    if (Dokument->Wortumbruch) {
        // Without a fixed margin, the last column before the right window edge counts. With width
        // 80, text column 30 and window column 10 that is 80 + 30 - 10 - 1 = 99.
        rand = Dokument->RechterRand > 0 ? Dokument->RechterRand : Fensterbreite + Spalte - Fensterspalte - 1;
        EndeLeerzeichenEntfernen(zeile);
        auto neueLaenge = static_cast<std::int32_t>(zeile.size());
        // Works out the length the line will have. With 70 characters, an x typed in column 75
        // gives 75, one inserted within the line gives 71, and one overwritten there leaves 70.
        // Trailing blanks were removed above and do not count.
        if (Spalte > neueLaenge && ch != ' ')
            neueLaenge = Spalte;
        else if (neueLaenge < MaxSpalte && Einfuegemodus)
            ++neueLaenge;
        umbrechen = neueLaenge > rand;
    }

    const TUndoGroup gruppe = Einfuegemodus ? ugInsertChar : ugOverwriteChar;
    // The line is copied for undo only when the kind of typing changes or a wrap is due, so a run
    // of characters shares the copy made at its start.
    if (UndoGruppeLesen() != gruppe || umbrechen) {
        UndoZeilenSichern(Cursorzeile, Cursorzeile);
        ArbeitszeileSicherstellen();
        UndoGruppeSetzen(gruppe);
    }
    const std::string text(1, static_cast<char>(ch));
    if (Einfuegemodus) {
        // Taken before the insertion, because afterwards the columns of the block no longer match
        // the text.
        const TICBPosition lage = BlockpositionErmitteln(Cursorzeile, Spalte);
        // A full line stays as it is: nothing is pushed off its end.
        if (zeile.size() >= static_cast<std::size_t>(MaxSpalte) || !ArbeitszeileEinfuegen(Spalte, text))
            Piepton(1000, 10);
        else if (Dokument->Auswahlmodus == smNonInclusiveBlock) {
            // Block edges behind the insertion point move along with their text. This applies to
            // the stream block only; a column block keeps its columns.
            if (lage & ipBeforeICBFirst) ++Dokument->Block.Anfang.Spalte;
            if (lage & ipBeforeICBLast) ++Dokument->Block.Ende.Spalte;
            BlockspaltenBegrenzen();
        }
    } else if (!ArbeitszeileUeberschreiben(Spalte, text)) {
        Piepton(1000, 10);
    }
    Dokument->Geaendert = true;

    if (Spalte < MaxSpalte) {
        ++Spalte;
        // At the right edge the cursor keeps its window column and the text moves beneath it, so
        // redrawing the cursor line alone is not enough.
        if (Fensterspalte + 1 > Fensterbreite) {
            Fensterspalte = std::max(Fensterbreite, 1);
            ganzNeu = true;
        } else {
            ++Fensterspalte;
        }
    }

    if (umbrechen && RandUmbruch(rand, ch == ' ')) ganzNeu = true;

    RedolisteLeeren();
    if (ganzNeu) {
        HorizontalVerschiebungPruefen();
        ZeileGeaendert(Cursorzeile);
        AlleAnsichtenNeuZeichnen();
    } else {
        CursorzeileNeuZeichnen();
    }
}

// Breaks the cursor line at the margin and carries the rest into the next line. Returns false,
// with nothing broken, when the line fits once its trailing blanks are gone.
bool TEditor::RandUmbruch(std::int32_t rand, bool leerzeichen) {
    std::string& zeile = Dokument->Arbeitszeile;
    EndeLeerzeichenEntfernen(zeile);
    if (static_cast<std::int32_t>(zeile.size()) <= rand) return false;
    std::int32_t umbruch = 0;
    // Searching backwards finds the last blank up to the margin, or failing that the first one
    // beyond it. With margin 10, "hello world foo" has blanks at 12 and 6; 12 is noted but too far
    // right, so 6 wins and "world foo" moves down.
    for (auto i = static_cast<std::int32_t>(zeile.size()); i >= 1; --i) {
        if (zeile[static_cast<std::size_t>(i - 1)] != ' ') continue;
        umbruch = i;
        if (i <= rand) break;
    }
    // Without any blank the word itself is cut at the margin.
    if (umbruch == 0) umbruch = rand;
    // The cursor's column in the moved text: column 16 with a break at 6 gives 10. Each leading
    // blank dropped below takes one off, but never below 1.
    std::int32_t zurueck = Spalte - umbruch;
    std::string rest = zeile.substr(static_cast<std::size_t>(umbruch));
    std::size_t fuehrend = 0;
    while (fuehrend < rest.size() && rest[fuehrend] == ' ') {
        ++fuehrend;
        if (zurueck > 1) --zurueck;
    }
    rest.erase(0, fuehrend);
    zeile.resize(static_cast<std::size_t>(umbruch));
    // The shortened line is stored before its neighbours are touched, so the following steps work
    // on the finished text.
    ArbeitszeileSpeichern();

    UndoGruppeSetzen(ugGroup);
    PLine naechste = Cursorzeile ? Cursorzeile->Nachfolger : nullptr;
    const auto naechsterText = naechste ? ZeilentextZeiger(naechste) : std::nullopt;
    // The strict comparison leaves room for the joining blank: at margin 20, 8 and 11 characters
    // give 19 and fit as 20. An empty next line is not joined, so the gap between paragraphs
    // stays.
    const bool anhaengen = naechsterText && !naechsterText->empty() &&
                           static_cast<std::int32_t>(naechsterText->size() + rest.size()) < rand;
    // The replacement and the insertion keep the cursor on its line: both work by line.
    const bool gruppiert = UndoGruppierung;
    // Both line changes belong to the one typed character. The former value is restored
    // afterwards, so a grouping that was already open stays open.
    UndoGruppierung = true;
    if (anhaengen)
        ZeileErsetzen(naechste, rest + " " + std::string(*naechsterText));
    else
        ZeileEinfuegen(Zeilennummer + 1, rest);
    UndoGruppierung = gruppiert;
    UndoGruppeSetzen(ugGroup);

    // The cursor follows its text only if it stood in the moved part. After a typed blank it
    // remains on the upper line.
    if (zurueck > 1 && !leerzeichen) {
        CursorSetzen({Zeilennummer + 1, std::min(zurueck, MaxSpalte)});
        Fensterspalte = zurueck <= Fensterbreite ? zurueck : 1;
        HorizontalVerschiebungPruefen();
        UndoCursorMerken(Dokument->Undoliste);
        UndoGruppeSetzen(ugGroup);
    } else {
        Spalte = static_cast<std::int32_t>(ZeilentextVon(Cursorzeile).size()) + 1;
        Fensterspalte = std::min(Spalte, std::max(Fensterbreite, 1));
    }
    return true;
}

// ---- Macros ----

void TEditor::MakroAufzeichnen() {
    // The key that ends a recording is itself the last entry, because TasteGedrueckt records
    // before it carries out the command. On playback that entry arrives here and must have no
    // effect.
    if (MakroLaeuft) return;
    if (MakroAufzeichnung) {
        MakroAufzeichnung = false;
        return;
    }
    if (!Dokument->Makroliste) Dokument->Makroliste = std::make_unique<std::vector<std::int32_t>>();
    Dokument->Makroliste->clear();
    MakroAufzeichnung = true;
}

void TEditor::MakroAbspielen() {
    // A play key recorded inside a macro returns here as well, so a macro cannot call itself
    // without end.
    if (MakroLaeuft || MakroAufzeichnung || !Dokument->Makroliste) return;
    // A played key may open a dialog; a close meanwhile waits for the whole macro.
    tSchliessensperre sperre(Wirtsfenster);
    MakroLaeuft = true;
    ZeichnenSperren();
    // A copy: a played key may record or clear the list of the document.
    const std::vector<std::int32_t> eintraege = *Dokument->Makroliste;
    for (std::int32_t eintrag : eintraege) {
        // Separates the entries again: 100013 is played as key 13, 65 as the typed character A.
        if (eintrag > 99999) {
            tTastencode code = eintrag - 100000;
            TasteGedrueckt(code, 1);
        } else {
            char zeichen = static_cast<char>(static_cast<std::uint8_t>(eintrag));
            ZeichenGetippt(zeichen, 1);
        }
    }
    MakroLaeuft = false;
    ZeichnenFreigeben();
    AlleAnsichtenNeuZeichnen();
}

}  // namespace km
