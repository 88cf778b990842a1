// kalmoren: one processing run of a firm's booking year from the command line, started
// in the year directory. Exit status: 0 the run completed without error or warning (notes
// allowed), 1 an error was reported (whether or not it stopped the run) or the run was
// cancelled, 2 the program ended before the run, 3 the run completed with warnings
// (journal, history and reports written).
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "base/files/converter_handover.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/logic/huge_pages.h"
#include "base/logic/thread_policy.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "cli/arguments.h"
#include "cli/console_frontend.h"
#include "cli/initialisation.h"
#include "processing/chart_hook.h"
#include "processing/export/rozedar.h"
#include "processing/run/run_driver.h"
#include "processing/script/commands_output.h"
#include "processing/script/script_lines.h"

namespace {

// Waits for one line; at the end of input (no terminal) it does not wait at all.
void AufEingabetasteWarten() {
    std::string zeile;
    std::getline(std::cin, zeile);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace km;
    SpeicherverwaltungEinrichten();
    FadenstapelSetzen(Helferstapel);
    BasisInitialisieren();
    ProgrammparameterSetzen(argc, argv);
    std::vector<std::string> argumente(argv + 1, argv + argc);

    tBildschirmText konsole;
    Bildschirm = &konsole;
    Eingabe.GrafischesProgramm = false;
    // kalmoren never converts: ***KONVERTER writes the converter source and its line map.
    Konverter.KonverterAktiv = true;

    if (argumente.empty()) {
        ZeileMelden("", false);
        ZeileMelden(std::string("KALMOREN ") + Programmversion + " (" + Versionsdatum +
                        ") Kommandozeilenversion, verarbeitet als Textdatei",
                    false);
        ZeileMelden("vorliegende Buchungssatzlisten zu Konten, Bilanzen usw.", false);
        ZeileMelden("Hinter KALMOREN werden Buchungssatz-Textdateien und *.SKT-Dateien angegeben.", false);
        ZeileMelden("Das Buchhaltungssystem in Textdateien", false);
        ZeileMelden("", false);
        ZeileMelden(std::string("Eingabetaste drücken"_cp), false);
        AufEingabetasteWarten();
        Bildschirm = nullptr;
        return 0;
    }
    if (argumente.size() == 1 && InGrossbuchstabenMitUmlauten(TextAusUtf8(argumente[0])) == "AUSGANGSKORB") {
        std::cout << TextZuUtf8(RozedarAusgangspfad()) << '\n';
        Bildschirm = nullptr;
        return 0;
    }
    std::cout << "KALMOREN " << Programmversion << "  " << std::endl;

    konsole.AneZiffer = "0";
    tAbbildungenAllgemein abbildungen;
    Abbildungszustand.Abbildungen = &abbildungen;
    Daten3Anlegen();

    const tKommandozeile k = KommandozeileAuswerten(argumente);
    Kontenladen.EinstellungenAusKontplan = k.EinstellungenAusKontplan;
    if (k.Schritt != tProgrammschritt::Verarbeiten) {
        Bildschirm = nullptr;
        return k.Schritt == tProgrammschritt::Beenden ? 0 : 2;
    }
    BuchungsjahrAusVerzeichnis();
    if (!DefinitionsparameterSammeln(argumente)) {
        Bildschirm = nullptr;
        return 2;
    }
    konsole.AneZiffer = k.AneZiffer;
    Journaldateien.Buchungsdateiliste = k.Buchungsdateien;
    StringListeAusStrings(Skriptzeilen.Skriptdateiliste, k.Skripte);
    Verarbeitung.GewaehlterZeitraum = k.Zeitraumname;
    Verarbeitung.Startlauf = k.Syntaxpruefung;
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    Verarbeitung.Kontoblattmodus = k.Kontoblattmodus;
    Zeitraeume.Komplettdatei = k.Komplettdatei;
    Rozedar.Stichtag = k.Stichtag;
    // Pre-returns are filed only once their period has ended.
    Ausgabebefehle.UstImmerRelevant = false;
    Ausgabebefehle.LstImmerRelevant = false;

    const bool ohneMeldung = Verarbeiten();
    // The status follows the worst message of the run: notes 0, warnings 3, errors 1,
    // whether or not the run went on after them.
    const tMeldungsschwere schwerste = konsole.SchwersteMeldung;
    int status = 0;
    if (Verarbeitung.Startlauf) {
        // A syntax check is a start-up run, which never completes an output pass: it
        // succeeded when nothing worse than a note was reported, as a warning there
        // stops a real run.
        status = schwerste >= tMeldungsschwere::Warnung ? 1 : 0;
    } else if (!Verarbeitung.LaufAbgeschlossen || AbbruchGewuenscht || Ausgabe.AusgabeFehlgeschlagen ||
               schwerste == tMeldungsschwere::Fehler) {
        // a report that could not be written is missing or old: the run did not do its work
        status = 1;
    } else if (schwerste == tMeldungsschwere::Warnung) {
        // The run went to its end and wrote everything, but warned: the front end's lamp
        // turns red all the same, only the status tells this apart.
        status = 3;
    } else if (!ohneMeldung && schwerste == tMeldungsschwere::Keine) {
        // a run that failed without a word has still failed
        status = 1;
    }
    Bildschirm = nullptr;
    if (k.EingabeAmEnde) {
        std::cout << "Angem. Verzeichnis " << TextZuUtf8(AktuellesVerzeichnisErmitteln()) << std::flush;
        AufEingabetasteWarten();
    }
    return status;
}
