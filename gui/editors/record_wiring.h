// The main window's side of the booking-record dialog beyond codes 16 and 17: the
// positions viewer it asks for a designator (code 26) and the tab-order editing the
// settings book asks for (code 13).
#pragma once

namespace km {

class tHauptfenster;

void BuchungssatzdialogAnbinden(tHauptfenster& fenster);
void BuchungssatzdialogAbbinden();

}  // namespace km
