// The viewer's copy of the positions: taken from the loaded positions with their sums
// computed as a script without position filters computes them, over all accounts.
#pragma once

#include "gui/positions/positions_tree.h"

namespace km {

// Reads the live tables (the caller makes sure no job holds them): the markers in use,
// each with its positions in name order and their sums.
tPositionsabbild PositionsabbildErstellen();

}  // namespace km
