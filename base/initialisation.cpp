/*
 * Resets the units of the base library one after another. The order of the calls is the contract:
 * a unit whose starting values need another unit must come after it.
 */
#include "base/initialisation.h"

#include "base/files/atomic_file.h"
#include "base/files/converter_handover.h"
#include "base/files/html_rtf.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/files/processing_log.h"
#include "base/files/program_log.h"
#include "base/files/programs.h"
#include "base/frontend.h"
#include "base/logic/conditions.h"
#include "base/logic/formula.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/date_codes.h"
#include "base/text/label_abbreviation.h"
#include "base/text/text_basics.h"

namespace km {

void BasiseinheitenInitialisieren() {
    // Tables and values first: the file units below read code pages and settings.
    CodeseitenInitialisieren();
    BedingungenInitialisieren();
    DatumscodesInitialisieren();
    FirmeneinstellungenInitialisieren();
    FormelnInitialisieren();
    // Withdraws a cancel request left from before, which would otherwise still be seen by the next
    // processing; the Bildschirm pointer is not touched.
    FrontendInitialisieren();
    AbkuerzungInitialisieren();
    LongsetsInitialisieren();
    ProgrammlogInitialisieren();
    TextbasisInitialisieren();
    // The file units start here, so a new unit that reads code pages or settings belongs below
    // this point.
    AtomareDateienInitialisieren();
    AusgabeInitialisieren();
    EingabeInitialisieren();
    HtmlRtfInitialisieren();
    KonverterUebergabeInitialisieren();
    ProgrammeInitialisieren();
    ProtokollInitialisieren();
}

}  // namespace km
