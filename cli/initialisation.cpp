/*
 * Puts the core's global state in place; the main program calls it before setting any values of
 * its own.
 */
#include "cli/initialisation.h"

#include "accounts/initialisation.h"
#include "base/initialisation.h"
#include "converter/initialisation.h"
#include "processing/initialisation.h"

namespace km {

void BasisInitialisieren() {
    BasiseinheitenInitialisieren();
    KontenbereichInitialisieren();
    VerarbeitungsbereichInitialisieren();
    KonverterbereichInitialisieren();
}

}  // namespace km
