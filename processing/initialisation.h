// The processing library's starting state.
#pragma once

namespace km {

// Calls the ...Initialisieren of every processing unit in order.
void VerarbeitungsbereichInitialisieren();

}  // namespace km
