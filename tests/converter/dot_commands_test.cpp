/*
 * Puts short source texts with dot commands through the converter and checks what they leave
 * behind: the written IPF or RTF, the recorded messages and the run's own state. The fixture
 * writes settings and source into the test's year directory, converts them and keeps the result as
 * one string for the substring checks. State such as Lauf, Schriften and Scanner is global, so a
 * check on it describes the latest conversion and has to come before the next one.
 */
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "converter/run/conversion_run.h"
#include "converter/run/run_state.h"
#include "converter/source/scanner.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter_fixture.h"

namespace km {
namespace {

class KonverterPunktbefehlTest : public test::KonverterTest {
  protected:
    // Goes to p.ini at each call of Umwandeln, so a test that appends to it changes the
    // conversions that follow. Font B is defined here because .SF B and .SA B refer to it.
    std::string Stil = "language = german\r\nsource format = soft\r\nautomatic heading enumeration = no\r\n"
                       "font B = fswiss:Arial 12\r\n";
    std::string Ausgabe;

    bool Umwandeln(const std::string& text, const char* ziel) {
        DateiSchreiben("p.ini", Stil);
        DateiSchreiben("p.txt", ".1\r\nKapitel\r\n\r\n" + text);
        const bool ok = Konvertieren(ImJahr("p.txt"), ImJahr("p.ini"), ziel);
        Ausgabe = DateiLesen(Jahr / (std::string("p.") + (ziel[0] == 'i' ? "ipf" : "rtf")));
        return ok;
    }
    // Searches the output of the last Umwandeln call; before one it searches an empty string.
    bool Hat(const std::string& teil) const { return Ausgabe.find(teil) != std::string::npos; }
};

TEST_F(KonverterPunktbefehlTest, ModusBefehleIpf) {
    // Mixes upper and lower case on purpose: .ba and .BE, .OC and .oc have to work alike.
    ASSERT_TRUE(Umwandeln(".ba\r\nZeile\r\n.BE\r\n.OC AN\r\nMitte\r\n.oc aus\r\n.LM 0\r\n.: :font x\r\n.TI Handbuch\r\n"
                          ".<>\r\n.. Kommentar\r\nEnde\r\n",
                          "ipf"))
        << Senke.AlsText();
    EXPECT_TRUE(Hat(":lines.")) << Ausgabe;
    EXPECT_TRUE(Hat(":elines.\r\n"));
    EXPECT_TRUE(Hat(":lines align=center."));
    // The IPF margin is one more than the number in the command: .LM 0 is written as margin=1,
    // while Grundrand keeps the 0.
    EXPECT_TRUE(Hat(":lm margin=1."));
    // After .: the rest of the line reaches the output as it stands, with just the leading dot
    // gone.
    EXPECT_TRUE(Hat("\r\n: :font x\r\n"));
    EXPECT_TRUE(Hat(":title.Handbuch\r\n"));
    EXPECT_TRUE(Hat(":ctrldef.\r\n:ctrl ctrlid=new1 controls='ESC SEARCH PRINT INDEX CONTENTS BACK FORWARD' coverpage.\r\n"
                    ":ectrldef.\r\n"));
    EXPECT_FALSE(Hat("Kommentar"));
    EXPECT_EQ(Lauf.Titel, "Handbuch");
    EXPECT_EQ(KonverterAusgabe.Grundrand, 0);
}

TEST_F(KonverterPunktbefehlTest, ModusBefehleRtf) {
    ASSERT_TRUE(Umwandeln(".OC on\r\nMitte\r\n.OC off\r\n.SF B\r\nArial\r\n.BA\r\n.BE\r\n.TI\r\nTitelzeile\r\nText\r\n", "rtftext"))
        << Senke.AlsText();
    EXPECT_TRUE(Hat("\\qc \r\nMitte")) << Ausgabe;
    EXPECT_TRUE(Hat("\\ql "));
    // RTF counts font sizes in half points, so the 12 points of font B become \fs24.
    EXPECT_TRUE(Hat("\\f1\\fs24 \r\nArial"));
    EXPECT_TRUE(Hat("\\pard "));
    // With nothing behind .TI the next line is taken as the title, and it must not appear in the
    // running text as well.
    EXPECT_FALSE(Hat("Titelzeile"));
    EXPECT_EQ(Lauf.Titel, "Titelzeile");
}

TEST_F(KonverterPunktbefehlTest, EinstellungenDesLaufs) {
    // The .UR line is never ended by .LO: the collection pass says so.
    EXPECT_FALSE(Umwandeln(".FS 95\r\n.FT ++\r\n.HS 654321\r\n.TC #\r\n.TP Rechts\r\n.TT BORDER=0\r\n.TE\r\n.TW\r\n"
                           ".SC PARAGRAPH\r\n.IZ #\r\n.IU\r\n.OL\r\n.UR http://x\r\n.SA B\r\n.SP ON\r\n.AM OFF\r\n.BD bilder\r\nText\r\n",
                           "ipf"));
    EXPECT_TRUE(Senke.Enthaelt(".EX without parameters or .LOCAL missing")) << Senke.AlsText();
    const auto& l = Lauf;
    // The 95 of .FS is not taken over; the height is 15, the same value that a bare .FS gives
    // further down.
    EXPECT_EQ(l.FussnotenHoehe, 15);
    EXPECT_EQ(l.Fussnotenmarke, "++");
    EXPECT_EQ(l.Ueberschriftgroessen, "654321");
    EXPECT_EQ(l.TabellenFortsetzung, '#');
    EXPECT_EQ(l.TabellenAusrichtung, 2);
    EXPECT_EQ(l.TabellenTags, "BORDER=0");
    EXPECT_TRUE(l.TabelleOhneSpannen && l.TabelleMitLeerzeichen);
    EXPECT_EQ(l.UnterkapitelStil, "PARAGRAPH");
    EXPECT_EQ(l.Indexzeichen, '#');
    EXPECT_TRUE(l.OhneGrossschreibung);
    EXPECT_EQ(l.Listentyp, 1);
    EXPECT_TRUE(l.UrlModus);
    EXPECT_EQ(Schriften.AlternativSchrift, 'B');
    EXPECT_TRUE(Scanner.Leerzeichenschalter);
    EXPECT_FALSE(l.AutomatischerRand);
    EXPECT_EQ(l.Bildverzeichnis, "bilder");

    // The later .FS without a number puts the height back from 20 to 15.
    ASSERT_TRUE(Umwandeln(".FS 20\r\n.FS\r\nText\r\n", "ipf"));
    EXPECT_EQ(Lauf.FussnotenHoehe, 15);
    ASSERT_TRUE(Umwandeln(".FS 20\r\nText\r\n", "ipf"));
    EXPECT_EQ(Lauf.FussnotenHoehe, 20);
    // The "++" of the first conversion is gone: each run begins with the mark "*".
    EXPECT_EQ(Lauf.Fussnotenmarke, "*");
}

TEST_F(KonverterPunktbefehlTest, Warnungen) {
    struct Fall {
        const char* zeile;
        const char* meldung;
        std::uint8_t typ;
    };
    // Type 0 goes with commands that are known but wrongly used, type 3 with those reported as
    // unknown. A bare .OC belongs to the second group, although .OC with on or off is valid.
    const Fall faelle[] = {{".HS 12345", "Fehlerhafte Verwendung von .HS 123456", 0},
                           {".SN 5", "Punktbefehl inkorrekt", 0},
                           {".SF q", "Schrift q nicht in Ini-Datei definiert", 0},
                           {".BT a bild.gif", "Fehler bei Punktbefehl BT", 0},
                           {".7", "Punktbefehl .7 nicht bekannt.", 3},
                           {".OC", "Punktbefehl .OC nicht bekannt.", 3},
                           {".HR", "Punktbefehl .HR nicht bekannt.", 3},
                           {".xy", "Punktbefehl .xy nicht bekannt.", 3}};
    for (const auto& f : faelle) {
        // The sink collects across conversions, so it is emptied to let the size check count the
        // messages of this case alone.
        Senke.Stellen.clear();
        EXPECT_FALSE(Umwandeln(std::string(f.zeile) + "\r\nText\r\n", "ipf")) << f.zeile;
        ASSERT_EQ(Senke.Stellen.size(), 1u) << f.zeile << Senke.AlsText();
        EXPECT_EQ(Senke.Stellen[0].deutsch, f.meldung);
        EXPECT_EQ(Senke.Stellen[0].typ, f.typ);
        EXPECT_EQ(Senke.Stellen[0].zeile, 4) << f.zeile;  // the dot line itself
    }
    // 123456 is what a run holds when no valid .HS has changed it.
    EXPECT_EQ(Lauf.Ueberschriftgroessen, "123456");

    // With "/q" an unknown command no longer fails the conversion; .SN alone takes the
    // "html default font".
    Stil += "html default font = B\r\n";
    // The project file names source and settings itself, which is why the settings argument of
    // Konvertieren is empty below.
    DateiSchreiben("q.dfp", "source file = " + ImJahr("p.txt") + "\r\nini file = " + ImJahr("p.ini") + "\r\nparameter = q\r\n");
    // Stil has grown since Umwandeln last wrote p.ini, so the file must be written again to
    // contain the new line.
    DateiSchreiben("p.ini", Stil);
    DateiSchreiben("p.txt", ".1\r\nKapitel\r\n\r\n.xy\r\n.SN\r\nText\r\n");
    EXPECT_TRUE(Konvertieren(ImJahr("q.dfp"), "", "ipf")) << Senke.AlsText();
    EXPECT_EQ(KonverterAusgabe.AktuelleSchrift, 'B');
}

TEST_F(KonverterPunktbefehlTest, RohblockNurFuerHtml) {
    // The block runs from .HT to .hy. For IPF its content is dropped, and so is the word behind
    // .hy; normal text resumes on the next line.
    ASSERT_TRUE(Umwandeln(".HT\r\n<b>roh</b>\r\n.hy ende\r\nDanach\r\n", "ipf")) << Senke.AlsText();
    EXPECT_FALSE(Hat("roh"));
    EXPECT_FALSE(Hat("ende"));
    EXPECT_TRUE(Hat("Danach"));
}

TEST_F(KonverterPunktbefehlTest, PunktzeileBeendetAusstehendeUeberschrift) {
    DateiSchreiben("p.ini", Stil);
    // Written directly, since Umwandeln would put a complete heading in front. Here .2 follows .1
    // at once, so heading 1 is written with an empty title and heading 2 still gets its own text.
    DateiSchreiben("p.txt", ".1\r\n.2\r\nZwei\r\n\r\nText\r\n");
    EXPECT_TRUE(Konvertieren(ImJahr("p.txt"), ImJahr("p.ini"), "ipf")) << Senke.AlsText();
    const std::string ipf = DateiLesen(Jahr / "p.ipf");
    EXPECT_NE(ipf.find(":h1 res=1."), std::string::npos);
    EXPECT_NE(ipf.find(":h2 res=2.Zwei"), std::string::npos) << ipf;
    EXPECT_TRUE(Senke.Stellen.empty()) << Senke.AlsText();
}

}  // namespace
}  // namespace km

namespace km {
namespace {

TEST_F(KonverterPunktbefehlTest, BildzeichenUndUeberschriftWiederholungImLauf) {
    // The star is replaced by the picture in the middle of a line. The heading "Meier, Hans" is
    // repeated below itself with the parts around the comma swapped, giving "Hans Meier".
    ASSERT_TRUE(Umwandeln(".BT * stern.gif\r\nein * Stern\r\n.DP 2B,\r\n.2\r\nMeier, Hans\r\n\r\nText\r\n", "ipf"))
        << Senke.AlsText();
    EXPECT_TRUE(Hat("ein \r\n:artwork runin name='stern.gif'.\r\nStern")) << Ausgabe;
    EXPECT_TRUE(Hat(":h2 res=2.Meier, Hans\r\n.br\r\n\r\n:font facename=default size=0x0 size=12x7.:color fc=default "
                    "bc=default.\r\nHans Meier\r\n"))
        << Ausgabe;
    ASSERT_TRUE(Umwandeln(".DP 2B,\r\n.2\r\nMeier, Hans\r\n\r\nText\r\n", "rtftext")) << Senke.AlsText();
    EXPECT_FALSE(Hat("Hans Meier")) << Ausgabe;  // rtftext numbers its headings and never repeats them
}

}  // namespace
}  // namespace km
