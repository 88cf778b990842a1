// Replacing a file as a whole: the new content goes into a temporary file beside the
// target and is renamed into place only when it is complete and on the disk, so a
// failed, cancelled or killed write leaves the earlier file as it was. Every writer
// that replaces a file (settings, output files, journal, history, rewritten booking
// files) goes through this one unit, so all of them give the same guarantees:
// - a unique temporary name in the target's directory ("." + name + ".~" + six
//   characters), which a later run recognises as left over;
// - a descriptor that programs the run starts do not inherit;
// - the old file's permissions kept (a new file gets those the umask allows);
// - the data synced before the rename, the directory synced after it (a failed sync
//   of the directory fails the replacement: the rename may not survive a power loss);
// - the temporary file removed on any failure;
// - the temporary file locked (flock) while its writer works on it, so that a
//   clean-up removes only what a dead writer left.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace km {

class tAtomareDatei {
  public:
    tAtomareDatei() = default;
    ~tAtomareDatei() { Verwerfen(); }
    tAtomareDatei(const tAtomareDatei&) = delete;
    tAtomareDatei& operator=(const tAtomareDatei&) = delete;

    // Creates the temporary file for `utf8Ziel` (the final name as the file system
    // spells it). False when the target is a directory or the temporary file cannot
    // be created.
    bool Oeffnen(const std::string& utf8Ziel);
    void Schreiben(std::string_view daten);
    // Passes what the stream still holds on to the system, so that a reader of the
    // temporary file finds every byte written so far. A failure fails the file, as a
    // failed write does.
    void Weitergeben();
    // Completes the data: flushed, synced and closed; the target is not touched yet.
    // False on any failure, and the temporary file is gone.
    bool Abschliessen();
    // The same, but a failed file stays until it is dropped (Verwerfen, or this object
    // goes): a reader that was handed its name still finds what was written, while its
    // owner says why it failed. Temp() then still names it.
    bool AbschliessenUndBehalten();
    // Renames the completed file into place and syncs the directory. False when the
    // rename failed (the temporary file is then gone and the target as it was) or the
    // directory could not be synced (the target is then the new file, which a power
    // loss may still undo).
    bool Einsetzen();
    // Abschliessen and Einsetzen in one.
    bool Fertigstellen() { return Abschliessen() && Einsetzen(); }
    // Drops what was written; the target stays as it was.
    void Verwerfen();
    // Hands the completed temporary file over to the caller, who renames it later (a
    // commit of several files); it is no longer removed with this object.
    std::string TempUebergeben() {
        std::string t;
        if (!datei_ && !fehler_) {
            t.swap(temp_);
            SperreAufheben();
        }
        return t;
    }

    // The file handed to writers on other threads, which write their bytes with
    // StueckSchreibenAn at places from `stelle` on (the end of what was written here):
    // what this object gathered goes to the file first. The descriptor, or -1 (nothing
    // open, or the gathered bytes could not be written).
    int Abgeben(std::uint64_t& stelle);
    // `laenge` bytes after the end were written by the others and belong to the file
    // (`fehler`: one of their writes failed, which fails the file as a failed write here
    // does).
    void FremdGeschrieben(std::uint64_t laenge, bool fehler);
    // The others are done; they wrote up to `bis`. What lies beyond the bytes passed
    // with FremdGeschrieben is cut off, and writing here goes on at their end.
    void Zuruecknehmen(std::uint64_t bis);

    // Cuts what was written to its first `bis` bytes; writing goes on there.
    void Kuerzen(std::uint64_t bis);
    // The bytes written so far.
    std::uint64_t Laenge() const { return geschrieben_; }

    bool Offen() const { return datei_ != nullptr; }
    bool Fehler() const { return fehler_; }
    const std::string& Ziel() const { return ziel_; }
    // The temporary name; empty once renamed or dropped.
    const std::string& Temp() const { return temp_; }

  private:
    void SperreAufheben();
    // Starts the write-back of what was written since the last start, once it is large.
    void Anstossen();

    std::FILE* datei_ = nullptr;
    // A second descriptor of the temporary file holding an flock on it until it is
    // renamed, dropped or handed over: a clean-up in this or another process sees a
    // writer at work and leaves the file alone.
    int sperre_ = -1;
    std::string ziel_;
    std::string temp_;
    bool fehler_ = false;
    // The stream's buffer: large, so that an output of a hundred megabytes goes to the
    // system in few calls instead of one each 4 KB.
    std::unique_ptr<char[]> puffer_;
    std::uint64_t geschrieben_ = 0;  // bytes handed to the stream
    std::uint64_t angestossen_ = 0;  // bytes whose write-back has been started
};

// Writes `daten` at `stelle` of the file behind `fd` (a descriptor tAtomareDatei::Abgeben
// gave out), from any thread; false when the write failed.
bool StueckSchreibenAn(int fd, std::uint64_t stelle, std::string_view daten);

// The system calls behind a replacement that a disk can fail, replaceable so that a
// test can make one of them fail as a failing disk would (EIO); otherwise the
// system's own. A plain pointer: one indirect call a rename costs nothing to measure.
struct tDateisystemaufrufe {
    int (*Umbenennen)(const char* alt, const char* neu) = nullptr;  // rename(2)
    int (*VerzeichnisSync)(int fd) = nullptr;                        // fsync(2) of a directory
    int (*DateiSync)(int fd) = nullptr;                              // fsync(2) of a file's data
};

inline tDateisystemaufrufe Dateisystemaufrufe;

void AtomareDateienInitialisieren();

enum class tEinsetzfehler : std::uint8_t {
    Keiner,
    Umbenennen,       // the rename failed: the target is as it was
    Synchronisieren,  // renamed, but the directory could not be synced
};

// Renames a complete, synced file into place and syncs the directory.
tEinsetzfehler DateiEinsetzenMitFehler(const std::string& utf8Temp, const std::string& utf8Ziel);
// The same; false on either failure.
inline bool DateiEinsetzen(const std::string& utf8Temp, const std::string& utf8Ziel) {
    return DateiEinsetzenMitFehler(utf8Temp, utf8Ziel) == tEinsetzfehler::Keiner;
}

// Syncs a directory, so that a rename or removal in it survives a power loss. An
// empty name is the current directory.
bool VerzeichnisSynchronisieren(const std::string& utf8Verzeichnis);
// The directory part of a name ("" for a bare name).
std::string VerzeichnisVon(const std::string& utf8Name);

// True when `eintrag` (a bare file name) is a temporary file of the target `zielname`
// (a bare file name) as this unit names them: "." + target + ".~" + six letters or
// digits.
bool IstTemporaereDateiVon(const std::string& eintrag, const std::string& zielname);
// Removes the temporary file `utf8Temp` when no writer holds it; true when removed.
bool VerlasseneTemporaereDateiEntfernen(const std::string& utf8Temp);
// The temporary files of `utf8Ziel` that an interrupted write left in its directory.
std::vector<std::string> UebrigeTemporaereDateien(const std::string& utf8Ziel);
// The temporary files in a directory whose target name `passt` accepts, as full names;
// only regular files, never a link or a directory that happens to look like one.
std::vector<std::string> TemporaereDateienIn(const std::string& utf8Verzeichnis,
                                             bool (*passt)(const std::string& zielname));

}  // namespace km
