// The comparison of logged file versions in the running program: the menu
// "&Vergleichen" shows it.
#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace km {

class tHauptfenster;

// Runs the comparison program and waits for it until it ends or `halt` is asked to
// stop; replaceable so that tests see the arguments instead of starting a program. The
// exit code, -1 when it did not start (or the wait was given up).
inline std::function<int(const std::vector<std::string>&, std::stop_token halt)> VergleichsprogrammAusfuehren;

void VergleichsdialogZeigen(tHauptfenster& fenster);
void VergleichsdialogAnbinden(tHauptfenster& fenster);
// At the program's end: announces the close (so that no thread waits on the GUI thread
// any more), stops waiting for the comparison programs still open and joins the
// threads that waited for them. Programs still open run on.
void VergleicheBeenden();
// Threads waiting for a comparison program now (tests).
std::size_t WartendeVergleiche();

}  // namespace km
