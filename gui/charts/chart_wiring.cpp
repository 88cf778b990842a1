/*
 * Installs the chart hook that the engine reports to, gives it the main window's synchronised
 * call, and runs a 500 ms timer that keeps the chart menu item in step with the chart windows. The
 * timer counts down the shared counter MenueAuffrischen and updates the item on the tick that
 * finds it at 1. Disconnecting does nothing for a window other than the connected one.
 */
#include "gui/charts/chart_wiring.h"

#include <memory>

#include "base/text/code_pages.h"
#include "forms/services.h"
#include "gui/charts/chart_window.h"
#include "gui/main_window_hooks.h"

namespace km {

namespace {
std::unique_ptr<tAbbildungenGrafisch> Haken;
tVuvurTimer* Menuetakt = nullptr;
}  // namespace

void tHauptfenster::AbbildungsbefehlAusfuehren() { km::AbbildungsbefehlAusfuehren(); }

void AbbildungsmenueTakt(tMenuepunkt* punkt) {
    // A request of 2 is only lowered to 1 on the first tick and updates the item on the second, so
    // larger numbers delay the refresh.
    const std::int32_t n = Abbildungsstand.MenueAuffrischen.load();
    if (n == 0) return;
    Abbildungsstand.MenueAuffrischen = n - 1;
    if (n != 1 || !punkt) return;
    switch (AbbildungsmenueZustand()) {
        case 0:
            punkt->Aktiviert = false;
            break;
        case 1:
            punkt->Aktiviert = true;
            punkt->Beschriftung = "&Abbildungen anzeigen";
            break;
        default:
            punkt->Aktiviert = true;
            // The literal is split because the hex escape would otherwise take in the following e.
            punkt->Beschriftung = TextZuUtf8("&Abbildungen schlie\xDF" "en");
            break;
    }
    punkt->Geaendert();
}

void AbbildungenAnschliessen(tHauptfenster& fenster) {
    Haken = std::make_unique<tAbbildungenGrafisch>();
    // The job waits for the GUI thread; the call returns without running once the
    // program closes, so a run never hangs on a chart command.
    Haken->Uebergabe = [&fenster](const std::function<void()>& f) { return fenster.Synchron(f); };
    Abbildungszustand.Abbildungen = Haken.get();
    AbbildungsfensterBesitzer = &fenster;
    fenster.Haken.AbbildungenZeigen = [] { AbbildungenZeigen(AbbildungMinimiert()); };
    fenster.Schliessdienste.AbbildungenSchliessen = [] { AbbildungenSchliessen(); };
    Menuetakt = new tVuvurTimer(&fenster);
    Menuetakt->Name = "Abbildungstakt";
    Menuetakt->IntervallSetzen(500);
    Menuetakt->OnTimer = [&fenster](tVuvurTimer&) { AbbildungsmenueTakt(fenster.Menuepunkt("AbbildungenPunkt")); };
    Abbildungsstand.MenueAuffrischen = 1;
}

void AbbildungenTrennen(tHauptfenster& fenster) {
    if (AbbildungsfensterBesitzer != &fenster) return;
    AbbildungenSchliessen();
    // The engine's pointer is cleared before Haken frees the object behind it.
    Abbildungszustand.Abbildungen = nullptr;
    AbbildungsfensterBesitzer = nullptr;
    Menuetakt = nullptr;  // owned by the window
    Haken.reset();
}

}  // namespace km
