/*
 * Checks the conversion of text with dot lines and format codes into HTML and RTF, from single
 * characters up to files chosen by a mask. HTML text is tested through files: the fixture writes a
 * source, converts it and strips the frame, while RTF text mostly comes straight from RtfErzeugen
 * as a string. The format codes live in the global HtmlRtf, so a test sets them before it
 * converts. Both targets read the same source but treat headings, bold codes and special
 * characters differently.
 */
#include "base/files/html_rtf.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/text/cp1252_literal.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class HtmlRtfTest : public test::FirmaTest {
  protected:
    // Uses EXPECT rather than ASSERT because a fatal assertion needs a function that returns void.
    std::string Html(const std::string& text) {
        DateiSchreiben("Q.TXT", text);
        EXPECT_TRUE(DateiKonvertieren(ImJahr("Q.TXT"), ImJahr("Z.htm")));
        std::string s = DateiLesen(Jahr / "Z.htm");
        EXPECT_EQ(s.rfind("<HTML>\r\n", 0), 0u);
        EXPECT_GE(s.size(), 17u);
        // The frame takes 8 characters in front and 9 behind, 17 in all. With a shorter file the
        // unsigned subtraction would wrap round.
        return s.substr(8, s.size() - 17);  // without "<HTML>\r\n" and "</HTML>\r\n"
    }
};

TEST_F(HtmlRtfTest, Entitaeten) {
    EXPECT_EQ(HtmlEntitaetenErsetzen('&'), "&amp;");
    EXPECT_EQ(HtmlEntitaetenErsetzen(std::string("Æ"_cp)[0]), "&AElig;");
    EXPECT_EQ(HtmlEntitaetenErsetzen(std::string("ß"_cp)[0]), "&szlig;");
    // An empty result means that the character has no entity here and is to be kept as it is.
    EXPECT_EQ(HtmlEntitaetenErsetzen('a'), "");
    EXPECT_EQ(HtmlEntitaetenErsetzen(std::string("€"_cp)[0]), "");
}

TEST_F(HtmlRtfTest, UeberschriftenWerdenNummeriert) {
    EXPECT_EQ(Html(".1\r\nKapitel\r\n"), "<h1>1. Kapitel</h1><br>\r\n");
    // A deeper heading counts on under its parent: .1 .2 .2 .1 gives 1., 1.1., 1.2. and 2. The
    // count begins again with each conversion.
    EXPECT_EQ(Html(".1\r\nA\r\n.2\r\nB\r\n.2\r\nC\r\n.1\r\nD\r\n"),
              "<h1>1. A</h1><br>\r\n<h2>1.1. B</h2><br>\r\n<h2>1.2. C</h2><br>\r\n<h1>2. D</h1><br>\r\n");
    // Text behind the level number is ignored. With no first-level heading before it, the upper
    // number stays 0.
    EXPECT_EQ(Html(".2 egal was\r\nX\r\n"), "<h2>0.1. X</h2><br>\r\n");
    EXPECT_EQ(Html(".kommentar\r\nY\r\n"), "Y<br>\r\n");
}

TEST_F(HtmlRtfTest, RohesHtmlUndZeichen) {
    // Two dots pass the rest of the line on unescaped and without <br>.
    EXPECT_EQ(Html("..<b>fett</b>\r\n"), "<b>fett</b>\r\n");
    EXPECT_EQ(Html(std::string("Größe & Co. <x>\r\n"_cp)), "Gr&ouml;&szlig;e &amp; Co. &lt;x&gt;<br>\r\n");
}

TEST_F(HtmlRtfTest, Formatcodes) {
    HtmlRtf.Formatcodes[Formatcode::Fettdruck] = "*";
    HtmlRtf.Formatcodes[Formatcode::Kursiv] = "/_";
    EXPECT_EQ(Html("ein *Wort* hier\r\n"), "ein <b>Wort</b> hier<br>\r\n");
    EXPECT_EQ(Html("/_schief\r\n"), "/<i>schief</i><br>\r\n");  // closed at the line end
    HtmlRtf.Formatcodes[Formatcode::Fettdruck] = "abc";         // three characters never match
    EXPECT_EQ(Html("abc\r\n"), "abc<br>\r\n");

    // RTF does not use the bold code from the table: * stays as text, and \x02 switches bold on
    // and off instead.
    HtmlRtf.Formatcodes[Formatcode::Fettdruck] = "*";
    HtmlRtf.Formatcodes[Formatcode::Unterstreichen] = "_";
    // The literal is split because \x02c in one piece would be read as a single escape, 0x2C, a
    // comma.
    EXPECT_EQ(RtfErzeugen("*a* _b_ \x02"
                          "c\x02\r\n.dot\r\nx"),
              "{\\rtf1\\ansi\\pard\\plain *a* \\ul b\\ul0  \\b c\\b0 \\par\\pard x}");
}

// A source with LF or CR line ends (a script output written with Unix or Mac line
// ends) converts as the same text with CR LF: its lines end paragraphs and headings,
// and a dot line ends at its own line end.
TEST_F(HtmlRtfTest, JedesZeilenendeBeendetDieZeile) {
    HtmlRtf.Formatcodes[Formatcode::Fettdruck] = "*";
    const std::string html = "<h1>1. Titel</h1><br>\r\nein <b>Wort</b><br>\r\nx<br>\r\n";
    // RTF writes the heading without a number, and the asterisk stays because only HTML takes it
    // as bold here.
    const std::string rtf = "{\\rtf1\\ansi\\pard\\plain Titel\\par\\pard ein *Wort\\par\\pard x\\par\\pard }";
    for (std::string ende : {"\r\n", "\n", "\r"}) {
        const std::string text =
            ".1" + ende + "Titel" + ende + "ein *Wort" + ende + ".weg" + ende + "x" + ende;
        EXPECT_EQ(Html(text), html) << (ende == "\n" ? "LF" : ende == "\r" ? "CR" : "CRLF");
        EXPECT_EQ(RtfErzeugen(text), rtf) << (ende == "\n" ? "LF" : ende == "\r" ? "CR" : "CRLF");
    }
    // A last line without line end leaves no heading and no format open.
    EXPECT_EQ(Html(".2\r\n*Ende"), "<h2>0.1. <b>Ende</b></h2>");
}

// Every formatting code gives a valid element, or none.
TEST_F(HtmlRtfTest, FormatcodesGebenGueltigeElemente) {
    // The order is that of the table's indices. The last two codes have no HTML element and just
    // disappear, so "|g|}h}" gives "gh"; in RTF they become \qc and \qr.
    const char* codes[8] = {"_", "^", "*", "+", "/", "=", "|", "}"};
    for (int k = 0; k < 8; ++k) HtmlRtf.Formatcodes[static_cast<std::size_t>(k)] = codes[k];
    EXPECT_EQ(Html("_a_^b^*c*+d+/e/=f=|g|}h}\r\n"),
              "<sub>a</sub><sup>b</sup><b>c</b><u>d</u><i>e</i><tt>f</tt>gh<br>\r\n");
    EXPECT_EQ(RtfErzeugen("|a}\r\n"), "{\\rtf1\\ansi\\pard\\plain \\qc a\\qr \\par\\pard }");
}

TEST_F(HtmlRtfTest, RtfKopiertTextUndMaskiertSeineSyntax) {
    EXPECT_EQ(RtfErzeugen(std::string("Größe & Co.\r\n"_cp)),
              std::string("{\\rtf1\\ansi\\pard\\plain Größe & Co.\\par\\pard }"_cp));
    // Backslash and braces are RTF syntax, so each gets a backslash in front. The last brace
    // closes the document and is not from the text.
    EXPECT_EQ(RtfErzeugen("a\\b{c}"), "{\\rtf1\\ansi\\pard\\plain a\\\\b\\{c\\}}");
}

TEST_F(HtmlRtfTest, ZielformatNachEndung) {
    DateiSchreiben("meier.txt", "x\r\n");
    EXPECT_TRUE(DateienKonvertieren(ImJahr("meier.txt"), ImJahr("meier.htm")));
    EXPECT_EQ(DateiLesen(Jahr / "meier.htm").rfind("<HTML>", 0), 0u);
    EXPECT_TRUE(DateienKonvertieren(ImJahr("meier.txt"), ImJahr("meier.rtf")));
    EXPECT_EQ(DateiLesen(Jahr / "meier.rtf").rfind("{\\rtf1", 0), 0u);
    // A .doc target gets RTF content too.
    EXPECT_TRUE(DateienKonvertieren(ImJahr("meier.txt"), ImJahr("meier.doc")));
    EXPECT_EQ(DateiLesen(Jahr / "meier.doc").rfind("{\\rtf1", 0), 0u);
    EXPECT_TRUE(Schirm.Enthaelt("Konvertiere meier.txt nach meier.htm"));
}

TEST_F(HtmlRtfTest, MaskeKonvertiertJedeDatei) {
    DateiSchreiben("a.txt", "a\r\n");
    DateiSchreiben("b.txt", "b\r\n");
    DateiSchreiben("c.dat", "c\r\n");
    fs::create_directories(Jahr / "html");
    // The asterisk in the target stands for the name of each source found, so a.txt becomes
    // html/a.htm. The directory was created before, since a missing one makes the conversion fail.
    EXPECT_TRUE(DateienKonvertieren(ImJahr("*.txt"), ImJahr("html/*.htm")));
    EXPECT_TRUE(fs::exists(Jahr / "html" / "a.htm"));
    EXPECT_TRUE(fs::exists(Jahr / "html" / "b.htm"));
    EXPECT_FALSE(fs::exists(Jahr / "html" / "c.htm"));

    // Cleared so that the count below covers this call alone: a mask without a match gives one
    // hint and still succeeds.
    Schirm.Zeilen.clear();
    EXPECT_TRUE(DateienKonvertieren(ImJahr("*.xyz"), ImJahr("*.htm")));
    EXPECT_TRUE(Schirm.Enthaelt("Hinweis: Keine Dateien "));
    EXPECT_EQ(Schirm.Zeilen.size(), 1u);
    EXPECT_FALSE(DateienKonvertieren(ImJahr("*.txt"), ImJahr("html/*")));  // no extension
}

TEST_F(HtmlRtfTest, Fehler) {
    DateiSchreiben("leer.txt", "");
    // An empty source is refused just like a missing one.
    EXPECT_FALSE(DateiKonvertieren(ImJahr("leer.txt"), ImJahr("x.htm")));
    EXPECT_FALSE(DateiKonvertieren(ImJahr("fehlt.txt"), ImJahr("x.htm")));
    DateiSchreiben("voll.txt", "x\r\n");
    EXPECT_FALSE(DateiKonvertieren(ImJahr("voll.txt"), ImJahr("nichtda/x.rtf")));
    EXPECT_TRUE(Schirm.Enthaelt("kann nicht zum Schreiben ge"));
}

}  // namespace
}  // namespace km
