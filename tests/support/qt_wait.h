// Waiting in a Qt test: the application's events are handled until a condition holds, so
// that windows, timers and the job's messages go on while the test waits.
#pragma once

#include <QCoreApplication>

#include <chrono>
#include <functional>

namespace km::test {

// True once `bedingung` holds; false when it still does not after `sekunden`. The default
// is long enough for a run of the sample firm under the sanitizers on a loaded machine.
inline bool Abwarten(const std::function<bool()>& bedingung, int sekunden = 120) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(sekunden);
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() > ende) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace km::test
