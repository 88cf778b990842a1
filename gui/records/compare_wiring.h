// The comparison of logged file versions in the running program: the menu
// "&Vergleichen" shows it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace km {

class tForm1;

// Runs the comparison program and waits for it; replaceable so that tests see the
// arguments instead of starting a program. The exit code, -1 when it did not start.
inline std::function<int(const std::vector<std::string>&)> VergleichsprogrammAusfuehren;

void VergleichsdialogZeigen(tForm1& fenster);
void VergleichsdialogAnbinden(tForm1& fenster);

}  // namespace km
