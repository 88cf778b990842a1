// Texts of many records side by side, as in tTextarena, but a record keeps where its
// text lies as a 5-byte position instead of an 8-byte pointer: a million records each
// save the bytes, and they are first-touched memory that counts in the run's peak. A
// position is the block number times the block size plus the place in the block; a
// text never spans two blocks, so the rest of a block too small for the next text
// stays unused. A stored text never moves until the arena is cleared. The blocks come
// from a block source (tBlockquelle): the arena's own, or one it shares with the
// lists of the records that keep the positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/logic/block_source.h"

namespace km {

class tStellenarena {
  public:
    // Every block holds this many bytes and spans as many positions.
    static constexpr std::size_t Blockgroesse = std::size_t{1} << 17;
    // The longest text one call stores.
    static constexpr std::size_t Hoechstlaenge = Blockgroesse;
    // Positions have 40 bits: a terabyte of text.
    static constexpr std::uint64_t Stellengrenze = std::uint64_t{1} << 40;

    tStellenarena() = default;
    // An arena whose blocks come from `quelle`, which must outlive its use and hand out
    // blocks of Blockgroesse. clear() forgets the blocks; their memory goes back with
    // the source's.
    explicit tStellenarena(tBlockquelle& quelle) : quelle_(&quelle) {
        if (quelle.Blockbytes() != Blockgroesse) throw std::logic_error("tStellenarena: block size of the source");
    }
    tStellenarena(const tStellenarena&) = delete;
    tStellenarena& operator=(const tStellenarena&) = delete;

    // Stores `a` followed by `b` (together at most Hoechstlaenge bytes) as one text;
    // its position. Throws std::bad_alloc when there is no memory or no position left.
    std::uint64_t Ablegen(std::string_view a, std::string_view b) {
        const std::size_t n = a.size() + b.size();
        if (n == 0) return 0;
        if (n > frei_) {
            if (static_cast<std::uint64_t>(bloecke_.size() + 1) * Blockgroesse > Stellengrenze)
                throw std::bad_alloc();
            bloecke_.reserve(bloecke_.size() + 1);
            bloecke_.push_back((quelle_ ? *quelle_ : eigene_).Holen());
            frei_ = Blockgroesse;
            belegt_ = 0;
        }
        char* ziel = bloecke_.back() + belegt_;
        if (!a.empty()) std::memcpy(ziel, a.data(), a.size());
        if (!b.empty()) std::memcpy(ziel + a.size(), b.data(), b.size());
        const std::uint64_t stelle = static_cast<std::uint64_t>(bloecke_.size() - 1) * Blockgroesse + belegt_;
        belegt_ += n;
        frei_ -= n;
        return stelle;
    }
    // The first byte of the text at `stelle` (of this arena, not cleared since; an
    // empty text has no bytes to look at).
    const char* Zeiger(std::uint64_t stelle) const {
        return bloecke_[static_cast<std::size_t>(stelle / Blockgroesse)] + stelle % Blockgroesse;
    }
    bool empty() const { return bloecke_.empty(); }
    // The blocks as they stand, for a reader on another thread that keeps its own copy
    // of their addresses (a position's block is its number, as in Zeiger).
    std::size_t Blockzahl() const { return bloecke_.size(); }
    const char* Block(std::size_t b) const { return bloecke_[b]; }
    // Gives the pages of the last block that no text lies in yet back to the system
    // (tBlockquelle::SeitenZurueckgeben); they count again once texts fill them.
    void UngenutztesZurueckgeben() {
        if (!bloecke_.empty()) (quelle_ ? *quelle_ : eigene_).SeitenZurueckgeben(bloecke_.back() + belegt_, frei_);
    }
    // Gives all memory back; every position handed out becomes invalid.
    void clear() {
        bloecke_.clear();
        bloecke_.shrink_to_fit();
        eigene_.clear();
        frei_ = 0;
        belegt_ = 0;
    }

  private:
    std::vector<char*> bloecke_;
    tBlockquelle eigene_{Blockgroesse};  // the blocks' memory, without a shared source
    tBlockquelle* quelle_ = nullptr;     // the shared source, if any
    std::size_t frei_ = 0;
    std::size_t belegt_ = 0;
};

}  // namespace km
