// The project information page of an HTML or HTML Help run: a page for the author beside
// the output folder with links to the generated files, the technical data of the run,
// the graphics report, the numbering report and the external links to test.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace km {

struct tProjektinfo {
    // The run's start: the wall clock for the date shown, a monotonic clock for the
    // compile time, so that a clock change or midnight cannot make it negative.
    std::chrono::steady_clock::time_point Start{};
    std::int32_t Jahr = 0, Monat = 0, Tag = 0, Stunde = 0, Minute = 0;
    // Filled by the page writer of the run before the page is written.
    bool RahmenseiteGeschrieben = false;
    std::uint32_t HtmlDateien = 0;
    std::uint64_t HtmlBytes = 0;
};

inline tProjektinfo Projektinfo;

void ProjektinfoInitialisieren();
void ProjektinfoStartzeitNehmen();

// The name of the page: the output folder's name with the HTML extension.
std::string ProjektinfoDateiname();
// Writes the page into the current output file and closes it; false when it could not
// be written.
bool ProjektinfoSchreiben();
void GrafikberichtSchreiben();
void UrlListeSchreiben();

}  // namespace km
