// How scripts show dates and the time of day: two patterns in which letter groups
// stand for the parts of a date (JJJJ, JJ, MM, TT, J, M, T) or of a time (HH, MM,
// SS, CC, TTT, H, M); every other character is copied.
#pragma once

#include <string>

#include "accounts/year/periods.h"
#include "base/text/values.h"

namespace km {

struct tDatumsmuster {
    std::string Datumsmuster;   // at most 255 characters
    std::string Uhrzeitmuster;  // at most 255 characters
};

inline tDatumsmuster Datumsmusterstand;

void DatumsmusterInitialisieren();

// The date code in the date pattern; "TT.MM.JJ" (or "??.??.??" for 0) without one.
std::string DatumscodeNachMuster(tDatumscode code);
// The date part of the value in the date pattern; without one as "TT.MM.JJJJ".
std::string DatumNachMuster(const tZeitpunkt& zeitpunkt);
// The current time of day in the pattern; without one as "HH:MM".
std::string UhrzeitNachMuster(const std::string& muster);

}  // namespace km
