/*
 * Installs three lambdas in global function slots, through which the editor and the print job
 * reach the dialogs.
 */
#include "gui/print/print_wiring.h"

#include "bookeditor/editor/editor_links.h"
#include "bookeditor/print/print_dialog.h"
#include "dialogs/print/form_printing.h"
#include "dialogs/window/kmform.h"
#include "forms/controls.h"
#include "gui/processing_thread.h"

namespace km {

void DruckenAnschliessen() {
    EditorVerbindungen.Druckdialog = [](tKalmorenEditor& editor) {
        // The main form is read at each opening, not when the slot is filled.
        DruckdialogOeffnen(editor, static_cast<tKomponente*>(Anwendung.Hauptformular));
    };
    EditordruckFunktion = [](bool nurBlock, std::string& meldung) { return DruckdialogDrucken(nurBlock, meldung); };
    FormulardruckFunktion = [](std::int32_t platz, std::string& meldung) {
        // An unset registry counts as an empty slot; calling it would throw.
        KMForm* fenster = FormularImPlatz ? FormularImPlatz(platz) : nullptr;
        if (!fenster) {
            meldung = "Formulardialog Fehler 1";
            return false;
        }
        // The print job presets an error text and logs whatever remains on false, so a failed
        // print adds no line here.
        meldung.clear();
        return FormularDrucken(*fenster);
    };
}

}  // namespace km
