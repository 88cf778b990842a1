// The VAT code of a booking for {UVN}: "UVA" for bookings on accounts that the export
// keys itself, "UV0" for bookings without VAT, else the direction letter (V input VAT,
// U output VAT), "1" before it outside the EU, and the rate in percent.
#pragma once

#include <string>

namespace km {

struct DirGlied;

std::string UstKennungText(const DirGlied& buchung);

}  // namespace km
