// The program log: a diagnostic trace switched on by the argument "-LOG" (any case).
// When on, every traced event is one line in a file next to the program, named after
// the program with the extension "log"; when off, a call costs one flag test.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace km {

struct tProgrammlog {
    std::atomic<bool> LogEingeschaltet{false};
    std::string LogdateiName;  // internal code page
    // Set at start: the first line written empties the file. Read and cleared under
    // the log's lock, since the window thread and the processing thread both log.
    bool ErstesSchreiben = true;
};

inline tProgrammlog Programmlog;

// Reads the program's arguments and path, and deletes an old log when logging is on.
void ProgrammlogInitialisieren();

// The same for given arguments (index 0 is the program and is not looked at) and a
// given program path in the internal code page.
void ProgrammlogEinrichten(const std::vector<std::string>& argumente, const std::string& programmpfad);

// Appends the text as one line when logging is on; failures lose the line silently.
void LogdateiSchreiben(std::string_view text);

}  // namespace km
