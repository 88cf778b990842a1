// Every window of kamor opens wholly on the screen, at scale 1 and 2, on a small and a
// large screen (these tests are registered once more per screen and scale, see
// tests/CMakeLists.txt), over the window that asked for it; a placement stored for
// another screen or scale is moved onto this one and kept in its file while the user
// does not move the window. Each window's captions fit their controls there too.
// Here: the firm's booking dialogs and forms, and the dialog editor's surface.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text/code_pages.h"
#include "dialogs/registry/dialog_registry.h"
#include "dialogs/settings_record.h"
#include "dialogs/window/kmform.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "gui/dlgeditor/design_surface.h"
#include "gui/dlgeditor/dialog_editor.h"
#include "gui/dlgeditor/form_editor.h"
#include "gui_qt/placement_check.h"
#include "support/files.h"
#include "support/sample_firm.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using test::AufDemSchirmPruefen;
using test::BeschriftungenPruefen;
using test::Arbeitsbereich;
using test::Lesen;

// A booking dialog designed at scale 1 on a large screen: at scale 2 on 2560 x 1440 its
// window line put the surface at 1871,-204, past the right edge and above the top.
constexpr const char* BueroDialog =
    ".WIN\r\n"
    "// KALMOREN Buchungsdialog\r\n"
    "DIALOG;DIALOG;935;532;400;300;Buero\r\n"
    "Text;FIXTEXT;20;240;120;20;Buerobedarf;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\r\n"
    "Betrag;BETRAG;150;240;100;24;0,00;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n"
    "Ok;BUTTONUEB;20;20;100;28;Uebertragen;;clDefault;clDefault;;-1;;sichtbar;\r\n";

class PlatzierungQt : public test::Beispielfirma {
  protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        EntwurfsoptionenInitialisieren();
        Dialogeditordienste = {};
        schicht = std::make_unique<tQtFensterschicht>();
        JahrLaden();
        DialogregisterInitialisieren();
        Dialogregister.HauptfensterPosten = [](std::int32_t, std::int32_t) {};
        InDieFirmaWechseln();
    }
    void TearDown() override {
        for (tDialogeditor* e : Dialogeditoren()) delete e;
        AlleDialogeFreigeben();
        Dialogregister = tDialogregister{};
        QApplication::processEvents();
        schicht.reset();
        EntwurfsoptionenInitialisieren();
        SpracheSetzen(tLanguage::tLngDefault);
        EinstellungenInitialisieren();
        Beispielfirma::TearDown();
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

// The firm's booking dialogs and forms at run time, and a dialog stored for a larger
// screen, as the registry shows them.
TEST_F(PlatzierungQt, BuchungsdialogeUndFormulareOeffnenAufDemSchirm) {
    test::DateiErsetzen(fs::current_path() / "Buchungsdialoge" / "Buero.DLG", BueroDialog);
    for (const char* name : {"Buero.DLG", "Barverkauf.DLG"}) {
        const std::int32_t platz = AktiviereBuchungsdialog_I(name);
        ASSERT_GT(platz, 0) << name;
        KMForm* f = DialogImPlatz(0, platz);
        ASSERT_NE(f, nullptr) << name;
        f->Show();
        QApplication::processEvents();
        AufDemSchirmPruefen(*f, name);
        BeschriftungenPruefen(*f, name);
        // Every input field within reach: none above the screen's top edge.
        for (tSteuerelement* e : f->Elementcontrols) {
            if (!e->Sichtbar()) continue;
            const QWidget* w = QtWidgetVon(*e);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(Arbeitsbereich().contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())) ||
                        f->Breite() > Arbeitsbereich().width() || f->Hoehe() > Arbeitsbereich().height())
                << name << " " << test::Steuerelementname(*e);
        }
        f->Hide();
    }
    for (const char* name : {"Kassenbericht.DLG", "Quittung.DLG", "Zahlungserinnerung.DLG"}) {
        const std::int32_t platz = AktiviereFormular_I(name);
        ASSERT_GT(platz, 0) << name;
        FormularAnzeigen(platz, false);
        QApplication::processEvents();
        KMForm* f = DialogImPlatz(1, platz);
        ASSERT_NE(f, nullptr) << name;
        AufDemSchirmPruefen(*f, name);
        BeschriftungenPruefen(*f, name);
        f->Hide();
    }
}

// The dialog editor reads a dialog stored for a larger screen: its surface opens on
// the screen, and saving the unchanged dialog writes the file's own bytes back.
TEST_F(PlatzierungQt, EntwurfsflaecheAufDemSchirmUndDieDateiBehaeltIhreWerte) {
    const fs::path datei = fs::current_path() / "Buchungsdialoge" / "Buero.DLG";
    test::DateiErsetzen(datei, BueroDialog);
    const std::string vorher = Lesen(datei);
    auto* e = Erzeugen<tDialogeditor>(nullptr);
    e->Formular = false;
    e->Show();
    QApplication::processEvents();
    ASSERT_NE(e->Flaeche, nullptr);
    AufDemSchirmPruefen(*e, "Dialogeditor");
    BeschriftungenPruefen(*e, "Dialogeditor");
    e->DateinameSetzen(TextAusUtf8(datei.string()));
    e->DateinameLaden();
    QApplication::processEvents();
    AufDemSchirmPruefen(*e->Flaeche, "Entwurfsfläche von Buero.DLG");
    e->Speichern();
    EXPECT_EQ(Lesen(datei), vorher);
    // Moved by the user, the dialog keeps the new place.
    e->Flaeche->GrenzenSetzen(e->Flaeche->Links() - 1, e->Flaeche->Oben(), e->Flaeche->Breite(), e->Flaeche->Hoehe());
    e->Flaeche->FensterlageUebernehmen();
    EXPECT_EQ(e->Flaeche->Dokument.Links, e->Flaeche->Links());
    delete e;
    QApplication::processEvents();
}

}  // namespace
}  // namespace km
