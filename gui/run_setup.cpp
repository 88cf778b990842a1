#include "gui/run_setup.h"

#include <cstdlib>

#include "accounts/year/periods.h"

namespace km {

void LaufjahrSetzen(const std::string& jahr) {
    Zeitraeume.BuchungsjahrText = (jahr <= "79" ? "20" : "19") + jahr;
    Zeitraeume.Buchungsjahr = std::atoi(Zeitraeume.BuchungsjahrText.c_str());
}

void LaufzeitraeumeSetzen(const std::vector<tBenannterZeitraum>& zeitraeume) {
    for (std::size_t i = 0; i < Zeitraeume.Zeitraumtabelle.size() && i < zeitraeume.size(); ++i) {
        auto& e = Zeitraeume.Zeitraumtabelle[i];
        e.Name = zeitraeume[i].Name;
        e.Anfang = zeitraeume[i].Von;
        e.Ende = zeitraeume[i].Bis;
    }
}

void KomplettdateiSetzen(bool an) { Zeitraeume.Komplettdatei = an; }

}  // namespace km
