#include "gui/starter/chart_wiring.h"

#include <algorithm>

#include "base/files/program_log.h"
#include "base/text/code_pages.h"
#include "bookeditor/windows/editor_list.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "gui/bus.h"
#include "gui/editors/editor_connection.h"
#include "gui/main_window_hooks.h"
#include "gui/starter/chart_chooser.h"

namespace km {

std::string ProduktinfoText() {
    return "KALMOREN - Kaufm\xE4nnische Buchf\xFChrung, Version " + std::to_string(Versionsnummer / 1000) + "." +
           std::to_string(Versionsnummer / 10 % 100);
}

void KontenplanwahlZeigen(tHauptfenster& fenster) {
    if (!KontenplanwahlFenster) {
        tKontenplanwahlDienste d;
        d.Programmverzeichnis = fenster.Programmverzeichnis;
        d.JobLaeuft = [&fenster] { return fenster.JobLaeuft(); };
        d.Meldung = [&fenster](const std::string& t, std::int32_t art) { MeldungZeigen(&fenster, t, art); };
        d.Frage = [&fenster](const std::string& t) {
            // The chart editor takes the sample over while a run may be reading the chart.
            if (fenster.JobLaeuft()) {
                MeldungZeigen(&fenster, VerarbeitungLaeuftText, 2);
                return false;
            }
            return JaNeinFragen(&fenster, t);
        };
        d.KontenplanVorlageSetzen = [](const std::string& pfad) { Editorliste.Kontenplanvorlage = pfad; };
        d.KontenplanOeffnen = [&fenster](const std::string& name) {
            const std::int32_t programm = std::clamp(Einstellungsstand.AktuellesProgramm, 1, ProgrammAnzahl);
            if (fenster.Haken.AktiviereDatei) fenster.Haken.AktiviereDatei(name, 0, 1, programm, false);
            else HauptfensterAktiviereDatei(name, 0, 1, programm);
        };
        // The year's chart is often called KONTPLAN: a bare Kontplan.txt would be a new
        // file beside it that no run reads.
        d.Jahreskontenplan = [] { return KontenplanZumBearbeiten(dngemeinsam.NeueNotebookdaten.AktJahr); };
        // The sample's scripts and year files go into the year whose chart it replaces, through the
        // mapping every firm file takes.
        d.Buchungsjahr = [] { return dngemeinsam.NeueNotebookdaten.AktJahr; };
        d.Schreibname = [](const std::string& name) { return FirmendateiSchreibname(name); };
        d.Lesename = [](const std::string& name) {
            return FirmendateiVorhanden(name) ? FirmendateiLesename(name) : std::string();
        };
        d.Hilfe = [&fenster](std::int32_t thema) { fenster.HilfethemaZeigen(thema); };
        KontenplanwahlFenster = Erzeugen<tKontenplanwahl>(static_cast<tKomponente*>(&fenster), std::move(d));
    }
    KontenplanwahlFenster->Show();
    KontenplanwahlFenster->NachVorneHolen();
}

void ProduktinfoZeigen(tHauptfenster& fenster) {
    auto* box = Erzeugen<tInfofenster>(static_cast<tKomponente*>(&fenster),
                                  [&fenster](std::int32_t thema) { fenster.HilfethemaZeigen(thema); },
                                  [] { LogdateiSchreiben("Produktinfo gezeigt"); });
    box->BeschriftungSetzen("Produktinfo");
    box->InfoAnzeige->BeschriftungSetzen(TextZuUtf8(ProduktinfoText()));
    box->ZeigenModal();
    delete box;
}

void KontenplanwahlAnbinden(tHauptfenster& fenster) {
    fenster.Haken.Produktinfo = [&fenster] { ProduktinfoZeigen(fenster); };
}

// Code 140: the set-up of a new firm and the chart editor ask for the chooser.
void tHauptfenster::KontenplanWaehlen() { KontenplanwahlZeigen(*this); }

}  // namespace km
