#include "editor/document/case_conversion.h"

namespace km {

namespace {

// DOS code page: capital and its small letter, beyond A-Z.
constexpr std::uint8_t DosPaare[][2] = {
    {128, 135}, {142, 132}, {143, 134}, {144, 130}, {146, 145}, {153, 148}, {154, 129},
    {157, 155}, {165, 164}, {181, 160}, {182, 131}, {183, 133}, {199, 198}, {210, 136},
    {211, 137}, {212, 138}, {214, 161}, {215, 140}, {216, 139}, {222, 141}, {224, 162},
    {226, 147}, {227, 149}, {229, 228}, {233, 163}, {234, 150}, {235, 151}, {237, 236}};

// Windows code page: the multiplication sign (215) and the division sign (247) sit in
// the letter ranges but are no case pair.
constexpr std::uint8_t WinMal = 215;
constexpr std::uint8_t WinGeteilt = 247;

struct tFallTabellen {
    std::array<std::uint8_t, 256> Klein[2]{};
    std::array<std::uint8_t, 256> Gross[2]{};
};

constexpr tFallTabellen FallTabellenBauen() {
    tFallTabellen t;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 256; ++i) {
            t.Klein[s][i] = static_cast<std::uint8_t>(i);
            t.Gross[s][i] = static_cast<std::uint8_t>(i);
        }
    for (int i = 'A'; i <= 'Z'; ++i) {
        t.Klein[0][i] = t.Klein[1][i] = static_cast<std::uint8_t>(i + 32);
        t.Gross[0][i + 32] = t.Gross[1][i + 32] = static_cast<std::uint8_t>(i);
    }
    for (int i = 192; i <= 221; ++i) {
        if (i == WinMal) continue;
        t.Klein[1][i] = static_cast<std::uint8_t>(i + 32);
    }
    for (int i = 224; i <= 253; ++i) {
        if (i == WinGeteilt) continue;
        t.Gross[1][i] = static_cast<std::uint8_t>(i - 32);
    }
    for (const auto& p : DosPaare) t.Klein[0][p[0]] = p[1];
    // A small letter's capital is the first byte from 128 on whose small letter it is.
    for (int i = 255; i >= 128; --i) {
        const std::uint8_t k = t.Klein[0][i];
        if (k != i && k >= 128) t.Gross[0][k] = static_cast<std::uint8_t>(i);
    }
    return t;
}

constexpr tFallTabellen FallTabellen = FallTabellenBauen();

tWortzeichentabelle WortzeichentabelleBauen() {
    tWortzeichentabelle t{};
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 256; ++i)
            t[s][i] = (i >= '0' && i <= '9') || FallTabellen.Klein[s][i] != FallTabellen.Gross[s][i];
    t[0][225] = true;  // sharp s, DOS
    t[1][223] = true;  // sharp s, Windows
    return t;
}

}  // namespace

void KleinbuchstabeEditor(bool ansi, std::uint8_t& zeichen) {
    zeichen = FallTabellen.Klein[ansi ? 1 : 0][zeichen];
}

void GrossbuchstabeEditor(bool ansi, std::uint8_t& zeichen) {
    zeichen = FallTabellen.Gross[ansi ? 1 : 0][zeichen];
}

const tWortzeichentabelle& Wortzeichentabelle() {
    static const tWortzeichentabelle tabelle = WortzeichentabelleBauen();
    return tabelle;
}

}  // namespace km
