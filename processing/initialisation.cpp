#include "processing/initialisation.h"

#include "processing/chart_hook.h"
#include "processing/script/script_lines.h"
#include "processing/script/script_messages.h"

namespace km {

void VerarbeitungsbereichInitialisieren() {
    SkriptzeilenInitialisieren();
    SkriptmeldungenInitialisieren();
    AbbildungenInitialisieren();
}

}  // namespace km
