// How many threads the processing uses beside its own, decided in one place: from the
// processors this process may run on (its affinity mask and its control group's
// processor quota, not the machine's count), the load, and the environment variable
// KM_THREADS, which caps them (KM_THREADS=1: no thread beside the processing thread, so
// that a user's fault report comes from a run that does everything in order). Every
// helper thread count and the short watching before a thread sleeps follow it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace km {

// The processors this process may use: the affinity mask's count, lowered to the
// control group's quota (rounded up) and to KM_THREADS; at least 1. Worked out at the
// first call and kept.
unsigned NutzbareProzessoren();
// Works the count out again from the process's state now (the mask, the quota and the
// environment as they stand); tests that change one of them call it.
void NutzbareProzessorenErmitteln();
// Tests: the count given (0: worked out again from the process's state).
void NutzbareProzessorenFestlegen(unsigned anzahl);

// The pieces, each readable on its own, that tests give text of their own.
// KM_THREADS's value: the cap it gives, 0 when it gives none (unset, empty, not a
// positive whole number).
unsigned ProzessorenAusUmgebung(const char* wert);
// A cgroup v2 cpu.max line ("max 100000", "150000 100000"): the processors the quota
// allows, rounded up; 0 when it sets no limit or cannot be read.
unsigned ProzessorenAusCpuMax(std::string_view zeile);
// A cgroup v1 quota and period in microseconds (cpu.cfs_quota_us, cpu.cfs_period_us):
// as above; a quota of -1 sets no limit.
unsigned ProzessorenAusCfs(long long quote, long long periode);
// The smallest quota along the process's control group and its parents, found from
// the text of /proc/self/cgroup under the cgroup file system mounted at `wurzel`
// (v2 first, else the v1 cpu controller); 0 when none limits it.
unsigned ProzessorenAusCgroup(const std::string& wurzel, std::string_view procSelfCgroup);

// --- the thread counts ---
// Threads that work the booking lines out beside the booking reader's reading thread:
// the processors less the processing thread, the reading thread, the one that touches
// fresh memory ahead, and the load of the last minute, 2 to 6; -1 when no reader thread
// is to be started at all (one processor).
int Buchungsleserauswerter();
// Threads that work the lines of each journal class file out beside its reading
// thread: 2 where eight processors are to be had, fewer below; -1 when no reader is to
// be started (one processor).
int Klassenleserauswerter();
// Helpers that set the history's blocks: half of at most eight processors, none on one
// or two.
unsigned Historienhelferzahl();
// Workers that format account sheets ahead: up to eight; below 2 none is started.
unsigned Blattarbeiterzahl();
// Threads that write the journal files and the history ahead while the booking files
// of a first run are read (one for the journal files, one for the history): only where
// four processors or more leave them room beside the processing thread and the
// booking reader's threads, else none.
unsigned Vorlaufschreiberzahl();
// Whether work that may run beside the processing thread (writing and syncing the
// journal files, reading the history ahead, closing a replaced file) gets a thread.
bool NebenherErlaubt();
// Whether a thread waiting for a helper's piece watches for a moment before it sleeps:
// only where the helpers have a processor of their own beside it.
bool KurzBeobachten();

// The stack of every thread made from now on (not the calling thread's own): `bytes`,
// at least the system's smallest. kalmoren gives its helper threads a megabyte
// (Helferstapel) instead of the eight the system gives: a run makes some two hundred
// of them, ten at a time for each booking file, and the C library keeps the stacks of
// ended threads for new ones only up to 40 MB; every stack beyond was mapped afresh
// and given back, which under a virtual machine cost a millisecond for each file's
// threads. The helpers' deepest need is a buffer of 64 KB; the processing itself runs
// on the main thread, whose stack the system sets. False when the system refuses.
bool FadenstapelSetzen(std::size_t bytes);
// The stack size threads get now (0 when it cannot be read).
std::size_t Fadenstapel();
inline constexpr std::size_t Helferstapel = std::size_t{1} << 20;

// --- the helper threads that ran, for tests that check the policy is followed ---
// Nebenarbeit: the journal store's writers, syncs and history reader, and the threads
// that build an account-sheet index side by side.
enum class tFadenart : std::size_t { Zeilenleser, Historienhelfer, Blattarbeiter, Nebenarbeit, Anzahl };
// Counts a helper thread of its kind while it lives (made on the helper thread).
class tFadenzaehlung {
  public:
    explicit tFadenzaehlung(tFadenart art);
    ~tFadenzaehlung();
    tFadenzaehlung(const tFadenzaehlung&) = delete;
    tFadenzaehlung& operator=(const tFadenzaehlung&) = delete;

  private:
    tFadenart art_;
};
// The most threads of the kind alive at once since the last reset.
int FadenHoechststand(tFadenart art);
// The threads of the kind begun since the last reset, alive at once or one after the
// other: on a loaded machine one worker may end before the next one is scheduled.
int FadenGestartet(tFadenart art);
void FadenHoechststaendeZuruecksetzen();

}  // namespace km
