#include "processing/chart_hook.h"

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"

namespace km {

namespace {
tAbbildungenAllgemein& Grundobjekt() {
    static tAbbildungenAllgemein basis;
    return basis;
}
}  // namespace

void AbbildungenInitialisieren() {
    // An installed chart object belongs to the program and keeps its state; the base
    // object used without one starts afresh.
    Abbildungszustand.AbbildungAktiv = false;
    Grundobjekt().Torte = false;
}

tAbbildungenAllgemein& Abbildungen() {
    return Abbildungszustand.Abbildungen ? *Abbildungszustand.Abbildungen : Grundobjekt();
}

void tAbbildungenAllgemein::AbbBefehl(const std::string& parameter) {
    Abbildungszustand.AbbildungAktiv = InGrossbuchstabenMitUmlauten(parameter).rfind("ENDE", 0) != 0;
}

void AbbildungDefinieren(const std::string& zeile) {
    // The parameter starts at the 8th character, after "***ABB ".
    const std::string gross = InGrossbuchstabenMitUmlauten(zeile);
    const std::string parameter = gross.size() > 7 ? gross.substr(7) : std::string();
    Abbildungszustand.AbbildungAktiv = parameter.rfind("ENDE", 0) != 0;
    if (parameter.rfind("SÄULE"_cp, 0) == 0 || parameter.rfind("SAEULE", 0) == 0 || parameter.rfind("TORTE", 0) == 0)
        Abbildungen().Torte = parameter.rfind("TORTE", 0) == 0;
}

}  // namespace km
