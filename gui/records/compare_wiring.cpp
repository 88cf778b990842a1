#include "gui/records/compare_wiring.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

#include "accounts/chart/account_tables.h"
#include "base/beep.h"
#include "base/files/programs.h"
#include "base/text/code_pages.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "forms/threads.h"
#include "gui/editors/editor_connection.h"
#include "gui/main_window_hooks.h"
#include "gui/records/log_compare.h"

namespace km {

namespace {

// The threads that wait for comparison programs beside the GUI thread. A thread that has
// handed its end to the GUI thread is joined when the next one starts, the others at the
// program's end, when their wait is given up.
struct tVergleichsthreads {
    struct tEintrag {
        std::jthread Faden;
        std::atomic<bool> Fertig{false};
    };
    std::mutex Sperre;
    std::list<tEintrag> Eintraege;

    void Aufraeumen(std::list<tEintrag>& fertige) {
        std::lock_guard<std::mutex> l(Sperre);
        for (auto it = Eintraege.begin(); it != Eintraege.end();) {
            auto naechster = std::next(it);
            if (it->Fertig) fertige.splice(fertige.end(), Eintraege, it);
            it = naechster;
        }
    }
};

tVergleichsthreads& Vergleichsthreads() {
    static tVergleichsthreads t;
    return t;
}

// Starts the thread that runs the program and hands its end to the GUI thread.
void VergleichStarten(const std::vector<std::string>& argumente, std::function<void(bool)> fertig) {
    auto ausfuehren = VergleichsprogrammAusfuehren
                          ? VergleichsprogrammAusfuehren
                          : std::function<int(const std::vector<std::string>&, std::stop_token)>(
                                [](const std::vector<std::string>& a, std::stop_token halt) {
                                    return ProgrammMitArgumentenAusfuehrenUndWarten(a, std::move(halt));
                                });
    auto& t = Vergleichsthreads();
    {
        // joined here, outside the lock: each has ended or is about to
        std::list<tVergleichsthreads::tEintrag> fertige;
        t.Aufraeumen(fertige);
    }
    std::lock_guard<std::mutex> l(t.Sperre);
    auto& e = t.Eintraege.emplace_back();
    try {
        e.Faden = std::jthread([argumente, fertig, ausfuehren, &e](std::stop_token halt) {
            const bool gestartet = ausfuehren(argumente, halt) >= 0;
            // Not run once the program closes: the window it reports to goes with it.
            if (!halt.stop_requested()) SynchronAufrufen([&] { fertig(gestartet); });
            e.Fertig = true;
        });
    } catch (const std::system_error&) {
        t.Eintraege.pop_back();
        fertig(false);
    }
}

}  // namespace

void VergleicheBeenden() {
    ProgrammSchliessenMelden();
    auto& t = Vergleichsthreads();
    std::list<tVergleichsthreads::tEintrag> alle;
    {
        std::lock_guard<std::mutex> l(t.Sperre);
        alle.splice(alle.end(), t.Eintraege);
    }
    for (auto& e : alle) e.Faden.request_stop();
    // leaving the list joins them
}

std::size_t WartendeVergleiche() {
    auto& t = Vergleichsthreads();
    std::lock_guard<std::mutex> l(t.Sperre);
    return static_cast<std::size_t>(
        std::count_if(t.Eintraege.begin(), t.Eintraege.end(), [](const auto& e) { return !e.Fertig; }));
}

void VergleichsdialogZeigen(tHauptfenster& fenster) {
    if (!Vergleichsfenster) {
        tVergleichsdienste d;
        d.AktJahr = [&fenster] { return fenster.Jahre.AktJahrText; };
        d.Arbeitsverzeichnis = [] {
            std::error_code f;
            return TextAusUtf8(std::filesystem::current_path(f).string());
        };
        d.Vergleichsprogramm = [] { return dngemeinsam.NeueNotebookdaten.Dateivergleichsprogramm; };
        d.Meldung = [](const std::string& t, std::int32_t art) { MeldungZeigen(Vergleichsfenster, t, art); };
        d.Hilfe = [&fenster](std::int32_t thema) { fenster.HilfethemaZeigen(thema); };
        d.Piepton = [] { Piepton(100, 50); };
        d.Oeffnen = [&fenster](const std::string& name) {
            const std::int32_t programm = std::clamp(Einstellungsstand.AktuellesProgramm, 1, ProgrammAnzahl);
            const std::uint8_t typ = EdtypErmitteln(name);
            if (fenster.Haken.AktiviereDatei) fenster.Haken.AktiviereDatei(name, 0, typ, programm, false);
            else HauptfensterAktiviereDatei(name, 0, typ, static_cast<std::uint8_t>(programm));
        };
        // The wait happens beside the GUI thread; the end is handed back to it.
        d.Starten = &VergleichStarten;
        d.Geschlossen = [&fenster] { fenster.FensterlisteNeu = true; };
        Vergleichsfenster = Erzeugen<tProtokollvergleich>(static_cast<tKomponente*>(&fenster), std::move(d));
    }
    Vergleichsfenster->JahrPruefen();
    Vergleichsfenster->Show();
    Vergleichsfenster->NachVorneHolen();
}

void VergleichsdialogAnbinden(tHauptfenster& fenster) {
    fenster.Haken.Vergleichsdialog = [&fenster] { VergleichsdialogZeigen(fenster); };
}

}  // namespace km
