#include "base/logic/huge_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include "base/logic/thread_policy.h"
#include "support/resident_pages.h"

namespace km {
namespace {

bool AufGrosserSeite(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % GrosseSeite == 0;
}

// Large blocks lie on a large-page boundary and can be written whole; small ones are
// ordinary memory. A large block given back serves the next request of its size (in
// builds with the address sanitizer it really goes back, so only the first part holds
// there).
TEST(GrosseSeiten, BloeckeWerdenGanzGeliefertUndWiederverwendet) {
    BlockvorratLeeren();
    void* klein = BlockHolen(100);
    std::memset(klein, 1, 100);
    BlockFreigeben(klein, 100);

    void* gross = BlockHolen(GrosseSeite + 1);
    EXPECT_TRUE(AufGrosserSeite(gross));
    std::memset(gross, 2, GrosseSeite + 1);
    BlockFreigeben(gross, GrosseSeite + 1);

    void* seite = BlockHolen(GrosseSeite);
    EXPECT_TRUE(AufGrosserSeite(seite));
    std::memset(seite, 3, GrosseSeite);
    BlockFreigeben(seite, GrosseSeite);
    void* wieder = BlockHolen(GrosseSeite);
    EXPECT_TRUE(AufGrosserSeite(wieder));
    EXPECT_EQ(wieder, seite);
    std::memset(wieder, 4, GrosseSeite);
    BlockFreigeben(wieder, GrosseSeite);
    BlockvorratLeeren();
}

// The pages of a block are made present on a thread of their own ahead of the thread
// that fills it: a large page once the byte it reported is within a quarter of a large
// page of it, and none further; what it wrote meanwhile stays. With one processor no
// thread is made.
TEST(GrosseSeiten, SeitenVorausBleibenImFensterUndLassenDenInhalt) {
    const std::size_t n = 8 * GrosseSeite;
    const std::size_t seite = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // the bytes of [von, bis) whose pages are present
    const auto vorhanden = [&](char* p, std::size_t von, std::size_t bis) {
        return SeitenImSpeicher(p + von, bis - von) * seite;
    };
    for (const unsigned prozessoren : {4u, 1u}) {
        SCOPED_TRACE(prozessoren);
        NutzbareProzessorenFestlegen(prozessoren);
        FadenHoechststaendeZuruecksetzen();
        auto* p = static_cast<char*>(NullblockHolen(n));
        {
            tSeitenVoraus voraus(p, n);
            // waits until the bytes [0, bis) are present (with a thread of its own), then
            // finds nothing present behind them while the filling thread stays where it is
            const auto fenster = [&](std::size_t bis) {
                if (prozessoren > 1) {
                    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                    while (vorhanden(p, 0, bis) < bis && std::chrono::steady_clock::now() < ende)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    EXPECT_EQ(vorhanden(p, 0, bis), bis);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                EXPECT_EQ(vorhanden(p, bis, n), 0u);
            };
            std::memset(p, 7, GrosseSeite / 2);
            voraus.Erreicht(GrosseSeite / 2);
            // half way through the first large page the second is not made present yet
            fenster(GrosseSeite);
            std::memset(p + GrosseSeite / 2, 8, GrosseSeite * 3 / 8);
            voraus.Erreicht(GrosseSeite * 7 / 8);
            // within a quarter of a large page of the second, that one is (the filling
            // thread has not touched it), and none behind it
            fenster(2 * GrosseSeite);
            std::memset(p + GrosseSeite * 7 / 8, 9, GrosseSeite / 2);
        }
        for (std::size_t i = 0; i < GrosseSeite / 2; i += seite) ASSERT_EQ(p[i], 7) << i;
        for (std::size_t i = GrosseSeite / 2; i < GrosseSeite * 7 / 8; i += seite) ASSERT_EQ(p[i], 8) << i;
        for (std::size_t i = GrosseSeite * 7 / 8; i < GrosseSeite * 11 / 8; i += seite) ASSERT_EQ(p[i], 9) << i;
        for (std::size_t i = GrosseSeite * 11 / 8; i < 2 * GrosseSeite; i += seite) ASSERT_EQ(p[i], 0) << i;
        EXPECT_EQ(FadenGestartet(tFadenart::Nebenarbeit), prozessoren > 1 ? 1 : 0);
        BlockZurueckgeben(p, n);
    }
    NutzbareProzessorenFestlegen(0);
}

#if defined(__SANITIZE_ADDRESS__)
// A kept block is out of bounds until it is handed out again: a text read after its
// arena was cleared is still caught.
TEST(GrosseSeitenDeathTest, ZugriffAufBehaltenenBlockWirdGefunden) {
    EXPECT_DEATH(
        {
            auto* p = static_cast<char*>(BlockHolen(GrosseSeite));
            p[100] = 1;
            BlockFreigeben(p, GrosseSeite);
            volatile char c = p[100];
            (void)c;
        },
        "use-after-poison");
}
#endif

}  // namespace
}  // namespace km
