#include "base/logic/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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
