// The colour dialog of the window layer: a modal choice of one colour, preset with the
// current one. Cancelling leaves the colour as it was.
#pragma once

#include <string>
#include <string_view>

#include "forms/colours.h"
#include "forms/controls.h"

namespace km {

class tFarbdialog : public tKomponente {
  public:
    explicit tFarbdialog(tKomponente* besitzer) : tKomponente(besitzer) {}
    tFarbe Color = clBlack;
    std::string Title;  // internal text
    // True when the user confirmed a colour; Color then holds it.
    bool Execute();
};

// The same without a component: true with the chosen colour in `farbe`.
bool FarbdialogZeigen(tFarbe& farbe, std::string_view titel);

}  // namespace km
