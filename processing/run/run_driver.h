// The processing run: loads a booking year from its text files in a fixed order,
// checks the opening balances and runs the scripts in a definitions pass and an
// output pass. Both programs start every run through Verarbeiten.
#pragma once

#include <string>

namespace km {

struct tVerarbeitung {
    // The kind of run, set by the caller before the call.
    bool Startlauf = false;      // load the definitions and run the definitions pass only
    bool DatenNeuLaden = false;  // read all data files again
    bool MitSkripten = false;    // go on to the script passes after loading
    // Account-sheet mode (kalmoren with account arguments): a run without scripts writes
    // the sheets of the accounts named as program parameters instead of the passes.
    bool Kontoblattmodus = false;
    // The period chosen for the run (main window's period box, "ZEITRAUM:").
    std::string GewaehlterZeitraum;
    // A run completed its output pass; never cleared once set.
    bool LaufAbgeschlossen = false;
};

inline tVerarbeitung Verarbeitung;

void VerarbeitungInitialisieren();

// One run; true when the output pass completed, or a data-only run loaded the data.
// False whenever the run stopped: an error was reported, a loader or a pass failed,
// the user cancelled, the start-up run ended, or "/K" ended it early. A run of a
// booking year that another run (of any process) is processing is refused at once
// with an error line naming the year directory, and touches nothing.
bool Verarbeiten();

// The files a job cut short by an exception left open: the report it was writing (the
// file before it stays) and the input files it read. A run also drops the journal it
// was loading itself, so that the next run loads it again.
void NachAusnahmeAufraeumen();

// Reports opening balances that do not balance, and VAT accounts that do not open at 0.
void AnfangsbestaendePruefen();
// Announces the existing output files of the loaded scripts.
void AusgabedateienAnmelden();
// ***EINLESEN: writes the file's bookings into journal files of their own and reloads
// the journal.
bool BuchungsdateiNachtraeglichEinlesen(const std::string& dateiname);

}  // namespace km
