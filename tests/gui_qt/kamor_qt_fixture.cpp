/*
 * Sets up a throwaway firm directory, runs kamor's main window on it in the test process and
 * drives the editor through real Qt events. MusterfirmaAnlegen must come first, since the start
 * needs its firm directory and window layer; the job wait and the file opening then rely on
 * Fenster. Failures surface as gtest assertions, false or nullptr, and TearDown copes with a setup
 * that stopped halfway.
 */
#include "gui_qt/kamor_qt_fixture.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>

#include "bookeditor/colouring/syntax_colouring.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "forms/qt/qt_layout.h"
#include "gui/editors/editor_connection.h"

#include "gui/processing_thread.h"
#include "gui/start.h"
#include "support/files.h"
#include "support/qt_wait.h"

namespace km {

namespace fs = std::filesystem;

void KamorQtTest::MusterfirmaAnlegen(const std::string& vorsilbe) {
    Vorher = fs::current_path();
    std::string muster = (fs::temp_directory_path() / (vorsilbe + "_XXXXXX")).string();
    // mkdtemp replaces the X's in place, so the path is valid only after this call.
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    Wurzel = muster;
    Firma = Wurzel / "muster";
    ASSERT_NO_FATAL_FAILURE(test::UmbenannteMusterfirmaKopieren(Firma));
    Schicht = new tQtFensterschicht();
    SofortBeenden = [](int) {};
}

void KamorQtTest::KamorStartenUndAbwarten() {
    fs::current_path(Firma);
    tKamorStart s;
    s.Programmpfad = std::string(KM_KAMOR_VERZEICHNIS) + "/kamor";
    Fenster = KamorStarten(s);
    ASSERT_NE(Fenster, nullptr);
    ASSERT_TRUE(JobEndeAbwarten());
}

bool KamorQtTest::JobEndeAbwarten(int sekunden) {
    // Dereferences Fenster, so kamor must have been started.
    return test::Abwarten([this] { return !Fenster->JobLaeuft() && !Fenster->Thread; }, sekunden);
}

tKalmorenEditor* KamorQtTest::BuchungsdateiOeffnen(const std::string& name) {
    if (!HauptfensterAktiviereDatei(name, 0, EditortypBuchungen, 1)) return nullptr;
    // The returned editor is a member of this list entry and lives only as long as it.
    auto* eintrag = dynamic_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor);
    if (!eintrag) return nullptr;
    QApplication::processEvents();
    return &eintrag->K;
}

tBuchungssatzFormular* KamorQtTest::BuchungssatzdialogPerDoppelklick(tKalmorenEditor& e, std::int32_t zeile) {
    e.GeheZuOhneBlock({zeile, 1});
    QApplication::processEvents();
    QWidget* flaeche = QtInnenflaecheVon(e);
    if (!flaeche) return nullptr;
    flaeche->setFocus();
    QApplication::processEvents();
    std::int32_t x = 0, y = 0;
    e.PunktAusFensterposition(e.Fensterzeile, 1, x, y);
    // y counts from the bottom, Qt from the top: height 400, y 100 and line height 16 give 292,
    // mid-line.
    QTest::mouseDClick(flaeche, Qt::LeftButton, {}, QPoint(x + 2, e.ClientHoehe() - y - e.ZeilenhoeheLesen() / 2));
    if (!test::Abwarten([] { return BuchungssatzFormular() && BuchungssatzFormular()->Sichtbar(); }, 30))
        return nullptr;
    tBuchungssatzFormular* f = BuchungssatzFormular();
    QWidget* fenster = QtWidgetVon(*f);
    fenster->activateWindow();
    if (!QTest::qWaitForWindowActive(fenster)) return nullptr;
    return f;
}

void KamorQtTest::TearDown() {
    // The window goes before its layer, and the working directory leaves the tree before its
    // removal.
    if (Fenster) {
        Fenster->Schliessen();
        KamorBeenden(Fenster);
    }
    Fenster = nullptr;
    delete Schicht;
    Schicht = nullptr;
    LaufFunktionenZuruecksetzen();
    SofortBeenden = nullptr;
    if (!Vorher.empty()) fs::current_path(Vorher);
    std::error_code f;
    if (!Wurzel.empty()) fs::remove_all(Wurzel, f);
}

}  // namespace km
