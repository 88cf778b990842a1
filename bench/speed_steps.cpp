// The steps of the speed table of scripts/bench.sh, one step a process so that each
// reports its own peak memory:
//   speed_steps erzeugen FIRMA N   writes the generated firm (year directory FIRMA/24)
//   speed_steps erstlauf JAHR      booking files to journal and history, no journal before
//   speed_steps zweitlauf JAHR     the same booking files again against that journal
//   speed_steps laden JAHR         loads the journal (ANEladen)
// A step prints "<wall seconds> <CPU seconds> <peak KiB>"; the times are those of the
// step alone, without loading the chart. The CPU time shows what the step costs when
// other work shares the machine.
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/date_codes.h"
#include "cli/initialisation.h"
#include "firm_files.h"
#include "quiet_frontend.h"

namespace {

using namespace km;

long SpitzenspeicherKiB() {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

double CpuSekunden() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool Vorbereiten(const std::filesystem::path& jahr) {
    BasisInitialisieren();
    std::filesystem::current_path(jahr);
    Bildschirm = &bench::Schirm();
    bench::Schirm().VerarbeitungOk = true;
    Zeitraeume.Jahresbasis = bench::Schirm().JahrBasiscode();
    BuchungsjahrAusVerzeichnis();
    ZeitraumJahrInit();
    ZeitraumInit();
    Daten3.MwstZeitraum[0].Beginn = TTMMJJZuDatum("01.01.24");
    Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.0};
    if (!KontenLaden()) return false;
    Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "speed_steps erzeugen FIRMA N | erstlauf|zweitlauf|laden JAHR\n");
        return 2;
    }
    const std::string schritt = argv[1];
    const std::filesystem::path pfad = argv[2];
    if (schritt == "erzeugen") {
        if (argc < 4) return 2;
        bench_dateien::FirmaSchreiben(pfad, std::atoll(argv[3]));
        return 0;
    }
    if (!Vorbereiten(pfad)) {
        std::fprintf(stderr, "chart failed\n");
        return 1;
    }
    if (schritt == "erstlauf") {
        for (const char* k : {"AUFWAND.ANE", "NEUTRAL.ANE", "ERTRAG.ANE", "SONDER.ANE"})
            std::filesystem::remove(pfad / "Ausgabe" / k);
        std::filesystem::remove(pfad / "BUCHHIST.TXT");
    }
    const auto anfang = std::chrono::steady_clock::now();
    const double cpuAnfang = CpuSekunden();
    bool ok = false;
    if (schritt == "erstlauf" || schritt == "zweitlauf")
        ok = AneSchreiben("");
    else if (schritt == "laden")
        ok = ANEladen();
    const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
    const double cpu = CpuSekunden() - cpuAnfang;
    if (!ok) {
        std::fprintf(stderr, "%s failed\n", schritt.c_str());
        return 1;
    }
    std::printf("%.3f %.3f %ld\n", sekunden, cpu, SpitzenspeicherKiB());
    return 0;
}
