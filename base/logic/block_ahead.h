// The next block of a store that grows, got from BlockHolen and first touched on a
// thread of its own while the block before it fills. The kernel clears a fresh large
// page at its first touch, and under a virtual machine that is a large part of the
// processing thread's time while it reads a year's booking files (bench/NOTES.md);
// touched ahead, the page is ready when the store needs it. A store holds at most one
// block ahead.
#pragma once

#include <cstddef>
#include <future>

namespace km {

class tBlockVoraus {
  public:
    tBlockVoraus() = default;
    tBlockVoraus(const tBlockVoraus&) = delete;
    tBlockVoraus& operator=(const tBlockVoraus&) = delete;
    tBlockVoraus(tBlockVoraus&& o) noexcept = default;
    tBlockVoraus& operator=(tBlockVoraus&& o) noexcept {
        if (this != &o) {
            Verwerfen(true);
            block_ = std::move(o.block_);
            groesse_ = o.groesse_;
        }
        return *this;
    }
    ~tBlockVoraus() { Verwerfen(true); }

    // Starts getting a block of `n` bytes, unless one is under way, the thread policy
    // allows no thread beside the processing thread or none can be made (then the
    // store gets its next block itself, as before).
    void Anstossen(std::size_t n) noexcept;
    // A block of `n` bytes: the one got ahead when it has that size, once it is there,
    // else one from BlockHolen (which throws std::bad_alloc when there is no memory).
    void* Holen(std::size_t n);
    // A block got ahead and not taken: kept for the next BlockHolen (`behalten`), or
    // given back to the system at once, where it would only count in the run's memory.
    void Verwerfen(bool behalten) noexcept;

  private:
    std::future<void*> block_;
    std::size_t groesse_ = 0;
};

}  // namespace km
