/*
 * Stores a job's booking year, period table and Komplettdatei switch in the shared Zeitraeume.
 */
#include "gui/run_setup.h"

#include <cstdlib>

#include "accounts/year/periods.h"

namespace km {

void LaufjahrSetzen(const std::string& jahr) {
    // The comparison is textual: "05" gives 2005, "80" gives 1980.
    Zeitraeume.BuchungsjahrText = (jahr <= "79" ? "20" : "19") + jahr;
    Zeitraeume.Buchungsjahr = std::atoi(Zeitraeume.BuchungsjahrText.c_str());
}

void LaufzeitraeumeSetzen(const ZeitraumArray& zeitraeume) { Zeitraeume.Zeitraumtabelle = zeitraeume; }

void KomplettdateiSetzen(bool an) { Zeitraeume.Komplettdatei = an; }

}  // namespace km
