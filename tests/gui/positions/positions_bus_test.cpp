// The positions viewer in kamor: F5's code 20 (asking first when the year declares no
// positions), the booking dialog's code 26, the tree emptied before a full run and
// filled after it, and command 12 opening the depreciation table.
#include <gtest/gtest.h>

#include "base/text/code_pages.h"
#include "dialogs/depreciation/depreciation_table.h"
#include "gui/positions/positions_viewer.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using PositionenImProgramm = KamorFixture;

TEST_F(PositionenImProgramm, BefehleZwanzigUndSechsundzwanzig) {
    Starten();
    ASSERT_EQ(Form16, nullptr);
    Schicht->Meldungen.clear();
    Schicht->Meldungsantworten = {mrYes};
    Fenster->Posten(20, 0);
    Schicht->NachrichtenVerarbeiten();
    // The question, then the help's own message: the test's program directory has no pages.
    ASSERT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_EQ(Schicht->Meldungen[0].Text.substr(0, 40), "Es wurden keine Positionen verwendet ode");
    ASSERT_FALSE(Fenster->Hilfethemen.empty());
    EXPECT_EQ(Fenster->Hilfethemen.back(), 244);
    ASSERT_NE(Form16, nullptr);
    EXPECT_TRUE(Form16->Sichtbar());
    EXPECT_EQ(Form16->Outline1->Anzahl(), 0);

    // A full run empties the tree first and fills it again once its data are loaded.
    Job(4, [] { return true; });
    Schicht->NachrichtenVerarbeiten();
    EXPECT_NE(Zeilen(Fenster->Memo1()).find("Positionsdialog aktualisieren"), std::string::npos) << Zeilen(Fenster->Memo1());

    // The booking dialog's chooser: closed without a choice, the result is empty.
    PositionswahlText = "$X";
    PositionswahlErgebnis = "alt";
    Schicht->Modalskripte.push_back([](tFormular& f) {
        EXPECT_EQ(&f, Form16);
        EXPECT_TRUE(static_cast<TForm16&>(f).Button4->Sichtbar());
        f.Schliessen();
    });
    Fenster->Senden(26, 0);
    EXPECT_EQ(PositionswahlErgebnis, "");
    EXPECT_TRUE(Schicht->Modalskripte.empty());
}

TEST_F(PositionenImProgramm, BefehlZwoelfZeigtDieAfaTabelle) {
    Starten();
    Schicht->Meldungen.clear();
    Fenster->Posten(12, 0);
    Schicht->NachrichtenVerarbeiten();
    // The test's program directory has no tables: the table's own message, no "not yet".
    ASSERT_FALSE(Schicht->Meldungen.empty());
    EXPECT_NE(Schicht->Meldungen[0].Text.find("AFA*.TXT"), std::string::npos);
    // Its help buttons reach the program's help.
    ASSERT_TRUE(AfaHilfeZeigen);
    AfaHilfeZeigen(96);
    EXPECT_EQ(Fenster->Hilfethemen.back(), 96);
}

}  // namespace
}  // namespace km
