/*
 * Resets the layer's units in turn; this clears the help settings, so HilfeEinrichten has to be
 * called afterwards.
 */
#include "forms/initialisation.h"

#include "forms/drag_drop.h"
#include "forms/help.h"
#include "forms/language.h"
#include "forms/printer.h"
#include "forms/services.h"
#include "forms/threads.h"

namespace km {

void FensterschichtInitialisieren() {
    SpracheInitialisieren();
    DiensteInitialisieren();
    HilfeInitialisieren();
    ZiehenInitialisieren();
    DruckerInitialisieren();
    SynchronAufrufeZulassen();
}

}  // namespace km
