/*
 * Sets, clears and combines bits in vectors of 64-bit words, and formats numbers as padded text.
 * Clearing, filling and copying first size the target from the global capacity; inserting,
 * removing and the two-set operations work on the words already there and never grow a set. A set
 * therefore has to be cleared, filled or copied into before it can take bits.
 */
#include "base/logic/longset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <new>


namespace km {

namespace {


// Contents survive only when the word count already fits, so callers overwrite every word
// afterwards. Freeing before the resize keeps the old words from being copied into the new memory.
void Dimensionieren(Longset& menge) {
    const auto n = static_cast<std::size_t>(LongsetWortzahl(Longsets.LongsetKapazitaet));
    if (menge.pLongsetValue.size() != n) {
        LongsetFreigeben(menge);
        menge.pLongsetValue.resize(n);
    }
}

std::size_t GemeinsameWorte(const Longset& a, const Longset& b) {
    return std::min(a.pLongsetValue.size(), b.pLongsetValue.size());
}

}  // namespace

void LongsetsInitialisieren() { Longsets = tLongsets{}; }

std::int32_t LongsetWortzahl(std::int32_t kapazitaet) {
    // Truncating division: a capacity of 0 or 1 still gives one word.
    const std::int32_t n = (kapazitaet - 1) / 64 + 1;
    // Capacity 1024 gives 1023 / 64 + 1 = 16 words, 1025 gives 17; a negative capacity is raised
    // to one word.
    return std::clamp(n, std::int32_t{1}, LongsetHoechsteWortzahl);
}

void LongsetLeeren(Longset& menge) {
    Dimensionieren(menge);
    std::fill(menge.pLongsetValue.begin(), menge.pLongsetValue.end(), std::uint64_t{0});
}

// Whole words are filled, so bits past the capacity are set too: capacity 100 gives 128 set bits.
void LongsetFuellen(Longset& menge) {
    Dimensionieren(menge);
    std::fill(menge.pLongsetValue.begin(), menge.pLongsetValue.end(), ~std::uint64_t{0});
}

void LongsetKopieren(Longset& ziel, const Longset& quelle) {
    if (&ziel == &quelle) {
        // Clearing the target first would wipe the source; keep the words that fit.
        tLongsetValue alt = quelle.pLongsetValue;
        LongsetLeeren(ziel);
        std::copy_n(alt.begin(), std::min(alt.size(), ziel.pLongsetValue.size()), ziel.pLongsetValue.begin());
        return;
    }
    // The target takes its size from the current capacity, not from the source: surplus source
    // words are dropped, missing ones stay zero.
    LongsetLeeren(ziel);
    std::copy_n(quelle.pLongsetValue.begin(), GemeinsameWorte(ziel, quelle), ziel.pLongsetValue.begin());
}

// Swapping with an empty temporary releases the memory, which clear() would keep.
void LongsetFreigeben(Longset& menge) { tLongsetValue().swap(menge.pLongsetValue); }

void LongsetEinfuegen(Longset& menge, std::int64_t n) {
    if (n < 0) return;
    const auto w = static_cast<std::uint64_t>(n) / 64;
    // Index 130 is bit 2 of word 2; an index past the last word is ignored.
    if (w < menge.pLongsetValue.size()) menge.pLongsetValue[w] |= std::uint64_t{1} << (n % 64);
}

void LongsetEntfernen(Longset& menge, std::int64_t n) {
    if (n < 0) return;
    const auto w = static_cast<std::uint64_t>(n) / 64;
    if (w < menge.pLongsetValue.size()) menge.pLongsetValue[w] &= ~(std::uint64_t{1} << (n % 64));
}

void LongsetVereinigen(Longset& a, const Longset& b) {
    const std::size_t m = GemeinsameWorte(a, b);
    for (std::size_t i = 0; i < m; ++i) a.pLongsetValue[i] |= b.pLongsetValue[i];
}

void LongsetAbziehen(Longset& a, const Longset& b) {
    const std::size_t m = GemeinsameWorte(a, b);
    for (std::size_t i = 0; i < m; ++i) a.pLongsetValue[i] &= ~b.pLongsetValue[i];
}

void LongsetSchneiden(Longset& a, const Longset& b) {
    const std::size_t m = GemeinsameWorte(a, b);
    for (std::size_t i = 0; i < m; ++i) a.pLongsetValue[i] &= b.pLongsetValue[i];
}

// A set without words counts as null.
bool LongsetIstNull(const Longset& menge) {
    return std::all_of(menge.pLongsetValue.begin(), menge.pLongsetValue.end(),
                       [](std::uint64_t w) { return w == 0; });
}

bool LongsetIstLeer(const Longset& menge) { return LongsetIstNull(menge); }

bool LongsetGleich(const Longset& a, const Longset& b) {
    const std::size_t m = GemeinsameWorte(a, b);
    return std::equal(a.pLongsetValue.begin(), a.pLongsetValue.begin() + static_cast<std::ptrdiff_t>(m),
                      b.pLongsetValue.begin());
}

void ZahlFormatieren(std::string& ergebnis, std::uint8_t breite, std::uint8_t stellen, double wert) {
    // Fits the longest fixed text: sign, 300 digits, point and 255 decimals make 557 characters.
    char puffer[700];
    std::to_chars_result r{};
    if (std::isfinite(wert) && std::fabs(wert) < 1e300) {
        r = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, stellen);
    } else {
        r = std::to_chars(puffer, puffer + sizeof puffer, wert);
    }
    ergebnis.assign(puffer, r.ec == std::errc() ? r.ptr : puffer);
    if (ergebnis.size() < breite) ergebnis.insert(0, breite - ergebnis.size(), ' ');
}

}  // namespace km
