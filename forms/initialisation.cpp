#include "forms/initialisation.h"

#include "base/initialisation.h"
#include "forms/help.h"
#include "forms/language.h"
#include "forms/services.h"

namespace km {

void FensterschichtInitialisieren() {
    SpracheInitialisieren();
    DiensteInitialisieren();
    HilfeInitialisieren();
}

namespace {
InitialisiererAnmeldung anmeldung(150, "fensterschicht", &FensterschichtInitialisieren);
}

}  // namespace km
