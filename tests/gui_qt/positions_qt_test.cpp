// The positions viewer on the Qt backend with the sample firm's positions: the tree
// widget shows both markers, a click shows the sums, and the window passes the layout
// check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

#include "base/initialisation.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "gui/positions/positions_viewer.h"
#include "support/layout_check.h"
#include "support/sample_firm.h"

namespace km {
namespace {

// Holds the Qt window layer for the length of one test: it is built after the sample firm is set
// up and released before the firm is torn down.
class PositionenQt : public test::Beispielfirma {
  protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        schicht = std::make_unique<tQtFensterschicht>();
    }
    void TearDown() override {
        // The viewer is a global that outlives the test body, so it goes while the layer still
        // exists. Deleting null is harmless if a test stopped before opening it.
        delete Positionsansicht;
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
        Beispielfirma::TearDown();
    }
    // Returns the first visible tree among all widgets of the application, or null, so it is only
    // unambiguous while a single tree shows.
    static QTreeWidget* Baum() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* b = qobject_cast<QTreeWidget*>(w); b && b->isVisible()) return b;
        return nullptr;
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

TEST_F(PositionenQt, BaumDerBeispielfirma) {
    JahrLaden();
    tPositionsfensterDienste d;
    // Stands in for the main window: code 24 refreshes the viewer at once, other codes are
    // ignored.
    d.Befehl = [](std::int64_t code) {
        if (code == 24) PositionsfensterAktualisieren();
    };
    PositionsfensterZeigen(nullptr, d, false);
    ASSERT_NE(Positionsansicht, nullptr);
    QApplication::processEvents();
    QTreeWidget* baum = Baum();
    ASSERT_NE(baum, nullptr);
    // Fatal on a wrong count, since topLevelItem gives null past the end and the next lines
    // dereference it.
    ASSERT_EQ(baum->topLevelItemCount(), 2);
    EXPECT_EQ(baum->topLevelItem(0)->text(0), "Kostenträger #");
    EXPECT_EQ(baum->topLevelItem(1)->text(0), "Kostenstellen $");
    EXPECT_EQ(baum->accessibleName(), "Positionen");

    // The user clicks $FUHRPARK: name, explanation, period and sums with quantities.
    const auto treffer = baum->findItems("$FUHRPARK", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(treffer.size(), 1);
    // Changing the current item triggers the selection signals without a mouse event.
    baum->setCurrentItem(treffer.first());
    QApplication::processEvents();
    EXPECT_EQ(Positionsansicht->NameAnzeige->Beschriftung(), "$FUHRPARK");
    EXPECT_EQ(Positionsansicht->ErklaerungAnzeige->Beschriftung(), "Lieferwagen L-HK 2025");
    EXPECT_EQ(Positionsansicht->ZeitraumAnzeige->Beschriftung(), "Zeitraum: von 01.01.25 bis 31.12.25");
    // Guards the index below: with 12 lines, Zeilen[8] is the ninth.
    ASSERT_GE(Positionsansicht->SummenMemo->Zeilen.size(), 12u);
    EXPECT_EQ(Positionsansicht->SummenMemo->Zeilen[8].substr(0, 5), "STAB ");
    EXPECT_EQ(test::LayoutPruefen(*Positionsansicht), std::vector<std::string>{});
}

}  // namespace
}  // namespace km
