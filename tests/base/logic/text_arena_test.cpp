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

// A text of two pieces is both pieces side by side, also where it does not fit the rest
// of a block any more (the whole text then moves to the next block, not only its
// second piece), and the pieces stored before are untouched.
TEST(Textarena, ZweiStueckeWerdenEinText) {
    struct tFall {
        std::string a, b;
    };
    // the first three take 30 bytes, the long one leaves 10 of the first block: the
    // first piece of the next would fit them, both together do not
    const std::string lang(tTextarena::Blockgroesse - 40, 'x');
    const std::vector<tFall> faelle = {
        {"Miete Januar", " h"}, {"ohne Buchstaben", ""}, {"", "b"}, {lang, ""}, {"Rest da", " h KR"},
        {"", ""},
    };
    tTextarena arena;
    std::vector<std::string_view> abgelegt;
    for (const tFall& f : faelle) abgelegt.push_back(arena.Ablegen(f.a, f.b));
    for (std::size_t i = 0; i < faelle.size(); ++i) EXPECT_EQ(abgelegt[i], faelle[i].a + faelle[i].b) << i;
    EXPECT_EQ(abgelegt.back().data(), nullptr);
}

}  // namespace
}  // namespace km
