// Cursor, scroll and window-metric commands, through the command dispatch.
#include <gtest/gtest.h>

#include "command_helpers.h"

namespace km {
namespace {

using B = tEditorBefehl;
using test::Befehl;
using test::FensterLage;
using test::LageSetzen;
using test::TextSetzen;
using test::tUmgebung;
using test::ZustandPruefen;
using Zeilen = std::vector<std::string>;

// Checks where cursor and window end up after cursor, page, view and scroll bar commands. Plain
// moves are compared by line and column; where the window matters, the tests compare cursor line,
// window row and top line, which are tied together by top = line - row + 1. Most tests place the
// cursor or window, run a command through the dispatch and then check that the editor's line
// pointers still fit its numbers. The last test does this along a long sequence of mixed commands.
struct Fall {
    const char* Name;
    Zeilen Text;
    TEditOpt Optionen;
    TEditorPos Von;
    B Befehl;
    TEditorPos Nach;
};

// Each row starts in a new editor, and its window of 80 by 20 is large enough to hold the whole
// text.
TEST(Cursorbefehle, Bewegungen) {
    const TEditOpt standard = EditOptionsVorgabe;
    const TEditOpt erstesWort = EditOptionsVorgabe | eoHomeFirstWord;
    const TEditOpt klettern = EditOptionsVorgabe | eoCursorClimb;
    // The text starts in column 5 and ends in column 11, so the position behind the end is column
    // 12.
    const Zeilen eingerueckt{"    abc def"};
    const Zeilen woerter{"eins zwei  drei", "", "", "  wort", "x"};
    // Home with the first-word option goes from column 8 to 5, and from 5 or 3 to 1. Shift+Tab
    // goes back to the stops 1 and 9: 12 gives 9, 8 gives 1, and 9 stays. Word right halts at the
    // line end before it skips empty lines, and word left comes back to that same end, column 16.
    // A full line of 255 characters has no column behind its end, so End stays at 255. With
    // climbing on, right changes the line only when there is a next one.
    const Fall faelle[] = {
        {"Pos1 erstes Wort", eingerueckt, erstesWort, {1, 8}, B::CursorZeilenanfang, {1, 5}},
        {"Pos1 erstes Wort nochmal", eingerueckt, erstesWort, {1, 5}, B::CursorZeilenanfang, {1, 1}},
        {"Pos1 ohne Option", eingerueckt, standard, {1, 8}, B::CursorZeilenanfang, {1, 1}},
        {"Pos1 in den Leerzeichen", eingerueckt, erstesWort, {1, 3}, B::CursorZeilenanfang, {1, 1}},
        {"Ende", eingerueckt, standard, {1, 3}, B::CursorZeilenende, {1, 12}},
        {"Ende hinter dem Ende", eingerueckt, standard, {1, 40}, B::CursorZeilenende, {1, 12}},
        {"Ende volle Zeile", {std::string(255, 'x')}, standard, {1, 3}, B::CursorZeilenende, {1, 255}},
        {"Umschalt+Tab 12", eingerueckt, standard, {1, 12}, B::TabZurueck, {1, 9}},
        {"Umschalt+Tab 9 bleibt", eingerueckt, standard, {1, 9}, B::TabZurueck, {1, 9}},
        {"Umschalt+Tab 1", eingerueckt, standard, {1, 1}, B::TabZurueck, {1, 1}},
        {"Umschalt+Tab 8", eingerueckt, standard, {1, 8}, B::TabZurueck, {1, 1}},
        {"Wort rechts", woerter, standard, {1, 1}, B::WortRechts, {1, 6}},
        {"Wort rechts ueber Leerraum", woerter, standard, {1, 6}, B::WortRechts, {1, 12}},
        {"Wort rechts zum Ende", woerter, standard, {1, 12}, B::WortRechts, {1, 16}},
        {"Wort rechts ueber Leerzeilen", woerter, standard, {1, 16}, B::WortRechts, {4, 3}},
        {"Wort rechts letzte Zeile", woerter, standard, {5, 2}, B::WortRechts, {5, 2}},
        {"Wort links", woerter, standard, {1, 12}, B::WortLinks, {1, 6}},
        {"Wort links zum Anfang", woerter, standard, {1, 6}, B::WortLinks, {1, 1}},
        {"Wort links im Wort", woerter, standard, {1, 14}, B::WortLinks, {1, 12}},
        {"Wort links ueber Leerzeilen", woerter, standard, {4, 3}, B::WortLinks, {1, 16}},
        {"Wort links weit hinter dem Ende", woerter, standard, {1, 40}, B::WortLinks, {1, 12}},
        {"Wort links Zeile 1 Spalte 1", woerter, standard, {1, 1}, B::WortLinks, {1, 1}},
        {"Rechts klettert", {"ab", "cd"}, klettern, {1, 3}, B::CursorRechts, {2, 1}},
        {"Rechts klettert nicht aus der letzten Zeile", {"ab", "cd"}, klettern, {2, 3}, B::CursorRechts, {2, 3}},
        {"Rechts ohne Klettern hinter das Ende", {"ab", "cd"}, standard, {1, 3}, B::CursorRechts, {1, 4}},
        {"Rechts an Spalte 255", {"ab"}, standard, {1, 255}, B::CursorRechts, {1, 255}},
        {"Links klettert", {"ab", "cd"}, klettern, {2, 1}, B::CursorLinks, {1, 3}},
        {"Links Zeile 1", {"ab", "cd"}, klettern, {1, 1}, B::CursorLinks, {1, 1}},
        {"Links", {"ab", "cd"}, standard, {2, 2}, B::CursorLinks, {2, 1}},
        {"Runter", {"ab", "cd"}, standard, {1, 2}, B::CursorAbwaerts, {2, 2}},
        {"Runter letzte Zeile", {"ab", "cd"}, standard, {2, 2}, B::CursorAbwaerts, {2, 2}},
        {"Hoch", {"ab", "cd"}, standard, {2, 7}, B::CursorAufwaerts, {1, 7}},
        {"Hoch Zeile 1", {"ab", "cd"}, standard, {1, 7}, B::CursorAufwaerts, {1, 7}},
        {"Textanfang", woerter, standard, {4, 5}, B::ZumTextanfang, {1, 1}},
        {"Textende", woerter, standard, {1, 5}, B::ZumTextende, {5, 2}},
    };
    for (const Fall& f : faelle) {
        tUmgebung u;
        auto& e = u.Editor(80, 20);
        TextSetzen(e, f.Text);
        // The options are set before the command since they change the result: the same End or
        // Home key press can lead to different columns.
        e.EditOptionsSetzen(f.Optionen);
        e.GeheZu(f.Von);
        Befehl(e, f.Befehl);
        EXPECT_EQ(e.CursorLesen(), f.Nach) << f.Name;
        ZustandPruefen(e, f.Name);
    }
}

// Text of `n` lines "z1".."zn" followed by `leer` empty lines.
Zeilen Nummeriert(int n, int leer = 0) {
    Zeilen text;
    for (int i = 1; i <= n; ++i) text.push_back("z" + std::to_string(i));
    // Empty lines at the end matter to paging, which looks for the last line that is not empty.
    for (int i = 0; i < leer; ++i) text.emplace_back();
    return text;
}

TEST(Cursorbefehle, SeiteAbwaertsAmEnde) {
    struct SeitenFall {
        const char* Name;
        int Zeilen, Leer;
        // Has to satisfy top = line - row + 1, which LageSetzen asserts: 22 - 5 + 1 = 18.
        FensterLage Vorher;
        FensterLage Nachher;  // cursor line, window row, top line
    };
    // Window of 10 rows: a page moves 9 lines.
    const SeitenFall faelle[] = {
        {"mitten im Text", 40, 0, {5, 1, 5}, {14, 1, 14}},
        {"Leerzeilen bleiben unter der obersten Zeile", 25, 5, {22, 5, 18}, {29, 5, 25}},
        {"letzte nichtleere Zeile schon oben", 25, 5, {27, 3, 25}, {27, 3, 25}},
        {"Cursor auf der letzten Zeile", 12, 0, {12, 10, 3}, {12, 1, 12}},
        {"fern vom Ende ohne Halt", 100, 5, {79, 1, 79}, {88, 1, 88}},
    };
    for (const SeitenFall& f : faelle) {
        tUmgebung u;
        auto& e = u.Editor(80, 10);
        TextSetzen(e, Nummeriert(f.Zeilen, f.Leer));
        LageSetzen(e, f.Vorher);
        Befehl(e, B::SeiteAbwaerts);
        EXPECT_EQ(test::LageLesen(e), f.Nachher) << f.Name;
        ZustandPruefen(e, f.Name);
    }
}

TEST(Cursorbefehle, SeiteAufwaerts) {
    tUmgebung u;
    auto& e = u.Editor(80, 10);
    TextSetzen(e, Nummeriert(30));
    LageSetzen(e, {25, 4, 22});
    Befehl(e, B::SeiteAufwaerts);
    // Cursor and top both go back 9 lines, one less than the window height, so the row stays 4.
    EXPECT_EQ(test::LageLesen(e), (FensterLage{16, 4, 13}));
    // Near the top the window stops at line 1 and the cursor goes on upwards.
    LageSetzen(e, {6, 4, 3});
    Befehl(e, B::SeiteAufwaerts);
    EXPECT_EQ(test::LageLesen(e), (FensterLage{1, 1, 1}));
    ZustandPruefen(e, "Seite auf");
}

TEST(Cursorbefehle, FensterzeilenUndAnsicht) {
    tUmgebung u;
    auto& e = u.Editor(80, 10);
    TextSetzen(e, Nummeriert(40));
    LageSetzen(e, {15, 4, 12});
    Befehl(e, B::ZumFensteranfang);
    EXPECT_EQ(test::LageLesen(e), (FensterLage{12, 1, 12}));
    Befehl(e, B::ZumFensterende);
    EXPECT_EQ(test::LageLesen(e), (FensterLage{21, 10, 12}));
    // The view moves; the cursor keeps its line while that stays visible.
    LageSetzen(e, {15, 4, 12});
    Befehl(e, B::AnsichtZeileAbwaerts);
    EXPECT_EQ(test::LageLesen(e), (FensterLage{15, 3, 13}));
    LageSetzen(e, {12, 1, 12});
    Befehl(e, B::AnsichtZeileAbwaerts);
    EXPECT_EQ(test::LageLesen(e), (FensterLage{13, 1, 13}));
    LageSetzen(e, {21, 10, 12});
    Befehl(e, B::AnsichtZeileAufwaerts);
    EXPECT_EQ(test::LageLesen(e), (FensterLage{20, 10, 11}));
    LageSetzen(e, {1, 1, 1});
    Befehl(e, B::AnsichtZeileAufwaerts);
    // There is no line above the first, so the view stays.
    EXPECT_EQ(test::LageLesen(e), (FensterLage{1, 1, 1}));
    ZustandPruefen(e, "Ansicht");
}

TEST(Cursorbefehle, AbwaertsScrolltAmUnterenRand) {
    tUmgebung u;
    auto& e = u.Editor(80, 5);
    TextSetzen(e, Nummeriert(10));
    LageSetzen(e, {5, 5, 1});
    Befehl(e, B::CursorAbwaerts);
    // The cursor is in the last of 5 rows, so the window moves along and the row stays 5.
    EXPECT_EQ(test::LageLesen(e), (FensterLage{6, 5, 2}));
    // The repeat count moves several lines, at most half a window plus one.
    e.Wiederholung = 9;
    e.CursorAufwaerts();
    EXPECT_EQ(test::LageLesen(e), (FensterLage{3, 2, 2}));
    ZustandPruefen(e, "Wiederholung");
}

TEST(Cursorbefehle, BlockBeiBewegung) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcdef", "xyz"});
    // Down on the last line does not move, but a non-persistent block goes.
    e.EditOptionsSetzen(EditOptionsVorgabe & ~eoPersistentBlocks);
    e.GeheZu({2, 1});
    e.BlockanfangSetzen({1, 2});
    e.BlockendeSetzen({1, 4});
    ASSERT_TRUE(e.BlockMarkiert());
    Befehl(e, B::CursorAbwaerts);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 1}));
    EXPECT_FALSE(e.BlockMarkiert());
    // Persistent blocks stay.
    e.EditOptionsSetzen(EditOptionsVorgabe);
    e.BlockanfangSetzen({1, 2});
    // The block is marked again because the first half of the test removed it.
    e.BlockendeSetzen({1, 4});
    Befehl(e, B::CursorAufwaerts);
    EXPECT_TRUE(e.BlockMarkiert());
}

TEST(Cursorbefehle, EineFolgeIstEinUndoSchritt) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"eins zwei", "drei", "vier"});
    e.CursorSetzen({1, 3});
    Befehl(e, B::CursorAbwaerts);
    // Read after the first move, so the step which that move opened is already counted and the
    // next three must join it.
    const auto schritte = e.UndoAnzahl();
    Befehl(e, B::WortRechts);
    Befehl(e, B::CursorAbwaerts);
    Befehl(e, B::CursorZeilenende);
    EXPECT_EQ(e.UndoAnzahl(), schritte);
    // From {2, 3} word right goes to the line end in column 5, down keeps that column, and End
    // finds it is already there.
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{3, 5}));
    e.Rueckgaengig();
    // One undo goes back to where the cursor was before the first of the four moves.
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 3}));
}

TEST(Cursorbefehle, Scrollbalken) {
    tUmgebung u;
    auto& e = u.Editor(40, 10);
    TextSetzen(e, Nummeriert(50));
    ASSERT_NE(e.RightScrollbar, nullptr);
    ASSERT_NE(e.BottomScrollbar, nullptr);
    struct Daumen {
        std::int32_t Position;
        FensterLage Nachher;
    };
    // The thumb moves window and cursor together; the cursor keeps its window row.
    const Daumen faelle[] = {{1, {4, 4, 1}}, {20, {23, 4, 20}}, {45, {48, 4, 45}}, {50, {50, 4, 47}}};
    for (const Daumen& f : faelle) {
        // Every position starts from the same place, so the results do not depend on the order of
        // the table.
        LageSetzen(e, {30, 4, 27});
        std::int32_t position = f.Position;
        e.ScrollbarBewegt(*e.RightScrollbar, 5, position);
        EXPECT_EQ(test::LageLesen(e), f.Nachher) << f.Position;
        EXPECT_EQ(position, f.Nachher.Oben) << f.Position;
        ZustandPruefen(e, "Daumen");
    }
    // Line and page codes.
    LageSetzen(e, {30, 4, 27});
    // Starts at 0 so that the expected 28 must come from the editor. Code 1 moves the top from 27
    // to 28, code 3 adds a page of 9 lines to reach 37, and code 7 leaves it there.
    std::int32_t position = 0;
    e.ScrollbarBewegt(*e.RightScrollbar, 1, position);
    EXPECT_EQ(position, 28);
    e.ScrollbarBewegt(*e.RightScrollbar, 3, position);
    EXPECT_EQ(position, 37);
    e.ScrollbarBewegt(*e.RightScrollbar, 7, position);
    EXPECT_EQ(position, 37);
    // Horizontal: the first visible column becomes the position.
    e.GeheZu({30, 5});
    position = 12;
    e.ScrollbarBewegt(*e.BottomScrollbar, 5, position);
    // Cursor column minus window column plus one is the first visible column. The cursor was in
    // column 5, so it has to move to column 12 or beyond to stay in the window.
    EXPECT_EQ(e.Spalte - e.Fensterspalte + 1, 12);
    EXPECT_EQ(position, 12);
    ZustandPruefen(e, "horizontal");
}

TEST(Cursorbefehle, UeberDieTastenkarte) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"eins zwei", "drei"});
    struct Taste {
        tTastencode Code;
        TEditorPos Nach;
    };
    // WordStar map: Ctrl+D, Ctrl+X, Ctrl+A, Up, Ctrl+Right, End, Home.
    const Taste tasten[] = {{580, {1, 2}}, {600, {2, 2}}, {577, {2, 1}}, {38, {1, 1}},
                            {551, {1, 6}}, {35, {1, 10}}, {36, {1, 1}}};
    // The keys build on each other: each one starts where the one before left the cursor, and the
    // first starts at {1, 1}.
    for (const Taste& t : tasten) {
        tTastencode code = t.Code;
        e.TasteGedrueckt(code, 1);
        // The code is passed by reference and set to 0 once the key has been handled.
        EXPECT_EQ(code, 0);
        EXPECT_EQ(e.CursorLesen(), t.Nach) << t.Code;
    }
}

TEST(Cursorbefehle, ZufaelligeFolgeHaeltDieLageStimmig) {
    tUmgebung u;
    auto& e = u.Editor(20, 6);
    Zeilen text = Nummeriert(30, 3);
    // 205 characters in a window 20 columns wide make the view move sideways as well.
    text[4] = std::string(200, 'w') + " ende";
    text[7] = "  zwei  woerter ";
    TextSetzen(e, text);
    // Climbing and the first-word option are switched on so that the sequence also takes these
    // branches.
    e.EditOptionsSetzen(EditOptionsVorgabe | eoCursorClimb | eoHomeFirstWord);
    const B befehle[] = {B::CursorAbwaerts,       B::CursorRechts,   B::WortRechts,     B::SeiteAbwaerts,
                         B::CursorZeilenende,     B::CursorLinks,    B::WortLinks,      B::SeiteAufwaerts,
                         B::AnsichtZeileAbwaerts, B::TabZurueck,     B::CursorAufwaerts, B::ZumFensterende,
                         B::AnsichtZeileAufwaerts, B::ZumTextende,   B::CursorZeilenanfang, B::ZumFensteranfang};
    // A fixed start value makes each run go through the same commands, so a failing step can be
    // repeated.
    std::uint32_t zufall = 12345;
    for (int i = 0; i < 2000; ++i) {
        zufall = zufall * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat quickly: with 16
        // commands, taking the value itself modulo 16 would repeat the same 16 choices.
        const B b = befehle[(zufall >> 16) % std::size(befehle)];
        Befehl(e, b);
        ZustandPruefen(e, "Schritt " + std::to_string(i));
        // Stops at the first failing step, since a broken state would make the later ones fail too
        // and bury its step number.
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace km
