// The dialog editor on the sample firm's booking dialog "Barverkauf": the editor window
// with its panel, the design surface beside it with the grid, three elements selected
// and a rubber band being drawn; the whole screen is saved as a picture. Run under a
// display (scripts/dialog_editor_screenshot.sh starts it under Xvfb). Not a test.
//
//   km_dialog_editor_screenshot <year directory> <picture file>
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <filesystem>

#include "accounts/chart/chart_loader.h"
#include "cli/initialisation.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "gui/dlgeditor/dialog_editor.h"
#include "support/recording_frontend.h"

namespace {

void Warten(int runden) {
    for (int i = 0; i < runden; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: km_dialog_editor_screenshot <Jahresverzeichnis> <Bilddatei>\n");
        return 2;
    }
    QApplication anwendung(argc, argv);
    km::BasisInitialisieren();
    km::FensterschichtInitialisieren();
    km::EntwurfsoptionenInitialisieren();
    km::tQtFensterschicht schicht;
    km::SpracheSetzen(km::tLanguage::tLngGerman);
    km::test::tBildschirmAufzeichnung schirm;
    km::Bildschirm = &schirm;
    std::filesystem::current_path(argv[1]);
    if (!km::KontenLaden()) {
        std::fprintf(stderr, "Kontenplan nicht lesbar:\n%s\n", schirm.AlsText().c_str());
        return 1;
    }
    // The dialogs lie in the firm directory, where kamor works.
    std::filesystem::current_path("..");
    auto* f = km::Erzeugen<km::tDialogeditor>(nullptr);
    f->GrenzenSetzen(10, 10, f->Breite(), f->Hoehe());
    f->Show();
    f->DateinameSetzen("Barverkauf.DLG");
    f->DateinameLaden();
    km::TFormEditor& s = *f->Flaeche;
    s.GrenzenSetzen(f->Links() + f->Breite() + 15, 10, s.Breite(), s.Hoehe());
    Warten(20);
    // Three elements selected, the first of them current.
    s.ElementMarkieren(std::nullopt);
    for (std::size_t i = 0; i < 3 && i < s.Dokument.Elemente.size(); ++i) s.ElementMarkieren(i);
    s.AktuellesElementSetzen(0);
    s.AktuellesElementSetzen(0);
    s.MarkierungAbgeschlossen();
    f->ResMessageText();
    Warten(40);
    const auto speichern = [](const std::string& datei) {
        const QPixmap bild = QApplication::primaryScreen()->grabWindow(0);
        if (!bild.save(QString::fromStdString(datei), "PNG")) return false;
        std::printf("%s: %d x %d\n", datei.c_str(), bild.width(), bild.height());
        return true;
    };
    const std::string datei = argv[2];
    if (!speichern(datei)) return 1;
    std::printf("%zu selected\n", s.Auswahlanzahl());
    // The surface's window made larger as the user would drag its edge: the elements
    // and their markers stay together.
    if (QWidget* innen = km::QtInnenflaecheVon(s)) {
        QWidget* fenster = innen->window();
        fenster->resize(fenster->width() + 60, fenster->height() + 80);
        Warten(40);
        if (!speichern(datei.substr(0, datei.size() - 4) + "_Groesser.png")) return 1;
    }
    // Then a band drawn from the bare surface's lower right, the mouse still held (the
    // markers give way to the band while it is drawn).
    s.AktuellesElementSetzen(std::nullopt);
    s.AktuellesElementSetzen(std::nullopt);
    const std::int32_t x0 = s.ClientBreite() - 20, y0 = s.ClientHoehe() - 15;
    s.BeiMausNieder(km::tMaustaste::mbLeft, 0, x0, y0);
    s.BeiMausBewegung(km::ssLeft, x0 - 120, y0 - 60);
    s.BeiMausBewegung(km::ssLeft, x0 - 200, y0 - 120);
    Warten(40);
    if (!speichern(datei.substr(0, datei.size() - 4) + "_Gummiband.png")) return 1;
    s.Steuerung.ZiehenAbbrechen();
    f->Flaeche->DarfSchliessen = true;
    delete f;
    return 0;
}
