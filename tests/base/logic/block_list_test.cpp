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

}  // namespace
}  // namespace km
