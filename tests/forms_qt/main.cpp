// The Qt backend's tests run on the offscreen platform, so no display is needed.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "support/thread_exit.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int ergebnis = 0;
    {
        QApplication anwendung(argc, argv);
        ergebnis = RUN_ALL_TESTS();
    }
    // The application object has ended Qt's threads; the leak check at exit must not
    // meet one of them still leaving.
    const auto threads = km::test::AufAndereThreadsWarten(std::chrono::seconds(30));
    for (const auto& t : threads) std::fprintf(stderr, "Thread nach dem Ende der Tests noch aktiv: %s\n", t.c_str());
    return threads.empty() ? ergebnis : 1;
}
