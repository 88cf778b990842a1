// The editor's print through Qt's print support into a PDF file (offscreen platform):
// three pages with header and footer in two copies give six PDF pages, each with its
// header text and a header band that is not blank; a job that cannot write its file
// says so and leaves nothing behind.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "converter/script_check.h"
#include "forms/qt/qt_printer.h"
#include "print/print_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using test::TDruckTestEditor;

std::string Inhalt(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A grey picture (binary PGM) as pdftoppm writes it.
struct tGraubild {
    int Breite = 0;
    int Hoehe = 0;
    std::string Punkte;
    unsigned char Punkt(int x, int y) const { return static_cast<unsigned char>(Punkte[static_cast<std::size_t>(y * Breite + x)]); }
};

bool GraubildLesen(const fs::path& p, tGraubild& bild) {
    const std::string daten = Inhalt(p);
    std::istringstream kopf(daten);
    std::string art;
    int hoechster = 0;
    kopf >> art >> bild.Breite >> bild.Hoehe >> hoechster;
    if (art != "P5" || bild.Breite <= 0 || bild.Hoehe <= 0 || hoechster != 255) return false;
    const auto anfang = static_cast<std::size_t>(kopf.tellg()) + 1;
    const auto groesse = static_cast<std::size_t>(bild.Breite) * static_cast<std::size_t>(bild.Hoehe);
    if (daten.size() < anfang + groesse) return false;
    bild.Punkte = daten.substr(anfang, groesse);
    return true;
}

// Dark points in the rows from oben to unten (fractions of the height).
int DunklePunkte(const tGraubild& bild, double oben, double unten) {
    int n = 0;
    for (int y = static_cast<int>(bild.Hoehe * oben); y < static_cast<int>(bild.Hoehe * unten); ++y)
        for (int x = 0; x < bild.Breite; ++x)
            if (bild.Punkt(x, y) < 128) ++n;
    return n;
}

struct tPdfUmgebung : test::tDruckUmgebung {
    tPdfUmgebung() {
        Drucker.Ausgabedatei = (Pfad / "druck.pdf").string();
        // Lines of 0.42 cm on A4: about 60 to a page; the pages end at ".pa".
        Drucker_.Seitenmasse = {};
    }
    tQtDruckschicht qt;
};

TEST(PdfDruck, ThreePagesWithHeaderFooterAndTwoCopiesGiveSixPages) {
    const std::string pdftotext = test::ProgrammImPfad("pdftotext");
    const std::string pdftoppm = test::ProgrammImPfad("pdftoppm");
    ASSERT_FALSE(pdftotext.empty()) << "pdftotext (poppler-utils) fehlt: scripts/setup.sh";
    ASSERT_FALSE(pdftoppm.empty()) << "pdftoppm (poppler-utils) fehlt: scripts/setup.sh";
    tPdfUmgebung u;
    ASSERT_EQ(Druckschicht, &u.qt);
    tPrSettings& e = Druck.Druckeinstellungen;
    e.Kopfzeile = "Kopfzeile Seite #";
    e.Fusszeile = "Fusszeile Seite #";
    e.Kopien = 2;
    e.ObererRand = 10;
    e.LinkerRand = 15;
    std::vector<std::string> zeilen;
    for (int seite = 1; seite <= 3; ++seite) {
        for (int i = 1; i <= 5; ++i) zeilen.push_back("Text " + std::to_string(seite) + "." + std::to_string(i));
        if (seite < 3) zeilen.push_back(".pa");
    }
    TDruckTestEditor& editor = u.Editor(zeilen);
    editor.Drucken(false);
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());
    EXPECT_EQ(Drucker.Canvas, nullptr);
    const fs::path pdf = u.Pfad / "druck.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    // Only the finished file: no temporary file of the job is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(u.Pfad), fs::directory_iterator()), 2);  // druck.txt, druck.pdf
    EXPECT_TRUE(Inhalt(pdf).starts_with("%PDF-"));

    // The text of every page, pages separated by form feeds.
    const fs::path txt = u.Pfad / "druck.txt.out";
    ASSERT_EQ(test::ProgrammAusfuehren(pdftotext, {pdf.string(), txt.string()}), 0);
    std::vector<std::string> seiten;
    {
        std::string text = Inhalt(txt);
        std::size_t p = 0;
        while (p < text.size()) {
            const std::size_t f = text.find('\f', p);
            if (f == std::string::npos) break;
            seiten.push_back(text.substr(p, f - p));
            p = f + 1;
        }
    }
    ASSERT_EQ(seiten.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i % 3 + 1);
        EXPECT_NE(seiten[i].find("Kopfzeile Seite " + n), std::string::npos) << i << ": " << seiten[i];
        EXPECT_NE(seiten[i].find("Fusszeile Seite " + n), std::string::npos) << i;
        EXPECT_NE(seiten[i].find("Text " + n + ".1"), std::string::npos) << i;
        EXPECT_NE(seiten[i].find("Text " + n + ".5"), std::string::npos) << i;
        EXPECT_EQ(seiten[i].find(".pa"), std::string::npos) << i;
    }

    // The pages as pictures: a header band with ink on every page, white below the
    // short body down to the footer.
    ASSERT_EQ(test::ProgrammAusfuehren(pdftoppm, {"-r", "40", "-gray", pdf.string(), (u.Pfad / "seite").string()}), 0);
    std::vector<fs::path> bilder;
    for (const auto& eintrag : fs::directory_iterator(u.Pfad))
        if (eintrag.path().extension() == ".pgm") bilder.push_back(eintrag.path());
    std::sort(bilder.begin(), bilder.end());
    ASSERT_EQ(bilder.size(), 6u);
    for (const fs::path& b : bilder) {
        tGraubild bild;
        ASSERT_TRUE(GraubildLesen(b, bild)) << b;
        EXPECT_GT(bild.Breite, 250);
        EXPECT_GT(bild.Hoehe, bild.Breite);
        // The header (1 cm margin, one line) and its rule lie in the top tenth.
        EXPECT_GT(DunklePunkte(bild, 0.0, 0.1), 20) << b;
        EXPECT_EQ(DunklePunkte(bild, 0.4, 0.8), 0) << b;
    }
}

TEST(PdfDruck, AFileThatCannotBeWrittenEndsThePrintWithItsMessage) {
    tPdfUmgebung u;
    Drucker.Ausgabedatei = (u.Pfad / "fehlt" / "druck.pdf").string();
    TDruckTestEditor& editor = u.Editor({"eins", "zwei"});
    editor.Drucken(false);
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "Das Ausdrucken ist fehlgeschlagen.");
    EXPECT_EQ(Drucker.Canvas, nullptr);
    EXPECT_FALSE(fs::exists(u.Pfad / "fehlt"));
}

TEST(PdfDruck, AnExistingPdfIsReplacedOnlyAfterAskingAndNoPrintsBesideIt) {
    tPdfUmgebung u;
    const fs::path pdf = u.Pfad / "druck.pdf";
    TDruckTestEditor& editor = u.Editor({"erster Ausdruck"});
    editor.Drucken(false);
    ASSERT_TRUE(u.Attrappe.Meldungen.empty());
    const std::string erster = Inhalt(pdf);
    ASSERT_TRUE(erster.starts_with("%PDF-"));

    // Cancel: nothing printed, nothing touched, and no failure reported.
    u.Attrappe.Meldungsantworten = {mrCancel};
    editor.Drucken(false);
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    const tMeldung& frage = u.Attrappe.Meldungen[0];
    EXPECT_EQ(frage.Art, tMeldungsart::mtConfirmation);
    EXPECT_EQ(frage.Text, "Die Datei " + pdf.string() + " gibt es schon. Soll sie überschrieben werden?\n\n"
                          "\"Nein\" druckt in die neue Datei " + (u.Pfad / "druck-2.pdf").string() + ".");
    EXPECT_EQ(Inhalt(pdf), erster);
    EXPECT_FALSE(fs::exists(u.Pfad / "druck-2.pdf"));
    EXPECT_EQ(Drucker.Ausgabedatei, pdf.string());

    // No: the print goes beside it, and the new name is the output file from now on.
    u.Attrappe.Meldungsantworten = {mrNo};
    editor.Drucken(false);
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 2u);
    EXPECT_EQ(Inhalt(pdf), erster);
    EXPECT_TRUE(Inhalt(u.Pfad / "druck-2.pdf").starts_with("%PDF-"));
    EXPECT_EQ(Drucker.Ausgabedatei, (u.Pfad / "druck-2.pdf").string());

    // Yes: replaced, with the text printed now.
    Drucker.Ausgabedatei = pdf.string();
    u.Attrappe.Meldungsantworten = {mrYes};
    u.Schreiben("druck.txt", "zweiter Ausdruck");
    ASSERT_TRUE(editor.DateiLaden(u.Name("druck.txt")));
    editor.Drucken(false);
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 3u);
    EXPECT_NE(Inhalt(pdf), erster);
    EXPECT_FALSE(fs::exists(u.Pfad / "druck-3.pdf"));
    const std::string pdftotext = test::ProgrammImPfad("pdftotext");
    ASSERT_FALSE(pdftotext.empty());
    const fs::path txt = u.Pfad / "zweiter.txt.out";
    ASSERT_EQ(test::ProgrammAusfuehren(pdftotext, {pdf.string(), txt.string()}), 0);
    EXPECT_NE(Inhalt(txt).find("zweiter Ausdruck"), std::string::npos);
}

TEST(PdfDruck, CountingWritesNoFile) {
    tPdfUmgebung u;
    std::vector<std::string> zeilen;
    for (int i = 0; i < 150; ++i) zeilen.push_back("Zeile " + std::to_string(i));
    TDruckTestEditor& editor = u.Editor(zeilen);
    editor.SeitenZaehlen(false);
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());
    EXPECT_GT(Druck.DruckZeilenProSeite, 40);
    EXPECT_GE(Druck.DruckSeite, 2);
    EXPECT_FALSE(fs::exists(Drucker.Ausgabedatei));
    EXPECT_EQ(std::distance(fs::directory_iterator(u.Pfad), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace km
