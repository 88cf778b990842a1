// The program's help pages are built from converter sources at build time: each source
// "<topic>.txt" of the source folder (the topic number is its name) is converted to HTML
// with the folder's settings file "hilfe.ini", and its page becomes "<topic>.html" of
// the program's help folder. A new window adds its page by adding one source.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace km {

struct tHilfeseitenLauf {
    std::vector<std::int32_t> Themen;    // the topics whose page was written, ascending
    std::vector<std::string> Meldungen;  // every message of the converter, in order
    bool Erfolg = false;                 // every source converted, no message given
};

// Converts every topic source of `quellen` in the scratch folder `arbeit` (emptied
// first) and copies each page to `ziel` as "<topic>.html", after removing the topic
// pages already there. The pages are plain text pages: a picture would have to be
// copied beside them as well.
tHilfeseitenLauf HilfeseitenBauen(const std::filesystem::path& quellen, const std::filesystem::path& ziel,
                                  const std::filesystem::path& arbeit);

}  // namespace km
