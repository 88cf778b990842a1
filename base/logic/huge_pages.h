// Large tables that are read at random places (hash tables over a million keys) ask
// the kernel for 2 MB pages: with 4 KB pages nearly every look-up also missed the
// address cache, and under virtualisation each such miss costs a two-level walk.
// Only a hint; where the kernel does not give large pages, nothing changes.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace km {

// Asks for large pages for the untouched memory [p, p + n); call before first use.
inline void GrosseSeitenErbitten(void* p, std::size_t n) {
    constexpr std::uintptr_t seite = 4096;
    constexpr std::size_t mindestens = std::size_t{2} << 20;
    if (n < mindestens) return;
    const auto a = (reinterpret_cast<std::uintptr_t>(p) + seite - 1) & ~(seite - 1);
    const auto e = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(seite - 1);
    if (e > a) ::madvise(reinterpret_cast<void*>(a), e - a, MADV_HUGEPAGE);
}

// Memory for a block that is filled from its start, such as the blocks of a block list
// or a text arena. From 2 MB on it lies on a 2 MB boundary and asks for large pages:
// filling it then takes one page fault a 2 MB instead of one a 4 KB, and under
// virtualisation those faults were a tenth of reading a journal. Smaller blocks are
// ordinary memory. Given back with std::free (tBlockFreigabe).
inline constexpr std::size_t GrosseSeite = std::size_t{2} << 20;

inline void* BlockHolen(std::size_t n) {
    void* p = nullptr;
    if (n >= GrosseSeite) {
        const std::size_t gerundet = (n + GrosseSeite - 1) / GrosseSeite * GrosseSeite;
        p = std::aligned_alloc(GrosseSeite, gerundet);
        if (p) GrosseSeitenErbitten(p, gerundet);
    } else {
        p = std::malloc(n == 0 ? 1 : n);
    }
    if (!p) throw std::bad_alloc();
    return p;
}

struct tBlockFreigabe {
    void operator()(void* p) const noexcept { std::free(p); }
};

}  // namespace km
