// The main window's side of the taxonomy view: code 154 runs the assignment script (or
// lets the user pick one) and marks the view to open after that run; code 40 makes and
// shows the view; code 153 reloads its comment when an editor saved the comment file;
// and the services the view asks for.
#include "accounts/chart/chart_loader.h"
#include "base/files/output_files.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "dialogs/command_codes.h"
#include "dialogs/core_access.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "gui/editors/editor_connection.h"
#include "gui/main_window_hooks.h"
#include "gui/taxonomy/taxonomy_view.h"
#include "processing/script/commands_values.h"

namespace km {

struct tTaxonomieUebergabe {
    std::shared_ptr<const tKontenwahlDaten> Daten;
    tTaxonomieLauf Lauf;
};

namespace {

constexpr std::string_view SkriptWaehlenText =
    "Vor dem erstmaligen Verwenden der E-Bilanz müssen alle Konten den Taxonomie-Kontenmengen zugeordnet werden. "
    "Wählen Sie hierfür das passende Skript aus. (Es beginnt meist mit \"tax\" und endet mit \".skt\".)";

std::string Jahresverzeichnis() { return FirmenverzeichnisErmitteln() + "/" + dngemeinsam.NeueNotebookdaten.AktJahr; }

// Reads the chart copy and the run's names; only where the tables may be read.
tTaxonomieUebergabe Aufnehmen() {
    tTaxonomieUebergabe u;
    u.Daten = KontenwahlDatenAufnehmen();
    u.Lauf.Taxonomienamen = Wertbefehle.Taxonomiemengen;
    u.Lauf.Datevliste = Wertbefehle.LeereTaxonomiemenge;
    return u;
}

}  // namespace

void tHauptfenster::TaxonomieAnbinden(bool an) {
    if (!an) {
        Taxonomiedienste = {};
        return;
    }
    Taxonomiedienste.JobLaeuft = [this] { return JobLaeuft(); };
    Taxonomiedienste.Posten = [this](std::int32_t code) { Posten(code, 0); };
    Taxonomiedienste.HilfeZeigen = [this](std::int32_t thema) { HilfethemaZeigen(thema); };
    Taxonomiedienste.Fehlerzeile = [this](const std::string& text) {
        if (Frontend) Frontend->ZeileZeigen(text, true);
    };
    Taxonomiedienste.KommentarOeffnen = [](const std::string& datei) { HauptfensterAktiviereDatei(datei, 0, 16, 0); };
    Taxonomiedienste.Tabellenverzeichnisse = [this] {
        return std::vector<std::string>{Jahresverzeichnis(), FirmenverzeichnisErmitteln(), Programmverzeichnis};
    };
    Taxonomiedienste.Ausgabeverzeichnis = [] { return AusgabeverzeichnisAusFirmenpfad(); };
    Taxonomiedienste.Skriptdatei = [] { return Jahresverzeichnis() + "/Taxonomie.skt"; };
    Taxonomiedienste.Listenverzeichnis = [] { return Jahresverzeichnis(); };
    Taxonomiedienste.Geschlossen = [this] {
        // The run's names go with the view; a running job owns them, and its own end
        // replaces them anyway.
        if (!JobLaeuft()) {
            Wertbefehle.Taxonomiemengen.clear();
            Wertbefehle.LeereTaxonomiemenge = false;
        }
        TaxonomiefensterAlt = Taxonomiefenster;
        Taxonomiefenster = nullptr;
    };
}

void tHauptfenster::TaxonomieDatenFesthalten() {
    if (!TaxonomieNachLaufAbholen()) return;
    // Put back for the thread, which posts code 40 as its last step.
    TaxonomieNachLaufSetzen(true);
    auto u = std::make_shared<tTaxonomieUebergabe>();
    if (Kerndaten.LesenVersuchen([&] { *u = Aufnehmen(); })) TaxonomieDaten = std::move(u);
}

void tHauptfenster::TaxonomieDialogStarten() {
    TaxtextSchalter = Kontenwahlfenster && Kontenwahlfenster->StrgBeiEBilanz;
    if (FirmendateiVorhanden(Jahresverzeichnis() + "/Taxonomie.skt")) {
        TaxonomieSkriptname = "Taxonomie.skt";
        Posten(Botschaft::SkriptAufruf, 0);
    } else {
        MeldungZeigen(this, TextAusUtf8(SkriptWaehlenText), 2);
        Posten(Botschaft::SkriptAufruf, 1);
    }
    TaxonomieNachLaufSetzen(true);
}

void tHauptfenster::TaxonomieDialogOeffnen() {
    if (!Taxonomiefenster) {
        if (TaxonomiefensterAlt) {
            delete TaxonomiefensterAlt;
            TaxonomiefensterAlt = nullptr;
        }
        std::shared_ptr<tTaxonomieUebergabe> u = std::move(TaxonomieDaten);
        if (!u) {
            u = std::make_shared<tTaxonomieUebergabe>();
            if (!Kerndaten.LesenVersuchen([&] { *u = Aufnehmen(); })) {
                // A job holds the tables: the published copy, without script sets.
                const auto s = Kerndaten.Schnappschuss();
                if (s) u->Daten = KontenwahlDatenAusSchnappschuss(*s);
            }
        }
        Taxonomiefenster = Erzeugen<tTaxonomieauswahl>(this, u->Daten, u->Lauf);
    }
    TaxonomieDaten.reset();
    Taxonomiefenster->FensterzustandSetzen(tFensterzustand::wsNormal);
    Taxonomiefenster->Show();
    Taxonomiefenster->NachVorneHolen();
    if (Kontenwahlfenster && Kontenwahlfenster->Sichtbar())
        Taxonomiefenster->GrenzenSetzen(Kontenwahlfenster->Links() + 50, Kontenwahlfenster->Oben() + 50,
                                        Taxonomiefenster->Breite(), Taxonomiefenster->Hoehe());
}

void tHauptfenster::TaxonomieAktualisieren() {
    if (Taxonomiefenster) Taxonomiefenster->FussnoteNeuLaden(TaxonomieEditordatei);
}

}  // namespace km
