// Runs a piece of a test as a user without any special rights. Tests run as root in
// CI, and root may write every file and directory: what a shared, read-only program
// directory does to an ordinary user shows only in a process that has given its rights
// up. The piece runs in a child process that drops to the unprivileged user and group
// 65534 ("nobody") first when the test runs as root (a test run by an ordinary user
// stays that user, who has no such rights anyway), and reports back through a pipe: an
// empty report means that every check of the piece held.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace km::test {

inline constexpr uid_t OhneRechteUid = 65534;
inline constexpr gid_t OhneRechteGid = 65534;

struct tKindbericht {
    bool Normal = false;  // the child ended by itself with status 0
    int Status = -1;      // what waitpid said
    std::string Text;     // what the piece reported; empty: all well
};

// The user the child runs as: 65534 under root, else the test's own user.
inline uid_t KindUid() { return ::geteuid() == 0 ? OhneRechteUid : ::geteuid(); }
inline gid_t KindGid() { return ::getegid() == 0 ? OhneRechteGid : ::getegid(); }

// Gives a directory (and what lies in it) to the child's user, for what the child must
// be able to write: its configuration and user-data directories.
inline void DemKindGeben(const std::filesystem::path& p) {
    if (::geteuid() != 0) return;
    [[maybe_unused]] const int r = ::chown(p.c_str(), KindUid(), KindGid());
    std::error_code f;
    if (std::filesystem::is_directory(p, f))
        for (const auto& e : std::filesystem::recursive_directory_iterator(p, f))
            [[maybe_unused]] const int s = ::lchown(e.path().c_str(), KindUid(), KindGid());
}

// Every entry below a directory with its kind, mode and contents: two states compare
// equal exactly when the directory was left byte for byte as it was.
inline std::map<std::string, std::string> Verzeichnisstand(const std::filesystem::path& wurzel) {
    std::map<std::string, std::string> stand;
    std::error_code f;
    for (auto it = std::filesystem::recursive_directory_iterator(wurzel, f);
         !f && it != std::filesystem::recursive_directory_iterator(); it.increment(f)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        std::string eintrag = std::to_string(st.st_mode) + " ";
        if (S_ISREG(st.st_mode)) {
            std::ifstream d(it->path(), std::ios::binary);
            std::ostringstream inhalt;
            inhalt << d.rdbuf();
            eintrag += inhalt.str();
        }
        stand[std::filesystem::relative(it->path(), wurzel).string()] = eintrag;
    }
    return stand;
}

// The entries in which two states differ, one per line: for a failure message.
inline std::string Unterschiede(const std::map<std::string, std::string>& vorher,
                                const std::map<std::string, std::string>& nachher) {
    std::string t;
    for (const auto& [name, eintrag] : vorher) {
        const auto n = nachher.find(name);
        if (n == nachher.end()) t += "weg: " + name + "\n";
        else if (n->second != eintrag) t += "geaendert: " + name + "\n";
    }
    for (const auto& [name, eintrag] : nachher)
        if (!vorher.count(name)) t += "neu: " + name + "\n";
    return t;
}

// Makes a directory tree what a shared program directory is to the child: readable and
// not writable. Under root it belongs to root, with the usual modes of an installation;
// an ordinary user gets its directories without write permission (SchreibbarMachen
// gives it back before the tree is removed).
inline void AlsFremdesProgrammverzeichnis(const std::filesystem::path& wurzel) {
    const bool root = ::geteuid() == 0;
    const auto geben = [root](const std::filesystem::path& p) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
        if (root) {
            [[maybe_unused]] const int r = ::chown(p.c_str(), 0, 0);
            ::chmod(p.c_str(), S_ISDIR(st.st_mode) ? 0755 : (st.st_mode & 0777 & ~0022));
        } else if (S_ISDIR(st.st_mode)) {
            ::chmod(p.c_str(), 0555);
        }
    };
    std::error_code f;
    for (const auto& e : std::filesystem::recursive_directory_iterator(wurzel, f)) geben(e.path());
    geben(wurzel);
}

inline void SchreibbarMachen(const std::filesystem::path& wurzel) {
    if (::geteuid() == 0) return;
    std::error_code f;
    ::chmod(wurzel.c_str(), 0755);
    for (const auto& e : std::filesystem::recursive_directory_iterator(wurzel, f))
        if (e.is_directory(f)) ::chmod(e.path().c_str(), 0755);
}

// Runs `stueck` in a child without rights; its return value is the report.
inline tKindbericht OhneRechteAusfuehren(const std::function<std::string()>& stueck) {
    tKindbericht b;
    int rohr[2];
    if (::pipe(rohr) != 0) {
        b.Text = "pipe";
        return b;
    }
    const pid_t kind = ::fork();
    if (kind < 0) {
        b.Text = "fork";
        return b;
    }
    if (kind == 0) {
        ::close(rohr[0]);
        std::string bericht;
        // Group first: without root the user can no longer change it.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(OhneRechteGid) != 0 ||
                                 ::setuid(OhneRechteUid) != 0 || ::setuid(0) == 0))
            bericht = "Rechte nicht abgegeben";
        else
            bericht = stueck();
        std::size_t geschrieben = 0;
        while (geschrieben < bericht.size()) {
            const ssize_t n = ::write(rohr[1], bericht.data() + geschrieben, bericht.size() - geschrieben);
            if (n <= 0 && errno != EINTR) break;
            if (n > 0) geschrieben += static_cast<std::size_t>(n);
        }
        ::close(rohr[1]);
        // No destructors, no exit handlers of the test program: the parent owns them.
        ::_exit(0);
    }
    ::close(rohr[1]);
    char puffer[4096];
    for (;;) {
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        if (n > 0) b.Text.append(puffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    ::close(rohr[0]);
    while (::waitpid(kind, &b.Status, 0) < 0 && errno == EINTR) {
    }
    b.Normal = WIFEXITED(b.Status) && WEXITSTATUS(b.Status) == 0;
    return b;
}

}  // namespace km::test
