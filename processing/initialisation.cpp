#include "processing/initialisation.h"

#include "processing/sheets/sheet_helpers.h"
#include "processing/values/depreciation.h"

namespace km {

void VerarbeitungsbereichInitialisieren() {
    BlatthilfenInitialisieren();
    AbschreibungInitialisieren();
}

}  // namespace km
