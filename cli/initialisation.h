// The whole core's starting state, for the programs and for every test.
#pragma once

namespace km {

// Calls each core library's list in dependency order: base, accounts, processing, converter.
void BasisInitialisieren();

}  // namespace km
