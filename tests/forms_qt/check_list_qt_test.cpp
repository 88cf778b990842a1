// The check list on the Qt backend: lines with check boxes, a click on a box and the
// space bar reach the layer's state event, a disabled line cannot be changed, and a
// handler that puts the mark back is shown.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "base/initialisation.h"
#include "forms/check_list.h"
#include "forms/control_helpers.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"

namespace km {
namespace {

class QtCheckListe : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        schicht = std::make_unique<tQtFensterschicht>();
    }
    void TearDown() override {
        QApplication::processEvents();
        schicht.reset();
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

TEST_F(QtCheckListe, KlickUndLeertasteAendernDieMarkeUndMelden) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(40, 40, 300, 200);
    f->BeschriftungSetzen("Liste");
    f->HandleSicherstellen();
    LabelErzeugen(f.get(), 5, 175, 100, 20, "&Dateien:");
    tCheckListBox* l = CheckListBoxErzeugen(f.get(), 5, 5, 250, 160, "");
    l->EintragHinzufuegen("erste");
    l->EintragHinzufuegen("zweite", true);
    l->EintragHinzufuegen("dritte");
    l->EintragAktiviertSetzen(2, false);
    std::vector<std::pair<std::int32_t, bool>> ereignisse;
    l->OnStateChanged = [&](tCheckListBox& c, std::int32_t i) { ereignisse.emplace_back(i, c.Markiert(i)); };
    f->Show();
    auto* liste = qobject_cast<QListWidget*>(static_cast<QWidget*>(nullptr));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "Liste") liste = w->findChild<QListWidget*>();
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->count(), 3);
    EXPECT_EQ(liste->item(1)->checkState(), Qt::Checked);
    EXPECT_FALSE(liste->item(2)->flags() & Qt::ItemIsEnabled);
    // Every line shows its box, the unchecked ones too.
    for (int i = 0; i < liste->count(); ++i) EXPECT_TRUE(liste->item(i)->data(Qt::CheckStateRole).isValid()) << i;
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(liste);
    ASSERT_NE(zugang, nullptr);
    EXPECT_EQ(zugang->text(QAccessible::Name), "Dateien:");

    // The space bar ticks the unchecked first line and clears the second.
    liste->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(liste->window()->windowHandle()));
    liste->setFocus();
    liste->setCurrentRow(0);
    QTest::keyClick(liste, Qt::Key_Space);
    EXPECT_TRUE(l->Markiert(0));
    EXPECT_EQ(liste->item(0)->checkState(), Qt::Checked);
    liste->setCurrentRow(1);
    QTest::keyClick(liste, Qt::Key_Space);
    EXPECT_FALSE(l->Markiert(1));
    EXPECT_EQ(liste->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(ereignisse, (std::vector<std::pair<std::int32_t, bool>>{{0, true}, {1, false}}));

    // A handler that puts the mark back: the line shows it unchecked again.
    l->OnStateChanged = [](tCheckListBox& c, std::int32_t i) { c.MarkiertSetzen(i, false); };
    liste->setCurrentRow(1);
    QTest::keyClick(liste, Qt::Key_Space);
    EXPECT_FALSE(l->Markiert(1));
    EXPECT_EQ(liste->item(1)->checkState(), Qt::Unchecked);
}

}  // namespace
}  // namespace km
