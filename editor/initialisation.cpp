#include "editor/initialisation.h"

#include "editor/general_editor.h"

namespace km {

void EditorbereichInitialisieren() {
    AllgemeinerEditorInitialisieren();
}

}  // namespace km
