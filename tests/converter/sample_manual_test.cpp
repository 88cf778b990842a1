// The sample manual (samples/handbuch) converted to every target word, each into a
// folder of its own, with what each output must contain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/run/conversion_run.h"
#include "converter/run/messages.h"
#include "converter_fixture.h"
#include "html_check.h"
#include "rtf_reader.h"
#include "script_check.h"

namespace km {
namespace {

const std::filesystem::path Beispiel = std::filesystem::path(KM_BEISPIELE) / "handbuch";

class BeispielhandbuchTest : public test::KonverterTest {
  protected:
    std::filesystem::path Ordner;

    // Copies the manual into a folder of the target's name and converts it there.
    bool Umwandeln(const std::string& ziel) {
        Ordner = Jahr / ziel;
        std::filesystem::create_directories(Ordner);
        std::filesystem::copy(Beispiel, Ordner, std::filesystem::copy_options::recursive);
        std::filesystem::current_path(Ordner);
        const bool ok = Konvertieren((Ordner / "handbuch.dfp").string(), "", ziel);
        std::filesystem::current_path(Jahr);
        return ok;
    }
    std::string Datei(const std::string& name) { return DateiLesen(Ordner / name); }
    void SeitenPruefen(const std::filesystem::path& ordner, const std::vector<std::string>& endungen);
    void Enthaelt(const std::string& text, const std::string& teil) {
        EXPECT_NE(text.find(teil), std::string::npos) << "missing: " << teil << "\n" << text;
    }
    // The sample converts without a warning or an error.
    void OhneMeldung() {
        EXPECT_TRUE(Senke.Stellen.empty()) << Senke.AlsText();
        for (std::size_t i = 0; i < Senke.Fehler.size(); ++i) EXPECT_FALSE(Senke.Fehler[i]) << Senke.Zeilen[i];
    }
};

// Every jump of a help text leads to a topic it holds: the values that `verweis` finds
// must each be among those that `ziel` finds.
void SprungzielePruefen(const std::string& text, const std::regex& verweis, const std::regex& ziel) {
    std::set<std::string> ziele;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), ziel); it != std::sregex_iterator(); ++it)
        ziele.insert((*it)[1].str());
    std::size_t spruenge = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), verweis); it != std::sregex_iterator(); ++it) {
        ++spruenge;
        EXPECT_EQ(ziele.count((*it)[1].str()), 1u) << "jump to " << (*it)[1].str() << " without a target";
    }
    EXPECT_GT(spruenge, 0u);
}

TEST_F(BeispielhandbuchTest, Ipf) {
    ASSERT_TRUE(Umwandeln("ipf")) << Senke.AlsText();
    const std::string ipf = Datei("handbuch.ipf");
    Enthaelt(ipf, ":userdoc.");
    Enthaelt(ipf, ":title.Handbuch zu kalmoren");
    Enthaelt(ipf, ":h1 res=1.Einleitung");
    Enthaelt(ipf, ":h2 res=2.Installation");
    Enthaelt(ipf, ":h1 res=6.Auswertungen");
    // index entries of a marker, a keyword line and a phrase
    Enthaelt(ipf, ":i1 id=i");
    Enthaelt(ipf, "Kontenplan");
    Enthaelt(ipf, ":artwork align=center name='logo.bmp'.");
    Enthaelt(ipf, ":table");
    Enthaelt(ipf, "Kennbuchstaben");
    // automatic links to a keyword of another chapter and to a web address
    Enthaelt(ipf, ":link reftype=hd res=4.Buchungszeile:elink.");
    Enthaelt(ipf, "data='http://kalmoren.example/installation'");
    Enthaelt(ipf, ":euserdoc.");
    EXPECT_TRUE(std::filesystem::exists(Ordner / "logo.bmp"));  // the picture was copied beside the output
    EXPECT_TRUE(Senke.Enthaelt("IPF-Datei erfolgreich erstellt."));
    // every link names the resource number of a heading
    SprungzielePruefen(ipf, std::regex(":link reftype=hd res=([0-9]+)\\."), std::regex(":h[1-6] res=([0-9]+)"));
    OhneMeldung();
}

TEST_F(BeispielhandbuchTest, RtfText) {
    ASSERT_TRUE(Umwandeln("rtftext")) << Senke.AlsText();
    std::string text;
    ASSERT_EQ(test::RtfLesen((Ordner / "handbuch.rtf").string(), text), 0);
    for (const char* teil : {"1 Einleitung", "1.1 Installation", "2 Buchen", "2.1 Mehrwertsteuer", "3 Auswertungen",
                             "Kennbuchstaben", "voller Satz"})
        Enthaelt(text, teil);
    EXPECT_TRUE(Senke.Enthaelt("RTF-Datei erfolgreich erstellt."));
    OhneMeldung();
}

// Every page of the output folder parses, and every link between the pages (and from
// the information page beside the folder) names a file that exists.
void BeispielhandbuchTest::SeitenPruefen(const std::filesystem::path& ordner, const std::vector<std::string>& endungen) {
    const bool lint = test::XmllintDa();
    if (!lint) std::printf("xmllint fehlt: die HTML-Seiten werden nicht geprueft\n");
    std::size_t seiten = 0;
    for (const auto& e : std::filesystem::directory_iterator(ordner)) {
        if (std::find(endungen.begin(), endungen.end(), e.path().extension().string()) == endungen.end()) continue;
        ++seiten;
        const std::string text = DateiLesen(e.path());
        for (const std::string& ziel : test::FehlendeVerweisziele(text, ordner))
            ADD_FAILURE() << e.path().filename() << " verweist auf " << ziel;
        std::string meldung;
        if (lint) {
            EXPECT_EQ(test::Xmllint(e.path(), meldung), 0) << e.path().filename() << "\n" << meldung << "\n" << text;
        }
    }
    EXPECT_GT(seiten, 0u);
    const std::filesystem::path info = ordner.string() + ".html";
    ASSERT_TRUE(std::filesystem::exists(info));
    for (const std::string& ziel : test::FehlendeVerweisziele(DateiLesen(info), ordner.parent_path()))
        ADD_FAILURE() << "handbuch.html verweist auf " << ziel;
    std::string meldung;
    if (lint) {
        EXPECT_EQ(test::Xmllint(info, meldung), 0) << meldung;
    }
}

// The headings of the manual: number, page (new file level 1), the file that holds the
// heading's text, and the text. The page of "Buchen" has a note: it is a frame set
// around its text part and its notes frame.
struct tErwarteteUeberschrift {
    const char* Seite;
    const char* Textdatei;
    const char* Nummer;
    const char* Text;
};
const tErwarteteUeberschrift Ueberschriften[] = {
    {"n000.html", "n000.html", "1", "Einleitung"},  {"n000.html", "n000.html", "2", "Installation"},
    {"n000.html", "n000.html", "3", "Erster Lauf"}, {"n001.html", "n001t.html", "4", "Buchen"},
    {"n001.html", "n001t.html", "5", "Mehrwertsteuer"}, {"n002.html", "n002.html", "6", "Auswertungen"},
};

// The index of the manual: '#' markers, .SW lines (a phrase under its first word) and the
// .IV line (listed under its last word), with the heading each one stands under.
struct tErwarteterEintrag {
    const char* Name;
    const char* Ziel;
};
const tErwarteterEintrag Indexeintraege[] = {
    {"Buchungszeile", "n001t.html#hd4"},     {"Betrag", "n001t.html#hd4"},
    {"Firma Verzeichnis", "n000.html#hd1"},  {"Installation", "n000.html#hd2"},
    {"Jahresabschluss, Bilanz", "n002.html#hd6"}, {"Kontenplan", "n000.html#hd1"},
    {"Lauf", "n000.html#hd3"},               {"Mehrwertsteuer", "n001t.html#hd5"},
    {"Steuer Kennbuchstabe", "n001t.html#hd5"}, {"Textdatei", "n000.html#hd1"},
    {"volle Satz", "n001t.html#hd5"},
};

TEST_F(BeispielhandbuchTest, Html) {
    ASSERT_TRUE(Umwandeln("html")) << Senke.AlsText();
    const std::filesystem::path aus = Ordner / "handbuch";
    SeitenPruefen(aus, {".html"});
    for (const auto& u : Ueberschriften) {
        Enthaelt(DateiLesen(aus / u.Textdatei), std::string("<a name=\"hd") + u.Nummer + "\">");
        // the contents tree names every heading with the file and anchor of its text
        Enthaelt(DateiLesen(aus / "index.html"), std::string(u.Textdatei) + "#hd" + u.Nummer + "\\\" target=\\\"main\\\">" + u.Text);
    }
    // the note of "Buchen" stands in the page's notes frame, its link in the text part
    Enthaelt(DateiLesen(aus / "n001n.html"), "<a name=\"ft1\">Der Text darf auch leer bleiben.</a><p>");
    Enthaelt(DateiLesen(aus / "n001t.html"), "und einen Text.<a href=\"n001n.html#ft1\" target=\"grFoot1\">**</a> Die Buchungszeile");
    test::SkriptPruefen(DateiLesen(aus / "index.html"), Jahr / "baum.js");
    const std::string index = DateiLesen(aus / "idx_w.html");
    for (const char* l : {"B", "F", "I", "J", "K", "L", "M", "S", "T", "V"})
        Enthaelt(index, std::string("<a href=\"#ix-") + l + "\">" + l + "</a>");
    // Of each entry the index shows the first letter as the letter's anchor, the rest as the link.
    for (const auto& e : Indexeintraege) {
        const std::string name = e.Name;
        const std::string link = std::string("<a href=\"") + e.Ziel + "\">";
        const bool gefunden = index.find(link + name + "</a>") != std::string::npos ||
                              index.find(name.substr(0, 1) + "</a></font>" + link + name.substr(1) + "</a>") != std::string::npos;
        EXPECT_TRUE(gefunden) << name << "\n" << index;
    }
    // the keywords of a page's heading are its META keywords, the description its template
    const std::string buchen = DateiLesen(aus / "n001.html");
    Enthaelt(buchen, "<META NAME=\"keywords\" CONTENT=\"Buchungszeile, Buchungszeile Betrag\">");
    Enthaelt(buchen, "<META NAME=\"description\" CONTENT=\"Handbuch zu kalmoren: Buchen\">");
    EXPECT_TRUE(std::filesystem::exists(aus / "logo.bmp"));
    const std::string info = DateiLesen(Ordner / "handbuch.html");
    Enthaelt(info, "<a href=\"handbuch/idx_w.html\">");
    Enthaelt(info, "<a href=\"handbuch/n000.html\">");
    Enthaelt(info, "Anzahl der erzeugten HTML-Dateien: <font color=green>");
    EXPECT_TRUE(Senke.Enthaelt("Es wurde eine Info-Datei handbuch.html angelegt")) << Senke.AlsText();
    // the contents tree's pictures come from the manual's picture folder
    for (const char* bild : {"treeopen.gif", "treeclos.gif", "treeno.gif", "treempty.gif"}) {
        Enthaelt(DateiLesen(aus / "index.html"), bild);
        EXPECT_EQ(DateiLesen(aus / bild), DateiLesen(Beispiel / "bilder" / bild)) << bild;
    }
    OhneMeldung();
}

TEST_F(BeispielhandbuchTest, HtmlHelp) {
    ASSERT_TRUE(Umwandeln("htmlhelp")) << Senke.AlsText();
    const std::filesystem::path aus = Ordner / "handbuch";
    SeitenPruefen(aus, {".html", ".hhc", ".hhk"});
    const std::string hhk = DateiLesen(aus / "handbuch.hhk");
    for (const auto& e : Indexeintraege) {
        Enthaelt(hhk, std::string("<param name=\"Name\" value=\"") + e.Name + "\">");
        Enthaelt(hhk, std::string("<param name=\"Local\" value=\"") + e.Ziel + "\">");
    }
    // "Betrag" is the second entry of "Buchungszeile": a sub-list under it
    Enthaelt(hhk, "value=\"Buchungszeile\">\r\n           <param name=\"Local\" value=\"n001t.html#hd4\">\r\n        </OBJECT>\r\n"
                  "   <UL>\r\n");
    // the contents file: every heading with its page (new file level 1)
    const std::string hhc = DateiLesen(aus / "handbuch.hhc");
    for (const auto& u : Ueberschriften) {
        const std::size_t name = hhc.find(std::string("<param name=\"Name\" value=\"") + u.Text + "\">");
        ASSERT_NE(name, std::string::npos) << u.Text << "\n" << hhc;
        const std::string lokal = "<param name=\"Local\" value=\"";
        const std::size_t l = hhc.find(lokal, name);
        ASSERT_NE(l, std::string::npos) << u.Text;
        EXPECT_EQ(hhc.substr(l + lokal.size(), hhc.find('"', l + lokal.size()) - l - lokal.size()), u.Seite) << u.Text;
    }
    const std::string hhp = DateiLesen(aus / "handbuch.hhp");
    Enthaelt(hhp, "Compiled file=../handbuch.chm\r\n");
    Enthaelt(hhp, "Contents file=handbuch.hhc\r\n");
    Enthaelt(hhp, "Index file=handbuch.hhk\r\n");
    for (const char* seite : {"n000.html", "n001.html", "n002.html"}) Enthaelt(hhp, std::string("\r\n") + seite + "\r\n");
    EXPECT_TRUE(Senke.Enthaelt("HHP-Datei erstellt")) << Senke.AlsText();
    EXPECT_TRUE(Senke.Enthaelt("Es wurde eine Info-Datei handbuch.html angelegt")) << Senke.AlsText();
    OhneMeldung();

    // The project compiles where the help compiler is installed.
    const std::string chmcmd = test::ProgrammImPfad("chmcmd");
    if (chmcmd.empty()) {
        std::printf("chmcmd is not installed: the compile check of the sample manual's HHP file is skipped\n");
        return;
    }
    EXPECT_EQ(test::ProgrammAusfuehren(chmcmd, {"handbuch.hhp"}, aus), 0);
    EXPECT_GT(std::filesystem::file_size(Ordner / "handbuch.chm"), 0u);
}

TEST_F(BeispielhandbuchTest, Winhelp) {
    for (const char* ziel : {"winhelp3", "winhelp4"}) {
        SCOPED_TRACE(ziel);
        Senke = test::tSenkeAufzeichnung{};
        ASSERT_TRUE(Umwandeln(ziel)) << Senke.AlsText();
        std::string text;
        ASSERT_EQ(test::RtfLesen((Ordner / "handbuch.rtf").string(), text), 0);
        const std::string rtf = Datei("handbuch.rtf");
        // one topic per heading: context, title and the keywords of its .SW lines, '#'
        // markers and its .IV line (a phrase listed under its last word)
        for (const auto& u : Ueberschriften) {
            Enthaelt(rtf, std::string("#{\\footnote h") + u.Nummer + "}");
            Enthaelt(rtf, std::string("${\\footnote ") + u.Text + "}");
            Enthaelt(text, u.Text);
        }
        Enthaelt(rtf, "#{\\footnote h1}\r\nK{\\footnote  Kontenplan;Textdatei;Firma Verzeichnis}\r\n${\\footnote Einleitung}");
        Enthaelt(rtf, "#{\\footnote h3}\r\nK{\\footnote  Lauf}\r\n");
        Enthaelt(rtf, "#{\\footnote h4}\r\nK{\\footnote  Buchungszeile;Buchungszeile Betrag}\r\n");
        Enthaelt(rtf, "K{\\footnote  Mehrwertsteuer;Steuer Kennbuchstabe;volle Satz}");
        Enthaelt(rtf, "#{\\footnote h6}\r\nK{\\footnote  Jahresabschluss, Bilanz}\r\n");
        // links to the keyword's topic and the sub-chapter list
        Enthaelt(rtf, "{\\cf1\\uldb Kontenplan}{\\v h1}");
        Enthaelt(rtf, "{\\cf1\\uldb Installation}{\\v h2}");
        const std::string hpj = Datei("handbuch.hpj");
        Enthaelt(hpj, "TITLE=Handbuch zu kalmoren\r\n");
        Enthaelt(hpj, "[FILES]\r\nhandbuch.rtf\r\n");
        const std::string cnt = Datei("handbuch.cnt");
        // chapters with sections are books with a topic line of their own ("contents
        // general text" is empty); the last chapter is a book as well
        EXPECT_EQ(cnt, ":Base handbuch.hlp\r\n:Title Handbuch zu kalmoren\r\n"
                       "1 Einleitung\r\n2 =h1\r\n2 Installation=h2\r\n2 Erster Lauf=h3\r\n"
                       "1 Buchen\r\n2 =h4\r\n2 Mehrwertsteuer=h5\r\n"
                       "1 Auswertungen\r\n2 =h6\r\n");
        EXPECT_TRUE(Senke.Enthaelt("RTF- und HPJ-Datei erfolgreich erstellt.")) << Senke.AlsText();
        // every hot spot jumps to a topic of the file
        SprungzielePruefen(rtf, std::regex("\\{\\\\v ([A-Za-z0-9_]+)\\}"), std::regex("#\\{\\\\footnote #? ?([A-Za-z0-9_]+)\\}"));
        OhneMeldung();
    }
}

}  // namespace
}  // namespace km
