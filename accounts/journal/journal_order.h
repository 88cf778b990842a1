// The date order in which the class lists of the booking store are written: by date,
// equal dates in the order the bookings entered the store.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "accounts/journal/journal_store.h"
#include "base/logic/block_list.h"
#include "base/logic/uninitialised_vector.h"

namespace km {


// The places of one class list in date order, by date and equal dates in list order,
// read once from the front. A list in date order already (a journal read back is)
// needs no table: place i comes i-th. Nor does one that is in date order but for a few
// places (a firm's booking files usually are, but for a line typed late or mistyped):
// its order is the other places in list order merged with the few sorted. A table of
// a million places was four megabytes of memory touched for the first time; only a
// list far from date order still takes one.
class tReihenfolge {
  public:
    class const_iterator {
      public:
        const_iterator() = default;
        const_iterator(const tReihenfolge* r, std::size_t i) : r_(r), i_(i) {
            if (i_ < r_->anzahl_) Setzen();
        }
        std::int32_t operator*() const { return aktuell_; }
        const_iterator& operator++() {
            if (ausHaupt_)
                ++haupt_;
            else
                ++nachDatum_;
            if (++i_ < r_->anzahl_) Setzen();
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

      private:
        void Setzen() {
            if (!r_->plaetze_.empty()) {
                aktuell_ = r_->plaetze_[i_];
                return;
            }
            const auto& platz = r_->versetztNachPlatz_;
            const auto& datum = r_->versetztNachDatum_;
            while (nachPlatz_ < platz.size() && platz[nachPlatz_] == haupt_) {
                ++nachPlatz_;
                ++haupt_;
            }
            ausHaupt_ = nachDatum_ == datum.size();
            if (!ausHaupt_ && static_cast<std::size_t>(haupt_) < r_->anzahl_) {
                const tDatumscode h = (*r_->liste_)[static_cast<std::size_t>(haupt_)].Datum;
                const std::int32_t v = datum[nachDatum_];
                const tDatumscode d = (*r_->liste_)[static_cast<std::size_t>(v)].Datum;
                ausHaupt_ = h < d || (h == d && haupt_ < v);
            }
            aktuell_ = ausHaupt_ ? haupt_ : datum[nachDatum_];
        }

        const tReihenfolge* r_ = nullptr;
        std::size_t i_ = 0;
        std::int32_t aktuell_ = 0;
        // the next place in list order that is not displaced, and the next displaced place
        std::int32_t haupt_ = 0;
        std::size_t nachPlatz_ = 0, nachDatum_ = 0;
        bool ausHaupt_ = true;
    };

    tReihenfolge() = default;
    // The order of `liste`, in date order but for the places in `versetzt`.
    tReihenfolge(const tBlockliste<DirGlied1>& liste, std::vector<std::int32_t> versetzt)
        : liste_(&liste), anzahl_(liste.size()), versetztNachPlatz_(std::move(versetzt)) {
        std::sort(versetztNachPlatz_.begin(), versetztNachPlatz_.end());
        versetztNachDatum_ = versetztNachPlatz_;
        std::stable_sort(versetztNachDatum_.begin(), versetztNachDatum_.end(),
                         [&](std::int32_t a, std::int32_t b) { return liste[a].Datum < liste[b].Datum; });
    }
    // The order given by a table of all places.
    explicit tReihenfolge(tUngenullterVektor<std::int32_t> plaetze)
        : anzahl_(plaetze.size()), plaetze_(std::move(plaetze)) {}

    std::size_t size() const { return anzahl_; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, anzahl_}; }

  private:
    const tBlockliste<DirGlied1>* liste_ = nullptr;
    std::size_t anzahl_ = 0;
    tUngenullterVektor<std::int32_t> plaetze_;
    std::vector<std::int32_t> versetztNachPlatz_;  // ascending
    std::vector<std::int32_t> versetztNachDatum_;  // by date, equal dates ascending
};

// The orders of the four class lists of the store.
std::array<tReihenfolge, 4> AlleReihenfolgen();

}  // namespace km
