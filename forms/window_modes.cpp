#include "forms/window_modes.h"

#include <algorithm>

namespace km {

void KompaktSetzen(tFormular& f, tKompaktfenster& z, std::int32_t hoehe) {
    if (!z.Aktiv) {
        z.Hoehe = f.Hoehe();
        z.Mindestgroesse = f.Mindestgroesse();
        z.Aktiv = true;
    }
    // The border first: a fixed border takes the size the bounds give from then on.
    f.RahmenstilSetzen(tRahmenstil::bsSingle);
    f.ObenBleibenSetzen(true);
    f.MindestgroesseSetzen({z.Mindestgroesse.X, std::min(z.Mindestgroesse.Y, std::max(0, hoehe))});
    f.HoeheSetzen(std::max(0, hoehe));
}

void NormalSetzen(tFormular& f, tKompaktfenster& z) {
    if (!z.Aktiv) return;
    z.Aktiv = false;
    f.ObenBleibenSetzen(false);
    f.RahmenstilSetzen(tRahmenstil::bsSizeable);
    f.MindestgroesseSetzen(z.Mindestgroesse);
    f.HoeheSetzen(std::max(z.Hoehe, z.Mindestgroesse.Y));
}

}  // namespace km
