// Files the program replaces that a user may also write by hand (next year's opening
// balances, Taxonomie.skt). A record beside them holds a fingerprint of what the
// program wrote last into each; a file that no longer matches it holds a version of
// the user's own, whoever wrote it.
//
// An earlier version that has to go is kept under a numbered name: AB.TXT becomes
// AB-ALT.TXT, then AB-ALT2.TXT, AB-ALT3.TXT and so on. A copy that holds the user's
// version is never overwritten. The program's own earlier version, which it could
// write again, goes into the first of those names that is free or holds such a copy
// of its own, so the program's copies do not pile up with every run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace km {

// The names AB-ALT.TXT to AB-ALT99.TXT.
inline constexpr std::int32_t AltGenerationen = 99;

// The name of a kept version: the file's name with "-ALT" before its extension, and
// from the second generation on its number after it ("AB.TXT", 2: "AB-ALT2.TXT").
std::string AltName(const std::string& name, std::int32_t generation);

// The files of one directory, by their names in it.
class tFassungen {
  public:
    // A file's name in the directory to the file system's name (UTF-8), for reading
    // and for writing: the two differ where a user-data directory stands in for a
    // directory the user cannot write.
    using tPfad = std::function<std::string(const std::string& name)>;
    // Reads the record `protokoll` (a name in the directory); a missing record is an
    // empty one.
    tFassungen(std::string protokoll, tPfad lesen, tPfad schreiben);

    // The whole file; none when it does not exist or cannot be read.
    std::optional<std::string> Lesen(const std::string& name) const;
    // The program wrote exactly `inhalt` into `name` last.
    bool Eigen(const std::string& name, std::string_view inhalt) const;
    // `inhalt` is in `name` now as the program's.
    void Merken(const std::string& name, std::string_view inhalt);
    // The generation that may take the present version of `name`: the first whose
    // file does not exist or is a copy the program made of its own version; 0 when
    // every one holds a version of the user's.
    std::int32_t FreieGeneration(const std::string& name) const;
    // Writes `inhalt`, the present version of `name`, into that generation. `vonHand`:
    // the version is the user's, and the copy is kept from now on. False when it could
    // not be written (the generation is then as it was).
    bool Aufheben(const std::string& name, std::int32_t generation, std::string_view inhalt, bool vonHand);
    // Replaces `name` whole with `inhalt` and records it as the program's. False when
    // it could not be written (the file is then as it was).
    bool Ersetzen(const std::string& name, std::string_view inhalt);
    // Writes the record when it changed; false when that failed.
    bool ProtokollSchreiben();

    const std::string& Protokollname() const { return protokoll_; }
    // A missing directory of a file written is made first.
    bool VerzeichnisseAnlegen = false;

  private:
    std::string protokoll_;
    tPfad lesen_, schreiben_;
    std::map<std::string, std::string> eintraege_;  // name -> fingerprint
    bool geaendert_ = false;
};

// Replaces a file whole (UTF-8 name) through the atomic-file unit, its directory made
// first when missing and asked for; false when that failed, and the file is as it was.
bool DateiGanzErsetzen(const std::string& utf8, std::string_view inhalt, bool verzeichnisAnlegen);

}  // namespace km
