// The sample manual (samples/handbuch) converted to every target word, each into a
// folder of its own, with what each output must contain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
};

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
}

TEST_F(BeispielhandbuchTest, RtfText) {
    ASSERT_TRUE(Umwandeln("rtftext")) << Senke.AlsText();
    std::string text;
    ASSERT_EQ(test::RtfLesen((Ordner / "handbuch.rtf").string(), text), 0);
    for (const char* teil : {"1 Einleitung", "1.1 Installation", "2 Buchen", "2.1 Mehrwertsteuer", "3 Auswertungen",
                             "Kennbuchstaben", "voller Satz"})
        Enthaelt(text, teil);
    EXPECT_TRUE(Senke.Enthaelt("RTF-Datei erfolgreich erstellt."));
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
    for (const std::string& ziel : test::FehlendeVerweisziele(DateiLesen(info), ordner.parent_path())) {
        // The HTML Help project file is written by the help project writer, which the
        // converter does not have yet.
        if (ziel.ends_with(".hhp")) continue;
        ADD_FAILURE() << "handbuch.html verweist auf " << ziel;
    }
    std::string meldung;
    if (lint) {
        EXPECT_EQ(test::Xmllint(info, meldung), 0) << meldung;
    }
}

// The headings of the manual: number, page (new file level 1) and text.
struct tErwarteteUeberschrift {
    const char* Seite;
    const char* Nummer;
    const char* Text;
};
const tErwarteteUeberschrift Ueberschriften[] = {
    {"n000.html", "1", "Einleitung"}, {"n000.html", "2", "Installation"}, {"n000.html", "3", "Erster Lauf"},
    {"n001.html", "4", "Buchen"},     {"n001.html", "5", "Mehrwertsteuer"}, {"n002.html", "6", "Auswertungen"},
};

// The index of the manual: '#' markers, .SW lines (a phrase under its first word) and the
// .IV line (listed under its last word), with the heading each one stands under.
struct tErwarteterEintrag {
    const char* Name;
    const char* Ziel;
};
const tErwarteterEintrag Indexeintraege[] = {
    {"Buchungszeile", "n001.html#hd4"},      {"Betrag", "n001.html#hd4"},
    {"Firma Verzeichnis", "n000.html#hd1"},  {"Installation", "n000.html#hd2"},
    {"Jahresabschluss, Bilanz", "n002.html#hd6"}, {"Kontenplan", "n000.html#hd1"},
    {"Lauf", "n000.html#hd3"},               {"Mehrwertsteuer", "n001.html#hd5"},
    {"Steuer Kennbuchstabe", "n001.html#hd5"}, {"Textdatei", "n000.html#hd1"},
    {"volle Satz", "n001.html#hd5"},
};

TEST_F(BeispielhandbuchTest, Html) {
    ASSERT_TRUE(Umwandeln("html")) << Senke.AlsText();
    const std::filesystem::path aus = Ordner / "handbuch";
    SeitenPruefen(aus, {".html"});
    for (const auto& u : Ueberschriften) {
        Enthaelt(DateiLesen(aus / u.Seite), std::string("<a name=\"hd") + u.Nummer + "\">");
        // the contents tree names every heading with its page and anchor
        Enthaelt(DateiLesen(aus / "index.html"), std::string(u.Seite) + "#hd" + u.Nummer + "\\\" target=\\\"main\\\">" + u.Text);
    }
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
    Enthaelt(hhk, "value=\"Buchungszeile\">\r\n           <param name=\"Local\" value=\"n001.html#hd4\">\r\n        </OBJECT>\r\n"
                  "   <UL>\r\n");
    EXPECT_TRUE(std::filesystem::exists(aus / "handbuch.hhc"));
    EXPECT_TRUE(Senke.Enthaelt("Es wurde eine Info-Datei handbuch.html angelegt")) << Senke.AlsText();
}

// Targets whose help writers are still to come: until then the converter says so and
// writes nothing, instead of half an output.
TEST_F(BeispielhandbuchTest, NochNichtErzeugteZiele) {
    for (const char* ziel : {"winhelp3", "winhelp4"}) {
        Senke = test::tSenkeAufzeichnung{};
        EXPECT_FALSE(Umwandeln(ziel)) << ziel;
        EXPECT_TRUE(Senke.Enthaelt("wird von diesem Konverter nicht erzeugt")) << ziel << "\n" << Senke.AlsText();
    }
}

}  // namespace
}  // namespace km
