// Opens the positions viewer on the sample firm's year 2025 with $FUHRPARK selected
// and saves a picture of the whole screen. Run under a display
// (scripts/positions_screenshot.sh starts it under Xvfb).
//
//   km_positions_screenshot <picture.png>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "base/initialisation.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "gui/positions/positions_viewer.h"
#include "support/sample_firm.h"

namespace {

// The sample firm's loading steps outside a test run: a copy of the firm, its year loaded.
class tBeispieljahr : public km::test::Beispielfirma {
  public:
    void Laden() {
        SetUp();
        JahrLaden();
    }
    void Aufraeumen() { TearDown(); }
    void TestBody() override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: km_positions_screenshot <Bild.png>\n");
        return 2;
    }
    QApplication anwendung(argc, argv);
    km::BasiseinheitenInitialisieren();
    km::FensterschichtInitialisieren();
    km::tQtFensterschicht schicht;
    km::SpracheSetzen(km::tLanguage::tLngGerman);
    tBeispieljahr jahr;
    jahr.Laden();

    km::tPositionsfensterDienste dienste;
    dienste.Befehl = [](std::int64_t code) {
        if (code == 24) km::PositionsfensterAktualisieren();
    };
    km::PositionsfensterZeigen(nullptr, dienste, false);
    km::Positionsansicht->GrenzenSetzen(100, 80, 760, 480);
    km::Positionsansicht->PositionenBaum->AllesAufklappen(true);
    km::Positionsansicht->PositionAnzeigen("FUHRPARK");
    bool gespeichert = false;
    QTimer::singleShot(800, [&] {
        const QPixmap bild = QGuiApplication::primaryScreen()->grabWindow(0);
        gespeichert = bild.save(QString::fromLocal8Bit(argv[1]), "PNG");
        std::printf("%s: %d x %d, Fenster %d x %d\n", argv[1], bild.width(), bild.height(), km::Positionsansicht->Breite(),
                    km::Positionsansicht->Hoehe());
        QApplication::quit();
    });
    QApplication::exec();
    delete km::Positionsansicht;
    jahr.Aufraeumen();
    return gespeichert ? 0 : 1;
}
