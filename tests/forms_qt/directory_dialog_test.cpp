// The layer's file dialog in its directory mode on the Qt side: the desktop dialog
// offers directories only and gives back the chosen one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTreeView>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "base/initialisation.h"
#include "forms/dialogs.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"

namespace km {
namespace {

namespace fs = std::filesystem;

TEST(Verzeichnisdialog, BietetNurVerzeichnisseUndGibtDasGewaehlteZurueck) {
    BasiseinheitenInitialisieren();
    FensterschichtInitialisieren();
    tQtFensterschicht schicht;
    std::string muster = (fs::temp_directory_path() / "km_verzdlg_XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    const fs::path wurzel = muster;
    fs::create_directories(wurzel / "nutzer");
    std::ofstream(wurzel / "datei.txt") << "x";

    tVerzeichnisdialog dialog(nullptr);
    dialog.Title = "Neues leeres Verzeichnis";
    dialog.InitialDir = wurzel.string();
    bool nurVerzeichnisse = false;
    QString titel;
    QTimer zeitgeber;
    zeitgeber.setInterval(10);
    QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        zeitgeber.stop();
        nurVerzeichnisse = d->fileMode() == QFileDialog::Directory && d->testOption(QFileDialog::ShowDirsOnly);
        titel = d->windowTitle();
        d->selectFile(QString::fromStdString((wurzel / "nutzer").string()));
        static_cast<QDialog*>(d)->accept();
    });
    zeitgeber.start();
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(nurVerzeichnisse);
    EXPECT_EQ(titel.toStdString(), "Neues leeres Verzeichnis");
    EXPECT_EQ(fs::path(dialog.FileName), wurzel / "nutzer");
    std::error_code f;
    fs::remove_all(wurzel, f);
}

// The user types the name of a directory that is not there yet: the chooser asks, makes
// it on "Ja" and gives it back; on "Nein" nothing is made and the chooser stays open.
// Qt's own dialog answered only "Das Verzeichnis konnte nicht gefunden werden".
TEST(Verzeichnisdialog, GetipptesNeuesVerzeichnisWirdNachFrageAngelegt) {
    BasiseinheitenInitialisieren();
    FensterschichtInitialisieren();
    tQtFensterschicht schicht;
    std::string muster = (fs::temp_directory_path() / "km_verzdlg_XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    const fs::path wurzel = muster;

    struct Fall {
        Qt::Key antwort;  // on the question: Return takes "Ja", Escape "Nein"
        bool angenommen;
    };
    for (const Fall fall : {Fall{Qt::Key_Escape, false}, Fall{Qt::Key_Return, true}}) {
        SCOPED_TRACE(fall.angenommen);
        tVerzeichnisdialog dialog(nullptr);
        dialog.Title = "Neues leeres Verzeichnis";
        dialog.InitialDir = wurzel.string();
        QString frage;
        int schritt = 0;
        QTimer zeitgeber;
        zeitgeber.setInterval(10);
        QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
            QWidget* oben = QApplication::activeModalWidget();
            if (schritt == 0) {
                auto* d = qobject_cast<QFileDialog*>(oben);
                auto* feld = d ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
                if (!feld) return;
                schritt = 1;
                feld->setFocus();
                QTest::keyClicks(feld, QStringLiteral("daten/neu"));
                // Pressed after this tick: the question it brings waits in a loop of its
                // own, in which the timer must come again.
                QTimer::singleShot(0, feld, [feld] { QTest::keyClick(feld, Qt::Key_Return); });
            } else if (schritt == 1) {
                auto* box = qobject_cast<QMessageBox*>(oben);
                if (!box) return;
                schritt = 2;
                frage = box->text();
                QTest::keyClick(box, fall.antwort);
            } else if (schritt == 2 && qobject_cast<QFileDialog*>(oben)) {
                // After "Nein" the chooser is still there: the user gives up.
                zeitgeber.stop();
                QTest::keyClick(oben, Qt::Key_Escape);
            }
        });
        zeitgeber.start();
        EXPECT_EQ(dialog.Execute(), fall.angenommen);
        zeitgeber.stop();
        EXPECT_EQ(frage.toStdString(),
                  "Das Verzeichnis " + (wurzel / "daten" / "neu").string() + " gibt es noch nicht. Soll es angelegt werden?");
        EXPECT_EQ(fs::is_directory(wurzel / "daten" / "neu"), fall.angenommen);
        if (fall.angenommen) {
            EXPECT_EQ(fs::path(dialog.FileName), wurzel / "daten" / "neu");
        }
    }
    std::error_code f;
    fs::remove_all(wurzel, f);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// The file dialog speaks German in every column whatever the machine's locale: its
// registered run sets LANG=C and LC_ALL=C, under which Qt's file list wrote "457 bytes"
// and "17 Dec 2026" beside German headings and types.
TEST(Dateidialog, ZeigtGroessenUndDatenDeutschAuchUnterLangC) {
    BasiseinheitenInitialisieren();
    FensterschichtInitialisieren();
    tQtFensterschicht schicht;
    schicht.SpracheAnwenden(tLanguage::tLngGerman);
    std::string muster = (fs::temp_directory_path() / "km_dateidlg_XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    const fs::path wurzel = muster;
    std::ofstream(wurzel / "BUCH.TXT") << std::string(457, 'x');
    // A known time: 4 March 2025, 09:05.
    const QDateTime zeit(QDate(2025, 3, 4), QTime(9, 5));
    {
        QFile datei(QString::fromStdString((wurzel / "BUCH.TXT").string()));
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        ASSERT_TRUE(datei.setFileTime(zeit, QFileDevice::FileModificationTime));
    }

    tSibOpenDialog dialog(nullptr);
    dialog.InitialDir = wurzel.string();
    QString groesse, datum;
    QTimer zeitgeber;
    zeitgeber.setInterval(20);
    int versuche = 0;
    QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        // The list is read in the background: the line of the file comes when it comes.
        auto* liste = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (liste && liste->model()) {
            const QAbstractItemModel* m = liste->model();
            for (int z = 0; z < m->rowCount(liste->rootIndex()); ++z)
                if (m->index(z, 0, liste->rootIndex()).data().toString() == QStringLiteral("BUCH.TXT")) {
                    groesse = m->index(z, 1, liste->rootIndex()).data().toString();
                    datum = m->index(z, 3, liste->rootIndex()).data().toString();
                }
        }
        if (groesse.isEmpty() && ++versuche < 500) return;
        zeitgeber.stop();
        d->reject();
    });
    zeitgeber.start();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(groesse.toStdString(), "457 Bytes");
    EXPECT_EQ(datum.toStdString(), "04.03.25 09:05");
    std::error_code f;
    fs::remove_all(wurzel, f);
}

}  // namespace
}  // namespace km
