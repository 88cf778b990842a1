// The script engine: runs the loaded script lines in a definitions pass and an output
// pass, recognises the commands by one ordered table and hands template lines to the
// expansion and the repeats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "processing/templates/output_line.h"
#include "processing/script/script_run.h"

namespace km {

// How a keyword of the command table is tested against the capitals form of a line.
enum class tBefehlstest : std::uint8_t {
    Bei4,       // directly after "***"
    Ueberall,   // anywhere in the line
    MitParameter,  // directly after "***", parameter from the line as written
    AlleOderSumme,  // "ALLE " after "***", or the line is a ***SUMME line
    SummeFaktor,    // "SUM"/"FAK" after "***" with "=" (or " =") at position 8
    Formel,         // "FORMEL" after "***" with "=" (or " =") at position 11
};

struct tBefehlseintrag {
    std::vector<std::string> Schluessel;  // in capitals; any of them matches
    tBefehlstest Test = tBefehlstest::Bei4;
    tBefehlsroutine Routine = nullptr;  // nullptr: recognised, but treated as unknown
};

struct tSkriptmaschine {
    // The period name ***ZEITRAUM IST / ***BUCHUNGSZEITRAUM IST chose (at most 40); the
    // run driver starts it with the run's chosen period.
    std::string AnzuwendenderZeitraum;
    // The run's chosen period name (set by the run driver from its chosen period).
    std::string ZweiterZeitraumName;
    // Substitution passes of ***VAR variables in one line before it gives up.
    std::int32_t VarErsetzungsgrenze = 100;
    // The name of the complete file of the last pass; empty without one.
    std::string Komplettdateiname;
    // The run state of the pass running now (commands that execute lines of their own).
    tSkriptlauf* Lauf = nullptr;
    // On while the output pass writes: every account sheet written is reported to the
    // front end (KontoblattZeileMerken) with the output line it begins at, which the
    // graphical program records to jump from an account to its sheet.
    bool KontopositionAufzeichnen = false;
};

inline tSkriptmaschine Skriptmaschine;

void SkriptmaschineInitialisieren();

// The command table in the order of its tests.
const std::vector<tBefehlseintrag>& Befehlstabelle();

// The services of template lines: the expansion is installed at initialisation; the
// repeats by the unit that provides them. While one is missing its lines are reported
// as errors.
struct tVorlagendienste {
    // Expands one general template line (kind 0, no booking, no position); with
    // `schreiben` off the text is handed back in lauf.Rueckgabezeile.
    bool (*Zielzeile)(tSkriptlauf& lauf, const std::string& zeile, bool schreiben) = nullptr;
    // The repeats of a template line over accounts, bookings and positions.
    bool (*Kontenwiederholung)(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text) = nullptr;
    bool (*Buchungswiederholung)(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text) = nullptr;
    bool (*Positionswiederholung)(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text) = nullptr;
};

inline tVorlagendienste Vorlagendienste;

// ***VAR variables in the line; bounded, a warning when the bound is reached. True when
// anything was replaced.
bool FreieVariablenEinsetzen(std::string& text);


}  // namespace km
