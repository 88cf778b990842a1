// The sample booking dialog on the Qt backend: its elements at their bottom-measured
// places, the account choice filled from the sample chart, and the layout check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include <memory>

#include "base/initialisation.h"
#include "dialogs/settings_record.h"
#include "dialogs/window/kmform.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "support/layout_check.h"
#include "support/sample_firm.h"

namespace km::test {
namespace {

class DialogfensterQt : public Beispielfirma {
  protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        schicht = std::make_unique<tQtFensterschicht>();
        JahrLaden();
    }
    void TearDown() override {
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
        EinstellungenInitialisieren();
        Beispielfirma::TearDown();
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

TEST_F(DialogfensterQt, BarverkaufOeffnetMitSeinenElementen) {
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    ASSERT_TRUE(f->DialogLaden("Barverkauf.DLG", true));
    f->Show();
    QApplication::processEvents();
    tSteuerelement* brutto = f->ElementControl(3);
    EXPECT_EQ(brutto->Links(), 210);
    EXPECT_EQ(brutto->Oben(), f->ClientHoehe() - 260 - 24);
    // The account choice holds the two revenue accounts of the sample chart.
    bool gefunden = false;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->isVisible() && c->count() == 2) gefunden = true;
    EXPECT_TRUE(gefunden);
    tLayoutpruefung p;
    p.Groessen = {{f->ClientBreite(), f->ClientHoehe()}};
    EXPECT_EQ(LayoutPruefen(*f, p), std::vector<std::string>{});
}

TEST_F(DialogfensterQt, FormularMitHintergrundbildScrollt) {
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    f->Dokument.Art = 1;
    ASSERT_TRUE(f->DialogLaden("Quittung.DLG", true));
    f->Show();
    QApplication::processEvents();
    EXPECT_EQ(f->Scrollbars, 3);
    EXPECT_TRUE(f->RightScrollbar->Sichtbar());
    tSteuerelement* betrag = f->ElementControl(0);
    const std::int32_t vorher = betrag->Oben();
    f->RightScrollbar->BeiScroll(scPosition, 51);
    QApplication::processEvents();
    EXPECT_EQ(betrag->Oben(), vorher - 50);
}

}  // namespace
}  // namespace km::test
