// The depreciation table on the Qt backend, from the program data beside kamor: the
// tree widget follows the table, the user's selection (mouse or keys) shows the
// period, a double click in the chooser chooses, and the window passes the layout
// check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "base/initialisation.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/depreciation/depreciation_table.h"
#include "dialogs/user_data.h"
#include "forms/control_helpers.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "support/layout_check.h"

namespace km {
namespace {

// Checks the depreciation table in its two uses: as a window that shows the period of the selected
// entry, and as a chooser that writes the chosen period into an edit field. The fixture sets the
// directory of the program data and creates the Qt backend before either is opened. The tests act
// on the native tree found by Baum and then read the caption, fields and nodes on the program's
// side.
class AfaTabelleQt : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        schicht = std::make_unique<tQtFensterschicht>();
        ProgrammverzeichnisLiefern = [] { return std::string(KM_KAMOR_VERZEICHNIS) + "/"; };
    }
    void TearDown() override {
        ProgrammverzeichnisLiefern = nullptr;
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
    }
    static QTreeWidget* Baum() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* b = qobject_cast<QTreeWidget*>(w); b && b->isVisible()) return b;
        return nullptr;
    }
    // The text must match in full, including the years in brackets, at whatever depth the entry
    // lies. Without a match the result is null, so callers check it first.
    static QTreeWidgetItem* Suchen(QTreeWidget* baum, const QString& text) {
        const auto treffer = baum->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return treffer.isEmpty() ? nullptr : treffer.first();
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

TEST_F(AfaTabelleQt, TabelleAusDenProgrammdaten) {
    tAfaTabelle* f = AfaInfoAnzeigen();
    QApplication::processEvents();
    ASSERT_EQ(f->GueltigkeitAuswahl->Eintraege.size(), 1u);
    EXPECT_EQ(f->GueltigkeitAuswahl->Eintraege[0], "Allgemeine Anlagegüter (Auszug)");
    QTreeWidget* baum = Baum();
    ASSERT_NE(baum, nullptr);
    EXPECT_EQ(baum->topLevelItemCount(), 4);
    EXPECT_EQ(baum->accessibleName(), "Nutzungsdauern");
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});

    // The user selects an entry: the window shows its period.
    QTreeWidgetItem* moebel = Suchen(baum, "Büromöbel (13)");
    ASSERT_NE(moebel, nullptr);
    baum->setCurrentItem(moebel);
    // The rate is 100 divided by the years, shown as a whole number: 100 / 13 = 7.69 gives 8%. No
    // events are processed in between, so the window has to react within the change of selection
    // itself.
    EXPECT_EQ(f->Beschriftung(), "Zeitraum 13 Jahre, 8% lin. Afa pro Jahr");
    EXPECT_EQ(f->JahreFeld->Beschriftung(), "13");
    // Keys move the selection and expand.
    f->NutzungsdauernBaum->AllesAufklappen(true);
    baum->setFocus();
    // Down goes to the next visible row, here a group heading. It has no period, so the caption
    // returns to the general title.
    QTest::keyClick(baum, Qt::Key_Down);
    // Fatal, because the selection serves as the node index in the next check.
    ASSERT_GT(f->NutzungsdauernBaum->Auswahl(), 0);
    EXPECT_EQ(f->NutzungsdauernBaum->Knoten(f->NutzungsdauernBaum->Auswahl()).Text, "Büromaschinen und Datenverarbeitung");
    EXPECT_EQ(f->Beschriftung(), "Abschreibungszeiträume");
    QTest::keyClick(baum, Qt::Key_Left);  // collapses it
    EXPECT_FALSE(f->NutzungsdauernBaum->Knoten(f->NutzungsdauernBaum->Auswahl()).Aufgeklappt);
    // Right opens the heading again and keeps it selected; only then does Down reach its first
    // entry, with 1 year and so 100%.
    QTest::keyClick(baum, Qt::Key_Right);
    QTest::keyClick(baum, Qt::Key_Down);
    EXPECT_EQ(f->Beschriftung(), "Zeitraum 1 Jahre, 100% lin. Afa pro Jahr");
    f->OkKnopf->BeiKlick();
    QApplication::processEvents();
}

TEST_F(AfaTabelleQt, DoppelklickImAuswahlfensterWaehlt) {
    std::unique_ptr<tFormular> besitzer(Erzeugen<tFormular>(nullptr));
    // The field starts with "9", so the "6" expected at the end can only come from the choice.
    tEdit* feld = EditErzeugen(besitzer.get(), 0, 0, 80, 20, "9", "");
    bool geklickt = false;
    // Queued before the chooser opens and run by the event loop inside AfaZeitraumAuswaehlen. A
    // failed ASSERT leaves only this lambda; geklickt then stays false and the check after the
    // call reports it.
    QTimer::singleShot(0, [&] {
        QTreeWidget* baum = Baum();
        ASSERT_NE(baum, nullptr);
        QTreeWidgetItem* pkw = Suchen(baum, "Personenkraftwagen (6)");
        ASSERT_NE(pkw, nullptr);
        // An entry below a collapsed parent has no visible rectangle to click, so all its parents
        // are expanded first.
        for (QTreeWidgetItem* p = pkw->parent(); p; p = p->parent()) p->setExpanded(true);
        baum->scrollToItem(pkw);
        QApplication::processEvents();
        // Taken after scrolling, as the rectangle is relative to the viewport; the clicks
        // therefore go to the viewport and not to the tree widget.
        const QPoint mitte = baum->visualItemRect(pkw).center();
        QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, mitte);
        QTest::mouseDClick(baum->viewport(), Qt::LeftButton, {}, mitte);
        geklickt = true;
    });
    AfaZeitraumAuswaehlen(*feld);
    EXPECT_TRUE(geklickt);
    EXPECT_EQ(feld->Beschriftung(), "6");
}

}  // namespace
}  // namespace km
