// One processing run per booking year at a time. Two runs on one year read the same
// journal and history and both replace them: the history then records every change
// twice and new bookings get numbers an undisturbed run would not give. A run
// therefore holds an exclusive lock on a lock file in the year directory (and in the
// journal's directory, where that lies elsewhere) from before the first read of the
// journal until the commit and the history are written. The lock is taken without
// waiting: a second run is refused at once with a message, so a processing thread
// of the graphical program never hangs on it. It belongs to the open lock file and so
// dies with the process that holds it: a killed run never blocks the next one.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace km {

// The lock file's name in each locked directory.
inline constexpr const char* Sperrdateiname = "LAUFSPERRE.LCK";

class tJahressperre {
  public:
    tJahressperre() = default;
    // Releases every lock this object took.
    ~tJahressperre();
    tJahressperre(const tJahressperre&) = delete;
    tJahressperre& operator=(const tJahressperre&) = delete;

    // Takes the lock of the directory `utf8Verzeichnis` ("" for the current one)
    // without waiting. True when it is taken now or already held by this process (a
    // run holds it while the journal writer takes it again). False when another
    // process holds it or the lock file cannot be opened; `meldung` then holds the
    // message for the front end, in the internal code page, naming the directory.
    bool Versuchen(const std::string& utf8Verzeichnis, std::string& meldung);

  private:
    std::vector<std::pair<std::string, int>> gehalten_;  // directory as the system resolves it, descriptor
};

}  // namespace km
