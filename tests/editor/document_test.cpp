// The line list, the work line and the position helpers.
#include <gtest/gtest.h>

#include "fake_window.h"

namespace km {
namespace {

using test::TextSetzen;
using test::TTestEditor;
using Zeilen = std::vector<std::string>;

// A fresh document holds one empty line, never none, with null on both of its links. The block's
// start has a null line because nothing is marked yet.
TEST(Dokument, NeuesDokumentHatEineLeereZeileUndDieVorgaben) {
    test::tUmgebung u;
    auto& e = u.Editor();
    EXPECT_EQ(e.ZeilenanzahlLesen(), 1);
    EXPECT_EQ(e.Zeilen(), Zeilen{""});
    EXPECT_EQ(e.ErsteZeileLesen(), e.LetzteZeileLesen());
    EXPECT_EQ(e.ErsteZeileLesen()->Vorgaenger, nullptr);
    EXPECT_EQ(e.ErsteZeileLesen()->Nachfolger, nullptr);
    EXPECT_TRUE(e.UnbenanntLesen());
    EXPECT_FALSE(e.GeaendertLesen());
    EXPECT_FALSE(e.NurLesenLesen());
    EXPECT_EQ(e.EditOptionsLesen(), 1117u);
    EXPECT_EQ(e.DateinameLesen(), "");
    EXPECT_TRUE(e.DateiAnsiLesen());
    EXPECT_FALSE(e.DateiUtf8Lesen());
    EXPECT_TRUE(e.AnzeigeAnsiLesen());
    EXPECT_TRUE(e.ArbeitszeileGeladenLesen());
    EXPECT_TRUE(e.BlockAnzeigeLesen());
    EXPECT_EQ(e.AuswahlmodusLesen(), smNonInclusiveBlock);
    EXPECT_EQ(e.UndogrenzeLesen(), 128);
    EXPECT_EQ(e.UndoAnzahl(), 0);
    EXPECT_EQ(e.RedoAnzahl(), 0);
    EXPECT_EQ(e.TabSizeLesen(), 8);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 1}));
    EXPECT_EQ(e.Cursorzeile, e.ErsteZeileLesen());
    EXPECT_TRUE(e.Einfuegemodus);
    EXPECT_EQ(e.BlockgrenzenLesen().Anfang.Zeile, nullptr);
}

TEST(Dokument, ZeilenNachNummerVonBeidenEnden) {
    test::tUmgebung u;
    // The lengths are odd and even, so a lookup that counts from the nearer end is tried on both
    // sides of the middle and at both borders.
    for (int anzahl : {1, 2, 3, 7, 10}) {
        auto& e = u.Editor();
        Zeilen text;
        for (int i = 1; i <= anzahl; ++i) text.push_back("Zeile " + std::to_string(i));
        TextSetzen(e, text);
        ASSERT_EQ(e.Zeilen(), text);
        // This walks the predecessor links from the last line, so both directions of the chain
        // must agree before the lookups below mean anything.
        ASSERT_EQ(e.ZeilenRueckwaerts(), text);
        EXPECT_EQ(e.ZeileNachNummer(0), nullptr);
        EXPECT_EQ(e.ZeileNachNummer(-1), nullptr);
        EXPECT_EQ(e.ZeileNachNummer(anzahl + 1), nullptr);
        for (int n = 1; n <= anzahl; ++n) {
            PLine p = e.ZeileNachNummer(n);
            ASSERT_NE(p, nullptr) << anzahl << " " << n;
            EXPECT_EQ(e.ZeilentextLesen(n), text[static_cast<std::size_t>(n - 1)]);
            EXPECT_EQ(e.ZeilennummerErmitteln(p), n);
        }
        // Past the end the text is an empty string, although ZeileNachNummer gives null there. An
        // empty result therefore does not show that a line exists.
        EXPECT_EQ(e.ZeilentextLesen(anzahl + 1), "");
    }
}

TEST(Dokument, ZeilenabstandUndFremdeZeilen) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a", "b", "c", "d"});
    PLine a = e.ZeileNachNummer(1);
    PLine c = e.ZeileNachNummer(3);
    // The distance counts both end lines: a to a is 1, a to c covers three lines, and c to a is
    // the same with a minus sign. That leaves 0 free to mean that the line is not in this
    // document.
    EXPECT_EQ(e.Zeilenabstand(a, a), 1);
    EXPECT_EQ(e.Zeilenabstand(a, c), 3);
    EXPECT_EQ(e.Zeilenabstand(c, a), -3);
    TLine fremd;
    EXPECT_EQ(e.Zeilenabstand(a, &fremd), 0);
    EXPECT_EQ(e.ZeilennummerErmitteln(&fremd), 0);
    EXPECT_EQ(e.ZeilennummerErmitteln(nullptr), 0);
    EXPECT_FALSE(e.ZeilentextZeiger(nullptr).has_value());
    EXPECT_EQ(e.Zeilenlaenge(nullptr), 0);
}

TEST(Dokument, ZeileAnlegenUndEntfernen) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a", "b"});
    // With null the new line goes in front of the first one.
    PLine vorne = e.ZeileAnlegen(nullptr);
    e.ZeilentextSpeichern(vorne, "null");
    EXPECT_EQ(e.Zeilen(), (Zeilen{"null", "a", "b"}));
    EXPECT_EQ(e.ZeilenRueckwaerts(), (Zeilen{"null", "a", "b"}));
    EXPECT_TRUE(e.GeaendertLesen());
    // The result is the line before the removed one: taking out "a" returns vorne, and taking out
    // vorne, the first line, returns null. Null also comes back when nothing was removed, so it
    // does not tell the two cases apart.
    EXPECT_EQ(e.ZeileEntfernen(e.ZeileNachNummer(2)), vorne);
    EXPECT_EQ(e.ZeileEntfernen(vorne), nullptr);
    EXPECT_EQ(e.Zeilen(), Zeilen{"b"});
    // The only line stays.
    EXPECT_EQ(e.ZeileEntfernen(e.ErsteZeileLesen()), nullptr);
    EXPECT_EQ(e.ZeilenanzahlLesen(), 1);
    EXPECT_EQ(e.ZeileEntfernen(nullptr), nullptr);
}

TEST(Dokument, ArbeitszeileLadenUndSpeichernEntferntEndblanks) {
    test::tUmgebung u;
    auto& e = u.Editor();
    // A new document starts with its work line loaded, so it is put away before the text is
    // written to the line itself.
    e.ArbeitszeileSichern();
    e.ZeilentextSpeichern(e.ErsteZeileLesen(), "abc   ");
    EXPECT_EQ(e.ZeilentextLesen(1), "abc   ");
    e.ArbeitszeileLaden();
    // While the work line is loaded, the line's own Text has no value and ZeilentextLesen answers
    // from the work line. Code that reads Text directly must allow for this.
    EXPECT_FALSE(e.ErsteZeileLesen()->Text.has_value());
    EXPECT_EQ(e.ZeilentextLesen(1), "abc   ");
    e.ArbeitszeileSpeichern();
    // Blanks at the end survive loading and are dropped only on saving.
    EXPECT_EQ(e.ZeilentextLesen(1), "abc");
    EXPECT_FALSE(e.ArbeitszeileGeladenLesen());
}

TEST(Dokument, ArbeitszeileAnDerGrenzeVon255Spalten) {
    test::tUmgebung u;
    auto& e = u.Editor();
    // Insert into a full line: false, and the line stays 255 characters long.
    EXPECT_TRUE(e.ArbeitszeileEinfuegen(1, std::string(255, 'x')));
    EXPECT_FALSE(e.ArbeitszeileEinfuegen(10, "ab"));
    e.ArbeitszeileSichern();
    EXPECT_EQ(e.ZeilentextLesen(1).size(), 255u);
    // Index 8 is column 9, so "ab" did go in at column 10 and two x fell off the end. False means
    // that text was cut, not that the call did nothing.
    EXPECT_EQ(e.ZeilentextLesen(1).substr(8, 3), "xab");

    // Overwriting at column 250 with ten characters keeps six.
    auto& f = u.Editor();
    EXPECT_FALSE(f.ArbeitszeileUeberschreiben(250, "0123456789"));
    f.ArbeitszeileSichern();
    // The line was empty, so columns 1 to 249 are filled with blanks; the digits take columns 250
    // to 255.
    EXPECT_EQ(f.ZeilentextLesen(1), std::string(249, ' ') + "012345");

    auto& g = u.Editor();
    // The steps give "abcdef", "abXYef", no change for the empty text, "abXYef  z" after the
    // insertion, and "aXYef  z" once column 2 is deleted.
    EXPECT_TRUE(g.ArbeitszeileUeberschreiben(1, "abcdef"));
    EXPECT_TRUE(g.ArbeitszeileUeberschreiben(3, "XY"));
    EXPECT_TRUE(g.ArbeitszeileUeberschreiben(5, ""));
    EXPECT_TRUE(g.ArbeitszeileEinfuegen(9, "z"));  // pads to column 8
    EXPECT_TRUE(g.ArbeitszeileLoeschen(2, 1));
    EXPECT_TRUE(g.ArbeitszeileLoeschen(40, 3));  // beyond the end: nothing
    g.ArbeitszeileSichern();
    EXPECT_EQ(g.ZeilentextLesen(1), "aXYef  z");
    EXPECT_TRUE(g.GeaendertLesen());
    // Column 256 lies outside the line, so not one character can be kept.
    EXPECT_FALSE(g.ArbeitszeileUeberschreiben(256, "a"));
}

TEST(Dokument, TeilstueckIstImmerVollLang) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcdef"});
    PLine p = e.ErsteZeileLesen();
    EXPECT_EQ(e.TeilstueckHolen(p, 2, 3), "bcd");
    // Only "ef" is left from column 5, and two blanks make up the four characters asked for.
    EXPECT_EQ(e.TeilstueckHolen(p, 5, 4), "ef  ");
    // A length of -1 means up to column 255: from column 4 that is 255 - 4 + 1 = 252 characters,
    // here "def" and 249 blanks.
    EXPECT_EQ(e.TeilstueckHolen(p, 4, -1), "def" + std::string(252 - 3 + 1 - 1, ' '));
    EXPECT_EQ(e.TeilstueckHolen(p, 4, -1).size(), 252u);
    // A null line or a start beyond column 255 gives an empty string, without any padding.
    EXPECT_EQ(e.TeilstueckHolen(nullptr, 1, 3), "");
    EXPECT_EQ(e.TeilstueckHolen(p, 300, 3), "");
}

TEST(Dokument, Wortzeichen) {
    test::tUmgebung u;
    auto& e = u.Editor();
    for (char c : std::string("aZ09") + "\xE4\xDF\xC4") EXPECT_TRUE(e.IstWortzeichen(c)) << int(c);
    // In the Windows code page 0xD7 and 0xF7 are the multiplication and division signs. They lie
    // among the accented letters, so a plain range check would wrongly take them.
    for (char c : std::string(".,-_ ") + "\xD7\xF7") EXPECT_FALSE(e.IstWortzeichen(c)) << int(c);
    // With this option punctuation belongs to the word too, while the blank still separates.
    e.EditOptionsSetzen(e.EditOptionsLesen() | eoJumpWordSpace);
    EXPECT_TRUE(e.IstWortzeichen('.'));
    EXPECT_TRUE(e.IstWortzeichen('-'));
    EXPECT_FALSE(e.IstWortzeichen(' '));
    // DOS code page: 0x84 is a small a umlaut, 0xE1 the sharp s; 0xDF is no letter there.
    e.EditOptionsSetzen(1117);
    e.AnzeigeAnsiSetzen(false);
    EXPECT_TRUE(e.IstWortzeichen('\x84'));
    EXPECT_TRUE(e.IstWortzeichen('\xE1'));
    EXPECT_FALSE(e.IstWortzeichen('\xDF'));
}

TEST(Dokument, TabulatorZielspalte) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abc   def  gh", "", "  x"});
    PLine leer = e.ZeileNachNummer(2);
    // Reference is the first non-empty line upwards: "abc   def  gh".
    EXPECT_EQ(e.TabulatorZielspalte(leer, 1), 1);  // starts with a letter, column 1
    // The words of the reference start at columns 1, 7 and 12.
    EXPECT_EQ(e.TabulatorZielspalte(leer, 2), 7);  // next word start
    EXPECT_EQ(e.TabulatorZielspalte(leer, 8), 12);
    EXPECT_EQ(e.TabulatorZielspalte(leer, 14), 17);  // beyond the reference: tab stops 1, 9, 17
    EXPECT_EQ(e.TabulatorZielspalte(leer, 20), 25);
    // This line is not empty, so it is its own reference and the lines above do not matter.
    EXPECT_EQ(e.TabulatorZielspalte(e.ZeileNachNummer(3), 1), 3);  // reference "  x"
    // The next tab stop would be 257; the result is held at the last column, 255.
    EXPECT_EQ(e.TabulatorZielspalte(leer, 254), 255);
    auto& f = u.Editor();
    EXPECT_EQ(f.TabulatorZielspalte(f.ErsteZeileLesen(), 1), 1);  // reference "!"
    EXPECT_EQ(f.TabulatorZielspalte(f.ErsteZeileLesen(), 3), 9);
}

TEST(Dokument, PositionVor) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a", "b"});
    PLine a = e.ZeileNachNummer(1);
    PLine b = e.ZeileNachNummer(2);
    EXPECT_TRUE(e.PositionVor({a, 3}, {a, 4}));
    EXPECT_FALSE(e.PositionVor({a, 4}, {a, 4}));
    // The order of the lines decides first, and columns count only within one line. Column 200 is
    // valid here although the text is one character long.
    EXPECT_TRUE(e.PositionVor({a, 200}, {b, 1}));
    EXPECT_FALSE(e.PositionVor({b, 1}, {a, 200}));
    EXPECT_TRUE(PositionenGleich({a, 2}, {a, 2}));
}

TEST(Dokument, HorizontalVerschiebung) {
    test::tUmgebung u;
    auto& e = u.Editor();
    e.LinkeSpalte = 1;
    EXPECT_FALSE(e.HorizontalVerschiebungPruefen());
    e.Spalte = 90;
    e.Fensterspalte = 80;
    EXPECT_TRUE(e.HorizontalVerschiebungPruefen());
    // 90 - 80 + 1 = 11 puts column 90 in the 80th column of the window. The second call finds
    // nothing left to shift and returns false.
    EXPECT_EQ(e.LinkeSpalte, 11);
    EXPECT_FALSE(e.HorizontalVerschiebungPruefen());
}

}  // namespace
}  // namespace km
