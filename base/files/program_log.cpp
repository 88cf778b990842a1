/*
 * Appends trace lines to the program's log file, opening and closing it for each line.
 * ProgrammlogEinrichten has to run first, since it sets the switch, the name and the first-write
 * flag that LogdateiSchreiben relies on; both hold logSperre while they use the name and the flag.
 */
#include "base/files/program_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <mutex>

#include "base/text/code_pages.h"

namespace km {

namespace {

std::mutex logSperre;

// The arguments of this process as the kernel keeps them: independent of how main
// was written, and the same for both programs.
std::vector<std::string> ProzessArgumente() {
    std::vector<std::string> argumente;
    std::ifstream datei("/proc/self/cmdline", std::ios::binary);
    std::string inhalt((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
    std::size_t anfang = 0;
    // Each argument ends with a zero byte. An empty argument is kept as an empty entry, and an
    // unreadable file gives an empty list, which leaves logging off.
    while (anfang < inhalt.size()) {
        std::size_t ende = inhalt.find('\0', anfang);
        if (ende == std::string::npos) ende = inhalt.size();
        argumente.push_back(DateinameAusUtf8(std::string_view(inhalt).substr(anfang, ende - anfang)));
        anfang = ende + 1;
    }
    return argumente;
}

void Schreiben(int fd, std::string_view text) {
    while (!text.empty()) {
        // A write may take only part of the text, so the rest is offered again; an error drops it.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

void ProgrammlogEinrichten(const std::vector<std::string>& argumente, const std::string& programmpfad) {
    std::lock_guard<std::mutex> sperre(logSperre);
    bool ein = false;
    for (std::size_t i = 1; i < argumente.size(); ++i)
        if (InGrossbuchstabenMitUmlauten(argumente[i]) == "-LOG") ein = true;
    Programmlog.LogEingeschaltet = ein;
    // Named after the program file itself, not after whatever argument 0 claims.
    Programmlog.LogdateiName = EndungSetzen(programmpfad, "log");
    Programmlog.ErstesSchreiben = true;
    if (ein) ::unlink(DateinameZuUtf8(Programmlog.LogdateiName).c_str());
}

void ProgrammlogInitialisieren() {
    ProgrammlogEinrichten(ProzessArgumente(), ProgrammpfadErmitteln());
}

void LogdateiSchreiben(std::string_view text) {
    if (!Programmlog.LogEingeschaltet) return;
    std::lock_guard<std::mutex> sperre(logSperre);
    const std::string name = DateinameZuUtf8(Programmlog.LogdateiName);
    int fd = -1;
    if (Programmlog.ErstesSchreiben) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        Programmlog.ErstesSchreiben = false;
    } else {
        // Opened without O_CREAT, so a log deleted during the run fails here and is created anew
        // by the next call.
        fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    if (fd < 0) return;
    // Text and line end are joined first so that they normally go out in one write.
    std::string zeile(text);
    zeile += '\n';
    Schreiben(fd, zeile);
    ::close(fd);
}


}  // namespace km
