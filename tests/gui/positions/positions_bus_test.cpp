// The positions viewer in kamor: F5's code 20 (asking first when the year declares no
// positions), the booking dialog's code 26, the tree emptied before a full run and
// filled after it, command 12 opening the depreciation table, and the opening balances
// of ABPOS in the viewer after a real full run in a copy of the sample firm.
#include <gtest/gtest.h>

#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "dialogs/depreciation/depreciation_table.h"
#include "forms/keys.h"
#include "gui/positions/positions_viewer.h"
#include "kamor_fixture.h"
#include "processing/run/run_driver.h"

namespace km {
namespace {

using PositionenImProgramm = KamorFixture;

TEST_F(PositionenImProgramm, BefehleZwanzigUndSechsundzwanzig) {
    Starten();
    ASSERT_EQ(Positionsansicht, nullptr);
    Schicht->Meldungen.clear();
    Schicht->Meldungsantworten = {mrYes};
    Fenster->Posten(Botschaft::PositionsDialog, 0);
    Schicht->NachrichtenVerarbeiten();
    // The question, then the help's own message: the test's program directory has no pages.
    ASSERT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_EQ(Schicht->Meldungen[0].Text.substr(0, 40), "Es wurden keine Positionen verwendet ode");
    ASSERT_FALSE(Fenster->Hilfethemen.empty());
    EXPECT_EQ(Fenster->Hilfethemen.back(), 244);
    ASSERT_NE(Positionsansicht, nullptr);
    EXPECT_TRUE(Positionsansicht->Sichtbar());
    EXPECT_EQ(Positionsansicht->PositionenBaum->Anzahl(), 0);

    // A full run empties the tree first and fills it again once its data are loaded.
    Job(4, [] { return true; });
    Schicht->NachrichtenVerarbeiten();
    EXPECT_NE(Zeilen(Fenster->Protokollmemo()).find("Positionsdialog aktualisieren"), std::string::npos) << Zeilen(Fenster->Protokollmemo());

    // The booking dialog's chooser: closed without a choice, the result is empty.
    PositionswahlText = "$X";
    PositionswahlErgebnis = "alt";
    Schicht->Modalskripte.push_back([](tFormular& f) {
        EXPECT_EQ(&f, Positionsansicht);
        EXPECT_TRUE(static_cast<tPositionsansicht&>(f).AuswaehlenKnopf->Sichtbar());
        f.Schliessen();
    });
    Fenster->Senden(Botschaft::Positionswahl, 0);
    EXPECT_EQ(PositionswahlErgebnis, "");
    EXPECT_TRUE(Schicht->Modalskripte.empty());
}

TEST_F(PositionenImProgramm, BefehlZwoelfZeigtDieAfaTabelle) {
    Starten();
    Schicht->Meldungen.clear();
    Fenster->Posten(Botschaft::AfaInfoAnzeigen, 0);
    Schicht->NachrichtenVerarbeiten();
    // The test's program directory has no tables: the table's own message, no "not yet".
    ASSERT_FALSE(Schicht->Meldungen.empty());
    EXPECT_NE(Schicht->Meldungen[0].Text.find("AFA*.TXT"), std::string::npos);
    // Its help buttons reach the program's help.
    ASSERT_TRUE(AfaHilfeZeigen);
    AfaHilfeZeigen(96);
    EXPECT_EQ(Fenster->Hilfethemen.back(), 96);
}

// kamor runs in the firm directory with the year as a subdirectory; the opening balances
// of the positions lie in the year directory beside the positions file. After F9 the
// viewer opened from its menu shows them as AB and adds them into EB, for a position and
// for the group above it.
class PositionenDerBeispielfirmaImProgramm : public KamorFixture {
  protected:
    void SetUp() override {
        KamorFixture::SetUp();
        MusterfirmaKopieren();
    }
    // The debit and credit column of the memo's row that begins with `kopf`.
    static std::pair<std::string, std::string> Spalten(const tPositionsansicht& f, const std::string& kopf) {
        for (const std::string& z : f.SummenMemo->Zeilen) {
            if (z.compare(0, kopf.size(), kopf) != 0) continue;
            const auto strich = z.find('|');
            if (strich == std::string::npos) break;
            const auto ohneRand = [](std::string t) {
                t.erase(0, t.find_first_not_of(' '));
                t.erase(t.find_last_not_of(' ') + 1);
                return t;
            };
            return {ohneRand(z.substr(kopf.size(), strich - kopf.size())), ohneRand(z.substr(strich + 1))};
        }
        return {};
    }
};

TEST_F(PositionenDerBeispielfirmaImProgramm, AnfangsbestandAusAbposNachDemLauf) {
    // ABPOS opens #GASTRO with 1.250,00 on the credit side.
    ASSERT_NE(DateiLesen(Firma / "25" / "ABPOS.TXT").find("#GASTRO         0,00      1.250,00"),
              std::string::npos);
    Starten([] { return Verarbeiten(); });
    Fenster->BeiTasteNieder(VK_F1 + 8, 0);
    ASSERT_TRUE(JobEndeAbwarten());
    Fenster->Menuepunkt("PositionenAnzeigenPunkt")->Klick();
    Schicht->NachrichtenVerarbeiten();
    ASSERT_NE(Positionsansicht, nullptr);
    tPositionsansicht& f = *Positionsansicht;
    ASSERT_TRUE(f.Sichtbar());
    ASSERT_GT(f.PositionenBaum->Anzahl(), 0);

    f.SchnelleingabeFeld->TextVomBenutzer("#GASTRO");
    ASSERT_EQ(f.NameAnzeige->Beschriftung(), "#GASTRO");
    EXPECT_EQ(Spalten(f, "AB   "), std::make_pair(std::string("0,00"), std::string("1.250,00")));
    EXPECT_EQ(Spalten(f, "ZUG  "), std::make_pair(std::string("0,00"), std::string("20.599,20")));
    EXPECT_EQ(Spalten(f, "EB   "), std::make_pair(std::string("0,00"), std::string("21.849,20")));

    // The heading of the cost objects sums its positions: #GASTRO's is their only opening balance.
    f.SchnelleingabeFeld->TextVomBenutzer("Kostentr");
    ASSERT_FALSE(f.NameAnzeige->Sichtbar());
    EXPECT_EQ(Spalten(f, "AB   "), std::make_pair(std::string("0,00"), std::string("1.250,00")));
    EXPECT_EQ(Spalten(f, "EB   "), std::make_pair(std::string("0,00"), std::string("59.607,50")));
}

}  // namespace
}  // namespace km
