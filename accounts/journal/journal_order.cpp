#include "accounts/journal/journal_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "accounts/journal/journal_store.h"

namespace km {

namespace {

// The places whose removal leaves a list in date order, when they are few; false when
// more than `grenze` would be needed. One pass from the front keeps the places taken so
// far in date order: a place dated before the last taken ones either goes itself, or,
// when only a few taken ones lie after it (a line dated too late), those go. The last
// taken places are known from a small ring, so only as many as it holds can go.
bool VersetztePlaetze(const tBlockliste<DirGlied1>& liste, std::size_t grenze, std::vector<std::int32_t>& versetzt) {
    constexpr std::size_t Ring = 16, HoechstensZurueck = 8;
    std::array<std::int32_t, Ring> ring{};
    std::size_t kopf = 0, imRing = 0;
    bool ringHaeltAlle = true;  // no place taken has left the ring yet
    const auto oben = [&](std::size_t m) { return ring[(kopf + Ring - 1 - m) % Ring]; };
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const tDatumscode d = liste[i].Datum;
        std::size_t spaeter = 0;
        while (spaeter < imRing && spaeter <= HoechstensZurueck && liste[oben(spaeter)].Datum > d) ++spaeter;
        if (spaeter > 0) {
            if (spaeter <= HoechstensZurueck && (spaeter < imRing || ringHaeltAlle)) {
                for (std::size_t m = 0; m < spaeter; ++m) versetzt.push_back(oben(m));
                kopf = (kopf + Ring - spaeter) % Ring;
                imRing -= spaeter;
            } else {
                versetzt.push_back(static_cast<std::int32_t>(i));
                if (versetzt.size() > grenze) return false;
                continue;
            }
            if (versetzt.size() > grenze) return false;
        }
        ring[kopf] = static_cast<std::int32_t>(i);
        kopf = (kopf + 1) % Ring;
        if (imRing < Ring)
            ++imRing;
        else
            ringHaeltAlle = false;
    }
    return true;
}

// The sorted order of one class list: by date, equal dates in insertion order. A list
// in date order already, or but for a few places, is read in place. Otherwise the dates
// of a journal lie within a few years, so a counting sort over the day slots gives the
// order in two passes; a list whose dates spread wider (never in a real journal) takes
// the comparison sort, with the same result. Both ways write every place of the order,
// so it is made without zeroing.
tReihenfolge Reihenfolge(const tBlockliste<DirGlied1>& liste) {
    const std::size_t n = liste.size();
    if (n == 0) return {};
    tDatumscode kleinstes = liste[0].Datum, groesstes = liste[0].Datum, vorher = liste[0].Datum;
    bool geordnet = true;
    for (const DirGlied1& b : liste) {
        kleinstes = std::min(kleinstes, b.Datum);
        groesstes = std::max(groesstes, b.Datum);
        geordnet = geordnet && vorher <= b.Datum;
        vorher = b.Datum;
    }
    if (geordnet) return tReihenfolge(liste, {});
    {
        std::vector<std::int32_t> versetzt;
        if (VersetztePlaetze(liste, n / 64 + 64, versetzt)) return tReihenfolge(liste, std::move(versetzt));
    }
    tUngenullterVektor<std::int32_t> r(n);
    const std::uint64_t spanne =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(groesstes) - kleinstes) + 1;
    if (spanne > 4 * static_cast<std::uint64_t>(n) + 4096) {
        std::iota(r.begin(), r.end(), 0);
        std::stable_sort(r.begin(), r.end(),
                         [&](std::int32_t a, std::int32_t b) { return liste[a].Datum < liste[b].Datum; });
        return tReihenfolge(std::move(r));
    }
    // slot d + 1 counts the date d; the running sums make slot d the first place of d
    std::vector<std::int32_t> platz(static_cast<std::size_t>(spanne) + 1, 0);
    for (const DirGlied1& b : liste) ++platz[static_cast<std::size_t>(b.Datum - kleinstes) + 1];
    for (std::size_t d = 1; d < platz.size(); ++d) platz[d] += platz[d - 1];
    for (std::size_t i = 0; i < n; ++i)
        r[static_cast<std::size_t>(platz[static_cast<std::size_t>(liste[i].Datum - kleinstes)]++)] =
            static_cast<std::int32_t>(i);
    return tReihenfolge(std::move(r));
}

}  // namespace

std::array<tReihenfolge, 4> AlleReihenfolgen() {
    std::array<tReihenfolge, 4> folgen;
    for (int k = 0; k < 4; ++k) folgen[k] = Reihenfolge(Buchungsspeicher.Klassenlisten[k]);
    return folgen;
}

}  // namespace km
