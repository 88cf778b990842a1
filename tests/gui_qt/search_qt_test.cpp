// The search dialog, the search-word box and the comparison window on the Qt backend
// (offscreen): their layout by Qt's metrics in every mode they show.
#include <gtest/gtest.h>

#include <QApplication>

#include "base/initialisation.h"
#include "dialogs/settings_record.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "bookeditor/search_word/search_word_box.h"
#include "gui/records/log_compare.h"
#include "gui/search/search_dialog.h"
#include "support/layout_check.h"

namespace km {
namespace {

class SucheQt : public ::testing::Test {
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

TEST_F(SucheQt, SuchdialogPasstInBeidenArten) {
    tSuchdialogDienste d;
    d.ErstesJahr = [] { return 2015; };
    d.LetztesJahr = [] { return 2025; };
    d.AktJahr = [] { return 2025; };
    std::unique_ptr<TForm4> f(Erzeugen<TForm4>(nullptr, std::move(d)));
    for (bool skripte : {false, true}) {
        f->ModusSetzen(skripte);
        f->Show();
        QApplication::processEvents();
        EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{}) << skripte;
        f->Schliessen();
    }
}

TEST_F(SucheQt, SuchwortboxPasst) {
    std::unique_ptr<TForm11> f(Erzeugen<TForm11>(nullptr));
    f->Show();
    QApplication::processEvents();
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
    f->Schliessen();
    Suchwort.clear();
}

TEST_F(SucheQt, VergleichsfensterPasstMitZeilen) {
    tVergleichsdienste d;
    std::unique_ptr<TForm17> f(Erzeugen<TForm17>(nullptr, std::move(d)));
    f->Show();
    f->AddItem("BUCHUNGEN_JANUAR.TXT", "inhaltl. id.", "BUCHUNGEN_JANUAR.TXT");
    f->AddItem("-", "", "NEU.TXT");
    QApplication::processEvents();
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
    // The columns share what the list leaves beside the middle one.
    ASSERT_EQ(f->ListView1->Spalten().size(), 3u);
    EXPECT_EQ(f->ListView1->Spalten()[1].Breite, 90);
    EXPECT_EQ(f->ListView1->Spalten()[0].Breite, (f->ListView1->Breite() - 90) / 2);
    f->Schliessen();
}

}  // namespace
}  // namespace km
