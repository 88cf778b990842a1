#include "editor/files/write_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "editor/files/auto_backup.h"

namespace km {

namespace {

// A waiter may open the lock file just before its owner removes it; it then holds a
// lock on a file that no longer has the name, sees that, and tries again.
constexpr int Versuche = 8;

struct flock GanzeDatei(short art) {
    struct flock f {};
    f.l_type = art;
    f.l_whence = SEEK_SET;
    f.l_start = 0;
    f.l_len = 0;
    return f;
}

std::string Inhaber() {
    char rechner[256] = {};
    if (::gethostname(rechner, sizeof rechner - 1) != 0) rechner[0] = 0;
    return std::to_string(::getpid()) + "@" + rechner + "\n";
}

}  // namespace

std::string SperrdateinameErmitteln(const std::string& dateiname) {
    const std::string ort = SpeicherortLiefern ? SpeicherortLiefern(dateiname) : dateiname;
    if (ort.empty()) return {};
    const auto schnitt = ort.find_last_of('/');
    if (schnitt == std::string::npos) return "." + ort + ".sperre";
    return ort.substr(0, schnitt + 1) + "." + ort.substr(schnitt + 1) + ".sperre";
}

tSperrergebnis tDateisperre::Nehmen(const std::string& dateiname) {
    if (Gehalten() && dateiname == dateiname_) return tSperrergebnis::Gehalten;
    Freigeben();
    const std::string sperrdatei = SperrdateinameErmitteln(dateiname);
    if (sperrdatei.empty()) return tSperrergebnis::Unmoeglich;
    const std::string sperrname = DateinameZuUtf8(sperrdatei);
    // A lock beside a copy elsewhere may find the copy's directory not made yet.
    if (NurVerzeichnis(sperrdatei) != NurVerzeichnis(dateiname)) VerzeichnisseAnlegen(sperrdatei);
    for (int versuch = 0; versuch < Versuche; ++versuch) {
        const int fd = ::open(sperrname.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return tSperrergebnis::Unmoeglich;
        struct flock f = GanzeDatei(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &f) != 0) {
            const int fehler = errno;
            ::close(fd);
            if (fehler == EAGAIN || fehler == EACCES) return tSperrergebnis::Fremd;
            return tSperrergebnis::Unmoeglich;
        }
        struct stat offen {};
        struct stat benannt {};
        if (::fstat(fd, &offen) == 0 && ::stat(sperrname.c_str(), &benannt) == 0 && offen.st_dev == benannt.st_dev &&
            offen.st_ino == benannt.st_ino) {
            const std::string inhaber = Inhaber();
            if (::ftruncate(fd, 0) == 0) {
                [[maybe_unused]] const auto geschrieben = ::pwrite(fd, inhaber.data(), inhaber.size(), 0);
            }
            fd_ = fd;
            dateiname_ = dateiname;
            sperrname_ = sperrname;
            return tSperrergebnis::Gehalten;
        }
        ::close(fd);
    }
    return tSperrergebnis::Fremd;
}

tDateisperre& tDateisperre::operator=(tDateisperre&& andere) noexcept {
    if (this == &andere) return *this;
    Freigeben();
    fd_ = std::exchange(andere.fd_, -1);
    dateiname_ = std::move(andere.dateiname_);
    sperrname_ = std::move(andere.sperrname_);
    andere.dateiname_.clear();
    andere.sperrname_.clear();
    return *this;
}

void tDateisperre::Freigeben() {
    if (fd_ < 0) return;
    // Removed while still held: whoever waits on the old file finds it gone and starts over.
    ::unlink(sperrname_.c_str());
    ::close(fd_);
    fd_ = -1;
    dateiname_.clear();
    sperrname_.clear();
}

bool DateiFremdGesperrt(const std::string& dateiname) {
    const std::string sperrdatei = SperrdateinameErmitteln(dateiname);
    if (sperrdatei.empty()) return false;
    const std::string sperrname = DateinameZuUtf8(sperrdatei);
    const int fd = ::open(sperrname.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock f = GanzeDatei(F_WRLCK);
    const bool gesperrt = ::fcntl(fd, F_OFD_GETLK, &f) == 0 && f.l_type != F_UNLCK;
    ::close(fd);
    return gesperrt;
}

std::string SperrinhaberLesen(const std::string& dateiname) {
    const std::string sperrdatei = SperrdateinameErmitteln(dateiname);
    if (sperrdatei.empty()) return {};
    std::ifstream datei(DateinameZuUtf8(sperrdatei), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text.substr(0, 255);
}

bool DateiSchreibgeschuetzt(const std::string& dateiname) {
    const std::string ort = SpeicherortLiefern ? SpeicherortLiefern(dateiname) : dateiname;
    struct stat st {};
    if (ort != dateiname) {
        // Saved elsewhere (a shared program directory's file, saved into the user-data
        // directory, which may still have to be chosen): only the user's copy can carry
        // the user's read-only mark. The file itself, read-only as an installation or a
        // read-only medium leaves it, does not keep the user from working.
        if (ort.empty()) return false;
        const std::string kopie = DateinameZuUtf8(ort);
        if (::stat(kopie.c_str(), &st) != 0) return false;
        return (st.st_mode & S_IWUSR) == 0 || ::access(kopie.c_str(), W_OK) != 0;
    }
    const std::string name = DateinameZuUtf8(dateiname);
    if (::stat(name.c_str(), &st) != 0) return false;
    // The read-only attribute counts even for a user the system lets write anyway (root):
    // a save replaces the file by renaming, which the attribute would not stop.
    if ((st.st_mode & S_IWUSR) == 0) return true;
    return ::access(name.c_str(), W_OK) != 0;
}

}  // namespace km
