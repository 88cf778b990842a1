// A data directory of the test's own, with the editors' font file in it: an editor's
// set-up then neither touches the user's directory nor asks about a missing font file.
// The former XDG_CONFIG_HOME comes back when the object goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/text/code_pages.h"

namespace km::test {

class tEigeneKonfiguration {
  public:
    explicit tEigeneKonfiguration(const std::filesystem::path& verzeichnis) {
        const char* alt = std::getenv("XDG_CONFIG_HOME");
        hatteAltes_ = alt != nullptr;
        if (alt) altes_ = alt;
        ::setenv("XDG_CONFIG_HOME", verzeichnis.c_str(), 1);
        std::string daten;
        DatenverzeichnisErmitteln(daten);
        std::ofstream(daten + "edifonts.ini", std::ios::binary) << "Courier 10\r\n";
    }
    ~tEigeneKonfiguration() {
        if (hatteAltes_) ::setenv("XDG_CONFIG_HOME", altes_.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
    }
    tEigeneKonfiguration(const tEigeneKonfiguration&) = delete;
    tEigeneKonfiguration& operator=(const tEigeneKonfiguration&) = delete;

  private:
    bool hatteAltes_ = false;
    std::string altes_;
};

}  // namespace km::test
