#include "converter/initialisation.h"

#include "converter/converter_settings.h"

namespace km {

void KonverterbereichInitialisieren() { KonverterEinstellungenInitialisieren(); }

}  // namespace km
