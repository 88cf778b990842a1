#include "processing/initialisation.h"

#include "processing/chart_hook.h"
#include "processing/export/rozedar.h"
#include "processing/script/script_lines.h"
#include "processing/script/script_messages.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/sheet_helpers.h"

namespace km {

void VerarbeitungsbereichInitialisieren() {
    SkriptzeilenInitialisieren();
    SkriptmeldungenInitialisieren();
    AbbildungenInitialisieren();
    BlatthilfenInitialisieren();
    KontoblaetterInitialisieren();
    // After the periods of accounts/: installs the computation of the two reserved periods.
    RozedarInitialisieren();
}

}  // namespace km
