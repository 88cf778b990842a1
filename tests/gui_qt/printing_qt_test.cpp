// Printing in kamor in-process on the offscreen platform, into PDF files: an editor's
// text of three pages with header and footer through the print dialog and code 5, and
// the sample firm's payment reminder form through job 106 of the processing thread
// (which prints on the GUI thread; the layer's GUI-thread check is on in these
// builds). The pages are turned into pictures with pdftoppm and looked at for ink where
// the header, the footer, the form's picture and its fields are printed. Also the print
// dialog's layout by Qt's metrics.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/print/print_dialog.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "converter/script_check.h"
#include "dialogs/command_codes.h"
#include "dialogs/window/kmform.h"
#include "editor/printing/print_settings.h"
#include "dialogs/print/form_printing.h"
#include "forms/printer.h"
#include "forms/qt/qt_backend.h"
#include "gui/bus.h"
#include "gui/editors/editor_connection.h"
#include "gui/main_window.h"
#include "gui/print/print_wiring.h"
#include "gui/processing_thread.h"
#include "gui/start.h"
#include "gui_qt/kamor_qt_fixture.h"
#include "support/files.h"
#include "support/layout_check.h"
#include "support/pdf_words.h"
#include "support/qt_wait.h"

namespace km {
namespace {

namespace fs = std::filesystem;

std::string Lesen(const fs::path& p) { return test::DateiInhalt(p); }
void Schreiben(const fs::path& p, const std::string& inhalt) { test::DateiErsetzen(p, inhalt); }

bool Warten(const std::function<bool()>& bedingung, int sekunden = 60) {
    return test::Abwarten(bedingung, sekunden);
}

// A grey page picture (binary PGM) as pdftoppm writes it.
struct tGraubild {
    int Breite = 0;
    int Hoehe = 0;
    std::string Punkte;
    // Dark points in the rectangle given in fractions of the page.
    int Dunkel(double links, double oben, double rechts, double unten) const {
        int n = 0;
        for (int y = static_cast<int>(Hoehe * oben); y < static_cast<int>(Hoehe * unten); ++y)
            for (int x = static_cast<int>(Breite * links); x < static_cast<int>(Breite * rechts); ++x)
                if (static_cast<unsigned char>(Punkte[static_cast<std::size_t>(y * Breite + x)]) < 128) ++n;
        return n;
    }
};

bool GraubildLesen(const fs::path& p, tGraubild& bild) {
    const std::string daten = Lesen(p);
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

// The pages of a PDF file as pictures at 50 dpi, in order.
std::vector<tGraubild> Seitenbilder(const fs::path& pdf, const fs::path& ordner) {
    std::vector<tGraubild> seiten;
    const std::string pdftoppm = test::ProgrammImPfad("pdftoppm");
    if (pdftoppm.empty()) return seiten;
    fs::create_directories(ordner);
    if (test::ProgrammAusfuehren(pdftoppm, {"-r", "50", "-gray", pdf.string(), (ordner / "s").string()}) != 0)
        return seiten;
    std::vector<fs::path> namen;
    for (const auto& e : fs::directory_iterator(ordner))
        if (e.path().extension() == ".pgm") namen.push_back(e.path());
    std::sort(namen.begin(), namen.end());
    for (const fs::path& n : namen) {
        tGraubild b;
        if (GraubildLesen(n, b)) seiten.push_back(std::move(b));
    }
    return seiten;
}

// Closes every message box that opens and keeps its text.
struct tMeldungsbeantworter {
    QTimer Zeitgeber;
    std::vector<std::string> Texte;
    tMeldungsbeantworter() {
        Zeitgeber.setInterval(50);
        QObject::connect(&Zeitgeber, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                std::string text = w->windowTitle().toStdString();
                for (QLabel* l : w->findChildren<QLabel*>()) text += " | " + l->text().toStdString();
                Texte.push_back(text);
                w->close();
            }
        });
        Zeitgeber.start();
    }
};

class KamorDruck : public KamorQtTest {
  protected:
    tMeldungsbeantworter Beantworter;
    fs::path Jahr;

    void SetUp() override {
        ASSERT_FALSE(test::ProgrammImPfad("pdftoppm").empty()) << "pdftoppm (poppler-utils) fehlt: scripts/setup.sh";
        ASSERT_NO_FATAL_FAILURE(MusterfirmaAnlegen("km_druck"));
        Jahr = Firma / "25";
        EditordruckPause = std::chrono::milliseconds(0);
        ASSERT_NO_FATAL_FAILURE(KamorStartenUndAbwarten());
    }

    void TearDown() override {
        // The editor's first use in a fresh data directory tells of its font file.
        for (const std::string& t : Beantworter.Texte)
            if (t.find("Die Schriftdatei") == std::string::npos) ADD_FAILURE() << "Meldung: " << t;
        Drucker.Ausgabedatei.clear();
        FormularImPlatz = nullptr;
        EditordruckPause = std::chrono::milliseconds(600);
        KamorQtTest::TearDown();
    }

    std::string FehlermemoText() const {
        std::string t;
        for (std::int32_t i = 0; i < Fenster->Fehlermemo().Zeilenzahl(); ++i) t += Fenster->Fehlermemo().ZeilenText(i) + "\n";
        return t;
    }

    std::string ProtokollmemoText() const {
        std::string t;
        for (std::int32_t i = 0; i < Fenster->Protokollmemo().Zeilenzahl(); ++i) t += Fenster->Protokollmemo().ZeilenText(i) + "\n";
        return t;
    }

    tKalmorenEditor* EditorOeffnen(const std::string& name) {
        const std::string pfad = (Jahr / name).string();
        if (!HauptfensterAktiviereDatei(pfad, 0, 11, 1)) return nullptr;
        auto* eintrag = dynamic_cast<tListeneintragEditor*>(EditorZuDateiSuchen(pfad));
        return eintrag ? &eintrag->K : nullptr;
    }
};

TEST_F(KamorDruck, DreiSeitenMitKopfUndFusszeileUeberDenDruckdialog) {
    std::string text;
    for (int seite = 1; seite <= 3; ++seite) {
        for (int i = 1; i <= 8; ++i) text += "Seite " + std::to_string(seite) + " Zeile " + std::to_string(i) + "\r\n";
        if (seite < 3) text += ".pa\r\n";
    }
    Schreiben(Jahr / "DRUCK.TXT", text);
    tKalmorenEditor* editor = EditorOeffnen("DRUCK.TXT");
    ASSERT_NE(editor, nullptr);
    Drucker.Ausgabedatei = (Wurzel / "editor.pdf").string();
    // The editor's "Drucken" entry.
    ASSERT_TRUE(EditorVerbindungen.Druckdialog);
    EditorVerbindungen.Druckdialog(*editor);
    ASSERT_NE(DruckDial, nullptr);
    ASSERT_TRUE(Warten([] { return DruckDial->Sichtbar(); }, 10));
    DruckDial->KopfzeileFeld->TextVomBenutzer("Kopfzeile der Probe");
    DruckDial->FusszeileFeld->TextVomBenutzer("Fusszeile der Probe");
    DruckDial->DruckenKnopf->BeiKlick();
    EXPECT_FALSE(DruckDial->Sichtbar());
    ASSERT_TRUE(Warten([&] { return fs::exists(Drucker.Ausgabedatei); }, 20)) << ProtokollmemoText();
    EXPECT_NE(ProtokollmemoText().find("Ausdrucken beendet"), std::string::npos) << ProtokollmemoText();

    const auto seiten = Seitenbilder(Drucker.Ausgabedatei, Wurzel / "editorbilder");
    ASSERT_EQ(seiten.size(), 3u);
    for (std::size_t i = 0; i < seiten.size(); ++i) {
        const tGraubild& b = seiten[i];
        // Margins of 20 mm on A4 (297 mm): the header line and its rule lie between 6 %
        // and 12 % of the height, the footer above the bottom margin, the eight lines
        // of text below the header, and nothing in the middle of the page.
        EXPECT_GT(b.Dunkel(0.05, 0.06, 0.9, 0.12), 20) << "Kopf Seite " << i + 1;
        EXPECT_GT(b.Dunkel(0.05, 0.80, 0.9, 0.94), 20) << "Fuss Seite " << i + 1;
        EXPECT_GT(b.Dunkel(0.05, 0.10, 0.6, 0.30), 40) << "Text Seite " << i + 1;
        EXPECT_EQ(b.Dunkel(0.0, 0.45, 1.0, 0.70), 0) << "Mitte Seite " << i + 1;
    }
}

TEST_F(KamorDruck, GeschlossenerEditorVorCodeFuenfDrucktNichts) {
    Schreiben(Jahr / "KURZ.TXT", "eine Zeile\r\n");
    tKalmorenEditor* editor = EditorOeffnen("KURZ.TXT");
    ASSERT_NE(editor, nullptr);
    Drucker.Ausgabedatei = (Wurzel / "nichts.pdf").string();
    EditorVerbindungen.Druckdialog(*editor);
    DruckDial->DruckenKnopf->BeiKlick();
    // The editor's window goes before the main window takes code 5 from the queue.
    const std::string pfad = (Jahr / "KURZ.TXT").string();
    editor->Wirtsfenster->Schliessen();
    editor->Wirtsfenster->AufgeschobenesAusfuehren();
    EXPECT_EQ(EditorZuDateiSuchen(pfad), nullptr);
    EXPECT_EQ(DruckDial->Editor(), nullptr);
    ASSERT_TRUE(Warten([this] { return ProtokollmemoText().find("Ausdrucken beendet") != std::string::npos; }, 10));
    EXPECT_NE(ProtokollmemoText().find("Editorfenster ist nicht mehr ge"), std::string::npos) << ProtokollmemoText();
    EXPECT_FALSE(fs::exists(Drucker.Ausgabedatei));
}

// The sample firm's reminder script, run from kamor, finds its form in the firm's form
// folder and prints it.
TEST_F(KamorDruck, MusterskriptDrucktSeinFormular) {
    Drucker.Ausgabedatei = (Wurzel / "erinnerung.pdf").string();
    Fenster->EinSkriptAusfuehren("Formulare/ZAHLUNGSERINNERUNG.SKT");
    ASSERT_TRUE(Warten([this] { return fs::exists(Drucker.Ausgabedatei); }, 20)) << ProtokollmemoText() << FehlermemoText();
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ((ProtokollmemoText() + FehlermemoText()).find("nicht gefunden"), std::string::npos) << ProtokollmemoText() << FehlermemoText();
    EXPECT_NE(ProtokollmemoText().find("Gedruckt in die Datei " + Drucker.Ausgabedatei), std::string::npos) << ProtokollmemoText();
    // The script gave the form the firm's own name for "[FIRMA]", also in the line for
    // returns above the address (45 to 62.7 mm: 127.6 to 177.7 pt).
    const test::tPdfText pdf = test::PdfTextLesen(Drucker.Ausgabedatei);
    ASSERT_TRUE(pdf.Gelesen);
    EXPECT_FALSE(pdf.Suchen("[FIRMA]").Gefunden);
    const test::tPdfStelle ruecksendung = pdf.Suchen("· Holzweg 12");
    ASSERT_TRUE(ruecksendung.Gefunden);
    EXPECT_GE(ruecksendung.Y1, 127.6);
    EXPECT_LE(ruecksendung.Y2, 177.7);
}

TEST_F(KamorDruck, ZahlungserinnerungUeberJob106) {
    // The forms lie in the firm directory, where kamor works.
    fs::current_path(Firma);
    KMForm* form = Erzeugen<KMForm>(nullptr);
    form->Dokument.Art = 1;
    ASSERT_TRUE(form->DialogLaden("Zahlungserinnerung.DLG", true));
    form->Show();
    ASSERT_TRUE(form->BildGeladen);
    FormularImPlatz = [form](std::int32_t platz) { return platz == 3 ? form : nullptr; };
    Drucker.Ausgabedatei = (Wurzel / "formular.pdf").string();
    // The form's print button asks for job 106 with its slot.
    BearbeiteUserMessage(*Fenster, Botschaft::FormularDrucken, 3);
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ((ProtokollmemoText() + FehlermemoText()).find("Fehler"), std::string::npos) << FehlermemoText();
    ASSERT_TRUE(fs::exists(Drucker.Ausgabedatei)) << ProtokollmemoText();
    // Printed, the caption names where it went again.
    EXPECT_EQ(form->Beschriftung(), "Zahlungserinnerung - drucken mit " + Drucker.Ausgabedatei);

    // A slot without a form says so.
    BearbeiteUserMessage(*Fenster, Botschaft::FormularDrucken, 4);
    ASSERT_TRUE(Warten([this] { return ProtokollmemoText().find("Ausdrucken beendet") != std::string::npos; }, 10));
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_NE((ProtokollmemoText() + FehlermemoText()).find("Formulardialog Fehler 1"), std::string::npos) << FehlermemoText();

    // A letter on A4 (DIN 5008 form B), read back with its positions in points
    // (1 mm = 2.8346 pt). The page is the whole sheet (a PDF has no unprintable edge).
    const test::tPdfText pdf = test::PdfTextLesen(Wurzel / "formular.pdf");
    ASSERT_TRUE(pdf.Gelesen);
    ASSERT_EQ(pdf.Seiten.size(), 1u);
    EXPECT_NEAR(pdf.Seiten[0].first, 595.3, 0.5);
    EXPECT_NEAR(pdf.Seiten[0].second, 841.9, 0.5);
    for (const test::tPdfWort& w : pdf.Woerter) {
        EXPECT_GE(w.X1, 56.0) << w.Text;  // nothing left of 20 mm
        EXPECT_LE(w.X2, 539.0) << w.Text;  // nor right of 190 mm
        EXPECT_GE(w.Y1, 28.0) << w.Text;
        EXPECT_LE(w.Y2, 820.0) << w.Text;
    }
    // The address lies in the window of a DL envelope: 20 to 105 mm across (56.7 to
    // 297.6 pt), its address zone 62.7 to 90 mm down (177.7 to 255.1 pt).
    for (const char* zeile : {"Elektro Meier KG", "Lindenallee 5"}) {
        const test::tPdfStelle a = pdf.Suchen(zeile);
        ASSERT_TRUE(a.Gefunden) << zeile;
        EXPECT_GE(a.X1, 56.7) << zeile;
        EXPECT_LE(a.X2, 297.6) << zeile;
        EXPECT_GE(a.Y1, 177.7) << zeile;
        EXPECT_LE(a.Y2, 255.1) << zeile;
    }
    // The date ends at the right margin (Links 472 + Breite 246 = 718 pixels:
    // round(718 s) = 4487 dots at 600 dpi = 538.4 pt).
    const test::tPdfStelle datum = pdf.Suchen("Musterstadt, 15.12.2025");
    ASSERT_TRUE(datum.Gefunden);
    EXPECT_NEAR(datum.X2, 538.4, 1.0);
    // The amount ends at its box's right edge (548 + 132 = 680 pixels: 4250 dots =
    // 510.0 pt), on the line of the invoice, clear of the invoice's text.
    const test::tPdfStelle betrag = pdf.Suchen("1.190,00");
    const test::tPdfStelle rechnung = pdf.Suchen("Rechnung 2025-117 vom 14.11.2025");
    ASSERT_TRUE(betrag.Gefunden);
    ASSERT_TRUE(rechnung.Gefunden);
    EXPECT_NEAR(betrag.X2, 510.0, 1.0);
    EXPECT_NEAR(betrag.Y1, rechnung.Y1, 1.0);
    EXPECT_GT(betrag.X1 - rechnung.X2, 50.0);
    // Below the address and the date, as the body of a letter.
    EXPECT_GT(betrag.Y1, 255.1);
    // Neither the hidden note nor the button is printed.
    EXPECT_FALSE(pdf.Suchen("Ablage").Gefunden);
    EXPECT_FALSE(pdf.Suchen("Drucken").Gefunden);
    delete form;
}

// The receipt takes the top third of its page, inside its frame (20 to 190 mm across,
// 20 to 125 mm down), with the amount in its box at the right.
TEST_F(KamorDruck, QuittungImOberenDrittelDerSeite) {
    fs::current_path(Firma);
    KMForm* form = Erzeugen<KMForm>(nullptr);
    form->Dokument.Art = 1;
    ASSERT_TRUE(form->DialogLaden("Quittung.DLG", true));
    form->Show();
    ASSERT_TRUE(form->BildGeladen);
    // The mandatory fields, typed in as the user does.
    const auto tippen = [form](std::size_t i, const char* text) {
        auto* feld = dynamic_cast<tEdit*>(form->ElementControl(i));
        ASSERT_NE(feld, nullptr) << i;
        feld->TextVomBenutzer(text);
    };
    tippen(0, "250,00");
    tippen(1, "Erika Kunz");
    tippen(3, "Hans Muster");
    tippen(4, "Miete Lagerraum Dezember");
    Drucker.Ausgabedatei = (Wurzel / "quittung.pdf").string();
    ASSERT_TRUE(FormularDrucken(*form));
    const test::tPdfText pdf = test::PdfTextLesen(Wurzel / "quittung.pdf");
    ASSERT_TRUE(pdf.Gelesen);
    ASSERT_EQ(pdf.Seiten.size(), 1u);
    EXPECT_NEAR(pdf.Seiten[0].second, 841.9, 0.5);
    ASSERT_FALSE(pdf.Woerter.empty());
    for (const test::tPdfWort& w : pdf.Woerter) {
        EXPECT_GE(w.X1, 56.7) << w.Text;
        EXPECT_LE(w.X2, 538.6) << w.Text;
        EXPECT_GE(w.Y1, 56.7) << w.Text;
        EXPECT_LE(w.Y2, 354.3) << w.Text;
    }
    // The amount inside its box (135 to 185 mm, 24 to 36 mm: 382.7 to 524.4 pt, 68.0
    // to 102.0 pt), ending at 692 pixels (4324 dots = 518.9 pt).
    const test::tPdfStelle betrag = pdf.Suchen("250,00");
    ASSERT_TRUE(betrag.Gefunden);
    EXPECT_NEAR(betrag.X2, 518.9, 1.0);
    EXPECT_GE(betrag.Y1, 68.0);
    EXPECT_LE(betrag.Y2, 102.0);
    for (const char* text : {"Hans Muster", "Miete Lagerraum Dezember", "Erika Kunz",
                             "Musterstadt, 15.12.2025"})
        EXPECT_TRUE(pdf.Suchen(text).Gefunden) << text;
    // "erhalten von" on its line at 60 mm (170.1 pt): the payer above it.
    const test::tPdfStelle zahler = pdf.Suchen("Hans Muster");
    EXPECT_LE(zahler.Y2, 170.1);
    EXPECT_GE(zahler.Y1, 150.0);
    delete form;
}

// Each kind of field prints inside its box with the box's alignment: amounts and
// right-aligned texts end at the right edge, texts begin at the left, a long text is
// wrapped or cut inside the box, an amount too wide for its box is set smaller but
// never cut. Boxes in points from the form's pixels: x = round(Links s) dots, s =
// 23622 / 3780, at 600 dpi (72 / 600 pt a dot); the text's top at 7016 - round(Unten s).
TEST_F(KamorDruck, FeldartenImKastenMitIhrerAusrichtung) {
    fs::current_path(Firma);
    const std::string f = ";;clDefault;clDefault;DejaVu Sans;10;Wahlweise;sichtbar;\r\n";
    Schreiben(Firma / "Formulare" / "Felder.DLG",
              ".WIN\r\n// KALMOREN Formulardialog\r\nDIALOG;DIALOG;100;100;500;700;Felder\r\n"
              "Betrag;BETRAG;100;1000;150;22;1.190,00" + f +
              "Ort;FIXTEXTR;100;950;250;20;Musterstadt, 15.12.2025" + f +
              "Links;FIXTEXT;100;900;250;20;links beginnend" + f +
              "Eingabe;EINGABE;100;850;250;22;eine Eingabe" + f +
              "Rechts;EINGABER;100;800;250;22;rechts endend" + f +
              "Lang;FIXMEHRZEIL;100;750;200;60;Ein langer Text, der in seinem Kasten auf mehrere Zeilen "
              "umbrochen wird und am Ende des Kastens abgeschnitten, statt über ihn hinaus zu laufen" + f +
              "Schnitt;EINGABE;100;650;120;22;Eine lange Eingabe, die nicht in ihr Feld passt" + f +
              "Gross;BETRAG;100;600;60;22;12.345.678,90" + f);
    KMForm* form = Erzeugen<KMForm>(nullptr);
    form->Dokument.Art = 1;
    ASSERT_TRUE(form->DialogLaden("Felder.DLG", true));
    form->Show();
    Drucker.Ausgabedatei = (Wurzel / "felder.pdf").string();
    ASSERT_TRUE(FormularDrucken(*form));
    const test::tPdfText pdf = test::PdfTextLesen(Wurzel / "felder.pdf");
    ASSERT_TRUE(pdf.Gelesen);
    const double s = 23622.0 / 3780.0;
    const auto pt = [](double dots) { return dots * 72.0 / 600.0; };
    struct Fall {
        const char* Name;
        int Links, Unten, Breite, Hoehe;
        bool Rechts;
        std::size_t ZeilenMindestens;
        const char* Erstes;  // the first word printed
    };
    const Fall faelle[] = {
        {"BETRAG", 100, 1000, 150, 22, true, 1, "1.190,00"},
        {"FIXTEXTR", 100, 950, 250, 20, true, 1, "Musterstadt,"},
        {"FIXTEXT", 100, 900, 250, 20, false, 1, "links"},
        {"EINGABE", 100, 850, 250, 22, false, 1, "eine"},
        {"EINGABER", 100, 800, 250, 22, true, 1, "rechts"},
        {"FIXMEHRZEIL lang", 100, 750, 200, 60, false, 3, "Ein"},
        {"EINGABE lang", 100, 650, 120, 22, false, 1, "Eine"},
        {"BETRAG zu breit", 100, 600, 60, 22, true, 1, "12.345.678,90"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const double links = pt(std::lround(fall.Links * s));
        const double rechts = links + pt(std::lround(fall.Breite * s));
        const double oben = pt(7016 - std::lround(fall.Unten * s));
        const double unten = oben + pt(std::lround(fall.Hoehe * s));
        const std::vector<test::tPdfWort> woerter = pdf.ZeilenZwischen(oben - 2.0, unten);
        ASSERT_FALSE(woerter.empty());
        EXPECT_EQ(woerter.front().Text, fall.Erstes);
        double x1 = 1e9, x2 = -1e9;
        std::vector<double> zeilen;
        for (const test::tPdfWort& w : woerter) {
            EXPECT_GE(w.X1, links - 0.5) << w.Text;
            EXPECT_LE(w.X2, rechts + 0.5) << w.Text;
            EXPECT_LE(w.Y2, unten + 1.0) << w.Text;
            x1 = std::min(x1, w.X1), x2 = std::max(x2, w.X2);
            if (std::none_of(zeilen.begin(), zeilen.end(), [&w](double y) { return std::abs(y - w.Y1) < 1.0; }))
                zeilen.push_back(w.Y1);
        }
        if (fall.Rechts)
            EXPECT_NEAR(x2, rechts, 1.0);
        else
            EXPECT_NEAR(x1, links, 1.5);
        EXPECT_GE(zeilen.size(), fall.ZeilenMindestens);
    }
    // The long texts lost their ends to their boxes; the amount lost nothing.
    EXPECT_FALSE(pdf.Suchen("hinaus zu laufen").Gefunden);
    EXPECT_FALSE(pdf.Suchen("passt").Gefunden);
    EXPECT_TRUE(pdf.Suchen("12.345.678,90").Gefunden);
    delete form;
}

TEST_F(KamorDruck, LayoutDesDruckdialogs) {
    Schreiben(Jahr / "KURZ.TXT", "eine Zeile\r\n");
    tKalmorenEditor* editor = EditorOeffnen("KURZ.TXT");
    ASSERT_NE(editor, nullptr);
    EditorVerbindungen.Druckdialog(*editor);
    ASSERT_NE(DruckDial, nullptr);
    EXPECT_EQ(test::LayoutPruefen(*DruckDial), std::vector<std::string>{});
    DruckDial->Schliessen();
}

}  // namespace
}  // namespace km
