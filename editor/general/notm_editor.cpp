/*
 * Works out which control characters and conditions apply after a line by walking the text from a
 * known point and folding each command line into a running state; that state then decides a line's
 * tint. Two cached points shorten the walk: the state before the window's top line and the state
 * after the line last asked for. They stay right only while no command line above them changes, so
 * storing, forgetting, undoing and loading drop them. Edits of the work line compare its old and
 * new text to tell whether a command was touched.
 */
#include "editor/general/notm_editor.h"

#include <algorithm>

#include "base/beep.h"
#include "forms/colours.h"

namespace km {

namespace {

constexpr std::int32_t Reichweite = 100;

// Folds ASCII letters only, so command letters compare the same whatever the locale; other
// characters pass unchanged.
char Gross(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::int32_t TNotMEditor::IfEbene(PLine zeile) { return ZustandErmitteln(zeile).If.Tiefe; }

bool TNotMEditor::NachTiefeSchattieren() { return Bedingungen.AlleBedingungsvariablen == nullptr; }

bool TNotMEditor::Befehl(std::string_view text, char& c1, char& c2) const {
    if (Befehlspraefix.empty() || !text.starts_with(Befehlspraefix) || text.size() < Befehlspraefix.size() + 2)
        return false;
    c1 = Gross(text[Befehlspraefix.size()]);
    c2 = Gross(text[Befehlspraefix.size() + 1]);
    return true;
}

bool TNotMEditor::IstBefehl(std::string_view text) const {
    char c1 = 0;
    char c2 = 0;
    return Befehl(text, c1, c2);
}

void TNotMEditor::ZeileAuswerten(std::string_view text, tSteuerzeichenChars& zustand) const {
    char c1 = 0;
    char c2 = 0;
    if (!Befehl(text, c1, c2)) return;
    // The control characters exist only under a one-character prefix and need a character behind
    // the two letters. ".sc~" and ".sc ~" both set "~"; ".sc " with nothing after the blank sets
    // the blank itself.
    if (Befehlspraefix.size() == 1 && text.size() >= 4) {
        std::int32_t n = 0;
        if (c1 == 'S' && c2 == 'C') n = 1;
        else if (c1 == 'P' && c2 == 'C') n = 2;
        else if (c1 == 'I' && (c2 == 'C' || c2 == 'Z')) n = 3;
        if (n > 0) zustand.Zeichen[static_cast<std::size_t>(n - 1)] = (text[3] == ' ' && text.size() > 4) ? text[4] : text[3];
    }
    // The conditional-text unit knows the prefixes "." and "***"; the command is handed
    // over in the dot form, so that no switch of that shared unit has to change.
    std::string befehl = ".";
    befehl.append(text.substr(Befehlspraefix.size()));
    IfBefehlAuswerten(befehl, zustand.If);
}

// Must accept the same control-character commands as ZeileAuswerten. The letters EN are enough to
// recognise END.
bool TNotMEditor::ZeileAendertZustand(std::string_view text) const {
    char c1 = 0;
    char c2 = 0;
    if (!Befehl(text, c1, c2)) return false;
    if (Befehlspraefix.size() == 1 &&
        ((c1 == 'S' && c2 == 'C') || (c1 == 'P' && c2 == 'C') || (c1 == 'I' && (c2 == 'C' || c2 == 'Z'))))
        return true;
    return (c1 == 'I' && c2 == 'F') || (c1 == 'E' && c2 == 'L') || (c1 == 'E' && c2 == 'N');
}

bool TNotMEditor::FensteranfangInReichweite(PLine zeile) const {
    if (!zeile || !ObersteZeile) return false;
    // The search starts behind the given line, so a line that is itself the top line does not
    // count here; ZustandErmitteln tests that case first.
    PLine p = zeile->Nachfolger;
    for (std::int32_t i = 1; p && i <= Reichweite; ++i, p = p->Nachfolger)
        if (p == ObersteZeile) return true;
    return false;
}

tSteuerzeichenChars TNotMEditor::ZustandErmitteln(PLine p) {
    if (!p) {
        Piepton(100, 50);
        return Anfangszustand;
    }
    if (p == ZustandZeile) return Zustand;
    const PLine oben = ObersteZeile;
    const PLine erste = ErsteZeileLesen();
    PLine start = erste;
    tSteuerzeichenChars zustand = Anfangszustand;
    // The window point holds the state before its line, so the walk evaluates that line again and
    // counts its command once.
    if (ZustandFensterZeile && ZustandFensterZeile == oben) {
        start = ZustandFensterZeile;
        zustand = ZustandFenster;
    } else if (ZustandFensterZeile && erste != ZustandFensterZeile && erste != oben &&
               FensteranfangInReichweite(ZustandFensterZeile)) {
        start = ZustandFensterZeile;
        zustand = ZustandFenster;
    }
    // A line above the starting point is not met by the walk; the text is then walked
    // once more from its first line. Each walk visits every line at most once.
    const std::int32_t hoechstens = ZeilenanzahlLesen() + 1;
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        std::int32_t besucht = 0;
        for (PLine z = start; z && besucht <= hoechstens; z = z->Nachfolger, ++besucht) {
            // Recorded before the line's own command is evaluated; taken after it, the command
            // would count twice in the next walk from here.
            if (z == oben) {
                ZustandFensterZeile = z;
                ZustandFenster = zustand;
            }
            if (const auto text = ZeilentextZeiger(z)) ZeileAuswerten(*text, zustand);
            if (z == p) {
                Zustand = zustand;
                ZustandZeile = p;
                return zustand;
            }
        }
        // A walk that began at the first line has met the whole text, so a second one could find
        // nothing more.
        if (start == erste) break;
        start = erste;
        zustand = Anfangszustand;
    }
    // Not a line of this text.
    Piepton(100, 50);
    return Anfangszustand;
}

bool TNotMEditor::TextAktivAn(PLine zeile) { return IfTextAktiv(ZustandErmitteln(zeile).If); }

char TNotMEditor::SteuerzeichenAn(std::int32_t n, PLine zeile) {
    if (n < 1 || n > 3) return 0;
    return ZustandErmitteln(zeile).Zeichen[static_cast<std::size_t>(n - 1)];
}

void TNotMEditor::IfZeileEinfaerben(PLine zeile, std::vector<TColorIndex>& farben, std::int32_t erste,
                                    std::int32_t letzte) {
    if (!zeile || erste < 0 || letzte < erste || letzte > MaxSpalte + 1) return;
    const tFarbe fenster = FarbeZuIndex(1);
    if (NachTiefeSchattieren()) {
        const std::int32_t tiefe = IfEbene(zeile);
        if (tiefe <= 0) return;
        // Each level adds a fifth of the target colour: depth 3 gives 0.6, and from depth 5 on the
        // tint is the full target colour.
        const double t = std::min(1.0, tiefe * 0.2);
        FarbeSetzen(IfTonFarbe, FarbeUeberblenden(fenster, FarbeZuIndex(IfZielFarbe), t));
    } else {
        if (TextAktivAn(zeile)) return;
        FarbeSetzen(IfTonFarbe, FarbenMischen(0xE4E4E4, FarbenMischen(0xE4E4E4, fenster)));
    }
    if (farben.size() < static_cast<std::size_t>(letzte) + 1) farben.resize(static_cast<std::size_t>(letzte) + 1);
    for (std::int32_t i = erste; i <= letzte; ++i) farben[static_cast<std::size_t>(i)].Hintergrund = IfTonFarbe;
}

void TNotMEditor::ZustandsspeicherLeeren() {
    PunkteVergessen();
    AlleAnsichtenNeuZeichnen(0, 0);
}

void TNotMEditor::PunkteAllerAnsichtenVergessen() {
    PunkteVergessen();
    if (!Dokument) return;
    for (TEditor* ansicht : Dokument->Ansichten)
        if (auto* notm = dynamic_cast<TNotMEditor*>(ansicht)) notm->PunkteVergessen();
}

void TNotMEditor::VorDemLaden(const std::string& name) {
    TGeneralPrintEditor::VorDemLaden(name);
    PunkteVergessen();
}

TLineX TNotMEditor::TextEinfuegen(std::string_view text, bool markieren) {
    ZustandFensterZeile = nullptr;
    return TGeneralPrintEditor::TextEinfuegen(text, markieren);
}

void TNotMEditor::ArbeitszeileLaden() {
    TGeneralPrintEditor::ArbeitszeileLaden();
    // While a line is held in the work line its record has no text; what it held
    // before the edit is kept here, for the store that follows.
    GeladeneArbeitszeile = Dokument ? Dokument->ArbeitszeilenZeile : nullptr;
    if (GeladeneArbeitszeile) GeladenerText = Dokument->Arbeitszeile;
}

void TNotMEditor::ArbeitszeileSpeichern() {
    // Cleared before the store, so that afterwards it tells only of command lines changed during
    // it.
    BefehlszeileGespeichert = false;
    TGeneralPrintEditor::ArbeitszeileSpeichern();
    if (!Dokument) return;
    if (ZeileAendertZustand(Dokument->Arbeitszeile) || BefehlszeileGespeichert) AlleAnsichtenNeuZeichnen(0, 0);
}

void TNotMEditor::ZeilentextSpeichern(PLine zeile, std::string_view text) {
    if (!zeile) return;
    std::string vorher;
    bool vorherBekannt = true;
    // The old text comes from the record, else from the copy made when the work line was loaded.
    // If neither has it, the line counts as changed when its new text is a command.
    if (zeile->Text) {
        vorher = *zeile->Text;
    } else if (zeile == GeladeneArbeitszeile) {
        vorher = GeladenerText;
    } else {
        vorherBekannt = false;
    }
    if (zeile == GeladeneArbeitszeile) {
        GeladeneArbeitszeile = nullptr;
        GeladenerText.clear();
    }
    TGeneralPrintEditor::ZeilentextSpeichern(zeile, text);
    const std::string_view neu = *zeile->Text;
    // A command line that changed (or a line that became or stopped being one) changes
    // the state of every line below it, also at the cached points of every view.
    const bool geaendert =
        vorherBekannt ? neu != vorher && (IstBefehl(neu) || IstBefehl(vorher)) : IstBefehl(neu);
    if (geaendert) {
        PunkteAllerAnsichtenVergessen();
        BefehlszeileGespeichert = true;
    }
}

void TNotMEditor::ZeileVergessen(PLine zeile) {
    // The line's text and the cached pointers are examined before the base call, while the record
    // can still be read.
    if (zeile) {
        if (zeile == GeladeneArbeitszeile) GeladeneArbeitszeile = nullptr;
        // A command line that goes takes its effect on the lines below with it.
        const auto text = ZeilentextZeiger(zeile);
        if (zeile == ZustandFensterZeile || zeile == ZustandZeile || (text && IstBefehl(*text))) PunkteVergessen();
    }
    TGeneralPrintEditor::ZeileVergessen(zeile);
}

void TNotMEditor::Rueckgaengig() {
    // The points are dropped after the step, because undo can change command lines above them in
    // every view of the text.
    TGeneralPrintEditor::Rueckgaengig();
    PunkteAllerAnsichtenVergessen();
}

void TNotMEditor::Wiederherstellen() {
    TGeneralPrintEditor::Wiederherstellen();
    PunkteAllerAnsichtenVergessen();
}

}  // namespace km
