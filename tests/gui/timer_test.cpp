// The start-up checks of the timer, driven by the test: they wait for the start-up job,
// then repair the chart or set up a copy of the sample firm, and run Start.skt.
#include <gtest/gtest.h>

#include <atomic>

#include "accounts/chart/account_tables.h"
#include "kamor_fixture.h"
#include "processing/script/script_lines.h"

namespace km {
namespace {

class Zeitgeber : public KamorFixture {
  protected:
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Fenster->Timer1OnTimer();
    }
    void Firmenname(const std::string& name) {
        std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
        kmu.replace(kmu.find("Probe GmbH"), 10, name);
        DateiSchreiben(Firma / "STANDARD.KMU", kmu);
    }
    static bool MitKonten() {
        Konten.Kontenanzahl = 1;
        return false;
    }
};

TEST_F(Zeitgeber, Tick8WartetAufDenLangsamenStartlauf) {
    std::atomic<bool> weiter{false};
    LaufFunktion = [&] {
        while (!weiter) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return MitKonten();
    };
    fs::current_path(Firma);
    tKamorStart s;
    s.Programmpfad = (Programm / "kamor").string();
    Fenster = KamorStarten(s);
    Ticks(12);
    // The chart is still loading: nothing is judged, in particular no repair.
    EXPECT_FALSE(Fenster->Tick8Erledigt);
    EXPECT_TRUE(Schicht->Meldungen.empty());
    weiter = true;
    ASSERT_TRUE(JobEndeAbwarten());
    Ticks(1);
    EXPECT_TRUE(Fenster->Tick8Erledigt);
    EXPECT_TRUE(Schicht->Meldungen.empty());
}

TEST_F(Zeitgeber, KontenplanReparaturLegtDenMusterplanAn) {
    DateiSchreiben(Programm / "Kontplan.txt", "1000 Kasse\r\n");
    Starten();  // the fake start-up run loads no chart
    Ticks(8);
    EXPECT_EQ(DateiLesen(Firma / "Kontplan.txt"), "1000 Kasse\r\n");
    ASSERT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_NE(Schicht->Meldungen[1].Text.find("neu angelegt"), std::string::npos);
    EXPECT_EQ(Endstatus, -1);
    // A chart the firm has is never replaced.
    DateiSchreiben(Firma / "Kontplan.txt", "eigener Plan\r\n");
    Fenster->Tick8Erledigt = false;
    Ticks(1);
    EXPECT_EQ(DateiLesen(Firma / "Kontplan.txt"), "eigener Plan\r\n");
}

TEST_F(Zeitgeber, OhneMusterplanEndetDerStartMitStatusEins) {
    Starten();
    Ticks(8);
    EXPECT_EQ(Endstatus, 1);
    ASSERT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_NE(Schicht->Meldungen[1].Text.find("Programmabbruch"), std::string::npos);
}

TEST_F(Zeitgeber, MusterfirmaAusserhalbDesProgrammverzeichnissesWirdEingerichtet) {
    Firmenname("HINZ und KUNZ GmbH");
    Starten(MitKonten);
    Ticks(8);
    EXPECT_EQ(Fenster->Hilfethemen, std::vector<std::int32_t>{43});
    ASSERT_EQ(Fenster->GeoeffneteDateien.size(), 2u);
    EXPECT_EQ(Fenster->GeoeffneteDateien[1], "Kontplan.txt");
}

TEST_F(Zeitgeber, MusterfirmaImProgrammverzeichnisZeigtNurDieHilfe) {
    Firmenname("HINZ und KUNZ GmbH");
    Programm = Firma;
    Starten(MitKonten);
    Ticks(8);
    EXPECT_EQ(Fenster->Hilfethemen, std::vector<std::int32_t>{41});
    EXPECT_TRUE(Fenster->GeoeffneteDateien.empty());
}

TEST_F(Zeitgeber, StartSkriptInBeliebigerSchreibweise) {
    DateiSchreiben(Firma / "sTaRt.SkT", "");
    Starten(MitKonten);
    std::vector<std::string> skripte;
    LaufFunktion = [&] {
        for (const auto& s : Skriptzeilen.Skriptdateiliste) skripte.push_back(s.Text);
        return false;
    };
    Ticks(8);
    ASSERT_TRUE(Abwarten([&] { return !skripte.empty(); }));
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(skripte, std::vector<std::string>{"sTaRt.SkT"});
}

}  // namespace
}  // namespace km
