/*
 * Creates the settings window when it is first asked for, keeps it in the global
 * Einstellungsfenster and shows it again on later requests. The window gets its message boxes,
 * commands, bank accounts and help as callbacks into the main window. EinstellungsbuchAnbinden
 * hooks the book into the program's close and program switch. Those hooks look at the global when
 * they run, so they can be set before a book exists.
 */
#include "gui/settings/settings_wiring.h"

#include "base/files/program_log.h"
#include "base/frontend.h"
#include "base/text/text_basics.h"
#include "bookeditor/windows/editor_list.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"
#include "gui/main_window_hooks.h"
#include "gui/programs/program_switch.h"
#include "gui/settings/settings_window.h"
#include "gui/starter/chart_chooser.h"
#include "gui/starter/chart_wiring.h"

namespace km {

namespace {

// The bank page lists the balance-sheet accounts of the last run's chart whose list
// text names a giro account.
std::vector<std::pair<std::string, std::int32_t>> GirokontenAusSchnappschuss(tHauptfenster& fenster) {
    // Each entry pairs the list text with the account's index in the snapshot. An account "1200"
    // named "Girokonto" is listed as "1200 Girokonto", and "Postgirokonto" is found by the second
    // spelling. Without a snapshot the list is empty.
    std::vector<std::pair<std::string, std::int32_t>> r;
    const auto s = fenster.Kerndaten.Schnappschuss();
    if (!s) return r;
    // Starts at 1, so slot 0 of the snapshot's accounts is never offered.
    for (std::size_t i = 1; i < s->Konten.size(); ++i) {
        const tKontoImSchnappschuss& k = s->Konten[i];
        const std::string text = k.Kurzzeichen + " " + k.Name;
        if (k.Bestandskonto && (Enthaelt(text, "Giro") || Enthaelt(text, "giro")))
            r.emplace_back(text, static_cast<std::int32_t>(i));
    }
    return r;
}

}  // namespace

void EinstellungsbuchZeigenIn(tHauptfenster& fenster, std::int32_t seite) {
    if (Bildschirm)
        Bildschirm->ZeileZeigen(
            "Zeige Einstellungen " + NutzerdatenpfadBilden(Einstellungsstand.Einstellungsdateiname, false), false);
    // The callbacks below hold a reference to the main window, so it has to outlive the book. They
    // read Einstellungsfenster when called, not when made, which is why they can name a window
    // that is created further down.
    if (!Einstellungsfenster) {
        tEinstellungsbuchDienste d;
        d.Meldung = [](const std::string& t, std::int32_t art) { MeldungZeigen(Einstellungsfenster, t, art); };
        d.Frage = [](const std::string& t) { return JaNeinFragen(Einstellungsfenster, t); };
        d.Fehlerzeile = [](const std::string& t) {
            if (Bildschirm) Bildschirm->ZeileZeigen(t, true);
        };
        d.Posten = [&fenster](std::int64_t code, std::int64_t argument) {
            fenster.Posten(code, argument);
            // Code 35 comes as the book closes: open editors take its file-watch settings.
            if (code == 35) EditorenNeuZeichnen(0);
        };
        d.Girokonten = [&fenster] { return GirokontenAusSchnappschuss(fenster); };
        d.NameGeaendert = [&fenster] { fenster.CaptionSetzen(); };
        Einstellungsfenster = Erzeugen<tEinstellungsfenster>(static_cast<tKomponente*>(&fenster), std::move(d),
                                 [&fenster](std::int32_t thema) { fenster.HilfethemaZeigen(thema); });
        // "Edit" opens the page's template as a booking-record file of the page's program.
        Einstellungsfenster->Buch.Programmseite.VorlageOeffnen = [&fenster](const std::string& datei, std::uint8_t typ,
                                                              std::int32_t programm) {
            if (fenster.Haken.AktiviereDatei) fenster.Haken.AktiviereDatei(datei, 0, typ, programm, false);
        };
    }
    // A hidden book gets its page before Show, so it does not first appear on the page used last.
    // A book already on screen skips this and just turns to the page and comes to the front.
    if (!Einstellungsfenster->Buch.Gezeigt) {
        Einstellungsfenster->FensterzustandSetzen(tFensterzustand::wsNormal);
        Einstellungsfenster->Buch.Seite = seite;
        Einstellungsfenster->Show();
    }
    Einstellungsfenster->SeiteSetzen(seite);
    Einstellungsfenster->NachVorneHolen();
}

void EinstellungsbuchUebernehmen() {
    if (Einstellungsfenster) Einstellungsfenster->EinstellungenUebernehmen();
}

void EinstellungsbuchAnbinden(tHauptfenster& fenster) {
    // The program's close closes a shown book as its window's close button does (with
    // the question), and the chart chooser; whatever else was connected runs after them.
    auto vorher = fenster.Schliessdienste.DialogeSchliessen;
    // The earlier callback is captured as a copy, because this assignment replaces the member it
    // was stored in.
    fenster.Schliessdienste.DialogeSchliessen = [vorher] {
        if (Einstellungsfenster && Einstellungsfenster->Buch.Gezeigt) Einstellungsfenster->Schliessen();
        if (KontenplanwahlFenster && KontenplanwahlFenster->Sichtbar()) KontenplanwahlFenster->Schliessen();
        if (vorher) vorher();
    };
    Programmdienste.EinstellungsbuchProgrammWechseln = [](std::int32_t programm) {
        if (!Einstellungsfenster || !Einstellungsfenster->Buch.Gezeigt) return;
        // The order matters: what stands in the fields is read while the old program is still
        // current, then the page switches, then the fields are filled for the new program.
        // Switching first would store the old entries under the new program.
        Einstellungsfenster->FelderLesen();
        Einstellungsfenster->Buch.Programmseite.ProgrammWechseln(programm);
        Einstellungsfenster->FelderZeigen();
    };
}

}  // namespace km
