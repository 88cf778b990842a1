// Switches the check that window code runs on the GUI thread on for one test, in every
// build type (a release build has it off by default), and back to what it was when the
// object goes: a test that proves a job leaves the windows alone needs the check on.
#pragma once

#include "forms/threads.h"

namespace km::test {

class tGuiThreadPruefungEin {
  public:
    tGuiThreadPruefungEin() : vorher_(GuiThreadPruefungAn.exchange(true)) {}
    ~tGuiThreadPruefungEin() { GuiThreadPruefungAn = vorher_; }
    tGuiThreadPruefungEin(const tGuiThreadPruefungEin&) = delete;
    tGuiThreadPruefungEin& operator=(const tGuiThreadPruefungEin&) = delete;

  private:
    bool vorher_;
};

}  // namespace km::test
