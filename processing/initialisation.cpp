#include "processing/initialisation.h"

#include "processing/sheets/account_sheets.h"
#include "processing/sheets/sheet_helpers.h"

namespace km {

void VerarbeitungsbereichInitialisieren() {
    BlatthilfenInitialisieren();
    KontoblaetterInitialisieren();
}

}  // namespace km
