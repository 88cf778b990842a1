// Loading a large chart of accounts: N accounts in every kind of group, with letters,
// VAT markers, brace groups, subgroups and list accounts, read in both passes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "base/text/cp1252_literal.h"
#include "base/frontend.h"
#include "cli/initialisation.h"

namespace {

// Builds the chart as text in memory: three fixed accounts, then n / 5 accounts in each of five
// groups. An n that is no multiple of 5 is rounded down, so 503 gives the same chart as 500.
std::string GrosserKontenplan(int n) {
    using km::operator""_cp;
    static const std::string_view gruppen[] = {"***Bestandskonten des Anlagevermögens"_cp,
                                               "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten"_cp,
                                               "***Bestandskonten des Eigenkapitals", "***Aufwandskonten",
                                               "***Ertragskonten"};
    std::string t;
    t += "***Bestandskonten Umsatzsteuer\r\n1576 Vorsteuer 19% (AutoVstV)\r\n1776 Umsatzsteuer 19% "
         "(AutoUstV)\r\n";
    t += "***Bestandskonten des Eigenkapitals\r\n0868 Jahresergebnis (AutoGV)\r\n";
    const int jeGruppe = n / 5;
    // Raised before each use and never reset between groups, so the numbers are unique and without
    // gaps: n = 500 gives 100001 to 100500.
    int nummer = 100000;
    for (int g = 0; g < 5; ++g) {
        t += std::string(gruppen[g]);
        // The parenthesis opened in this heading stays open around the block's accounts; the line
        // after the inner loop closes it.
        t += "\r\n***  Block" + std::to_string(g) + " (Block " + std::to_string(g) + "\r\n";
        for (int k = 0; k < jeGruppe; ++k) {
            ++nummer;
            t += std::to_string(nummer) + " Konto " + std::to_string(nummer);
            if (g == 0 && k % 10 == 0) t += " (AfaListe)";
            // Only the expense and income groups carry a VAT letter, alternating from (h) at k =
            // 0.
            if (g >= 3) t += k % 2 ? " (v)" : " (h)";
            // Names repeat within a group after 350 accounts: k = 0 and k = 350 both give
            // {Gruppe0}. The five groups also share the names.
            if (k % 7 == 0) t += " {Gruppe" + std::to_string(k % 50) + "}";
            t += "\r\n";
        }
        t += "***    )\r\n";
    }
    return t;
}

void KontenplanLaden(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    km::BasisInitialisieren();
    km::tBildschirmAllgemein schirm;
    // The global points at a local object, so it must be cleared before this function returns.
    km::Bildschirm = &schirm;
    const auto alt = std::filesystem::current_path();
    const auto verzeichnis =
        std::filesystem::temp_directory_path() / ("km-bench-" + std::to_string(::getpid())) / "25";
    std::filesystem::create_directories(verzeichnis);
    {
        // The inner scope closes the stream, so the whole chart is on disk before it is loaded.
        std::ofstream aus(verzeichnis / "KONTPLAN", std::ios::binary);
        aus << GrosserKontenplan(n);
    }
    // KontenLaden takes no path; the chart is found through the working directory.
    std::filesystem::current_path(verzeichnis);
    for (auto _ : state) {
        const bool ok = km::KontenLaden();
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("KONTPLAN not loaded");
    }
    state.counters["Konten"] = km::Konten.Kontenanzahl;
    // Leave the directory before deleting it; the next run asks for the current path again.
    std::filesystem::current_path(alt);
    std::filesystem::remove_all(verzeichnis.parent_path());
    km::Bildschirm = nullptr;
}

void KontoNachNummerSuchen(benchmark::State& state) {
    km::BasisInitialisieren();
    km::tBildschirmAllgemein schirm;
    km::Bildschirm = &schirm;
    const auto alt = std::filesystem::current_path();
    const auto verzeichnis =
        std::filesystem::temp_directory_path() / ("km-bench-n-" + std::to_string(::getpid())) / "25";
    std::filesystem::create_directories(verzeichnis);
    {
        std::ofstream aus(verzeichnis / "KONTPLAN", std::ios::binary);
        aus << GrosserKontenplan(static_cast<int>(state.range(0)));
    }
    std::filesystem::current_path(verzeichnis);
    // Loaded once outside the loop, so only the lookup is timed.
    km::KontenLaden();
    // The middle account of the generated ones: 500 gives 100250, the 50th of the third group.
    const std::string nummer = std::to_string(100000 + state.range(0) / 2);
    for (auto _ : state) benchmark::DoNotOptimize(km::KontoNachNummer(nummer));
    std::filesystem::current_path(alt);
    std::filesystem::remove_all(verzeichnis.parent_path());
    km::Bildschirm = nullptr;
}

}  // namespace

BENCHMARK(KontenplanLaden)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(KontoNachNummerSuchen)->Arg(500)->Arg(50000);
