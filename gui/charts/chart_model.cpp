/*
 * Lays out a bar or pie chart as plain rectangles, angles and texts, and then paints that layout
 * on a canvas. AbbGeometrie does the arithmetic and touches no canvas; AbbZeichnen calls it anew
 * for each painting, so a changed window size needs no further bookkeeping. The geometry refers
 * back to the chart by series and point index, which is why both must come from the same
 * tDiagramm. The remaining functions are small rules shared with the code that builds charts:
 * colour by index, bar width, label splitting and number text.
 */
#include "gui/charts/chart_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "forms/canvas.h"

namespace km {

namespace {

// The colours of the colour indices 0 to 20, as RGB.
constexpr std::array<std::uint32_t, AbbFarbenAnzahl> Farbtabelle = {
    0xFF0000, 0x008000, 0x0000FF, 0x800000, 0xFAEBD7, 0x00FFFF, 0x7FFF00, 0xD2691E, 0x00008B, 0xFF7F50, 0x6495ED,
    0x008B8B, 0xF0F8FF, 0x7FFFD4, 0xDC143C, 0xF5F5DC, 0x5F9EA0, 0xB8860B, 0xF0FFFF, 0x006400, 0xFFF8DC};

// Each channel is multiplied before it is divided, so little is lost to whole numbers: 255 becomes
// 170 and 128 becomes 85.
tFarbe Abdunkeln(tFarbe f) {
    return FarbeAusAnteilen(static_cast<std::uint8_t>(RotAnteil(f) * 2 / 3),
                            static_cast<std::uint8_t>(GruenAnteil(f) * 2 / 3),
                            static_cast<std::uint8_t>(BlauAnteil(f) * 2 / 3));
}

// All layout distances are in pixels. The legend's row height here and the 12-pixel colour box
// drawn in AbbZeichnen have to fit each other.
constexpr std::int32_t Rand = 10;
constexpr std::int32_t Wertachsenbreite = 80;  // room for "-999.999,99"
constexpr std::int32_t Kategorienhoehe = 22;
constexpr std::int32_t Legendenbreite = 150;
constexpr std::int32_t Legendenzeile = 18;

}  // namespace

tFarbe AbbFarbe(std::int32_t index) {
    // In C++ the remainder takes the sign of the dividend, so one % would leave negative indices
    // negative. Adding the count and reducing again brings each index into 0 to 20: 25 gives 4 and
    // -1 gives 20.
    const std::int32_t i = ((index % AbbFarbenAnzahl) + AbbFarbenAnzahl) % AbbFarbenAnzahl;
    const std::uint32_t rgb = Farbtabelle[static_cast<std::size_t>(i)];
    // The casts to a byte drop the higher bits, so 0xFAEBD7 splits into 0xFA, 0xEB and 0xD7
    // without masks.
    return FarbeAusAnteilen(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                            static_cast<std::uint8_t>(rgb));
}

std::int32_t AbbSaeulenbreite(std::size_t reihen, std::int32_t einstellung) {
    // A single series keeps the setting as it is, even above 100; AbbGeometrie limits it to 1 to
    // 100 later.
    if (reihen <= 1) return einstellung;
    // Two series at 70 give 3 / 4 * 70 = 52.5, rounded to the even 52; three give 42. Two series
    // at 255 give 191, which is out of range and becomes 80.
    const double b = std::nearbyint(3.0 / static_cast<double>(reihen + 2) * einstellung);  // half to even
    if (b <= 0.5 || b > 100.0) return 80;
    return static_cast<std::int32_t>(b);
}

std::vector<std::string> AbbLabelsTeilen(std::string text, bool* abgeschnitten) {
    std::vector<std::string> labels;
    bool mehr = false;
    // When the text holds nothing but blanks no start is found and the whole text is erased, so
    // the result is an empty list.
    const auto anfang = text.find_first_not_of(' ');
    text.erase(0, anfang == std::string::npos ? text.size() : anfang);
    const auto nehmen = [&](std::string l) {
        if (labels.size() < AbbLabelsHoechstzahl)
            labels.push_back(std::move(l));
        else
            mehr = true;
    };
    // Each pair of blanks ends one label. Three blanks in a row leave the next label with a
    // leading blank, and four put an empty label between two others, which takes up a place and
    // counts towards the limit. Blanks at the end add no label, because an empty remainder is not
    // taken.
    for (std::size_t p; (p = text.find("  ")) != std::string::npos;) {
        nehmen(text.substr(0, p));
        text.erase(0, p + 2);
    }
    if (!text.empty()) nehmen(text);
    if (abgeschnitten) *abgeschnitten = mehr;
    return labels;
}

std::string AbbZahlText(double wert) {
    const bool negativ = wert < 0;
    // Working in whole hundredths rounds once, before the parts are separated, so a carry reaches
    // the integer part: 1.999 becomes 200 hundredths and prints as 2.
    const auto hundertstel = static_cast<long long>(std::llround(std::fabs(wert) * 100.0));
    std::string ganz = std::to_string(hundertstel / 100);
    // Dots go in from the right, so the positions still to come are not shifted: 1234567 gets one
    // at 4, then at 1. Stopping at 0 avoids a leading dot for three digits.
    for (auto i = static_cast<std::ptrdiff_t>(ganz.size()) - 3; i > 0; i -= 3)
        ganz.insert(static_cast<std::size_t>(i), 1, '.');
    // The sign is left out when the value rounds to nothing, so -0.001 prints as 0 and not as -0.
    std::string text = (negativ && hundertstel != 0 ? "-" : "") + ganz;
    const long long rest = hundertstel % 100;
    if (rest != 0) {
        char b[4];
        std::snprintf(b, sizeof b, "%02lld", rest);
        // Two digits are written first so that 5 hundredths read 05. At most one zero can be
        // dropped, as rest is not 0: 1234.5 ends as 1.234,5.
        std::string d = b;
        if (d.back() == '0') d.pop_back();
        text += "," + d;
    }
    return text;
}

tAbbGeometrie AbbGeometrie(const tDiagramm& d, std::int32_t breite, std::int32_t hoehe) {
    tAbbGeometrie g;
    std::int32_t rechts = breite - Rand;
    // In a client area 640 wide the legend spans 480 to 630 and leaves the plot everything up to
    // 470.
    if (d.Legende) {
        g.Legendenflaeche = {breite - Rand - Legendenbreite, Rand, breite - Rand, hoehe - Rand};
        rechts = g.Legendenflaeche.Left - Rand;
    }
    // Leaves the default value range of 0 to 1 in place, so AbbZeichnen can still divide by it for
    // a chart without series.
    if (d.Reihen.empty()) return g;
    const tAbbReihe& erste = d.Reihen.front();

    // A pie shows only the first series; each of its points is a sector and has its own legend
    // entry, even when its value is zero or negative.
    if (d.Torte) {
        for (std::size_t i = 0; i < erste.Punkte.size(); ++i)
            g.Legende.push_back({erste.Punkte[i].Text, AbbFarbe(erste.Punkte[i].Farbindex)});
        g.Tortentiefe = std::max(0, erste.Tiefe);
        // The thickness comes off the height first, because the lower layers are painted below the
        // circle. A window too small for a pie gives radius 0, and then no pixel counts as inside.
        const std::int32_t w = rechts - Rand, h = hoehe - 2 * Rand - g.Tortentiefe;
        g.Radius = std::max(0, std::min(w, h) / 2);
        g.Mitte = {Rand + w / 2, Rand + h / 2};
        g.Zeichenflaeche = {g.Mitte.X - g.Radius, g.Mitte.Y - g.Radius, g.Mitte.X + g.Radius, g.Mitte.Y + g.Radius};
        double summe = 0.0;
        // Negative values count as zero. For 1, -5 and 3 the sum is 4: the first sector spans 90
        // degrees, the second is skipped, the third starts at 90 and spans 270.
        for (const tAbbPunkt& p : erste.Punkte) summe += std::max(0.0, p.Wert);
        double anfang = 0.0;
        // The test of the sum keeps the division below from running when no value is positive.
        for (std::size_t i = 0; i < erste.Punkte.size() && summe > 0.0; ++i) {
            const double winkel = std::max(0.0, erste.Punkte[i].Wert) / summe * 360.0;
            if (winkel > 0.0) g.Sektoren.push_back({i, anfang, winkel, AbbFarbe(erste.Punkte[i].Farbindex)});
            anfang += winkel;
        }
        return g;
    }

    for (const tAbbReihe& r : d.Reihen)
        g.Legende.push_back({r.Titel, r.Punkte.empty() ? AbbFarbe(0) : AbbFarbe(r.Punkte.front().Farbindex)});
    std::size_t kategorien = 0;
    // Starting both ends at zero keeps the zero line in the range: values 5 and 8 give 0 to 8,
    // values -3 and -1 give -3 to 0.
    double lo = 0.0, hi = 0.0;
    for (const tAbbReihe& r : d.Reihen) {
        kategorien = std::max(kategorien, r.Punkte.size());
        for (const tAbbPunkt& p : r.Punkte) {
            lo = std::min(lo, p.Wert);
            hi = std::max(hi, p.Wert);
        }
    }
    // Happens when there are no points or all are zero; a range of no extent would divide by zero
    // in y().
    if (hi <= lo) hi = lo + 1.0;
    g.Wertmin = lo;
    g.Wertmax = hi;
    for (const tAbbPunkt& p : erste.Punkte) g.Achsentexte.push_back(p.Text);
    g.Zeichenflaeche = {Rand + Wertachsenbreite, Rand + d.Tiefe, rechts - d.Tiefe, hoehe - Rand - Kategorienhoehe};
    const tRechteck& z = g.Zeichenflaeche;
    // Without categories or plot area there are no bars, but the range, the axis texts and the
    // legend are already filled in.
    if (kategorien == 0 || z.Breite() <= 0 || z.Hoehe() <= 0) return g;
    // Example: a plot 360 wide with three categories gives 120 each; at 50 percent the group takes
    // 60, centred with 30 free on either side, and two series get bars 30 wide.
    const double kategorie = static_cast<double>(z.Breite()) / static_cast<double>(kategorien);
    const double gruppe = kategorie * std::clamp(erste.BreiteProzent, 1, 100) / 100.0;
    const double saeule = gruppe / static_cast<double>(d.Reihen.size());
    // Canvas rows grow downwards, so the smallest value lands on Bottom and the largest on Top.
    const auto y = [&](double wert) {
        return z.Bottom - static_cast<std::int32_t>(std::lround((wert - lo) / (hi - lo) * z.Hoehe()));
    };
    const std::int32_t null = y(0.0);
    // Series further back first, so that the front ones cover them.
    std::vector<std::size_t> folge(d.Reihen.size());
    for (std::size_t i = 0; i < folge.size(); ++i) folge[i] = i;
    // Only indices are sorted, so a bar's horizontal place still follows its series number and not
    // the painting order. Series with equal ZPosition keep their order.
    std::stable_sort(folge.begin(), folge.end(),
                     [&](std::size_t a, std::size_t b) { return d.Reihen[a].ZPosition > d.Reihen[b].ZPosition; });
    for (std::size_t s : folge) {
        const tAbbReihe& r = d.Reihen[s];
        // The offset depth: the series' own and what ***ABB 3DIM added to the chart's 20.
        const std::int32_t tiefe = std::max(0, r.Tiefe + std::max(0, d.Tiefe - 20));
        for (std::size_t k = 0; k < r.Punkte.size(); ++k) {
            const double x0 = z.Left + static_cast<double>(k) * kategorie + (kategorie - gruppe) / 2.0 +
                              static_cast<double>(s) * saeule;
            // Both edges are rounded from the exact position; rounding a width instead would let
            // the error grow from bar to bar.
            const auto links = static_cast<std::int32_t>(std::lround(x0));
            const auto rechtsS = static_cast<std::int32_t>(std::lround(x0 + saeule));
            const std::int32_t oben = y(r.Punkte[k].Wert);
            // Taking the smaller row as top lets negative values hang below the zero line while
            // the rectangle stays upright.
            g.Saeulen.push_back({s, k, {links, std::min(oben, null), rechtsS, std::max(oben, null)},
                                 tiefe, AbbFarbe(r.Punkte[k].Farbindex)});
        }
    }
    return g;
}

bool AbbImSektor(const tAbbGeometrie& g, const tAbbSektor& s, std::int32_t x, std::int32_t y) {
    // The test uses the pixel's centre, hence the added half.
    const double dx = x + 0.5 - g.Mitte.X, dy = y + 0.5 - g.Mitte.Y;
    if (dx * dx + dy * dy > static_cast<double>(g.Radius) * g.Radius) return false;
    if (s.Winkel >= 360.0) return true;
    // Swapping the usual arguments and negating dy turns the angle: straight up is 0, right is 90,
    // down is 180. Left comes out as -90 and becomes 270 in the next step.
    double w = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;  // clockwise from twelve
    if (w < 0) w += 360.0;
    // The end is excluded, so a pixel on a shared border belongs to one sector and not to two.
    return w >= s.Anfang && w < s.Anfang + s.Winkel;
}

namespace {

// Fills the sector row by row with runs of one colour.
void SektorFuellen(tCanvas& c, const tAbbGeometrie& g, const tAbbSektor& s, std::int32_t versatz, tFarbe farbe) {
    c.Pinselfarbe = farbe;
    c.Pinselstil = tPinselstil::Voll;
    for (std::int32_t y = g.Mitte.Y - g.Radius; y <= g.Mitte.Y + g.Radius; ++y) {
        std::int32_t lauf = -1;
        // Runs one column past the circle, where drin is forced to false, so a run reaching the
        // right edge is still closed and painted.
        for (std::int32_t x = g.Mitte.X - g.Radius; x <= g.Mitte.X + g.Radius + 1; ++x) {
            const bool drin = x <= g.Mitte.X + g.Radius && AbbImSektor(g, s, x, y);
            if (drin && lauf < 0) lauf = x;
            if (!drin && lauf >= 0) {
                c.RechteckFuellen({lauf, y + versatz, x, y + versatz + 1});
                lauf = -1;
            }
        }
    }
}

// Leaves the brush empty, so whoever fills something afterwards has to set tPinselstil::Voll
// again, as the loops in AbbZeichnen do.
void TextZeigen(tCanvas& c, std::int32_t x, std::int32_t y, const std::string& text) {
    c.Pinselstil = tPinselstil::Leer;
    c.TextAusgeben(x, y, text);
}

}  // namespace

void AbbZeichnen(tCanvas& c, const tDiagramm& d, std::int32_t breite, std::int32_t hoehe) {
    c.Pinselfarbe = clWhite;
    c.Pinselstil = tPinselstil::Voll;
    c.RechteckFuellen({0, 0, breite, hoehe});
    if (!d.Sichtbar) return;
    const tAbbGeometrie g = AbbGeometrie(d, breite, hoehe);
    c.Schrift.Farbe = clBlack;
    c.Stiftfarbe = clBlack;
    c.Stiftbreite = 1;
    if (d.Torte) {
        // Copies of each sector in the darker colour, the lowest first, form the pie's edge. The
        // bright tops follow in a loop of their own so that they cover all of these layers.
        for (const tAbbSektor& s : g.Sektoren)
            for (std::int32_t t = g.Tortentiefe; t > 0; --t) SektorFuellen(c, g, s, t, Abdunkeln(s.Farbe));
        for (const tAbbSektor& s : g.Sektoren) SektorFuellen(c, g, s, 0, s.Farbe);
    } else {
        const tRechteck& z = g.Zeichenflaeche;
        // Value axis: bottom and top of the range.
        c.BewegenZu(z.Left, z.Top);
        c.LinieZu(z.Left, z.Bottom);
        c.LinieZu(z.Right, z.Bottom);
        const std::int32_t th = c.TextHoehe("0");
        for (double w : {g.Wertmin, g.Wertmax, 0.0}) {
            const std::string t = AbbZahlText(w);
            // The same mapping as y() in AbbGeometrie; the two have to change together, or the
            // numbers no longer stand beside the heights they name.
            const std::int32_t y =
                z.Bottom - static_cast<std::int32_t>(std::lround((w - g.Wertmin) / (g.Wertmax - g.Wertmin) * z.Hoehe()));
            TextZeigen(c, z.Left - 4 - c.TextBreite(t), y - th / 2, t);
        }
        for (const tAbbSaeule& s : g.Saeulen) {
            const tRechteck& v = s.Vorne;
            if (s.Tiefe > 0) {
                // The offset depth: top and right faces, a shade darker.
                c.Pinselfarbe = Abdunkeln(s.Farbe);
                c.Pinselstil = tPinselstil::Voll;
                // Each step adds one pixel row of the top face and one pixel column of the right
                // face, shifted by t up and right. The front face is painted after them.
                for (std::int32_t t = 1; t <= s.Tiefe; ++t) {
                    c.RechteckFuellen({v.Left + t, v.Top - t, v.Right + t, v.Top - t + 1});
                    c.RechteckFuellen({v.Right + t - 1, v.Top - t, v.Right + t, v.Bottom - t});
                }
            }
            c.Pinselfarbe = s.Farbe;
            c.Pinselstil = tPinselstil::Voll;
            c.Rechteck(v);
        }
        // A separate pass after all bars, since a bar painted later would otherwise cover the mark
        // of an earlier one.
        for (const tAbbSaeule& s : g.Saeulen) {
            if (!d.Reihen[s.Reihe].MarkenSichtbar) continue;
            const std::string t = AbbZahlText(d.Reihen[s.Reihe].Punkte[s.Punkt].Wert);
            TextZeigen(c, (s.Vorne.Left + s.Vorne.Right - c.TextBreite(t)) / 2, s.Vorne.Top - s.Tiefe - th - 2, t);
        }
        if (d.Achsen && !g.Achsentexte.empty()) {
            const double kategorie = static_cast<double>(z.Breite()) / static_cast<double>(g.Achsentexte.size());
            for (std::size_t k = 0; k < g.Achsentexte.size(); ++k) {
                // A label wider than its category is cut, so that neighbours stay readable.
                std::string t = g.Achsentexte[k];
                const auto platz = static_cast<std::int32_t>(kategorie) - 4;
                // A UTF-8 character has to go as a whole: the inner loop removes its continuation
                // bytes, the last pop its first byte. When even one character is too wide the
                // label ends up empty, which also ends the loop.
                while (!t.empty() && c.TextBreite(t) > platz) {
                    while (t.size() > 1 && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
                    t.pop_back();
                }
                const auto mitte = static_cast<std::int32_t>(z.Left + (static_cast<double>(k) + 0.5) * kategorie);
                TextZeigen(c, mitte - c.TextBreite(t) / 2, z.Bottom + 4, t);
            }
        }
    }
    if (d.Legende && !g.Legende.empty()) {
        const tRechteck& l = g.Legendenflaeche;
        c.Pinselfarbe = clWhite;
        c.Pinselstil = tPinselstil::Voll;
        const auto zeilen = static_cast<std::int32_t>(g.Legende.size());
        // The frame fits its rows, 60 pixels for three, but never reaches below the legend area;
        // rows that no longer fit are left out by the break.
        c.Rechteck({l.Left, l.Top, l.Right, std::min(l.Bottom, l.Top + 6 + zeilen * Legendenzeile)});
        for (std::int32_t i = 0; i < zeilen; ++i) {
            const std::int32_t y = l.Top + 4 + i * Legendenzeile;
            if (y + Legendenzeile > l.Bottom) break;
            c.Pinselfarbe = g.Legende[static_cast<std::size_t>(i)].Farbe;
            c.Pinselstil = tPinselstil::Voll;
            c.Rechteck({l.Left + 5, y + 3, l.Left + 17, y + 15});
            TextZeigen(c, l.Left + 22, y + 1, g.Legende[static_cast<std::size_t>(i)].Text);
        }
    }
}

}  // namespace km
