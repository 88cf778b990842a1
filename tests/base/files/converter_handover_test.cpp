/*
 * Checks how text written to an output file also reaches a converter job, and how such output can
 * be turned into XML. A typical test opens an output with rewritedat, starts a section or the XML
 * generator, writes text, ends it and closes the output before reading the files back from the
 * year directory. The tests share the global Konverter, where the section's state and the list of
 * jobs live. While a section runs, one write feeds both the job's source, marks included, and the
 * filtered normal output; without KonverterAktiv only the filter works.
 */
#include "base/files/converter_handover.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/text/cp1252_literal.h"
#include "base/files/output_files.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Takes the place of the ini reader: a name containing "fehlt" counts as not read, so a test picks
// the outcome by the file name alone. Otherwise the control characters are \x02 and *, and the
// marker is #.
tKonverterEinstellungen TestEinstellungen(const std::string& inidatei) {
    tKonverterEinstellungen e;
    e.gelesen = inidatei.find("fehlt") == std::string::npos;
    if (e.gelesen) {
        e.Steuerzeichen = "\x02*";
        e.Markierung = '#';
    }
    return e;
}

class UebergabeTest : public test::FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        // The reader is a global pointer, so TearDown clears it again; otherwise later tests would
        // still get these settings.
        KonverterIniLeser = &TestEinstellungen;
    }
    void TearDown() override {
        KonverterIniLeser = nullptr;
        FirmaTest::TearDown();
    }
    // Hands back the error text alone. An empty string does not prove that a section is running: a
    // source that cannot be created is reported on the screen instead.
    std::string Start(const std::string& parameter) {
        std::string fehler;
        KonverterStarten(parameter, fehler);
        return fehler;
    }
};

TEST_F(UebergabeTest, AbschnittSchreibtQuelleZeilenzuordnungUndAuftrag) {
    Konverter.KonverterAktiv = true;
    ASSERT_TRUE(rewritedat("AUS.TXT"));
    // Written before the section starts, so it appears in AUS.TXT but not in hilfe.dft.
    ZeileSchreiben("vorher");
    EXPECT_EQ(Start("hilfe.txt HTML RTF"), "");
    ASSERT_EQ(Konverter.Konverterliste.size(), 1u);
    const auto& job = Konverter.Konverterliste[0];
    EXPECT_EQ(job.Quelldatei, "hilfe.dft");
    EXPECT_TRUE(job.Html);
    EXPECT_TRUE(job.RtfText);
    EXPECT_FALSE(job.Ipf);
    EXPECT_TRUE(Konverter.KonverterTabellenliste);

    Konverter.AktuelleSkriptdatei = "HILFE.SKT";
    Konverter.AktuelleSkriptzeile = 5;
    ZeileSchreiben(".1 Kapitel");
    Konverter.AktuelleSkriptzeile = 6;
    // TextSchreiben leaves the line open, so this and the next write form one line of hilfe.dft
    // and need a single entry, 6, in the line table.
    TextSchreiben("ein *fetter* ");
    ZeileSchreiben("#:Stich wort; Satz");
    // This line reaches AUS.TXT but neither hilfe.dft nor the line table, so the entries still
    // match the source lines that follow.
    ZeileSchreiben(".IBM");
    Konverter.AktuelleSkriptdatei = "ANDERS.SKT";
    Konverter.AktuelleSkriptzeile = 2;
    ZeileSchreiben("ende");
    EXPECT_EQ(Konverter.Ueberschriftebene, 1);
    KonverterBeenden(true);
    EXPECT_TRUE(Konverter.Konverterliste[0].Zwischenablage);
    EXPECT_FALSE(Konverter.KonverterErfassung);
    EXPECT_FALSE(Konverter.KonverterTabellenliste);
    // The section has ended, so the asterisk is ordinary text again and stays.
    ZeileSchreiben("nachher *");
    AusgabedateiSchliessen();

    EXPECT_EQ(DateiLesen(Jahr / "hilfe.dft"), ".1 Kapitel\r\nein *fetter* #:Stich wort; Satz\r\nende\r\n");
    // Below its heading the table has one entry for each line of hilfe.dft, and names the script
    // only where it changes: "HILFE.SKT 5", then just "6" from the same script, then "ANDERS.SKT
    // 2".
    EXPECT_EQ(DateiLesen(Jahr / "hilfe.dfz"),
              "Umrechnung von DFT-Zeilennummern auf SKT-Zeilennummern (wird intern von KALMOREN erzeugt und "
              "verwendet)\r\nHILFE.SKT 5\r\n6\r\nANDERS.SKT 2\r\n");
    // The normal output keeps everything but dot lines and the converter's marks.
    EXPECT_EQ(DateiLesen(Jahr / "AUS.TXT"),
              "vorher\r\nein fetter Stich wort Satz\r\n.IBM\r\nende\r\nnachher *\r\n");
}

TEST_F(UebergabeTest, ParameterUndFehler) {
    Konverter.KonverterAktiv = true;
    EXPECT_EQ(Start("hilfe.txt"), "Bei ***Konverter wurde kein Zielformat angegeben.");
    // Without a target format the start reports an error, yet the job is entered, unlike with the
    // last two errors of this test.
    ASSERT_EQ(Konverter.Konverterliste.size(), 1u);
    KonverterBeenden(false);
    EXPECT_FALSE(Konverter.Konverterliste[0].Zwischenablage);

    EXPECT_EQ(Start("hilfe.txt HTML meine.ini"), "");
    EXPECT_EQ(Konverter.Konverterliste.back().Inidatei, "meine.ini");
    KonverterBeenden(false);

    // Format names also count in lower case, and as whole words: htmlhelp must not set Html as
    // well.
    EXPECT_EQ(Start("hilfe.txt htmlhelp winhelp3 winhelp4 ipf rtftext"), "");
    const auto& j = Konverter.Konverterliste.back();
    EXPECT_TRUE(j.HtmlHelp && j.Winhelp3 && j.Winhelp4 && j.Ipf && j.RtfText && !j.Html);
    KonverterBeenden(false);

    EXPECT_EQ(
        Start("hilfe.txt HTML fehlt.ini"),
        std::string("***Konverter: Ini-Datei nicht gefunden. Steuerzeichen für Fettschrift usw. können aus "
                    "Textdatei nicht gefiltert werden"_cp));
    KonverterBeenden(false);

    // Taken here so that the two refused starts below can be shown to add no job.
    std::size_t jobs = Konverter.Konverterliste.size();
    EXPECT_EQ(Start("hilfe.txt PDF"), "Unbekannter Parameter bei ***KONVERTER");
    // Even a refused start leaves capturing on, though no DFT file is open, so KonverterBeenden
    // has to follow here too.
    EXPECT_TRUE(Konverter.KonverterErfassung);
    EXPECT_FALSE(Konverter.DftOffen);
    KonverterBeenden(false);
    EXPECT_EQ(Start(""),
              std::string("Hinter ***KONVERTER muss ein Dateiname für die Zieldatei angegeben werden"_cp));
    KonverterBeenden(false);
    EXPECT_EQ(Konverter.Konverterliste.size(), jobs);
}

TEST_F(UebergabeTest, NeuerAbschnittSchliesstDenOffenen) {
    Konverter.KonverterAktiv = true;
    ASSERT_TRUE(rewritedat("AUS.TXT"));
    EXPECT_EQ(Start("eins.txt HTML"), "");
    Konverter.AktuelleSkriptdatei = "S.SKT";
    Konverter.AktuelleSkriptzeile = 1;
    ZeileSchreiben("erster");
    // No KonverterBeenden comes before this start. It must close eins.dft itself, or "zweiter"
    // would land there.
    EXPECT_EQ(Start("zwei.txt HTML"), "");
    ZeileSchreiben("zweiter");
    KonverterBeenden(false);
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(Jahr / "eins.dft"), "erster\r\n");
    EXPECT_EQ(DateiLesen(Jahr / "zwei.dft"), "zweiter\r\n");
    EXPECT_EQ(Konverter.Konverterliste.size(), 2u);
    EXPECT_EQ(KonverterRtfDateiname(), "zwei.rtf");
}

TEST_F(UebergabeTest, OhneKonverterWirdNurGefiltert) {
    ASSERT_TRUE(rewritedat("AUS.TXT"));
    EXPECT_EQ(Start("hilfe.txt HTML"), "");
    EXPECT_TRUE(Konverter.Konverterliste.empty());
    ZeileSchreiben(".2 weg");
    // Both control characters are filtered, so "*a*\x02" leaves "a". The heading line before it
    // vanishes with its line end and leaves no empty line.
    ZeileSchreiben("*a*\x02");
    KonverterBeenden(false);
    AusgabedateiSchliessen();
    EXPECT_FALSE(fs::exists(Jahr / "hilfe.dft"));
    EXPECT_EQ(DateiLesen(Jahr / "AUS.TXT"), "a\r\n");
}

// The filter keeps its state from one write to the next until a line ends; in a
// WordStar file dot lines are the file's own commands and stay.
TEST_F(UebergabeTest, FilterzustandUeberAufrufeHinweg) {
    ASSERT_TRUE(rewritedat("AUS.TXT"));
    EXPECT_EQ(Start("hilfe.txt HTML"), "");
    // The marker ends one write, its colon begins the next, and the semicolon that closes the mark
    // comes with a third: "a#", ":Feld" and ";b" give "aFeldb".
    TextSchreiben("a#");
    TextSchreiben(":Feld");
    ZeileSchreiben(";b");
    // A dot alone does not yet show whether a heading line begins. The 2 in the next write settles
    // it: the whole line is dropped and the heading level becomes 2.
    TextSchreiben(".");
    ZeileSchreiben("2 weg");
    ZeileSchreiben(":c;");  // no marker before: nothing opens
    Ausgabe.WordstarDatei = true;
    ZeileSchreiben(".pa");
    KonverterBeenden(false);
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(Jahr / "AUS.TXT"), "aFeldb\r\n:c;\r\n.pa\r\n");
    EXPECT_EQ(Konverter.Ueberschriftebene, 2);
}

TEST_F(UebergabeTest, NichtAnlegbareQuelleStartetKeinenAbschnitt) {
    Konverter.KonverterAktiv = true;
    // The directory does not exist. The start must leave nothing half done: no capturing and no
    // job for a source that was never written.
    EXPECT_EQ(Start("fehlt/hilfe.txt HTML"), "");
    EXPECT_TRUE(Schirm.Enthaelt("Konverter-Datei fehlt/hilfe.dft kann nicht geschrieben werden."));
    EXPECT_FALSE(Konverter.KonverterGestartet);
    EXPECT_FALSE(Konverter.KonverterErfassung);
    EXPECT_TRUE(Konverter.Konverterliste.empty());
}

TEST_F(UebergabeTest, XmlAusEingerueckterZeilen) {
    ASSERT_TRUE(rewritedat("X.XML"));
    XmlGeneratorStarten();
    std::vector<std::string> warnungen;
    // Two spaces of indentation make one level. "Firma" opens an element, "Name: ..." gives a
    // complete one inside it, and "Ende" back at column 0 first closes Firma.
    for (const char* z : {"Firma", "  Name: Muster & Co", "  Ort: Ulm", "Ende: ja"})
        warnungen.push_back(ZeileSchreibenMitMeldung(z));
    XmlGeneratorBeenden();
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(Jahr / "X.XML"),
              "<Firma>\r\n     <Name>Muster &amp; Co</Name>\r\n     "
              "<Ort>Ulm</Ort>\r\n</Firma>\r\n<Ende>ja</Ende>\r\n");
    for (const auto& w : warnungen) EXPECT_EQ(w, "");
}

TEST_F(UebergabeTest, XmlWarnungenUndZusatztag) {
    // One space is no whole level, and four spaces ask for the second level while the first is not
    // open, hence the two indentation warnings. A line that is already markup passes unchanged.
    struct Fall {
        std::string zeile, warnung;
    } faelle[] = {
        {"Firma:", "keine Daten hinter Doppelpunkt angegeben"},
        {" Name: x", std::string("unklare XML-Ebeneneinrückung"_cp)},
        {"    Tief: y", std::string("eine Ebene übersprungen"_cp)},
        {"<roh>bleibt</roh>", ""},
    };
    ASSERT_TRUE(rewritedat("W.XML"));
    XmlGeneratorStarten();
    for (const auto& f : faelle) {
        // Started anew for each case, so that the expected warning depends on that case's line and
        // not on the ones before.
        XmlGeneratorStarten();
        std::string w;
        XmlZeileErzeugen(f.zeile, w);
        EXPECT_EQ(w, f.warnung) << f.zeile;
    }
    XmlGeneratorStarten();
    std::string w;
    // The last word ends in a slash, so it is not part of the value: it becomes the empty tag
    // <br/> behind the closed element.
    XmlZeileErzeugen("Betrag: 12,50 br/", w);
    XmlGeneratorBeenden();
    AusgabedateiSchliessen();
    std::string s = DateiLesen(Jahr / "W.XML");
    EXPECT_NE(s.find("<roh>bleibt</roh>\r\n"), std::string::npos);
    EXPECT_NE(s.find("<Betrag>12,50</Betrag><br/>\r\n"), std::string::npos);

    // A pending line at the end is converted and its warning reported.
    ASSERT_TRUE(rewritedat("P.XML"));
    XmlGeneratorStarten();
    ZeileSchreiben("A");
    // Three spaces lie between two levels, which gives the warning, but B still becomes a child of
    // A. No later write can return that warning, so it goes to the screen.
    TextSchreiben("   B: 1");
    XmlGeneratorBeenden();
    AusgabedateiSchliessen();
    EXPECT_TRUE(Schirm.Enthaelt("Fehler letzte Zeile XML-Generator: unklare XML-Ebenen"));
    EXPECT_EQ(DateiLesen(Jahr / "P.XML"), "<A>\r\n     <B>1</B>\r\n</A>\r\n");
}

// An empty or blank line names no element: it is written as it is and the open
// elements stay open.
TEST_F(UebergabeTest, XmlLeereZeileBleibtOhneElement) {
    ASSERT_TRUE(rewritedat("L.XML"));
    XmlGeneratorStarten();
    std::vector<std::string> warnungen;
    // "Name" after the empty line still lands inside Firma; only "Ende" at column 0 closes it.
    for (const char* z : {"Firma", "", "  Name: x", "   ", "Ende: ja"})
        warnungen.push_back(ZeileSchreibenMitMeldung(z));
    XmlGeneratorBeenden();
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(Jahr / "L.XML"),
              "<Firma>\r\n\r\n     <Name>x</Name>\r\n   \r\n</Firma>\r\n<Ende>ja</Ende>\r\n");
    for (const auto& w : warnungen) EXPECT_EQ(w, "");
}

TEST_F(UebergabeTest, XmlTieferAlsZwanzigEbenen) {
    ASSERT_TRUE(rewritedat("T.XML"));
    XmlGeneratorStarten();
    // Indents run from 0 to 58 spaces, so each line asks for one level more than the line before.
    for (int i = 0; i < 30; ++i) ZeileSchreiben(std::string(static_cast<std::size_t>(2 * i), ' ') + "E");
    XmlGeneratorBeenden();
    AusgabedateiSchliessen();
    std::string s = DateiLesen(Jahr / "T.XML");
    std::size_t auf = 0, zu = 0;
    // Moving p on by one after a hit keeps find from returning the same place forever. "</E>" does
    // not contain "<E>", so the two counts stay separate.
    for (std::size_t p = 0; (p = s.find("<E>", p)) != std::string::npos; ++p) ++auf;
    for (std::size_t p = 0; (p = s.find("</E>", p)) != std::string::npos; ++p) ++zu;
    EXPECT_EQ(auf, zu);  // well formed, however deep the input goes
}

}  // namespace
}  // namespace km
