// A chart window on the Qt backend, offscreen: the bars reach the pixels in the colours of
// the colour table at the places the geometry gives, a pie's sectors likewise, and the
// window passes the layout check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "base/initialisation.h"
#include "dialogs/settings_record.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"
#include "gui/charts/chart_window.h"
#include "support/layout_check.h"

namespace km {
namespace {

class AbbildungQt : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        schicht = std::make_unique<tQtFensterschicht>();
        Abbildungszustand.Abbildungen = &haken;
        Abbildungszustand.AbbildungAktiv = false;
        dngemeinsam.NeueNotebookdaten.KeineGrafiken = false;
        Abbildungsstand.LaufBeendet = true;
    }
    void TearDown() override {
        AbbildungenSchliessen();
        QApplication::processEvents();
        Abbildungszustand.Abbildungen = nullptr;
        Abbildungszustand.AbbildungAktiv = false;
        schicht.reset();
    }
    void Zeile(const std::string& text, std::vector<double> werte) {
        haken.AbbZeileBeginn();
        haken.AbbVariablenname(text);
        for (double w : werte) haken.AbbWert(w);
        haken.AbbZeileEnde();
    }
    // The chart control's pixels.
    static QImage Bild(const TAbbild& f) {
        QApplication::processEvents();
        for (QWidget* w : QApplication::allWidgets())
            if (!w->isWindow() && w->isVisible() && w->size() == QSize(f.DiagrammBild->Breite(), f.DiagrammBild->Hoehe()) &&
                w->window()->windowTitle().toStdString() == f.Beschriftung())
                return w->grab().toImage();
        return {};
    }
    static QColor Farbe(tFarbe f) { return {RotAnteil(f), GruenAnteil(f), BlauAnteil(f)}; }
    static QColor Pixel(const QImage& b, std::int32_t x, std::int32_t y) {
        const double s = b.devicePixelRatio();
        return b.pixelColor(static_cast<int>(x * s), static_cast<int>(y * s));
    }
    std::unique_ptr<tQtFensterschicht> schicht;
    tAbbildungenGrafisch haken;
};

TEST_F(AbbildungQt, SaeulenUndTorteInDenFarbenDerTabelle) {
    haken.AbbBefehl("S\xC4ULE");
    haken.AbbBefehl("TITEL Umsatz");
    haken.AbbVorAusgabezeile();
    haken.AbbAusgabezeile("Umsatz  Kosten");
    Zeile("Q1", {100, 40});
    Zeile("Q2", {60, 80});
    haken.AbbBefehl("ENDE");
    ASSERT_EQ(Abbildungsstand.Fenster.size(), 1u);
    TAbbild& f = *Abbildungsstand.Fenster[0];
    const QImage bild = Bild(f);
    ASSERT_FALSE(bild.isNull());
    const tAbbGeometrie g = AbbGeometrie(*f.DiagrammBild->Diagramm, f.DiagrammBild->Breite(), f.DiagrammBild->Hoehe());
    ASSERT_EQ(g.Saeulen.size(), 4u);
    for (const tAbbSaeule& s : g.Saeulen) {
        // Inside the front face (off its frame): the series' colour; just above its top
        // and left of the offset: the white background.
        const tRechteck& v = s.Vorne;
        const std::int32_t mx = (v.Left + v.Right) / 2, my = (v.Top + v.Bottom) / 2;
        EXPECT_EQ(Pixel(bild, mx, my), Farbe(AbbFarbe(static_cast<std::int32_t>(s.Reihe)))) << s.Reihe << " " << s.Punkt;
        EXPECT_EQ(Pixel(bild, v.Left + 2, v.Bottom - 3), Farbe(s.Farbe));
    }
    // The first bar (Q1, Umsatz 100) reaches the plot's top minus nothing: red at its top.
    const tAbbSaeule& erste = g.Saeulen[0].Reihe == 0 ? g.Saeulen[0] : g.Saeulen[2];
    EXPECT_EQ(Pixel(bild, (erste.Vorne.Left + erste.Vorne.Right) / 2, erste.Vorne.Top + 2), Farbe(AbbFarbe(0)));
    EXPECT_EQ(Pixel(bild, 3, 3), QColor(Qt::white));
    EXPECT_EQ(test::LayoutPruefen(f), std::vector<std::string>{});

    // A pie in the second window: up-right of the centre the first sector's colour.
    haken.AbbBefehl("TORTE");
    haken.AbbBefehl("TITEL Kosten");
    Zeile("Miete", {1});
    Zeile("Porto", {3});
    haken.AbbBefehl("ENDE");
    ASSERT_EQ(Abbildungsstand.Fenster.size(), 2u);
    TAbbild& t = *Abbildungsstand.Fenster[1];
    const QImage torte = Bild(t);
    const tAbbGeometrie tg = AbbGeometrie(*t.DiagrammBild->Diagramm, t.DiagrammBild->Breite(), t.DiagrammBild->Hoehe());
    const std::int32_t r = tg.Radius / 2;
    EXPECT_EQ(Pixel(torte, tg.Mitte.X + r, tg.Mitte.Y - r), Farbe(AbbFarbe(0)));
    EXPECT_EQ(Pixel(torte, tg.Mitte.X - r, tg.Mitte.Y + r), Farbe(AbbFarbe(1)));
}

}  // namespace
}  // namespace km
