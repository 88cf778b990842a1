// The state that the dot commands above a line have set: three control characters
// (SC, PC, IC/IZ) and the nesting of conditional text (IF, EL, DF, END). Painting asks it
// for every shown line, so the state is kept at two points of the text (before the
// window's top line, after the line last asked for) and every request walks from the
// nearer one. One object per editor view; the editor class calls it from its painting,
// from its load and text-insert hooks and whenever the document frees a line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/logic/conditions.h"
#include "editor/document.h"
#include "forms/colours.h"

namespace km {

class TEditor;

struct tSteuerzeichenChars {
    // Set by SC, PC and IC/IZ, in this order; 0 until a command sets one.
    std::array<char, 3> Zeichen{};
    tIfRec If;
};

// Colour indexes of the editor colour table that the tint writes and reads.
inline constexpr std::int32_t IfTonFarbe = 31;
inline constexpr std::int32_t IfZielFarbe = 32;

class tPunktbefehlZustand {
public:
    // The window's top line when it was last passed, and the state before it.
    PLine ZustandFensterZeile = nullptr;
    tSteuerzeichenChars ZustandFenster;
    // The line of the last computation, and the state after it.
    PLine ZustandZeile = nullptr;
    tSteuerzeichenChars Zustand;
    const tSteuerzeichenChars Anfangszustand{};
    // Empty: no line is a command. The bookkeeping editor uses "***".
    std::string Befehlspraefix;

    // The state after line p; the start state for none (a beep sounds).
    tSteuerzeichenChars ZustandErmitteln(const TEditor& editor, PLine p);
    // Depth of open condition levels after the line.
    std::int32_t IfEbene(const TEditor& editor, PLine p) { return ZustandErmitteln(editor, p).If.Tiefe; }
    // Every open level of the line's state is true.
    bool TextAktivAn(const TEditor& editor, PLine p);
    // Character n (1 SC, 2 PC, 3 IC/IZ) after the line; 0 for n outside 1..3.
    char SteuerzeichenAn(const TEditor& editor, std::int32_t n, PLine p);
    // True when the window's top line is one of the 100 lines after `zeile`.
    bool FensteranfangInReichweite(const TEditor& editor, PLine zeile) const;

    // The tint of a line's cells erste..letzte: by `tiefe` (the line's depth) when
    // nachTiefe, else grey for text a condition switches off. Writes colour 31.
    void IfZeileEinfaerben(TEditor& editor, PLine zeile, std::vector<TColorIndex>& farben, std::int32_t erste,
                           std::int32_t letzte, bool nachTiefe, std::int32_t tiefe);

    // Both points forgotten: after loading, and when conditions changed.
    void Vergessen() {
        ZustandFensterZeile = nullptr;
        ZustandZeile = nullptr;
    }
    // Inserting a block of text forgets the window point only.
    void FensterpunktVergessen() { ZustandFensterZeile = nullptr; }
    // The document is about to free this line record.
    void ZeileVergessen(PLine zeile);
    // True when storing this edited line should repaint all views (it is a command
    // that changes the state of the lines below).
    bool ZeileAendertZustand(std::string_view text) const;

private:
    // The command letters behind the prefix, in capitals; false when the line is no command.
    bool Befehl(std::string_view text, char& c1, char& c2) const;
    void ZeileAuswerten(std::string_view text, tSteuerzeichenChars& zustand) const;
};

// True while no list of defined condition variables is being kept: tint by depth.
bool NachTiefeSchattieren();

}  // namespace km
