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


// A short text keeps its length in the bytes before it, so texts stored side by side
// must not overwrite each other's length or last byte: every length around the one-byte
// limit (254 fits, 255 and more take the long form), stored after each other and
// across the end of a block, reads back whole.
// An arena of small doubling blocks keeps its texts across blocks and a move; the
// arena moved from starts afresh instead of writing into a block it gave away.
TEST(Textarena, KleineBloeckeUndVerschieben) {
    tTextarena arena(16);
    std::vector<std::string_view> abgelegt;
    for (int i = 0; i < 3000; ++i) abgelegt.push_back(arena.Ablegen("Name " + std::to_string(i)));
    tTextarena ziel(std::move(arena));
    const std::string_view neu = arena.Ablegen("nach dem Verschieben");
    ziel.Ablegen("im Ziel");
    for (int i = 0; i < 3000; ++i) EXPECT_EQ(abgelegt[static_cast<std::size_t>(i)], "Name " + std::to_string(i));
    EXPECT_EQ(neu, "nach dem Verschieben");
    tTextarena zugewiesen;
    zugewiesen = std::move(ziel);
    EXPECT_EQ(abgelegt[2999], "Name 2999");
    EXPECT_EQ(ziel.Ablegen("wieder"), "wieder");
}

TEST(Kurztext, LaengenBleibenNebeneinanderErhalten) {
    const std::vector<std::size_t> laengen = {0, 1, 2, 254, 255, 256, 1, 70000, 254, 0, 3};
    tTextarena arena;
    std::vector<std::string> texte;
    std::vector<tKurztext> abgelegt;
    for (int runde = 0; runde < 300; ++runde)
        for (std::size_t n : laengen) {
            std::string t(n, ' ');
            for (std::size_t i = 0; i < n; ++i) t[i] = static_cast<char>('a' + (i + texte.size()) % 26);
            texte.push_back(t);
            abgelegt.push_back(arena.KurztextAblegen(t));
        }
    ASSERT_EQ(texte.size(), abgelegt.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        ASSERT_EQ(abgelegt[i].size(), texte[i].size()) << i;
        EXPECT_EQ(std::string_view(abgelegt[i]), texte[i]) << i;
        EXPECT_EQ(abgelegt[i].empty(), texte[i].empty()) << i;
    }
    EXPECT_TRUE(tKurztext().empty());
    EXPECT_EQ(std::string_view(tKurztext()), "");
}

// The string operations the users of the journal texts rely on, at both ends of the text.
TEST(Kurztext, SuchenUndAusschneidenWieStringView) {
    tTextarena arena;
    const std::string_view s = "05.01.24 ( 1) B-7|Miete [Schrank] Miete";
    const tKurztext t = arena.KurztextAblegen(s);
    const tKurztext eins = arena.KurztextAblegen("x");
    const tKurztext leer = arena.KurztextAblegen("");
    for (std::string_view w : {"0", "05", "Miete", "e", "]", "Miete [", "fehlt", ""}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(t.find(w), s.find(w));
        EXPECT_EQ(t.rfind(w), s.rfind(w));
        EXPECT_EQ(t.find(w, 10), s.find(w, 10));
        EXPECT_EQ(t.rfind(w, 10), s.rfind(w, 10));
        EXPECT_EQ(leer.find(w), std::string_view().find(w));
    }
    for (char c : {'0', 'e', '|', '?'}) {
        EXPECT_EQ(t.find(c), s.find(c)) << c;
        EXPECT_EQ(t.rfind(c), s.rfind(c)) << c;
    }
    EXPECT_EQ(t.find('0', s.size()), std::string_view::npos);
    EXPECT_EQ(t.substr(0, 8), "05.01.24");
    EXPECT_EQ(t.substr(s.size() - 5), "Miete");
    EXPECT_EQ(t.substr(s.size()), "");
    EXPECT_EQ(t[0], '0');
    EXPECT_EQ(t[s.size() - 1], 'e');
    EXPECT_EQ(t.back(), 'e');
    EXPECT_EQ(std::string(t.begin(), t.end()), s);
    EXPECT_TRUE(t == s);
    EXPECT_EQ(eins.size(), 1u);
    EXPECT_EQ(eins.find('x'), 0u);
    EXPECT_EQ(eins.rfind('x'), 0u);
    EXPECT_EQ(eins.substr(1), "");
    EXPECT_TRUE(leer.empty());
    EXPECT_EQ(leer.data(), nullptr);
}

}  // namespace
}  // namespace km
