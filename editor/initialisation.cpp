#include "editor/initialisation.h"

#include "editor/print_settings.h"

namespace km {

void EditoreinheitenInitialisieren() {
    DruckeinstellungenInitialisieren();
}

}  // namespace km
