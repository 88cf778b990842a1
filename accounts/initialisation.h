#pragma once

namespace km {

// The units of accounts/; runs after the base units.
void KontenbereichInitialisieren();

}  // namespace km
