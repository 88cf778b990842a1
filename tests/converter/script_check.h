// Checks the scripts of a generated HTML page with `node --check` where node is
// installed; without node the check is skipped with a note.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace km::test {

// The full name of a program found on PATH, or empty.
inline std::string ProgrammImPfad(const std::string& name) {
    const char* pfad = std::getenv("PATH");
    std::string rest = pfad != nullptr ? pfad : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t p = rest.find(':');
        const std::string dir = rest.substr(0, p);
        rest = p == std::string::npos ? std::string() : rest.substr(p + 1);
        const std::string kandidat = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (access(kandidat.c_str(), X_OK) == 0) return kandidat;
    }
    return {};
}

// Runs a program with its arguments (in ordner when given) and returns its exit code;
// -2 when it could not be started or did not end normally.
inline int ProgrammAusfuehren(const std::string& programm, std::vector<std::string> argumente,
                              const std::filesystem::path& ordner = {}) {
    argumente.insert(argumente.begin(), programm);
    std::vector<char*> argv;
    for (auto& a : argumente) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    const std::string verzeichnis = ordner.string();
    if (!verzeichnis.empty()) posix_spawn_file_actions_addchdir_np(&aktionen, verzeichnis.c_str());
    pid_t pid = 0;
    const int gestartet = posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (gestartet != 0) return -2;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

inline std::string NodeProgramm() {
    return ProgrammImPfad("node");
}

// The text of every <script> element of the page, one after the other.
inline std::string SkriptInhalt(const std::string& seite) {
    std::string js;
    std::size_t pos = 0;
    while (true) {
        const std::size_t a = seite.find("<script", pos);
        if (a == std::string::npos) break;
        const std::size_t b = seite.find('>', a);
        const std::size_t e = seite.find("</script>", b);
        if (b == std::string::npos || e == std::string::npos) break;
        js += seite.substr(b + 1, e - b - 1) + "\n";
        pos = e + 9;
    }
    return js;
}

// Exit code of node --check on the page's scripts; -1 when node is not installed.
inline int SkriptPruefenLassen(const std::string& seite, const std::filesystem::path& datei) {
    const std::string node = NodeProgramm();
    if (node.empty()) return -1;
    {
        std::ofstream aus(datei, std::ios::binary);
        aus << SkriptInhalt(seite);
    }
    return ProgrammAusfuehren(node, {"--check", datei.string()});
}

inline void SkriptPruefen(const std::string& seite, const std::filesystem::path& datei) {
    const int rc = SkriptPruefenLassen(seite, datei);
    if (rc == -1) {
        std::cout << "node is not installed: the script check is skipped\n";
        return;
    }
    EXPECT_EQ(rc, 0) << "node --check failed on " << datei << "\n" << SkriptInhalt(seite);
}

}  // namespace km::test
