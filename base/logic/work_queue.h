// A bounded work queue that keeps the order of hand-over: one thread puts items in,
// helper threads work them out side by side, and one thread takes them in the order
// they were put in, each once it is worked out. The readers of booking and journal
// files and the history's writer hand their pieces through it.
//
// The items lie in a ring of places made once and used again and again, so that the
// buffers an item holds keep their memory from one use to the next: the queue never
// holds more than its places, and the one who puts in waits for a free place. A place
// goes through: free -> being filled (the producer's) -> waiting -> being worked out (a
// helper's) -> done -> held (the consumer's, until its next call) -> free.
//
// The helpers follow the thread policy (none where it allows no thread beside the
// processing thread); without a helper the consumer works each item out itself when
// its turn comes. What the work throws on a helper is kept with the item and thrown to
// the consumer when it takes that item, so a failure reaches the thread that reports
// it, in order. Every thread of the queue watches for a moment before it sleeps
// (KurzWarten): the consumer is the one thread all the others wait for, and a helper or
// producer put to sleep for the few microseconds until the next item or free place was
// woken, under a virtual machine, a tenth of the time only after a quarter millisecond
// or more, while the pieces behind it waited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/logic/short_wait.h"
#include "base/logic/thread_policy.h"

namespace km {

template <class T>
class tWerkschlange {
  public:
    using tArbeit = std::function<void(T&)>;

    explicit tWerkschlange(std::size_t plaetze = 1) { Neu(plaetze); }
    ~tWerkschlange() { Anhalten(); }
    tWerkschlange(const tWerkschlange&) = delete;
    tWerkschlange& operator=(const tWerkschlange&) = delete;

    // Empties the queue for a new use with `plaetze` places (at least one); the items
    // of the places kept stay as they are, new places get a default item. Only while
    // no helper runs (after Anhalten, or before the first start).
    void Neu(std::size_t plaetze) {
        std::lock_guard<std::mutex> l(sperre_);
        if (plaetze == 0) plaetze = 1;
        plaetze_.resize(plaetze);
        for (tPlatz& p : plaetze_) {
            if (!p.Wert) p.Wert = std::make_unique<T>();
            p.Zustand = tZustand::Frei;
            p.Fehler = nullptr;
        }
        eingestellt_ = vergeben_ = genommen_ = freigegeben_ = 0;
        gehalten_ = false;
        geschlossen_ = false;
        abgebrochen_ = false;
        weiteresWartet_ = false;
        ohneHelfer_ = helfer_.empty();
        stand_.Geaendert();
    }
    // Drops every place and its item (after Anhalten): the memory they hold is given back.
    void Leeren() {
        std::lock_guard<std::mutex> l(sperre_);
        plaetze_.clear();
    }
    std::size_t Plaetze() const { return plaetze_.size(); }
    // Hands every item to `f`, to prepare its buffers; only while no one uses the queue.
    template <class F>
    void JedenPlatz(F&& f) {
        for (tPlatz& p : plaetze_) f(*p.Wert);
    }

    // Starts up to `anzahl` helpers that work the items out with `arbeit`, each counted
    // as a thread of kind `art`; none where the thread policy allows no thread beside
    // the processing thread, fewer when the system gives fewer. The number started;
    // with none the consumer works each item out itself with `arbeit`.
    std::size_t Starten(std::size_t anzahl, tArbeit arbeit, tFadenart art) {
        arbeit_ = std::move(arbeit);
        art_ = art;
        if (NutzbareProzessoren() <= 1) anzahl = 0;
        helfer_.reserve(anzahl);
        for (std::size_t i = 0; i < anzahl; ++i) {
            try {
                helfer_.emplace_back(&tWerkschlange::Helfen, this);
            } catch (const std::system_error&) {
                break;
            }
        }
        {
            std::lock_guard<std::mutex> l(sperre_);
            ohneHelfer_ = helfer_.empty();
        }
        return helfer_.size();
    }
    std::size_t Helferzahl() const { return helfer_.size(); }

    // --- the producer ---
    // The next place to fill, once one is free; nullptr after Abbrechen. Filled, it is
    // put in with Einstellen; until then the same place is given again.
    T* Platz() {
        std::unique_lock<std::mutex> l(sperre_);
        KurzWarten(l, platzSignal_, stand_,
                   [this] { return abgebrochen_ || eingestellt_ - freigegeben_ < plaetze_.size(); });
        if (abgebrochen_) return nullptr;
        return Ort(eingestellt_).Wert.get();
    }
    // The same without waiting: nullptr when no place is free now.
    T* PlatzWennFrei() {
        std::lock_guard<std::mutex> l(sperre_);
        if (abgebrochen_ || eingestellt_ - freigegeben_ >= plaetze_.size()) return nullptr;
        return Ort(eingestellt_).Wert.get();
    }
    // Puts in the place last given by Platz: to be worked out, or (`fertig`) as it is.
    // False after Abbrechen (the item is not put in).
    bool Einstellen(bool fertig = false) {
        bool zumHelfer = false, zumVerbraucher = false;
        {
            std::lock_guard<std::mutex> l(sperre_);
            if (abgebrochen_) return false;
            tPlatz& p = Ort(eingestellt_);
            p.Zustand = fertig ? tZustand::Fertig : tZustand::Wartend;
            p.Fehler = nullptr;
            ++eingestellt_;
            VergabeWeiter();
            stand_.Geaendert();
            zumHelfer = !fertig && !ohneHelfer_;
            // the consumer sleeps only for the item at the front to be done, or for
            // one more to be put in
            zumVerbraucher = !zumHelfer || weiteresWartet_;
        }
        if (zumHelfer) arbeitSignal_.notify_one();
        if (zumVerbraucher) fertigSignal_.notify_one();
        return true;
    }
    // Nothing more is put in: the consumer gets nullptr once it has taken every item.
    void Schliessen() {
        {
            std::lock_guard<std::mutex> l(sperre_);
            geschlossen_ = true;
            stand_.Geaendert();
        }
        arbeitSignal_.notify_all();
        fertigSignal_.notify_all();
    }

    // --- the consumer ---
    // Gives back the item held, and waits for the next one in order to be worked out:
    // that one, which stays valid until the next call (or Freigeben); nullptr when the
    // queue is closed and every item taken, or after Abbrechen. When its work threw,
    // that is thrown here (the item counts as taken).
    T* Naechstes() {
        std::unique_lock<std::mutex> l(sperre_);
        FreigebenGesperrt();
        KurzWarten(l, fertigSignal_, stand_, [this] {
            if (abgebrochen_) return true;
            if (genommen_ == eingestellt_) return geschlossen_;
            const tZustand z = Ort(genommen_).Zustand;
            return z == tZustand::Fertig || (ohneHelfer_ && z == tZustand::Wartend);
        });
        if (abgebrochen_ || genommen_ == eingestellt_) return nullptr;
        tPlatz& p = Ort(genommen_);
        ++genommen_;
        gehalten_ = true;
        if (p.Zustand == tZustand::Wartend) {
            // no helper: the item is worked out here, in its turn
            p.Zustand = tZustand::InArbeit;
            VergabeWeiter();
            l.unlock();
            arbeit_(*p.Wert);
            l.lock();
            p.Zustand = tZustand::Fertig;
            return p.Wert.get();
        }
        if (p.Fehler) {
            const std::exception_ptr fehler = std::exchange(p.Fehler, nullptr);
            l.unlock();
            std::rethrow_exception(fehler);
        }
        return p.Wert.get();
    }
    // Waits until the item after the one held is put in (worked out or not), or the
    // queue is closed: true when one is there.
    bool WeiteresEingestellt() {
        std::unique_lock<std::mutex> l(sperre_);
        weiteresWartet_ = true;
        KurzWarten(l, fertigSignal_, stand_,
                   [this] { return abgebrochen_ || geschlossen_ || genommen_ < eingestellt_; });
        weiteresWartet_ = false;
        return !abgebrochen_ && genommen_ < eingestellt_;
    }
    // Gives back the item held before the next call of Naechstes: its place is free
    // for the producer at once.
    void Freigeben() {
        {
            std::lock_guard<std::mutex> l(sperre_);
            if (!gehalten_) return;
            FreigebenGesperrt();
        }
    }

    // --- stopping ---
    // Every wait of the producer, the helpers and the consumer ends: Platz and
    // Naechstes give nullptr, Einstellen false. Any thread may call it.
    void Abbrechen() {
        {
            std::lock_guard<std::mutex> l(sperre_);
            abgebrochen_ = true;
            stand_.Geaendert();
        }
        platzSignal_.notify_all();
        arbeitSignal_.notify_all();
        fertigSignal_.notify_all();
    }
    bool Abgebrochen() const {
        std::lock_guard<std::mutex> l(sperre_);
        return abgebrochen_;
    }
    // Abbrechen, and waits for the helpers to end (not from a helper).
    void Anhalten() {
        Abbrechen();
        for (std::thread& t : helfer_)
            if (t.joinable()) t.join();
        helfer_.clear();
        std::lock_guard<std::mutex> l(sperre_);
        ohneHelfer_ = true;
    }

  private:
    enum class tZustand : std::uint8_t { Frei, Wartend, InArbeit, Fertig };
    struct tPlatz {
        std::unique_ptr<T> Wert;
        tZustand Zustand = tZustand::Frei;
        std::exception_ptr Fehler;
    };

    tPlatz& Ort(std::uint64_t n) { return plaetze_[static_cast<std::size_t>(n % plaetze_.size())]; }

    // Under the lock: the next item to give a helper is the first one waiting.
    void VergabeWeiter() {
        while (vergeben_ < eingestellt_ && Ort(vergeben_).Zustand != tZustand::Wartend) ++vergeben_;
    }

    void FreigebenGesperrt() {
        if (!gehalten_) return;
        gehalten_ = false;
        ++freigegeben_;
        Ort(freigegeben_ - 1).Zustand = tZustand::Frei;
        stand_.Geaendert();
        platzSignal_.notify_one();
    }

    // A helper: works out the earliest item waiting (the consumer waits for it first).
    void Helfen() {
        const tFadenzaehlung zaehlung(art_);
        for (;;) {
            tPlatz* p = nullptr;
            {
                std::unique_lock<std::mutex> l(sperre_);
                KurzWarten(l, arbeitSignal_, stand_,
                           [this] { return abgebrochen_ || vergeben_ < eingestellt_ || geschlossen_; });
                if (abgebrochen_ || vergeben_ == eingestellt_) return;  // or closed, with every item given out
                p = &Ort(vergeben_);
                p->Zustand = tZustand::InArbeit;
                ++vergeben_;
                VergabeWeiter();
            }
            std::exception_ptr fehler;
            try {
                arbeit_(*p->Wert);
            } catch (...) {
                fehler = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> l(sperre_);
                // moved, not copied: the exception is then let go of on the consumer's
                // thread alone, whose last use of it this thread cannot order itself after
                p->Fehler = std::move(fehler);
                p->Zustand = tZustand::Fertig;
                stand_.Geaendert();
            }
            fertigSignal_.notify_one();
        }
    }

    std::vector<tPlatz> plaetze_;
    tArbeit arbeit_;
    tFadenart art_ = tFadenart::Nebenarbeit;
    std::vector<std::thread> helfer_;

    mutable std::mutex sperre_;
    // the consumer waits for its next item, the helpers for an item to work out, the
    // producer for a free place
    std::condition_variable fertigSignal_;
    std::condition_variable arbeitSignal_;
    std::condition_variable platzSignal_;
    // what a thread of the queue waits for changed: it watches this before it sleeps
    tWartestand stand_;
    // counts of items, as they pass: put in, given to a helper (or the first one
    // waiting), taken by the consumer, given back by it
    std::uint64_t eingestellt_ = 0, vergeben_ = 0, genommen_ = 0, freigegeben_ = 0;
    bool gehalten_ = false;  // the consumer holds the item before genommen_
    bool geschlossen_ = false;
    bool abgebrochen_ = false;
    bool ohneHelfer_ = true;
    bool weiteresWartet_ = false;  // the consumer waits in WeiteresEingestellt
};

}  // namespace km
