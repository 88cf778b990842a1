/*
 * Checks how source files become one text buffer and how the scanner then walks through it. Files
 * are written into the test folder, entered in the source list and loaded; loading expands nested
 * .FI includes, evens out line ends and writes struktur.txt with line ranges. Toggle characters
 * are replaced in the buffer in a later step. The scanner tests load the same way, reset the
 * scanner and pull characters one by one. The steps share global state, so a test that loads again
 * empties the source list first.
 */
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter_fixture.h"

namespace km {
namespace {

class KonverterQuelleTest : public test::KonverterTest {};

// The ranges count the line ends read so far, without the blank line that loading appends after a
// file. Two lines come before teil.txt, so it starts at 2; T1 and .Fi make 4 for unter.txt, U1
// ends it at 5 and T2 ends teil.txt at 6. Mitte and .FI make 8, where the empty leer.txt both
// starts and ends.
TEST_F(KonverterQuelleTest, IncludesUndStrukturdatei) {
    DateiSchreiben("haupt.txt", "Anfang\r\n.fi   teil.txt\r\nMitte\r\n.FI leer.txt\r\nEnde\r\n");
    DateiSchreiben("teil.txt", "T1\r\n.Fi unter.txt\r\nT2\r\n");
    DateiSchreiben("unter.txt", "U1\r\n");
    DateiSchreiben("leer.txt", "");
    QuelldateiHinzufuegen(ImJahr("haupt.txt"));
    ASSERT_TRUE(QuelleLaden()) << Senke.AlsText();
    EXPECT_EQ(Quelle.Quellpuffer,
              "Anfang\r\n.fi   teil.txt\r\nT1\r\n.Fi unter.txt\r\nU1\r\n\r\nT2\r\n\r\nMitte\r\n.FI leer.txt\r\n\r\nEnde\r\n\r\n");
    // Beside the source, not in the current directory.
    EXPECT_EQ(Quelle.Strukturdatei, ImJahr("struktur.txt"));
    EXPECT_EQ(DateiLesen(Jahr / "struktur.txt"), ImJahr("haupt.txt") +
                                                     " 0-9\r\n"
                                                     "   teil.txt 2-6\r\n"
                                                     "      unter.txt 4-5\r\n"
                                                     "   leer.txt 8-8\r\n");
}

TEST_F(KonverterQuelleTest, ZeilenendenWerdenVereinheitlicht) {
    // LF, CR and CRLF must give the same buffer. The final c has no line end of its own, so the
    // appended CRLF merely closes its line, and the range ends at 5 instead of 6.
    for (const char* inhalt : {"a\nb\n.fi t.txt\nc", "a\rb\r.fi t.txt\rc", "a\r\nb\r\n.fi t.txt\r\nc"}) {
        QuelllisteFreigeben();
        DateiSchreiben("q.txt", inhalt);
        DateiSchreiben("t.txt", "x\ry\n");
        QuelldateiHinzufuegen(ImJahr("q.txt"));
        ASSERT_TRUE(QuelleLaden());
        EXPECT_EQ(Quelle.Quellpuffer, "a\r\nb\r\n.fi t.txt\r\nx\r\ny\r\n\r\nc\r\n");
        EXPECT_EQ(DateiLesen(Jahr / "struktur.txt"), ImJahr("q.txt") + " 0-5\r\n   t.txt 3-5\r\n");
    }
}

TEST_F(KonverterQuelleTest, Fehler) {
    DateiSchreiben("selbst.txt", "x\r\n.FI selbst.txt\r\n");
    QuelldateiHinzufuegen("selbst.txt");
    EXPECT_FALSE(QuelleLaden());
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 11);
    EXPECT_TRUE(Senke.Enthaelt("More than 30 nested .FI commands are not allowed!"));

    QuelllisteFreigeben();
    QuelldateiHinzufuegen("fehlt.txt");
    EXPECT_FALSE(QuelleLaden());
    EXPECT_TRUE(Senke.Enthaelt("Source file \"fehlt.txt\" not found or open."));

    // A name that begins with '/' and is no file is an unknown switch.
    QuelllisteFreigeben();
    // Cleared because the first error already left 11 here; the check at the end must see what
    // this load sets.
    KonverterLauf.KonverterErgebnis = 0;
    QuelldateiHinzufuegen("/zz");
    EXPECT_FALSE(QuelleLaden());
    EXPECT_TRUE(Senke.Enthaelt("Parameter \"/zz\" does not exist."));
    ASSERT_FALSE(Senke.Stellen.empty());
    EXPECT_EQ(Senke.Stellen.back().deutsch, "Quelldatei ist leer!");
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 11);
}

TEST_F(KonverterQuelleTest, UmschaltzeichenWerdenAbgebildet) {
    // The place in this string decides the internal character: place 0 gets FF, % at place 1 gets
    // FE and * at place 2 gets FD.
    IniDaten.Umschaltzeichen = "?%*?????????";
    // The dot line keeps its toggle characters; a doubled one stands for itself.
    DateiSchreiben("t.txt", "%kursiv% **\r\n.IF %\r\n*x*\r\n");
    QuelldateiHinzufuegen(ImJahr("t.txt"));
    ASSERT_TRUE(QuelleLaden());
    SonderzeichentabelleZuruecksetzen();
    ASSERT_TRUE(SonderzeichenVorbereiten());
    // 255 and 254 are the first free characters; the text uses none above 127.
    EXPECT_EQ(Quelle.Steuerzeichen.substr(0, 3), "\xFF\xFE\xFD");
    // The doubled * turns into * and a NUL, so the text keeps its length. Because of that NUL the
    // expected string needs its length of 27 given, or it would end there.
    EXPECT_EQ(Quelle.Quellpuffer, std::string("\xFEkursiv\xFE *\0\r\n.IF %\r\n\xFDx\xFD\r\n\r\n", 27));
    EXPECT_TRUE(IstSteuerzeichen('\xFE'));
    EXPECT_FALSE(IstSteuerzeichen('%'));

    // A source that uses every character from 128 on leaves no room.
    std::string alle;
    for (int c = 128; c < 256; ++c) alle += static_cast<char>(c);
    DateiSchreiben("voll.txt", alle);
    QuelllisteFreigeben();
    QuelldateiHinzufuegen(ImJahr("voll.txt"));
    IniDaten.Sprache = tLanguage::tLngGerman;
    ASSERT_TRUE(QuelleLaden());
    EXPECT_FALSE(SonderzeichenVorbereiten());
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 99);
    EXPECT_TRUE(Senke.Enthaelt("da intern 12 freie Sonderzeichen"));
}

class KonverterScannerTest : public test::KonverterTest {
  protected:
    // Frees the list first, so that a second call in a test does not load the earlier entry again.
    // ASSERT_TRUE leaves just this helper; the calling test goes on.
    void Laden(const std::string& text) {
        DateiSchreiben("s.txt", text);
        QuelllisteFreigeben();
        QuelldateiHinzufuegen(ImJahr("s.txt"));
        ASSERT_TRUE(QuelleLaden());
        ScannerZuruecksetzen();
    }
    // The characters the scanner delivers, and the line-end counter after each CR.
    std::string Lesen(std::vector<int>* zaehler = nullptr) {
        std::string r;
        for (int schutz = 0; !QuelleZuEnde() && schutz < 10000; ++schutz) {
            ZeichenWeiterlesen();
            r += Scanner.Aktuell;
            if (Scanner.Aktuell == '\r' && zaehler != nullptr) {
                zaehler->push_back(Scanner.Zeilenendezaehler);
                Scanner.Zeilenendezaehler = 0;
            }
        }
        return r;
    }
};

TEST_F(KonverterScannerTest, WeicheZeilenenden) {
    IniDaten.Star4 = false;
    IniDaten.Weich = true;
    Laden("Satz.\r\nwort\r\nweiter\r\n\r\nneu");
    std::vector<int> z;
    EXPECT_EQ(Lesen(&z), "Satz.\rwort\rweiter\r\rneu\r");
    // full stop: break; letter: soft; empty line: paragraph; the end of the file.
    EXPECT_EQ(z, (std::vector<int>{1, 0, 0, 2, 0}));
    EXPECT_EQ(KonverterLauf.Quellzeile, 6);

    IniDaten.Weich = false;
    Laden("a\r\nb\r\n");
    z.clear();
    Lesen(&z);
    EXPECT_EQ(z, (std::vector<int>{1, 1, 1}));
}

TEST_F(KonverterScannerTest, Star4Bloecke) {
    IniDaten.Star4 = true;
    IniDaten.Eigenformat = false;
    // The first 1D block leaves 01, the second leaves nothing. E4 loses its top bit and becomes
    // 64, the letter d. 8D and LF vanish together with the two A0 behind them, whereas the A0
    // between d and e comes out as 1C.
    Laden(std::string("a\x1D\x12xyz\x12x\x1D") + "b\x1D" + "pqrstpq\x1D" + "c\xE4\x8D\n\xA0\xA0" + "d\xA0" + "e");
    EXPECT_EQ(Lesen(), std::string("a\x01") + "bcd" + "d\x1C" + "e\r");
    // An unterminated block ends the scan.
    Laden("x\x1Dpq ohne Ende");
    ZeichenWeiterlesen();
    EXPECT_EQ(Scanner.Aktuell, 'x');
    ZeichenWeiterlesen();
    EXPECT_TRUE(QuelleZuEnde());
}

TEST_F(KonverterScannerTest, Eigenformat) {
    IniDaten.Star4 = true;
    IniDaten.Eigenformat = true;
    IniDaten.Weich = false;
    // ^ with a letter gives a control character, so ^a is 01, while ^1 passes unchanged. .PC #
    // hands the role of ^ to #: #b gives 02 and ^b stays text. .SC % does the same for ~, whose
    // character is 1C.
    Laden("^a^1~x\r\n.EN\r\n.PC #\r\n#b^b\r\n.SC %\r\n%~\r\n");
    EXPECT_EQ(Lesen(), std::string("\x01^1\x1Cx\r.EN\r.PC #\r\x02^b\r.SC %\r\x1C~\r\r"));
}

TEST_F(KonverterScannerTest, PunktzeileUndNummern) {
    IniDaten.Star4 = false;
    Laden(".XX " + std::string(300, 'p') + "\r\n.LV -1\r\n.HD 5\r\n");
    ZeichenWeiterlesen();
    ASSERT_EQ(Scanner.Aktuell, '.');
    // The dot must have been read already. The rest of the line is collected without it, up to 255
    // characters; here 303 follow.
    PunktzeileLesen();
    EXPECT_EQ(Scanner.Punktzeile.size(), 255u);
    EXPECT_EQ(Scanner.Punktzeile.substr(0, 4), "XX p");
    EXPECT_TRUE(Senke.Enthaelt("dot command exceeds line"));
    ZeichenWeiterlesen();
    PunktzeileLesen();
    EXPECT_TRUE(NummerPunktbefehl("LV", false));
    EXPECT_EQ(Scanner.Ebenenversatz, -1);
    // The offset is added and the result held between 1 and 6: 2-1 gives 1, 1-1 is raised to 1,
    // and 3+5 below is cut to 6.
    EXPECT_EQ(UeberschriftEbene(2), 1);
    EXPECT_EQ(UeberschriftEbene(1), 1);
    Scanner.Ebenenversatz = 5;
    EXPECT_EQ(UeberschriftEbene(3), 6);  // never past the sixth level
    Scanner.Ebenenversatz = -1;
    // .HD only counts for HTML.
    ZeichenWeiterlesen();
    PunktzeileLesen();
    EXPECT_TRUE(NummerPunktbefehl("HD", false));
    EXPECT_EQ(Scanner.HdAnforderung, 0);
    KonverterEinstellungen.Ziele.Html = true;
    EXPECT_TRUE(NummerPunktbefehl("HD", false));
    EXPECT_EQ(Scanner.HdAnforderung, 5);
    // The number after 6 is 7, so a request for 5 is too low: it is reported and 7 stands. The
    // later request for 10 lies above 8 and is taken over.
    Scanner.Ueberschriftzaehler = 6;
    UeberschriftZaehlen();
    EXPECT_EQ(Scanner.Ueberschriftzaehler, 7);
    ASSERT_EQ(Senke.Stellen.size(), 1u);
    EXPECT_EQ(Senke.Stellen[0].deutsch, "Warnung: .HD5 nicht hoch genug gesetzt");
    ASSERT_EQ(Scanner.Numerierungsprotokoll.size(), 1u);
    EXPECT_EQ(Scanner.Numerierungsprotokoll[0].Ergebnis, 7);
    Scanner.HdAnforderung = 10;
    UeberschriftZaehlen();
    EXPECT_EQ(Scanner.Ueberschriftzaehler, 10);
    EXPECT_FALSE(NummerPunktbefehl("XY", false));
}

TEST_F(KonverterScannerTest, ZaehlenMeldetJedeZehnteZeile) {
    IniDaten.Star4 = false;
    KonverterSchalter.Zaehlen = true;
    std::string text;
    for (int i = 0; i < 25; ++i) text += "z\r\n";
    Laden(text);
    Lesen();
    EXPECT_EQ(Senke.Zeilen, (std::vector<std::string>{"10 ", "20 "}));
}

TEST_F(KonverterScannerTest, QuelltextAusgeben) {
    IniDaten.Star4 = false;
    IniDaten.Weich = true;
    IniDaten.IsoCodeseite = false;
    Laden("Titel \"eins\"\r\nzwei\x84\r\n\r\nrest");
    tTextdatei d;
    // Output stops at the empty line, so "rest" is missing. The line end inside the paragraph
    // becomes a blank. These switches drop the quotes, those of the second call keep them.
    QuelltextAusgeben(d, 0, false, true, true);
    EXPECT_EQ(d.Inhalt(), "Titel eins zwei\xE4 ");
    EXPECT_EQ(Quelle.Lesepos, 0u);
    tTextdatei k;
    QuelltextAusgeben(k, 0, true, true, false);
    EXPECT_EQ(k.Inhalt(), "Titel \"eins\" zwei\xE4 ");
}

}  // namespace
}  // namespace km
