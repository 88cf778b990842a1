// The write lock of an editor on its file. The lock is an open-file-description lock
// on a lock file beside the edited file (".name.sperre", holding the owner's process
// number and host for whoever looks): taking it is one atomic step, so two editors
// opening one file at the same moment never both get it, also within one process; the
// kernel drops it when its owner ends in any way, so a crashed editor leaves no lock
// behind (the file it may leave is taken over by the next editor). The edited file
// itself is never touched, so saving (which replaces the file) keeps the lock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace km {

// Where a save of a file really writes. The graphical program saves the files of a
// shared program directory into the user's data directory: the lock file lies beside
// that copy, and whether the file can be written depends on that place. An empty answer
// means no place yet (no lock can be taken there). Without the function: the file itself.
inline std::function<std::string(const std::string& dateiname)> SpeicherortLiefern;

enum class tSperrergebnis : std::uint8_t {
    Gehalten,   // this object holds the lock
    Fremd,      // another editor (this process or another) holds it
    Unmoeglich  // no lock file can be made there (directory not writable)
};

class tDateisperre {
public:
    tDateisperre() = default;
    ~tDateisperre() { Freigeben(); }
    tDateisperre(const tDateisperre&) = delete;
    tDateisperre& operator=(const tDateisperre&) = delete;
    // Handing a held lock over keeps it held throughout; the lock held before is released.
    tDateisperre(tDateisperre&& andere) noexcept { *this = std::move(andere); }
    tDateisperre& operator=(tDateisperre&& andere) noexcept;

    // Takes the lock on the file (internal name). Holding the lock on another file
    // releases that first; asking again for the file already held answers Gehalten.
    tSperrergebnis Nehmen(const std::string& dateiname);
    // Releases the lock and removes the lock file; nothing when none is held.
    void Freigeben();
    bool Gehalten() const { return fd_ >= 0; }
    const std::string& Dateiname() const { return dateiname_; }

private:
    int fd_ = -1;
    std::string dateiname_;
    std::string sperrname_;  // UTF-8
};

// The lock file of a file (internal names): ".name.sperre" in the directory of the
// place its saves go to (SpeicherortLiefern); empty when there is no such place yet.
std::string SperrdateinameErmitteln(const std::string& dateiname);
// True when an owner that still runs holds the lock on the file. The caller's own
// lock counts as well: ask this only while not holding it.
bool DateiFremdGesperrt(const std::string& dateiname);
// The owner text recorded in the lock file ("pid@host"); empty when there is none.
std::string SperrinhaberLesen(const std::string& dateiname);
// The file exists and is read-only: without its owner's write permission (for every user,
// root too), or not writable by this program. A file whose saves go elsewhere
// (SpeicherortLiefern) is judged by that copy alone, and is writable while there is none.
bool DateiSchreibgeschuetzt(const std::string& dateiname);

}  // namespace km
