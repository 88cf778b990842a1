// Charts on the recording backend: the bar width, colour, label and number tables, the
// geometry of bars, pies and the offset depth, and the command sequences of chart blocks
// as the engine reports them (windows reused run after run, swapped pies, minimum,
// bounds of 21 values and colours, errors of the commands).
#include <gtest/gtest.h>

#include <algorithm>

#include "base/frontend.h"
#include "base/text/code_pages.h"
#include "dialogs/settings_record.h"
#include "forms/fake_backend.h"
#include "gui/charts/chart_window.h"
#include "gui/charts/chart_wiring.h"
#include "support/recording_frontend.h"

namespace km {
namespace {

TEST(AbbTabellen, SaeulenbreiteFarbenLabelsZahlen) {
    struct Fall {
        std::size_t reihen;
        std::int32_t einstellung, breite;
    };
    // 3/4*70 = 52.5 -> 52 (half to even); 3/5*70 = 42; 3/7*255 = 109 -> above 100 -> 80;
    // 3/4*0 = 0 -> 80; one series keeps the setting as it is.
    for (const Fall& f : {Fall{1, 70, 70}, {2, 70, 52}, {3, 70, 42}, {2, 40, 30}, {5, 255, 80}, {2, 0, 80}, {1, 0, 0}})
        EXPECT_EQ(AbbSaeulenbreite(f.reihen, f.einstellung), f.breite) << f.reihen << " " << f.einstellung;

    EXPECT_EQ(AbbFarbe(0), FarbeAusAnteilen(0xFF, 0, 0));
    EXPECT_EQ(AbbFarbe(2), FarbeAusAnteilen(0, 0, 0xFF));
    EXPECT_EQ(AbbFarbe(20), FarbeAusAnteilen(0xFF, 0xF8, 0xDC));
    EXPECT_EQ(AbbFarbe(21), AbbFarbe(0));  // cycles
    EXPECT_EQ(AbbFarbe(43), AbbFarbe(1));

    bool mehr = true;
    EXPECT_EQ(AbbLabelsTeilen("   Q1  Q2  Q3 und Q4", &mehr), (std::vector<std::string>{"Q1", "Q2", "Q3 und Q4"}));
    EXPECT_FALSE(mehr);
    EXPECT_EQ(AbbLabelsTeilen("A  B  "), (std::vector<std::string>{"A", "B"}));
    std::string viele;
    for (int i = 0; i < 22; ++i) viele += "L" + std::to_string(i) + "  ";
    const auto labels = AbbLabelsTeilen(viele, &mehr);
    EXPECT_EQ(labels.size(), 21u);
    EXPECT_EQ(labels.back(), "L20");
    EXPECT_TRUE(mehr);

    EXPECT_EQ(AbbZahlText(1234.5), "1.234,5");
    EXPECT_EQ(AbbZahlText(1000000), "1.000.000");
    EXPECT_EQ(AbbZahlText(-12.25), "-12,25");
    EXPECT_EQ(AbbZahlText(-0.004), "0");
    EXPECT_EQ(AbbZahlText(999.999), "1.000");
}

tDiagramm Saeulen(std::vector<std::vector<double>> reihen) {
    tDiagramm d;
    d.Sichtbar = true;
    for (std::size_t s = 0; s < reihen.size(); ++s) {
        tAbbReihe r;
        for (double w : reihen[s]) r.Punkte.push_back({w, "", static_cast<std::int32_t>(s)});
        d.Reihen.push_back(r);
    }
    return d;
}

TEST(AbbGeometrie, SaeulenNachHandrechnung) {
    // Client 400 x 300: plot from x 90 (10 margin + 80 value axis) to 390, from y 10 to
    // 268 (10 margin + 22 category row). Two categories of 150; the single series' group
    // is 70 % = 105 wide and centred (22.5 left over on each side).
    tDiagramm d = Saeulen({{100, 50}});
    const tAbbGeometrie g = AbbGeometrie(d, 400, 300);
    EXPECT_EQ(g.Zeichenflaeche, (tRechteck{90, 10, 390, 268}));
    ASSERT_EQ(g.Saeulen.size(), 2u);
    EXPECT_EQ(g.Saeulen[0].Vorne, (tRechteck{113, 10, 218, 268}));  // 112.5 to 217.5, rounded up
    // 50 of 100 over 258 pixels: 129.
    EXPECT_EQ(g.Saeulen[1].Vorne, (tRechteck{263, 139, 368, 268}));
    EXPECT_EQ(g.Saeulen[0].Farbe, AbbFarbe(0));

    // Two series at 52 %: one category of 300, a group of 156 from 90 + 72 = 162, split
    // in two bars of 78.
    d = Saeulen({{100}, {50}});
    for (auto& r : d.Reihen) r.BreiteProzent = 52;
    const tAbbGeometrie g2 = AbbGeometrie(d, 400, 300);
    ASSERT_EQ(g2.Saeulen.size(), 2u);
    const auto& a = *std::find_if(g2.Saeulen.begin(), g2.Saeulen.end(), [](auto& s) { return s.Reihe == 0; });
    const auto& b = *std::find_if(g2.Saeulen.begin(), g2.Saeulen.end(), [](auto& s) { return s.Reihe == 1; });
    EXPECT_EQ(a.Vorne.Left, 162);
    EXPECT_EQ(a.Vorne.Right, 240);
    EXPECT_EQ(b.Vorne.Left, 240);
    EXPECT_EQ(b.Vorne.Right, 318);
    EXPECT_EQ(b.Vorne.Top, 139);
    EXPECT_EQ(b.Farbe, AbbFarbe(1));

    // Negative values hang from the zero line.
    const tAbbGeometrie g3 = AbbGeometrie(Saeulen({{100, -100}}), 400, 300);
    EXPECT_EQ(g3.Saeulen[0].Vorne.Bottom, 139);
    EXPECT_EQ(g3.Saeulen[1].Vorne, (tRechteck{263, 139, 368, 268}));
}

TEST(AbbGeometrie, TorteUndVersatztiefe) {
    tDiagramm d;
    d.Torte = true;
    d.Sichtbar = true;
    tAbbReihe r;
    r.Punkte = {{1, "A", 0}, {3, "B", 1}, {0, "C", 2}};
    d.Reihen.push_back(r);
    tAbbGeometrie g = AbbGeometrie(d, 220, 220);
    // 200 x 200 inside the margins: radius 100 around (110, 110).
    EXPECT_EQ(g.Mitte, (tPunkt{110, 110}));
    EXPECT_EQ(g.Radius, 100);
    ASSERT_EQ(g.Sektoren.size(), 2u);  // a zero value gets no sector
    EXPECT_DOUBLE_EQ(g.Sektoren[0].Anfang, 0.0);
    EXPECT_DOUBLE_EQ(g.Sektoren[0].Winkel, 90.0);
    EXPECT_DOUBLE_EQ(g.Sektoren[1].Winkel, 270.0);
    EXPECT_EQ(g.Sektoren[1].Farbe, AbbFarbe(1));
    // Clockwise from twelve: up-right is in A, down and left in B, outside in none.
    EXPECT_TRUE(AbbImSektor(g, g.Sektoren[0], 150, 70));
    EXPECT_FALSE(AbbImSektor(g, g.Sektoren[1], 150, 70));
    EXPECT_TRUE(AbbImSektor(g, g.Sektoren[1], 110, 180));
    EXPECT_TRUE(AbbImSektor(g, g.Sektoren[1], 50, 100));
    EXPECT_FALSE(AbbImSektor(g, g.Sektoren[1], 5, 5));
    EXPECT_EQ(g.Legende.size(), 3u);  // one entry per data point

    // A pie's depth is drawn below it and taken from its height.
    d.Reihen[0].Tiefe = 20;
    g = AbbGeometrie(d, 220, 220);
    EXPECT_EQ(g.Tortentiefe, 20);
    EXPECT_EQ(g.Radius, 90);

    // Bars: the series' depth, plus what the chart's depth holds above 20.
    tDiagramm s = Saeulen({{10}});
    s.Reihen[0].Tiefe = 10;
    s.Tiefe = 20;
    EXPECT_EQ(AbbGeometrie(s, 400, 300).Saeulen[0].Tiefe, 10);
    s.Tiefe = 35;
    const tAbbGeometrie t = AbbGeometrie(s, 400, 300);
    EXPECT_EQ(t.Saeulen[0].Tiefe, 25);
    EXPECT_EQ(t.Zeichenflaeche, (tRechteck{90, 45, 355, 268}));  // room for the offset
}

// The engine's calls of a chart block, on the recording backend with the hook handing
// commands over directly.
class AbbFolge : public ::testing::Test {
  protected:
    std::unique_ptr<tFensterschichtAttrappe> Schicht;
    test::tBildschirmAufzeichnung Aufzeichnung;
    tAbbildungenGrafisch Haken;

    void SetUp() override {
        Schicht = std::make_unique<tFensterschichtAttrappe>();
        Bildschirm = &Aufzeichnung;
        Abbildungszustand.Abbildungen = &Haken;
        Abbildungszustand.AbbildungAktiv = false;
        dngemeinsam.NeueNotebookdaten.KeineGrafiken = false;
        Einstellungsstand.AktuellesProgramm = 1;
        Notebookdaten2.Abbpos = {};
        Abbildungsstand.Fensterzaehler = 0;
        Abbildungsstand.Erledigt = true;
        Abbildungsstand.LaufBeendet = true;
    }
    void TearDown() override {
        AbbildungenSchliessen();
        Schicht->NachrichtenVerarbeiten();
        Abbildungszustand.Abbildungen = nullptr;
        Abbildungszustand.AbbildungAktiv = false;
        Bildschirm = nullptr;
        Schicht.reset();
    }
    void Befehl(const std::string& t) { Haken.AbbBefehl(t); }
    // A plain output line.
    void Kopf(const std::string& text) {
        Haken.AbbVorAusgabezeile();
        Haken.AbbAusgabezeile(text);
    }
    // An expanded row: its text and its values (AbbKeinWert for a blank amount).
    void Zeile(const std::string& text, std::vector<double> werte) {
        Haken.AbbZeileBeginn();
        Haken.AbbVariablenname(text);
        for (double w : werte) Haken.AbbWert(w);
        Haken.AbbZeileEnde();
    }
    void LaufEnde() { Haken.AbbAusgabeEnde(); }
    std::shared_ptr<const tDiagramm> Gezeigt(std::size_t fenster) const {
        return Abbildungsstand.Fenster.at(fenster)->DiagrammBild->Diagramm;
    }
    std::vector<std::string> Fehlerzeilen() const {
        std::vector<std::string> z;
        for (const auto& l : Aufzeichnung.Zeilen)
            if (l.fehler) z.push_back(l.text);
        return z;
    }
};

TEST_F(AbbFolge, ZweiBloeckeZweiFensterUndDerNaechsteLaufNimmtSieWieder) {
    for (int lauf = 0; lauf < 2; ++lauf) {
        Befehl("S\xC4ULE");
        Zeile("Umsatz", {100, 50});
        Befehl("ENDE");
        Befehl("TORTE");
        Zeile("Miete", {30});
        Zeile("Porto", {10});
        Befehl("ENDE");
        LaufEnde();
        ASSERT_EQ(Abbildungsstand.Fenster.size(), 2u) << lauf;
    }
    EXPECT_EQ(Abbildungsstand.Fensterzaehler, 2);
    TAbbild* erstes = Abbildungsstand.Fenster[0];
    TAbbild* zweites = Abbildungsstand.Fenster[1];
    EXPECT_FALSE(erstes->Torte);
    EXPECT_TRUE(zweites->Torte);
    EXPECT_EQ(erstes->Fensterindex, 0);
    EXPECT_EQ(zweites->Fensterindex, 1);
    EXPECT_TRUE(erstes->Sichtbar());
    EXPECT_FALSE(Abbildungszustand.AbbildungAktiv);
    // Bars: one series per value; the pie: one point per row coloured by its row.
    ASSERT_EQ(Gezeigt(0)->Reihen.size(), 2u);
    EXPECT_EQ(Gezeigt(0)->Reihen[1].Punkte[0].Wert, 50);
    ASSERT_EQ(Gezeigt(1)->Reihen.size(), 1u);
    EXPECT_EQ(Gezeigt(1)->Reihen[0].Punkte[1].Text, "Porto");
    EXPECT_EQ(Gezeigt(1)->Reihen[0].Punkte[1].Farbindex, 1);
    EXPECT_FALSE(Gezeigt(1)->Reihen[0].MarkenSichtbar);
    // Log: the kind of each chart, without line end.
    EXPECT_EQ(Aufzeichnung.Zeilen.front().text, "zeichne S\xE4ulendiagramm ");
    EXPECT_FALSE(Aufzeichnung.Zeilen.front().ganzeZeile);

    // A closed window leaves the list; the next run uses the remaining one first.
    erstes->Schliessen();
    ASSERT_EQ(Abbildungsstand.Fenster.size(), 1u);
    Befehl("TORTE");
    Zeile("Miete", {30});
    Befehl("ENDE");
    EXPECT_EQ(Abbildungsstand.Fenster[0], zweites);
    EXPECT_EQ(Gezeigt(0)->Reihen[0].Punkte.size(), 1u);
}

TEST_F(AbbFolge, BreiteMindestwertUndLeereZeilen) {
    Befehl("SAEULE");
    Befehl("MINDESTENS 20");
    Befehl("MINDESTENS viel");  // not a number: stays 20
    Zeile("klein", {5, 19.99});
    Zeile("leer", {AbbKeinWert, AbbKeinWert});
    Zeile("gross", {20, 3});
    Befehl("ENDE");
    const auto d = Gezeigt(0);
    ASSERT_EQ(d->Reihen.size(), 2u);
    ASSERT_EQ(d->Reihen[0].Punkte.size(), 1u);  // only "gross" counted
    EXPECT_EQ(d->Reihen[0].Punkte[0].Text, "gross");
    EXPECT_EQ(d->Reihen[0].BreiteProzent, 52);
    EXPECT_EQ(d->Reihen[1].ZPosition, 30);
    EXPECT_TRUE(d->Reihen[1].MarkenSichtbar);
    EXPECT_EQ(d->Tiefe, 20);
    EXPECT_EQ(d->Reihen[1].Tiefe, 10);

    // A blank amount keeps its slot: the second value lands in the second series.
    Befehl("S\xC4ULE");
    Zeile("A", {AbbKeinWert, 7});
    Befehl("ENDE");
    const auto e = Gezeigt(1);
    ASSERT_EQ(e->Reihen.size(), 2u);
    EXPECT_TRUE(e->Reihen[0].Punkte.empty());
    EXPECT_EQ(e->Reihen[1].Punkte[0].Wert, 7);
}

TEST_F(AbbFolge, TorteMitZweiWertenWirdGetauschtTauschNurBeiSaeulen) {
    Befehl("TORTE");
    Befehl("TAUSCH");
    EXPECT_FALSE(Abbildungsstand.Getauscht);  // a pie ignores it
    Zeile("Miete", {30, 40});
    EXPECT_TRUE(Abbildungsstand.Getauscht);  // the second value of the first row
    Zeile("Porto", {10, 20});
    Kopf("2024  2025");
    Befehl("ENDE");
    const auto d = Gezeigt(0);
    // Swapped: one series per row, titled by it; the points coloured by their value index
    // and named by the labels of the plain line.
    ASSERT_EQ(d->Reihen.size(), 2u);
    EXPECT_EQ(d->Reihen[1].Titel, "Porto");
    EXPECT_EQ(d->Reihen[1].Punkte[1].Farbindex, 1);
    EXPECT_EQ(d->Reihen[0].Punkte[0].Text, "2024");
    EXPECT_EQ(d->Reihen[0].Punkte[1].Text, "2025");

    // Bars swap on TAUSCH: rows become series, coloured by their row.
    Befehl("S\xC4ULE");
    Befehl("TAUSCH");
    Zeile("Q1", {1, 2, 3});
    Zeile("Q2", {4, 5, 6});
    Befehl("ENDE");
    const auto b = Gezeigt(1);
    ASSERT_EQ(b->Reihen.size(), 2u);
    EXPECT_EQ(b->Reihen[1].Punkte.size(), 3u);
    EXPECT_EQ(b->Reihen[1].Punkte[2].Farbindex, 1);
    EXPECT_EQ(b->Reihen[0].Titel, "Q1");
}

TEST_F(AbbFolge, LabelsTitelTiefeUndTextlaenge) {
    Befehl("S\xC4ULE");
    Kopf("Quartal  Umsatz  Kosten");
    Befehl("TITEL Umsatz 2025");
    Befehl("LABEL AUS");
    Befehl("TEXTL\xC4NGE 4");
    Zeile("Erstes Quartal", {10, 4});
    Befehl("3DIM 15");  // every series present gets the depth
    EXPECT_FALSE(Abbildungsstand.LabelsAn);
    Befehl("ENDE");
    TAbbild* f = Abbildungsstand.Fenster[0];
    EXPECT_EQ(f->Beschriftung(), "Umsatz 2025");
    const auto d = Gezeigt(0);
    EXPECT_EQ(d->Reihen[0].Titel, "Quartal");
    EXPECT_EQ(d->Reihen[1].Titel, "Umsatz");
    EXPECT_LE(d->Reihen[0].Punkte[0].Text.size(), 4u);
    EXPECT_EQ(d->Tiefe, 35);  // 3DIM 15 + 20
    EXPECT_TRUE(d->Reihen[0].MarkenSichtbar);  // ENDE shows every bar series' marks
    EXPECT_TRUE(std::any_of(Aufzeichnung.Zeilen.begin(), Aufzeichnung.Zeilen.end(),
                            [](auto& z) { return z.text == "\"Umsatz 2025\"" && z.ganzeZeile && !z.fehler; }));
}

TEST_F(AbbFolge, BefehlsfehlerUndByteWerte) {
    struct Fall {
        std::string befehl, fehler;
    };
    // Before a chart: every command but SÄULE/TORTE is refused with the same line.
    for (const Fall& f : {Fall{"LABEL AN", "Vor ***Abb LABEL AN muss ***Abb S\xE4ule oder ***Abb Torte geschrieben werden!"},
                          Fall{"ende", "Vor ***Abb ende muss ***Abb S\xE4ule oder ***Abb Torte geschrieben werden!"}}) {
        Aufzeichnung.Zeilen.clear();
        Befehl(f.befehl);
        EXPECT_EQ(Fehlerzeilen(), std::vector<std::string>{f.fehler});
    }
    Befehl("s\xE4ule");  // in any case
    EXPECT_TRUE(Abbildungszustand.AbbildungAktiv);
    const std::size_t fenster = Abbildungsstand.Fenster.size();
    Aufzeichnung.Zeilen.clear();
    for (const std::string b : {"WOLKE", "LABEL", "TORTEN"}) Befehl(b);
    EXPECT_EQ(Fehlerzeilen(), (std::vector<std::string>{"unbekannter Befehl: ***Abb WOLKE", "unbekannter Befehl: ***Abb LABEL"}));
    // "TORTEN" begins a new (pie) chart, SÄULENBREITE does not.
    EXPECT_EQ(Abbildungsstand.Fenster.size(), fenster + 1);
    struct Wert {
        std::string befehl;
        std::uint8_t saeule, text;
    };
    for (const Wert& w : {Wert{"S\xC4ULENBREITE 40", 40, 15}, Wert{"S\xC4ULENBREITE 300", 255, 15},
                          Wert{"S\xC4ULENBREITE breit", 70, 15}, Wert{"TEXTL\xC4NGE 9", 70, 9},
                          Wert{"TEXTL\xC4NGE -3", 70, 0}, Wert{"TEXTL\xC4NGE x", 70, 15}}) {
        Befehl(w.befehl);
        EXPECT_EQ(Abbildungsstand.Saeulenbreite, w.saeule) << w.befehl;
        EXPECT_EQ(Abbildungsstand.Textlaenge, w.text) << w.befehl;
    }
    EXPECT_EQ(Abbildungsstand.Fenster.size(), fenster + 1);
}

TEST_F(AbbFolge, OhneGrafikenNurDasFlag) {
    dngemeinsam.NeueNotebookdaten.KeineGrafiken = true;
    Befehl("S\xC4ULE");
    EXPECT_TRUE(Abbildungszustand.AbbildungAktiv);
    Zeile("A", {1});
    Befehl("TITEL x");
    Befehl("ENDE");
    EXPECT_FALSE(Abbildungszustand.AbbildungAktiv);
    EXPECT_TRUE(Abbildungsstand.Fenster.empty());
    EXPECT_TRUE(Aufzeichnung.Zeilen.empty());
}

TEST_F(AbbFolge, GrenzenVon21WertenFensternUndFarben) {
    // 22 values in a row: 21 series, the rest dropped with one log line per chart.
    Befehl("S\xC4ULE");
    std::vector<double> werte(22, 1.0);
    Zeile("A", werte);
    Zeile("B", werte);
    Befehl("ENDE");
    EXPECT_EQ(Gezeigt(0)->Reihen.size(), 21u);
    EXPECT_EQ(Gezeigt(0)->Reihen[20].Punkte.size(), 2u);
    // 22 rows of a pie: the 22nd takes the colour of index 21, which is index 0's.
    Befehl("TORTE");
    for (int i = 0; i < 22; ++i) Zeile("R" + std::to_string(i), {1.0 + i});
    Befehl("ENDE");
    const auto& punkte = Gezeigt(1)->Reihen[0].Punkte;
    ASSERT_EQ(punkte.size(), 22u);
    EXPECT_EQ(punkte[21].Farbindex, 21);
    EXPECT_EQ(AbbGeometrie(*Gezeigt(1), 400, 300).Sektoren[21].Farbe, AbbFarbe(0));

    // Windows 3 to 21 in one run: the 21st window made has no index.
    for (int i = 0; i < 19; ++i) {
        Befehl("S\xC4ULE");
        Befehl("ENDE");
    }
    ASSERT_EQ(Abbildungsstand.Fenster.size(), 21u);
    EXPECT_EQ(Abbildungsstand.Fenster[19]->Fensterindex, 19);
    EXPECT_EQ(Abbildungsstand.Fenster[20]->Fensterindex, -1);
}

TEST_F(AbbFolge, FensterZeichnetMinimiertUndSpeichertPlatz) {
    Befehl("S\xC4ULE");
    Zeile("Umsatz", {100, 50});
    Befehl("ENDE");
    TAbbild* f = Abbildungsstand.Fenster[0];
    EXPECT_EQ(f->Beschriftung(), "Abbildung ohne Titel");
    auto* nativ = dynamic_cast<tNativAttrappe*>(f->DiagrammBild->Nativ());
    ASSERT_NE(nativ, nullptr);
    nativ->Leinwand.Aufrufe.clear();
    f->DiagrammBild->Neuzeichnen(f->DiagrammBild->ClientRechteck());
    const auto& a = nativ->Leinwand.Aufrufe;
    // The first bar is framed in black and filled in the first colour (red).
    const auto rot = std::find_if(a.begin(), a.end(), [](const std::string& z) {
        return z.rfind("Rechteck ", 0) == 0 && z.size() > 10 && z.compare(z.size() - 10, 10, " $000000FF") == 0;
    });
    EXPECT_NE(rot, a.end());

    EXPECT_EQ(AbbildungsmenueZustand(), 2);
    AbbildungenZeigen(false);
    EXPECT_TRUE(AbbildungMinimiert());
    EXPECT_EQ(AbbildungsmenueZustand(), 1);
    EXPECT_GT(Notebookdaten2.Abbpos[0][1].Width, 0);
    AbbildungenZeigen(true);
    EXPECT_FALSE(AbbildungMinimiert());
    // The user minimises a window himself: the menu is to follow, the place is kept.
    Notebookdaten2.Abbpos[0][1] = {};
    Abbildungsstand.MenueAuffrischen = 0;
    f->BeiNativemFensterzustand(tFensterzustand::wsMinimized);
    EXPECT_TRUE(AbbildungMinimiert());
    EXPECT_EQ(Abbildungsstand.MenueAuffrischen, 1);
    EXPECT_GT(Notebookdaten2.Abbpos[0][1].Width, 0);
    f->BeiNativemFensterzustand(tFensterzustand::wsNormal);
    EXPECT_FALSE(AbbildungMinimiert());

    // The menu item follows on the tick at which the request is 1.
    tMenuepunkt punkt(nullptr);
    Abbildungsstand.MenueAuffrischen = 2;
    AbbildungsmenueTakt(&punkt);
    EXPECT_EQ(punkt.Beschriftung, "");
    AbbildungsmenueTakt(&punkt);
    EXPECT_EQ(punkt.Beschriftung, TextZuUtf8("&Abbildungen schlie\xDF" "en"));
    EXPECT_TRUE(punkt.Aktiviert);
    AbbildungenSchliessen();
    Abbildungsstand.MenueAuffrischen = 1;
    AbbildungsmenueTakt(&punkt);
    EXPECT_FALSE(punkt.Aktiviert);

    // A window made later for the same index and program takes the saved place.
    Notebookdaten2.Abbpos[0][1] = {300, 500, 500, 350, true};
    Abbildungsstand.Fensterzaehler = 0;
    Befehl("S\xC4ULE");
    Befehl("ENDE");
    EXPECT_EQ(Abbildungsstand.Fenster[0]->Breite(), 500);
}

}  // namespace
}  // namespace km
