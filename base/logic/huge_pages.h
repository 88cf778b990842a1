// Large tables that are read at random places (hash tables over a million keys) ask
// the kernel for 2 MB pages: with 4 KB pages nearly every look-up also missed the
// address cache, and under virtualisation each such miss costs a two-level walk.
// Only a hint; where the kernel does not give large pages, nothing changes.
#pragma once

#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace km {

// Gives the system `rat` (madvise) for the whole small pages within [p, p + n).
inline void SeitenRaten(void* p, std::size_t n, int rat) {
    constexpr std::uintptr_t seite = 4096;
    const auto a = (reinterpret_cast<std::uintptr_t>(p) + seite - 1) & ~(seite - 1);
    const auto e = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(seite - 1);
    if (e > a) ::madvise(reinterpret_cast<void*>(a), e - a, rat);
}

// Asks for large pages for the untouched memory [p, p + n); call before first use.
inline void GrosseSeitenErbitten(void* p, std::size_t n) {
    constexpr std::size_t mindestens = std::size_t{2} << 20;
    if (n >= mindestens) SeitenRaten(p, n, MADV_HUGEPAGE);
}

// Memory for a block that is filled from its start, such as the blocks of a block list
// or a text arena. From 2 MB on it lies on a 2 MB boundary and asks for large pages:
// filling it then takes one page fault a 2 MB instead of one a 4 KB, and under
// virtualisation those faults were a tenth of reading a journal. Smaller blocks are
// ordinary memory. Given back with BlockFreigeben (tBlockFreigabe) and the same size.
inline constexpr std::size_t GrosseSeite = std::size_t{2} << 20;

// A block of at least `n` bytes; throws std::bad_alloc when there is no memory.
void* BlockHolen(std::size_t n);
// A block of at least `n` bytes that reads as zeros, as BlockHolen gives it otherwise.
// Beyond one large page it comes straight from the system and none of its pages counts
// in the run's memory before it is written: a table filled from its start to its end
// grows in memory only as it fills.
void* NullblockHolen(std::size_t n);
// Gives back a block of BlockHolen(n). Blocks of one large page are kept for the next
// BlockHolen: the phases of a run (the journal written, then loaded, then the sheets)
// fill one after the other what the one before gave back, and memory touched before
// costs no page fault and no clearing by the kernel again.
void BlockFreigeben(void* p, std::size_t n) noexcept;
// Gives back a block of BlockHolen(n) to the system at once, never to be kept: a block
// some of whose pages went back with SeitenZurueckgeben would cost its next user a page
// fault for each of them.
void BlockZurueckgeben(void* p, std::size_t n) noexcept;
// Gives the whole small pages within [p, p + n) back to the system: they read as zeros
// from then on and count in the run's memory only once they are written again, as
// ordinary pages. For the unused end of a block whose bytes there are not needed. A
// large page touched there is split, and only the pages given back leave it.
void SeitenZurueckgeben(void* p, std::size_t n) noexcept;
// Makes the pages of a block of NullblockHolen present on a thread of its own, ahead of
// the thread that fills the block from its start: a large page once the byte that
// thread reports (Erreicht) is within a quarter of a large page of it, so the block
// grows in memory about as it fills. A window of a whole large page beside the large
// pages a growing table gives back as it empties lay two megabytes more beside the
// booking store at the peak of a run whose bookings all fall on one day in half of the
// runs; the quarter is still ahead of the filling thread.
// Under virtualisation the first touch of fresh memory cost the filling thread more
// than its own work (bench/NOTES.md). Nothing where the thread policy allows no thread
// beside the processing thread, for a block of one large page or less, or where the
// kernel cannot make pages present on request.
class tSeitenVoraus {
  public:
    tSeitenVoraus(void* p, std::size_t n);
    ~tSeitenVoraus();
    tSeitenVoraus(const tSeitenVoraus&) = delete;
    tSeitenVoraus& operator=(const tSeitenVoraus&) = delete;
    // The filling thread has come to byte `bytes` of the block.
    void Erreicht(std::size_t bytes) noexcept { stand_.store(bytes, std::memory_order_relaxed); }

  private:
    void Vorauslaufen() noexcept;

    char* p_;
    std::size_t n_;
    std::atomic<std::size_t> stand_{0};
    std::atomic<bool> ende_{false};
    std::thread faden_;
};

// Gives the kept blocks back to the system (at the end of a run).
void BlockvorratLeeren() noexcept;
// Gives back the kept blocks beyond the first `hoechstens`: a phase that knows it
// takes no more returns the rest before it grows beside them.
void BlockvorratBegrenzen(std::size_t hoechstens) noexcept;

// Sets up the C library's memory for a program's runs. Call once, at the start of a
// program, before any thread is started.
// - The bound from which an allocation gets memory of its own from the system stays at
//   its starting value. By default it rises to the size of each such allocation given
//   back (up to 32 MB), and from then on allocations of that size come from the memory
//   the library keeps and hardly ever returns: the entries of one large account sheet
//   after another, on several worker threads, stayed with the process and raised the
//   whole run's peak by a sixth. With the bound kept, a large block goes back to the
//   system when it is freed.
// - The threads share two memory pools instead of one for each thread at work at once:
//   the sheet workers, readers and writers each kept what they had given back in a
//   pool of their own, where the others could not use it again, and a whole run's peak
//   held half a megabyte of such memory.
void SpeicherverwaltungEinrichten() noexcept;

struct tBlockFreigabe {
    std::size_t Groesse = 0;
    bool NichtBehalten = false;  // some pages went back: BlockZurueckgeben
    void operator()(void* p) const noexcept {
        if (NichtBehalten)
            BlockZurueckgeben(p, Groesse);
        else
            BlockFreigeben(p, Groesse);
    }
};

}  // namespace km
