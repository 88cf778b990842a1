/*
 * Runs the window layer's colour dialog on a copy, so the caller's colour changes only on
 * confirmation; without a window layer the result is false.
 */
#include "forms/colour_dialog.h"

#include "base/text/code_pages.h"
#include "forms/backend.h"

namespace km {

bool FarbdialogZeigen(tFarbe& farbe, std::string_view titel) {
    if (!Fensterschicht) return false;
    tFarbe gewaehlt = farbe;
    if (!Fensterschicht->FarbdialogAusfuehren(gewaehlt, TextZuUtf8(titel))) return false;
    farbe = gewaehlt;
    return true;
}

bool tFarbdialog::Execute() {
    return FarbdialogZeigen(Color, Title);
}

}  // namespace km
