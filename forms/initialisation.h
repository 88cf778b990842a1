// The window layer's units, reset through one list (language table, clipboard formats,
// help settings). Programs with windows and the layer's tests call it after the core's
// BasisInitialisieren.
#pragma once

namespace km {

void FensterschichtInitialisieren();

}  // namespace km
