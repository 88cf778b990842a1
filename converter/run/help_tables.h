// The numbers and addresses of help panels for the programmers of an application:
// the panel-ID files (C header or Pascal constants and unit) written from the .ID
// lines, the IPF help table written from the .RC lines, and the panel-ID list read
// back from another help project's file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/writers/text_file.h"

namespace km {

struct tPanelIdEintrag {
    std::uint16_t Nummer = 0;
    std::string Name;
};

struct tHelptableUnterpunkt {
    int Ueberschrift = -1;  // index into the heading tree
    std::string Name;
};

struct tHelptableHaupt {
    int Ueberschrift = -1;  // none until a .RC line without a second word names it
    std::vector<tHelptableUnterpunkt> Unterpunkte;
    std::string Name;
};

struct tHilfetabellenstand {
    std::vector<tPanelIdEintrag> PanelIdListe;
    std::vector<tHelptableHaupt> Helptableliste;
    std::string MainId;  // at most 50 characters
    bool PanelIdDateienOffen = false;
    tTextdatei PanelIdDatei;
    tTextdatei UnitDatei;
    // The case list of the Pascal unit. It is a working list that only the unit's
    // function needs, so it stays in memory and never becomes a file of its own.
    std::string Fallliste;
};

inline tHilfetabellenstand Hilfetabellen;

void HilfetabellenInitialisieren();

bool PanelIdDateiLesen(const std::string& name);
// The first entry of exactly that name; nullptr when there is none.
const tPanelIdEintrag* PanelIdSuchen(const std::string& name);
void HelptableEintragen(const std::string& zeile);
// False ends the run (a wrong "panel id filename").
bool PanelIdSchreiben(const std::string& zeile);
void HelptableSchreiben();
// False when a file could not be written.
bool PanelIdDateienAbschliessen();
// The C header of panel IDs that the help compiler can map, empty when none is written.
std::string HilfetabellenKopfdatei();

}  // namespace km
