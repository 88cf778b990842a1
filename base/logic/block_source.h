// Blocks of one fixed size, cut one after the other from pieces of whole large pages
// (BlockHolen): a million records then take a few dozen page faults instead of tens
// of thousands. Several lists that grow side by side can share one source (the four
// class lists of the booking store and the arena of their texts): each list on its own
// left the last large page it took partly empty, and a large page counts whole in the
// run's memory from its first use, so five lists left up to five such pages beside
// their records at the run's peak. Together they leave only the piece filled last.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/logic/block_ahead.h"
#include "base/logic/huge_pages.h"

namespace km {

class tBlockquelle {
  public:
    // Blocks of `blockbytes` bytes (a multiple of 16, so that any record lies aligned
    // in every block).
    // `vorausholen`: while a piece of whole large pages fills, the next one is got and
    // touched ahead (tBlockVoraus), for a source that grows large, such as the booking
    // store of a year, whose first touches cost its filling thread dearly.
    explicit tBlockquelle(std::size_t blockbytes, bool vorausholen = false)
        : blockbytes_(blockbytes), vorausholen_(vorausholen) {
        if (blockbytes_ == 0 || blockbytes_ % 16 != 0) throw std::logic_error("tBlockquelle: block size");
    }
    tBlockquelle(const tBlockquelle&) = delete;
    tBlockquelle& operator=(const tBlockquelle&) = delete;
    // a source moved from is empty, without room in pieces it no longer owns
    tBlockquelle(tBlockquelle&& o) noexcept
        : blockbytes_(o.blockbytes_),
          vorausholen_(o.vorausholen_),
          stuecke_(std::move(o.stuecke_)),
          frei_(std::exchange(o.frei_, nullptr)),
          rest_(std::exchange(o.rest_, 0)),
          voraus_(std::move(o.voraus_)) {
        o.stuecke_.clear();
    }
    tBlockquelle& operator=(tBlockquelle&& o) noexcept {
        if (this != &o) {
            clear();
            std::swap(blockbytes_, o.blockbytes_);
            std::swap(stuecke_, o.stuecke_);
            std::swap(frei_, o.frei_);
            std::swap(rest_, o.rest_);
            std::swap(vorausholen_, o.vorausholen_);
            std::swap(voraus_, o.voraus_);
        }
        return *this;
    }

    std::size_t Blockbytes() const { return blockbytes_; }

    // A new block of Blockbytes bytes, uninitialised; it stays where it is until the
    // source is cleared. The first piece holds one block, so that a short list stays
    // small; throws std::bad_alloc when there is no memory.
    char* Holen() {
        if (rest_ < blockbytes_) {
            const std::size_t groesse = stuecke_.empty() ? blockbytes_ : GanzeSeiten();
            stuecke_.reserve(stuecke_.size() + 1);
            char* stueck = static_cast<char*>(voraus_.Holen(groesse));
            stuecke_.emplace_back(stueck, tBlockFreigabe{groesse});
            frei_ = stueck;
            rest_ = groesse;
        }
        char* block = frei_;
        frei_ += blockbytes_;
        rest_ -= blockbytes_;
        // the next piece is got once the last eighth of a piece of large pages is
        // reached (two blocks, some thousands of bookings): early enough to be ready, and
        // late enough that a store which stops growing seldom holds it unused beside its
        // records at the run's peak
        if (vorausholen_ && stuecke_.size() > 1 && rest_ < stuecke_.back().get_deleter().Groesse / 8)
            voraus_.Anstossen(GanzeSeiten());
        return block;
    }
    // Gives the pages of [von, von + n) back to the system (SeitenZurueckgeben): memory
    // of this source whose bytes are not needed, such as the unused end of a list's
    // last block. They count again once written. The piece they lie in goes back to
    // the system with the source, not into the store of large pages.
    void SeitenZurueckgeben(char* von, std::size_t n) {
        if (n == 0) return;
        for (auto& s : stuecke_) {
            char* anfang = s.get();
            if (von >= anfang && von < anfang + s.get_deleter().Groesse) {
                s.get_deleter().NichtBehalten = true;
                km::SeitenZurueckgeben(von, std::min<std::size_t>(n, anfang + s.get_deleter().Groesse - von));
                return;
            }
        }
    }
    // The same for the rest of the last piece that no block was taken from yet, and
    // for the piece got ahead: memory the source may not need any more.
    void RestZurueckgeben() {
        SeitenZurueckgeben(frei_, rest_);
        voraus_.Verwerfen(false);
    }

    // Gives all memory back; every block handed out becomes invalid.
    void clear() {
        voraus_.Verwerfen(true);
        stuecke_.clear();
        stuecke_.shrink_to_fit();
        frei_ = nullptr;
        rest_ = 0;
    }

  private:
    // A piece after the first: whole large pages, at least one block.
    std::size_t GanzeSeiten() const { return (blockbytes_ + GrosseSeite - 1) / GrosseSeite * GrosseSeite; }

    std::size_t blockbytes_;
    bool vorausholen_ = false;
    std::vector<std::unique_ptr<char, tBlockFreigabe>> stuecke_;  // the memory the blocks lie in
    char* frei_ = nullptr;
    std::size_t rest_ = 0;
    tBlockVoraus voraus_;  // the next piece, got ahead
};

}  // namespace km
