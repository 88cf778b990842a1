// Connects the chart windows to the main window: the chart hook the engine reports to,
// code 101, the "&Abbildungen" menu item with its timer refresh, and the close.
#pragma once

#include <string>

namespace km {

class tHauptfenster;
class tMenuepunkt;

void AbbildungenAnschliessen(tHauptfenster& fenster);
void AbbildungenTrennen(tHauptfenster& fenster);

// One tick of the chart menu refresh: a non-zero request counts down; on the tick at which
// it is 1 the item is updated (disabled without windows, else its caption says what a click does).
void AbbildungsmenueTakt(tMenuepunkt* punkt);

}  // namespace km
