// Opening a help topic from the windows that live below the main window's library (the
// bookkeeping editor's help key, the dialog editor's "Hilfe"): kamor's start points
// this at the main window's way of showing a topic. Unset, a topic request does
// nothing. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace km {

inline std::function<void(std::int32_t)> HilfethemaOeffnen;

}  // namespace km
