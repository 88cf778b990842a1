#include "gui/editors/record_wiring.h"

#include "bookeditor/record/booking_record_form.h"
#include "dialogs/command_codes.h"
#include "gui/main_window_hooks.h"
#include "gui/positions/positions_viewer.h"

namespace km {

void BuchungssatzdialogAnbinden(tHauptfenster& fenster) {
    // The viewer runs modally while the dialog waits for the answer.
    BuchungssatzPositionswahl = [&fenster](const std::string& aktuell) {
        PositionswahlText = aktuell;
        PositionswahlErgebnis.clear();
        fenster.Senden(Botschaft::Positionswahl, 0);
        return PositionswahlErgebnis;
    };
}

void BuchungssatzdialogAbbinden() { BuchungssatzPositionswahl = nullptr; }

// Code 13 from the settings book: 1 edits the expert row, anything else the normal row.
void tHauptfenster::TabReihenfolgeBearbeiten(std::int32_t zeile) { km::TabReihenfolgeBearbeiten(this, zeile == 1); }

}  // namespace km
