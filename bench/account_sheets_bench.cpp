// Account sheets of a busy firm: the sheets of all 1,006 accounts of a generated chart
// over N journal entries, written into one output file, the journal index included.
// Run one size at a time (--benchmark_filter=.../100000) to see its peak memory.
#include <benchmark/benchmark.h>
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
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "cli/initialisation.h"
#include "processing/sheets/account_sheets.h"
#include "bench_firm.h"

namespace {

using namespace km;
using namespace bench_firma;

void BM_AlleKontoblaetter(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    FirmaAnlegen(n, "km-sheets-bench");
    std::int64_t bytes = 0;
    for (auto _ : state) {
        Kontoblaetter.Index = {};  // the index is part of the work of a pass
        if (!rewritedat("KONTEN.TXT")) state.SkipWithError("output file");
        for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) {
            Positionen.AktuellesKonto = k;
            if (!KontoSchreiben(false, nullptr)) state.SkipWithError("sheet failed");
        }
        AusgabedateiSchliessen();
        bytes = static_cast<std::int64_t>(std::filesystem::file_size(Verzeichnis() / "KONTEN.TXT"));
    }
    state.counters["accounts"] = Konten.Kontenanzahl;
    state.counters["MB_written"] = static_cast<double>(bytes) / 1e6;
    state.counters["ns_per_entry"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

BENCHMARK(BM_AlleKontoblaetter)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
