// The core tables during a job: GUI readers get them when no job runs and while the job
// waits on the GUI, never while it works; the snapshot of a job is there at any time.
#include <gtest/gtest.h>

#include <atomic>

#include "accounts/chart/account_tables.h"
#include "dialogs/command_codes.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using Kerndaten = KamorFixture;

void ZweiKonten() {
    Konten.Kontenanzahl = 2;
    Konten.Tabellenlaenge = 2;
    Konten.Buchstaben = {0, 'K', 0};
    Konten.Nummern = {"", "1000", "1200"};
    Konten.Erklaerungen = {"", "Kasse", "Bank"};
}

TEST_F(Kerndaten, LesenNurOhneJobOderWennDerJobWartet) {
    Starten();
    int gelesen = 0;
    EXPECT_TRUE(Fenster->Kerndaten.LesenVersuchen([&] { ++gelesen; }));

    std::atomic<int> schritt{0};
    LaufFunktion = [&] {
        ZweiKonten();
        schritt = 1;
        while (schritt == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Waiting on the GUI: a synchronised write, then the modal form.
        Bildschirm->ZeileZeigen("Zwischenstand", false);
        Bildschirm->FormularZeigen(2, true);
        return true;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Abwarten([&] { return schritt == 1; }));
    // The job works: no reader gets in, and none blocks.
    EXPECT_FALSE(Fenster->Kerndaten.LesenVersuchen([&] { ++gelesen; }));
    schritt = 2;
    // Inside the job's synchronised call the tables are consistent and free.
    bool imSynchronaufruf = false;
    ASSERT_TRUE(Abwarten([&] {
        if (LetzteZeile(Fenster->Protokollmemo()).starts_with("Zwischenstand"))
            imSynchronaufruf = true;
        return Fenster->Lampe->Farbe == static_cast<tFarbe>(0x00FFFF);
    }));
    EXPECT_TRUE(imSynchronaufruf);
    EXPECT_TRUE(Fenster->Kerndaten.LesenVersuchen([&] { ++gelesen; }));
    Fenster->Senden(Botschaft::ThreadFortsetzen, 0);
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_TRUE(Fenster->Kerndaten.LesenVersuchen([&] { ++gelesen; }));
    EXPECT_EQ(gelesen, 3);

    // The job published what it loaded.
    const auto s = Fenster->Kerndaten.Schnappschuss();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Konten.size(), 3u);
    EXPECT_EQ(s->Konten[1].Kurzzeichen, "K");
    EXPECT_EQ(s->Konten[2].Kurzzeichen, "1200");
    EXPECT_EQ(s->Konten[2].Name, "Bank");
}

TEST_F(Kerndaten, DerStartlaufVeroeffentlichtNachDemLaden) {
    Starten([] {
        ZweiKonten();
        Bildschirm->DatenGeladen();
        return false;
    });
    const auto s = Fenster->Kerndaten.Schnappschuss();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Konten.size(), 3u);
}

}  // namespace
}  // namespace km
