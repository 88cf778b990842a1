// The core tables (chart, account sets, journal, items, positions) while a job runs: the
// processing thread owns them from the job's start to its end and lets go only while it
// waits on the GUI thread (its synchronised calls and the modal-form wait). GUI code
// reads them directly when no job runs, tries the lock otherwise and never blocks, and
// can always read the small snapshot a job publishes once its data load has completed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace km {

struct tKontoImSchnappschuss {
    std::string Kurzzeichen;  // letter, or number when it has none
    std::string Nummer;
    std::string Name;
    std::uint8_t Buchstabe = 0;
    bool Bestandskonto = false;  // in the predefined set BESTANDSKONTEN
    bool Listenkonto = false;    // marked for item lists (LISTENKONTEN)
};

struct tKontenabbild;

struct tKerndatenSchnappschuss {
    std::vector<tKontoImSchnappschuss> Konten;  // index 0 unused, as in the chart
    // What the editors' colouring reads of the chart and the positions.
    std::shared_ptr<const tKontenabbild> Kontenabbild;
};

class tKerndaten {
  public:
    // Processing thread: the job takes the tables at its start and gives them back at its end.
    void JobBeginnt();
    void JobEndet();
    // Processing thread: lets go of the tables while it waits on the GUI thread, and
    // takes them again afterwards.
    void Loslassen();
    void Wiedernehmen();
    // Processing thread: the tables are consistent after the data load; publish a copy.
    void Veroeffentlichen();

    // GUI thread: runs the reader on the live tables when no job holds them (no job runs,
    // or it waits on the GUI); false without running it otherwise.
    bool LesenVersuchen(const std::function<void()>& leser);
    // Any thread: the last published copy; null before the first.
    std::shared_ptr<const tKerndatenSchnappschuss> Schnappschuss() const;
    bool JobHaeltDaten() const { return gehalten_; }

  private:
    std::mutex sperre_;
    std::atomic<bool> gehalten_{false};
    std::atomic<bool> losgelassen_{false};
    std::shared_ptr<const tKerndatenSchnappschuss> schnappschuss_;
    mutable std::mutex schnappschussSperre_;
};

}  // namespace km
