// Points and rectangles of the window layer. Rectangles are given top-down, as the
// native toolkit draws (left, top, right, bottom; right and bottom exclusive); the
// bottom-left coordinates of the program's own dialog code are converted by the
// helpers in control_helpers.h.
#pragma once

#include <cstdint>

namespace km {

struct tPunkt {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const tPunkt&, const tPunkt&) = default;
};

struct tRechteck {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t Breite() const { return Right - Left; }
    std::int32_t Hoehe() const { return Bottom - Top; }
    bool Leer() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const tRechteck&, const tRechteck&) = default;
};

inline tRechteck RechteckAus(std::int32_t links, std::int32_t oben, std::int32_t breite, std::int32_t hoehe) {
    return {links, oben, links + breite, oben + hoehe};
}

// The part both rectangles cover; empty (all zero) when they do not meet.
tRechteck Schnittmenge(const tRechteck& a, const tRechteck& b);
// The smallest rectangle holding both; an empty one adds nothing.
tRechteck Vereinigung(const tRechteck& a, const tRechteck& b);

}  // namespace km
