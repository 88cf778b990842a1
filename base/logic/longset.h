// Bit sets of account indices: bit n stands for the account with table index n. Every
// account set of the system is one. Sets sized under different capacities may meet;
// every two-set operation then works over the shorter of the two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace km {

// The words of a set: bit n lives in word n / 64 at bit n % 64 (bit 0 least significant).
using tLongsetValue = std::vector<std::uint64_t>;

// The largest number of words a set may have (2,048,064 bits).
inline constexpr std::int32_t LongsetHoechsteWortzahl = 32001;

struct Longset {
    // The words; an empty vector means the set owns no memory. Copying the record makes a
    // copy of the words, so two records never share them.
    tLongsetValue pLongsetValue;

    // Number of allocated words.
    std::int32_t Anzahl() const { return static_cast<std::int32_t>(pLongsetValue.size()); }
};

struct tLongsets {
    // Number of bits new or cleared sets are sized for; the account tables set it to the
    // size of their per-account tables whenever a chart of accounts is loaded.
    std::int32_t LongsetKapazitaet = 1024;
};

inline tLongsets Longsets;

void LongsetsInitialisieren();

// Number of words a set gets for the capacity c: (c - 1) / 64 + 1, truncating toward zero.
std::int32_t LongsetWortzahl(std::int32_t kapazitaet);

void LongsetLeeren(Longset& menge);
void LongsetFuellen(Longset& menge);
void LongsetKopieren(Longset& ziel, const Longset& quelle);
void LongsetFreigeben(Longset& menge);

void LongsetEinfuegen(Longset& menge, std::int64_t n);
void LongsetEntfernen(Longset& menge, std::int64_t n);
// Inline: the sets are asked several times for every booking of a journal.
inline bool LongsetEnthaelt(std::int64_t n, const Longset& menge) {
    if (n < 0) return false;
    const auto w = static_cast<std::uint64_t>(n) / 64;
    return w < menge.pLongsetValue.size() && ((menge.pLongsetValue[w] >> (n % 64)) & 1u) != 0;
}

// a := a or b, a and not b, a and b over the words both sets have.
void LongsetVereinigen(Longset& a, const Longset& b);
void LongsetAbziehen(Longset& a, const Longset& b);
void LongsetSchneiden(Longset& a, const Longset& b);

bool LongsetIstNull(const Longset& menge);
bool LongsetIstLeer(const Longset& menge);
// The words agree over the shorter set; words beyond it are not compared.
bool LongsetGleich(const Longset& a, const Longset& b);

// Fixed-point text with exactly `stellen` digits after a '.', padded on the left with
// blanks to at least `breite` characters.
void ZahlFormatieren(std::string& ergebnis, std::uint8_t breite, std::uint8_t stellen, double wert);

}  // namespace km
