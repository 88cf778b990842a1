// The list of deleted texts with its series, and the column sum.
#include <gtest/gtest.h>

#include "editor/document/deleted_texts.h"

namespace km {
namespace {

constexpr std::int32_t StrgY = 512 + 89;
constexpr std::int32_t Abwaerts = 40;

// A deletion as the delete-line command makes it: the key first, then the push.
void ZeileGeloescht(tMuellliste& m, const std::string& text) {
    m.TasteBeginnt(StrgY);
    m.GanzeZeileFolgt = true;
    m.MuellEintragAblegen(text);
}
std::string StrgU(tMuellliste& m) {
    m.TasteBeginnt(TasteStrgU);
    return m.MuellEintragHolen();
}

TEST(Muellliste, DreiZeilenEinerSerieNeuesteZuerstImKreis) {
    tMuellliste m;
    ZeileGeloescht(m, "eins");
    ZeileGeloescht(m, "zwei");
    ZeileGeloescht(m, "drei");
    EXPECT_EQ(StrgU(m), "drei");
    EXPECT_TRUE(m.GanzeZeileFolgt);
    EXPECT_EQ(StrgU(m), "zwei");
    EXPECT_EQ(StrgU(m), "eins");
    EXPECT_EQ(StrgU(m), "drei");  // and round again
}

TEST(Muellliste, EineAndereTasteBeendetDieSerie) {
    tMuellliste m;
    ZeileGeloescht(m, "eins");
    m.TasteBeginnt(TasteStrgAllein);  // Ctrl alone in between does not count
    ZeileGeloescht(m, "zwei");
    m.TasteBeginnt(Abwaerts);
    ZeileGeloescht(m, "drei");
    EXPECT_EQ(StrgU(m), "drei");
    EXPECT_EQ(StrgU(m), "drei");  // the new series holds only the last line
    EXPECT_EQ(m.Eintraege.size(), 1u);
}

TEST(Muellliste, OhneLoeschenFuegtStrgUNichtsEin) {
    tMuellliste m;
    m.AbsatzFolgt = true;
    EXPECT_EQ(StrgU(m), "");
    EXPECT_FALSE(m.AbsatzFolgt);
}

TEST(Muellliste, BegrenzteListe) {
    tMuellliste m;
    for (int i = 0; i < 250; ++i) ZeileGeloescht(m, "Zeile " + std::to_string(i));
    EXPECT_EQ(m.Eintraege.size(), MuellHoechstzahl);
    EXPECT_EQ(StrgU(m), "Zeile 249");
    for (std::size_t i = 1; i < MuellHoechstzahl; ++i) StrgU(m);
    EXPECT_EQ(m.Eintraege.back().Text, "Zeile 150");
    EXPECT_EQ(StrgU(m), "Zeile 249");  // the cycle covers what is kept
    // A text longer than a line is cut at 255.
    m.TasteBeginnt(Abwaerts);
    ZeileGeloescht(m, std::string(400, 'a'));
    EXPECT_EQ(m.Eintraege.front().Text.size(), 255u);
}

TEST(Muellliste, SatzteileSammeln) {
    std::string t;
    EXPECT_TRUE(SatzteilAnhaengen(t, "two"));
    EXPECT_TRUE(SatzteilAnhaengen(t, "three"));
    EXPECT_EQ(t, "two three");
    std::string lang;
    EXPECT_TRUE(SatzteilAnhaengen(lang, std::string(200, 'a')));
    EXPECT_FALSE(SatzteilAnhaengen(lang, std::string(100, 'b')));
    EXPECT_EQ(lang.size(), 255u);
    EXPECT_EQ(lang.substr(200, 1), " ");
    EXPECT_EQ(lang.substr(252), "***");
    EXPECT_FALSE(SatzteilAnhaengen(lang, "mehr"));
    EXPECT_EQ(lang.size(), 255u);
    for (char c : std::string("!,.:?")) EXPECT_TRUE(IstSatzzeichen(c));
    EXPECT_FALSE(IstSatzzeichen(';'));
}

TEST(Spaltensumme, Faelle) {
    struct Fall {
        std::vector<std::string> zellen;
        char tausender;
        char dezimal;
        bool summe;
        const char* ergebnis;
    };
    const Fall faelle[] = {
        {{"1.234,50", "  10,5  ", "-3"}, '.', ',', true, "1242,00"},
        {{"+5", "1"}, '.', ',', true, "6"},
        {{"12a"}, '.', ',', false, ""},
        {{"1,234.5", "0.25"}, ',', '.', true, "1234.75"},
        {{"1.23", "1"}, '.', ',', true, "2,23"},  // too few after the dot: it stays, and reads as a point
        {{"", "   "}, '.', ',', true, "0"},
        {{"\x01" "7", "~3"}, '.', ',', true, "10"},  // control characters and the prefix count as blanks
        {{"1-2", "4"}, '.', ',', true, "4"},  // a cell that does not read is skipped
    };
    for (const auto& f : faelle) {
        std::string summe;
        const auto zeichen = ZahlzeichenBilden(f.tausender, f.dezimal);
        EXPECT_EQ(SpaltensummeBilden(f.zellen, zeichen, f.tausender, f.dezimal, '~', summe), f.summe) << f.ergebnis;
        if (f.summe) { EXPECT_EQ(summe, f.ergebnis); }
    }
}

}  // namespace
}  // namespace km
