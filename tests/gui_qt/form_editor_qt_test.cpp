// The design surface on the Qt backend: the design filter hands the mouse of the
// element widgets to the surface, so a drag moves an element by the grid and a click
// on a check box leaves its mark; the markers are pixels of the overlay.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <memory>

#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "gui/dlgeditor/form_editor.h"

namespace km {
namespace {

class FormeditorQt : public ::testing::Test {
  protected:
    void SetUp() override {
        FensterschichtInitialisieren();
        EntwurfsoptionenInitialisieren();
        schicht = std::make_unique<tQtFensterschicht>();
        f.reset(Erzeugen<TFormEditor>(nullptr));
        f->GrenzenSetzen(50, 50, 400, 300);
        f->Show();
        QApplication::processEvents();
    }
    void TearDown() override {
        f->DarfSchliessen = true;
        f.reset();
        QApplication::processEvents();
        schicht.reset();
        EntwurfsoptionenInitialisieren();
    }
    std::size_t Neu(kmpTyp typ, std::int32_t links, std::int32_t unten) {
        const std::size_t i = f->NeuesElementAnlegen(typ, links, unten, 80, 20);
        f->EditiermodusSetzen(true);
        QApplication::processEvents();
        return i;
    }
    static void Maus(QWidget* w, QEvent::Type art, QPoint p, Qt::MouseButtons gehalten) {
        const Qt::MouseButton knopf = art == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(art, QPointF(p), QPointF(w->mapToGlobal(p)), knopf, gehalten, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    std::unique_ptr<tQtFensterschicht> schicht;
    std::unique_ptr<TFormEditor> f;
};

TEST_F(FormeditorQt, MausZiehtElementAmGitter) {
    const auto i = Neu(kmpTyp::kmpEingabefeld, 13, 37);
    QWidget* w = QtWidgetVon(*f->ElementControl(i));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
    Maus(w, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    for (int s = 1; s <= 6; ++s) Maus(w, QEvent::MouseMove, {5 + 5 * s, 5 - 2 * s}, Qt::LeftButton);
    Maus(w, QEvent::MouseButtonRelease, {36, -7}, Qt::NoButton);
    QApplication::processEvents();
    // Left 13 + 31 = 44 -> 40; bottom 37 + 12 = 49 -> 50.
    EXPECT_EQ(f->Dokument.Elemente[i].Eig.Links, 40);
    EXPECT_EQ(f->Dokument.Elemente[i].Eig.Unten, 50);
    EXPECT_EQ(w->x(), 40);
    EXPECT_EQ(w->y(), f->ClientHoehe() - 50 - 20);
    EXPECT_TRUE(f->Steuerung.Veraendert);
}

TEST_F(FormeditorQt, UmschaltZiehenUeberEinAnderesElement) {
    const auto a = Neu(kmpTyp::kmpEingabefeld, 20, 200);
    const auto b = Neu(kmpTyp::kmpEingabefeld, 20, 100);
    QWidget* wa = QtWidgetVon(*f->ElementControl(a));
    QWidget* wb = QtWidgetVon(*f->ElementControl(b));
    const auto senden = [&](QEvent::Type art, QPoint globalerPunkt, Qt::MouseButtons gehalten) {
        const Qt::MouseButton knopf = art == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(art, QPointF(wa->mapFromGlobal(globalerPunkt)), QPointF(globalerPunkt), knopf, gehalten,
                      Qt::ShiftModifier);
        QApplication::sendEvent(wa, &e);
    };
    // The press on A holds the mouse; the move goes to A's widget but is over B.
    senden(QEvent::MouseButtonPress, wa->mapToGlobal(QPoint(5, 5)), Qt::LeftButton);
    senden(QEvent::MouseMove, wb->mapToGlobal(QPoint(5, 5)), Qt::LeftButton);
    senden(QEvent::MouseButtonRelease, wb->mapToGlobal(QPoint(5, 5)), Qt::NoButton);
    EXPECT_EQ(f->Auswahlanzahl(), 2u);
    EXPECT_EQ(f->MarkiertesElement(1), b);
    EXPECT_EQ(f->Dokument.Elemente[a].Eig.Unten, 200);
}

TEST_F(FormeditorQt, EntwurfsklickSchaltetDenHakenNicht) {
    const auto i = Neu(kmpTyp::kmpHaken, 20, 20);
    auto* box = qobject_cast<QCheckBox*>(QtWidgetVon(*f->ElementControl(i)));
    ASSERT_NE(box, nullptr);
    const bool vorher = box->isChecked();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6));
    QApplication::processEvents();
    EXPECT_EQ(box->isChecked(), vorher);
    EXPECT_EQ(f->Auswahlanzahl(), 1u);
    // Out of design mode the same click ticks it: the filter is what held it back.
    f->EditiermodusSetzen(false);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_NE(box->isChecked(), vorher);
}

TEST_F(FormeditorQt, MarkenSindPixelDerUeberlagerung) {
    const auto i = Neu(kmpTyp::kmpEingabefeld, 100, 100);
    QWidget* w = QtWidgetVon(*f->ElementControl(i));
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
    QApplication::processEvents();
    QWidget* innen = QtInnenflaecheVon(*f);
    ASSERT_NE(innen, nullptr);
    const QImage bild = innen->grab().toImage().scaled(innen->size());
    const tFarbe stift = Kontrastfarbe(f->Farbe());
    const QColor erwartet(RotAnteil(stift), GruenAnteil(stift), BlauAnteil(stift));
    const int top = f->ClientHoehe() - 100 - 20;
    // Centres of the lower-left and upper-right markers, and a point between markers.
    EXPECT_EQ(bild.pixelColor(97, top + 23), erwartet);
    EXPECT_EQ(bild.pixelColor(182, top - 2), erwartet);
    EXPECT_NE(bild.pixelColor(93, top + 23), erwartet);
    // Deselected by Escape: the marker is gone.
    f->Steuerung.TasteAuswerten(27);
    QApplication::processEvents();
    const QImage danach = innen->grab().toImage().scaled(innen->size());
    EXPECT_NE(danach.pixelColor(97, top + 23), erwartet);
}

// The user makes the surface's window 40 pixels higher: the element stays where it
// is on screen, its bottom distance grows by 40, and its markers stay around it.
TEST_F(FormeditorQt, NachGroessenaenderungBleibenMarkenAmElement) {
    const auto i = Neu(kmpTyp::kmpEingabefeld, 100, 100);
    QWidget* w = QtWidgetVon(*f->ElementControl(i));
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
    QApplication::processEvents();
    const QPoint vorher = w->mapToGlobal(QPoint(0, 0));
    QWidget* fenster = QtInnenflaecheVon(*f)->window();
    fenster->resize(fenster->width() + 30, fenster->height() + 40);
    QApplication::processEvents();
    EXPECT_EQ(w->mapToGlobal(QPoint(0, 0)), vorher);
    EXPECT_EQ(f->Dokument.Elemente[i].Eig.Unten, 140);
    EXPECT_EQ(f->ElementControl(i)->Oben(), f->ClientHoehe() - 140 - 20);

    QWidget* innen = QtInnenflaecheVon(*f);
    const QImage bild = innen->grab().toImage().scaled(innen->size());
    const tFarbe stift = Kontrastfarbe(f->Farbe());
    const QColor erwartet(RotAnteil(stift), GruenAnteil(stift), BlauAnteil(stift));
    const int top = w->geometry().top();
    EXPECT_EQ(bild.pixelColor(97, top + 23), erwartet);
    EXPECT_EQ(bild.pixelColor(182, top - 2), erwartet);
    EXPECT_NE(bild.pixelColor(97, top + 63), erwartet);
}

}  // namespace
}  // namespace km
