// A window's compact mode: small, with a fixed single border and above all other
// windows; and back to its former height, minimum and sizeable border.
#pragma once

#include <cstdint>

#include "forms/controls.h"

namespace km {

struct tKompaktfenster {
    bool Aktiv = false;
    std::int32_t Hoehe = 0;     // the window's height before
    tPunkt Mindestgroesse{};    // its smallest size before
};

// Records the height and the minimum (only when not compact already, so a second
// request keeps the normal height) and gives the window the client height `hoehe`, a
// fixed single border and the stay-on-top style.
void KompaktSetzen(tFormular& f, tKompaktfenster& z, std::int32_t hoehe);
// The sizeable border, no stay-on-top, the recorded minimum and height. Nothing
// happens when the window is not compact.
void NormalSetzen(tFormular& f, tKompaktfenster& z);

}  // namespace km
