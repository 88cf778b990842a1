#include "base/files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

#include "base/logic/thread_policy.h"

namespace km {

namespace {

constexpr std::string_view Kennzeichen = ".~";
constexpr std::size_t Zufallszeichen = 6;
// blocks from this size on go to the file without the stream's buffer (Schreiben)
constexpr std::size_t DirektAb = std::size_t{64} << 10;

bool AllesSchreiben(int fd, std::string_view daten) {
    while (!daten.empty()) {
        const ::ssize_t n = ::write(fd, daten.data(), daten.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        daten.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

mode_t NeueDateiRechte() {
    static const mode_t rechte = [] {
        const mode_t maske = ::umask(0);
        ::umask(maske);
        return static_cast<mode_t>(0666 & ~maske);
    }();
    return rechte;
}

std::string NurName(const std::string& utf8Name) {
    const auto p = utf8Name.rfind('/');
    return p == std::string::npos ? utf8Name : utf8Name.substr(p + 1);
}

// From this size on, a file a rename replaces is let go on a thread of its own.
constexpr ::off_t GrosseAlteDatei = ::off_t{1} << 20;

// The file a rename is about to replace, held open when it is a large regular file
// with no other name: the rename then only drops its name, and the file itself goes
// with the last descriptor. -1 when there is nothing to hold (no file, a link, a FIFO,
// which O_NONBLOCK keeps from waiting for a writer, or a small file).
int AlteDateiHalten(const std::string& utf8Ziel) {
    const int fd = ::open(utf8Ziel.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size < GrosseAlteDatei) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Closes the held file on a thread of its own. Dropping the cached pages and the
// blocks of the journal files and the history a rerun replaced took its processing
// thread a tenth of a second in the renames; nothing waits for it now.
void AlteDateiLoslassen(int fd) {
    if (fd < 0) return;
    if (!NebenherErlaubt()) {
        ::close(fd);
        return;
    }
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

}  // namespace

std::string VerzeichnisVon(const std::string& utf8Name) {
    const auto p = utf8Name.rfind('/');
    if (p == std::string::npos) return {};
    return p == 0 ? std::string("/") : utf8Name.substr(0, p);
}

void AtomareDateienInitialisieren() { Dateisystemaufrufe = tDateisystemaufrufe{}; }

bool VerzeichnisSynchronisieren(const std::string& utf8Verzeichnis) {
    const std::string v = utf8Verzeichnis.empty() ? std::string(".") : utf8Verzeichnis;
    const int fd = ::open(v.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const auto sync = Dateisystemaufrufe.VerzeichnisSync;
    const bool ok = (sync ? sync(fd) : ::fsync(fd)) == 0;
    ::close(fd);
    return ok;
}

bool tAtomareDatei::Oeffnen(const std::string& utf8Ziel) {
    Verwerfen();
    fehler_ = false;
    ziel_ = utf8Ziel;
    const std::string name = NurName(utf8Ziel);
    if (name.empty()) return false;
    struct stat st {};
    mode_t rechte = NeueDateiRechte();
    if (::stat(utf8Ziel.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return false;
        if (S_ISREG(st.st_mode)) rechte = st.st_mode & 07777;
    }
    const std::string verzeichnis = VerzeichnisVon(utf8Ziel);
    // Beside the target, so the rename stays on one file system.
    std::string muster = (verzeichnis.empty() ? std::string() : verzeichnis + (verzeichnis == "/" ? "" : "/")) +
                         "." + name + std::string(Kennzeichen) + std::string(Zufallszeichen, 'X');
    const int fd = ::mkostemp(muster.data(), O_CLOEXEC);
    if (fd < 0) return false;
    temp_ = muster;
    geschrieben_ = angestossen_ = 0;
    // a fresh file nobody else has opened: the lock is granted at once
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) sperre_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (::fchmod(fd, rechte) != 0) fehler_ = true;
    datei_ = ::fdopen(fd, "wb");
    if (!datei_) {
        ::close(fd);
        Verwerfen();
        return false;
    }
    constexpr std::size_t Puffergroesse = std::size_t{1} << 18;
    if (!puffer_) puffer_ = std::make_unique_for_overwrite<char[]>(Puffergroesse);
    std::setvbuf(datei_, puffer_.get(), _IOFBF, Puffergroesse);
    return true;
}

void tAtomareDatei::Schreiben(std::string_view daten) {
    if (!datei_ || daten.empty()) return;
    // The journal's and the history's writers hand over blocks of a hundred kilobytes:
    // through the stream's buffer each was copied once more, a tenth of the history's
    // writing. Such a block goes to the file itself, after what the buffer holds.
    if (daten.size() >= DirektAb) {
        if (std::fflush(datei_) != 0 || !AllesSchreiben(::fileno(datei_), daten)) fehler_ = true;
    } else if (std::fwrite(daten.data(), 1, daten.size(), datei_) != daten.size()) {
        fehler_ = true;
    }
    geschrieben_ += daten.size();
    Anstossen();
}

void tAtomareDatei::Weitergeben() {
    if (datei_ && std::fflush(datei_) != 0) fehler_ = true;
}

void tAtomareDatei::Anstossen() {
    // A large file goes to the disk while the rest is still being produced: the sync
    // before the rename then waits only for the last part, not for a hundred
    // megabytes at once. Only a start of the write-back; the sync still decides.
    constexpr std::uint64_t Abschnitt = std::uint64_t{8} << 20;
    if (geschrieben_ - angestossen_ >= Abschnitt && std::fflush(datei_) == 0) {
        ::sync_file_range(::fileno(datei_), static_cast<::off_t>(angestossen_),
                          static_cast<::off_t>(geschrieben_ - angestossen_), SYNC_FILE_RANGE_WRITE);
        angestossen_ = geschrieben_;
    }
}

int tAtomareDatei::Abgeben(std::uint64_t& stelle) {
    if (!datei_) return -1;
    if (std::fflush(datei_) != 0) {
        fehler_ = true;
        return -1;
    }
    stelle = geschrieben_;
    return ::fileno(datei_);
}

void tAtomareDatei::FremdGeschrieben(std::uint64_t laenge, bool fehler) {
    if (!datei_) return;
    if (fehler) fehler_ = true;
    geschrieben_ += laenge;
    Anstossen();
}

void tAtomareDatei::Zuruecknehmen(std::uint64_t bis) {
    if (!datei_) return;
    // bytes written for what was not taken after all (the others ran ahead of a loop
    // that stopped)
    if (bis > geschrieben_ && ::ftruncate(::fileno(datei_), static_cast<::off_t>(geschrieben_)) != 0) fehler_ = true;
    // the others wrote at places of their own; the stream's position is still where
    // they began
    if (::fseeko(datei_, static_cast<::off_t>(geschrieben_), SEEK_SET) != 0) fehler_ = true;
}

void tAtomareDatei::Kuerzen(std::uint64_t bis) {
    if (!datei_ || bis >= geschrieben_) return;
    if (std::fflush(datei_) != 0 || ::ftruncate(::fileno(datei_), static_cast<::off_t>(bis)) != 0 ||
        ::fseeko(datei_, static_cast<::off_t>(bis), SEEK_SET) != 0)
        fehler_ = true;
    geschrieben_ = bis;
    angestossen_ = std::min(angestossen_, bis);
}

bool StueckSchreibenAn(int fd, std::uint64_t stelle, std::string_view daten) {
    while (!daten.empty()) {
        const ::ssize_t n = ::pwrite(fd, daten.data(), daten.size(), static_cast<::off_t>(stelle));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        daten.remove_prefix(static_cast<std::size_t>(n));
        stelle += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool tAtomareDatei::AbschliessenUndBehalten() {
    if (!datei_) return false;
    bool ok = !fehler_ && std::fflush(datei_) == 0 && !std::ferror(datei_);
    // On the disk before any rename can make it the file. The stream and its buffer go
    // before the sync, which goes through a descriptor of its own: a sync may wait a
    // while behind other files' bytes (the run reads its booking files or loads its new
    // journal meanwhile), and the buffer would lie beside that.
    const auto sync = Dateisystemaufrufe.DateiSync;
    const auto synchronisieren = [&](int fd) {
        if (ok && (sync ? sync(fd) : ::fsync(fd)) != 0) ok = false;
    };
    const int fd = ::fcntl(::fileno(datei_), F_DUPFD_CLOEXEC, 0);
    // without a descriptor to spare, through the stream's own, as before
    if (fd < 0) synchronisieren(::fileno(datei_));
    if (std::fclose(datei_) != 0) ok = false;
    datei_ = nullptr;
    puffer_.reset();
    if (fd >= 0) {
        synchronisieren(fd);
        ::close(fd);
    }
    if (!ok) fehler_ = true;
    return ok;
}

bool tAtomareDatei::Abschliessen() {
    if (!datei_) return false;
    const bool ok = AbschliessenUndBehalten();
    if (!ok) Verwerfen();
    return ok;
}

tEinsetzfehler DateiEinsetzenMitFehler(const std::string& utf8Temp, const std::string& utf8Ziel) {
    const auto umbenennen = Dateisystemaufrufe.Umbenennen;
    const int alt = AlteDateiHalten(utf8Ziel);
    const bool umbenannt =
        (umbenennen ? umbenennen(utf8Temp.c_str(), utf8Ziel.c_str()) : ::rename(utf8Temp.c_str(), utf8Ziel.c_str())) ==
        0;
    AlteDateiLoslassen(alt);
    if (!umbenannt) return tEinsetzfehler::Umbenennen;
    // until the directory is on the disk, a power loss can bring the old file back
    if (!VerzeichnisSynchronisieren(VerzeichnisVon(utf8Ziel))) return tEinsetzfehler::Synchronisieren;
    return tEinsetzfehler::Keiner;
}

bool tAtomareDatei::Einsetzen() {
    // a file that failed and was kept is never put in place
    if (datei_ || temp_.empty() || fehler_) return false;
    const tEinsetzfehler f = DateiEinsetzenMitFehler(temp_, ziel_);
    // renamed: the temporary name is no longer ours to remove
    if (f != tEinsetzfehler::Umbenennen) {
        temp_.clear();
        SperreAufheben();
    }
    if (f != tEinsetzfehler::Keiner) {
        fehler_ = true;
        Verwerfen();
        return false;
    }
    return true;
}

void tAtomareDatei::SperreAufheben() {
    if (sperre_ >= 0) ::close(sperre_);
    sperre_ = -1;
}

void tAtomareDatei::Verwerfen() {
    if (datei_) {
        std::fclose(datei_);
        datei_ = nullptr;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    SperreAufheben();
}

bool VerlasseneTemporaereDateiEntfernen(const std::string& utf8Temp) {
    const int fd = ::open(utf8Temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // held while it is removed: no writer can take it meanwhile
    const bool entfernt = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(utf8Temp.c_str()) == 0;
    ::close(fd);
    return entfernt;
}

namespace {

// mkostemp fills the six places with letters and digits only.
bool ZufallsteilPasst(std::string_view teil) {
    return teil.size() == Zufallszeichen && std::all_of(teil.begin(), teil.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

}  // namespace

bool IstTemporaereDateiVon(const std::string& eintrag, const std::string& zielname) {
    const std::size_t laenge = 1 + zielname.size() + Kennzeichen.size() + Zufallszeichen;
    return eintrag.size() == laenge && eintrag[0] == '.' && eintrag.compare(1, zielname.size(), zielname) == 0 &&
           eintrag.compare(1 + zielname.size(), Kennzeichen.size(), Kennzeichen) == 0 &&
           ZufallsteilPasst(std::string_view(eintrag).substr(laenge - Zufallszeichen));
}

namespace {

// The target name of a temporary file's name; empty when it is none.
std::string ZielDerTemporaerenDatei(const std::string& eintrag) {
    const std::size_t rest = Kennzeichen.size() + Zufallszeichen;
    if (eintrag.size() < 2 + rest || eintrag[0] != '.') return {};
    if (eintrag.compare(eintrag.size() - rest, Kennzeichen.size(), Kennzeichen) != 0) return {};
    if (!ZufallsteilPasst(std::string_view(eintrag).substr(eintrag.size() - Zufallszeichen))) return {};
    return eintrag.substr(1, eintrag.size() - rest - 1);
}

template <typename F>
std::vector<std::string> TemporaereDateienSuchen(const std::string& verzeichnis, F passt) {
    std::vector<std::string> gefunden;
    DIR* d = ::opendir(verzeichnis.empty() ? "." : verzeichnis.c_str());
    if (!d) return gefunden;
    while (const dirent* e = ::readdir(d)) {
        const std::string eintrag = e->d_name;
        const std::string ziel = ZielDerTemporaerenDatei(eintrag);
        if (ziel.empty() || !passt(ziel)) continue;
        // this unit makes regular files only
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        gefunden.push_back(verzeichnis.empty() ? eintrag
                                               : verzeichnis + (verzeichnis == "/" ? "" : "/") + eintrag);
    }
    ::closedir(d);
    return gefunden;
}

}  // namespace

std::vector<std::string> UebrigeTemporaereDateien(const std::string& utf8Ziel) {
    const std::string name = NurName(utf8Ziel);
    return TemporaereDateienSuchen(VerzeichnisVon(utf8Ziel), [&name](const std::string& ziel) { return ziel == name; });
}

std::vector<std::string> TemporaereDateienIn(const std::string& utf8Verzeichnis,
                                             bool (*passt)(const std::string& zielname)) {
    return TemporaereDateienSuchen(utf8Verzeichnis, passt);
}

}  // namespace km
