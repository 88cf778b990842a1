// The editors' account source follows the core data: while a job holds the tables the
// colouring reads the copy the job published after loading, not the tables it goes on
// changing; afterwards the live tables again.
#include <gtest/gtest.h>

#include <atomic>

#include "accounts/chart/account_tables.h"
#include "bookeditor/editor/account_snapshot.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using EditorKontenquelleTest = KamorFixture;

TEST_F(EditorKontenquelleTest, WaehrendDesJobsDieVeroeffentlichteKopie) {
    Starten();
    ASSERT_EQ(EditorKontenquelle(), &LiveKontenquelle());
    std::atomic<int> schritt{0};
    JobHalten(schritt, [] {
        Konten.Kontenanzahl = 2;
        Konten.Tabellenlaenge = 2;
        Konten.Buchstaben = {0, 'K', 0};
        Konten.Nummern = {"", "1000", "1200"};
        Konten.Erklaerungen = {"", "Kasse", "Bank"};
        Konten.Buchstabenkonto['K'] = 1;
        Bildschirm->DatenGeladen();
        // The job goes on and changes the tables (a reload, a new chart).
        Konten.Buchstabenkonto['K'] = 0;
        Konten.Nummern = {"", "", ""};
    });
    const tKontenquelle* quelle = EditorKontenquelle();
    ASSERT_NE(quelle, nullptr);
    EXPECT_NE(quelle, &LiveKontenquelle());
    EXPECT_EQ(quelle->KontoFinden("K"), 1);
    EXPECT_EQ(quelle->KontoFinden("1200"), 2);
    // The same copy gives the same source: the colouring keeps its line states.
    EXPECT_EQ(EditorKontenquelle(), quelle);
    schritt = 2;
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(EditorKontenquelle(), &LiveKontenquelle());
}

}  // namespace
}  // namespace km
