// Soft word wrap: loading breaks paragraphs and saving joins them unchanged, edits
// re-wrap the paragraph at the cursor, pastes lose nothing, and a re-wrap of the whole
// text keeps bookmarks and the undo history.
#include <gtest/gtest.h>

#include "forms/language.h"
#include "wrap_fixture.h"

namespace km {
namespace {

using test::TWrapTestEditor;
using test::tWrapUmgebung;
using test::Woerter;

// Every line fits the wrap column (a soft break at a blank may stand one behind it),
// and no soft-broken line could take the next line's first word.
void UmbruchPruefen(TWrapTestEditor& e, const std::string& wo) {
    // Taken as size_t so that the comparisons with text.size() and the subtraction below stay in
    // one unsigned type.
    const std::size_t w = e.Umbruchspalte;
    std::int32_t n = 1;
    for (PLine p = e.ErsteZeileLesen(); p; p = p->Nachfolger, ++n) {
        const std::string text(*e.ZeilentextZeiger(p));
        EXPECT_LE(text.size(), w + 1) << wo << " Zeile " << n;
        // Three kinds of line need not end in a blank or be filled up: the end of a paragraph, the
        // last line of the text, and a line cut inside a word. For the rest the break has to stand
        // at a blank.
        if (e.IstAbsatzende(p) || !p->Nachfolger || e.IstWortgetrennt(p)) continue;
        EXPECT_EQ(text.back(), ' ') << wo << " Zeile " << n;
        const std::string naechste(*e.ZeilentextZeiger(p->Nachfolger));
        // A line may be w + 1 long with its closing blank, and w - text.size() is unsigned, so
        // without this exit the room left would wrap round to a huge number.
        if (text.size() >= w) continue;
        // The start of the next line that would fill the room left. With w = 40 and 36 characters
        // here it is 4 long: "wort" out of "wort6" is accepted, while "ab c" holds a blank, so the
        // word "ab" could have moved up and the check fails.
        const std::string vorn = naechste.substr(0, w - text.size());
        EXPECT_EQ(vorn.find(' '), std::string::npos) << wo << " Zeile " << n << " könnte aufnehmen: " << naechste;
    }
}

// Takes each text through load, wrap check and save, then compares bytes. The result goes to a
// second file, so an input file that was merely left alone cannot pass for a correct save.
TEST(SoftWrap, LoadBreaksParagraphsAndSaveWritesTheFileBackUnchanged) {
    struct Fall {
        const char* Name;
        std::string Inhalt;
    };
    // Longer than the column of 70, so no blank can serve as the break and the word itself must be
    // cut and later joined without a gap.
    const std::string langesWort(100, 'x');
    // Each case puts another detail of the bytes at risk: blanks before a line end, empty
    // paragraphs, a missing last line end, and a lone CR or LF, which must not come back as CR LF.
    const Fall faelle[] = {
        {"absatz", Woerter(100) + "\r\nkurz\r\n"},
        {"langes Wort", langesWort + "\r\n" + Woerter(20) + " " + langesWort + " ende\r\n"},
        {"leere Zeilen und Blanks", "\r\n\r\nabc   \r\n" + Woerter(30) + "\r\n\r\n"},
        {"ohne letztes Zeilenende", Woerter(40)},
        {"einzelnes CR und LF", "a\rb\nc " + Woerter(30) + "\r\n"},
    };
    for (const Fall& f : faelle) {
        tWrapUmgebung u;
        TWrapTestEditor& e = u.Editor(70);
        u.Schreiben("a.txt", f.Inhalt);
        ASSERT_TRUE(e.DateiLaden(u.Name("a.txt"))) << f.Name;
        UmbruchPruefen(e, f.Name);
        // Breaking the paragraphs while loading must not count as a change of the text.
        EXPECT_FALSE(e.GeaendertLesen()) << f.Name;
        ASSERT_TRUE(e.DateiSpeichern(u.Name("b.txt"))) << f.Name;
        EXPECT_EQ(u.Lesen("b.txt"), f.Inhalt) << f.Name;
    }
}

// 100 characters at column 70 give lines of 70 and 30. The first is marked as split inside a word
// and not as a paragraph end, which is how the full text comes out as one word again.
TEST(SoftWrap, AWordLongerThanTheColumnIsCutWithAWordSplit) {
    tWrapUmgebung u;
    TWrapTestEditor& e = u.Geladen(70, std::string(100, 'x') + "\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_GE(e.ZeilenanzahlLesen(), 2);
    EXPECT_EQ(e.ZeilentextLesen(1), std::string(70, 'x'));
    EXPECT_TRUE(e.IstWortgetrennt(e.ZeileNachNummer(1)));
    EXPECT_FALSE(e.IstAbsatzende(e.ZeileNachNummer(1)));
    EXPECT_EQ(e.ZeilentextLesen(2), std::string(30, 'x'));
    EXPECT_EQ(e.Gesamttext(), std::string(100, 'x') + "\r\n");
}

// Mixes typing, both delete keys and Enter, then undoes until the history is empty. The saved
// bytes are compared as well as the text, since a wrong paragraph end left by an undo would show
// up in the file.
TEST(SoftWrap, EditingAndUndoingEverythingSavesTheOriginalBytes) {
    tWrapUmgebung u;
    const std::string inhalt = Woerter(80) + "\r\n\r\n" + Woerter(50, "zeile") + "\r\nende\r\n";
    TWrapTestEditor& e = u.Geladen(60, inhalt);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // Set before the first edit, because the undo loop further down has to get all the way back to
    // the loaded text.
    e.UndogrenzeSetzen(1000);
    e.GeheZu({2, 5});
    for (char c : std::string("eingefuegter Text mit Blanks ")) e.ZeichenGetippt(c, 1);
    UmbruchPruefen(e, "getippt");
    for (int i = 0; i < 6; ++i) {
        // The variable belongs inside the loop: TasteGedrueckt clears the code of a key it has
        // handled, and a shared variable would send 0 from the second round on.
        tTastencode code = 8;  // Backspace
        e.TasteGedrueckt(code, 1);
    }
    for (int i = 0; i < 12; ++i) {
        tTastencode code = 46;  // Delete
        e.TasteGedrueckt(code, 1);
    }
    UmbruchPruefen(e, "gelöscht");
    e.GeheZu({1, 1});
    tTastencode enter = 13;
    e.TasteGedrueckt(enter, 1);
    // Makes sure there is something to undo; otherwise the comparison after the loop would prove
    // nothing.
    EXPECT_NE(e.Gesamttext(), inhalt);
    // The bound of 200 turns an undo count that never falls into a failed comparison instead of an
    // endless loop.
    for (int i = 0; i < 200 && e.UndoAnzahl() > 0; ++i) e.Rueckgaengig();
    EXPECT_EQ(e.Gesamttext(), inhalt);
    ASSERT_TRUE(e.DateiSpeichern(u.Name("b.txt")));
    EXPECT_EQ(u.Lesen("b.txt"), inhalt);
}

// The first line holds wort0 to wort5 with their blanks, 36 characters. Eight more make 44, over
// the column of 40, so wort5 has to go down. The deletions afterwards have to bring words up
// again.
TEST(SoftWrap, TypingAndDeletingRewrapOnlyTheText) {
    tWrapUmgebung u;
    const std::string absatz = Woerter(30);
    TWrapTestEditor& e = u.Geladen(40, absatz + "\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::int32_t zeilen = e.ZeilenanzahlLesen();
    // Typing into the full first line pushes its last word down.
    const std::string ersteZeile = e.ZeilentextLesen(1);
    e.GeheZu({1, 1});
    for (char c : std::string("XXXXXXXX")) e.ZeichenGetippt(c, 1);
    UmbruchPruefen(e, "getippt");
    EXPECT_EQ(e.Gesamttext(), "XXXXXXXX" + absatz + "\r\n");
    EXPECT_NE(e.ZeilentextLesen(1), "XXXXXXXX" + ersteZeile);
    // Deleting pulls words up from the next line.
    for (int i = 0; i < 8 + 20; ++i) {
        tTastencode code = 46;
        e.TasteGedrueckt(code, 1);
    }
    UmbruchPruefen(e, "gelöscht");
    // The cursor stands behind the eight X, so the 28 deletions take only old text: "wort0 wort1
    // wort2 wort3 " is 24, and "wort" of wort4 makes 28.
    EXPECT_EQ(e.Gesamttext(), "XXXXXXXX" + absatz.substr(28) + "\r\n");
    // On balance the text is 20 characters shorter than when it was loaded, so it may not need
    // more lines than then.
    EXPECT_LE(e.ZeilenanzahlLesen(), zeilen);
}

// Deletes a word at a time from the front until the rest of the paragraph fits on one line. The
// wrap is checked after each key, and the following paragraph must stay apart.
TEST(SoftWrap, ANextLineThatFitsWhollyIsMergedAndDeleted) {
    tWrapUmgebung u;
    TWrapTestEditor& e = u.Geladen(40, Woerter(12) + "\r\nnaechster Absatz\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_EQ(e.ZeilenanzahlLesen(), 4);  // two lines of the paragraph, one more line, the empty end
    e.GeheZu({1, 1});
    for (int i = 0; i < 6; ++i) {
        tTastencode code = 596;  // Ctrl+T: the word right of the cursor
        e.TasteGedrueckt(code, 1);
        UmbruchPruefen(e, "Wort gelöscht");
    }
    // After five words 43 characters are left, still too many for 40. The sixth leaves "wort6" to
    // "wort11", 37 characters, so the second line is taken up whole and its line disappears from
    // the chain.
    EXPECT_EQ(e.ZeilenanzahlLesen(), 3);
    EXPECT_EQ(e.Gesamttext(), Woerter(12).substr(std::string("wort0 wort1 wort2 wort3 wort4 wort5 ").size()) +
                                  "\r\nnaechster Absatz\r\n");
}

// Builds the two lines by hand, because the loaded texts of the other tests hold no soft hyphen.
// The same first line is wrapped once with a successor that fits and once with one that does not.
TEST(SoftWrap, ASoftHyphenIsDroppedOnlyWhenItsWordIsJoined) {
    tWrapUmgebung u;
    TWrapTestEditor& e = u.Editor(20);
    const std::string trenn(1, static_cast<char>(WeichesTrennzeichen));
    // The successor fits whole: the hyphen goes and the two halves make one word.
    e.ZeileEinfuegen(1, "abc def" + trenn);
    // A fresh editor already has one line, which the insertion pushed to number 2. It has to go so
    // that the appended text follows directly.
    e.ZeileLoeschen(2);
    e.ZeileAnhaengen("ghi jkl");
    // Without its paragraph end the first line runs on into the second; otherwise they would be
    // two paragraphs and nothing could be joined.
    e.AbsatzendeSetzen(e.ZeileNachNummer(1), false);
    e.AbsatzUmbrechen(1);
    // 7 characters without the hyphen and 7 of the successor make 14, within the column of 20.
    EXPECT_EQ(e.ZeilentextLesen(1), "abc defghi jkl");
    EXPECT_EQ(e.ZeilenanzahlLesen(), 1);

    // Nothing of the successor fits: the hyphen stays and no blank is added.
    TWrapTestEditor& f = u.Editor(14);
    f.ZeileEinfuegen(1, "abc def" + trenn);
    f.ZeileLoeschen(2);
    f.ZeileAnhaengen("ghijklmnop qr");
    f.AbsatzendeSetzen(f.ZeileNachNummer(1), false);
    f.AbsatzUmbrechen(1);
    // The first word of the successor has 10 characters, and 7 + 10 = 17 is over the column of 14,
    // so both lines must stay as they were built.
    EXPECT_EQ(f.ZeilentextLesen(1), "abc def" + trenn);
    EXPECT_EQ(f.ZeilentextLesen(2), "ghijklmnop qr");
}

// Runs three pastes at two columns. At 250 the 230 characters stand on one line, and at 70 the
// wrap has spread them over several, so the same place lies once deep inside a long line and once
// in a continuation line.
TEST(SoftWrap, APasteAtColumn200OfA230CharacterLineLosesNothing) {
    std::string zeile;
    for (int i = 0; zeile.size() < 230; ++i) zeile += "abcdefghi ";
    zeile.resize(230);
    // With the 199 characters before it this makes 299, more than one line can take, and the paste
    // itself offers no blank to break at.
    const std::string ohneBlanks(100, 'P');
    const std::string mitBlanks = Woerter(15, "p");
    // The line end splits the paragraph. The 240 characters after it then meet the 31 left of the
    // old line, 271 in all, so the last pasted line has to be broken too.
    const std::string mitZeilenende = "neu\r\n" + std::string(240, 'Q');
    for (std::uint8_t spalte : {std::uint8_t{250}, std::uint8_t{70}}) {
        for (const std::string& einfuegung : {ohneBlanks, mitBlanks, mitZeilenende}) {
            tWrapUmgebung u;
            TWrapTestEditor& e = u.Editor(spalte);
            u.Schreiben("a.txt", zeile + "\r\n");
            ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
            // Column 200 of the paragraph, wherever the wrap put it.
            e.GeheZu(e.PositionAusAbsatz(1, 200));
            e.TextAnCursorEinfuegen(einfuegung, false);
            // Columns count from 1, so 199 characters stand before column 200.
            const std::string erwartet = zeile.substr(0, 199) + einfuegung + zeile.substr(199) + "\r\n";
            EXPECT_EQ(e.Gesamttext(), erwartet) << int(spalte) << " " << einfuegung.substr(0, 5);
            for (const std::string& z : e.Zeilen()) EXPECT_LE(z.size(), std::size_t{spalte} + 1u);
            ASSERT_TRUE(e.DateiSpeichern(u.Name("b.txt")));
            EXPECT_EQ(u.Lesen("b.txt"), erwartet);
        }
    }
}

// Ten characters put into a line of 248 would make 258. The second row would fit into its short
// line, so comparing all lines also shows that no row was pasted before the refusal.
TEST(SoftWrap, AColumnPasteThatWouldPass255IsRefusedAndChangesNothing) {
    tWrapUmgebung u;
    TWrapTestEditor& e = u.Editor(250);
    e.ZeilentextSetzen(1, std::string(248, 'a'));
    e.ZeileAnhaengen("kurz");
    e.AuswahlmodusSetzen(smColumnBlock);
    e.GeheZu({1, 240});
    const auto vorher = e.Zeilen();
    // The zero is appended as a single char; inside the literal it would end the string there and
    // be lost.
    e.TextAnCursorEinfuegen(std::string("0123456789\r\nxy") + '\0', false);
    EXPECT_EQ(e.Zeilen(), vorher);
    // An assertion that stops the test, since back() on an empty list is undefined.
    ASSERT_FALSE(u.Attrappe.Meldungen.empty());
    EXPECT_NE(u.Attrappe.Meldungen.back().Text.find(Sprachtext(174)), std::string::npos);
}

// Narrows the column from 70 to 45 after an edit. Positions given as line and column change with
// the breaks, so the bookmark and the block are compared by the text they point at.
TEST(SoftWrap, ResizeRewrapKeepsTextBookmarksBlockAndUndo) {
    tWrapUmgebung u;
    const std::string inhalt = Woerter(90) + "\r\n" + Woerter(60, "zwei") + "\r\n";
    TWrapTestEditor& e = u.Geladen(70, inhalt);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // An edit to undo later, then a bookmark on a word of the second paragraph.
    e.GeheZu({1, 1});
    for (char c : std::string("neu ")) e.ZeichenGetippt(c, 1);
    // The 37 words zwei0 to zwei36 come first, then one blank, and offsets count from 1: hence the
    // length plus 2 for the "z" of zwei37.
    const TEditorPos marke = e.PositionAusAbsatz(2, static_cast<std::int32_t>(Woerter(37, "zwei").size()) + 2);
    ASSERT_TRUE(e.LesezeichenSetzen(3, marke));
    ASSERT_EQ(e.ZeilentextLesen(marke.Zeile).substr(static_cast<std::size_t>(marke.Spalte - 1), 6), "zwei37");
    // "neu " takes offsets 1 to 4, so the block begins on the old first word. It ends beyond
    // column 70 and therefore crosses a soft break.
    e.BlockanfangSetzen(e.PositionAusAbsatz(1, 5));
    e.BlockendeSetzen(e.PositionAusAbsatz(1, 120));
    tTextblock blockVorher;
    ASSERT_TRUE(e.BlockAlsText(blockVorher));
    const std::string textVorher = e.Gesamttext();
    const bool geaendert = e.GeaendertLesen();

    // The same width: nothing to do.
    EXPECT_FALSE(e.UmbrechenWennBreiteGeaendert());
    // Setting the wanted column alone moves nothing; the call after it compares, wraps again and
    // returns true.
    e.GewuenschteSpalte = 45;
    EXPECT_TRUE(e.UmbrechenWennBreiteGeaendert());
    UmbruchPruefen(e, "neu umbrochen");
    EXPECT_EQ(e.Gesamttext(), textVorher);
    // Compared with the state before the re-wrap, not with a fixed value, because the typing has
    // already changed the text.
    EXPECT_EQ(e.GeaendertLesen(), geaendert);
    TEditorPos pos;
    ASSERT_TRUE(e.LesezeichenLesen(3, pos));
    EXPECT_EQ(e.ZeilentextLesen(pos.Zeile).substr(static_cast<std::size_t>(pos.Spalte - 1), 6), "zwei37");
    tTextblock blockNachher;
    ASSERT_TRUE(e.BlockAlsText(blockNachher));
    EXPECT_EQ(blockNachher, blockVorher);

    // One undo takes back the re-wrap with the typing before it.
    e.Rueckgaengig();
    EXPECT_EQ(e.Gesamttext(), inhalt);
    ASSERT_TRUE(e.LesezeichenLesen(3, pos));
    EXPECT_EQ(e.ZeilentextLesen(pos.Zeile).substr(static_cast<std::size_t>(pos.Spalte - 1), 6), "zwei37");
    ASSERT_TRUE(e.DateiSpeichern(u.Name("b.txt")));
    EXPECT_EQ(u.Lesen("b.txt"), inhalt);
}

// The key handling clears the code, so a decision made on it afterwards would see 0 and leave the
// paragraph unwrapped.
TEST(SoftWrap, TheRewrapAfterAKeyIsDecidedOnTheKeysOwnCode) {
    tWrapUmgebung u;
    TWrapTestEditor& e = u.Geladen(40, Woerter(30) + "\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    e.GeheZu({1, 1});
    // Delete is handled (its code cleared); the paragraph is wrapped again all the same.
    for (int i = 0; i < 10; ++i) {
        tTastencode code = 46;
        e.TasteGedrueckt(code, 1);
        EXPECT_EQ(code, 0);
    }
    UmbruchPruefen(e, "nach Entf");
    // Ten deletions alone would leave 26 of the 36 characters. Wrapped again, the line is "1
    // wort2" up to wort7 with its blank, 38 characters.
    EXPECT_GT(e.ZeilentextLesen(1).size(), 30u);
}

// A column block is cut by screen rows: even at a soft break the rows are parted by CR LF, unlike
// a normal block, where such breaks must not show.
TEST(SoftWrap, AColumnBlockOverSoftBrokenLinesGivesOneRowPerScreenRow) {
    tWrapUmgebung u;
    TWrapTestEditor& e = u.Geladen(20, Woerter(12) + "\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    e.AuswahlmodusSetzen(smColumnBlock);
    e.BlockanfangSetzen({1, 1});
    e.BlockendeSetzen({3, 6});
    tTextblock block;
    ASSERT_TRUE(e.BlockAlsText(block));
    // The block carries one character behind its last row, which is no part of the compared text.
    block.pop_back();
    // The end column 6 is not included, so each row gives columns 1 to 5.
    const std::string erwartet = e.ZeilentextLesen(1).substr(0, 5) + "\r\n" + e.ZeilentextLesen(2).substr(0, 5) +
                                 "\r\n" + e.ZeilentextLesen(3).substr(0, 5);
    EXPECT_EQ(block, erwartet);
}

TEST(SoftWrap, EnterInsideAParagraphEndsItsFirstPart) {
    tWrapUmgebung u;
    const std::string absatz = Woerter(20);
    TWrapTestEditor& e = u.Geladen(30, absatz + "\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    e.GeheZu({2, 3});
    const std::int32_t offset = e.AbsatzOffset(e.ZeileNachNummer(2), 3);
    tTastencode enter = 13;
    e.TasteGedrueckt(enter, 1);
    EXPECT_TRUE(e.IstAbsatzende(e.ZeileNachNummer(2)));
    const auto o = static_cast<std::size_t>(offset - 1);
    EXPECT_EQ(e.Gesamttext(), absatz.substr(0, o) + "\r\n" + absatz.substr(o) + "\r\n");
    UmbruchPruefen(e, "Enter");
}

// Compares the lines as well as the text: the text alone would also match if the undo had left
// breaks in other places.
TEST(SoftWrap, UndoOfAnEditTakesBackItsRewrapInOneStep) {
    tWrapUmgebung u;
    const std::string inhalt = Woerter(30) + "\r\n";
    TWrapTestEditor& e = u.Geladen(40, inhalt);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto zeilen = e.Zeilen();
    e.GeheZu({1, 1});
    char c = 'Z';
    e.ZeichenGetippt(c, 1);
    ASSERT_NE(e.Zeilen(), zeilen);
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), zeilen);
    EXPECT_EQ(e.Gesamttext(), inhalt);
}


// No line end stands before a continuation line, so Backspace there must remove a real character,
// the blank closing the line above: "wort4 " and "wort5" become "wort4wort5".
TEST(SoftWrapEdits, BackspaceAtAContinuationLineTakesTheSeparatorBlank) {
    tWrapUmgebung u;
    const std::string absatz = Woerter(12);
    TWrapTestEditor& e = u.Geladen(30, absatz + "\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::string erste = e.ZeilentextLesen(1);
    ASSERT_EQ(erste.back(), ' ');
    e.GeheZu({2, 1});
    tTastencode code = 8;
    e.TasteGedrueckt(code, 1);
    std::string erwartet = absatz;
    erwartet.erase(erste.size() - 1, 1);
    EXPECT_EQ(e.Gesamttext(), erwartet + "\r\n");
}

// The lines hold 250 and 50 characters. Without the blank they would make 299 together, too long
// for one line, so the join cannot simply append the second line.
TEST(SoftWrapEdits, ABackspaceJoinOver255MovesOnlyTheFirstWord) {
    tWrapUmgebung u;
    TWrapTestEditor& e = u.Editor(250);
    std::string lang;
    for (int i = 0; lang.size() < 300; ++i) lang += "abcd ";
    lang.resize(300);
    u.Schreiben("a.txt", lang + "\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
    ASSERT_EQ(e.ZeilenanzahlLesen(), 3);
    e.GeheZu({2, 1});
    tTastencode code = 8;
    e.TasteGedrueckt(code, 1);
    // Exactly the separator before the line went; nothing was cut.
    std::string erwartet = lang;
    erwartet.erase(249, 1);
    EXPECT_EQ(e.Gesamttext(), erwartet + "\r\n");
    for (const std::string& z : e.Zeilen()) EXPECT_LE(z.size(), 251u);
}

// The second paragraph has 49 characters and so takes two lines at column 30. Removing the line
// end must attach both of them, not just the first.
TEST(SoftWrapEdits, DeleteAtAParagraphEndJoinsTheNextParagraphWhole) {
    tWrapUmgebung u;
    const std::string zweiter = Woerter(15, "z");
    TWrapTestEditor& e = u.Geladen(30, "kurz\r\n" + zweiter + "\r\nende\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    // Column 5 is behind the last character of "kurz", where Delete takes the line end.
    e.GeheZu({1, 5});
    tTastencode code = 46;
    e.TasteGedrueckt(code, 1);
    EXPECT_EQ(e.Gesamttext(), "kurz" + zweiter + "\r\nende\r\n");
    UmbruchPruefen(e, "verbunden");
}

// The 14 typed characters push words from line to line below the cursor, so the block's ends have
// to move with their characters instead of keeping line and column.
TEST(SoftWrapEdits, ABlockInsideAParagraphKeepsItsCharactersWhenTheParagraphMoves) {
    tWrapUmgebung u;
    TWrapTestEditor& e = u.Geladen(30, Woerter(20) + "\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    e.BlockanfangSetzen({2, 3});
    e.BlockendeSetzen({3, 4});
    tTextblock vorher;
    ASSERT_TRUE(e.BlockAlsText(vorher));
    e.GeheZu({1, 1});
    for (char c : std::string("Vorsatz vorne ")) e.ZeichenGetippt(c, 1);
    tTextblock nachher;
    ASSERT_TRUE(e.BlockAlsText(nachher));
    EXPECT_EQ(nachher, vorher);
}

TEST(SoftWrapEdits, DeletingTheLastLineOfAParagraphEndsItOnTheLineBefore) {
    tWrapUmgebung u;
    const std::string inhalt = Woerter(12) + "\r\nnaechster\r\n";
    TWrapTestEditor& e = u.Geladen(30, inhalt);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_EQ(e.ZeilenanzahlLesen(), 5);
    const std::string erste = e.ZeilentextLesen(1);
    const std::string zweite = e.ZeilentextLesen(2);
    e.GeheZu({3, 1});
    // Control keys are the key's code plus 512.
    tTastencode strgY = 512 + 'Y';
    e.TasteGedrueckt(strgY, 1);
    EXPECT_EQ(e.Gesamttext(), erste + zweite + "\r\nnaechster\r\n");
    e.Rueckgaengig();
    EXPECT_EQ(e.Gesamttext(), inhalt);
}

TEST(SoftWrapEdits, TheCursorCrossesLineEndsAndStaysInTheText) {
    tWrapUmgebung u;
    TWrapTestEditor& e = u.Geladen(30, Woerter(12) + "\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto laenge = static_cast<std::int32_t>(e.ZeilentextLesen(1).size());
    e.GeheZu({1, laenge + 1});
    e.CursorRechts();
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 1}));
    tTastencode links = 37;  // cursor left, through the key handling
    e.TasteGedrueckt(links, 1);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, laenge + 1}));
    // Beyond a line's end the cursor comes back behind its last character.
    e.CursorSetzen({2, 60});
    tTastencode nichts = 1024 + 16;  // Shift with a key no map knows
    e.TasteGedrueckt(nichts, 1);
    // Even a key that does nothing brings the cursor back from column 60 to the column behind the
    // last character.
    EXPECT_EQ(e.Spalte, static_cast<std::int32_t>(e.ZeilentextLesen(2).size()) + 1);
}

// Sends undo through both key maps. A re-wrap after such a key would be a new change in the middle
// of the history and could upset the steps still to be redone.
TEST(SoftWrapEdits, UndoAndRedoKeysDoNotRewrap) {
    tWrapUmgebung u;
    TWrapTestEditor& e = u.Geladen(40, Woerter(30) + "\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    e.GeheZu({1, 1});
    for (char c : std::string("abc ")) e.ZeichenGetippt(c, 1);
    const auto nachTippen = e.Zeilen();
    // 520 is 512 + 8, Ctrl with Backspace, and 602 is 512 + 'Z'; each is sent under the map that
    // knows it as undo.
    for (tTastencode undo : {520, 602}) {
        e.KeystrokeMapSetzen(undo == 520 ? kmWordStar : kmCUA);
        tTastencode code = undo;
        e.TasteGedrueckt(code, 1);
    }
    ASSERT_GT(e.RedoAnzahl(), 0);
    while (e.RedoAnzahl() > 0) e.Wiederherstellen();
    EXPECT_EQ(e.Zeilen(), nachTippen);
}


TEST(SoftWrapBlocks, MovingABlockBetweenParagraphsKeepsBothParagraphs) {
    tWrapUmgebung u;
    TWrapTestEditor& e = u.Editor(30);
    const std::string eins = Woerter(15, "a");
    const std::string zwei = Woerter(15, "b");
    u.Schreiben("a.txt", eins + "\r\n" + zwei + "\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
    // "a2 a3 " from the first paragraph to the start of the second.
    const TEditorPos von = e.PositionAusAbsatz(1, 7);
    // The end is not included: "a2 a3 " fills offsets 7 to 12, which is erase(6, 6) counted from
    // 0.
    const TEditorPos bis = e.PositionAusAbsatz(1, 13);
    e.BlockanfangSetzen(von);
    e.BlockendeSetzen(bis);
    e.GeheZu(e.PositionAusAbsatz(2, 1));
    e.BlockVerschieben();
    std::string ersterNeu = eins;
    ersterNeu.erase(6, 6);
    EXPECT_EQ(e.Gesamttext(), ersterNeu + "\r\n" + "a2 a3 " + zwei + "\r\n");
    UmbruchPruefen(e, "verschoben");
}

// The block runs from wort1 to the blank after wort9, 9 times 6 = 54 characters over two soft
// breaks. The blank after wort0 stays in front of it, so the rest joins as "wort0 wort10".
TEST(SoftWrapBlocks, DeletingABlockOverSoftBreaksJoinsTheRestWithItsSeparator) {
    tWrapUmgebung u;
    const std::string absatz = Woerter(25);
    TWrapTestEditor& e = u.Geladen(30, absatz + "\r\n");
    ASSERT_FALSE(::testing::Test::HasFailure());
    e.BlockanfangSetzen(e.PositionAusAbsatz(1, 7));
    e.BlockendeSetzen(e.PositionAusAbsatz(1, 61));
    e.BlockEntfernen();
    std::string erwartet = absatz;
    erwartet.erase(6, 54);
    EXPECT_EQ(e.Gesamttext(), erwartet + "\r\n");
    UmbruchPruefen(e, "Block gelöscht");
}

}  // namespace
}  // namespace km
