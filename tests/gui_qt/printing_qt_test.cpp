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

    std::string Memo2Text() const {
        std::string t;
        for (std::int32_t i = 0; i < Fenster->Memo2().Zeilenzahl(); ++i) t += Fenster->Memo2().ZeilenText(i) + "\n";
        return t;
    }

    std::string Memo1Text() const {
        std::string t;
        for (std::int32_t i = 0; i < Fenster->Memo1().Zeilenzahl(); ++i) t += Fenster->Memo1().ZeilenText(i) + "\n";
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
    DruckDial->Edit8->TextVomBenutzer("Kopfzeile der Probe");
    DruckDial->Edit9->TextVomBenutzer("Fusszeile der Probe");
    DruckDial->Button2->BeiKlick();
    EXPECT_FALSE(DruckDial->Sichtbar());
    ASSERT_TRUE(Warten([&] { return fs::exists(Drucker.Ausgabedatei); }, 20)) << Memo1Text();
    EXPECT_NE(Memo1Text().find("Ausdrucken beendet"), std::string::npos) << Memo1Text();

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
    DruckDial->Button2->BeiKlick();
    // The editor's window goes before the main window takes code 5 from the queue.
    const std::string pfad = (Jahr / "KURZ.TXT").string();
    editor->Wirtsfenster->Schliessen();
    editor->Wirtsfenster->AufgeschobenesAusfuehren();
    EXPECT_EQ(EditorZuDateiSuchen(pfad), nullptr);
    EXPECT_EQ(DruckDial->Editor(), nullptr);
    ASSERT_TRUE(Warten([this] { return Memo1Text().find("Ausdrucken beendet") != std::string::npos; }, 10));
    EXPECT_NE(Memo1Text().find("Editorfenster ist nicht mehr ge"), std::string::npos) << Memo1Text();
    EXPECT_FALSE(fs::exists(Drucker.Ausgabedatei));
}

// The sample firm's reminder script, run from kamor, finds its form in the firm's form
// folder and prints it.
TEST_F(KamorDruck, MusterskriptDrucktSeinFormular) {
    Drucker.Ausgabedatei = (Wurzel / "erinnerung.pdf").string();
    Fenster->EinSkriptAusfuehren("Formulare/ZAHLUNGSERINNERUNG.SKT");
    ASSERT_TRUE(Warten([this] { return fs::exists(Drucker.Ausgabedatei); }, 20)) << Memo1Text() << Memo2Text();
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ((Memo1Text() + Memo2Text()).find("nicht gefunden"), std::string::npos) << Memo1Text() << Memo2Text();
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
    BearbeiteUserMessage(*Fenster, 106, 3);
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ((Memo1Text() + Memo2Text()).find("Fehler"), std::string::npos) << Memo2Text();
    ASSERT_TRUE(fs::exists(Drucker.Ausgabedatei)) << Memo1Text();
    // Printed, the caption names where it went again.
    EXPECT_EQ(form->Beschriftung(), "Zahlungserinnerung - drucken mit " + Drucker.Ausgabedatei);

    // A slot without a form says so.
    BearbeiteUserMessage(*Fenster, 106, 4);
    ASSERT_TRUE(Warten([this] { return Memo1Text().find("Ausdrucken beendet") != std::string::npos; }, 10));
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_NE((Memo1Text() + Memo2Text()).find("Formulardialog Fehler 1"), std::string::npos) << Memo2Text();

    const auto seiten = Seitenbilder(Wurzel / "formular.pdf", Wurzel / "formularbilder");
    ASSERT_EQ(seiten.size(), 1u);
    const tGraubild& b = seiten[0];
    // Worked out by hand: the PDF page is A4 at 600 dpi (4961 x 7016 dots) with Qt's
    // margins of 10 pt (83 dots), so the printable area starts at 83, 83 and is
    // P = 6851 dots high; s = 23622 / 3780 = 6.2492 (600 and 96 dpi in dots per metre).
    // The picture (1200 x 520 dots at 300 dpi: 384 x 166 screen pixels) at x = 10,
    // y = 240: its left edge 83 + round(20 s) = 208, its top 83 + P - round(166 s) -
    // round(240 s) = 83 + 6851 - 1037 - 1500 = 4397 (62.7 %); its dark band is the top
    // 110 of its 520 rows, down to 4616 (65.8 %).
    EXPECT_GT(b.Dunkel(0.05, 0.630, 0.50, 0.655), 500);
    // The recipient (Links 30, Unten 272): 83 + round(40 s) = 333 across (6.7 %), its
    // text's top at 83 + P - round(272 s) = 5234 down (74.6 %).
    EXPECT_GT(b.Dunkel(0.067, 0.746, 0.40, 0.762), 10);
    // "Mit freundlichen Grüßen" (Links 20, Unten 75): 270 across (5.4 %), 6465 down (92.1 %).
    EXPECT_GT(b.Dunkel(0.054, 0.921, 0.35, 0.935), 10);
    // Above the picture the page is blank; so are the places of the hidden note
    // (Links 240, Unten 50: 1645 across, 6622 down, 33 % and 94.4 %) and of the print
    // button (Links 300, Unten 10: 40.7 %, 97.9 %).
    EXPECT_EQ(b.Dunkel(0.0, 0.0, 1.0, 0.62), 0);
    EXPECT_EQ(b.Dunkel(0.33, 0.944, 0.60, 0.960), 0);
    EXPECT_GT(b.Dunkel(0.054, 0.944, 0.33, 0.960), 10);  // "HINZ und KUNZ GmbH" on that line
    EXPECT_EQ(b.Dunkel(0.40, 0.979, 0.60, 0.995), 0);
    delete form;
}

// The receipt is laid out near the top of its page: its stored bottom distances are
// high, so it prints at the sheet's top, not in the corner the reminder takes.
TEST_F(KamorDruck, QuittungAmKopfDerSeite) {
    fs::current_path(Firma);
    KMForm* form = Erzeugen<KMForm>(nullptr);
    form->Dokument.Art = 1;
    ASSERT_TRUE(form->DialogLaden("Quittung.DLG", true));
    form->Show();
    ASSERT_TRUE(form->BildGeladen);
    // The recipient is required: typed in as the user does.
    auto* empfaenger = dynamic_cast<tEdit*>(form->ElementControl(1));
    ASSERT_NE(empfaenger, nullptr);
    empfaenger->TextVomBenutzer("Hans Muster");
    Drucker.Ausgabedatei = (Wurzel / "quittung.pdf").string();
    ASSERT_TRUE(FormularDrucken(*form));
    const auto seiten = Seitenbilder(Wurzel / "quittung.pdf", Wurzel / "quittungsbilder");
    ASSERT_EQ(seiten.size(), 1u);
    const tGraubild& b = seiten[0];
    // Worked out by hand as for the reminder (printable area from 83, 83, P = 6851 dots
    // of 7016, s = 6.2492): the amount "0,00" (Links 40, Unten 1050, picture x = 1, h = 0)
    // starts 83 + round(41 s) = 339 across (6.8 %) with its text's top at
    // 83 + 6851 - round(1050 s) = 372 down (5.3 %).
    EXPECT_GT(b.Dunkel(0.065, 0.050, 0.20, 0.075), 10);
    // The recipient (Links 40, Unten 1010): its text's top at 83 + 6851 - round(1010 s)
    // = 622 down (8.9 %).
    EXPECT_GT(b.Dunkel(0.065, 0.087, 0.30, 0.110), 10);
    // The rest of the page stays blank: the light picture leaves nothing dark, and the
    // print button (Unten 900: 83 + 6851 - round(900 s) = 1310 down, 18.7 %) is not printed.
    EXPECT_EQ(b.Dunkel(0.0, 0.0, 1.0, 0.048), 0);
    EXPECT_EQ(b.Dunkel(0.0, 0.115, 1.0, 1.0), 0);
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
