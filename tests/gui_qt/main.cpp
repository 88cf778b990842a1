// kamor in-process on the offscreen platform: its own application object, the Qt
// backend, and the same start routine as the program's main.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "support/thread_exit.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // kamor opens kalmoren.ini in the per-user data directory: one of the tests' own.
    const auto konfig = std::filesystem::temp_directory_path() / ("km_gui_qt_konfig_" + std::to_string(::getpid()));
    int ergebnis = 0;
    {
        QApplication anwendung(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        std::filesystem::create_directories(konfig);
        ::setenv("XDG_CONFIG_HOME", konfig.c_str(), 1);
        ergebnis = RUN_ALL_TESTS();
    }
    std::error_code f;
    std::filesystem::remove_all(konfig, f);
    // The application object has ended Qt's threads; the leak check at exit must not
    // meet one of them still leaving.
    const auto threads = km::test::AufAndereThreadsWarten(std::chrono::seconds(30));
    for (const auto& t : threads) std::fprintf(stderr, "Thread nach dem Ende der Tests noch aktiv: %s\n", t.c_str());
    return threads.empty() ? ergebnis : 1;
}
