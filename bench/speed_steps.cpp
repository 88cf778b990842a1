// The steps of the speed table of scripts/bench.sh, one step a process so that each
// reports its own peak memory:
//   speed_steps erzeugen FIRMA N [klein|gleich|protokoll]  writes the generated firm
//                                  (year directory FIRMA/24): the bench firm of 1,011
//                                  accounts, or with "klein" the 19 accounts a new user
//                                  starts with; "gleich": the bench firm with N equal
//                                  bookings, "protokoll": with the processing log on
//                                  and ".WIN" first in every booking file
//   speed_steps aendern JAHR       changes one booking line in 100 (amount or text)
//   speed_steps mischen JAHR       deletes, doubles and changes booking lines, for the
//                                  comparison of an old and a new program
//   speed_steps erstlauf JAHR      booking files to journal and history, no journal before
//   speed_steps zweitlauf JAHR     the same booking files again against that journal
//   speed_steps laden JAHR         loads the journal (ANEladen)
//   speed_steps boden JAHR [ART [VORHER]]  the floor of a step, after the step ran:
//       erst     (the default) a first run: reads the inputs, writes the bytes of the
//                journal and the history the run left through the atomic-file unit
//                and the same commit (same syncs and renames, under other names), and
//                reads the journal back; a firm that logs also writes its logs (Protok/)
//       ganz     the whole run: as erst, then the script's output files (KONTEN.TXT,
//                SALDEN.TXT), each replaced with its sync
//       zweit    an unchanged rerun: reads the inputs and the journal; nothing changes
//       prozent  a rerun after changed lines: reads the inputs and the journal (and the
//                history, when it changes) as they were before, kept in VORHER
//                (VORHER/Ausgabe/*.ANE, VORHER/BUCHHIST*.TXT), and writes through the
//                commit the files whose bytes the run changed
//       laden    loading the journal: reads the journal files
// A step prints "<wall seconds> <CPU seconds> <peak KiB>"; the times are those of the
// step alone, without loading the chart. The CPU time shows what the step costs when
// other work shares the machine.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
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
#include "small_firm.h"
#include "year_setup.h"

namespace {

using namespace km;
namespace fs = std::filesystem;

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

bool Vorbereiten(const fs::path& jahr) {
    if (!bench::JahrVorbereiten(jahr)) return false;
    Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
    return true;
}

bool EndetAuf(const std::string& name, const std::string& ende) {
    return name.size() >= ende.size() && name.compare(name.size() - ende.size(), ende.size(), ende) == 0;
}

bool BeginntMit(const std::string& name, const std::string& anfang) { return name.rfind(anfang, 0) == 0; }

// The monthly booking files "01.TXT" to "12.TXT" of a year, in order.
std::vector<fs::path> Buchungsdateien(const fs::path& jahr) {
    std::vector<fs::path> d;
    for (const auto& e : fs::directory_iterator(jahr)) {
        const std::string name = e.path().filename().string();
        if (name.size() == 6 && EndetAuf(name, ".TXT") && std::isdigit(static_cast<unsigned char>(name[0])) &&
            std::isdigit(static_cast<unsigned char>(name[1])))
            d.push_back(e.path());
    }
    std::sort(d.begin(), d.end());
    return d;
}

// ------------------------------------------------------------ changed booking lines

std::string Lesen(const fs::path& datei) {
    std::ifstream ein(datei, std::ios::binary);
    std::ostringstream s;
    s << ein.rdbuf();
    return s.str();
}

// The last digit of the amount at the line's end one up (9 becomes 0): the amount
// stays positive and keeps its form.
void BetragAendern(std::string& zeile) {
    std::size_t e = zeile.size();
    while (e > 0 && (zeile[e - 1] == '\r' || zeile[e - 1] == '\n')) --e;
    if (e > 0 && std::isdigit(static_cast<unsigned char>(zeile[e - 1])))
        zeile[e - 1] = static_cast<char>('0' + (zeile[e - 1] - '0' + 1) % 10);
}

void TextAendern(std::string& zeile) {
    const auto p = zeile.find(" Vorgang ");
    if (p == std::string::npos)
        BetragAendern(zeile);
    else
        zeile.replace(p, 9, " Vorfall ");
}

// Rewrites the monthly booking files line by line; `was` gets the running number of
// each booking line (over all files) and the line, and gives what replaces it.
template <typename F>
void BuchungszeilenUmschreiben(const fs::path& jahr, F was) {
    std::int64_t i = 0;
    for (const auto& datei : Buchungsdateien(jahr)) {
        const std::string alt = Lesen(datei);
        std::string neu;
        neu.reserve(alt.size() + alt.size() / 50);
        std::size_t a = 0;
        while (a < alt.size()) {
            std::size_t e = alt.find('\n', a);
            e = e == std::string::npos ? alt.size() : e + 1;
            std::string zeile = alt.substr(a, e - a);
            a = e;
            if (zeile.empty() || zeile[0] == '/' || zeile[0] == '.' || zeile[0] == '\r') {
                neu += zeile;
                continue;
            }
            neu += was(i++, zeile);
        }
        std::ofstream(datei, std::ios::binary | std::ios::trunc) << neu;
    }
}

// One booking line of each hundred changed, in turn its amount and its text. Its place
// in the hundred moves on by one, or a fixed place would hit the same kind of booking
// (the generators repeat their kinds every four or eight lines) and leave the journal
// files of the other classes as they were.
void Aendern(const fs::path& jahr) {
    BuchungszeilenUmschreiben(jahr, [](std::int64_t i, std::string zeile) {
        if (i % 100 == (i / 100) % 8) {
            if ((i / 100) % 2 == 0)
                BetragAendern(zeile);
            else
                TextAendern(zeile);
        }
        return zeile;
    });
}

// Lines deleted (every 97th), doubled (every 89th) and changed in amount (every 83rd)
// and in text (every 101st): the journal loses, keeps and gains bookings at once.
void Mischen(const fs::path& jahr) {
    BuchungszeilenUmschreiben(jahr, [](std::int64_t i, std::string zeile) {
        if (i % 97 == 50) return std::string();
        if (i % 89 == 40) return zeile + zeile;
        if (i % 83 == 30) BetragAendern(zeile);
        if (i % 101 == 60) TextAendern(zeile);
        return zeile;
    });
}

// ------------------------------------------------------------ the floor

// A file mapped and read into memory before the clock starts: the floor writes its bytes
// without the cost of making them.
class tAbbild {
  public:
    explicit tAbbild(const fs::path& datei) {
        const int fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            groesse_ = static_cast<std::size_t>(st.st_size);
            void* p = ::mmap(nullptr, groesse_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (p == MAP_FAILED)
                groesse_ = 0;
            else
                daten_ = static_cast<const char*>(p);
        }
        ::close(fd);
    }
    ~tAbbild() {
        if (daten_) ::munmap(const_cast<char*>(daten_), groesse_);
    }
    tAbbild(const tAbbild&) = delete;
    tAbbild& operator=(const tAbbild&) = delete;
    std::string_view Inhalt() const { return {daten_, daten_ ? groesse_ : 0}; }

  private:
    const char* daten_ = nullptr;
    std::size_t groesse_ = 0;
};

// Reads a file through one buffer kept from file to file: the cost of getting its bytes,
// nothing more. The number of bytes read, or -1.
std::int64_t Einlesen(const fs::path& datei, std::vector<char>& puffer) {
    const int fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    std::int64_t n = 0;
    for (;;) {
        const ssize_t r = ::read(fd, puffer.data(), puffer.size());
        if (r < 0) {
            n = -1;
            break;
        }
        if (r == 0) break;
        n += r;
    }
    ::close(fd);
    return n;
}

fs::path Bodenname(const fs::path& datei) { return datei.parent_path() / ("BODEN_" + datei.filename().string()); }

// Writes the bytes in pieces of 1 MiB, as a writer filling its buffer does.
void Stueckweise(tAtomareDatei& datei, std::string_view inhalt) {
    constexpr std::size_t stueck = std::size_t{1} << 20;
    for (std::size_t p = 0; p < inhalt.size(); p += stueck) datei.Schreiben(inhalt.substr(p, stueck));
}

struct tBodendatei {
    fs::path ziel;  // the real file; the floor writes BODEN_ + its name beside it
    std::unique_ptr<tAbbild> inhalt;
};

// What the journal's commit does with its files: each written and synced under a
// temporary name, a record naming them written, synced, renamed and its directory
// synced, each file renamed into place with a sync of its directory, and the record
// removed with a sync of the year directory.
bool Commit(const fs::path& jahr, const std::vector<tBodendatei>& dateien) {
    if (dateien.empty()) return true;
    bool ok = true;
    std::vector<std::pair<std::string, std::string>> paare;
    for (const auto& d : dateien) {
        tAtomareDatei datei;
        ok = ok && datei.Oeffnen(Bodenname(d.ziel).string());
        Stueckweise(datei, d.inhalt->Inhalt());
        ok = ok && datei.Abschliessen();
        paare.emplace_back(datei.TempUebergeben(), Bodenname(d.ziel).string());
    }
    tAtomareDatei satz;
    ok = ok && satz.Oeffnen((jahr / "BODEN_UEBERNAHME.TXT").string());
    satz.Schreiben("kalmoren: Uebernahme der ANE-Dateien und der Historie\n");
    for (const auto& [temp, ziel] : paare) satz.Schreiben(temp + "\t" + ziel + "\n");
    satz.Schreiben("ENDE\n");
    ok = ok && satz.Fertigstellen();
    for (const auto& [temp, ziel] : paare) ok = ok && DateiEinsetzen(temp, ziel);
    ::unlink((jahr / "BODEN_UEBERNAHME.TXT").c_str());
    VerzeichnisSynchronisieren(jahr.string());
    return ok;
}

bool GleicherInhalt(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (!fs::exists(b, ec) || fs::file_size(a, ec) != fs::file_size(b, ec)) return false;
    return tAbbild(a).Inhalt() == tAbbild(b).Inhalt();
}

// The floor of a step ART, measured after the step ran (its outputs lie in place).
bool Boden(const fs::path& jahr, const std::string& art, const fs::path& vorher, double& sekunden, double& cpu) {
    const fs::path ausgabe = jahr / "Ausgabe";
    // the step's inputs: every file of the year directory but the history, the run's
    // lock and commit record and the floor's own files
    std::vector<fs::path> eingaben, journal, historie, skriptausgaben;
    for (const auto& e : fs::directory_iterator(jahr)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        if (BeginntMit(name, "BUCHHIST"))
            historie.push_back(e.path());
        else if (!BeginntMit(name, ".") && !BeginntMit(name, "BODEN_") && !BeginntMit(name, "LAUFSPERRE") &&
                 !BeginntMit(name, "ANEUEBERNAHME"))
            eingaben.push_back(e.path());
    }
    for (const auto& e : fs::directory_iterator(ausgabe)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        if (BeginntMit(name, ".") || BeginntMit(name, "BODEN_")) continue;
        (EndetAuf(name, ".ANE") ? journal : skriptausgaben).push_back(e.path());
    }
    // the processing logs of the run, when the firm logs: written, each with its sync
    std::vector<fs::path> protokolle;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(jahr / "Protok", ec))
        if (e.is_regular_file() && !BeginntMit(e.path().filename().string(), "BODEN_")) protokolle.push_back(e.path());
    for (auto* v : {&eingaben, &journal, &historie, &skriptausgaben, &protokolle}) std::sort(v->begin(), v->end());
    if (eingaben.empty() || journal.empty()) return false;

    // what the step reads before it writes, what it commits, what it reads back
    std::vector<fs::path> lesen = eingaben, zuruecklesen;
    std::vector<tBodendatei> commit, einzeln;
    const auto aufnehmen = [](std::vector<tBodendatei>& v, const fs::path& p) {
        v.push_back({p, std::make_unique<tAbbild>(p)});
    };
    if (art == "erst" || art == "ganz") {
        for (const auto& p : journal) aufnehmen(commit, p);
        for (const auto& p : historie) aufnehmen(commit, p);
        for (const auto& p : journal) zuruecklesen.push_back(Bodenname(p));
        for (const auto& p : protokolle) aufnehmen(einzeln, p);
        if (art == "ganz")
            for (const auto& p : skriptausgaben) aufnehmen(einzeln, p);
    } else if (art == "zweit") {
        lesen.insert(lesen.end(), journal.begin(), journal.end());
        for (const auto& p : protokolle) aufnehmen(einzeln, p);
    } else if (art == "laden") {
        lesen = journal;
    } else if (art == "prozent") {
        if (vorher.empty()) return false;
        for (const auto& p : journal) {
            const fs::path alt = vorher / "Ausgabe" / p.filename();
            if (fs::exists(alt)) lesen.push_back(alt);
            if (!GleicherInhalt(p, alt)) aufnehmen(commit, p);
        }
        for (const auto& p : historie) {
            const fs::path alt = vorher / p.filename();
            if (GleicherInhalt(p, alt)) continue;
            if (fs::exists(alt)) lesen.push_back(alt);
            aufnehmen(commit, p);
        }
    } else {
        return false;
    }

    std::vector<char> puffer(std::size_t{1} << 20);
    const auto anfang = std::chrono::steady_clock::now();
    const double cpuAnfang = CpuSekunden();
    bool ok = true;
    std::int64_t gelesen = 0;
    for (const auto& p : lesen) {
        const std::int64_t n = Einlesen(p, puffer);
        ok = ok && n >= 0;
        gelesen += n;
    }
    ok = Commit(jahr, commit) && ok;
    for (const auto& p : zuruecklesen) {
        const std::int64_t n = Einlesen(p, puffer);
        ok = ok && n >= 0;
        gelesen += n;
    }
    for (const auto& d : einzeln) {
        tAtomareDatei datei;
        ok = ok && datei.Oeffnen(Bodenname(d.ziel).string());
        Stueckweise(datei, d.inhalt->Inhalt());
        ok = ok && datei.Fertigstellen();
    }
    sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
    cpu = CpuSekunden() - cpuAnfang;
    for (const auto* v : {&commit, &einzeln})
        for (const auto& d : *v) fs::remove(Bodenname(d.ziel));
    return ok && gelesen > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "speed_steps erzeugen FIRMA N [klein|gleich|protokoll] | aendern|mischen|erstlauf|zweitlauf|laden JAHR | "
                     "boden JAHR [erst|ganz|zweit|prozent VORHER|laden]\n");
        return 2;
    }
    const std::string schritt = argv[1];
    const fs::path pfad = argv[2];
    if (schritt == "erzeugen") {
        if (argc < 4) return 2;
        const std::string art = argc > 4 ? argv[4] : "";
        if (art == "klein")
            bench_klein::FirmaSchreiben(pfad, std::atoll(argv[3]));
        else
            bench_dateien::FirmaSchreiben(pfad, std::atoll(argv[3]),
                                          art == "gleich"      ? bench_dateien::tFirmenart::Gleich
                                          : art == "protokoll" ? bench_dateien::tFirmenart::Protokoll
                                                               : bench_dateien::tFirmenart::Eigen);
        return 0;
    }
    if (schritt == "aendern" || schritt == "mischen") {
        if (schritt == "aendern")
            Aendern(pfad);
        else
            Mischen(pfad);
        return 0;
    }
    if (schritt == "boden") {
        const std::string art = argc > 3 ? argv[3] : "erst";
        const fs::path vorher = argc > 4 ? fs::absolute(argv[4]) : fs::path();
        double sekunden = 0, cpu = 0;
        if (!Boden(fs::absolute(pfad), art, vorher, sekunden, cpu)) {
            std::fprintf(stderr, "boden %s failed\n", art.c_str());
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
            fs::remove(pfad / "Ausgabe" / k);
        fs::remove(pfad / "BUCHHIST.TXT");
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
