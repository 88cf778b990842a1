#include "editor/initialisation.h"

#include "editor/font_table.h"
#include "editor/markup_colours.h"

namespace km {

void EditorbereichInitialisieren() {
    ZusatzfarbenInitialisieren();
    SchriftdateiInitialisieren();
}

}  // namespace km
