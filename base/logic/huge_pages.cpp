#include "base/logic/huge_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sanitizer/asan_interface.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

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
    // the thread that prepares a block (GrosseSeiteVorbereiten), started at the first request
    std::thread Vorbereiter;
    std::condition_variable Auftrag;  // the thread waits for a request or the end
    std::condition_variable Fertig;   // BlockHolen waits for the block under way
    bool Angefordert = false;         // a block is asked for and not yet kept
    bool Ende = false;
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

// A block of one large page, fresh from the system, asked for large pages.
void* FrischeGrosseSeite() {
    void* p = GrosseSeitenAbbilden(GrosseSeite);
    if (p) GrosseSeitenErbitten(p, GrosseSeite);
    return p;
}

void VorbereiterLaufen() {
    tBlockvorrat& v = Vorrat();
    std::unique_lock<std::mutex> l(v.Sperre);
    for (;;) {
        v.Auftrag.wait(l, [&] { return v.Angefordert || v.Ende; });
        if (v.Ende) return;
        l.unlock();
        auto* p = static_cast<volatile char*>(FrischeGrosseSeite());
        // one write a small page makes the whole block present, as a large page or page by page
        if (p)
            for (std::size_t i = 0; i < GrosseSeite; i += 4096) p[i] = 0;
        l.lock();
        if (p) {
            if (v.Frei.size() < tBlockvorrat::Hoechstens) {
                try {
                    v.Frei.push_back(const_cast<char*>(p));
                    ASAN_POISON_MEMORY_REGION(const_cast<char*>(p), GrosseSeite);
                    p = nullptr;
                } catch (...) {
                }
            }
            if (p) GrosseSeitenFreigeben(const_cast<char*>(p), GrosseSeite);
        }
        v.Angefordert = false;
        v.Fertig.notify_all();
    }
}

}  // namespace

void* BlockHolen(std::size_t n) {
    void* p = nullptr;
    if (n >= GrosseSeite) {
        const std::size_t gerundet = GroesseGerundet(n);
        if (gerundet == GrosseSeite) {
            tBlockvorrat& v = Vorrat();
            std::unique_lock<std::mutex> sperre(v.Sperre);
            // the block under way is nearly ready: clearing one here would cost more
            v.Fertig.wait(sperre, [&] { return !v.Frei.empty() || !v.Angefordert; });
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
    constexpr std::uintptr_t seite = 4096;
    const auto a = (reinterpret_cast<std::uintptr_t>(p) + seite - 1) & ~(seite - 1);
    const auto e = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(seite - 1);
    // only a hint: where the system keeps the pages, they just keep counting
    if (e > a) ::madvise(reinterpret_cast<void*>(a), e - a, MADV_DONTNEED);
}

void GrosseSeiteVorbereiten() noexcept {
    tBlockvorrat& v = Vorrat();
    {
        const std::lock_guard<std::mutex> sperre(v.Sperre);
        if (v.Angefordert) return;
        if (!v.Vorbereiter.joinable()) {
            v.Ende = false;
            try {
                v.Vorbereiter = std::thread(VorbereiterLaufen);
            } catch (const std::exception&) {
                return;  // without the thread each page is cleared where it is first used
            }
        }
        v.Angefordert = true;
    }
    v.Auftrag.notify_one();
}

void SeitenvorbereitungBeenden() noexcept {
    tBlockvorrat& v = Vorrat();
    std::thread faden;
    {
        std::unique_lock<std::mutex> sperre(v.Sperre);
        if (!v.Vorbereiter.joinable()) return;
        v.Fertig.wait(sperre, [&] { return !v.Angefordert; });
        v.Ende = true;
        faden = std::move(v.Vorbereiter);
    }
    v.Auftrag.notify_one();
    faden.join();
}

void GrosseFreigabenZurueckgeben() noexcept {
    // the library's own starting value; setting it also keeps the bound from moving
    constexpr int grenze = 128 << 10;
    ::mallopt(M_MMAP_THRESHOLD, grenze);
}

std::size_t BlockvorratGroesse() noexcept {
    tBlockvorrat& v = Vorrat();
    const std::lock_guard<std::mutex> sperre(v.Sperre);
    return v.Frei.size();
}

void BlockvorratLeeren() noexcept {
    SeitenvorbereitungBeenden();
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
