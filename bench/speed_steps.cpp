// The steps of the speed table of scripts/bench.sh, one step a process so that each
// reports its own peak memory:
//   speed_steps erzeugen FIRMA N   writes the generated firm (year directory FIRMA/24)
//   speed_steps erstlauf JAHR      booking files to journal and history, no journal before
//   speed_steps zweitlauf JAHR     the same booking files again against that journal
//   speed_steps laden JAHR         loads the journal (ANEladen)
//   speed_steps boden JAHR         the floor of a first run, after one: reads the booking
//                                  files, writes the bytes of the journal and the history
//                                  through the atomic-file unit (same syncs and renames,
//                                  under other names) and reads the journal back
// A step prints "<wall seconds> <CPU seconds> <peak KiB>"; the times are those of the
// step alone, without loading the chart. The CPU time shows what the step costs when
// other work shares the machine.
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "base/files/atomic_file.h"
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

// Reads the whole file into `puffer` (kept from file to file); its size in bytes.
std::size_t GanzLesen(const std::filesystem::path& datei, std::vector<char>& puffer) {
    std::ifstream ein(datei, std::ios::binary);
    std::size_t n = 0;
    constexpr std::size_t stueck = std::size_t{1} << 20;
    for (;;) {
        if (puffer.size() < n + stueck) puffer.resize(n + stueck);
        ein.read(puffer.data() + n, static_cast<std::streamsize>(stueck));
        n += static_cast<std::size_t>(ein.gcount());
        if (!ein) return n;
    }
}

bool EndetAuf(const std::string& name, const std::string& ende) {
    return name.size() >= ende.size() && name.compare(name.size() - ende.size(), ende.size(), ende) == 0;
}

// The floor: what a first run cannot do without. The bytes to write are those of the
// journal and the history the first run left, read before the clock starts.
bool Boden(const std::filesystem::path& jahr, double& sekunden, double& cpu) {
    namespace fs = std::filesystem;
    std::vector<fs::path> eingaben, journal, ausgaben;
    for (const auto& e : fs::directory_iterator(jahr)) {
        const std::string name = e.path().filename().string();
        if (name.size() == 6 && EndetAuf(name, ".TXT") && std::isdigit(static_cast<unsigned char>(name[0])) &&
            std::isdigit(static_cast<unsigned char>(name[1])))
            eingaben.push_back(e.path());
        if (name.rfind("BUCHHIST", 0) == 0) ausgaben.push_back(e.path());
    }
    for (const auto& e : fs::directory_iterator(jahr / "Ausgabe"))
        if (EndetAuf(e.path().filename().string(), ".ANE")) journal.push_back(e.path());
    ausgaben.insert(ausgaben.begin(), journal.begin(), journal.end());
    if (eingaben.empty() || journal.empty()) return false;
    std::vector<std::string> inhalte;
    std::vector<char> puffer;
    for (const auto& a : ausgaben) inhalte.emplace_back(puffer.data(), GanzLesen(a, puffer));

    const auto anfang = std::chrono::steady_clock::now();
    const double cpuAnfang = CpuSekunden();
    bool ok = true;
    std::size_t gelesen = 0;
    for (const auto& e : eingaben) gelesen += GanzLesen(e, puffer);
    // the commit record, then every file with its sync, rename and directory sync
    tAtomareDatei satz;
    ok = satz.Oeffnen((jahr / "BODEN.COMMIT").string());
    satz.Schreiben("BODEN\r\n");
    ok = ok && satz.Fertigstellen();
    for (std::size_t i = 0; i < ausgaben.size(); ++i) {
        tAtomareDatei datei;
        ok = ok && datei.Oeffnen((ausgaben[i].parent_path() / ("BODEN_" + ausgaben[i].filename().string())).string());
        constexpr std::size_t zeile = 64;  // written in pieces of a line, as the run does
        for (std::size_t p = 0; p < inhalte[i].size(); p += zeile)
            datei.Schreiben(std::string_view(inhalte[i]).substr(p, zeile));
        ok = ok && datei.Fertigstellen();
    }
    fs::remove(jahr / "BODEN.COMMIT");
    VerzeichnisSynchronisieren(jahr.string());
    for (const auto& j : journal) gelesen += GanzLesen(j.parent_path() / ("BODEN_" + j.filename().string()), puffer);
    sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
    cpu = CpuSekunden() - cpuAnfang;
    for (const auto& a : ausgaben) fs::remove(a.parent_path() / ("BODEN_" + a.filename().string()));
    return ok && gelesen > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "speed_steps erzeugen FIRMA N | erstlauf|zweitlauf|laden|boden JAHR\n");
        return 2;
    }
    const std::string schritt = argv[1];
    const std::filesystem::path pfad = argv[2];
    if (schritt == "erzeugen") {
        if (argc < 4) return 2;
        bench_dateien::FirmaSchreiben(pfad, std::atoll(argv[3]));
        return 0;
    }
    if (schritt == "boden") {
        double sekunden = 0, cpu = 0;
        if (!Boden(pfad, sekunden, cpu)) {
            std::fprintf(stderr, "boden failed\n");
            return 1;
        }
        std::printf("%.3f %.3f %ld\n", sekunden, cpu, SpitzenspeicherKiB());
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
