// The help texts the program reads from its own directory: the topic identifiers of
// LANG/PANELID.PAS, the script help of LANG/GER/SKTHELP.TXT (a hint and a topic for a
// word of a script) and the dialog-element help of LANG/GER/DLGHELP.TXT. Each file is
// read once and kept for the rest of the run; the bookkeeping editor's hints, its help
// key and the dialog editor ask here. GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace km {

struct tPanelIdEintrag {
    std::string Name;  // at most 30 characters
    std::uint16_t Nummer = 0;
};

struct tHilfetexte {
    // The directory the three files are looked up in, with a trailing '/'; empty means
    // the program's directory. Tests point it at a fixture.
    std::string Verzeichnis;
    std::vector<tPanelIdEintrag> PanelIds;
    bool PanelIdsVersucht = false;  // tried once per run, even when the file was missing
    std::vector<std::string> Skripthilfe;
    bool SkripthilfeGeladen = false;
    std::vector<std::string> Dialoghilfe;
    bool DialoghilfeGeladen = false;
};
inline tHilfetexte Hilfetexte;

// The topic number of an identifier of LANG/PANELID.PAS (case counts), 0 when unknown.
// The first call reads the file; a missing file is reported once in the log.
std::int32_t PanelIdNummer(const std::string& name);
// One line of LANG/PANELID.PAS: true with name and number for a line with '='.
bool PanelIdZeileLesen(const std::string& zeile, tPanelIdEintrag& eintrag);

// The explanation of a script word or line ("" when none) and its topic (0 when none).
void SkriptHilfetextLesen(const std::string& wort, std::string& text, std::int32_t& thema);
std::string SkriptHilfetext(const std::string& wort);
// The topic of a script word: 186 for an account-set word, else the script help's.
std::int32_t SkriptHilfethema(const std::string& wort);
// True when the upper-cased word names a known account set before its first ':'.
bool KontenmengenZeile(const std::string& wort);

// The keyword, ": " and the explanation of a dialog element type, in UTF-8; "" when
// the keyword has no entry.
std::string DialogelementHilfetext(const std::string& schluesselwort);

void HilfetexteInitialisieren();

}  // namespace km
