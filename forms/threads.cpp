#include "forms/threads.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <utility>

#include "forms/backend.h"
#include "forms/messages.h"

namespace km {

// ---------------------------------------------------------------------------
// The GUI thread

namespace {
std::atomic<std::thread::id> GuiThreadKennung{};
}

void GuiThreadFestlegen() {
    GuiThreadKennung = std::this_thread::get_id();
}

bool ImGuiThread() {
    const std::thread::id gui = GuiThreadKennung.load();
    return gui == std::thread::id{} || gui == std::this_thread::get_id();
}

void GuiThreadPruefen(const char* wo) {
    if (!GuiThreadPruefungAn.load(std::memory_order_relaxed) || ImGuiThread()) return;
    std::fprintf(stderr, "Fensterzugriff außerhalb des GUI-Threads: %s\n", wo ? wo : "?");
    std::fflush(stderr);
    std::abort();
}

// ---------------------------------------------------------------------------
// Synchronised calls

namespace {

enum class tAufrufstand : std::uint8_t { Wartend, Laeuft, Erledigt };

struct tAufruf {
    const std::function<void()>* Funktion = nullptr;
    tAufrufstand Stand = tAufrufstand::Wartend;
    // What the function threw on the GUI thread, for the caller to throw again.
    std::exception_ptr Fehler;
};

struct tAufrufschlange {
    std::mutex Sperre;
    std::condition_variable Bedingung;
    std::deque<std::shared_ptr<tAufruf>> Wartende;
    bool Schliesst = false;
};

tAufrufschlange& Aufrufe() {
    static tAufrufschlange schlange;
    return schlange;
}

void Entfernen(std::deque<std::shared_ptr<tAufruf>>& liste, const std::shared_ptr<tAufruf>& aufruf) {
    for (auto it = liste.begin(); it != liste.end(); ++it)
        if (*it == aufruf) {
            liste.erase(it);
            return;
        }
}

}  // namespace

// What the function throws on the GUI thread is thrown again here, on the calling thread.
bool SynchronAufrufen(const std::function<void()>& funktion) {
    auto& q = Aufrufe();
    if (ImGuiThread()) {
        {
            std::lock_guard<std::mutex> sperre(q.Sperre);
            if (q.Schliesst) return false;
        }
        funktion();
        return true;
    }
    auto aufruf = std::make_shared<tAufruf>();
    aufruf->Funktion = &funktion;
    std::unique_lock<std::mutex> sperre(q.Sperre);
    if (q.Schliesst) return false;
    q.Wartende.push_back(aufruf);
    sperre.unlock();
    // The message only wakes the GUI thread; the queue holds the work, so one message
    // may run several calls and a later one then finds nothing.
    const bool eingereiht =
        Fensterschicht != nullptr && Fensterschicht->NachrichtEinreihen(SynchronAufrufHandle, tNachricht{});
    sperre.lock();
    if (!eingereiht && aufruf->Stand == tAufrufstand::Wartend) {
        Entfernen(q.Wartende, aufruf);
        return false;
    }
    // A call the GUI thread has begun is waited for even while closing: its function
    // refers to the caller's data.
    q.Bedingung.wait(sperre, [&] {
        return aufruf->Stand == tAufrufstand::Erledigt || (q.Schliesst && aufruf->Stand == tAufrufstand::Wartend);
    });
    if (aufruf->Stand == tAufrufstand::Wartend) {
        Entfernen(q.Wartende, aufruf);
        return false;
    }
    // The exception passes to this thread whole: the GUI thread keeps no reference, so
    // it is freed where it is thrown again, not on the GUI thread while still in use here.
    if (std::exception_ptr fehler = std::move(aufruf->Fehler)) {
        sperre.unlock();
        std::rethrow_exception(std::move(fehler));
    }
    return true;
}

void SynchronAufrufeAusfuehren() {
    GuiThreadPruefen("SynchronAufrufeAusfuehren");
    auto& q = Aufrufe();
    // Only the calls that wait now: a call made while these run has a message of its own
    // behind the others. Taking it too let a busy job hold the GUI thread here call after
    // call, with no other message delivered in between.
    std::size_t anzahl = 0;
    {
        std::lock_guard<std::mutex> sperre(q.Sperre);
        anzahl = q.Wartende.size();
    }
    for (; anzahl > 0; --anzahl) {
        std::shared_ptr<tAufruf> aufruf;
        {
            std::lock_guard<std::mutex> sperre(q.Sperre);
            if (q.Schliesst || q.Wartende.empty()) return;
            aufruf = q.Wartende.front();
            q.Wartende.pop_front();
            aufruf->Stand = tAufrufstand::Laeuft;
        }
        // A function that throws has still ended: its caller takes the exception over
        // (and its own thread reports it), else it waited for ever and the close with it.
        std::exception_ptr fehler;
        try {
            (*aufruf->Funktion)();
        } catch (...) {
            fehler = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> sperre(q.Sperre);
            aufruf->Fehler = std::move(fehler);
            aufruf->Stand = tAufrufstand::Erledigt;
        }
        q.Bedingung.notify_all();
    }
}

void ProgrammSchliessenMelden() {
    auto& q = Aufrufe();
    {
        std::lock_guard<std::mutex> sperre(q.Sperre);
        q.Schliesst = true;
    }
    q.Bedingung.notify_all();
}

bool ProgrammSchliesst() {
    auto& q = Aufrufe();
    std::lock_guard<std::mutex> sperre(q.Sperre);
    return q.Schliesst;
}

void SynchronAufrufeZulassen() {
    auto& q = Aufrufe();
    std::lock_guard<std::mutex> sperre(q.Sperre);
    q.Schliesst = false;
}

// ---------------------------------------------------------------------------
// Counting semaphore

void tZaehlsemaphor::Freigeben(std::int32_t n) {
    if (n <= 0) return;
    {
        std::lock_guard<std::mutex> sperre(sperre_);
        zaehler_ += n;
    }
    bedingung_.notify_all();
}

void tZaehlsemaphor::Warten() {
    std::unique_lock<std::mutex> sperre(sperre_);
    bedingung_.wait(sperre, [this] { return zaehler_ > 0; });
    --zaehler_;
}

bool tZaehlsemaphor::WartenHoechstens(std::int32_t ms) {
    std::unique_lock<std::mutex> sperre(sperre_);
    if (!bedingung_.wait_for(sperre, std::chrono::milliseconds(ms < 0 ? 0 : ms), [this] { return zaehler_ > 0; }))
        return false;
    --zaehler_;
    return true;
}

bool tZaehlsemaphor::Versuchen() {
    std::lock_guard<std::mutex> sperre(sperre_);
    if (zaehler_ <= 0) return false;
    --zaehler_;
    return true;
}

std::int32_t tZaehlsemaphor::Zaehler() const {
    std::lock_guard<std::mutex> sperre(sperre_);
    return zaehler_;
}

// ---------------------------------------------------------------------------
// Job thread

tAuftragsThread::tAuftragsThread(std::size_t stapelgroesse, std::int32_t prioritaetsstufe)
    : stapelgroesse_(stapelgroesse),
      prioritaet_(prioritaetsstufe < PrioritaetLeerlauf      ? PrioritaetLeerlauf
                  : prioritaetsstufe > PrioritaetZeitkritisch ? PrioritaetZeitkritisch
                                                              : prioritaetsstufe) {}

tAuftragsThread::~tAuftragsThread() {
    WartenBisEnde();
}

bool tAuftragsThread::Starten() {
    if (gestartet_.exchange(true)) return false;
    pthread_attr_t attribute;
    if (pthread_attr_init(&attribute) != 0) return false;
    if (stapelgroesse_ > 0) {
        // The size is rounded up to whole pages and to the system's minimum.
        const long seite = sysconf(_SC_PAGESIZE);
        const std::size_t seitengroesse = seite > 0 ? static_cast<std::size_t>(seite) : 4096;
        std::size_t groesse = stapelgroesse_ < static_cast<std::size_t>(PTHREAD_STACK_MIN)
                                  ? static_cast<std::size_t>(PTHREAD_STACK_MIN)
                                  : stapelgroesse_;
        groesse = (groesse + seitengroesse - 1) / seitengroesse * seitengroesse;
        pthread_attr_setstacksize(&attribute, groesse);
    }
    const int fehler = pthread_create(&faden_, &attribute, &tAuftragsThread::Einstieg, this);
    pthread_attr_destroy(&attribute);
    if (fehler != 0) {
        fertig_ = true;
        return false;
    }
    verbunden_ = true;
    return true;
}

void* tAuftragsThread::Einstieg(void* selbst) {
    auto* t = static_cast<tAuftragsThread*>(selbst);
    pthread_attr_t attribute;
    if (pthread_getattr_np(pthread_self(), &attribute) == 0) {
        std::size_t groesse = 0;
        if (pthread_attr_getstacksize(&attribute, &groesse) == 0) t->erhalten_ = groesse;
        pthread_attr_destroy(&attribute);
    }
    t->Execute();
    if (t->BeiEnde) t->BeiEnde(*t);
    t->fertig_ = true;
    return nullptr;
}

void tAuftragsThread::WartenBisEnde() {
    if (!verbunden_) return;
    if (pthread_equal(faden_, pthread_self())) return;
    pthread_join(faden_, nullptr);
    verbunden_ = false;
}

}  // namespace km
