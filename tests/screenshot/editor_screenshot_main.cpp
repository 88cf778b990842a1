// Opens an editor window on a booking file of the sample firm with a block marked,
// opens a second view of the same text, and saves a picture of both windows as PNG.
// Run under a display (scripts/editor_screenshot.sh starts it under Xvfb).
//
//   km_editor_screenshot <booking file> <picture.png>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "base/initialisation.h"
#include "base/text/code_pages.h"
#include "fake_window.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_language.h"

namespace {

void Warten(int ms) {
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: km_editor_screenshot <Datei> <Bild.png>\n");
        return 2;
    }
    QApplication anwendung(argc, argv);
    km::QtUebersetzungenLaden();
    km::BasiseinheitenInitialisieren();
    km::FensterschichtInitialisieren();
    km::tQtFensterschicht schicht;

    km::tSchrift schrift;
    schrift.Name = "Monospace";
    schrift.FesteBreite = true;
    std::unique_ptr<km::tEditorForm> erstesFenster(km::Erzeugen<km::tEditorForm>(nullptr));
    erstesFenster->GrenzenSetzen(20, 40, 620, 420);
    erstesFenster->HandleSicherstellen();
    auto* editor = km::Erzeugen<km::test::TTestEditor>(erstesFenster.get());
    editor->Einrichten();
    editor->FontSetzen(&schrift);
    if (!editor->DateiLaden(km::DateinameAusUtf8(argv[1]))) {
        std::fprintf(stderr, "Datei nicht lesbar: %s\n", argv[1]);
        return 1;
    }
    editor->CaptionSetzen(km::DateinameAusUtf8(argv[1]));
    erstesFenster->Show();
    editor->FontSetzen(&schrift);
    // A stream block from the middle of line 4 to the middle of line 7.
    editor->BlockanfangSetzen({4, 8});
    editor->BlockendeSetzen({7, 30});
    editor->BlockZeigen();
    editor->GeheZu({7, 30});

    std::unique_ptr<km::tEditorForm> zweitesFenster(km::Erzeugen<km::tEditorForm>(nullptr));
    zweitesFenster->HandleSicherstellen();
    auto* ansicht = km::Erzeugen<km::test::TTestEditor>(zweitesFenster.get());
    editor->WeitereAnsichtEinrichten(*ansicht);
    ansicht->FontSetzen(&schrift);
    ansicht->CaptionSetzen(editor->CaptionLesen() + ":2");
    ansicht->GeheZu({12, 1});
    Warten(300);
    editor->AlleAnsichtenNeuZeichnen();
    Warten(300);

    // Both windows, each at its place on the screen, on a grey background.
    QRect flaeche;
    std::vector<QWidget*> fenster;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            fenster.push_back(w);
            flaeche = flaeche.united(w->frameGeometry());
        }
    if (fenster.empty()) return 1;
    // At the screen's pixel ratio, so that a scaled display is pictured as it shows.
    const qreal verhaeltnis = anwendung.devicePixelRatio();
    QImage bild((flaeche.size() + QSize(20, 20)) * verhaeltnis, QImage::Format_RGB32);
    bild.setDevicePixelRatio(verhaeltnis);
    bild.fill(QColor(90, 90, 90));
    {
        QPainter p(&bild);
        for (QWidget* w : fenster) {
            const QPoint ort = w->geometry().topLeft() - flaeche.topLeft() + QPoint(10, 10);
            p.drawPixmap(ort, w->grab());
        }
    }
    if (!bild.save(QString::fromLocal8Bit(argv[2]), "PNG")) return 1;
    std::printf("%s: %d x %d, %zu Fenster\n", argv[2], bild.width(), bild.height(), fenster.size());
    return 0;
}
