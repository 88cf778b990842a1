// The proportions of the main window's panels: when the window's height changes, the
// upper panel (beside the strip) and the lower panel keep their share of the room.
#pragma once

#include <cstdint>

namespace km {

struct tPanelmasse {
    std::int32_t Oben = 0;   // upper panel, the strip included
    std::int32_t Unten = 0;  // lower panel
};

// The panels for client height `hoehe` after `letzteHoehe` with the panels `letzte`
// and the strip `leiste` high (rounded to the nearest, ties to even; the upper panel
// at least the strip plus 5, the lower at least 5, 5 pixels left between them, and a
// third each when the window is too low for both).
tPanelmasse PanelmasseBerechnen(std::int32_t hoehe, std::int32_t letzteHoehe, tPanelmasse letzte,
                                tPanelmasse aktuell, std::int32_t leiste);

}  // namespace km
