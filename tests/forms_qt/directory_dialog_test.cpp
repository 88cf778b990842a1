// The layer's file dialog in its directory mode on the Qt side: the desktop dialog
// offers directories only and gives back the chosen one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QFileDialog>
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

}  // namespace
}  // namespace km
