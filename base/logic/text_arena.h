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
#include <vector>

#include "base/logic/huge_pages.h"
#include "base/logic/short_text.h"

namespace km {

class tTextarena {
  public:
    // The first block; the later ones are large blocks (BlockHolen), so that an arena
    // of a few texts stays small and one of a million takes few page faults.
    static constexpr std::size_t Blockgroesse = std::size_t{1} << 18;
    static constexpr std::size_t GrosseBlockgroesse = GrosseSeite;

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
    tKurztext KurztextAblegen(std::string_view t) {
        if (t.empty()) return {};
        const std::size_t vorspann = tKurztext::Vorspann(t.size());
        char* ziel = Platz(vorspann + t.size());
        const tKurztext k = tKurztext::LaengeSchreiben(ziel, t.size());
        std::memcpy(ziel + vorspann, t.data(), t.size());
        return k;
    }
    // Gives all memory back; every view handed out becomes invalid.
    void clear() {
        bloecke_.clear();
        bloecke_.shrink_to_fit();
        naechster_ = nullptr;
        frei_ = 0;
    }

  private:
    // Room for `n` bytes, in a new block when the current one has too little left.
    char* Platz(std::size_t n) {
        if (n > frei_) {
            const std::size_t groesse = std::max(bloecke_.empty() ? Blockgroesse : GrosseBlockgroesse, n);
            bloecke_.emplace_back(static_cast<char*>(BlockHolen(groesse)), tBlockFreigabe{groesse});
            naechster_ = bloecke_.back().get();
            frei_ = groesse;
        }
        char* ziel = naechster_;
        naechster_ += n;
        frei_ -= n;
        return ziel;
    }
    std::vector<std::unique_ptr<char, tBlockFreigabe>> bloecke_;
    char* naechster_ = nullptr;
    std::size_t frei_ = 0;
};

}  // namespace km
