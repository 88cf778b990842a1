// kamor: the graphical program. Creates the application, keeps the C number format for
// the core's conversions, installs the Qt backend and hands over to the start routine.
// Exit status: 0 for a normal end (also the user's "end at once" during a run), 1 when
// the start failed. For unattended runs and tests, KM_MELDUNGEN_STANDARDKNOPF=1 answers
// every message box with its default button and writes its text to the error output
// ("nein": with "Nein" where a box offers it).
#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/logic/huge_pages.h"
#include "forms/qt/qt_backend.h"
#include "gui/main_window.h"
#include "gui/start.h"

int main(int argc, char** argv) {
    km::SpeicherverwaltungEinrichten();
    QApplication anwendung(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    km::tQtFensterschicht schicht;
    km::SofortBeenden = [](int status) {
        if (status != 0) {
            // Queued: a start that fails before the event loop runs (the settings file
            // refused while the main window is made) must end too, and exit() does
            // nothing before the loop has started.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
            return;
        }
        std::_Exit(status);
    };
    // Queued, so the main window is hidden first and the loop ends after the close.
    km::ProgrammBeenden = [] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    };
    km::tKamorStart start;
    for (int i = 1; i < argc; ++i) start.Argumente.emplace_back(argv[i]);
    std::error_code f;
    start.Programmpfad = std::filesystem::read_symlink("/proc/self/exe", f).string();
    if (f) start.Programmpfad = argv[0];
    km::tKamorHauptfenster* fenster = km::KamorStarten(start);
    const int status = anwendung.exec();
    km::KamorBeenden(fenster);
    return status;
}
