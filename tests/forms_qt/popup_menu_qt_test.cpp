// A control's popup menu on the Qt backend: the chosen item is clicked once the menu has
// closed, also when that click frees the window the menu was shown over.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include "base/initialisation.h"
#include "forms/control_helpers.h"
#include "forms/controls.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"

namespace km {
namespace {

// Chooses the item with the caption in the open popup (submenus included) as a user
// would, once the popup's loop runs.
void SpaeterWaehlen(const QString& text) {
    QTimer::singleShot(0, [text] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        for (QAction* a : popup->findChildren<QAction*>())
            if (a->text() == text) {
                a->trigger();
                break;
            }
        popup->close();
    });
}

TEST(QtPopupmenue, GewaehlterPunktWirdNachDemSchliessenGeklickt) {
    BasiseinheitenInitialisieren();
    FensterschichtInitialisieren();
    auto schicht = std::make_unique<tQtFensterschicht>();
    auto* f = Erzeugen<tFormular>(nullptr);
    f->GrenzenSetzen(40, 40, 300, 200);
    f->BeschriftungSetzen("Popup");
    f->Show();
    QApplication::processEvents();
    auto* menue = Erzeugen<tMenuepunkt>(f);
    auto* eins = Erzeugen<tMenuepunkt>(f);
    eins->Beschriftung = "&Eins";
    auto* unter = Erzeugen<tMenuepunkt>(f);
    unter->Beschriftung = "&Weiteres";
    auto* schliessen = Erzeugen<tMenuepunkt>(f);
    schliessen->Beschriftung = "&Schlie\xC3\x9F" "en";
    menue->Hinzufuegen(eins);
    menue->Hinzufuegen(unter);
    unter->Hinzufuegen(schliessen);
    std::int32_t einsGeklickt = 0;
    eins->OnClick = [&](tMenuepunkt&) { ++einsGeklickt; };
    bool geschlossen = false;
    schliessen->OnClick = [&](tMenuepunkt&) {
        geschlossen = true;
        delete f;  // the command frees the window the popup belongs to
    };

    SpaeterWaehlen("&Eins");
    f->PopupmenueZeigen(*menue, {20, 20});
    EXPECT_EQ(einsGeklickt, 1);

    // Nothing chosen: nothing clicked.
    QTimer::singleShot(0, [] {
        if (QWidget* p = QApplication::activePopupWidget()) p->close();
    });
    f->PopupmenueZeigen(*menue, {20, 20});
    EXPECT_EQ(einsGeklickt, 1);

    SpaeterWaehlen(QString::fromUtf8("&Schlie\xC3\x9F" "en"));
    f->PopupmenueZeigen(*menue, {20, 20});
    EXPECT_TRUE(geschlossen);
    QApplication::processEvents();
}

}  // namespace
}  // namespace km
