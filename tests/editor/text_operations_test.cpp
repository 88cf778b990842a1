// Lines by number, the cursor, the block, bookmarks and text blocks.
#include <gtest/gtest.h>

#include "fake_window.h"

namespace km {
namespace {

using test::TextSetzen;
using test::tUmgebung;
using Zeilen = std::vector<std::string>;

// Hands the string back unchanged, with a zero byte inside it kept. In the expectations it only
// marks that the complete byte sequence is compared, closing zero included.
std::string Bytes(const std::string& s) {
    return s;
}

// Insertion accepts line numbers outside the text and returns the number the new line really got,
// while trailing blanks and characters beyond column 255 are cut off.
TEST(Zeilen, EinfuegenKlemmtDieNummer) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a", "b"});
    EXPECT_EQ(e.ZeileEinfuegen(0, "vorn"), 1);
    // The text has three lines at this point, so 8 is pulled back to 4, the place right behind the
    // last line.
    EXPECT_EQ(e.ZeileEinfuegen(3 + 5, "hinten  "), 4);
    EXPECT_EQ(e.ZeileAnhaengen(std::string(300, 'x')), 5);
    EXPECT_EQ(e.Zeilen(), (Zeilen{"vorn", "a", "b", "hinten", std::string(255, 'x')}));
    // The second way of reading the lines must give the same sequence. A link set in only one
    // direction by an insertion would show up here.
    EXPECT_EQ(e.ZeilenRueckwaerts(), e.Zeilen());
    EXPECT_EQ(e.UndolisteLesen().back()->Gruppe, ugInsertLine);
    EXPECT_TRUE(e.GeaendertLesen());
}

TEST(Zeilen, EinfuegenUeberDemCursor) {
    tUmgebung u;
    // The window is 80 columns wide and 5 rows high. The small height matters, because the third
    // insertion needs the cursor in the bottom row.
    auto& e = u.Editor(80, 5);
    Zeilen text;
    for (int i = 1; i <= 12; ++i) text.push_back("z" + std::to_string(i));
    TextSetzen(e, text);
    // Cursor on line 8 in window row 3: lines 6..10 are shown.
    e.GeheZu({8, 1});
    // Row, top line and cursor number are set to agree with each other: the top line is the cursor
    // line minus the row plus 1, here 8 - 3 + 1 = 6.
    e.Fensterzeile = 3;
    e.ObersteZeile = e.ZeileNachNummer(6);
    e.ZeileEinfuegen(7, "neu");
    EXPECT_EQ(e.Zeilennummer, 9);
    EXPECT_EQ(e.Fensterzeile, 4);
    EXPECT_EQ(e.ZeilentextVon(e.Cursorzeile), "z8");
    EXPECT_EQ(e.ZeilentextVon(e.ObersteZeile), "z6");
    // Inserting in the top row's place makes the new line the top line.
    e.ZeileEinfuegen(6, "oben");
    EXPECT_EQ(e.ZeilentextVon(e.ObersteZeile), "oben");
    // The text now runs oben (6), z6 (7), neu (8), z7 (9), z8 (10), which puts the cursor line
    // into row 5, the last one.
    EXPECT_EQ(e.Zeilennummer, 10);
    EXPECT_EQ(e.Fensterzeile, 5);
    // Now the cursor is in the bottom row: the window stays and the cursor stands on
    // the line that moved into its row.
    e.ZeileEinfuegen(7, "unten");
    EXPECT_EQ(e.Fensterzeile, 5);
    EXPECT_EQ(e.ZeilentextVon(e.ObersteZeile), "oben");
    EXPECT_EQ(e.ZeilentextVon(e.Cursorzeile), "z7");
    EXPECT_EQ(e.Zeilennummer, 10);
    // The cursor is held twice, as a number and as a pointer to the line, and an insertion must
    // keep both on the same line.
    EXPECT_EQ(e.ZeileNachNummer(e.Zeilennummer), e.Cursorzeile);
    // Lines inserted below the cursor change nothing of it.
    e.ZeileAnhaengen("ende");
    EXPECT_EQ(e.ZeilentextVon(e.Cursorzeile), "z7");
}

TEST(Zeilen, LoeschenDerEinzigenZeile) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"nur diese"});
    e.GeheZu({1, 5});
    // A text keeps at least one line. Deleting the only one empties it instead of removing it, and
    // takes the cursor back to column 1.
    EXPECT_EQ(e.ZeileLoeschen(1), 1);
    EXPECT_EQ(e.Zeilen(), Zeilen{""});
    EXPECT_EQ(e.ZeilenanzahlLesen(), 1);
    EXPECT_EQ(e.Spalte, 1);
    EXPECT_EQ(e.Fensterspalte, 1);
    // Unlike insertion, deletion does not clamp: a number outside the text is refused with -1, so
    // no other line is deleted by mistake.
    EXPECT_EQ(e.ZeileLoeschen(2), -1);
    EXPECT_EQ(e.ZeileLoeschen(0), -1);
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), Zeilen{"nur diese"});
}

TEST(Zeilen, LoeschenBewegtCursorUndBlock) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"eins", "zwei", "drei", "vier"});
    e.BlockanfangSetzen({2, 3});
    e.BlockendeSetzen({3, 4});
    e.GeheZu({3, 2});
    // Deleting the block's end line: the end moves to column 1 of the next line.
    e.ZeileLoeschen(3);
    TEditorPos a;
    TEditorPos b;
    ASSERT_TRUE(e.BlockanfangLesen(a));
    ASSERT_TRUE(e.BlockendeLesen(b));
    EXPECT_EQ(a, (TEditorPos{2, 3}));
    EXPECT_EQ(b, (TEditorPos{3, 1}));
    // The cursor was on the deleted line and moves to the one that takes its place, so its number
    // stays 3.
    EXPECT_EQ(e.ZeilentextVon(e.Cursorzeile), "vier");
    EXPECT_EQ(e.Zeilennummer, 3);
    // Deleting a line above the cursor.
    e.ZeileLoeschen(1);
    // Here the cursor line itself stays and only its number drops from 3 to 2.
    EXPECT_EQ(e.Zeilennummer, 2);
    EXPECT_EQ(e.ZeilentextVon(e.Cursorzeile), "vier");
    // Deleting the cursor line that is the last line.
    e.ZeileLoeschen(2);
    // No line follows that could take the place of the deleted one, so the cursor goes up to the
    // line before it.
    EXPECT_EQ(e.Zeilennummer, 1);
    EXPECT_EQ(e.ZeilentextVon(e.Cursorzeile), "zwei");
    EXPECT_EQ(e.Zeilen(), Zeilen{"zwei"});
    EXPECT_EQ(e.UndolisteLesen().back()->Gruppe, ugDeleteLine);
}

TEST(Zeilen, ErsetzenNachNummer) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a", "b"});
    EXPECT_EQ(e.ZeileNachNummerErsetzen(2, "neu   "), 2);
    // Both ways of setting a line by number obey the length limit: 256 characters are cut to 255.
    EXPECT_EQ(e.ZeilentextSetzen(1, std::string(256, 'y')), 1);
    // Replacing needs an existing line. Number 3 in a text of two lines gives -1 and does not
    // append.
    EXPECT_EQ(e.ZeileNachNummerErsetzen(3, "x"), -1);
    EXPECT_EQ(e.Zeilen(), (Zeilen{std::string(255, 'y'), "neu"}));
    EXPECT_EQ(e.UndolisteLesen().back()->Gruppe, ugReplaceLine);
}

TEST(Cursor, GeheZuKlemmt) {
    tUmgebung u;
    auto& e = u.Editor(80, 10);
    TextSetzen(e, {"a", "b", "c"});
    struct Fall {
        TEditorPos ziel;
        TEditorPos ergebnis;
    };
    // Lines are clamped to 1..3. For columns, 0 becomes 1, but a negative value becomes 255 like
    // one that is too large. Column 17 on a line of one character stays, because the cursor may
    // stand beyond the text.
    for (const Fall& f : {Fall{{2, 0}, {2, 1}}, Fall{{9, 300}, {3, 255}}, Fall{{-4, -1}, {1, 255}},
                          Fall{{2, 17}, {2, 17}}}) {
        e.GeheZu(f.ziel);
        EXPECT_EQ(e.CursorLesen(), f.ergebnis);
        // The pointer to the cursor line must follow the clamped number, not the requested one.
        EXPECT_EQ(e.Cursorzeile, e.ZeileNachNummer(f.ergebnis.Zeile));
    }
    EXPECT_FALSE(e.CursorSetzen({4, 1}));
    EXPECT_FALSE(e.CursorSetzen({1, 256}));
}

TEST(Cursor, SetzenRolltDasFenster) {
    tUmgebung u;
    auto& e = u.Editor(10, 4);
    Zeilen text(30, "x");
    TextSetzen(e, text);
    // False is no failure here: the target lies within the 10 by 4 window, the cursor moves there
    // and the window stays. True reports that the target was outside it.
    EXPECT_FALSE(e.CursorSetzen({3, 5}));
    EXPECT_EQ(e.Fensterzeile, 3);
    EXPECT_EQ(e.Fensterspalte, 5);
    EXPECT_TRUE(e.CursorSetzen({20, 40}));
    EXPECT_EQ(e.Fensterzeile, 2);  // half the height
    EXPECT_EQ(e.Fensterspalte, 10);  // the window width
    // With the cursor in row 2, the top line is 20 - 2 + 1 = 19.
    EXPECT_EQ(e.ObersteZeile, e.ZeileNachNummer(19));
    // Setting the cursor does not shift the view sideways yet. That is left to
    // HorizontalVerschiebungPruefen, which puts column 40 into window column 10: 40 - 10 + 1 = 31.
    EXPECT_EQ(e.LinkeSpalte, 1);
    EXPECT_TRUE(e.HorizontalVerschiebungPruefen());
    EXPECT_EQ(e.LinkeSpalte, 31);
}

TEST(Block, MarkiertUndEnden) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"eins", "zwei", "drei"});
    EXPECT_FALSE(e.BlockMarkiert());
    e.BlockanfangSetzen({1, 2});
    // A begin alone marks nothing. Both ends are needed.
    EXPECT_FALSE(e.BlockMarkiert());
    e.BlockendeSetzen({2, 3});
    EXPECT_TRUE(e.BlockMarkiert());
    EXPECT_TRUE(e.ZeileNachNummer(1)->Flags & lfInBlock);
    EXPECT_TRUE(e.ZeileNachNummer(2)->Flags & lfInBlock);
    EXPECT_FALSE(e.ZeileNachNummer(3)->Flags & lfInBlock);
    // A begin after the end drops the end.
    e.BlockanfangSetzen({3, 1});
    EXPECT_FALSE(e.BlockMarkiert());
    TEditorPos pos;
    // Without an end the call returns false but still fills the position, with that of the cursor.
    // The return value has to be checked to tell the two cases apart.
    EXPECT_FALSE(e.BlockendeLesen(pos));
    EXPECT_EQ(pos, e.CursorLesen());
    EXPECT_FALSE(e.ZeileNachNummer(1)->Flags & lfInBlock);
    // Columns beyond the line are clamped in stream mode.
    e.BlockendeSetzen({3, 99});
    ASSERT_TRUE(e.BlockendeLesen(pos));
    // drei has four characters, so column 5, right behind the last one, is the furthest end.
    EXPECT_EQ(pos, (TEditorPos{3, 5}));
    // Hiding keeps both ends, so showing the block again needs no new positions. Only
    // BlockgrenzenLoeschen really drops them, and its second call returns false because nothing is
    // left to clear.
    e.BlockVerbergen();
    EXPECT_FALSE(e.BlockMarkiert());
    e.BlockZeigen();
    EXPECT_TRUE(e.BlockMarkiert());
    EXPECT_TRUE(e.BlockgrenzenLoeschen());
    EXPECT_FALSE(e.BlockgrenzenLoeschen());
    EXPECT_FALSE(e.ZeileNachNummer(3)->Flags & lfInBlock);
}

TEST(Block, SpaltenblockBrauchtVerschiedeneSpalten) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcdef", "ghijkl"});
    e.AuswahlmodusSetzen(smColumnBlock);
    e.BlockanfangSetzen({1, 4});
    e.BlockendeSetzen({2, 4});
    // With both ends in column 4 the rectangle is two lines high but has no width, so nothing
    // counts as marked.
    EXPECT_FALSE(e.BlockMarkiert());
    e.BlockendeSetzen({2, 2});  // ordered: begin column 2, end column 4
    EXPECT_TRUE(e.BlockMarkiert());
    TEditorPos a;
    e.BlockanfangLesen(a);
    EXPECT_EQ(a, (TEditorPos{1, 2}));
    // In column mode PositionImBlock still accepts the end column 4, whereas
    // BlockpositionErmitteln below already reports it as behind the block.
    EXPECT_TRUE(e.PositionImBlock(e.ZeileNachNummer(2), 4));
    EXPECT_FALSE(e.PositionImBlock(e.ZeileNachNummer(2), 5));
    EXPECT_TRUE(e.ImBlock({2, 2}, false));
    EXPECT_FALSE(e.ImBlock({3, 2}, false));
    EXPECT_EQ(e.BlockpositionErmitteln(e.ZeileNachNummer(1), 1), ipBeforeICBFirst);
    EXPECT_EQ(e.BlockpositionErmitteln(e.ZeileNachNummer(2), 4), ipAfterICBLast);
    // A null line is allowed and gives 0.
    EXPECT_EQ(e.BlockpositionErmitteln(nullptr, 4), 0);
}

TEST(Block, StromPositionen) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcdef", "ghijkl", "mnopqr"});
    e.BlockanfangSetzen({1, 3});
    e.BlockendeSetzen({3, 2});
    PLine eins = e.ZeileNachNummer(1);
    PLine zwei = e.ZeileNachNummer(2);
    EXPECT_FALSE(e.PositionImBlock(eins, 3));  // the begin itself is not strictly after it
    EXPECT_TRUE(e.PositionImBlock(eins, 4));
    EXPECT_TRUE(e.PositionImBlock(zwei, 1));
    // The end is left out just as the begin is: PositionImBlock wants a place strictly between the
    // two, while ImBlock below accepts both ends themselves.
    EXPECT_FALSE(e.PositionImBlock(e.ZeileNachNummer(3), 2));
    EXPECT_TRUE(e.ImBlock({1, 3}, false));
    EXPECT_TRUE(e.ImBlock({3, 2}, false));
    EXPECT_FALSE(e.ImBlock({1, 2}, false));
    // {1, 2} lies just before the begin, but one line down {2, 2} is inside, and that is enough
    // when the second argument is true.
    EXPECT_TRUE(e.ImBlock({1, 2}, true));  // the line below qualifies
    EXPECT_EQ(e.BlockpositionErmitteln(zwei, 1), ipWithinICB);
    EXPECT_EQ(e.BlockpositionErmitteln(eins, 3), ipAfterICBFirst);
}

TEST(Block, ZeileWortUndAlles) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"Haus  Maus.Kl\xE4ger", "zweite", "ende"});
    e.ZeileMarkieren(1);
    TEditorPos a;
    TEditorPos b;
    e.BlockanfangLesen(a);
    e.BlockendeLesen(b);
    EXPECT_EQ(a, (TEditorPos{1, 1}));
    // A marked line reaches to column 1 of the next line, so its line break belongs to the block.
    // The last line has no successor and ends behind its text, at column 5.
    EXPECT_EQ(b, (TEditorPos{2, 1}));
    e.ZeileMarkieren(3);
    e.BlockendeLesen(b);
    EXPECT_EQ(b, (TEditorPos{3, 5}));

    e.WortMarkieren({1, 8});
    e.BlockanfangLesen(a);
    e.BlockendeLesen(b);
    EXPECT_EQ(a, (TEditorPos{1, 7}));
    // Maus fills columns 7 to 10. The full stop at 11 ends the word, and the end column is
    // exclusive.
    EXPECT_EQ(b, (TEditorPos{1, 11}));
    e.WortMarkieren({1, 200});  // beyond the end: the last word
    e.BlockanfangLesen(a);
    e.BlockendeLesen(b);
    EXPECT_EQ(a, (TEditorPos{1, 12}));
    // Kl\xE4ger runs from 12 to 17, so the byte for ä must count as a letter. Otherwise the word
    // would break at 14.
    EXPECT_EQ(b, (TEditorPos{1, 18}));

    e.AllesAuswaehlen();
    e.BlockanfangLesen(a);
    e.BlockendeLesen(b);
    EXPECT_EQ(a, (TEditorPos{1, 1}));
    EXPECT_EQ(b, (TEditorPos{3, 5}));
    e.AuswahlmodusSetzen(smColumnBlock);
    e.AllesAuswaehlen();
    e.BlockendeLesen(b);
    EXPECT_EQ(b, (TEditorPos{3, 18}));
}

TEST(Block, ZumCursor) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abc   ", "defghi"});
    // Column 9 is beyond the line, whose six characters end in three blanks.
    e.GeheZu({1, 9});
    EXPECT_FALSE(e.BlockZumCursor());  // no block yet: both ends at the cursor
    TEditorPos a;
    e.BlockanfangLesen(a);
    EXPECT_EQ(a, (TEditorPos{1, 4}));  // behind the last non-blank
    EXPECT_FALSE(e.BlockZumCursor());  // the cursor is an end already
    e.BlockendeSetzen({2, 3});
    e.GeheZu({2, 6});
    EXPECT_TRUE(e.BlockZumCursor());
    TEditorPos b;
    e.BlockanfangLesen(a);
    e.BlockendeLesen(b);
    // The cursor was behind the old end {2, 3}. Both ends move to it, so the block is empty
    // afterwards.
    EXPECT_EQ(a, (TEditorPos{2, 6}));
    EXPECT_EQ(b, (TEditorPos{2, 6}));
    // Column mode: the cursor at the end column of the begin line swaps the columns.
    e.AuswahlmodusSetzen(smColumnBlock);
    e.BlockanfangSetzen({1, 2});
    e.BlockendeSetzen({2, 5});
    e.GeheZu({1, 5});
    EXPECT_TRUE(e.BlockZumCursor());
    e.BlockanfangLesen(a);
    e.BlockendeLesen(b);
    // The begin keeps its line and takes the larger column, so a column block can have its begin
    // to the right of its end.
    EXPECT_EQ(a, (TEditorPos{1, 5}));
    EXPECT_EQ(b, (TEditorPos{2, 2}));
}

TEST(Block, StromblockLoeschen) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcdef", "ghi", "jklmno", "pq"});
    e.BlockanfangSetzen({1, 3});
    e.BlockendeSetzen({3, 4});
    e.BlockLoeschen();
    // What remains is ab from before the begin and mno from the end column on, joined into one
    // line. The cursor stands on the seam at column 3.
    EXPECT_EQ(e.Zeilen(), (Zeilen{"abmno", "pq"}));
    EXPECT_EQ(e.ZeilenRueckwaerts(), (Zeilen{"abmno", "pq"}));
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 3}));
    EXPECT_FALSE(e.BlockMarkiert());
    EXPECT_EQ(e.ZeilenanzahlLesen(), 2);
}

TEST(Block, VerkehrtHerumGesetzterBereich) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcdef", "ghi", "jkl"});
    e.BlockgrenzenSetzen({{e.ZeileNachNummer(3), 2}, {e.ZeileNachNummer(1), 3}});
    e.BlockZeigen();
    EXPECT_TRUE(e.MarkiertenBlockLoeschen());
    EXPECT_EQ(e.Zeilen(), Zeilen{"abkl"});
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"abcdef", "ghi", "jkl"}));
}

TEST(Block, SpaltenblockLoeschen) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcdef", "g", "hijklm"});
    e.AuswahlmodusSetzen(smColumnBlock);
    e.BlockanfangSetzen({1, 2});
    e.BlockendeSetzen({3, 4});
    EXPECT_TRUE(e.MarkiertenBlockLoeschen());
    // Columns 2 and 3 are removed from each line of the block. g ends before column 2 and stays
    // unchanged.
    EXPECT_EQ(e.Zeilen(), (Zeilen{"adef", "g", "hklm"}));
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"abcdef", "g", "hijklm"}));
}

TEST(Textblock, StromUndSpalteGenau) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcd", "xyz"});
    tTextblock block;
    e.BlockanfangSetzen({1, 3});
    e.BlockendeSetzen({2, 2});
    ASSERT_TRUE(e.BlockAlsText(block));
    // A text block ends with a zero byte that counts in its size: five characters with the line
    // break, plus one, make 6.
    EXPECT_EQ(block, Bytes(std::string("cd\r\nx", 5) + '\0'));
    EXPECT_EQ(block.size(), 6u);

    TextSetzen(e, {"abcdef", "a"});
    e.AuswahlmodusSetzen(smColumnBlock);
    e.BlockanfangSetzen({1, 2});
    e.BlockendeSetzen({2, 4});
    ASSERT_TRUE(e.BlockAlsText(block));
    // Rows are filled with blanks to the width of the block. The line a has nothing in columns 2
    // and 3 and gives two blanks; no line break follows the last row.
    EXPECT_EQ(block, Bytes(std::string("bc\r\n  ") + '\0'));

    // One line: the range, padded with blanks.
    e.AuswahlmodusSetzen(smNonInclusiveBlock);
    e.BlockanfangSetzen({2, 1});
    e.BlockendeSetzen({2, 1});
    EXPECT_FALSE(e.BlockAlsText(block));
    // An empty block must also clear the target, or the caller would keep the text from the call
    // before.
    EXPECT_TRUE(block.empty());
    e.BlockanfangSetzen({1, 5});
    e.BlockendeSetzen({1, 7});
    ASSERT_TRUE(e.BlockAlsText(block));
    EXPECT_EQ(block, Bytes(std::string("ef") + '\0'));
}

TEST(Textblock, StromMitMittelzeilenUndGanzerText) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"ab", "cd", "ef", "gh"});
    e.BlockanfangSetzen({1, 2});
    e.BlockendeSetzen({4, 2});
    tTextblock block;
    // True fetches the marked block, false the whole text whatever is marked.
    ASSERT_TRUE(e.TextHolen(true, block));
    EXPECT_EQ(block, Bytes(std::string("b\r\ncd\r\nef\r\ng") + '\0'));
    ASSERT_TRUE(e.TextHolen(false, block));
    EXPECT_EQ(block, Bytes(std::string("ab\r\ncd\r\nef\r\ngh") + '\0'));
    // The real block and mode are kept.
    TEditorPos a;
    e.BlockanfangLesen(a);
    EXPECT_EQ(a, (TEditorPos{1, 2}));
}

TEST(Textblock, SpalteEinfuegenAmTextende) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"1234567890", "abc", "xyz"});
    e.AuswahlmodusSetzen(smColumnBlock);
    e.GeheZu({2, 5});
    e.TextAnCursorEinfuegen(std::string("AA\r\nBB\r\nCC") + '\0', false);
    // Each row goes to column 5 of its own line. abc and xyz are first filled with one blank, and
    // for the third row, which finds no line, a new one with four blanks is added.
    EXPECT_EQ(e.Zeilen(), (Zeilen{"1234567890", "abc AA", "xyz BB", "    CC"}));
    TEditorPos a;
    TEditorPos b;
    e.BlockanfangLesen(a);
    e.BlockendeLesen(b);
    EXPECT_EQ(a, (TEditorPos{2, 5}));
    EXPECT_EQ(b, (TEditorPos{4, 7}));
    EXPECT_TRUE(e.BlockMarkiert());
    EXPECT_TRUE(e.ZeileNachNummer(4)->Flags & lfInBlock);
    // Into existing text, shifting it right.
    e.GeheZu({1, 3});
    e.SpaltentextEinfuegen("-\r\n-");
    EXPECT_EQ(e.ZeilentextLesen(1), "12-34567890");
    EXPECT_EQ(e.ZeilentextLesen(2), "ab-c AA");
}

TEST(Lesezeichen, SetzenErsetzenLoeschen) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a", "b", "c"});
    // Column 7 is accepted although the line has one character, since a bookmark is checked only
    // against the limits of lines and columns.
    EXPECT_TRUE(e.LesezeichenSetzen(5, {2, 7}));
    EXPECT_TRUE(e.LesezeichenSetzen(3, {2, 4}));  // replaces bookmark 5 on that line
    TEditorPos pos;
    EXPECT_FALSE(e.LesezeichenLesen(5, pos));
    ASSERT_TRUE(e.LesezeichenLesen(3, pos));
    EXPECT_EQ(pos, (TEditorPos{2, 4}));
    EXPECT_TRUE(e.LesezeichenSetzen(3, {3, 1}));  // moves bookmark 3
    // Moving a bookmark must also take its flag off the old line, which would otherwise still look
    // marked.
    EXPECT_EQ(e.ZeileNachNummer(2)->Flags & lfLesezeichen, 0u);
    EXPECT_TRUE(e.LesezeichenAnspringen(3));
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{3, 1}));
    for (TEditorPos falsch : {TEditorPos{0, 1}, TEditorPos{4, 1}, TEditorPos{1, 0}, TEditorPos{1, 256}})
        EXPECT_FALSE(e.LesezeichenSetzen(1, falsch));
    // Bookmark numbers run from 0 to 9.
    EXPECT_FALSE(e.LesezeichenSetzen(10, {1, 1}));
    EXPECT_FALSE(e.LesezeichenLesen(10, pos));
    EXPECT_TRUE(e.LesezeichenSetzen(0, {1, 1}));
    EXPECT_TRUE(e.LesezeichenLoeschen(0));
    // Deleting or jumping to a bookmark that is not set returns false.
    EXPECT_FALSE(e.LesezeichenLoeschen(0));
    EXPECT_FALSE(e.LesezeichenAnspringen(0));
    e.AlleLesezeichenLoeschen();
    EXPECT_FALSE(e.LesezeichenLesen(3, pos));
}

TEST(Zwischenablage, HinUndZurueck) {
    tUmgebung u;
    auto& e = u.Editor();
    // The literal is split before the e because that letter is a hex digit and would be read as
    // part of the escape \xDF.
    tTextblock block = std::string("Gr\xFC\xDF" "e\r\nx") + '\0';
    ASSERT_TRUE(e.ZwischenablageSetzen(block));
    EXPECT_EQ(u.Attrappe.Zwischenablage["text/plain"], "Gr\xC3\xBC\xC3\x9F" "e\r\nx");
    // The block is converted in place. After the call it holds UTF-8 and no longer the one-byte
    // text the editor works with, while the clipboard gets the text without the closing zero.
    EXPECT_EQ(block, std::string("Gr\xC3\xBC\xC3\x9F" "e\r\nx") + '\0');
    tTextblock zurueck;
    ASSERT_TRUE(e.ZwischenablageHolen(zurueck));
    // Fetching converts back and appends the closing zero again.
    EXPECT_EQ(zurueck, std::string("Gr\xFC\xDF" "e\r\nx") + '\0');
    u.Attrappe.Zwischenablage.clear();
    EXPECT_FALSE(e.ZwischenablageHolen(zurueck));
    EXPECT_TRUE(zurueck.empty());
}

}  // namespace
}  // namespace km
