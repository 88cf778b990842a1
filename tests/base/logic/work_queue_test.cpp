// The bounded, order-keeping work queue: items come out in the order they went in
// whatever helper finishes first, never more are under way than it has places, every
// wait ends on an abort, a helper's exception reaches the consumer at its item, and
// where the thread policy allows no thread beside the processing thread the consumer
// works each item itself.
#include "base/logic/work_queue.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <future>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace km {
namespace {

using namespace std::chrono_literals;

struct tPosten {
    int Nummer = -1;
    std::uint64_t Ergebnis = 0;
    std::thread::id Bearbeiter;
};

// Work that takes a different time for each item, so that helpers finish out of order.
std::uint64_t Rechnen(int n) {
    std::uint64_t x = static_cast<std::uint64_t>(n) * 2654435761u + 1;
    const int runden = (n * 7919) % 2000;
    for (int i = 0; i < runden; ++i) x = x * 6364136223846793005ull + 1442695040888963407ull;
    return x;
}

class Werkschlange : public ::testing::Test {
  protected:
    // the helper tests need helpers whatever the machine the tests run on gives
    void SetUp() override { NutzbareProzessorenFestlegen(8); }
    void TearDown() override {
        ::unsetenv("KM_THREADS");
        NutzbareProzessorenFestlegen(0);
    }
};

// Many items through many helpers: each comes out once, in order, worked out; the items
// put in and not yet given back never exceed the places, and the places' items are used
// again (their buffers keep their memory).
TEST_F(Werkschlange, HaeltDieReihenfolgeUndDieGrenze) {
    struct tFall {
        std::size_t Helfer, Plaetze;
        int Anzahl;
    };
    const tFall faelle[] = {{1, 2, 3000}, {3, 3, 3000}, {8, 10, 20000}, {8, 2, 5000}, {16, 40, 20000}};
    for (const tFall& f : faelle) {
        tWerkschlange<tPosten> s(f.Plaetze);
        std::atomic<int> unterwegs{0}, hoechstens{0};
        ASSERT_EQ(s.Starten(
                      f.Helfer,
                      [](tPosten& p) {
                          p.Ergebnis = Rechnen(p.Nummer);
                          p.Bearbeiter = std::this_thread::get_id();
                      },
                      tFadenart::Nebenarbeit),
                  f.Helfer);
        std::thread erzeuger([&] {
            for (int i = 0; i < f.Anzahl; ++i) {
                tPosten* p = s.Platz();
                ASSERT_NE(p, nullptr);
                const int jetzt = unterwegs.fetch_add(1) + 1;
                int bisher = hoechstens.load();
                while (jetzt > bisher && !hoechstens.compare_exchange_weak(bisher, jetzt)) {
                }
                p->Nummer = i;
                p->Ergebnis = 0;
                ASSERT_TRUE(s.Einstellen());
            }
            s.Schliessen();
        });
        int erwartet = 0;
        std::set<const tPosten*> gesehen;
        const std::thread::id verbraucher = std::this_thread::get_id();
        while (tPosten* p = s.Naechstes()) {
            ASSERT_EQ(p->Nummer, erwartet) << f.Helfer << " Helfer";
            ASSERT_EQ(p->Ergebnis, Rechnen(erwartet));
            EXPECT_NE(p->Bearbeiter, verbraucher);
            gesehen.insert(p);
            ++erwartet;
            unterwegs.fetch_sub(1);
        }
        erzeuger.join();
        EXPECT_EQ(erwartet, f.Anzahl);
        EXPECT_LE(hoechstens.load(), static_cast<int>(f.Plaetze)) << f.Helfer << " Helfer";
        // the items of the places went round, none was made on the way
        EXPECT_EQ(gesehen.size(), f.Plaetze);
        EXPECT_EQ(s.Naechstes(), nullptr);  // closed and empty stays so
    }
}

// Items put in as they are pass the helpers by and still keep their place in the order.
TEST_F(Werkschlange, FertigEingestellteBehaltenIhrenPlatz) {
    tWerkschlange<tPosten> s(6);
    ASSERT_EQ(s.Starten(4, [](tPosten& p) { p.Ergebnis = Rechnen(p.Nummer); }, tFadenart::Nebenarbeit), 4u);
    std::thread erzeuger([&] {
        for (int i = 0; i < 5000; ++i) {
            tPosten* p = s.Platz();
            ASSERT_NE(p, nullptr);
            p->Nummer = i;
            const bool fertig = i % 3 == 0;
            p->Ergebnis = fertig ? 7 : 0;
            ASSERT_TRUE(s.Einstellen(fertig));
        }
        s.Schliessen();
    });
    int erwartet = 0;
    while (tPosten* p = s.Naechstes()) {
        ASSERT_EQ(p->Nummer, erwartet);
        ASSERT_EQ(p->Ergebnis, erwartet % 3 == 0 ? 7u : Rechnen(erwartet));
        ++erwartet;
    }
    erzeuger.join();
    EXPECT_EQ(erwartet, 5000);
}

// Bounded: with no one taking, the producer gets exactly as many places as there are;
// a place given back by the consumer is free at once.
TEST_F(Werkschlange, NieMehrAlsPlaetze) {
    tWerkschlange<tPosten> s(3);
    ASSERT_EQ(s.Starten(2, [](tPosten& p) { p.Ergebnis = 1; }, tFadenart::Nebenarbeit), 2u);
    for (int i = 0; i < 3; ++i) {
        tPosten* p = s.PlatzWennFrei();
        ASSERT_NE(p, nullptr) << i;
        p->Nummer = i;
        ASSERT_TRUE(s.Einstellen());
    }
    EXPECT_EQ(s.PlatzWennFrei(), nullptr);
    tPosten* erster = s.Naechstes();
    ASSERT_NE(erster, nullptr);
    EXPECT_EQ(erster->Nummer, 0);
    // held by the consumer: still no room
    EXPECT_EQ(s.PlatzWennFrei(), nullptr);
    s.Freigeben();
    EXPECT_NE(s.PlatzWennFrei(), nullptr);
}

// An abort ends every wait: the producer's for a place while the queue is full, the
// consumer's while it is empty, the helpers' for work; afterwards nothing goes in.
TEST_F(Werkschlange, AbbruchBeendetJedesWarten) {
    {
        // full: the producer waits for a place
        tWerkschlange<tPosten> s(2);
        s.Starten(2, [](tPosten&) {}, tFadenart::Nebenarbeit);
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(s.Platz(), nullptr);
            ASSERT_TRUE(s.Einstellen());
        }
        auto erzeuger = std::async(std::launch::async, [&s] { return s.Platz(); });
        s.Abbrechen();
        ASSERT_EQ(erzeuger.wait_for(30s), std::future_status::ready);
        EXPECT_EQ(erzeuger.get(), nullptr);
        EXPECT_FALSE(s.Einstellen());
        EXPECT_EQ(s.Naechstes(), nullptr);
        s.Anhalten();
    }
    {
        // empty: the consumer waits for an item, in both of its waits
        tWerkschlange<tPosten> s(2);
        s.Starten(3, [](tPosten&) {}, tFadenart::Nebenarbeit);
        auto verbraucher = std::async(std::launch::async, [&s] { return s.Naechstes(); });
        auto weiteres = std::async(std::launch::async, [&s] { return s.WeiteresEingestellt(); });
        s.Abbrechen();
        ASSERT_EQ(verbraucher.wait_for(30s), std::future_status::ready);
        ASSERT_EQ(weiteres.wait_for(30s), std::future_status::ready);
        EXPECT_EQ(verbraucher.get(), nullptr);
        EXPECT_FALSE(weiteres.get());
        EXPECT_EQ(s.Platz(), nullptr);
        s.Anhalten();
    }
    {
        // helpers in the middle of their work: Anhalten waits for them and ends
        tWerkschlange<tPosten> s(4);
        std::promise<void> begonnen;
        std::atomic<bool> einmal{false};
        std::promise<void> weiter;
        std::shared_future<void> tor = weiter.get_future().share();
        s.Starten(
            2,
            [&](tPosten&) {
                if (!einmal.exchange(true)) begonnen.set_value();
                tor.wait();
            },
            tFadenart::Nebenarbeit);
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(s.Platz(), nullptr);
            ASSERT_TRUE(s.Einstellen());
        }
        begonnen.get_future().wait();
        s.Abbrechen();
        weiter.set_value();
        s.Anhalten();
        EXPECT_EQ(s.Naechstes(), nullptr);
    }
}

// A queue stopped and made new is used again from the start.
TEST_F(Werkschlange, NachAnhaltenWiederVerwendbar) {
    tWerkschlange<tPosten> s(3);
    s.Starten(2, [](tPosten& p) { p.Ergebnis = Rechnen(p.Nummer); }, tFadenart::Nebenarbeit);
    ASSERT_NE(s.Platz(), nullptr);
    ASSERT_TRUE(s.Einstellen());
    s.Anhalten();
    s.Neu(4);
    EXPECT_EQ(s.Plaetze(), 4u);
    s.Starten(2, [](tPosten& p) { p.Ergebnis = Rechnen(p.Nummer); }, tFadenart::Nebenarbeit);
    for (int i = 0; i < 4; ++i) {
        tPosten* p = s.Platz();
        ASSERT_NE(p, nullptr);
        p->Nummer = 100 + i;
        ASSERT_TRUE(s.Einstellen());
    }
    s.Schliessen();
    for (int i = 0; i < 4; ++i) {
        tPosten* p = s.Naechstes();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Nummer, 100 + i);
        EXPECT_EQ(p->Ergebnis, Rechnen(100 + i));
    }
    EXPECT_EQ(s.Naechstes(), nullptr);
}

// What the work throws reaches the consumer when it takes that item, not earlier and
// not on the helper; the items after it follow in order. With helpers and without.
TEST_F(Werkschlange, AusnahmeErreichtDenVerbraucherAnIhremPlatz) {
    for (const std::size_t helfer : {std::size_t{0}, std::size_t{1}, std::size_t{4}}) {
        tWerkschlange<tPosten> s(5);
        ASSERT_EQ(s.Starten(
                      helfer,
                      [](tPosten& p) {
                          if (p.Nummer % 50 == 7) throw std::runtime_error("Posten " + std::to_string(p.Nummer));
                          if (p.Nummer == 120) throw std::bad_alloc();
                          p.Ergebnis = Rechnen(p.Nummer);
                      },
                      tFadenart::Nebenarbeit),
                  helfer);
        std::thread erzeuger;
        if (helfer > 0) {
            erzeuger = std::thread([&] {
                for (int i = 0; i < 200; ++i) {
                    tPosten* p = s.Platz();
                    ASSERT_NE(p, nullptr);
                    p->Nummer = i;
                    ASSERT_TRUE(s.Einstellen());
                }
                s.Schliessen();
            });
        }
        int naechste = 0;  // without helpers the consumer also puts in, one at a time
        std::vector<std::string> fehler;
        int genommen = 0;
        for (;;) {
            if (helfer == 0 && naechste < 200) {
                tPosten* p = s.Platz();
                ASSERT_NE(p, nullptr);
                p->Nummer = naechste++;
                ASSERT_TRUE(s.Einstellen());
                if (naechste == 200) s.Schliessen();
            }
            try {
                tPosten* p = s.Naechstes();
                if (!p) break;
                ASSERT_EQ(p->Nummer, genommen) << helfer << " Helfer";
                ASSERT_EQ(p->Ergebnis, Rechnen(genommen));
            } catch (const std::runtime_error& e) {
                fehler.push_back(e.what());
                EXPECT_EQ(genommen % 50, 7);
            } catch (const std::bad_alloc&) {
                fehler.push_back("Speicher");
                EXPECT_EQ(genommen, 120);
            }
            ++genommen;
        }
        if (erzeuger.joinable()) erzeuger.join();
        EXPECT_EQ(genommen, 200) << helfer << " Helfer";
        EXPECT_EQ(fehler, (std::vector<std::string>{"Posten 7", "Posten 57", "Posten 107", "Speicher", "Posten 157"}))
            << helfer << " Helfer";
    }
}

// KM_THREADS=1: no helper is started whatever is asked, none of the kind runs, and the
// consumer works every item itself, in order.
TEST_F(Werkschlange, OhneFadenNachDerVorgabe) {
    ::setenv("KM_THREADS", "1", 1);
    NutzbareProzessorenErmitteln();
    ASSERT_EQ(NutzbareProzessoren(), 1u);
    FadenHoechststaendeZuruecksetzen();
    tWerkschlange<tPosten> s(4);
    EXPECT_EQ(s.Starten(
                  6,
                  [](tPosten& p) {
                      p.Ergebnis = Rechnen(p.Nummer);
                      p.Bearbeiter = std::this_thread::get_id();
                  },
                  tFadenart::Historienhelfer),
              0u);
    EXPECT_EQ(s.Helferzahl(), 0u);
    const std::thread::id selbst = std::this_thread::get_id();
    int eingestellt = 0, genommen = 0;
    while (genommen < 1000) {
        // as many ahead as there is room for
        while (eingestellt < 1000) {
            tPosten* p = s.PlatzWennFrei();
            if (!p) break;
            p->Nummer = eingestellt++;
            ASSERT_TRUE(s.Einstellen());
        }
        if (eingestellt == 1000) s.Schliessen();
        tPosten* p = s.Naechstes();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Nummer, genommen);
        ASSERT_EQ(p->Ergebnis, Rechnen(genommen));
        ASSERT_EQ(p->Bearbeiter, selbst);
        ++genommen;
    }
    EXPECT_EQ(s.Naechstes(), nullptr);
    EXPECT_EQ(FadenHoechststand(tFadenart::Historienhelfer), 0);
}

// The consumer asks whether one more item follows the one it holds: it waits for one
// to be put in, worked out or not, and learns of the end.
TEST_F(Werkschlange, WeiteresEingestelltWartetAufDenErzeuger) {
    tWerkschlange<tPosten> s(4);
    std::promise<void> tor;
    std::shared_future<void> offen = tor.get_future().share();
    s.Starten(1, [offen](tPosten&) { offen.wait(); }, tFadenart::Nebenarbeit);
    std::thread erzeuger([&] {
        for (int i = 0; i < 2; ++i) {
            tPosten* p = s.Platz();
            ASSERT_NE(p, nullptr);
            p->Nummer = i;
            ASSERT_TRUE(s.Einstellen(i == 0));
        }
        s.Schliessen();
    });
    tPosten* p = s.Naechstes();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Nummer, 0);
    // the second is put in but its work waits for the gate
    EXPECT_TRUE(s.WeiteresEingestellt());
    tor.set_value();
    p = s.Naechstes();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Nummer, 1);
    EXPECT_FALSE(s.WeiteresEingestellt());
    EXPECT_EQ(s.Naechstes(), nullptr);
    erzeuger.join();
}

}  // namespace
}  // namespace km
