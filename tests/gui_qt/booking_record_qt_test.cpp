// The booking-record dialog's window on the Qt backend: it passes the layout check in
// the debit-credit mode and in expert mode, whose controls take the place of others.
#include <gtest/gtest.h>

#include <QApplication>

#include "base/initialisation.h"
#include "bookeditor/record/booking_record.h"
#include "bookeditor/record/booking_record_form.h"
#include "dialogs/settings_record.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "support/layout_check.h"

namespace km {
namespace {

TEST(BuchungssatzQt, LayoutInBothModes) {
    BasiseinheitenInitialisieren();
    FensterschichtInitialisieren();
    SpracheSetzen(tLanguage::tLngGerman);
    EinstellungenInitialisieren();
    auto schicht = std::make_unique<tQtFensterschicht>();
    TForm3 dialog;
    dialog.Buchungsjahr = 2024;
    dialog.Laden("R-1", "05.03.24", "Einkauf", 0, 0, "", "119,00", {1, 6, 16, 60, 75});
    auto* f = Erzeugen<tBuchungssatzFormular>(nullptr, dialog);
    f->Anzeigen();
    f->Show();
    QApplication::processEvents();
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
    dialog.ProfiAktivieren(true);
    f->Anzeigen();
    QApplication::processEvents();
    EXPECT_TRUE(f->Edit6->Sichtbar());
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
    f->Freigeben();
    QApplication::processEvents();
    schicht.reset();
    SpracheSetzen(tLanguage::tLngDefault);
}

}  // namespace
}  // namespace km
