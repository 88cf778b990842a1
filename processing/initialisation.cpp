#include "processing/initialisation.h"

namespace km {

void VerarbeitungsbereichInitialisieren() {
}

}  // namespace km
