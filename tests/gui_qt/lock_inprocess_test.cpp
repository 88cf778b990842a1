// kamor in-process on a renamed copy of the sample firm: after a full run the lock window
// lists the booking files the run read, the included monthly files by their names below
// the year directory, each line with a box the user can tick; ticking one with the space
// bar and answering "Ja" makes that file read-only on disk. A locked file opens read-only
// in the editor, and a later F9, which saves changed editors, leaves it as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/text/code_pages.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/gui_services.h"
#include "gui/editors/editor_connection.h"
#include "forms/keys.h"
#include "forms/qt/qt_backend.h"
#include "gui/lock/lock_window.h"
#include "gui/main_window.h"
#include "gui/processing_thread.h"
#include "gui/start.h"

namespace km {
namespace {

namespace fs = std::filesystem;

std::string Inhalt(const fs::path& p) {
    std::ifstream d(p, std::ios::binary);
    std::stringstream s;
    s << d.rdbuf();
    return s.str();
}

bool Bis(const std::function<bool()>& bedingung, int sekunden = 120) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(sekunden);
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() > ende) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool Schreibgeschuetzt(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

class SperreNachLauf : public ::testing::Test {
  protected:
    fs::path Wurzel, Firma, Vorher;
    tQtFensterschicht* Schicht = nullptr;
    tForm1* Fenster = nullptr;

    void SetUp() override {
        Vorher = fs::current_path();
        std::string muster = (fs::temp_directory_path() / "km_sperrlauf_XXXXXX").string();
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        Wurzel = muster;
        Firma = Wurzel / "muster";
        fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz", Firma, fs::copy_options::recursive);
        std::string kmu = Inhalt(Firma / "STANDARD.KMU");
        const auto p = kmu.find("Firma=HINZ und KUNZ GmbH");
        ASSERT_NE(p, std::string::npos);
        kmu.replace(p, 24, "Firma=Muster und Partner");
        std::ofstream(Firma / "STANDARD.KMU", std::ios::binary | std::ios::trunc) << kmu;
        Schicht = new tQtFensterschicht();
        SofortBeenden = [](int) {};
    }

    void TearDown() override {
        if (Fenster) {
            Fenster->Schliessen();
            KamorBeenden(Fenster);
        }
        Fenster = nullptr;
        delete Schicht;
        LaufFunktionenZuruecksetzen();
        SofortBeenden = nullptr;
        fs::current_path(Vorher);
        std::error_code f;
        for (const auto& e : fs::recursive_directory_iterator(Wurzel, f))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, f);
        fs::remove_all(Wurzel, f);
    }

    void Starten() {
        fs::current_path(Firma);
        tKamorStart s;
        s.Programmpfad = std::string(KM_KAMOR_VERZEICHNIS) + "/kamor";
        Fenster = KamorStarten(s);
        ASSERT_NE(Fenster, nullptr);
        ASSERT_TRUE(Bis([this] { return !Fenster->JobLaeuft() && !Fenster->Thread; }));
    }
};

TEST_F(SperreNachLauf, EingeschlosseneMonatsdateiWirdMitDerLeertasteGesperrt) {
    Starten();
    Fenster->BeiTasteNieder(VK_F1 + 8, 0);
    ASSERT_TRUE(Bis([this] { return Fenster->JobLaeuft(); }, 10));
    ASSERT_TRUE(Bis([this] { return !Fenster->JobLaeuft() && !Fenster->Thread; }));
    ASSERT_EQ(Fenster->Lampe->Farbe, static_cast<tFarbe>(0x008000));

    std::vector<std::string> zeilen;
    bool alleMitKaestchen = true, markiert = false;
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
            auto* liste = modal->findChild<QListWidget*>();
            if (!liste) return;
            int zeile = -1;
            for (int i = 0; i < liste->count(); ++i) {
                const QString text = liste->item(i)->text();
                zeilen.push_back(text.toStdString());
                // Without a check state the view draws no box and ignores clicks and keys.
                if (!liste->item(i)->data(Qt::CheckStateRole).isValid()) alleMitKaestchen = false;
                if (text.endsWith("01.TXT")) zeile = i;
            }
            if (zeile < 0) {
                schritt = 9;
                Form8->Button1->BeiKlick();
                return;
            }
            liste->setCurrentRow(zeile);
            liste->setFocus();
            // The question the key opens runs its own loop: the key goes from the event loop.
            QTimer::singleShot(0, liste, [liste] { QTest::keyClick(liste, Qt::Key_Space); });
            QTimer::singleShot(3000, modal, [&schritt] {
                if (schritt == 1) {
                    schritt = 9;  // the key did nothing
                    Form8->Button1->BeiKlick();
                }
            });
        } else if (schritt == 1 && modal != sperrfenster) {
            schritt = 2;
            for (auto* knopf : modal->findChildren<QAbstractButton*>())
                if (knopf->text().contains("Ja")) knopf->click();
        } else if (schritt == 2 && modal == sperrfenster) {
            schritt = 3;
            auto* liste = modal->findChild<QListWidget*>();
            for (int i = 0; liste && i < liste->count(); ++i)
                if (liste->item(i)->text().endsWith("01.TXT")) markiert = liste->item(i)->checkState() == Qt::Checked;
            Form8->Button1->BeiKlick();
        }
    });
    zeitgeber.start();
    SperrdialogAufrufen();
    zeitgeber.stop();

    std::vector<std::string> erwartet{"BUCH.TXT"};
    for (const char* monat : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"})
        erwartet.push_back(std::string("   ") + monat + ".TXT");
    erwartet.push_back("   BANKIMPORT.TXT");
    EXPECT_EQ(zeilen, erwartet);
    EXPECT_TRUE(alleMitKaestchen);
    EXPECT_EQ(schritt, 3);
    EXPECT_TRUE(markiert);
    EXPECT_TRUE(Schreibgeschuetzt(Firma / "25" / "01.TXT"));
    EXPECT_FALSE(Schreibgeschuetzt(Firma / "25" / "02.TXT"));
}

// The lock is the read-only attribute; it holds also for a user whom the system would
// let write anyway (root), since the editor's save replaces the file by renaming.
TEST_F(SperreNachLauf, GesperrteDateiBleibtImEditorUndBeimLaufUnveraendert) {
    // Message boxes (the editor's first font file, the read-only notice) take their default.
    QTimer antworten;
    antworten.setInterval(50);
    QObject::connect(&antworten, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    antworten.start();
    Starten();
    const std::string vorher = Inhalt(Firma / "25" / "01.TXT");
    ASSERT_TRUE(SchreibschutzSetzen("25/01.TXT", true));
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/01.TXT", 0, 2, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    EXPECT_TRUE(k.NurLesenLesen());
    k.ZeileEinfuegen(5, "BA01-9 03.01.25 Nachtrag 4920:1200 10,00");
    Fenster->BeiTasteNieder(VK_F1 + 8, 0);
    ASSERT_TRUE(Bis([this] { return Fenster->JobLaeuft(); }, 10));
    ASSERT_TRUE(Bis([this] { return !Fenster->JobLaeuft() && !Fenster->Thread; }));
    EXPECT_EQ(Inhalt(Firma / "25" / "01.TXT"), vorher);
    EXPECT_TRUE(Schreibgeschuetzt(Firma / "25" / "01.TXT"));
}

}  // namespace
}  // namespace km
