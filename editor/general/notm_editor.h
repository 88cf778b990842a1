// The editor that knows, for every line, the state the dot commands above it have set:
// three control characters (SC, PC, IC/IZ) and the nesting of conditional text (IF, EL,
// DF, END). Painting tints lines by that state. Painting asks it for every shown line,
// so the state is kept at two points of the text (before the window's top line, after
// the line last asked for) and every request walks from the nearer one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/logic/conditions.h"
#include "editor/printing/print_editor.h"

namespace km {

struct tSteuerzeichenChars {
    // Set by SC, PC and IC/IZ, in this order; 0 until a command sets one.
    std::array<char, 3> Zeichen{};
    tIfRec If;
};

// Colour indexes of the editor colour table that the tint writes and reads.
inline constexpr std::int32_t IfTonFarbe = 31;
inline constexpr std::int32_t IfZielFarbe = 32;

class TNotMEditor : public TGeneralPrintEditor {
public:
    using TGeneralPrintEditor::TGeneralPrintEditor;

    // ---- Operations this layer adds, in the order of the class table ----
    // Depth of open condition levels after the line.
    virtual std::int32_t IfEbene(PLine zeile);
    // True while no list of defined condition variables is being kept: tint by depth;
    // otherwise text that a condition switches off is dimmed.
    virtual bool NachTiefeSchattieren();

    // The state after line p; the start state for none (a beep sounds).
    tSteuerzeichenChars ZustandErmitteln(PLine p);
    // Every open level of the line's state is true.
    bool TextAktivAn(PLine zeile);
    // Character n (1 SC, 2 PC, 3 IC/IZ) after the line; 0 for n outside 1..3.
    char SteuerzeichenAn(std::int32_t n, PLine zeile);
    // The tint of a line's cells erste..letzte; writes colour 31.
    void IfZeileEinfaerben(PLine zeile, std::vector<TColorIndex>& farben, std::int32_t erste, std::int32_t letzte);
    // Both points forgotten and every view repainted: conditions have changed.
    void ZustandsspeicherLeeren();
    // True when the window's top line is one of the 100 lines after `zeile`.
    bool FensteranfangInReichweite(PLine zeile) const;

    // ---- Replaced operations ----
    void VorDemLaden(const std::string& name) override;
    TLineX TextEinfuegen(std::string_view text, bool markieren) override;
    void ArbeitszeileLaden() override;
    void ArbeitszeileSpeichern() override;
    void ZeilentextSpeichern(PLine zeile, std::string_view text) override;
    void ZeileVergessen(PLine zeile) override;
    void Rueckgaengig() override;
    void Wiederherstellen() override;

    // The window's top line when it was last passed, and the state before it.
    PLine ZustandFensterZeile = nullptr;
    // The line of the last computation, and the state after it.
    PLine ZustandZeile = nullptr;
    tSteuerzeichenChars ZustandFenster;
    tSteuerzeichenChars Zustand;
    const tSteuerzeichenChars Anfangszustand{};
    // Empty: no line is a command. The bookkeeping editor uses "***".
    std::string Befehlspraefix;

private:
    // The command letters behind the prefix, in capitals; false when the line is no command.
    bool Befehl(std::string_view text, char& c1, char& c2) const;
    bool IstBefehl(std::string_view text) const;
    // True when storing this edited line repaints all views: it is a command that
    // changes the state of the lines below.
    bool ZeileAendertZustand(std::string_view text) const;
    void ZeileAuswerten(std::string_view text, tSteuerzeichenChars& zustand) const;
    void PunkteVergessen() {
        ZustandFensterZeile = nullptr;
        ZustandZeile = nullptr;
    }
    // A command line changed somewhere: the points of every view of the text may lie
    // below it and hold a state that no longer follows from the text.
    void PunkteAllerAnsichtenVergessen();

    // The work line as it was loaded, to see whether storing it changed a command line.
    PLine GeladeneArbeitszeile = nullptr;
    std::string GeladenerText;
    // A store since the work line was last stored changed a command line.
    bool BefehlszeileGespeichert = false;
};

}  // namespace km
