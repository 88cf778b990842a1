// Line-by-line comparison of two versions of a text file, telling an unchanged file
// from one that only differs in layout and comments, and from one that continues the
// old version with further lines.
#pragma once

#include <string>

namespace km {

enum class tDateivergleich {
    tdatfehler,  // a file cannot be opened
    unterschiedlich,
    voelligidentisch,     // identical line by line
    inhaltlichidentisch,  // equal when blanks, tabs and insignificant lines are ignored
    ergaenzt,             // the new file continues the old one
};

tDateivergleich DateivergleichErmitteln(const std::string& alteDatei, const std::string& neueDatei);

}  // namespace km
