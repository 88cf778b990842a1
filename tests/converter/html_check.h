// Checks of generated HTML output: xmllint --html on a page where xmllint is installed,
// and the links between the pages of an output folder.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace km::test {

// xmllint --html --noout on one file: 0 when it parses without a message.
inline int Xmllint(const std::filesystem::path& datei, std::string& ausgabe) {
    const std::filesystem::path protokoll = datei.string() + ".lint";
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 2, protokoll.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&aktionen, 1, protokoll.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::string p = datei.string();
    char a0[] = "xmllint", a1[] = "--html", a2[] = "--noout";
    char* argv[] = {a0, a1, a2, p.data(), nullptr};
    pid_t pid = 0;
    const int r = posix_spawnp(&pid, "xmllint", &aktionen, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (r != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    {
        std::ifstream f(protokoll, std::ios::binary);
        ausgabe.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(protokoll);
    if (!ausgabe.empty()) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

inline bool XmllintDa() {
    for (const char* d : {"/usr/bin/xmllint", "/usr/local/bin/xmllint", "/bin/xmllint"})
        if (std::filesystem::exists(d)) return true;
    return false;
}

// The local targets of every href and src of a page that name no file: a target is
// taken relative to `basis`, without its anchor; web and mail addresses are not local.
inline std::vector<std::string> FehlendeVerweisziele(const std::string& text, const std::filesystem::path& basis) {
    static const std::regex verweis("(?:href|src|HREF|SRC)=\"([^\"]*)\"");
    std::vector<std::string> fehlend;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), verweis); it != std::sregex_iterator(); ++it) {
        std::string ziel = (*it)[1].str();
        if (ziel.rfind("http:", 0) == 0 || ziel.rfind("https:", 0) == 0 || ziel.rfind("mailto:", 0) == 0 ||
            ziel.rfind("javascript:", 0) == 0)
            continue;
        ziel = ziel.substr(0, ziel.find('#'));
        if (ziel.empty()) continue;
        if (!std::filesystem::exists(basis / ziel)) fehlend.push_back(ziel);
    }
    return fehlend;
}

}  // namespace km::test
