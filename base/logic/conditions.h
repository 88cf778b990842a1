// Conditional text: lines .IF condition, .EL(SE), .END and .DF name (also with the
// prefix "***" where allowed) select the lines of a text that are read. A condition is
// a logical expression over condition variables, names that are defined or not; the
// variables live in one process-wide set. The same unit replaces every occurrence of a
// text and matches wildcard patterns.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace km {

inline constexpr int IfEbenen = 20;

// The nesting state of one text being read.
struct tIfRec {
    std::uint8_t LetzterBefehl = 0;  // 0 none, 1 .IF, 2 .EL, 3 .END
    // Index 1..20: the section of that level is active.
    std::array<bool, IfEbenen + 1> tDefineAktiviertEbene{};
    std::int32_t Tiefe = 0;  // open .IF levels

    tIfRec() { tDefineAktiviertEbene.fill(true); }
};

inline constexpr std::size_t BedingungsvariablenPlaetze = 100;

// Names of condition variables; an empty slot is free.
using tWoerterListeIf = std::array<std::string, BedingungsvariablenPlaetze>;
using pWoerterListeIf = std::unique_ptr<tWoerterListeIf>;

struct tBedingungen {
    tWoerterListeIf Bedingungsvariablen;
    // Every variable tested or defined in a run, for the graphical program's list; absent
    // in the command-line program, which then records nothing.
    pWoerterListeIf AlleBedingungsvariablen;
    // Result of the last call.
    bool IfFehler = false;
    std::string IfFehlertextDeutsch;
    std::string IfFehlertextEnglisch;
    bool IfZeileGelesen = false;  // the last line was an .IF
    bool IfErgebnis = false;      // that .IF's value
    // The commands are also recognised with "***" in place of '.'.
    bool DreiSterneErlaubt = false;
};

inline tBedingungen Bedingungen;

void BedingungenInitialisieren();

// True when the line is a command (the caller then skips it); updates the record and
// the result globals.
bool IfBefehlAuswerten(const std::string& zeile, tIfRec& rec);
// Every level from the current depth down to 1 is active.
bool IfTextAktiv(const tIfRec& rec);
// At the end of a text: an error when .IF and .END do not pair up.
void IfSchachtelungPruefen(const tIfRec& rec);
void IfStatusZuruecksetzen(tIfRec& rec);

// Evaluates a logical condition. With a match text, each word is a wildcard pattern
// tested against it; without one, a word is true when it names a defined variable.
// With woerterAuswerten false the words must already be 0 or 1. The reduced condition
// is handed back in ergebnis.
bool BedingungAuswerten(std::string& ergebnis, const std::string& bedingung, bool woerterAuswerten);

void BedingungsvariableSetzen(const std::string& name, bool definieren, bool inKlammern);
bool BedingungsvariableDefiniert(const std::string& name);
bool BedingungsvariableVorhanden(const std::string& name, const tWoerterListeIf& liste);
// False when the name is not in the list and every slot is taken.
bool BedingungsvariableEintragen(const std::string& name, tWoerterListeIf& liste);
void BedingungsvariableAustragen(const std::string& name, tWoerterListeIf& liste);

// Replaces every occurrence of suche; a leading '-' in suche asks for whole words only.
void AlleVorkommenErsetzen(std::string& text, const std::string& suche, const std::string& ersatz);

// Wildcard match of the whole text: viele stands for any run, einer for one character.
bool JokerMusterPasst(const std::string& muster, const std::string& text, char viele, char einer);
bool JokerVergleich(const std::string& muster, const std::string& text);

// Each word of the condition that holds '*' or '?' becomes 1 or 0 by matching it against
// the name; the result is evaluated as a logical condition. A syntax error is reported.
bool JokerBedingungAuswerten(const std::string& bedingung, const std::string& name);

}  // namespace km
