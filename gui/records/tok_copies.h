// Copies of error-free booking files: after a run without errors every booking file it
// read is copied beside itself with the extension "TOK" and made read-only, so the last
// error-free state of each file is kept. Runs on the processing thread after the run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/frontend.h"

namespace km {

struct tTokAuftrag {
    std::string Jahrverzeichnis;        // internal text, without a trailing '/'
    std::vector<std::string> Dateien;   // booking files relative to it, in reading order
    std::int32_t Versuche = 1;          // attempts to open a copy for writing (at least one)
    // Where a copy is written (the user-data mapping of the program directory); empty: as named.
    std::function<std::string(const std::string&)> Zielname;
    // Where a booking file is read (the user's copy in the program directory); empty: as named.
    std::function<std::string(const std::string&)> Quellname;
    // The pause before a further attempt; empty: 500 ms.
    std::function<void()> Warten;
};

// Copies each listed file unless it is read-only or its copy is newer; every failure
// concerns one file, is reported in red and the next file follows. A copy is written
// through the atomic-file unit: a failed write leaves the earlier copy as it was.
void TokKopienErzeugen(tBildschirmAllgemein& frontend, const tTokAuftrag& auftrag);

// The run's copies: the booking files the input layer collected during the run, in the
// year directory, with the attempts of the settings.
void TokKopienErzeugen(tBildschirmAllgemein& frontend, const std::string& jahrverzeichnis,
                       std::function<std::string(const std::string&)> zielname = {},
                       std::function<std::string(const std::string&)> quellname = {});

}  // namespace km
