#include "processing/initialisation.h"

#include "processing/chart_hook.h"
#include "processing/export/rozedar.h"
#include "processing/run/run_driver.h"
#include "processing/script/commands_output.h"
#include "processing/script/commands_programs.h"
#include "processing/script/commands_values.h"
#include "processing/script/repeats.h"
#include "processing/script/script_engine.h"
#include "processing/script/script_lines.h"
#include "processing/script/script_messages.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/sheet_helpers.h"
#include "processing/templates/output_line.h"
#include "processing/values/depreciation.h"

namespace km {

void VerarbeitungsbereichInitialisieren() {
    SkriptzeilenInitialisieren();
    SkriptmeldungenInitialisieren();
    SkriptmaschineInitialisieren();
    // After the engine: installs the repeats of template lines into it.
    WiederholungenInitialisieren();
    WertbefehleInitialisieren();
    AusgabebefehleInitialisieren();
    ProgrammbefehleInitialisieren();
    VerarbeitungInitialisieren();
    AbbildungenInitialisieren();
    BlatthilfenInitialisieren();
    KontoblaetterInitialisieren();
    // After the periods of accounts/: installs the computation of the two reserved periods.
    RozedarInitialisieren();
    AbschreibungInitialisieren();
    AusgabezeilenInitialisieren();
}

}  // namespace km
