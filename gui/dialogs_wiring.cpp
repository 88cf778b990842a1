#include "gui/dialogs_wiring.h"

#include "base/files/program_log.h"
#include "bookeditor/bookdialog/booking_dialogs.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/record/record_editor.h"
#include "dialogs/print/form_printing.h"
#include "dialogs/registry/dialog_registry.h"
#include "dialogs/window/element_behaviour.h"
#include "dialogs/window/kmform.h"
#include "forms/panels.h"
#include "forms/printer.h"
#include "gui/dlgeditor/dialog_editor_wiring.h"
#include "gui/main_window_hooks.h"
#include "gui/memo_frontend.h"
#include "gui/print/print_wiring.h"

namespace km {

void DialogeAnbinden(tHauptfenster& fenster) {
    DialogregisterInitialisieren();
    Dialogregister.Fensterfabrik = [&fenster] { return Erzeugen<KMForm>(&fenster); };
    Dialogregister.HauptfensterPosten = [&fenster](std::int32_t code, std::int32_t argument) {
        fenster.Posten(code, argument);
    };
    // The dialog windows' own commands (codes 32, 34, 106, 152) take the same way.
    DialogknopfHaken.HauptfensterPosten = Dialogregister.HauptfensterPosten;
    // Printing a form: from its print buttons, from a script's slot and from job 106;
    // the mandatory fields are checked first.
    DialogknopfHaken.FormularDrucken = [&fenster](KMForm& f) {
        DruckzielVergessen();
        FormularDrucken(f);
        // Printed without a job (a form a waiting run showed): the log still says where.
        if (const std::string meldung = GeschriebeneDateiMeldung(); !meldung.empty()) {
            fenster.Protokollmemo().Anhaengen(meldung);
            fenster.Protokollmemo().Anhaengen(" - ");
        }
    };
    DialogknopfHaken.DruckerEinrichten = [](KMForm& f) { DruckerSetupZeigen(f); };
    Dialogregister.FormularDrucken = [](KMForm& f, bool einrichten) {
        if (einrichten) DruckerSetupZeigen(f);
        FormularDrucken(f);
    };
    FormularImPlatz = [](std::int32_t platz) { return DialogImPlatz(1, platz); };
    FormularPflichtfelderPruefen = [](KMForm& f) { return PflichtfelderPruefen(f); };
    Dialogregister.AktuellesJahr = [] {
        return EditorVerbindungen.AktuellesJahr ? EditorVerbindungen.AktuellesJahr() : 0;
    };
    EditorVerbindungen.Skriptdialoge = [] { return Dialogregister.AktivierteBuchungsdialoge; };
    // The booking files' dialog menu: the firm's dialog files, and the one chosen opens
    // on the cursor line (none: the booking-record dialog).
    EditorVerbindungen.Buchungsdialogverzeichnis = [] { return std::string("Buchungsdialoge"); };
    EditorVerbindungen.BuchungsdialogStarten = [](tKalmorenEditor& editor, const std::string& dialog) {
        const TEditorPos pos = editor.CursorLesen();
        if (dialog.empty()) BuchungssatzDialogOeffnen(editor, pos.Zeile, pos.Spalte);
        else BuchungsdialogStarten(editor, BuchungsdialogIndex(editor, dialog));
    };
}

void DialogeAbbinden() {
    AlleDialogeFreigeben();
    EditorVerbindungen.Skriptdialoge = nullptr;
    EditorVerbindungen.Buchungsdialogverzeichnis = nullptr;
    EditorVerbindungen.BuchungsdialogStarten = nullptr;
    IndividuelleDialoge.clear();
    Dialogregister = tDialogregister{};
    DialogknopfHaken = tDialogknopfHaken{};
    FormularImPlatz = nullptr;
    FormularPflichtfelderPruefen = nullptr;
}

// Codes 28 and 31: a script shows a form, modally when its run waits for the close.
void tHauptfenster::FormularAnzeigen(std::int32_t platz, bool modal) { km::FormularAnzeigen(platz, modal); }

// Code 30: a form made for a script gets its entry in the forms menu.
void tHauptfenster::NeuesFormularInMenu(std::int32_t platz) {
    LogdateiSchreiben("NeuesFormularInMenu " + std::to_string(platz));
    if (const KMForm* f = DialogImPlatz(1, platz)) FormularInMenu(platz, f->Dokument.Titel, f->Dokument.Dateiname);
}

// Code 152: a form's script button runs the script with that form as the current form.
// Slot 0 is the dialog editor's test form, which that editor runs itself.
void tHauptfenster::FormularskriptAusfuehren(std::int32_t platz) {
    const KMForm* f = platz == 0 ? DialogeditorTestformular() : DialogImPlatz(1, platz);
    if (!f || f->Skriptname.empty()) return;
    if (Frontend) Frontend->AktuellesFormular = platz;
    EinSkriptAusfuehren(f->Skriptname);
}

}  // namespace km
