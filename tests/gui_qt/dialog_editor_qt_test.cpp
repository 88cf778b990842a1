// The dialog editor on the Qt backend: its window and panel pass the layout check, a
// dialog built on the surface is saved and read back to the same bytes, and the
// surface beside it shows the grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>

#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "gui/dlgeditor/dialog_editor.h"
#include "tests/support/firm_fixture.h"
#include "tests/support/layout_check.h"

namespace km {
namespace {

std::string Lesen(const std::filesystem::path& p) {
    std::ifstream ein(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

class DialogeditorQt : public test::FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        FensterschichtInitialisieren();
        EntwurfsoptionenInitialisieren();
        Dialogeditordienste = {};
        schicht = std::make_unique<tQtFensterschicht>();
    }
    void TearDown() override {
        for (tDialogeditor* e : Dialogeditoren()) delete e;
        QApplication::processEvents();
        schicht.reset();
        EntwurfsoptionenInitialisieren();
        FirmaTest::TearDown();
    }
    tDialogeditor* Neu(bool formular) {
        auto* e = Erzeugen<tDialogeditor>(nullptr);
        e->Formular = formular;
        e->Show();
        QApplication::processEvents();
        return e;
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

TEST_F(DialogeditorQt, FensterUndPanelBestehenDieLayoutpruefung) {
    for (const bool formular : {false, true}) {
        tDialogeditor* f = Neu(formular);
        ASSERT_NE(f->Flaeche, nullptr);
        EXPECT_TRUE(f->Flaeche->Sichtbar());
        EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{}) << formular;
        // With an element shown in the panel its texts still fit.
        const auto i = f->Flaeche->NeuesElementAnlegen(kmpTyp::kmpRadioSonst, 10, 10, 185, 105);
        f->Flaeche->ElementMarkieren(i);
        f->Flaeche->AktuellesElementSetzen(i);
        f->Flaeche->AktuellesElementSetzen(i);
        f->ResMessageText();
        QApplication::processEvents();
        EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{}) << formular;
        delete f;
        QApplication::processEvents();
    }
}

TEST_F(DialogeditorQt, SpeichernUndWiederOeffnenGebenDieselbenBytes) {
    tDialogeditor* f = Neu(false);
    TFormEditor& s = *f->Flaeche;
    const auto a = s.NeuesElementAnlegen(kmpTyp::kmpEingabefeld, 20, 200, 80, 23);
    const auto b = s.NeuesElementAnlegen(kmpTyp::kmpFixerText, 20, 150, 120, 17);
    const auto c = s.NeuesElementAnlegen(kmpTyp::kmpButtonUeb, 20, 20, 70, 25);
    s.Dokument.Elemente[b].Eig.Definition = "Betrag <" + s.Dokument.Elemente[a].Eig.Name + ">";
    s.Dokument.Elemente[c].Farbe = clYellow;
    f->TitelFeld->TextVomBenutzer("Barverkauf");
    QApplication::processEvents();
    const auto verzeichnis = std::filesystem::current_path();
    f->DateinameSetzen((verzeichnis / "Bar.DLG").string());
    f->Speichern();
    EXPECT_FALSE(f->DialogVeraendert());

    tDialogeditor* g = Neu(false);
    g->DateinameSetzen((verzeichnis / "Bar.DLG").string());
    g->DateinameLaden();
    QApplication::processEvents();
    EXPECT_EQ(g->Flaeche->Dokument.Titel, "Barverkauf");
    EXPECT_EQ(g->TitelFeld->Beschriftung(), "Barverkauf");
    ASSERT_EQ(g->Flaeche->Dokument.Elemente.size(), 3u);
    g->DateinameSetzen((verzeichnis / "Bar2.DLG").string());
    g->Speichern();
    EXPECT_EQ(Lesen(verzeichnis / "Bar.DLG"), Lesen(verzeichnis / "Bar2.DLG"));
}

// The sample's booking dialog and forms (CRLF line ends, a title with a trailing blank;
// written by hand: a comment line of their own, obligation fields left empty) opened in
// the editor and saved without a change keep every byte: the window is not made wider
// by the fitting to the font, the line ends stay CRLF, the blank and the comment stay.
TEST_F(DialogeditorQt, UnveraendertGespeichertBleibtJedesByte) {
    const auto verzeichnis = std::filesystem::current_path();
    const std::filesystem::path muster = std::filesystem::path(KM_BEISPIELE) / "hinz-kunz";
    struct Fall {
        bool formular;
        std::string datei;
    };
    for (const Fall& fall : {Fall{false, "Buchungsdialoge/Barverkauf.DLG"}, Fall{true, "Formulare/Quittung.DLG"},
                             Fall{true, "Formulare/Zahlungserinnerung.DLG"}, Fall{true, "Formulare/Kassenbericht.DLG"}}) {
        SCOPED_TRACE(fall.datei);
        std::filesystem::create_directories(verzeichnis / std::filesystem::path(fall.datei).parent_path());
        std::string inhalt = Lesen(muster / fall.datei);
        ASSERT_NE(inhalt.find("\r\n"), std::string::npos);
        const auto titelende = inhalt.find("\r\n", inhalt.find("DIALOG;DIALOG;"));
        inhalt.insert(titelende, " ");
        {
            std::ofstream aus(verzeichnis / fall.datei, std::ios::binary);
            aus << inhalt;
        }
        if (fall.formular)
            for (const char* bild : {"Quittung.png", "Zahlungserinnerung.png"})
                std::filesystem::copy_file(muster / "Formulare" / bild, verzeichnis / "Formulare" / bild,
                                           std::filesystem::copy_options::overwrite_existing);
        tDialogeditor* f = Neu(fall.formular);
        f->DateinameSetzen((verzeichnis / fall.datei).string());
        f->DateinameLaden();
        QApplication::processEvents();
        EXPECT_FALSE(f->DialogVeraendert());
        f->MenuSpeichern->Klick();
        QApplication::processEvents();
        EXPECT_EQ(Lesen(verzeichnis / fall.datei), inhalt);
        delete f;
        QApplication::processEvents();
    }
}

// The user minimises the dialog editor's window and restores it: the window system's
// report reaches the editor, which takes the surface with it both ways.
TEST_F(DialogeditorQt, MinimierenDurchDenBenutzerNimmtDieFlaecheMit) {
    tDialogeditor* f = Neu(false);
    ASSERT_NE(f->Flaeche, nullptr);
    QWidget* fenster = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QString::fromUtf8(f->Beschriftung())) fenster = w;
    ASSERT_NE(fenster, nullptr);
    fenster->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(f->Fensterzustand(), tFensterzustand::wsMinimized);
    EXPECT_EQ(f->Flaeche->Fensterzustand(), tFensterzustand::wsMinimized);
    fenster->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(f->Fensterzustand(), tFensterzustand::wsNormal);
    EXPECT_EQ(f->Flaeche->Fensterzustand(), tFensterzustand::wsNormal);
}

// The user switches the grid off, and later switches to testing: the dots that were
// on the surface go, on a booking dialog without a background picture as well.
TEST_F(DialogeditorQt, AusgeschaltetesGitterVerschwindetVonDerFlaeche) {
    tDialogeditor* f = Neu(false);
    TFormEditor& s = *f->Flaeche;
    QWidget* innen = QtInnenflaecheVon(s);
    ASSERT_NE(innen, nullptr);
    QApplication::processEvents();
    const auto punkte = s.Steuerung.Gitterpunkte({0, 0, s.ClientBreite(), s.ClientHoehe()});
    ASSERT_FALSE(punkte.empty());
    const tPunkt p = punkte[punkte.size() / 2];
    const auto pixel = [&] { return innen->grab().toImage().scaled(innen->size()).pixelColor(p.X, p.Y); };
    ASSERT_EQ(pixel(), QColor(Qt::black));

    f->MenuGitterSichtbar->Klick();
    QApplication::processEvents();
    EXPECT_FALSE(f->MenuGitterSichtbar->Markiert);
    EXPECT_NE(pixel(), QColor(Qt::black));

    f->MenuGitterSichtbar->Klick();
    QApplication::processEvents();
    ASSERT_EQ(pixel(), QColor(Qt::black));
    f->ModusAuswahl->AuswahlVomBenutzer(1);
    QApplication::processEvents();
    EXPECT_FALSE(f->Editiermodus);
    EXPECT_NE(pixel(), QColor(Qt::black));
}

}  // namespace
}  // namespace km
