// The dialog editor in the graphical program: the main window's dialog-editor menu
// entries and bus code 33 open it, the main window's close closes every one of them,
// and its services reach the bookkeeping editors through the window list.
#pragma once

namespace km {

class tHauptfenster;
class KMForm;

void DialogeditorAnbinden(tHauptfenster& hauptfenster);
void DialogeditorAbbinden();
// The surface of a dialog editor in test mode whose script button asked for its
// script (command code 152 with slot 0); null when none.
KMForm* DialogeditorTestformular();

}  // namespace km
