/*
 * Scales both panel heights by the change in window height less the strip, then applies the
 * minimums; the lower panel gives way before both fall back to thirds.
 */
#include "gui/mainwin/panel_layout.h"

#include <algorithm>
#include <cmath>

namespace km {

tPanelmasse PanelmasseBerechnen(std::int32_t hoehe, std::int32_t letzteHoehe, tPanelmasse letzte,
                                tPanelmasse aktuell, std::int32_t leiste) {
    tPanelmasse r = aktuell;
    if (hoehe != letzteHoehe && letzteHoehe - leiste > 0) {
        // With a strip of 20, going from 420 to 220 gives 0.5: an upper panel of 120 becomes 70, a
        // lower one of 100 becomes 50.
        const double f = static_cast<double>(hoehe - leiste) / static_cast<double>(letzteHoehe - leiste);
        // nearbyint rounds ties to even in the default rounding mode.
        r.Oben = leiste + static_cast<std::int32_t>(std::nearbyint((letzte.Oben - leiste) * f));
        r.Unten = static_cast<std::int32_t>(std::nearbyint(letzte.Unten * f));
        r.Oben = std::max(r.Oben, leiste + 5);
        r.Unten = std::max(r.Unten, 5);
        if (hoehe - r.Oben - r.Unten < 5) r.Unten = std::max(0, hoehe - r.Oben - 5);
    }
    if (hoehe < r.Oben + r.Unten + 5) r.Oben = r.Unten = hoehe / 3;
    return r;
}

}  // namespace km
