// The element clipboard and undo on a dialog window: the window's controls follow the
// document when elements are pasted or a snapshot is read in.
#pragma once

#include "dialogs/clipboard/element_clipboard.h"
#include "dialogs/window/kmform.h"

namespace km {

// Connects the removal and the showing of elements to the window; the beep stays the
// caller's (the dialog editor's).
void ElementfensterAnbinden(tElementfenster& f, KMForm& fenster);

}  // namespace km
