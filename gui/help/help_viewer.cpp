#include "gui/help/help_viewer.h"

#include <unistd.h>

#include <utility>

#include "base/files/program_log.h"
#include "base/files/programs.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "dialogs/gui_services.h"
#include "dialogs/help/help_texts.h"
#include "dialogs/help/help_topic.h"
#include "forms/backend.h"
#include "forms/help.h"

namespace km {

namespace {

const std::pair<std::int32_t, const char*> PanelIds[] = {
    {1, "P_INTRO"},
    {6, "P_WEITERE_KONTENPL"},
    {14, "P_EINFUEHRUNGDOPP"},
    {41, "P_RUNDGANG"},
    {43, "P_NEUEDATEN"},
    {44, "P_FUNKTIONSABLAUF"},
    {48, "P_PROGRAMMFENSTER"},
    {53, "P_JAHR"},
    {55, "P_EINSTELLUNGEN"},
    {56, "P_MWSTEURO"},
    {57, "P_NAMEN"},
    {58, "P_PROGRAMM"},
    {59, "P_COMPUTER"},
    {60, "P_FORMATE"},
    {62, "P_PROTOKDIALOG"},
    {64, "P_TEILZEITRAUM"},
    {65, "P_EDITOR"},
    {73, "P_SEARCHREPLACE"},
    {74, "P_LOCATESTRING"},
    {75, "P_EDITORFONTS"},
    {87, "P_BUCHUNGSDIALOG"},
    {88, "P_KONTOAUFRUFEN"},
    {89, "P_POSITIONSDIALOG"},
    {91, "P_EINNAHMENAUSGABENDIALOG"},
    {92, "P_DRUCKDIALOG"},
    {93, "P_BUCHUNGSSATZSUCHEN"},
    {94, "P_SKRIPTEDURCHSUCHEN"},
    {95, "P_BUCHUNGSPERREN"},
    {96, "P_AFAZEITRAUM"},
    {97, "P_UEBERWEISUNG"},
    {98, "P_VERGLEICHSDIALOG"},
    {102, "P_KONTENPLAN"},
    {121, "P_KUFAKONTPLAN"},
    {122, "P_AB"},
    {123, "P_BUDGET"},
    {124, "P_BUCHUNGSSATZ"},
    {132, "P_STUECKLISTE"},
    {140, "P_MEHRPLATZDIALOG"},
    {141, "P_SCHEMA"},
    {147, "P_SKRIPTWDHZEILE"},
    {150, "P_SKRIPTDATEIAUSGABE"},
    {151, "P_SKRIPTALLGVARIABLEN"},
    {152, "P_SKRIPTKONSTANTEN"},
    {156, "P_SKRIPT_IFBED"},
    {157, "P_SKRIPTKONTEN"},
    {158, "P_SKRIPTKONTENVARIABLEN"},
    {160, "P_SKRIPTKONTENVARPLUSMINUS"},
    {162, "P_KONTENMENGENANMELDEN"},
    {163, "P_KONTENMENGEN"},
    {173, "P_REIHENFOLGEKONTEN"},
    {176, "P_SKRIPTGEGVARIABLEN"},
    {177, "P_SKRIPTSTERNGEG"},
    {179, "P_SKRIPTBUCHVARIABLEN"},
    {180, "P_SKRIPTSTERNBUCH"},
    {182, "P_SKRIPTPOSVARIABLEN"},
    {183, "P_SKRIPTSTERNPOS"},
    {186, "P_KONTENMENGENSUMMEN"},
    {187, "P_SKIPTFORMATIERUNG"},
    {197, "P_SKRIPTRECHNEN"},
    {202, "P_ZEITRAUM"},
    {215, "P_ZUGRIFFVORJAHRE"},
    {216, "P_GRAFIKEN"},
    {217, "P_KONVERTER"},
    {225, "P_STARTPROGRAM"},
    {226, "P_GEGENSTAND"},
    {233, "P_GEGDATEI"},
    {242, "P_AFAMETHODEN"},
    {244, "P_KOSTENRECHNUNG"},
    {247, "P_POSITIONSDATEI"},
    {249, "P_ABPOS"},
    {270, "P_DIALOGEDITOR"},
    {285, "P_DIALOGELEMENTE"},
    {292, "P_ROZEDAR"},
    {297, "P_ROZEDARDIALOG"},
    {311, "P_EBILANZ"},
    {331, "P_FEHLERSUCHE"},
    {341, "P_ZUKALMOREN"},
    {359, "P_SCHEMABEFEHLE"},
};

void Seitenordner(const std::string& d) {
    Hilfe.Name = "kamor";
    Hilfe.Titel = "KALMOREN-Hilfe";
    Hilfe.Startseite = "1";
    Hilfe.Basisverzeichnis = d + "kamor-html/";
}

bool Ausfuehrbar(const std::string& pfad) {
    return ::access(DateinameZuUtf8(pfad).c_str(), X_OK) == 0;
}

}  // namespace

const std::vector<std::int32_t>& Hilfeseitenthemen() {
    // 1 the start page; 41 the tour of the sample firm and 43 a new firm's data (both
    // opened at start-up); 48 the main window and the topics of its help menu (14, 44,
    // 53, 141, 226, 244, 292, 331); 95 the booking-file lock; 216 the chart windows; 89
    // the positions viewer; 163 the account sets (the chooser's "Übersicht"); 91 the EÜR
    // accounts; 92 the print dialog; 96 the depreciation table and 242 its methods; 88
    // the account chooser; 6, 56-60, 62, 64, 65, 97, 140, 297 and 341 the settings book,
    // the starter files and the chart chooser; 93 and 94 the search dialog; 74 the
    // search-word box; 98 the comparison of logged versions; 311 the E-Bilanz taxonomy;
    // 270 and 285 the dialog editor and its elements; 156 the if-conditions window; 124
    // the booking lines (VAT letters, correction words), which a new firm's page names; 87
    // the booking-record dialog and 97 its transfer form; 65 the editor with its keys and
    // 75 its fonts; the editor's help menu per kind of file: 102 and 121 the chart, 122
    // the opening balances, 123 the budget, 132 parts lists, 233 the item file, 247 and
    // 249 the positions, 359 the script commands. The script help's topics (150 to 225,
    // and 186 for sums over account sets) are what the editor's help key opens for a
    // script word. A window that opens a topic adds it here and its source
    // gui/help/pages/<topic>.txt.
    static const std::vector<std::int32_t> themen{
        1,   6,   14,  41,  43,  44,  48,  53,  56,  57,  58,  59,  60,  62,  64,  65,  74,  75,
        87,  88,  89,  91,  92,  93,  94,  95,  96,  97,  98,  102, 121, 122, 123, 124, 132, 140,
        141, 150, 151, 152, 156, 157, 158, 160, 163, 176, 177, 179, 180, 182, 183, 186, 187, 197,
        202, 216, 225, 226, 233, 242, 244, 247, 249, 270, 285, 292, 297, 311, 331, 341, 359};
    return themen;
}

std::string StringFromPanelID(std::int32_t thema) {
    for (const auto& [nummer, name] : PanelIds)
        if (nummer == thema) return name;
    return {};
}

namespace {

void FehlenMelden(const std::string& text, bool vomBenutzer) {
    LogdateiSchreiben(text);
    if (!vomBenutzer || HilfeFehlenGemeldet) return;
    HilfeFehlenGemeldet = true;
    MeldungZeigen(nullptr, text, 1);
}

}  // namespace

tHilfeweg HilfethemaZeigenIn(const std::string& programmverzeichnis, std::int32_t thema, bool vomBenutzer) {
    std::string d = programmverzeichnis;
    if (!d.empty() && d.back() != '/') d += '/';
    const std::string betrachter = d + "docview";
    const std::string nummer = std::to_string(thema);
    // Three arguments of their own: a program directory with a blank stays one path.
    if (Ausfuehrbar(betrachter) && ProgrammMitArgumentenStarten({betrachter, d + "kamor.inf", "-N", nummer}))
        return tHilfeweg::Betrachter;
    // Without the viewer the topic's page opens in the desktop's opener.
    const std::string eigeneSeite = d + "kamor-html/" + nummer + ".html";
    std::string seite = eigeneSeite;
    const std::string fehlen =
        "Die Hilfe zum Thema " + nummer + " kann nicht gezeigt werden: Es fehlen das Hilfeprogramm " + betrachter;
    // A topic without a page of its own (a help menu of a newer script, a number a
    // dialog file names) opens the contents, from where every page is a link away: the
    // user gets help, not a box.
    if (!DateiVorhanden(seite) && DateiVorhanden(d + "kamor-html/1.html")) {
        LogdateiSchreiben("Hilfethema " + nummer + " hat keine eigene Seite, die Inhaltsseite wird gezeigt");
        seite = d + "kamor-html/1.html";
    }
    if (DateiVorhanden(seite)) {
        Seitenordner(d);
        // The program's own help window first: a machine without a desktop has no opener.
        const std::string pfad = DateinameSchreibweiseFinden(seite);
        if (Fensterschicht &&
            Fensterschicht->HilfefensterZeigen(pfad, "", DateinameSchreibweiseFinden(d + "kamor-html/1.html")))
            return tHilfeweg::Fenster;
        // Started here rather than through the layer's help, whose message on a failed
        // start would claim the page was missing while it is the opener that is.
        if (ProgrammMitArgumentenStarten({"xdg-open", pfad})) return tHilfeweg::Seite;
        FehlenMelden(fehlen + " und das Programm xdg-open, das die Hilfeseite " + seite + std::string(" öffnet."_cp),
                     vomBenutzer);
        return tHilfeweg::Keiner;
    }
    FehlenMelden(fehlen + " und die Hilfeseite " + eigeneSeite + ".", vomBenutzer);
    return tHilfeweg::Keiner;
}

void HilfeVorbereiten(const std::string& programmverzeichnis) {
    std::string d = programmverzeichnis;
    if (!d.empty() && d.back() != '/') d += '/';
    Seitenordner(d);
    // A new program run reads the help texts afresh.
    HilfetexteInitialisieren();
    Hilfetexte.Verzeichnis = d;
    HilfeFehlenGemeldet = false;
    HilfethemaOeffnen = [d](std::int32_t thema) { HilfethemaZeigenIn(d, thema); };
}

tHilfeweg HilfethemaZeigen(std::int32_t thema) {
    return HilfethemaZeigenIn(ProgrammverzeichnisErmitteln(), thema);
}

}  // namespace km
