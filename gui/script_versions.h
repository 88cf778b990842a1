// The check of the shipped scripts a firm uses: the settings keep, for up to 15 of
// them, the time stamp of the program directory's copy. After a program update the
// firm's unchanged copies may be replaced by the new ones; changed copies are only
// reported.
#pragma once

#include <cstdint>
#include <string>

namespace km {

class tSteuerelement;
class tBildschirmAllgemein;

// The time stamp of a file as the table keeps it (seconds, 32-bit); 0 when missing.
std::int32_t Dateizeit(const std::string& utf8Name);

// The whole check (tick 8): records the program directory's scripts when the table was
// written by this version, compares after an update. `programmverzeichnis` ends with '/'.
void SMAvergleich(tSteuerelement* fenster, const std::string& programmverzeichnis);
void SMAdateienVeraendert(tSteuerelement* fenster, const std::string& programmverzeichnis);

}  // namespace km
