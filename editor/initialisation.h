// Starting values of the editor library's units, for the programs and for every test.
#pragma once

namespace km {

void EditorbereichInitialisieren();

}  // namespace km
