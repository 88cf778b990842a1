// The synchronised call through Qt's own event queue, and the panels, the splitter and
// the log memo on real widgets (offscreen platform).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>

#include "base/initialisation.h"
#include "forms/controls.h"
#include "forms/initialisation.h"
#include "forms/panels.h"
#include "forms/qt/qt_backend.h"
#include "forms/threads.h"

namespace km {
namespace {

// Runs the layer on real Qt widgets: a worker thread writes to a log memo through synchronised
// calls, a red line is checked in the painted pixels, and a splitter is dragged with mouse events.
// The fixture builds a new layer for each test and drops it afterwards. The tests that need a
// native widget look it up by its exact size, so they give the control a size that nothing else
// visible in the form has.
class QtThreads : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        schicht = std::make_unique<tQtFensterschicht>();
    }
    // The forms are locals of the test bodies and are already gone here; events still queued are
    // delivered before the layer goes.
    void TearDown() override {
        QApplication::processEvents();
        schicht.reset();
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

class Auftrag : public tAuftragsThread {
  public:
    explicit Auftrag(std::function<void(Auftrag&)> arbeit) : tAuftragsThread(4u << 20), arbeit_(std::move(arbeit)) {}
    // Waits here and not in the base: arbeit_ and this class's Execute are gone once the base
    // destructor runs.
    ~Auftrag() override { WartenBisEnde(); }
    using tAuftragsThread::Synchronisieren;

  protected:
    void Execute() override { arbeit_(*this); }

  private:
    std::function<void(Auftrag&)> arbeit_;
};

// Returns the first visible match that is not a window, or nullptr. The size has to be unique
// among the visible widgets, otherwise the order of allWidgets decides.
QWidget* WidgetMitGroesse(QSize groesse) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->size() == groesse && !w->isWindow() && w->isVisible()) return w;
    return nullptr;
}

TEST_F(QtThreads, AuftragSchreibtInsProtokollUeberSynchroneAufrufe) {
    std::unique_ptr<tFormular> form(Erzeugen<tFormular>(nullptr));
    form->GrenzenSetzen(50, 50, 320, 200);
    auto* memo = ProtokollmemoErzeugen(form.get(), 0, 0, 320, 200, "");
    form->Show();
    std::thread::id guiThread = std::this_thread::get_id();
    // Atomic because a call that ran on the wrong thread would count here from that thread.
    std::atomic<int> fremd{0};
    Auftrag a([&](Auftrag& selbst) {
        for (int i = 0; i < 50; ++i)
            selbst.Synchronisieren([&, i] {
                if (std::this_thread::get_id() != guiThread) ++fremd;
                memo->Anhaengen("Zeile " + std::to_string(i) + "\n");
            });
    });
    ASSERT_TRUE(a.Starten());
    QElapsedTimer uhr;
    // The GUI thread has to keep processing while the worker runs, because the worker's
    // synchronised calls are carried out here. The clock ends the loop after 20 seconds.
    uhr.start();
    while (!a.Fertig() && uhr.elapsed() < 20000) schicht->AusstehendesVerarbeiten();
    a.WartenBisEnde();
    EXPECT_EQ(fremd, 0);
    // 50 texts each end in a line break, and the empty line after the last break counts too: 50 +
    // 1 = 51. Indices start at 0, so "Zeile 49" is at 49.
    EXPECT_EQ(memo->Zeilenzahl(), 51);
    EXPECT_EQ(memo->ZeilenText(49), "Zeile 49");
}

TEST_F(QtThreads, RoteZeileImProtokoll) {
    std::unique_ptr<tFormular> form(Erzeugen<tFormular>(nullptr));
    form->GrenzenSetzen(50, 50, 320, 200);
    auto* memo = ProtokollmemoErzeugen(form.get(), 0, 0, 301, 157, "");
    memo->FarbeSetzen(clWhite);
    memo->Textfarbe = clBlack;
    memo->ZeileHinzufuegen("WWWWWWWW normal");
    memo->ZeileHinzufuegen("WWWWWWWW Fehler", clRed);
    form->Show();
    QApplication::processEvents();
    // one row each, so that the second row is the red line
    ASSERT_EQ(memo->Bildzeilenzahl(), 2);
    QWidget* w = WidgetMitGroesse(QSize(301, 157));
    ASSERT_NE(w, nullptr);
    const QImage bild = w->grab().toImage();
    const int h = memo->Zeilenhoehe();
    // Counts within the strip of one text row, starting one pixel below the widget's top. With a
    // row height of 15, row 1 would cover y 16 to 30.
    auto roteUndSchwarze = [&](int zeile, int& rot, int& schwarz) {
        rot = schwarz = 0;
        for (int y = 1 + zeile * h; y < 1 + (zeile + 1) * h; ++y)
            for (int x = 0; x < 250; ++x) {
                const QColor c = bild.pixelColor(x, y);
                // The limits leave a gap: white background and mid-grey edge pixels of smoothed
                // glyphs count as neither red nor black.
                if (c.red() > 180 && c.green() < 80 && c.blue() < 80) ++rot;
                if (c.red() < 80 && c.green() < 80 && c.blue() < 80) ++schwarz;
            }
    };
    int rot = 0, schwarz = 0;
    roteUndSchwarze(0, rot, schwarz);
    EXPECT_EQ(rot, 0);
    EXPECT_GT(schwarz, 20);
    roteUndSchwarze(1, rot, schwarz);
    EXPECT_GT(rot, 20);
    EXPECT_EQ(schwarz, 0);
}

TEST_F(QtThreads, TeilerMitDerMausZiehen) {
    std::unique_ptr<tFormular> form(Erzeugen<tFormular>(nullptr));
    form->GrenzenSetzen(50, 50, 401, 300);
    auto* oben = PanelErzeugen(form.get(), 0, 0, 401, 100);
    oben->AusrichtungSetzen(tAusrichtung::alTop);
    auto* teiler = SplitterErzeugen(form.get(), tAusrichtung::alTop, 7, 13);
    auto* rest = PanelErzeugen(form.get(), 0, 0, 10, 10);
    rest->AusrichtungSetzen(tAusrichtung::alClient);
    std::int32_t versatz = 0;
    teiler->OnMoved = [&](tSplitter&, std::int32_t v) { versatz = v; };
    form->Show();
    QApplication::processEvents();
    QWidget* w = WidgetMitGroesse(QSize(401, 7));
    ASSERT_NE(w, nullptr);
    auto senden = [w](QEvent::Type art, QPointF lokal, Qt::MouseButtons knoepfe) {
        // The global position is worked out anew at each send, so it follows the splitter once
        // that has moved.
        QMouseEvent e(art, lokal, w->mapToGlobal(lokal), Qt::LeftButton, knoepfe, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    senden(QEvent::MouseButtonPress, QPointF(20, 3), Qt::LeftButton);
    // From y 3 to y 43 is 40 pixels down, so the upper panel grows from 100 to 140.
    senden(QEvent::MouseMove, QPointF(20, 43), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(oben->Hoehe(), 140);
    EXPECT_EQ(w->geometry().top(), 140);  // the widget followed the layer
    // The splitter moved with the pointer: the pointer is now at its grip again.
    senden(QEvent::MouseButtonRelease, QPointF(20, 3), Qt::NoButton);
    // Press and release have the same local y of 3; the 40 comes from the splitter's own movement
    // between them.
    EXPECT_EQ(versatz, 40);
    // The client panel starts below the splitter: 140 + 7 = 147.
    EXPECT_EQ(rest->Oben(), 147);
}

}  // namespace
}  // namespace km
