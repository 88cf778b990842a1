// The main window's menus, its period field, program chooser, if-condition field, the
// strip's diagnostics, the digit keys and the compact mode.
#include <algorithm>
#include <filesystem>

#include "accounts/chart/account_tables.h"
#include "accounts/chart/string_lists.h"
#include "dialogs/command_codes.h"
#include "dialogs/user_data.h"
#include "accounts/journal/journal_store.h"
#include "accounts/journal/journal_files.h"
#include "accounts/positions/positions.h"
#include "accounts/year/periods.h"
#include "base/files/program_log.h"
#include "base/logic/conditions.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "forms/backend.h"
#include "forms/control_helpers.h"
#include "forms/keys.h"
#include "forms/layout_fit.h"
#include "gui/main_window.h"
#include "gui/programs/if_window.h"
#include "gui/mainwin/period_field.h"

namespace km {

namespace {

// Returned by reference because the check boxes of ControlsVerbinden write through it (Hints,
// KeineGrafiken), while menu actions read the current year from it at the moment they need it.
tNeueNotebookdaten& NB() { return dngemeinsam.NeueNotebookdaten; }

// The file the run reads among `namen`: the year's before the firm's, each name in
// order, as the input reader searches, and in the program directory the user's copy
// before the shipped one. `vorgabe` when none exists yet. Asking only for the firm's
// name offered to create a new file beside the year's, which the run went on reading.
std::string EingabedateiZumBearbeiten(const std::string& jahr, std::initializer_list<const char*> namen,
                                      const std::string& vorgabe) {
    // For the year 2024 and the names KONTPLAN and Kontplan.txt the order tried is 2024/KONTPLAN,
    // 2024/Kontplan.txt, KONTPLAN, Kontplan.txt. With an empty year both rounds use the same empty
    // prefix, so the second repeats the first.
    for (const std::string& verzeichnis : {jahr.empty() ? std::string() : jahr + "/", std::string()})
        for (const char* name : namen)
            if (FirmendateiVorhanden(verzeichnis + name)) return DateinameSchreibweiseFinden(verzeichnis + name);
    // The callers here pass a default without a year prefix, so a file that exists in neither
    // place is afterwards opened or created under its bare name, not in the year's directory.
    return vorgabe;
}

// The item definitions the run reads: the bare name before GEGLISTE.TXT.
std::string GegenstandsdateiZumBearbeiten(const std::string& jahr) {
    return EingabedateiZumBearbeiten(jahr, {"GEGLISTE", "GEGLISTE.TXT"}, "GEGLISTE.TXT");
}

// Depth-first search that tests an item before its sub-items; with two items of the same name the
// one met first wins. The root counts as depth 0 and items below depth 16 are not looked at, which
// bounds the recursion. A null root gives null.
tMenuepunkt* Suchen(tMenuepunkt* punkt, std::string_view name, int tiefe = 0) {
    if (!punkt || tiefe > 16) return nullptr;
    if (punkt->Name == name) return punkt;
    for (tMenuepunkt* u : punkt->Unterpunkte())
        if (tMenuepunkt* t = Suchen(u, name, tiefe + 1)) return t;
    return nullptr;
}

// The break goes between lines, never before the first or after the last: "a" and "b" give
// "a\r\nb". An empty first line leaves no trace, because the text collected so far is still empty
// when the second one comes.
std::string Zeilen(std::initializer_list<std::string_view> zeilen) {
    std::string r;
    for (std::string_view z : zeilen) {
        if (!r.empty()) r += "\r\n";
        r += z;
    }
    return r;
}

// LaufzeitmenueZeigen and MenuEvent index this table with the same menu number as laufzeitpunkte_
// and Laufzeitmenues.Menue, so the order of the names must agree with MenueEingabeNr and
// MenueSkripteNr.
const char* const Laufzeitwurzeln[LaufzeitmenueAnzahl] = {"EingabeMenue", "SkripteMenue", "AusgabeMenue"};

}  // namespace

// The chart the run reads: the year's before the firm's, each under the bare name
// "KONTPLAN" before "Kontplan.txt", as the input reader tries them. Asking only for
// Kontplan.txt opened the firm's chart, or a new empty one, for a year whose chart is
// called KONTPLAN, while the run went on reading the year's.
std::string KontenplanZumBearbeiten(const std::string& jahr) {
    return EingabedateiZumBearbeiten(jahr, {"KONTPLAN", "Kontplan.txt"}, "Kontplan.txt");
}

// Walks the tree anew on each call, so items added or renamed at run time are found too. Null is
// an ordinary answer: the methods that wire or fill a menu leave it alone when it does not exist.
tMenuepunkt* tKamorHauptfenster::Menuepunkt(std::string_view name) const { return Suchen(Hauptmenue, name); }

// ---------------------------------------------------------------------------
// Static menu tree

void tKamorHauptfenster::DateiOeffnenMitFrage(const std::string& name, std::uint8_t art, const std::string& erklaerung) {
    // In the program directory the user's copy counts: the carry-forward and the editors
    // write it there.
    if (FirmendateiVorhanden(name)) {
        DateiOeffnen(name, 0, art, false);
        return;
    }
    // The explanation stands between two copies of the name, so it has to begin and end with a
    // blank: "Die Datei 2024/AB.TXT" + " ist noch nicht vorhanden. " + "2024/AB.TXT jetzt neu
    // anlegen?".
    if (!JaNeinFragen(this, "Die Datei " + name + erklaerung + name + " jetzt neu anlegen?")) return;
    // The opening balances of positions have no template: the editor starts the new file
    // and the user fills it in. "Ja" had left it missing and opened nothing.
    if (art == 9) {
        DateiOeffnen(name, 0, art, false);
        return;
    }
    if (!Haken.StarterdateiAnlegen) {
        LogdateiSchreiben("Starterdatei " + name);
        return;
    }
    // The editor opens only once the template has been written; when the hook reports false, no
    // editor is asked for and the file is not entered in GeoeffneteDateien.
    if (Haken.StarterdateiAnlegen(name)) DateiOeffnen(name, 0, art, false);
}

bool tKamorHauptfenster::DateiOeffnen(const std::string& name, std::int32_t zeile, std::uint8_t art, bool option) {
    // Programs are numbered from 1, so a current program of 0, or one beyond the last, is brought
    // into range before the hook sees it: 0 is handed on as 1.
    const std::int32_t programm = std::clamp(Einstellungsstand.AktuellesProgramm, 1, ProgrammAnzahl);
    // Every request is kept and logged, as the other ways of opening an editor do.
    GeoeffneteDateien.push_back(name);
    LogdateiSchreiben("AktiviereDatei " + name + " Art " + std::to_string(art));
    if (Haken.AktiviereDatei) return Haken.AktiviereDatei(name, zeile, art, programm, option);
    // Without an editor hook the answer is whether the file exists. MenuEvent relies on this
    // result when it decides whether an input file gets its check mark.
    return DateiVorhanden(name);
}

void tKamorHauptfenster::StatischesMenueVerbinden() {
    // Ties an action to a static menu item by name. A name the tree does not contain is skipped
    // silently, so a misspelt one shows up only as an item that does nothing. Wiring the same name
    // again replaces the earlier action. The actions hold a plain pointer to this window and must
    // not run after it is gone.
    auto klick = [this](std::string_view name, std::function<void()> aktion) {
        if (tMenuepunkt* p = Menuepunkt(name)) p->OnClick = [aktion = std::move(aktion)](tMenuepunkt&) { aktion(); };
    };
    // A function instead of a copied string: the year is read when the item is clicked, so the
    // wiring made once stays right after a change of year.
    auto jahr = [] { return NB().AktJahr; };
    const std::string gegenstandshinweis = std::string(
        "KALMOREN ermöglicht die Verwaltung von Gegenständen in einem Konto, was für Inventar, Mahnwesen und "
        "Afa-Tabelle genutzt werden kann. Hierfür müssen im Kontenplan einzelne Konten mit \"(Liste)\" markiert "
        "sein."_cp);
    // Without the hook the answer is yes, so the item files can be opened even when no part can
    // tell whether the chart has marked accounts. Only a hook that says no leads to the notice and
    // help topic 226.
    auto listenkonten = [this] { return !Haken.ListenkontenVorhanden || Haken.ListenkontenVorhanden(); };

    // The chart is opened without a question. If neither the year nor the firm has one,
    // DateiOeffnen still gets the default name, unlike the files below that go through
    // DateiOeffnenMitFrage.
    klick("KontenplanPunkt", [this, jahr] { DateiOeffnen(KontenplanZumBearbeiten(jahr()), 0, 1, false); });
    // The opening balances are looked for in the year's directory alone, with no fall back to a
    // firm-wide file as for the chart. The same holds for ABLISTE.TXT and ABPOS.TXT below.
    klick("BestandskontenPunkt", [this, jahr] {
        DateiOeffnenMitFrage(jahr() + "/AB.TXT", 4,
                             std::string(" ist noch nicht vorhanden. Das Anlegen der Anfangsbestände der "
                                         "Bestandskonten macht erst Sinn, wenn Sie den Kontenplan Ihren "
                                         "Bedürfnissen angepasst haben. "_cp));
    });
    klick("GegenstaendePunkt", [this, jahr, listenkonten, gegenstandshinweis] {
        if (!listenkonten()) {
            MeldungZeigen(this, gegenstandshinweis, 2);
            HilfethemaZeigen(226);
            return;
        }
        DateiOeffnenMitFrage(jahr() + "/ABLISTE.TXT", 3,
                             std::string(" (Anfangsbestandsliste zum Verwalten von Gegenständen) ist noch nicht "
                                         "vorhanden. "_cp));
    });
    // Kind 9 is the one DateiOeffnenMitFrage treats apart: after a yes the editor opens on the
    // missing file, and the template hook is not asked.
    klick("PositionenAnfangPunkt", [this, jahr] {
        DateiOeffnenMitFrage(jahr() + "/ABPOS.TXT", 9,
                             std::string(" ist noch nicht vorhanden. Das Anlegen der Anfangsbestände der Positionen "
                                         "macht erst Sinn, wenn Sie die Positionsdatei Ihren Bedürfnissen angepasst "
                                         "haben. "_cp));
    });
    // When the year has no budget file but the firm has one, that one is opened. When both are
    // missing, the question and the new file use the bare name BUDGET.TXT.
    klick("BudgetlimitePunkt", [this, jahr] {
        DateiOeffnenMitFrage(EingabedateiZumBearbeiten(jahr(), {"BUDGET.TXT"}, "BUDGET.TXT"), 5,
                             std::string(" ist noch nicht vorhanden. Budgets ermöglichen Ihnen insbesondere für "
                                         "Aufwandskonten, Jahreslimite eingeben zu können und mit entsprechenden "
                                         "Skripten die Einhaltung der Budgets überwachen zu können. "_cp));
    });
    klick("GegenstandsdateiPunkt", [this, jahr, listenkonten, gegenstandshinweis] {
        if (!listenkonten()) {
            MeldungZeigen(this, gegenstandshinweis, 2);
            HilfethemaZeigen(226);
            return;
        }
        DateiOeffnenMitFrage(GegenstandsdateiZumBearbeiten(jahr()), 12,
                             std::string(" (Gegenstandsliste mit Definition und Erklärung von Gegenständen) ist noch "
                                         "nicht vorhanden. "_cp));
    });
    klick("PositionsdateiPunkt", [this, jahr] {
        DateiOeffnen(EingabedateiZumBearbeiten(jahr(), {"Position.txt"}, "Position.txt"), 0, 8, false);
    });
    klick("TaxonomiePunkt", [this] { Posten(Botschaft::TaxonomieDialogStarten, 0); });
    klick("AlleSichernPunkt", [this] {
        if (Schliessdienste.AlleEditorenSpeichern) Schliessdienste.AlleEditorenSpeichern();
    });
    klick("SonstigeOeffnenPunkt", [this] { SonstigeOeffnen(); });
    klick("BuchungSuchenPunkt", [this] { Posten(Botschaft::BuchungssatzSuchenDialog, 0); });
    klick("BuchungSperrenPunkt", [this] {
        // The lock dialog comes only after the editors are closed. The argument false lets them
        // ask about unsaved text, and a single editor that stays open ends the action here. An
        // empty entry counts as no editors, and the dialog follows at once.
        if (Schliessdienste.AlleEditorenSchliessen && !Schliessdienste.AlleEditorenSchliessen(false)) return;
        if (Haken.SperrdialogAufrufen) Haken.SperrdialogAufrufen();
        else LogdateiSchreiben("SperrdialogAufrufen");
    });
    klick("BuchungsdialogEditierenPunkt", [this] { NeuerDialogeditor(0); });
    klick("FormulardialogEditierenPunkt", [this] { NeuerDialogeditor(1); });
    klick("VergleichenPunkt", [this] {
        if (Haken.Vergleichsdialog) Haken.Vergleichsdialog();
        else LogdateiSchreiben("Vergleichs_Dialog");
    });
    // A missing history is reported but not offered for creation, since it comes into being
    // through bookings and not by hand; hence FirmendateiVorhanden is asked here and
    // DateiOeffnenMitFrage is not used.
    klick("BuchungshistoriePunkt", [this, jahr] {
        const std::string name = jahr() + "/" + BuchhistDateiname();
        if (FirmendateiVorhanden(name)) {
            DateiOeffnen(name, 0, 14, false);
            return;
        }
        MeldungZeigen(this,
                      std::string("Für das Buchungsjahr "_cp) + jahr() +
                          std::string(" wurden noch keine Buchungen eingegeben, deshalb ist noch keine "
                          "Buchungshistoren-Datei verfügbar."_cp),
                      1);
    });
    klick("BeendenPunkt", [this] { Schliessen(); });
    klick("EinstellungenPunkt", [this] { EinstellungsbuchZeigen(0); });
    klick("DurchgangPunkt", [this] {
        Frontend->ZeileZeigen(std::string("Verarb. starten über Menü"_cp), false);
        Posten(Botschaft::Verarbeiten, 0);
    });
    klick("DatenEinlesenPunkt", [this] { Posten(Botschaft::NurDatenEinlesen, 0); });
    klick("SkripteAusfuehrenPunkt", [this] { Posten(Botschaft::NurSkripteAusfuehren, 0); });
    klick("EinSkriptPunkt", [this] { EinSkriptWaehlen(); });
    klick("KomplettdateiPunkt", [] { KomplettdateiUmschalten(); });
    // The wish to stop is noted only while the lamp is lit. A click at another time leaves the
    // flag alone, so it cannot linger and meet a later run.
    klick("UnterbrechenPunkt", [this] {
        if (Lampe && Lampe->An) AbbruchGewuenscht = true;
    });
    klick("KontoAuswaehlenPunkt", [this] { Posten(Botschaft::KontosuchenDialog, 0); });
    klick("PositionenAnzeigenPunkt", [this] { Posten(Botschaft::PositionsDialog, 0); });
    klick("AbbildungenPunkt", [this] {
        if (Haken.AbbildungenZeigen) Haken.AbbildungenZeigen();
        else LogdateiSchreiben("AbbildungenZeigen");
    });
    // The open booking dialog is asked about first, because a new year must not begin beneath a
    // half-entered record. Without the hook the request is kept in Jahresaufrufe, as MenuEvent
    // does for a change of year, and not in the log.
    klick("NeuesJahrPunkt", [this] {
        if (BuchungsdialogNochOffen_NeuerJob("ein neues Jahr anlegen")) return;
        if (Haken.NeuesJahrAnlegen) Haken.NeuesJahrAnlegen();
        else Jahresaufrufe.push_back("NeuesJahrAnlegen");
    });
    klick("EBnachABPunkt", [this] {
        // The year may be stored with two digits or four: values below 100 go through
        // VierstelligesJahr, others are taken as they are. The tags of the year items are compared
        // with the result, so both sides must be in the four-digit form.
        const std::int32_t zahl = std::atoi(NB().AktJahr.c_str());
        const std::int32_t aktuell = zahl < 100 ? VierstelligesJahr(static_cast<std::uint8_t>(zahl)) : zahl;
        // Starting from the current year makes an empty year menu yield no later year. With 2024
        // current and items for 2023, 2024 and 2025 the maximum is 2025 and the copy is allowed;
        // without 2025 it stays 2024 and the user gets the message.
        std::int32_t letztes = aktuell;
        for (const tMenuepunkt* p : jahrpunkte_) letztes = std::max<std::int32_t>(letztes, static_cast<std::int32_t>(p->Tag));
        EBnachABkopieren(aktuell, letztes);
    });
    for (std::int32_t art = 0; art < 3; ++art) {
        const char* namen[] = {"HilfeInhaltPunkt", "HilfeIndexPunkt", "HilfeZurHilfePunkt"};
        // The loop variable is copied into the action. Its value is also the code the help hook
        // expects, so the order of the three names must stay contents, index, help on help.
        klick(namen[art], [this, art] {
            if (Haken.Hilfeaufruf) Haken.Hilfeaufruf(art);
            else LogdateiSchreiben("Hilfeaufruf " + std::to_string(art));
        });
    }
    klick("ProduktinfoPunkt", [this] {
        if (Haken.Produktinfo) Haken.Produktinfo();
        else LogdateiSchreiben("Produktinfo");
    });
    klick("AfaZeitraeumePunkt", [this] { Posten(Botschaft::AfaInfoAnzeigen, 0); });
    // Each topic item carries its topic number in Tag, so the same action text serves them all and
    // the running number in the name has no meaning for the click. A second call of this method
    // would add the topics, and the two script items below, once more.
    if (tMenuepunkt* themen = Menuepunkt("HilfethemenMenue")) {
        std::int32_t n = 0;
        for (const tHilfethemenpunkt& t : Hilfethemenpunkte()) {
            auto* p = new tMenuepunkt(themen);
            p->Name = "Hilfethema" + std::to_string(++n);
            p->Beschriftung = TextZuUtf8(std::string(t.Beschriftung));
            p->Tag = t.Thema;
            p->OnClick = [this](tMenuepunkt& s) { HilfethemaZeigen(static_cast<std::int32_t>(s.Tag)); };
            themen->Hinzufuegen(p);
        }
    }
    // These two items are not recorded in laufzeitpunkte_, so LaufzeitmenueZeigen does not delete
    // them when it rebuilds the scripts below them. MenuEvent knows the search item by its exact
    // name.
    if (tMenuepunkt* skripte = Menuepunkt("SkripteMenue")) {
        auto* p = new tMenuepunkt(skripte);
        p->Name = "Skripte_durchsuchen";
        p->Beschriftung = "Skripte durchsuchen";
        p->OnClick = [this](tMenuepunkt& s) { MenuEvent(s); };
        skripte->Hinzufuegen(p);
        auto* trenner = new tMenuepunkt(skripte);
        trenner->Name = "SkripteTrenner";
        trenner->Beschriftung = "-";
        skripte->Hinzufuegen(trenner);
    }
    // The forms' sub-menu is enabled by the first form a script opens.
    if (tMenuepunkt* formulare = Menuepunkt("FormulareMenue")) formulare->Aktiviert = false;
}

void tKamorHauptfenster::EBnachABkopieren(std::int32_t aktuellesJahr, std::int32_t letztesJahr) {
    // The closing balances of one year become the opening balances of the next, so a later year
    // has to exist. For 2024 with 2025 as the last year the code is posted; with 2024 as the last
    // year the message names 2025 as missing.
    if (aktuellesJahr < letztesJahr) {
        Posten(Botschaft::EBnachABkopieren, 0);
        return;
    }
    MeldungZeigen(this,
                  "Es ist gar kein Buchungsjahr " + std::to_string(aktuellesJahr + 1) +
                      " eingerichtet! Alter Endbestand konnte nicht kopiert werden.",
                  1);
}

void tKamorHauptfenster::SonstigeOeffnen() {
    if (!Fensterschicht) return;
    tDateidialogAuftrag a;
    a.Titel = "Textdatei öffnen";  // the dialog takes UTF-8
    a.Standardendung = "TXT";
    a.Filter = "Textdatei (TXT)|*.TXT|Text-OK-Datei (TOK)|*.TOK|Skriptdatei (SKT)|*.SKT|Skriptdatei alt (SMA)|*.SMA|"
               "weiterer Kontenplan|*.Kontplan_txt|MS-DOC (nur lesen)|*.DOC|ANE-Dateien|*.ANE|alle Dateien|*";
    a.FilterIndex = 1;
    if (!Fensterschicht->DateidialogAusfuehren(a)) return;
    // The dialog works in UTF-8 while the program keeps its texts in its own code page, so the
    // chosen name is converted before it is used. EdtypErmitteln then derives the editor kind from
    // that name, as the user may pick a file of any type.
    const std::string name = TextAusUtf8(a.Dateiname);
    DateiOeffnen(name, 0, EdtypErmitteln(name), true);
}

void tKamorHauptfenster::EinSkriptWaehlen() {
    if (!Fensterschicht) return;
    tDateidialogAuftrag a;
    a.Titel = "Einzelne Skriptdatei ausführen";
    a.Filter = "Skriptdatei (SKT)|*.SKT|Skriptdatei alt (SMA)|*.SMA";
    a.FilterIndex = 1;
    // The overload with an error code does not throw: if the working directory cannot be
    // determined the path is empty, and the dialog is started with an empty start directory.
    std::error_code f;
    a.Startverzeichnis = std::filesystem::current_path(f).string();
    if (Fensterschicht->DateidialogAusfuehren(a)) EinSkriptAusfuehren(TextAusUtf8(a.Dateiname));
}

// ---------------------------------------------------------------------------
// Run-time menus

void tKamorHauptfenster::LaufzeitmenueZeigen(std::uint8_t menue) {
    // Builds the visible items of one run-time menu from its model. The number indexes three
    // arrays here and has to be below LaufzeitmenueAnzahl. If the tree has no such root, the model
    // stays as it is and nothing is shown.
    tMenuepunkt* wurzel = Menuepunkt(Laufzeitwurzeln[menue]);
    if (!wurzel) return;
    // The layer's items follow the model: the old ones go, the model's come in order.
    for (tMenuepunkt* p : laufzeitpunkte_[menue]) delete p;
    // Emptied at once, because the pointers are dead after the loop above and MenuEvent compares
    // senders with this list.
    laufzeitpunkte_[menue].clear();
    const tLaufzeitmenue& m = Laufzeitmenues.Menue[menue];
    // Node 0 of the model is the root, and Kinder holds indices into Punkte. With children 1 and 2
    // of the root, and 3 below the sub-menu 2, items 1 and 2 go under the root and item 3 under
    // item 2. A std::function is needed so that the lambda can call itself.
    std::function<void(tMenuepunkt*, std::int32_t, int)> bauen = [&](tMenuepunkt* ober, std::int32_t knoten, int tiefe) {
        if (tiefe > 16) return;
        for (std::int32_t k : m.Punkte[static_cast<std::size_t>(knoten)].Kinder) {
            const tMenueknoten& n = m.Punkte[static_cast<std::size_t>(k)];
            auto* p = new tMenuepunkt(ober);
            p->Name = n.Name;
            p->Beschriftung = TextZuUtf8(n.Beschriftung);
            p->Markiert = n.Markiert;
            // The tag is the node's index in the model, which MenuEvent uses to find the entry and
            // to set its mark. A change to the nodes must therefore be followed by a rebuild, or
            // the visible items point at the wrong entries.
            p->Tag = k;
            // An item that opens a sub-menu gets no click action; its children get theirs in the
            // recursion.
            if (!n.Untermenue) p->OnClick = [this](tMenuepunkt& s) { MenuEvent(s); };
            ober->Hinzufuegen(p);
            // Only the items directly below the root are recorded. MenuEvent recognises an item
            // inside a group by its parent, which is in this list.
            if (ober == wurzel) laufzeitpunkte_[menue].push_back(p);
            if (n.Untermenue) bauen(p, k, tiefe + 1);
        }
    };
    bauen(wurzel, 0, 0);
    wurzel->Geaendert();
}

std::int32_t tKamorHauptfenster::MenuepunktSetzen(std::uint8_t menue, const std::string& name, std::uint8_t art,
                                      const std::string& text) {
    // The input menu's names carry their year; a script's check mark follows the file the
    // run reads.
    if (!Laufzeitmenues.DateiVorhanden)
        Laufzeitmenues.DateiVorhanden = [](const std::string& n) {
            // The test is installed once, yet it reads the current year on each call, so it needs
            // no renewal after a change of year.
            return FirmendateiVorhanden(SkriptZumBearbeiten(NB().AktJahr, n));
        };
    // The node count before the call shows whether the model grew or shrank. A call that leaves it
    // unchanged does not rebuild the menu, which spares the work when the same files are entered
    // again. A menu number out of range counts as 0 nodes.
    const std::size_t vorher = menue < LaufzeitmenueAnzahl ? Laufzeitmenues.Menue[menue].Punkte.size() : 0;
    const std::int32_t platz = Laufzeitmenues.MenuepunktSetzen(menue, name, art, text);
    if (platz > 0 && Laufzeitmenues.Menue[menue].Punkte.size() != vorher) LaufzeitmenueZeigen(menue);
    return platz;
}

void tKamorHauptfenster::UnterpunkteLoeschen(std::uint8_t menue) {
    if (menue >= LaufzeitmenueAnzahl) return;
    // The setting AlteUnterpunkteLoeschen is passed on to the model, which decides by it what
    // goes; the visible menu is then rebuilt from whatever remains.
    Laufzeitmenues.UnterpunkteLoeschen(menue, NB().AlteUnterpunkteLoeschen);
    LaufzeitmenueZeigen(menue);
}

// Both menus are cleared before MenueEingabe fills them, since it only adds. AktJahr must already
// hold the new year when this is called, because the clearing by year and the names of the booking
// files are both taken from it.
void tKamorHauptfenster::MenuepunkteNeuAnlegen() {
    LogdateiSchreiben(" UnterpunkteLoeschen Menu_Eingabe");
    UnterpunkteLoeschen(MenueEingabeNr);
    // Another year's booking files are not this year's run files: kept in the menu after
    // a year change, one click would have the user type bookings the run never reads.
    // The setting to keep old entries only keeps those of the year being worked in.
    if (eingabemenueJahr_ != NB().AktJahr && !Laufzeitmenues.Menue[MenueEingabeNr].Eintraege.empty()) {
        Laufzeitmenues.Menue[MenueEingabeNr].Leeren();
        LaufzeitmenueZeigen(MenueEingabeNr);
    }
    // Noted only after the comparison above. Set earlier, it would always equal the current year,
    // and the old year's entries would stay in the menu.
    eingabemenueJahr_ = NB().AktJahr;
    LogdateiSchreiben(" UnterpunkteLoeschen Menu_Skripte");
    UnterpunkteLoeschen(MenueSkripteNr);
    LogdateiSchreiben(" MenueEingabe");
    MenueEingabe();
    LogdateiSchreiben(" MenueEingabe Ende");
}

void tKamorHauptfenster::MenueEingabe() {
    // Program numbers index the array directly, starting at 1, so the number is limited to 1 up to
    // ProgrammAnzahl before it is used.
    const auto nr = static_cast<std::size_t>(std::clamp(Einstellungsstand.AktuellesProgramm, 1, ProgrammAnzahl));
    const tProgrammdaten& prg = Notebookdaten2.Programm[nr];
    for (const std::string& s : prg.Schemadatei)
        if (!s.empty()) MenuepunktSetzen(MenueSkripteNr, s, 6, "");
    // Start.skt is entered for whichever program is current, after the program's own schema files.
    // Empty file names in the settings are skipped here and below.
    MenuepunktSetzen(MenueSkripteNr, "Start.skt", 6, "");
    std::size_t buchungsdateien = 0;
    for (const std::string& b : prg.Buchungsdatei) buchungsdateien += b.empty() ? 0 : 1;
    // Counted and set before the first booking file is entered, so that the model knows it when it
    // places the entries. Two booking files stay ungrouped; from the third on they are grouped.
    Laufzeitmenues.Menue[MenueEingabeNr].Gruppieren = buchungsdateien > 2;
    for (const std::string& b : prg.Buchungsdatei)
        if (!b.empty()) MenuepunktSetzen(MenueEingabeNr, NB().AktJahr + "/" + b, 2, "");
}

// Common click action of the script search, the years, the forms and the run-time files. Fixed
// names and name prefixes are tried first; what is left is sought among the run-time items, and a
// sender found nowhere does nothing.
void tKamorHauptfenster::MenuEvent(tMenuepunkt& sender) {
    if (sender.Name == "Skripte_durchsuchen") {
        Posten(Botschaft::SkriptSuchenDialog, 0);
        return;
    }
    // rfind with position 0 can match only at the very start, so this is a test for the prefix and
    // not for the text somewhere in the name.
    if (sender.Name.rfind("Jahr_", 0) == 0) {
        if (BuchungsdialogNochOffen_NeuerJob("ein neues Jahr anmelden")) return;
        // The running job holds the loaded year, and the start-up run of the new one
        // could not follow: the switch is refused whole, as a program switch is.
        if (JobLaeuft()) {
            Ablehnen(VerarbeitungLaeuftText);
            return;
        }
        // Copied out of the item before the hook runs. JahrmenueSetzen deletes the year items and
        // makes new ones, so after such a rebuild the sender would no longer exist; the lines
        // after the hook do not touch it.
        const auto jahr = static_cast<std::int32_t>(sender.Tag);
        if (Haken.AktJahrSetzen) Haken.AktJahrSetzen(jahr, true);
        else Jahresaufrufe.push_back("AktJahrSetzen " + std::to_string(jahr));
        // The period belonged to the year just left, so the field is emptied and evaluated again,
        // which also clears the stored period. The menus are rebuilt next, from the AktJahr the
        // hook has set, and the start-up run is posted last.
        ZeitraumWahl->BeschriftungSetzen("");
        ZeitraumComboboxColor();
        MenuepunkteNeuAnlegen();
        LogdateiSchreiben("Menuepunkte neu anlegen, VerarbeitenStarten 2");
        Posten(Botschaft::Startlauf, 0);
        return;
    }
    if (sender.Name.rfind("Formular_", 0) == 0) {
        FormularAnzeigen(static_cast<std::int32_t>(sender.Tag), false);
        return;
    }
    for (std::uint8_t m = 0; m < LaufzeitmenueAnzahl; ++m) {
        const auto& punkte = laufzeitpunkte_[m];
        // The sender is a run-time item of this menu when its root (or sub-menu) is ours.
        const tMenuepunkt* wurzel = Menuepunkt(Laufzeitwurzeln[m]);
        const tMenuepunkt* ober = sender.Oberpunkt();
        // An item directly below the root must be in the recorded list itself. For an item one
        // level deeper its parent must be in the list and hang below the root. A static item of
        // the same menu fails both tests and is passed over.
        const bool hier = ober == wurzel ? std::find(punkte.begin(), punkte.end(), &sender) != punkte.end()
                                         : ober && ober->Oberpunkt() == wurzel &&
                                               std::find(punkte.begin(), punkte.end(), ober) != punkte.end();
        if (!hier) continue;
        const tMenuliste* e = Laufzeitmenues.EintragZuPunkt(m, static_cast<std::int32_t>(sender.Tag));
        // A node without an entry behind it names no file, so the click ends here.
        if (!e) return;
        tMenuedatei d = MenueDateiname(e->Name, NB().RozedarPfad);
        // A script's name is resolved for the current year in the same way as in the test that
        // MenuepunktSetzen installs, so the click opens the very file whose existence the menu was
        // built on.
        if (m == MenueSkripteNr) d.Datei = SkriptZumBearbeiten(NB().AktJahr, d.Datei);
        const bool offen = DateiOeffnen(d.Datei, 0, e->Dateiart, d.Option);
        if (m == MenueEingabeNr && offen) {
            // The mark is set in the model as well as on the visible item: LaufzeitmenueZeigen
            // copies it from the model, and a mark on the item alone would be lost at the next
            // rebuild. A file that did not open stays unmarked.
            Laufzeitmenues.Menue[m].Punkte[static_cast<std::size_t>(sender.Tag)].Markiert = true;
            sender.Markiert = true;
            sender.Geaendert();
        }
        return;
    }
}

// Replaces the year items and only those: the list jahrpunkte_ holds what this method made, so
// other items of the menu stay. The tag carries the year, which MenuEvent switches to and the
// carry-forward compares.
void tKamorHauptfenster::JahrmenueSetzen(const std::vector<tJahrmenuepunkt>& punkte) {
    tMenuepunkt* menue = Menuepunkt("JahrMenue");
    if (!menue) return;
    for (tMenuepunkt* p : jahrpunkte_) delete p;
    jahrpunkte_.clear();
    for (const tJahrmenuepunkt& j : punkte) {
        auto* p = new tMenuepunkt(menue);
        p->Name = j.Name;
        p->Beschriftung = j.Beschriftung;
        p->Tag = j.Jahr;
        p->Markiert = j.Markiert;
        p->OnClick = [this](tMenuepunkt& s) { MenuEvent(s); };
        menue->Hinzufuegen(p);
        jahrpunkte_.push_back(p);
    }
}

// Adds an item on each call, without looking for one that already stands for the same place. The
// tag keeps the place, which MenuEvent hands to FormularAnzeigen as a non-modal form.
void tKamorHauptfenster::FormularInMenu(std::int32_t platz, const std::string& titel, const std::string& dialogdatei) {
    tMenuepunkt* formulare = Menuepunkt("FormulareMenue");
    if (!formulare) return;
    formulare->Aktiviert = true;
    auto* p = new tMenuepunkt(formulare);
    const std::string kurz = Dateinamenteil(dialogdatei);
    p->Name = MenuenameBilden("Formular_" + kurz);
    // MenuEvent knows a form's item by a name that starts with "Formular_". The first five
    // characters of the built name are therefore cut off and this prefix is put in their place.
    p->Name = "Formular_" + p->Name.substr(5);
    p->Beschriftung = TextZuUtf8(titel + " " + kurz);
    p->Tag = platz;
    p->OnClick = [this](tMenuepunkt& s) { MenuEvent(s); };
    formulare->Hinzufuegen(p);
}

// Starts an editor for a dialog that has no file yet, so the hook gets an empty name. The item's
// number is the count of sub-items before it is added: with three present it becomes
// "Dialogeditor3". Returns null when the menu does not exist.
tMenuepunkt* tKamorHauptfenster::NeuerDialogeditor(std::uint8_t art) {
    tMenuepunkt* editoren = Menuepunkt("DialogeEditierenMenue");
    if (!editoren) return nullptr;
    auto* p = new tMenuepunkt(editoren);
    p->Name = "Dialogeditor" + std::to_string(editoren->Unterpunkte().size());
    p->Beschriftung = art == 0 ? "Buchungsdialog" : "Formulardialog";
    p->Markiert = true;
    p->OnClick = [this](tMenuepunkt& s) { DialogeditorMenuitemOnClick(s); };
    editoren->Hinzufuegen(p);
    if (Haken.DialogeditorZeigen) Haken.DialogeditorZeigen(*p, art, "");
    else LogdateiSchreiben("NeuerDialogeditor " + std::to_string(art));
    return p;
}

void tKamorHauptfenster::DialogeditorMenuitemOnClick(tMenuepunkt& punkt) {
    const bool buchungsdialog = InGrossbuchstaben(punkt.Name).find("BUCHUNGSDIALOGE") != std::string::npos;
    // The file is recovered from the item's name, which works only for names made by
    // MenuenameBilden, recognised by "MENU_" at the start. Any other name gives an empty file,
    // which the hook takes as a new dialog.
    const std::string datei = punkt.Name.rfind("MENU_", 0) == 0 ? MenuetextAusNamen(punkt.Name) : std::string();
    punkt.Markiert = true;
    punkt.Geaendert();
    if (Haken.DialogeditorZeigen) Haken.DialogeditorZeigen(punkt, buchungsdialog ? 0 : 1, datei);
    else LogdateiSchreiben("Dialogeditor " + datei);
}

void tKamorHauptfenster::AktiviereFormulardialogEditor(const std::string& dialogdatei) {
    tMenuepunkt* editoren = Menuepunkt("DialogeEditierenMenue");
    if (!editoren) return;
    // An item for this file is used again instead of adding a second. Both names are compared in
    // capitals, so another spelling of the same file finds it too.
    for (tMenuepunkt* p : editoren->Unterpunkte())
        if (p->Name.rfind("MENU_", 0) == 0 && InGrossbuchstaben(MenuetextAusNamen(p->Name)) == InGrossbuchstaben(dialogdatei)) {
            DialogeditorMenuitemOnClick(*p);
            return;
        }
    auto* p = new tMenuepunkt(editoren);
    // The name encodes the file as it was passed, while the caption shows only its last part.
    // Later clicks read the file back from the name, so it must not be shortened like the caption.
    p->Name = MenuenameBilden(dialogdatei);
    p->Beschriftung = TextZuUtf8(Dateinamenteil(dialogdatei));
    p->Markiert = true;
    p->OnClick = [this](tMenuepunkt& s) { DialogeditorMenuitemOnClick(s); };
    editoren->Hinzufuegen(p);
    if (Haken.DialogeditorZeigen) Haken.DialogeditorZeigen(*p, 1, dialogdatei);
    else LogdateiSchreiben("Dialogeditor " + dialogdatei);
}

// Takes no argument: FormulardialogDatei has to be filled before this is called.
void tKamorHauptfenster::FormulardialogEditor() { AktiviereFormulardialogEditor(FormulardialogDatei); }

// ---------------------------------------------------------------------------
// Controls

void tKamorHauptfenster::ControlsVerbinden() {
    km::HinweisSetzen(*ProgrammlisteKnopf, Zeilen({"wenn Sie mehr als 3", "Verarbeitungsprogramme definiert",
                                        "haben, drücken Sie hier, um das"_cp, "4., 5. usw. Programm auszuwählen"}));
    km::HinweisSetzen(*PositionKnopf, Zeilen({"Dialogfenster Positionen", "anzeigen (oder F5 drücken)"_cp}));
    km::HinweisSetzen(*WennKnopf, Zeilen({"If-Bedingungen können in Schema-Dateien"_cp,
                                        "sowie in Buchungssatz-Dateien stehen. Mit",
                                        "diesem Button erhalten Sie ein kleines",
                                        "Menü, mit dem Sie If-Bedingungen in"_cp,
                                        "Schema-Dateien ein- und ausschalten", "können."_cp}));
    PositionKnopf->OnClick = [this](tSteuerelement&) { Posten(Botschaft::PositionsDialog, 0); };
    ProgrammWahl->Stil = tComboBoxStil::csDropDownList;
    tRadioButton* knoepfe[] = {ErstesProgrammOption, ZweitesProgrammOption, DrittesProgrammOption};
    for (std::int32_t i = 0; i < 3; ++i)
        knoepfe[i]->OnClick = [this, i](tSteuerelement&) {
            // Checking a button from the program can fire this action too. During the start, and
            // while Ziffertaste sets the button itself, it must not switch programs.
            if (StartLaeuft || programmwahlStumm_) return;
            if (Haken.ProgrammAktualisieren) Haken.ProgrammAktualisieren(i + 1);
            else LogdateiSchreiben("ProgrammAktualisieren " + std::to_string(i + 1));
        };
    ProgrammlisteKnopf->OnClick = [this](tSteuerelement&) {
        if (!ProgrammWahl->Sichtbar()) WeitereProgrammeAktualisieren();
    };
    // Opened, the chooser reaches to the period field's right edge, so that long program
    // names can be read; a choice and the timer give it its normal width back.
    ProgrammWahl->OnDropDown = [this](tComboBox& c) {
        // The right edge is the target: with the period field at 200 and 80 wide it is 280, and a
        // chooser at 10 with width 120 grows to 270. A chooser that already reaches that far is
        // left alone.
        const std::int32_t rechts = ZeitraumWahl->Links() + ZeitraumWahl->Breite();
        if (rechts > c.Links() + c.Breite()) c.BreiteSetzen(rechts - c.Links());
    };
    ProgrammWahl->OnChange = [this](tListenelement& l) {
        // Index 0 is program 1, because the list holds the programs in order from the first.
        // Filling the list is muted, and an index of -1 means that no line is chosen.
        if (programmwahlStumm_ || l.ItemIndex < 0) return;
        ProgrammWahl->BreiteSetzen(programmWahlNormalbreite_);
        if (Haken.ProgrammAktualisieren) Haken.ProgrammAktualisieren(l.ItemIndex + 1);
        else LogdateiSchreiben("ProgrammAktualisieren " + std::to_string(l.ItemIndex + 1));
    };
    ZeitraumWahl->OnChange = [this](tListenelement& l) {
        if (zeitraumStumm_) return;
        // The chosen line is copied into the field first, since ZeitraumComboboxColor judges the
        // field's text and not the index. An index outside the list leaves the text as it is.
        if (l.ItemIndex >= 0 && static_cast<std::size_t>(l.ItemIndex) < l.Eintraege.size())
            ZeitraumWahl->BeschriftungSetzen(l.Eintraege[static_cast<std::size_t>(l.ItemIndex)]);
        ZeitraumComboboxColor();
    };
    ZeitraumWahl->OnTextChange = [this](tComboBox&) {
        if (!zeitraumStumm_) ZeitraumComboboxColor();
    };
    WennKnopf->OnClick = [this](tSteuerelement&) {
        // A text still being edited is applied first, so that the window opens on the conditions
        // the field shows.
        if (Haken.IfbedAuslesenNachholen) Haken.IfbedAuslesenNachholen();
        IfbedingungsfensterStarten();
    };
    BubblehilfeKaestchen->OnClick = [this](tSteuerelement&) {
        NB().Hints = BubblehilfeKaestchen->Markiert();
        Anwendung.HinweiseAn = NB().Hints;
        LogdateiSchreiben(NB().Hints ? "Hints an" : "Hints aus");
    };
    // The box says "with graphics" while the setting says "no graphics", hence the negation.
    GrafikenKaestchen->OnClick = [this](tSteuerelement&) { NB().KeineGrafiken = !GrafikenKaestchen->Markiert(); };
    ImmerObenKaestchen->OnClick = [this](tSteuerelement&) {
        // Must be stored before the call below: HauptfensterObenKlein returns at once while
        // ImmerOben is off.
        Notebookdaten2.ImmerOben = ImmerObenKaestchen->Markiert();
        if (ImmerObenKaestchen->Markiert()) HauptfensterObenKlein();
        else HauptfensterNormal();
    };
    BedienGruppe->OnDoppelklick = [this] { Leistendiagnose(); };
}

void tKamorHauptfenster::ZeitraumcomboLaden() {
    // Muted until the list is complete, because the field's change actions would otherwise
    // evaluate it and overwrite the stored period in the middle of the loading.
    zeitraumStumm_ = true;
    ZeitraumWahl->Eintraege.clear();
    // Today's date, read fresh; the core's own copy belongs to a running job.
    const tZeitpunkt jetzt = JetztLesen();
    // Always two digits: 7 becomes "07", and a year 2031, taken modulo 100, becomes "31".
    auto zwei = [](std::int32_t n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); };
    ZeitraumWahl->Eintraege.push_back(zwei(jetzt.Tag) + "." + zwei(jetzt.Monat) + "." + zwei(jetzt.Jahr % 100));
    for (const tZeitraumEintrag& z : NB().ZeitraumArray)
        if (!z.Name.empty()) ZeitraumWahl->Eintraege.push_back(TextZuUtf8(z.Name));
    ZeitraumWahl->Geaendert();
    zeitraumStumm_ = false;
}

void tKamorHauptfenster::ZeitraumComboboxColor() {
    // The evaluation takes the period text, the if-condition text and the defined periods
    // together, and gives back a new condition text, the period to store and the field's colour.
    // Despite its name this method therefore also changes the if-condition field and the settings.
    const tZeitraumfeld f = ZeitraumfeldBewerten(TextAusUtf8(ZeitraumWahl->Beschriftung()),
                                                 TextAusUtf8(WennFeld->Beschriftung()), NB().ZeitraumArray);
    if (TextAusUtf8(WennFeld->Beschriftung()) != f.Ifbedingungen) WennFeld->BeschriftungSetzen(TextZuUtf8(f.Ifbedingungen));
    LogdateiSchreiben("Delete EingabefeldZeitraumSt");
    // Cleared before the test, so that an empty result does not leave the previous period in force
    // for the next run.
    Einstellungsstand.EingabefeldZeitraumSt.clear();
    if (!f.ZeitraumSt.empty()) {
        LogdateiSchreiben("Set EingabeStZeitraumSt " + f.ZeitraumSt);
        Einstellungsstand.EingabefeldZeitraumSt = f.ZeitraumSt;
    }
    ZeitraumWahl->FarbeSetzen(f.Farbe);
}

void tKamorHauptfenster::ProgrammwahlErneuern() {
    // Only a chooser already shown: the settings book sends this on every close, and the
    // radio buttons of three programs stay.
    if (ProgrammWahl->Sichtbar()) WeitereProgrammeAktualisieren();
}

void tKamorHauptfenster::WeitereProgrammeAktualisieren() {
    // Stays set until the list, the index and the width are in place; a change action during the
    // filling would otherwise be taken for the user's choice and switch programs.
    programmwahlStumm_ = true;
    for (tSteuerelement* c : std::initializer_list<tSteuerelement*>{ErstesProgrammOption, ZweitesProgrammOption, DrittesProgrammOption, ErstesProgrammBeschriftung,
                                                                     ZweitesProgrammBeschriftung, DrittesProgrammBeschriftung, ProgrammlisteKnopf})
        c->Hide();
    ProgrammWahl->Eintraege.clear();
    // A program without a name gets its line as well. Leaving it out would shift the following
    // lines, and the choice is turned into a program number by adding 1 to the index.
    for (std::int32_t i = 1; i <= ProgrammAnzahl; ++i)
        ProgrammWahl->Eintraege.push_back(TextZuUtf8(Notebookdaten2.Programm[static_cast<std::size_t>(i)].Name));
    const std::int32_t aktuell = Einstellungsstand.AktuellesProgramm;
    ProgrammWahl->ItemIndex = aktuell >= 1 && aktuell <= ProgrammAnzahl ? aktuell - 1 : -1;
    ProgrammWahl->Geaendert();
    // The chooser takes the place of the radio buttons up to the period label.
    const std::int32_t breite = std::max(ProgrammWahl->Breite(), ZeitraumBeschriftung->Links() - 4 - ErstesProgrammOption->Links());
    // With the period label at 300 and the first radio button at 8 the width is 300 - 4 - 8 = 288,
    // unless the chooser is already wider. It starts where the first radio button stood.
    ProgrammWahl->GrenzenSetzen(ErstesProgrammOption->Links(), ProgrammWahl->Oben(), breite, ProgrammWahl->Hoehe());
    ProgrammWahl->Show();
    // Kept as the width to return to: OnDropDown widens the chooser, and a choice or
    // ProgrammwahlBreiteZuruecksetzen restores this value.
    programmWahlNormalbreite_ = ProgrammWahl->Breite();
    programmwahlStumm_ = false;
}

void tKamorHauptfenster::PositionsBitButtonAktualisieren() {
    // Code 804 arrives after a job: no job runs, the positions table is the GUI's to read.
    if (PositionKnopf->Sichtbar() || JobLaeuftFlag) return;
    // The button appears once any positions have been counted. This method never hides it again,
    // and once it is visible the test above ends further calls.
    std::int32_t anzahl = 0;
    for (std::int32_t n : Positionen.Positionsanzahl) anzahl += n;
    if (anzahl <= 0) return;
    // The strip's rows are laid out anew with the button beside "Konto"; the window's
    // smallest size grows with it.
    PositionKnopf->Show();
    LeisteEinpassen();
    if (ClientBreite() < Mindestgroesse().X) BreiteSetzen(Mindestgroesse().X);
    GroesseGeaendert();
}

// Applies the field's text to the condition set and returns the words that are then defined,
// separated by blanks. It is not a mere query: on the way it defines the field's words and, with
// the if-conditions window open, sets and removes words by that window's marks.
std::string tKamorHauptfenster::IfbedingungenAuslesen() {
    std::string feld = TextAusUtf8(WennFeld->Beschriftung());
    // Semicolons count as separators like blanks, so "A;B C" yields the three words A, B and C.
    std::replace(feld.begin(), feld.end(), ';', ' ');
    std::vector<std::string> skriptwoerter;
    if (Haken.SkriptdateiBedingungen) skriptwoerter = Haken.SkriptdateiBedingungen();
    // While the if-conditions window is open its marks decide: a word the user unmarked
    // there leaves the field and the defined words, a marked one joins them. Otherwise
    // the field would define an unmarked word again, and a marked word that nothing
    // defines would never reach the field.
    std::vector<std::string> abgewaehlt;
    if (Skriptbedingungen.IfFensterOffen) {
        std::vector<std::string> markiert;
        for (const std::string& w : skriptwoerter) markiert.push_back(InGrossbuchstaben(w));
        if (Bedingungen.AlleBedingungsvariablen)
            for (const std::string& w : *Bedingungen.AlleBedingungsvariablen) {
                // Entries that begin with '(' are not plain words; they are passed over here, when
                // the marked words are set and when the result is put together.
                if (w.empty() || w.front() == '(') continue;
                const std::string gross = InGrossbuchstaben(w);
                if (std::find(markiert.begin(), markiert.end(), gross) != markiert.end()) continue;
                abgewaehlt.push_back(gross);
            }
        // The unmarked words are collected first and removed after the walk, so the loop above
        // does not depend on whether removing a word alters the list it runs over. The collected
        // names are needed again for the field's words below.
        for (const std::string& w : abgewaehlt) BedingungsvariableSetzen(w, false, false);
        for (const std::string& w : skriptwoerter)
            if (!w.empty() && w.front() != '(') BedingungsvariableSetzen(w, true, false);
    }
    std::int32_t n = 0;
    std::size_t p = 0;
    // At most 100 words are taken from the field; text beyond them is not read. For "A  B" the
    // first word spans 0 to 1, the search then skips both blanks and finds B at 3. Without a
    // further blank find gives npos, which min turns into the length of the text.
    while (p < feld.size() && n < 100) {
        const std::size_t a = feld.find_first_not_of(' ', p);
        if (a == std::string::npos) break;
        const std::size_t e = std::min(feld.find(' ', a), feld.size());
        const std::string wort = feld.substr(a, e - a);
        // A word still standing in the field but unmarked in the window is not defined again;
        // compared in capitals, as the list holds them so.
        if (std::find(abgewaehlt.begin(), abgewaehlt.end(), InGrossbuchstaben(wort)) == abgewaehlt.end())
            BedingungsvariableSetzen(wort, true, false);
        ++n;
        p = e;
    }
    // Known variables come first, then the script files' words. That order decides the order of
    // the result and, for a word in both, which spelling is kept.
    std::vector<std::string> woerter;
    if (Bedingungen.AlleBedingungsvariablen)
        for (const std::string& w : *Bedingungen.AlleBedingungsvariablen) woerter.push_back(w);
    for (const std::string& w : skriptwoerter) woerter.push_back(w);
    std::string r;
    std::vector<std::string> gesehen;
    for (const std::string& w : woerter) {
        // With the variables "ALT" and "(X)" and the script words "alt" and "Neu", both plain
        // words being defined, the result is "ALT Neu": "(X)" is passed over and "alt" is a
        // repetition of "ALT" in capitals.
        if (w.empty() || w.front() == '(' || !BedingungsvariableDefiniert(w)) continue;
        const std::string gross = InGrossbuchstaben(w);
        if (std::find(gesehen.begin(), gesehen.end(), gross) != gesehen.end()) continue;
        gesehen.push_back(gross);
        r += " " + w;
    }
    // Each word was added with a blank before it, so the first character is dropped. The empty
    // case is kept apart because substr(1) on an empty string throws.
    return r.empty() ? r : r.substr(1);
}

// The field is not just shown again: reading it applies its words, and the text written back holds
// the defined words without repetitions.
void tKamorHauptfenster::IfbedingungenZeigen() { WennFeld->BeschriftungSetzen(TextZuUtf8(IfbedingungenAuslesen())); }

void tKamorHauptfenster::IfbedingungsfensterStarten() {
    if (Haken.IfbedingungsfensterStarten) {
        Haken.IfbedingungsfensterStarten();
        return;
    }
    // Reached only without the hook. The list of variables is missing until script files have been
    // read, and the user is told so; otherwise the request is merely logged.
    if (!Bedingungen.AlleBedingungsvariablen) {
        MeldungZeigen(this, "Skript-Dateien wurden nicht eingelesen", 1);
        return;
    }
    LogdateiSchreiben("IfbedingungsfensterStarten");
}

void tKamorHauptfenster::AlleEditorenVerhaltenAktualisieren() {
    // Two hooks work together: one walks the open editors, the other treats a single one. If
    // either is missing there is nothing to do. The next method follows the same pattern for the
    // menus.
    if (!Haken.EditorenDurchlaufen || !Haken.EditorVerhaltenAktualisieren) return;
    Haken.EditorenDurchlaufen([this](tEditorForm& e) { Haken.EditorVerhaltenAktualisieren(e); });
}

void tKamorHauptfenster::AlleEditorenMenuesAktualisieren() {
    if (!Haken.EditorenDurchlaufen || !Haken.EditorMenuesAktualisieren) return;
    Haken.EditorenDurchlaufen([this](tEditorForm& e) { Haken.EditorMenuesAktualisieren(e); });
}

void tKamorHauptfenster::Leistendiagnose() {
    Frontend->ZeileZeigen("ProgramDir: " + Programmverzeichnis, true);
    // The function may be unset, so it is tested before the call and an empty path is shown
    // instead.
    Frontend->ZeileZeigen("ExeDirectory: " + (ProgrammverzeichnisLiefern ? ProgrammverzeichnisLiefern() : std::string()),
                          true);
    // The chart's definition list belongs to the job while one runs.
    if (!JobLaeuftFlag)
        Frontend->ZeileZeigen("Kontenplandateien: " + std::to_string(Konten.KontenplanDateien.size()), true);
    Frontend->ZeileZeigen("KMU_Name: " + Einstellungsstand.Einstellungsdateiname, true);
    if (UntereLeiste->Sichtbar()) ObereLeiste->HoeheSetzen(ObereLeiste->Hoehe() + 10);
}

bool tKamorHauptfenster::Ziffertaste(std::uint16_t taste, tUmschaltzustand umschalt) {
    // Returns true for a digit key that is dealt with here and false for a key left to others.
    // With a modifier held, a digit is not a program key.
    if (umschalt != 0 || taste < '0' || taste > '9') return false;
    // Typing into the period field, the if-condition field or the chooser is text.
    if (const tSteuerelement* a = AktivesElement;
        a && (a->Art() == tElementart::Edit || a->Art() == tElementart::ComboBox))
        return false;
    const std::int32_t d = taste - '0';
    // Program 0 has no settings entry: the key does nothing.
    if (d == 0) return true;
    if (d <= 3) {
        // Checking the radio button would run its action and request the switch a second time, so
        // it is muted for that moment. The request itself is made once, below, for 1 to 9; from 4
        // on there is no button to check.
        programmwahlStumm_ = true;
        tRadioButton* knoepfe[] = {ErstesProgrammOption, ZweitesProgrammOption, DrittesProgrammOption};
        knoepfe[d - 1]->MarkiertSetzen(true);
        programmwahlStumm_ = false;
    }
    if (Haken.ProgrammAktualisieren) Haken.ProgrammAktualisieren(d);
    else LogdateiSchreiben("ProgrammAktualisieren " + std::to_string(d));
    return true;
}

// ---------------------------------------------------------------------------
// Compact mode

void tKamorHauptfenster::ProgrammwahlBreiteZuruecksetzen() {
    if (!ProgrammWahl || !ProgrammWahl->Sichtbar() || programmWahlNormalbreite_ <= 0) return;
    // While the chooser has the focus its list may still be open, so it keeps the wide form until
    // the user goes elsewhere.
    if (AktivesElement == ProgrammWahl || ProgrammWahl->Breite() == programmWahlNormalbreite_) return;
    ProgrammWahl->BreiteSetzen(programmWahlNormalbreite_);
}

void tKamorHauptfenster::HauptfensterObenKlein() {
    // An editor asks for the compact mode (code 43) only while "immer oben" is on.
    if (kompakt_.Aktiv || !ObereLeiste || !Notebookdaten2.ImmerOben) return;
    layoutSperre_ = true;
    // The height is remembered before it is overwritten below, for HauptfensterNormal to restore.
    // The test for Aktiv above matters here: a second call in compact mode would otherwise
    // remember the shrunken height.
    obenVorKompakt_ = ObereLeiste->Hoehe();
    for (tSteuerelement* c :
         std::initializer_list<tSteuerelement*>{Protokollmemo_, ObererTrennRand, UntererTrennRand, UntereLeiste, Fehlermemo_})
        c->Hide();
    ObereLeiste->HoeheSetzen(BedienGruppe->Hoehe());
    KompaktSetzen(*this, kompakt_, BedienGruppe->Hoehe());
    HauptformularKompakt = true;
    layoutSperre_ = false;
}

void tKamorHauptfenster::HauptfensterNormal() {
    // Without an active compact mode there is no remembered height to go back to, so the call has
    // no effect.
    if (!kompakt_.Aktiv || !ObereLeiste) return;
    layoutSperre_ = true;
    // The window is restored before the strip gets its old height and the hidden parts return, so
    // that they come back into a window of full size. The layout lock is held throughout, as when
    // the compact mode was entered.
    NormalSetzen(*this, kompakt_);
    HauptformularKompakt = false;
    ObereLeiste->HoeheSetzen(obenVorKompakt_);
    UntereLeiste->Show();
    UntererTrennRand->Show();
    ObererTrennRand->Show();
    Fehlermemo_->Show();
    Protokollmemo_->Show();
    // The last known heights are taken while the lock still holds, so that they describe the
    // restored window and not the compact one when layout is allowed again.
    letzteHoehe_ = ClientHoehe();
    letzteOben_ = ObereLeiste->Hoehe();
    letzteUnten_ = UntereLeiste->Hoehe();
    layoutSperre_ = false;
}

}  // namespace km
