// Extending and shrinking the block with Shift and Alt+Shift and the cursor keys.
#include <gtest/gtest.h>

#include "command_helpers.h"

namespace km {
namespace {

using B = tEditorBefehl;
using test::Befehl;
using test::TextSetzen;
using test::tUmgebung;
using test::ZustandPruefen;
using Zeilen = std::vector<std::string>;

// Anfang comes first in the text whichever way the block was marked. Ende is the first column
// outside: three steps right from column 5 give 5 to 8.
struct Blockgrenzen {
    TEditorPos Anfang;
    TEditorPos Ende;
    bool operator==(const Blockgrenzen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Blockgrenzen& b) {
    return os << "(" << b.Anfang.Zeile << "," << b.Anfang.Spalte << ")-(" << b.Ende.Zeile << "," << b.Ende.Spalte
              << ")";
}

Blockgrenzen Block(const test::TTestEditor& e) {
    Blockgrenzen b;
    e.BlockanfangLesen(b.Anfang);
    e.BlockendeLesen(b.Ende);
    return b;
}

// Tasten run in order from Von on one editor, and Spalten goes along with each key to ask for a
// column block. Cursor is listed apart from Erwartet because the two can differ: in the short line
// the cursor stays at column 10 while the block ends at 5.
struct Fall {
    const char* Name;
    bool Spalten;
    TEditorPos Von;
    std::vector<B> Tasten;
    Blockgrenzen Erwartet;
    TEditorPos Cursor;
};

TEST(Auswahl, WachsenUndSchrumpfen) {
    const Zeilen text{"0123456789abcdef", "0123456789abcdef", "0123456789abcdef", "kurz", "0123456789abcdef"};
    // The bound opposite the cursor is the anchor: from column 5, one right and two left give 4 to
    // 5, with the anchor now at the end. A column block sorts lines and columns apart: down and
    // two left from {1, 10} put the cursor at {2, 8}, and the bounds become {1, 8} and {2, 10},
    // the smaller column going with the upper line.
    const Fall faelle[] = {
        {"dreimal rechts", false, {1, 5}, {B::AuswahlRechts, B::AuswahlRechts, B::AuswahlRechts}, {{1, 5}, {1, 8}}, {1, 8}},
        {"rechts und zurueck",
         false,
         {1, 5},
         {B::AuswahlRechts, B::AuswahlRechts, B::AuswahlRechts, B::AuswahlLinks},
         {{1, 5}, {1, 7}},
         {1, 7}},
        {"links ueber den Anker", false, {1, 5}, {B::AuswahlRechts, B::AuswahlLinks, B::AuswahlLinks}, {{1, 4}, {1, 5}}, {1, 4}},
        {"runter und hoch", false, {1, 5}, {B::AuswahlAbwaerts, B::AuswahlAufwaerts}, {{1, 5}, {1, 5}}, {1, 5}},
        {"zwei runter", false, {1, 5}, {B::AuswahlAbwaerts, B::AuswahlAbwaerts}, {{1, 5}, {3, 5}}, {3, 5}},
        {"hoch vom Anker", false, {3, 5}, {B::AuswahlAufwaerts}, {{2, 5}, {3, 5}}, {2, 5}},
        {"Zeilenende", false, {2, 3}, {B::AuswahlZeilenende}, {{2, 3}, {2, 17}}, {2, 17}},
        {"Zeilenanfang", false, {2, 6}, {B::AuswahlZeilenanfang}, {{2, 1}, {2, 6}}, {2, 1}},
        {"hinter kurzer Zeile zaehlt das Zeilenende", false, {3, 10}, {B::AuswahlAbwaerts}, {{3, 10}, {4, 5}}, {4, 10}},
        {"Textanfang", false, {2, 4}, {B::AuswahlTextanfang}, {{1, 1}, {2, 4}}, {1, 1}},
        {"Textende", false, {4, 2}, {B::AuswahlTextende}, {{4, 2}, {5, 17}}, {5, 17}},
        {"Wort rechts", false, {4, 1}, {B::AuswahlWortRechts}, {{4, 1}, {4, 5}}, {4, 5}},
        {"Spalten zweimal runter", true, {1, 10}, {B::AuswahlAbwaerts, B::AuswahlAbwaerts}, {{1, 10}, {3, 10}}, {3, 10}},
        {"Spalten dann rechts",
         true,
         {1, 10},
         {B::AuswahlAbwaerts, B::AuswahlAbwaerts, B::AuswahlRechts},
         {{1, 10}, {3, 11}},
         {3, 11}},
        {"Spalten links ueber die Anfangsspalte",
         true,
         {1, 10},
         {B::AuswahlAbwaerts, B::AuswahlLinks, B::AuswahlLinks},
         {{1, 8}, {2, 10}},
         {2, 8}},
        {"Spalten hinter kurzer Zeile", true, {3, 10}, {B::AuswahlAbwaerts}, {{3, 10}, {4, 10}}, {4, 10}},
    };
    for (const Fall& f : faelle) {
        tUmgebung u;
        auto& e = u.Editor();
        TextSetzen(e, text);
        e.CursorSetzen(f.Von);
        for (B taste : f.Tasten) Befehl(e, taste, f.Spalten);
        EXPECT_EQ(Block(e), f.Erwartet) << f.Name;
        EXPECT_EQ(e.CursorLesen(), f.Cursor) << f.Name;
        // This holds for the empty block too: down and up again gives {1, 5} to {1, 5}, which
        // still counts as shown.
        EXPECT_TRUE(e.BlockAnzeigeLesen()) << f.Name;
        ZustandPruefen(e, f.Name);
        // Exactly the block's lines carry the in-block flag.
        std::int32_t n = 1;
        // n follows p through the linked list as its line number. The last line of the block is
        // flagged as well, and an empty block still flags the line it stands in.
        for (PLine p = e.ErsteZeileLesen(); p; p = p->Nachfolger, ++n)
            EXPECT_EQ((p->Flags & lfInBlock) != 0, n >= f.Erwartet.Anfang.Zeile && n <= f.Erwartet.Ende.Zeile)
                << f.Name << " Zeile " << n;
    }
}

TEST(Auswahl, AmBlockendeWeiterSonstNeu) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"0123456789abcdef", "zweite"});
    e.BlockanfangSetzen({1, 5});
    e.BlockendeSetzen({1, 9});
    // At the block's start Shift+Left extends the block.
    e.CursorSetzen({1, 5});
    Befehl(e, B::AuswahlLinks);
    EXPECT_EQ(Block(e), (Blockgrenzen{{1, 4}, {1, 9}}));
    // Anywhere else a new block starts at the cursor.
    e.CursorSetzen({1, 12});
    Befehl(e, B::AuswahlLinks);
    EXPECT_EQ(Block(e), (Blockgrenzen{{1, 11}, {1, 12}}));
    // A hidden block is dropped: the next marking starts fresh and shows the block.
    e.BlockVerbergen();
    e.CursorSetzen({1, 11});
    // Column 11 is also the start of the hidden block. Carrying that block on would move its start
    // to 12 and leave it empty, so the result 11 to 12 shows that a new one began.
    Befehl(e, B::AuswahlRechts);
    EXPECT_EQ(Block(e), (Blockgrenzen{{1, 11}, {1, 12}}));
    EXPECT_TRUE(e.BlockAnzeigeLesen());
    e.BlockVerbergen();
    e.CursorSetzen({2, 1});
    Befehl(e, B::AuswahlRechts);
    EXPECT_EQ(Block(e), (Blockgrenzen{{2, 1}, {2, 2}}));
    EXPECT_TRUE(e.BlockMarkiert());
}

TEST(Auswahl, KlettertMitEoCursorClimb) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"ab", "cd"});
    e.EditOptionsSetzen(EditOptionsVorgabe | eoCursorClimb);
    e.CursorSetzen({1, 2});
    Befehl(e, B::AuswahlRechts);
    Befehl(e, B::AuswahlRechts);
    // The first step goes behind the b to column 3, the second finds no more text and climbs to
    // {2, 1}. The step left below crosses the same line break back to {1, 3}.
    EXPECT_EQ(Block(e), (Blockgrenzen{{1, 2}, {2, 1}}));
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 1}));
    Befehl(e, B::AuswahlLinks);
    EXPECT_EQ(Block(e), (Blockgrenzen{{1, 2}, {1, 3}}));
    // Behind the end of the last line there is nowhere to climb to.
    e.CursorSetzen({2, 3});
    Befehl(e, B::AuswahlRechts);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 3}));
}

TEST(Auswahl, AltUmschaltTastenSetzenDenSpaltenmodus) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"0123456789abcdef", "0123456789abcdef", "0123456789abcdef"});
    e.CursorSetzen({1, 10});
    for (tTastencode code : {3112, 3112, 3111}) {  // Alt+Shift+Down twice, Alt+Shift+Right
        e.TasteGedrueckt(code, 1);
        // TasteGedrueckt takes the code by reference and sets it to 0 once the key is handled, so
        // the loop works on a copy.
        EXPECT_EQ(code, 0);
    }
    EXPECT_EQ(e.AuswahlmodusLesen(), smColumnBlock);
    EXPECT_EQ(Block(e), (Blockgrenzen{{1, 10}, {3, 11}}));
    tTextblock text;
    ASSERT_TRUE(e.BlockAlsText(text));
    // Column 10 holds the digit 9 and the block is one column wide (10 up to 11), so each of the
    // three lines gives one character. CR LF joins the lines and a NUL ends the text.
    EXPECT_EQ(text, std::string("9\r\n9\r\n9") + '\0');
}

TEST(Auswahl, EinUndoSchrittMitDenCursorbewegungen) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"0123456789", "0123456789"});
    e.CursorSetzen({1, 3});
    Befehl(e, B::CursorRechts);
    const auto schritte = e.UndoAnzahl();
    Befehl(e, B::AuswahlRechts);
    Befehl(e, B::AuswahlAbwaerts);
    // Marking adds no step of its own but joins that of the cursor move. One undo therefore goes
    // from {2, 5} past the start of the marking at {1, 4} back to {1, 3}.
    EXPECT_EQ(e.UndoAnzahl(), schritte);
    e.Rueckgaengig();
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 3}));
}

}  // namespace
}  // namespace km
