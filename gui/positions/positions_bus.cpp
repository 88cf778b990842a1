// The main window's side of the positions viewer: the bus codes 20, 23, 24 and 26 and
// what the viewer asks of the program.
#include <functional>

#include "accounts/positions/positions.h"
#include "base/files/program_log.h"
#include "gui/main_window_hooks.h"
#include "gui/positions/positions_data.h"
#include "gui/positions/positions_viewer.h"

namespace km {

namespace {

tPositionsfensterDienste Positionsdienste(tHauptfenster& f,
                                          std::function<bool(const std::string&, std::int32_t)> oeffnen) {
    tPositionsfensterDienste d;
    d.Befehl = [&f](std::int64_t code) { f.Posten(code, 0); };
    d.Hilfe = [&f](std::int32_t thema) { f.HilfethemaZeigen(thema); };
    d.DateiOeffnen = std::move(oeffnen);
    // The positions and their sums belong to a running job; the viewer reads them only
    // when no job holds them (no job, or the job waits on this thread, as after its load).
    d.Daten = [&f]() -> std::optional<tPositionsabbild> {
        std::optional<tPositionsabbild> daten;
        f.Kerndaten.LesenVersuchen([&daten] { daten = PositionsabbildErstellen(); });
        return daten;
    };
    d.Protokoll = [&f](const std::string& zeile) {
        if (f.Frontend) f.Frontend->ZeileZeigen(zeile, false);
    };
    return d;
}

bool KeinePositionen(tHauptfenster& f) {
    bool keine = false;
    // While a job holds the positions they are being read anew; the viewer opens without asking.
    f.Kerndaten.LesenVersuchen([&keine] { keine = !PositionenVorhanden(); });
    return keine;
}

}  // namespace

// The positions file opens as an editor of its own kind, at the declaration's line.
std::function<bool(const std::string&, std::int32_t)> tHauptfenster::Positionsdatei() {
    return [this](const std::string& name, std::int32_t zeile) { return DateiOeffnen(name, zeile, 8, false); };
}

void tHauptfenster::PositionsDialog() {
    PositionsfensterZeigen(this, Positionsdienste(*this, Positionsdatei()), KeinePositionen(*this));
}

void tHauptfenster::PositionsDialogLoeschen() {
    PositionsfensterLeeren();
}

void tHauptfenster::PositionsDialogAktualisieren() {
    PositionsfensterAktualisieren();
}

void tHauptfenster::Positionswahl() {
    PositionsfensterWaehlen(this, Positionsdienste(*this, Positionsdatei()));
}

}  // namespace km
