#pragma once

namespace km {

// The units of processing/; runs after the accounts units.
void VerarbeitungsbereichInitialisieren();

}  // namespace km
