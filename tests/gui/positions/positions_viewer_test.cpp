// The positions viewer on the recording backend: filled from a copy of positions with
// sums, choosing for the booking-record dialog (code 26) with "Auswählen" and the double
// click, clearing and refreshing around a run (codes 23, 24), the quick entry, the
// positions-file button's messages, the clipboard, and the sample firm's positions read
// from the loaded year.
#include "gui/positions/positions_viewer.h"

#include <gtest/gtest.h>

#include "accounts/positions/positions.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/settings_record.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/layout_fit.h"
#include "gui/positions/positions_data.h"
#include "support/firm_fixture.h"
#include "support/layout_check.h"
#include "support/sample_firm.h"

namespace km {
namespace {

tPositionsangabe Pos(std::string name, double sollZug = 0, std::string datei = "Position.txt", std::int32_t zeile = 0) {
    tPositionsangabe p;
    p.Name = std::move(name);
    p.Werte.SollZug = sollZug;
    p.Zeitraum = "ohne Zeitraum-Beschränkung"_cp;
    p.Datei = std::move(datei);
    p.Zeilennummer = zeile;
    return p;
}

tPositionsabbild Beispiel() {
    tPositionsart k{"Kostenstellen", '$', false, {}};
    k.Positionen = {Pos("$LAGER", 10, "Position.txt", 12), Pos("$VERKAUF.NORD", 20), Pos("$VERKAUF.SUED", 30, "")};
    k.Positionen[0].Text = "Lager Nord";
    tPositionsart t{"Kostenträger"_cp.data(), '#', false, {Pos("#GASTRO", 5)}};
    return {k, t};
}

class Positionsfenster : public test::FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        attrappe = std::make_unique<tFensterschichtAttrappe>();
        daten = Beispiel();
        dienste.Daten = [this]() -> std::optional<tPositionsabbild> {
            ++lesungen;
            if (jobHaeltDaten) return std::nullopt;
            return daten;
        };
        // The posted refresh arrives at once here.
        dienste.Befehl = [this](std::int64_t code) {
            befehle.push_back(code);
            if (code == 24) PositionsfensterAktualisieren();
        };
        dienste.Hilfe = [this](std::int32_t t) { hilfe.push_back(t); };
        dienste.Protokoll = [this](const std::string& z) { protokoll.push_back(z); };
        dienste.DateiOeffnen = [this](const std::string& d, std::int32_t z) {
            geoeffnet.emplace_back(d, z);
            return true;
        };
        besitzer.reset(Erzeugen<tFormular>(nullptr));
        PositionswahlText.clear();
        PositionswahlErgebnis.clear();
    }
    void TearDown() override {
        delete Positionsansicht;
        besitzer.reset();
        attrappe.reset();
        EinstellungenInitialisieren();
        FirmaTest::TearDown();
    }
    // The node of that text (from 1), 0 when none.
    static std::int32_t Knoten(const tPositionsansicht& f, std::string_view text) {
        for (std::int32_t i = 1; i <= f.PositionenBaum->Anzahl(); ++i)
            if (f.PositionenBaum->Knoten(i).Text == text) return i;
        return 0;
    }
    std::unique_ptr<tFensterschichtAttrappe> attrappe;
    std::unique_ptr<tFormular> besitzer;
    tPositionsabbild daten;
    tPositionsfensterDienste dienste;
    bool jobHaeltDaten = false;
    int lesungen = 0;
    std::vector<std::int64_t> befehle;
    std::vector<std::int32_t> hilfe;
    std::vector<std::string> protokoll;
    std::vector<std::pair<std::string, std::int32_t>> geoeffnet;
};

TEST_F(Positionsfenster, ZeigenFuelltDenBaumUndZeigtDieSummen) {
    PositionsfensterZeigen(besitzer.get(), dienste, false);
    ASSERT_NE(Positionsansicht, nullptr);
    tPositionsansicht& f = *Positionsansicht;
    EXPECT_TRUE(f.Sichtbar());
    EXPECT_EQ(befehle, (std::vector<std::int64_t>{24}));
    EXPECT_EQ(protokoll, (std::vector<std::string>{"Positionsdialog aktualisieren"}));
    EXPECT_TRUE(hilfe.empty());
    ASSERT_EQ(f.PositionenBaum->Anzahl(), 7);
    EXPECT_EQ(f.PositionenBaum->Knoten(1).Text, "Kostenstellen $");
    EXPECT_EQ(f.PositionenBaum->Knoten(3).Text, "$VERKAUF*");
    EXPECT_EQ(f.PositionenBaum->Knoten(4).Text, ".NORD");
    EXPECT_EQ(f.PositionenBaum->Knoten(4).Eltern, 3);
    EXPECT_EQ(f.PositionenBaum->Knoten(6).Text, "Kostenträger #");
    // Looking, not choosing: "OK" and "Positionsdatei", no "Auswählen"; nothing selected.
    EXPECT_TRUE(f.OkKnopf->Sichtbar());
    EXPECT_TRUE(f.PositionsdateiKnopf->Sichtbar());
    EXPECT_FALSE(f.AuswaehlenKnopf->Sichtbar());
    EXPECT_FALSE(f.SummenMemo->Sichtbar());
    EXPECT_FALSE(f.NameAnzeige->Sichtbar());

    // A position: name, explanation, period and its sums.
    f.PositionenBaum->AuswahlVomBenutzer(2);
    EXPECT_EQ(f.NameAnzeige->Beschriftung(), "$LAGER");
    EXPECT_EQ(f.ErklaerungAnzeige->Beschriftung(), "Lager Nord");
    EXPECT_TRUE(f.ErklaerungAnzeige->Sichtbar());
    EXPECT_EQ(f.ZeitraumAnzeige->Beschriftung(), "ohne Zeitraum-Beschränkung");
    ASSERT_TRUE(f.SummenMemo->Sichtbar());
    ASSERT_GE(f.SummenMemo->Zeilen.size(), 6u);
    EXPECT_EQ(f.SummenMemo->Zeilen[3], "ZUG       10,00 |      0,00");
    // A group: no labels, the sums of its positions.
    f.PositionenBaum->AuswahlVomBenutzer(3);
    EXPECT_FALSE(f.NameAnzeige->Sichtbar());
    EXPECT_FALSE(f.ZeitraumAnzeige->Sichtbar());
    EXPECT_EQ(f.SummenMemo->Zeilen[3], "ZUG       50,00 |      0,00");
    // A position without explanation hides that label.
    f.PositionenBaum->AuswahlVomBenutzer(4);
    EXPECT_FALSE(f.ErklaerungAnzeige->Sichtbar());
    EXPECT_EQ(test::LayoutBefunde(f), std::vector<std::string>{});
}

TEST_F(Positionsfenster, KeinePositionenFragtNachDerHilfe) {
    attrappe->Meldungsantworten = {mrYes};
    PositionsfensterZeigen(besitzer.get(), dienste, true);
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_NE(attrappe->Meldungen[0].Text.find("Kostenrechnung (Kostenstellen und Kostenträger)"), std::string::npos);
    EXPECT_EQ(hilfe, (std::vector<std::int32_t>{244}));
    EXPECT_TRUE(Positionsansicht && Positionsansicht->Sichtbar());
    // "Hilfe" opens the viewer's own topic.
    Positionsansicht->HilfeKnopf->BeiKlick();
    EXPECT_EQ(hilfe, (std::vector<std::int32_t>{244, 89}));
}

TEST_F(Positionsfenster, WaehlenMitAuswaehlenUndDoppelklick) {
    PositionswahlText = "$verkauf.sued";
    PositionswahlErgebnis = "alt";
    attrappe->Modalskripte.push_back([](tFormular& fenster) {
        auto& f = static_cast<tPositionsansicht&>(fenster);
        // The designator of the booking field is selected after the first fill.
        ASSERT_EQ(f.PositionenBaum->Auswahl(), 5);
        EXPECT_TRUE(f.AuswaehlenKnopf->Sichtbar());
        EXPECT_TRUE(f.AuswaehlenKnopf->Aktiviert());
        EXPECT_FALSE(f.OkKnopf->Sichtbar());
        EXPECT_FALSE(f.PositionsdateiKnopf->Sichtbar());
        // A group cannot be chosen: "Auswählen" is disabled and the double click does nothing.
        f.PositionenBaum->AuswahlVomBenutzer(3);
        EXPECT_FALSE(f.AuswaehlenKnopf->Aktiviert());
        f.PositionenBaum->BeiDoppelklick();
        EXPECT_TRUE(f.IstModal() && f.ModalResult() == mrNone);
        f.AuswaehlenKnopf->BeiKlick();
        EXPECT_TRUE(f.IstModal() && f.ModalResult() == mrNone);
        // After the first fill the double click still chooses.
        f.PositionenBaum->AuswahlVomBenutzer(2);
        f.PositionenBaum->BeiDoppelklick();
    });
    PositionsfensterWaehlen(besitzer.get(), dienste);
    EXPECT_EQ(PositionswahlErgebnis, "$LAGER");
    EXPECT_FALSE(Positionsansicht->Sichtbar());

    // "Auswählen" with a position selected.
    attrappe->Modalskripte.push_back([](tFormular& fenster) {
        auto& f = static_cast<tPositionsansicht&>(fenster);
        f.PositionenBaum->AuswahlVomBenutzer(7);
        f.AuswaehlenKnopf->BeiKlick();
    });
    PositionsfensterWaehlen(besitzer.get(), dienste);
    EXPECT_EQ(PositionswahlErgebnis, "#GASTRO");

    // Closing without choosing leaves the result empty, whatever was chosen before.
    attrappe->Modalskripte.push_back([](tFormular& fenster) {
        auto& f = static_cast<tPositionsansicht&>(fenster);
        f.PositionenBaum->AuswahlVomBenutzer(2);
        f.Schliessen();
    });
    PositionsfensterWaehlen(besitzer.get(), dienste);
    EXPECT_EQ(PositionswahlErgebnis, "");

    // Opened for looking afterwards, the double click only selects.
    PositionsfensterZeigen(besitzer.get(), dienste, false);
    EXPECT_TRUE(Positionsansicht->OkKnopf->Sichtbar());
    Positionsansicht->PositionenBaum->AuswahlVomBenutzer(2);
    Positionsansicht->PositionenBaum->BeiDoppelklick();
    EXPECT_TRUE(Positionsansicht->Sichtbar());
    EXPECT_EQ(PositionswahlErgebnis, "");
}

TEST_F(Positionsfenster, ChooserWhileTheViewerIsShownComesBackModal) {
    PositionsfensterZeigen(besitzer.get(), dienste, false);
    tPositionsansicht* vorher = Positionsansicht;
    attrappe->Modalskripte.push_back([](tFormular& fenster) {
        auto& f = static_cast<tPositionsansicht&>(fenster);
        EXPECT_TRUE(f.AuswaehlenKnopf->Sichtbar());
        f.PositionenBaum->AuswahlVomBenutzer(4);
        f.AuswaehlenKnopf->BeiKlick();
    });
    PositionsfensterWaehlen(besitzer.get(), dienste);
    EXPECT_EQ(Positionsansicht, vorher);  // the one window
    EXPECT_EQ(PositionswahlErgebnis, "$VERKAUF.NORD");
}

TEST_F(Positionsfenster, LaufLeertUndFuelltDenBaumMitDerAuswahl) {
    // Nothing happens while the viewer does not exist.
    PositionsfensterLeeren();
    PositionsfensterAktualisieren();
    EXPECT_EQ(lesungen, 0);
    EXPECT_TRUE(protokoll.empty());

    PositionsfensterZeigen(besitzer.get(), dienste, false);
    tPositionsansicht& f = *Positionsansicht;
    f.PositionenBaum->AuswahlVomBenutzer(4);
    PositionsfensterLeeren();  // code 23, before a full run
    EXPECT_EQ(f.PositionenBaum->Anzahl(), 0);
    EXPECT_FALSE(f.SummenMemo->Sichtbar());
    EXPECT_EQ(f.GemerktePosition, "$VERKAUF.NORD");
    daten[0].Positionen[1].Werte.SollZug = 77;
    PositionsfensterAktualisieren();  // code 24, after the run loaded its data
    ASSERT_EQ(f.PositionenBaum->Auswahl(), 4);
    EXPECT_TRUE(f.PositionenBaum->Knoten(3).Aufgeklappt);
    EXPECT_EQ(f.SummenMemo->Zeilen[3], "ZUG       77,00 |      0,00");

    // While a job holds the positions, the tree keeps the last sums read.
    jobHaeltDaten = true;
    daten[0].Positionen[1].Werte.SollZug = 1;
    PositionsfensterAktualisieren();
    ASSERT_EQ(f.PositionenBaum->Anzahl(), 7);
    EXPECT_EQ(f.SummenMemo->Zeilen[3], "ZUG       77,00 |      0,00");

    // A change of year clears and closes it.
    PositionsfensterSchliessen();
    EXPECT_FALSE(f.Sichtbar());
    EXPECT_EQ(f.PositionenBaum->Anzahl(), 0);
}

TEST_F(Positionsfenster, SchnelleingabeWaehltDenErstenTreffer) {
    PositionsfensterZeigen(besitzer.get(), dienste, false);
    tPositionsansicht& f = *Positionsansicht;
    f.SchnelleingabeFeld->TextVomBenutzer("sued");
    EXPECT_EQ(f.PositionenBaum->Auswahl(), 5);
    EXPECT_EQ(f.NameAnzeige->Beschriftung(), "$VERKAUF.SUED");
    f.SchnelleingabeFeld->TextVomBenutzer("suedwest");  // no match: the selection stays
    EXPECT_EQ(f.PositionenBaum->Auswahl(), 5);
    f.SchnelleingabeFeld->TextVomBenutzer("");
    EXPECT_EQ(f.PositionenBaum->Auswahl(), 5);
}

TEST_F(Positionsfenster, PositionsdateiUndIhreMeldungen) {
    PositionsfensterZeigen(besitzer.get(), dienste, false);
    tPositionsansicht& f = *Positionsansicht;
    struct Fall {
        std::int32_t knoten;
        std::string meldung;  // empty: the file opens
    };
    const Fall faelle[] = {
        {0, "Wählen Sie bitte zuerst eine Position aus!"},
        {3, "Diese Position ist nicht aufrufbar!"},
        {5, "Diese Position wurde in Buchungssätzen verwendet, ohne in der Positionsdatei verwendet zu sein!"},
        {2, ""},
    };
    for (const Fall& fall : faelle) {
        attrappe->Meldungen.clear();
        if (fall.knoten) f.PositionenBaum->AuswahlVomBenutzer(fall.knoten);
        f.PositionsdateiKnopf->BeiKlick();
        if (fall.meldung.empty()) {
            EXPECT_TRUE(attrappe->Meldungen.empty());
        } else {
            ASSERT_EQ(attrappe->Meldungen.size(), 1u) << fall.knoten;
            EXPECT_EQ(attrappe->Meldungen[0].Text, fall.meldung);
        }
    }
    EXPECT_EQ(geoeffnet, (std::vector<std::pair<std::string, std::int32_t>>{{"Position.txt", 12}}));
}

TEST_F(Positionsfenster, ZwischenablageMitKopfUndSummen) {
    daten[0].Positionen[0].MitMenge = true;  // twelve rows of sums: more than 255 bytes
    PositionsfensterZeigen(besitzer.get(), dienste, false);
    tPositionsansicht& f = *Positionsansicht;
    f.PositionenBaum->AuswahlVomBenutzer(2);
    ASSERT_EQ(f.SummenMemo->Zeilen.size(), 12u);
    f.ClipKnopf->BeiKlick();
    ASSERT_EQ(attrappe->Zwischenablage.size(), 1u);
    const std::string text = attrappe->Zwischenablage.begin()->second;  // UTF-8 on the clipboard
    const std::string kopf = "$LAGER: Lager Nord\r\nohne Zeitraum-Beschränkung\r\n\r\n";
    EXPECT_EQ(text.substr(0, kopf.size()), kopf);
    EXPECT_EQ(text.substr(kopf.size(), 31), "        Soll     |   Haben   \r\n");
    // Of the sums table the first 255 bytes of its UTF-8 text, in which "ö" takes two:
    // two heading rows of 29 and six rows of 27 characters (and an empty one) with their
    // line ends make 238 characters, 239 bytes, and 16 of the second separator row follow.
    const std::string intern = f.Zwischenablagetext();
    EXPECT_EQ(intern.size(), TextAusUtf8(kopf).size() + 254);
    EXPECT_EQ(intern.substr(intern.size() - 45), "STZG      0,000 |     0,000\r\n      ==========");
}

class PositionenDerBeispielfirma : public test::Beispielfirma {};

TEST_F(PositionenDerBeispielfirma, SummenAusDemGeladenenJahr) {
    JahrLaden();
    const tPositionsabbild a = PositionsabbildErstellen();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].Artname, "Kostenträger"_cp.data());
    EXPECT_EQ(a[0].Zeichen, '#');
    EXPECT_EQ(a[1].Artname, "Kostenstellen");
    const tPositionsangabe* fuhrpark = nullptr;
    for (const tPositionsangabe& p : a[1].Positionen)
        if (p.Name == "$FUHRPARK") fuhrpark = &p;
    ASSERT_NE(fuhrpark, nullptr);
    EXPECT_EQ(fuhrpark->Text, std::optional<std::string>("Lieferwagen L-HK 2025"));  // the unit is not shown
    EXPECT_TRUE(fuhrpark->MitMenge);
    EXPECT_FALSE(fuhrpark->Datei.empty());
    EXPECT_GT(fuhrpark->Zeilennummer, 0);
    // Twelve fills from 96,50 in steps of 1,50 (1.257,00) and one repair of 714,00, all
    // with 19 % input VAT: the cost side gets 1.257,00 / 1,19 + 714,00 / 1,19 = 1.056,30 + 600,00.
    EXPECT_NEAR(fuhrpark->Werte.SollZug, 1656.30, 0.005);
    EXPECT_NEAR(fuhrpark->Werte.SollMengeAB, 48210.0, 0.001);
    EXPECT_NEAR(fuhrpark->Werte.SollBudget, 12000.0, 0.001);
}

}  // namespace
}  // namespace km
namespace km {
namespace {

// The window lays its controls out anew on every resize. After the fit to the font, at
// scale factors 1 and 2, the buttons, the quick entry and its label keep room for their
// text at the smallest and at a large size, on a second showing as on the first.
TEST_F(Positionsfenster, LayoutNachDemEinpassenInBeidenSkalen) {
    for (const std::int32_t skala : {1, 2}) {
        attrappe->Skalierung = skala;
        for (int anzeige = 1; anzeige <= 2; ++anzeige) {
            PositionsfensterZeigen(besitzer.get(), dienste, false);
            ASSERT_NE(Positionsansicht, nullptr);
            EXPECT_EQ(test::LayoutPruefen(*Positionsansicht), std::vector<std::string>{}) << skala << " " << anzeige;
            Positionsansicht->Schliessen();
        }
        delete Positionsansicht;
        Positionsansicht = nullptr;
    }
}

// The placement saved on closing is the size the user saw, already fitted to the font:
// a new window of a later session shows it at that size, not scaled by the fit again.
TEST_F(Positionsfenster, GesichertePlatzierungWirdNichtNochmalsSkaliert) {
    attrappe->Skalierung = 2;
    // A screen that holds the window at that scale, so that its placement is restored.
    attrappe->Bildschirm = {8000, 6000};
    PositionsfensterZeigen(besitzer.get(), dienste, false);
    ASSERT_NE(Positionsansicht, nullptr);
    ASSERT_NE(Formskala(*Positionsansicht).X, 1.0);
    Positionsansicht->GrenzenSetzen(40, 60, Positionsansicht->Breite() + 30, Positionsansicht->Hoehe() + 20);
    const std::int32_t breite = Positionsansicht->Breite(), hoehe = Positionsansicht->Hoehe();
    Positionsansicht->Schliessen();
    delete Positionsansicht;
    Positionsansicht = nullptr;
    for (const bool waehlen : {false, true}) {
        SCOPED_TRACE(waehlen);
        if (waehlen) {
            attrappe->Modalskripte.push_back([](tFormular& f) { f.Schliessen(); });
            PositionsfensterWaehlen(besitzer.get(), dienste);
        } else {
            PositionsfensterZeigen(besitzer.get(), dienste, false);
        }
        ASSERT_NE(Positionsansicht, nullptr);
        EXPECT_EQ(Positionsansicht->Links(), 40);
        EXPECT_EQ(Positionsansicht->Breite(), breite);
        EXPECT_EQ(Positionsansicht->Hoehe(), hoehe);
        Positionsansicht->Schliessen();
        delete Positionsansicht;
        Positionsansicht = nullptr;
    }
}

}  // namespace
}  // namespace km
