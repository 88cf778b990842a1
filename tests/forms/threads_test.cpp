// The job thread, the synchronised call, the counting semaphore and the GUI-thread
// check, on the fake backend: the test's own thread is the GUI thread and delivers
// posted messages when it chooses to.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "forms/controls.h"
#include "forms/threads.h"
#include "forms_fixture.h"

namespace km::test {
namespace {

using namespace std::chrono_literals;

class Threads : public FensterTest {};

// A job thread whose work is a function of the test.
class Auftrag : public tAuftragsThread {
  public:
    explicit Auftrag(std::function<void(Auftrag&)> arbeit, std::size_t stapel = 0, std::int32_t stufe = PrioritaetNormal)
        : tAuftragsThread(stapel, stufe), arbeit_(std::move(arbeit)) {}
    ~Auftrag() override { WartenBisEnde(); }
    using tAuftragsThread::Synchronisieren;

  protected:
    void Execute() override { arbeit_(*this); }

  private:
    std::function<void(Auftrag&)> arbeit_;
};

// Delivers posted messages until the condition holds (bounded, so a fault fails the
// test instead of hanging it).
template <class F>
bool ZustellenBis(tFensterschichtAttrappe& schicht, F bedingung) {
    for (int i = 0; i < 20000; ++i) {
        schicht.NachrichtenVerarbeiten();
        if (bedingung()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

TEST_F(Threads, EinAuftragLaeuftEinmalUndNieWieder) {
    std::atomic<int> laeufe{0};
    Auftrag a([&](Auftrag&) { ++laeufe; });
    EXPECT_FALSE(a.Gestartet());
    a.WartenBisEnde();  // never started: returns at once
    ASSERT_TRUE(a.Starten());
    a.WartenBisEnde();
    EXPECT_TRUE(a.Fertig());
    // A thread that has run takes no second job.
    EXPECT_FALSE(a.Starten());
    a.WartenBisEnde();
    EXPECT_EQ(laeufe, 1);
}

TEST_F(Threads, StapelgroesseWirdGegebenUndGenutzt) {
    // 16 MB asked for; the work puts 12 MB on its stack, more than the usual 8 MB default.
    const std::size_t gross = 16u << 20;
    std::atomic<bool> geschafft{false};
    Auftrag a(
        [&](Auftrag&) {
            volatile char feld[12u << 20];
            feld[0] = 1;
            feld[sizeof(feld) - 1] = 2;
            geschafft = feld[0] + feld[sizeof(feld) - 1] == 3;
        },
        gross);
    ASSERT_TRUE(a.Starten());
    a.WartenBisEnde();
    EXPECT_TRUE(geschafft);
    EXPECT_GE(a.ErhalteneStapelgroesse(), gross);
    EXPECT_EQ(a.Stapelgroesse(), gross);
}

TEST_F(Threads, PrioritaetsstufeWirdBegrenztUndBehalten) {
    struct Fall {
        std::int32_t gegeben, behalten;
    } faelle[] = {{-2, PrioritaetLeerlauf}, {0, 0}, {3, 3}, {6, 6}, {9, PrioritaetZeitkritisch}};
    for (const auto& f : faelle) {
        Auftrag a([](Auftrag&) {}, 0, f.gegeben);
        EXPECT_EQ(a.Prioritaetsstufe(), f.behalten) << f.gegeben;
    }
}

TEST_F(Threads, BeendenWirdVomAuftragGesehenUndBeiEndeLaeuftAufDemThread) {
    std::atomic<bool> gesehen{false};
    std::thread::id endeThread;
    Auftrag a([&](Auftrag& selbst) {
        while (!selbst.Terminated()) std::this_thread::sleep_for(1ms);
        gesehen = true;
    });
    a.BeiEnde = [&](tAuftragsThread&) { endeThread = std::this_thread::get_id(); };
    ASSERT_TRUE(a.Starten());
    a.Beenden();
    a.WartenBisEnde();
    EXPECT_TRUE(gesehen);
    EXPECT_NE(endeThread, std::this_thread::get_id());
    EXPECT_NE(endeThread, std::thread::id{});
}

TEST_F(Threads, SynchronerAufrufLaeuftAufDemGuiThreadWaehrendDerAuftragWartet) {
    std::thread::id lief;
    std::atomic<bool> zurueck{false};
    std::atomic<bool> ergebnis{false};
    Auftrag a([&](Auftrag& selbst) {
        ergebnis = selbst.Synchronisieren([&] { lief = std::this_thread::get_id(); });
        zurueck = true;
    });
    ASSERT_TRUE(a.Starten());
    // Nothing runs until the GUI thread delivers: the job waits meanwhile.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(zurueck);
    EXPECT_TRUE(ZustellenBis(*attrappe, [&] { return zurueck.load(); }));
    a.WartenBisEnde();
    EXPECT_TRUE(ergebnis);
    EXPECT_EQ(lief, std::this_thread::get_id());
}

TEST_F(Threads, SynchronerAufrufAufDemGuiThreadLaeuftSofort) {
    int n = 0;
    EXPECT_TRUE(SynchronAufrufen([&] { ++n; }));
    EXPECT_EQ(n, 1);
    ProgrammSchliessenMelden();
    EXPECT_FALSE(SynchronAufrufen([&] { ++n; }));
    EXPECT_EQ(n, 1);
}

TEST_F(Threads, BeimSchliessenKehrtDerWartendeAufrufUngelaufenZurueck) {
    std::atomic<int> gelaufen{0};
    std::atomic<bool> zurueck{false};
    std::atomic<bool> ergebnis{true};
    Auftrag a([&](Auftrag& selbst) {
        ergebnis = selbst.Synchronisieren([&] { ++gelaufen; });
        zurueck = true;
    });
    ASSERT_TRUE(a.Starten());
    // Wait until the call is queued (its wake-up message is posted), then close.
    for (int i = 0; i < 5000 && attrappe->WartendeNachrichten() == 0; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(attrappe->WartendeNachrichten(), 1u);
    ProgrammSchliessenMelden();
    a.WartenBisEnde();  // released without the GUI thread's help
    EXPECT_TRUE(zurueck);
    EXPECT_FALSE(ergebnis);
    // The message still delivered later runs nothing.
    attrappe->NachrichtenVerarbeiten();
    EXPECT_EQ(gelaufen, 0);
    // And after the close a new call is refused at once.
    Auftrag b([&](Auftrag& selbst) { ergebnis = selbst.Synchronisieren([&] { ++gelaufen; }); });
    ergebnis = true;
    ASSERT_TRUE(b.Starten());
    b.WartenBisEnde();
    EXPECT_FALSE(ergebnis);
    EXPECT_EQ(gelaufen, 0);
}

TEST_F(Threads, EinLaufenderAufrufWirdBeimSchliessenNochBeendet) {
    // The close comes while the function runs on the GUI thread: the caller must not
    // return before it has finished, because the function uses the caller's data.
    std::atomic<bool> ergebnis{false};
    std::atomic<bool> fertig{false};
    Auftrag a([&](Auftrag& selbst) {
        int wert = 0;
        ergebnis = selbst.Synchronisieren([&] {
            ProgrammSchliessenMelden();
            std::this_thread::sleep_for(20ms);
            wert = 42;
        });
        fertig = wert == 42;
    });
    ASSERT_TRUE(a.Starten());
    EXPECT_TRUE(ZustellenBis(*attrappe, [&] { return a.Fertig(); }));
    a.WartenBisEnde();
    EXPECT_TRUE(ergebnis);
    EXPECT_TRUE(fertig);
}

// A function that throws on the GUI thread ends the call all the same: the job thread
// gets the exception (and reports it as its own), the GUI thread serves the next calls,
// and a close afterwards has nothing left to wait for.
TEST_F(Threads, EineAusnahmeAufDemGuiThreadErreichtDenAuftrag) {
    std::atomic<bool> gefangen{false};
    std::atomic<bool> danach{false};
    std::string text;  // job thread only, read after its end
    Auftrag a([&](Auftrag& selbst) {
        try {
            selbst.Synchronisieren([] { throw std::runtime_error("Fenster kaputt"); });
        } catch (const std::runtime_error& e) {
            text = e.what();
            gefangen = true;
        }
        danach = selbst.Synchronisieren([] {});
    });
    ASSERT_TRUE(a.Starten());
    ASSERT_TRUE(ZustellenBis(*attrappe, [&] { return a.Fertig(); }));
    a.WartenBisEnde();
    EXPECT_TRUE(gefangen);
    EXPECT_EQ(text, "Fenster kaputt");
    EXPECT_TRUE(danach);
    // Not only exceptions of the standard library, and the close releases nothing
    // that still waits.
    std::atomic<bool> anderes{false};
    Auftrag b([&](Auftrag& selbst) {
        try {
            selbst.Synchronisieren([] { throw 7; });
        } catch (int) {
            anderes = true;
        }
    });
    ASSERT_TRUE(b.Starten());
    ASSERT_TRUE(ZustellenBis(*attrappe, [&] { return b.Fertig(); }));
    ProgrammSchliessenMelden();
    b.WartenBisEnde();
    EXPECT_TRUE(anderes);
}

TEST_F(Threads, OhneFensterschichtKehrtDerAufrufZurueck) {
    std::atomic<bool> ergebnis{true};
    attrappe.reset();
    Auftrag a([&](Auftrag& selbst) { ergebnis = selbst.Synchronisieren([] {}); });
    ASSERT_TRUE(a.Starten());
    a.WartenBisEnde();
    EXPECT_FALSE(ergebnis);
}

TEST_F(Threads, VieleAufrufeVonZweiThreadsLaufenAlleInReihenfolgeJeThread) {
    std::vector<int> folge;  // GUI thread only
    auto arbeit = [&](int basis) {
        return [&, basis](Auftrag& selbst) {
            for (int i = 0; i < 200; ++i) selbst.Synchronisieren([&, i] { folge.push_back(basis + i); });
        };
    };
    Auftrag a(arbeit(0)), b(arbeit(1000));
    ASSERT_TRUE(a.Starten());
    ASSERT_TRUE(b.Starten());
    EXPECT_TRUE(ZustellenBis(*attrappe, [&] { return a.Fertig() && b.Fertig(); }));
    a.WartenBisEnde();
    b.WartenBisEnde();
    ASSERT_EQ(folge.size(), 400u);
    int naechstesA = 0, naechstesB = 1000;
    for (int x : folge) {
        if (x < 1000)
            EXPECT_EQ(x, naechstesA++);
        else
            EXPECT_EQ(x, naechstesB++);
    }
}

TEST(Zaehlsemaphor, FreigabeVorDemWartenGehtNichtVerloren) {
    tZaehlsemaphor s;
    EXPECT_FALSE(s.Versuchen());
    EXPECT_FALSE(s.WartenHoechstens(5));
    s.Freigeben();  // before anyone waits
    s.Freigeben(2);
    EXPECT_EQ(s.Zaehler(), 3);
    s.Warten();
    EXPECT_TRUE(s.WartenHoechstens(0));
    EXPECT_TRUE(s.Versuchen());
    EXPECT_FALSE(s.Versuchen());
    s.Freigeben(0);
    s.Freigeben(-1);
    EXPECT_EQ(s.Zaehler(), 0);
}

TEST(Zaehlsemaphor, WeckenEinesWartendenThreads) {
    tZaehlsemaphor s;
    std::atomic<bool> durch{false};
    std::thread t([&] {
        s.Warten();
        durch = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(durch);
    s.Freigeben();
    t.join();
    EXPECT_TRUE(durch);
    EXPECT_EQ(s.Zaehler(), 0);
}

TEST_F(Threads, GuiThreadIstDerThreadDerFensterschicht) {
    EXPECT_TRUE(ImGuiThread());
    bool anderer = true;
    std::thread t([&] { anderer = ImGuiThread(); });
    t.join();
    EXPECT_FALSE(anderer);
}

using ThreadsDeathTest = Threads;

TEST_F(ThreadsDeathTest, FensterzugriffAusEinemAnderenThreadBrichtAb) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const bool vorher = GuiThreadPruefungAn;
    GuiThreadPruefungAn = true;
    auto* form = Erzeugen<tFormular>(nullptr);
    form->Show();
    struct Fall {
        const char* name;
        std::function<void()> zugriff;
    } faelle[] = {
        {"Steuerelement ge", [form] { form->BeschriftungSetzen("x"); }},
        {"Ungueltig", [form] { form->Ungueltig(); }},
        {"NachrichtSenden", [form] { NachrichtSenden(form->Handle(), 1025, 1, 0); }},
        {"FokusSetzen", [form] { form->FokusSetzen(); }},
    };
    for (const auto& f : faelle) {
        EXPECT_DEATH(
            {
                std::thread t(f.zugriff);
                t.join();
            },
            f.name);
    }
    // Posting from another thread stays allowed: it is the way there.
    std::thread t([form] { EXPECT_TRUE(NachrichtPosten(form->Handle(), 1025, 1, 0)); });
    t.join();
    // And the same calls on the GUI thread pass.
    form->BeschriftungSetzen("y");
    delete form;
    GuiThreadPruefungAn = vorher;
}

}  // namespace
}  // namespace km::test
