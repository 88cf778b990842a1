#include "gui/start.h"

#include "accounts/initialisation.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/initialisation.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "converter/initialisation.h"
#include "base/settings/ini_file.h"
#include "dialogs/settings_record.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/threads.h"
#include "gui/dialogs_wiring.h"
#include "gui/dlgeditor/dialog_editor_wiring.h"
#include "gui/editors/editor_connection.h"
#include "gui/help/help_viewer.h"
#include "gui/main_window.h"
#include "gui/records/compare_wiring.h"
#include "gui/settings/settings_wiring.h"
#include "gui/starter/chart_wiring.h"
#include "gui/starter/starter_wiring.h"
#include "gui/transfer/transfer_wiring.h"
#include "processing/initialisation.h"

namespace km {

tKamorHauptfenster* KamorStarten(const tKamorStart& start) {
    // The core reads the flag while it initialises, so it is set first.
    Eingabe.GrafischesProgramm = true;
    BasiseinheitenInitialisieren();
    KontenbereichInitialisieren();
    VerarbeitungsbereichInitialisieren();
    KonverterbereichInitialisieren();
    FensterschichtInitialisieren();
    EinstellungenInitialisieren();
    SynchronAufrufeZulassen();
    Eingabe.GrafischesProgramm = true;
    std::vector<std::string> alle{start.Programmpfad};
    alle.insert(alle.end(), start.Argumente.begin(), start.Argumente.end());
    Ausgabe.Programmparameter = start.Argumente;
    ProgrammlogEinrichten(alle, TextAusUtf8(start.Programmpfad));
    LogdateiSchreiben("Application.Create Ende");
    // message boxes, button kinds and the layer's dialogs speak German
    SpracheSetzen(tLanguage::tLngGerman);
    if (!LaufFunktion || !KonverterFunktion) LaufFunktionenZuruecksetzen();

    auto* fenster = new tKamorHauptfenster(nullptr, start.Argumente);
    fenster->Programmverzeichnis = NurVerzeichnis(TextAusUtf8(start.Programmpfad));
    if (!fenster->Programmverzeichnis.empty() && fenster->Programmverzeichnis.back() != '/')
        fenster->Programmverzeichnis += '/';
    // Help pages and help texts come from the same program directory.
    HilfeVorbereiten(fenster->Programmverzeichnis);
    fenster->ErzeugungAbschliessen();
    EditorenAnbinden(*fenster);
    DialogeAnbinden(*fenster);
    StarterdateienAnbinden(*fenster);
    KontenplanwahlAnbinden(*fenster);
    EinstellungsbuchAnbinden(*fenster);
    UeberweisungAnbinden(*fenster);
    VergleichsdialogAnbinden(*fenster);
    DialogeditorAnbinden(*fenster);
    Anwendung.Hauptformular = fenster;
    fenster->Show();
    return fenster;
}

void KamorBeenden(tKamorHauptfenster* fenster) {
    if (Anwendung.Hauptformular == fenster) Anwendung.Hauptformular = nullptr;
    DialogeAbbinden();
    EditorenAbbinden();
    UeberweisungAbbinden();
    DialogeditorAbbinden();
    delete fenster;
    // the close is announced by now: a thread that still waits for a comparison program
    // does not wait on the GUI thread
    VergleicheBeenden();
}

}  // namespace km
