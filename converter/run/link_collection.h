// The collection pass: between the heading pass and the writing pass it reads the
// whole source once and enters every keyword, index expression, heading title and
// external link word into the keyword and link table.
#pragma once

namespace km {

// False when the run must stop (the result code is set).
bool VerweiseSammeln();
void IndexzeichenZuruecksetzen();
bool UrlVerweiseMoeglich();

}  // namespace km
