// Template lines with account, item, booking or position variables are written once per
// selected account, item, booking or position. The repeats decide which objects are
// visited and in which order; each single line is expanded by the template expansion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "processing/script/script_run.h"
#include "processing/values/value_state.h"

namespace km {

struct tAusgabe;
struct tGegenstand;
struct DirGlied;
struct tPositionsbezeichner;

// One node of the item list of a line: the item and its account.
struct tGegenstandsknoten {
    tGegenstand* Gegenstand = nullptr;
    std::int32_t Konto = 0;
};

struct tWiederholungszustand {
    // The item list of the line being repeated; built per line, emptied after it.
    std::vector<tGegenstandsknoten> Gegenstandsliste;
    // Expands and writes one line for the object the repeat stands at; the template
    // expansion, replaced by tests that record the walk.
    bool (*Erweiterung)(tSkriptlauf& lauf, const std::string& zeile, tZeilenart art, const DirGlied* buchung,
                        tPositionsbezeichner* position) = nullptr;
};

inline tWiederholungszustand Wiederholungszustand;

void WiederholungenInitialisieren();

bool KontenWiederholen(tSkriptlauf& lauf, tAusgabe* zeile, const std::string& text);
bool EineZielZeile(tSkriptlauf& lauf, tAusgabe* zeile, const std::string& text);
bool BuchungenWiederholen(tSkriptlauf& lauf, tAusgabe* zeile, const std::string& text);
bool PositionenWiederholen(tSkriptlauf& lauf, tAusgabe* zeile, const std::string& text);
void KontenmengePruefen(tSkriptlauf& lauf);
bool VorjahrKontoWaehlen(tSkriptlauf& lauf, const std::string& text);
bool VorjahresvariableEnthalten(const std::string& text);

// Item order.
bool GegenstandVorziehen(const tSkriptlauf& lauf, const tGegenstandsknoten& neu, const tGegenstandsknoten& knoten);

}  // namespace km
