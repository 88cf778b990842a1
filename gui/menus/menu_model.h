// The main window's menus as data: the three menus filled while the program runs
// (input files, scripts, outputs of the last run) with their directory sub-menus, the
// years of the "Jahr" menu, and the static tree. Display-free; the main window builds
// the layer's menu items from it. Texts are internal (Windows-1252) text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bookeditor/windows/file_names.h"

namespace km {

// The run-time menus.
inline constexpr std::uint8_t MenueEingabeNr = 0;
inline constexpr std::uint8_t MenueSkripteNr = 1;
inline constexpr std::uint8_t MenueAusgabeNr = 2;
inline constexpr std::size_t LaufzeitmenueAnzahl = 3;

// One item of a run-time menu: a file entry or a directory sub-menu.
struct tMenueknoten {
    std::string Beschriftung;  // shown caption
    std::string Name;          // component name
    bool Markiert = false;
    bool Untermenue = false;
    std::vector<std::int32_t> Kinder;  // items in menu order (sub-menus only)
};

// One entry of a run-time menu list: a file (entry list) or a directory (the lists
// of remembered sub-menus and parents).
struct tMenuliste {
    bool NurLetzterTeil = false;
    std::int32_t Punkt = -1;  // the item (index into the menu's items)
    std::uint8_t Dateiart = 0;
    std::string Name;  // full file name, or a directory
};

// First entry whose name equals the text exactly; null when none.
const tMenuliste* MenupunktVon(const std::vector<tMenuliste>& liste, std::string_view name);
// Remembers an item under a name; an entry of the same name gets the new item.
void MenuepunktMerken(std::vector<tMenuliste>& liste, std::int32_t punkt, std::string_view name,
                      bool nurLetzterTeil);

// Text before the last '/', and after it.
std::string Verzeichnisteil(std::string_view name);
std::string Dateinamenteil(std::string_view name);

// Caption of an output file: the name, or "..." and its last 28 characters when it
// has 34 characters or more.
std::string AusgabeBeschriftung(std::string_view name);

// A journal file (".ANE", in any case, IstJournaldatei of the editors' file names)
// never enters the menus.

class tLaufzeitmenue {
  public:
    // Items; item 0 is the root (the menu itself), whose children are the run-time items.
    std::vector<tMenueknoten> Punkte{tMenueknoten{{}, {}, false, true, {}}};
    std::vector<tMenuliste> Eintraege;
    std::vector<tMenuliste> Untermenues;  // directory -> its sub-menu
    std::vector<tMenuliste> Eltern;       // directory -> the item before which a sibling goes
    bool Gruppieren = false;

    const tMenueknoten& Wurzel() const { return Punkte[0]; }
    void Leeren();
};

// The three run-time menus.
class tLaufzeitmenues {
  public:
    std::array<tLaufzeitmenue, LaufzeitmenueAnzahl> Menue;
    // Whether a file exists (mapped into the user-data directory by the caller); the
    // input and script entries carry a check mark for an existing file.
    std::function<bool(const std::string&)> DateiVorhanden;

    // Adds one file entry. Returns the entry's place in its list (1 for the first;
    // for the output menu, the file's position in KTOPOS), or 0 when the name was
    // refused (a journal file, or no such menu).
    std::int32_t MenuepunktSetzen(std::uint8_t menue, const std::string& name, std::uint8_t art, std::string text);
    // Removes a menu's entries and directory sub-menus; only when old entries are to
    // be removed and never for the scripts menu (whose entries stay for the session).
    void UnterpunkteLoeschen(std::uint8_t menue, bool alteUnterpunkteLoeschen);
    // The entry (menu, its list entry) whose item is the given one.
    const tMenuliste* EintragZuPunkt(std::uint8_t menue, std::int32_t punkt) const;
};

// The file an entry opens, and whether the editor gets the option flag: a name
// beginning with "Rozedar:" lies in the Rozedar directory, from its tenth character on.
struct tMenuedatei {
    std::string Datei;
    bool Option = false;
};
tMenuedatei MenueDateiname(const std::string& name, const std::string& rozedarPfad);

// The static menu tree of the main window: one line per item, in menu order.
struct tStatischerPunkt {
    std::string_view Name;          // component name
    std::string_view Oberpunkt;     // parent's component name; "" for the menu bar
    std::string_view Beschriftung;  // internal text; "-" is a separator
};
const std::vector<tStatischerPunkt>& StatischeMenues();

// The help topics of "Hilfe&themen": caption and topic number.
struct tHilfethemenpunkt {
    std::string_view Beschriftung;
    std::int32_t Thema;
};
const std::vector<tHilfethemenpunkt>& Hilfethemenpunkte();

}  // namespace km
