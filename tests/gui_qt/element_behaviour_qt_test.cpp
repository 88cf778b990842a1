// The sample booking dialog's elements at work on the Qt backend: the colours of bad
// input and of the mandatory mark reach the widget and go again, an account typed
// into the combo box offers its suggestions, and a window in edit mode ignores clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <fstream>
#include <memory>

#include "dialogs/settings_record.h"
#include "dialogs/window/element_behaviour.h"
#include "dialogs/window/kmform.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "support/sample_firm.h"

namespace km::test {
namespace {

class ElementverhaltenQt : public Beispielfirma {
  protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        schicht = std::make_unique<tQtFensterschicht>();
        JahrLaden();
        f.reset(Erzeugen<KMForm>(nullptr));
        InDieFirmaWechseln();
        ASSERT_TRUE(f->DialogLaden("Barverkauf.DLG", true));
        f->Show();
        QApplication::processEvents();
    }
    void TearDown() override {
        f.reset();
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
        EinstellungenInitialisieren();
        Beispielfirma::TearDown();
    }
    tSteuerelement* Control(const char* name) {
        for (std::size_t i = 0; i < f->Dokument.Elemente.size(); ++i)
            if (f->Dokument.Elemente[i].Eig.Name == name) return f->ElementControl(i);
        ADD_FAILURE() << name;
        return nullptr;
    }
    std::unique_ptr<tQtFensterschicht> schicht;
    std::unique_ptr<KMForm> f;
};

TEST_F(ElementverhaltenQt, PflichtfeldZeigtSeineFarbenImWidget) {
    auto* edit = qobject_cast<QLineEdit*>(QtWidgetVon(*Control("Brutto")));
    ASSERT_NE(edit, nullptr);
    const QColor normal = edit->palette().color(QPalette::Base);
    // The user types something that is no amount: light red.
    edit->setText("abc");
    emit edit->textEdited("abc");
    QApplication::processEvents();
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0xFF, 0xD7, 0xCC));
    // The mandatory check marks it.
    EXPECT_FALSE(PflichtfelderPruefen(*f));
    QApplication::processEvents();
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0xA0, 0xA0, 0xFF));
    // A valid amount and the marks gone: the field's own colour again.
    PflichtmarkenEntfernen(*f);
    edit->setText("119,00");
    emit edit->textEdited("119,00");
    QApplication::processEvents();
    EXPECT_EQ(edit->palette().color(QPalette::Base), normal);
}

TEST_F(ElementverhaltenQt, KontonummerGetipptZeigtVorschlaege) {
    auto* box = qobject_cast<QComboBox*>(QtWidgetVon(*Control("Erloes")));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEditable());
    box->lineEdit()->setFocus();
    QTest::keyClick(box->lineEdit(), Qt::Key_8);
    QApplication::processEvents();
    ASSERT_NE(f->Vorschlagsliste, nullptr);
    auto* liste = qobject_cast<QListWidget*>(QtWidgetVon(*f->Vorschlagsliste));
    ASSERT_NE(liste, nullptr);
    EXPECT_TRUE(liste->isVisible());
    EXPECT_EQ(liste->count(), 2);
    // A click into the list chooses the entry and hides the list.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(1)).center());
    QApplication::processEvents();
    EXPECT_FALSE(liste->isVisible());
    EXPECT_EQ(box->currentIndex(), 1);
}

// Gross and net refer to each other; typed with real keys into the gross field, the net
// field shows the net amount: the field with the focus breaks the circle.
TEST_F(ElementverhaltenQt, FokusfeldBrichtDenKreisDerFormeln) {
    std::ofstream("Buchungsdialoge/Kreis.DLG", std::ios::binary)
        << "DIALOG;DIALOG;200;300;300;140;Kreis\n"
           "Brutto;BETRAG;10;80;100;24;<Netto>*1,19;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\n"
           "Netto;BETRAG;120;80;100;24;<Brutto>/1,19;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\n";
    f.reset(Erzeugen<KMForm>(nullptr));
    ASSERT_TRUE(f->DialogLaden("Kreis.DLG", true));
    f->Show();
    QWidget* fenster = QtWidgetVon(*f);
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
    auto* brutto = qobject_cast<QLineEdit*>(QtWidgetVon(*Control("Brutto")));
    auto* netto = qobject_cast<QLineEdit*>(QtWidgetVon(*Control("Netto")));
    ASSERT_NE(brutto, nullptr);
    ASSERT_NE(netto, nullptr);
    QTest::mouseClick(brutto, Qt::LeftButton);
    QTest::keyClick(brutto, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(brutto, "119,00");
    QApplication::processEvents();
    EXPECT_EQ(netto->text(), "100,00");
    EXPECT_EQ(brutto->text(), "119,00");
}

TEST_F(ElementverhaltenQt, ImEditiermodusBleibtEinKlickWirkungslos) {
    // (A window of the registry, switched for the check: on the designer's surface the
    // test mode answers a transfer with a box.)
    EditiermodusSetzen(*f, true);
    QApplication::processEvents();
    auto* weg = qobject_cast<QPushButton*>(QtWidgetVon(*Control("Weg")));
    ASSERT_NE(weg, nullptr);
    weg->click();
    QApplication::processEvents();
    EXPECT_TRUE(f->Sichtbar());
    EXPECT_EQ(f->LetzterKnopf, kmpTyp::kmp_no);
    EditiermodusSetzen(*f, false);
    weg->click();
    QApplication::processEvents();
    EXPECT_FALSE(f->Sichtbar());
    EXPECT_EQ(f->LetzterKnopf, kmpTyp::kmpButtonVerw);
}

TEST_F(ElementverhaltenQt, OptionsgruppeInSpalten) {
    // The VAT choice of the sample asks for three columns: its items stand side by side.
    QWidget* gruppe = QtWidgetVon(*Control("Mwst"));
    ASSERT_NE(gruppe, nullptr);
    const QList<QRadioButton*> knoepfe = gruppe->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(knoepfe.size(), 3);
    EXPECT_EQ(knoepfe[0]->y(), knoepfe[1]->y());
    EXPECT_EQ(knoepfe[1]->y(), knoepfe[2]->y());
    EXPECT_LT(knoepfe[0]->x(), knoepfe[1]->x());
    EXPECT_LT(knoepfe[1]->x(), knoepfe[2]->x());
    EXPECT_TRUE(knoepfe[2]->isChecked());
}

}  // namespace
}  // namespace km::test
