// The main window's side of the account chooser: bus codes 8, 15, 131, the refresh of
// code 151 and of the end of a run, and the services the chooser asks for.
#include "bookeditor/windows/editor_list.h"
#include "dialogs/core_access.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/user_data.h"
#include "gui/chooser/account_chooser.h"
#include "gui/editors/editor_connection.h"
#include "gui/main_window_hooks.h"

namespace km {

namespace {

// Creates the chooser on first use with the main window as its argument and keeps it in
// Kontenwahlfenster. Later calls return the same window with the fields it last had, so both
// callers set Wahlmuster anew before showing it.
tKontenauswahl* Fenster(tHauptfenster& f) {
    if (!f.Kontenwahlfenster) f.Kontenwahlfenster = Erzeugen<tKontenauswahl>(&f);
    return f.Kontenwahlfenster;
}

}  // namespace

// The services hold lambdas that capture this main window, so they must be disconnected with `an`
// false before the window goes.
void tHauptfenster::KontenwahlAnbinden(bool an) {
    if (!an) {
        Kontenwahldienste = {};
        KerndatenZugriff = nullptr;
        KontenwahlAktualisieren = nullptr;
        return;
    }
    KerndatenZugriff = [this](const std::function<void()>& leser) { return Kerndaten.LesenVersuchen(leser); };
    Kontenwahldienste.KontoZeigen = [](std::int32_t konto) { km::KontoInAusgabedateiZeigen(konto); };
    Kontenwahldienste.KontenplanOeffnen = [](const std::string& datei, std::int32_t zeile) {
        HauptfensterAktiviereDatei(datei, zeile, 1, 0);
    };
    Kontenwahldienste.HilfeZeigen = [this](std::int32_t thema) { HilfethemaZeigen(thema); };
    Kontenwahldienste.Posten = [this](std::int32_t code) { Posten(code, 0); };
    Kontenwahldienste.Schnappschuss = [this]() -> std::shared_ptr<const tKontenwahlDaten> {
        const auto s = Kerndaten.Schnappschuss();
        // Before the first job has published, there is no snapshot and the chooser receives null.
        return s ? KontenwahlDatenAusSchnappschuss(*s) : nullptr;
    };
    Kontenwahldienste.UnterHauptfenster = [](tFormular& f) { UnterHauptfensterVerschieben(f); };
    Kontenwahldienste.FensterlisteNeu = [this] { FensterlisteNeu = true; };
    KontenwahlAktualisieren = [this] {
        if (!Kontenwahlfenster || !Kontenwahlfenster->Sichtbar()) return;
        // The flag is taken and cleared only when the chooser is visible. While it is hidden the
        // early return leaves KontenplanGeaendert set, so a chart change is still passed on at the
        // first refresh after the window is shown.
        const bool geaendert = KontenplanGeaendert;
        KontenplanGeaendert = false;
        Kontenwahlfenster->Aktualisieren(geaendert);
    };
}

void tHauptfenster::KontosuchenDialog() {
    tKontenauswahl* f = Fenster(*this);
    f->Wahlmuster.clear();
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->Show();
    f->NachVorneHolen();
}

void tHauptfenster::Kontenwahl() {
    tKontenauswahl* f = Fenster(*this);
    // The window may still be open from KontosuchenDialog, which shows it without waiting; it is
    // closed before the same window is shown modally.
    if (f->Sichtbar()) f->Schliessen();
    f->Wahlmuster = km::Kontenwahl.KontenwahlMuster.substr(0, 255);
    f->WahlStartkonto = km::Kontenwahl.KontenwahlStartkonto;
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->ZeigenModal();
    // Look-up use again for the next showing without a pattern.
    f->Wahlmuster.clear();
}

void tHauptfenster::KontenwahlIndexWaehlen() {
    if (Kontenwahlfenster) Kontenwahlfenster->ZeileWaehlen();
}

void tHauptfenster::KontenwahlNachLauf() {
    if (Kontenwahlfenster) Kontenwahlfenster->NachLaufAktualisieren();
}

}  // namespace km
