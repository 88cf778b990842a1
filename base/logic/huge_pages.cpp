#include "base/logic/huge_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

#include "base/logic/thread_policy.h"

namespace km {

namespace {

// Blocks of one large page given back and not yet handed out again. At most as many
// as the booking store of a year of thirty million bookings fills; what is given back
// beyond goes to the system at once. The store of ten million bookings fills some
// three hundred: with room for only part of them the journal loaded next took the rest
// as fresh memory, which the kernel clears page by page, and a year ten times as large
// cost far more than ten times as much. The run empties the store of blocks at its
// end, and no phase gives back more than it held, so the store never holds more than
// the run had in use at once.
struct tBlockvorrat {
    static constexpr std::size_t Hoechstens = 1024;
    std::mutex Sperre;
    std::vector<void*> Frei;
};

tBlockvorrat& Vorrat() {
    // never destroyed: blocks may still be given back while static objects go
    static auto* v = new tBlockvorrat;
    return *v;
}

std::size_t GroesseGerundet(std::size_t n) {
    return (n + GrosseSeite - 1) / GrosseSeite * GrosseSeite;
}

// `n` bytes (whole large pages) on a large-page boundary, straight from the system;
// nullptr when there is no memory. Through the C library each such block also touched
// a page for its header before the boundary and one at the start of its mapping: some
// two hundred kilobytes of a rerun's peak, beside a store of a million bookings. The
// system mostly lays a mapping of whole large pages on their boundary by itself; where
// it does not, a mapping one large page longer is cut down to the boundary.
void* GrosseSeitenAbbilden(std::size_t n) {
    constexpr int schutz = PROT_READ | PROT_WRITE;
    constexpr int art = MAP_PRIVATE | MAP_ANONYMOUS;
    void* p = ::mmap(nullptr, n, schutz, art, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    if (reinterpret_cast<std::uintptr_t>(p) % GrosseSeite == 0) return p;
    ::munmap(p, n);
    p = ::mmap(nullptr, n + GrosseSeite, schutz, art, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto anfang = reinterpret_cast<std::uintptr_t>(p);
    const auto grenze = (anfang + GrosseSeite - 1) & ~(std::uintptr_t{GrosseSeite} - 1);
    if (grenze > anfang) ::munmap(p, grenze - anfang);
    const auto ende = anfang + n + GrosseSeite;
    if (ende > grenze + n) ::munmap(reinterpret_cast<void*>(grenze + n), ende - (grenze + n));
    return reinterpret_cast<void*>(grenze);
}

void GrosseSeitenFreigeben(void* p, std::size_t n) {
    ::munmap(p, GroesseGerundet(n));
}

}  // namespace

void* BlockHolen(std::size_t n) {
    void* p = nullptr;
    if (n >= GrosseSeite) {
        const std::size_t gerundet = GroesseGerundet(n);
        if (gerundet == GrosseSeite) {
            tBlockvorrat& v = Vorrat();
            const std::lock_guard<std::mutex> sperre(v.Sperre);
            if (!v.Frei.empty()) {
                p = v.Frei.back();
                v.Frei.pop_back();
                ASAN_UNPOISON_MEMORY_REGION(p, GrosseSeite);
                return p;
            }
        }
        p = GrosseSeitenAbbilden(gerundet);
        if (p) GrosseSeitenErbitten(p, gerundet);
    } else {
        p = std::malloc(n == 0 ? 1 : n);
    }
    if (!p) throw std::bad_alloc();
    return p;
}

void* NullblockHolen(std::size_t n) {
    if (GroesseGerundet(n) > GrosseSeite) {
        // never one of the kept blocks, which hold what their last user wrote
        void* p = GrosseSeitenAbbilden(GroesseGerundet(n));
        if (!p) throw std::bad_alloc();
        GrosseSeitenErbitten(p, GroesseGerundet(n));
        return p;
    }
    void* p = BlockHolen(n);
    std::memset(p, 0, n);
    return p;
}

void BlockFreigeben(void* p, std::size_t n) noexcept {
    if (!p) return;
    if (n >= GrosseSeite && GroesseGerundet(n) == GrosseSeite) {
        tBlockvorrat& v = Vorrat();
        const std::lock_guard<std::mutex> sperre(v.Sperre);
        if (v.Frei.size() < tBlockvorrat::Hoechstens) {
            try {
                v.Frei.push_back(p);
                // a text or record used after its block went back is still found
                ASAN_POISON_MEMORY_REGION(p, GrosseSeite);
                return;
            } catch (...) {
                // no room to keep it: it goes back
            }
        }
    }
    BlockZurueckgeben(p, n);
}

void BlockZurueckgeben(void* p, std::size_t n) noexcept {
    if (!p) return;
    if (n >= GrosseSeite)
        GrosseSeitenFreigeben(p, n);
    else
        std::free(p);
}

void SeitenZurueckgeben(void* p, std::size_t n) noexcept {
    // only a hint: where the system keeps the pages, they just keep counting
    SeitenRaten(p, n, MADV_DONTNEED);
}

tSeitenVoraus::tSeitenVoraus(void* p, std::size_t n) : p_(static_cast<char*>(p)), n_(n) {
#ifdef MADV_POPULATE_WRITE
    if (n <= GrosseSeite || !NebenherErlaubt()) return;
    try {
        faden_ = std::thread([this] { Vorauslaufen(); });
    } catch (const std::system_error&) {
        // the filling thread touches its pages itself, as before
    }
#endif
}

tSeitenVoraus::~tSeitenVoraus() {
    ende_.store(true, std::memory_order_relaxed);
    if (faden_.joinable()) faden_.join();
}

void tSeitenVoraus::Vorauslaufen() noexcept {
#ifdef MADV_POPULATE_WRITE
    const tFadenzaehlung zaehlung(tFadenart::Nebenarbeit);
    constexpr std::size_t fenster = GrosseSeite / 4;  // see the header
    for (std::size_t b = 0; b < n_; b += GrosseSeite) {
        while (b >= stand_.load(std::memory_order_relaxed) + fenster) {
            if (ende_.load(std::memory_order_relaxed)) return;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (ende_.load(std::memory_order_relaxed)) return;
        // present and writable, its content as it is: the filling thread may be writing
        // there already
        if (::madvise(p_ + b, std::min(GrosseSeite, n_ - b), MADV_POPULATE_WRITE) != 0) return;
    }
#endif
}

void SpeicherverwaltungEinrichten() noexcept {
    // the library's own starting value; setting it also keeps the bound from moving
    constexpr int grenze = 128 << 10;
    ::mallopt(M_MMAP_THRESHOLD, grenze);
    ::mallopt(M_ARENA_MAX, 2);
}

void BlockvorratLeeren() noexcept {
    BlockvorratBegrenzen(0);
}

void BlockvorratBegrenzen(std::size_t hoechstens) noexcept {
    tBlockvorrat& v = Vorrat();
    std::vector<void*> frei;
    {
        const std::lock_guard<std::mutex> sperre(v.Sperre);
        if (v.Frei.size() <= hoechstens) return;
        if (hoechstens == 0) {
            frei.swap(v.Frei);
        } else {
            try {
                frei.assign(v.Frei.begin() + static_cast<std::ptrdiff_t>(hoechstens), v.Frei.end());
            } catch (...) {
                return;  // no room to list them: they stay kept
            }
            v.Frei.resize(hoechstens);
        }
    }
    for (void* p : frei) {
        ASAN_UNPOISON_MEMORY_REGION(p, GrosseSeite);
        GrosseSeitenFreigeben(p, GrosseSeite);
    }
}

}  // namespace km
