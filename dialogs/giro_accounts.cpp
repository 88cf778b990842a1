/*
 * Matches candidate accounts to bank entries by exact text comparison; if several candidates fit
 * one entry, the last in the list wins, and one candidate may serve several entries.
 */
#include "dialogs/giro_accounts.h"

namespace km {

void GirokontenZuordnen(const std::vector<tGirokandidat>& kandidaten) {
    auto& eintraege = dngemeinsam.NeueNotebookdaten.Girodaten;
    for (const tGirokandidat& k : kandidaten) {
        // An index of 0 or less names no account and must not replace a match.
        if (k.Index <= 0) continue;
        for (std::size_t i = 0; i < eintraege.size(); ++i) {
            const std::string& name = eintraege[i].BuchstOderZahl;
            if (name.empty()) continue;
            const bool buchstabe = k.Buchstabe != 0 && name == std::string(1, static_cast<char>(k.Buchstabe));
            const bool nummer = !k.Nummer.empty() && name == k.Nummer;
            if (!buchstabe && !nummer) continue;
            eintraege[i].Kontoindex = k.Index;
            Girokontenindex[i] = k.Index;
        }
    }
}

}  // namespace km
