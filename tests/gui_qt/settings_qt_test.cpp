// The settings book (every page), the chart chooser and the information box on the Qt
// backend (offscreen): their layout by Qt's metrics.
#include <gtest/gtest.h>

#include <QApplication>

#include "base/initialisation.h"
#include "dialogs/settings_record.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "gui/settings/settings_window.h"
#include "gui/starter/chart_chooser.h"
#include "support/layout_check.h"

namespace km {
namespace {

class EinstellungenQt : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        EinstellungenInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        schicht = std::make_unique<tQtFensterschicht>();
    }
    void TearDown() override {
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

TEST_F(EinstellungenQt, JedeSeiteDesEinstellungsbuchsPasst) {
    tEinstellungsbuchDienste d;
    d.Geaendert = [] { return false; };
    d.NBZuruecklesen = [] {};
    std::unique_ptr<TForm2> f(Erzeugen<TForm2>(nullptr, std::move(d), nullptr));
    f->Show();
    for (std::int32_t s = 0; s < EinstellungsbuchSeiten; ++s) {
        f->SeiteSetzen(s);
        EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{}) << EinstellungsbuchReiter[s];
    }
    f->Hide();
}

TEST_F(EinstellungenQt, KontenplanwahlUndProduktinfoPassen) {
    std::unique_ptr<TForm14> wahl(Erzeugen<TForm14>(nullptr, tKontenplanwahlDienste{}));
    wahl->Show();
    EXPECT_EQ(test::LayoutPruefen(*wahl), std::vector<std::string>{});
    wahl->Hide();
    std::unique_ptr<TForm13> info(Erzeugen<TForm13>(nullptr, nullptr, nullptr));
    info->Label1->BeschriftungSetzen("KALMOREN - Kaufm\xC3\xA4nnische Buchf\xC3\xBChrung, Version 4.53");
    info->Show();
    EXPECT_EQ(test::LayoutPruefen(*info), std::vector<std::string>{});
    info->Hide();
}

}  // namespace
}  // namespace km
