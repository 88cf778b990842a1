// The sample form "Kassenbericht" as a script shows it, through the dialog registry on
// the Qt backend: its texts fit and the layout check passes.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "dialogs/registry/dialog_registry.h"
#include "dialogs/settings_record.h"
#include "dialogs/window/kmform.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "support/layout_check.h"
#include "support/sample_firm.h"

namespace km::test {
namespace {

class RegisterformularQt : public Beispielfirma {
  protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        schicht = std::make_unique<tQtFensterschicht>();
        JahrLaden();
        DialogregisterInitialisieren();
        Dialogregister.HauptfensterPosten = [](std::int32_t, std::int32_t) {};
    }
    void TearDown() override {
        AlleDialogeFreigeben();
        Dialogregister = tDialogregister{};
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
        EinstellungenInitialisieren();
        Beispielfirma::TearDown();
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

TEST_F(RegisterformularQt, KassenberichtBestehtDieLayoutpruefung) {
    // The form lies in the firm's folder, one above the year directory of this fixture.
    const std::int32_t platz = AktiviereFormular_I("../Formulare/Kassenbericht.DLG");
    ASSERT_EQ(platz, 1);
    FormularAnzeigen(platz, false);
    QApplication::processEvents();
    KMForm& f = *DialogImPlatz(1, platz);
    ASSERT_TRUE(f.Sichtbar());
    EXPECT_EQ(f.Beschriftung(), "Kassenbericht");
    ASSERT_EQ(f.Elementcontrols.size(), 7u);
    EXPECT_EQ(f.ElementControl(5)->Beschriftung(), "Kassenbeleg schreiben");
    tLayoutpruefung p;
    p.Groessen = {{f.ClientBreite(), f.ClientHoehe()}};
    EXPECT_EQ(LayoutPruefen(f, p), std::vector<std::string>{});
}

}  // namespace
}  // namespace km::test
