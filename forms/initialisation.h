// Resets the window layer's state (language table, clipboard formats, help settings).
#pragma once

namespace km {

void FensterschichtInitialisieren();

}  // namespace km
