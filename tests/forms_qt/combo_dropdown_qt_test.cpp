// Opening a combo box's list on the Qt backend reaches the layer before the list shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include "base/initialisation.h"
#include "forms/control_helpers.h"
#include "forms/controls.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"

namespace km {
namespace {

TEST(QtKombifeld, AufklappenMeldetSichVorDerListe) {
    BasiseinheitenInitialisieren();
    FensterschichtInitialisieren();
    auto schicht = std::make_unique<tQtFensterschicht>();
    {
        // The form lives in an inner block, so it is destroyed before the layer, also when the
        // ASSERT below returns early.
        std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
        f->GrenzenSetzen(40, 40, 400, 120);
        f->BeschriftungSetzen("Kombifeld");
        f->HandleSicherstellen();
        tComboBox* c = ComboBoxErzeugen(f.get(), 10, 10, 100, 24, tComboBoxStil::csDropDownList);
        c->Eintraege = {"eins", "zwei"};
        // Stays 0 if the handler is never called, so the comparison with 250 below also proves
        // that the call came.
        std::int32_t breiteBeimAufklappen = 0;
        c->OnDropDown = [&](tComboBox& k) {
            k.BreiteSetzen(250);
            breiteBeimAufklappen = k.Breite();
        };
        f->Show();
        QApplication::processEvents();
        QComboBox* box = nullptr;
        // The caption set above is the search key: the Qt box is taken from the visible window
        // with that title.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Kombifeld") box = w->findChild<QComboBox*>();
        ASSERT_NE(box, nullptr);
        box->showPopup();
        QApplication::processEvents();
        EXPECT_EQ(breiteBeimAufklappen, 250);
        // The handler's change from 100 to 250 must reach the Qt widget too, not just the layer's
        // own value.
        EXPECT_GE(box->width(), 250);
        box->hidePopup();
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace km
