// The Qt side of design mode (forms/design_mode.h): an event filter over each element
// widget and all its inner widgets, a transparent overlay widget above a form's
// controls, and the cursor shapes. The backend makes one and installs it while it lives.
#pragma once

#include <memory>

#include "forms/design_mode.h"

namespace km {

std::unique_ptr<tEntwurfsschicht> QtEntwurfsschichtErzeugen();

}  // namespace km
