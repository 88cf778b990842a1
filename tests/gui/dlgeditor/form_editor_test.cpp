// The design surface window on the recording backend and design layer: element
// controls in design mode, a drag moving an element by the grid, a design click
// leaving a check box's mark, the markers on the overlay, the grid dots, the messages
// to the dialog editor, and the surface refusing to close by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "forms/fake_backend.h"
#include "forms/fake_design.h"
#include "forms/initialisation.h"
#include "forms/layout_fit.h"
#include "gui/dlgeditor/form_editor.h"

namespace km {
namespace {

// Stands for the dialog editor window: keeps the messages it receives.
class tBesitzer : public tVuvurForm {
  public:
    using tVuvurForm::tVuvurForm;
    std::vector<std::uint32_t> Nachrichten;
    void BeiNachricht(tNachricht& n) override { Nachrichten.push_back(n.Nummer); }
};

class Formeditor : public ::testing::Test {
  protected:
    void SetUp() override {
        FensterschichtInitialisieren();
        EntwurfsoptionenInitialisieren();
        attrappe = std::make_unique<tFensterschichtAttrappe>();
        entwurf = std::make_unique<tEntwurfsschichtAttrappe>();
        besitzer = Erzeugen<tBesitzer>(nullptr);
        besitzer->Show();
        f = Erzeugen<TFormEditor>(besitzer);
        f->GrenzenSetzen(0, 0, 400, 300);
        f->Show();
    }
    void TearDown() override {
        delete besitzer;
        entwurf.reset();
        attrappe.reset();
        EntwurfsoptionenInitialisieren();
    }
    std::size_t Neu(kmpTyp typ, std::int32_t links, std::int32_t unten) {
        const std::size_t i = f->NeuesElementAnlegen(typ, links, unten, 80, 20);
        f->EditiermodusSetzen(true);
        return i;
    }
    std::unique_ptr<tFensterschichtAttrappe> attrappe;
    std::unique_ptr<tEntwurfsschichtAttrappe> entwurf;
    tBesitzer* besitzer = nullptr;
    TFormEditor* f = nullptr;
};

TEST_F(Formeditor, ZiehenVerschiebtUmDasGitter) {
    const auto i = Neu(kmpTyp::kmpEingabefeld, 13, 37);
    tSteuerelement& c = *f->ElementControl(i);
    EXPECT_TRUE(entwurf->ImEntwurf(c));
    EXPECT_EQ(c.Oben(), 300 - 37 - 20);
    entwurf->Ziehen(c, {5, 5}, {5 + 31, 5 - 12});
    // Left 13 + 31 = 44 -> 40, bottom 37 + 12 = 49 -> 50.
    EXPECT_EQ(f->Dokument.Elemente[i].Eig.Links, 40);
    EXPECT_EQ(f->Dokument.Elemente[i].Eig.Unten, 50);
    EXPECT_EQ(c.Links(), 40);
    EXPECT_EQ(c.Oben(), 300 - 50 - 20);
    EXPECT_TRUE(f->Steuerung.Veraendert);
    EXPECT_EQ(f->AktuellesElement(), i);
    attrappe->NachrichtenVerarbeiten();
    const auto& n = besitzer->Nachrichten;
    EXPECT_NE(std::find(n.begin(), n.end(), NachrichtAktuellesElement), n.end());
    EXPECT_NE(std::find(n.begin(), n.end(), NachrichtPositionZeigen), n.end());
}

TEST_F(Formeditor, EntwurfsklickLaesstDenHakenStehen) {
    const auto i = Neu(kmpTyp::kmpHaken, 20, 20);
    auto* h = dynamic_cast<tCheckBox*>(f->ElementControl(i));
    ASSERT_NE(h, nullptr);
    const bool vorher = h->Markiert();
    entwurf->Klicken(*h, 4, 4);
    EXPECT_EQ(h->Markiert(), vorher);
    EXPECT_EQ(f->Auswahlanzahl(), 1u);
    EXPECT_FALSE(f->Steuerung.Veraendert);
    // In test mode the element is used: the click switches the mark.
    f->EditiermodusSetzen(false);
    EXPECT_FALSE(entwurf->ImEntwurf(*h));
    entwurf->Klicken(*h, 4, 4);
    EXPECT_NE(h->Markiert(), vorher);
}

TEST_F(Formeditor, MarkenAufDerUeberlagerung) {
    const auto a = Neu(kmpTyp::kmpEingabefeld, 100, 100);
    const auto b = Neu(kmpTyp::kmpEingabefeld, 100, 200);
    entwurf->Klicken(*f->ElementControl(a), 3, 3);
    const auto& teile = entwurf->Ueberlagerungen[f];
    ASSERT_EQ(teile.size(), 8u);
    // Element on screen: left 100, top 300 - 100 - 20 = 180. First marker (L, D) with
    // L = 97, D = 180 + 20 + 3 = 203; the square reaches 2 pixels around it.
    EXPECT_EQ(teile[0].R, (tRechteck{95, 201, 100, 206}));
    EXPECT_EQ(teile[0].Art, tMarkenart::Gefuellt);
    EXPECT_EQ(teile[0].Farbe, Kontrastfarbe(f->Farbe()));
    // Upper right marker (R, U): R = 100 + 80 + 2, U = 178.
    EXPECT_EQ(teile[7].R, (tRechteck{180, 176, 185, 181}));
    entwurf->Klicken(*f->ElementControl(b), 3, 3, ssShift);
    const auto& zwei = entwurf->Ueberlagerungen[f];
    ASSERT_EQ(zwei.size(), 16u);
    EXPECT_EQ(std::count_if(zwei.begin(), zwei.end(), [](const auto& t) { return t.Art == tMarkenart::Umriss; }), 8);
    // A click on the bare surface starts a band that selects nothing: no markers.
    entwurf->Klicken(*f, 350, 20);
    EXPECT_TRUE(entwurf->Ueberlagerungen[f].empty());
    EXPECT_EQ(f->Auswahlanzahl(), 0u);
}

TEST_F(Formeditor, GitterpunkteVomUnterenRand) {
    Neu(kmpTyp::kmpEingabefeld, 100, 100);
    auto* n = dynamic_cast<tNativAttrappe*>(f->Nativ());
    ASSERT_NE(n, nullptr);
    n->Leinwand.Aufrufe.clear();
    f->BeiZeichnen({0, 0, 400, 300});
    const auto gefuellt = [&](std::int32_t x, std::int32_t y) {
        const std::string s = "RechteckFuellen " + std::to_string(x) + " " + std::to_string(y) + " " +
                              std::to_string(x + 1) + " " + std::to_string(y + 1) + " ";
        return std::any_of(n->Leinwand.Aufrufe.begin(), n->Leinwand.Aufrufe.end(),
                           [&](const std::string& a) { return a.rfind(s, 0) == 0; });
    };
    // The bottom row of pixels is y 0 of the page; dots every 10 from there.
    EXPECT_TRUE(gefuellt(0, 299));
    EXPECT_TRUE(gefuellt(10, 289));
    EXPECT_FALSE(gefuellt(10, 290));
    // None on the element (left 100..179, bottom 100: rows 180..199).
    EXPECT_FALSE(gefuellt(110, 189));
    EXPECT_TRUE(gefuellt(190, 189));
    Entwurfsoptionen.GitterSichtbar = false;
    n->Leinwand.Aufrufe.clear();
    f->BeiZeichnen({0, 0, 400, 300});
    EXPECT_FALSE(gefuellt(0, 299));
}

TEST_F(Formeditor, NeuesElementUndSchliessen) {
    ElementklasseWaehlen(kmpTyp::kmpButtonSchliessen);
    entwurf->Klicken(*f, 200, 150);
    ASSERT_EQ(f->Elementcontrols.size(), 1u);
    tSteuerelement* c = f->ElementControl(0);
    EXPECT_TRUE(entwurf->ImEntwurf(*c));
    // As wide as its caption needs, at least the usual width.
    EXPECT_EQ(c->Breite(), std::max(NeueKnopfbreite, Wunschgroesse(*c).X));
    EXPECT_TRUE(f->Steuerung.Veraendert);
    EXPECT_FALSE(Entwurfsoptionen.ElementklasseNeu.has_value());
    // Delete through the surface's key table.
    f->BeiTasteNieder(46, 0);
    EXPECT_TRUE(f->Elementcontrols.empty());
    EXPECT_TRUE(f->Dokument.Elemente.empty());
    EXPECT_FALSE(f->SchliessenErlaubt());
    f->DarfSchliessen = true;
    EXPECT_TRUE(f->SchliessenErlaubt());
}

}  // namespace
}  // namespace km
