// Items and positions at size: merging many open invoices of one list account into the
// current items, and a position table over a large position file of both types.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal.h"
#include "accounts/year/periods.h"
#include "accounts/positions/position_sums.h"
#include "accounts/positions/positions.h"
#include "base/frontend.h"
#include "cli/initialisation.h"
#include "base/logic/longset.h"
#include "base/files/output_files.h"

namespace {

// Times two jobs: merging bookings into the items of one account, and building a position table
// from a file. Both benchmarks point the global km::Bildschirm at a local front end, set up the
// same two-account chart with KleinerKontenplan and clear the pointer at the end, since the front
// end dies with the function. Their state lives in km globals, so they cannot run at the same
// time.
km::tDatumscode Code(int tag, int monat, int jahr) {
    return (jahr - 1900) * 500 + monat * 32 + tag;
}

// One date-ordered list account (receivables) and a bank account.
void KleinerKontenplan() {
    using namespace km;
    BasisInitialisieren();
    Initialisieren(2);
    Konten.Kontenanzahl = 2;
    // Emptied first, so that account 1 ends up in just the two sets named below and account 2 in
    // none.
    for (auto& menge : Konten.Kontenmengen) LongsetLeeren(menge);
    Konten.Nummern[1] = "1400";
    Konten.Nummern[2] = "1200";
    NummerEintragen(1, "1400");
    NummerEintragen(2, "1200");
    KontoInMengeAufnehmen(1, Menge::LISTENKONTEN);
    KontoInMengeAufnehmen(1, Menge::DATUMSLISTENKONTEN);
    // The codes rise with the date: 1 January 2024 is 124 * 500 + 32 + 1 = 62033, 31 December
    // 62415.
    Zeitraeume.ZeitraumAnfang = Code(1, 1, 2024);
    Zeitraeume.ZeitraumEnde = Code(31, 12, 2024);
}

// N invoices and a partial payment for each, in scrambled order, all on one account.
void OffeneRechnungenZusammenfuehren(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    km::tBildschirmAllgemein schirm;
    km::Bildschirm = &schirm;
    for (auto _ : state) {
        state.PauseTiming();
        KleinerKontenplan();
        state.ResumeTiming();
        for (int zahlung = 0; zahlung < 2; ++zahlung)
            for (int i = 0; i < n; ++i) {
                // Neither registered size shares a factor with 7919, so k takes each value below n
                // once per pass: with n = 5000, i = 3 gives 23757 % 5000 = 3757, hence RE-103757
                // of 6 February. The second pass repeats names and dates, so each payment of -40
                // meets its invoice of 100.
                const int k = static_cast<int>((static_cast<long long>(i) * 7919) % n);
                std::string name = "RE-" + std::to_string(100000 + k);
                km::GegenstandsbuchungAnlegen(zahlung ? 0.0 : 1.0, zahlung ? -40.0 : 100.0, 0.0, 0.0, false,
                                              zahlung == 0, 1, 0, Code(1 + k % 28, 1 + k % 12, 2024), name, "",
                                              nullptr);
                km::GegenstandAktuellInDenHeap(1, km::Gegenstandsbuchungen(1).back());
            }
        benchmark::DoNotOptimize(km::Gegenstandsanzahl(1));
    }
    state.counters["Rechnungen"] = n;
    km::Bildschirm = nullptr;
}
BENCHMARK(OffeneRechnungenZusammenfuehren)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A position file of N cost centres and N cost objects; the table shows ten of each.
void PositionstabelleGrosseDatei(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto verzeichnis =
        std::filesystem::temp_directory_path() / ("km-bench-pos-" + std::to_string(::getpid()));
    std::filesystem::create_directories(verzeichnis);
    const auto alt = std::filesystem::current_path();
    // The file is written and read by its bare name, so this directory must stay current until the
    // loop ends. The block below closes the stream, which flushes it before the first read.
    std::filesystem::current_path(verzeichnis);
    {
        std::ofstream aus("Position.txt", std::ios::binary);
        for (int i = 0; i < n; ++i) {
            aus << "$K" << (100000 + i) << " Kostenstelle\n";
            aus << "#T" << (100000 + i) << " Kostentraeger\n";
        }
    }
    km::tBildschirmAllgemein schirm;
    km::Bildschirm = &schirm;
    KleinerKontenplan();
    std::size_t zellen = 0;
    for (auto _ : state) {
        km::PositionenFreigeben();
        km::PositionsdateiLesen("Position.txt");
        // Each pattern covers the numbers 100000 to 100009, so the table stays the same size while
        // the file grows.
        km::PositionslisteAnmelden("$K10000*;#T10000*");
        km::PositionsdimensionZuruecksetzen(0);
        km::PositionsdimensionZuruecksetzen(1);
        km::PositionstabelleFreigeben();
        km::PositionssummenBerechnen();
        km::PositionstabelleBerechnen();
        zellen = km::Positionssummen.Positionstabelle.size();
    }
    state.counters["Positionen"] = 2.0 * n;
    state.counters["Tabellenzellen"] = static_cast<double>(zellen);
    km::Bildschirm = nullptr;
    // Leaves the temporary directory before it is deleted.
    std::filesystem::current_path(alt);
    std::filesystem::remove_all(verzeichnis);
}
BENCHMARK(PositionstabelleGrosseDatei)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
