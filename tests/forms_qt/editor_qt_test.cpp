// The editor on the Qt backend (offscreen): painted pixels of a row and of the caret,
// two views of one text, a mouse selection, the wheel, a file dropped on the host
// window, and a drag between two views.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

#include "base/files/programs.h"
#include "base/initialisation.h"
#include "base/text/code_pages.h"
#include "fake_window.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using test::TextSetzen;
using test::TTestEditor;

class QtEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        schicht = std::make_unique<tQtFensterschicht>();
    }
    void TearDown() override {
        fenster.clear();
        QApplication::processEvents();
        schicht.reset();
    }

    // A shown host window with its editor; a further view of `von` when given.
    TTestEditor* Editorfenster(TTestEditor* von = nullptr, int links = 0) {
        fenster.emplace_back(Erzeugen<tEditorForm>(nullptr));
        tEditorForm* f = fenster.back().get();
        // Each window its own width: the editor's surface is found by its size.
        f->GrenzenSetzen(links, 0, 500 - 10 * static_cast<int>(fenster.size()), 300);
        auto* e = Erzeugen<TTestEditor>(f);
        tSchrift schrift;
        schrift.Name = "Monospace";
        schrift.FesteBreite = true;
        if (von) {
            von->WeitereAnsichtEinrichten(*e);
        } else {
            f->HandleSicherstellen();
            e->Einrichten();
            f->Show();
        }
        e->FontSetzen(&schrift);
        if (e->CaretGezeigt == 0) e->FokusErhalten();
        QApplication::processEvents();
        return e;
    }

    static QWidget* Flaeche(const TEditor& e) {
        for (QWidget* w : QApplication::allWidgets())
            if (!w->isWindow() && w->focusPolicy() == Qt::StrongFocus && w->size() == QSize(e.Breite(), e.Hoehe()))
                return w;
        return nullptr;
    }

    static QImage Bild(const TEditor& e) {
        QApplication::processEvents();
        QWidget* w = Flaeche(e);
        return w ? w->grab().toImage() : QImage();
    }

    // Middle of a character cell (window row and column).
    static QPoint Zellmitte(const TEditor& e, int zeile, int spalte) {
        return {e.SpalteLinks(spalte) + static_cast<int>(e.Zeichenbreite / 2), e.ZeilenOben(zeile) + e.Zeichenhoehe / 2};
    }

    static void Warten(int ms) {
        QEventLoop schleife;
        QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
        schleife.exec();
    }

    std::unique_ptr<tQtFensterschicht> schicht;
    std::vector<std::unique_ptr<tEditorForm>> fenster;
};

TEST_F(QtEditorTest, ZeileUndBlockInPixeln) {
    TTestEditor* e = Editorfenster();
    ASSERT_GT(e->Zeichenhoehe, 0);
    ASSERT_GT(e->Fensterhoehe, 3);
    TextSetzen(*e, {"K   K", "Bank"});
    e->BlockanfangSetzen({1, 1});
    e->BlockendeSetzen({1, 5});
    e->BlockZeigen();
    e->AlleAnsichtenNeuZeichnen();
    const QImage bild = Bild(*e);
    ASSERT_FALSE(bild.isNull());
    // Inside the block a blank cell is the block background (black), behind it white.
    EXPECT_EQ(bild.pixelColor(Zellmitte(*e, 1, 3)), QColor(0, 0, 0));
    EXPECT_EQ(bild.pixelColor(Zellmitte(*e, 1, 7)), QColor(255, 255, 255));
    // The letters of row 2 put dark pixels into their cells; a row past the end is white.
    bool dunkel = false;
    for (int x = e->SpalteLinks(1); x < e->SpalteLinks(5); ++x)
        for (int y = e->ZeilenOben(2); y < e->ZeilenOben(3); ++y) dunkel = dunkel || bild.pixelColor(x, y).lightness() < 128;
    EXPECT_TRUE(dunkel);
    EXPECT_EQ(bild.pixelColor(Zellmitte(*e, 3, 2)), QColor(255, 255, 255));
}

TEST_F(QtEditorTest, CaretAmFussDerZelle) {
    TTestEditor* e = Editorfenster();
    TextSetzen(*e, {"Soll", "Haben"});
    e->GeheZu({2, 7});
    e->CaretAktualisieren();
    ASSERT_TRUE(e->CaretGezeichnet);
    const int unten = e->ZeilenOben(3) - 1;
    const int x = e->SpalteLinks(e->Fensterspalte) + 1;
    EXPECT_EQ(Bild(*e).pixelColor(x, unten), QColor(0, 0, 0));
    EXPECT_EQ(Bild(*e).pixelColor(x, e->ZeilenOben(2) + 1), QColor(255, 255, 255));
    // Moved on, the caret leaves a clean cell behind.
    e->GeheZu({2, 9});
    const int weiter = e->SpalteLinks(e->Fensterspalte) + 1;
    const QImage bild = Bild(*e);
    EXPECT_EQ(bild.pixelColor(x, unten), QColor(255, 255, 255));
    EXPECT_EQ(bild.pixelColor(weiter, unten), QColor(0, 0, 0));
    // Overwrite mode: the caret is a full inverted cell.
    e->EinfuegemodusSetzen(false);
    EXPECT_EQ(Bild(*e).pixelColor(weiter, e->ZeilenOben(2) + 1), QColor(0, 0, 0));
}

TEST_F(QtEditorTest, ZweiAnsichtenZeigenDieEingabe) {
    TTestEditor* a = Editorfenster();
    TextSetzen(*a, {"Kasse", "Bank"});
    TTestEditor* b = Editorfenster(a);
    // The offscreen screen is too small to put the second window beside the first.
    const tPunkt schirm = Fensterschicht->Bildschirmgroesse();
    if (schirm.X >= 1003) { EXPECT_EQ(b->Wirtsfenster->Links(), 493); }
    a->Fokussieren();
    a->GeheZu({1, 1});
    for (char z : std::string("Neu ")) a->ZeichenEingabe(z, 1);
    a->AlleAnsichtenNeuZeichnen();
    const QImage bildA = Bild(*a);
    const QImage bildB = Bild(*b);
    const QRect zeile1(a->SpalteLinks(1), a->ZeilenOben(1), a->SpalteLinks(10) - a->SpalteLinks(1), a->Zeichenhoehe);
    EXPECT_EQ(bildA.copy(zeile1), bildB.copy(zeile1));
    const QRect zeile2(a->SpalteLinks(1), a->ZeilenOben(2), zeile1.width(), a->Zeichenhoehe);
    EXPECT_NE(bildA.copy(zeile1), bildA.copy(zeile2));
    EXPECT_EQ(b->ZeilentextLesen(1), "Neu Kasse");
}

TEST_F(QtEditorTest, MausauswahlUndRad) {
    TTestEditor* e = Editorfenster();
    std::vector<std::string> zeilen;
    for (int i = 1; i <= 100; ++i) zeilen.push_back("Zeile " + std::to_string(i));
    TextSetzen(*e, zeilen);
    QWidget* w = Flaeche(*e);
    ASSERT_NE(w, nullptr);
    auto maus = [w](QEvent::Type art, QPoint p, Qt::MouseButton knopf, Qt::MouseButtons knoepfe) {
        QMouseEvent ereignis(art, QPointF(p), QPointF(w->mapToGlobal(p)), knopf, knoepfe, Qt::NoModifier);
        QApplication::sendEvent(w, &ereignis);
    };
    maus(QEvent::MouseButtonPress, Zellmitte(*e, 1, 2), Qt::LeftButton, Qt::LeftButton);
    maus(QEvent::MouseMove, Zellmitte(*e, 3, 5), Qt::NoButton, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, Zellmitte(*e, 3, 5), Qt::LeftButton, Qt::NoButton);
    TEditorPos anfang, ende;
    ASSERT_TRUE(e->BlockanfangLesen(anfang));
    ASSERT_TRUE(e->BlockendeLesen(ende));
    EXPECT_EQ(anfang, (TEditorPos{1, 2}));
    EXPECT_EQ(ende, (TEditorPos{3, 5}));
    EXPECT_EQ(Bild(*e).pixelColor(Zellmitte(*e, 2, 9)), QColor(0, 0, 0));  // a marked blank
    // One wheel notch toward the user scrolls three lines.
    QWheelEvent rad(QPointF(20, 20), QPointF(w->mapToGlobal(QPoint(20, 20))), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &rad);
    EXPECT_EQ(e->ZeilennummerErmitteln(e->ObersteZeile), 4);
}

TEST_F(QtEditorTest, DateiAufsWirtsfensterFallenLassen) {
    TTestEditor* e = Editorfenster();
    TextSetzen(*e, {"Anfang"});
    const fs::path datei = fs::temp_directory_path() / ("km_qt_ablage_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(datei) << "Kasse 100\r\n";
    e->GeheZu({1, 1});
    QWidget* innen = nullptr;
    for (QWidget* w : Flaeche(*e)->window()->findChildren<QWidget*>())
        if (w->acceptDrops()) innen = w;
    ASSERT_NE(innen, nullptr);
    QMimeData daten;
    daten.setUrls({QUrl::fromLocalFile(QString::fromStdString(datei.string()))});
    QDragEnterEvent hinein(QPoint(30, 30), Qt::CopyAction, &daten, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(innen, &hinein);
    EXPECT_TRUE(hinein.isAccepted());
    QDropEvent ablage(QPointF(30, 30), Qt::CopyAction, &daten, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(innen, &ablage);
    EXPECT_EQ(e->Zeilen(), (std::vector<std::string>{"Kasse 100", "Anfang"}));
    fs::remove(datei);
}

TEST_F(QtEditorTest, BlockInEineAndereAnsichtZiehen) {
    TTestEditor* a = Editorfenster();
    TTestEditor* b = Editorfenster(nullptr, 520);
    TextSetzen(*a, {"Soll Haben"});
    TextSetzen(*b, {"Saldo"});
    a->BlockanfangSetzen({1, 6});
    a->BlockendeSetzen({1, 11});
    a->BlockZeigen();
    a->ZiehenBeginnen();
    ASSERT_TRUE(ZiehenLaeuft());
    const std::string datei = DateinameZuUtf8(a->Ziehdateiname);
    EXPECT_TRUE(fs::exists(datei));
    ZiehenBewegen(a, 10, 10);
    const QPoint ziel(b->SpalteLinks(7), b->ZeilenOben(1) + 2);
    ZiehenBewegen(b, ziel.x(), ziel.y());
    EXPECT_EQ(Ziehvorgang.Cursor, tZiehcursor::Mehrfach);
    ZiehenLoslassen(b, ziel.x(), ziel.y());
    EXPECT_EQ(b->Zeilen(), (std::vector<std::string>{"SaldoHaben"}));
    EXPECT_EQ(a->Zeilen(), (std::vector<std::string>{"Soll Haben"}));
    // The drag's file goes on the timer, a moment after the drop.
    Warten(200);
    EXPECT_FALSE(fs::exists(datei));
    EXPECT_FALSE(fs::exists(fs::path(datei).parent_path()));
}

// A red bar across a window row, drawn on the editor's canvas like any drawing outside
// a paint event: it stays until the editor paints that row again.
void RotMarkieren(TTestEditor& e, int zeile) {
    tCanvas* c = e.Canvas();
    ASSERT_NE(c, nullptr);
    c->Pinselstil = tPinselstil::Voll;
    c->Pinselfarbe = 0x0000FF;
    c->RechteckFuellen({e.SpalteLinks(1), e.ZeilenOben(zeile), e.SpalteLinks(e.Fensterbreite), e.ZeilenOben(zeile + 1)});
}

bool Rot(const QImage& bild, const QPoint& p) {
    return bild.pixelColor(p) == QColor(255, 0, 0);
}

// What the window shows of the editor after the pending paint events. Grabbing the
// widget itself would paint it anew; the window's backing store holds what the paint
// events left.
QImage Bildschirm(const TEditor& e, QWidget& w) {
    QApplication::processEvents();
    QWidget* fenster = w.window();
    const QPoint ort = w.mapTo(fenster, QPoint(0, 0));
    return fenster->screen()->grabWindow(fenster->winId(), ort.x(), ort.y(), e.Breite(), e.Hoehe()).toImage();
}

TEST_F(QtEditorTest, NurBeschaedigteZeilenWerdenNeuGemalt) {
    struct tFall {
        const char* Name;
        std::function<void(TTestEditor&, QWidget&)> Anlass;
        bool Zeile2Neu;  // row 2 painted again (its red gone)
        bool Zeile6Neu;
    };
    const std::vector<tFall> faelle = {
        // The window system asks for all: every row is painted.
        {"ganze Flaeche", [](TTestEditor&, QWidget& w) { w.update(); }, true, true},
        // The layer asks for a strip over rows 2 and 3: only those.
        {"Streifen",
         [](TTestEditor& e, QWidget&) {
             e.Ungueltig({e.SpalteLinks(3), e.ZeilenOben(2) + 2, e.SpalteLinks(6), e.ZeilenOben(3) + 2});
         },
         true, false},
        // What the editor paints itself is on the image: the paint event only copies it.
        {"Taste in Zeile 1",
         [](TTestEditor& e, QWidget&) {
             e.GeheZu({1, 5});
             char x = 'x';
             e.ZeichenEingabe(x, 1);
         },
         false, false},
        {"Caret blinkt", [](TTestEditor& e, QWidget&) { e.Caret->Blinken(); }, false, false},
    };
    for (const tFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TTestEditor* e = Editorfenster();
        TextSetzen(*e, {"Soll Haben", "Kasse", "Bank", "Post", "Miete", "Zinsen", "Porto"});
        e->GeheZu({1, 1});
        QApplication::processEvents();
        QWidget* w = Flaeche(*e);
        ASSERT_NE(w, nullptr);
        RotMarkieren(*e, 2);
        RotMarkieren(*e, 6);
        const QPoint zeile2(e->SpalteLinks(4), e->ZeilenOben(2) + e->Zeichenhoehe / 2);
        const QPoint zeile6(e->SpalteLinks(4), e->ZeilenOben(6) + e->Zeichenhoehe / 2);
        ASSERT_TRUE(Rot(Bildschirm(*e, *w), zeile2));
        fall.Anlass(*e, *w);
        const QImage bild = Bildschirm(*e, *w);
        EXPECT_EQ(!Rot(bild, zeile2), fall.Zeile2Neu);
        EXPECT_EQ(!Rot(bild, zeile6), fall.Zeile6Neu);
        fenster.clear();
        QApplication::processEvents();
    }
}

// At a scale factor of 2 the text is rasterised for the device, not drawn at half the
// size and doubled. The scale is fixed when the application starts, so the test runs
// itself again in a process of its own with the factor set.
TEST_F(QtEditorTest, SkalierungZweiMaltFuerDasGeraet) {
    if (!qEnvironmentVariableIsSet("KM_TEST_SKALIERT")) {
        const std::string selbst = fs::read_symlink("/proc/self/exe").string();
        ::setenv("QT_SCALE_FACTOR", "2", 1);
        ::setenv("KM_TEST_SKALIERT", "1", 1);
        const int ergebnis =
            ProgrammAusfuehrenUndWarten(selbst + " --gtest_filter=QtEditorTest.SkalierungZweiMaltFuerDasGeraet");
        ::unsetenv("QT_SCALE_FACTOR");
        ::unsetenv("KM_TEST_SKALIERT");
        EXPECT_EQ(ergebnis, 0);
        return;
    }
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    TTestEditor* e = Editorfenster();
    TextSetzen(*e, {"Soll Haben 1234 Kasse"});
    e->AlleAnsichtenNeuZeichnen();
    QApplication::processEvents();
    QWidget* w = Flaeche(*e);
    ASSERT_NE(w, nullptr);
    const QImage bild = w->grab().toImage();
    EXPECT_EQ(bild.size(), w->size() * 2);
    // A picture doubled from half the size has every aligned 2 x 2 block in one colour;
    // glyph edges drawn for the device do not.
    int dunkel = 0;
    int uneben = 0;
    for (int y = 2 * e->ZeilenOben(1); y + 1 < 2 * e->ZeilenOben(2); y += 2)
        for (int x = 2 * e->SpalteLinks(1); x + 1 < 2 * e->SpalteLinks(22); x += 2) {
            const QRgb a = bild.pixel(x, y);
            if (qGray(a) < 128) ++dunkel;
            if (bild.pixel(x + 1, y) != a || bild.pixel(x, y + 1) != a || bild.pixel(x + 1, y + 1) != a) ++uneben;
        }
    EXPECT_GT(dunkel, 20);
    EXPECT_GT(uneben, 20);
}

}  // namespace
}  // namespace km
