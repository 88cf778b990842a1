// The project files the help compilers read: the HPJ file of a WinHelp RTF file and
// the HHP file of an HTML Help project. The compilers themselves are started by the
// host program.
#pragma once

#include <string>
#include <vector>

namespace km {

struct tHilfeprojektstand {
    // The compiled HTML Help file's name, without any directory.
    std::string ChmName;
};

inline tHilfeprojektstand Hilfeprojekt;

void HilfeprojektInitialisieren();

void ChmNameBestimmen();
// WinHelp 3 and 4, after the RTF file is complete; false when it cannot be written.
bool HpjDateiSchreiben();
// HTML Help, after all pages: the written pages in writing order, each relative to the
// output folder; false when the file cannot be written.
bool HhpDateiSchreiben(const std::vector<std::string>& dateien);

}  // namespace km
