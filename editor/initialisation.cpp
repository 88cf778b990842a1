/*
 * Runs the starting routines for extra colours, font file, print settings and language layer, one
 * after another in fixed order.
 */
#include "editor/initialisation.h"

#include "editor/general/font_table.h"
#include "editor/general/language_editor.h"
#include "editor/view/markup_colours.h"
#include "editor/printing/print_settings.h"

namespace km {

void EditorbereichInitialisieren() {
    ZusatzfarbenInitialisieren();
    SchriftdateiInitialisieren();
    DruckeinstellungenInitialisieren();
    SprachebeneInitialisieren();
}

}  // namespace km
