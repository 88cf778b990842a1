// The booking-record dialog's window on the Qt backend: it passes the layout check in
// the debit-credit mode and in expert mode, whose controls take the place of others, and
// when it is shown again; a saved placement comes back at its size; Tab follows the
// stored order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <vector>

#include "base/initialisation.h"
#include "bookeditor/record/booking_record.h"
#include "bookeditor/record/booking_record_form.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/layout_fit.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "support/layout_check.h"

namespace km {
namespace {

// The dialog on the Qt backend in German, loaded with one booking line; what a test
// changed in the settings and the language is put back after it.
class BuchungssatzQt : public ::testing::Test {
  protected:
    std::unique_ptr<tQtFensterschicht> Schicht;
    tBuchungssatzDialog Dialog;
    tBuchungssatzFormular* Formular = nullptr;

    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        Schicht = std::make_unique<tQtFensterschicht>();
    }
    void TearDown() override {
        if (Formular) Formular->Freigeben();
        QApplication::processEvents();
        Schicht.reset();
        EinstellungenInitialisieren();
        SpracheSetzen(tLanguage::tLngDefault);
    }
    tBuchungssatzFormular* Oeffnen() {
        Dialog.Buchungsjahr = 2024;
        Dialog.Laden("R-1", "05.03.24", "Einkauf", 0, 0, "", "119,00", {1, 6, 16, 60, 75});
        Formular = Erzeugen<tBuchungssatzFormular>(nullptr, Dialog);
        return Formular;
    }
};

TEST_F(BuchungssatzQt, LayoutInBothModes) {
    tBuchungssatzFormular* f = Oeffnen();
    f->Anzeigen();
    f->Show();
    QApplication::processEvents();
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
    Dialog.ProfiAktivieren(true);
    f->Anzeigen();
    QApplication::processEvents();
    EXPECT_TRUE(f->GegenkontoFeld->Sichtbar());
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
}

// Shown again after a transfer with "+nächster": the VAT buttons keep the places the
// form was fitted to, below the group's title, in the order voll, halb, sonder, ohne.
TEST_F(BuchungssatzQt, ZweiteAnzeigeBehaeltDieEingepasstenPlaetze) {
    tBuchungssatzFormular* f = Oeffnen();
    for (const bool sonder : {false, true}) {
        SCOPED_TRACE(sonder ? "mit Sondersatz" : "ohne Sondersatz");
        Daten3.MwstZeitraum[0].Faktoren[static_cast<std::size_t>(tU::Sonderm)] = sonder ? 1.055 : 1.0;
        Daten3.MwstZeitraum[1].Faktoren[static_cast<std::size_t>(tU::Sonderm)] = 0.0;
        ASSERT_EQ(SondermwstsatzVorhanden(), sonder);
        std::vector<std::int32_t> erste;
        for (int anzeige = 1; anzeige <= 3; ++anzeige) {
            SCOPED_TRACE(anzeige);
            Dialog.ErsteAnzeige = true;
            f->BuchungssatzDialogOnSetupShow();
            f->Show();
            QApplication::processEvents();
            EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
            EXPECT_EQ(f->MwstSonderOption->Sichtbar(), sonder);
            std::vector<tRadioButton*> folge{f->MwstVollOption, f->MwstHalbOption, f->MwstOhneOption};
            if (sonder) folge.insert(folge.begin() + 2, f->MwstSonderOption);
            std::vector<std::int32_t> oben;
            for (const tRadioButton* r : folge) oben.push_back(r->Oben());
            EXPECT_TRUE(std::is_sorted(oben.begin(), oben.end()) &&
                        std::adjacent_find(oben.begin(), oben.end()) == oben.end());
            if (erste.empty()) erste = oben;
            EXPECT_EQ(oben, erste);
            f->Hide();
            QApplication::processEvents();
        }
    }
}

// The placement saved on closing is the size the user saw, fitted to the font already.
// The first showing of a session, with or without a saved placement, lays the controls
// out by Qt's own measures, as a plain showing does, and comes back at the saved size.
TEST_F(BuchungssatzQt, GesichertePlatzierungWirdNichtNochmalsSkaliert) {
    const auto plaetze = [](const tBuchungssatzFormular& f) {
        std::vector<std::int32_t> v;
        const std::vector<const tSteuerelement*> elemente{f.BuchungsfallGruppe, f.AufwandOption, f.KontenGruppe,
                                                         f.HabenkontoWahl, f.UeberweisungKnopf,      f.VerwerfenKnopf};
        for (const tSteuerelement* c : elemente)
            v.insert(v.end(), {c->Links(), c->Oben(), c->Breite(), c->Hoehe()});
        return v;
    };
    const auto schliessen = [this](tBuchungssatzFormular* f) {
        f->Schliessen();
        f->Freigeben();
        Formular = nullptr;
        QApplication::processEvents();
    };
    // Fitted when shown, as every dialog window is.
    tBuchungssatzFormular* f = Oeffnen();
    f->Anzeigen();
    f->Show();
    QApplication::processEvents();
    ASSERT_NE(Formskala(*f).X, 1.0);
    const std::vector<std::int32_t> eingepasst = plaetze(*f);
    schliessen(f);

    f = Oeffnen();
    f->BuchungssatzDialogOnSetupShow();
    f->Show();
    QApplication::processEvents();
    EXPECT_EQ(plaetze(*f), eingepasst);
    f->GrenzenSetzen(20, 20, f->Breite() + 10, f->Hoehe() + 10);
    const std::int32_t breite = f->Breite(), hoehe = f->Hoehe();
    schliessen(f);
    // The screen holds the window, so that its placement is restored.
    ASSERT_GT(dngemeinsam.NeueNotebookdaten.Formpos[3].Bottom, 0);

    f = Oeffnen();
    f->BuchungssatzDialogOnSetupShow();
    f->Show();
    QApplication::processEvents();
    // Restored unscaled; where the grown window is wider than the test's screen it is
    // shown moved onto it, and keeps the stored placement for the next time.
    EXPECT_EQ(f->GesetzteLage().Left, 20);
    EXPECT_EQ(f->GesetzteLage().Breite(), breite);
    EXPECT_EQ(f->GesetzteLage().Hoehe(), hoehe);
    EXPECT_EQ(plaetze(*f), eingepasst);
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
}

// Tab with real key presses follows the stored order from the text field into the
// amount-kind box and on to the debit list, then the four buttons; a mouse press into an
// edit during tab-order editing numbers that edit.
TEST_F(BuchungssatzQt, TabFollowsTheStoredOrderAndClicksNumberEdits) {
    auto& zeile = dngemeinsam.NeueNotebookdaten.TabReihenfolge[0];
    zeile[3] = 1;
    zeile[27] = 2;
    zeile[11] = 3;
    tBuchungssatzFormular* f = Oeffnen();
    f->BuchungssatzDialogOnSetupShow();
    f->Show();
    QWidget* fenster = QtWidgetVon(*f);
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
    QtWidgetVon(*f->BuchungstextFeld)->setFocus();
    QApplication::processEvents();
    const std::vector<tSteuerelement*> folge = {f->BruttoOption, f->SollkontoWahl, f->UebertragenKnopf, f->NaechsterKnopf,
                                                f->AehnlicherKnopf,      f->VerwerfenKnopf,   f->BuchungstextFeld};
    for (tSteuerelement* erwartet : folge) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* fokus = QApplication::focusWidget();
        QWidget* soll = QtWidgetVon(*erwartet);
        EXPECT_TRUE(fokus == soll || (fokus && soll->isAncestorOf(fokus))) << erwartet->Name;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), QtWidgetVon(*f->VerwerfenKnopf));

    Dialog.HinweisZeigen = [](const std::string&) {};
    Dialog.TabReihenfolge_Vorbereiten(false);
    f->Anzeigen();
    QApplication::processEvents();
    QTest::mouseClick(QtWidgetVon(*f->BetragFeld), Qt::LeftButton);
    auto* liste = qobject_cast<QComboBox*>(QtWidgetVon(*f->SollkontoWahl));
    ASSERT_NE(liste, nullptr);
    ASSERT_NE(liste->lineEdit(), nullptr);
    QTest::mouseClick(liste->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(zeile[4], 1);
    EXPECT_EQ(zeile[11], 2);
    EXPECT_EQ(f->BetragFeld->Beschriftung(), "1");
    EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{});
    Dialog.TabReihenfolge_Beenden();
}

// Tab from the amount field moves to the four buttons, each showing the focus: the
// button looks different with the focus than without it, the default button
// "+nächster" too, whose default frame looks like a focus frame.
TEST_F(BuchungssatzQt, TabZeigtDenFokusAufDenKnoepfen) {
    auto& zeile = dngemeinsam.NeueNotebookdaten.TabReihenfolge[0];
    zeile[4] = 1;
    tBuchungssatzFormular* f = Oeffnen();
    f->BuchungssatzDialogOnSetupShow();
    f->Show();
    QWidget* fenster = QtWidgetVon(*f);
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
    QTest::mouseClick(QtWidgetVon(*f->BetragFeld), Qt::LeftButton);
    QApplication::processEvents();
    for (tButton* knopf : {f->UebertragenKnopf, f->NaechsterKnopf, f->AehnlicherKnopf, f->VerwerfenKnopf}) {
        SCOPED_TRACE(knopf->Name);
        QWidget* w = QtWidgetVon(*knopf);
        const QImage ohne = w->grab().toImage();
        for (int tab = 0; tab < 10 && QApplication::focusWidget() != w; ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        ASSERT_EQ(QApplication::focusWidget(), w);
        EXPECT_NE(w->grab().toImage(), ohne);
    }
}

}  // namespace
}  // namespace km
