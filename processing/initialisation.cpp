#include "processing/initialisation.h"

#include "processing/sheets/sheet_helpers.h"

namespace km {

void VerarbeitungsbereichInitialisieren() {
    BlatthilfenInitialisieren();
}

}  // namespace km
