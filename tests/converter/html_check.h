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

namespace verweis_detail {

inline std::string Klein(std::string t) {
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
}

inline std::string Lesen(const std::filesystem::path& datei) {
    std::ifstream f(datei, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Whether the page text holds an anchor of that name (<a name=...> or an id).
inline bool HatAnker(const std::string& text, const std::string& anker) {
    static const std::regex anker_re(R"re((?:\bname|\bid)\s*=\s*\\?(["'])(.*?)\\?\1)re", std::regex::icase);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), anker_re); it != std::sregex_iterator(); ++it)
        if ((*it)[2].str() == anker) return true;
    return false;
}

}  // namespace verweis_detail

// The local link targets of a page: every href and src (any letter case, blanks around
// the equals sign, double or single quotes, also escaped inside a script string, or
// no quotes), the "Local" entries of HTML Help contents and index files, and the
// addresses that the contents tree's script puts behind "<a href=\"".
inline std::vector<std::string> Verweisziele(const std::string& text) {
    static const std::regex attribut(R"re(\b(?:href|src)\s*=\s*(?:\\?(["'])(.*?)\\?\1|([^\s"'\\>]+)))re", std::regex::icase);
    static const std::regex lokal(R"re(<param\s+name="Local"\s+value="([^"]*)")re", std::regex::icase);
    static const std::regex baum(R"re(\bhc\[[0-9]+\]="([^"\\]*)\\")re");
    std::vector<std::string> ziele;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), attribut); it != std::sregex_iterator(); ++it)
        ziele.push_back((*it)[2].matched ? (*it)[2].str() : (*it)[3].str());
    for (const std::regex* r : {&lokal, &baum})
        for (auto it = std::sregex_iterator(text.begin(), text.end(), *r); it != std::sregex_iterator(); ++it)
            ziele.push_back((*it)[1].str());
    return ziele;
}

// The local targets of a page that lead nowhere: a file (taken relative to `basis`) that
// does not exist, or an anchor that the named page (the page itself for "#anchor")
// does not hold. Web, mail and script addresses are not local.
inline std::vector<std::string> FehlendeVerweisziele(const std::string& text, const std::filesystem::path& basis) {
    std::vector<std::string> fehlend;
    for (const std::string& voll : Verweisziele(text)) {
        const std::string klein = verweis_detail::Klein(voll);
        if (klein.rfind("http:", 0) == 0 || klein.rfind("https:", 0) == 0 || klein.rfind("ftp:", 0) == 0 ||
            klein.rfind("mailto:", 0) == 0 || klein.rfind("javascript:", 0) == 0)
            continue;
        const std::size_t raute = voll.find('#');
        const std::string ziel = voll.substr(0, raute);
        const std::string anker = raute == std::string::npos ? std::string() : voll.substr(raute + 1);
        if (ziel.empty() && anker.empty()) continue;
        if (!ziel.empty() && !std::filesystem::is_regular_file(basis / ziel)) {
            fehlend.push_back(voll);
            continue;
        }
        if (anker.empty()) continue;
        const std::string seite = ziel.empty() ? text : verweis_detail::Lesen(basis / ziel);
        if (!verweis_detail::HatAnker(seite, anker)) fehlend.push_back(voll);
    }
    return fehlend;
}

}  // namespace km::test
