// The journal files and the history of a first run, written while its booking files
// are still being read. A first run of a year of a million bookings read its booking
// files on the processing thread and only then wrote some two hundred megabytes of
// journal and history, which the disk took about as long as the reading had: the run
// was the two one after the other. Booking files mostly run through the year in date
// order, and as long as the bookings come so, a journal file's lines go out in the
// order they come, and the history's lines of a day before the dates of the last
// bookings are final: two writers put them into the files meanwhile, and the disk
// takes them while the reading goes on. A few bookings of each class are held back, so that one dated
// ahead of those after it (typed late or mistyped, which the order of the journal
// allows for) goes out at its date. The day of the latest date is written ahead in the
// history as well where it is large and all of one class so far (a payroll, a cash
// register's export on one date). A booking dated before what a writer gave out
// already stops that writer for its file. After the reading, what they wrote is held
// against the bookings they did not write: the lines that come behind any of those are
// cut off, and the writers of the journal go on from there as before. Nothing else
// changes: the lines, their order and their numbers are those the writers after the
// reading give.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "accounts/journal/journal_format.h"
#include "accounts/journal/journal_store_internal.h"

namespace km {

class tHistorienleser;

class tJournalvorlauf {
  public:
    // The writers into the files of `u` where the store holds no booking yet (no
    // previous journal, no journal of ***EINLESEN) and the thread policy gives them
    // threads; nullptr otherwise. Their threads start when the first bookings are
    // handed over. `historie` gives the history's running numbers.
    static std::unique_ptr<tJournalvorlauf> Starten(tJournaluebernahme& u, tHistorienleser& historie);
    // Stops the writers where Beenden did not (the files stay with `u`, which drops them).
    ~tJournalvorlauf();
    tJournalvorlauf(const tJournalvorlauf&) = delete;
    tJournalvorlauf& operator=(const tJournalvorlauf&) = delete;

    // A new booking of class `k` on `datum` has just become the last record of its list.
    void Neu(int k, tDatumscode datum) {
        if (datum > hoechstes_) {
            hoechstes_ = datum;
            tagesklassen_ = 0;
            tagesbuchungen_ = 0;
        }
        if (datum == hoechstes_) {
            tagesklassen_ |= 1u << k;
            ++tagesbuchungen_;
        }
        zuletzt_[ungemeldet_ % zuletzt_.size()] = datum;
        if (++ungemeldet_ >= Meldeabstand) Melden();
    }
    // Stops the writers after the last booking file: their files are cut to what holds
    // (those that hold nothing are dropped), which is returned for the writers of the
    // journal to go on from.
    tVorausgeschrieben Beenden();

    // Tests: every handing over of bookings waits until both writers have written what
    // it allows, so that a small run writes ahead as a large one does.
    static inline std::atomic<bool> Schrittweise{false};

  private:
    tJournalvorlauf(tJournaluebernahme& u, tHistorienleser& historie);
    // The bookings of the latest date from which its day is written ahead in the
    // history, while they are all of one class.
    static constexpr std::uint32_t GrosserTag = 4096;
    // The bookings handed over every so many: each handing over takes a lock.
    static constexpr std::uint32_t Meldeabstand = 1024;
    // The days before the earliest date of the last so many bookings are taken as
    // complete: the latest date alone may be that of a booking dated ahead.
    static constexpr std::size_t Nachlauf = 64;

    // What the processing thread has handed over: the lists' and the text arena's
    // blocks and records so far, and the date before which the days are complete. Each
    // writer keeps a copy of its own, taken under the lock.
    struct tStand {
        std::uint64_t Nummer = 0;
        std::array<std::vector<const DirGlied1*>, 4> Bloecke;
        std::array<std::size_t, 4> Anzahl{};
        std::vector<const char*> Texte;
        // the days before it are complete (as far as the bookings come in date order)
        tDatumscode Grenze = 0;
        // where it is the latest date: the classes of its bookings so far (a bit each),
        // and how many there are
        std::uint32_t Tagesklassen = 0;
        std::uint32_t Tagesbuchungen = 0;
        const DirGlied1& Satz(int k, std::size_t i) const {
            return Bloecke[static_cast<std::size_t>(k)][i / tBlockliste<DirGlied1>::Blocklaenge]
                          [i % tBlockliste<DirGlied1>::Blocklaenge];
        }
        // the first byte of the text at `stelle` of the store's arena
        const char* Zeiger(std::uint64_t stelle) const;
        std::string_view Text(const DirGlied1& b) const;
        std::string_view Buchstaben(const DirGlied1& b) const;
    };
    // Where a day begins in a journal file: its date, its first line and its byte; and
    // where a day's class begins in the history: its date and class, the places of each
    // class before it and its byte. Small: a year has some fifteen hundred, which lie
    // beside the store at the end of the booking files.
    struct tJournaltag {
        tDatumscode Datum = 0;
        std::uint32_t Zeile = 0;
        std::uint64_t Byte = 0;
    };
    struct tHistorientag {
        tDatumscode Datum = 0;
        std::int32_t Klasse = 0;
        std::array<std::uint32_t, 4> Vorher{};
        std::uint64_t Byte = 0;
    };

    // The bookings of one class as a writer takes them: in the order they came, through
    // a few held back, so that a booking dated ahead of those after it goes out at its
    // date (equal dates in the order they came).
    class tKlassenfolge {
      public:
        static constexpr std::size_t Fenster = 64;
        struct tWartend {
            tDatumscode Datum = 0;
            std::uint32_t Index = 0;  // in the class list
        };
        // Takes further bookings of class `k` that `s` hands over while there is room.
        void Auffuellen(const tStand& s, int k);
        bool Leer() const { return warten_.empty(); }
        bool Voll() const { return warten_.size() >= Fenster; }
        // the earliest held back (the first of them by date)
        const tWartend& Kleinstes() const { return warten_.front(); }
        // Gives out the earliest.
        void Entnehmen();
        std::size_t Ausgegeben() const { return ausgegeben_; }
        // Whether `w` is dated before what was given out: it came too late for this order.
        bool ZuSpaet(const tWartend& w) const { return ausgegeben_ > 0 && w.Datum < letztes_; }
        // The earliest date of the bookings of `liste` not given out, the largest date
        // code when there are none.
        tDatumscode FruehestesOffen(const tBlockliste<DirGlied1>& liste) const;

      private:
        // `a` goes out after `b` (the heap's order: by date, equal dates as they came)
        static bool Spaeter(const tWartend& a, const tWartend& b);
        std::vector<tWartend> warten_;  // a heap, the earliest first
        std::size_t genommen_ = 0;
        std::size_t ausgegeben_ = 0;
        tDatumscode letztes_ = 0;
    };

    void Melden();
    void SchreiberStarten();
    // The next handing over into `s`; false when the writer is to stop.
    bool Holen(tStand& s);
    // Writer `schreiber` has written what `s` allows (`nummer`: the handing over, or the
    // highest number once it stops).
    void Erledigt(std::size_t schreiber, std::uint64_t nummer);
    // The running numbers of each class before this run's first booking (the highest of
    // the previous journal and the history), waited for by each writer.
    std::array<std::int32_t, 4> Basis();
    // The two writers; every failure ends in Fehler().
    void JournalSchreiben() noexcept;
    void HistorieSchreiben() noexcept;
    // The running number of record `b`, the `i`-th booking of class `k` (from 0).
    std::int32_t Laufnummer(const std::array<std::int32_t, 4>& basis, int k, std::size_t i,
                            const DirGlied1& b) const;
    void Fehler() { fehler_.store(true, std::memory_order_relaxed); }
    void Anhalten();

    tJournaluebernahme& u_;
    tHistorienleser& historie_;
    // taken on the processing thread before the writers start
    std::array<bool, 4> mitDatei_{};
    std::array<std::string, 4> utf8_;
    tHistorienangaben angaben_;
    tZeilenansicht ansicht_;
    std::array<unsigned char, 256> ausgabeTabelle_{};
    const unsigned char* tabelle_ = nullptr;  // ausgabeTabelle_ where lines go through it
    std::array<std::int32_t, 4> hoechsteVorher_{};
    // the processing thread's side
    tDatumscode hoechstes_ = 0;
    std::uint32_t ungemeldet_ = 0;
    bool gestartet_ = false;
    std::uint32_t tagesklassen_ = 0;
    std::uint32_t tagesbuchungen_ = 0;
    // the dates of the last Nachlauf bookings
    std::array<tDatumscode, Nachlauf> zuletzt_{};
    // shared under the lock
    std::mutex sperre_;
    std::condition_variable signal_;
    tStand stand_;
    bool halt_ = false;
    std::array<std::uint64_t, 2> erledigt_{};
    std::condition_variable erledigtSignal_;
    std::atomic<bool> anhalten_{false};
    std::atomic<bool> fehler_{false};
    // the writers' results, read after they are joined
    std::array<tKlassenfolge, 4> journalfolgen_;
    std::array<tKlassenfolge, 4> historienfolgen_;
    std::array<std::vector<tJournaltag>, 4> journaltage_;
    std::vector<tHistorientag> historientage_;
    std::array<std::thread, 2> schreiber_;
};

// The writers of the run's journal while the booking files are read (none otherwise):
// BuchungSpeichern tells them of every new booking.
inline tJournalvorlauf* Journalvorlauf = nullptr;

// Tests: what the writers ahead left in the files of the last run that had them.
inline tVorausgeschrieben LetzterVorlauf;

}  // namespace km
