// Hint texts for the chart of accounts: what each account marker means and what the
// accounts under a "***" header line belong to. The bookkeeping editor shows them when
// the mouse rests on a marker or a header line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace km {

// The 31 account markers of the chart by number (index 0 unused), as written in it.
extern const std::array<std::string_view, 32> Kontomarkierungen;

// The marker's name, ": " and its explanation; "" for a number outside 1-31.
std::string KontomarkierungHilfetext(std::int32_t marker);
// The hint of a header line's group code: 1-52 a predefined account set, 100 and above
// a header setting.
std::string KontengruppeHilfetext(std::int32_t code);

}  // namespace km
