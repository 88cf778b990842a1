// A palette of the sixteen basic colours as a grid of small cells. A click on a cell,
// or Space or Enter on the cell chosen with the arrow keys, picks its colour; the
// shift state goes with it, so a caller can take Shift+click as "the other colour"
// (background instead of font colour). Custom-drawn, so every backend shows it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "forms/controls.h"

namespace km {

inline constexpr std::array<tFarbe, 16> Grundfarben = {clBlack, clMaroon, clGreen,  clOlive, clNavy,   clPurple,
                                                       clTeal,  clGray,   clSilver, clRed,   clLime,   clYellow,
                                                       clBlue,  clFuchsia, clAqua,  clWhite};

class tColorGrid : public tVuvurControl {
  public:
    explicit tColorGrid(tKomponente* besitzer);

    std::int32_t Spalten = 8;
    std::int32_t Zellenbreite = 22;
    std::int32_t Zellenhoehe = 18;
    // The cell the keyboard stands on (0..15).
    std::int32_t Markiert = 0;
    std::function<void(tColorGrid&, tFarbe, tUmschaltzustand)> OnFarbeGewaehlt;

    // The size that shows every cell.
    tPunkt Wunschgroesse() const;
    // The cell at a client point; -1 outside the cells.
    std::int32_t ZelleBei(std::int32_t x, std::int32_t y) const;
    tRechteck Zellenrechteck(std::int32_t i) const;
    void Waehlen(std::int32_t i, tUmschaltzustand umschalt);

    void Neuzeichnen(const tRechteck& bereich) override;
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;
    void BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
};

}  // namespace km
