// The eight arrange commands of the design surface. The first selected element is the
// reference; with one element selected the six alignments refer to the surface's
// client area instead. Positions only change, never sizes, and an element held by its
// alignment keeps its place. Divisions truncate towards zero.
#include "gui/dlgeditor/design_surface.h"

namespace km {

void tEntwurfssteuerung::Ausrichten(const std::function<void(std::size_t, std::int32_t)>& setzen, std::int32_t wert) {
    MarkierungAufheben();
    AenderungMelden();
    for (auto a = Auswahl.rbegin(); a != Auswahl.rend(); ++a)
        if (!Ausgerichtet(a->Element)) setzen(a->Element, wert);
    NachAnordnenAktualisieren();
}

namespace {
// Upper edges measured downwards, as the commands on the vertical axis define them,
// count from the client area's upper edge (document y `oben`).
std::int32_t Obenkante(std::int32_t oben, const tKMproperties& p) { return oben - (p.Unten + p.Hoehe); }
}  // namespace

void tEntwurfssteuerung::LinksAusrichten() {
    if (Auswahl.empty()) return;
    const auto& r = Eig(Auswahl.front().Element);
    const std::int32_t x = Auswahl.size() == 1 ? Client.Links : r.Links;
    Ausrichten([this](std::size_t e, std::int32_t v) { Eig(e).Links = v; }, x);
}

void tEntwurfssteuerung::RechtsAusrichten() {
    if (Auswahl.empty()) return;
    const auto& r = Eig(Auswahl.front().Element);
    const std::int32_t x = Auswahl.size() == 1 ? Client.Links + Client.Breite : r.Links + r.Breite;
    Ausrichten([this](std::size_t e, std::int32_t v) { Eig(e).Links = v - Eig(e).Breite; }, x);
}

void tEntwurfssteuerung::ObenAusrichten() {
    if (Auswahl.empty()) return;
    const auto& r = Eig(Auswahl.front().Element);
    const std::int32_t y = Auswahl.size() == 1 ? Client.Unten + Client.Hoehe : r.Unten + r.Hoehe;
    Ausrichten([this](std::size_t e, std::int32_t v) { Eig(e).Unten = v - Eig(e).Hoehe; }, y);
}

void tEntwurfssteuerung::UntenAusrichten() {
    if (Auswahl.empty()) return;
    const auto& r = Eig(Auswahl.front().Element);
    const std::int32_t y = Auswahl.size() == 1 ? Client.Hoehe : Obenkante(KoordinatenOben(), r) + r.Hoehe;
    Ausrichten(
        [this](std::size_t e, std::int32_t v) {
            auto& p = Eig(e);
            p.Unten = KoordinatenOben() - (v - p.Hoehe) - p.Hoehe;
        },
        y);
}

void tEntwurfssteuerung::HorizontalZentrieren() {
    if (Auswahl.empty()) return;
    const auto& r = Eig(Auswahl.front().Element);
    const std::int32_t x = Auswahl.size() == 1 ? Client.Links + (Client.Breite + 1) / 2 : r.Links + r.Breite / 2;
    Ausrichten([this](std::size_t e, std::int32_t v) { Eig(e).Links = v - Eig(e).Breite / 2; }, x);
}

void tEntwurfssteuerung::VertikalZentrieren() {
    if (Auswahl.empty()) return;
    const auto& r = Eig(Auswahl.front().Element);
    const std::int32_t y = Auswahl.size() == 1 ? Client.Hoehe - (Client.Hoehe + 1) / 2 : Obenkante(KoordinatenOben(), r) + r.Hoehe / 2;
    Ausrichten(
        [this](std::size_t e, std::int32_t v) {
            auto& p = Eig(e);
            p.Unten = KoordinatenOben() - (v - p.Hoehe / 2) - p.Hoehe;
        },
        y);
}

void tEntwurfssteuerung::GruppeHorizontalZentrieren() {
    if (Auswahl.empty()) return;
    AuswahlrechteckBerechnen();
    const std::int32_t b = Client.Links, a = Client.Links + Client.Breite;
    const std::int32_t d = Auswahlrechteck.Links, c = Auswahlrechteck.Rechts;
    const std::int32_t neu = b + (a + d - b - c) / 2;
    Ausrichten([this, d](std::size_t e, std::int32_t v) { Eig(e).Links = v + Eig(e).Links - d; }, neu);
}

void tEntwurfssteuerung::GruppeVertikalZentrieren() {
    if (Auswahl.empty()) return;
    AuswahlrechteckBerechnen();
    // On the surface the area runs from its upper edge (0) down to its lower edge,
    // the selection's edges are measured upwards from the lower edge.
    const std::int32_t b = 0, a = Client.Hoehe;
    const std::int32_t c = Auswahlrechteck.Oben - Client.Unten, d = Auswahlrechteck.Unten - Client.Unten;
    const std::int32_t s = d - (a + (b + d - a - c) / 2);
    // The upper edge moves down by s, so the bottom measured upwards falls by s.
    Ausrichten([this](std::size_t e, std::int32_t v) { Eig(e).Unten -= v; }, s);
}

}  // namespace km
