// Booking repeat of a busy firm: one template line with booking variables repeated for
// every account of a generated 1,006-account chart over N journal entries, each account
// walking only its own bookings. Output goes to the NUL target, so the figure is the
// walk and the expansion. Run one size at a time (--benchmark_filter=.../100000) to see
// its peak memory (reported as maxrss_MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal.h"
#include "accounts/positions/positions.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "cli/initialisation.h"
#include "processing/script/repeats.h"
#include "processing/script/script_lines.h"
#include "processing/sheets/account_sheets.h"
#include "bench_firm.h"

namespace {

using namespace km;
using namespace bench_firma;

void BM_Buchungswiederholung(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    FirmaAnlegen(n, "km-repeat-bench");
    std::int64_t zeilen = 0;
    for (auto _ : state) {
        Kontoblaetter.Index = {};  // the index is part of the work of a pass
        if (!rewritedat("NUL")) state.SkipWithError("output target");
        tSkriptlauf lauf;
        lauf.Definitionslauf = false;
        lauf.KeineAusgabedatei = false;
        LongsetLeeren(Kontenauswahl());
        for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) LongsetEinfuegen(Kontenauswahl(), k);
        if (!KontenWiederholen(lauf, nullptr, "{BUDATUM} {BUTEXT                    } {BBETRAG      }"))
            state.SkipWithError("repeat failed");
        AusgabedateiSchliessen();
        zeilen = Ausgabe.AusgabeZeilenzahl;
    }
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    state.counters["accounts"] = Konten.Kontenanzahl;
    state.counters["maxrss_MB"] = static_cast<double>(r.ru_maxrss) / 1024.0;
    state.counters["ns_per_booking"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    (void)zeilen;
}

BENCHMARK(BM_Buchungswiederholung)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
