#include "gui/records/compare_wiring.h"

#include <algorithm>
#include <filesystem>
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
#include "gui/main_window.h"
#include "gui/records/log_compare.h"

namespace km {

void VergleichsdialogZeigen(tForm1& fenster) {
    if (!Form17) {
        tVergleichsdienste d;
        d.AktJahr = [&fenster] { return fenster.Jahre.AktJahrText; };
        d.Arbeitsverzeichnis = [] {
            std::error_code f;
            return TextAusUtf8(std::filesystem::current_path(f).string());
        };
        d.Vergleichsprogramm = [] { return dngemeinsam.NeueNotebookdaten.Dateivergleichsprogramm; };
        d.Meldung = [](const std::string& t, std::int32_t art) { MeldungZeigen(Form17, t, art); };
        d.Hilfe = [&fenster](std::int32_t thema) { fenster.HilfethemaZeigen(thema); };
        d.Piepton = [] { Piepton(100, 50); };
        d.Oeffnen = [&fenster](const std::string& name) {
            const std::int32_t programm = std::clamp(Einstellungsstand.AktuellesProgramm, 1, ProgrammAnzahl);
            const std::uint8_t typ = EdtypErmitteln(name);
            if (fenster.Haken.AktiviereDatei) fenster.Haken.AktiviereDatei(name, 0, typ, programm, false);
            else HauptfensterAktiviereDatei(name, 0, typ, static_cast<std::uint8_t>(programm));
        };
        d.Starten = [](const std::vector<std::string>& argumente, std::function<void(bool)> fertig) {
            auto ausfuehren = VergleichsprogrammAusfuehren ? VergleichsprogrammAusfuehren
                                                           : std::function<int(const std::vector<std::string>&)>(
                                                                 ProgrammMitArgumentenAusfuehrenUndWarten);
            try {
                // The wait happens beside the GUI thread; the end is handed back to it.
                std::thread([argumente, fertig, ausfuehren] {
                    const bool gestartet = ausfuehren(argumente) >= 0;
                    SynchronAufrufen([&] { fertig(gestartet); });
                }).detach();
            } catch (const std::system_error&) {
                fertig(false);
            }
        };
        d.Geschlossen = [&fenster] { fenster.FensterlisteNeu = true; };
        Form17 = Erzeugen<TForm17>(static_cast<tKomponente*>(&fenster), std::move(d));
    }
    Form17->JahrPruefen();
    Form17->Show();
    Form17->NachVorneHolen();
}

void VergleichsdialogAnbinden(tForm1& fenster) {
    fenster.Haken.Vergleichsdialog = [&fenster] { VergleichsdialogZeigen(fenster); };
}

}  // namespace km
