// The processing log: a copy of every line the input-file reader delivers, framed
// by headers naming each file, its date and the place that included it. One log
// file per outermost input file and period, under "Protok/".
#pragma once

#include <cstdint>
#include <string>

namespace km {

class tkml;

struct tProtokoll {
    bool ProtokollAktiv = false;  // logging allowed in this run (set by the run driver)
};

inline tProtokoll Protokoll;

// "Protok/" + the period text of today (by Protokollfunktion); "Protok" when off.
std::string ProtokollDateinameBilden();
// The same for a given date (day, month, four-digit year, weekday 0 = Sunday).
std::string ProtokollDateinameBilden(int tag, int monat, int jahr, int wochentag);
void ProtokollOeffnen(tkml& datei, bool fortsetzung);
void ProtokollKopf(tkml& datei);
void ProtokollFortsetzung(tkml& aufrufer);
void ProtokollZeile();
// Ends the log file of the outermost input file; it is completed on a thread of its
// own where the thread policy allows one, by the run's end at the latest.
void ProtokollSchliessen();
// Waits until every log file closed is complete; a file that could not be completed
// is reported now. The run calls it before it ends.
void ProtokollAbwarten();
// Name of the log file being written; empty when none is open.
std::string ProtokollDateiname();
// A log file is open: ProtokollZeile writes every delivered line into it.
bool ProtokollOffen();

void ProtokollInitialisieren();

}  // namespace km
