// The highest running numbers the booking history has given out, read beside the
// processing thread while the previous journal and the booking files are read.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace km {

using tHoechsteNummern = std::array<std::int32_t, 4>;

// The history's running numbers, read on a thread of their own while the previous
// journal and the booking files are read: on the processing thread they came after
// both, where new bookings need numbers, and took some twenty to forty milliseconds of
// a rerun of a year of a million bookings. Where no thread can be made, they are read
// when needed.
// The history does not change before the new one is written: the run holds the year's
// lock, and the journal's commit is finished before.
class tHistorienleser {
  public:
    tHistorienleser();
    tHistorienleser(const tHistorienleser&) = delete;
    tHistorienleser& operator=(const tHistorienleser&) = delete;
    ~tHistorienleser();
    // Raises the store's highest running numbers to those of the history.
    void Uebernehmen();
    // The history's highest running numbers, waited for on any thread (the writers of
    // the journal ahead of the booking files need them for their first line); not after
    // Uebernehmen began.
    tHoechsteNummern Abwarten();

  private:
    std::string name_;
    std::string puffer_;
    std::atomic<bool> aufhoeren_{false};
    bool gelesen_ = false;
    tHoechsteNummern ergebnis_{};
    // the thread is done with ergebnis_ and gelesen_ (for Abwarten)
    std::mutex fertigSperre_;
    std::condition_variable fertigSignal_;
    bool fertig_ = false;
    std::thread faden_;
};

}  // namespace km
