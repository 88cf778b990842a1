// The bookkeeping editor in its host window on the Qt backend, offscreen: the colours
// of a booking line reach the pixels, and the window passes the layout check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "accounts/basic_chart.h"
#include "accounts/chart/chart_loader.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/editor/account_snapshot.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "dialogs/settings_record.h"
#include "editor/initialisation.h"
#include "editor/view/markup_colours.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "support/firm_fixture.h"
#include "support/own_config_dir.h"
#include "support/layout_check.h"

namespace km {
namespace {

class KalmorenEditorQt : public test::FirmaTest {
  protected:
    std::unique_ptr<tQtFensterschicht> Schicht;
    std::unique_ptr<tEditorForm> Fenster;
    tKalmorenEditor* Editor = nullptr;

    void SetUp() override {
        FirmaTest::SetUp();
        // A data directory of the test's own with a font file: the editor's set-up
        // neither touches the user's nor asks about a missing font file.
        Konfiguration.emplace(Firma / "konfig");
        FensterschichtInitialisieren();
        EditorbereichInitialisieren();
        Schicht = std::make_unique<tQtFensterschicht>();
        EditorVerbindungen = {};
        EditorKontenquelle = [] { return &LiveKontenquelle(); };
        for (std::int32_t i = Syntaxfarbe::Erste; i <= Syntaxfarbe::Letzte; ++i)
            ZusatzfarbeSetzen(i, EditorfarbeStandard(i));
        DateiSchreiben("KONTPLAN", test::Grundplan + std::string("***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
                                                                 "1200 Bank\r\n"
                                                                 "***Aufwandskonten\r\n"
                                                                 "4000 Material (v)\r\n"_cp));
        ASSERT_TRUE(KontenLaden());
        const std::string pfad = DateiSchreiben("BUCH.TXT",
                                                "01.03.24 text 4000:1200 850,00\r\n"
                                                "01.03.24 text 4000:9999 850,00\r\n");
        Editor = EditorfensterErzeugen(nullptr, EditortypBuchungen);
        Fenster.reset(Editor->Wirtsfenster);
        Fenster->GrenzenSetzen(0, 0, 600, 300);
        ASSERT_TRUE(Editor->DateiLaden(pfad));
        tSchrift schrift;
        schrift.Name = "Monospace";
        schrift.FesteBreite = true;
        Editor->FontSetzen(&schrift);
        Fenster->Show();
        QApplication::processEvents();
    }
    void TearDown() override {
        Fenster.reset();
        QApplication::processEvents();
        Schicht.reset();
        FirmaTest::TearDown();
        Konfiguration.reset();
    }
    std::optional<test::tEigeneKonfiguration> Konfiguration;

    QImage Bild() const {
        QApplication::processEvents();
        for (QWidget* w : QApplication::allWidgets())
            if (!w->isWindow() && w->focusPolicy() == Qt::StrongFocus &&
                w->size() == QSize(Editor->Breite(), Editor->Hoehe()))
                return w->grab().toImage();
        return {};
    }

    QWidget* Editorwidget() const { return QtInnenflaecheVon(*Editor); }

    // How many pixels of the cells (window row, columns von..bis) have the colour.
    std::int32_t Pixel(const QImage& bild, std::int32_t zeile, std::int32_t von, std::int32_t bis, tFarbe farbe) const {
        const QColor soll(RotAnteil(farbe), GruenAnteil(farbe), BlauAnteil(farbe));
        const double skala = bild.devicePixelRatio();
        std::int32_t n = 0;
        for (std::int32_t y = Editor->ZeilenOben(zeile); y < Editor->ZeilenOben(zeile + 1); ++y)
            for (std::int32_t x = Editor->SpalteLinks(von); x < Editor->SpalteLinks(bis + 1); ++x)
                if (bild.pixelColor(static_cast<int>(x * skala), static_cast<int>(y * skala)) == soll) ++n;
        return n;
    }
};

TEST_F(KalmorenEditorQt, GemalteBuchungszeileTraegtDieFarbeDerBuchungsart) {
    const QImage bild = Bild();
    ASSERT_FALSE(bild.isNull());
    const tFarbe aufwand = ZusatzfarbeLesen(Syntaxfarbe::OK_Aufwand);
    // The pair "4000:1200" in columns 15 to 23 is drawn in the expense colour (the
    // glyphs' cores; their edges are smoothed), the date before it is not.
    EXPECT_GT(Pixel(bild, 1, 15, 23, aufwand), 5);
    EXPECT_EQ(Pixel(bild, 1, 1, 8, aufwand), 0);
    // The unknown credit account of line 2: ":9999" on the fault background.
    const tFarbe falsch = ZusatzfarbeLesen(Syntaxfarbe::falsch);
    EXPECT_GT(Pixel(bild, 2, 19, 23, falsch), 5 * 20);
    EXPECT_EQ(Pixel(bild, 1, 19, 23, falsch), 0);
}

// The window's title is the status line: after each typed key it shows the cursor's new
// column and the modified mark at once, not a timer tick later. No timer runs between
// the keys here: the keys are delivered one after the other without an event loop.
TEST_F(KalmorenEditorQt, StatuszeileFolgtDerTaste) {
    QWidget* w = Editorwidget();
    ASSERT_NE(w, nullptr);
    w->setFocus();
    QApplication::processEvents();
    const std::string name = Editor->DateinameLesen();
    auto titel = [&] { return w->window()->windowTitle().toStdString(); };
    Editor->GeheZu({2, 1});
    QTest::keyClick(w, Qt::Key_End);
    EXPECT_EQ(titel(), name + " (31,2)");
    QTest::keyClick(w, Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(Editor->ZeilentextLesen(2), "01.03.24 text 4000:9999 850,00x");
    EXPECT_EQ(titel(), name + " (32,2 *)");
    QTest::keyClicks(w, "yz");
    EXPECT_EQ(titel(), name + " (34,2 *)");
    // A key that types nothing but moves the cursor follows as well.
    QTest::keyClick(w, Qt::Key_Home);
    EXPECT_EQ(titel(), name + " (1,2 *)");
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(titel(), name + " (1,3 *)");
}

TEST_F(KalmorenEditorQt, LayoutDesEditorfensters) {
    EXPECT_NE(Fenster->Menue(), nullptr);
    EXPECT_EQ(test::LayoutPruefen(*Fenster), std::vector<std::string>{});
}

}  // namespace
}  // namespace km
