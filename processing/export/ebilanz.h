// E-Bilanz: the chart's accounts mapped to positions of the tax authority's GAAP
// taxonomy. The mapping is held as user-defined account sets whose names are taxonomy
// positions; two template words write the mapping and the asset-schedule values as
// "de-gaap-ci:" lines for the filing tool.
#pragma once

#include <cstdint>
#include <string>

namespace km {

// Kind of a taxonomy set, from the (case-sensitive) prefix of its name.
enum class tezk : std::uint8_t { ezkNull, ezkAktiva, ezkPassiva, ezkEV, ezkBVV, ezkGUV };

tezk TaxonomieArtBestimmen(const std::string& name);

// One line per non-empty taxonomy set: the set name and its account numbers.
void KontentaxonomieSchreiben();
// Five value lines per non-empty fixed-asset set of the balance sheet.
void AnlagenspiegeltaxonomieSchreiben();

}  // namespace km
