// kamor in-process on the offscreen platform: its own application object, the Qt
// backend, and the same start routine as the program's main.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // kamor opens kalmoren.ini in the per-user data directory: one of the tests' own.
    const auto konfig = std::filesystem::temp_directory_path() / ("km_gui_qt_konfig_" + std::to_string(::getpid()));
    std::filesystem::create_directories(konfig);
    ::setenv("XDG_CONFIG_HOME", konfig.c_str(), 1);
    const int ergebnis = RUN_ALL_TESTS();
    std::error_code f;
    std::filesystem::remove_all(konfig, f);
    return ergebnis;
}
