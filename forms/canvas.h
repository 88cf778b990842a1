// Fonts and the drawing surface of custom-drawn controls. Coordinates are client
// pixels from the top-left corner; texts are UTF-8 (as every text handed to the
// toolkit). Outside a paint event a canvas still works: the backend paints into the
// control's backing image and schedules the touched rectangle for repaint.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/colours.h"
#include "forms/geometry.h"

namespace km {

// A font description; the backend realises it. Name "default" is the desktop's face.
struct tSchrift {
    std::string Name = "default";  // UTF-8
    std::int32_t Groesse = 10;     // points
    bool Fett = false;
    bool Kursiv = false;
    bool Unterstrichen = false;
    bool Durchgestrichen = false;
    bool FesteBreite = false;  // hint for the backend: a fixed-pitch face is wanted
    tFarbe Farbe = clDefault;
    friend bool operator==(const tSchrift&, const tSchrift&) = default;
};

enum class tPinselstil : std::uint8_t { Voll, Leer };

class tCanvas {
  public:
    virtual ~tCanvas() = default;

    tSchrift Schrift;
    tFarbe Stiftfarbe = clBlack;
    std::int32_t Stiftbreite = 1;
    tFarbe Pinselfarbe = clWhite;
    tPinselstil Pinselstil = tPinselstil::Voll;
    tPunkt Stiftposition;

    // Fills with the brush colour.
    virtual void RechteckFuellen(const tRechteck& r) = 0;
    // Outline with the pen, inside with the brush unless the brush is empty.
    virtual void Rechteck(const tRechteck& r) = 0;
    // Line from the pen position to (x, y), which becomes the pen position.
    virtual void LinieZu(std::int32_t x, std::int32_t y) = 0;
    void BewegenZu(std::int32_t x, std::int32_t y) { Stiftposition = {x, y}; }
    // Text with its top-left corner at (x, y) in the font; the background is filled
    // with the brush unless the brush is empty.
    virtual void TextAusgeben(std::int32_t x, std::int32_t y, std::string_view utf8) = 0;
    // Every pixel of the rectangle becomes its inverse ("not destination"): drawing
    // the same rectangle twice restores the picture (the caret frame).
    virtual void RechteckInvertieren(const tRechteck& r) = 0;
    virtual std::int32_t TextBreite(std::string_view utf8) = 0;
    virtual std::int32_t TextHoehe(std::string_view utf8) = 0;
    // The area being repainted during a paint event; the whole client area otherwise.
    virtual tRechteck ClipRechteck() = 0;
    // A picture file (PNG or BMP, UTF-8 name) stretched into the rectangle. A surface
    // that cannot show pictures draws nothing.
    virtual void BildZeichnen(const tRechteck& /*ziel*/, std::string_view /*utf8Datei*/) {}
};

}  // namespace km
