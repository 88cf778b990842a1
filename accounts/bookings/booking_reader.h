// The booking-record files a user types: one booking per line, with directives for
// conditional sections, an author id, the import of foreign line formats, list files
// and account blocks. `EineDateiEinlesen` reads one file and hands every booking line
// to `BuchungssatzInterpreter`, which turns it into a booking of the store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "accounts/chart/account_tables.h"
#include "base/logic/longset.h"
#include "base/text/values.h"

namespace km {

struct tBuchungsleser {
    tDatumscode Buchungsdatum = 0;
    double Buchungsbetrag = 0.0;
    Buchungsarten Buchungsart = Buchungsarten::Aufwand;
    std::string Vorgabedatum;   // date of list lines without one
    double Stueckfaktor = 1.0;  // unit price of the current list
    std::string Autorenkennung;
    std::int32_t Buchungszaehler = 0;
    // lines a reader thread delivered (the tests see that the readers were at work)
    std::int64_t VorgeleseneZeilen = 0;
    bool Listenmodus = false;  // inside a ***KONTO block
    // Set by the graphical program from the job it starts.
    bool JahresgrenzeIgnorieren = false;
    // A booking-record file was opened; the run driver tests it.
    bool BuchungsdateiGelesen = true;
    // A list or import file named in a booking-record file was not found: its bookings
    // are missing, so the reading counts as incomplete.
    bool EingebundeneDateiFehlt = false;
    // where a line with a document number in front is rebuilt, and where the booking
    // text is built; they keep their capacity from line to line
    std::string Zeilenpuffer;
    std::string Textpuffer;
    // While a booking file is read the position rules stay as they are: the accounts
    // they name are gathered once for all its lines.
    Longset Pflichtkonten;
    bool PflichtkontenGueltig = false;
    // The VAT periods stay as they are too: whether a new rate is in force from a date
    // on is asked once for a run of lines of the same date (-1: not asked yet). Kept
    // while PflichtkontenGueltig, forgotten when the file's reading ends.
    tDatumscode MwstWechselDatum = -1;
    bool MwstWechselErreicht = false;
};

inline tBuchungsleser Buchungsleser;

// Booking-record files are split into lines, and their plain booking lines checked as
// far as that needs nothing of the run, on a reader thread while the processing thread
// books; off, the processing thread reads every line itself (the tests compare both).
inline bool Buchungsleserfaeden = true;

void BuchungsleserInitialisieren();

bool EineDateiEinlesen(const std::string& dateiname);
bool EineDateiEinlesenJoker(const std::string& dateiname, bool kopieren);
bool BuchungssatzdateiUmschreiben(const std::string& dateiname);
bool BuchungssatzInterpreter(bool listenmodus, const std::string& zusatztext);
void BuchungsartBestimmen(bool warnen);
bool StueckzahlAuswerten(const std::string& text, double& menge, bool melden);
// An amount of the usual form, "1.234,56" (digits, thousands points, a comma and two
// decimals; not the Swiss notation), read as BetragLesen (two decimals) reads it, to
// the same number: a line's amount is read for every booking and every journal line.
// False for any other text, which goes to BetragLesen with its messages. The number is
// the double nearest to a whole count of cents below 10^15, which AufCentRunden gives
// back unchanged: a booking's amount read this way needs no rounding.
bool GewoehnlichenBetragLesen(std::string_view text, double& wert);
void BedingungsvariablenVorbelegen();

}  // namespace km
