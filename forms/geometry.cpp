/*
 * Combines rectangles edge by edge, with empty ones handled separately because their edges carry
 * no area.
 */
#include "forms/geometry.h"

#include <algorithm>

namespace km {

tRechteck Schnittmenge(const tRechteck& a, const tRechteck& b) {
    tRechteck r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
    // Rectangles that merely touch count as empty: 0..10 and 10..20 give Left = Right = 10.
    if (r.Leer()) return {};
    return r;
}

tRechteck Vereinigung(const tRechteck& a, const tRechteck& b) {
    if (a.Leer()) return b;
    if (b.Leer()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

}  // namespace km
