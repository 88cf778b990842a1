/*
 * Works out which control characters and conditional-text levels hold at a line by replaying the
 * command lines above it, and tints lines from the result. A request starts at a remembered point
 * or at the first line, follows the Nachfolger links and feeds each line's text through one
 * evaluation step that updates a running state. The walk leaves its results behind for the next
 * request. These points are recognised by line pointer alone, so they must be forgotten before a
 * line record is freed.
 */
#include "editor/dot_command_state.h"

#include <algorithm>

#include "base/beep.h"
#include "editor/editor.h"

namespace km {

namespace {

constexpr std::int32_t Reichweite = 100;

char Gross(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool NachTiefeSchattieren() { return Bedingungen.AlleBedingungsvariablen == nullptr; }

// Needs two characters behind the prefix; on false, c1 and c2 keep the caller's values. An empty
// prefix is ruled out first because every text starts with it.
bool tPunktbefehlZustand::Befehl(std::string_view text, char& c1, char& c2) const {
    if (Befehlspraefix.empty() || !text.starts_with(Befehlspraefix) || text.size() < Befehlspraefix.size() + 2)
        return false;
    c1 = Gross(text[Befehlspraefix.size()]);
    c2 = Gross(text[Befehlspraefix.size() + 1]);
    return true;
}

void tPunktbefehlZustand::ZeileAuswerten(std::string_view text, tSteuerzeichenChars& zustand) const {
    char c1 = 0;
    char c2 = 0;
    if (!Befehl(text, c1, c2)) return;
    if (Befehlspraefix.size() == 1 && text.size() >= 4) {
        std::int32_t n = 0;
        if (c1 == 'S' && c2 == 'C') n = 1;
        else if (c1 == 'P' && c2 == 'C') n = 2;
        else if (c1 == 'I' && (c2 == 'C' || c2 == 'Z')) n = 3;
        // One blank after the letters is skipped: ".SC x" and ".SCx" both give 'x', while ".SC "
        // with nothing behind it gives the blank itself.
        if (n > 0) zustand.Zeichen[static_cast<std::size_t>(n - 1)] = (text[3] == ' ' && text.size() > 4) ? text[4] : text[3];
    }
    // The conditional-text unit knows the prefixes "." and "***"; the command is handed
    // over in the dot form, so that no switch of that shared unit has to change.
    std::string befehl = ".";
    befehl.append(text.substr(Befehlspraefix.size()));
    IfBefehlAuswerten(befehl, zustand.If);
}

// The search begins at the successor, so `zeile` being the top line itself gives false; the caller
// handles that case beforehand.
bool tPunktbefehlZustand::FensteranfangInReichweite(const TEditor& editor, PLine zeile) const {
    if (!zeile || !editor.ObersteZeile) return false;
    PLine p = zeile->Nachfolger;
    for (std::int32_t i = 1; p && i <= Reichweite; ++i, p = p->Nachfolger)
        if (p == editor.ObersteZeile) return true;
    return false;
}

tSteuerzeichenChars tPunktbefehlZustand::ZustandErmitteln(const TEditor& editor, PLine p) {
    if (!p) {
        Piepton(100, 50);
        return Anfangszustand;
    }
    if (p == ZustandZeile) return Zustand;
    const PLine oben = editor.ObersteZeile;
    const PLine erste = editor.ErsteZeileLesen();
    PLine start = erste;
    tSteuerzeichenChars zustand = Anfangszustand;
    // The stored state excludes the window line's own command, so the walk has to begin at that
    // line and not behind it.
    if (ZustandFensterZeile && ZustandFensterZeile == oben) {
        start = ZustandFensterZeile;
        // After scrolling down a little, the old window point still lies above the new top line
        // and saves the walk from the start.
        zustand = ZustandFenster;
    } else if (ZustandFensterZeile && erste != ZustandFensterZeile && erste != oben &&
               FensteranfangInReichweite(editor, ZustandFensterZeile)) {
        start = ZustandFensterZeile;
        zustand = ZustandFenster;
    }
    // A line above the starting point is not met by the walk; the text is then walked
    // once more from its first line. Each walk visits every line at most once.
    const std::int32_t hoechstens = editor.ZeilenanzahlLesen() + 1;
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        std::int32_t besucht = 0;
        for (PLine z = start; z && besucht <= hoechstens; z = z->Nachfolger, ++besucht) {
            // Must come before the line is evaluated: a later walk starting here evaluates it
            // again, and its command would otherwise count twice.
            if (z == oben) {
                ZustandFensterZeile = z;
                ZustandFenster = zustand;
            }
            if (const std::string* text = editor.ZeilentextZeiger(z)) ZeileAuswerten(*text, zustand);
            if (z == p) {
                Zustand = zustand;
                ZustandZeile = p;
                return zustand;
            }
        }
        // A walk from the first line has already covered the whole text, so a second one could
        // find nothing new.
        if (start == erste) break;
        start = erste;
        zustand = Anfangszustand;
    }
    // Not a line of this text.
    Piepton(100, 50);
    return Anfangszustand;
}

bool tPunktbefehlZustand::TextAktivAn(const TEditor& editor, PLine p) {
    return IfTextAktiv(ZustandErmitteln(editor, p).If);
}

char tPunktbefehlZustand::SteuerzeichenAn(const TEditor& editor, std::int32_t n, PLine p) {
    if (n < 1 || n > 3) return 0;
    return ZustandErmitteln(editor, p).Zeichen[static_cast<std::size_t>(n - 1)];
}

void tPunktbefehlZustand::IfZeileEinfaerben(TEditor& editor, PLine zeile, std::vector<TColorIndex>& farben,
                                           std::int32_t erste, std::int32_t letzte, bool nachTiefe,
                                           std::int32_t tiefe) {
    if (!zeile || erste < 0 || letzte < erste) return;
    const tFarbe fenster = editor.FarbeZuIndex(1);
    if (nachTiefe) {
        if (tiefe <= 0) return;
        // Each level adds a fifth of the way to the target colour: depth 3 gives 0.6, and from
        // depth 5 on it stays at 1.0.
        const double t = std::min(1.0, tiefe * 0.2);
        editor.FarbeSetzen(IfTonFarbe, FarbeUeberblenden(fenster, editor.FarbeZuIndex(IfZielFarbe), t));
    } else {
        if (TextAktivAn(editor, zeile)) return;
        editor.FarbeSetzen(IfTonFarbe, FarbenMischen(0xE4E4E4, FarbenMischen(0xE4E4E4, fenster)));
    }
    // `letzte` is inclusive, hence the extra cell; a longer vector is never shortened.
    if (farben.size() < static_cast<std::size_t>(letzte) + 1) farben.resize(static_cast<std::size_t>(letzte) + 1);
    for (std::int32_t i = erste; i <= letzte; ++i) farben[static_cast<std::size_t>(i)].Hintergrund = IfTonFarbe;
}

// Clearing the pointer is enough, since a stored state is used only while its line pointer
// matches.
void tPunktbefehlZustand::ZeileVergessen(PLine zeile) {
    if (!zeile) return;
    if (zeile == ZustandFensterZeile) ZustandFensterZeile = nullptr;
    if (zeile == ZustandZeile) ZustandZeile = nullptr;
}

bool tPunktbefehlZustand::ZeileAendertZustand(std::string_view text) const {
    char c1 = 0;
    char c2 = 0;
    if (!Befehl(text, c1, c2)) return false;
    // Mirrors the evaluation step, where the control characters are set only with a one-character
    // prefix; with "***" only the condition commands count.
    if (Befehlspraefix.size() == 1 &&
        ((c1 == 'S' && c2 == 'C') || (c1 == 'P' && c2 == 'C') || (c1 == 'I' && (c2 == 'C' || c2 == 'Z'))))
        return true;
    return (c1 == 'I' && c2 == 'F') || (c1 == 'E' && c2 == 'L') || (c1 == 'E' && c2 == 'N');
}

}  // namespace km
