#include "base/initialisation.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace km {

namespace {
struct Eintrag {
    int ebene;
    const char* name;
    tInitialisierer funktion;
};

// Function-local so that registrations from static initialisers of other units find it built.
std::vector<Eintrag>& Liste() {
    static std::vector<Eintrag> liste;
    return liste;
}
}  // namespace

InitialisiererAnmeldung::InitialisiererAnmeldung(int ebene, const char* name, tInitialisierer funktion) {
    Liste().push_back({ebene, name, funktion});
}

void BasisInitialisieren() {
    auto& liste = Liste();
    std::stable_sort(liste.begin(), liste.end(), [](const Eintrag& a, const Eintrag& b) {
        if (a.ebene != b.ebene) return a.ebene < b.ebene;
        return std::strcmp(a.name, b.name) < 0;
    });
    for (const auto& e : liste) e.funktion();
}

}  // namespace km
