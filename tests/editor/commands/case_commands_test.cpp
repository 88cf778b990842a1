// Capitals and small letters for the block, the word at the cursor and the character
// under it, in both display code pages.
#include <gtest/gtest.h>

#include "command_helpers.h"
#include "key_names.h"

namespace km {
namespace {

using B = tEditorBefehl;
using test::StrgK;
using test::StrgO;
using test::Befehl;
using test::TextSetzen;
using test::tUmgebung;
using test::ZustandPruefen;
using Zeilen = std::vector<std::string>;

// Checks the commands that turn letters into capitals or small letters, for the word at the
// cursor, the character under it and the marked block. The texts are raw bytes, and the document's
// display code page decides which bytes form a pair, so the same command is run under Windows and
// DOS. Block changes are also taken back step by step, and the last test reaches the commands
// through WordStar key sequences.
struct Fall {
    const char* Name;
    bool Ansi;
    std::string Text;
    TEditorPos Cursor;
    B Befehl;
    std::string Erwartet;
    TEditorPos CursorDanach;
};

// The word is the one the cursor is in or directly behind: in "abc def" column 4 still means
// "abc", while column 5 of "abc  def" touches no word. Word commands leave the cursor in place.
// The character command moves it on by one even when the character has no other form, but not
// behind the line end. Literals such as "\xDF" "e" are split because "e" would count as part of
// the hex escape.
TEST(Grosskleinbefehle, WortUndZeichen) {
    // Windows: ä E4, Ä C4, ö F6, Ö D6, ß DF, × D7, ÷ F7. DOS: ä 84, Ä 8E, ö 94, Ö 99, ß E1, à 85, À B7.
    const Fall faelle[] = {
        {"Wort gross Windows", true, "stra\xDF" "e gr\xF6\xDF" "e", {1, 9}, B::WortGross, "stra\xDF" "e GR\xD6\xDF" "E", {1, 9}},
        {"Wort gross DOS mit oe und sz", false, "gr\x94\xE1" "e x", {1, 2}, B::WortGross, "GR\x99\xE1" "E x", {1, 2}},
        {"Wort klein DOS", false, "\x8E" "RGER", {1, 5}, B::WortKlein, "\x84" "rger", {1, 5}},
        {"Wort klein Windows", true, "\xC4" "RGER eins", {1, 1}, B::WortKlein, "\xE4" "rger eins", {1, 1}},
        {"Wort hinter dem Wort", true, "abc def", {1, 4}, B::WortGross, "ABC def", {1, 4}},
        {"kein Wort am Cursor", true, "abc  def", {1, 5}, B::WortGross, "abc  def", {1, 5}},
        {"Wort am Zeilenende", true, "abc def", {1, 8}, B::WortGross, "abc DEF", {1, 8}},
        {"Zeichen gross", true, "\xE4x", {1, 1}, B::ZeichenGrossKleinWechseln, "\xC4x", {1, 2}},
        {"Zeichen klein", true, "\xC4x", {1, 1}, B::ZeichenGrossKleinWechseln, "\xE4x", {1, 2}},
        {"Zeichen Ziffer", true, "7x", {1, 1}, B::ZeichenGrossKleinWechseln, "7x", {1, 2}},
        {"Zeichen sz bleibt", true, "\xDFx", {1, 1}, B::ZeichenGrossKleinWechseln, "\xDFx", {1, 2}},
        {"Zeichen Malzeichen bleibt", true, "\xD7x", {1, 1}, B::ZeichenGrossKleinWechseln, "\xD7x", {1, 2}},
        {"Zeichen DOS A Gravis", false, "\xB7x", {1, 1}, B::ZeichenGrossKleinWechseln, "\x85x", {1, 2}},
        {"Zeichen DOS a Gravis", false, "\x85x", {1, 1}, B::ZeichenGrossKleinWechseln, "\xB7x", {1, 2}},
        {"Zeichen DOS Ae", false, "\x8E", {1, 1}, B::ZeichenGrossKleinWechseln, "\x84", {1, 2}},
        {"Zeichen hinter dem Ende", true, "ab", {1, 5}, B::ZeichenGrossKleinWechseln, "ab", {1, 5}},
    };
    for (const Fall& f : faelle) {
        tUmgebung u;
        auto& e = u.Editor();
        TextSetzen(e, {f.Text});
        // Has to be set before the command: byte 8E is a capital only in the DOS code page.
        e.Dokument->AnzeigeAnsi = f.Ansi;
        e.CursorSetzen(f.Cursor);
        Befehl(e, f.Befehl);
        e.ArbeitszeileSichern();
        EXPECT_EQ(e.Zeilen(), Zeilen{f.Erwartet}) << f.Name;
        EXPECT_EQ(e.CursorLesen(), f.CursorDanach) << f.Name;
        ZustandPruefen(e, f.Name);
    }
}

TEST(Grosskleinbefehle, Bloecke) {
    struct Blockfall {
        const char* Name;
        bool Spalten;
        bool Gross;
        TEditorPos Anfang, Ende;
        Zeilen Erwartet;
    };
    const Zeilen text{"abcdef \xE4\xF6\xFC", "ghijkl", "mnopqr"};
    const Blockfall faelle[] = {
        {"Strom gross", false, true, {1, 3}, {3, 2}, {"abCDEF \xC4\xD6\xDC", "GHIJKL", "Mnopqr"}},
        {"Spalten gross", true, true, {1, 3}, {3, 5}, {"abCDef \xE4\xF6\xFC", "ghIJkl", "mnOPqr"}},
        {"eine Zeile", false, true, {2, 2}, {2, 4}, {"abcdef \xE4\xF6\xFC", "gHIjkl", "mnopqr"}},
    };
    for (const Blockfall& f : faelle) {
        tUmgebung u;
        auto& e = u.Editor();
        TextSetzen(e, text);
        e.AuswahlmodusSetzen(f.Spalten ? smColumnBlock : smNonInclusiveBlock);
        e.BlockanfangSetzen(f.Anfang);
        e.BlockendeSetzen(f.Ende);
        e.CursorSetzen({2, 3});
        Befehl(e, f.Gross ? B::BlockGross : B::BlockKlein);
        EXPECT_EQ(e.Zeilen(), f.Erwartet) << f.Name;
        // Changing the block must not move the cursor, although it stands inside or next to the
        // changed text.
        EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 3})) << f.Name;
        EXPECT_TRUE(e.GeaendertLesen());
        // And back: small letters again, then undo twice gives the text as it was.
        Befehl(e, B::BlockKlein);
        // This works without marking again, so the block has to survive the first command. The
        // start text has no capitals, which is why small letters give it back exactly.
        EXPECT_EQ(e.Zeilen(), text) << f.Name;
        e.Rueckgaengig();
        // Both commands are undo steps of their own: the first undo returns to the capitals, the
        // second to the start.
        EXPECT_EQ(e.Zeilen(), f.Erwartet) << f.Name;
        e.Rueckgaengig();
        EXPECT_EQ(e.Zeilen(), text) << f.Name;
    }
}

TEST(Grosskleinbefehle, UeberDieTasten) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"eins zwei"});
    e.CursorSetzen({1, 7});
    // WordStar: Ctrl+K F word to capitals, Ctrl+O U character, Ctrl+K E word to small letters.
    const std::pair<std::vector<tTastencode>, std::string> folge[] = {
        {{StrgK, 'F' + 512}, "eins ZWEI"}, {{StrgO, 'U' + 512}, "eins ZwEI"}, {{StrgK, 'E' + 512}, "eins zwei"}};
    for (const auto& [tasten, erwartet] : folge) {
        // The code is copied because TasteGedrueckt may change it and the table is constant.
        // Column 7 is the "w"; after its change the cursor is one further, still inside the word
        // for the last sequence.
        for (tTastencode code : tasten) e.TasteGedrueckt(code, 1);
        e.ArbeitszeileSichern();
        EXPECT_EQ(e.Zeilen(), Zeilen{erwartet});
    }
    e.NurLesenSetzen(true);
    // The same keys that made capitals above must now leave the text alone.
    tTastencode strgK = StrgK, f = 'F' + 512;
    e.TasteGedrueckt(strgK, 1);
    e.TasteGedrueckt(f, 1);
    EXPECT_EQ(e.Zeilen(), Zeilen{"eins zwei"});
}

}  // namespace
}  // namespace km
