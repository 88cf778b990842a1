#include "base/logic/growing_list.h"

#include <gtest/gtest.h>

#include "base/logic/huge_pages.h"
#include "base/logic/thread_policy.h"
#include "support/resident_pages.h"

#include <array>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace km {
namespace {

// Large enough that a test reaches the full-size blocks after the doubling ones.
struct tGross {
    static inline int Lebende = 0;
    std::size_t Nummer = 0;
    std::string Name;
    std::array<char, 4000> Fuellung{};
    explicit tGross(std::size_t n) : Nummer(n), Name("Gegenstand mit langem Namen " + std::to_string(n)) {
        ++Lebende;
    }
    tGross(tGross&& o) noexcept : Nummer(o.Nummer), Name(std::move(o.Name)), Fuellung(o.Fuellung) { ++Lebende; }
    ~tGross() { --Lebende; }
};

// Every element keeps its address and its place through the doubling blocks and the
// full-size blocks after them, by index, by iteration and at both ends; moving the list
// hands over the elements, and clear destroys exactly the elements that were added.
TEST(WachsendeListe, ElementeBleibenAnIhremPlatzUndGehenMitDerListe) {
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{9}, std::size_t{503},
                                std::size_t{504}, std::size_t{505}, std::size_t{2000}}) {
        SCOPED_TRACE(n);
        tGross::Lebende = 0;
        {
            tWachsendeListe<tGross> liste;
            std::vector<const tGross*> adressen;
            for (std::size_t i = 0; i < n; ++i) {
                liste.push_back(tGross(i));
                adressen.push_back(&liste.back());
            }
            ASSERT_EQ(liste.size(), n);
            EXPECT_EQ(liste.empty(), n == 0);
            EXPECT_EQ(tGross::Lebende, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(&liste[i], adressen[i]);
                EXPECT_EQ(liste[i].Nummer, i);
            }
            tWachsendeListe<tGross> verschoben(std::move(liste));
            EXPECT_TRUE(liste.empty());
            std::size_t i = 0;
            for (const tGross& g : static_cast<const tWachsendeListe<tGross>&>(verschoben)) {
                EXPECT_EQ(&g, adressen[i]);
                EXPECT_EQ(g.Name, "Gegenstand mit langem Namen " + std::to_string(i));
                ++i;
            }
            EXPECT_EQ(i, n);
            if (n > 0) {
                EXPECT_EQ(&verschoben.front(), adressen.front());
                EXPECT_EQ(&verschoben.back(), adressen.back());
            }
            liste = std::move(verschoben);
            EXPECT_EQ(liste.size(), n);
            liste.clear();
            EXPECT_TRUE(liste.empty());
            EXPECT_EQ(tGross::Lebende, 0);
            liste.push_back(tGross(7));
            EXPECT_EQ(liste.front().Nummer, 7u);
        }
        EXPECT_EQ(tGross::Lebende, 0);
    }
}

// An item booking's size: the blocks of a long list reach a megabyte.
struct tKlein {
    std::uint64_t Wert[4] = {};
};

// A long list's large blocks are got ahead while the block before fills: each one's
// pages are in memory when its first element goes in (their first touches, each a page
// fault, were another thread's). The elements stay as they were put in, with the block
// ahead and without it (one processor).
TEST(WachsendeListe, GrosseBloeckeSindBeimErstenElementSchonImSpeicher) {
    // as the programs set it up: blocks of this size come fresh from the system, not
    // from memory an earlier test gave back, whose pages would be there anyway
    SpeicherverwaltungEinrichten();
    for (const unsigned prozessoren : {4u, 1u}) {
        SCOPED_TRACE(prozessoren);
        NutzbareProzessorenFestlegen(prozessoren);
        tWachsendeListe<tKlein> liste;
        std::size_t laenge = 0, vorige = 0, grosse = 0;
        const tKlein* blockanfang = nullptr;
        for (std::uint64_t i = 0; i < 200000; ++i) {
            liste.push_back(tKlein{{i, i + 1, i + 2, i + 3}});
            const tKlein* p = &liste.back();
            if (i > 0 && p == blockanfang + laenge) {
                ++laenge;
                continue;
            }
            // a new block: its length follows from the one before (they double up to a megabyte)
            const std::size_t neu = i == 0 ? 8 : std::min<std::size_t>(2 * vorige, (std::size_t{1} << 20) / sizeof(tKlein));
            if (i > 0) {
                ASSERT_EQ(laenge, vorige) << "the block before was full";
                vorige = neu;
            } else {
                vorige = 8;
            }
            blockanfang = p;
            laenge = 1;
            const std::size_t bytes = vorige * sizeof(tKlein);
            if (prozessoren > 1 && bytes >= (std::size_t{1} << 18)) {
                ++grosse;
                EXPECT_EQ(SeitenImSpeicher(p, bytes), SeitenVon(p, bytes)) << "block at element " << i;
            }
        }
        if (prozessoren > 1) {
            EXPECT_GE(grosse, 6u);
        }
        for (std::uint64_t i = 0; i < 200000; i += 997) ASSERT_EQ(liste[i].Wert[3], i + 3);
        liste.clear();
        liste.push_back(tKlein{{5, 6, 7, 8}});
        EXPECT_EQ(liste.back().Wert[0], 5u);
    }
    NutzbareProzessorenFestlegen(0);
}

}  // namespace
}  // namespace km
