// One call resets all core state: every unit registers its "...Initialisieren" with a
// level (base 100, accounts 200, processing 300, converter 400, programs 500), and
// BasisInitialisieren runs them by level, then by name, so the order never depends
// on link order.
#pragma once

namespace km {

using tInitialisierer = void (*)();

struct InitialisiererAnmeldung {
    InitialisiererAnmeldung(int ebene, const char* name, tInitialisierer funktion);
};

void BasisInitialisieren();

}  // namespace km
