// Texts of many records kept side by side in large blocks: one allocation for
// thousands of texts where a std::string a record made one allocation a text, and the
// texts of records read one after another lie together in memory. A stored text never
// moves, so its view stays valid until the arena is cleared or destroyed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/logic/huge_pages.h"
#include "base/logic/short_text.h"

namespace km {

class tTextarena {
  public:
    // The first block; the later ones are of half a large page, so that an arena of a
    // few texts stays small and one of a million takes few allocations. They stay below
    // a large page, which the system would make present whole at its first use: memory
    // is touched only as far as texts are kept, and the mostly empty last block of the
    // item names of a journal's long item lists no longer counted fully in the peak.
    static constexpr std::size_t Blockgroesse = std::size_t{1} << 18;
    static constexpr std::size_t GrosseBlockgroesse = GrosseSeite / 2;

    tTextarena() = default;
    // An arena whose blocks double from `ersterBlock` bytes until they reach
    // 128 KiB; the ones after that are of GrosseBlockgroesse. For a store of which there
    // are many, most holding a few texts.
    explicit tTextarena(std::size_t ersterBlock) : ersterBlock_(std::max<std::size_t>(ersterBlock, 1)) {}
    tTextarena(const tTextarena&) = delete;
    tTextarena& operator=(const tTextarena&) = delete;
    // an arena moved from is empty, without room in blocks it no longer owns
    tTextarena(tTextarena&& o) noexcept
        : bloecke_(std::move(o.bloecke_)),
          ersterBlock_(o.ersterBlock_),
          letzterBlock_(std::exchange(o.letzterBlock_, 0)),
          naechster_(std::exchange(o.naechster_, nullptr)),
          frei_(std::exchange(o.frei_, 0)) {
        o.bloecke_.clear();
    }
    tTextarena& operator=(tTextarena&& o) noexcept {
        if (this != &o) {
            clear();
            bloecke_ = std::move(o.bloecke_);
            o.bloecke_.clear();
            ersterBlock_ = o.ersterBlock_;
            letzterBlock_ = std::exchange(o.letzterBlock_, 0);
            naechster_ = std::exchange(o.naechster_, nullptr);
            frei_ = std::exchange(o.frei_, 0);
        }
        return *this;
    }

    // A copy of `t` in the arena.
    std::string_view Ablegen(std::string_view t) { return Ablegen(t, {}); }
    // A copy of `a` followed by `b` as one text, put together in the arena itself
    // rather than in a buffer first.
    std::string_view Ablegen(std::string_view a, std::string_view b) {
        const std::size_t n = a.size() + b.size();
        if (n == 0) return {};
        char* ziel = Platz(n);
        if (!a.empty()) std::memcpy(ziel, a.data(), a.size());
        if (!b.empty()) std::memcpy(ziel + a.size(), b.data(), b.size());
        return {ziel, n};
    }
    // A copy of `t` behind its length, for a record that keeps one pointer to it.
    tKurztext KurztextAblegen(std::string_view t) { return KurztextAblegen(t, {}); }
    // A copy of `a` followed by `b` as one text behind its length.
    tKurztext KurztextAblegen(std::string_view a, std::string_view b) {
        const std::size_t n = a.size() + b.size();
        if (n == 0) return {};
        const std::size_t vorspann = tKurztext::Vorspann(n);
        char* ziel = Platz(vorspann + n);
        const tKurztext k = tKurztext::LaengeSchreiben(ziel, n);
        if (!a.empty()) std::memcpy(ziel + vorspann, a.data(), a.size());
        if (!b.empty()) std::memcpy(ziel + vorspann + a.size(), b.data(), b.size());
        return k;
    }
    // Gives all memory back; every view handed out becomes invalid.
    void clear() {
        bloecke_.clear();
        bloecke_.shrink_to_fit();
        letzterBlock_ = 0;
        naechster_ = nullptr;
        frei_ = 0;
    }

    // Room for `n` bytes that stays where it is until the arena is cleared, in a new
    // block when the current one has too little left.
    char* Platz(std::size_t n) {
        if (n > frei_) {
            constexpr std::size_t verdoppeltBis = std::size_t{1} << 17;
            letzterBlock_ = letzterBlock_ == 0               ? ersterBlock_
                            : letzterBlock_ >= verdoppeltBis ? GrosseBlockgroesse
                                                             : 2 * letzterBlock_;
            const std::size_t groesse = std::max(letzterBlock_, n);
            bloecke_.emplace_back(static_cast<char*>(BlockHolen(groesse)), tBlockFreigabe{groesse});
            naechster_ = bloecke_.back().get();
            frei_ = groesse;
        }
        char* ziel = naechster_;
        naechster_ += n;
        frei_ -= n;
        return ziel;
    }

  private:
    std::vector<std::unique_ptr<char, tBlockFreigabe>> bloecke_;
    std::size_t ersterBlock_ = Blockgroesse;
    std::size_t letzterBlock_ = 0;  // size the block taken last was asked for; 0: none yet
    char* naechster_ = nullptr;
    std::size_t frei_ = 0;
};

}  // namespace km
