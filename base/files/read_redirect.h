// Files that are being replaced and are not in place yet, read from their replacements.
// A run hands its new journal files to the disk and goes on loading them while they
// are synced: until the commit puts them in place, whoever opens one of them for
// reading under its final name opens the replacement instead, and every message still
// names the final file.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace km {

// From Setzen until Aufheben, or until it goes, each final name (as the file system
// spells it) is read from its replacement. One at a time; the names are compared as
// absolute paths.
class tLeseumleitung {
  public:
    tLeseumleitung() = default;
    ~tLeseumleitung() { Aufheben(); }
    tLeseumleitung(const tLeseumleitung&) = delete;
    tLeseumleitung& operator=(const tLeseumleitung&) = delete;
    void Setzen(const std::vector<std::pair<std::string, std::string>>& zielUndErsatz);
    void Aufheben();
    // Whether every replacement was opened for reading since Setzen.
    bool AlleGeoeffnet() const;

  private:
    bool aktiv_ = false;
};

// The name to open for reading the file `utf8Name`: its replacement while one is named,
// else the name itself. `oeffnen`: the caller opens it (and does not only look at it).
std::string Lesename(const std::string& utf8Name, bool oeffnen = false);

}  // namespace km
