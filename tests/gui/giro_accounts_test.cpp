// The bank entries of the settings find their chart accounts after a run has loaded
// its data: by letter or number, among the balance-sheet accounts only.
#include <gtest/gtest.h>

#include "accounts/chart/account_tables.h"
#include "dialogs/giro_accounts.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using Girokonten = KamorFixture;

// 1 K/1000 Kasse and 2 1200 Bank and 4 B/1810 Postbank are balance-sheet accounts;
// 3 E/8400 Erloese is not.
void VierKonten() {
    Konten.Kontenanzahl = 4;
    Konten.Tabellenlaenge = 4;
    Konten.Buchstaben = {0, 'K', 0, 'E', 'B'};
    Konten.Nummern = {"", "1000", "1200", "8400", "1810"};
    Konten.Erklaerungen = {"", "Kasse", "Girokonto Bank", "Erloese", "Girokonto Post"};
    Konten.Kontenmengen[Menge::BESTANDSKONTEN].pLongsetValue.assign(1, 0);
    for (std::int32_t k : {1, 2, 4}) KontoInMengeAufnehmen(k, Menge::BESTANDSKONTEN);
}

TEST_F(Girokonten, NachDemDatenladenFindetJederEintragSeinBestandskonto) {
    Starten();
    auto& g = dngemeinsam.NeueNotebookdaten.Girodaten;
    Girokontenindex = {};
    struct tFall {
        const char* Name;
        std::int32_t Vorher;
        std::int32_t Erwartet;
    };
    const tFall faelle[GirokontenAnzahl] = {
        {"K", 0, 1},     // letter
        {"1200", 0, 2},  // number of an account without letter
        {"1810", 0, 4},  // number of an account that has a letter
        {"E", 0, 0},     // letter of an account that is no balance-sheet account
        {"", 0, 0},      // empty entry: no account, although account 2 has no letter
        {"9999", 3, 3},  // no match: what an earlier run found stays
    };
    for (std::size_t i = 0; i < g.size(); ++i) {
        g[i].BuchstOderZahl = faelle[i].Name;
        g[i].Kontoindex = faelle[i].Vorher;
        Girokontenindex[i] = faelle[i].Vorher;
    }
    int kontenwahl = 0;
    Fenster->KontenwahlAktualisieren = [&] { ++kontenwahl; };

    Job(4, [] {
        VierKonten();
        Bildschirm->DatenGeladen();
        return true;
    });
    ASSERT_TRUE(Abwarten([&] { return kontenwahl > 0; }));
    for (std::size_t i = 0; i < g.size(); ++i) {
        SCOPED_TRACE(faelle[i].Name);
        EXPECT_EQ(g[i].Kontoindex, faelle[i].Erwartet);
        EXPECT_EQ(Girokontenindex[i], faelle[i].Erwartet);
    }
    EXPECT_EQ(kontenwahl, 1);
    for (auto& e : g) e = tGirodaten{};
    Girokontenindex = {};
}

}  // namespace
}  // namespace km
