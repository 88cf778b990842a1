// The chart a script describes between ***ABB SÄULE/TORTE and ***ABB ENDE, as plain data:
// series of data points with labels and colour indices, and the few settings the
// commands change. The processing thread fills a fresh chart while it is hidden; at
// ***ABB ENDE the GUI thread hands it to a chart window, which from then on only reads it.
// The drawing geometry (bars, pie sectors, the offset depth, legend) is worked out from
// it without any toolkit, so that it can be checked as a table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/colours.h"
#include "forms/geometry.h"
#include "processing/chart_hook.h"

namespace km {

class tCanvas;

// Fixed tables of a chart: values per row, labels per output line, colours.
inline constexpr std::size_t AbbWerteHoechstzahl = 21;
inline constexpr std::size_t AbbLabelsHoechstzahl = 21;
inline constexpr std::int32_t AbbFarbenAnzahl = 21;

// Colour of a colour index; indices above 20 cycle through the 21 colours.
tFarbe AbbFarbe(std::int32_t index);

struct tAbbPunkt {
    double Wert = 0.0;
    std::string Text;  // UTF-8
    std::int32_t Farbindex = 0;
};

struct tAbbReihe {
    std::string Titel;  // UTF-8
    std::vector<tAbbPunkt> Punkte;
    bool MarkenSichtbar = false;  // value marks over the bars
    std::int32_t Tiefe = 0;       // depth of its bars (pixels of the offset)
    std::int32_t ZPosition = 0;   // series further back are drawn first
    std::int32_t BreiteProzent = 70;  // bar width in percent of a series' share
};

struct tDiagramm {
    bool Torte = false;
    std::vector<tAbbReihe> Reihen;
    // Room kept for the offset depth above and right of the plot; what exceeds the 20 every
    // bar chart gets deepens its bars.
    std::int32_t Tiefe = 0;
    bool Legende = false;
    bool Achsen = false;   // bottom axis with the first series' labels, left value axis
    bool Sichtbar = false;
};

// Bar width in percent at ***ABB ENDE: the setting for one series, else
// round(3 / (series + 2) * setting) rounded half to even, 80 when that is 0.5 or less or above 100.
std::int32_t AbbSaeulenbreite(std::size_t reihen, std::int32_t einstellung);

// Splits a plain output line into labels at runs of two blanks (leading blanks dropped).
// At most AbbLabelsHoechstzahl labels; true in *abgeschnitten when more were there.
std::vector<std::string> AbbLabelsTeilen(std::string text, bool* abgeschnitten = nullptr);

// Numbers of value marks and the value axis: '.' between thousands, ',' before decimals,
// at most two decimals, no trailing zeros.
std::string AbbZahlText(double wert);

// --- Geometry -------------------------------------------------------------------------

struct tAbbSaeule {
    std::size_t Reihe = 0, Punkt = 0;
    tRechteck Vorne;         // the front face
    std::int32_t Tiefe = 0;  // the top and side faces reach this far up and right
    tFarbe Farbe = clBlack;
};

struct tAbbSektor {
    std::size_t Punkt = 0;
    double Anfang = 0.0;  // degrees, clockwise from twelve o'clock
    double Winkel = 0.0;  // span in degrees
    tFarbe Farbe = clBlack;
};

struct tAbbLegendeneintrag {
    std::string Text;  // UTF-8
    tFarbe Farbe = clBlack;
};

struct tAbbGeometrie {
    tRechteck Zeichenflaeche;  // the plot (bars) or the pie's bounding square
    std::vector<tAbbSaeule> Saeulen;
    double Wertmin = 0.0, Wertmax = 1.0;  // value axis range of a bar chart
    tPunkt Mitte;                  // pie
    std::int32_t Radius = 0;       // pie
    std::int32_t Tortentiefe = 0;  // pie thickness drawn below it
    std::vector<tAbbSektor> Sektoren;
    std::vector<tAbbLegendeneintrag> Legende;
    tRechteck Legendenflaeche;
    std::vector<std::string> Achsentexte;  // bottom axis, per category
};

// Layout of the chart in a client area of the given size.
tAbbGeometrie AbbGeometrie(const tDiagramm& d, std::int32_t breite, std::int32_t hoehe);

// Whether the point (x, y) lies in the sector (for the fill and for tests).
bool AbbImSektor(const tAbbGeometrie& g, const tAbbSektor& s, std::int32_t x, std::int32_t y);

// Draws the chart through the layer's canvas: white background, then bars or pie,
// marks, axis labels and legend.
void AbbZeichnen(tCanvas& c, const tDiagramm& d, std::int32_t breite, std::int32_t hoehe);

}  // namespace km
