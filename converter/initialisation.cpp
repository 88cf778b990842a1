/*
 * Puts the converter's units into their starting state by calling one reset function after
 * another, in a fixed order. The run state comes first, then the command-line switches, settings,
 * project file and names, then source reading and output, and after that the reverse readers,
 * upload, tables, links and pages. It passes no values between the calls and checks no result, so
 * a unit that builds on another one has only its place in the list to rely on.
 */
#include "converter/initialisation.h"

#include "converter/reverse/ipf_reader.h"
#include "converter/reverse/rtf_reader.h"
#include "converter/run/auto_links.h"
#include "converter/run/contents_files.h"
#include "converter/run/help_projects.h"
#include "converter/run/help_tables.h"
#include "converter/run/link_table.h"
#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/run/tables.h"
#include "converter/run/winhelp_topics.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/settings/project_file.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/upload/upload_script.h"
#include "converter/writers/characters.h"
#include "converter/writers/contents_tree.h"
#include "converter/writers/fonts.h"
#include "converter/writers/graphics_files.h"
#include "converter/writers/index_page.h"
#include "converter/writers/info_page.h"
#include "converter/writers/html_pages.h"
#include "converter/writers/pictures.h"

namespace km {

// To add a unit, put its reset below the resets whose state it reads.
void KonverterbereichInitialisieren() {
    KonverterLaufInitialisieren();
    // The lower-case table first: the settings' word characters and names use it.
    KonverterSchalterInitialisieren();
    KonverterEinstellungenInitialisieren();
    ProjektdateiInitialisieren();
    KonverterNamenInitialisieren();
    QuelleInitialisieren();
    ScannerInitialisieren();
    KonverterAusgabeInitialisieren();
    SchriftenInitialisieren();
    ButtonsInitialisieren();
    GrafikenInitialisieren();
    LaufzustandInitialisieren();
    // The RTF reset keeps the output name Quellname and lays down the bottom group level, whereas
    // the IPF reset clears its whole state. Both readers reset themselves again when a conversion
    // starts.
    RtfRueckInitialisieren();
    IpfRueckInitialisieren();
    UploadInitialisieren();
    HilfetabellenInitialisieren();
    TabellenInitialisieren();
    VerweistabelleInitialisieren();
    LinkfilterInitialisieren();
    StichwortverzeichnisInitialisieren();
    JsBaumInitialisieren();
    ProjektinfoInitialisieren();
    HtmlSeitenInitialisieren();
    FussnotenInitialisieren();
    InhalteInitialisieren();
    HilfeprojektInitialisieren();
}

}  // namespace km
