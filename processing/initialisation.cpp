#include "processing/initialisation.h"

#include "processing/values/depreciation.h"

namespace km {

void VerarbeitungsbereichInitialisieren() {
    AbschreibungInitialisieren();
}

}  // namespace km
