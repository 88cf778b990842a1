// The command line of kalmoren: what each argument asks of the run, and the settings
// file reader of the program. The arguments are evaluated in order against one table;
// the first row that applies decides.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/text/values.h"

namespace km {

inline constexpr const char* Programmversion = "4.53";
inline constexpr const char* Versionsdatum = "2/2024";

// How the program goes on after the arguments: into the run, or it ends with a status.
enum class tProgrammschritt : std::uint8_t {
    Verarbeiten,      // run the year
    Beenden,          // ends normally before a run ("/K" copies done, AUSGANGSKORB)
    VorDemLaufFehler  // ends before a run because something could not be done
};

struct tKommandozeile {
    std::vector<std::string> Buchungsdateien;  // internal code page
    std::vector<std::string> Skripte;
    std::string Zeitraumname;           // at most 40 characters
    tDatumscode Stichtag = 0;           // reference date, 0 = none
    std::string AneZiffer = "0";        // front-end id, at most 10 characters
    bool Kontoblattmodus = false;       // account-number arguments ask for their sheets
    bool Komplettdatei = false;
    bool Syntaxpruefung = false;
    bool EingabeAmEnde = false;         // "/R": wait for Enter before the program ends
    bool EinstellungenAusKontplan = true;  // false once a .KMU file supplied the settings
    tProgrammschritt Schritt = tProgrammschritt::Verarbeiten;
};

// Reads a settings file (.KMU): sections "D", "D2" and "D3" over the German VAT
// defaults, then completes what was left unset. False when the file does not open or
// is of the old binary format (with its message).
bool KmuLesen(const std::string& dateiname);

// Evaluates the arguments (UTF-8, without the program name) by the argument table.
// Reads a named settings file and carries out "/K" copies as it goes; sets the settings
// flag `WinTrotzdemIBM` for "/IBM". Definitions ("#...") are not collected here.
tKommandozeile KommandozeileAuswerten(const std::vector<std::string>& argumente);

// True when `argumente` holds the switch in any case ("/K", "/R", "/SYNTAX").
bool SchalterVorhanden(const std::vector<std::string>& argumente, const std::string& schalter);

}  // namespace km
