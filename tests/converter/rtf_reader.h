// Checks generated RTF with an independent reader: unrtf turns it into text, and the
// groups must pair up.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

extern char** environ;

namespace km::test {

// unrtf reads the file; its exit code says whether the RTF parsed.
inline int RtfLesen(const std::string& datei, std::string& text) {
    const std::string aus = datei + ".txt";
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, aus.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
    std::string p0 = "unrtf", p1 = "--text", p2 = datei;
    char* argv[] = {p0.data(), p1.data(), p2.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "unrtf", &aktionen, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    text.clear();
    if (std::FILE* f = std::fopen(aus.c_str(), "rb")) {
        char puffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0) text.append(puffer, n);
        std::fclose(f);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True when every group closes and none closes before it opened ("\{" and "\}" are text).
inline bool RtfGruppenGeschlossen(const std::string& rtf) {
    long tiefe = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{') ++tiefe;
        if (rtf[i] == '}' && --tiefe < 0) return false;
    }
    return tiefe == 0;
}

}  // namespace km::test
