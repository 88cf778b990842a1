// The main window's side of the booking years: the hooks of the year list bound to the
// window, the settings and the run.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "accounts/journal/journal.h"
#include "accounts/year/periods.h"
#include "base/files/input_files.h"
#include "base/files/kept_versions.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "gui/main_window_hooks.h"
#include "gui/memo_frontend.h"
#include "gui/positions/positions_viewer.h"

namespace km {

namespace {

// A file that sets how a year runs, not what was booked in it: the chart, the scripts,
// the item catalogue, the positions.
bool Einrichtungsdatei(const std::string& gross) {
    const auto endet = [&](std::string_view e) {
        return gross.size() >= e.size() && gross.compare(gross.size() - e.size(), e.size(), e) == 0;
    };
    return gross.rfind("KONTPLAN", 0) == 0 || endet(".SKT") || endet(".SMA") || gross == "GEGLISTE.TXT" ||
           gross == "POSITION.TXT";
}

// A year made after `vorjahr` gets what it needs to run from it, so that it runs at once.
void JahrEinrichten(tBildschirmMemo& frontend, const std::string& vorjahr, const std::string& neu) {
    // The booking-file lists the programs name: the new year's start empty, as the old
    // year's name its months.
    std::vector<std::string> listen;
    for (std::int32_t p = 1; p <= ProgrammAnzahl; ++p)
        for (const std::string& b : Notebookdaten2.Programm[static_cast<std::size_t>(p)].Buchungsdatei)
            if (!b.empty() && b.find('/') == std::string::npos) listen.push_back(InGrossbuchstaben(b));
    std::string uebernommen;
    for (const tFirmeneintrag& e : FirmenverzeichnisLesen(vorjahr)) {
        if (e.Verzeichnis) continue;
        const std::string gross = InGrossbuchstaben(e.Name);
        const bool liste = std::find(listen.begin(), listen.end(), gross) != listen.end();
        if (!liste && !Einrichtungsdatei(gross)) continue;
        const std::string ziel = neu + "/" + e.Name;
        // What the user put there himself stays.
        if (FirmendateiVorhanden(ziel)) continue;
        std::string inhalt;
        if (liste) {
            inhalt = "// Buchungss\xE4tze " + std::to_string(JahrAusVerzeichnisname(neu)) +
                     ": die Buchungsdateien des Jahres hier einbinden, z. B. .FI 01.TXT\r\n";
        } else if (!Utf8DateiInSpeicherLaden(TextZuUtf8(FirmendateiLesename(vorjahr + "/" + e.Name)), inhalt)) {
            frontend.ZeileZeigen("Datei " + vorjahr + "/" + e.Name + " kann nicht gelesen werden!", true);
            continue;
        }
        const std::string schreibname = FirmendateiSchreibname(ziel);
        if (schreibname.empty() || !DateiGanzErsetzen(TextZuUtf8(schreibname), inhalt, true)) {
            frontend.ZeileZeigen("Datei " + ziel + " kann nicht geschrieben werden!", true);
            continue;
        }
        uebernommen += (uebernommen.empty() ? "" : ", ") + e.Name;
    }
    if (!uebernommen.empty())
        frontend.ZeileZeigen("F\xFCr " + neu + "/ aus " + vorjahr + "/ \xFC" "bernommen: " + uebernommen, false);
}

}  // namespace

void tHauptfenster::JahreAnbinden() {
    tJahresdienste& d = Jahre.Dienste();
    d.Log = [](const std::string& t) { LogdateiSchreiben(t); };
    d.SperrenChecken = [this] {
        if (Schliessdienste.SperrenChecken) Schliessdienste.SperrenChecken();
    };
    // The run's tables belong to a running job; the next job takes the year anyway. The
    // booking files the last run read are the year's left: until a run of the new year
    // has read its own, the lock window lists the program's booking files of that year.
    d.Laufjahr = [this](const std::string& jj) {
        if (JobLaeuft()) return;
        if (jj != dngemeinsam.NeueNotebookdaten.AktJahr) Eingabe.GeleseneBuchungsdateien.clear();
        BuchungsjahrSetzen(jj);
    };
    d.AktJahrEinstellung = [](const std::string& t) { dngemeinsam.NeueNotebookdaten.AktJahr = t; };
    d.CaptionSetzen = [this] { CaptionSetzen(); };
    d.AneListenMerken = [this] {
        if (!JobLaeuft()) AneListenAltesJahrMerken();
    };
    d.Meldung = [this](const std::string& t, std::int32_t art) { MeldungZeigen(this, t, art); };
    d.Frage = [this](const std::string& t) { return JaNeinFragen(this, t); };
    d.JobLaeuft = [this] { return JobLaeuft(); };
    d.NutzerdatenverzeichnisEinrichten = [] { return NutzerdatenverzeichnisEinrichten(); };
    d.HeutigesJahr = [] {
        Datumsstempel('.');
        return Zeitraeume.HeuteJahr;
    };
    // In the program directory the new year belongs to the user: it is made in the
    // user-data directory, which NeuesJahrAnlegen has settled before. A year made after
    // another gets what it needs to run from that one.
    d.VerzeichnisAnlegen = [this](const std::string& name) {
        const std::string ort = FirmendateiSchreibname(name);
        if (ort.empty()) return false;
        std::error_code f;
        const std::filesystem::path p(TextZuUtf8(ort));
        std::filesystem::create_directory(p, f);
        if (f || !std::filesystem::is_directory(p, f)) return false;
        const std::int32_t jahr = JahrAusVerzeichnisname(name);
        if (jahr != 0 && Jahre.EnthaeltJahr(jahr - 1) && Frontend)
            JahrEinrichten(*Frontend, JahrVerzeichnisname(jahr - 1), name);
        return true;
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

void tHauptfenster::JahreszahlenHolen() {
    // The years the user made in the user-data directory count as well.
    std::vector<std::string> namen;
    for (const tFirmeneintrag& e : FirmenverzeichnisLesen("")) namen.push_back(e.Name);
    Jahre.JahreszahlenHolen(namen, dngemeinsam.NeueNotebookdaten.AktJahr);
}

void tHauptfenster::LetztesJahrAnmelden() {
    Jahre.AktJahrSetzen(Jahre.LetztesJahr, true);
    JahrmenueZeigen();
}

}  // namespace km
