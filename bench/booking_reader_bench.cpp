// Reading the booking lines of a generated firm into the store, without the old
// journal and without writing anything: the twelve monthly files of N lines that
// BUCH.TXT includes, of the bench firm (1,011 accounts, cost centres, list items, VAT
// letters) and of the new user's firm (19 accounts). The figure is what a first run
// spends on the booking-record files. The firms are generated once into the temporary
// directory and kept for later runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "accounts/bookings/booking_reader.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/date_codes.h"
#include "cli/initialisation.h"
#include "firm_files.h"
#include "quiet_frontend.h"
#include "small_firm.h"
#include "year_setup.h"

namespace {

using namespace km;
namespace fs = std::filesystem;

// The year directory of the firm, generated when missing.
fs::path Firma(std::int64_t n, bool klein) {
    const fs::path wurzel = fs::temp_directory_path() /
                            ("km-reader-bench-" + std::string(klein ? "klein-" : "gross-") + std::to_string(n));
    if (!fs::exists(wurzel / "24" / "BUCH.TXT")) {
        fs::remove_all(wurzel);
        if (klein)
            bench_klein::FirmaSchreiben(wurzel, n);
        else
            bench_dateien::FirmaSchreiben(wurzel, n);
    }
    return wurzel / "24";
}

void BM_Buchungszeilen(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const bool klein = state.range(1) != 0;
    if (!bench::JahrVorbereiten(Firma(n, klein))) {
        state.SkipWithError("chart");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        JournalspeicherInitialisieren();
        Buchungsleser.Buchungszaehler = 0;
        Konten.FehlerGemeldet = false;
        state.ResumeTiming();
        if (!EineDateiEinlesen("BUCH.TXT") || Konten.FehlerGemeldet) state.SkipWithError("reading failed");
    }
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    state.counters["maxrss_MB"] = static_cast<double>(r.ru_maxrss) / 1024.0;
    state.counters["ns_per_line"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

BENCHMARK(BM_Buchungszeilen)
    ->ArgNames({"lines", "small"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
