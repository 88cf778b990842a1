/*
 * Writes small settings files, has KonverterIniLesen read them and checks three things: the values
 * that land in the global settings, the messages recorded by Senke, and the result code in
 * KonverterErgebnis. The globals outlive a single read, so within a test a later read starts from
 * what the earlier ones left, and several checks depend on that order. Where a case needs the
 * state of a fresh program, BasisInitialisieren is called first. The last test goes the other way
 * round and looks at the settings through the text that the hand-over writes.
 */
#include <gtest/gtest.h>

#include "base/files/converter_handover.h"
#include "cli/initialisation.h"
#include "base/files/output_files.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/source_loading.h"
#include "converter_fixture.h"

namespace km {
namespace {

class KonverterIniTest : public test::KonverterTest {};

TEST_F(KonverterIniTest, UmschaltzeichenWerdenSteuerzeichen) {
    DateiSchreiben("standard.ini",
                   "[Allgemein]\r\n"
                   "; Kommentar\r\n"
                   "language = german  // deutsch\r\n"
                   "toggles = ~^%????????x\r\n"
                   "toggle bold = ^B\r\n"
                   "index char = #\r\n"
                   "html default font = A\r\n"
                   "create index = none\r\n");
    ASSERT_TRUE(KonverterIniLesen(ImJahr("standard.ini"))) << Senke.AlsText();
    EXPECT_EQ(IniDaten.Sprache, tLanguage::tLngGerman);
    // The bold toggle owns the third of the twelve places. ^B stands for the control character 2
    // ('B' - '@'), so it replaces the % from the toggles line while the other eleven places stay
    // as they were.
    EXPECT_EQ(IniDaten.Umschaltzeichen, std::string("~^\x02????????x"));
    EXPECT_TRUE(IstSteuerzeichen('~'));
    EXPECT_TRUE(IstSteuerzeichen('\x02'));
    EXPECT_TRUE(IstSteuerzeichen('x'));
    EXPECT_FALSE(IstSteuerzeichen('?'));  // an unused position
    EXPECT_FALSE(IstSteuerzeichen('%'));  // overwritten by the bold toggle
    EXPECT_EQ(KonverterEinstellungen.Indexzeichen, '#');
    EXPECT_EQ(IniDaten.HtmlStandardSchrift, 'A');
    EXPECT_FALSE(IniDaten.IndexErstellen);  // "none" contains "no"
    EXPECT_TRUE(Senke.Enthaelt("Lesen der Ini-Datei"));
}

TEST_F(KonverterIniTest, Schluessel) {
    DateiSchreiben("k.ini",
                   "target = htmlhelp\r\n"
                   "source format = hard\r\n"
                   "source codepage = iso\r\n"
                   "filename appearance = Sample.htm\r\n"
                   "index filter = a b c\r\n"
                   "new file level = 3\r\n"
                   "heading fonts = ABCDEF \r\n"
                   "text for link to subchapters = Weiter (Font B)\r\n"
                   "file title = Hilfe DOCTITLE - HEADING\r\n"
                   "contents creation = both\r\n"
                   "contents tree = Alle;auf;zu; (Font C)\r\n"
                   "buttons = 2gifs java (Font D)\r\n"
                   "body tags = NO\r\n"
                   "no more links in = paragraph\r\n"
                   "pre filename = DOC*\r\n"
                   "graphic path = [PROJECTDIR]/bilder;img/\r\n");
    ASSERT_TRUE(KonverterIniLesen(ImJahr("k.ini"))) << Senke.AlsText();
    const auto& z = KonverterEinstellungen.Ziele;
    // The one word htmlhelp sets both flags, so a test of Html alone is also true for HTML Help.
    EXPECT_TRUE(z.Html && z.HtmlHelp && !z.Rtf);
    // The hard format has no flag among these two: it shows as neither Star4 nor Weich.
    EXPECT_FALSE(IniDaten.Star4);
    EXPECT_FALSE(IniDaten.Weich);
    EXPECT_TRUE(IniDaten.IsoCodeseite);
    // The sample name is read as a pattern: a capital first letter, lower case after it, and an
    // extension of four characters counting the dot (".htm").
    EXPECT_TRUE(IniDaten.DateinameGrossAnfang);
    EXPECT_FALSE(IniDaten.DateinameGrossRest);
    EXPECT_EQ(IniDaten.EndungLaenge, 4);
    // The blanks between the filter characters are not part of the filter.
    EXPECT_EQ(IniDaten.Indexfilter, "abc");
    EXPECT_EQ(IniDaten.NeueDateiEbene, 3);
    EXPECT_EQ(IniDaten.Ueberschriftschriften, "ABCDEF");
    // The font in brackets is split off, and the blank before it goes too.
    EXPECT_EQ(IniDaten.TextUnterkapitel.Text, "Weiter");
    EXPECT_EQ(IniDaten.TextUnterkapitel.Schrift, 'B');
    // Positions count from 1, and 0 means that the word does not occur. "Hilfe " fills 1 to 6, so
    // DOCTITLE starts at 7; it ends at 14, " - " takes 15 to 17, and HEADING starts at 18.
    EXPECT_EQ(IniDaten.Dateititel.DocTitle, 7);
    EXPECT_EQ(IniDaten.Dateititel.Heading, 18);
    EXPECT_EQ(IniDaten.Dateititel.Filename, 0);
    EXPECT_TRUE(IniDaten.InhaltIntern && IniDaten.InhaltCnt);
    EXPECT_TRUE(IniDaten.Inhaltsbaum);
    EXPECT_EQ(IniDaten.BaumLinkText, "Alle");
    EXPECT_EQ(IniDaten.BaumAufText, "auf");
    EXPECT_EQ(IniDaten.BaumZuText, "zu");
    EXPECT_EQ(IniDaten.BaumSchrift, 'C');
    EXPECT_TRUE(IniDaten.ZweiGifButtons);
    // "2gifs" contains "gifs" but must not switch on the plain GIF buttons as well.
    EXPECT_FALSE(IniDaten.GifButtons);
    EXPECT_TRUE(IniDaten.JavaButtons);
    EXPECT_EQ(IniDaten.ButtonSchrift, 'D');
    // NO is understood as a word that empties the setting, not stored as a tag text.
    EXPECT_EQ(IniDaten.BodyTags, "");
    EXPECT_TRUE(IniDaten.KeinZweiterLinkImAbsatz);
    EXPECT_EQ(KonverterEinstellungen.PreDateiname, "DOC*");
    // Latin-1 lower case now: 0xC4 (A umlaut) lowers to 0xE4.
    EXPECT_EQ(KleinZeichen('\xC4'), '\xE4');
    // The path is split at the semicolon, and the slash at the end of "img/" is dropped. The size
    // is asserted first because the next line indexes the second entry.
    ASSERT_EQ(KonverterNamen.Verzeichnislisten[1].size(), 2u);
    EXPECT_EQ(KonverterNamen.Verzeichnislisten[1][1], "img");
}

TEST_F(KonverterIniTest, ZieleUndSprache) {
    struct Fall {
        const char* zeile;
        bool rtf, winhelp4, rtftext, ipf;
    };
    const Fall faelle[] = {{"target = winhelp4", true, true, false, false},
                           {"target = rtftext", true, false, true, false},
                           {"target = IPF", false, false, false, true}};
    // The cases run without a reset in between, so each read must also clear what the target
    // before it set: Winhelp4 is true after the first case and has to be false after the second.
    // Rtf is shared by winhelp4 and rtftext; the narrower flag tells them apart.
    for (const auto& f : faelle) {
        DateiSchreiben("z.ini", std::string(f.zeile) + "\r\n");
        ASSERT_TRUE(KonverterIniLesen(ImJahr("z.ini"))) << f.zeile;
        const auto& z = KonverterEinstellungen.Ziele;
        EXPECT_EQ(z.Rtf, f.rtf) << f.zeile;
        EXPECT_EQ(z.Winhelp4, f.winhelp4) << f.zeile;
        EXPECT_EQ(z.RtfText, f.rtftext) << f.zeile;
        EXPECT_EQ(z.Ipf, f.ipf) << f.zeile;
    }
    // Without a language line the language of the previous read stays, and no
    // "reading" message is given.
    DateiSchreiben("g.ini", "language = german\r\n");
    ASSERT_TRUE(KonverterIniLesen(ImJahr("g.ini")));
    // Drops the "reading" message of the German file, which would otherwise make the check for its
    // absence below fail.
    Senke.Zeilen.clear();
    DateiSchreiben("o.ini", "beep = yes\r\n");
    ASSERT_TRUE(KonverterIniLesen(ImJahr("o.ini")));
    EXPECT_EQ(IniDaten.Sprache, tLanguage::tLngGerman);
    EXPECT_TRUE(IniDaten.Piepen);
    EXPECT_FALSE(Senke.Enthaelt("Lesen der Ini-Datei"));
    // An unknown language is an error and keeps the language.
    DateiSchreiben("d.ini", "language = deutsch\r\n");
    EXPECT_FALSE(KonverterIniLesen(ImJahr("d.ini")));
    EXPECT_EQ(IniDaten.Sprache, tLanguage::tLngGerman);
    // The message comes in German because the failed line left the earlier language in force.
    EXPECT_TRUE(Senke.Enthaelt("unbekannte Sprache"));
}

TEST_F(KonverterIniTest, FehlerWerdenMitZeileGemeldet) {
    DateiSchreiben("f.ini", "language = german\r\nfont B = Arial\r\nfont B = Times\r\n");
    EXPECT_FALSE(KonverterIniLesen(ImJahr("f.ini")));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 1);
    // The second definition is stored even though it is reported as an error. The table counts
    // from 'A' as 1, so font B is entry 2.
    EXPECT_EQ(IniDaten.Schriften['B' - '@'], "Times");
    // The report: header with the line number, the line in quotes, the text and "!".
    ASSERT_GE(Senke.Zeilen.size(), 5u);
    // Other messages may stand before the report, so its five lines are counted from the end.
    const auto n = Senke.Zeilen.size();
    EXPECT_EQ(Senke.Zeilen[n - 5], "Fehler in Ini-Datei Zeile: 3");
    EXPECT_EQ(Senke.Zeilen[n - 4], "\"font B = Times\"");
    EXPECT_EQ(Senke.Zeilen[n - 3], "Font B wurde zweimal definiert");
    EXPECT_EQ(Senke.Zeilen[n - 2], "!");
    EXPECT_EQ(Senke.Zeilen[n - 1], "");
    // Fehler is indexed like Zeilen, so this looks at the mark of the header line.
    EXPECT_TRUE(Senke.Fehler[n - 5]);

    struct Fall {
        const char* inhalt;
        const char* meldung;  // English: the language is English at program start
    };
    // Each file holds one bad line. Some miss a required count: "ab" gives two toggles instead of
    // twelve, "ABC" three heading fonts instead of six, and "a;b" two tree texts where the
    // accepted line above has three.
    const Fall faelle[] = {{"language = english\r\ngibtsnicht = 1\r\n", "unknown setting"},
                           {"toggles = ab\r\n", "wrong number of chars"},
                           {"index char = x\r\n", "do not use letters"},
                           {"new file level = 7\r\n", "wrong new file level"},
                           {"horizontal rule level = x\r\n", "wrong horizontal rule level"},
                           {"source format = word\r\n", "unknown source format"},
                           {"target = word\r\n", "unknown target format"},
                           {"source codepage = utf8\r\n", "only IBM or ISO"},
                           {"filename appearance = a.b\r\n", "Sample.html"},
                           {"list indention = x\r\n", "number missing"},
                           {"heading fonts = ABC\r\n", "6 font chars"},
                           {"contents creation = sometimes\r\n", "unknown contents"},
                           {"contents tree = a;b\r\n", "AlternateLinkText"},
                           {"help subtable start id = x\r\n", "Help Subtable"},
                           {"font 1 = Arial\r\n", "only use chars"},
                           {"content level = 9\r\n", "content level"}};
    for (const auto& f : faelle) {
        // The file read above set the language to German, while the texts here are compared in
        // English, so each case starts again from the program's initial state. The recorder is
        // attached after that reset and before the read.
        BasisInitialisieren();
        KonverterLauf.KonverterBildschirm = &Senke;
        Senke.Zeilen.clear();
        DateiSchreiben("e.ini", f.inhalt);
        EXPECT_FALSE(KonverterIniLesen(ImJahr("e.ini"))) << f.inhalt;
        EXPECT_EQ(KonverterLauf.KonverterErgebnis, 1) << f.inhalt;
        EXPECT_TRUE(Senke.Enthaelt(f.meldung)) << f.inhalt << Senke.AlsText();
    }
}

TEST_F(KonverterIniTest, FehlendeDateiUndKonflikte) {
    // This has to run before dforg.ini is written: once that file exists, the same call with the
    // same missing name succeeds.
    EXPECT_FALSE(KonverterIniLesen(ImJahr("fehlt.ini")));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 11);
    EXPECT_TRUE(Senke.Enthaelt("not found"));

    // Without a name of its own the settings file is looked for as dforg.ini.
    DateiSchreiben("dforg.ini", "beep = yes\r\n");
    EXPECT_TRUE(KonverterIniLesen(ImJahr("fehlt.ini")));
    // The name that was actually used replaces the one asked for.
    EXPECT_EQ(KonverterSchalter.IniDateiname, "dforg.ini");

    struct Fall {
        const char* inhalt;
        const char* wo;
    };
    // Both lines of a file are valid alone; the conflict is one character in two roles. In the
    // first file b is a toggle and a list character, in the second a is a toggle and an extended
    // letter, in the third # is a toggle and the index character.
    const Fall faelle[] = {{"toggles = ab??????????\r\nlist chars = -b\r\n", "\"list chars\""},
                           {"toggles = ab??????????\r\nextended letters = a\r\n", "\"extended letters\""},
                           {"toggles = #???????????\r\nindex char = #\r\n", "\"index char\""}};
    for (const auto& f : faelle) {
        DateiSchreiben("c.ini", f.inhalt);
        EXPECT_FALSE(KonverterIniLesen(ImJahr("c.ini"))) << f.inhalt;
        // Conflicting settings give 12, which keeps them apart from a bad line (1) and a missing
        // file (11).
        EXPECT_EQ(KonverterLauf.KonverterErgebnis, 12) << f.inhalt;
        EXPECT_TRUE(Senke.Enthaelt(f.wo)) << f.inhalt;
    }
}

// The hand-over asks the converter's reader when a section starts.
TEST_F(KonverterIniTest, UebergabeFiltertMitDenEinstellungen) {
    DateiSchreiben("k.ini", "toggles = *???????????\r\nindex char = #\r\n");
    ASSERT_TRUE(rewritedat("AUS.TXT"));
    std::string fehler;
    // Source, target word and settings file travel in one command line. The call must come before
    // ZeileSchreiben, because the settings it names decide which characters are taken out: here *
    // as the first toggle and # as the index character.
    KonverterStarten("hilfe.txt HTML " + ImJahr("k.ini"), fehler);
    EXPECT_EQ(fehler, "");
    ZeileSchreiben("*fett* #Index");
    KonverterBeenden(false);
    // The file is closed before it is read back, so that the written line is complete on disk.
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(Jahr / "AUS.TXT"), "fett Index\r\n");
}

}  // namespace
}  // namespace km
