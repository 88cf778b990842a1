#pragma once

namespace km {

// Resets every unit of the processing library, in order.
void VerarbeitungsbereichInitialisieren();

}  // namespace km
