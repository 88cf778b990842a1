// The main window's side of the booking years: the hooks of the year list bound to the
// window, the settings and the run.
#include <filesystem>
#include <system_error>

#include "accounts/journal/journal.h"
#include "accounts/year/periods.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/text/code_pages.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "gui/main_window.h"
#include "gui/positions/positions_viewer.h"

namespace km {

void tForm1::JahreAnbinden() {
    tJahresdienste& d = Jahre.Dienste();
    d.Log = [](const std::string& t) { LogdateiSchreiben(t); };
    d.SperrenChecken = [this] {
        if (Schliessdienste.SperrenChecken) Schliessdienste.SperrenChecken();
    };
    // The run's tables belong to a running job; the next job takes the year anyway. The
    // booking files the last run read are the year's left: until a run of the new year
    // has read its own, the lock window lists the program's booking files of that year.
    d.Laufjahr = [this](const std::string& jj) {
        if (JobLaeuftFlag) return;
        if (jj != dngemeinsam.NeueNotebookdaten.AktJahr) Eingabe.GeleseneBuchungsdateien.clear();
        BuchungsjahrSetzen(jj);
    };
    d.AktJahrEinstellung = [](const std::string& t) { dngemeinsam.NeueNotebookdaten.AktJahr = t; };
    d.CaptionSetzen = [this] { CaptionSetzen(); };
    d.AneListenMerken = [this] {
        if (!JobLaeuftFlag) AneListenAltesJahrMerken();
    };
    d.Meldung = [this](const std::string& t, std::int32_t art) { MeldungZeigen(this, t, art); };
    d.Frage = [this](const std::string& t) { return JaNeinFragen(this, t); };
    d.JobLaeuft = [this] { return JobLaeuftFlag.load(); };
    d.NutzerdatenverzeichnisEinrichten = [] { return NutzerdatenverzeichnisEinrichten(); };
    d.HeutigesJahr = [] {
        Datumsstempel('.');
        return Zeitraeume.HeuteJahr;
    };
    // In the program directory the new year belongs to the user: it is made in the
    // user-data directory, which NeuesJahrAnlegen has settled before.
    d.VerzeichnisAnlegen = [](const std::string& name) {
        const std::string ort = FirmendateiSchreibname(name);
        if (ort.empty()) return false;
        std::error_code f;
        const std::filesystem::path p(TextZuUtf8(ort));
        std::filesystem::create_directory(p, f);
        return !f && std::filesystem::is_directory(p, f);
    };
    d.JahrBasisLiefern = [this] {
        const std::string jahr = dngemeinsam.NeueNotebookdaten.AktJahr;
        Ausgabe.AktJahrVerzeichnis = jahr;
        Frontend->AktJahrName = jahr;
        Frontend->JahrBasiscode();
    };
    d.MenuepunkteNeuAnlegen = [this] { MenuepunkteNeuAnlegen(); };
    d.PositionsviewerSchliessen = [] { PositionsfensterSchliessen(); };
    d.VerarbeitenStarten = [this](std::uint8_t modus) { VerarbeitenStarten(modus, 0); };
    // Without any year the start has failed: status 1, as for the other failed starts.
    d.Beenden = [this](int) {
        schliesst_ = true;
        if (SofortBeenden) SofortBeenden(StartfehlerStatus);
    };
}

void tForm1::JahreszahlenHolen() {
    // The years the user made in the user-data directory count as well.
    std::vector<std::string> namen;
    for (const tFirmeneintrag& e : FirmenverzeichnisLesen("")) namen.push_back(e.Name);
    Jahre.JahreszahlenHolen(namen, dngemeinsam.NeueNotebookdaten.AktJahr);
}

void tForm1::LetztesJahrAnmelden() {
    Jahre.AktJahrSetzen(Jahre.LetztesJahr, true);
    JahrmenueZeigen();
}

}  // namespace km
