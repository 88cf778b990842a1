// The program's printer as the editor's print code sees it: the installed printers by
// name, the one chosen, and the canvas of the page being printed. A print backend fills
// the list and sets the canvas while a job runs; without one the list is empty and
// there is no canvas, and everything that draws does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/canvas.h"

namespace km {

struct tDrucker {
    std::vector<std::string> Druckernamen;
    // Index of the chosen printer in Druckernamen; -1 when none is chosen.
    std::int32_t DruckerIndex = -1;
    // The page canvas of the running job; null outside a job. Not owned.
    tCanvas* Canvas = nullptr;
};

inline tDrucker Drucker;

void DruckerInitialisieren();

}  // namespace km
