// The search dialog in the running program: codes 7 and 39 show it, its search goes to
// the main window's search job.
#pragma once

namespace km {

class tHauptfenster;

// Shows the search dialog for booking lines (skripte false) or scripts.
void SuchdialogZeigen(tHauptfenster& fenster, bool skripte);

}  // namespace km
