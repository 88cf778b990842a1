// Journal of a busy firm: N generated booking lines interpreted and written into the
// journal files (first run: every booking new; second run: every booking confirmed),
// and the journal loaded back into memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "cli/initialisation.h"
#include "quiet_frontend.h"
#include "year_setup.h"

namespace {

using namespace km;
using bench::Schirm;

// Times the writing and loading of a journal from generated booking files. FirmaAnlegen writes the
// chart and twelve monthly files once per size and keeps the directory for later benchmarks of
// that size; Vorbereiten then points the km globals at it. Each benchmark deletes the journal
// files before its first AneSchreiben, so its result does not hang on which one ran before. The
// directories go when the static list of firms is destroyed at program exit.
const std::string_view Kontenplan =
    "***Bestandskonten Umsatzsteuer\r\n"
    "1571 Vorsteuer 7% (AutoVstH)\r\n"
    "1576 Vorsteuer 19% (AutoVstV)\r\n"
    "1771 Umsatzsteuer 7% (AutoUstH)\r\n"
    "1776 Umsatzsteuer 19% (AutoUstV)\r\n"
    "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
    "K 1000 Kasse\r\n"
    "B 1200 Bank\r\n"
    "1800 Privat\r\n"
    "***Bestandskonten des Anlagevermögens\r\n"
    "0420 Inventar\r\n"
    "***Bestandskonten des Eigenkapitals\r\n"
    "0800 Kapital\r\n"
    "0860 Gewinnvortrag (AutoGV)\r\n"
    "***Aufwandskonten\r\n"
    "3400 Wareneingang 19% (v)\r\n"
    "3300 Wareneingang 7% (h)\r\n"
    "4100 Loehne\r\n"
    "4210 Miete (v)\r\n"
    "4930 Bueromaterial (v)\r\n"
    "***Ertragskonten\r\n"
    "8300 Erloese 7% (h)\r\n"
    "8400 Erloese 19% (v)\r\n"
    "8410 Erloese netto (v) (n)\r\n"_cp;

// Picked by i % 10, so the number of pairs must stay ten. Each account used here has to stand in
// the chart above.
const char* const Paare[] = {"1200:8400", "1000:8400", "1200:8300", "3400:1200", "3300:1000",
                             "4210:1200", "4930:1000", "1200:8410", "4100:1200", "1200:1000"};

struct tFirma {
    std::filesystem::path Verzeichnis;
};

// Owns the directories on disk. The destructor removes the parent of each year directory, which is
// the folder made for that size, and passes an error code so that a failed removal does not throw
// during exit.
struct tFirmen {
    std::map<std::int64_t, tFirma> Liste;
    ~tFirmen() {
        std::error_code ec;
        for (auto& [n, f] : Liste)
            if (!f.Verzeichnis.empty()) std::filesystem::remove_all(f.Verzeichnis.parent_path(), ec);
    }
};

// The list is built on first use. A std::map keeps its elements in place when others are added, so
// the references FirmaAnlegen hands out stay valid.
std::map<std::int64_t, tFirma>& Firmen() {
    static tFirmen f;
    return f.Liste;
}

// A firm directory with the chart and N booking lines in twelve monthly files.
const tFirma& FirmaAnlegen(std::int64_t n) {
    auto& f = Firmen()[n];
    // A path already set means this size was generated earlier in the process, and its files are
    // used again.
    if (!f.Verzeichnis.empty()) return f;
    // Process number and size in the name keep parallel runs and the sizes apart.
    f.Verzeichnis = std::filesystem::temp_directory_path() /
                    ("km-journal-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n)) / "24";
    std::filesystem::remove_all(f.Verzeichnis.parent_path());
    std::filesystem::create_directories(f.Verzeichnis);
    std::ofstream(f.Verzeichnis / "KONTPLAN", std::ios::binary) << Kontenplan;
    std::int64_t i = 0;
    for (int monat = 1; monat <= 12; ++monat) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.TXT", monat);
        std::ofstream aus(f.Verzeichnis / name, std::ios::binary);
        // The running number i carries on from month to month. For n = 100000, January ends before
        // 8333 and February before 16666; December ends at n itself, so the rounding loses no
        // line.
        const std::int64_t ende = n * monat / 12;
        std::string zeile;
        for (; i < ende; ++i) {
            // Days stop at 28, which makes them valid in February too.
            const int tag = 1 + static_cast<int>(i % 28);
            // Amounts run from 1,00 to 2500,99 and are never zero. Line i = 1 gets 100 + 7919 =
            // 8019 cents and becomes "B1 02.01.24 Vorgang 1 Kunde 1 1000:8400 80,19".
            const long cent = 100 + (i * 7919) % 250000;
            char puffer[160];
            std::snprintf(puffer, sizeof puffer,
                          "B%lld %02d.%02d.24 Vorgang %lld Kunde %lld %s %ld,%02ld\r\n",
                          static_cast<long long>(i), tag, monat, static_cast<long long>(i),
                          static_cast<long long>(i % 977), Paare[i % 10], cent / 100, cent % 100);
            aus << puffer;
        }
    }
    return f;
}

void Vorbereiten(const tFirma& firma) {
    bench::JahrVorbereiten(firma.Verzeichnis);
    Daten2.BelegnummerVerpflichtend = false;
    // Cleared first, or a second call would list each month twice. The names must follow the same
    // pattern as those FirmaAnlegen writes.
    Journaldateien.Buchungsdateiliste.clear();
    for (int monat = 1; monat <= 12; ++monat) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.TXT", monat);
        Journaldateien.Buchungsdateiliste.push_back(name);
    }
}

// A file that does not exist is no error for remove, so this also works before any journal was
// written.
void JournalLoeschen(const tFirma& firma) {
    for (const char* k : {"AUFWAND.ANE", "NEUTRAL.ANE", "ERTRAG.ANE", "SONDER.ANE", "BUCHHIST.TXT"})
        std::filesystem::remove(firma.Verzeichnis / k);
}

void BM_JournalErsterLauf(benchmark::State& state) {
    const auto& firma = FirmaAnlegen(state.range(0));
    Vorbereiten(firma);
    for (auto _ : state) {
        // Deleting the old journal is kept out of the measured time, and has to happen in each
        // pass, or later passes would find the bookings already there.
        state.PauseTiming();
        JournalLoeschen(firma);
        state.ResumeTiming();
        if (!AneSchreiben("")) state.SkipWithError("AneSchreiben failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_JournalZweiterLauf(benchmark::State& state) {
    const auto& firma = FirmaAnlegen(state.range(0));
    Vorbereiten(firma);
    JournalLoeschen(firma);
    // This untimed write creates the journal that the timed passes meet. If it fails, the error is
    // set before the loop and no pass runs.
    if (!AneSchreiben("")) state.SkipWithError("AneSchreiben failed");
    for (auto _ : state) {
        if (!AneSchreiben("")) state.SkipWithError("AneSchreiben failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_JournalLaden(benchmark::State& state) {
    const auto& firma = FirmaAnlegen(state.range(0));
    Vorbereiten(firma);
    JournalLoeschen(firma);
    // Gives the loop a journal to load; only the loading is timed.
    if (!AneSchreiben("")) state.SkipWithError("AneSchreiben failed");
    for (auto _ : state) {
        if (!ANEladen()) state.SkipWithError("ANEladen failed");
        benchmark::DoNotOptimize(Journaldaten.GeladeneBuchungen);
    }
    // Counts bookings, not passes, so the report shows bookings per second for both sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_JournalErsterLauf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JournalZweiterLauf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JournalLaden)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
