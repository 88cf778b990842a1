#pragma once

namespace km {

// The units of processing/; runs after the units of accounts/.
void VerarbeitungsbereichInitialisieren();

}  // namespace km
