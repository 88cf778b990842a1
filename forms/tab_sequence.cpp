/*
 * Moves the keyboard focus one step through a form's tab sequence, passing over controls that are
 * hidden or disabled, themselves or through a parent.
 */
#include <cstddef>

#include "forms/controls.h"

namespace km {

namespace {

// The control can take the focus: it and every parent are shown and enabled.
bool Erreichbar(const tSteuerelement* c) {
    for (; c; c = c->Eltern())
        if (!c->Sichtbar() || !c->Aktiviert()) return false;
    return true;
}

}  // namespace

bool tFormular::TabSchritt(bool vorwaerts) {
    if (Tabfolge.empty()) return false;
    const auto n = static_cast<std::ptrdiff_t>(Tabfolge.size());
    std::ptrdiff_t jetzt = -1;
    for (std::ptrdiff_t i = 0; i < n; ++i)
        if (Tabfolge[static_cast<std::size_t>(i)]->HatFokusSelbst()) jetzt = i;
    if (jetzt < 0 && AktivesElement)
        for (std::ptrdiff_t i = 0; i < n; ++i)
            if (Tabfolge[static_cast<std::size_t>(i)] == AktivesElement) jetzt = i;
    for (std::ptrdiff_t schritt = 1; schritt <= n; ++schritt) {
        // Step n comes back to the start itself. Adding n * 2 keeps the dividend positive: with n
        // = 5, one step backwards from 0 gives 9 % 5 = 4.
        std::ptrdiff_t i = jetzt < 0 ? (vorwaerts ? schritt - 1 : n - schritt)
                                     : (jetzt + (vorwaerts ? schritt : -schritt) + n * 2) % n;
        tSteuerelement* c = Tabfolge[static_cast<std::size_t>(i)];
        if (Erreichbar(c)) {
            c->FokusSetzen();
            return true;
        }
    }
    return true;
}

}  // namespace km
