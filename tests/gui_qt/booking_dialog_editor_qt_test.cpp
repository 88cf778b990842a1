// kamor in-process on the Qt backend with the sample firm: a mouse double click on an
// empty line of a booking file opens the firm's booking dialog "Barverkauf"; the user
// types the gross amount, picks the revenue account and presses "Übertragen", and the
// template's line stands where the empty line was. The sample form "Kassenbericht"
// shown by its script takes the user's entry into the script's report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "bookeditor/bookdialog/booking_dialogs.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/registry/dialog_registry.h"
#include "dialogs/window/kmform.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "gui/editors/editor_connection.h"
#include "gui/main_window.h"
#include "gui/processing_thread.h"
#include "gui/start.h"
#include "gui_qt/kamor_qt_fixture.h"
#include "support/files.h"
#include "support/layout_check.h"
#include "support/qt_wait.h"
#include "support/words.h"

namespace km {
namespace {

namespace fs = std::filesystem;

std::string Lesen(const fs::path& p) { return test::DateiInhalt(p); }

bool Warten(const std::function<bool()>& bedingung, int sekunden = 60) {
    return test::Abwarten(bedingung, sekunden);
}

// Answers every message box that opens (the editor's first start creates its font
// file and says so) with its default button.
struct tMeldungsbeantworter {
    QTimer Zeitgeber;
    tMeldungsbeantworter() {
        Zeitgeber.setInterval(50);
        QObject::connect(&Zeitgeber, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        Zeitgeber.start();
    }
};

using test::Woerter;

class BuchungsdialogImEditorQt : public KamorQtTest {
  protected:
    tMeldungsbeantworter Antworten;

    // kamor works in the firm directory, as started from the README.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MusterfirmaAnlegen("km_buchungsdialog"));
        ASSERT_NO_FATAL_FAILURE(KamorStartenUndAbwarten());
    }

    // The middle of the cursor line's first column, in the editor's client pixels.
    static QPoint PunktDerCursorzeile(const tKalmorenEditor& e) {
        std::int32_t x = 0, y = 0;
        e.PunktAusFensterposition(e.Fensterzeile, 1, x, y);
        return {x + 2, e.ClientHoehe() - y - e.ZeilenhoeheLesen() / 2};
    }

    // A real double click of the mouse on the editor's cursor line opens the firm's
    // dialog "Barverkauf" on it.
    static void BarverkaufPerDoppelklick(tKalmorenEditor& e) {
        QWidget* flaeche = QtInnenflaecheVon(e);
        ASSERT_NE(flaeche, nullptr);
        flaeche->setFocus();
        QApplication::processEvents();
        QTest::mouseDClick(flaeche, Qt::LeftButton, {}, PunktDerCursorzeile(e));
        ASSERT_TRUE(Warten([] {
            const KMForm* f = DialogSuchen(0, "Buchungsdialoge/Barverkauf.DLG");
            return f && f->Sichtbar();
        }));
    }
};

TEST_F(BuchungsdialogImEditorQt, DoppelklickAufLeereZeileBuchtBarverkauf) {
    tKalmorenEditor* editor = BuchungsdateiOeffnen("25/01.TXT");
    ASSERT_NE(editor, nullptr);
    tKalmorenEditor& e = *editor;
    // The firm's dialog folder offers the sample dialog; chosen in the menu it is the
    // file's double-click dialog (the menu itself is tested headless).
    ASSERT_EQ(e.Buchungsdialogliste, std::vector<std::string>{"Barverkauf.DLG"});
    e.Doppelklickdialog = "Barverkauf.DLG";
    ASSERT_GT(e.ZeileAnhaengen(""), 0);
    const std::int32_t leer = e.ZeilenanzahlLesen();
    e.GeheZuOhneBlock({leer, 1});
    QApplication::processEvents();

    // A real double click of the mouse on the empty line.
    ASSERT_NO_FATAL_FAILURE(BarverkaufPerDoppelklick(e));
    KMForm& f = *DialogSuchen(0, "Buchungsdialoge/Barverkauf.DLG");
    EXPECT_EQ(e.Buchungsdialogzeile, leer);
    EXPECT_TRUE(e.NurLesenLesen());
    test::tLayoutpruefung pruefung;
    pruefung.Groessen = {{f.ClientBreite(), f.ClientHoehe()}};
    EXPECT_EQ(test::LayoutPruefen(f, pruefung), std::vector<std::string>{});

    // The user types 238,00 and picks 8400; the VAT choice stays at the full rate.
    auto* brutto = qobject_cast<QLineEdit*>(QtWidgetVon(*f.ElementControl(3)));
    ASSERT_NE(brutto, nullptr);
    brutto->setFocus();
    brutto->selectAll();
    QTest::keyClicks(brutto, "238,00");
    EXPECT_EQ(f.Dokument.Elemente[3].Beschriftung, "238,00");
    auto* erloes = qobject_cast<QComboBox*>(QtWidgetVon(*f.ElementControl(6)));
    ASSERT_NE(erloes, nullptr);
    int konto8400 = -1;
    for (int i = 0; i < erloes->count(); ++i)
        if (erloes->itemText(i).contains(" 8400 ")) konto8400 = i;
    ASSERT_GE(konto8400, 0);
    erloes->setCurrentIndex(konto8400);
    QApplication::processEvents();
    auto* uebertragen = qobject_cast<QPushButton*>(QtWidgetVon(*f.ElementControl(9)));
    ASSERT_NE(uebertragen, nullptr);
    QTest::mouseClick(uebertragen, Qt::LeftButton);
    ASSERT_TRUE(Warten([&] { return !f.Sichtbar() && !e.NurLesenLesen(); }));

    // By hand: 238,00 gross at the full rate ("vb"); 8400 books its 38,00 tax itself.
    // The file's last cash voucher K01-3 advances once (not the dialog's own K01-9);
    // 8400 is written as its account letter E; the date is the one of the booking line
    // above (BA01-7 of 10.01.25), not the dialog's own 14.01.25.
    EXPECT_EQ(Woerter(e.ZeilentextLesen(leer)), "K01-4 10.01.25 Barverkauf Laden 1000:E vb 238,00");
    EXPECT_EQ(e.ZeilentextLesen(leer + 1), "");
    // The line is aligned to the booking lines above: the account field's ':' stands
    // where it stands in the nearest booking line before.
    std::string davor;
    for (std::int32_t z = leer - 1; z > 0 && davor.find(':') == std::string::npos; --z) davor = e.ZeilentextLesen(z);
    ASSERT_NE(davor.find(':'), std::string::npos) << davor;
    EXPECT_EQ(e.ZeilentextLesen(leer).find(':'), davor.find(':'));
    EXPECT_FALSE(IndividuellerDialogOffenFuer(e));
}

// The sample dialog in March's file, as a user meets it at the first opening: the
// revenue accounts are offered, the date is the one of the booking line above, a wrong
// date typed and corrected loses its colour, the result fields show an error text from
// its start, and Escape closes the dialog without a line.
TEST_F(BuchungsdialogImEditorQt, BarverkaufImMaerz) {
    tKalmorenEditor* editor = BuchungsdateiOeffnen("25/03.TXT");
    ASSERT_NE(editor, nullptr);
    tKalmorenEditor& e = *editor;
    e.Doppelklickdialog = "Barverkauf.DLG";
    // The last booking line of the file with a date is BA03-8 of 17.03.25.
    ASSERT_GT(e.ZeileAnhaengen(""), 0);
    const std::int32_t leer = e.ZeilenanzahlLesen();
    const std::int32_t zeilen = leer;
    e.GeheZuOhneBlock({leer, 1});
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(BarverkaufPerDoppelklick(e));
    KMForm& f = *DialogSuchen(0, "Buchungsdialoge/Barverkauf.DLG");
    QWidget* fenster = QtWidgetVon(f);
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));

    auto* erloes = qobject_cast<QComboBox*>(QtWidgetVon(*f.ElementControl(6)));
    ASSERT_NE(erloes, nullptr);
    EXPECT_EQ(erloes->count(), 2);
    auto* datum = qobject_cast<QLineEdit*>(QtWidgetVon(*f.ElementControl(2)));
    ASSERT_NE(datum, nullptr);
    EXPECT_EQ(datum->text(), "17.03.25");
    // The voucher goes on from March's cash vouchers (K03-3 is the last), not from
    // January's series the dialog was designed with.
    auto* beleg = qobject_cast<QLineEdit*>(QtWidgetVon(*f.ElementControl(1)));
    ASSERT_NE(beleg, nullptr);
    EXPECT_EQ(beleg->text(), "K03-4");

    // A date that is none, then a valid one: the field's own colour again.
    const QColor normal = datum->palette().color(QPalette::Base);
    QTest::mouseClick(datum, Qt::LeftButton);
    QTest::keyClick(datum, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(datum, "32.03.25");
    QApplication::processEvents();
    EXPECT_EQ(datum->palette().color(QPalette::Base), QColor(0xFF, 0xD7, 0xCC));
    QTest::keyClick(datum, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(datum, "31.03.25");
    QApplication::processEvents();
    EXPECT_EQ(datum->palette().color(QPalette::Base), normal);

    // An amount that is none: the net and tax fields show the error from its start.
    auto* brutto = qobject_cast<QLineEdit*>(QtWidgetVon(*f.ElementControl(3)));
    ASSERT_NE(brutto, nullptr);
    QTest::mouseClick(brutto, Qt::LeftButton);
    QTest::keyClick(brutto, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(brutto, "12x");
    QApplication::processEvents();
    for (std::size_t i : {std::size_t{7}, std::size_t{8}}) {
        auto* l = qobject_cast<QLabel*>(QtWidgetVon(*f.ElementControl(i)));
        ASSERT_NE(l, nullptr);
        // A word that fits the field, the whole message in the hint.
        EXPECT_EQ(l->text(), QStringLiteral("Fehler"));
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << i;
        EXPECT_TRUE(l->alignment() & Qt::AlignLeft) << i;
        EXPECT_TRUE(l->toolTip().startsWith("Fehler in Formel")) << l->toolTip().toStdString();
    }
    // A figure again stands at the right edge: 107,00 gross at the full rate preselected
    // for 1000:8400 is 89,92 net (107 / 1,19 = 89,916) and 17,08 tax.
    QTest::keyClick(brutto, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(brutto, "107,00");
    QApplication::processEvents();
    for (auto [i, wert] : {std::pair{std::size_t{7}, "89,92"}, std::pair{std::size_t{8}, "17,08"}}) {
        auto* l = qobject_cast<QLabel*>(QtWidgetVon(*f.ElementControl(i)));
        EXPECT_EQ(l->text().toStdString(), wert);
        EXPECT_TRUE(l->alignment() & Qt::AlignRight) << i;
        EXPECT_EQ(l->toolTip(), "");
    }

    // Escape: the dialog closes, nothing is written.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(Warten([&] { return !f.Sichtbar() && !e.NurLesenLesen(); }, 5));
    EXPECT_EQ(e.ZeilenanzahlLesen(), zeilen);
    EXPECT_EQ(e.ZeilentextLesen(leer), "");
}

// The sample form with the real run: the script shows "Kassenbericht", the user types
// the counted cash into its field and closes it, and the script's report carries it.
TEST_F(BuchungsdialogImEditorQt, KassenberichtEingabeErreichtDasSkript) {
    Fenster->EinSkriptAusfuehren("Formulare/Kassenbericht.SKT");
    KMForm* f = nullptr;
    ASSERT_TRUE(Warten([&] { return (f = DialogImPlatz(1, 1)) && f->Sichtbar(); }));
    EXPECT_TRUE(Fenster->JobLaeuft());
    test::tLayoutpruefung pruefung;
    pruefung.Groessen = {{f->ClientBreite(), f->ClientHoehe()}};
    EXPECT_EQ(test::LayoutPruefen(*f, pruefung), std::vector<std::string>{});
    auto* gezaehlt = qobject_cast<QLineEdit*>(QtWidgetVon(*f->ElementControl(4)));
    ASSERT_NE(gezaehlt, nullptr);
    gezaehlt->setFocus();
    gezaehlt->selectAll();
    QTest::keyClicks(gezaehlt, "1.234,56");
    auto* fertig = qobject_cast<QPushButton*>(QtWidgetVon(*f->ElementControl(6)));
    ASSERT_NE(fertig, nullptr);
    QTest::mouseClick(fertig, Qt::LeftButton);
    ASSERT_TRUE(Warten([this] { return !Fenster->JobLaeuft() && !Fenster->Thread; }));
    std::string bericht;
    for (const auto& d : fs::recursive_directory_iterator(Firma))
        if (d.path().filename() == "KASSENBERICHT.TXT") bericht = Lesen(d.path());
    EXPECT_NE(bericht.find("Kassenbestand: 1.234,56"), std::string::npos) << bericht;
}

}  // namespace
}  // namespace km
