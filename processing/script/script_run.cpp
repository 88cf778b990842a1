/*
 * Recognises a command by its keyword and cuts out its parameter.
 */
#include "processing/script/script_run.h"

namespace km {

bool BefehlMitParameter(const std::string& gross, const std::string& text, const std::string& schluessel,
                        std::string& parameter) {
    parameter.clear();
    // Only the start is compared, so a longer word beginning with schluessel matches too.
    if (gross.size() < 3 + schluessel.size() || gross.compare(0, 3, "***") != 0 ||
        gross.compare(3, schluessel.size(), schluessel) != 0)
        return false;
    const auto blank = text.find(' ');
    if (blank != std::string::npos) parameter = text.substr(blank + 1);
    return true;
}

}  // namespace km
