/*
 * Works out how many processors the process may use and derives the helper thread counts from that
 * one number. The affinity mask gives the starting value, which the control group's quota and
 * KM_THREADS can only lower. The result is kept in one atomic that the count functions read
 * through NutzbareProzessoren, so a mask or quota changed later shows only after the count is
 * worked out again. Apart from this, the code sets the default stack size of new threads and keeps
 * counters for each kind of helper thread, which tFadenzaehlung raises when made and lowers when
 * destroyed.
 */
#include "base/logic/thread_policy.h"

#include <limits.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace km {

namespace {

// 0 means not worked out yet. Relaxed order is enough because no other data is handed over with
// the number; two threads that both find 0 each work it out and store their result.
std::atomic<unsigned> Prozessoren{0};

// A file that cannot be opened gives an empty text, which the number parsing below refuses, so a
// missing control group file counts as no limit.
std::string DateiText(const std::filesystem::path& pfad) {
    std::ifstream f(pfad);
    if (!f) return {};
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string_view OhneRand(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

// The whole text between the blanks must be a number: "150000\n" is read, "max" and "4x" are
// refused. `wert` counts only when the result is true, since "4x" still leaves 4 in it.
bool Zahl(std::string_view t, long long& wert) {
    t = OhneRand(t);
    const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert);
    return fehler == std::errc{} && ende == t.data() + t.size();
}

// The smallest limit along `gruppe` and its parents below `wurzel`; `lesen` gives the
// limit of one directory (0: none).
template <class F>
unsigned EntlangDerGruppe(const std::filesystem::path& wurzel, std::string_view gruppe, F lesen) {
    unsigned kleinste = 0;
    // The leading slash has to go: joining `wurzel` with an absolute path would drop `wurzel`.
    std::filesystem::path p = std::filesystem::path(std::string(gruppe)).relative_path();
    for (;;) {
        const unsigned n = lesen(wurzel / p);
        if (n > 0 && (kleinste == 0 || n < kleinste)) kleinste = n;
        // Tested after the reading, so that the root is read too: "/a/b" reads a/b, then a, then
        // `wurzel` itself.
        if (p.empty()) break;
        p = p.parent_path();
    }
    return kleinste;
}

unsigned Ermitteln() {
    unsigned n = 0;
    cpu_set_t maske;
    CPU_ZERO(&maske);
    // The call fails where the machine has more processors than the fixed-size mask can hold; n
    // then stays 0 and the library's count, which may itself be 0, takes over.
    if (sched_getaffinity(0, sizeof maske, &maske) == 0) n = static_cast<unsigned>(CPU_COUNT(&maske));
    if (n == 0) n = std::max(std::thread::hardware_concurrency(), 1u);
    const unsigned quote = ProzessorenAusCgroup("/sys/fs/cgroup", DateiText("/proc/self/cgroup"));
    if (quote > 0) n = std::min(n, quote);
    const unsigned vorgabe = ProzessorenAusUmgebung(std::getenv("KM_THREADS"));
    if (vorgabe > 0) n = std::min(n, vorgabe);
    return std::max(n, 1u);
}

std::array<std::atomic<int>, static_cast<std::size_t>(tFadenart::Anzahl)> Laufend{};
std::array<std::atomic<int>, static_cast<std::size_t>(tFadenart::Anzahl)> Hoechststand{};
std::array<std::atomic<int>, static_cast<std::size_t>(tFadenart::Anzahl)> Gestartet{};

}  // namespace

unsigned NutzbareProzessoren() {
    unsigned n = Prozessoren.load(std::memory_order_relaxed);
    if (n == 0) {
        n = Ermitteln();
        Prozessoren.store(n, std::memory_order_relaxed);
    }
    return n;
}

void NutzbareProzessorenErmitteln() {
    Prozessoren.store(Ermitteln(), std::memory_order_relaxed);
}

void NutzbareProzessorenFestlegen(unsigned anzahl) {
    Prozessoren.store(anzahl, std::memory_order_relaxed);
}

unsigned ProzessorenAusUmgebung(const char* wert) {
    if (!wert) return 0;
    long long n = 0;
    if (!Zahl(wert, n) || n < 1) return 0;
    // Capped before the cast, because 4294967296 would otherwise become 0 in a 32-bit unsigned,
    // which means no cap.
    return static_cast<unsigned>(std::min<long long>(n, 1 << 16));
}

unsigned ProzessorenAusCfs(long long quote, long long periode) {
    if (quote <= 0 || periode <= 0) return 0;
    // Rounds up: 150000 of 100000 gives 249999 / 100000 = 2, and 50000 of 100000 gives 1.
    return static_cast<unsigned>(std::max<long long>((quote + periode - 1) / periode, 1));
}

unsigned ProzessorenAusCpuMax(std::string_view zeile) {
    zeile = OhneRand(zeile);
    const std::size_t blank = zeile.find(' ');
    if (blank == std::string_view::npos) return 0;
    long long quote = 0, periode = 0;
    if (!Zahl(zeile.substr(0, blank), quote) || !Zahl(zeile.substr(blank + 1), periode)) return 0;  // "max"
    return ProzessorenAusCfs(quote, periode);
}

unsigned ProzessorenAusCgroup(const std::string& wurzel, std::string_view procSelfCgroup) {
    const std::filesystem::path basis(wurzel);
    std::string_view v1;
    while (!procSelfCgroup.empty()) {
        const std::size_t ende = procSelfCgroup.find('\n');
        const std::string_view zeile = procSelfCgroup.substr(0, ende);
        procSelfCgroup = ende == std::string_view::npos ? std::string_view() : procSelfCgroup.substr(ende + 1);
        // "hierarchy:controllers:path"
        const std::size_t a = zeile.find(':');
        // Only the first two colons divide the line, so a group path may contain colons itself.
        const std::size_t b = a == std::string_view::npos ? a : zeile.find(':', a + 1);
        if (b == std::string_view::npos) continue;
        const std::string_view steuerungen = zeile.substr(a + 1, b - a - 1);
        const std::string_view gruppe = zeile.substr(b + 1);
        if (zeile.substr(0, a) == "0" && steuerungen.empty()) {
            const unsigned n = EntlangDerGruppe(basis, gruppe, [](const std::filesystem::path& d) {
                return ProzessorenAusCpuMax(DateiText(d / "cpu.max"));
            });
            // Without a limit here the search goes on, as a later line may still name the v1 cpu
            // controller.
            if (n > 0) return n;
            continue;
        }
        std::string_view rest = steuerungen;
        while (!rest.empty()) {
            const std::size_t komma = rest.find(',');
            // Whole names are compared, so that "cpuset" or "cpuacct" alone does not pass for
            // "cpu".
            if (rest.substr(0, komma) == "cpu") v1 = gruppe;
            rest = komma == std::string_view::npos ? std::string_view() : rest.substr(komma + 1);
        }
    }
    if (v1.empty()) return 0;
    // the v1 cpu controller is mounted under one of these names; inside a container its
    // own group is often the mount's root
    for (const char* name : {"cpu,cpuacct", "cpu", "cpuacct,cpu"}) {
        const std::filesystem::path mount = basis / name;
        std::error_code f;
        if (!std::filesystem::is_directory(mount, f)) continue;
        const auto lesen = [](const std::filesystem::path& d) {
            long long quote = 0, periode = 0;
            if (!Zahl(DateiText(d / "cpu.cfs_quota_us"), quote) || !Zahl(DateiText(d / "cpu.cfs_period_us"), periode))
                return 0u;
            return ProzessorenAusCfs(quote, periode);
        };
        unsigned n = EntlangDerGruppe(mount, v1, lesen);
        const unsigned amFuss = lesen(mount);
        if (amFuss > 0 && (n == 0 || amFuss < n)) n = amFuss;
        // The first of the directories that exists decides, even when it gives no limit.
        return n;
    }
    return 0;
}

int Buchungsleserauswerter() {
    const int p = static_cast<int>(NutzbareProzessoren());
    if (p <= 1) return -1;
    double last = 0.0;
    if (getloadavg(&last, 1) != 1) last = 0.0;
    // The load is rounded to the nearest whole number: 8 processors at a load of 1.6 give 8 - 3 -
    // 2 = 3, while 2 processors at no load give -1, raised to 2.
    return std::clamp(p - 3 - static_cast<int>(last + 0.5), 2, 6);
}

int Klassenleserauswerter() {
    const unsigned p = NutzbareProzessoren();
    if (p <= 1) return -1;
    // four class files are read at once, each by a reading thread of its own
    return p >= 8 ? 2 : p >= 4 ? 1 : 0;
}

unsigned Historienhelferzahl() {
    const unsigned n = std::min(NutzbareProzessoren(), 8u);
    // The cap comes before the halving: 16 processors count as 8 and give 4, 5 give 2, and 3 give
    // 1.
    return n > 2 ? n / 2 : 0;
}

unsigned Blattarbeiterzahl() {
    return std::min(NutzbareProzessoren(), 8u);
}

unsigned Vorlaufschreiberzahl() {
    return NutzbareProzessoren() >= 4 ? 2 : 0;
}

bool NebenherErlaubt() {
    return NutzbareProzessoren() > 1;
}

bool KurzBeobachten() {
    return NutzbareProzessoren() > 2;
}

bool FadenstapelSetzen(std::size_t bytes) {
    pthread_attr_t attr;
    if (::pthread_getattr_default_np(&attr) != 0) return false;
    // `attr` starts as the current defaults, so only the stack size changes. A size below the
    // minimum would be refused, hence the max; when the size is refused, the defaults are left as
    // they were.
    const bool ok = ::pthread_attr_setstacksize(&attr, std::max(bytes, static_cast<std::size_t>(PTHREAD_STACK_MIN))) == 0 &&
                    ::pthread_setattr_default_np(&attr) == 0;
    ::pthread_attr_destroy(&attr);
    return ok;
}

std::size_t Fadenstapel() {
    pthread_attr_t attr;
    if (::pthread_getattr_default_np(&attr) != 0) return 0;
    std::size_t bytes = 0;
    if (::pthread_attr_getstacksize(&attr, &bytes) != 0) bytes = 0;
    ::pthread_attr_destroy(&attr);
    return bytes;
}

tFadenzaehlung::tFadenzaehlung(tFadenart art) : art_(art) {
    const auto i = static_cast<std::size_t>(art);
    Gestartet[i].fetch_add(1);
    const int jetzt = Laufend[i].fetch_add(1) + 1;
    int bisher = Hoechststand[i].load();
    // A failed exchange loads the current peak into `bisher`, so the loop ends as soon as another
    // thread has recorded as much: with `jetzt` 3 and a peak meanwhile raised to 4, nothing is
    // written.
    while (jetzt > bisher && !Hoechststand[i].compare_exchange_weak(bisher, jetzt)) {
    }
}

tFadenzaehlung::~tFadenzaehlung() {
    Laufend[static_cast<std::size_t>(art_)].fetch_sub(1);
}

int FadenHoechststand(tFadenart art) {
    return Hoechststand[static_cast<std::size_t>(art)].load();
}

int FadenGestartet(tFadenart art) {
    return Gestartet[static_cast<std::size_t>(art)].load();
}

void FadenHoechststaendeZuruecksetzen() {
    for (std::size_t i = 0; i < Hoechststand.size(); ++i) {
        // Threads still alive stay counted: with two running, the new peak starts at 2, not 0,
        // while the number begun starts at 0.
        Hoechststand[i].store(Laufend[i].load());
        Gestartet[i].store(0);
    }
}

}  // namespace km
