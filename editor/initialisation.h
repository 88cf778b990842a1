// The editor's program-wide units, reset through one list (the shared colour table,
// the font-file check). Programs with editors and the editor's tests call it after
// FensterschichtInitialisieren.
#pragma once

namespace km {

void EditorInitialisieren();

}  // namespace km
