#include "base/logic/block_ahead.h"

#include <new>
#include <system_error>

#include "base/logic/huge_pages.h"
#include "base/logic/thread_policy.h"

namespace km {

namespace {

// A block of `n` bytes with every page touched once (a large page takes one touch);
// nullptr when there is no memory.
void* BlockHolenUndBeruehren(std::size_t n) noexcept {
    void* p = nullptr;
    try {
        p = BlockHolen(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    constexpr std::size_t seite = 4096;
    auto* c = static_cast<volatile char*>(p);
    for (std::size_t i = 0; i < n; i += seite) c[i] = 0;
    // a block off a page boundary ends on a page the steps above did not reach
    if (n > 0) c[n - 1] = 0;
    return p;
}

}  // namespace

void tBlockVoraus::Anstossen(std::size_t n) noexcept {
    if (block_.valid() || !NebenherErlaubt()) return;
    try {
        block_ = std::async(std::launch::async, BlockHolenUndBeruehren, n);
        groesse_ = n;
    } catch (const std::system_error&) {
        block_ = {};
    } catch (const std::bad_alloc&) {
        block_ = {};
    }
}

void* tBlockVoraus::Holen(std::size_t n) {
    if (block_.valid()) {
        if (groesse_ != n)
            Verwerfen(true);
        else if (void* p = block_.get())
            return p;
    }
    return BlockHolen(n);
}

void tBlockVoraus::Verwerfen(bool behalten) noexcept {
    if (!block_.valid()) return;
    void* p = block_.get();
    if (!p) return;
    if (behalten)
        BlockFreigeben(p, groesse_);
    else
        BlockZurueckgeben(p, groesse_);
}

}  // namespace km
