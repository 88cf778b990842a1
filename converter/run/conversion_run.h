// The converter's entry and its conversion run: `Konvertieren` reads the project and
// settings files and runs the three passes over the loaded source (heading tree,
// links, writing) for one target.
#pragma once

#include <string>

namespace km {

// Converts one source (or project file) with the given settings file to the target
// word ("html", "rtftext", "winhelp3", "winhelp4", "ipf", "htmlhelp"); false when
// the conversion did not run or failed.
bool Konvertieren(const std::string& quelle, const std::string& inidatei, const std::string& zielwort);
bool KonvertierungAusfuehren();
void ZielformatUebernehmen();

}  // namespace km
