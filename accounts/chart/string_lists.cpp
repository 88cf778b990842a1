/*
 * Builds and releases lists of script line nodes. Texts are cut to 255 characters after their
 * placeholders were replaced, so a text that grows by the replacement can lose its end.
 */
#include "accounts/chart/string_lists.h"

#include "accounts/chart/chart_loader.h"

namespace km {

tAusgabe& StringListeAnhaengen(tStringListe& liste, const std::string& text) {
    tAusgabe& knoten = liste.emplace_back();
    knoten.Text = text.substr(0, AusgabeTextlaenge);
    return knoten;
}

void StringListeAusStrings(tStringListe& liste, const std::vector<std::string>& texte) {
    StringListeFreigeben(liste);
    for (const auto& t : texte) StringListeAnhaengen(liste, PlatzhalterErsetzen(t, 0, 0));
}

void StringListeFreigeben(tStringListe& liste) {
    liste.clear();
    liste.shrink_to_fit();
}

}  // namespace km
