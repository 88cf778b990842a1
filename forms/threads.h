// Threads of the graphical program and how they meet the GUI thread: the job thread
// that runs one processing job, the synchronised call that runs a function on the GUI
// thread while the calling thread waits, the counting semaphore a job waits on, and
// the check that window code runs on the GUI thread.
//
// Only the GUI thread touches controls. A job thread reaches them through
// SynchronAufrufen (it waits) or NachrichtPosten (it goes on). Once the program has
// begun to close (ProgrammSchliessenMelden), a synchronised call returns false
// without running its function, and a job thread waiting in one is released, so the
// close never waits for a GUI thread that no longer serves calls.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include <pthread.h>

#include "base/frontend.h"  // tHandle

namespace km {

// ---------------------------------------------------------------------------
// The GUI thread

// Records the calling thread as the GUI thread (each backend does so when it is made).
void GuiThreadFestlegen();
// True on the GUI thread, and when none has been recorded yet.
bool ImGuiThread();

// Whether window code checks its thread. On by default in debug builds, off in
// release builds; a test may switch it either way.
#ifdef NDEBUG
inline std::atomic<bool> GuiThreadPruefungAn{false};
#else
inline std::atomic<bool> GuiThreadPruefungAn{true};
#endif

// The check at the layer's widget entry points (and for any caller whose code must
// run on the GUI thread): while checking is on, a call from another thread writes
// where it happened to the error output and aborts the program, because a control
// changed from two threads corrupts the window state without a visible error.
void GuiThreadPruefen(const char* wo);

// ---------------------------------------------------------------------------
// Synchronised calls

// Runs the function on the GUI thread and returns when it has run: true. The GUI
// thread therefore never waits for a job thread without serving these calls meanwhile
// (tFensterschicht::AusstehendesVerarbeiten) or calling ProgrammSchliessenMelden first.
// On the GUI thread it runs at once. False without running it when the program is closing (or
// begins to close while the call waits), or when no backend can carry the call.
bool SynchronAufrufen(const std::function<void()>& funktion);

// From now on synchronised calls return false without running; calls waiting now are
// released unless their function is already running (that one is finished first).
void ProgrammSchliessenMelden();
bool ProgrammSchliesst();
// Serves calls again (a new main window after the old one closed; tests).
void SynchronAufrufeZulassen();

// The pseudo window to which the calls are posted; the layer's delivery runs the
// waiting calls when a message for it arrives (backends need nothing of their own).
inline constexpr tHandle SynchronAufrufHandle = ~static_cast<tHandle>(0);
// Runs the calls waiting now (GUI thread; the delivery of the message above).
void SynchronAufrufeAusfuehren();

// ---------------------------------------------------------------------------
// Counting semaphore

class tZaehlsemaphor {
  public:
    explicit tZaehlsemaphor(std::int32_t anfang = 0) : zaehler_(anfang) {}
    tZaehlsemaphor(const tZaehlsemaphor&) = delete;
    tZaehlsemaphor& operator=(const tZaehlsemaphor&) = delete;

    // Adds n permits and wakes waiting threads; a permit given before anyone waits is
    // kept, so a release that comes before the wait is never lost.
    void Freigeben(std::int32_t n = 1);
    // Takes one permit, waiting as long as there is none.
    void Warten();
    // Takes one permit, waiting at most ms milliseconds; false when none came.
    bool WartenHoechstens(std::int32_t ms);
    // Takes one permit when there is one, without waiting.
    bool Versuchen();
    std::int32_t Zaehler() const;

  private:
    mutable std::mutex sperre_;
    std::condition_variable bedingung_;
    std::int32_t zaehler_;
};

// ---------------------------------------------------------------------------
// Job thread

// Priority steps of a job thread: 0 idle ... 3 normal ... 6 time-critical.
inline constexpr std::int32_t PrioritaetLeerlauf = 0;
inline constexpr std::int32_t PrioritaetNormal = 3;
inline constexpr std::int32_t PrioritaetZeitkritisch = 6;

// One thread that runs Execute once. A job thread is started at most once: a job is
// never handed to a thread that has already run, each job gets a fresh one.
//
// The stack size (0: the system's default) is given to the thread when it is made,
// raised to the system's minimum when smaller. The priority step is kept and
// reported, but on Linux it has no effect: the normal time-sharing scheduler
// (SCHED_OTHER) knows no priorities, and the real-time policies that do need rights
// an ordinary user lacks and could starve the GUI thread. The step is therefore not
// applied to the system thread.
class tAuftragsThread {
  public:
    explicit tAuftragsThread(std::size_t stapelgroesse = 0, std::int32_t prioritaetsstufe = PrioritaetNormal);
    // Waits for a started thread to end. A derived class waits in its own destructor
    // too (WartenBisEnde), so that Execute never runs on a half-destroyed object.
    virtual ~tAuftragsThread();
    tAuftragsThread(const tAuftragsThread&) = delete;
    tAuftragsThread& operator=(const tAuftragsThread&) = delete;

    // Starts the thread; false when it ran or runs already, or could not be made.
    bool Starten();
    // Asks Execute to stop at its next check of Terminated.
    void Beenden() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Waits until Execute has returned (at once when never started). Not from the
    // thread itself.
    void WartenBisEnde();
    bool Gestartet() const { return gestartet_; }
    // Execute has returned.
    bool Fertig() const { return fertig_; }

    std::size_t Stapelgroesse() const { return stapelgroesse_; }
    std::int32_t Prioritaetsstufe() const { return prioritaet_; }
    // The stack size the system gave the thread (0 before the start).
    std::size_t ErhalteneStapelgroesse() const { return erhalten_; }

    // Runs on the thread after Execute has returned.
    std::function<void(tAuftragsThread&)> BeiEnde;

  protected:
    virtual void Execute() = 0;
    // Runs the function on the GUI thread and waits (SynchronAufrufen).
    bool Synchronisieren(const std::function<void()>& funktion) { return SynchronAufrufen(funktion); }

  private:
    static void* Einstieg(void* selbst);
    std::size_t stapelgroesse_;
    std::int32_t prioritaet_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> gestartet_{false};
    std::atomic<bool> fertig_{false};
    std::atomic<std::size_t> erhalten_{0};
    bool verbunden_ = false;  // a system thread exists that must be joined
    pthread_t faden_{};
};

}  // namespace km
