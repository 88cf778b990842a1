// The design surface's interaction without a window: grid rounding, dragging with the
// grid, the band, keys, Escape, placing with the chosen kind, and the arrange
// commands, on a dialog document whose records the controller changes.
#include <gtest/gtest.h>

#include "gui/dlgeditor/design_surface.h"

namespace km {
namespace {

tDialogelement Element(const char* name, kmpTyp typ, std::int32_t links, std::int32_t unten, std::int32_t breite,
                       std::int32_t hoehe) {
    tDialogelement e;
    e.Eig.Name = name;
    e.Eig.Typ = typ;
    e.Eig.Links = links;
    e.Eig.Unten = unten;
    e.Eig.Breite = breite;
    e.Eig.Hoehe = hoehe;
    e.Eig.Sichtbar = true;
    return e;
}

class Entwurf : public ::testing::Test {
  protected:
    void SetUp() override {
        EntwurfsoptionenInitialisieren();
        s.Client = {0, 0, 400, 300};
    }
    void TearDown() override { EntwurfsoptionenInitialisieren(); }
    tKMproperties& P(std::size_t i) { return d.Elemente[i].Eig; }
    std::size_t Hinzu(tDialogelement e) {
        d.Elemente.push_back(std::move(e));
        return d.Elemente.size() - 1;
    }
    // A press on the element at its local point, a drag by (dx, dy) measured upwards,
    // and the release.
    void Ziehen(std::size_t e, std::int32_t dx, std::int32_t dy, tUmschaltzustand beimLoslassen = 0) {
        s.ElementMausUnten(e, tMaustaste::mbLeft, 0, 5, 5);
        s.ElementMausBewegt(e, ssLeft, 5 + dx, 5 - dy);
        s.ElementMausOben(e, tMaustaste::mbLeft, beimLoslassen, 5 + dx, 5 - dy);
    }
    std::vector<std::size_t> Markiert() const {
        std::vector<std::size_t> m;
        for (const auto& a : s.Auswahl) m.push_back(a.Element);
        return m;
    }
    tDialogdokument d;
    tEntwurfssteuerung s{d};
};

TEST(EntwurfGitter, RundetHalbeWerteZurGeradenZahl) {
    EntwurfsoptionenInitialisieren();
    const struct {
        std::int32_t ein, aus;
    } faelle[] = {{14, 10}, {15, 20}, {25, 20}, {26, 30}, {-5, 0}, {-15, -20}, {-16, -20}, {0, 0}, {35, 40}};
    for (const auto& f : faelle) {
        EXPECT_EQ(GitterRundenX(f.ein), f.aus) << f.ein;
        EXPECT_EQ(GitterRundenY(f.ein), f.aus) << f.ein;
    }
    Entwurfsoptionen.GitterBreite = 0;
    EXPECT_EQ(GitterRundenX(14), 14);
    EXPECT_EQ(Kontrastfarbe(clWhite), clBlack);
    EXPECT_EQ(Kontrastfarbe(FarbeAusAnteilen(128, 129, 0)), FarbeAusAnteilen(255, 0, 255));
    EntwurfsoptionenInitialisieren();
}

TEST_F(Entwurf, UmrissFolgtDemGitterUndDasLoslassenNimmtSeinePlatz) {
    // Dragged so that the outline's left would be 15, 25, 26: shown at 20, 20, 30.
    const struct {
        std::int32_t ziel, gezeigt;
    } faelle[] = {{15, 20}, {25, 20}, {26, 30}};
    for (const auto& f : faelle) {
        d.Elemente.clear();
        tEntwurfssteuerung t{d};
        t.Client = {0, 0, 400, 300};
        const auto e = Hinzu(Element("A", kmpTyp::kmpEingabefeld, 0, 40, 80, 20));
        t.ElementMausUnten(e, tMaustaste::mbLeft, 0, 5, 5);
        EXPECT_EQ(t.Ziehzustand, tZiehphase::Verschieben);
        EXPECT_EQ(t.Cursor, tCursorform::crSizeAll);
        t.ElementMausBewegt(e, ssLeft, 5 + f.ziel, 5);
        ASSERT_EQ(t.Ziehrahmen.size(), 1u);
        EXPECT_EQ(t.Ziehrahmen[0].Links, f.gezeigt) << f.ziel;
        EXPECT_EQ(P(e).Links, 0) << "the element moves only at the release";
        t.ElementMausOben(e, tMaustaste::mbLeft, 0, 5 + f.ziel, 5);
        EXPECT_EQ(P(e).Links, f.gezeigt);
        EXPECT_EQ(P(e).Unten, 40);
        EXPECT_TRUE(t.Veraendert);
        EXPECT_EQ(t.Ziehzustand, tZiehphase::Leerlauf);
        EXPECT_TRUE(t.Ziehrahmen.empty());
        EXPECT_EQ(t.AktuellesElement, e);
    }
}

TEST_F(Entwurf, KleineBewegungIstEinKlickUndEscapeSetztZurueck) {
    const auto a = Hinzu(Element("A", kmpTyp::kmpEingabefeld, 13, 37, 80, 20));
    const auto b = Hinzu(Element("B", kmpTyp::kmpEingabefeld, 13, 77, 80, 20));
    std::int32_t schnappschuesse = 0;
    s.AenderungVormerken = [&] { ++schnappschuesse; };
    // Two pixels: nothing changes, not even the position snapping to the grid.
    Ziehen(a, 2, -2);
    EXPECT_FALSE(s.Veraendert);
    EXPECT_EQ(P(a).Links, 13);
    EXPECT_EQ(P(a).Unten, 37);
    EXPECT_EQ(schnappschuesse, 0);
    // Shift-click adds B; a drag of A moves both, Escape puts them back and the flag
    // is what it was before the press.
    s.ElementMausUnten(b, tMaustaste::mbLeft, ssShift, 5, 5);
    s.ElementMausOben(b, tMaustaste::mbLeft, ssShift, 5, 5);
    EXPECT_EQ(Markiert(), (std::vector<std::size_t>{a, b}));
    s.ElementMausUnten(b, tMaustaste::mbLeft, 0, 5, 5);
    EXPECT_EQ(Markiert(), (std::vector<std::size_t>{b, a})) << "the pressed element becomes the reference";
    s.ElementMausBewegt(b, ssLeft, 60, 40);
    EXPECT_EQ(s.Ziehrahmen.size(), 2u);
    s.TasteAuswerten(27);
    EXPECT_EQ(s.Ziehzustand, tZiehphase::Leerlauf);
    EXPECT_FALSE(s.Veraendert);
    EXPECT_EQ(P(a).Links, 13);
    EXPECT_EQ(P(b).Unten, 77);
    // The mouse still comes up afterwards: nothing moves then.
    s.ElementMausOben(b, tMaustaste::mbLeft, 0, 60, 40);
    EXPECT_EQ(P(a).Links, 13);
    // A real move of both, with the grid: they keep their distance.
    s.ElementMausUnten(a, tMaustaste::mbLeft, 0, 5, 5);
    s.ElementMausBewegt(a, ssLeft, 5 + 30, 5);
    s.ElementMausOben(a, tMaustaste::mbLeft, 0, 5 + 30, 5);
    EXPECT_TRUE(s.Veraendert);
    EXPECT_EQ(P(a).Links, 40);
    EXPECT_EQ(P(b).Links, 40);
    EXPECT_EQ(P(b).Unten - P(a).Unten, 40);
    EXPECT_EQ(schnappschuesse, 1);
}

TEST_F(Entwurf, UmschaltZiehenUeberElementeNimmtSieHinzu) {
    const auto a = Hinzu(Element("A", kmpTyp::kmpEingabefeld, 10, 10, 80, 20));
    const auto b = Hinzu(Element("B", kmpTyp::kmpEingabefeld, 10, 50, 80, 20));
    const auto c = Hinzu(Element("C", kmpTyp::kmpEingabefeld, 10, 90, 80, 20));
    const tUmschaltzustand gehalten = ssShift | ssLeft;
    s.ElementMausUnten(a, tMaustaste::mbLeft, ssShift, 5, 5);
    s.ElementMausBewegt(b, gehalten, 5, 5);
    s.ElementMausBewegt(b, gehalten, 6, 5);
    s.ElementMausBewegt(c, gehalten, 5, 5);
    s.ElementMausOben(c, tMaustaste::mbLeft, ssShift, 5, 5);
    EXPECT_EQ(Markiert(), (std::vector<std::size_t>{a, b, c}));
    // Without Shift a move over an element adds nothing.
    s.ElementMarkieren(std::nullopt);
    s.ElementMarkieren(a);
    s.ElementMausBewegt(b, ssLeft, 5, 5);
    EXPECT_EQ(Markiert(), std::vector<std::size_t>{a});
    EXPECT_FALSE(s.Veraendert);
}

TEST_F(Entwurf, TastenVerschiebenUndAendernDieGroesse) {
    const auto e = Hinzu(Element("A", kmpTyp::kmpEingabefeld, 13, 30, 80, 20));
    // Without a selection the keys do nothing.
    for (tTastencode k : {1575, 551, 1062, 2085}) s.TasteAuswerten(k);
    EXPECT_FALSE(s.Veraendert);
    EXPECT_EQ(P(e).Links, 13);
    s.ElementMarkieren(e);
    std::int32_t positionen = 0;
    s.PositionZeigen = [&] { ++positionen; };
    s.TasteAuswerten(1575);  // Ctrl+Shift+Right: one grid step, no rounding
    EXPECT_EQ(P(e).Links, 23);
    s.TasteAuswerten(549);  // Ctrl+Left: one pixel
    EXPECT_EQ(P(e).Links, 22);
    s.TasteAuswerten(1574);  // Ctrl+Shift+Up: upwards by a grid step
    EXPECT_EQ(P(e).Unten, 40);
    s.TasteAuswerten(552);
    EXPECT_EQ(P(e).Unten, 39);
    P(e).Unten = 30;
    s.TasteAuswerten(1062);  // Shift+Up: the upper edge moves, the bottom stays
    EXPECT_EQ(P(e).Hoehe, 21);
    EXPECT_EQ(P(e).Unten, 30);
    s.TasteAuswerten(1061);
    EXPECT_EQ(P(e).Breite, 79);
    EXPECT_TRUE(s.Veraendert);
    EXPECT_EQ(positionen, 6);
    // Keys without an action are swallowed and change nothing.
    s.VeraendertSetzen(false);
    s.TasteAuswerten('Q');
    s.TasteAuswerten(512 + 'Q');
    EXPECT_FALSE(s.Veraendert);
}

TEST_F(Entwurf, GummibandNimmtNurWasGanzDarinLiegt) {
    const auto a = Hinzu(Element("A", kmpTyp::kmpEingabefeld, 50, 50, 80, 20));
    const auto b = Hinzu(Element("B", kmpTyp::kmpEingabefeld, 50, 100, 80, 20));
    const auto band = [&](std::int32_t l, std::int32_t u, std::int32_t r, std::int32_t o) {
        s.MausUnten(tMaustaste::mbLeft, 0, l, u);
        EXPECT_EQ(s.Ziehzustand, tZiehphase::Gummiband);
        s.MausBewegt(ssLeft, r, o);
        s.MausOben(tMaustaste::mbLeft, 0, r, o);
        return Markiert();
    };
    // The band's left edge on A's left edge: A is not taken.
    EXPECT_EQ(band(50, 49, 131, 71), std::vector<std::size_t>{});
    // One pixel around A on every side.
    EXPECT_EQ(band(49, 49, 131, 71), std::vector<std::size_t>{a});
    // Drawn from the upper right to the lower left: both.
    EXPECT_EQ(band(131, 121, 49, 49), (std::vector<std::size_t>{a, b}));
    EXPECT_FALSE(s.Gummiband.has_value());
    EXPECT_FALSE(s.Veraendert);
}

TEST_F(Entwurf, GummibandInEinemRahmenWaehltNichts) {
    const auto rahmen = Hinzu(Element("R", kmpTyp::kmpRahmen, 20, 20, 300, 200));
    Hinzu(Element("A", kmpTyp::kmpEingabefeld, 200, 150, 80, 20));
    // The frame itself does not start a move: a band starts on it when it is not
    // pressed as an element; the band lies inside the frame and encloses nothing.
    s.MausUnten(tMaustaste::mbLeft, 0, 40, 40);
    s.MausBewegt(ssLeft, 150, 120);
    ASSERT_TRUE(s.Gummiband.has_value());
    EXPECT_EQ(s.Ueberlagerung(clBlack).size(), 1u);
    s.MausOben(tMaustaste::mbLeft, 0, 150, 120);
    EXPECT_TRUE(Markiert().empty());
    (void)rahmen;
}

TEST_F(Entwurf, PlatzierenMitUmschalttasteBehaeltDieArt) {
    ElementklasseWaehlen(kmpTyp::kmpFixerText);
    s.MausUnten(tMaustaste::mbLeft, 0, 100, 100);
    ASSERT_EQ(d.Elemente.size(), 1u);
    EXPECT_EQ(s.Ziehzustand, tZiehphase::Platzieren);
    // Centred on the click point with the kind's default size.
    const tPunkt g = StandardgroesseVon(tDialogelementart::Beschriftung);
    EXPECT_EQ(P(0).Links, 100 - g.X / 2);
    s.MausBewegt(ssLeft, 104, 100);
    s.MausOben(tMaustaste::mbLeft, ssShift, 104, 100);
    EXPECT_EQ(P(0).Links, GitterRundenX(104 - g.X / 2));
    EXPECT_TRUE(s.Veraendert);
    EXPECT_TRUE(Entwurfsoptionen.ElementklasseNeu.has_value()) << "Shift keeps the kind";
    // The next click places another one; released without Shift the kind is gone.
    s.MausUnten(tMaustaste::mbLeft, 0, 200, 200);
    s.MausOben(tMaustaste::mbLeft, 0, 200, 200);
    EXPECT_EQ(d.Elemente.size(), 2u);
    EXPECT_NE(P(0).Name, P(1).Name);
    EXPECT_FALSE(Entwurfsoptionen.ElementklasseNeu.has_value());
    // A right click cancels a chosen kind, and places nothing.
    ElementklasseWaehlen(kmpTyp::kmpHaken);
    s.MausUnten(tMaustaste::mbRight, 0, 300, 200);
    EXPECT_FALSE(Entwurfsoptionen.ElementklasseNeu.has_value());
    EXPECT_EQ(d.Elemente.size(), 2u);
    // Escape while placing takes the new element away again.
    ElementklasseWaehlen(kmpTyp::kmpHaken);
    s.MausUnten(tMaustaste::mbLeft, 0, 300, 200);
    EXPECT_EQ(d.Elemente.size(), 3u);
    s.TasteAuswerten(27);
    EXPECT_EQ(d.Elemente.size(), 2u);
    EXPECT_TRUE(s.Auswahl.empty());
    EXPECT_FALSE(Entwurfsoptionen.ElementklasseNeu.has_value());
}

TEST_F(Entwurf, TabUndPfeiltastenWaehlen) {
    for (const char* n : {"A", "B", "C"}) Hinzu(Element(n, kmpTyp::kmpEingabefeld, 10, 10 + 40 * (n[0] - 'A'), 80, 20));
    s.TasteAuswerten(9);
    EXPECT_EQ(Markiert(), std::vector<std::size_t>{0});
    s.TasteAuswerten(9);
    s.TasteAuswerten(9);
    s.TasteAuswerten(9);
    EXPECT_EQ(Markiert(), std::vector<std::size_t>{0}) << "wraps";
    s.TasteAuswerten(1033);
    EXPECT_EQ(Markiert(), std::vector<std::size_t>{2});
    s.ElementMarkieren(std::nullopt);
    s.TasteAuswerten(1033);
    EXPECT_EQ(Markiert(), std::vector<std::size_t>{2}) << "Shift+Tab starts at the last";
    s.TasteAuswerten(40);  // down: B lies below C
    EXPECT_EQ(Markiert(), std::vector<std::size_t>{1});
    EXPECT_EQ(s.AktuellesElement, 1u);
    s.TasteAuswerten(46);
    EXPECT_EQ(d.Elemente.size(), 2u);
    EXPECT_TRUE(s.Veraendert);
    EXPECT_TRUE(s.Auswahl.empty());
}

TEST_F(Entwurf, GriffVergroessertEinElement) {
    const auto e = Hinzu(Element("A", kmpTyp::kmpEingabefeld, 100, 100, 80, 20));
    s.ElementMarkieren(e);
    s.AuswahlrechteckBerechnen();
    // Right edge 179, middle height 109: the right handle.
    s.MausBewegt(0, 181, 109);
    EXPECT_EQ(s.Griffe, GriffRechts);
    EXPECT_EQ(s.Cursor, tCursorform::crSizeWE);
    s.MausBewegt(0, 181, 104);
    EXPECT_EQ(s.Griffe, 0) << "near the lower edge, beside the corner's square";
    s.MausBewegt(0, 177, 98);
    EXPECT_EQ(s.Griffe, GriffRechts | GriffUnten);
    EXPECT_EQ(s.Cursor, tCursorform::crSizeNWSE);
    s.MausBewegt(0, 181, 109);
    s.MausUnten(tMaustaste::mbLeft, 0, 181, 109);
    EXPECT_EQ(s.Ziehzustand, tZiehphase::Groesse);
    s.MausBewegt(ssLeft, 200, 109);
    EXPECT_EQ(P(e).Breite, 101) << "right edge at 200 (on the grid), left 100";
    // Escape gives the element its size back.
    s.TasteAuswerten(27);
    EXPECT_EQ(P(e).Breite, 80);
    EXPECT_FALSE(s.Veraendert);
    s.MausBewegt(0, 181, 109);
    s.MausUnten(tMaustaste::mbLeft, 0, 181, 109);
    s.MausBewegt(ssLeft, 231, 109);
    s.MausOben(tMaustaste::mbLeft, 0, 231, 109);
    EXPECT_EQ(P(e).Breite, 131);
    EXPECT_EQ(P(e).Links, 100);
    EXPECT_TRUE(s.Veraendert);
}

TEST_F(Entwurf, TippenAendertDieDefinition) {
    const auto e = Hinzu(Element("Text", kmpTyp::kmpFixerText, 10, 10, 80, 20));
    d.Elemente[e].Eig.Definition = "Betra";
    d.Elemente[e].Beschriftung = "Betra";
    const auto f = Hinzu(Element("Feld", kmpTyp::kmpEingabefeld, 10, 50, 80, 20));
    s.ElementMarkieren(e);
    s.ZeichenEingeben('g');
    EXPECT_EQ(P(e).Definition, "Betrag");
    EXPECT_EQ(d.Elemente[e].Beschriftung, "Betrag");
    s.TasteAuswerten(8);
    EXPECT_EQ(P(e).Definition, "Betra");
    EXPECT_TRUE(s.Veraendert);
    // Nothing selected: the window's title.
    s.ElementMarkieren(std::nullopt);
    d.Titel = "Tite";
    s.ZeichenEingeben('l');
    EXPECT_EQ(d.Titel, "Titel");
    (void)f;
}

// ---------------------------------------------------------------------------

TEST_F(Entwurf, AusrichtenAmErstenElement) {
    const auto a = Hinzu(Element("A", kmpTyp::kmpEingabefeld, 40, 10, 80, 20));
    const auto b = Hinzu(Element("B", kmpTyp::kmpEingabefeld, 90, 60, 50, 20));
    const auto c = Hinzu(Element("C", kmpTyp::kmpEingabefeld, 7, 120, 30, 21));
    s.ElementMarkieren(a);
    s.ElementMarkieren(b);
    s.ElementMarkieren(c);
    s.TasteAuswerten(2085);  // Alt+Left
    for (auto e : {a, b, c}) EXPECT_EQ(P(e).Links, 40);
    EXPECT_TRUE(s.Veraendert);
    s.TasteAuswerten(2087);  // Alt+Right: right edges at 120
    EXPECT_EQ(P(b).Links, 70);
    EXPECT_EQ(P(c).Links, 90);
    // Several selected, the first at top 100 and height 40 (client 300 high: bottom
    // 160): an element of height 21 gets the top 110.
    P(a).Unten = 160;
    P(a).Hoehe = 40;
    s.TasteAuswerten(2083);  // Alt+End
    EXPECT_EQ(300 - P(c).Unten - P(c).Hoehe, 110);
    s.TasteAuswerten(2086);  // Alt+Up: upper edges at A's
    EXPECT_EQ(P(b).Unten + P(b).Hoehe, 200);
    s.TasteAuswerten(2088);  // Alt+Down: lower edges at A's
    EXPECT_EQ(P(b).Unten, 160);
    EXPECT_EQ(P(c).Unten, 160);
    s.TasteAuswerten(2084);  // Alt+Home: centres at A's centre 80
    EXPECT_EQ(P(b).Links, 80 - 25);
}

TEST_F(Entwurf, EinElementRichtetSichAmClientbereichAus) {
    const auto e = Hinzu(Element("A", kmpTyp::kmpEingabefeld, 33, 44, 101, 30));
    s.ElementMarkieren(e);
    const auto oben = [&] { return 300 - P(e).Unten - P(e).Hoehe; };
    const struct {
        tTastencode taste;
        std::int32_t links, oben;
    } faelle[] = {
        {2084, 150, 226},  // Alt+Home: horizontal centre
        {2087, 299, 226},  // Alt+Right
        {2085, 0, 226},    // Alt+Left
        {2086, 0, 0},      // Alt+Up
        {2088, 0, 270},    // Alt+Down
        {2083, 0, 135},    // Alt+End: vertical centre
    };
    for (const auto& f : faelle) {
        s.TasteAuswerten(f.taste);
        EXPECT_EQ(P(e).Links, f.links) << f.taste;
        EXPECT_EQ(oben(), f.oben) << f.taste;
        EXPECT_EQ(P(e).Breite, 101);
        EXPECT_EQ(P(e).Hoehe, 30);
    }
}

TEST_F(Entwurf, GruppeZentrierenUndAusgerichteteBleiben) {
    const auto a = Hinzu(Element("A", kmpTyp::kmpEingabefeld, 10, 10, 50, 20));
    const auto b = Hinzu(Element("B", kmpTyp::kmpEingabefeld, 60, 40, 50, 20));
    const auto c = Hinzu(Element("C", kmpTyp::kmpEingabefeld, 30, 70, 20, 20));
    s.AusrichtungVon = [&](std::size_t i) { return i == c ? tAusrichtung::alTop : tAusrichtung::alNone; };
    // Nothing selected: no command changes anything.
    for (tTastencode k = 2081; k <= 2088; ++k) s.TasteAuswerten(k);
    EXPECT_FALSE(s.Veraendert);
    EXPECT_EQ(P(a).Links, 10);
    s.ElementMarkieren(a);
    s.ElementMarkieren(b);
    s.ElementMarkieren(c);
    // Selection 10..109 in 400: its left edge moves to 150, by 140.
    s.TasteAuswerten(2081);
    EXPECT_EQ(P(a).Links, 150);
    EXPECT_EQ(P(b).Links, 200);
    EXPECT_EQ(P(c).Links, 30) << "an aligned element keeps its place";
    s.TasteAuswerten(2085);
    EXPECT_EQ(P(b).Links, 150);
    EXPECT_EQ(P(c).Links, 30);
    // Vertically: the selection (bottom 10 to top 89, C included) moves up by 101,
    // so that its upper edge stands 109 below the client's top; C stays.
    s.TasteAuswerten(2082);
    EXPECT_EQ(P(a).Unten, 111);
    EXPECT_EQ(300 - (P(b).Unten + P(b).Hoehe), 139);
    EXPECT_EQ(P(c).Unten, 70);
    EXPECT_EQ(P(b).Unten - P(a).Unten, 30);
}

}  // namespace
}  // namespace km
