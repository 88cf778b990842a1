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
    std::vector<std::string> args{node, "--check", datei.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, node.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -2;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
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
