// Giving the input back after a modal window: the window manager activates a dialog's
// owner when the dialog closes, but the layer's dialogs may have no owner, and a modal
// window that closes while its owner's own activation is still pending leaves no window
// active at all. The layer remembers the last window the user worked in that was not
// modal and hands it the activation when a modal window has closed.
#pragma once

class QObject;

namespace km {

// Starts following the active window; the following ends with `kontext`.
void ArbeitsfensterVerfolgen(QObject* kontext);
// After a modal window has hidden: activates the modal window still open, if any, else
// the last window the user worked in (when it is still shown).
void NachModalemFenster();

}  // namespace km
