#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter/run/auto_links.h"
#include "converter/run/contents_files.h"
#include "converter/run/conversion_run.h"
#include "converter/run/headings.h"
#include "converter/run/run_state.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/html_pages.h"
#include "converter_fixture.h"
#include "rtf_reader.h"

namespace km {
namespace {

class KonverterInhaltTest : public test::KonverterTest {
  protected:
    std::string Stil = "language = german\r\nsource format = soft\r\nautomatic heading enumeration = no\r\n";

    // Pass 1 over the text: the heading tree the contents writers walk.
    bool Baum(const std::string& text) {
        IniDaten.Star4 = false;
        IniDaten.Weich = true;
        DateiSchreiben("b.txt", text);
        QuelllisteFreigeben();
        QuelldateiHinzufuegen(ImJahr("b.txt"));
        if (!QuelleLaden()) return false;
        return UeberschriftenPruefen();
    }
    std::string Liste() {
        KonverterDatei().Anlegen(ImJahr("liste.txt"));
        InhaltslisteSchreiben();
        return KonverterDatei().Inhalt();
    }
    bool Umwandeln(const std::string& zusatz, const std::string& text, const char* ziel) {
        return QuelleUmwandeln("h", Stil + zusatz, text, ziel);
    }
};

const char* const ZweiKapitel = ".1\r\nEins\r\n.2\r\nZwei\r\n.2\r\nDrei\r\n.1\r\nVier \"x\"\r\n";

TEST_F(KonverterInhaltTest, HtmlListeNachInhaltsebene) {
    Ziele().Html = true;
    ASSERT_TRUE(Baum(ZweiKapitel)) << Senke.AlsText();
    // All headings lie on one page, and the list is written into that page, so every
    // link is an anchor on it.
    // The link text keeps the blank of the soft line end after the last heading, as
    // every heading link does.
    HtmlSeiten.AktuellerDateiname = VerweisSeite(Lauf.Ueberschriften[0].Seite);
    EXPECT_EQ(Liste(),
              "<ul>\r\n"
              "   <li><a href=\"#hd1\">Eins</a>\r\n"
              "   <ul>\r\n"
              "      <li><a href=\"#hd2\">Zwei</a>\r\n"
              "      <li><a href=\"#hd3\">Drei</a>\r\n"
              "   </ul>\r\n"
              "   <li><a href=\"#hd4\">Vier \"x\" </a>\r\n"
              "</ul>\r\n");
    IniDaten.InhaltEbene = 1;
    EXPECT_EQ(Liste(),
              "<ul>\r\n"
              "   <li><a href=\"#hd1\">Eins</a>\r\n"
              "   <li><a href=\"#hd4\">Vier \"x\" </a>\r\n"
              "</ul>\r\n");
}

TEST_F(KonverterInhaltTest, HhcSitemapMitSeitennamen) {
    Ziele().Html = Ziele().HtmlHelp = true;
    IniDaten.NeueDateiEbene = 1;
    ASSERT_TRUE(Baum(ZweiKapitel)) << Senke.AlsText();
    // The heading's quotes are dropped: they would end the attribute.
    EXPECT_EQ(Liste(),
              "<ul>\r\n"
              "   <li> <OBJECT type=\"text/sitemap\">\r\n"
              "           <param name=\"Name\" value=\"Eins\">\r\n"
              "           <param name=\"Local\" value=\"n000.html\">\r\n"
              "        </OBJECT>\r\n"
              "   <ul>\r\n"
              "      <li> <OBJECT type=\"text/sitemap\">\r\n"
              "              <param name=\"Name\" value=\"Zwei\">\r\n"
              "              <param name=\"Local\" value=\"n000.html\">\r\n"
              "           </OBJECT>\r\n"
              "      <li> <OBJECT type=\"text/sitemap\">\r\n"
              "              <param name=\"Name\" value=\"Drei\">\r\n"
              "              <param name=\"Local\" value=\"n000.html\">\r\n"
              "           </OBJECT>\r\n"
              "   </ul>\r\n"
              "   <li> <OBJECT type=\"text/sitemap\">\r\n"
              "           <param name=\"Name\" value=\"Vier x\">\r\n"
              "           <param name=\"Local\" value=\"n001.html\">\r\n"
              "        </OBJECT>\r\n"
              "</ul>\r\n");
}

TEST_F(KonverterInhaltTest, RtfTextNummeriertDieGliederung) {
    ASSERT_TRUE(Umwandeln("", ".1\r\nA\r\n\r\n.2\r\nB\r\n\r\n.2\r\nC\r\n\r\n.1\r\nD\r\n\r\n.2\r\nE\r\n\r\nText.\r\n", "rtftext"))
        << Senke.AlsText();
    const std::string rtf = DateiLesen(Jahr / "h.rtf");
    // Two levels used: the hanging indent is 2 x 216 twips.
    EXPECT_NE(rtf.find("\\fi-432\\li432\\tx432\r\n\\par\r\n1\\tab A \\par\r\n1.1\\tab B \\par\r\n1.2\\tab C "
                       "\\par\\par\r\n2\\tab D \\par\r\n2.1\\tab E \\par\\par\r\n\\li0\\fi0\\tx0\\pard\r\n"),
              std::string::npos)
        << rtf;
    std::string text;
    EXPECT_EQ(test::RtfLesen(ImJahr("h.rtf"), text), 0);

    // "create contents = no" leaves the section out.
    ASSERT_TRUE(Umwandeln("create contents = no\r\n", ".1\r\nA\r\n\r\nText.\r\n", "rtftext")) << Senke.AlsText();
    EXPECT_EQ(DateiLesen(Jahr / "h.rtf").find("\\tab A"), std::string::npos);
}

TEST_F(KonverterInhaltTest, WinhelpInhaltsthemaUndCntDatei) {
    const std::string quelle =
        ".TI Handbuch\r\n.1\r\nA\r\n\r\nText von A.\r\n\r\n.2\r\nB\r\n\r\nText.\r\n\r\n.1\r\nC\r\n.2\r\nD\r\n.ID d_ctx\r\n\r\n"
        "Text.\r\n\r\n.1\r\nE\r\n\r\nText.\r\n";
    ASSERT_TRUE(Umwandeln("contents creation = both\r\ncontents general text = Allgemeines\r\nlist indention = 3\r\n", quelle,
                          "winhelp4"))
        << Senke.AlsText();
    // A has text of its own: a book whose first page is A; C has none: a book without a
    // page; the last chapter E has no children and still becomes a book.
    EXPECT_EQ(DateiLesen(Jahr / "h.cnt"),
              ":Base h.hlp\r\n:Title Handbuch\r\n1 A\r\n2 Allgemeines=h1\r\n2 B=h2\r\n1 C\r\n2 D=d_ctx\r\n1 E\r\n"
              "2 Allgemeines=h5\r\n");
    EXPECT_TRUE(Senke.Enthaelt("Schreibe CNT-Datei..."));
    const std::string rtf = DateiLesen(Jahr / "h.rtf");
    // The contents topic comes first; its entries are links indented by level.
    EXPECT_NE(rtf.find("\\line\r\n{\\ThisIsTopic1}\r\n#{\\footnote INDEX}\r\n${\\footnote Inhaltsverzeichnis}\r\n"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("{\\li0{\\cf1\\uldb A }{\\v h1}\\par\r\n}{\\li432{\\cf1\\uldb B }{\\v h2}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\li432{\\cf1\\uldb D}{\\v d_ctx}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\par\\par\r\n}\\plain\\pard\\page\r\n"), std::string::npos) << rtf;
    std::string text;
    EXPECT_EQ(test::RtfLesen(ImJahr("h.rtf"), text), 0);
    EXPECT_NE(text.find("Inhaltsverzeichnis"), std::string::npos);

    // Without a title only the :Base line comes before the entries.
    ASSERT_TRUE(Umwandeln("contents creation = cnt\r\n", ".1\r\nA\r\n\r\nText.\r\n", "winhelp3")) << Senke.AlsText();
    EXPECT_EQ(DateiLesen(Jahr / "h.cnt"), ":Base h.hlp\r\n1 A\r\n2 Allgemeines=h1\r\n");  // settings are kept
    EXPECT_EQ(DateiLesen(Jahr / "h.rtf").find("INDEX"), std::string::npos);  // the CNT file is the contents
}

}  // namespace
}  // namespace km
