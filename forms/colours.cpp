/*
 * Takes colour values apart, mixes them channel by channel and converts them to and from text.
 * Numbers in text have red and blue exchanged; writing and reading both use FarbkanaeleTauschen,
 * which is its own inverse, so a written colour reads back unchanged.
 */
#include "forms/colours.h"

#include <charconv>
#include <cmath>

#include "base/text/code_pages.h"

namespace km {

std::uint8_t RotAnteil(tFarbe f) {
    return static_cast<std::uint8_t>(f & 0xFF);
}
std::uint8_t GruenAnteil(tFarbe f) {
    return static_cast<std::uint8_t>((f >> 8) & 0xFF);
}
std::uint8_t BlauAnteil(tFarbe f) {
    return static_cast<std::uint8_t>((f >> 16) & 0xFF);
}

// Only the three colour bytes enter and the top byte of the result is 0, so system colours should
// be resolved before mixing.
tFarbe FarbenMischen(tFarbe a, tFarbe b) {
    return FarbeAusAnteilen(static_cast<std::uint8_t>((RotAnteil(a) + RotAnteil(b)) / 2),
                            static_cast<std::uint8_t>((GruenAnteil(a) + GruenAnteil(b)) / 2),
                            static_cast<std::uint8_t>((BlauAnteil(a) + BlauAnteil(b)) / 2));
}

namespace {
// From 0 to 255 at t = 0.5 the step is -127.5, rounded to -128, which gives 128; from 255 to 0 it
// is 128, which gives 127.
std::uint8_t Ueberblenden(std::uint8_t a, std::uint8_t b, double t) {
    // nearbyint in the default rounding mode rounds halves to even.
    const double anteil = std::nearbyint((static_cast<double>(a) - static_cast<double>(b)) * t);
    const double wert = static_cast<double>(a) - anteil;
    if (wert <= 0) return 0;
    if (wert >= 255) return 255;
    return static_cast<std::uint8_t>(wert);
}
}  // namespace

tFarbe FarbeUeberblenden(tFarbe a, tFarbe b, double t) {
    if (!(t >= 0.0)) t = 0.0;  // also catches NaN
    if (t > 1.0) t = 1.0;
    return FarbeAusAnteilen(Ueberblenden(RotAnteil(a), RotAnteil(b), t),
                            Ueberblenden(GruenAnteil(a), GruenAnteil(b), t),
                            Ueberblenden(BlauAnteil(a), BlauAnteil(b), t));
}

tFarbe FarbkanaeleTauschen(tFarbe f) {
    const auto u = static_cast<std::uint32_t>(f);
    // The green and top bytes stay in place, so the system colour bit survives.
    return static_cast<tFarbe>((u & 0xFF00FF00u) | ((u & 0xFFu) << 16) | ((u >> 16) & 0xFFu));
}

std::string FarbnameErmitteln(tFarbe f) {
    for (const auto& e : Farbnamen)
        if (e.Wert == f) return std::string(e.Name);
    if (f == clDefault) return "clDefault";
    // System colours are not in the table and come out as numbers: clWindow, 0x80000005, becomes
    // 0x80050000 and is written as -2147155968.
    return std::to_string(FarbkanaeleTauschen(f));
}

tFarbe FarbwertErmitteln(std::string_view text) {
    const std::string gross = InGrossbuchstabenMitUmlauten(text);
    for (const auto& e : Farbnamen)
        if (InGrossbuchstabenMitUmlauten(e.Name) == gross) return e.Wert;
    if (gross == "CLDEFAULT") return clDefault;
    std::int64_t zahl = 0;
    const char* anfang = text.data();
    const char* ende = text.data() + text.size();
    auto [p, fehler] = std::from_chars(anfang, ende, zahl);
    // The number must fill the whole text. Signed and unsigned spellings of the same 32 bits are
    // both accepted: -1 and 4294967295 give the same colour.
    if (fehler == std::errc() && p == ende && !text.empty() && zahl >= INT32_MIN && zahl <= UINT32_MAX)
        return FarbkanaeleTauschen(static_cast<tFarbe>(static_cast<std::uint32_t>(zahl)));
    return clDefault;
}

}  // namespace km
