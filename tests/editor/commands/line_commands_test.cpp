// Enter, splitting lines, Tab, Backspace, Delete and the line and word deletes.
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "command_helpers.h"
#include "forms/language.h"

namespace km {
namespace {

using B = tEditorBefehl;
using test::Befehl;
using test::TextSetzen;
using test::tUmgebung;
using test::ZustandPruefen;
using Zeilen = std::vector<std::string>;

// One table row: lines, options and cursor before a command, then lines and cursor after it. Lines
// and columns count from 1. Text and Von serve twice, since undo must bring both of them back.
struct Fall {
    const char* Name;
    Zeilen Text;
    TEditOpt Optionen;
    TEditorPos Von;
    B Befehl;
    Zeilen Erwartet;
    TEditorPos Cursor;
};

TEST(Zeilenbefehle, Faelle) {
    const TEditOpt mit = EditOptionsVorgabe;  // auto-indent, unindent and smart tabs
    // Clears three bits and keeps the other defaults, so a difference between a mit row and its
    // ohne twin comes from these options alone.
    const TEditOpt ohne = EditOptionsVorgabe & ~(eoAutoIndent | eoUnindent | eoSmartTabs);
    const std::string s200(200, 'a');
    // Enter at column 10 of "    eins zwei" cuts before the z, drops the blank left at the end of
    // the first part and gives zwei the indent of four, so the cursor stands in column 5. Tab at
    // column 20 finds no word above, as that line ends at 12, and goes to the next stop of tab
    // size 8 (1, 9, 17, 25). Ctrl+T at column 4 behind "ab" fills column 3 with a blank and pulls
    // up "cd" without its indent.
    const Fall faelle[] = {
        {"Enter mit Einzug", {"    eins zwei"}, mit, {1, 10}, B::Zeilenumbruch, {"    eins", "    zwei"}, {2, 5}},
        {"Enter ohne Einzug", {"    eins zwei"}, ohne, {1, 10}, B::Zeilenumbruch, {"    eins", "zwei"}, {2, 1}},
        {"Enter in Spalte 1 einer eingerueckten Zeile", {"    eins"}, mit, {1, 1}, B::Zeilenumbruch, {"", "    eins"}, {2, 5}},
        {"Enter hinter dem Ende", {"ab", "cd"}, mit, {1, 9}, B::Zeilenumbruch, {"ab", "", "cd"}, {2, 1}},
        {"Enter unter Leerzeile mit Einzug darueber", {"  a", "", "x"}, mit, {2, 1}, B::Zeilenumbruch, {"  a", "", "", "x"}, {3, 3}},
        {"Strg+N teilt ohne zu gehen", {"abcdef"}, mit, {1, 3}, B::ZeilenumbruchEinfuegen, {"ab", "cdef"}, {1, 3}},
        {"Strg+N hinter dem Ende", {"ab"}, mit, {1, 7}, B::ZeilenumbruchEinfuegen, {"ab", ""}, {1, 3}},
        {"Tab kluger Tabulator", {"eins    zwei", ""}, mit, {2, 1}, B::Tabulator, {"eins    zwei", ""}, {2, 9}},
        {"Tab kluger Tabulator in Text", {"eins    zwei", "xy"}, mit, {2, 1}, B::Tabulator, {"eins    zwei", "        xy"}, {2, 9}},
        {"Tab hinter kurzer Zeile", {std::string(12, 'b'), "x"}, mit, {2, 20}, B::Tabulator, {std::string(12, 'b'), "x"}, {2, 25}},
        {"Tab ohne klugen Tabulator", {"eins    zwei", "xy"}, ohne, {2, 2}, B::Tabulator, {"eins    zwei", "x       y"}, {2, 9}},
        {"Backspace mit Ausruecken", {"    a", "        b"}, mit, {2, 9}, B::Rueckschritt, {"    a", "    b"}, {2, 5}},
        {"Backspace ohne Ausruecken", {"    a", "        b"}, ohne, {2, 9}, B::Rueckschritt, {"    a", "       b"}, {2, 8}},
        {"Backspace im Text", {"abc"}, mit, {1, 3}, B::Rueckschritt, {"ac"}, {1, 2}},
        {"Backspace verbindet", {"ab", "cd"}, mit, {2, 1}, B::Rueckschritt, {"abcd"}, {1, 3}},
        {"Backspace Zeile 1 Spalte 1", {"ab", "cd"}, mit, {1, 1}, B::Rueckschritt, {"ab", "cd"}, {1, 1}},
        {"Entf", {"abc"}, mit, {1, 2}, B::ZeichenLoeschen, {"ac"}, {1, 2}},
        {"Entf verbindet mit Leerzeichen", {"ab", "cd"}, mit, {1, 5}, B::ZeichenLoeschen, {"ab  cd"}, {1, 5}},
        {"Entf letzte Zeile", {"ab"}, mit, {1, 5}, B::ZeichenLoeschen, {"ab"}, {1, 5}},
        {"Strg+Y einzige Zeile", {"abc"}, mit, {1, 2}, B::AktuelleZeileLoeschen, {""}, {1, 1}},
        {"Strg+Y Mitte", {"a", "b", "c"}, mit, {2, 2}, B::AktuelleZeileLoeschen, {"a", "c"}, {2, 1}},
        {"Strg+Y letzte Zeile", {"a", "b"}, mit, {2, 2}, B::AktuelleZeileLoeschen, {"a", ""}, {2, 1}},
        {"Strg+Q Y", {"abcdef"}, mit, {1, 3}, B::BisZeilenendeLoeschen, {"ab"}, {1, 3}},
        {"Strg+Q Y hinter dem Ende", {"abcdef"}, mit, {1, 9}, B::BisZeilenendeLoeschen, {"abcdef"}, {1, 9}},
        {"Strg+T Wort und Leerzeichen", {"eins  zwei"}, mit, {1, 1}, B::WortRechtsLoeschen, {"zwei"}, {1, 1}},
        {"Strg+T Leerzeichenfolge", {"a    b"}, mit, {1, 3}, B::WortRechtsLoeschen, {"a b"}, {1, 3}},
        {"Strg+T Satzzeichen", {"a,,b"}, mit, {1, 2}, B::WortRechtsLoeschen, {"a,b"}, {1, 2}},
        {"Strg+T verbindet ohne fuehrende Leerzeichen", {"ab", "   cd"}, mit, {1, 4}, B::WortRechtsLoeschen, {"ab cd"}, {1, 4}},
        {"Umschalt+Backspace", {"eins zwei"}, mit, {1, 10}, B::WortLinksLoeschen, {"eins"}, {1, 6}},
        {"Umschalt+Backspace ueber Leerraum", {"eins  zwei"}, mit, {1, 7}, B::WortLinksLoeschen, {"zwei"}, {1, 1}},
        {"Umschalt+Backspace Spalte 1", {"eins"}, mit, {1, 1}, B::WortLinksLoeschen, {"eins"}, {1, 1}},
    };
    for (const Fall& f : faelle) {
        tUmgebung u;
        auto& e = u.Editor();
        TextSetzen(e, f.Text);
        e.EditOptionsSetzen(f.Optionen);
        e.CursorSetzen(f.Von);
        Befehl(e, f.Befehl);
        // The work line keeps trailing blanks for the next keystroke; the line does not.
        e.ArbeitszeileSichern();
        EXPECT_EQ(e.Zeilen(), f.Erwartet) << f.Name;
        EXPECT_EQ(e.CursorLesen(), f.Cursor) << f.Name;
        EXPECT_TRUE(u.Attrappe.Meldungen.empty()) << f.Name;
        ZustandPruefen(e, f.Name);
        // Every change goes back in one undo step.
        if (e.Zeilen() != f.Text) {
            // Rows that leave the lines as they were, such as a smart Tab that just moves the
            // cursor, skip this part: they have no text change to take back.
            EXPECT_TRUE(e.GeaendertLesen()) << f.Name;
            e.Rueckgaengig();
            EXPECT_EQ(e.Zeilen(), f.Text) << f.Name << " (Undo)";
            // The cursor must return to where the command started, not to where it ended: after
            // Backspace joins two lines, from {1, 3} to {2, 1}.
            EXPECT_EQ(e.CursorLesen(), f.Von) << f.Name << " (Undo)";
            ZustandPruefen(e, std::string(f.Name) + " (Undo)");
        }
    }
}

// Each line fits by itself, but 200 + 100 = 300 characters do not fit in one. The join must be
// refused whole: text kept, one message, no undo step.
TEST(Zeilenbefehle, ZuLangeVerbindungWirdAbgelehnt) {
    struct Verbindung {
        B Befehl;
        TEditorPos Von;
    };
    const Verbindung faelle[] = {{B::Rueckschritt, {2, 1}}, {B::ZeichenLoeschen, {1, 201}},
                                 {B::WortRechtsLoeschen, {1, 201}}};
    const Zeilen text{std::string(200, 'a'), std::string(100, 'b')};
    for (const Verbindung& f : faelle) {
        tUmgebung u;
        // The message is compared word for word, so the language is fixed before the command can
        // raise it. It is not set through the editor, so the loop puts the default back itself.
        SpracheSetzen(tLanguage::tLngGerman);
        auto& e = u.Editor();
        TextSetzen(e, text);
        e.CursorSetzen(f.Von);
        Befehl(e, f.Befehl);
        EXPECT_EQ(e.Zeilen(), text);
        ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
        EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "Zeile wäre zu lang.");
        EXPECT_EQ(e.UndoAnzahl(), 0);
        SpracheSetzen(tLanguage::tLngDefault);
    }
}

// A line of 254 characters is full, so the blanks Tab would insert at column 3 have no room. No x
// may be pushed off the end, and the refusal is a single beep.
TEST(Zeilenbefehle, TabInVolleZeilePiept) {
    tUmgebung u;
    auto& e = u.Editor();
    const std::string voll(254, 'x');
    TextSetzen(e, {voll});
    e.CursorSetzen({1, 3});
    Befehl(e, B::Tabulator);
    EXPECT_EQ(e.Zeilen(), Zeilen{voll});
    EXPECT_EQ(u.Attrappe.Pieptoene.size(), 1u);
}

TEST(Zeilenbefehle, BlockgrenzenFolgenDemText) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcdefgh", "ijkl"});
    // The end column is the first one outside the block: 5 to 7 covers columns 5 and 6, which hold
    // "ef".
    e.BlockanfangSetzen({1, 5});
    e.BlockendeSetzen({1, 7});
    // Enter in front of the block takes it to the new line.
    e.EditOptionsSetzen(EditOptionsVorgabe & ~eoAutoIndent);
    e.CursorSetzen({1, 3});
    Befehl(e, B::Zeilenumbruch);
    EXPECT_EQ(e.Zeilen(), (Zeilen{"ab", "cdefgh", "ijkl"}));
    tTextblock text;
    ASSERT_TRUE(e.BlockAlsText(text));
    // BlockAlsText ends its text with a NUL that counts in the length. It is added as a char,
    // since a literal "ef\0" would be cut at the NUL when turned into a std::string.
    EXPECT_EQ(text, std::string("ef") + '\0');
    // Backspace joining the lines again keeps the same text in the block.
    Befehl(e, B::Rueckschritt);
    ASSERT_TRUE(e.BlockAlsText(text));
    EXPECT_EQ(text, std::string("ef") + '\0');
    // Deleting characters left of the block moves it left.
    e.CursorSetzen({1, 1});
    Befehl(e, B::ZeichenLoeschen);
    ASSERT_TRUE(e.BlockAlsText(text));
    EXPECT_EQ(text, std::string("ef") + '\0');
    // Ctrl+Y on the block's line moves the block to the next line's start.
    Befehl(e, B::AktuelleZeileLoeschen);
    EXPECT_EQ(e.Zeilen(), (Zeilen{"ijkl"}));
    TEditorPos anfang;
    ASSERT_TRUE(e.BlockanfangLesen(anfang));
    EXPECT_EQ(anfang, (TEditorPos{1, 1}));
}

// Each command runs at two places, so that it has something to change if read-only fails to hold:
// at {2, 1} Backspace could join the lines, at {1, 5} Ctrl+Q Y could cut off " zwei".
TEST(Zeilenbefehle, NurLesenAendertNichts) {
    const B befehle[] = {B::Zeilenumbruch,         B::ZeilenumbruchEinfuegen, B::Tabulator,
                         B::Rueckschritt,          B::ZeichenLoeschen,        B::AktuelleZeileLoeschen,
                         B::BisZeilenendeLoeschen, B::WortRechtsLoeschen,     B::WortLinksLoeschen};
    for (B b : befehle) {
        tUmgebung u;
        auto& e = u.Editor();
        TextSetzen(e, {"eins zwei", "drei"});
        e.NurLesenSetzen(true);
        e.CursorSetzen({2, 1});
        Befehl(e, b);
        e.CursorSetzen({1, 5});
        Befehl(e, b);
        EXPECT_EQ(e.Zeilen(), (Zeilen{"eins zwei", "drei"})) << static_cast<int>(b);
        EXPECT_FALSE(e.GeaendertLesen());
    }
}

TEST(Zeilenbefehle, EnterAmUnterenRandScrollt) {
    tUmgebung u;
    auto& e = u.Editor(80, 3);
    TextSetzen(e, {"a", "b", "c", "d"});
    e.GeheZu({3, 2});
    ASSERT_EQ(e.Fensterzeile, 3);
    Befehl(e, B::Zeilenumbruch);
    EXPECT_EQ(test::LageLesen(e), (test::FensterLage{4, 3, 2}));
    ZustandPruefen(e, "Enter unten");
}

TEST(Zeilenbefehle, ErzwungeneLoeschlaenge) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcdefgh"});
    // A set Loeschlaenge overrides the word search: three characters go from column 2, "bcd",
    // where the word would reach to the end of the line.
    e.Loeschlaenge = 3;
    e.CursorSetzen({1, 2});
    Befehl(e, B::WortRechtsLoeschen);
    EXPECT_EQ(e.Zeilen(), Zeilen{"aefgh"});
}

}  // namespace
}  // namespace km
