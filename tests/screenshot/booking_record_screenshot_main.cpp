// The booking-record dialog opened on a booking line of the sample firm (a VAT booking
// with a cost-centre designator) and saved as a picture of its window. Run under a
// display (scripts/booking_record_screenshot.sh starts it under Xvfb on the sample
// firm). Not a test.
//
//   km_booking_record_screenshot <year directory> <picture file> [profi]
#include <QApplication>
#include <QPixmap>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "accounts/chart/chart_loader.h"
#include "accounts/positions/positions.h"
#include "accounts/year/periods.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/date_codes.h"
#include "bookeditor/record/booking_record_form.h"
#include "bookeditor/record/record_editor.h"
#include "cli/initialisation.h"
#include "dialogs/settings_record.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "support/recording_frontend.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: km_booking_record_screenshot <Jahresverzeichnis> <Bilddatei> [profi]\n");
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
    km::PositionsdateiLesen("Position.txt");
    km::Daten3.MwstZeitraum[0].Beginn = km::TTMMJJZuDatum("01.01.00");
    km::Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.055};
    km::Zeitraeume.Buchungsjahr = 2025;
    // The first booking of the sample's March file, at its columns.
    const std::string zeile = km::TextAusUtf8(
        "BA03-1 02.03.25 Miete Lager und Büro 03/2025 $VERWALTUNG 4210:1200 2.380,00");
    const km::tBuchungszeilenfelder z = km::BuchungszeileZerlegen(zeile);
    km::tBuchungssatzDialog& d = km::Buchungsdialog();
    d.Buchungsjahr = 2025;
    d.Laden(z.Beleg, z.Datum, z.Text, z.Soll, z.Haben, z.Kennbuchstaben, z.Betrag, km::tSpalten{1, 8, 17, 62, 75});
    km::BuchungssatzFormularZeigen(nullptr);
    km::tBuchungssatzFormular* f = km::BuchungssatzFormular();
    if (!f) return 1;
    if (argc > 3 && std::strcmp(argv[3], "profi") == 0) f->BestandskontoKaestchen->BeiKlick();
    d.BuchungstextFeldChange();
    f->Anzeigen();
    for (int i = 0; i < 40; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    const QPixmap bild = km::QtWidgetVon(*f)->grab();
    if (!bild.save(QString::fromUtf8(argv[2]), "PNG")) return 1;
    std::printf("%s: %d x %d\n", argv[2], bild.width(), bild.height());
    return 0;
}
