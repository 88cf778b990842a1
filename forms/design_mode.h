// Design mode: while a dialog is being designed its element controls take no input
// of their own. The native side swallows the mouse, key, wheel, focus and
// context-menu events of such a control and of every inner part of it (so no list
// opens, no box gets ticked, no field takes the caret) and hands them to a receiver,
// the mouse in the control's client coordinates. An overlay above a window's controls
// shows the design marks (markers, outlines, the band), and the mouse cursor takes
// the shapes a design surface needs. Without a design layer installed every call here
// does nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "forms/colours.h"
#include "forms/geometry.h"
#include "forms/keys.h"

namespace km {

class tSteuerelement;
class tFormular;

enum class tCursorform : std::uint8_t { crArrow, crSizeAll, crDrag, crSizeWE, crSizeNS, crSizeNWSE, crSizeNESW };

// Receives the input of controls in design mode.
class tEntwurfsempfaenger {
  public:
    virtual ~tEntwurfsempfaenger() = default;
    virtual void EntwurfMausUnten(tSteuerelement& c, tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x,
                                  std::int32_t y) = 0;
    virtual void EntwurfMausBewegt(tSteuerelement& c, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) = 0;
    virtual void EntwurfMausOben(tSteuerelement& c, tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x,
                                 std::int32_t y) = 0;
    // A key pressed or a character typed while a control in design mode had the keyboard.
    virtual void EntwurfTaste(std::uint16_t taste, tUmschaltzustand umschalt) = 0;
    virtual void EntwurfZeichen(std::string_view utf8) = 0;
};

// One mark of the overlay, in the window's client pixels (top-down). Right and
// Bottom are exclusive.
enum class tMarkenart : std::uint8_t {
    Gefuellt,  // filled square (marker of the reference element)
    Umriss,    // one-pixel outline (marker of the other selected elements)
    Rahmen     // dotted outline of an element being dragged, or the band
};
struct tUeberlagerungsteil {
    tRechteck R;
    tFarbe Farbe = clBlack;
    tMarkenart Art = tMarkenart::Umriss;
    friend bool operator==(const tUeberlagerungsteil&, const tUeberlagerungsteil&) = default;
};

class tEntwurfsschicht {
  public:
    virtual ~tEntwurfsschicht() = default;
    // Puts the control (and its inner parts) into design mode with the receiver, or
    // back to normal input with null.
    virtual void EntwurfsmodusSetzen(tSteuerelement& c, tEntwurfsempfaenger* empfaenger) = 0;
    virtual void CursorSetzen(tSteuerelement& c, tCursorform form) = 0;
    // The marks shown above every control of the form's client area, replacing the
    // ones shown before; an empty list removes the overlay.
    virtual void UeberlagerungSetzen(tFormular& f, const std::vector<tUeberlagerungsteil>& teile) = 0;
};

// The installed design layer (the Qt backend installs one; tests a recording one).
inline tEntwurfsschicht* Entwurfsschicht = nullptr;

void EntwurfsmodusSetzen(tSteuerelement& c, tEntwurfsempfaenger* empfaenger);
void CursorSetzen(tSteuerelement& c, tCursorform form);
void UeberlagerungSetzen(tFormular& f, const std::vector<tUeberlagerungsteil>& teile);

}  // namespace km
