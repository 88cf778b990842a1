// The dot commands of the writing pass: a line starting with '.' is cut into a
// two-letter command and its argument and executed for the target.
#pragma once

#include <string>

namespace km {

// Executes the dot line collected by the main loop (without its dot); false ends the run.
bool PunktbefehlAusfuehren(const std::string& befehl);
// Argument character n (from 1); 0 when the line is too short.
char PunktbefehlArgument(std::size_t n);

}  // namespace km
