// A thread waiting for the next piece of a hand-over (the processing thread for what its
// helpers hand over, a helper for work, a reader for a free place) watches for a moment
// before it sleeps. The next piece mostly follows within microseconds, but a thread
// asleep is woken through the system, which on a virtual machine takes long enough to
// matter: a run of many bookings would put it to sleep again and again, each time for
// the whole wake-up (bench/NOTES.md has what that cost once). Watching costs no more
// processor time than sleeping and waking did.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "base/logic/thread_policy.h"

namespace km {

// Counts the changes of a state kept under a mutex: whoever changes the state under the
// mutex calls Geaendert() there, so that a thread watching it learns of it without the
// mutex.
class tWartestand {
  public:
    void Geaendert() { stand_.fetch_add(1, std::memory_order_release); }
    std::uint64_t Lesen() const { return stand_.load(std::memory_order_acquire); }

  private:
    std::atomic<std::uint64_t> stand_{0};
};

// How long a waiting thread watches before it sleeps.
inline constexpr std::chrono::microseconds KurzeWartezeit{50};

inline void Verschnaufen() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Like `signal.wait(sperre, bereit)`, but first watches `stand` for up to
// KurzeWartezeit without the mutex, and looks at `bereit` again (under the mutex) each
// time it changes. `sperre` is held on entry and on return, as with wait; nothing is
// missed, since the sleep at the end checks `bereit` under the mutex as wait does. With
// one or two processors to use (KurzBeobachten) the helpers need the processor watched
// on: it sleeps at once.
template <class P>
void KurzWarten(std::unique_lock<std::mutex>& sperre, std::condition_variable& signal,
                const tWartestand& stand, P bereit) {
    if (bereit()) return;
    if (KurzBeobachten()) {
        const auto ende = std::chrono::steady_clock::now() + KurzeWartezeit;
        bool abgelaufen = false;
        while (!abgelaufen) {
            const std::uint64_t vorher = stand.Lesen();
            sperre.unlock();
            for (unsigned n = 1; stand.Lesen() == vorher; ++n) {
                Verschnaufen();
                // the clock only now and then: reading it costs more than a pause
                if (n % 32 == 0 && std::chrono::steady_clock::now() >= ende) {
                    abgelaufen = true;
                    break;
                }
            }
            sperre.lock();
            if (bereit()) return;
        }
    }
    signal.wait(sperre, bereit);
}

}  // namespace km
