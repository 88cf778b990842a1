// The heading tree as a table of contents: the nested link list of the HTML contents
// page, the sitemap list of the HTML Help contents file, the contents topic of a
// WinHelp file or the numbered contents of an RTF document, and the WinHelp contents
// file that the viewer shows as books and pages.
#pragma once

#include <array>
#include <cstdint>

namespace km {

struct tInhaltsstand {
    std::array<std::uint16_t, 7> Gliederung{};  // RTF outline counters, depths 1..6
    bool ErsterEintrag = true;
};

inline tInhaltsstand Inhalte;

void InhalteInitialisieren();

// The HTML contents list, or for HTML Help the body of the HHC file, into the current
// output file.
void InhaltslisteSchreiben();
// The WinHelp contents topic or the rtftext contents section into the RTF output.
void RtfInhaltSchreiben();
// Creates and writes the CNT file beside the RTF file; false when it cannot be written.
bool CntSchreiben();

}  // namespace km
