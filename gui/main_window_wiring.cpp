// The main window's requests to the parts that sit beside it in this library: the
// processing programs, the years, the editors, the lock and help. Bound once at
// creation; a test may replace any entry afterwards.
#include <vector>

#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/windows/editor_list.h"
#include "base/text/code_pages.h"
#include "bookeditor/windows/editor_window.h"
#include "forms/help.h"
#include "gui/editors/editor_connection.h"
#include "gui/help/help_viewer.h"
#include "gui/lock/lock_window.h"
#include "gui/main_window.h"
#include "gui/programs/if_window.h"
#include "gui/programs/program_switch.h"

namespace km {

namespace {

// The bookkeeping editor inside a listed window, or null for another kind of entry.
tKalmorenEditor* KalmorenEditorVon(tEditorForm& fenster) {
    return dynamic_cast<tKalmorenEditor*>(fenster.Editor);
}

}  // namespace

void tKamorHauptfenster::JahrmenueZeigen() { JahrmenueSetzen(Jahre.Jahrmenue()); }

void tKamorHauptfenster::HakenAnschliessen() {
    Haken.ProgrammAktualisieren = [this](std::int32_t neu) {
        if (neu < 1 || neu > ProgrammAnzahl) return;
        ProgrammAktualisieren(static_cast<std::uint8_t>(Einstellungsstand.AktuellesProgramm),
                              static_cast<std::uint8_t>(neu), true);
    };
    Haken.IfbedAuslesenNachholen = [this] { IfbedAuslesenNachholen(); };
    Haken.IfbedingungsfensterStarten = [this] {
        tBedingungsfenster& fenster = IfbedingungsfensterHolen(*this);
        IfbedingungslisteFuellen(fenster, TextAusUtf8(WennFeld->Beschriftung()));
        fenster.Show();
    };
    Haken.SkriptdateiBedingungen = [] {
        std::vector<std::string> woerter;
        for (const std::string& w : Skriptbedingungen.Woerter)
            if (!w.empty()) woerter.push_back(w);
        return woerter;
    };
    Haken.AktiviereDatei = [](const std::string& name, std::int32_t zeile, std::uint8_t typ, std::int32_t programm,
                              bool option) {
        return HauptfensterAktiviereDatei(name, zeile, typ, static_cast<std::uint8_t>(programm), option);
    };
    Haken.EditorenDurchlaufen = [](const std::function<void(tEditorForm&)>& schritt) {
        // A step may close a window: walk a copy and look each editor up again.
        const auto eintraege = Editorliste.Dateiliste;
        for (const tDateilisteEintrag& e : eintraege) {
            auto* listeneditor = dynamic_cast<tListeneintragEditor*>(e.Editor);
            if (!listeneditor || !EditorZuDateiSuchen(listeneditor->Dateiname())) continue;
            if (tEditorForm* fenster = listeneditor->K.Wirtsfenster) schritt(*fenster);
        }
    };
    Haken.EditorVerhaltenAktualisieren = [](tEditorForm& fenster) {
        tKalmorenEditor* editor = KalmorenEditorVon(fenster);
        if (!editor) return;
        EditorschalterLaden();
        editor->VerhaltenAnwenden();
        editor->KeystrokeMapSetzen(Editorschalter.Tastenbelegung);
        EditorMenueNeuAufbauen(*editor);
    };
    Haken.EditorMenuesAktualisieren = [](tEditorForm& fenster) {
        if (tKalmorenEditor* editor = KalmorenEditorVon(fenster)) EditorMenueNeuAufbauen(*editor);
    };
    Haken.AktJahrSetzen = [this](std::int32_t jahr, bool mitMenue) {
        Jahre.AktJahrSetzen(jahr, mitMenue);
        JahrmenueZeigen();
    };
    // After "Nein" too: the year current before the question is checked again.
    Haken.NeuesJahrAnlegen = [this] {
        Jahre.NeuesJahrAnlegen();
        JahrmenueZeigen();
    };
    Haken.SperrdialogAufrufen = [] { SperrdialogAufrufen(); };
    Haken.Hilfeaufruf = [this](std::int32_t art) {
        // Contents and index open the help's start page (topic 1 when it has none); help
        // on help is topic 1, the page that says how the help pages are found.
        if (art == 2) HilfethemaZeigen(1);
        else if (!HilfeInhaltZeigen()) HilfethemaZeigen(1);
    };
    Programmdienste.IfbedingungenAuslesen = [this] { return IfbedingungenAuslesen(); };
    Programmdienste.MenueEingabe = [this] { MenueEingabe(); };
    // Every kind: the condition words colour scripts, booking files and charts alike.
    Programmdienste.EditorenZeilenzustandErneuern = [] { EditorenZeilenzustandErneuern(0); };
}

}  // namespace km
