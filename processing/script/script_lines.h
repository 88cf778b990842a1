// The script lines of a run: every script file of the run is read into one list of
// lines, each keeping its script file and its line number in that file, so that any
// message can point the user at the line it is about. Also the tests that tell the
// engine which kind of variables a template line holds, and so how often it expands.
#pragma once

#include <cstdint>
#include <string>

#include "accounts/chart/account_tables.h"
#include "accounts/chart/string_lists.h"
#include "base/files/input_files.h"
#include "base/logic/longset.h"

namespace km {

// Text of the line that opens the lines of each script file in the list.
inline constexpr const char* NeuesSkriptZeile = "***NEUESSKRIPT";

struct tSkriptzeilen {
    // The script files of the run in order, filled by the caller before the run. Each
    // node's line number becomes the first global line number of its script.
    tStringListe Skriptdateiliste;

    // The lines of all scripts; each node points at its node in Skriptdateiliste.
    tStringListe Skriptzeilenliste;
    // The current line: the tail while loading, the line being executed while the
    // engine runs, the line messages point at. -1: none.
    std::int32_t Cursor = -1;

    // Global line counter of the loader, 1 before the first script.
    std::int32_t Zeilenzaehler = 1;
    // Lines the engine processed in its last pass; 0 before the first pass.
    std::int32_t ZeilenLetzterDurchlauf = 0;

    // Left by KontovariablenEnthalten: a balance-type account variable was found (read
    // by the engine), the M-variants were searched, and the name found last.
    bool Saldovariablen = false;
    bool MVarianten = false;
    std::string GemerkterVariablenname;

    // The intersection GruppeInAuswahl computed last.
    Longset Schnittmenge{};
};

inline tSkriptzeilen Skriptzeilen;

void SkriptzeilenInitialisieren();

// The account selection that the engine's account commands set and its loops walk.
inline Longset& Kontenauswahl() {
    return Konten.Kontenmengen[Menge::Kontenauswahl];
}

// The current line, nullptr when there is none.
const tAusgabe* AktuelleSkriptzeile();

// Reads every file of Skriptdateiliste into Skriptzeilenliste; false as soon as one fails.
bool SkripteLaden();
// Reads one script file; a nullptr node gives true.
bool SkriptdateiLaden(tAusgabe* skriptdatei);
// Appends one line after the cursor, numbered by the reader's current line.
void SkriptzeileAnhaengen(const std::string& text, const tAusgabe* skriptdatei, const tkml* leser);
// Empties the line list (the script-file list belongs to the caller).
void SkriptzeilenFreigeben();

// The line holds account, item or position variables. With `merken` the balance-variables
// flag is cleared first and the name found is remembered.
bool KontovariablenEnthalten(const std::string& zeile, bool merken);
bool BuchungsvariablenEnthalten(const std::string& zeile);
bool PositionsvariablenEnthalten(const std::string& zeile);
// The set shares an account with the account selection; false for nullptr.
bool GruppeInAuswahl(const tHeapmenge* menge);

}  // namespace km
