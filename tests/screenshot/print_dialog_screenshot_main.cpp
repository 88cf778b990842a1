// The print dialog and a printed page of the sample firm's payment reminder, for
// reviewers. Run under a display (scripts/print_dialog_screenshot.sh starts it under
// Xvfb on the sample firm). Not a test.
//
//   km_print_dialog_screenshot <year directory> <output directory>
//
// Writes Druckdialog.png (the dialog's window) and Zahlungserinnerung.pdf (the form
// printed as job 106 prints it).
#include <QApplication>
#include <QPixmap>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bookeditor/print/print_dialog.h"
#include "cli/initialisation.h"
#include "dialogs/print/form_printing.h"
#include "dialogs/window/kmform.h"
#include "editor/initialisation.h"
#include "editor/printing/print_settings.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/printer.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "support/recording_frontend.h"

namespace {

void Warten() {
    for (int i = 0; i < 40; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: km_print_dialog_screenshot <Jahresverzeichnis> <Ausgabeverzeichnis>\n");
        return 2;
    }
    QApplication anwendung(argc, argv);
    km::BasisInitialisieren();
    km::FensterschichtInitialisieren();
    km::EditorbereichInitialisieren();
    km::tQtFensterschicht schicht;
    km::SpracheSetzen(km::tLanguage::tLngGerman);
    km::test::tBildschirmAufzeichnung schirm;
    km::Bildschirm = &schirm;
    const std::filesystem::path ziel = std::filesystem::absolute(argv[2]);
    std::filesystem::current_path(argv[1]);
    km::DruckerInitialisieren();
    km::DruckeinstellungenInitialisieren();
    km::DruckeinstellungenVorbelegen(km::Druck.Druckeinstellungen);
    km::Druck.Druckeinstellungen.Kopfzeile = "[FIRMA] Buchungsjahr [JAHR], Seite #";
    km::Drucker.Ausgabedatei = (ziel / "Zahlungserinnerung.pdf").string();

    // The forms lie in the firm directory, where kamor works.
    std::filesystem::current_path("..");
    std::unique_ptr<km::KMForm> form(km::Erzeugen<km::KMForm>(nullptr));
    form->Dokument.Art = 1;
    if (!form->DialogLaden("Zahlungserinnerung.DLG", true)) return 1;
    form->Show();
    Warten();
    if (!km::FormularDrucken(*form)) {
        std::fprintf(stderr, "Formular nicht gedruckt:\n%s\n", schirm.AlsText().c_str());
        return 1;
    }

    std::unique_ptr<km::TDruckDial> dialog(km::Erzeugen<km::TDruckDial>(nullptr));
    dialog->Show();
    dialog->SeitenauswahlKaestchen->BeiKlick();
    dialog->VonSeiteFeld->TextVomBenutzer("2");
    dialog->BisSeiteFeld->TextVomBenutzer("3");
    dialog->KopfzeileFeld->FokusSetzen();
    Warten();
    const QPixmap bild = km::QtWidgetVon(*dialog)->grab();
    const std::string datei = (ziel / "Druckdialog.png").string();
    if (!bild.save(QString::fromStdString(datei), "PNG")) return 1;
    std::printf("%s: %d x %d\n", datei.c_str(), bild.width(), bild.height());
    return 0;
}
