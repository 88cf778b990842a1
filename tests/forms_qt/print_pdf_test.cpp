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

#include "base/text/code_pages.h"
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

// The names PDF output is given. The file the user chose is printed into once; after
// it, every document proposes a name of its own beside it (its name and the day), an
// existing file is replaced only after asking, "Nein" counts up from the document's
// name (never "-2-2"), "Abbrechen" prints nothing. The table runs in order, as a user
// prints one document after the other.
TEST(PdfDruck, EachDocumentProposesItsOwnNameAndCountsUp) {
    tPdfUmgebung u;
    Drucker.Ausgabedatei = (u.Pfad / "gewaehlt.pdf").string();
    const std::string tag = HeuteIso();
    ASSERT_EQ(tag.size(), 10u);
    const std::string konten = "konten-" + tag;
    struct Fall {
        const char* Was;
        std::string Dokument;
        std::int32_t Antwort;  // mrNone: no question is expected
        std::string Datei;     // the file written; empty: none
    };
    const Fall faelle[] = {
        {"erster Druck in die gewählte Datei", "konten", mrNone, "gewaehlt.pdf"},
        {"zweiter Druck derselben Art: ein Name für sie", "konten", mrNone, konten + ".pdf"},
        {"derselbe Name noch einmal, Ja ersetzt", "konten", mrYes, konten + ".pdf"},
        {"Nein druckt daneben", "konten", mrNo, konten + "-2.pdf"},
        {"Nein zählt weiter", "konten", mrNo, konten + "-3.pdf"},
        {"eine andere Art hat ihren eigenen Namen", "Zahlungserinnerung", mrNone, "Zahlungserinnerung-" + tag + ".pdf"},
        {"Abbrechen druckt nichts", "konten", mrCancel, ""},
        {"Umlaute bleiben, Schrägstriche nicht", "Überweisung/neu", mrNone, "Überweisung_neu-" + tag + ".pdf"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Was);
        const std::size_t fragen = u.Attrappe.Meldungen.size();
        if (f.Antwort != mrNone) u.Attrappe.Meldungsantworten = {f.Antwort};
        std::error_code fehler;
        const auto vorher = fs::last_write_time(u.Pfad / f.Datei, fehler);
        const bool begonnen = DruckauftragBeginnen(f.Dokument + " drucken", f.Dokument);
        EXPECT_EQ(begonnen, !f.Datei.empty());
        if (begonnen) {
            Drucker.Canvas->TextAusgeben(600, 600, f.Dokument);
            ASSERT_TRUE(DruckauftragBeenden());
            EXPECT_EQ(Drucker.GeschriebeneDatei, (u.Pfad / f.Datei).string());
            EXPECT_EQ(GeschriebeneDateiMeldung(), "Gedruckt in die Datei " + TextAusUtf8((u.Pfad / f.Datei).string()));
            EXPECT_TRUE(Inhalt(u.Pfad / f.Datei).starts_with("%PDF-"));
            if (!fehler) {
                EXPECT_NE(fs::last_write_time(u.Pfad / f.Datei), vorher);
            }
        } else {
            EXPECT_TRUE(Drucker.Abgelehnt);
        }
        EXPECT_EQ(u.Attrappe.Meldungen.size(), fragen + (f.Antwort != mrNone ? 1 : 0));
        EXPECT_TRUE(u.Attrappe.Meldungsantworten.empty());
    }
    // The question names the file and the one "Nein" gives.
    ASSERT_GE(u.Attrappe.Meldungen.size(), 2u);
    EXPECT_EQ(u.Attrappe.Meldungen[1].Text, "Die Datei " + (u.Pfad / (konten + ".pdf")).string() +
                                                " gibt es schon. Soll sie überschrieben werden?\n\n"
                                                "\"Nein\" druckt in die neue Datei " +
                                                (u.Pfad / (konten + "-2.pdf")).string() + ".");
    // Nothing else was written: no chained names, no temporary files.
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(u.Pfad)) namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    std::vector<std::string> erwartet = {"Zahlungserinnerung-" + tag + ".pdf", "gewaehlt.pdf", konten + "-2.pdf",
                                         konten + "-3.pdf", konten + ".pdf", "Überweisung_neu-" + tag + ".pdf"};
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(namen, erwartet);

    // A file chosen anew is the next job's again.
    Drucker.Ausgabedatei = (u.Pfad / "neu.pdf").string();
    ASSERT_TRUE(DruckauftragBeginnen("konten drucken", "konten"));
    ASSERT_TRUE(DruckauftragBeenden());
    EXPECT_EQ(Drucker.GeschriebeneDatei, (u.Pfad / "neu.pdf").string());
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
