// Search words: splitting, the matcher, their colours, the jumps, and the word taken
// from the cursor with umlauts in both display code pages.
#include "editor/search/search_words.h"

#include <gtest/gtest.h>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "unit_helpers.h"

namespace km {
namespace {

using test::tUmgebung;

// One digit per column: the number of the word that covers it, "." for none.
std::string Marken(const std::string& woerter, const std::string& zeile, bool ansi = true) {
    tWoerterListe liste;
    ZeichenketteZerlegen(liste, woerter, ';');
    tSearchLine marken;
    const bool treffer = SuchwortTrefferZeile(liste, zeile, ansi, marken);
    std::string s;
    bool irgendeine = false;
    for (std::size_t c = 1; c <= zeile.size() && c <= 255; ++c) {
        s += marken[c] == 0 ? '.' : static_cast<char>('0' + marken[c] % 10);
        irgendeine = irgendeine || marken[c] != 0;
    }
    EXPECT_EQ(treffer, irgendeine) << woerter << " / " << zeile;
    return s;
}

TEST(Suchwoerter, Treffer) {
    const struct {
        const char* woerter;
        const char* zeile;
        const char* marken;
    } faelle[] = {
        {"aab", "aaab", ".111"},  // the hit begins inside a failed partial match
        {"aab", "aaaab", "..111"},
        {"abab", "abababx", "1111..."},
        {"Konto;Betrag", "Konto 4711 Betrag", "11111......222222"},
        {"konto", "KONTO konto KoNtO", "11111.11111.11111"},
        {"aa", "aaa", "11."},     // hits of one word do not overlap
        {"abc;b", "abc", "121"},  // a later word overwrites an earlier one
        {"a;;b", "ab", "1."},     // the empty entry ends the list
        {"lang", "la", ".."},
        {"", "abc", "..."},
        {"x", "", ""},
        {"4711", "Konto 4711/4711", "......1111.1111"},
    };
    for (const auto& f : faelle) EXPECT_EQ(Marken(f.woerter, f.zeile), f.marken) << f.woerter << " in " << f.zeile;
    // Columns beyond 255 carry no mark.
    const std::string lang = std::string(253, ' ') + "abcd";
    EXPECT_EQ(Marken("ab", lang).substr(253), "11");
    EXPECT_EQ(Marken("cd", lang).substr(253), "..");
}

TEST(Suchwoerter, ListeIstBegrenzt) {
    std::string text;
    for (int i = 1; i <= 35; ++i) text += (i > 1 ? ";" : "") + std::string("w") + std::to_string(i);
    text += std::string(40, ';') + "spaet";
    tWoerterListe liste;
    ZeichenketteZerlegen(liste, text, ';');
    EXPECT_EQ(liste[1], "w1");
    EXPECT_EQ(liste[30], "w30");
    EXPECT_EQ(liste[0], "");
    // "w31" and the rest have no place.
    for (const auto& w : liste) EXPECT_NE(w, "w31");
    for (const auto& w : liste) EXPECT_NE(w, "spaet");
}

TEST(Suchwoerter, UmlauteInBeidenCodeseiten) {
    // "Müller" from the search-word box (UTF-8) finds both spellings in either code page.
    for (bool ansi : {true, false}) {
        tSuchwortzustand z;
        z.SuchtrefferGezeigt = true;
        SuchwoerterUebernehmen(z, "müller", ansi);
        EXPECT_FALSE(z.SuchtrefferGezeigt);
        std::string zeile("Herr Müller, Frau MÜLLER"_cp);
        if (!ansi) ZeichensatzWinZuIbm(zeile);
        tSearchLine marken;
        ASSERT_TRUE(SuchwortTrefferZeile(z.Suchwoerter, zeile, ansi, marken)) << ansi;
        EXPECT_EQ(marken[6], 1);
        EXPECT_EQ(marken[11], 1);
        EXPECT_EQ(marken[19], 1);
        EXPECT_EQ(marken[24], 1);
        EXPECT_EQ(marken[5], 0);
    }
}

struct tSprung : ::testing::Test {
    tUmgebung u;
    test::TTestEditor* e = nullptr;
    tSuchwortzustand z;
    void SetUp() override {
        e = &u.Editor();
        test::TextSetzen(*e, {"Konto an Bank", "nichts", "Bank und Konto", "Kasse"});
        SuchwoerterUebernehmen(z, "konto;bank", true);
    }
    TEditorPos Sprung(TEditorPos von, bool vorwaerts) {
        TEditorPos ziel{0, 0};
        if (!SuchwortZielSuchen(*e, z.Suchwoerter, von, vorwaerts, ziel)) return {0, 0};
        return ziel;
    }
};

TEST_F(tSprung, VorwaertsUndRueckwaerts) {
    const struct {
        TEditorPos von;
        bool vorwaerts;
        TEditorPos ziel;
    } faelle[] = {
        {{1, 1}, true, {1, 10}},   // inside "Konto": the next hit, not the rest of this one
        {{1, 3}, true, {1, 10}},
        {{1, 6}, true, {1, 10}},
        {{1, 10}, true, {3, 1}},   // over a line without hits
        {{3, 1}, true, {3, 10}},
        {{3, 10}, true, {0, 0}},   // no further hit
        {{3, 12}, false, {3, 1}},  // inside "Konto": the start of the previous hit
        {{3, 10}, false, {3, 1}},
        {{3, 1}, false, {1, 10}},
        {{1, 12}, false, {1, 1}},  // from inside "Bank" back to "Konto"
        {{1, 1}, false, {0, 0}},
        {{2, 3}, false, {1, 10}},  // from a line without hits
        {{4, 1}, false, {3, 10}},
    };
    for (const auto& f : faelle) {
        const TEditorPos ziel = Sprung(f.von, f.vorwaerts);
        EXPECT_EQ(ziel, f.ziel) << f.von.Zeile << "," << f.von.Spalte << (f.vorwaerts ? " vor" : " zurueck");
    }
    EXPECT_TRUE(SuchwortImText(*e, z.Suchwoerter));
    SuchwoerterUebernehmen(z, "Girokonto", true);
    EXPECT_FALSE(SuchwortImText(*e, z.Suchwoerter));
    SuchwoerterUebernehmen(z, "", true);
    EXPECT_FALSE(SuchwortImText(*e, z.Suchwoerter));
    EXPECT_EQ(Sprung({1, 1}, true), (TEditorPos{0, 0}));
}

TEST_F(tSprung, FarbenNachWortnummer) {
    SuchwoerterUebernehmen(z, "Konto;Bank;und;Kasse", true);
    std::vector<TColorIndex> farben(16, TColorIndex{0, 1});
    SuchwoerterFaerben(*e, z, e->ZeileNachNummer(3), farben, 1, 15);
    std::string s;
    for (int c = 1; c <= 15; ++c) s += static_cast<char>('0' + farben[static_cast<std::size_t>(c)].Hintergrund % 10);
    // Bank (word 2) 16, und (word 3) 14, Konto (word 1) 15, others 1.
    EXPECT_EQ(s, "66661444155555" "1");
    EXPECT_TRUE(z.SuchtrefferGezeigt);

    // Only the painted columns change; a line without a hit sets no flag.
    tSuchwortzustand leer;
    SuchwoerterUebernehmen(leer, "Kasse", true);
    std::vector<TColorIndex> f2(16, TColorIndex{0, 1});
    SuchwoerterFaerben(*e, leer, e->ZeileNachNummer(2), f2, 1, 15);
    EXPECT_FALSE(leer.SuchtrefferGezeigt);
    SuchwoerterFaerben(*e, leer, e->ZeileNachNummer(4), f2, 2, 3);
    EXPECT_EQ(f2[1].Hintergrund, 1);
    EXPECT_EQ(f2[2].Hintergrund, 14 + 1);
    EXPECT_EQ(f2[4].Hintergrund, 1);
    EXPECT_TRUE(leer.SuchtrefferGezeigt);
}

// The word under the cursor goes to the find dialog in UTF-8 and is found again, in a
// Windows and in a DOS code-page view.
TEST(Suchwoerter, WortAmCursorMitUmlautenWirdGefunden) {
    for (bool ansi : {true, false}) {
        tUmgebung u;
        auto& e = u.Editor();
        e.AnzeigeAnsiSetzen(ansi);
        std::string erste("Zahlung an Müller am 3.5."_cp);
        std::string zweite("Rechnung von Hans MÜLLER"_cp);
        if (!ansi) {
            ZeichensatzWinZuIbm(erste);
            ZeichensatzWinZuIbm(zweite);
        }
        test::TextSetzen(e, {erste, zweite});
        const std::string wort = WortAnPosition(e, e.ZeileNachNummer(1), 14, false);
        const std::string utf8 = AnzeigetextZuUtf8(wort, ansi);
        EXPECT_EQ(utf8, "Müller") << ansi;
        e.CursorSetzen({1, 20});
        EXPECT_TRUE(e.TextSuchen(true, utf8, fdForward, foCursor, fsGlobal, 0)) << ansi;
        EXPECT_EQ(e.CursorLesen().Zeile, 2);

        tSuchwortzustand z;
        EXPECT_TRUE(SuchwoerterSetzen(e, z, utf8)) << ansi;
        EXPECT_FALSE(SuchwoerterSetzen(e, z, "Mueller")) << ansi;
    }
}

TEST(Suchwoerter, WortAnPosition) {
    tUmgebung u;
    auto& e = u.Editor();
    test::TextSetzen(e, {"  Konto 4711 an Bank ", ""});
    const struct {
        std::int32_t spalte;
        bool rest;
        const char* wort;
    } faelle[] = {
        {3, false, "Konto"}, {5, false, "Konto"}, {7, false, "Konto"},
        {8, false, "4711"},  // a blank under the cursor: the next word
        {1, false, ""},      // the next column is a blank too
        {10, true, "4711 an Bank"},
        {20, false, "Bank"}, {22, false, ""},
        {100, false, ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(WortAnPosition(e, e.ZeileNachNummer(1), f.spalte, f.rest), f.wort) << f.spalte;
    EXPECT_EQ(WortAnPosition(e, e.ZeileNachNummer(2), 1, false), "");
    EXPECT_EQ(WortAnPosition(e, nullptr, 1, false), "");
}

}  // namespace
}  // namespace km
