// The editor's windows fitted to the font: the find and replace dialogs in both
// languages and at scale factors 1 and 2, where they open, and the page view's window,
// all through the layout check of tests/support on the recording backend.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "editor/search/find_dialogs.h"
#include "fake_window.h"
#include "forms/language.h"
#include "forms/layout_fit.h"
#include "print/print_fixture.h"
#include "shown_editor.h"
#include "support/layout_check.h"

namespace km {
namespace {

using test::LayoutPruefen;
using test::tUmgebung;
using Befunde = std::vector<std::string>;

class Dialoglayout : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(Dialoglayout, SuchenUndErsetzenInBeidenSprachen) {
    tUmgebung u;
    u.Attrappe.Skalierung = GetParam();
    u.Attrappe.Bildschirm = {1024 * GetParam(), 768 * GetParam()};
    for (tLanguage sprache : {tLanguage::tLngGerman, tLanguage::tLngDefault}) {
        SpracheSetzen(sprache);
        std::unique_ptr<TFindDialog> suchen(Erzeugen<TFindDialog>(nullptr));
        suchen->Show();
        EXPECT_EQ(LayoutPruefen(*suchen, test::FesteSprachtexte()), Befunde{});
        std::unique_ptr<TReplaceDialog> ersetzen(Erzeugen<TReplaceDialog>(nullptr));
        ersetzen->Show();
        EXPECT_EQ(LayoutPruefen(*ersetzen, test::FesteSprachtexte()), Befunde{});
    }
}

INSTANTIATE_TEST_SUITE_P(Skalierung, Dialoglayout, ::testing::Values(1, 2));

TEST(Dialoglayout, GrossKleinschreibungSitztUnterDemTitelUndPasst) {
    // The case box was cut off and sat across its group's frame line: its design place
    // (15, 10 in a 75-pixel group) lies in the title. Fitted, it lies below the title,
    // whole, and the groups beside and below keep their rows and columns.
    tUmgebung u;
    SpracheSetzen(tLanguage::tLngGerman);
    std::unique_ptr<TReplaceDialog> d(Erzeugen<TReplaceDialog>(nullptr));
    d->Show();
    const tRechteck innen = Innenbereich(*d->OptionenBox);
    for (const tCheckBox* k : {d->CaseSensitiveBox, d->WordsOnlyBox, d->ConfirmBox}) {
        EXPECT_GE(k->Oben(), innen.Top);
        EXPECT_LE(k->Oben() + k->Hoehe(), innen.Bottom);
        EXPECT_GE(k->Breite(), Wunschgroesse(*k).X);
    }
    EXPECT_LT(d->CaseSensitiveBox->Oben(), d->WordsOnlyBox->Oben());
    EXPECT_LT(d->WordsOnlyBox->Oben(), d->ConfirmBox->Oben());
    EXPECT_EQ(d->ScopeGroup->Oben(), d->OptionenBox->Oben());
    EXPECT_EQ(d->OriginGroup->Oben(), d->DirectionGroup->Oben());
    EXPECT_EQ(d->OriginGroup->Links(), d->OptionenBox->Links());
    EXPECT_EQ(d->DirectionGroup->Links(), d->ScopeGroup->Links());
    EXPECT_GE(d->OriginGroup->Oben(), d->OptionenBox->Oben() + d->OptionenBox->Hoehe());
    for (const tBitBtn* k : {d->OKButton, d->AllButton, d->CancelButton, d->HelpButton})
        EXPECT_GE(k->Oben(), d->OriginGroup->Oben() + d->OriginGroup->Hoehe());
    // The dialog cannot be made smaller than what shows every control.
    EXPECT_EQ(d->Mindestgroesse(), MindestgroesseErmitteln(*d));
    EXPECT_GE(d->Mindestgroesse().Y, d->HelpButton->Oben() + d->HelpButton->Hoehe());
}

TEST(Dialoglayout, SuchdialogOeffnetUeberDemEditorfensterDasIhnRuft) {
    tUmgebung u;
    test::tGezeigterEditor fenster(nullptr, 200, 100, 600, 400);
    ASSERT_EQ(u.Attrappe.AktivesFenster(), fenster.Form);
    std::vector<std::pair<tFormular*, tRechteck>> gezeigt;
    const auto skript = [&](tFormular& f) {
        gezeigt.emplace_back(f.Fuehrungsfenster(), RechteckAus(f.Links(), f.Oben(), f.Breite(), f.Hoehe()));
        f.ModalResultSetzen(mrCancel);
    };
    u.Attrappe.Modalskripte = {skript, skript};
    // The main window elsewhere on the screen does not draw the dialogs to it.
    std::unique_ptr<tFormular> haupt(Erzeugen<tFormular>(nullptr));
    haupt->GrenzenSetzen(0, 0, 180, 90);
    haupt->Show();
    Anwendung.Hauptformular = haupt.get();
    u.Attrappe.AktivesFensterVorgabe = fenster.Form;
    fenster.Editor->SuchenDialog();
    fenster.Editor->ErsetzenDialog();
    Anwendung.Hauptformular = nullptr;
    ASSERT_EQ(gezeigt.size(), 2u);
    for (const auto& [besitzer, platz] : gezeigt) {
        EXPECT_EQ(besitzer, fenster.Form);
        EXPECT_EQ(platz.Left, 200 + (600 - platz.Breite()) / 2);
        EXPECT_EQ(platz.Top, 100 + (400 - platz.Hoehe()) / 2);
    }
}

class Seitenansichtlayout : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(Seitenansichtlayout, FensterMitDruckeditorUndLeisten) {
    test::tDruckUmgebung u;
    u.Attrappe.Skalierung = GetParam();
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    f->GrenzenSetzen(0, 0, 700, 500);
    f->HandleSicherstellen();
    auto* e = Erzeugen<test::TDruckTestEditor>(f.get());
    ASSERT_EQ(f->Editor, e);
    e->HandleSicherstellen();
    e->DokumentInitialisieren();
    e->AnsichtInitialisieren(*e);
    u.Schreiben("seiten.txt", "eins\r\nzwei\r\n.pa\r\ndrei");
    ASSERT_TRUE(e->DateiLaden(u.Name("seiten.txt")));
    e->ScrollbarsSetzen(3);
    f->Show();
    e->SeitenZaehlen(false);
    e->ZeilenProSeite = Druck.DruckZeilenProSeite;
    e->SeitenansichtSetzen(true);
    ASSERT_TRUE(e->Seitenansicht);
    EXPECT_EQ(LayoutPruefen(*f), Befunde{});
    EXPECT_EQ(f->Mindestgroesse(),
              (tPunkt{e->RightScrollbar->Breite(), e->BottomScrollbar->Hoehe()}));
}

INSTANTIATE_TEST_SUITE_P(Skalierung, Seitenansichtlayout, ::testing::Values(1, 2));

}  // namespace
}  // namespace km
