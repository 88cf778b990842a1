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

namespace km {

class tTextarena {
  public:
    // The first block; the later ones are large blocks (BlockHolen), so that an arena
    // of a few texts stays small and one of a million takes few page faults.
    static constexpr std::size_t Blockgroesse = std::size_t{1} << 18;
    static constexpr std::size_t GrosseBlockgroesse = GrosseSeite;

    // A copy of `t` in the arena.
    std::string_view Ablegen(std::string_view t) {
        if (t.empty()) return {};
        if (t.size() > frei_) {
            const std::size_t groesse = std::max(bloecke_.empty() ? Blockgroesse : GrosseBlockgroesse, t.size());
            bloecke_.emplace_back(static_cast<char*>(BlockHolen(groesse)), tBlockFreigabe{groesse});
            naechster_ = bloecke_.back().get();
            frei_ = groesse;
        }
        char* ziel = naechster_;
        std::memcpy(ziel, t.data(), t.size());
        naechster_ += t.size();
        frei_ -= t.size();
        return {ziel, t.size()};
    }
    // Gives all memory back; every view handed out becomes invalid.
    void clear() {
        bloecke_.clear();
        bloecke_.shrink_to_fit();
        naechster_ = nullptr;
        frei_ = 0;
    }

  private:
    std::vector<std::unique_ptr<char, tBlockFreigabe>> bloecke_;
    char* naechster_ = nullptr;
    std::size_t frei_ = 0;
};

}  // namespace km
