#include "editor/initialisation.h"

#include "editor/font_table.h"
#include "editor/language_editor.h"
#include "editor/markup_colours.h"
#include "editor/print_settings.h"

namespace km {

void EditorbereichInitialisieren() {
    ZusatzfarbenInitialisieren();
    SchriftdateiInitialisieren();
    DruckeinstellungenInitialisieren();
    SprachebeneInitialisieren();
}

}  // namespace km
