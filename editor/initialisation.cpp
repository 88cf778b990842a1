#include "editor/initialisation.h"

#include "editor/general_editor.h"
#include "editor/print_settings.h"

namespace km {

void EditorbereichInitialisieren() {
    AllgemeinerEditorInitialisieren();
    DruckeinstellungenInitialisieren();
}

}  // namespace km
