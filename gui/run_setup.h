// The run's year and period state as the main window sets it before a job. Kept in a
// unit of its own: the settings record and the run's period table have record types
// of the same name, so no unit may see both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace km {

struct tBenannterZeitraum {
    std::string Name;
    std::int32_t Von = 0;
    std::int32_t Bis = 0;
};

// The booking year from the two-digit year folder ("20" before 80, else "19").
void LaufjahrSetzen(const std::string& jahr);
// The user's named periods, copied whole into the run's table.
void LaufzeitraeumeSetzen(const std::vector<tBenannterZeitraum>& zeitraeume);
void KomplettdateiSetzen(bool an);

}  // namespace km
