/*
 * Checks the links the converter sets by itself: keywords, index phrases, web and mail addresses.
 * Most tests write a source text and a settings file, run a whole conversion and search the output
 * for the exact markup. The last test calls the escaping functions and the URL helpers directly,
 * without a conversion. Line ends are part of the expected strings, because a link may span a soft
 * line break and index entries stand on lines of their own.
 */
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "converter/run/auto_links.h"
#include "converter/run/conversion_run.h"
#include "converter/run/link_collection.h"
#include "converter/settings/converter_settings.h"
#include "converter_fixture.h"
#include "rtf_reader.h"

namespace km {
namespace {

class KonverterAutolinkTest : public test::KonverterTest {
  protected:
    std::string Ausgabe;
    // Writes a.ini and a.txt, converts them and keeps the output in Ausgabe, where Hat searches
    // it. The first letter of the target picks the extension: "ipf" reads a.ipf, while "rtftext"
    // reads a.rtf.
    std::string Umwandeln(const std::string& text, const char* ziel, const std::string& zusatz = "") {
        // Heading numbers and the links to other chapters are turned off, so they cannot get
        // between the pieces of text the tests look for. Extra settings go at the end.
        DateiSchreiben("a.ini", "language = german\r\nsource format = soft\r\nautomatic heading enumeration = no\r\n"
                                "text for link to subchapters = NO\r\ntext for link to next chapter = NO\r\n" + zusatz);
        DateiSchreiben("a.txt", text);
        Konvertieren(ImJahr("a.txt"), ImJahr("a.ini"), ziel);
        Ausgabe = DateiLesen(Jahr / (std::string("a.") + (ziel[0] == 'i' ? "ipf" : "rtf")));
        return Ausgabe;
    }
    bool Hat(const std::string& t) const { return Ausgabe.find(t) != std::string::npos; }
};

TEST_F(KonverterAutolinkTest, WoerterAdressenUndPhrasenIpf) {
    // The .SW word and the .IN phrase belong to the first page, so their links on the second page
    // point to res=1.
    Umwandeln(".1\r\nStart\r\n.SW Haus\r\n.IN rote Beete\r\nText.\r\n\r\n.1\r\nZweites\r\n\r\nEin Haus, ein http://x.example/a, "
              "und mailto:ich@x.example und mailto: du.\r\nDie rote\r\nBeete und rote\r\n\r\nBeete. Noch ein Haus.\r\n"
              "Ein http://x.example/it's\r\n",
              "ipf");
    // .IN also creates an index entry, in addition to making the phrase a link target.
    EXPECT_TRUE(Hat(":i1.rote Beete\r\n")) << Ausgabe;
    // A web address ends before the comma; mailto links only when the address follows at once.
    EXPECT_TRUE(Hat("Ein :link reftype=hd res=1.Haus:elink., ein :link reftype=launch object='/usr/lib/firefox/firefox' "
                    "data='http://x.example/a'.http&colon.//x&per.example/a:elink., und :link reftype=launch "
                    "object='/usr/lib/firefox/firefox' data='mailto:ich@x.example'.mailto&colon.ich@x&per.example:elink. \r\n"
                    "und mailto&colon. du&per."))
        << Ausgabe;
    // A phrase over a soft line end is one link, over an empty line none; a word links once per page.
    EXPECT_TRUE(Hat("Die :link reftype=hd res=1.rote\r\nBeete:elink. und rote\r\n:p.\r\nBeete&per. Noch ein Haus&per."));
    // An apostrophe in a target never ends the IPF attribute.
    EXPECT_TRUE(Hat("data='http://x.example/it&apos.s'."));
}

TEST_F(KonverterAutolinkTest, IndexmarkenUndEigeneUeberschrift) {
    // The index character marks one word, or a phrase when colons enclose it. The literal is split
    // after A7 because the "D" of "Dach" is a hex digit and would be read into the escape.
    Umwandeln(".DP #\r\n.1\r\nHaus\r\n\r\nDas Haus hier, ein \xA7" "Dach und \xA7:gelbe Rueben: da.\r\n.1\r\nAnders\r\n\r\nIm Haus.\r\n", "ipf",
              "index char = \xA7\r\n");
    // "Haus" stays plain here because this is the page with that heading; on the second page the
    // same word becomes a link.
    EXPECT_TRUE(Hat("Das Haus hier, ein Dach:i1 id=i2.Dach\r\n und gelbe Rueben:i1.gelbe Rueben\r\n da&per.")) << Ausgabe;
    EXPECT_TRUE(Hat("Im :link reftype=hd res=1.Haus:elink.&per.")) << Ausgabe;
    EXPECT_FALSE(Hat("\xA7"));
}

TEST_F(KonverterAutolinkTest, UeberschriftImIndex) {
    // '#' twice in .DP: the level's titles are keywords and index entries.
    Umwandeln(".DP 1##\r\n.1\r\nHaus\r\n\r\nText.\r\n", "ipf");
    // The index entry must follow the heading line directly.
    EXPECT_TRUE(Hat(":h1 res=1.Haus\r\n:i1 id=i1.Haus\r\n")) << Ausgabe;
}

TEST_F(KonverterAutolinkTest, RtfTextVerlinktNurAdressen) {
    Umwandeln(".1\r\nStart\r\n.SW Haus\r\nText.\r\n\r\n.1\r\nZweites\r\n\r\nEin Haus und http://x.example/{a}.\r\n", "rtftext");
    // Internal words stay plain; an address in the text is a group of its own, braces escaped.
    EXPECT_TRUE(Hat("Ein Haus und {http://x.example/\\'7ba\\'7d.}")) << Ausgabe;
    EXPECT_TRUE(test::RtfGruppenGeschlossen(Ausgabe));
    std::string text;
    // Reads the file back as RTF; a result other than 0 ends the test, since text would then be of
    // no use.
    ASSERT_EQ(test::RtfLesen(ImJahr("a.rtf"), text), 0);
    EXPECT_NE(text.find("http://x.example/"), std::string::npos) << text;
}

TEST_F(KonverterAutolinkTest, ZieleWerdenMaskiert) {
    struct tFall {
        const char* roh;
        const char* html;
        const char* ipf;
        const char* winhelp;
    };
    // A row holds one raw text and its form for HTML, IPF and WinHelp. The quote is escaped for
    // HTML and WinHelp but not for IPF, the apostrophe for IPF alone, and the backslash and braces
    // for WinHelp alone.
    for (const tFall& f : {tFall{"a\"b", "a&quot;b", "a\"b", "a\\\\\"b"}, {"<x>&", "&lt;x&gt;&amp;", "<x>&amp.", "<x>&"},
                           {"it's", "it's", "it&apos.s", "it's"}, {"c:\\p{1}", "c:\\p{1}", "c:\\p{1}", "c:\\\\p\\{1\\}"}}) {
        EXPECT_EQ(HtmlAttributText(f.roh), f.html) << f.roh;
        EXPECT_EQ(IpfAttributText(f.roh), f.ipf) << f.roh;
        EXPECT_EQ(WinhelpMakroText(f.roh), f.winhelp) << f.roh;
    }
    EXPECT_EQ(DateiUrlBilden("file:///c/x.htm"), "file:///c/x.htm");
    EXPECT_EQ(DateiUrlBilden("hilfe/x.htm"), "file:///hilfe/x.htm");
    EXPECT_EQ(DateiUrlBilden("http://a"), "http://a");
    // Ziele() gives access to shared state, so it is reset before the flags are set one by one.
    // RTF stays on throughout: with Winhelp3 URL links are impossible, with Winhelp4 they work.
    Ziele() = tZiele{};
    Ziele().Rtf = Ziele().Winhelp3 = true;
    EXPECT_FALSE(UrlVerweiseMoeglich());
    Ziele().Winhelp3 = false;
    Ziele().Winhelp4 = true;
    EXPECT_TRUE(UrlVerweiseMoeglich());
}

}  // namespace
}  // namespace km
