// Opens an editor window on a file, then its find dialog and its replace dialog, and
// saves a picture of the whole screen while each dialog is open. Run under a display
// (scripts/dialog_screenshot.sh starts it under Xvfb at scale factors 1 and 2).
//
//   km_dialog_screenshot <file> <find.png> <replace.png>
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

#include "base/initialisation.h"
#include "base/text/code_pages.h"
#include "fake_window.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"

namespace {

// Waits until a dialog window is shown, saves the screen, and closes the dialog by its box.
void BildUndSchliessen(QWidget* editorfenster, const char* datei, bool& gespeichert) {
    auto versuche = std::make_shared<int>(0);
    auto schritt = std::make_shared<std::function<void()>>();
    *schritt = [=, &gespeichert] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == editorfenster || !km::QtFormularVon(w)) continue;
            // Let it paint first.
            QTimer::singleShot(400, [=, &gespeichert] {
                const QPixmap bild = QGuiApplication::primaryScreen()->grabWindow(0);
                gespeichert = bild.save(QString::fromLocal8Bit(datei), "PNG");
                std::printf("%s: %d x %d, Dialog %d,%d %d x %d\n", datei, bild.width(), bild.height(), w->x(), w->y(),
                            w->width(), w->height());
                w->close();
            });
            return;
        }
        if (++*versuche < 200) QTimer::singleShot(20, *schritt);
    };
    QTimer::singleShot(0, *schritt);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Aufruf: km_dialog_screenshot <Datei> <Suchen.png> <Ersetzen.png>\n");
        return 2;
    }
    QApplication anwendung(argc, argv);
    km::BasiseinheitenInitialisieren();
    km::FensterschichtInitialisieren();
    km::tQtFensterschicht schicht;
    km::SpracheSetzen(km::tLanguage::tLngGerman);

    km::tSchrift schrift;
    schrift.Name = "Monospace";
    schrift.FesteBreite = true;
    std::unique_ptr<km::tEditorForm> fenster(km::Erzeugen<km::tEditorForm>(nullptr));
    fenster->GrenzenSetzen(200, 120, 760, 520);
    fenster->HandleSicherstellen();
    auto* editor = km::Erzeugen<km::test::TTestEditor>(fenster.get());
    editor->Einrichten();
    editor->FontSetzen(&schrift);
    if (!editor->DateiLaden(km::DateinameAusUtf8(argv[1]))) {
        std::fprintf(stderr, "Datei nicht lesbar: %s\n", argv[1]);
        return 1;
    }
    editor->CaptionSetzen(km::DateinameAusUtf8(argv[1]));
    fenster->Show();
    editor->FontSetzen(&schrift);
    QWidget* editorfenster = km::QtWidgetVon(*fenster);
    editorfenster->activateWindow();
    editor->Fokussieren();
    // The window system activates the window a moment later.
    for (int i = 0; i < 50 && !QApplication::activeWindow(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    std::printf("aktives Fenster: %s\n", QApplication::activeWindow() == editorfenster ? "Editor" : "keins");

    bool suchen = false;
    bool ersetzen = false;
    BildUndSchliessen(editorfenster, argv[2], suchen);
    editor->SuchenDialog();
    BildUndSchliessen(editorfenster, argv[3], ersetzen);
    editor->ErsetzenDialog();
    return suchen && ersetzen ? 0 : 1;
}
