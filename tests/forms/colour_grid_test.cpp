// The colour palette on the fake backend: the cell under a click and its colour with
// the shift state, the keyboard's cell moved by the arrows and picked with Space, and
// the fake design layer playing clicks to a designed control or to the control itself.
#include <gtest/gtest.h>

#include <memory>

#include "forms/colour_grid.h"
#include "forms/fake_design.h"
#include "forms_fixture.h"

namespace km::test {
namespace {

class Farbgitter : public FensterTest {
  protected:
    void SetUp() override {
        FensterTest::SetUp();
        form.reset(Erzeugen<tFormular>(nullptr));
        form->GrenzenSetzen(0, 0, 300, 200);
        gitter = Erzeugen<tColorGrid>(form.get());
        gitter->ElternSetzen(form.get());
        const tPunkt g = gitter->Wunschgroesse();
        gitter->GrenzenSetzen(10, 10, g.X, g.Y);
        gitter->OnFarbeGewaehlt = [this](tColorGrid&, tFarbe f, tUmschaltzustand u) {
            farben.push_back(f);
            umschalt.push_back(u);
        };
        form->Show();
        gitter->Show();
    }
    void TearDown() override {
        form.reset();
        FensterTest::TearDown();
    }
    std::unique_ptr<tFormular> form;
    tColorGrid* gitter = nullptr;
    std::vector<tFarbe> farben;
    std::vector<tUmschaltzustand> umschalt;
};

TEST_F(Farbgitter, KlickUndTastenWaehlen) {
    EXPECT_EQ(gitter->Wunschgroesse(), (tPunkt{8 * 22, 2 * 18}));
    // Second row, second cell: red; with Shift.
    gitter->BeiMausNieder(tMaustaste::mbLeft, ssShift, 22 + 3, 18 + 3);
    ASSERT_EQ(farben.size(), 1u);
    EXPECT_EQ(farben[0], clRed);
    EXPECT_EQ(umschalt[0] & ssShift, ssShift);
    // Cell edges and outside the cells.
    EXPECT_EQ(gitter->ZelleBei(21, 17), 0);
    EXPECT_EQ(gitter->ZelleBei(22, 0), 1);
    EXPECT_EQ(gitter->ZelleBei(8 * 22, 0), -1);
    EXPECT_EQ(gitter->ZelleBei(0, 2 * 18), -1);
    gitter->BeiMausNieder(tMaustaste::mbLeft, 0, 8 * 22 + 1, 3);
    gitter->BeiMausNieder(tMaustaste::mbRight, 0, 3, 3);
    EXPECT_EQ(farben.size(), 1u);
    // Keys: from red (9) up to maroon (1), right to green (2), Space picks it.
    gitter->BeiTasteNieder(38, 0);
    gitter->BeiTasteNieder(39, 0);
    gitter->BeiTasteNieder(38, 0);  // stays in the first row
    EXPECT_EQ(gitter->Markiert, 2);
    gitter->BeiTasteNieder(32, 0);
    ASSERT_EQ(farben.size(), 2u);
    EXPECT_EQ(farben[1], clGreen);
    gitter->BeiTasteNieder(13, ssShift);
    ASSERT_EQ(farben.size(), 3u);
    EXPECT_EQ(umschalt[2] & ssShift, ssShift);
}

TEST_F(Farbgitter, ZeichnetJedeZelleInIhrerFarbe) {
    auto* n = dynamic_cast<tNativAttrappe*>(gitter->Nativ());
    ASSERT_NE(n, nullptr);
    n->Leinwand.Aufrufe.clear();
    gitter->BeiZeichnen(gitter->ClientRechteck());
    std::int32_t zellen = 0;
    for (const auto& a : n->Leinwand.Aufrufe)
        if (a.rfind("Rechteck ", 0) == 0) ++zellen;
    EXPECT_EQ(zellen, 16 + 2);  // the cells and the keyboard frame
}

TEST_F(Farbgitter, EntwurfsschichtLenktKlicksUm) {
    struct tEmpfaenger : tEntwurfsempfaenger {
        int unten = 0, oben = 0;
        void EntwurfMausUnten(tSteuerelement&, tMaustaste, tUmschaltzustand, std::int32_t, std::int32_t) override {
            ++unten;
        }
        void EntwurfMausBewegt(tSteuerelement&, tUmschaltzustand, std::int32_t, std::int32_t) override {}
        void EntwurfMausOben(tSteuerelement&, tMaustaste, tUmschaltzustand, std::int32_t, std::int32_t) override {
            ++oben;
        }
        void EntwurfTaste(std::uint16_t, tUmschaltzustand) override {}
        void EntwurfZeichen(std::string_view) override {}
    } empfaenger;
    tEntwurfsschichtAttrappe entwurf;
    EntwurfsmodusSetzen(*gitter, &empfaenger);
    entwurf.Klicken(*gitter, 3, 3);
    EXPECT_EQ(empfaenger.unten, 1);
    EXPECT_EQ(empfaenger.oben, 1);
    EXPECT_TRUE(farben.empty());
    EntwurfsmodusSetzen(*gitter, nullptr);
    entwurf.Klicken(*gitter, 3, 3);
    EXPECT_EQ(farben.size(), 1u);
}

}  // namespace
}  // namespace km::test
