// The bank-transfer form on the Qt backend: its window passes the layout check in both
// modes, and job 105's print, started from a job thread, draws on the GUI thread into a
// one-page PDF whose ink lies where the paper form's fields are.
#include <gtest/gtest.h>

#include <QApplication>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/initialisation.h"
#include "bookeditor/record/record_transfer.h"
#include "bookeditor/transfer/transfer_form.h"
#include "bookeditor/transfer/transfer_print.h"
#include "bookeditor/transfer/transfer_window.h"
#include "converter/script_check.h"
#include "dialogs/settings_record.h"
#include "editor/printing/print_settings.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/printer.h"
#include "forms/qt/qt_backend.h"
#include "support/gui_thread_check.h"
#include "support/pdf_words.h"
#include "forms/threads.h"
#include "gui/memo_frontend.h"
#include "gui/transfer/transfer_wiring.h"
#include "support/layout_check.h"
#include "support/recording_frontend.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class UeberweisungQt : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        DruckeinstellungenInitialisieren();
        DruckerInitialisieren();
        Vorher = fs::current_path();
        std::string muster = (fs::temp_directory_path() / "km_ueberweisung_XXXXXX").string();
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        Pfad = muster;
        fs::current_path(Pfad);
        Schicht = std::make_unique<tQtFensterschicht>();
        Ueberweisungsdialog = tUeberweisungsdialog{};
    }
    void TearDown() override {
        Schicht.reset();
        DruckerInitialisieren();
        Ueberweisung = {};
        fs::current_path(Vorher);
        std::error_code f;
        fs::remove_all(Pfad, f);
        SpracheSetzen(tLanguage::tLngDefault);
    }
    fs::path Vorher, Pfad;
    std::unique_ptr<tQtFensterschicht> Schicht;
};

TEST_F(UeberweisungQt, LayoutForOutgoingAndIncomingPayments) {
    UeberweisungGiro = true;
    UeberweisungRechnung = false;
    Ueberweisungsdialog.UeberweisungsdialogOnSetupShow();
    auto* f = Erzeugen<tUeberweisungsformular>(nullptr, Ueberweisungsdialog);
    f->Anzeigen();
    f->Show();
    QApplication::processEvents();
    EXPECT_TRUE(f->EmpfaengerGruppe->Sichtbar());
    EXPECT_FALSE(f->AufKontoGruppe->Sichtbar());
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
    Ueberweisungsdialog.ErsteAnzeige = true;
    UeberweisungGiro = false;
    UeberweisungRechnung = true;
    Ueberweisungsdialog.UeberweisungsdialogOnSetupShow();
    f->Anzeigen();
    QApplication::processEvents();
    EXPECT_TRUE(f->AufKontoGruppe->Sichtbar());
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
    // A typed IBAN shows in groups of four, and a long name turns blue and says why.
    // As the toolkit reports a user's typing.
    f->IbanFeld->TextVomBenutzer("de8937040044");
    f->KundennameFeld->TextVomBenutzer(std::string(28, 'k'));
    QApplication::processEvents();
    EXPECT_EQ(Ueberweisungsdialog.IbanFeld.Text, "DE89 3704 0044");
    EXPECT_EQ(f->IbanFeld->Beschriftung(), "DE89 3704 0044");
    EXPECT_EQ(f->KundennameFeld->Farbe(), UngueltigFarbe);
    EXPECT_EQ(f->HinweisAnzeige->Beschriftung().rfind("Name des Kunden: Auf dem Formular", 0), 0u);
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
    f->Hide();
    f->Freigeben();
    QApplication::processEvents();
}

std::string Inhalt(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct tGraubild {
    int Breite = 0, Hoehe = 0;
    std::string Punkte;
    bool Dunkel(int x, int y) const {
        return static_cast<unsigned char>(Punkte[static_cast<std::size_t>(y * Breite + x)]) < 128;
    }
    // Dark points in a rectangle given in centimetres from the page's top-left corner.
    int DunkleIn(double links, double oben, double rechts, double unten, double dpi) const {
        const auto px = [dpi](double cm) { return static_cast<int>(cm / 2.54 * dpi); };
        int n = 0;
        for (int y = std::max(0, px(oben)); y < std::min(Hoehe, px(unten)); ++y)
            for (int x = std::max(0, px(links)); x < std::min(Breite, px(rechts)); ++x)
                if (Dunkel(x, y)) ++n;
        return n;
    }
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

TEST_F(UeberweisungQt, Job105PrintsTheFormIntoAPdfFromTheGuiThread) {
    const std::string pdftoppm = test::ProgrammImPfad("pdftoppm");
    ASSERT_FALSE(pdftoppm.empty()) << "pdftoppm (poppler-utils) fehlt: scripts/setup.sh";
    const test::tGuiThreadPruefungEin pruefung;
    Drucker.Ausgabedatei = (Pfad / "ueberweisung.pdf").string();
    Ueberweisung.Betrag = "1.234,56";
    Ueberweisung.Zweck1 = "RECHNUNG 4711";
    Ueberweisung.EmpfaengerName = "PAPIER MEIER";
    Ueberweisung.EmpfaengerIban = "DE98630500000001234567";
    Ueberweisung.EmpfaengerBic = "COBADEFFXXX";
    Ueberweisung.ZahlerName = "HINZ UND KUNZ GMBH";
    Ueberweisung.ZahlerIban = "DE89370400440532013000";

    // The job thread's part, as the processing thread runs it.
    test::tBildschirmAufzeichnung frontend;
    std::atomic<bool> fertig{false};
    SynchronAufrufeZulassen();
    std::thread job([&] {
        UeberweisungsdruckAusfuehren([](const std::function<void()>& f) { return SynchronAufrufen(f); }, frontend);
        fertig = true;
    });
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fertig && std::chrono::steady_clock::now() < ende)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    job.join();
    ASSERT_TRUE(fertig);
    ASSERT_TRUE(fs::exists(Drucker.Ausgabedatei));

    constexpr double dpi = 50;
    ASSERT_EQ(test::ProgrammAusfuehren(pdftoppm, {"-r", "50", "-gray", Drucker.Ausgabedatei, (Pfad / "seite").string()}),
              0);
    std::vector<fs::path> bilder;
    for (const auto& e : fs::directory_iterator(Pfad))
        if (e.path().extension() == ".pgm") bilder.push_back(e.path());
    ASSERT_EQ(bilder.size(), 1u);
    tGraubild bild;
    ASSERT_TRUE(GraubildLesen(bilder[0], bild));
    // A4 at 50 dpi; the printable area sits within the page's margins.
    const double seiteB = bild.Breite * 2.54 / dpi, seiteH = bild.Hoehe * 2.54 / dpi;
    EXPECT_NEAR(seiteB, 21.0, 0.1);
    const double druckB = Drucker.Seitenbreite * 2.54 / Druckeraufloesung.DpiX;
    const double druckH = Drucker.Seitenhoehe * 2.54 / Druckeraufloesung.DpiY;
    const double rand = (seiteB - druckB) / 2, randOben = (seiteH - druckH) / 2;
    // Centimetres from the top of the page of a form line's base line.
    const auto zeile = [&](int n) { return randOben + druckH - UeberweisungZeileY(0, n); };

    // Nothing above the form's first line (44).
    EXPECT_EQ(bild.DunkleIn(0, 0, seiteB, zeile(44) - 0.6, dpi), 0) << randOben << " " << druckH;
    EXPECT_GT(bild.DunkleIn(rand + 14.8, zeile(44) - 0.4, rand + 18.0, zeile(44) + 0.1, dpi), 5);  // the date
    // The recipient's name in boxes from the left edge, on line 47.
    EXPECT_GT(bild.DunkleIn(rand, zeile(47) - 0.4, rand + 5.8, zeile(47) + 0.1, dpi), 20);
    // The amount is right-aligned in 24 boxes from column 15: its last digit starts at
    // 13.0 cm (box 53), and nothing lies right of it.
    EXPECT_GT(bild.DunkleIn(rand + 11.0, zeile(53) - 0.4, rand + 13.0, zeile(53) + 0.1, dpi), 10);
    EXPECT_EQ(bild.DunkleIn(rand + 13.4, zeile(53) - 0.4, rand + 14.6, zeile(53) + 0.1, dpi), 0);
    // The receipt from 14.8 cm: the name on line 47 and the amount on line 53.
    EXPECT_GT(bild.DunkleIn(rand + 14.8, zeile(47) - 0.4, rand + 18.0, zeile(47) + 0.1, dpi), 5);
    EXPECT_GT(bild.DunkleIn(rand + 14.8, zeile(53) - 0.4, rand + 18.0, zeile(53) + 0.1, dpi), 5);
    // Line 57 (the second purpose line) is empty on both parts.
    EXPECT_EQ(bild.DunkleIn(0, zeile(57) - 0.3, seiteB, zeile(57) + 0.05, dpi), 0);
    EXPECT_TRUE(frontend.Zeilen.empty());
}

// Every field the transfer fills is printed and none covers another: the payer's bank
// shares its line with the BIC (column 19), whose leading blanks once painted a white
// ground over the bank's name. Read back as text with positions, and as ink.
TEST_F(UeberweisungQt, EveryFieldIsVisibleAndNoneCoversAnother) {
    const std::string pdftoppm = test::ProgrammImPfad("pdftoppm");
    ASSERT_FALSE(pdftoppm.empty()) << "pdftoppm (poppler-utils) fehlt: scripts/setup.sh";
    Drucker.Ausgabedatei = (Pfad / "bank.pdf").string();
    Ueberweisung.Betrag = "99,50";
    Ueberweisung.Zweck1 = "RECHNUNG 4711";
    Ueberweisung.Zweck2 = "KUNDE 17";
    Ueberweisung.EmpfaengerName = "PAPIER MEIER";
    Ueberweisung.EmpfaengerIban = "DE98630500000001234567";
    Ueberweisung.EmpfaengerBic = "COBADEFFXXX";
    Ueberweisung.ZahlerName = "HINZ UND KUNZ GMBH";
    Ueberweisung.ZahlerBank = "Sparkasse Leipzig";
    Ueberweisung.ZahlerBic = "WELADE8LXXX";
    Ueberweisung.ZahlerIban = "DE89370400440532013000";
    ASSERT_TRUE(UeberweisungDrucken());
    ASSERT_TRUE(fs::exists(Drucker.Ausgabedatei));
    const test::tPdfText pdf = test::PdfTextLesen(Drucker.Ausgabedatei);
    ASSERT_TRUE(pdf.Gelesen);
    const test::tPdfStelle bank = pdf.Suchen("Sparkasse Leipzig");
    ASSERT_TRUE(bank.Gefunden);
    const test::tPdfStelle bic = pdf.Suchen("WELADE8LXXX");
    ASSERT_TRUE(bic.Gefunden);
    EXPECT_NEAR(bic.Y1, bank.Y1, 1.0);
    EXPECT_GT(bic.X1, bank.X2);
    // No two words overlap.
    for (std::size_t i = 0; i < pdf.Woerter.size(); ++i)
        for (std::size_t k = i + 1; k < pdf.Woerter.size(); ++k) {
            const test::tPdfWort& a = pdf.Woerter[i];
            const test::tPdfWort& b = pdf.Woerter[k];
            const bool ueber = a.X1 < b.X2 - 0.5 && b.X1 < a.X2 - 0.5 && a.Y1 < b.Y2 - 0.5 && b.Y1 < a.Y2 - 0.5;
            EXPECT_FALSE(ueber) << a.Text << " / " << b.Text;
        }
    // The bank's name has its ink: nothing filled was drawn over it.
    constexpr double dpi = 100;
    ASSERT_EQ(test::ProgrammAusfuehren(pdftoppm, {"-r", "100", "-gray", Drucker.Ausgabedatei, (Pfad / "bank").string()}),
              0);
    fs::path bildname;
    for (const auto& e : fs::directory_iterator(Pfad))
        if (e.path().extension() == ".pgm") bildname = e.path();
    tGraubild bild;
    ASSERT_TRUE(GraubildLesen(bildname, bild));
    const auto cm = [](double punkte) { return punkte * 2.54 / 72.0; };
    EXPECT_GT(bild.DunkleIn(cm(bank.X1), cm(bank.Y1), cm(bank.X2), cm(bank.Y2), dpi), 100);
    // Every field of the record is on the page.
    for (const char* text : {"WELADE8LXXX", "Sparkasse Leipzig", "RECHNUNG 4711", "KUNDE 17", "PAPIER MEIER"})
        EXPECT_TRUE(pdf.Suchen(text).Gefunden) << text;
}

}  // namespace
}  // namespace km
