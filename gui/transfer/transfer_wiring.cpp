/*
 * Connects the transfer form to the main window and prints it through `synchron`, reading the
 * outcome only after that call has returned true.
 */
#include "gui/transfer/transfer_wiring.h"

#include "base/text/cp1252_literal.h"
#include "bookeditor/transfer/transfer_print.h"
#include "bookeditor/transfer/transfer_window.h"
#include "dialogs/clipboard/element_clipboard.h"
#include "gui/main_window_hooks.h"
#include "base/frontend.h"

namespace km {

void UeberweisungAnbinden(tHauptfenster& hauptfenster) {
    KomponentenformatRegistrieren();
    UeberweisungsformularAnbinden(&hauptfenster);
}

void UeberweisungAbbinden() { UeberweisungsformularAbbinden(); }

void UeberweisungsdruckAusfuehren(const std::function<bool(const std::function<void()>&)>& synchron,
                                  tBildschirmAllgemein& frontend) {
    bool gedruckt = false;
    // A false return from `synchron` ends the job without a line, so the red line means the print
    // itself reported failure. The recipient is written only after a successful print.
    if (!synchron([&gedruckt] {
            gedruckt = UeberweisungDrucken();
            if (gedruckt) Ueberweisungsdialog.EmpfaengerNachDruckSchreiben();
        }))
        return;
    if (!gedruckt) frontend.ZeileZeigen(std::string("Die Überweisung konnte nicht gedruckt werden"_cp), true);
}

}  // namespace km
