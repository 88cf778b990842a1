// Finding, replacing and incremental search.
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "fake_window.h"
#include "key_names.h"

namespace km {
namespace {

using test::StrgQ;
using test::TextSetzen;
using test::tUmgebung;
using Zeilen = std::vector<std::string>;

// Backward hits leave the cursor on the first character of the match, so repeating the search from
// the cursor walks 8, 5, 1 through the line without finding the same hit twice.
TEST(Suchen, RueckwaertsVomCursor) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abc abc"});
    // Column 8 is one behind the seven characters, so the last abc (columns 5 to 7) lies wholly
    // before the cursor.
    e.GeheZu({1, 8});
    ASSERT_TRUE(e.TextSuchen(false, "abc", fdBackward, foCursor, fsGlobal, 0));
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 5}));
    ASSERT_TRUE(e.TextSuchen(false, "abc", fdBackward, foCursor, fsGlobal, 0));
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 1}));
    // Nothing lies before column 1 and the search does not wrap around. The failure puts a message
    // on record and leaves the cursor on the last hit.
    EXPECT_FALSE(e.TextSuchen(false, "abc", fdBackward, foCursor, fsGlobal, 0));
    EXPECT_EQ(u.Attrappe.Meldungen.back().Text, "Search string abc not found.");
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 1}));
}

TEST(Suchen, GanzeWoerter) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"ab abc xab ab"});
    e.GeheZu({1, 1});
    // A forward hit leaves the cursor behind the match: ab fills columns 1 and 2, so Fundanfang is
    // 1 and the cursor goes to 3.
    ASSERT_TRUE(e.TextSuchen(false, "ab", fdForward, foEntireScope, fsGlobal, foWordsOnly));
    EXPECT_EQ(e.Fundanfang, 1);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 3}));
    // From column 3 the ab at 4 is rejected because c follows it, and the one at 9 because x
    // precedes it. The next whole word starts at 12.
    ASSERT_TRUE(e.TextSuchen(false, "ab", fdForward, foCursor, fsGlobal, foWordsOnly));
    EXPECT_EQ(e.Fundanfang, 12);
    // Without the option the next hit from column 3 is inside abc.
    e.GeheZu({1, 3});
    ASSERT_TRUE(e.TextSuchen(false, "ab", fdForward, foCursor, fsGlobal, 0));
    EXPECT_EQ(e.Fundanfang, 4);
}

TEST(Suchen, GrossUndKleinMitUmlauten) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {std::string("eine grüße hier"_cp)});
    e.GeheZu({1, 1});
    // With false the search text is already in the editor's one-byte encoding. Ü has to match ü
    // here, so the case folding must cover more than the ASCII letters.
    EXPECT_TRUE(e.TextSuchen(false, std::string("GRÜ"_cp), fdForward, foEntireScope, fsGlobal, 0));
    EXPECT_EQ(e.Fundanfang, 6);
    EXPECT_FALSE(e.TextSuchen(false, std::string("GRÜ"_cp), fdForward, foEntireScope, fsGlobal, foCaseSensitive));
    // From a dialog the text comes in UTF-8.
    EXPECT_TRUE(e.TextSuchen(true, "Gr\xC3\xBC", fdForward, foEntireScope, fsGlobal, 0));
}

TEST(Suchen, SpaltenblockBegrenztJedeZeile) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"xx ab", "ab xx", "x ab"});
    e.AuswahlmodusSetzen(smColumnBlock);
    e.BlockanfangSetzen({1, 2});
    e.BlockendeSetzen({3, 5});
    e.GeheZu({1, 1});
    TEditorPos pos;
    // Only columns 2..4 count: the ab at column 1 of line 2 is outside.
    ASSERT_TRUE(e.SuchmaschineAusfuehren("ab", fdForward, foEntireScope, fsSelection, 0, pos));
    EXPECT_EQ(pos, (TEditorPos{3, 3}));
}

TEST(Ersetzen, AlleAdurchAaErsetztJedesEinmal) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a ba", "aaa"});
    e.GeheZu({1, 1});
    // The search has to go on behind the inserted text. If it looked at the replacement again, the
    // a inside aa would match without end.
    EXPECT_TRUE(e.TextErsetzen("a", "aa", fdForward, foEntireScope, fsGlobal, 0, false, true));
    EXPECT_EQ(e.Zeilen(), (Zeilen{"aa baa", "aaaaaa"}));
    EXPECT_TRUE(e.GeaendertLesen());
    EXPECT_EQ(e.LetzteSuchaktion, faReplace);
    // Rückgängig bringt den Text zurück.
    while (e.UndoAnzahl() > 0) e.Rueckgaengig();
    // The loop drains the whole list, so the check does not depend on how many records one
    // replace-all makes.
    EXPECT_EQ(e.Zeilen(), (Zeilen{"a ba", "aaa"}));
}

TEST(Ersetzen, ZuLangeZeileBleibtUnveraendert) {
    tUmgebung u;
    auto& e = u.Editor();
    // The line has 254 characters. Replacing a by bbb would make it 256, one more than the 255 a
    // line may hold.
    const std::string lang = "a" + std::string(253, 'x');
    TextSetzen(e, {"a", lang, "a"});
    e.GeheZu({1, 1});
    e.TextErsetzen("a", "bbb", fdForward, foEntireScope, fsGlobal, 0, false, true);
    EXPECT_EQ(e.Zeilen(), (Zeilen{"bbb", lang, "bbb"}));
    EXPECT_EQ(u.Attrappe.Meldungen.back().Text, "Line would be too long: 1 not replaced");
}

TEST(Ersetzen, MitRueckfrageUndNurLesen) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a a a"});
    e.GeheZu({1, 1});
    // One script answers one prompt, in this order: the first a is replaced, the second is kept,
    // and Cancel ends the run at the third.
    for (std::int32_t antwort : {6, 7, 2})  // Yes, No, Cancel
        u.Attrappe.Modalskripte.push_back([antwort](tFormular& f) { f.ModalResultSetzen(antwort); });
    // The seventh argument turns on the prompt before a replacement. The call returns true
    // although the run was cancelled.
    EXPECT_TRUE(e.TextErsetzen("a", "b", fdForward, foEntireScope, fsGlobal, 0, true, true));
    EXPECT_EQ(e.Zeilen(), Zeilen{"b a a"});
    e.NurLesenSetzen(true);
    EXPECT_FALSE(e.TextErsetzen("a", "b", fdForward, foEntireScope, fsGlobal, 0, false, true));
    EXPECT_EQ(e.Zeilen(), Zeilen{"b a a"});
}

TEST(Suchen, WeiterSuchenWiederholtDieLetzteAktion) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"xy xy xy"});
    e.GeheZu({1, 1});
    // WeiterSuchen takes no arguments, so the test puts the text to repeat into the stored state
    // itself.
    e.Suchzustand.Suchtext = "xy";
    e.TextSuchen(true, "xy", fdForward, foEntireScope, fsGlobal, 0);
    e.WeiterSuchen();
    // The first search left the cursor at 3, behind the hit at 1, so the repetition finds 4 and
    // moves on to 6.
    EXPECT_EQ(e.Fundanfang, 4);
    e.Ersetzzustand.Suchtext = "xy";
    e.Ersetzzustand.Ersetzungstext = "z";
    // No modal script is queued in this test, so the repeated replacement must run without a
    // prompt.
    e.Ersetzzustand.Bestaetigen = false;
    e.LetzteSuchaktion = faReplace;
    e.WeiterSuchen();
    // The replacement starts at the cursor in column 6, so the two earlier hits stay as they are.
    EXPECT_EQ(e.Zeilen(), Zeilen{"xy xy z"});
}

TEST(Suchen, Inkrementell) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abx abc abcd"});
    e.GeheZu({1, 1});
    tTastencode code = StrgQ;  // then I
    // The key code is passed as a variable because the handler may change it. The check for 0
    // further down relies on that.
    e.TasteGedrueckt(code, 1);
    code = 512 + 'I';
    e.TasteGedrueckt(code, 1);
    EXPECT_EQ(e.LetzteSuchaktion, faIncSearch);
    // The hit is looked up again after a letter: a and ab match at column 1, and only the c moves
    // the cursor on to 5.
    for (char c : std::string("abc")) e.ZeichenGetippt(c, 1);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 5}));
    EXPECT_EQ(e.InkSuchtext, "abc");
    // A fourth letter found nowhere: the text and the cursor stay on the earlier hit.
    char q = 'q';
    e.ZeichenGetippt(q, 1);
    EXPECT_EQ(e.InkSuchtext, "abc");
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 5}));
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());  // no message while searching this way
    // Backspace steps back.
    code = 8;
    e.TasteGedrueckt(code, 1);
    // A code of 0 tells that the search has used up the key. Otherwise Backspace would also delete
    // a character of the text.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(e.InkSuchtext, "ab");
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 1}));
    EXPECT_EQ(e.Zeilen(), Zeilen{"abx abc abcd"});
    // Another key ends the search and is handled as usual.
    code = 45;
    e.TasteGedrueckt(code, 1);
    EXPECT_EQ(e.LetzteSuchaktion, faNothing);
    EXPECT_TRUE(e.InkSuchtext.empty());
    // The same key press that ended the search has also switched insert mode off.
    EXPECT_FALSE(e.Einfuegemodus);
}

TEST(Suchen, LetztesVorkommen) {
    // Positions count from 1 and matches may overlap: aa stands at 1 and at 2 in aaa, and the
    // later one counts. Zero means not found, which includes an empty pattern and one longer than
    // the text.
    EXPECT_EQ(LetztesVorkommen("aa", "aaa"), 2);
    EXPECT_EQ(LetztesVorkommen("x", "abc"), 0);
    EXPECT_EQ(LetztesVorkommen("", "abc"), 0);
    EXPECT_EQ(LetztesVorkommen("abcd", "abc"), 0);
}

}  // namespace
}  // namespace km
