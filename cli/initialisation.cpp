#include "cli/initialisation.h"

#include "accounts/initialisation.h"
#include "base/initialisation.h"
#include "converter/initialisation.h"

namespace km {

void BasisInitialisieren() {
    BasiseinheitenInitialisieren();
    KontenbereichInitialisieren();
    KonverterbereichInitialisieren();
}

}  // namespace km
