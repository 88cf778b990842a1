// The bank-transfer form for a payment to a remembered recipient, filled in and saved
// as a picture of its window. Run under a display (scripts/transfer_screenshot.sh
// starts it under Xvfb). Not a test.
//
//   km_transfer_screenshot <work directory> <picture file>
#include <QApplication>
#include <QPixmap>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/initialisation.h"
#include "base/settings/firm_settings.h"
#include "bookeditor/record/record_transfer.h"
#include "bookeditor/transfer/transfer_form.h"
#include "bookeditor/transfer/transfer_print.h"
#include "bookeditor/transfer/transfer_window.h"
#include "dialogs/settings_record.h"
#include "editor/printing/print_settings.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/printer.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: km_transfer_screenshot <Arbeitsverzeichnis> <Bilddatei>\n");
        return 2;
    }
    QApplication anwendung(argc, argv);
    km::BasiseinheitenInitialisieren();
    km::FensterschichtInitialisieren();
    km::tQtFensterschicht schicht;
    km::SpracheSetzen(km::tLanguage::tLngGerman);
    km::EinstellungenInitialisieren();
    km::DruckeinstellungenInitialisieren();
    std::filesystem::current_path(argv[1]);
    {
        std::ofstream f("EINKAUF.TXT", std::ios::binary);
        f << km::EinkaufKopfzeile << "\r\nPapier Meier GmbH;1234567;63050000;Sparkasse Ulm\r\n";
    }
    km::Drucker.Druckernamen = {"Laserdrucker Buero"};
    km::Drucker.DruckerIndex = 0;
    km::DruckerkorrekturSchreiben(0, {-3, 2});
    km::Daten.Firma = "HINZ und KUNZ GmbH";
    km::UeberweisungGiro = true;
    km::UeberweisungGiroeintrag = 0;
    km::UeberweisungBetrag = "1.234,56";
    km::UeberweisungZweck1 = "Rechnung 4711";
    km::UeberweisungZweck2 = "vom 05.03.2024";
    km::Ueberweisungsdialog.UeberweisungsdialogOnSetupShow();
    std::unique_ptr<km::tUeberweisungsformular> f(km::Erzeugen<km::tUeberweisungsformular>(nullptr, km::Ueberweisungsdialog));
    f->Anzeigen();
    f->Show();
    // The user chooses the remembered recipient and types a purpose too long for a box.
    f->EmpfaengerWahl->AuswahlVomBenutzer(0);
    f->VerwendungszweckFeld->TextVomBenutzer("vom 05.03.2024, Lieferschein 0815");
    for (int i = 0; i < 40; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    const QPixmap bild = km::QtWidgetVon(*f)->grab();
    if (!bild.save(QString::fromUtf8(argv[2]), "PNG")) return 1;
    std::printf("%s: %d x %d\n", argv[2], bild.width(), bild.height());
    return 0;
}
