// Large tables that are read at random places (hash tables over a million keys) ask
// the kernel for 2 MB pages: with 4 KB pages nearly every look-up also missed the
// address cache, and under virtualisation each such miss costs a two-level walk.
// Only a hint; where the kernel does not give large pages, nothing changes.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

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

inline constexpr std::size_t GrosseSeite = std::size_t{2} << 20;

// Untouched memory for a block of `n` bytes that a large page can back: aligned to one
// and asked for it. Records and texts of a journal are written once into fresh memory,
// and with 4 KB pages every 4 KB of them cost a page fault, under virtualisation a
// costly one; a large page costs one fault for 2 MB.
inline void* GrossenBlockHolen(std::size_t n) {
    n = (n + GrosseSeite - 1) / GrosseSeite * GrosseSeite;
    void* p = ::operator new(n, std::align_val_t{GrosseSeite});
    GrosseSeitenErbitten(p, n);
    return p;
}
inline void GrossenBlockFreigeben(void* p) {
    ::operator delete(p, std::align_val_t{GrosseSeite});
}
struct tGrossenBlockFreigeber {
    void operator()(void* p) const { GrossenBlockFreigeben(p); }
};

// `v` gets `anzahl` copies of `wert` in memory that asked for large pages.
template <typename T>
void MitGrossenSeitenFuellen(std::vector<T>& v, std::size_t anzahl, const T& wert) {
    std::vector<T> neu;
    neu.reserve(anzahl);
    GrosseSeitenErbitten(neu.data(), anzahl * sizeof(T));
    neu.assign(anzahl, wert);
    v.swap(neu);
}

}  // namespace km
