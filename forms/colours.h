// Colours as 32-bit values with red in the low byte, green in bits 8-15 and blue in
// bits 16-23, the arithmetic on them and the colour names used by dialog files and
// editor settings. Values with the top bit set name system colours that the backend
// resolves from the desktop's palette.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace km {

using tFarbe = std::int32_t;

inline constexpr tFarbe clBlack = 0x000000;
inline constexpr tFarbe clMaroon = 0x000080;
inline constexpr tFarbe clGreen = 0x008000;
inline constexpr tFarbe clOlive = 0x008080;
inline constexpr tFarbe clNavy = 0x800000;
inline constexpr tFarbe clPurple = 0x800080;
inline constexpr tFarbe clTeal = 0x808000;
inline constexpr tFarbe clGray = 0x808080;
inline constexpr tFarbe clSilver = 0xC6C6C6;
inline constexpr tFarbe clRed = 0x0000FF;
inline constexpr tFarbe clLime = 0x00FF00;
inline constexpr tFarbe clYellow = 0x00FFFF;
inline constexpr tFarbe clBlue = 0xFF0000;
inline constexpr tFarbe clFuchsia = 0xFF00FF;
inline constexpr tFarbe clAqua = 0xFFFF00;
inline constexpr tFarbe clLtGray = 0xD3D3D3;
inline constexpr tFarbe clDkGray = 0xA9A9A9;
inline constexpr tFarbe clWhite = 0xFFFFFF;
// "whatever the control would use by itself"
inline constexpr tFarbe clDefault = 0x20000000;
// "no colour": nothing is painted
inline constexpr tFarbe clNone = 0x1FFFFFFF;

// System colours, resolved by the backend.
inline constexpr tFarbe SystemfarbeBasis = static_cast<tFarbe>(0x80000000u);
inline constexpr tFarbe clScrollBar = SystemfarbeBasis | 0;
inline constexpr tFarbe clWindow = SystemfarbeBasis | 5;
inline constexpr tFarbe clWindowText = SystemfarbeBasis | 8;
inline constexpr tFarbe clHighlight = SystemfarbeBasis | 13;
inline constexpr tFarbe clHighlightText = SystemfarbeBasis | 14;
inline constexpr tFarbe clBtnFace = SystemfarbeBasis | 15;
inline constexpr tFarbe clBtnText = SystemfarbeBasis | 18;
inline constexpr tFarbe clInfoBk = SystemfarbeBasis | 24;
inline constexpr tFarbe clForm = SystemfarbeBasis | 33;

inline bool IstSystemfarbe(tFarbe f) {
    return (static_cast<std::uint32_t>(f) & 0x80000000u) != 0;
}

std::uint8_t RotAnteil(tFarbe f);
std::uint8_t GruenAnteil(tFarbe f);
std::uint8_t BlauAnteil(tFarbe f);
inline constexpr tFarbe FarbeAusAnteilen(std::uint8_t rot, std::uint8_t gruen, std::uint8_t blau) {
    return rot | (gruen << 8) | (blau << 16);
}

// Per channel (a + b) div 2; with b black this is half brightness.
tFarbe FarbenMischen(tFarbe a, tFarbe b);
// Per channel a - round((a - b) * t), t clamped to 0..1, halves to even.
tFarbe FarbeUeberblenden(tFarbe a, tFarbe b, double t);
// Red and blue bytes exchanged.
tFarbe FarbkanaeleTauschen(tFarbe f);

struct TColorName {
    std::string_view Name;
    tFarbe Wert;
};
inline constexpr TColorName Farbnamen[18] = {
    {"clBlack", clBlack},   {"clMaroon", clMaroon}, {"clGreen", clGreen},     {"clOlive", clOlive},
    {"clNavy", clNavy},     {"clPurple", clPurple}, {"clTeal", clTeal},       {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed},       {"clLime", clLime},       {"clYellow", clYellow},
    {"clBlue", clBlue},     {"clFuchsia", clFuchsia}, {"clAqua", clAqua},     {"clLtGray", clLtGray},
    {"clDkGray", clDkGray}, {"clWhite", clWhite}};

// The table name, "clDefault", or the decimal text of the colour with red and blue exchanged.
std::string FarbnameErmitteln(tFarbe f);
// The table colour named (ignoring case), a decimal number with red and blue exchanged
// back, or clDefault.
tFarbe FarbwertErmitteln(std::string_view text);

}  // namespace km
