// The duplicate index of the booking store: which booking of a class list carries a
// given duplicate key, looked up once for every booking that enters the store.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "base/logic/block_ahead.h"
#include "base/logic/block_list.h"
#include "base/logic/huge_pages.h"
#include "base/text/values.h"

namespace km {

struct DirGlied1;

// The duplicate key of a booking: full date, both accounts, the amount in cents, the
// booking text without leading blanks and the VAT letters (the class is that of the
// list the booking stands in). Bookings equal in all of these are one key: the lines a
// payroll or a cash register writes for a month differ often in the text alone, and a
// key without it put them all in one chain that every further line walked.
struct tBuchungsschluessel {
    tDatumscode Datum = 0;
    std::int32_t Soll = 0;
    std::int32_t Haben = 0;
    std::int64_t Cent = 0;
    std::string_view Text;
    std::string_view Buchstaben;
    bool operator==(const tBuchungsschluessel&) const = default;
};

std::uint32_t BuchungsschluesselHash(const tBuchungsschluessel& s);

// The duplicate index of one class list: for each key one record of it, whose Zustand
// tells how the key's bookings stand (see BuchungSpeichern), and from which the newer
// records of the key read from the previous journal follow through Nachfolger. One small
// flat table with open addressing for each day, one slot of 2 bytes and a mark of half
// a byte a key, and no allocation a booking. Bookings arrive in date order (the old journal is sorted,
// booking files run through the months), so the look-ups of a stretch of lines stay in
// the few kilobytes of one day's table; a single table over a million keys missed the
// cache on nearly every look-up and had to be moved whole each time it grew. The key of
// a slot is read from its record, so the slot holds only where the record lies: few bytes
// a key, since the index lives beside every record until the last booking line is read.
// The records of one day lie together in their list, so a slot holds the record's
// distance from the first record its table took, and reading a key from its record
// stays within the day's few records. A record further away than a slot can say (the
// new bookings of a rerun, which follow the whole old journal, or a day spread over
// the list) is kept in the overflow table, which has wide slots; the day's slot then
// only stands for the key. A day of more keys than slots of 2 bytes reach (all of a
// payroll's lines on one date) grows into wide slots, as the overflow table has: 8
// bytes holding the record itself and its key's whole hash. A wide table grows by half
// its size, not double: moving its slots reads no record, so growing more often costs
// little, and a table just grown past a large day stands less empty. A table is sized from the day before to be about four fifths full,
// not to a power of two: the slot of a hash is found by multiplying, so no size
// wastes half its memory.
// Beside each narrow slot lies a mark of half a byte, four bits of its key's hash (0:
// empty). A look-up reads a record only where the mark is the key's own: a day of ten
// thousand bookings and more no longer fits the processor's cache, and a first run,
// which misses for nearly every key, read a record from memory for each full slot its
// search passed. The longer runs of full slots of a fuller table are passed on the
// marks, which lie side by side. Four bits pass all but one in fifteen of the foreign
// slots; a whole byte a mark passed a few more, but at the run's peak, where the index
// lies beside every record of the old journal, its fifth of the index weighed more.
// Only the marks are cleared when a narrow table begins (a wide one is cleared whole);
// a slot is written with its mark, and read only behind a mark that is not 0.
class tBuchungsindex {
    struct tTabelle;

  public:
    // Where Finden looked for a key: Einfuegen of that key takes the slot without a
    // second search, unless its table had to be begun or grow meanwhile.
    struct tFundstelle {
        const tTabelle* Tabelle = nullptr;  // none: no table held the key's day yet
        std::uint32_t Hash = 0;
        std::uint32_t Platz = 0;
    };
    // The record the slot of the key holds, -1 when the key has none. `hash`: the key's
    // hash, where it was worked out before.
    std::int32_t Finden(const tBuchungsschluessel& s, const tBlockliste<DirGlied1>& liste, tFundstelle& f,
                        const std::uint32_t* hash = nullptr) const;
    // Enters record `index` of `liste` (key `s`, found at `f` with nothing entered in
    // between): a key without a record gets it in its slot; otherwise it follows the
    // key's last record.
    void Einfuegen(const tBuchungsschluessel& s, const tFundstelle& f, std::int32_t index,
                   tBlockliste<DirGlied1>& liste);
    // The slot of key `s` (found at `f` with nothing entered in between) holds record
    // `index` from now on.
    void Weitersetzen(const tBuchungsschluessel& s, const tFundstelle& f, std::int32_t index,
                      const tBlockliste<DirGlied1>& liste);
    // The record entered after record `index` with the same key, -1 when none.
    std::int32_t Nachfolger(std::int32_t index) const { return nachfolger_.Lesen(index); }
    // Records whose key was compared with a key looked for, since the index was made
    // (Leeren keeps the count): a booking costs a few of them whatever the data (the
    // tests count them).
    std::size_t Vergleiche() const { return vergleiche_; }
    // Asks for the slot of a key of hash `h` on date `d` ahead of its look-up, where the
    // day's table is a wide one: a day of many keys lies far beyond the processor's
    // cache, and its look-up waited for memory at nearly every key.
    void Vorholen(tDatumscode d, std::uint32_t h) const {
        // an ordinary day's table lies in the cache: the look-up of its day is all there is
        if (!grosseTabellen_) return;
        const tTabelle* t = TabelleVon(d);
        if (!t->Breit || t->Groesse == 0) return;
        const auto i = static_cast<std::uint32_t>((static_cast<std::uint64_t>(h) * t->Groesse) >> 32);
        __builtin_prefetch(static_cast<const std::uint64_t*>(t->Plaetze) + i);
    }
    void Leeren();
    std::size_t Groesse() const { return anzahl_; }
    // The bytes of the blocks the tables are cut from, tables left behind included.
    std::size_t Blockbytes() const {
        std::size_t n = 0;
        for (const auto& b : bloecke_) n += b.get_deleter().Groesse;
        return n;
    }

  private:
    // The slot of a day's table: the record's distance from the table's Basis, or
    // Ueberlauf, the key's record lies in the overflow table.
    using tPlatz = std::uint16_t;
    static constexpr tPlatz Ueberlauf = 0xFFFF;
    // The keys of one day (or, with wide slots holding the record's index, of all dates
    // outside the window of days, or the overflow); its slots and their marks lie in the
    // index's blocks.
    struct tTabelle {
        void* Plaetze = nullptr;  // narrow: followed by the marks
        std::uint32_t Groesse = 0;
        std::uint32_t Anzahl = 0;
        std::uint32_t Basis = 0;  // index of the record a slot's distance counts from
        bool Breit = false;       // slots of 8 bytes: the record's index and its key's hash
        std::size_t Platzbytes() const { return std::size_t{Groesse} * (Breit ? 8 : 2); }
        std::uint8_t* Marken() const { return static_cast<std::uint8_t*>(Plaetze) + Platzbytes(); }
        // Narrow tables: two marks a byte, that of the even slot in the low half. A wide
        // table's keys are many (a large day, the overflow), where a look-up missed the
        // cache once for the slot, once for its mark beside it, and once more for each
        // record and text behind an equal short mark; and growing read every record
        // and text again to hash its key. Its mark is therefore the whole hash, in the
        // slot itself: a look-up touches one place, reads a record only for its own
        // key, and growing moves slots without reading a record.
        std::size_t Markenbytes() const { return Breit ? 0 : (std::size_t{Groesse} + 1) / 2; }
        std::uint32_t Marke(std::uint32_t i) const {
            if (Breit) return static_cast<std::uint32_t>(static_cast<const std::uint64_t*>(Plaetze)[i] >> 32);
            return (Marken()[i / 2] >> (i % 2 * 4)) & 0xFu;
        }
        // The mark of a hash (0 stands for an empty slot): a narrow table takes its low
        // bits, which the place of a slot (from the high bits) does not use.
        std::uint32_t MarkeVon(std::uint32_t h) const {
            const std::uint32_t m = Breit ? h : h & 0xFu;
            return m == 0 ? 1 : m;
        }
        // Sets the mark of slot `i`; a wide slot keeps its record.
        void MarkeSetzen(std::uint32_t i, std::uint32_t m) const {
            if (Breit) {
                std::uint64_t& p = static_cast<std::uint64_t*>(Plaetze)[i];
                p = (p & 0xFFFFFFFFu) | std::uint64_t{m} << 32;
                return;
            }
            std::uint8_t& b = Marken()[i / 2];
            const unsigned verschiebung = i % 2 * 4;
            b = static_cast<std::uint8_t>((b & ~(0xFu << verschiebung)) | (m << verschiebung));
        }
        // The record of slot `i` (its mark not 0); -1: its record lies in the overflow table.
        std::int64_t Eintrag(std::uint32_t i) const {
            if (Breit) return static_cast<std::uint32_t>(static_cast<const std::uint64_t*>(Plaetze)[i]);
            const tPlatz p = static_cast<const tPlatz*>(Plaetze)[i];
            return p == Ueberlauf ? -1 : std::int64_t{Basis} + p;
        }
        // A wide slot `i` holds record `index` from now on; it keeps its mark.
        void BreitSetzen(std::uint32_t i, std::uint32_t index) const {
            std::uint64_t& p = static_cast<std::uint64_t*>(Plaetze)[i];
            p = (p & ~std::uint64_t{0xFFFFFFFFu}) | index;
        }
    };
    // The slot of key `s` (hash `h`) in `t`, or the empty one where it would go.
    std::uint32_t Platz(const tTabelle& t, const tBuchungsschluessel& s, std::uint32_t h,
                        const tBlockliste<DirGlied1>& liste) const;
    // The record of `s` in the overflow table, -1 when it has none there.
    std::int64_t UeberlaufFinden(const tBuchungsschluessel& s, std::uint32_t h,
                                 const tBlockliste<DirGlied1>& liste) const;
    // Record `index` becomes the one of `s` in the overflow table.
    void UeberlaufSetzen(const tBuchungsschluessel& s, std::uint32_t h, std::int32_t index,
                         const tBlockliste<DirGlied1>& liste);
    // Record `index` becomes the one of slot `platz` of `t` (key `s`, hash `h`); `neu`:
    // the slot was empty before.
    void SlotSetzen(tTabelle& t, std::uint32_t platz, bool neu, const tBuchungsschluessel& s, std::uint32_t h,
                    std::int32_t index, const tBlockliste<DirGlied1>& liste);
    static std::size_t Tabellenbytes(const tTabelle& t);
    // A wide table beyond a large page: a block of its own, from the system and
    // untouched (see Anlegen and Wachsen).
    static bool EigenerBlock(const tTabelle& t) { return t.Breit && Tabellenbytes(t) > GrosseSeite; }
    // `breit`: slots of 4 bytes (always for rest_ and ueberlauf_).
    void Anlegen(tTabelle& t, std::uint32_t groesse, bool breit = false);
    void Wachsen(tTabelle& t, const tBlockliste<DirGlied1>& liste);
    // Gives back the memory of a table left behind, where it has a block of its own.
    void TabelleFreigeben(const tTabelle& t);
    // Days on either side of the first date seen that get a table of their own: a
    // journal's dates lie within a year or two, a date beyond goes to `rest_`.
    static constexpr std::int64_t Fensterhaelfte = 4096;
    const tTabelle* TabelleVon(tDatumscode d) const;
    tTabelle& TabelleVon(tDatumscode d);
    // The days [basis_, basis_ + 2 * Fensterhaelfte), from memory the system gives
    // cleared: only the pages of the days that hold keys are ever touched.
    struct tFreigabe {
        void operator()(tTabelle* t) const noexcept { std::free(t); }
    };
    std::unique_ptr<tTabelle[], tFreigabe> tage_;
    // a wide table beyond the processor's cache was made (see Vorholen)
    bool grosseTabellen_ = false;
    std::int64_t basis_ = 0;
    tTabelle rest_;
    tTabelle ueberlauf_;
    std::size_t anzahl_ = 0;
    // the table begun last, whose count sizes the next one (within these bounds)
    const tTabelle* letzte_ = nullptr;
    static constexpr std::uint32_t GroesseAnfang = 16;
    static constexpr std::uint32_t GroesseHoechstens = std::uint32_t{1} << 14;
    // The tables are cut one after the other from large blocks: a year's tables were
    // thousands of small allocations, each first touched page by page, and under a
    // virtual machine those faults cost more than filling the tables. A table left
    // behind when its day grows stays unused until Leeren, unless it had a block of its
    // own (TabelleFreigeben). The later blocks are half a
    // megabyte, not a large page: each of the four classes has its own index, and the
    // mostly unused last large page of each counted fully in the run's peak of memory.
    static constexpr std::size_t ErsterBlock = std::size_t{1} << 16;
    static constexpr std::size_t WeitererBlock = std::size_t{1} << 19;
    std::vector<std::unique_ptr<char, tBlockFreigabe>> bloecke_;
    char* frei_ = nullptr;
    std::size_t restBytes_ = 0;
    // In the last eighth of a later block the next one is got and touched ahead: the
    // marks of each new table are cleared in fresh memory, and its first touches cost
    // the booking thread more than the look-ups of its day.
    tBlockVoraus voraus_;
    // For each record entered while its key had one: the key's record entered before
    // points to it (Nachfolger), and the key's first record to the last (enden_). Equal
    // keys are few (a line that stands twice), so they are kept here rather than in a
    // link of every record: flat tables with open addressing, at most half full.
    class tVerweise {
      public:
        std::int32_t Lesen(std::int32_t index) const {
            if (anzahl_ == 0) return -1;
            for (std::size_t i = Platz(index);; i = (i + 1) & (glieder_.size() - 1)) {
                if (glieder_[i].Index == index) return glieder_[i].Wert;
                if (glieder_[i].Index < 0) return -1;
            }
        }
        void Setzen(std::int32_t index, std::int32_t wert);
        void Leeren() {
            glieder_ = {};
            anzahl_ = 0;
            verschiebung_ = 64;
        }

      private:
        struct tGlied {
            std::int32_t Index = -1;  // -1: slot empty
            std::int32_t Wert = -1;
        };
        std::size_t Platz(std::int32_t index) const {
            // Fibonacci hashing: consecutive indexes spread over the whole table
            return static_cast<std::size_t>(
                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(index)) * 0x9e3779b97f4a7c15ull) >>
                verschiebung_);
        }
        std::vector<tGlied> glieder_;
        std::size_t anzahl_ = 0;
        int verschiebung_ = 64;
    };
    tVerweise nachfolger_;
    tVerweise enden_;
    mutable std::size_t vergleiche_ = 0;
    // Whether record `b` has key `s` (counted in vergleiche_).
    bool Gleich(const DirGlied1& b, const tBuchungsschluessel& s) const;
};

}  // namespace km
