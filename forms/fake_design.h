// A recording design layer for tests without a display: it keeps which controls are
// in design mode and with which receiver, the cursor each control was given and the
// overlay of each form, and it plays the user's mouse on a control the way the real
// layer delivers it: to the receiver in design mode, otherwise to the control itself
// (a click on a check box then switches its mark).
//
//   tEntwurfsschichtAttrappe entwurf;  // installs itself as Entwurfsschicht
#pragma once

#include <map>
#include <vector>

#include "forms/design_mode.h"

namespace km {

class tEntwurfsschichtAttrappe : public tEntwurfsschicht {
  public:
    tEntwurfsschichtAttrappe();
    ~tEntwurfsschichtAttrappe() override;

    std::map<const tSteuerelement*, tEntwurfsempfaenger*> Empfaenger;
    std::map<const tSteuerelement*, tCursorform> Cursor;
    std::map<const tFormular*, std::vector<tUeberlagerungsteil>> Ueberlagerungen;

    void EntwurfsmodusSetzen(tSteuerelement& c, tEntwurfsempfaenger* empfaenger) override;
    void CursorSetzen(tSteuerelement& c, tCursorform form) override;
    void UeberlagerungSetzen(tFormular& f, const std::vector<tUeberlagerungsteil>& teile) override;

    bool ImEntwurf(const tSteuerelement& c) const;
    // The user's mouse on the control, in its client coordinates.
    void MausUnten(tSteuerelement& c, std::int32_t x, std::int32_t y, tUmschaltzustand umschalt = 0,
                   tMaustaste taste = tMaustaste::mbLeft);
    void MausBewegt(tSteuerelement& c, std::int32_t x, std::int32_t y, tUmschaltzustand umschalt = ssLeft);
    void MausOben(tSteuerelement& c, std::int32_t x, std::int32_t y, tUmschaltzustand umschalt = 0,
                  tMaustaste taste = tMaustaste::mbLeft);
    // Press and release at the point; outside design mode a click of the control.
    void Klicken(tSteuerelement& c, std::int32_t x, std::int32_t y, tUmschaltzustand umschalt = 0);
    // Press at `von`, moves in steps of at most 5 pixels to `bis`, release there.
    void Ziehen(tSteuerelement& c, tPunkt von, tPunkt bis, tUmschaltzustand umschalt = 0);

  private:
    tEntwurfsschicht* vorherige_ = nullptr;
};

}  // namespace km
