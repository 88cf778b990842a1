// The general editor's keys and commands through a real general editor on the
// recording window layer: key codes in, text, cursor, block and messages out.
#include <gtest/gtest.h>

#include <variant>

#include "base/text/cp1252_literal.h"
#include "editor/general/general_editor.h"
#include "editor/initialisation.h"
#include "forms/controls.h"
#include "forms/language.h"
#include "wrap/general_fixture.h"

namespace km {
namespace {

using test::tAllgemeineUmgebung;

class TTastenEditor : public test::TGeneralTestEditor {
public:
    using TGeneralTestEditor::TGeneralTestEditor;
    void WeitereAnsichtOeffnen() override { ++WeitereAnsichten; }
    void FensterSchliessen() override {
        ++Geschlossen;
        TGeneralEditor::FensterSchliessen();
    }
    void BefehlOF() override { ++OF; }
    std::int32_t Geschlossen = 0;
    std::int32_t WeitereAnsichten = 0;
    std::int32_t OF = 0;

    void Tippen(char c) { ZeichenGetippt(c, 1); }
    std::vector<std::string> Zeilen() const {
        std::vector<std::string> z;
        for (std::int32_t n = 1; n <= ZeilenanzahlLesen(); ++n) z.push_back(ZeilentextLesen(n));
        return z;
    }
};

struct tTastenUmgebung : tAllgemeineUmgebung {
    tTastenUmgebung() { SpracheSetzen(tLanguage::tLngGerman); }
    ~tTastenUmgebung() { eigene.clear(); }
    TTastenEditor& Editor(const std::string& inhalt, TKeystrokeMap map = kmWordStar) {
        TTastenEditor& e = test::ZellenEditorZeigen(eigene);
        Schreiben("a.txt", inhalt);
        EXPECT_TRUE(e.DateiLaden(Name("a.txt")));
        e.KeystrokeMapSetzen(map);
        return e;
    }
    std::vector<std::unique_ptr<TTastenEditor>> eigene;
};

// Key codes: Ctrl + letter, and a prefix key followed by a letter.
constexpr tTastencode Strg(char c) {
    return 512 + static_cast<tTastencode>(c);
}
constexpr tTastencode StrgK = Strg('K'), StrgQ = Strg('Q'), StrgO = Strg('O'), StrgP = Strg('P');
constexpr tTastencode Rueck = 8, Entf = 46, Runter = 40;

// A key, or (as a string) characters typed.
using tEingabe = std::variant<tTastencode, std::string>;

struct tFall {
    const char* Name;
    std::vector<std::string> Zeilen;
    TEditorPos Cursor;
    std::vector<tEingabe> Eingaben;
    std::vector<std::string> Erwartet;
    TEditorPos CursorDanach;
};

void Eingeben(TTastenEditor& e, const std::vector<tEingabe>& eingaben) {
    for (const tEingabe& eingabe : eingaben) {
        if (const auto* code = std::get_if<tTastencode>(&eingabe))
            e.Taste(*code);
        else
            for (char c : std::get<std::string>(eingabe)) e.Tippen(c);
    }
}

std::string Text(const std::vector<std::string>& zeilen) {
    std::string t;
    for (const std::string& z : zeilen) t += z + "\r\n";
    return t;
}

TEST(GeneralKeys, WordStarTable) {
    const std::vector<tFall> faelle = {
        {"Ctrl+T takes the word and the blank after it", {"eins zwei drei"}, {1, 6}, {Strg('T')},
         {"eins drei"}, {1, 6}},
        {"Ctrl+T on the blank before a word takes blank, word and blank", {"eins zwei drei"}, {1, 5}, {Strg('T')},
         {"einsdrei"}, {1, 5}},
        {"Ctrl+T on the first of two blanks takes the blanks only", {"eins  zwei"}, {1, 5}, {Strg('T')},
         {"einszwei"}, {1, 5}},
        {"Ctrl+T stops before punctuation and takes the blank before the word", {"eins zwei. drei"}, {1, 6},
         {Strg('T')}, {"eins. drei"}, {1, 5}},
        {"Ctrl+T behind the line's end joins the next line with a blank", {"eins", "zwei"}, {1, 5}, {Strg('T')},
         {"eins zwei"}, {1, 6}},
        {"Ctrl+T on an empty line joins the next line", {"", "abc"}, {1, 1}, {Strg('T')}, {"abc"}, {1, 1}},
        {"Ctrl+Q T without punctuation in a last line leaves it", {"abc def"}, {1, 5}, {StrgQ, "t"}, {"abc def"},
         {1, 5}},
        {"Ctrl+T then Ctrl+U puts the word back", {"eins zwei drei"}, {1, 6}, {Strg('T'), Strg('U')},
         {"eins zwei drei"}, {1, 6}},
        {"Ctrl+Q T deletes up to the comma, which stays", {"One two, three"}, {1, 5}, {StrgQ, Strg('T')},
         {"One , three"}, {1, 5}},
        {"Ctrl+Q T, then Ctrl+U brings the part back", {"One two, three"}, {1, 5}, {StrgQ, "t", Strg('U')},
         {"One two, three"}, {1, 5}},
        {"Ctrl+Y three times, then Ctrl+U three times in column 1", {"a", "b", "c", "d"}, {1, 1},
         {Strg('Y'), Strg('Y'), Strg('Y'), Strg('U'), Strg('U'), Strg('U')}, {"a", "b", "c", "d"}, {1, 1}},
        {"Ctrl+Y, cursor down, Ctrl+Y keeps only the second line", {"a", "b", "c", "d"}, {1, 1},
         {Strg('Y'), Runter, Strg('Y'), Strg('U'), Strg('U')}, {"b", "c", "c", "d"}, {2, 1}},
        {"Ctrl+U with nothing deleted inserts nothing", {"abc"}, {1, 2}, {Strg('U')}, {"abc"}, {1, 2}},
        {"Backspace in a block marked with Shift removes the block", {"abcdef"}, {1, 2}, {1063, 1063, Rueck},
         {"adef"}, {1, 2}},
        {"Delete with the cursor in the block removes it", {"abcdef"}, {1, 4}, {1061, 1061, Entf}, {"adef"},
         {1, 2}},
        {"Ctrl+K M comments the block's lines", {"eins", "zwei", "drei"}, {1, 1},
         {StrgK, "b", Runter, Runter, StrgK, "k", StrgK, "m"}, {"..eins", "..zwei", "drei"}, {3, 1}},
        {"Ctrl+K E sets the block end, Ctrl+K J makes it capitals", {"abc def"}, {1, 1},
         {StrgK, "b", 39, 39, 39, StrgK, "e", StrgK, "j"}, {"ABC def"}, {1, 4}},
        {"Ctrl+K Z makes the block small letters", {"ABC DEF"}, {1, 5},
         {StrgK, "b", 35, StrgK, "k", StrgK, "z"}, {"ABC def"}, {1, 8}},
        {"Ctrl+Q J and Ctrl+Q Z change the word's case", {"abc DEF"}, {1, 2}, {StrgQ, "j", 39, 39, 39, 39, StrgQ, "z"},
         {"ABC def"}, {1, 6}},
        {"Ctrl+Q P goes back before Ctrl+Q C, and again forth", {"abc", "def", "ghi"}, {1, 2},
         {StrgQ, "c", StrgQ, "p"}, {"abc", "def", "ghi"}, {1, 2}},
        {"Ctrl+Q Y deletes to the line end", {"abcdef"}, {1, 3}, {StrgQ, "y"}, {"ab"}, {1, 3}},
        {"Ctrl+P waits for its key and hands it on", {"abc"}, {1, 1}, {StrgP, Strg('D')}, {"abc"}, {1, 1}},
    };
    for (const tFall& f : faelle) {
        SCOPED_TRACE(f.Name);
        tTastenUmgebung u;
        TTastenEditor& e = u.Editor(Text(f.Zeilen));
        e.GeheZu(f.Cursor);
        Eingeben(e, f.Eingaben);
        EXPECT_EQ(e.Gesamttext(), Text(f.Erwartet));
        EXPECT_EQ(e.CursorLesen(), f.CursorDanach);
        EXPECT_EQ(e.Praefix, 0u);
        EXPECT_TRUE(u.Attrappe.Meldungen.empty());
    }
}

TEST(GeneralKeys, BackspaceLeavesTheBlockWhileItIsBeingMarkedOrWhenAsked) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("abcdef\r\n");
    e.GeheZu({1, 2});
    Eingeben(e, {StrgK, "b", 39, 39, StrgK, "k"});
    // Still marking (Ctrl+K K keeps the flag): Backspace deletes one character only.
    EXPECT_TRUE(e.BlockmarkierungLaeuft);
    e.Taste(Rueck);
    EXPECT_EQ(e.ZeilentextLesen(1), "abdef");
    e.Taste(StrgK);
    e.Tippen('h');
    e.Taste(StrgK);
    e.Tippen('h');
    EXPECT_FALSE(e.BlockmarkierungLaeuft);
    e.EntfLaesstBlock = true;
    e.Taste(Entf);
    EXPECT_EQ(e.ZeilentextLesen(1), "abef");
}

TEST(GeneralKeys, APrefixKeyShowsItsPromptUntilTheNextKey) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("abc\r\n");
    for (auto [taste, text] : std::vector<std::pair<tTastencode, std::string>>{
             {StrgK, "Strg-K..."}, {StrgQ, "Strg-Q..."}, {StrgO, "Strg-O..."}, {StrgP, "Strg-P..."}}) {
        e.Taste(taste);
        EXPECT_TRUE(e.PraefixanzeigeAktiv);
        EXPECT_EQ(e.Praefixanzeige, text);
        e.Taste(Strg('Z') + 2000);  // nothing known
        EXPECT_FALSE(e.PraefixanzeigeAktiv);
        EXPECT_EQ(e.Praefix, 0u);
    }
    // Ctrl+K B marks the start; the marking runs until Ctrl+K Y or Ctrl+K H.
    e.Taste(StrgK);
    e.Tippen('b');
    EXPECT_FALSE(e.PraefixanzeigeAktiv);
    EXPECT_TRUE(e.BlockmarkierungLaeuft);
    EXPECT_TRUE(e.BloeckeBleibend());
    EXPECT_FALSE(e.MausauswahlErlaubt());
    e.Taste(39);
    EXPECT_TRUE(e.BlockmarkierungLaeuft);
    e.Taste(StrgK);
    e.Tippen('y');
    EXPECT_FALSE(e.BlockmarkierungLaeuft);
}

TEST(GeneralKeys, CtrlOCommands) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("eins\r\nzwei\r\n");
    e.GeheZu({1, 1});
    EXPECT_TRUE(e.IstAbsatzendeNr(1));
    Eingeben(e, {StrgO, "w"});
    // The two lines are one paragraph now; the soft-wrapping editor joins them.
    EXPECT_EQ(e.Gesamttext(), "einszwei\r\n");
    EXPECT_TRUE(e.GeaendertLesen());
    Eingeben(e, {StrgO, "f"});
    EXPECT_EQ(e.OF, 1);
    const bool imText = e.CursorImText;
    Eingeben(e, {StrgO, "x"});
    EXPECT_NE(e.CursorImText, imText);
    Eingeben(e, {StrgQ, "w"});
    EXPECT_EQ(e.WeitereAnsichten, 1);
}

TEST(GeneralKeys, TheCuaMapHandsDeleteKeysToTheWordStarTable) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("eins\r\nzwei\r\ndrei\r\nvier\r\n", kmCUA);
    e.GeheZu({1, 1});
    e.Taste(Strg('Y'));
    EXPECT_EQ(e.Gesamttext(), "zwei\r\ndrei\r\nvier\r\n");
    // Cursor keys the CUA map handles itself do not end the series.
    e.Taste(Runter);
    e.Taste(Strg('Y'));
    EXPECT_EQ(e.Gesamttext(), "zwei\r\nvier\r\n");
    e.GeheZu({1, 1});
    e.Taste(Strg('U'));
    e.Taste(Strg('U'));
    EXPECT_EQ(e.Gesamttext(), "eins\r\ndrei\r\nzwei\r\nvier\r\n");
    // Ctrl+S saves.
    e.Taste(Strg('S'));
    EXPECT_FALSE(e.GeaendertLesen());
    EXPECT_EQ(u.Lesen("a.txt"), "eins\r\ndrei\r\nzwei\r\nvier\r\n");
    // Ctrl+A marks all, Ctrl+C copies it.
    e.Taste(Strg('A'));
    EXPECT_TRUE(e.BlockMarkiert());
    // Ctrl+K N (through Ctrl+K of the common keys) switches column blocks.
    e.Taste(StrgK);
    e.Taste(Strg('N'));
    EXPECT_EQ(e.AuswahlmodusLesen(), smColumnBlock);
    // Ctrl+K B is no CUA key: unhandled, nothing marked anew.
    e.GeheZu({2, 2});
    e.Taste(StrgK);
    e.Taste(Strg('B'));
    EXPECT_NE(e.BlockgrenzenLesen().Anfang.Zeile, e.ZeileNachNummer(2));
}

TEST(GeneralKeys, TheDefaultMapHandsCtrlKAndCtrlOLettersToTheWordStarTable) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("eins\r\nzwei\r\ndrei\r\n", kmDefault);
    e.GeheZu({1, 1});
    Eingeben(e, {StrgK, "b", Runter, Runter, StrgK, "k"});
    Eingeben(e, {StrgK, "m"});
    EXPECT_EQ(e.Gesamttext(), "..eins\r\n..zwei\r\ndrei\r\n");
    // Again: all of them are commented, so all lose the mark.
    Eingeben(e, {StrgK, "m"});
    EXPECT_EQ(e.Gesamttext(), "eins\r\nzwei\r\ndrei\r\n");
    // One undo step per command.
    e.Rueckgaengig();
    EXPECT_EQ(e.Gesamttext(), "..eins\r\n..zwei\r\ndrei\r\n");
    // Ctrl+Y deletes the line through the WordStar table, and Ctrl+U brings it back.
    e.GeheZu({1, 1});
    e.Taste(Strg('Y'));
    e.Taste(Strg('U'));
    EXPECT_EQ(e.Gesamttext(), "..eins\r\n..zwei\r\ndrei\r\n");
    // Ctrl+Up stays the default map's own (scrolls the view, text unchanged).
    e.Taste(550);
    EXPECT_EQ(e.Gesamttext(), "..eins\r\n..zwei\r\ndrei\r\n");
}

TEST(GeneralKeys, CtrlQTStopsAtAJoinThatWouldPassTheLastColumn) {
    tTastenUmgebung u;
    const std::string lang(250, 'x');
    TTastenEditor& e = u.Editor("eins zwei \r\n" + lang + "\r\nende.\r\n");
    // The first line continues its paragraph in the long one.
    e.AbsatzendeSetzenNr(1, false);
    e.GeheZu({1, 6});
    e.Taste(StrgQ);
    e.Tippen('t');
    // "zwei " was taken, the join of the long line was refused and said so once.
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_NE(u.Attrappe.Meldungen[0].Text.find("zu lang"), std::string::npos);
    EXPECT_EQ(e.ZeilentextLesen(1), "eins ");
    EXPECT_EQ(e.ZeilentextLesen(2), lang);
    EXPECT_EQ(e.ZeilentextLesen(3), "ende.");
    // Nothing is lost: Ctrl+U puts the part back.
    e.GeheZu({1, 6});
    e.Taste(Strg('U'));
    EXPECT_EQ(e.ZeilentextLesen(1), "eins zwei ");
}

TEST(GeneralKeys, CtrlQTCollectsAcrossSoftBrokenLines) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("Ein langer \r\nSatz geht. Weiter\r\n");
    e.AbsatzendeSetzenNr(1, false);
    e.GeheZu({1, 5});
    Eingeben(e, {StrgQ, "t"});
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());
    EXPECT_EQ(e.Gesamttext(), "Ein . Weiter\r\n");
    ASSERT_FALSE(e.Muell.Eintraege.empty());
    EXPECT_EQ(e.Muell.Eintraege.front().Text, "langer Satz geht");
}

TEST(GeneralKeys, CtrlQTEndsWhenTheKeptTextIsFull) {
    tTastenUmgebung u;
    const std::string a(150, 'a'), b(150, 'b'), c(150, 'c');
    TTastenEditor& e = u.Editor(a + " \r\n" + b + " \r\n" + c + " \r\nende.\r\n");
    for (std::int32_t n = 1; n <= 3; ++n) e.AbsatzendeSetzenNr(n, false);
    e.GeheZu({1, 1});
    Eingeben(e, {StrgQ, "t"});
    // The kept text stops at 252 characters and says so; the third line and the end
    // of the sentence stay in the text.
    ASSERT_FALSE(e.Muell.Eintraege.empty());
    const std::string& behalten = e.Muell.Eintraege.front().Text;
    EXPECT_EQ(behalten.size(), 255u);
    EXPECT_EQ(behalten.substr(0, 151), a + " ");
    EXPECT_EQ(behalten.substr(252), "***");
    const std::string text = e.Gesamttext();
    EXPECT_NE(text.find(c), std::string::npos);
    EXPECT_NE(text.find("ende."), std::string::npos);
    EXPECT_EQ(text.find('a'), std::string::npos);
}

TEST(GeneralKeys, ACommentThatWouldMakeALineTooLongLeavesItAlone) {
    tTastenUmgebung u;
    // Lines are wrapped at 250 at most: a long comment mark is needed to pass 255.
    const std::string lang(248, 'x');
    TTastenEditor& e = u.Editor("eins\r\n" + lang + "\r\ndrei\r\n");
    e.Kommentarzeichen = "rem       ";
    e.GeheZu({1, 1});
    Eingeben(e, {StrgK, "b", Runter, Runter, StrgK, "k", StrgK, "m"});
    EXPECT_EQ(e.Gesamttext(), "rem       eins\r\n" + lang + "\r\ndrei\r\n");
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_NE(u.Attrappe.Meldungen[0].Text.find("zu lang"), std::string::npos);
}

TEST(GeneralKeys, SaveAndCloseKeys) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("eins\r\n");
    // Unchanged: the notice, then the views close.
    Eingeben(e, {StrgK, "d"});
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "nicht veraendert");
    EXPECT_EQ(e.Geschlossen, 1);
    // Changed: saved first, no notice.
    e.Tippen('x');
    Eingeben(e, {StrgK, "x"});
    EXPECT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Lesen("a.txt"), "xeins\r\n");
    EXPECT_EQ(e.Geschlossen, 2);
    Eingeben(e, {StrgK, "q"});
    EXPECT_EQ(e.Geschlossen, 3);
}

// ---- Box drawing ----

std::string Dos(std::initializer_list<unsigned char> zeichen) {
    return {zeichen.begin(), zeichen.end()};
}

TEST(GeneralKeys, BoxLinesInTheDosCodePage) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("\r\n\r\n");
    e.AnzeigeAnsiSetzen(false);
    e.GeheZu({1, 1});
    const tTastencode rechts = 2599, runter = 2600;
    e.Taste(rechts);
    e.Taste(rechts);
    EXPECT_EQ(e.ZeilentextLesen(1), Dos({0xC4, 0xC4, 0xC4}));
    e.Taste(runter);
    EXPECT_EQ(e.ZeilentextLesen(1), Dos({0xC4, 0xC4, 0xBF}));
    EXPECT_EQ(e.ZeilentextLesen(2), Dos({' ', ' ', 0xB3}));
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 3}));

    // Down from the last line appends a line; a dot-command line is stepped over.
    tTastenUmgebung v;
    TTastenEditor& f = v.Editor("a\r\n.pa\r\n");
    f.AnzeigeAnsiSetzen(false);
    f.GeheZu({1, 2});
    f.Taste(runter);
    EXPECT_EQ(f.ZeilenanzahlLesen(), 3);
    EXPECT_EQ(f.ZeilentextLesen(2), ".pa");
    EXPECT_EQ(f.CursorLesen(), (TEditorPos{3, 2}));
    EXPECT_EQ(f.ZeilentextLesen(1), "a" + Dos({0xB3}));
    EXPECT_EQ(f.ZeilentextLesen(3), Dos({' ', 0xB3}));
}

TEST(GeneralKeys, ADoubleLineCrossesASingleVerticalLine) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor(Dos({' ', 0xB3}) + "\r\n" + Dos({' ', 0xB3}) + "\r\n" + Dos({' ', 0xB3}) + "\r\n");
    e.AnzeigeAnsiSetzen(false);
    e.GeheZu({2, 1});
    e.Taste(3111);  // Shift+Alt+Right
    EXPECT_EQ(e.ZeilentextLesen(2), Dos({0xCD, 0xB5}));
    e.Taste(3111);
    EXPECT_EQ(e.ZeilentextLesen(2), Dos({0xCD, 0xD8, 0xCD}));
}

TEST(GeneralKeys, NoBoxLinesInTheWindowsCodePage) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("ab\r\n");
    e.AnzeigeAnsiSetzen(true);
    e.GeheZu({1, 1});
    for (tTastencode code : {2597, 2598, 2599, 2600, 3109, 3110, 3111, 3112}) e.Taste(code);
    EXPECT_EQ(e.Gesamttext(), "ab\r\n");
    EXPECT_FALSE(e.GeaendertLesen());
}

TEST(GeneralKeys, FrameCharactersAndTheirArms) {
    EXPECT_EQ(Rahmenzeichen(0), 0x20);
    EXPECT_EQ(Rahmenzeichen(4 | 8), 0xC4);
    EXPECT_EQ(Rahmenzeichen(1 | 2 | 64), 0xB5);
    EXPECT_EQ(Rahmenzeichen(32 | 128), 0xC9);
    // Mixed single and double arms on one axis count as none.
    EXPECT_EQ(Rahmenzeichen(1 | 16 | 8), 0xC4);
    EXPECT_EQ(RahmenzeichenArme(0xC4), 4 | 8);
    EXPECT_EQ(RahmenzeichenArme(0xBA), 16 | 32);
    EXPECT_EQ(RahmenzeichenArme('a'), 0);
    // Every table character comes back from its arms.
    for (unsigned z = 0x80; z < 0x100; ++z)
        if (RahmenzeichenArme(static_cast<unsigned char>(z)) != 0) {
            EXPECT_EQ(Rahmenzeichen(RahmenzeichenArme(static_cast<unsigned char>(z))), z) << z;
        }
}

// ---- Paste check ----

TEST(GeneralKeys, ColumnShapeOfAText) {
    struct {
        std::string text;
        std::int32_t form;
    } const faelle[] = {
        {"abc", 0},
        {"abc\r\ndef\r\nghi", 2},
        {"abc\r\ndef\r\nghi\r\n", 1},
        {"abc\r\nde\r\nghi", 1},
        {"abc\r\n\r\nghi", 2},
        {"abc\r\ndef", 2},
        {"abc\r\ndefg", 1},
    };
    for (const auto& f : faelle) EXPECT_EQ(SpaltenformErmitteln(f.text), f.form) << f.text;
}

TEST(GeneralKeys, PastingAColumnAsksForColumnMode) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("12345\r\n12345\r\n12345\r\n");
    e.GeheZu({1, 3});
    u.Attrappe.Meldungsantworten.push_back(mrYes);
    e.TextAnCursorEinfuegen("ab\r\ncd\r\nef", true);
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "Spalte?");
    EXPECT_EQ(e.AuswahlmodusLesen(), smColumnBlock);
    EXPECT_EQ(e.Gesamttext(), "12ab345\r\n12cd345\r\n12ef345\r\n");

    // In column mode a text of uneven lines is no column: said, and back to normal.
    e.GeheZu({1, 1});
    e.TextAnCursorEinfuegen("x\r\nyz\r\n", true);
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 2u);
    EXPECT_EQ(u.Attrappe.Meldungen[1].Text, "keine Spalte");
    EXPECT_EQ(e.AuswahlmodusLesen(), smNonInclusiveBlock);

    // Without the check a column mode is kept but the text goes in as lines.
    e.SpaltenPruefen = false;
    e.AuswahlmodusSetzen(smColumnBlock);
    const std::int32_t zeilen = e.ZeilenanzahlLesen();
    e.GeheZu({1, 1});
    e.TextAnCursorEinfuegen("neu\r\n", false);
    EXPECT_EQ(e.ZeilenanzahlLesen(), zeilen + 1);
    EXPECT_EQ(e.AuswahlmodusLesen(), smColumnBlock);
    EXPECT_EQ(u.Attrappe.Meldungen.size(), 2u);
}

TEST(GeneralKeys, PasteLeavesTheCursorAtTheEndAndTheTextMarked) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("abc\r\n");
    u.Attrappe.Zwischenablage["text/plain"] = "XY";
    e.GeheZu({1, 2});
    ASSERT_TRUE(e.Einfuegen());
    EXPECT_EQ(e.ZeilentextLesen(1), "aXYbc");
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 4}));
    EXPECT_TRUE(e.BlockMarkiert());
    e.EinfuegungCursorAmAnfang = true;
    e.EinfuegungMarkiertLassen = false;
    e.GeheZu({1, 1});
    ASSERT_TRUE(e.Einfuegen());
    EXPECT_EQ(e.ZeilentextLesen(1), "XYaXYbc");
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 1}));
    EXPECT_FALSE(e.BlockMarkiert());
}

// ---- Find and replace ----

TEST(GeneralKeys, SearchTextEscapes) {
    struct {
        std::string ein;
        std::string aus;
    } const faelle[] = {
        {"a^Ib", "a\tb"},
        {"^M^J", "\r\n"},
        {"#1234", "{4"},
        {"x#065#066", "xAB"},
        {"#06#065", "#06#065"},  // the first "#" without three digits ends the replacement
        {"#321", "A"},            // modulo 256
        {"ab^", "ab"},
        {"#", "#"},
    };
    for (const auto& f : faelle) EXPECT_EQ(SuchtextEscapesAufloesen(f.ein), f.aus) << f.ein;
}

TEST(GeneralKeys, TheFindDialogStartsWithTheWordAtTheCursor) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor(std::string("vor Grüße nach\r\n"_cp));
    e.SuchwortUebernehmen = true;
    e.GeheZu({1, 6});
    std::string gezeigt;
    u.Attrappe.Modalskripte.push_back([&](tFormular& f) {
        gezeigt = static_cast<TFindDialog&>(f).FindText();
        f.ModalResultSetzen(mrCancel);
    });
    e.SuchenDialog();
    EXPECT_EQ(gezeigt, "Grüße");
}

TEST(GeneralKeys, TheReplaceConfirmationAsksYesNoCancel) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("abc abc abc abc\r\n");
    e.SuchwortUebernehmen = true;
    e.GeheZu({1, 2});
    u.Attrappe.Modalskripte.push_back([](tFormular& f) {
        auto& d = static_cast<TReplaceDialog&>(f);
        EXPECT_EQ(d.FindText(), "abc");
        d.ReplaceTextSetzen("X");
        d.ConfirmSetzen(true);
        d.OriginSetzen(foEntireScope);
        f.ModalResultSetzen(mrAll);
    });
    std::vector<std::size_t> knoepfe;
    for (std::int32_t antwort : {mrYes, mrNo, mrCancel})
        u.Attrappe.Modalskripte.push_back([&knoepfe, antwort](tFormular& f) {
            knoepfe.push_back(static_cast<TVuvurMessageBox&>(f).Knoepfe.size());
            f.ModalResultSetzen(antwort);
        });
    e.ErsetzenDialog();
    // Yes replaced the first, No skipped the second, Cancel ended before the fourth.
    EXPECT_EQ(e.ZeilentextLesen(1), "X abc abc abc");
    EXPECT_EQ(knoepfe, (std::vector<std::size_t>{3, 3, 3}));
    EXPECT_TRUE(u.Attrappe.Modalskripte.empty());
}

TEST(GeneralKeys, WritingAFileWithoutABlockWritesTheWholeText) {
    tTastenUmgebung u;
    TTastenEditor& e = u.Editor("eins\r\nzwei\r\n");
    u.Attrappe.Dateidialogantworten.push_back(u.Name("b.txt"));
    e.BlockAufheben();
    EXPECT_FALSE(e.BlockMarkiert());
    e.BlockInDateiSchreiben();
    EXPECT_TRUE(e.BlockMarkiert());
    EXPECT_EQ(u.Lesen("b.txt"), "eins\r\nzwei\r\n");
}

// ---- All views ----

// A general editor in its own host window: the owner of a new document, or a
// further view of `eigentuemer`'s.
struct tAnsicht {
    tEditorForm* Form = nullptr;
    TTastenEditor* Editor = nullptr;
    explicit tAnsicht(tAnsicht* eigentuemer = nullptr) {
        Form = Erzeugen<tEditorForm>(nullptr);
        Form->GrenzenSetzen(0, 0, 600, 400);
        Form->HandleSicherstellen();
        Editor = Erzeugen<TTastenEditor>(Form);
        Editor->HandleSicherstellen();
        tSchrift schrift;
        schrift.Name = "Monospace";
        if (!eigentuemer) {
            Editor->DokumentInitialisieren();
            Editor->AnsichtInitialisieren(*Editor);
            Editor->FontSetzen(&schrift);
            Form->Show();
        } else {
            eigentuemer->Editor->WeitereAnsichtEinrichten(*Editor);
            Editor->FontSetzen(&schrift);
        }
    }
    ~tAnsicht() { delete Form; }
    tAnsicht(const tAnsicht&) = delete;
    tAnsicht& operator=(const tAnsicht&) = delete;
    std::int32_t Oberzeile() const { return Editor->Zeilennummer - Editor->Fensterzeile + 1; }
};

TEST(GeneralKeys, AllViewsPageTogether) {
    tTastenUmgebung u;
    std::string text;
    for (int i = 1; i <= 200; ++i) text += "zeile " + std::to_string(i) + "\r\n";
    u.Schreiben("lang.txt", text);
    tAnsicht erste;
    ASSERT_TRUE(erste.Editor->DateiLaden(u.Name("lang.txt")));
    tAnsicht zweite(&erste);
    ASSERT_EQ(erste.Editor->Dokument->Ansichten.size(), 2u);
    erste.Editor->AnsichtAktivieren();
    const std::int32_t seite = erste.Editor->Fensterhoehe;
    ASSERT_GT(seite, 5);

    // Alt+Home: the first view stays on its page, the second shows the next one.
    erste.Editor->Taste(2084);
    EXPECT_EQ(erste.Oberzeile(), 1);
    const std::int32_t abstand = zweite.Oberzeile() - erste.Oberzeile();
    EXPECT_GE(abstand, seite - 1);
    // Alt+PgDn pages both by two pages: they stay consecutive.
    erste.Editor->Taste(2082);
    EXPECT_GT(erste.Oberzeile(), 1);
    EXPECT_EQ(zweite.Oberzeile() - erste.Oberzeile(), abstand);
    erste.Editor->Taste(2081);
    EXPECT_EQ(erste.Oberzeile(), 1);
    EXPECT_EQ(zweite.Oberzeile() - erste.Oberzeile(), abstand);
    EXPECT_EQ(erste.Editor->Dokument->AktiveAnsicht, erste.Editor);
    EXPECT_EQ(erste.Editor->Gesamttext(), text);
}

}  // namespace
}  // namespace km
