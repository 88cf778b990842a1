#include "base/logic/short_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace km {
namespace {

using namespace std::chrono_literals;

// A state under a mutex as a reader thread and the processing thread share it: the
// helper first changes something the waiter does not wait for, later what it waits for.
struct tGeteilt {
    std::mutex Sperre;
    std::condition_variable Signal;
    tWartestand Stand;
    int Anderes = 0;
    bool Bereit = false;

    void Aendern(bool bereit) {
        {
            const std::lock_guard<std::mutex> l(Sperre);
            if (bereit)
                Bereit = true;
            else
                ++Anderes;
            Stand.Geaendert();
        }
        Signal.notify_one();
    }
};

// The waiter returns holding the mutex and only once what it waits for is there: when
// that comes at once, while it watches, after another change, and only once it sleeps
// (the watching lasts some microseconds). A wake-up lost between watching and sleeping
// would leave it waiting; the future's bound turns that into a failure.
TEST(KurzWarten, KehrtMitDerSperreZurueckSobaldBereit) {
    struct tFall {
        std::chrono::microseconds AnderesNach;  // < 0: no other change
        std::chrono::microseconds BereitNach;
    };
    const tFall faelle[] = {{-1us, 0us},    {-1us, 10us},   {5us, 30us},
                            {-1us, 2000us}, {20us, 5000us}, {3000us, 6000us}};
    for (const tFall& f : faelle) {
        for (int wiederholung = 0; wiederholung < 20; ++wiederholung) {
            tGeteilt g;
            std::thread helfer([&] {
                const auto anfang = std::chrono::steady_clock::now();
                if (f.AnderesNach >= 0us) {
                    std::this_thread::sleep_until(anfang + f.AnderesNach);
                    g.Aendern(false);
                }
                std::this_thread::sleep_until(anfang + f.BereitNach);
                g.Aendern(true);
            });
            auto warten = std::async(std::launch::async, [&g] {
                std::unique_lock<std::mutex> l(g.Sperre);
                KurzWarten(l, g.Signal, g.Stand, [&g] { return g.Bereit; });
                return l.owns_lock() && g.Bereit;
            });
            const bool fertig = warten.wait_for(10s) == std::future_status::ready;
            if (!fertig) {
                // a lost wake-up: wake the waiter so that the test can end
                g.Signal.notify_all();
            }
            helfer.join();
            ASSERT_TRUE(fertig) << "bereit nach " << f.BereitNach.count() << " us";
            EXPECT_TRUE(warten.get()) << "bereit nach " << f.BereitNach.count() << " us";
        }
    }
}

}  // namespace
}  // namespace km
