// Fitted forms on the Qt backend (offscreen, font pinned to DejaVu Sans): the layout
// check of tests/support over the find and replace dialogs, the message boxes and the
// page view, the native widgets where the layer put them, the window's minimum size,
// and a dialog that opens over the window that called it. ctest runs these tests at
// scale factor 1 and again at 2 (QT_SCALE_FACTOR, prefix "skala2.").
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QFont>
#include <QGroupBox>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "base/initialisation.h"
#include "editor/search/find_dialogs.h"
#include "editor/printing/print_editor.h"
#include "fake_window.h"
#include "forms/dialogs.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/layout_fit.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "support/layout_check.h"
#include "wrap/wrap_fixture.h"

namespace km {
namespace {

using test::LayoutPruefen;
using Befunde = std::vector<std::string>;

class QtLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        alteSchrift_ = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        schicht = std::make_unique<tQtFensterschicht>();
        RecordProperty("Skalierung", std::to_string(QGuiApplication::primaryScreen()->devicePixelRatio()));
    }
    void TearDown() override {
        QApplication::processEvents();
        schicht.reset();
        QApplication::setFont(alteSchrift_);
        SpracheSetzen(tLanguage::tLngGerman);
    }

    // Every control's native widget stands where the layer put it (a form: its client
    // surface has the layer's size).
    static void NativWieImModell(const tSteuerelement& e) {
        for (const tSteuerelement* k : e.Kinder()) {
            if (!k->Sichtbar()) continue;
            QWidget* w = QtWidgetVon(*k);
            ASSERT_NE(w, nullptr) << test::Steuerelementname(*k);
            EXPECT_EQ(w->geometry(), QRect(k->Links(), k->Oben(), k->Breite(), k->Hoehe()))
                << test::Steuerelementname(*k);
            NativWieImModell(*k);
        }
    }

    std::unique_ptr<tQtFensterschicht> schicht;

  private:
    QFont alteSchrift_;
};

TEST_F(QtLayout, SuchenUndErsetzenInBeidenSprachen) {
    for (tLanguage sprache : {tLanguage::tLngGerman, tLanguage::tLngDefault}) {
        SpracheSetzen(sprache);
        std::unique_ptr<TFindDialog> suchen(Erzeugen<TFindDialog>(nullptr));
        suchen->Show();
        QApplication::processEvents();
        EXPECT_EQ(LayoutPruefen(*suchen, test::FesteSprachtexte()), Befunde{});
        NativWieImModell(*suchen);
        std::unique_ptr<TReplaceDialog> ersetzen(Erzeugen<TReplaceDialog>(nullptr));
        ersetzen->Show();
        QApplication::processEvents();
        EXPECT_EQ(LayoutPruefen(*ersetzen, test::FesteSprachtexte()), Befunde{});
        NativWieImModell(*ersetzen);
    }
}

TEST_F(QtLayout, GrossKleinschreibungUnterDemTitelDesRahmens) {
    // Measured on the widgets themselves: the check box lies inside the part of the
    // group box that the style leaves below its title, and is as wide as Qt wants it.
    std::unique_ptr<TFindDialog> d(Erzeugen<TFindDialog>(nullptr));
    d->Show();
    QApplication::processEvents();
    auto* gruppe = qobject_cast<QGroupBox*>(QtWidgetVon(*d->OptionenBox));
    QWidget* box = QtWidgetVon(*d->CaseSensitiveBox);
    ASSERT_NE(gruppe, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(gruppe->contentsRect().contains(box->geometry())) << "Inhalt " << gruppe->contentsRect().top()
                                                                  << ", Kasten " << box->geometry().top();
    // And below the title as the style draws it, asked of the style directly.
    QStyleOptionGroupBox option;
    option.initFrom(gruppe);
    option.text = gruppe->title();
    option.lineWidth = 1;
    option.textAlignment = gruppe->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect titel = gruppe->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, gruppe);
    EXPECT_FALSE(titel.isEmpty());
    EXPECT_LE(titel.y() + titel.height(), box->y());
    EXPECT_GE(box->width(), box->sizeHint().width());
    EXPECT_GE(box->height(), box->sizeHint().height());
}

TEST_F(QtLayout, Meldungsboxen) {
    const struct {
        std::uint16_t knoepfe;
        std::int32_t art;
        std::string text;
    } faelle[] = {
        {KnopfBit(tMeldungsknopfNr::Ok), 2, "Kurz."},
        {KnopfBit(tMeldungsknopfNr::Yes) | KnopfBit(tMeldungsknopfNr::No) | KnopfBit(tMeldungsknopfNr::Cancel), 3,
         "Diese Zeichenkette ersetzen?"},
        {0x7FF, 1, std::string(100, 'a') + " " + std::string(99, 'b')},
    };
    for (tLanguage sprache : {tLanguage::tLngGerman, tLanguage::tLngDefault})
        for (const auto& fall : faelle) {
            SCOPED_TRACE(fall.text);
            SpracheSetzen(sprache);
            std::unique_ptr<TVuvurMessageBox> box(Erzeugen<TVuvurMessageBox>(nullptr));
            box->Knopfsatz = fall.knoepfe;
            box->Meldungsart = fall.art;
            box->Meldungstext = fall.text;
            box->Show();
            QApplication::processEvents();
            EXPECT_EQ(LayoutPruefen(*box, test::FesteSprachtexte()), Befunde{});
            NativWieImModell(*box);
        }
}

TEST_F(QtLayout, FensterLaesstSichNichtKleinerZiehenAlsSeinInhalt) {
    std::unique_ptr<TReplaceDialog> d(Erzeugen<TReplaceDialog>(nullptr));
    d->Show();
    QApplication::processEvents();
    QWidget* fenster = QtWidgetVon(*d);
    ASSERT_NE(fenster, nullptr);
    const tPunkt m = d->Mindestgroesse();
    ASSERT_GT(m.X, 0);
    // The user drags the window small: the window system gets no smaller size than that.
    fenster->resize(50, 50);
    QApplication::processEvents();
    EXPECT_GE(fenster->width(), m.X);
    EXPECT_GE(fenster->height(), m.Y);
    EXPECT_GE(d->Breite(), m.X);
    EXPECT_GE(d->Hoehe(), m.Y);
    EXPECT_EQ(test::LayoutBefunde(*d), Befunde{});
}

TEST_F(QtLayout, SuchdialogOeffnetUeberDemEditorfenster) {
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    f->GrenzenSetzen(300, 200, 700, 500);
    auto* e = Erzeugen<test::TTestEditor>(f.get());
    f->HandleSicherstellen();
    e->Einrichten();
    f->Show();
    QApplication::processEvents();
    QWidget* editorfenster = QtWidgetVon(*f);
    ASSERT_NE(editorfenster, nullptr);
    editorfenster->activateWindow();
    QApplication::processEvents();

    // While the dialog runs modally, look at its window, then close it by its box.
    bool gesehen = false;
    int versuche = 0;
    std::function<void()> nachsehen = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == editorfenster) continue;
            auto* formular = QtFormularVon(w);
            if (!dynamic_cast<TFindDialog*>(formular)) continue;
            gesehen = true;
            EXPECT_TRUE(w->windowHandle() && w->windowHandle()->transientParent() == editorfenster->windowHandle());
            EXPECT_EQ(formular->Fuehrungsfenster(), f.get());
            // Centred over the editor window as far as the (small offscreen) screen allows.
            const tPunkt platz = ZentriertUeber(RechteckAus(f->Links(), f->Oben(), f->Breite(), f->Hoehe()),
                                                {formular->Breite(), formular->Hoehe()}, schicht->Bildschirmgroesse());
            // At the screen's edge the window frame stays on the screen (at scale 2 the
            // dialog is wider than the screen and sits at its left edge).
            const QMargins rand = w->windowHandle()->frameMargins();
            const QPoint ort(std::max(platz.X, rand.left()), std::max(platz.Y, rand.top()));
            EXPECT_EQ(formular->Links(), ort.x());
            EXPECT_EQ(formular->Oben(), ort.y());
            EXPECT_EQ(w->geometry().topLeft(), ort);
            w->close();
            return;
        }
        if (++versuche < 100) {
            QTimer::singleShot(10, nachsehen);
            return;
        }
        // Not found: end the modal loop anyway, the test fails on `gesehen`.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != editorfenster) w->close();
    };
    QTimer::singleShot(0, nachsehen);
    e->SuchenDialog();
    EXPECT_TRUE(gesehen);
}

TEST_F(QtLayout, Seitenansicht) {
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    f->GrenzenSetzen(0, 0, 700, 500);
    auto* e = Erzeugen<test::TMitSprachtexten<TGeneralPrintEditor>>(f.get());
    f->HandleSicherstellen();
    e->DokumentInitialisieren();
    e->AnsichtInitialisieren(*e);
    e->ScrollbarsSetzen(3);
    f->Show();
    e->ZeilenProSeite = 3;
    e->SeitenansichtSetzen(true);
    QApplication::processEvents();
    EXPECT_EQ(LayoutPruefen(*f), Befunde{});
    NativWieImModell(*f);
}

// A window's title bar stays on the screen: a client area at the screen's top or left
// edge moves in by the frame, one placed beyond the screen on purpose stays where it is.
TEST(FensterRahmen, TitelleisteBleibtAufDemSchirm) {
    const QMargins rand(1, 20, 1, 5);
    const QRect frei(0, 30, 1600, 970);  // a panel takes the screen's top 30 pixels
    const struct {
        const char* fall;
        QPoint ort, erwartet;
    } faelle[] = {
        {"oben links in der Ecke", {0, 30}, {1, 50}},
        {"Titelleiste halb über dem Rand", {100, 40}, {100, 50}},
        {"Rahmen passt gerade", {100, 50}, {100, 50}},
        {"mitten auf dem Schirm", {300, 400}, {300, 400}},
        {"links am Rand", {0, 400}, {1, 400}},
        {"absichtlich über dem Schirm", {100, -2000}, {100, -2000}},
        {"absichtlich links daneben", {-3000, 400}, {-3000, 400}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        EXPECT_EQ(QtRahmenAufDemSchirm(f.ort, rand, frei), f.erwartet);
    }
    // without a frame nothing moves
    EXPECT_EQ(QtRahmenAufDemSchirm({0, 30}, QMargins(), frei), QPoint(0, 30));
}

}  // namespace
}  // namespace km
