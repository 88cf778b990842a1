/*
 * Checks the project files that tell the help compilers what to build. Two tests run a whole
 * conversion of a small source named h for winhelp4 and winhelp3 and compare the resulting h.hpj
 * with an expected text, character for character, line ends included. The third runs no
 * conversion: it fills the run's global state by hand, calls the writer of the HHP file directly
 * and then, if chmcmd is installed, compiles the result. Because the comparisons are exact, a
 * change to section order, blank lines or number format in the writers shows up here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "converter/run/conversion_run.h"
#include "converter/run/help_projects.h"
#include "converter/run/run_state.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/source_loading.h"
#include "converter/writers/text_file.h"
#include "converter_fixture.h"
#include "script_check.h"

namespace km {
namespace {

class KonverterHilfeprojektTest : public test::KonverterTest {
  protected:
    // Every entry ends with a line break, so Umwandeln can append further settings directly. A
    // test may replace the whole text before converting.
    std::string Stil = "language = german\r\nsource format = soft\r\nautomatic heading enumeration = no\r\n";

    bool Umwandeln(const std::string& zusatz, const std::string& text, const char* ziel) {
        return QuelleUmwandeln("h", Stil + zusatz, text, ziel);
    }
    // Counts the messages that contain the text, not the occurrences: a message holding it twice
    // still adds one.
    int Anzahl(const std::string& teil) const {
        int n = 0;
        for (const auto& z : Senke.Zeilen) n += z.find(teil) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(KonverterHilfeprojektTest, HpjFuerWinhelp4) {
    // The .<> line in the source is what BrowseButtons() in the expected [CONFIG] section answers
    // to; the winhelp3 test has no such line and expects that section empty.
    ASSERT_TRUE(Umwandeln("contents creation = intern\r\n",
                          ".TI Handbuch\r\n.1\r\nA\r\n\r\nText.\r\n.<>\r\n.WA I\r\n.1\r\nB\r\n\r\nText.\r\n", "winhelp4"))
        << Senke.AlsText();
    EXPECT_EQ(DateiLesen(Jahr / "h.hpj"),
              "; HPJ file created by Docuforge 4.91\r\n\r\n"
              "[OPTIONS]\r\nTITLE=Handbuch\r\nCOMPRESS=high\r\n\r\nCONTENTS=INDEX\r\n\r\n"
              "[WINDOWS]\r\nmain=\"\",(350,,600,800),20736,(r14876671),(r12632256)\r\n"
              "navi=\"\",(0,,350,550),20736,(r14876671),(r12632256)\r\n\r\n"
              "[CONFIG]\r\nBrowseButtons()\r\nCreateButton(\"BTN_HISTORY\", \"Bisher\", \"History()\")\r\n\r\n"
              "[FILES]\r\nh.rtf\r\n");
    EXPECT_TRUE(Senke.Enthaelt("RTF- und HPJ-Datei erfolgreich erstellt."));
}

TEST_F(KonverterHilfeprojektTest, HpjFuerWinhelp3MitLangemTitelUndPanelIds) {
    Stil = "language = english\r\nsource format = soft\r\nautomatic heading enumeration = no\r\n";
    // One character more than the 50 the message allows, so this is the shortest title that
    // triggers it.
    const std::string titel(51, 'T');
    // The return value is not looked at; the written files and the number of messages decide the
    // test. The star in *.h stands for the source's base name, so the IDs land in h.h, which the
    // [MAP] section then includes.
    Umwandeln("panel id filename = *.h\r\n", ".TI " + titel + "\r\n.1\r\nA\r\n.ID START\r\n\r\nText.\r\n", "winhelp3");
    // The long title is written in full and reported once; without .<> no browse buttons.
    EXPECT_EQ(DateiLesen(Jahr / "h.hpj"),
              "; HPJ file created by Docuforge 4.91\r\n\r\n"
              "[OPTIONS]\r\nTITLE=" + titel + "\r\nCOMPRESS=off\r\n\r\n\r\n"
              "[CONFIG]\r\n\r\n"
              "[FILES]\r\nh.rtf\r\n\r\n[MAP]\r\n#include <h.h>\r\n");
    EXPECT_EQ(Anzahl("Title in Winhelp must not exceed 50 chars"), 1) << Senke.AlsText();
    EXPECT_EQ(DateiLesen(Jahr / "h.h"), "/*****Help Panel ID's created by Docuforge*****/\r\n\r\n#define START\t    1\r\n");
}

// A program on the PATH, or empty.
TEST_F(KonverterHilfeprojektTest, HhpMitPraefixUndUebersetzung) {
    // No conversion runs here, so the test itself supplies what the writer reads: the source list,
    // the targets, the file prefix and the title. ChmNameBestimmen comes after the source is
    // registered, as hilfe.chm takes its name from hilfe.txt.
    QuelllisteFreigeben();
    QuelldateiHinzufuegen(ImJahr("hilfe.txt"));
    // Clears all targets first, so that nothing but the two flags set next is on.
    Ziele() = tZiele{};
    Ziele().Html = Ziele().HtmlHelp = true;
    KonverterNamen.Dateipraefix = "sub/";
    Lauf.Titel = "Handbuch \"eins\"";
    ChmNameBestimmen();
    // The writer is called without a run that would have made the output folder, so the test
    // creates it, including the subfolder the prefix sub/ points to.
    std::filesystem::create_directories(Jahr / "hilfe" / "sub");
    // One page already carries the prefix; it is listed with it once.
    ASSERT_TRUE(HhpDateiSchreiben({"n000.html", "sub/n001.html"}));
    EXPECT_EQ(DateiLesen(Jahr / "hilfe" / "hilfe.hhp"),
              "; HHP file created by Docuforge 4.91\r\n\r\n"
              "[OPTIONS]\r\nCompiled file=../hilfe.chm\r\nContents file=sub/hilfe.hhc\r\n"
              "Display compile progress=No\r\nFull-text search=Yes\r\nIndex file=sub/hilfe.hhk\r\n"
              "title=Handbuch \"eins\"\r\n\r\n"
              "[FILES]\r\nsub/n000.html\r\nsub/n001.html\r\n\r\n");

    const std::string chmcmd = test::ProgrammImPfad("chmcmd");
    // GTEST_SKIP leaves the test at this point; the text comparison above has already been made by
    // then.
    if (chmcmd.empty()) GTEST_SKIP() << "chmcmd is not installed: the compile check of the HHP file is skipped";
    // The compiler needs real files behind every name in the project: the two pages here, then the
    // contents and index files.
    for (const char* seite : {"n000.html", "n001.html"})
        DateiSchreiben(std::string("hilfe/sub/") + seite, "<html><head><title>x</title></head><body>x</body></html>\r\n");
    DateiSchreiben("hilfe/sub/hilfe.hhc",
                   "<html><body><ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"x\">"
                   "<param name=\"Local\" value=\"n000.html\"></object></ul></body></html>\r\n");
    DateiSchreiben("hilfe/sub/hilfe.hhk", "<html><body><ul></ul></body></html>\r\n");
    // Paths in the project are relative to the folder hilfe, so ../hilfe.chm has to appear one
    // level up, directly in Jahr.
    EXPECT_EQ(test::ProgrammAusfuehren(chmcmd, {"hilfe.hhp"}, Jahr / "hilfe"), 0);
    EXPECT_TRUE(std::filesystem::exists(Jahr / "hilfe.chm"));
}

}  // namespace
}  // namespace km
