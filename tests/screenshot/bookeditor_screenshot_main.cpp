// Bookkeeping editor windows on files of a firm's year directory, coloured with the
// firm's chart, each saved as a picture of its window. Run under a display
// (scripts/bookeditor_screenshot.sh starts it under Xvfb on the sample firm). Not a test.
//
//   km_bookeditor_screenshot <year directory> <output directory> <type>:<file> ...
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "accounts/chart/chart_loader.h"
#include "bookeditor/editor/account_snapshot.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/colouring/syntax_colouring.h"
#include "base/text/code_pages.h"
#include "cli/initialisation.h"
#include "dialogs/settings_record.h"
#include "editor/initialisation.h"
#include "editor/view/markup_colours.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "support/recording_frontend.h"

// Returns 2 for too few arguments and 1 if the chart cannot be loaded or at least one picture
// failed. A failing file is counted and the remaining ones are still processed.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "Aufruf: km_bookeditor_screenshot <Jahresverzeichnis> <Ausgabeverzeichnis> <Typ>:<Datei> ...\n");
        return 2;
    }
    QApplication anwendung(argc, argv);
    km::BasisInitialisieren();
    km::FensterschichtInitialisieren();
    km::EditorbereichInitialisieren();
    km::tQtFensterschicht schicht;
    km::SpracheSetzen(km::tLanguage::tLngGerman);
    km::test::tBildschirmAufzeichnung schirm;
    // Messages go to the recording instead of a window, so they can be printed if loading the
    // chart fails.
    km::Bildschirm = &schirm;
    // From here on relative paths start at the year directory. This holds for the files named on
    // the command line and also for the output directory.
    std::filesystem::current_path(argv[1]);
    if (!km::KontenLaden()) {
        std::fprintf(stderr, "Kontenplan nicht lesbar:\n%s\n", schirm.AlsText().c_str());
        return 1;
    }
    for (std::int32_t i = km::Syntaxfarbe::Erste; i <= km::Syntaxfarbe::Letzte; ++i)
        km::ZusatzfarbeSetzen(i, km::EditorfarbeStandard(i));
    const std::filesystem::path ausgabe = argv[2];
    int fehler = 0;
    for (int a = 3; a < argc; ++a) {
        const std::string auftrag = argv[a];
        // Splits at the first colon, so later colons stay in the file name. Without a colon both
        // parts are the whole argument, since npos + 1 wraps to 0, and a text without leading
        // digits gives type 0.
        const auto doppelpunkt = auftrag.find(':');
        const std::int32_t typ = std::atoi(auftrag.substr(0, doppelpunkt).c_str());
        const std::string datei = auftrag.substr(doppelpunkt + 1);
        km::tSchrift schrift;
        schrift.Name = "DejaVu Sans Mono";
        schrift.Groesse = 10;
        schrift.FesteBreite = true;
        km::tKalmorenEditor* editor = km::EditorfensterErzeugen(nullptr, typ);
        // The host window is owned here and goes away at the end of each pass, also on the
        // continue below. The editor pointer is used only within that time.
        std::unique_ptr<km::tEditorForm> fenster(editor->Wirtsfenster);
        fenster->GrenzenSetzen(40, 40, 820, 560);
        if (!editor->DateiLaden(km::DateinameAusUtf8(std::filesystem::absolute(datei).string()))) {
            std::fprintf(stderr, "Datei nicht lesbar: %s\n", datei.c_str());
            ++fehler;
            continue;
        }
        editor->CaptionSetzen(km::DateinameAusUtf8(datei));
        editor->FontSetzen(&schrift);
        fenster->Show();
        editor->FontSetzen(&schrift);
        // No event loop is running, so events are handled by hand to let the window appear and
        // paint before it is grabbed. The 40 rounds sleep 20 ms each, at least 0.8 s in total.
        for (int i = 0; i < 40; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        }
        const QPixmap bild = km::QtWidgetVon(*fenster)->grab();
        // Only the stem of the file name is kept, so a/x.txt and b/x.dat both become x.png and the
        // later picture replaces the earlier one.
        const std::string name = (ausgabe / (std::filesystem::path(datei).stem().string() + ".png")).string();
        if (!bild.save(QString::fromStdString(name), "PNG")) ++fehler;
        std::printf("%s: %d x %d\n", name.c_str(), bild.width(), bild.height());
    }
    return fehler == 0 ? 0 : 1;
}
