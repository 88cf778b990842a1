#include <gtest/gtest.h>

#include <filesystem>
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
#include "html_check.h"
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

    // Every local link of every page of an HTML output folder leads to a written file and anchor.
    void OrdnerPruefen(const std::filesystem::path& ordner) {
        ASSERT_TRUE(std::filesystem::is_directory(ordner)) << ordner;
        for (const auto& e : std::filesystem::directory_iterator(ordner)) {
            const std::string endung = e.path().extension().string();
            if (endung != ".html" && endung != ".hhc" && endung != ".hhk") continue;
            for (const std::string& ziel : test::FehlendeVerweisziele(DateiLesen(e.path()), ordner))
                ADD_FAILURE() << e.path().filename() << " verweist auf " << ziel;
        }
    }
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
    Fussnoten.Notizseite = &notizen;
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
    Fussnoten.Rahmen = &notizen;
    Fussnoten.Rahmenseite = "n003n.html";
    notizen.Anlegen(ImJahr("n003n.html"));
    KonverterDatei().Anlegen(ImJahr("seite.html"));
    EXPECT_TRUE(FussnotenzeichenVerarbeiten('['));
    EXPECT_EQ(KonverterDatei().Inhalt(), "<a href=\"n003n.html#ft2\" target=\"grFoot3\">**</a> ");
    EXPECT_EQ(notizen.Inhalt(), "<a name=\"ft2\">Zwei</a><p>\r\n");
    EXPECT_FALSE(Lauf.FussnotenOffen);  // the text was moved at once
    Fussnoten.Notizseite = Fussnoten.Rahmen = nullptr;
}

// A note of running text reaches every target: the note's own text in the file that
// the target keeps its notes in, and the link or mark to it in the text.
TEST_F(KonverterFussnotenTest, JedesZielTraegtDieNotiz) {
    const std::string quelle = ".FU {}\r\n.1\r\nEins\r\n\r\nText{Notiz eins} hier.\r\n.1\r\nZwei\r\n\r\nOhne.\r\n";
    struct Fall {
        const char* ziel;
        const char* einstellung;  // added to the settings
        const char* datei;        // where the note stands, below the year directory
        const char* notiz;        // the note there
        const char* seite;        // the page with the link or mark, empty: the same file
        const char* verweis;      // the link or mark there
    };
    const Fall faelle[] = {
        {"ipf", "", "f.ipf", ":fn id=fn1.:p.\r\nNotiz eins\r\n:efn.", "", ":link refid=fn1 reftype=fn.*:elink."},
        {"rtftext", "", "f.rtf", "Text{\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain Notiz eins}}hier.", "", ""},
        {"winhelp4", "", "f.rtf", "#{\\footnote fn1}\r\n", "", "Text{\\cf1\\ul **}{\\v fn1}hier."},
        // with frames: the page is a frame set, the note stands in its notes frame
        {"html", "", "f/n000n.html", "<a name=\"ft1\">Notiz eins</a><p>", "f/n000t.html",
         "Text<a href=\"n000n.html#ft1\" target=\"grFoot0\">**</a> hier."},
        {"htmlhelp", "", "f/n000n.html", "<a name=\"ft1\">Notiz eins</a><p>", "f/n000t.html",
         "Text<a href=\"n000n.html#ft1\" target=\"grFoot0\">**</a> hier."},
        // without frames: one notes page
        {"html", "footnotes = noframes\r\n", "f/notes.html", "<a name=\"ft1\">1) Notiz eins</a><p>", "f/n000.html",
         "Text<a href =\"notes.html#ft1\">[1]</a> hier."},
        {"htmlhelp", "footnotes = noframes\r\n", "f/notes.html", "<a name=\"ft1\">1) Notiz eins</a><p>", "f/n000.html",
         "Text<a href =\"notes.html#ft1\">[1]</a> hier."},
        // popups: the note stands in the page itself
        {"htmlhelp", "footnotes = activex\r\n", "f/n000.html",
         "Text<A HREF=\r\nJavaScript:hhctrl.TextPopup(\"Notiz&#32;eins\",\"Arial,9\",9,9,-1,-1)>**</a> hier.", "", ""},
        {"html", "footnotes = activex\r\n", "f/n000.html",
         "Text<A HREF=\r\nJavaScript:hhctrl.TextPopup(\"Notiz&#32;eins\",\"Arial,9\",9,9,-1,-1)>**</a> hier.", "", ""},
    };
    const std::string grundstil = Stil + "new file level = 1\r\n";
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.ziel) + " " + f.einstellung);
        std::filesystem::remove_all(Jahr / "f");
        Stil = grundstil + f.einstellung;
        Senke = test::tSenkeAufzeichnung{};
        if (!QuelleUmwandeln("f", Stil, quelle, f.ziel)) {
            ADD_FAILURE() << Senke.AlsText();
            continue;
        }
        const std::string notiz = DateiLesen(Jahr / f.datei);
        EXPECT_NE(notiz.find(f.notiz), std::string::npos) << notiz;
        if (*f.verweis != 0) {
            const std::string seite = *f.seite != 0 ? DateiLesen(Jahr / f.seite) : notiz;
            EXPECT_NE(seite.find(f.verweis), std::string::npos) << seite;
        }
        if (std::string(f.ziel).rfind("html", 0) == 0) OrdnerPruefen(Jahr / "f");
    }
}

// Notes that no footnote frame can take (before the first heading, where the page for
// the text before it holds them) go to the notes page, and the frames keep theirs.
TEST_F(KonverterFussnotenTest, NotizVorDerErstenUeberschriftAufDerNotizseite) {
    Stil += "new file level = 1\r\nnotes text = Anmerkungen\r\n";
    ASSERT_TRUE(QuelleUmwandeln("f", Stil, ".FU {}\r\nVorab{Vor allem} da.\r\n.1\r\nEins\r\n\r\nText{Im Rahmen} hier.\r\n",
                                "html"))
        << Senke.AlsText();
    const std::string leer = DateiLesen(Jahr / "f/empty.html");
    EXPECT_NE(leer.find("Vorab<a href =\"notes.html#ft1\">[1]</a> da."), std::string::npos) << leer;
    const std::string notizen = DateiLesen(Jahr / "f/notes.html");
    EXPECT_NE(notizen.find("<b>Anmerkungen</b><p>\r\n<a name=\"ft1\">1) Vor allem</a><p>"), std::string::npos) << notizen;
    EXPECT_EQ(notizen.find("Im Rahmen"), std::string::npos) << notizen;
    EXPECT_NE(DateiLesen(Jahr / "f/n000n.html").find("<a name=\"ft2\">Im Rahmen</a>"), std::string::npos);
    OrdnerPruefen(Jahr / "f");
}

}  // namespace
}  // namespace km
