#include "processing/values/value_state.h"

#include "accounts/chart/account_tables.h"
#include "base/frontend.h"

namespace km {

void Wertmeldung(std::uint8_t schwere, const std::string& meldung) {
    Konten.FehlerGemeldet = schwere != 2;
    const char* art = schwere == 2 ? "Hinweis " : schwere == 1 ? "Warnung " : schwere == 0 ? "Fehler " : "";
    if (Bildschirm)
        Bildschirm->FundstelleMelden(6, std::string(art) + "Skriptdatei", "(unbekannte Datei)", 0, "", meldung);
}

}  // namespace km
