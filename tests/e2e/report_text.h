// File and amount helpers the end-to-end tests share: they read what kalmoren wrote and
// work the figures out again from the booking lines.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern "C" char** environ;

namespace km::e2e {

inline std::string Lesen(const std::filesystem::path& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    return inhalt.str();
}

inline void Schreiben(const std::filesystem::path& pfad, const std::string& inhalt, bool anhaengen = false) {
    std::ofstream datei(pfad, std::ios::binary | (anhaengen ? std::ios::app : std::ios::trunc));
    datei << inhalt;
}

// The lines of a text without their line ends.
inline std::vector<std::string> Zeilen(const std::string& text) {
    std::vector<std::string> zeilen;
    std::istringstream strom(text);
    for (std::string z; std::getline(strom, z);) {
        if (!z.empty() && z.back() == '\r') z.pop_back();
        zeilen.push_back(z);
    }
    return zeilen;
}

// "-12.345,67" -> cents; nothing when the text is not an amount.
inline std::optional<std::int64_t> Cent(const std::string& text) {
    static const std::regex form(R"(^([-+]?)(\d{1,3}(?:\.\d{3})*),(\d\d)$)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return std::nullopt;
    std::string ganz = m[2].str();
    ganz.erase(std::remove(ganz.begin(), ganz.end(), '.'), ganz.end());
    const std::int64_t wert = std::stoll(ganz) * 100 + std::stoll(m[3].str());
    return m[1].str() == "-" ? -wert : wert;
}

// What a kalmoren run left: its exit status (-1 when it did not end normally) and what it
// wrote to standard output and standard error.
struct Ergebnis {
    int status = -1;
    std::string ausgabe;
    std::string fehler;
};

// Starts kalmoren in `jahr`, standard input empty, its output into files below `wurzel`,
// and waits for it. `gestartet` runs as soon as the child is started.
inline Ergebnis KalmorenStarten(const std::filesystem::path& jahr, const std::filesystem::path& wurzel,
                                const std::vector<std::string>& argumente,
                                const std::function<void()>& gestartet = {}) {
    const std::filesystem::path aus = wurzel / "stdout.txt", err = wurzel / "stderr.txt";
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 1, aus.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&aktionen, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&aktionen, jahr.c_str());
    std::vector<std::string> texte{KM_KALMOREN};
    texte.insert(texte.end(), argumente.begin(), argumente.end());
    std::vector<char*> argv;
    for (auto& t : texte) argv.push_back(t.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Ergebnis e;
    const int fehler = posix_spawn(&pid, KM_KALMOREN, &aktionen, nullptr, argv.data(), environ);
    if (gestartet) gestartet();
    posix_spawn_file_actions_destroy(&aktionen);
    if (fehler != 0) {
        ADD_FAILURE() << "kalmoren nicht gestartet: " << fehler;
        return e;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) e.status = WEXITSTATUS(status);
    e.ausgabe = Lesen(aus);
    e.fehler = Lesen(err);
    return e;
}

}  // namespace km::e2e
