// The settings book (every page), the chart chooser and the information box on the Qt
// backend (offscreen): their layout by Qt's metrics.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "base/initialisation.h"
#include "base/settings/firm_settings.h"
#include "dialogs/settings_record.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "gui/settings/settings_window.h"
#include "gui/starter/chart_chooser.h"
#include "support/layout_check.h"

namespace km {
namespace {

class EinstellungenQt : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        EinstellungenInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        schicht = std::make_unique<tQtFensterschicht>();
    }
    void TearDown() override {
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
    }
    std::unique_ptr<tQtFensterschicht> schicht;

    // The settings book with no changes to ask about.
    static std::unique_ptr<tEinstellungsfenster> Buch() {
        tEinstellungsbuchDienste d;
        d.Geaendert = [] { return false; };
        d.NBZuruecklesen = [] {};
        return std::unique_ptr<tEinstellungsfenster>(Erzeugen<tEinstellungsfenster>(nullptr, std::move(d), nullptr));
    }
    // Shown and active, so that keys reach it.
    static void AktivZeigen(tEinstellungsfenster& f) {
        f.Show();
        QWidget* fenster = QtWidgetVon(f)->window();
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster->windowHandle()));
    }
};

TEST_F(EinstellungenQt, JedeSeiteDesEinstellungsbuchsPasst) {
    std::unique_ptr<tEinstellungsfenster> f = Buch();
    f->Show();
    for (std::int32_t s = 0; s < EinstellungsbuchSeiten; ++s) {
        f->SeiteSetzen(s);
        EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{}) << EinstellungsbuchReiter[s];
    }
    // The pages lie on one another: a page whose frame came out wider or higher than the
    // others would jump when the user turns to it, and its controls would stand past
    // the edge the other pages keep.
    const tGroupBox& erste = *f->TabSheet[0];
    for (std::int32_t s = 1; s < EinstellungsbuchSeiten; ++s) {
        const tGroupBox& seite = *f->TabSheet[static_cast<std::size_t>(s)];
        EXPECT_EQ(std::vector<std::int32_t>({seite.Links(), seite.Oben(), seite.Breite(), seite.Hoehe()}),
                  std::vector<std::int32_t>({erste.Links(), erste.Oben(), erste.Breite(), erste.Hoehe()}))
            << EinstellungsbuchReiter[s];
    }
    f->Hide();
}

// While logging is off the check list and today's folder beside "Verzeichnis:" are
// grey; the user's choice of a frequency by the keys brings the normal text colour
// back, and "deaktiviert" greys them again.
TEST_F(EinstellungenQt, ProtokollseiteGrauSolangeDasProtokollierenAusIst) {
    Daten.Protokollfunktion = 0;
    std::unique_ptr<tEinstellungsfenster> f = Buch();
    f->Show();
    f->SeiteSetzen(6);
    auto* liste = qobject_cast<QListWidget*>(QtWidgetVon(*f->ProtokollListe));
    auto* ordner = qobject_cast<QLabel*>(QtWidgetVon(*f->LabelVerzeichnis));
    auto* wahl = qobject_cast<QComboBox*>(QtWidgetVon(*f->ComboProtokoll));
    ASSERT_TRUE(liste && ordner && wahl);
    const QColor grau(128, 128, 128);
    const QPalette normal = QApplication::palette();
    auto grauGezeigt = [&] {
        return liste->palette().color(QPalette::Active, QPalette::Text) == grau &&
               ordner->palette().color(QPalette::Active, QPalette::WindowText) == grau;
    };
    auto normalGezeigt = [&] {
        return liste->palette().color(QPalette::Active, QPalette::Text) ==
                   normal.color(QPalette::Active, QPalette::Text) &&
               ordner->palette().color(QPalette::Active, QPalette::WindowText) ==
                   normal.color(QPalette::Active, QPalette::WindowText);
    };
    EXPECT_TRUE(grauGezeigt());
    EXPECT_EQ(ordner->text(), "Protok");

    wahl->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wahl->window()->windowHandle()));
    wahl->setFocus();
    QTest::keyClick(wahl, Qt::Key_Down);
    EXPECT_EQ(wahl->currentText(), QString::fromUtf8("t\u00e4glich"));
    EXPECT_EQ(Daten.Protokollfunktion, 1);
    EXPECT_TRUE(normalGezeigt());
    EXPECT_TRUE(ordner->text().startsWith("Protok/")) << ordner->text().toStdString();
    QTest::keyClick(wahl, Qt::Key_Up);
    EXPECT_EQ(Daten.Protokollfunktion, 0);
    EXPECT_TRUE(grauGezeigt());
    f->Hide();
}

// Tab from the list of pages goes through the shown page's fields first, then to the
// page's "Hilfe" button, then to "OK" and "Abbrechen"; Shift+Tab from "OK" comes back to
// "Hilfe". The focus never rests on a control of a hidden page.
TEST_F(EinstellungenQt, TabFuehrtVonDerSeitenlisteDurchDieSeiteZuHilfeUndOK) {
    std::unique_ptr<tEinstellungsfenster> f = Buch();
    AktivZeigen(*f);
    if (HasFatalFailure()) return;
    QWidget* seitenliste = QtWidgetVon(*f->BuchSeiten);
    QWidget* ok = QtWidgetVon(*f->OkKnopf);
    QWidget* abbrechen = QtWidgetVon(*f->AbbrechenKnopf);
    for (std::int32_t s = 0; s < EinstellungsbuchSeiten; ++s) {
        SCOPED_TRACE(EinstellungsbuchReiter[static_cast<std::size_t>(s)]);
        f->SeiteSetzen(s);
        tGroupBox* seite = f->TabSheet[static_cast<std::size_t>(s)];
        QWidget* seitenflaeche = QtWidgetVon(*seite);
        QWidget* hilfe = nullptr;
        for (tSteuerelement* k : seite->Kinder())
            if (k->Name == "Hilfe" + std::to_string(s + 1)) hilfe = QtWidgetVon(*k);
        ASSERT_NE(hilfe, nullptr);

        seitenliste->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), seitenliste);
        std::vector<QWidget*> weg;
        for (int schritt = 0; schritt < 80 && QApplication::focusWidget() != ok; ++schritt) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            weg.push_back(QApplication::focusWidget());
        }
        ASSERT_EQ(weg.back(), ok);
        ASSERT_GE(weg.size(), 3u);
        // The page's fields, then its "Hilfe", then "OK".
        EXPECT_NE(weg.front(), hilfe);
        EXPECT_EQ(weg[weg.size() - 2], hilfe);
        for (std::size_t i = 0; i + 1 < weg.size(); ++i)
            EXPECT_TRUE(seitenflaeche->isAncestorOf(weg[i])) << i << " " << weg[i]->metaObject()->className();
        QTest::keyClick(ok, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), abbrechen);
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), hilfe);
    }
    f->Hide();
}

// The priority slider on "Computer" is the page's first field: Tab reaches it and the
// arrow keys set it. It was a scroll bar that took no focus, so only the mouse could.
TEST_F(EinstellungenQt, PrioritaetsreglerMitDerTastatur) {
    std::unique_ptr<tEinstellungsfenster> f = Buch();
    AktivZeigen(*f);
    if (HasFatalFailure()) return;
    f->SeiteSetzen(3);
    ASSERT_EQ(f->TabSheet[3]->Beschriftung().find("computer"), 0u) << f->TabSheet[3]->Beschriftung();
    QWidget* seitenliste = QtWidgetVon(*f->BuchSeiten);
    QWidget* regler = QtWidgetVon(*f->PrioritaetRegler);
    seitenliste->setFocus();
    QTest::keyClick(seitenliste, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), regler);
    f->PrioritaetRegler->PositionSetzen(3);
    QTest::keyClick(regler, Qt::Key_Right);
    EXPECT_EQ(f->PrioritaetRegler->Position(), 4);
    QTest::keyClick(regler, Qt::Key_Left);
    QTest::keyClick(regler, Qt::Key_Left);
    EXPECT_EQ(f->PrioritaetRegler->Position(), 2);
    f->Hide();
}

TEST_F(EinstellungenQt, KontenplanwahlUndProduktinfoPassen) {
    std::unique_ptr<tKontenplanwahl> wahl(Erzeugen<tKontenplanwahl>(nullptr, tKontenplanwahlDienste{}));
    wahl->Show();
    EXPECT_EQ(test::LayoutPruefen(*wahl), std::vector<std::string>{});
    wahl->Hide();
    std::unique_ptr<tInfofenster> info(Erzeugen<tInfofenster>(nullptr, nullptr, nullptr));
    info->InfoAnzeige->BeschriftungSetzen("KALMOREN - Kaufm\xC3\xA4nnische Buchf\xC3\xBChrung, Version 4.53");
    info->Show();
    EXPECT_EQ(test::LayoutPruefen(*info), std::vector<std::string>{});
    info->Hide();
}

}  // namespace
}  // namespace km
