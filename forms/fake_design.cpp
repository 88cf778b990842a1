/*
 * Replaces the design layer with plain maps keyed by the address of a control or form. A control
 * is in design mode exactly while Empfaenger holds an entry for it, and each mouse call looks that
 * map up afresh to choose between the receiver and the control's own handlers. Klicken and Ziehen
 * are composed of those single mouse calls.
 */
#include "forms/fake_design.h"

#include <algorithm>
#include <cstdlib>

#include "forms/controls.h"

namespace km {

// Remembers the layer installed before, which the destructor puts back; nested instances must
// therefore be destroyed in reverse order.
tEntwurfsschichtAttrappe::tEntwurfsschichtAttrappe() : vorherige_(Entwurfsschicht) { Entwurfsschicht = this; }

tEntwurfsschichtAttrappe::~tEntwurfsschichtAttrappe() { Entwurfsschicht = vorherige_; }

void tEntwurfsschichtAttrappe::EntwurfsmodusSetzen(tSteuerelement& c, tEntwurfsempfaenger* empfaenger) {
    // A null receiver is erased rather than stored, because the mouse calls dereference every
    // entry they find.
    if (empfaenger)
        Empfaenger[&c] = empfaenger;
    else
        Empfaenger.erase(&c);
}

void tEntwurfsschichtAttrappe::CursorSetzen(tSteuerelement& c, tCursorform form) { Cursor[&c] = form; }

void tEntwurfsschichtAttrappe::UeberlagerungSetzen(tFormular& f, const std::vector<tUeberlagerungsteil>& teile) {
    Ueberlagerungen[&f] = teile;
}

bool tEntwurfsschichtAttrappe::ImEntwurf(const tSteuerelement& c) const { return Empfaenger.count(&c) != 0; }

void tEntwurfsschichtAttrappe::MausUnten(tSteuerelement& c, std::int32_t x, std::int32_t y, tUmschaltzustand umschalt,
                                         tMaustaste taste) {
    if (auto it = Empfaenger.find(&c); it != Empfaenger.end())
        it->second->EntwurfMausUnten(c, taste, umschalt, x, y);
    else
        c.BeiMausNieder(taste, umschalt, x, y);
}

void tEntwurfsschichtAttrappe::MausBewegt(tSteuerelement& c, std::int32_t x, std::int32_t y, tUmschaltzustand umschalt) {
    if (auto it = Empfaenger.find(&c); it != Empfaenger.end())
        it->second->EntwurfMausBewegt(c, umschalt, x, y);
    else
        c.BeiMausBewegung(umschalt, x, y);
}

void tEntwurfsschichtAttrappe::MausOben(tSteuerelement& c, std::int32_t x, std::int32_t y, tUmschaltzustand umschalt,
                                        tMaustaste taste) {
    if (auto it = Empfaenger.find(&c); it != Empfaenger.end())
        it->second->EntwurfMausOben(c, taste, umschalt, x, y);
    else
        c.BeiMausHoch(taste, umschalt, x, y);
}

void tEntwurfsschichtAttrappe::Klicken(tSteuerelement& c, std::int32_t x, std::int32_t y, tUmschaltzustand umschalt) {
    // Read before the press, since the receiver may end design mode while handling it; the click
    // must still be withheld then.
    const bool entwurf = ImEntwurf(c);
    MausUnten(c, x, y, umschalt);
    MausOben(c, x, y, umschalt);
    if (!entwurf) c.BeiKlick();
}

void tEntwurfsschichtAttrappe::Ziehen(tSteuerelement& c, tPunkt von, tPunkt bis, tUmschaltzustand umschalt) {
    MausUnten(c, von.X, von.Y, umschalt);
    tPunkt p = von;
    // Each axis is clamped separately, so the shorter one arrives first: (0,0) to (12,3) moves
    // through (5,3), (10,3) and (12,3). Equal points produce no move.
    while (p.X != bis.X || p.Y != bis.Y) {
        p.X += std::clamp(bis.X - p.X, -5, 5);
        p.Y += std::clamp(bis.Y - p.Y, -5, 5);
        MausBewegt(c, p.X, p.Y, static_cast<tUmschaltzustand>(umschalt | ssLeft));
    }
    MausOben(c, bis.X, bis.Y, umschalt);
}

}  // namespace km
