#include <gtest/gtest.h>

#include <string>

#include "converter/run/conversion_run.h"
#include "converter/run/run_state.h"
#include "converter/run/winhelp_topics.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter_fixture.h"
#include "rtf_reader.h"

namespace km {
namespace {

class KonverterFussnotenTest : public test::KonverterTest {
  protected:
    std::string Stil = "language = german\r\nsource format = soft\r\nautomatic heading enumeration = no\r\n"
                       "create contents = no\r\n";

    std::string Umwandeln(const std::string& text, const char* ziel, const char* endung) {
        erfolg = QuelleUmwandeln("f", Stil, text, ziel);
        return DateiLesen(Jahr / (std::string("f.") + endung));
    }
    static std::size_t Anzahl(const std::string& text, const std::string& teil) {
        std::size_t n = 0;
        for (std::size_t p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
        return n;
    }
    bool erfolg = false;
};

TEST_F(KonverterFussnotenTest, WinhelpPopupThemaVorDerNaechstenUeberschrift) {
    const std::string rtf =
        Umwandeln(".FU []\r\n.1\r\nEins\r\n\r\na[Die Notiz\r\n  geht weiter] b\r\n\r\n.1\r\nZwei\r\n\r\nText.\r\n", "winhelp4", "rtf");
    ASSERT_TRUE(erfolg) << Senke.AlsText();
    // The mark is a popup hot spot to topic fn1.
    EXPECT_NE(rtf.find("a{\\cf1\\ul **}{\\v fn1}"), std::string::npos) << rtf;
    const std::size_t thema = rtf.find("\\plain\\pard\\page\r\n{\\ThisIsTopic2}\r\n#{\\footnote fn1}\r\n");
    const std::size_t zwei = rtf.find("{\\ThisIsTopic3}\r\n#{\\footnote h2}\r\n${\\footnote Zwei}");
    ASSERT_NE(thema, std::string::npos) << rtf;
    ASSERT_NE(zwei, std::string::npos) << rtf;
    EXPECT_LT(thema, zwei);
    // The note's text stands in its own topic only, its two lines joined by one blank.
    EXPECT_EQ(Anzahl(rtf, "Die Notiz geht weiter"), 1u) << rtf;
    EXPECT_GT(rtf.find("Die Notiz"), thema);
    EXPECT_LT(rtf.find("Die Notiz"), zwei);
    EXPECT_NE(rtf.find("{\\ThisIsTopic1}\r\n#{\\footnote h1}\r\n${\\footnote Eins}"), std::string::npos) << rtf;
    std::string text;
    EXPECT_EQ(test::RtfLesen(ImJahr("f.rtf"), text), 0);
    EXPECT_NE(text.find("Die Notiz"), std::string::npos) << text;
}

TEST_F(KonverterFussnotenTest, BlaetterfolgeMitVierstelligenNummern) {
    std::string quelle = ".<>\r\n.FU []\r\n";
    for (int i = 1; i <= 7; ++i) quelle += ".1\r\nKapitel " + std::to_string(i) + "\r\n\r\nText.\r\n";
    quelle += "Mit [Notiz].\r\n";
    const std::string rtf = Umwandeln(quelle, "winhelp3", "rtf");
    ASSERT_TRUE(erfolg) << Senke.AlsText();
    EXPECT_NE(rtf.find("#{\\footnote h7}\r\n+{\\footnote NORM:0007}\r\n"), std::string::npos) << rtf;
    // The footnote topics come at the end, inside the document's group.
    EXPECT_NE(rtf.find("#{\\footnote fn1}\r\n+{\\footnote FOOT:0001}\r\n"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.substr(rtf.size() - 2), "}}");
    std::string text;
    EXPECT_EQ(test::RtfLesen(ImJahr("f.rtf"), text), 0);
}

TEST_F(KonverterFussnotenTest, IpfFussnotenAmEndeUndRtfTextInline) {
    const std::string ipf = Umwandeln(".FU []\r\n.1\r\nEins\r\n\r\na[Notiz]b\r\n", "ipf", "ipf");
    ASSERT_TRUE(erfolg) << Senke.AlsText();
    EXPECT_NE(ipf.find(":link refid=fn1 reftype=fn.*:elink."), std::string::npos) << ipf;
    EXPECT_NE(ipf.find(".br\r\n:fn id=fn1.:p.\r\nNotiz\r\n:efn.\r\n:euserdoc.\r\n"), std::string::npos) << ipf;
    EXPECT_EQ(Anzahl(ipf, "Notiz"), 1u) << ipf;

    const std::string rtf = Umwandeln(".FU []\r\n.1\r\nEins\r\n\r\na[Notiz] b\r\n", "rtftext", "rtf");
    ASSERT_TRUE(erfolg) << Senke.AlsText();
    EXPECT_NE(rtf.find("a{\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain Notiz}}b"), std::string::npos) << rtf;
    std::string text;
    EXPECT_EQ(test::RtfLesen(ImJahr("f.rtf"), text), 0);
}

TEST_F(KonverterFussnotenTest, FehlendeMarkierungenWerdenGemeldet) {
    Umwandeln(".FU []\r\n.1\r\nEins\r\n\r\nx]y [a[b] c\r\n", "ipf", "ipf");
    EXPECT_FALSE(erfolg);
    EXPECT_TRUE(Senke.Enthaelt("Footnote end marker missing")) << Senke.AlsText();
    EXPECT_TRUE(Senke.Enthaelt("Footnote begin marker missing")) << Senke.AlsText();
    // A toggle still on where a footnote begins is reported and stays on.
    Stil += "toggles = ?~*?????????\r\n";
    Umwandeln(".FU []\r\n.1\r\nEins\r\n\r\n*fett[Notiz] weiter*\r\n", "rtftext", "rtf");
    EXPECT_TRUE(Senke.Enthaelt("fett (bold) Umschalter (Toggle) vor Fu")) << Senke.AlsText();
    EXPECT_TRUE(Senke.Enthaelt("bold toggle on when using footnote"));
    EXPECT_FALSE(Senke.Enthaelt("Toggle missing"));
    // .FU with fewer than two characters switches footnotes off: the brackets are text.
    const std::string ipf = Umwandeln(".FU []\r\n.FU\r\n.1\r\nEins\r\n\r\na[b]\r\n", "ipf", "ipf");
    EXPECT_TRUE(erfolg) << Senke.AlsText();
    EXPECT_NE(ipf.find("a[b]"), std::string::npos) << ipf;
}

TEST_F(KonverterFussnotenTest, HtmlOhneRahmenSchreibtInDieNotizseite) {
    Ziele() = tZiele{};
    Ziele().Html = true;
    Lauf = tLaufstand{};
    FussnotenInitialisieren();
    Lauf.FussnotenAn = true;
    Lauf.FussnoteAuf = '[';
    Lauf.FussnoteZu = ']';
    IniDaten.Weich = true;
    IniDaten.Star4 = false;
    Quelle.Quellpuffer = "Erste Zeile\r\n  <zweite>\r\n\r\nneu] b\r\n";
    ScannerZuruecksetzen();
    tTextdatei notizen;
    Fussnoten.Zweitdatei = &notizen;
    KonverterDatei().Anlegen(ImJahr("seite.html"));
    EXPECT_TRUE(FussnotenzeichenVerarbeiten('['));
    EXPECT_EQ(KonverterDatei().Inhalt(), "<a href =\"notes.html#ft1\">[1]</a> ");
    // Characters are escaped for the page; an empty line is a break.
    EXPECT_EQ(notizen.Inhalt(), "<a name=\"ft1\">1) Erste Zeile &lt;zweite&gt; <br>\r\nneu</a><p>\r\n");
    EXPECT_TRUE(FussnotenzeichenVerarbeiten(' '));  // the blank after the note
    EXPECT_FALSE(FussnotenzeichenVerarbeiten('b'));

    // With frames the link goes to the page's footnote frame and shows the mark.
    Quelle.Quellpuffer = "Zwei]\r\n";
    ScannerZuruecksetzen();
    Scanner.Dateizaehler = 3;
    Fussnoten.Zweitrahmen = true;
    Fussnoten.Rahmenseite = "n003n.html";
    notizen.Anlegen(ImJahr("n003n.html"));
    KonverterDatei().Anlegen(ImJahr("seite.html"));
    EXPECT_TRUE(FussnotenzeichenVerarbeiten('['));
    EXPECT_EQ(KonverterDatei().Inhalt(), "<a href=\"n003n.html#ft2\" target=\"grFoot3\">**</a> ");
    EXPECT_EQ(notizen.Inhalt(), "<a name=\"ft2\">Zwei</a><p>\r\n");
    EXPECT_FALSE(Lauf.FussnotenOffen);  // the text was moved at once
    Fussnoten.Zweitdatei = nullptr;
}

}  // namespace
}  // namespace km
