// Options and editable combo boxes on the Qt backend, driven by the mouse and keys: a
// click on the chosen option keeps it chosen; an entry chosen in the list is reported as
// the choice (also when it is the entry chosen already) and never as typing; typing is
// reported as typed, without Qt's completion to an entry; the list opens as wide as its
// longest entry.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/initialisation.h"
#include "forms/control_helpers.h"
#include "forms/controls.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "support/qt_combo_choice.h"
#include "support/qt_wait.h"

namespace km {
namespace {

bool Warten(const std::function<bool()>& bedingung) { return test::Abwarten(bedingung, 5); }

class QtAuswahl : public ::testing::Test {
  protected:
    std::unique_ptr<tQtFensterschicht> Schicht;
    std::unique_ptr<tFormular> Fenster;

    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        Schicht = std::make_unique<tQtFensterschicht>();
        Fenster.reset(Erzeugen<tFormular>(nullptr));
        Fenster->GrenzenSetzen(40, 40, 420, 200);
        Fenster->BeschriftungSetzen("Auswahl");
        Fenster->HandleSicherstellen();
    }
    void TearDown() override {
        Fenster.reset();
        QApplication::processEvents();
        Schicht.reset();
    }
    bool Zeigen() {
        Fenster->Show();
        QtWidgetVon(*Fenster)->activateWindow();
        return QTest::qWaitForWindowActive(QtWidgetVon(*Fenster)->windowHandle());
    }

    // Opens the list with a click on the box's arrow and clicks entry `index`.
    static void MitDerMausWaehlen(QComboBox* box, int index) { test::MitDerMausWaehlen(box, index); }
};

TEST_F(QtAuswahl, KlickAufDieGewaehlteOptionLaesstSieGewaehlt) {
    tGroupBox* gruppe = GroupBoxErzeugen(Fenster.get(), 10, 10, 200, 120, "Mwst");
    tRadioButton* voll = RadioButtonErzeugen(gruppe, 8, 70, 150, 20, "voll", "");
    tRadioButton* halb = RadioButtonErzeugen(gruppe, 8, 40, 150, 20, "halb", "");
    int klicks = 0;
    voll->OnClick = [&](tSteuerelement&) { ++klicks; };
    voll->MarkiertSetzen(true);
    ASSERT_TRUE(Zeigen());
    auto* q = qobject_cast<QRadioButton*>(QtWidgetVon(*voll));
    ASSERT_NE(q, nullptr);
    ASSERT_TRUE(q->isChecked());
    QTest::mouseClick(q, Qt::LeftButton, {}, QPoint(q->height() / 2, q->height() / 2));
    EXPECT_TRUE(q->isChecked());
    EXPECT_TRUE(voll->Markiert());
    EXPECT_EQ(klicks, 1);
    // The space bar on the chosen option, too.
    q->setFocus();
    QTest::keyClick(q, Qt::Key_Space);
    EXPECT_TRUE(q->isChecked());
    EXPECT_FALSE(halb->Markiert());
    // Another option takes the choice.
    auto* h = qobject_cast<QRadioButton*>(QtWidgetVon(*halb));
    QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(h->height() / 2, h->height() / 2));
    EXPECT_TRUE(halb->Markiert());
    EXPECT_FALSE(voll->Markiert());
    EXPECT_FALSE(q->isChecked());
}

TEST_F(QtAuswahl, GewaehlterEintragIstWahlUndKeinTippen) {
    tComboBox* c = ComboBoxErzeugen(Fenster.get(), 10, 100, 160, 24, tComboBoxStil::csDropDown);
    c->Eintraege = {"8300  Erl\xC3\xB6se 7 % USt", "E 8400  Erl\xC3\xB6se 19 % USt"};
    c->Geaendert();
    std::vector<std::string> ereignisse;
    c->OnTextChange = [&](tComboBox& k) { ereignisse.push_back("getippt " + k.Beschriftung()); };
    c->OnChange = [&](tListenelement& k) { ereignisse.push_back("gew\xC3\xA4hlt " + std::to_string(k.ItemIndex)); };
    ASSERT_TRUE(Zeigen());
    auto* box = qobject_cast<QComboBox*>(QtWidgetVon(*c));
    ASSERT_NE(box, nullptr);

    MitDerMausWaehlen(box, 1);
    EXPECT_EQ(ereignisse, std::vector<std::string>{"gew\xC3\xA4hlt 1"});
    EXPECT_EQ(c->Beschriftung(), "E 8400  Erl\xC3\xB6se 19 % USt");

    // Typed: the characters as typed, no entry completed from them.
    ereignisse.clear();
    QLineEdit* feld = box->lineEdit();
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, "83");
    EXPECT_EQ(feld->text(), "83");
    EXPECT_EQ(ereignisse, (std::vector<std::string>{"getippt 8", "getippt 83"}));
    EXPECT_EQ(c->Beschriftung(), "83");

    // The entry chosen already, chosen again after typing: reported again.
    ereignisse.clear();
    MitDerMausWaehlen(box, 1);
    EXPECT_EQ(ereignisse, std::vector<std::string>{"gew\xC3\xA4hlt 1"});
    EXPECT_EQ(c->Beschriftung(), "E 8400  Erl\xC3\xB6se 19 % USt");
}

TEST_F(QtAuswahl, ListeSoBreitWieIhrLaengsterEintrag) {
    tComboBox* c = ComboBoxErzeugen(Fenster.get(), 10, 100, 120, 24, tComboBoxStil::csDropDown);
    c->Eintraege = {"K 1000  Kasse", "W 3400  Wareneingang 19 % Vorsteuer mit einem langen Namen"};
    c->Geaendert();
    ASSERT_TRUE(Zeigen());
    auto* box = qobject_cast<QComboBox*>(QtWidgetVon(*c));
    ASSERT_NE(box, nullptr);
    box->showPopup();
    QAbstractItemView* liste = box->view();
    ASSERT_TRUE(Warten([liste] { return liste->isVisible(); }));
    const int noetig = liste->fontMetrics().horizontalAdvance(box->itemText(1));
    EXPECT_GT(noetig, box->width());
    EXPECT_GE(liste->viewport()->width(), noetig);
    box->hidePopup();
}

}  // namespace
}  // namespace km
