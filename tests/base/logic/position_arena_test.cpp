#include "base/logic/position_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace km {
namespace {

// Texts read back through their positions after the arena has gone through several
// full blocks: a text that no longer fits the rest of a block
// starts the next one, texts of the longest length too, and empty texts keep their
// place without taking bytes.
TEST(Stellenarena, JederTextUeberSeineStelle) {
    tStellenarena arena;
    struct tAbgelegt {
        std::uint64_t Stelle;
        std::string Text;
    };
    std::vector<tAbgelegt> abgelegt;
    const std::vector<std::size_t> laengen = {0, 1, 7, 255, 259, 4093, tStellenarena::Hoechstlaenge};
    std::size_t summe = 0;
    for (std::size_t i = 0; summe < 3 * tStellenarena::Blockgroesse + tStellenarena::Blockgroesse / 2; ++i) {
        const std::size_t n = laengen[i % laengen.size()];
        std::string text(n, static_cast<char>('a' + i % 26));
        if (n > 1) text[n - 1] = static_cast<char>('0' + i % 10);
        const std::string teilA = text.substr(0, n / 2), teilB = text.substr(n / 2);
        abgelegt.push_back({arena.Ablegen(teilA, teilB), text});
        summe += n;
    }
    for (const auto& [stelle, text] : abgelegt) {
        if (text.empty()) continue;
        // a text lies within one block of the positions
        ASSERT_EQ(stelle / tStellenarena::Blockgroesse,
                  (stelle + text.size() - 1) / tStellenarena::Blockgroesse);
        ASSERT_EQ(std::string(arena.Zeiger(stelle), text.size()), text) << stelle;
    }
    // the texts went on into the fourth block
    EXPECT_GE(abgelegt.back().Stelle, 3 * tStellenarena::Blockgroesse);
    arena.clear();
    EXPECT_TRUE(arena.empty());
    EXPECT_EQ(arena.Ablegen("", ""), 0u);
    EXPECT_TRUE(arena.empty());
}

}  // namespace
}  // namespace km
