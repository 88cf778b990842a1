// The account loop of a script line "[KONTO]" over all 1,006 accounts of the generated
// firm, written into one output file: with the sheets one after the other (threads 1)
// and formatted ahead on worker threads (threads 8, or fewer on a smaller machine), each
// sheet setting its lines itself (batch_lines 0) or handing them on in batches for the
// workers without a sheet to set (batch_lines 1024, as the run does). Wall time and the
// CPU time of the whole process; run one size at a time
// (--benchmark_filter=.../1000000/) to see its peak memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/positions/positions.h"
#include "base/files/output_files.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/sheet_workers.h"
#include "bench_firm.h"

namespace {

using namespace km;
using namespace bench_firma;

void BM_Kontoblattschleife(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    FirmaAnlegen(n, "km-sheet-loop-bench");
    Vorlaufeinstellung.Hoechstens = static_cast<unsigned>(state.range(1));
    Vorlaufeinstellung.Stapelzeilen = static_cast<std::size_t>(state.range(2));
    std::vector<std::int32_t> plan;
    for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) plan.push_back(k);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        Kontoblaetter.Index = {};  // the index is part of the work of a pass
        if (!rewritedat("KONTEN.TXT")) state.SkipWithError("output file");
        {
            tVorlaufbereich vorlauf(plan, false, false);
            for (std::int32_t k : plan) {
                Positionen.AktuellesKonto = k;
                if (!KontoSchreiben(false, nullptr)) state.SkipWithError("sheet failed");
            }
        }
        AusgabedateiSchliessen();
        bytes = static_cast<std::int64_t>(std::filesystem::file_size(Verzeichnis() / "KONTEN.TXT"));
    }
    state.counters["MB_written"] = static_cast<double>(bytes) / 1e6;
}

BENCHMARK(BM_Kontoblattschleife)
    ->Args({100000, 1, 0})
    ->Args({100000, 8, 0})
    ->Args({100000, 8, 1024})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 8, 0})
    ->Args({1000000, 8, 1024})
    ->ArgNames({"bookings", "threads", "batch_lines"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
