#include "base/logic/growing_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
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

}  // namespace
}  // namespace km
