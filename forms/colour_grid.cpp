/*
 * Lays the basic colours out row by row, cell i in column i % columns and row i / columns, and
 * turns clicks and keys into a choice. Painting and hit testing rest on this same layout. Arrow
 * keys only move Markiert; a click, Enter or Space goes through Waehlen, which also reports the
 * colour.
 */
#include "forms/colour_grid.h"

namespace km {

namespace {
constexpr std::int32_t Zellenzahl = static_cast<std::int32_t>(Grundfarben.size());
}

tColorGrid::tColorGrid(tKomponente* besitzer) : tVuvurControl(besitzer) { TabStop = true; }

tPunkt tColorGrid::Wunschgroesse() const {
    const std::int32_t spalten = Spalten > 0 ? Spalten : 1;
    // The row count is rounded up: 16 cells in 5 columns give (16 + 4) / 5 = 4 rows, the last
    // holding one cell.
    return {spalten * Zellenbreite, ((Zellenzahl + spalten - 1) / spalten) * Zellenhoehe};
}

tRechteck tColorGrid::Zellenrechteck(std::int32_t i) const {
    const std::int32_t spalten = Spalten > 0 ? Spalten : 1;
    return RechteckAus((i % spalten) * Zellenbreite, (i / spalten) * Zellenhoehe, Zellenbreite, Zellenhoehe);
}

std::int32_t tColorGrid::ZelleBei(std::int32_t x, std::int32_t y) const {
    const std::int32_t spalten = Spalten > 0 ? Spalten : 1;
    // Negative points must go before the division, which truncates towards zero: -5 / 22 would be
    // column 0.
    if (x < 0 || y < 0 || Zellenbreite <= 0 || Zellenhoehe <= 0) return -1;
    const std::int32_t s = x / Zellenbreite, z = y / Zellenhoehe;
    // Without this test a point right of the grid would hit the next row: column 8 of row 0 would
    // give cell 8.
    if (s >= spalten) return -1;
    const std::int32_t i = z * spalten + s;
    return i < Zellenzahl ? i : -1;
}

void tColorGrid::Waehlen(std::int32_t i, tUmschaltzustand umschalt) {
    // Takes the -1 of ZelleBei too, so a click beside the cells chooses nothing.
    if (i < 0 || i >= Zellenzahl) return;
    Markiert = i;
    Ungueltig();
    if (OnFarbeGewaehlt) OnFarbeGewaehlt(*this, Grundfarben[static_cast<std::size_t>(i)], umschalt);
}

void tColorGrid::Neuzeichnen(const tRechteck&) {
    tCanvas* c = Canvas();
    if (!c) return;
    c->Pinselstil = tPinselstil::Voll;
    c->Pinselfarbe = Farbe() == clDefault ? clBtnFace : Farbe();
    c->RechteckFuellen(ClientRechteck());
    for (std::int32_t i = 0; i < Zellenzahl; ++i) {
        const tRechteck r = Zellenrechteck(i);
        c->Stiftfarbe = clGray;
        c->Pinselfarbe = Grundfarben[static_cast<std::size_t>(i)];
        c->Pinselstil = tPinselstil::Voll;
        c->Rechteck({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
    }
    // The keyboard's cell, framed twice so that it shows on dark and light colours.
    const tRechteck m = Zellenrechteck(Markiert);
    // The empty brush keeps the frames from covering the cell's colour.
    c->Pinselstil = tPinselstil::Leer;
    c->Stiftfarbe = clBlack;
    c->Rechteck(m);
    c->Stiftfarbe = clWhite;
    c->Rechteck({m.Left + 1, m.Top + 1, m.Right - 1, m.Bottom - 1});
}

void tColorGrid::TasteGedrueckt(tTastencode& code, std::int32_t) {
    const std::int32_t spalten = Spalten > 0 ? Spalten : 1;
    const tUmschaltzustand umschalt = (code & TastencodeShift) ? ssShift : 0;
    std::int32_t neu = Markiert;
    switch (code & ~TastencodeShift) {
        case 37: neu = Markiert - 1; break;
        case 39: neu = Markiert + 1; break;
        case 38: neu = Markiert - spalten; break;
        case 40: neu = Markiert + spalten; break;
        case 13:
        case 32:
            Waehlen(Markiert, umschalt);
            code = 0;
            return;
        default: return;
    }
    // Left and right run on across row ends, from 7 to 8; a step off the grid, such as up from 3
    // to -5, leaves the cell but still uses up the key.
    if (neu >= 0 && neu < Zellenzahl) {
        Markiert = neu;
        Ungueltig();
    }
    code = 0;
}

void tColorGrid::BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    tVuvurControl::BeiMausNieder(taste, umschalt, x, y);
    if (taste != tMaustaste::mbLeft) return;
    FokusSetzen();
    Waehlen(ZelleBei(x, y), umschalt);
}

}  // namespace km
