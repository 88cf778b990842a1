// Filled-in templates for the four input files a new booking year needs (opening
// balances, opening item list, item definitions, budget), built from the loaded chart.
// The text is built from a plain description of the chart so that it can be checked
// without loaded tables; the file is written through the atomic-file unit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace km {

// What the templates need of one account, in chart order.
struct tStarterkonto {
    std::uint8_t Buchstabe = 0;  // 0: no letter
    std::string Nummer;
    std::string Erklaerung;
    char Seite = ' ';  // expected balance side 'S', 'H' or blank
    bool Bestand = false, Umsatzsteuer = false, Liste = false, Fixliste = false;
    bool Aufwand = false, Ertrag = false;
    std::vector<std::string> Gegenstaende;  // item definitions "name explanation"
};

struct tStarterdaten {
    std::vector<tStarterkonto> Konten;
    std::int32_t DMStellen = 10;
    std::int32_t Gegenstandsstellen = 7;
};

// The file texts (Windows-1252, lines ending in CR LF).
std::string AbTxtText(const tStarterdaten& d);
std::string AbListeText(const tStarterdaten& d);
std::string GegListeText(const tStarterdaten& d);
std::string BudgetText(const tStarterdaten& d);

// What the writers need of their surroundings; the graphical program fills it from the
// loaded chart, tests from a fixture.
struct tStarterumgebung {
    // The chart and widths; false when the chart cannot be read now.
    std::function<bool(tStarterdaten&)> DatenLesen;
    // Loads the item definitions into the data (for the item list); false on failure.
    std::function<bool(tStarterdaten&)> GegenstaendeLaden;
    // Message box: text, kind (1 error, 2 information).
    std::function<void(const std::string&, std::int32_t)> Meldung;
    // A processing run is going on: the commands are refused then.
    std::function<bool()> JobLaeuft;
    // Where a file named by the main window is written (the user-data mapping); empty
    // when it may not be written. Without it the name itself.
    std::function<std::string(const std::string&)> Schreibname;
};

// Each writes the file named (internal text) and answers true when it was written.
bool AbTxtAnlegen(const tStarterumgebung& u, const std::string& dateiname);
bool AbListeAnlegen(const tStarterumgebung& u, const std::string& dateiname);
bool GegListeAnlegen(const tStarterumgebung& u, const std::string& dateiname);
bool BudgetAnlegen(const tStarterumgebung& u, const std::string& dateiname);
void SchreibfehlerMelden(const tStarterumgebung& u, const std::string& dateiname);

// The writer for a file name the main window asks for (AB.TXT, ABLISTE.TXT, GEGLISTE.TXT,
// BUDGET.TXT, compared in capitals, with or without a year folder); false for any other
// name and when writing failed. After AB.TXT the note about the sample values follows.
bool StarterdateiAnlegen(const tStarterumgebung& u, const std::string& dateiname);

inline constexpr const char* AbHinweis =
    "Alle Anfangsbest\xE4nde stehen auf 0,00; S oder H dahinter zeigt die Seite, auf der der Bestand "
    "des Kontos typischerweise steht. Tragen Sie die Betr\xE4ge Ihrer Er\xF6" "ffnungsbilanz ein. Ist der AB "
    "0,00, d\xFCrfen Sie die Zeile auch weglassen.";

}  // namespace km
