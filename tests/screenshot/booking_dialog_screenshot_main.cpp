// The sample firm's booking dialog "Barverkauf" filled in and saved as a picture of its
// window. Run under a display (scripts/booking_dialog_screenshot.sh starts it under
// Xvfb on the sample firm). Not a test.
//
//   km_booking_dialog_screenshot <year directory> <picture file>
#include <QApplication>
#include <QPixmap>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "accounts/chart/chart_loader.h"
#include "cli/initialisation.h"
#include "dialogs/window/kmform.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "support/recording_frontend.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: km_booking_dialog_screenshot <Jahresverzeichnis> <Bilddatei>\n");
        return 2;
    }
    QApplication anwendung(argc, argv);
    km::BasisInitialisieren();
    km::FensterschichtInitialisieren();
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
    std::unique_ptr<km::KMForm> f(km::Erzeugen<km::KMForm>(nullptr));
    if (!f->DialogLaden("Barverkauf.DLG", true)) return 1;
    f->Show();
    // What a user would have entered: 107,00 at the reduced rate.
    if (auto* brutto = dynamic_cast<km::tEdit*>(f->ElementControl(3))) brutto->TextVomBenutzer("107,00");
    if (auto* mwst = dynamic_cast<km::tRadioGroup*>(f->ElementControl(5))) mwst->AuswahlVomBenutzer(1);
    for (int i = 0; i < 40; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    const QPixmap bild = km::QtWidgetVon(*f)->grab();
    if (!bild.save(QString::fromUtf8(argv[2]), "PNG")) return 1;
    std::printf("%s: %d x %d\n", argv[2], bild.width(), bild.height());
    return 0;
}
