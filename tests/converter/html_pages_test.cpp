/*
 * Checks the HTML output from a whole conversion: each test writes a settings file and a source,
 * converts them and inspects the pages in the output folder. Expected parts are compared as exact
 * text, and SeitenPruefen then follows the links between the pages and parses them with xmllint
 * where it is installed. Tests that care about which pages were written also look at
 * HtmlSeiten.GeschriebeneDateien. The cases cover frames, footnotes, page names, buttons,
 * templates, lists and runs that must fail. Several tests convert twice into the same folder, so
 * files of the first run can still lie there during the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "converter/run/conversion_run.h"
#include "converter/run/messages.h"
#include "converter/settings/converter_settings.h"
#include "converter/writers/html_pages.h"
#include "converter_fixture.h"
#include "html_check.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// With new file level 1 each main chapter starts a page while deeper headings stay inside it. The
// two frame names return in the expected pages as link targets and frame names.
const char* const Grundstil =
    "language = german\r\nsource format = soft\r\nsource codepage = iso\r\nnew file level = 1\r\n"
    "default frame = main\r\ncontents frame = inhalt\r\nindex char = #\r\n";

using test::Xmllint;
using test::XmllintDa;

class HtmlSeitenTest : public test::KonverterTest {
  protected:
    // GoogleTest builds a fresh fixture for each test, so lines appended here do not reach the
    // next test. Within a test they stay until Stil is set again.
    std::string Stil = Grundstil;

    // Writes both input files anew on every call, so a test can change Stil and convert again. The
    // output folder is not emptied here.
    bool Umwandeln(const std::string& inhalt, const char* ziel = "html") {
        DateiSchreiben("stil.ini", Stil);
        DateiSchreiben("buch.txt", inhalt);
        return Konvertieren(ImJahr("buch.txt"), ImJahr("stil.ini"), ziel);
    }
    // The output folder has the name of the source without its extension: buch.txt gives buch.
    fs::path Ordner() const { return Jahr / "buch"; }
    std::string Seite(const std::string& name) { return DateiLesen(Ordner() / name); }

    // Every href and src between the generated pages names a file of the output folder.
    void SeitenPruefen() {
        // ADD_FAILURE does not end the loop, so one run lists every broken link of all pages.
        // Other file types, such as the .hhc contents file, are passed over.
        for (const auto& e : fs::directory_iterator(Ordner())) {
            if (e.path().extension() != ".html") continue;
            for (const std::string& ziel : test::FehlendeVerweisziele(DateiLesen(e.path()), Ordner()))
                ADD_FAILURE() << e.path().filename() << " verweist auf " << ziel;
        }
        // Where xmllint is installed every page must also parse.
        if (!XmllintDa()) return;
        // Xmllint puts its log beside the page while this loop walks the folder. A name such as
        // n000.html.lint has the extension .lint, so the filter below skips it should the iterator
        // meet it.
        for (const auto& e : fs::directory_iterator(Ordner())) {
            if (e.path().extension() != ".html") continue;
            std::string meldung;
            // Xmllint returns 1 as soon as the tool prints anything, so mere warnings fail the
            // test too.
            EXPECT_EQ(Xmllint(e.path(), meldung), 0) << e.path().filename() << "\n" << meldung << "\n" << DateiLesen(e.path());
        }
    }
};

// One source that touches many features at once: text before the first heading, index words,
// characters HTML must escape, quotes in a heading, a list, raw HTML between .HT and .HY, and a
// web address. The byte \xfc is the ü of the iso code page that Grundstil names.
const char* const Handbuch =
    ".TI Mein Buch\r\n"
    "Vorwort vor allem.\r\n"
    ".1\r\n"
    "Einleitung\r\n"
    "\r\n"
    "Die #Einleitung f\xfchrt in <Grundlagen> & mehr ein.\r\n"
    ".IN Buchung\r\n"
    ".2\r\n"
    "Ziele \"zitiert\"\r\n"
    "\r\n"
    "Ein Ziel.\r\n"
    "  - erster Punkt\r\n"
    "  - zweiter Punkt\r\n"
    "\r\n"
    ".1\r\n"
    "Buchung\r\n"
    "\r\n"
    ".HT\r\n"
    "<b>roh</b>\r\n"
    ".HY\r\n"
    "Text mit Verweis auf Einleitung und http://example.org/seite.\r\n"
    ".1\r\n"
    "Anhang\r\n"
    "\r\n"
    "Ende.\r\n";

TEST_F(HtmlSeitenTest, HandbuchSeitenParsenUndVerweisenAufVorhandeneDateien) {
    // The string is split after \xfc because c is a hex digit: written in one piece, the following
    // c would be read as part of the escape. The same split recurs below wherever such a letter
    // follows.
    Stil += "function for first line = back forward content index\r\ntext for first line = Zur\xfc" "ck Vor Inhalt Index\r\n"
            "function for last line = back forward\r\ntext for last line = Zur\xfc" "ck Vor\r\n"
            "file title = DOCTITLE: HEADING\r\nmeta content = Handbuch HEADING\r\n"
            "statusbar mouseover = Zu HEADING\r\nstatusbar default = DOCTITLE\r\nlist chars = -\r\n"
            "horizontal rule level = 2\r\n";
    ASSERT_TRUE(Umwandeln(Handbuch)) << Senke.AlsText();
    // The source has three .1 headings, hence n000 to n002; the .2 heading gets no page of its
    // own. The text before the first heading goes to empty.html.
    for (const char* n : {"n000.html", "n001.html", "n002.html", "empty.html", "index.html", "idx_w.html"})
        EXPECT_TRUE(fs::exists(Ordner() / n)) << n;
    EXPECT_FALSE(fs::exists(Ordner() / "n003.html"));
    // scripts/setup.sh installs xmllint: without it the pages would go unchecked.
    ASSERT_TRUE(XmllintDa()) << "xmllint fehlt (Paket libxml2-utils): scripts/setup.sh";
    SeitenPruefen();
    EXPECT_TRUE(Senke.Enthaelt("3 HTML-Dateien erfolgreich erstellt") || Senke.Enthaelt("4 HTML-Dateien erfolgreich erstellt"))
        << Senke.AlsText();
}

// Stops just before </HEAD>, so a test can append what follows. The title is empty because the
// tests that use it set no file title.
const std::string Kopf = "<HTML><HEAD>\r\n<META NAME=\"generator\" CONTENT=\"Docuforge 4.91\">\r\n<title></title>\r\n";
// The fallback text for browsers without frames; it differs between frame pages in nothing but the
// page it links to.
const std::string KeinRahmenBlock(const std::string& seite) {
    return "<NOFRAMES>\r\n<BODY>\r\n<p>\r\n\r\n<p>\r\n<i>Show without frames: <a href=\"" + seite +
           "\"></a></i>\r\n<p>\r\n<p>\r\n<p>\r\n<p>\r\n<p>\r\n</BODY>\r\n</NOFRAMES>\r\n";
}

TEST_F(HtmlSeitenTest, RahmenseiteMitInhaltUndErsterSeite) {
    Stil += "function for first line = homef forward\r\ntext for first line = Start Vor\r\n";
    ASSERT_TRUE(Umwandeln(".1\r\nEins\r\n\r\nText\r\n.1\r\nZwei\r\n\r\nMehr\r\n")) << Senke.AlsText();
    // The left frame takes a quarter of the width for the contents, the right one starts with the
    // first chapter page. Both frame names come from the settings.
    EXPECT_EQ(Seite("indxf.html"), Kopf + "</HEAD>\r\n<FRAMESET COLS=\"25%,*\">\r\n" + KeinRahmenBlock("n000.html") +
                                       "<FRAME src=\"index.html\" name=\"inhalt\">\r\n"
                                       "<FRAME src=\"n000.html\" name=\"main\">\r\n</FRAMESET>\r\n</HTML>");
    // The home button leaves the frames for the frame set; forward goes to the next page.
    EXPECT_NE(Seite("n000.html").find("<BODY>\r\n<a href=\"indxf.html\" target=\"_top\">Start</a> "
                                      "<a href=\"n001.html\" target=\"main\">Vor</a> \r\n<hr>\r\n<h1><a name=\"hd1\">"),
              std::string::npos)
        << Seite("n000.html");
    // index.html is not expected in this list, although the frame page refers to it and
    // SeitenPruefen insists that it exists.
    const std::vector<std::string> erwartet{"indxf.html", "n000.html", "n001.html"};
    EXPECT_EQ(HtmlSeiten.GeschriebeneDateien, erwartet);
    SeitenPruefen();
}

TEST_F(HtmlSeitenTest, FussnotenrahmenUndNotizseite) {
    // .FU [] makes the brackets the marks around a footnote, and .FS 20 gives the notes 20 percent
    // of the height, seen below as ROWS="*,20%".
    const char* quelle = ".FU []\r\n.FS 20\r\n.1\r\nEins\r\n\r\nText[Notiz] hier.\r\n.1\r\nZwei\r\n\r\nOhne.\r\n";
    ASSERT_TRUE(Umwandeln(quelle)) << Senke.AlsText();
    // A page with notes is split in three: n000.html keeps the name and becomes the frame set,
    // n000t.html holds the text and n000n.html the notes. Links from elsewhere to n000.html
    // therefore stay valid.
    EXPECT_EQ(Seite("n000.html"), Kopf + "</HEAD>\r\n<FRAMESET ROWS=\"*,20%\">\r\n" + KeinRahmenBlock("n000t.html") +
                                      "<FRAME src=\"n000t.html\" name=\"grText0\">\r\n"
                                      "<FRAME src=\"n000n.html\" name=\"grFoot0\">\r\n</FRAMESET>\r\n</HTML>");
    // The text part links to the note, which stands in the page's notes frame.
    EXPECT_NE(Seite("n000t.html").find("Text<a href=\"n000n.html#ft1\" target=\"grFoot0\">**</a> hier."), std::string::npos)
        << Seite("n000t.html");
    EXPECT_EQ(Seite("n000n.html"), Kopf + "</HEAD>\r\n<BODY>\r\n<a name=\"ft1\">Notiz</a><p>\r\n</BODY></HTML>");
    // The note has its frame, so there is no common notes page, and the second chapter, which has
    // no note, remains a single file.
    EXPECT_FALSE(fs::exists(Ordner() / "notes.html"));
    EXPECT_FALSE(fs::exists(Ordner() / "n001t.html"));
    const std::vector<std::string> erwartet{"n000.html", "n000n.html", "n000t.html", "n001.html"};
    EXPECT_EQ(HtmlSeiten.GeschriebeneDateien, erwartet);
    SeitenPruefen();

    // Without frames the notes go to one notes page, written first and closed at the end.
    Stil += "footnotes = noframes\r\nnotes text = Anmerkungen\r\n";
    // Same source, same folder, with the note now on a page shared by the whole book; its mark in
    // the text changes from ** to [1].
    ASSERT_TRUE(Umwandeln(quelle)) << Senke.AlsText();
    EXPECT_EQ(Seite("notes.html"),
              Kopf + "</HEAD>\r\n<BODY>\r\n<b>Anmerkungen</b><p>\r\n<a name=\"ft1\">1) Notiz</a><p>\r\n</BODY></HTML>");
    EXPECT_NE(Seite("n000.html").find("Text<a href =\"notes.html#ft1\">[1]</a> hier."), std::string::npos) << Seite("n000.html");
    // n000t.html can still be there from the first run, so its mere existence proves nothing. It
    // must not be newer than notes.html, which this run wrote. The exists call comes first because
    // last_write_time throws for a missing file.
    EXPECT_FALSE(fs::exists(Ordner() / "n000t.html") && fs::last_write_time(Ordner() / "n000t.html") >
                                                         fs::last_write_time(Ordner() / "notes.html"));
    EXPECT_EQ(HtmlSeiten.GeschriebeneDateien.front(), "notes.html");
    SeitenPruefen();
}

TEST_F(HtmlSeitenTest, FussnotenrahmenNurBisSeite999) {
    // Reported like every located message; the pages are written all the same.
    EXPECT_FALSE(Umwandeln(".FU []\r\n.NR 1000\r\n.1\r\nEins\r\n\r\nText[Notiz] hier.\r\n"));
    EXPECT_TRUE(Senke.Enthaelt("page 1000 gets none")) << Senke.AlsText();
    // The page stays a plain page and every link still finds its file.
    EXPECT_NE(Seite("n1000.html").find("<h1><a name=\"hd1\">Eins</a></h1>"), std::string::npos) << Seite("n1000.html");
    EXPECT_FALSE(fs::exists(Ordner() / "n1000t.html"));
    // Its note goes to the notes page instead.
    EXPECT_NE(Seite("notes.html").find("<a name=\"ft1\">1) Notiz</a><p>"), std::string::npos) << Seite("notes.html");
    SeitenPruefen();
}

TEST_F(HtmlSeitenTest, FenstergruppeAlsRahmenseite) {
    // .WA hori 30 puts the chapter and its subchapter into one window group, the upper part with
    // 30 percent. The .2 heading then gets a page of its own, n001.html, in spite of new file
    // level 1, and the next main chapter becomes n002.html.
    ASSERT_TRUE(Umwandeln(".WA hori 30\r\n.1\r\nGruppe\r\n\r\nText\r\n.2\r\nKind\r\n\r\nMehr\r\n.1\r\nEnde\r\n\r\nx\r\n"))
        << Senke.AlsText();
    EXPECT_EQ(Seite("n000.html"), Kopf + "</HEAD>\r\n<FRAMESET ROWS=\"30%,*\">\r\n" + KeinRahmenBlock("n000f.html") +
                                      "<FRAME src=\"n000f.html\" name=\"group4\">\r\n"
                                      "<FRAME src=\"n001.html\" name=\"group5\">\r\n</FRAMESET>\r\n</HTML>");
    // The child's page leads back to its main chapter instead of button lines.
    const std::string kind = Seite("n001.html");
    EXPECT_NE(kind.find(" <a href=\"n000.html\" target=\"main\">Gruppe"), std::string::npos) << kind;
    EXPECT_TRUE(fs::exists(Ordner() / "n002.html"));
    const std::vector<std::string> erwartet{"n000.html", "n000f.html", "n001.html", "n002.html"};
    EXPECT_EQ(HtmlSeiten.GeschriebeneDateien, erwartet);
    SeitenPruefen();
}

TEST_F(HtmlSeitenTest, PraefixIdUndKopfdateien) {
    // The star in DOC* stands for the rest of the page name, and the names come out in lower case:
    // docn000.html, docindex.html.
    Stil += "pre filename = DOC*\r\nfunction for last line = back\r\ntext for last line = Zur\xfc" "ck\r\n";
    // Both head files must exist before the conversion. DOCEVERY.head goes into pages without a
    // head file of their own; DOCIntro.head takes its place on the page with the ID Intro, which
    // is why that page must not contain "jede". The byte \x1a is dropped on the way.
    DateiSchreiben("DOCEVERY.head", "<!-- jede -->\r\n");
    DateiSchreiben("DOCIntro.head", "<!-- intro \x1a-->\r\n");
    ASSERT_TRUE(Umwandeln(".1\r\nEins\r\n\r\nText\r\n.1\r\nZwei\r\n.ID Intro\r\n\r\nText\r\n.1\r\nDrei\r\n\r\nx\r\n"))
        << Senke.AlsText();
    const std::string null = Seite("docn000.html");
    const std::string intro = Seite("docintro.html");
    EXPECT_NE(null.find("<!-- jede -->"), std::string::npos) << null;
    EXPECT_NE(intro.find("<!-- intro -->"), std::string::npos) << intro;
    EXPECT_EQ(intro.find("jede"), std::string::npos);
    // A page named after its .ID still uses up a number: the third chapter is docn002.html and
    // there is no link to a docn001.html. Its back button has to use the name taken from the ID.
    EXPECT_NE(Seite("docn002.html").find("<a href=\"docintro.html\" target=\"main\">"), std::string::npos);
    EXPECT_TRUE(fs::exists(Ordner() / "docindex.html"));
    EXPECT_TRUE(fs::exists(Ordner() / "docempty.html"));
    SeitenPruefen();
}

// A new user's first settings file names no "new file level": the first heading still
// starts a page, which then takes the whole text, and every link leads to a written page.
TEST_F(HtmlSeitenTest, OhneNeueDateiebeneNimmtEineSeiteDenText) {
    Stil = "language = german\r\n";
    ASSERT_TRUE(Umwandeln("Vorwort\r\n.1\r\nEins\r\n\r\nText.\r\n.2\r\nUnter\r\n\r\nMehr.\r\n.1\r\nZwei\r\n\r\nEnde.\r\n"))
        << Senke.AlsText();
    const std::string seite = Seite("n000.html");
    for (const char* teil : {"<a name=\"hd1\">", "Text.", "<a name=\"hd2\">", "Mehr.", "<a name=\"hd3\">", "Ende."})
        EXPECT_NE(seite.find(teil), std::string::npos) << teil << "\n" << seite;
    // Even with a single page, text before the first heading does not move into it.
    EXPECT_EQ(seite.find("Vorwort"), std::string::npos);
    EXPECT_FALSE(fs::exists(Ordner() / "n001.html"));
    const std::string inhalt = Seite("index.html");
    // Anchors count the headings through the whole document, so three headings on one page are hd1
    // to hd3.
    for (const char* ziel : {"\"n000.html#hd1\"", "\"n000.html#hd2\"", "\"n000.html#hd3\""})
        EXPECT_NE(inhalt.find(ziel), std::string::npos) << ziel << "\n" << inhalt;
    EXPECT_TRUE(Senke.Enthaelt("1 HTML-Dateien erfolgreich erstellt")) << Senke.AlsText();
    SeitenPruefen();
}

TEST_F(HtmlSeitenTest, TextVorDerErstenUeberschrift) {
    ASSERT_TRUE(Umwandeln("Vorwort\r\n.1\r\nEins\r\n\r\nText\r\n")) << Senke.AlsText();
    std::string leer = Seite("empty.html");
    // Line breaks are removed so that the comparison covers tags and text but not how the lines
    // are broken.
    std::erase(leer, '\r');
    std::erase(leer, '\n');
    // The text starts a paragraph of its own, as at the start of every output.
    EXPECT_EQ(leer, "<html><p>Vorwort</html>");
    // empty.html exists but is not listed among the written pages.
    EXPECT_EQ(std::count(HtmlSeiten.GeschriebeneDateien.begin(), HtmlSeiten.GeschriebeneDateien.end(), "empty.html"), 0);
}

TEST_F(HtmlSeitenTest, ErsteDateiNichtAnlegbar) {
    // A file where the output folder belongs: neither the folder nor a short name helps.
    DateiSchreiben("buch", "kein Ordner");
    // The plain file occupies the name buch, so the folder cannot be made. The run must give up
    // with code 12 and a message.
    EXPECT_FALSE(Umwandeln(".1\r\nEins\r\n\r\nText\r\n"));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 12);
    EXPECT_TRUE(Senke.Enthaelt("kann nicht angelegt werden. Programmabbruch.")) << Senke.AlsText();
}

TEST_F(HtmlSeitenTest, QuelleOhneErweiterung) {
    // Umwandeln would write buch.txt, so the inputs are set up by hand. The output folder is named
    // by dropping the extension; for a source called just buch both would have the same name, and
    // the run refuses with code 99.
    DateiSchreiben("stil.ini", Stil);
    DateiSchreiben("buch", ".1\r\nEins\r\n");
    EXPECT_FALSE(Konvertieren(ImJahr("buch"), ImJahr("stil.ini"), "html"));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 99);
    EXPECT_TRUE(Senke.Enthaelt("Quelldatei braucht eine Erweiterung")) << Senke.AlsText();
}

TEST_F(HtmlSeitenTest, RandbloeckeUeberschriftenOhneTextUndRoheZeilen) {
    ASSERT_TRUE(Umwandeln(".1\r\nEins\r\n\r\nA\r\n.LM 2\r\n\r\n       eingezogen\r\n.OH ON\r\n.2\r\nVersteckt\r\n\r\n"
                          "B\r\n.OH OFF\r\n.<hr class=x>\r\n.HT\r\n<i>roh</i> & so\r\n.HY\r\nC\r\n"))
        << Senke.AlsText();
    const std::string s = Seite("n000.html");
    // .LM 2 gives one block ((0 + 2 + 3) div 5), seven blanks a second ((6 + 2 + 3) div 5).
    const std::size_t eins = s.find("<dl>");
    ASSERT_NE(eins, std::string::npos) << s;
    EXPECT_NE(s.find("<dl>", eins + 4), std::string::npos) << s;
    EXPECT_NE(s.find("<dd>"), std::string::npos) << s;
    // The heading closes both blocks again.
    EXPECT_NE(s.find("</dl></dl>"), std::string::npos) << s;
    // Between .OH ON and .OH OFF a heading leaves no visible text, neither as <h2> nor behind its
    // anchor, though it still closes the open blocks.
    EXPECT_EQ(s.find("<h2>"), std::string::npos) << s;
    EXPECT_EQ(s.find("<a name=\"hd2\">Versteckt"), std::string::npos) << s;
    // A line that starts with .< is passed on as HTML without its leading dot.
    EXPECT_NE(s.find("\r\n<hr class=x>"), std::string::npos) << s;
    // Between .HT and .HY nothing is escaped: the ampersand stays as it is.
    EXPECT_NE(s.find("<i>roh</i> & so\r\n"), std::string::npos) << s;
}

TEST_F(HtmlSeitenTest, Buttonstile) {
    // Two pages are needed to give the forward button a target. On the first page back has none
    // and is left out, so each expected text holds forward alone.
    const char* quelle = ".1\r\nEins\r\n\r\nText\r\n.1\r\nZwei\r\n\r\nMehr\r\n";
    Stil += "function for first line = back forward\r\ntext for first line = Zur\xfc" "ck Vor\r\n";
    // wert is the settings line to try, erwartet the complete button line the first page must then
    // show.
    struct tFall {
        const char* wert;
        std::string erwartet;
    };
    const tFall faelle[] = {
        {"buttons = gif", "<a href=\"n001.html\" target=\"main\"><IMG SRC=\"forward.gif\" ALT=\"Vor \" BORDER=0></a> \r\n"},
        {"buttons = 2gifs",
         "<a href=\"n001.html\" target=\"main\"><input type=\"image\" src=\"forward.gif\" name=\"forward\" value=\"Vor\" "
         "alt=\"Vor\" onmouseover=\"this.src='forwardo.gif'\" onmouseout=\"this.src='forward.gif'\"></a> \r\n"},
        {"buttons = java",
         "<form>\r\n<input type=button name=\"forward\" value=\"Vor\" onClick=\"top.main.location='n001.html'\"> "
         "</form>\r\n\r\n"},
    };
    // The button pictures are copied from the picture directory into the output folder.
    for (const char* b : {"back.gif", "backo.gif", "forward.gif", "forwardo.gif"}) DateiSchreiben(std::string("bilder/") + b, "GIF89a");
    // SeitenPruefen demands a file behind every src, also behind this.src in the mouse handlers,
    // so all four pictures have to reach the output folder.
    Stil += "graphic path = " + ImJahr("bilder") + "\r\nsearch graphic files = yes\r\n";
    // Every round starts again from this saved text; otherwise the buttons lines of earlier rounds
    // would pile up in the settings.
    const std::string grund = Stil;
    for (const auto& f : faelle) {
        Stil = grund + f.wert + "\r\n";
        ASSERT_TRUE(Umwandeln(quelle)) << f.wert << Senke.AlsText();
        const std::string s = Seite("n000.html");
        // The match runs from <BODY> to <h1>, so anything extra between the buttons and the
        // heading fails as well.
        EXPECT_NE(s.find("<BODY>\r\n" + f.erwartet + "<h1>"), std::string::npos) << f.wert << "\n" << s;
        SeitenPruefen();
    }
}

TEST_F(HtmlSeitenTest, BenutzerbuttonMitUndOhneId) {
    // kapitel is not a built-in function such as back; it is the name of an .ID, and the button
    // leads to the page that carries it.
    Stil += "function for first line = kapitel\r\ntext for first line = Kapitel\r\n";
    ASSERT_TRUE(Umwandeln(".1\r\nEins\r\n\r\nText\r\n.1\r\nZwei\r\n.ID kapitel\r\n\r\nMehr\r\n")) << Senke.AlsText();
    EXPECT_NE(Seite("n000.html").find("<a href=\"kapitel.html\" target=\"main\">Kapitel</a> "), std::string::npos);
    // On its own page the button is left out.
    EXPECT_EQ(Seite("kapitel.html").find(">Kapitel</a>"), std::string::npos);
    EXPECT_FALSE(Senke.Enthaelt("User Button"));
    SeitenPruefen();

    // Now no heading has that ID. The button disappears and a hint is given, but the run still
    // succeeds. The n000.html read next is the one this run has written.
    ASSERT_TRUE(Umwandeln(".1\r\nEins\r\n\r\nText\r\n")) << Senke.AlsText();
    EXPECT_EQ(Seite("n000.html").find(">Kapitel</a>"), std::string::npos);
    EXPECT_TRUE(Senke.Enthaelt("Hinweis: Nicht f\xfcr jeden User Button")) << Senke.AlsText();
}

TEST_F(HtmlSeitenTest, HtmlHilfeInhaltsdatei) {
    ASSERT_TRUE(Umwandeln(".1\r\nEins\r\n\r\nText\r\n", "htmlhelp")) << Senke.AlsText();
    // The contents file takes the name of the source and is compared in full; one main chapter
    // gives one list with one entry.
    EXPECT_EQ(Seite("buch.hhc"), "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\r\n<HTML><HEAD>\r\n"
                                 "<META NAME=\"generator\" CONTENT=\"Docuforge 4.91\">\r\n"
                                 "<!-- generated by Docuforge 4.91 -->\r\n</HEAD>\r\n<BODY>\r\n"
                                 "<OBJECT type=\"text/site properties\">\r\n        <param name=\"ImageType\" value=\"Folder\">\r\n"
                                 "</OBJECT>\r\n"
                                 // the contents list: the heading names its page
                                 "<ul>\r\n   <li> <OBJECT type=\"text/sitemap\">\r\n"
                                 "           <param name=\"Name\" value=\"Eins\">\r\n"
                                 "           <param name=\"Local\" value=\"n000.html\">\r\n"
                                 "        </OBJECT>\r\n</ul>\r\n</BODY></HTML>");
    // The list holds the page alone; the .hhc file does not count as one.
    const std::vector<std::string> erwartet{"n000.html"};
    EXPECT_EQ(HtmlSeiten.GeschriebeneDateien, erwartet);
}

TEST_F(HtmlSeitenTest, VorlagenUndStatuszeile) {
    // DOCTITLE, HEADING and FILENAME are placeholders, filled in for each page or link.
    Stil += "file title = DOCTITLE - HEADING (FILENAME)\r\nstatusbar mouseover = Zu HEADING\r\n"
            "statusbar default = DOCTITLE in FILENAME\r\nbody tags = bgcolor=white\r\n";
    // The title contains single quotes, the second heading double and single quotes and a tag, so
    // each kind has to pass through title, attribute and script string. .IN Zwei turns the word in
    // the first chapter into the link examined below.
    ASSERT_TRUE(Umwandeln(".TI Mein 'Buch'\r\n.1\r\nEins\r\n\r\nSiehe Zwei.\r\n.1\r\nZwei \"Brien's\" <b>\r\n.IN Zwei\r\n\r\nx\r\n"))
        << Senke.AlsText();
    const std::string s = Seite("n000.html");
    // The title keeps the quotes; a template without a file name leaves FILENAME empty.
    EXPECT_NE(s.find("<title>Mein 'Buch' - Eins  ()</title>"), std::string::npos) << s;
    // Body attributes: the text of the setting, then the default status without quotes.
    EXPECT_NE(s.find("<BODY bgcolor=white onLoad=\"window.defaultStatus='Mein Buch in n000.html';return true;\">"),
              std::string::npos)
        << s;
    // Neither quote of the heading can end the script string or the attribute.
    EXPECT_NE(s.find("<a href=\"n001.html#hd2\" target=\"main\" onMouseOver='window.status=\"Zu Zwei Briens &lt;b&gt;\";"
                     "return true;' onMouseOut='window.status=\"Mein Buch in n000.html\";return true;'>Zwei</a>"),
              std::string::npos)
        << s;
    SeitenPruefen();
}

TEST_F(HtmlSeitenTest, WebgrafikUndVerweisUmBilder) {
    Stil += "url graphics file = netz\r\n";
    // The index word bild.gif equals the name of the picture in the second chapter, so the picture
    // itself becomes a link to the first. The web address gets the picture from the settings in
    // front of it, with .gif added to netz. Neither picture is supplied here, and SeitenPruefen
    // would look for both.
    ASSERT_TRUE(Umwandeln(".1\r\nEins\r\n.IN bild.gif\r\n\r\nText\r\n.UR http://example.org/\r\n.IN Netz\r\n.LO\r\n"
                          ".1\r\nZwei\r\n\r\nIm Netz.\r\n.BM bild.gif\r\n"))
        << Senke.AlsText();
    const std::string s = Seite("n001.html");
    EXPECT_NE(s.find("<img align=bottom src=\"netz.gif\"><a href=\"http://example.org/\" target=\"extern\">Netz</a>"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("<a href=\"n000.html#hd1\" target=\"main\"><img align=left src=\"bild.gif\" alt=\"bild.gif\">\r\n</a>"),
              std::string::npos)
        << s;
}

TEST_F(HtmlSeitenTest, Star4ListenUndEinzug) {
    // Replaces the base settings altogether: this format marks lists by the character at the line
    // start, and no frames are named.
    Stil = "language = german\r\nsource format = star4\r\nsource codepage = iso\r\nnew file level = 1\r\n";
    // A list character at the line start or after hard blanks, followed by a hard blank.
    ASSERT_TRUE(Umwandeln("\r\n.1\r\nEins\r\n\r\nVorher.\r\n-\xa0" "erster\r\n\xa0\xa0weiter\r\n-\xa0zweiter\r\n"
                          "\xa0\xa0*\xa0tiefer\r\n-\xa0" "dritter\r\n\r\nEnde.\r\n"))
        << Senke.AlsText();
    std::string s = Seite("n000.html");
    const std::size_t anfang = s.find("Vorher.");
    ASSERT_NE(anfang, std::string::npos) << s;
    // The + 5 is the length of "Ende.", so the cut includes that word.
    std::string teil = s.substr(anfang, s.find("Ende.") + 5 - anfang);
    // Line feeds stay in, unlike in the test for empty.html, because here the line structure is
    // part of what is compared.
    std::erase(teil, '\r');
    // Same character, same level; a new character one level deeper; a continuation line
    // indented to the item text stays in the item; the empty line ends every list.
    EXPECT_EQ(teil, "Vorher.\n<ul>\n<li>\nerster\n<br>\nweiter\n<li>\nzweiter\n<ul>\n<li>\ntiefer\n</ul>\n<li>\ndritter\n"
                    "<p>\n</ul>\nEnde.")
        << s;
    // No located message may arise, so the indented lines were all recognised as belonging to the
    // lists.
    EXPECT_TRUE(Senke.Stellen.empty()) << Senke.AlsText();
    SeitenPruefen();

    // An indent that no item text has leaves the lists with a located message.
    EXPECT_FALSE(Umwandeln("\r\n.1\r\nEins\r\n\r\n-\xa0" "erster\r\n\xa0\xa0\xa0\xa0" "daneben\r\n"));
    EXPECT_TRUE(Senke.Enthaelt("nicht definierte Einr\xfc" "ckung (falsche Anzahl Leerzeichen)")) << Senke.AlsText();
    // The line itself is not lost: the list is closed and the page is still written, although the
    // run counts as failed.
    EXPECT_NE(Seite("n000.html").find("erster\r\n<br>\r\n</ul>\r\n"), std::string::npos) << Seite("n000.html");
}

}  // namespace
}  // namespace km
