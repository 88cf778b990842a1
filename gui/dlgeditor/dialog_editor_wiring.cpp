/*
 * Fills the function hooks through which a dialog editor reaches the rest of the program, and the
 * main window hooks that lead back to the dialog editors. The services for open editors work by
 * file name: the name is looked up in the list at the moment of the call, so no editor pointer is
 * kept, and typing, renaming, reloading or closing does nothing when no editor has the file.
 * Unbinding puts an empty set of services in place of the filled one.
 */
#include "gui/dlgeditor/dialog_editor_wiring.h"

#include <algorithm>

#include "base/text/code_pages.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/print/form_printing.h"
#include "dialogs/settings_record.h"
#include "dialogs/window/element_behaviour.h"
#include "gui/dlgeditor/dialog_editor.h"
#include "gui/editors/editor_connection.h"
#include "gui/help/help_viewer.h"
#include "gui/main_window_hooks.h"
#include "gui/programs/if_window.h"

namespace km {

namespace {

// Null both when no editor has the file and when its entry is of another kind, since the cast of a
// null pointer gives null too. The result points into the list entry and lives only as long as
// that entry.
tGelisteterEditor* BuchhaltungseditorZu(const std::string& datei) {
    auto* eintrag = dynamic_cast<tListeneintragEditor*>(EditorZuDateiSuchen(datei));
    return eintrag ? &eintrag->K : nullptr;
}

}  // namespace

KMForm* DialogeditorTestformular() {
    // The script button of a surface in test mode: the last editor in test mode whose
    // surface names a script.
    const auto liste = Dialogeditoren();
    // Walked from the back, so of two matching editors the later one in the list wins.
    for (auto i = liste.rbegin(); i != liste.rend(); ++i)
        if ((*i)->Flaeche && !(*i)->Editiermodus && !(*i)->Flaeche->Skriptname.empty()) return (*i)->Flaeche;
    return nullptr;
}

void DialogeditorAnbinden(tHauptfenster& hauptfenster) {
    tHauptfenster* h = &hauptfenster;
    auto& d = Dialogeditordienste;
    d.DateiOeffnen = [](const std::string& name, std::int32_t zeile, std::uint8_t typ) {
        // Limited before the narrowing to eight bits: 0 becomes 1 and 300 becomes 20, where a bare
        // cast would turn 300 into 44.
        const auto programm = static_cast<std::uint8_t>(std::clamp(Einstellungsstand.AktuellesProgramm, 1, 20));
        return HauptfensterAktiviereDatei(name, zeile, typ, programm);
    };
    d.EditorOffen = [](const std::string& name) { return EditorZuDateiSuchen(name) != nullptr; };
    d.Eintippen = [](const std::string& name, const std::string& text) {
        if (tGelisteterEditor* k = BuchhaltungseditorZu(name)) k->TextEintippen(text);
    };
    d.EditorUmbenennen = [](const std::string& alt, const std::string& neu) {
        tGelisteterEditor* k = BuchhaltungseditorZu(alt);
        if (!k) return;
        // Read before saving, because the rename hook is given the old name as well as the new
        // one.
        const std::string vorher = k->DateinameLesen();
        // The list is keyed by the editor, so its entry shows the new name with it.
        if (k->SpeichernUnter(neu) && EditorVerbindungen.Umbenannt) EditorVerbindungen.Umbenannt(*k, vorher, neu);
        k->StatusAktualisieren(true);
    };
    d.EditorNeuLaden = [](const std::string& name) {
        if (tListenEditor* e = EditorZuDateiSuchen(name)) e->NeuLaden();
    };
    d.EditorSchliessen = [](const std::string& name) {
        if (tListenEditor* e = EditorZuDateiSuchen(name)) e->Schliessen();
    };
    d.SchablonenflaecheSetzen = [](const std::string& name, TFormEditor* flaeche) {
        tGelisteterEditor* k = BuchhaltungseditorZu(name);
        if (!k) return;
        std::vector<std::string> namen;
        // A null surface leaves the list empty, which takes the element names away from the editor
        // again.
        if (flaeche)
            for (const auto& e : flaeche->Dokument.Elemente) namen.push_back(e.Eig.Name);
        k->ElementnamenSetzen(std::move(namen));
        k->Ungueltig();
    };
    d.Hilfe = [](std::int32_t thema) { HilfethemaZeigen(thema); };
    // A test form prints like any form.
    d.FormularDrucken = [](TFormEditor& f) { FormularDrucken(f); };
    d.Flaechentitel = [](TFormEditor& f) {
        TitelMitDrucker(f);
        return TextAusUtf8(f.Beschriftung());
    };
    d.Diagnoseton = [](std::int32_t code) { PieptonMitCode(1000, 50, code); };
    d.FensterGeschlossen = [] { Fenstergeschlossen = true; };
    h->Haken.DialogeditorZeigen = [h](tMenuepunkt& punkt, std::uint8_t art, const std::string& datei) {
        // An editor already bound to this menu entry, compared by address, is brought to the front
        // instead of opening a second one.
        for (tDialogeditor* f : Dialogeditoren())
            if (f->Fenstereintrag == &punkt && f->Flaeche) {
                f->FensterzustandSetzen(tFensterzustand::wsNormal);
                f->NachVorneHolen();
                return;
            }
        DialogeditorErzeugen(h, art == 1, &punkt, datei);
    };
    h->Schliessdienste.DialogeditorenSchliessen = [] { return DialogeditorenSchliessen(); };
}

void DialogeditorAbbinden() { Dialogeditordienste = tDialogeditorDienste{}; }

}  // namespace km
