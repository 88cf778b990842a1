// The editor's units with process-wide state, reset through one list. Programs with
// editors and the editor's tests call it after the window layer's list.
#pragma once

namespace km {

void EditoreinheitenInitialisieren();

}  // namespace km
