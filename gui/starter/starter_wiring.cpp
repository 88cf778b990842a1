/*
 * Connects the template writers to the live program. StarterdateienAnbinden fills two hooks of the
 * main window; the one that creates a file builds a fresh tStarterumgebung for each request. Its
 * callbacks copy the global account tables into plain tStarterdaten, and do so inside
 * Kerndaten.LesenVersuchen. The lambdas hold the window by reference, so it must outlive them.
 */
#include "gui/starter/starter_wiring.h"

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/items/opening_balances.h"
#include "base/settings/firm_settings.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"
#include "gui/main_window_hooks.h"
#include "gui/starter/starter_files.h"

namespace km {

namespace {

// Must run inside LesenVersuchen, as both callers do, because it reads the global tables. Clearing
// first matters: for the item list it is called a second time on the same data, and the accounts
// would otherwise appear twice. Table positions start at 1.
void KontenLesen(tStarterdaten& d, bool mitGegenstaenden) {
    d.Konten.clear();
    for (std::int32_t i = 1; i <= Konten.Tabellenlaenge; ++i) {
        tStarterkonto k;
        k.Buchstabe = KontoBuchstabe(i);
        k.Nummer = KontoNummer(i);
        k.Erklaerung = KontoErklaerung(i);
        const char seite = ErwarteteKontoseite(i);
        k.Seite = seite == 0 ? ' ' : seite;
        k.Bestand = KontoInMenge(i, Menge::BESTANDSKONTEN);
        k.Umsatzsteuer = KontoInMenge(i, Menge::UMSATZSTEUERKONTEN);
        k.Liste = KontoInMenge(i, Menge::LISTENKONTEN);
        k.Fixliste = KontoInMenge(i, Menge::FIXLISTENKONTEN);
        k.Aufwand = KontoInMenge(i, Menge::AUFWANDSKONTEN);
        k.Ertrag = KontoInMenge(i, Menge::ERTRAGSKONTEN);
        if (mitGegenstaenden)
            for (const tGegenstandsdefinition& g : Gegenstandsdefinitionen(i)) k.Gegenstaende.push_back(g.Text);
        d.Konten.push_back(std::move(k));
    }
    // These replace the default widths of tStarterdaten with those of the settings.
    d.DMStellen = Daten.DMStellen;
    d.Gegenstandsstellen = Daten.Gegenstandsstellen;
}

}  // namespace

tStarterumgebung StarterumgebungBilden(tHauptfenster& fenster) {
    tStarterumgebung u;
    u.JobLaeuft = [&fenster] { return fenster.JobLaeuft(); };
    u.Meldung = [&fenster](const std::string& text, std::int32_t art) { MeldungZeigen(&fenster, text, art); };
    u.DatenLesen = [&fenster](tStarterdaten& d) {
        return fenster.Kerndaten.LesenVersuchen([&d] { KontenLesen(d, false); });
    };
    u.GegenstaendeLaden = [&fenster](tStarterdaten& d) {
        // Two things can fail separately: access to the tables and loading the item file. The
        // accounts are copied again only after the definitions are loaded, since they carry the
        // item texts, and success needs both.
        bool geladen = false;
        const bool gelesen = fenster.Kerndaten.LesenVersuchen([&] {
            geladen = GeglisteLesen();
            if (geladen) KontenLesen(d, true);
        });
        return gelesen && geladen;
    };
    // In the program directory the new file belongs to the user, beside the copies the
    // editors and the run read.
    u.Schreibname = [](const std::string& name) { return FirmendateiSchreibname(name); };
    return u;
}

void StarterdateienAnbinden(tHauptfenster& fenster) {
    // The environment lives only for this call.
    fenster.Haken.StarterdateiAnlegen = [&fenster](const std::string& name) {
        return StarterdateiAnlegen(StarterumgebungBilden(fenster), name);
    };
    // The item files are offered only for a chart with list accounts; while a job holds
    // the chart, the copy the last load published answers.
    fenster.Haken.ListenkontenVorhanden = [&fenster] {
        bool vorhanden = false;
        if (fenster.Kerndaten.LesenVersuchen([&vorhanden] { vorhanden = ListenkontenVorhanden(); })) return vorhanden;
        const auto s = fenster.Kerndaten.Schnappschuss();
        // With neither live tables nor a published copy the answer is unknown; true keeps the item
        // files on offer.
        if (!s) return true;
        for (const tKontoImSchnappschuss& k : s->Konten)
            if (k.Listenkonto) return true;
        return false;
    };
}

}  // namespace km
