// Starting values of the editor library's units (the colours all general editors
// share, the once-per-run check of the font file), for the programs and for every test.
#pragma once

namespace km {

void EditorbereichInitialisieren();

}  // namespace km
