#include "forms/printer.h"

namespace km {

void DruckerInitialisieren() { Drucker = tDrucker{}; }

}  // namespace km
