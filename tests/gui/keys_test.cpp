// The main window's function keys, through the window's own key entry.
#include <gtest/gtest.h>

#include "accounts/year/periods.h"
#include "dialogs/gui_services.h"
#include "forms/keys.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using Frontend = KamorFixture;

TEST_F(Frontend, FunktionstastenNurF9UndStrgAltF9) {
    Starten();
    bool gelaufen = false;
    // Set only after Starten, which installs its own run for the start-up job and would replace
    // this one.
    LaufFunktion = [&] { return gelaufen = true; };
    for (tUmschaltzustand u : {ssShift, ssCtrl, ssAlt}) {
        Fenster->BeiTasteNieder(VK_F1 + 8, u);
        Schicht->NachrichtenVerarbeiten();
        EXPECT_FALSE(Fenster->JobLaeuft()) << u;
    }
    // A short job can start and end within one delivery, so JobLaeuft alone could miss it; the
    // flag cannot.
    EXPECT_FALSE(gelaufen);
    const bool vorher = KomplettdateiAktiv;
    Fenster->Fehlermemo().Leeren();
    Fenster->BeiTasteNieder(VK_F1 + 8, ssCtrl | ssAlt);
    // Holds only if the switch was off at the start, since the first press must turn it on.
    EXPECT_NE(Fenster->Beschriftung().find("(KOMPLETTDATEI)"), std::string::npos);
    Fenster->BeiTasteNieder(VK_F1 + 8, ssCtrl | ssAlt);
    EXPECT_EQ(KomplettdateiAktiv, vorher);
    // The single '|' shows that both notices share one memo line.
    EXPECT_EQ(Zeilen(Fenster->Fehlermemo()), "Komplettdatei eingeschaltet - Komplettdatei ausgeschaltet - |");
    EXPECT_EQ(Fenster->Beschriftung().find("(KOMPLETTDATEI)"), std::string::npos);
}

// The run sees the switch as it stood when its job began, in both directions.
TEST_F(Frontend, KomplettdateiGehtInDenLauf) {
    Starten();
    const bool vorher = KomplettdateiAktiv;
    // With the switch off at first, the rounds expect true, then false, so the second press
    // restores the global.
    for (const bool erwartet : {!vorher, vorher}) {
        Fenster->BeiTasteNieder(VK_F1 + 8, ssCtrl | ssAlt);
        // Starts as the opposite value, so a run that never happens fails the check.
        bool gesehen = !erwartet;
        Job(4, [&] {
            gesehen = Zeitraeume.Komplettdatei;
            return false;
        });
        EXPECT_EQ(gesehen, erwartet);
    }
    EXPECT_EQ(KomplettdateiAktiv, vorher);
}

}  // namespace
}  // namespace km
