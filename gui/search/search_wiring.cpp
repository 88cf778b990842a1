/*
 * Connects the search dialog with the main window. The first request creates the dialog and gives
 * it services that read the main window's years, post its codes and keep the placement in the
 * settings. Later requests reuse the same dialog through Suchfenster, set its mode and bring it to
 * the front.
 */
#include "gui/search/search_wiring.h"

#include "gui/search/search_dialog.h"

#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "gui/main_window_hooks.h"
#include "gui/search/search_dialog.h"

namespace km {

void SuchdialogZeigen(tHauptfenster& fenster, bool skripte) {
    if (!Suchfenster) {
        tSuchdialogDienste d;
        d.ErstesJahr = [&fenster] { return fenster.Jahre.ErstesJahr; };
        d.LetztesJahr = [&fenster] { return fenster.Jahre.LetztesJahr; };
        d.AktJahr = [&fenster] { return fenster.Jahre.AktJahr; };
        d.JahrMarkiert = [&fenster](std::int32_t jahr) {
            // A year missing from the menu counts as not marked.
            for (const tJahrmenuepunkt& p : fenster.Jahre.Jahrmenue())
                if (p.Jahr == jahr) return p.Markiert;
            return false;
        };
        // Suchfenster is read when the message is shown; while this service is built, the dialog
        // does not exist yet.
        d.Meldung = [](const std::string& t, std::int32_t art) { MeldungZeigen(Suchfenster, t, art); };
        // The job takes the options as they are when the code arrives.
        d.Posten = [&fenster](std::int64_t code, std::int64_t argument) {
            // The options must be copied before the code is posted, or the receiver could find
            // those of the previous search.
            if (Suchfenster) fenster.Suchauftrag = SuchauftragAusDialog(*Suchfenster);
            fenster.Posten(code, argument);
        };
        d.Hilfe = [&fenster](std::int32_t thema) { fenster.HilfethemaZeigen(thema); };
        d.PlatzSetzen = [](tFormular& f) {
            FormPosSetzen(&f, true, dngemeinsam.NeueNotebookdaten.Formpos[SuchdialogFormpos]);
        };
        d.PlatzSichern = [](tFormular& f) {
            FormPosSichern(&f, dngemeinsam.NeueNotebookdaten.Formpos[SuchdialogFormpos]);
        };
        d.UnterHauptfenster = [](tFormular& f) { UnterHauptfensterVerschieben(f); };
        d.Geschlossen = [&fenster] { fenster.FensterlisteNeu = true; };
        d.Funktionstaste = [](tTastencode code) { return FunktionstasteAuswerten(code); };
        Suchfenster = Erzeugen<tSuchdialog>(static_cast<tKomponente*>(&fenster), std::move(d));
        // The window list is marked as outdated here and again on closing.
        fenster.FensterlisteNeu = true;
    }
    // The mode comes before Show, which already depends on it.
    Suchfenster->ModusSetzen(skripte);
    Suchfenster->Show();
    Suchfenster->NachVorneHolen();
}

// 7 (F3 and the menu): booking lines of the chosen years.
void tHauptfenster::BuchungssatzSuchenDialog() { SuchdialogZeigen(*this, false); }

// 39: the scripts of the current program.
void tHauptfenster::SkriptSuchenDialog() { SuchdialogZeigen(*this, true); }

}  // namespace km
