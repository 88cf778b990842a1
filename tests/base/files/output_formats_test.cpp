/*
 * Compares the exact bytes of written files under different switches of the global Ausgabe: cell
 * formats, character sets, line ends and paragraph markers. The fixture's Schreiben opens a file,
 * applies the switches, writes the lines, closes, resets format and character set and reads the
 * file back. Tests that need a choice made before opening, or another write call, go through these
 * steps themselves.
 */
#include "base/files/output_formats.h"

#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "base/files/output_files.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class FormatTest : public test::FirmaTest {
  protected:
    // Writes the lines with the given set-up into a file and returns its bytes.
    template <typename F>
    std::string Schreiben(F einrichten, const std::vector<std::string>& zeilen) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_TRUE(rewritedat("F.TXT"));
        // Runs after opening, so a choice that has to stand before opening cannot be tested
        // through here.
        einrichten();
        for (const auto& z : zeilen) ZeileSchreiben(z);
        AusgabedateiSchliessen();
        AusgabeformatZuruecksetzen();
        AusgabeZeichensatzZuruecksetzen();
        return DateiLesen(Jahr / "F.TXT");
    }
};

TEST_F(FormatTest, TabDatei) {
    // The runs of three and two blanks become one tab each, the single blank stays, and the tilde
    // and the trailing blanks vanish.
    auto s = Schreiben([] { Ausgabe.TabDatei = true; }, {"Konto   4711  Miete", "a b~c   "});
    EXPECT_EQ(s, "Konto\t4711\tMiete\r\na bc\r\n");
}

// A row is followed by the line end of the line it came from.
TEST_F(FormatTest, HtmlTabelle) {
    auto s = Schreiben([] { Ausgabe.HtmlTabelle = true; }, {"Miete   1.234,56 S", "A&B  <x>"});
    EXPECT_EQ(
        s,
        "<TR>\r\n<TD align=\"left\">Miete</TD>\r\n<TD align=\"right\">1.234,56 S</TD>\r\n</TR>\r\n\r\n"
        "<TR>\r\n<TD align=\"left\">A&amp;B</TD>\r\n<TD align=\"left\">&lt;x&gt;</TD>\r\n</TR>\r\n\r\n");
    // With the HTML character set the cells are escaped once, not twice.
    s = Schreiben(
        [] {
            Ausgabe.HtmlTabelle = true;
            Ausgabe.AusgabeHTML = true;
        },
        {std::string("Größe  &"_cp)});
    EXPECT_EQ(
        s,
        "<TR>\r\n<TD align=\"left\">Gr&ouml;&szlig;e</TD>\r\n<TD align=\"left\">&amp;</TD>\r\n</TR>\r\n\r\n");
}

TEST_F(FormatTest, WordstarDatei) {
    // ä and ß are wrapped separately although they are neighbours: E4 becomes 1B E4 1C, then DF
    // becomes 1B DF 1C.
    auto s = Schreiben([] { Ausgabe.WordstarDatei = true; }, {std::string("Mäßig"_cp)});
    std::string erwartet = std::string("M\x1B") + "\xE4" + "\x1C\x1B" + "\xDF" + "\x1Cig\r\n";
    EXPECT_EQ(s, erwartet);
}

TEST_F(FormatTest, Zeichensaetze) {
    EXPECT_EQ(Schreiben([] { Ausgabe.AusgabeHTML = true; }, {std::string("Größe <5>"_cp)}),
              "Gr&ouml;&szlig;e &lt;5&gt;\r\n");
    EXPECT_EQ(Schreiben([] { Ausgabe.AusgabeUTF8 = true; }, {std::string("ä€"_cp)}),
              "\xC3\xA4\xE2\x82\xAC\r\n");
    // The DOS code page is chosen before opening.
    Ausgabe.AusgabeIBM = true;
    ASSERT_TRUE(rewritedat("D.TXT"));
    ZeileSchreiben(std::string("äöüß€"_cp));
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(Jahr / "D.TXT"), "\x84\x94\x81\xE1\xD5\r\n");
}

TEST_F(FormatTest, Zeilenenden) {
    EXPECT_EQ(Schreiben([] { Ausgabe.Zeilenendemodus = tZeilenende::ze_Unix; }, {"a", "b"}), "a\nb\n");
    EXPECT_EQ(Schreiben([] { Ausgabe.Zeilenendemodus = tZeilenende::ze_Mac; }, {"a"}), "a\r");
    Ausgabe.Zeilenendemodus = tZeilenende::ze_PC;
    // RozedarDatei ends the line with a bare LF although the PC mode was set just before.
    EXPECT_EQ(Schreiben([] { Ausgabe.RozedarDatei = true; }, {"<a/>"}), "<a/>\n");
    EXPECT_EQ(Schreiben([] { Ausgabe.OhneZeilenende = true; }, {"a", "b"}), "ab");
}

TEST_F(FormatTest, Absatzmarker) {
    auto s = Schreiben(
        [] {
            Ausgabe.AbsatzAnfang = "<p>";
            Ausgabe.AbsatzEnde = "</p>";
        },
        {"a", "b", "", "c"});
    // The empty line is not written itself but closes the paragraph; the next line with text, c,
    // opens a new one. Closing the file adds no end marker.
    EXPECT_EQ(s, "<p>a\r\nb\r\n</p>\r\n<p>c\r\n");
}

TEST_F(FormatTest, TextausgabeAusSchreibtNichts) {
    EXPECT_EQ(Schreiben([] { Ausgabe.Textausgabe = false; }, {"a"}), "");
    Ausgabe.Textausgabe = true;
}

TEST_F(FormatTest, ZeileAusUtf8) {
    ASSERT_TRUE(rewritedat("U.TXT"));
    // The literal is split because e is a hex digit and would otherwise be read as part of the
    // escape \x9F.
    ZeileAusUtf8Schreiben(
        "Gr\xC3\xBC\xC3\x9F"
        "e");
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(Jahr / "U.TXT"), std::string("Grüße"_cp) + "\r\n");
}

}  // namespace
}  // namespace km
