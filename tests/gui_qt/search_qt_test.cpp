// The search dialog, the search-word box and the comparison window on the Qt backend
// (offscreen): their layout by Qt's metrics in every mode they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

#include "base/initialisation.h"
#include "dialogs/settings_record.h"
#include "forms/backend.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "bookeditor/search_word/search_word_box.h"
#include "gui/records/log_compare.h"
#include "gui/search/search_dialog.h"
#include "support/layout_check.h"

namespace km {
namespace {

// Puts up one window per test on a Qt backend of its own and expects the layout check to return an
// empty list, so a failure prints the findings themselves. The fixture prepares the base units,
// settings and German texts before it creates the backend. Each test owns its window in a local
// pointer, so the window is gone before TearDown drops the backend.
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
        // Delivers events still queued while the backend exists; after the reset they would find
        // it gone.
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
    std::unique_ptr<tSuchdialog> f(Erzeugen<tSuchdialog>(nullptr, std::move(d)));
    // One dialog object serves both passes, so the second also covers a change of mode after
    // closing and showing again.
    for (bool skripte : {false, true}) {
        f->ModusSetzen(skripte);
        f->Show();
        QApplication::processEvents();
        EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{}) << skripte;
        f->Schliessen();
    }
}

TEST_F(SucheQt, SuchwortboxPasst) {
    std::unique_ptr<tSuchwortbox> f(Erzeugen<tSuchwortbox>(nullptr));
    f->Show();
    QApplication::processEvents();
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
    f->Schliessen();
    // Suchwort outlives the box, so it is emptied for the tests that follow.
    Suchwort.clear();
}

TEST_F(SucheQt, VergleichsfensterPasstMitZeilen) {
    tVergleichsdienste d;
    std::unique_ptr<tProtokollvergleich> f(Erzeugen<tProtokollvergleich>(nullptr, std::move(d)));
    f->Show();
    f->AddItem("BUCHUNGEN_JANUAR.TXT", "inhaltl. id.", "BUCHUNGEN_JANUAR.TXT");
    // A row with an empty middle cell, for a file present on the newer side only.
    f->AddItem("-", "", "NEU.TXT");
    QApplication::processEvents();
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
    // The middle column, at least its 90 design pixels and its title, and the two others
    // sharing what the list leaves beside it.
    ASSERT_EQ(f->DateienListe->Spalten().size(), 3u);
    const std::int32_t mitte = f->DateienListe->Spalten()[1].Breite;
    EXPECT_GE(mitte, 90);
    EXPECT_GE(mitte, Fensterschicht->TextBreite(f->DateienListe->Schrift(), "verglichen mit"));
    // Integer division: a list 501 wide with a middle column of 90 gives 411 / 2 = 205, and one
    // pixel is left over.
    EXPECT_EQ(f->DateienListe->Spalten()[0].Breite, (f->DateienListe->Breite() - mitte) / 2);
    // The native list shows the header and every cell of a row.
    QTreeWidget* liste = nullptr;
    // The search covers the whole application and keeps the last visible tree, so no other tree
    // may be showing.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<QTreeWidget*>(w); t && t->isVisible()) liste = t;
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->columnCount(), 3);
    EXPECT_EQ(liste->headerItem()->text(0), QString::fromUtf8("\xC3\xA4ltere Dateien"));
    EXPECT_EQ(liste->headerItem()->text(2), QString("neueren Dateien"));
    // Stops here on a wrong count, because topLevelItem returns null for a missing row and the
    // next lines dereference it.
    ASSERT_EQ(liste->topLevelItemCount(), 2);
    EXPECT_EQ(liste->topLevelItem(0)->text(1), QString("inhaltl. id."));
    EXPECT_EQ(liste->topLevelItem(1)->text(2), QString("NEU.TXT"));
    EXPECT_EQ(liste->columnWidth(1), mitte);
    f->Schliessen();
}

}  // namespace
}  // namespace km
