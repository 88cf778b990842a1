// kamor on a copy of the sample firm with the booking file 25/01.TXT in its editor and
// the firm's booking dialog "Barverkauf" opened on an empty line, which the editor
// shows in its dialog-line colours; saves a picture of the whole screen. Run under a
// display (scripts/editor_booking_dialog_screenshot.sh starts it under Xvfb). Not a test.
//
//   km_editor_booking_dialog_screenshot <firm directory> <kamor executable> <picture.png>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/registry/dialog_registry.h"
#include "dialogs/window/kmform.h"
#include "forms/qt/qt_backend.h"
#include "gui/editors/editor_connection.h"
#include "gui/main_window.h"
#include "gui/start.h"

namespace {

bool Warten(const std::function<bool()>& bedingung, int millisekunden) {
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > millisekunden) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void Pause(int millisekunden) { Warten([] { return false; }, millisekunden); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Aufruf: km_editor_booking_dialog_screenshot <Firmenverzeichnis> <kamor> <Bild.png>\n");
        return 2;
    }
    QApplication anwendung(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    auto* schicht = new km::tQtFensterschicht();
    km::SofortBeenden = [](int) {};
    // A message box (the editor's first start creates its font file) is answered.
    QTimer antworten;
    QObject::connect(&antworten, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    antworten.start(50);

    std::filesystem::current_path(argv[1]);
    km::tKamorStart s;
    s.Programmpfad = argv[2];
    km::tKamorHauptfenster* fenster = km::KamorStarten(s);
    if (!fenster || !Warten([&] { return !fenster->JobLaeuft() && !fenster->Thread; }, 60000)) return 1;
    fenster->GrenzenSetzen(10, 600, 1000, 160);
    if (!km::HauptfensterAktiviereDatei("25/01.TXT", 0, km::EditortypBuchungen, 1)) return 1;
    auto* eintrag = dynamic_cast<km::tListeneintragEditor*>(km::Editorliste.AktuellerEditor);
    if (!eintrag) return 1;
    km::tKalmorenEditor& e = eintrag->K;
    if (e.Wirtsfenster) e.Wirtsfenster->GrenzenSetzen(10, 10, 620, 560);
    km::tSchrift schrift;
    schrift.Name = "DejaVu Sans Mono";
    schrift.Groesse = 10;
    schrift.FesteBreite = true;
    e.FontSetzen(&schrift);
    Pause(300);
    // An empty line at the end; the dialog is chosen in the editor's "Buchungsdialoge"
    // menu, which opens it on the cursor line.
    e.ZeileAnhaengen("");
    e.GeheZuOhneBlock({e.ZeilenanzahlLesen(), 1});
    e.BefehlAusfuehren(km::tEditorbefehl::Buchungsdialog, 0);
    km::KMForm* f = nullptr;
    if (!Warten([&] { return (f = km::DialogSuchen(0, "Buchungsdialoge/Barverkauf.DLG")) && f->Sichtbar(); }, 10000))
        return 1;
    f->GrenzenSetzen(580, 60, f->Breite(), f->Hoehe());
    if (auto* brutto = dynamic_cast<km::tEdit*>(f->ElementControl(3))) brutto->TextVomBenutzer("238,00");
    Pause(1000);
    const QPixmap bild = QGuiApplication::primaryScreen()->grabWindow(0);
    const bool gespeichert = bild.save(QString::fromLocal8Bit(argv[3]), "PNG");
    std::printf("%s: %d x %d, Dialogzeile %d\n", argv[3], bild.width(), bild.height(), e.Buchungsdialogzeile);
    f->Schliessen();
    Pause(300);
    fenster->Schliessen();
    km::KamorBeenden(fenster);
    delete schicht;
    return gespeichert ? 0 : 1;
}
