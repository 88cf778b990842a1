// The if-conditions window, the window list and the booking-file lock window on the Qt
// backend (offscreen): their layout by Qt's metrics, a click in the window list that
// brings that window to the front, and locking a file in the lock window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <chrono>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/files/input_files.h"
#include "base/initialisation.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "gui/lock/lock_window.h"
#include "gui/main_window.h"
#include "gui/processing_thread.h"
#include "gui/start.h"
#include "forms/keys.h"
#include "gui/programs/if_window.h"
#include "support/files.h"
#include "support/layout_check.h"
#include "support/qt_wait.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class ProgrammfensterQt : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        EinstellungenInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        schicht = std::make_unique<tQtFensterschicht>();
    }
    void TearDown() override {
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
    }
    static QWidget* Fenster(const QString& titel) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == titel) return w;
        return nullptr;
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

// Handles events until the condition holds; false after two seconds.
bool Warten(const std::function<bool()>& bedingung, int sekunden = 2) { return test::Abwarten(bedingung, sekunden); }

void Klicken(QWidget* w, QPoint p) {
    const QPointF lokal(p), global(w->mapToGlobal(p));
    QMouseEvent drueck(QEvent::MouseButtonPress, lokal, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drueck);
    QMouseEvent los(QEvent::MouseButtonRelease, lokal, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &los);
}

// The visible list of the window (tBedingungsfenster holds two, one of them hidden).
QListWidget* SichtbareListe(QWidget* fenster) {
    for (QListWidget* l : fenster->findChildren<QListWidget*>())
        if (l->isVisible()) return l;
    return nullptr;
}

TEST_F(ProgrammfensterQt, LayoutBeiderFormenVomBedingungsfenster) {
    for (bool fensterliste : {false, true}) {
        std::unique_ptr<tBedingungsfenster> f(Erzeugen<tBedingungsfenster>(nullptr, fensterliste));
        f->BedingungenListe->EintragHinzufuegen("QUARTAL", true);
        f->Show();
        EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{}) << fensterliste;
        f->Hide();
    }
}

TEST_F(ProgrammfensterQt, KlickInDerFensterlisteHoltDasFensterNachVorne) {
    std::unique_ptr<tFormular> a(Erzeugen<tFormular>(nullptr));
    a->GrenzenSetzen(10, 10, 200, 100);
    a->BeschriftungSetzen("Editor A");
    a->Show();
    std::unique_ptr<tFormular> b(Erzeugen<tFormular>(nullptr));
    b->GrenzenSetzen(300, 10, 200, 100);
    b->BeschriftungSetzen("Editor B");
    b->Show();
    std::unique_ptr<tBedingungsfenster> liste(Erzeugen<tBedingungsfenster>(nullptr, true));
    liste->Show();
    QWidget* fenster = Fenster("Fensterliste");
    ASSERT_NE(fenster, nullptr);
    QListWidget* box = SichtbareListe(fenster);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    // Opened, the list keeps the focus in its window: the focus in its list is no click
    // on the first line, which brought the first window listed in front of it.
    ASSERT_TRUE(Warten([&] { return QApplication::focusWidget() == box; }));
    Warten([] { return false; }, 1);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(QGuiApplication::focusWindow(), fenster->windowHandle());
    EXPECT_EQ(liste->FensterListe->ItemIndex, -1);
    QListWidgetItem* zeile = box->findItems("Editor B", Qt::MatchExactly).value(0);
    ASSERT_NE(zeile, nullptr);
    Klicken(box->viewport(), box->visualItemRect(zeile).center());
    QWidget* ziel = Fenster("Editor B");
    ASSERT_NE(ziel, nullptr);
    EXPECT_TRUE(Warten([&] { return QGuiApplication::focusWindow() == ziel->windowHandle(); }));
}

TEST_F(ProgrammfensterQt, SperrfensterSperrtNachJaUndPasst) {
    const fs::path vorher = fs::current_path();
    std::string muster = (fs::temp_directory_path() / "km_sperre_XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    const fs::path wurzel = muster;
    fs::create_directories(wurzel / "25");
    std::ofstream(wurzel / "25" / "BUCH01.TXT") << "x\n";
    std::ofstream(wurzel / "25" / "BUCH02.TXT") << "x\n";
    fs::current_path(wurzel);
    dngemeinsam.NeueNotebookdaten.AktJahr = "25";
    Eingabe.GeleseneBuchungsdateien = {{1, "BUCH01.TXT"}, {2, "BUCH02.TXT"}};

    std::vector<std::string> befunde;
    bool gesperrt = false;
    // The modal window is driven from a timer: a line is checked, the question answered
    // "Ja", then the window is checked and closed.
    int schritt = 0;
    QWidget* sperrfenster = nullptr;
    QTimer zeitgeber;
    zeitgeber.setInterval(50);
    QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (schritt == 0 && modal->windowTitle() == "Gesperrte Buchungsdateien 2025") {
            schritt = 1;
            sperrfenster = modal;
            befunde = test::LayoutPruefen(*Sperrfenster);
            QListWidget* box = SichtbareListe(modal);
            if (!box) return;
            // The user's click on the line's box (the model's change, as the view makes
            // it), from the event loop: the question it opens runs its own loop.
            QTimer::singleShot(0, box, [box] { box->item(1)->setCheckState(Qt::Checked); });
        } else if (schritt == 1 && modal != sperrfenster) {
            schritt = 2;
            for (QWidget* k : modal->findChildren<QWidget*>())
                if (auto* knopf = qobject_cast<QAbstractButton*>(k); knopf && knopf->text().contains("Ja")) knopf->click();
        } else if (schritt == 2 && modal == sperrfenster) {
            schritt = 3;
            gesperrt = Sperrfenster->BuchungsdateienListe->Markiert(1);
            Sperrfenster->OkKnopf->BeiKlick();
        }
    });
    zeitgeber.start();
    SperrdialogAufrufen();
    zeitgeber.stop();
    EXPECT_EQ(schritt, 3);
    EXPECT_EQ(befunde, std::vector<std::string>{});
    EXPECT_TRUE(gesperrt);
    EXPECT_TRUE(SchreibschutzPruefen("25/BUCH02.TXT"));
    EXPECT_FALSE(SchreibschutzPruefen("25/BUCH01.TXT"));
    delete Sperrfenster;
    fs::current_path(vorher);
    std::error_code f;
    fs::permissions(wurzel / "25" / "BUCH02.TXT", fs::perms::owner_write, fs::perm_options::add, f);
    fs::remove_all(wurzel, f);
}


// kamor in-process on a renamed copy of the sample firm: program 3 runs a script that
// tests an if-condition word of the program, and F9 writes what the word selects.
TEST(ProgrammeImLauf, F9MitDemBedingungswortDesProgramms) {
    const fs::path vorher = fs::current_path();
    std::string muster = (fs::temp_directory_path() / "km_prog3_XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    const fs::path wurzel = muster, firma = wurzel / "muster";
    ASSERT_NO_FATAL_FAILURE(test::UmbenannteMusterfirmaKopieren(firma));
    std::ofstream(firma / "25" / "BED.SKT", std::ios::binary)
        << "***DATEI BED.TXT\r\n***IF QUARTAL\r\nmit Quartal\r\n***ELSE\r\nohne Quartal\r\n***END\r\n";

    auto* schicht = new tQtFensterschicht();
    SofortBeenden = [](int) {};
    fs::current_path(firma);
    tKamorStart start;
    start.Programmpfad = std::string(KM_KAMOR_VERZEICHNIS) + "/kamor";
    tKamorHauptfenster* fenster = KamorStarten(start);
    ASSERT_NE(fenster, nullptr);
    // A real run of the sample firm: on a loaded machine under the sanitizers it takes
    // far longer than a window takes to react.
    const auto jobEnde = [&] { return Warten([&] { return !fenster->JobLaeuft() && !fenster->Thread; }, 120); };
    ASSERT_TRUE(jobEnde());

    tProgrammdaten& drei = Notebookdaten2.Programm[3];
    drei.Schemadatei = {"BED.SKT"};
    drei.Buchungsdatei = {"BUCH.TXT"};
    drei.AusgabePfadPrg = Notebookdaten2.Programm[1].AusgabePfadPrg;
    drei.Ifbedingungen = "QUARTAL";
    // A job asked for has run once one more has ended: a short one may start and end
    // between two looks at the window.
    const auto gelaufen = [&](std::int64_t beendet) {
        return Warten([&] { return fenster->BeendeteJobs > beendet; }, 120) && jobEnde();
    };
    const std::int64_t beendet = fenster->BeendeteJobs;
    fenster->ProgrammAktualisieren(1, 3, true);
    ASSERT_TRUE(gelaufen(beendet));
    const auto ergebnis = [&] {
        for (const auto& e : fs::recursive_directory_iterator(firma))
            if (e.path().filename() == "BED.TXT") {
                std::ifstream d(e.path(), std::ios::binary);
                std::string z;
                std::getline(d, z);
                if (!z.empty() && z.back() == '\r') z.pop_back();
                fs::remove(e.path());
                return z;
            }
        return std::string("keine Ausgabe");
    };
    const auto f9 = [&] {
        const std::int64_t beendet = fenster->BeendeteJobs;
        fenster->BeiTasteNieder(VK_F1 + 8, 0);
        return gelaufen(beendet);
    };
    ASSERT_TRUE(f9());
    EXPECT_EQ(ergebnis(), "mit Quartal");
    // The word taken out of the field: the next run selects the other branch.
    fenster->WennFeld->TextVomBenutzer("");
    ASSERT_TRUE(f9());
    EXPECT_EQ(ergebnis(), "ohne Quartal");

    fenster->Schliessen();
    KamorBeenden(fenster);
    delete schicht;
    LaufFunktionenZuruecksetzen();
    SofortBeenden = nullptr;
    fs::current_path(vorher);
    std::error_code f;
    fs::remove_all(wurzel, f);
}

}  // namespace
}  // namespace km
