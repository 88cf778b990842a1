#include "gui/editors/editor_connection.h"

#include "accounts/chart/account_tables.h"
#include "base/frontend.h"
#include "bookeditor/editor/account_snapshot.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/memory/editor_memory.h"
#include "bookeditor/record/booking_record_form.h"
#include "bookeditor/record/record_editor.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/core_access.h"
#include "dialogs/help/help_texts.h"
#include "dialogs/help/help_topic.h"
#include "dialogs/settings_record.h"
#include "gui/core_data.h"
#include "gui/main_window_hooks.h"
#include "gui/programs/program_switch.h"
#include "gui/settings/settings_wiring.h"
#include "gui/editors/record_wiring.h"

namespace km {

void EditorenAnbinden(tHauptfenster& fenster) {
    EditorlisteInitialisieren();
    tKalmorenEditor::DateiwacheAusEinstellungen = true;
    ListenfensterErzeugen = [&fenster](const tDateiauftrag& a) { return GelistetesEditorfensterErzeugen(&fenster, a); };
    tEditorlistenHauptfenster h;
    h.Posten = [&fenster](std::int64_t code, std::int64_t argument) { fenster.Posten(code, argument); };
    h.JobLaeuft = [&fenster] { return fenster.JobLaeuft(); };
    h.KontenplanGeaendert = [&fenster] { fenster.KontenplanGeaendert = true; };
    h.TaxonomiedateiMerken = [&fenster](const std::string& name) { fenster.TaxonomieEditordatei = name; };
    // An editor window came or went: a shown window list lists the windows anew.
    h.FensterlisteErneuern = [] {
        if (Fensterlistenfenster && Fensterlistenfenster->Sichtbar()) Fensterlistenfenster->FensterlisteAktualisieren();
    };
    EditorlistenHauptfenster = h;
    // What the editors ask of the list.
    EditorVerbindungen.DateiAktivieren = [](const std::string& name, std::int32_t zeile, std::int32_t typ,
                                            std::int32_t programm) -> tKalmorenEditor* {
        AktiviereDatei(name, zeile, static_cast<std::uint8_t>(typ), static_cast<std::uint8_t>(programm));
        auto* aktuell = dynamic_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor);
        return aktuell ? &aktuell->K : nullptr;
    };
    EditorVerbindungen.NachSpeichern = [](tKalmorenEditor& editor) {
        NachDemSichern(editor.DateinameLesen(), static_cast<std::uint8_t>(editor.Editortyp));
    };
    EditorVerbindungen.AlleNeuZeichnen = [] { EditorenNeuZeichnen(0); };
    // "Variablen ausführen": the period placeholders of the booking file, as for a file
    // made from the template
    EditorVerbindungen.VariablenAusfuehren = [](tKalmorenEditor& editor) {
        if (tListenEditor* e = EditorZuDateiSuchen(editor.DateinameLesen()))
            VorlagenzeitraumEinsetzen(*e, e->Dateiname());
    };
    EditorVerbindungen.EinstellungsbuchUebernehmen = [] { EinstellungsbuchUebernehmen(); };
    EditorVerbindungen.AktuellesJahr = [] {
        const std::string& j = dngemeinsam.NeueNotebookdaten.AktJahr;
        const bool zweiZiffern = j.size() == 2 && j[0] >= '0' && j[0] <= '9' && j[1] >= '0' && j[1] <= '9';
        return zweiZiffern ? VierstelligesJahr((j[0] - '0') * 10 + (j[1] - '0')) : 0;
    };
    // The editor's help, settings and chart commands, and the shared text that codes 33
    // (the dialog file) and 37 (the script to run) take after an editor posted them.
    EditorVerbindungen.Hilfethema = [](std::int32_t thema) {
        // "Inhalt" and "Index" ask for the start page.
        if (HilfethemaOeffnen) HilfethemaOeffnen(thema > 0 ? thema : 1);
    };
    EditorVerbindungen.Skripthilfe = [](const std::string& wort) {
        const std::int32_t thema = SkriptHilfethema(wort);
        if (thema > 0 && HilfethemaOeffnen) HilfethemaOeffnen(thema);
    };
    EditorVerbindungen.Einstellungsbuch = [&fenster](std::int32_t seite) { EinstellungsbuchZeigenIn(fenster, seite); };
    // "Schreibrecht abgeben" hands the file over to another user's editor: offered where
    // the settings book's multi-user switch is on.
    EditorVerbindungen.SchreibrechtAbgebenErlaubt = [] { return dngemeinsam.NeueNotebookdaten.EditorWorkgroups; };
    EditorVerbindungen.FreieKontobuchstaben = [&fenster] {
        std::string frei;
        if (KerndatenLesen([&] { frei = FreieKontobuchstaben(); })) return frei;
        // A job holds the chart: the letters of the copy it published once its load was complete.
        const auto s = fenster.Kerndaten.Schnappschuss();
        return s && s->Kontenabbild ? FreieKontobuchstaben(s->Kontenabbild->Buchstabenkonto) : frei;
    };
    EditorVerbindungen.Programmverzeichnis = [&fenster] {
        std::string v = fenster.Programmverzeichnis;
        if (!v.empty() && v.back() != '/') v += '/';
        return v;
    };
    EditorVerbindungen.GemeinsamerText = [&fenster](const std::string& text) {
        fenster.TaxonomieSkriptname = text;
        fenster.FormulardialogDatei = text;
    };
    tSchliessdienste& d = fenster.Schliessdienste;
    d.EditorenGeaendert = [] { return EditorenGeaendert(); };
    d.AlleEditorenSpeichern = [] { AlleEditorenSichern(); };
    // The windows closed by the program's end are reopened at the next start.
    d.AlleEditorenSchliessen = [](bool ohneFrage) { return AlleEditorenSchliessen(true, ohneFrage); };
    // The booking-record dialog opened from the editors (codes 16 and 17).
    BuchungssatzFormularAnbinden(&fenster);
    BuchungssatzdialogAnbinden(fenster);
}

void EditorenAbbinden() {
    tKalmorenEditor::DateiwacheAusEinstellungen = false;
    ListenfensterErzeugen = nullptr;
    EditorlistenHauptfenster = {};
    EditorVerbindungen.DateiAktivieren = nullptr;
    EditorVerbindungen.NachSpeichern = nullptr;
    EditorVerbindungen.AlleNeuZeichnen = nullptr;
    EditorVerbindungen.VariablenAusfuehren = nullptr;
    EditorVerbindungen.EinstellungsbuchUebernehmen = nullptr;
    EditorVerbindungen.AktuellesJahr = nullptr;
    EditorVerbindungen.Hilfethema = nullptr;
    EditorVerbindungen.Skripthilfe = nullptr;
    EditorVerbindungen.Einstellungsbuch = nullptr;
    EditorVerbindungen.SchreibrechtAbgebenErlaubt = nullptr;
    EditorVerbindungen.FreieKontobuchstaben = nullptr;
    EditorVerbindungen.Programmverzeichnis = nullptr;
    EditorVerbindungen.GemeinsamerText = nullptr;
    BuchungssatzFormularAbbinden();
    BuchungssatzdialogAbbinden();
    EditorlisteInitialisieren();
}

bool EditorenAngebunden() { return static_cast<bool>(ListenfensterErzeugen); }

bool HauptfensterAktiviereDatei(const std::string& name, std::int32_t zeile, std::uint8_t editortyp,
                                std::uint8_t programm, bool windowsCodepage, bool nurLesen) {
    if (!EditorenAngebunden() || name.empty()) return false;
    // A request that names no kind takes the kind the name stands for.
    if (editortyp == 0) editortyp = static_cast<std::uint8_t>(EdtypErmitteln(name));
    return AktiviereDatei(name, zeile, editortyp, programm, 1, windowsCodepage, nurLesen);
}

bool EingabedateienVorLaufSichern() {
    const std::vector<std::string> fehlgeschlagen = EingabedateienSichern();
    for (const std::string& name : fehlgeschlagen)
        Fehlerzeile("Die Datei " + name +
                    " konnte nicht gespeichert werden. Die Verarbeitung wird nicht gestartet, damit sie nicht den "
                    "alten Stand der Datei liest.");
    return fehlgeschlagen.empty();
}

std::optional<std::vector<std::string>> OffeneEditorzeilen(const std::string& name, bool& dosText) {
    tListenEditor* editor = EditorZuDateiSuchen(name);
    if (!editor) return std::nullopt;
    dosText = editor->DosText();
    return editor->Textzeilen();
}

}  // namespace km

namespace km {

// Codes 16 and 17 of the bus: the booking-record dialog's loop.
void tHauptfenster::BuchungsdialogSchleife() { BuchungsdialogSchleifeAnfang(); }
void tHauptfenster::BuchungsdialogGeschlossen() { BuchungssatzUebernehmen(); }

}  // namespace km
