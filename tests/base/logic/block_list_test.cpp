#include "base/logic/block_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace km {
namespace {

struct tSatz {
    std::int64_t Wert = 7;
    const tSatz* Vorgaenger = nullptr;
};

// Records keep their place across block boundaries (other records point at them), a new
// record is value-initialised even where the memory held an earlier record, and after
// clear the list starts over.
TEST(Blockliste, SaetzeBleibenAnIhremPlatzUndKommenFrisch) {
    tBlockliste<tSatz> liste;
    EXPECT_TRUE(liste.empty());
    const std::size_t n = 2 * tBlockliste<tSatz>::Blocklaenge + 5;
    std::vector<const tSatz*> adressen;
    for (std::size_t i = 0; i < n; ++i) {
        tSatz& s = liste.emplace_back();
        EXPECT_EQ(s.Wert, 7);
        EXPECT_EQ(s.Vorgaenger, nullptr);
        s.Wert = static_cast<std::int64_t>(i);
        s.Vorgaenger = adressen.empty() ? nullptr : adressen.back();
        adressen.push_back(&s);
    }
    ASSERT_EQ(liste.size(), n);
    std::size_t i = 0;
    for (const tSatz& s : liste) {
        EXPECT_EQ(&s, adressen[i]);
        EXPECT_EQ(s.Wert, static_cast<std::int64_t>(i));
        EXPECT_EQ(s.Vorgaenger, i == 0 ? nullptr : adressen[i - 1]);
        ++i;
    }
    EXPECT_EQ(i, n);
    EXPECT_EQ(&liste.back(), adressen.back());
    liste.clear();
    EXPECT_TRUE(liste.empty());
    tSatz& neu = liste.emplace_back();
    EXPECT_EQ(neu.Wert, 7);
    EXPECT_EQ(liste.size(), 1u);
}

// A list refilled after clear gets memory another list wrote before (large blocks are
// kept for the next list): its records still come value-initialised.
TEST(Blockliste, WiederverwendeterSpeicherKommtFrisch) {
    const std::size_t n = 4 * GrosseSeite / sizeof(tSatz);
    tBlockliste<tSatz> liste;
    for (std::size_t i = 0; i < n; ++i) {
        tSatz& s = liste.emplace_back();
        s = {-1, &s};
    }
    liste.clear();
    tBlockliste<tSatz> neu;
    for (std::size_t i = 0; i < n; ++i) {
        const tSatz& s = neu.emplace_back();
        ASSERT_EQ(s.Wert, 7) << i;
        ASSERT_EQ(s.Vorgaenger, nullptr) << i;
    }
}

}  // namespace
}  // namespace km
