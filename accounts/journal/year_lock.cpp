#include "accounts/journal/year_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"

namespace km {

namespace {

// The directories this process holds locked, each with the process that took it: a
// child made by fork inherits the list but holds nothing. The descriptors belong to
// the lock objects; this list only lets an inner lock of the same directory see that
// the process holds it already (a second flock through a second descriptor would
// refuse its own process). Not part of the resettable state: an initialisation must
// never forget a lock that is still held.
struct tGehalten {
    std::string Verzeichnis;
    ::pid_t Prozess;
    bool operator==(const tGehalten&) const = default;
};

std::vector<tGehalten>& GehalteneVerzeichnisse() {
    static std::vector<tGehalten> gehalten;
    return gehalten;
}

std::string Aufgeloest(const std::string& utf8Verzeichnis) {
    const std::string v = utf8Verzeichnis.empty() ? std::string(".") : utf8Verzeichnis;
    char puffer[PATH_MAX];
    if (::realpath(v.c_str(), puffer)) return puffer;
    return v;
}

}  // namespace

bool tJahressperre::Versuchen(const std::string& utf8Verzeichnis, std::string& meldung) {
    meldung.clear();
    const std::string verzeichnis = Aufgeloest(utf8Verzeichnis);
    auto& gehalten = GehalteneVerzeichnisse();
    const tGehalten eintrag{verzeichnis, ::getpid()};
    if (std::find(gehalten.begin(), gehalten.end(), eintrag) != gehalten.end()) return true;
    const std::string datei = verzeichnis + "/" + Sperrdateiname;
    // not inherited by the programs a script starts: they would hold the year after
    // the run has ended
    int fd = ::open(datei.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno != ELOOP) fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        meldung = "Sperrdatei " + DateinameAusUtf8(datei) +
                  std::string(" kann nicht angelegt werden; ohne sie könnte ein zweiter Lauf dasselbe "
                              "Buchungsjahr gleichzeitig verarbeiten. Abbruch."_cp);
        return false;
    }
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        const bool besetzt = errno == EWOULDBLOCK;
        ::close(fd);
        meldung = besetzt ? "Das Buchungsjahr im Verzeichnis " + DateinameAusUtf8(verzeichnis) +
                                std::string(" wird gerade von einem anderen Lauf verarbeitet; dieser Lauf "
                                            "ändert nichts. Abbruch."_cp)
                          : "Sperrdatei " + DateinameAusUtf8(datei) + " kann nicht gesperrt werden. Abbruch.";
        return false;
    }
    gehalten.push_back(eintrag);
    gehalten_.emplace_back(verzeichnis, fd);
    return true;
}

tJahressperre::~tJahressperre() {
    auto& gehalten = GehalteneVerzeichnisse();
    // the lock file stays: removing it would let a run that opened it meanwhile lock a
    // file no later run sees
    for (auto it = gehalten_.rbegin(); it != gehalten_.rend(); ++it) {
        ::close(it->second);
        const auto p = std::find(gehalten.begin(), gehalten.end(), tGehalten{it->first, ::getpid()});
        if (p != gehalten.end()) gehalten.erase(p);
    }
}

}  // namespace km
