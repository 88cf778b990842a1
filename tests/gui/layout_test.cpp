// The first showing: the panels' stored heights, the stored program number, and the
// text-file arguments.
#include <gtest/gtest.h>

#include "base/text/code_pages.h"
#include "bookeditor/windows/editor_list.h"

#include "base/settings/ini_file.h"
#include "dialogs/settings_record.h"
#include "accounts/chart/account_tables.h"
#include "kamor_fixture.h"
#include "support/layout_check.h"

namespace km {
namespace {

class ErsteAnzeige : public KamorFixture {
  protected:
    void Einstellen(const std::string& zeilen) {
        std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
        kmu.replace(kmu.find("[N]\r\n"), 5, "[N]\r\n" + zeilen);
        DateiSchreiben(Firma / "STANDARD.KMU", kmu);
    }
};

TEST_F(ErsteAnzeige, GespeichertePanelhoehen) {
    Einstellen("Toolbar1Height=150\r\nToolbar2Height=60\r\nProgrammnummer=21\r\n");
    Starten();
    EXPECT_EQ(Fenster->ObereLeiste->Hoehe(), 150);
    EXPECT_EQ(Fenster->UntereLeiste->Hoehe(), 60);
    // Program 21 does not exist: the first program is taken.
    EXPECT_EQ(Notebookdaten2.Programmnummer, 1);
    // A taller window scales both panels by what is left beside the strip.
    const std::int32_t leiste = Fenster->BedienGruppe->Hoehe();
    const std::int32_t h = Fenster->ClientHoehe();
    Fenster->HoeheSetzen(h + (h - leiste));
    EXPECT_EQ(Fenster->ObereLeiste->Hoehe(), leiste + 2 * (150 - leiste));
    EXPECT_EQ(Fenster->UntereLeiste->Hoehe(), 120);
}

TEST_F(ErsteAnzeige, ZuGrosseHoeheGibtEinDrittel) {
    Einstellen("Toolbar1Height=5000\r\nToolbar2Height=0\r\n");
    Starten();
    const std::int32_t h = Fenster->ClientHoehe();
    EXPECT_EQ(Fenster->ObereLeiste->Hoehe(), h / 3);
    EXPECT_EQ(Fenster->UntereLeiste->Hoehe(), h / 6);
}

TEST_F(ErsteAnzeige, TextdateiargumenteInIhrerReihenfolgeOhneMusterfirmenpruefung) {
    std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
    kmu.replace(kmu.find("Probe GmbH"), 10, "HINZ und KUNZ GmbH");
    DateiSchreiben(Firma / "STANDARD.KMU", kmu);
    // A text-file argument makes the program directory the current one: here the firm.
    LaufFunktion = [] {
        Konten.Kontenanzahl = 1;
        return false;
    };
    fs::current_path(Wurzel);
    DateiSchreiben(Firma / "erste.txt", "1\n");
    DateiSchreiben(Firma / "zweite.SKT", "***KONTO\n");
    tKamorStart s;
    s.Programmpfad = (Firma / "kamor").string();
    s.Argumente = {"erste.txt", "zweite.SKT", "anderes.dat"};
    Fenster = KamorStarten(s);
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(Fenster->GeoeffneteDateien, (std::vector<std::string>{"erste.txt", "zweite.SKT"}));
    // Both are open in editor windows.
    EXPECT_EQ(Editorliste.Dateiliste.size(), 2u);
    EXPECT_NE(EditorZuDateiSuchen(TextAusUtf8((Firma / "zweite.skt").string())), nullptr);
    EXPECT_TRUE(Fenster->ParameterdateiGeoeffnet);
    EXPECT_EQ(fs::current_path(), Firma);
    for (int i = 0; i < 8; ++i) Fenster->TaktzeitgeberOnTimer();
    EXPECT_TRUE(Fenster->Tick8Erledigt);
    EXPECT_TRUE(Fenster->Hilfethemen.empty());
    EXPECT_TRUE(Schicht->Meldungen.empty());
    EXPECT_EQ(Endstatus, -1);
}

// The stored placement is applied at the first showing; the close keeps the window's
// placement, the panel heights, the program and the two switches in the settings record.
TEST_F(ErsteAnzeige, PlatzierungBeimStartUndBeimSchliessen) {
    Einstellen("Formpos1.Left=50\r\nFormpos1.Bottom=100\r\nFormpos1.Width=800\r\nFormpos1.Height=500\r\n"
               "Formpos1.Show=1\r\n");
    Starten();
    // The fake screen is 1024x768: the top edge is 768 - 100 - 500.
    EXPECT_EQ(Fenster->Links(), 50);
    EXPECT_EQ(Fenster->Oben(), 168);
    EXPECT_EQ(Fenster->Breite(), 800);
    EXPECT_EQ(Fenster->Hoehe(), 500);
    Fenster->GrenzenSetzen(60, 70, 820, 520);
    Fenster->ObereLeiste->HoeheSetzen(170);
    Fenster->UntereLeiste->HoeheSetzen(90);
    Fenster->KonverterKaestchen->MarkiertSetzen(true);
    Fenster->ImmerObenKaestchen->MarkiertSetzen(false);
    Notebookdaten2.Programmnummer = 7;
    dngemeinsam.NeueNotebookdaten.AlteVersionsnummer = 4000;
    ASSERT_TRUE(Fenster->HauptfensterOnCloseQuery());
    const tNeueNotebookdaten& n = dngemeinsam.NeueNotebookdaten;
    EXPECT_EQ(n.Formpos[HauptfensterFormpos], (tFormPos{60, 768 - 520 - 70, 820, 520, true}));
    EXPECT_EQ(n.Toolbar1Height, 170);
    EXPECT_EQ(n.Toolbar2Height, 90);
    EXPECT_EQ(n.AlteVersionsnummer, Versionsnummer);
    EXPECT_EQ(Notebookdaten2.Programmnummer, 1);
    EXPECT_TRUE(n.KonverterAktiv);
    EXPECT_FALSE(Notebookdaten2.ImmerOben);
}

// A maximised window at the close keeps the last normal placement and panel heights.
TEST_F(ErsteAnzeige, MaximiertBleibtDieLetzteNormalePlatzierung) {
    Einstellen("Toolbar1Height=150\r\nToolbar2Height=60\r\n");
    Starten();
    const tFormPos vorher{11, 22, 600, 400, true};
    dngemeinsam.NeueNotebookdaten.Formpos[HauptfensterFormpos] = vorher;
    Fenster->FensterzustandSetzen(tFensterzustand::wsMaximized);
    Fenster->ObereLeiste->HoeheSetzen(170);
    ASSERT_TRUE(Fenster->HauptfensterOnCloseQuery());
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.Formpos[HauptfensterFormpos], vorher);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.Toolbar1Height, 150);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.Toolbar2Height, 60);
}

// The main window as built so far: controls inside their parents, no overlaps but the
// period combo under the "+" button and the label beside it (they share the place and
// are shown one at a time), captions fitting, at the smallest and at a large size.
TEST_F(ErsteAnzeige, LayoutDesHauptfensters) {
    Starten();
    test::tLayoutpruefung p;
    EXPECT_EQ(test::LayoutPruefen(*Fenster, p), std::vector<std::string>{});
}

}  // namespace
}  // namespace km
