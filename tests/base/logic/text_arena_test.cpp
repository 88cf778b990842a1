#include "base/logic/text_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace km {
namespace {

// Views handed out stay valid and unchanged while the arena takes far more than one
// block, a text longer than a block included; the empty text takes no room.
TEST(Textarena, TexteBleibenAnIhremPlatz) {
    tTextarena arena;
    std::vector<std::string> texte;
    std::vector<std::string_view> abgelegt;
    for (int i = 0; i < 80000; ++i) {
        texte.push_back("Buchung " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 50), '.'));
        abgelegt.push_back(arena.Ablegen(texte.back()));
        if (i == 7000) {
            texte.push_back(std::string(tTextarena::Blockgroesse + 3, 'L'));
            abgelegt.push_back(arena.Ablegen(texte.back()));
        }
    }
    ASSERT_EQ(texte.size(), abgelegt.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        EXPECT_EQ(abgelegt[i], texte[i]) << i;
        EXPECT_NE(static_cast<const void*>(abgelegt[i].data()), static_cast<const void*>(texte[i].data()));
    }
    EXPECT_TRUE(arena.Ablegen("").empty());
    arena.clear();
    EXPECT_EQ(arena.Ablegen("neu"), "neu");
}

}  // namespace
}  // namespace km
