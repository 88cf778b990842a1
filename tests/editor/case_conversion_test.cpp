#include <gtest/gtest.h>

#include "editor/document/case_conversion.h"

namespace km {
namespace {

std::uint8_t Klein(bool ansi, std::uint8_t c) {
    KleinbuchstabeEditor(ansi, c);
    return c;
}

std::uint8_t Gross(bool ansi, std::uint8_t c) {
    GrossbuchstabeEditor(ansi, c);
    return c;
}

TEST(Grossklein, Paare) {
    struct Fall {
        bool ansi;
        std::uint8_t gross, klein;
    };
    const Fall faelle[] = {
        {true, 'A', 'a'}, {true, 'Z', 'z'}, {true, 196, 228} /* Ä ä */, {true, 192, 224}, {true, 221, 253},
        {false, 'A', 'a'}, {false, 142, 132} /* Ä ä */, {false, 183, 133} /* À à */, {false, 153, 148},
        {false, 154, 129}, {false, 128, 135}, {false, 237, 236}, {false, 229, 228}, {false, 165, 164},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Klein(f.ansi, f.gross), f.klein) << int(f.gross);
        EXPECT_EQ(Gross(f.ansi, f.klein), f.gross) << int(f.klein);
        EXPECT_EQ(Gross(f.ansi, f.gross), f.gross);
        EXPECT_EQ(Klein(f.ansi, f.klein), f.klein);
    }
}

TEST(Grossklein, KeinPaar) {
    // Multiplication and division sign, sharp s and y with diaeresis stay in the
    // Windows code page; the sharp s (225) and other signs stay in the DOS code page.
    for (int c : {215, 247, 223, 255, 222, 254, 49, 64, 91, 128})
        EXPECT_TRUE(Klein(true, static_cast<std::uint8_t>(c)) == c && Gross(true, static_cast<std::uint8_t>(c)) == c) << c;
    for (int c : {225, 158, 159, 200, 223, 49, 0})
        EXPECT_TRUE(Klein(false, static_cast<std::uint8_t>(c)) == c && Gross(false, static_cast<std::uint8_t>(c)) == c) << c;
    // Every conversion of one page is undone by the other direction.
    for (bool ansi : {true, false})
        for (int i = 0; i < 256; ++i) {
            const auto c = static_cast<std::uint8_t>(i);
            if (Klein(ansi, c) != c) { EXPECT_EQ(Gross(ansi, Klein(ansi, c)), c) << ansi << " " << i; }
            if (Gross(ansi, c) != c) { EXPECT_EQ(Klein(ansi, Gross(ansi, c)), c) << ansi << " " << i; }
        }
}

TEST(Grossklein, WortzeichenJeCodeseite) {
    const auto& t = Wortzeichentabelle();
    EXPECT_TRUE(t[1][223]);   // ß, Windows
    EXPECT_TRUE(t[0][225]);   // ß, DOS
    EXPECT_TRUE(t[1]['5']);
    EXPECT_TRUE(t[0][148]);   // ö, DOS
    EXPECT_FALSE(t[1][215]);  // ×
    EXPECT_FALSE(t[1][247]);  // ÷
    EXPECT_FALSE(t[1]['_']);
    EXPECT_FALSE(t[0][223]);
}

TEST(Grossklein, CharUeberladung) {
    char c = '\xE4';
    GrossbuchstabeEditor(true, c);
    EXPECT_EQ(c, '\xC4');
    KleinbuchstabeEditor(false, c);  // 196 is no capital in the DOS code page
    EXPECT_EQ(c, '\xC4');
}

}  // namespace
}  // namespace km
