#include "editor/initialisation.h"

#include "editor/font_table.h"
#include "editor/markup_colours.h"
#include "editor/print_settings.h"

namespace km {

void EditorbereichInitialisieren() {
    ZusatzfarbenInitialisieren();
    SchriftdateiInitialisieren();
    DruckeinstellungenInitialisieren();
}

}  // namespace km
