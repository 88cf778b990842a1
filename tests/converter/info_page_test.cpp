/*
 * Runs a tiny conversion, replaces date, counters and target flags with fixed values, and checks
 * the project information page and the graphics report against expected text. Lauf prepares this
 * state and opens info.html; Seite writes the page into the currently open file and reads it from
 * disk, while Bericht opens a file of its own for each report. Tests adjust the global settings
 * and lists between Lauf and the writing call, since the page is built from that global state. A
 * second page in the same test needs the file opened again first, either by Lauf or by hand.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "base/text/cp1252_literal.h"
#include "converter/run/conversion_run.h"
#include "converter/settings/converter_settings.h"
#include "converter/settings/project_file.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/graphics_files.h"
#include "converter/writers/info_page.h"
#include "converter_fixture.h"

namespace km {
namespace {

// Fixture whose defaults give a German page for a source with one heading and one keyword; tests
// change Stil and Quelltext before Lauf, and the global data after it.
class KonverterProjektinfoTest : public test::KonverterTest {
  protected:
    std::string Stil = "language = german\r\nsource format = soft\r\nsource codepage = iso\r\nnew file level = 1\r\n";
    std::string Quelltext = ".1\r\nStart\r\n.SW Haus\r\nEin Haus.\r\n";

    // The state of a finished run; the page is then written as for HTML (or HTML Help).
    void Lauf(bool hilfe = false) {
        DateiSchreiben("s.ini", Stil);
        DateiSchreiben("s.txt", Quelltext);
        ASSERT_TRUE(Konvertieren(ImJahr("s.txt"), ImJahr("s.ini"), "ipf")) << Senke.AlsText();
        // The conversion itself ran for ipf; only the page writer sees the HTML flags.
        Ziele() = tZiele{};
        Ziele().Html = true;
        Ziele().HtmlHelp = hilfe;
        auto& p = Projektinfo;
        // A day and a month that differ show the order of the date: 05.03.2026 in German,
        // 03-05-2026 in English.
        p.Tag = 5;
        p.Monat = 3;
        p.Jahr = 2026;
        p.Stunde = 7;
        p.Minute = 9;
        // Puts the start 1.5 seconds back, so the page shows a running time beginning with 1. The
        // decimals depend on the clock and are not compared.
        p.Start = std::chrono::steady_clock::now() - std::chrono::milliseconds(1500);
        p.HtmlDateien = 3;
        // Appears on the page as 2 kB, without decimals.
        p.HtmlBytes = 2500;
        KonverterDatei().Anlegen(ImJahr("info.html"));
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
    // write the text is still read and returned.
    std::string Seite() {
        EXPECT_TRUE(ProjektinfoSchreiben());
        return DateiLesen(Jahr / "info.html");
    }
    // Replaces the current output file, so a Seite after it would need info.html opened again.
    std::string Bericht() {
        KonverterDatei().Anlegen(ImJahr("bericht.out"));
        GrafikberichtSchreiben();
        return KonverterDatei().Inhalt();
    }
};

TEST_F(KonverterProjektinfoTest, DeutscheSeite) {
    Lauf();
    // This flag brings in the Homeframe line; without it the list of links begins with index.html,
    // as the test without language texts shows.
    Projektinfo.RahmenseiteGeschrieben = true;
    const std::string s = Seite();
    // Looks for a fragment anywhere on the page and prints the fragment and the whole page if it
    // is missing.
    const auto Hat = [&](const std::string& t) { EXPECT_NE(s.find(t), std::string::npos) << t << "\n" << s; };
    // Position 0, not just any match: nothing may precede the page head.
    EXPECT_EQ(s.find("<HTML><BODY>\r\n<title>Projekt s</title>\r\n<h1>HTML Projekt <font color=green>s</font></h1>\r\n"), 0u);
    Hat(" Docuforge Homepage</a><br>\r\n<br>\r\n\r\n<h2>Links zum erzeugten HTML-Text</h2>\r\n\r\n"
        "Homeframe (Start-Rahmen): <a href=\"s/indxf.html\">indxf.html</a><br>\r\n"
        "Inhaltsverzeichnis: <a href=\"s/index.html\">index.html</a><br>\r\n"
        "Stichwortverzeichnis: <a href=\"s/idx_w.html\">idx_w.html</a><br>\r\n"
        "Erste Seite: <a href=\"s/n000.html\">n000.html</a><br>\r\n\r\n<h2>Technische Angaben</h2>\r\n\r\n");
    Hat("HTML-Dateien <font color=green>s/*.html</font> erstellt am <font color=green>05.03.2026 07:09 </font>"
        "mit <font color=green>Docuforge 4.91 f&uuml;r Linux 32 bit (GTK2)</font><br>\r\n");
    Hat("Quelltext-Datei(en): <font color=green>" + ImJahr("s.txt") + "</font><br>\r\n");
    Hat("Ini-Datei: <font color=green>" + ImJahr("s.ini") + "</font><br>\r\n");
    // The default source is 32 bytes long, which shows as 0 kB.
    Hat("L&auml;nge der Quelltext-Datei(en): <font color=green>0 kB</font><br>\r\n");
    Hat("Anzahl der erzeugten HTML-Dateien: <font color=green>3</font><br>\r\n");
    Hat("Gesamtl&auml;nge der erzeugten HTML-Dateien: <font color=green>2 kB</font><br>\r\n");
    // The time is checked in two pieces, up to the decimal point and from the unit on, leaving out
    // the changing decimals.
    Hat("Kompilierzeit: <font color=green>1.");
    Hat(" sek </font><br>\r\n");
    Hat("Automatisch gezogene Links (ohne Buttons und &Uuml;berschriften): <br>\r\n"
        "- Intern: <font color=green>0</font><br>\r\n- Extern: <font color=green>0</font><br>\r\n"
        "\r\n<h2>Grafiken</h2>\r\n\r\n");
    // The sections on numbering and external links are left out entirely when there is nothing to
    // report, headings included.
    EXPECT_EQ(s.find("Numerierung"), std::string::npos);
    EXPECT_EQ(s.find("Externe Links"), std::string::npos);
    // The closing tags are 14 characters long; no line break follows them.
    EXPECT_EQ(s.substr(s.size() - 14), "</BODY></HTML>");
    EXPECT_EQ(s.find("Tip"), std::string::npos);
}

TEST_F(KonverterProjektinfoTest, HtmlHilfeEnglischUndPopupHinweis) {
    Stil = "language = english\r\nsource format = soft\r\nsource codepage = iso\r\n";
    Lauf(true);
    std::string s = Seite();
    // Captures s by reference, so after the second Seite below the same lambda searches the new
    // page.
    const auto Hat = [&](const std::string& t) { EXPECT_NE(s.find(t), std::string::npos) << t << "\n" << s; };
    Hat("<title>Project s</title>\r\n<h1>MS HTML-Help Project <font color=green>s</font></h1>\r\n");
    Hat("Hint: Microsoft HTML-Help offers popup footnotes which you can create with \"footnotes = activex\".<br>\r\n<br>\r\n");
    Hat("HTML-Help Project File: <a href=\"s/s.hhp\">s.hhp</a><br>\r\n");
    Hat("Contents file: <a href=\"s/s.hhc\">s.hhc</a><br>\r\n");
    Hat("created at <font color=green>03-05-2026 07:09 </font>with <font color=green>Docuforge 4.91 for Linux");
    Hat(" sec </font><br>\r\n");
    // An HTML Help project lists its project and contents files instead of the start frame.
    EXPECT_EQ(s.find("Homeframe"), std::string::npos);

    Stil += "footnotes = java\r\n";
    // Lauf has to run again: it writes the extended Stil to disk, where the converter reads it,
    // and switches the target to plain HTML.
    Lauf(false);
    s = Seite();
    Hat("<font color=red>These HTML pages shouldn't be published in the Web, because the setting \"footnotes = activex\" "
        "can only be used together with Microsoft products.</font><br>\r\n<br>\r\n");
}

TEST_F(KonverterProjektinfoTest, OhneSpracheNurWerte) {
    Lauf();
    // Changed after Lauf, because the run takes its language from the ini text. For Dutch the
    // labels stay empty while links, file names and numbers are still written.
    IniDaten.Sprache = tLanguage::tLngDutch;
    const std::string s = Seite();
    EXPECT_NE(s.find("<title>s</title>\r\n<h1>HTML<font color=green>s</font></h1>\r\n"), std::string::npos) << s;
    EXPECT_NE(s.find("<h2></h2>\r\n\r\n<a href=\"s/index.html\">index.html</a><br>\r\n"), std::string::npos) << s;
    EXPECT_NE(s.find("<font color=green>3</font><br>\r\n"), std::string::npos);
    // Neither German nor English labels appear, so there is no fallback to another language.
    EXPECT_EQ(s.find("Erste Seite"), std::string::npos);
    EXPECT_EQ(s.find("First page"), std::string::npos);
}

TEST_F(KonverterProjektinfoTest, NumerierungsBericht) {
    Lauf();
    // .HD 12 where the automatic number was 9 leaves room; .HD 5 at 13 and .NR 2 at page 4 come too late.
    Scanner.Numerierungsprotokoll = {{9, 12, 12, 18, false}, {13, 13, 5, 21, false}, {4, 4, 2, 30, true}};
    const std::string s = Seite();
    EXPECT_NE(s.find("\r\n<h2>Numerierung</h2>\r\n\r\n"
                     "Bei .HD12 (Zeile 18) Platz f&uuml;r weitere 3 &Uuml;berschriften<br>\r\n"
                     "<font color=red>Bei .HD5 (Zeile 21) &Uuml;berschreitung um 8 &Uuml;berschriften</font><br>\r\n"
                     "<font color=red>Bei .NR2 (Zeile 30) &Uuml;berschreitung um 2 Dateien</font><br>\r\n"),
              std::string::npos)
        << s;
    // Unlike Dutch, the default language has texts, the English ones.
    IniDaten.Sprache = tLanguage::tLngDefault;
    Scanner.Numerierungsprotokoll = {{9, 12, 12, 18, false}};
    // Seite does not open a file itself; this gives the second page an empty one.
    KonverterDatei().Anlegen(ImJahr("info.html"));
    EXPECT_NE(Seite().find("\r\n<h2>Enumeration</h2>\r\n\r\nAt .HD12 (line 18) room for additional 3 headings<br>\r\n"),
              std::string::npos);
}

TEST_F(KonverterProjektinfoTest, ExterneLinksJeEinmal) {
    // Two keywords under one .URL line share their target.
    Quelltext = ".URL http://a.example/x\r\n.SW Netz\r\n.SW Web\r\n.LO\r\n.1\r\nStart\r\n\r\nNetz und Web.\r\n";
    Lauf();
    // Added after the run to show that the page joins these addresses with the targets from the
    // keyword table.
    Grafiken.URLListe = {"http://b.example/y"};
    const std::string s = Seite();
    // Netz and Web are two links in the text, though their common address appears just once in the
    // list below.
    EXPECT_NE(s.find("- Extern: <font color=green>2</font>"), std::string::npos) << s;
    EXPECT_NE(s.find("\r\n<h2>Verwendete Externe Links</h2>\r\n\r\n"
                     "Hier k&ouml;nnen Sie die externen Links &uuml;berpr&uuml;fen.<br>\r\n<br>\r\n"
                     "<a href=\"http://a.example/x\">http://a.example/x</a><br>\r\n"
                     "<a href=\"http://b.example/y\">http://b.example/y</a><br>\r\n</BODY></HTML>"),
              std::string::npos)
        << s;
}

TEST_F(KonverterProjektinfoTest, Grafikbericht) {
    Lauf();
    // The search is off with the default settings, and the report then consists of this notice
    // alone.
    EXPECT_EQ(Bericht(),
              "Die automatische Kontrolle von Grafik-Dateien (Ini- oder DFP-Datei \"graphic path\") ist ausgeschaltet. "
              "Es liegen daher keine Daten vor.<br>\r\n");

    IniDaten.GrafikSuchen = true;
    EXPECT_EQ(Bericht(),
              "Alle erforderlichen Grafiken befinden sich im Zielverzeichnis.<br>"
              "Anzahl der verwendeten Grafik-Dateien: <font color=green>0</font><br>\r\n<br><br>\r\n");

    // GrafikSuchen is still on, but a bitmap directory overrules it and turns the notice red.
    Grafiken.BildverzeichnisGesetzt = true;
    EXPECT_EQ(Bericht().find("<font color=red>Die automatische Kontrolle von Grafik-Dateien (Ini- oder DFP-Datei "
                             "\"graphic path\") wurde abgeschaltet, da die Verwendung zusammen mit .BD Bitmap Directory "
                             "nicht m&ouml;glich ist. Es liegen daher keine Daten vor.</font><br>\r\n"),
              0u);

    Grafiken.BildverzeichnisGesetzt = false;
    // Each entry starts with whether the file was found and its size in bytes, -1 for the missing
    // one. 2048 bytes give 2.0 kB and 2.0 / 7 = 0.3 sec; 512 bytes give 0.5 kB and 0.1 sec. The
    // missing b.bmp comes last, with neither link nor size.
    Grafiken.Grafikliste = {{true, 512, false, "c.gif"}, {false, -1, false, "b.bmp"}, {true, 2048, false, "a.gif"}};
    // The number printed on the page is kept apart from the list and has to be set along with it.
    Grafiken.GrafikAnzahl = 3;
    // Directories come from two lists; with the first one emptied, only /bilder is reported.
    KonverterNamen.Verzeichnislisten[0].clear();
    KonverterNamen.Verzeichnislisten[1] = {"/bilder"};
    const std::string basis = KonverterNamen.Basisname;
    EXPECT_EQ(Bericht(),
              "Es wurden folgende Verzeichnisse nach Grafikdateien durchsucht:<br><font color=green>/bilder<br></font>"
              "<br><font color=red>Warnung:<br>Grafik-Datei b.bmp ist noch nicht vorhanden.<br></font><br>"
              "Anzahl der verwendeten Grafik-Dateien: <font color=green>3</font><br>\r\n<br>"
              "Liste verwendeter Grafik-Dateien (Download-Zeit bei 7 kB/sec)<br>"
              "<a href=\"" + basis + "/a.gif\">a.gif</a> 2.0 kB (0.3 sec)<br>\r\n"
              "<a href=\"" + basis + "/c.gif\">c.gif</a> 0.5 kB (0.1 sec)<br>\r\n"
              "b.bmp<br>\r\n");

    // Now both directory lists are empty, so a notice replaces the list of searched directories;
    // the warning about the missing file still follows.
    KonverterNamen.Verzeichnislisten[1].clear();
    IniDaten.Sprache = tLanguage::tLngDefault;
    EXPECT_EQ(Bericht().find("<font color=red>There are no \"graphic path\" entries, so graphics files coudln't be found."
                             "</font><br><br><font color=red>Warning:<br>graphics file b.bmp missing.<br></font><br>"),
              0u);
}

}  // namespace
}  // namespace km
