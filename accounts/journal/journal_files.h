// The files of the journal as the system writes them: the history's name, and the
// replacement files with their lines in the code page the readers expect. Journal files,
// the history and rewritten booking files go through here.
#pragma once

#include <string>

#include "base/files/atomic_file.h"

namespace km {

// Journal files, history and rewritten booking files: one line with CR LF, in the
// code page the readers expect.
void JournalzeileSchreiben(tAtomareDatei& datei, const std::string& text);
// Opens the replacement of a file named in the internal code page, creating its
// directory; the name is converted as the input files convert it.
bool ErsatzdateiOeffnen(tAtomareDatei& datei, const std::string& name);

std::string BuchhistDateiname();

}  // namespace km
