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

#include "base/logic/huge_pages.h"

namespace km {

class tBlockquelle {
  public:
    // Blocks of `blockbytes` bytes (a multiple of 16, so that any record lies aligned
    // in every block).
    explicit tBlockquelle(std::size_t blockbytes) : blockbytes_(blockbytes) {
        if (blockbytes_ == 0 || blockbytes_ % 16 != 0) throw std::logic_error("tBlockquelle: block size");
    }
    tBlockquelle(const tBlockquelle&) = delete;
    tBlockquelle& operator=(const tBlockquelle&) = delete;
    // a source moved from is empty, without room in pieces it no longer owns
    tBlockquelle(tBlockquelle&& o) noexcept
        : blockbytes_(o.blockbytes_),
          stuecke_(std::move(o.stuecke_)),
          frei_(std::exchange(o.frei_, nullptr)),
          rest_(std::exchange(o.rest_, 0)) {
        o.stuecke_.clear();
    }
    tBlockquelle& operator=(tBlockquelle&& o) noexcept {
        if (this != &o) {
            clear();
            std::swap(blockbytes_, o.blockbytes_);
            std::swap(stuecke_, o.stuecke_);
            std::swap(frei_, o.frei_);
            std::swap(rest_, o.rest_);
        }
        return *this;
    }

    std::size_t Blockbytes() const { return blockbytes_; }

    // A new block of Blockbytes bytes, uninitialised; it stays where it is until the
    // source is cleared. The first piece holds one block, so that a short list stays
    // small; throws std::bad_alloc when there is no memory.
    char* Holen() {
        if (rest_ < blockbytes_) {
            const std::size_t groesse =
                stuecke_.empty() ? blockbytes_ : (blockbytes_ + GrosseSeite - 1) / GrosseSeite * GrosseSeite;
            stuecke_.reserve(stuecke_.size() + 1);
            stuecke_.emplace_back(static_cast<char*>(BlockHolen(groesse)), tBlockFreigabe{groesse});
            frei_ = stuecke_.back().get();
            rest_ = groesse;
        }
        char* block = frei_;
        frei_ += blockbytes_;
        rest_ -= blockbytes_;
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
    // The same for the rest of the last piece that no block was taken from yet.
    void RestZurueckgeben() { SeitenZurueckgeben(frei_, rest_); }

    // Gives all memory back; every block handed out becomes invalid.
    void clear() {
        stuecke_.clear();
        stuecke_.shrink_to_fit();
        frei_ = nullptr;
        rest_ = 0;
    }

  private:
    std::size_t blockbytes_;
    std::vector<std::unique_ptr<char, tBlockFreigabe>> stuecke_;  // the memory the blocks lie in
    char* frei_ = nullptr;
    std::size_t rest_ = 0;
};

}  // namespace km
