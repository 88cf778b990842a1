// The main window's create-questions reach the starter-file writers: "Ja" writes the
// template and opens it, and a command while a run goes on is refused and writes nothing.
#include <gtest/gtest.h>

#include "base/text/code_pages.h"
#include "gui/bus.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using StarterdateienImHauptfenster = KamorFixture;

TEST_F(StarterdateienImHauptfenster, JaSchreibtDieVorlageUndEinLaufVerweigert) {
    Starten();
    // A run going on: the question is answered "Ja", the writer refuses.
    Fenster->JobLaeuftFlag = true;
    Schicht->Meldungsantworten = {mrYes, mrOk};
    Fenster->Menuepunkt("BudgetlimitePunkt")->Klick();
    Fenster->JobLaeuftFlag = false;
    EXPECT_FALSE(fs::exists(Firma / "BUDGET.TXT"));
    ASSERT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_EQ(TextAusUtf8(Schicht->Meldungen[1].Text), VerarbeitungLaeuftText);
    EXPECT_EQ(Schicht->Meldungen[1].Art, tMeldungsart::mtInformation);

    Schicht->Meldungsantworten = {mrYes};
    Fenster->Menuepunkt("BudgetlimitePunkt")->Klick();
    const std::string text = DateiLesen(Firma / "BUDGET.TXT");
    EXPECT_EQ(text.rfind(TextAusUtf8("Budget-Limite der Aufwandskonten, abrufbar über [BUDGET] in Skripten\r\n"), 0), 0u)
        << text;

    // AB.TXT: written, then the note about the sample values.
    Schicht->Meldungen.clear();
    Schicht->Meldungsantworten = {mrYes, mrOk};
    Fenster->Menuepunkt("BestandskontenPunkt")->Klick();
    EXPECT_TRUE(fs::exists(Firma / "25" / "AB.TXT"));
    ASSERT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_NE(TextAusUtf8(Schicht->Meldungen[1].Text).find("stehen auf 0,00"), std::string::npos);
}

}  // namespace
}  // namespace km
