// The program's switch for hints on the Qt backend: with it off no control shows its
// tooltip, with it on the same control does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>
#include <QWidget>

#include "base/initialisation.h"
#include "forms/control_helpers.h"
#include "forms/controls.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"

namespace km {
namespace {

TEST(QtHinweise, SchalterDesProgrammsGiltFuerJedesElement) {
    BasiseinheitenInitialisieren();
    FensterschichtInitialisieren();
    auto schicht = std::make_unique<tQtFensterschicht>();
    {
        std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
        f->GrenzenSetzen(40, 40, 300, 120);
        f->BeschriftungSetzen("Hinweise");
        f->HandleSicherstellen();
        ButtonErzeugen(f.get(), 10, 10, 120, 30, "Knopf", "erkl\xE4rt den Knopf");
        f->Show();
        QApplication::processEvents();
        QPushButton* knopf = nullptr;
        // The native button is reached through its window, which is recognised by the caption set
        // above; knopf stays null if no visible window carries it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Hinweise") knopf = w->findChild<QPushButton*>();
        ASSERT_NE(knopf, nullptr);
        ASSERT_FALSE(knopf->toolTip().isEmpty());

        const auto zeigen = [knopf] {
            QToolTip::hideText();
            QApplication::processEvents();
            QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), knopf->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(knopf, &e);
            QApplication::processEvents();
            return QToolTip::isVisible();
        };
        // Off comes first: no tooltip from the other case can then still be visible and spoil the
        // answer.
        Anwendung.HinweiseAn = false;
        EXPECT_FALSE(zeigen());
        Anwendung.HinweiseAn = true;
        EXPECT_TRUE(zeigen());
        QToolTip::hideText();
    }
    // Anwendung outlives this test, so the switch is left on for whatever runs next in the
    // process.
    Anwendung.HinweiseAn = true;
    QApplication::processEvents();
}

}  // namespace
}  // namespace km
