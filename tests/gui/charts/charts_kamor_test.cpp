// Charts in kamor on the recording backend: the main window installs the chart hook, a
// job's chart commands reach the GUI thread through the synchronised call and open a
// window, and closing the program while a job waits on a chart command ends the job
// instead of leaving it waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "dialogs/command_codes.h"
#include "dialogs/settings_record.h"
#include "gui/charts/chart_window.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using AbbKamor = KamorFixture;

TEST_F(AbbKamor, JobZeichnetUeberDenHakenDesHauptfensters) {
    Starten();
    ASSERT_NE(Abbildungszustand.Abbildungen, nullptr);
    dngemeinsam.NeueNotebookdaten.KeineGrafiken = false;
    Job(4, [] {
        tAbbildungenAllgemein& a = Abbildungen();
        a.AbbBefehl("S\xC4ULE");
        a.AbbBefehl("TITEL Umsatz");
        a.AbbZeileBeginn();
        a.AbbVariablenname("Q1");
        a.AbbWert(12.5);
        a.AbbZeileEnde();
        a.AbbBefehl("ENDE");
        a.AbbAusgabeEnde();
        return true;
    });
    ASSERT_EQ(Abbildungsstand.Fenster.size(), 1u);
    TAbbild* f = Abbildungsstand.Fenster[0];
    EXPECT_TRUE(f->Sichtbar());
    EXPECT_EQ(f->Beschriftung(), "Umsatz");
    EXPECT_EQ(f->DiagrammBild->Diagramm->Reihen[0].Punkte[0].Wert, 12.5);
    EXPECT_EQ(f->Besitzer(), Fenster);
    // The main window's menu item minimises them, its close closes them.
    Fenster->Haken.AbbildungenZeigen();
    EXPECT_TRUE(AbbildungMinimiert());
    Fenster->Schliessdienste.AbbildungenSchliessen();
    EXPECT_TRUE(Abbildungsstand.Fenster.empty());
}

TEST_F(AbbKamor, SchliessenWaehrendDerUebergabeBeendetDenJob) {
    Starten();
    dngemeinsam.NeueNotebookdaten.KeineGrafiken = false;
    std::atomic<bool> wartet{false}, los{false}, zurueck{false};
    LaufFunktion = [&] {
        wartet = true;
        while (!los) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Abbildungen().AbbBefehl("S\xC4ULE");  // nobody on the GUI thread runs it
        zurueck = true;
        return true;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Abwarten([&] { return wartet.load(); }));
    los = true;  // from now on no message is delivered until the close
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(zurueck.load());
    // The close waits for the job; the hand-over gives up and the job ends.
    KamorBeenden(Fenster);
    Fenster = nullptr;
    EXPECT_TRUE(zurueck.load());
    EXPECT_EQ(Abbildungszustand.Abbildungen, nullptr);
}

}  // namespace
}  // namespace km
