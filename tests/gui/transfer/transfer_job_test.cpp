// Job 105 in kamor: the booking-record dialog's transfer button reaches the transfer
// form, and the processing thread's print job draws the transfer on the GUI thread
// (the thread check is on) onto the recording printer.
#include <gtest/gtest.h>

#include "bookeditor/record/record_transfer.h"
#include "bookeditor/transfer/transfer_print.h"
#include "forms/printer.h"
#include "forms/threads.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using Ueberweisungsjob = KamorFixture;

TEST_F(Ueberweisungsjob, Code105PrintsTheTransferRecordOnOnePage) {
    Starten();
    EXPECT_TRUE(static_cast<bool>(UeberweisungsformularZeigen));
    ASSERT_TRUE(GuiThreadPruefungAn.load());
    tDruckschichtAttrappe drucker;
    DruckerlisteAktualisieren();
    Ueberweisung = {};
    Ueberweisung.EmpfaengerName = "Papier Meier";
    Ueberweisung.Betrag = "12,00";
    Job(105, [] { return false; });
    ASSERT_EQ(drucker.Beendet, 1);
    ASSERT_EQ(drucker.Blaetter.size(), 1u);
    std::vector<std::string> texte;
    for (const auto& t : drucker.Blaetter[0].Textlaeufe) texte.push_back(t.Text);
    EXPECT_NE(std::find(texte.begin(), texte.end(), "Papier Meier"), texte.end());  // the receipt
    EXPECT_NE(std::find(texte.begin(), texte.end(), " 12,00"), texte.end());
    EXPECT_EQ(Zeilen(Fenster->Memo1()), "Ausdrucken l\xE4uft - Ausdrucken beendet - |");
    EXPECT_EQ(Zeilen(Fenster->Memo2()), "");

    // Without any printer nothing starts, and the log says so in red.
    drucker.Namen.clear();
    DruckerlisteAktualisieren();
    Job(105, [] { return false; });
    EXPECT_EQ(drucker.Begonnen, 1);
    EXPECT_NE(Zeilen(Fenster->Memo2()).find("berweisung konnte nicht gedruckt werden"), std::string::npos)
        << Zeilen(Fenster->Memo2());
    Ueberweisung = {};
}

}  // namespace
}  // namespace km
