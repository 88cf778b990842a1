/*
 * Starts other programs as child processes, with or without waiting for them, and computes sine,
 * cosine and tangent in the chosen angle mode. Command texts are split into arguments first. The
 * starts without waiting go to Programme.Programmstarter when one is set and otherwise to Starten;
 * the waiting ones call Starten directly and return the exit code or -1. The starter and the angle
 * mode live in Programme, which ProgrammeInitialisieren resets.
 */
#include "base/files/programs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numbers>
#include <system_error>
#include <thread>

#include "base/text/code_pages.h"

extern char** environ;

namespace km {

namespace {

// Starts argv[0] with the parameters; the child's id, or -1.
pid_t Starten(const std::vector<std::string>& argumente, bool eigeneGruppe) {
    if (argumente.empty() || argumente[0].empty()) return -1;
    std::vector<std::string> utf8;
    utf8.reserve(argumente.size());
    for (const auto& a : argumente) utf8.push_back(DateinameZuUtf8(a));
    // The pointers refer into the strings of utf8, so that list must be complete before they are
    // taken and must outlive the spawn call.
    std::vector<char*> argv;
    for (auto& a : utf8) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return -1;
    if (eigeneGruppe) {
        // Group 0 makes the child the leader of a new process group, so signals sent to this
        // program's group, such as Ctrl-C in a terminal, do not reach it.
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
    }
    pid_t pid = -1;
    // A name without a slash is searched for in PATH; one with a slash is used as a path.
    int rc = utf8[0].find('/') == std::string::npos
                 ? posix_spawnp(&pid, utf8[0].c_str(), nullptr, &attr, argv.data(), environ)
                 : posix_spawn(&pid, utf8[0].c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
}

// A wait interrupted by a signal is repeated. A child killed by a signal gives -1, just like a
// failed wait.
int Warten(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

// A program started without waiting is reaped by a helper thread when it ends.
bool OhneWartenStarten(const std::vector<std::string>& argumente, bool eigeneGruppe) {
    // The starter's answer is the result, and it is not told about eigeneGruppe.
    if (Programme.Programmstarter) return Programme.Programmstarter(argumente);
    pid_t pid = Starten(argumente, eigeneGruppe);
    if (pid < 0) return false;
    try {
        std::thread([pid] { Warten(pid); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the program runs all the same and is reaped by the
        // system when this process ends.
    }
    return true;
}

}  // namespace

// Quotes group blanks and are themselves dropped: a "b c" d gives the three parts a, b c and d.
// Runs of blanks and empty quotes give no part, and an unclosed quote reaches to the end of the
// text.
std::vector<std::string> ParameterZerlegen(const std::string& text) {
    std::vector<std::string> teile;
    std::string aktuell;
    bool inAnfuehrung = false;
    for (char c : text) {
        if (c == '"') {
            inAnfuehrung = !inAnfuehrung;
        } else if (c == ' ' && !inAnfuehrung) {
            if (!aktuell.empty()) teile.push_back(std::move(aktuell));
            aktuell.clear();
        } else {
            aktuell.push_back(c);
        }
    }
    if (!aktuell.empty()) teile.push_back(std::move(aktuell));
    return teile;
}

// Backslashes become slashes in the command only; the arguments keep theirs.
bool ProgrammStarten(const std::string& befehl, const std::string& argumente) {
    std::string b = befehl;
    for (char& c : b)
        if (c == '\\') c = '/';
    // The command stays one word even when it contains blanks.
    std::vector<std::string> teile{b};
    for (auto& p : ParameterZerlegen(argumente)) teile.push_back(std::move(p));
    return OhneWartenStarten(teile, true);
}

// The first word is the program, so a path with blanks must be quoted.
bool ProgrammAusfuehren(const std::string& kommandozeile) {
    return OhneWartenStarten(ParameterZerlegen(kommandozeile), true);
}

bool ProgrammMitParameternStarten(const std::string& programm, const std::string& parameter) {
    std::vector<std::string> teile{programm};
    for (auto& p : ParameterZerlegen(parameter)) teile.push_back(std::move(p));
    return OhneWartenStarten(teile, false);
}

bool ProgrammMitArgumentenStarten(const std::vector<std::string>& argumente) {
    return OhneWartenStarten(argumente, false);
}

int ProgrammAusfuehrenUndWarten(const std::string& kommandozeile) {
    pid_t pid = Starten(ParameterZerlegen(kommandozeile), false);
    if (pid < 0) return -1;
    return Warten(pid);
}

int ProgrammMitArgumentenAusfuehrenUndWarten(const std::vector<std::string>& argumente) {
    pid_t pid = Starten(argumente, false);
    if (pid < 0) return -1;
    return Warten(pid);
}

// A stop request ends the waiting with -1, but sends the child no signal.
int ProgrammMitArgumentenAusfuehrenUndWarten(const std::vector<std::string>& argumente, std::stop_token halt) {
    const pid_t pid = Starten(argumente, false);
    if (pid < 0) return -1;
    // Asked now and then rather than blocked in waitpid, which no stop request can end.
    std::mutex m;
    // The predicate is constantly false, so a wait ends after 50 ms or at once on a stop request.
    // The mutex guards no data; the wait merely needs a lock.
    std::condition_variable_any signal;
    std::unique_lock<std::mutex> sperre(m);
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;
        if (signal.wait_for(sperre, halt, std::chrono::milliseconds(50), [] { return false; }) ||
            halt.stop_requested())
            return -1;
    }
}

void WinkelmodusSetzen(tTrigMode modus) {
    Programme.Winkelmodus = modus;
}

namespace {
// In DEG mode 90 becomes about 1.5708; in any other mode the angle is taken as radians already.
double ImBogenmass(double winkel) {
    return Programme.Winkelmodus == tTrigMode::DEG ? winkel * std::numbers::pi / 180.0 : winkel;
}
}  // namespace

double SinusGrad(double winkel) {
    return std::sin(ImBogenmass(winkel));
}
double KosinusGrad(double winkel) {
    return std::cos(ImBogenmass(winkel));
}
double TangensGrad(double winkel) {
    return std::tan(ImBogenmass(winkel));
}

void ProgrammeInitialisieren() {
    Programme = tProgramme{};
}


}  // namespace km
