// The booking store's duplicate check on its own: N bookings of one class spread over a
// year in date order are entered as the previous journal enters them, then each is
// looked up once more as the same booking lines of a rerun look them up. Every tenth
// booking shares its key with the one before (other text), so chains are walked too.
// The store's records and text arena are filled as in a run, so the figure includes
// touching their memory; maxrss_MB is the process's peak (run one size at a time).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "accounts/journal/journal_store.h"

namespace {

using namespace km;

void Fuellen(tBlockliste<DirGlied1>& liste, tBuchungsindex& index, std::int64_t n) {
    char text[32];
    for (std::int64_t i = 0; i < n; ++i) {
        DirGlied1& b = liste.emplace_back();
        const std::int64_t schluessel = i % 10 == 9 ? i - 1 : i;
        b.Datum = static_cast<tDatumscode>(45000 + i * 365 / n);
        b.Soll = static_cast<std::int32_t>(schluessel % 997 + 1);
        b.Haben = static_cast<std::int32_t>(schluessel % 13 + 1000);
        b.Cent = 100 + schluessel % 100000;
        const int laenge = std::snprintf(text, sizeof text, "Vorgang %lld", static_cast<long long>(i));
        BuchungstexteAblegen(b, std::string_view(text, static_cast<std::size_t>(laenge)), "");
        const tBuchungsschluessel s{b.Datum, b.Soll, b.Haben, b.Cent, b.Text(), b.Kennbuchstaben()};
        tBuchungsindex::tFundstelle f;
        index.Finden(s, liste, f);
        index.Einfuegen(s, f, static_cast<std::int32_t>(i), liste);
    }
}

void BM_Duplikatpruefung(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    std::int64_t gefunden = 0;
    for (auto _ : state) {
        tBlockliste<DirGlied1> liste;
        tBuchungsindex index;
        Fuellen(liste, index, n);
        for (std::int64_t i = 0; i < n; ++i) {
            const DirGlied1& b = liste[static_cast<std::size_t>(i)];
            tBuchungsindex::tFundstelle f;
            for (std::int32_t j = index.Finden({b.Datum, b.Soll, b.Haben, b.Cent, b.Text(), b.Kennbuchstaben()}, liste, f);
                 j >= 0; j = index.Nachfolger(j))
                ++gefunden;
        }
        benchmark::DoNotOptimize(gefunden);
        index.Leeren();
        liste.clear();
        Buchungsspeicher.Texte.clear();
        Buchungsspeicher.Bloecke.clear();
    }
    state.SetItemsProcessed(state.iterations() * n);
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    state.counters["maxrss_MB"] = static_cast<double>(r.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_Duplikatpruefung)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
