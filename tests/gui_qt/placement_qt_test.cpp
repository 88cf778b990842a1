// Every window of kamor opens wholly on the screen, at scale 1 and 2, on a small and a
// large screen (these tests are registered once more per screen and scale, see
// tests/CMakeLists.txt), over the window that asked for it; a placement stored for
// another screen or scale is moved onto this one and kept in its file while the user
// does not move the window. Each window's captions fit their controls there too.
// Here: kamor with its main window, restored editors and the windows an editor asks for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/text/code_pages.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/print/print_dialog.h"
#include "bookeditor/record/booking_record_form.h"
#include "bookeditor/transfer/transfer_window.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/settings_record.h"
#include "forms/qt/qt_backend.h"
#include "gui/editors/editor_connection.h"
#include "gui/main_window.h"
#include "gui/positions/positions_viewer.h"
#include "gui/start.h"
#include "gui_qt/kamor_qt_fixture.h"
#include "gui_qt/placement_check.h"
#include "support/files.h"
#include "support/qt_wait.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using test::AufDemSchirmPruefen;
using test::BeschriftungenPruefen;
using test::Arbeitsbereich;
using test::Lesen;
using test::UeberPruefen;

// kamor with two editor windows left open by a session on a larger screen, and the
// windows an editor asks for.
class KamorPlatzierung : public KamorQtTest {
  protected:
    void SetUp() override {
        // Boxes (closing the settings book asks) are answered by their default button.
        ::setenv("KM_MELDUNGEN_STANDARDKNOPF", "1", 1);
        ASSERT_NO_FATAL_FAILURE(MusterfirmaAnlegen("km_platz"));
        Jahr = Firma / "25";
    }
    void TearDown() override {
        KamorQtTest::TearDown();
        ::unsetenv("KM_MELDUNGEN_STANDARDKNOPF");
    }
    fs::path Jahr;
};

TEST_F(KamorPlatzierung, EditorenUndIhreFensterLiegenAufDemSchirmUndBehaltenIhrenPlatz) {
    // Placed for a screen larger than this one: past its right and lower edges.
    const QRect a = Arbeitsbereich();
    const int links = a.width() - 300, oben = a.height() - 100, breite = 700, hoehe = 500;
    std::string ini = Lesen(Firma / "STANDARD.KMU");
    ini += "\r\n[restaurieren]\r\nrestaur.1.Dateiname=25/01.TXT\r\nrestaur.1.Editortyp=2\r\nrestaur.1.Zeile=1\r\n";
    ini += "\r\n[E.1]\r\nDateiname=01.TXT\r\nLeft=" + std::to_string(links) + "\r\nTop=" + std::to_string(oben) +
           "\r\nWidth=" + std::to_string(breite) + "\r\nHeight=" + std::to_string(hoehe) + "\r\n";
    test::DateiErsetzen(Firma / "STANDARD.KMU", ini);
    ASSERT_NO_FATAL_FAILURE(KamorStartenUndAbwarten());
    QApplication::processEvents();
    AufDemSchirmPruefen(*Fenster, "Hauptfenster");
    BeschriftungenPruefen(*Fenster, "Hauptfenster");
    ASSERT_EQ(Editorliste.Dateiliste.size(), 1u);
    auto* januar = dynamic_cast<tListeneintragEditor*>(EditorZuDateiSuchen(TextAusUtf8((Jahr / "01.TXT").string())));
    ASSERT_NE(januar, nullptr);
    ASSERT_NE(januar->K.Wirtsfenster, nullptr);
    AufDemSchirmPruefen(*januar->K.Wirtsfenster, "wiederhergestellter Editor");

    // The editor asks: the positions viewer (F5) and the print dialog open over it.
    tEditorForm& editorfenster = *januar->K.Wirtsfenster;
    // In the screen's right part, away from the main window at its left.
    editorfenster.GrenzenSetzen(a.right() - editorfenster.Breite(), a.top() + 40, editorfenster.Breite(),
                                editorfenster.Hoehe());
    editorfenster.AufDemSchirmHalten();
    editorfenster.NachVorneHolen();
    QWidget* editorwidget = QtWidgetVon(januar->K);
    ASSERT_NE(editorwidget, nullptr);
    editorwidget->activateWindow();
    editorwidget->setFocus();
    QApplication::processEvents();
    QTest::keyClick(editorwidget, Qt::Key_F5);
    ASSERT_TRUE(test::Abwarten([] { return Positionsansicht && Positionsansicht->Sichtbar(); }, 10));
    QApplication::processEvents();
    AufDemSchirmPruefen(*Positionsansicht, "Positionen");
    UeberPruefen(*Positionsansicht, editorfenster, "Positionen");
    BeschriftungenPruefen(*Positionsansicht, "Positionen");
    Positionsansicht->Schliessen();
    QApplication::processEvents();

    editorwidget->activateWindow();
    editorwidget->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(EditorVerbindungen.Druckdialog);
    EditorVerbindungen.Druckdialog(januar->K);
    ASSERT_TRUE(test::Abwarten([] { return DruckDial && DruckDial->Sichtbar(); }, 10));
    QApplication::processEvents();
    AufDemSchirmPruefen(*DruckDial, "Druckdialog");
    UeberPruefen(*DruckDial, editorfenster, "Druckdialog");
    BeschriftungenPruefen(*DruckDial, "Druckdialog");
    DruckDial->Schliessen();
    QApplication::processEvents();

    // The search dialog, the account chooser and the settings book, opened as their
    // keys and menu entries open them.
    Fenster->BuchungssatzSuchenDialog();
    Fenster->KontosuchenDialog();
    Fenster->EinstellungsbuchZeigen(0);
    QApplication::processEvents();
    // Every window of ours that shows now lies on the screen with captions that fit.
    for (tFormular* f : Bildschirmformulare())
        if (f->Sichtbar() && !f->Eltern()) {
            AufDemSchirmPruefen(*f, f->Beschriftung());
            BeschriftungenPruefen(*f, f->Beschriftung());
        }

    // Back on the larger screen next time: the editor's stored place is what it was.
    editorfenster.GrenzenSetzen(links, oben, breite, hoehe);
    editorfenster.AufDemSchirmHalten();
    Fenster->Schliessen();
    KamorBeenden(Fenster);
    Fenster = nullptr;
    const std::string gesichert = Lesen(Firma / "STANDARD.KMU");
    EXPECT_NE(gesichert.find("Left=" + std::to_string(links) + "\r\n"), std::string::npos) << gesichert;
    EXPECT_NE(gesichert.find("Top=" + std::to_string(oben) + "\r\n"), std::string::npos);
    EXPECT_NE(gesichert.find("Width=" + std::to_string(breite) + "\r\n"), std::string::npos);
    EXPECT_NE(gesichert.find("Height=" + std::to_string(hoehe) + "\r\n"), std::string::npos);
}

// The help window, asked for by F1 in the main window, and the bank-transfer form, opened
// modally from the booking-record dialog with its help asked for in it: each lies wholly
// on the screen with its frame.
TEST_F(KamorPlatzierung, HilfeUndUeberweisungLiegenAufDemSchirm) {
    ASSERT_NO_FATAL_FAILURE(KamorStartenUndAbwarten());
    const auto hilfefenster = [] () -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Hilfefenster" && w->isVisible()) return w;
        return nullptr;
    };
    QWidget* haupt = QtWidgetVon(*Fenster);
    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : haupt, Qt::Key_F1);
    ASSERT_TRUE(test::Abwarten([&] { return hilfefenster() != nullptr; }, 10));
    // The window system frames it once it shows.
    QTest::qWait(200);
    AufDemSchirmPruefen(*hilfefenster(), "Hilfe");
    hilfefenster()->close();

    tKalmorenEditor* editor = BuchungsdateiOeffnen("25/03.TXT");
    ASSERT_NE(editor, nullptr);
    tBuchungssatzFormular* buchung = BuchungssatzdialogPerDoppelklick(*editor, 3);
    ASSERT_NE(buchung, nullptr);
    AufDemSchirmPruefen(*buchung, "Buchungssatzdialog");
    bool geprueft = false;
    QTimer zeitgeber;
    zeitgeber.setInterval(50);
    int schritt = 0;
    QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
        tUeberweisungsformular* u = Ueberweisungsformular();
        QWidget* form = u ? QtWidgetVon(*u) : nullptr;
        if (!form || !form->isVisible() || QApplication::activeModalWidget() != form) return;
        if (schritt == 0) {
            ++schritt;
            AufDemSchirmPruefen(*u, "Überweisung");
            UeberPruefen(*u, *buchung, "Überweisung");
            BeschriftungenPruefen(*u, "Überweisung");
            // its help, asked for in the modal form
            QTest::mouseClick(QtWidgetVon(*u->HilfeKnopf), Qt::LeftButton);
            return;
        }
        QWidget* h = hilfefenster();
        if (!h) return;
        AufDemSchirmPruefen(*h, "Hilfe zur Überweisung");
        h->close();
        geprueft = true;
        zeitgeber.stop();
        QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_Escape);
    });
    zeitgeber.start();
    QTest::mouseClick(QtWidgetVon(*buchung->UeberweisungKnopf), Qt::LeftButton);
    ASSERT_TRUE(test::Abwarten([&] { return geprueft; }, 30)) << schritt;
    EXPECT_TRUE(test::Abwarten([] { return !Ueberweisungsformular() || !Ueberweisungsformular()->Sichtbar(); }, 10));
    QTest::keyClick(QtWidgetVon(*buchung), Qt::Key_Escape);
}

}  // namespace
}  // namespace km
