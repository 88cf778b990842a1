// The run's year and period state as the main window sets it before a job.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accounts/year/periods.h"

namespace km {

// The booking year from the two-digit year folder ("20" before 80, else "19").
void LaufjahrSetzen(const std::string& jahr);
// The user's named periods, copied whole into the run's table.
void LaufzeitraeumeSetzen(const ZeitraumArray& zeitraeume);
void KomplettdateiSetzen(bool an);

}  // namespace km
