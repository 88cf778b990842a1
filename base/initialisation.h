// Each library resets its units through one explicit list, so what runs never depends on
// how a program is linked. BasisInitialisieren (cli/initialisation.h) calls the lists of
// all core libraries in order, for the programs and for every test.
#pragma once

namespace km {

// The units of base/, in the order their starting values depend on each other.
void BasiseinheitenInitialisieren();

}  // namespace km
