// The positions viewer's data without a window: a copy of the declared positions with
// their sums, the tree made from it (a heading per marker, groups by the dots in the
// names), the sums of a group and the sums table the viewer shows. Texts are internal
// (Windows-1252); the window converts them for its controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace km {

// The tree holds five levels: the marker headings and four levels of names. Names with
// four or more dots are shown at the deepest level under their nearest parent.
inline constexpr std::int32_t PositionsbaumEbenen = 5;

struct tPositionswerte {
    double SollAB = 0.0;
    double HabenAB = 0.0;
    double SollZug = 0.0;
    double HabenZug = 0.0;
    double SollBudget = 0.0;
    double HabenBudget = 0.0;
    double SollMengeAB = 0.0;
    double HabenMengeAB = 0.0;
    double SollMenge = 0.0;
    double HabenMenge = 0.0;
};

// One position as the viewer shows it.
struct tPositionsangabe {
    std::string Name;                 // marker included
    std::optional<std::string> Text;  // the explanation
    std::string Zeitraum;             // "ohne Zeitraum-Beschränkung" or "Zeitraum: von .. bis .."
    tPositionswerte Werte;
    bool MitMenge = false;  // one of its quantity modes asks for or allows quantities
    std::int32_t Zeilennummer = 0;
    std::string Datei;  // the positions file that declares it; empty: only used in bookings
};

// The positions of one marker, in name order.
struct tPositionsart {
    std::string Artname;
    char Zeichen = '\0';
    bool Ausfuehrlich = false;  // AUSFÜHRLICH: nodes show the whole name and the explanation
    std::vector<tPositionsangabe> Positionen;
};

using tPositionsabbild = std::vector<tPositionsart>;

struct tPositionsknoten {
    std::int32_t Ebene = 1;   // 1 for a marker heading
    std::int32_t Eltern = 0;  // number of the parent node (from 1), 0 for a heading
    std::string Text;
    const tPositionsangabe* Position = nullptr;  // none for a heading or a group
};

// The nodes in display order; every node's parent comes before it, and a node is added
// after the whole subtree of the node before it.
std::vector<tPositionsknoten> PositionsbaumAufbauen(const tPositionsabbild& abbild);

// The values a node shows: a position's own, or for a heading or a group the sums over
// the positions of its subtree. The quantity flag: the position's own, or for a group
// whether every position below it carries quantities.
tPositionswerte KnotenWerte(const std::vector<tPositionsknoten>& knoten, std::size_t index, bool& mitMenge);

// The sums table: W is the width of an amount formatted with `dmStellen`.
std::vector<std::string> Summentabelle(const tPositionswerte& w, bool mitMenge, std::int32_t dmStellen);

// The first node (from 1) whose position name, or for a group its text, contains the
// text (capitals compared); 0 when none does or the text is empty.
std::int32_t PositionImBaumSuchen(const std::vector<tPositionsknoten>& knoten, const std::string& text);

}  // namespace km
