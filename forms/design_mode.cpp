/*
 * Forwards design-time requests on controls and forms to Entwurfsschicht; while that is unset,
 * each call returns silently without effect.
 */
#include "forms/design_mode.h"

namespace km {

void EntwurfsmodusSetzen(tSteuerelement& c, tEntwurfsempfaenger* empfaenger) {
    if (Entwurfsschicht) Entwurfsschicht->EntwurfsmodusSetzen(c, empfaenger);
}

void CursorSetzen(tSteuerelement& c, tCursorform form) {
    if (Entwurfsschicht) Entwurfsschicht->CursorSetzen(c, form);
}

// The list is passed on by reference, without a copy here.
void UeberlagerungSetzen(tFormular& f, const std::vector<tUeberlagerungsteil>& teile) {
    if (Entwurfsschicht) Entwurfsschicht->UeberlagerungSetzen(f, teile);
}

}  // namespace km
