// The front end of the benchmarks: booking year 2024, nothing shown.
#pragma once

#include <cstdint>
#include <string>

#include "base/frontend.h"

namespace km::bench {

class tStillerSchirm : public tBildschirmAllgemein {
  public:
    std::int32_t JahrBasiscode() override { return 124 * 500; }
    std::string JahrName() override { return "24"; }
};

inline tStillerSchirm& Schirm() {
    static tStillerSchirm s;
    return s;
}

}  // namespace km::bench
