// kamor's main window under Qt (offscreen): the menu bar built from the menu model
// (the input files of program 1, the outputs after a run), the compact mode and its
// return on an error line, and the layout check in both modes.
#include <gtest/gtest.h>

#include <QAction>
#include <QLayout>
#include <QApplication>
#include <QMenu>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "dialogs/settings_record.h"
#include "forms/keys.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "gui/main_window.h"
#include "gui/processing_thread.h"
#include "gui/start.h"
#include "gui_qt/kamor_qt_fixture.h"
#include "support/layout_check.h"
#include "support/own_config_dir.h"
#include "support/qt_wait.h"

namespace km {
namespace {

namespace fs = std::filesystem;

using test::Abwarten;

// The texts of a menu's actions ('&' kept), sub-menus by their title.
std::vector<std::string> Texte(const QMenu* m) {
    std::vector<std::string> r;
    if (!m) return r;
    for (const QAction* a : m->actions()) r.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return r;
}

class HauptmenueQt : public KamorQtTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MusterfirmaAnlegen("km_menue"));
        ASSERT_NO_FATAL_FAILURE(KamorStartenUndAbwarten());
    }

    bool JobEnde() { return JobEndeAbwarten(); }

    QMenu* Menue(const char* titel) {
        QMenuBar* leiste = QtWidgetVon(*Fenster)->findChild<QMenuBar*>();
        if (!leiste) return nullptr;
        for (QAction* a : leiste->actions())
            if (a->text() == titel) return a->menu();
        return nullptr;
    }
};

TEST_F(HauptmenueQt, EingabedateienUndAusgabenNachDemLauf) {
    const std::vector<std::string> eingabe = Texte(Menue("&Eingabe"));
    ASSERT_FALSE(eingabe.empty());
    EXPECT_EQ(eingabe.front(), "&Kontenplan");
    EXPECT_EQ(eingabe.back(), "25/BUCH.TXT");
    EXPECT_NE(std::find(eingabe.begin(), eingabe.end(), "KALMOREN be&enden"), eingabe.end());
    EXPECT_EQ(Texte(Menue("&Jahr")).front(), "&Neues Jahr anlegen");
    // A full run announces its outputs: they appear below the output menu's commands,
    // in a sub-menu of their directory, without the journal files.
    const std::int64_t vorher = Fenster->BeendeteJobs;
    Fenster->BeiTasteNieder(VK_F1 + 8, 0);
    ASSERT_TRUE(Abwarten([this, vorher] { return Fenster->BeendeteJobs > vorher; }));
    ASSERT_TRUE(JobEnde());
    QMenu* ausgabe = Menue("&Ausgabe");
    ASSERT_NE(ausgabe, nullptr);
    QMenu* verzeichnis = nullptr;
    for (QAction* a : ausgabe->actions())
        if (a->menu() && a->text() == "25/Ausgabe  >>>") verzeichnis = a->menu();
    ASSERT_NE(verzeichnis, nullptr) << testing::PrintToString(Texte(ausgabe));
    const std::vector<std::string> dateien = Texte(verzeichnis);

    EXPECT_NE(std::find(dateien.begin(), dateien.end(), "KONTEN.TXT"), dateien.end()) << testing::PrintToString(dateien);
    for (const QAction* a : ausgabe->actions()) {
        EXPECT_FALSE(a->text().toUpper().contains(".ANE")) << a->text().toStdString();
        if (!a->menu()) continue;
        for (const QAction* b : a->menu()->actions()) {
            EXPECT_FALSE(b->text().toUpper().contains(".ANE"));
        }
    }
}

// A digit key chooses the program wherever the main window's focus is, in the error list
// too, where Qt's search by typed letters had taken it.
TEST_F(HauptmenueQt, ZiffertasteInDerFehlerliste) {
    QWidget* fenster = QtWidgetVon(*Fenster);
    fenster->activateWindow();
    QListWidget* liste = nullptr;
    for (QListWidget* l : fenster->findChildren<QListWidget*>())
        if (l->isVisible()) liste = l;
    ASSERT_NE(liste, nullptr);
    liste->addItem(QStringLiteral("2 eine Zeile, die mit der Ziffer beginnt"));
    liste->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_FALSE(Fenster->ZweitesProgrammOption->Markiert());
    // The key reaches the list as a key press does and passes on to the window.
    QTest::keyClick(liste, Qt::Key_2);
    QApplication::processEvents();
    EXPECT_TRUE(Fenster->ZweitesProgrammOption->Markiert());
    EXPECT_EQ(Einstellungsstand.AktuellesProgramm, 2);
    EXPECT_EQ(liste->currentRow(), -1);
    // Choosing a program starts a job; a digit typed while it runs is refused with a
    // message box, so the next key waits for its end as a user sees it end.
    ASSERT_TRUE(JobEnde());
    QTest::keyClick(liste, Qt::Key_1);
    QApplication::processEvents();
    EXPECT_TRUE(Fenster->ErstesProgrammOption->Markiert());
    EXPECT_EQ(Einstellungsstand.AktuellesProgramm, 1);
    EXPECT_EQ(liste->currentRow(), -1);
    ASSERT_TRUE(JobEnde());
}

// Notes the caption each top-level window has when it is shown: what the window manager
// and the user get with the window's first appearance.
class tTitelBeimZeigen : public QObject {
  public:
    std::vector<std::string> Titel;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && !qobject_cast<QMenu*>(w))
                Titel.push_back(w->windowTitle().toStdString());
        return false;
    }
};

// The editor of an input file chosen in the "Eingabe" menu comes up with its caption, the
// status line with the file name and the cursor's position; it was empty until the
// editor's timer had ticked twice, half a second after the window was there.
TEST_F(HauptmenueQt, EditorfensterKommtMitSeinemTitel) {
    test::tEigeneKonfiguration konfiguration(Wurzel / "konfig");
    QMenu* eingabe = Menue("&Eingabe");
    ASSERT_NE(eingabe, nullptr);
    QAction* buch = nullptr;
    for (QAction* a : eingabe->actions())
        if (a->text() == "25/BUCH.TXT") buch = a;
    ASSERT_NE(buch, nullptr);
    tTitelBeimZeigen beobachter;
    qApp->installEventFilter(&beobachter);
    eingabe->popup(QtWidgetVon(*Fenster)->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(Abwarten([&] { return eingabe->isVisible() && !eingabe->actionGeometry(buch).isEmpty(); }, 10));
    QTest::mouseClick(eingabe, Qt::LeftButton, {}, eingabe->actionGeometry(buch).center());
    const bool gezeigt = Abwarten([&] { return !beobachter.Titel.empty(); }, 10);
    qApp->removeEventFilter(&beobachter);
    ASSERT_TRUE(gezeigt);
    const std::string titel = beobachter.Titel.front();
    const std::string erwartet = "25/BUCH.TXT (1,1)";
    EXPECT_TRUE(titel.size() >= erwartet.size() && titel.ends_with(erwartet)) << titel;
}

TEST_F(HauptmenueQt, KompaktmodusUndZurueckBeiFehlerzeile) {
    QWidget* w = QtWidgetVon(*Fenster);
    ASSERT_NE(w, nullptr);
    Fenster->GrenzenSetzen(40, 40, 760, 520);
    QCoreApplication::processEvents();
    EXPECT_EQ(test::LayoutPruefen(*Fenster), std::vector<std::string>{});
    Fenster->ImmerObenKaestchen->BeiKlick();

    ASSERT_TRUE(Fenster->ImmerObenKaestchen->Markiert());
    QCoreApplication::processEvents();
    EXPECT_TRUE(Fenster->Kompaktmodus());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Fenster->Hoehe(), Fenster->BedienGruppe->Hoehe());
    // The fixed border: the window cannot be made higher by the user.
    EXPECT_EQ(w->maximumHeight(), w->minimumHeight());
    test::tLayoutpruefung kompakt;
    kompakt.Groessen = {{Fenster->ClientBreite(), Fenster->ClientHoehe()}};
    EXPECT_EQ(test::LayoutPruefen(*Fenster, kompakt), std::vector<std::string>{});
    // An error line of a job (code 42) gives the window its former height back.
    Fenster->Frontend->ZeileZeigen("Fehler beim Lesen", true);
    ASSERT_TRUE(Abwarten([this] { return !Fenster->Kompaktmodus(); }, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(Fenster->Hoehe(), 520);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_GT(w->maximumHeight(), 5000);
    EXPECT_EQ(test::LayoutPruefen(*Fenster), std::vector<std::string>{});
}

}  // namespace
}  // namespace km
