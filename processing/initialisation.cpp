#include "processing/initialisation.h"

#include "processing/script/script_lines.h"
#include "processing/script/script_messages.h"

namespace km {

void VerarbeitungsbereichInitialisieren() {
    SkriptzeilenInitialisieren();
    SkriptmeldungenInitialisieren();
}

}  // namespace km
