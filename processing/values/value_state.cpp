#include "processing/values/value_state.h"

#include "processing/script/script_messages.h"

namespace km {

// A value's problem is a problem of the script line being expanded: it is reported there,
// with the script file, line number and text, and a note never clears an earlier error.
void Wertmeldung(std::uint8_t schwere, const std::string& meldung) {
    SkriptMeldung(schwere, meldung);
}

}  // namespace km
