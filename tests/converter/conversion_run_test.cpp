/*
 * Runs whole conversions through Konvertieren inside a fresh firm directory and checks the IPF and
 * RTF files written, the messages the sink collected and the result code. The fixture writes
 * settings and source, converts them, and the tests read the output that lands beside the source.
 * Reference files are compared as a whole, other outputs by searching for fragments.
 * KonverterLauf, KonverterSchalter and IniDaten are global, so what one step of a test sets is
 * seen by the steps after it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "converter/run/conversion_run.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter_fixture.h"
#include "rtf_reader.h"

extern char** environ;

namespace km {
namespace {

// The build passes this directory in as a macro. Tests copy or read from it and convert elsewhere,
// because a conversion writes its output next to the source.
const std::filesystem::path Testdaten = KM_TESTDATEN;

class KonvertierungTest : public test::KonverterTest {
  protected:
    // Base settings of each test. Umwandeln writes the current value to stil.ini on every call, so
    // a test varies the settings by replacing or extending this string first.
    std::string Stil = "language = german\r\nsource format = soft\r\nsource codepage = iso\r\n"
                       "automatic heading enumeration = no\r\ncreate contents = no\r\n";

    std::string Lesen(const std::filesystem::path& p) { return DateiLesen(p); }

    // Rewrites stil.ini and the source before converting, so successive calls in one test do not
    // depend on older input. Files written by earlier calls stay in the directory, hence the
    // different source names where a test checks whether an output exists.
    bool Umwandeln(const std::string& quelle, const std::string& inhalt, const char* ziel) {
        DateiSchreiben("stil.ini", Stil);
        DateiSchreiben(quelle, inhalt);
        return Konvertieren(ImJahr(quelle), ImJahr("stil.ini"), ziel);
    }
};

using test::RtfLesen;

TEST_F(KonvertierungTest, IpfGolden) {
    std::filesystem::copy_file(Testdaten / "handbuch.txt", Jahr / "handbuch.txt");
    std::filesystem::copy_file(Testdaten / "stil.ini", Jahr / "stil.ini");
    ASSERT_TRUE(Konvertieren(ImJahr("handbuch.txt"), ImJahr("stil.ini"), "ipf")) << Senke.AlsText();
    EXPECT_EQ(Lesen(Jahr / "handbuch.ipf"), Lesen(Testdaten / "hand_erwartet.ipf"));
    EXPECT_TRUE(Senke.Enthaelt("IPF-Datei erfolgreich erstellt."));
    // The sink counts the calls, so a second end-of-run notification would fail here just as a
    // missing one would.
    EXPECT_EQ(Senke.Abgeschlossen, 1);
    EXPECT_EQ(Senke.Erfolgreich, 1);
    EXPECT_TRUE(KonverterLauf.KonvertierungFehlerfrei);
}

TEST_F(KonvertierungTest, RtfTextGoldenUndLesbar) {
    std::filesystem::copy_file(Testdaten / "handbuch.txt", Jahr / "handbuch.txt");
    std::filesystem::copy_file(Testdaten / "stil.ini", Jahr / "stil.ini");
    ASSERT_TRUE(Konvertieren(ImJahr("handbuch.txt"), ImJahr("stil.ini"), "rtftext")) << Senke.AlsText();
    EXPECT_EQ(Lesen(Jahr / "handbuch.rtf"), Lesen(Testdaten / "hand_erwartet.rtf"));
    EXPECT_TRUE(Senke.Enthaelt("RTF-Datei erfolgreich erstellt."));
    std::string text;
    // A match with the reference file does not show that the RTF can be read, so the reader parses
    // it as well; it returns 0 on success.
    ASSERT_EQ(RtfLesen(ImJahr("handbuch.rtf"), text), 0);
    EXPECT_NE(text.find("1 Einleitung"), std::string::npos) << text;
    EXPECT_NE(text.find("Dies ist der erste Absatz, der zwei Zeilen hat."), std::string::npos) << text;
    EXPECT_NE(text.find("1.1 Details"), std::string::npos) << text;
    EXPECT_NE(text.find("2 Anhang"), std::string::npos) << text;
}

TEST_F(KonvertierungTest, AutomatischeNummerierungUndSchriften) {
    // Replaces the base settings completely. In toggles the position decides the meaning: of the
    // twelve places the second, ~, switches italics and the third, *, switches bold, while ?
    // leaves a place unused. The six letters of heading fonts all select font A.
    Stil = "source format = soft\r\nsource codepage = ibm\r\nfont A = fswiss:Arial 14\r\nfont B = froman:Times 11\r\n"
           "heading fonts = AAAAAA\r\nhtml default font = B\r\ntoggles = ?~*?????????\r\n";
    ASSERT_TRUE(Umwandeln("n.txt", ".1\r\nEins\r\n\r\nText mit ~kursiv~ und *fett* \x84.\r\n.2\r\nZwei\r\n\r\n{x}\r\n", "rtftext"))
        << Senke.AlsText();
    const std::string rtf = Lesen(Jahr / "n.rtf");
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil;}{\\f1\\fswiss Arial;}{\\f2\\froman Times;}}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\stylesheet"), std::string::npos);
    // RTF counts font sizes in half points, so Arial 14 becomes \fs28. Font A is entry 1 of the
    // font table, after the unnamed entry 0. The level 1 heading gets \ilvl0 because RTF list
    // levels start at zero.
    EXPECT_NE(rtf.find("\\f1\\fs28 \\s10\\ilvl0\\ls0Eins"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\s11\\ilvl1\\ls0Zwei"), std::string::npos) << rtf;
    // The source byte 0x84 is ä in the IBM code page and has to arrive as 0xE4, its Windows code,
    // which proves that the source code page setting was applied.
    EXPECT_NE(rtf.find("\\i kursiv\\i0  und \\b fett\\b0  \\'e4."), std::string::npos) << rtf;
    // Bare braces would open and close RTF groups, so those of the text must be written as hex
    // escapes.
    EXPECT_NE(rtf.find("\\'7bx\\'7d"), std::string::npos) << rtf;
    std::string text;
    ASSERT_EQ(RtfLesen(ImJahr("n.rtf"), text), 0);
    EXPECT_NE(text.find("Eins"), std::string::npos) << text;
}

TEST_F(KonvertierungTest, ZeilenendenGebenDieselbeAusgabe) {
    std::string erwartet;
    for (const char* ende : {"\r\n", "\n", "\r"}) {
        std::string text = Lesen(Testdaten / "handbuch.txt");
        std::string umgesetzt;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                umgesetzt += ende;
                // Skips the line feed of the pair just replaced; otherwise it would be copied too
                // and add a second line end.
                ++i;
            } else {
                umgesetzt += text[i];
            }
        }
        for (const char* ziel : {"ipf", "rtftext"}) {
            // The assertion also guards the comparison below: the output name is the same in each
            // round, so after a failed conversion a file left from the round before could be
            // compared.
            ASSERT_TRUE(Umwandeln("z.txt", umgesetzt, ziel)) << Senke.AlsText();
            const std::string aus = Lesen(Jahr / (std::string("z.") + (ziel[0] == 'i' ? "ipf" : "rtf")));
            const std::filesystem::path golden = Testdaten / (ziel[0] == 'i' ? "hand_erwartet.ipf" : "hand_erwartet.rtf");
            EXPECT_EQ(aus, Lesen(golden)) << ziel << " " << static_cast<int>(ende[std::string(ende).size() - 1]);
        }
    }
}

TEST_F(KonvertierungTest, AbsoluterPfadMitPunktenImVerzeichnis) {
    // Dots in the directory and in the stem show that only the last extension is exchanged:
    // Teil.Eins.TXT becomes Teil.Eins.ipf, and Hand.Buch.v2 stays whole.
    const auto verzeichnis = Firma / "Hand.Buch.v2";
    std::filesystem::create_directories(verzeichnis);
    std::filesystem::copy_file(Testdaten / "handbuch.txt", verzeichnis / "Teil.Eins.TXT");
    std::filesystem::copy_file(Testdaten / "stil.ini", verzeichnis / "Stil.INI");
    // Run from elsewhere: nothing may depend on the current directory.
    std::filesystem::current_path(Firma);
    ASSERT_TRUE(Konvertieren((verzeichnis / "Teil.Eins.TXT").string(), (verzeichnis / "Stil.INI").string(), "ipf"))
        << Senke.AlsText();
    EXPECT_EQ(Lesen(verzeichnis / "Teil.Eins.ipf"), Lesen(Testdaten / "hand_erwartet.ipf"));
    EXPECT_TRUE(std::filesystem::exists(verzeichnis / "struktur.txt"));
    EXPECT_FALSE(std::filesystem::exists(Firma / "struktur.txt"));
}

TEST_F(KonvertierungTest, BedingterText) {
    // The target word itself acts as a condition: for ipf the first branch is kept and the .EL
    // branch dropped, for rtftext the other way round. The name beta counts as false until
    // something defines it.
    const std::string quelle = ".1\r\nTitel\r\n\r\n.IF ipf\r\nNur IPF.\r\n.EL\r\nNicht IPF.\r\n.EN\r\n.IF beta\r\nBeta.\r\n.EN\r\nAlle.\r\n";
    ASSERT_TRUE(Umwandeln("b.txt", quelle, "ipf")) << Senke.AlsText();
    std::string ipf = Lesen(Jahr / "b.ipf");
    EXPECT_NE(ipf.find("Nur IPF&per."), std::string::npos) << ipf;
    EXPECT_EQ(ipf.find("Nicht IPF"), std::string::npos);
    EXPECT_EQ(ipf.find("Beta"), std::string::npos);
    EXPECT_NE(ipf.find("Alle&per."), std::string::npos);

    // A definition of the project file switches its section on.
    DateiSchreiben("b.dfp", "source file = " + ImJahr("b.txt") + "\r\nini file = " + ImJahr("stil.ini") +
                                "\r\ncondition = beta\r\n");
    // Uses b.txt and stil.ini as the conversion above left them; the project file names both and
    // adds the condition, so this step cannot run on its own.
    ASSERT_TRUE(Konvertieren(ImJahr("b.dfp"), "", "rtftext")) << Senke.AlsText();
    const std::string rtf = Lesen(Jahr / "b.rtf");
    EXPECT_EQ(rtf.find("Nur IPF"), std::string::npos);
    EXPECT_NE(rtf.find("Nicht IPF."), std::string::npos);
    EXPECT_NE(rtf.find("Beta."), std::string::npos);
    // The condition variables of a processing run are untouched.
    EXPECT_FALSE(BedingungsvariableDefiniert("beta"));
}

TEST_F(KonvertierungTest, Fehlschlaege) {
    // No heading at all.
    EXPECT_FALSE(Umwandeln("o.txt", "nur Text\r\n", "ipf"));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 31);
    EXPECT_FALSE(std::filesystem::exists(Jahr / "o.ipf"));
    EXPECT_TRUE(Senke.Enthaelt(std::string("Es muss mindestens eine Überschrift (.1) enthalten sein!"_cp)));

    // The first heading is not .1.
    EXPECT_FALSE(Umwandeln("z.txt", ".2\r\nZwei\r\n", "ipf"));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 31);

    // A located warning of the run fails the conversion; the file is written all the same.
    EXPECT_FALSE(Umwandeln("s.txt", ".1\r\nEins\r\n.3\r\nDrei\r\n", "ipf"));
    // The step from .1 to .3 leaves out level 2. That makes Konvertieren return false, but unlike
    // the missing first heading it does not stop the output.
    EXPECT_TRUE(Senke.Enthaelt("Sprung in der Gliederungshierarchie von 1 auf 3"));
    EXPECT_TRUE(std::filesystem::exists(Jahr / "s.ipf"));

    // The result is reset for every conversion.
    EXPECT_TRUE(Umwandeln("g.txt", ".1\r\nGut\r\n", "ipf")) << Senke.AlsText();
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 0);

    // Settings file missing: the run does not take place.
    EXPECT_FALSE(Konvertieren(ImJahr("g.txt"), ImJahr("fehlt.ini"), "ipf"));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 11);

    // An unknown target word leaves the target of the settings.
    Stil += "target = ipf\r\n";
    EXPECT_TRUE(Umwandeln("t.txt", ".1\r\nZiel\r\n", "word")) << Senke.AlsText();
    EXPECT_TRUE(std::filesystem::exists(Jahr / "t.ipf"));
}

TEST_F(KonvertierungTest, StilleSenkeUndMeldungsgewicht) {
    // Without a sink the conversion must still run to its end. It also keeps Senke empty, which
    // the check for a suppressed message further down relies on.
    KonverterLauf.KonverterBildschirm = nullptr;
    tBildschirmAllgemeinDF basis;
    EXPECT_EQ(basis.Versionstext(), "Docuforge 4.91");
    EXPECT_TRUE(Umwandeln("g.txt", ".1\r\nGut\r\n", "ipf"));

    KonverterSchalter.SchalterLeise = false;
    IniDaten.Star4 = false;
    for (std::uint8_t typ = 0; typ <= 3; ++typ) {
        EXPECT_TRUE(KonverterMeldungInFehlerliste(typ));
        EXPECT_TRUE(KonverterMeldungIstFehler(typ));
    }
    // Quiet mode drops only the mildest type tested, 3, from the errors; type 2 still counts as
    // one.
    KonverterSchalter.SchalterLeise = true;
    EXPECT_FALSE(KonverterMeldungInFehlerliste(3));
    EXPECT_FALSE(KonverterMeldungIstFehler(3));
    EXPECT_TRUE(KonverterMeldungIstFehler(2));
    KonverterLauf.Quellzeile = 8;
    KonverterLauf.PunktzeileAktiv = true;
    // While a dot line is active the reported line is one less than Quellzeile, here 8 - 1 = 7.
    EXPECT_EQ(KonverterQuellzeile(), 7);

    // A language value that is neither German nor English: the message is not shown, and
    // SprachtextWaehlen leaves its target text as it was.
    IniDaten.Sprache = static_cast<tLanguage>(5);
    KonverterLauf.KonverterBildschirm = &Senke;
    KonverterMeldung("de", "en", true);
    EXPECT_TRUE(Senke.Zeilen.empty());
    std::string t = "alt";
    SprachtextWaehlen(t, "de", "en");
    EXPECT_EQ(t, "alt");
}

}  // namespace
}  // namespace km
