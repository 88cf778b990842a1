// Opening help at a topic: the viewer of the program directory with its three
// arguments, the topic's page when the viewer is missing, a message when neither is
// there; the topic table; and the start-up topic reaching the help through the main
// window. Program starts are recorded through the starter's test seam.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "base/files/programs.h"
#include "base/initialisation.h"
#include "base/text/code_pages.h"
#include "dialogs/help/help_texts.h"
#include "dialogs/help/help_topic.h"
#include "converter/initialisation.h"
#include "forms/help.h"
#include "gui/help/help_pages.h"
#include "gui/help/help_viewer.h"
#include "kamor_fixture.h"

namespace km {
namespace {

std::vector<std::vector<std::string>> Starts;
bool DocviewStartetNicht = false;
bool OeffnerStartetNicht = false;

bool Aufzeichnen(const std::vector<std::string>& argumente) {
    Starts.push_back(argumente);
    if (OeffnerStartetNicht && argumente[0] == "xdg-open") return false;
    return !(DocviewStartetNicht && NurDateiname(argumente[0]) == "docview");
}

class Hilfeanzeige : public ::testing::Test {
  protected:
    fs::path Wurzel;
    std::string Verzeichnis;  // the program directory, with a blank, ending in '/'
    std::unique_ptr<tFensterschichtAttrappe> Schicht;

    void SetUp() override {
        std::string muster = (fs::temp_directory_path() / "km_hilfe_XXXXXX").string();
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        Wurzel = muster;
        Verzeichnis = (Wurzel / "Mein Programm").string() + "/";
        fs::create_directories(Verzeichnis);
        Schicht = std::make_unique<tFensterschichtAttrappe>();
        Starts.clear();
        DocviewStartetNicht = false;
        OeffnerStartetNicht = false;
        Programme.Programmstarter = Aufzeichnen;
        HilfeInitialisieren();
        HilfeFehlenGemeldet = false;
    }
    void TearDown() override {
        Programme.Programmstarter = nullptr;
        // The recorder's failures are this fixture's: a test of another fixture that
        // records starts after it must see its openers start.
        DocviewStartetNicht = false;
        OeffnerStartetNicht = false;
        HilfeInitialisieren();
        Schicht.reset();
        std::error_code f;
        fs::remove_all(Wurzel, f);
    }
    void Betrachter() {
        DateiSchreiben(Verzeichnis + "docview", "#!/bin/sh\n");
        ::chmod((Verzeichnis + "docview").c_str(), 0755);
    }
    void Seite(int thema) { DateiSchreiben(Verzeichnis + "kamor-html/" + std::to_string(thema) + ".html", "<p>"); }
};

TEST_F(Hilfeanzeige, BetrachterMitDreiArgumentenTrotzLeerzeichenImVerzeichnis) {
    Betrachter();
    Seite(95);
    EXPECT_EQ(HilfethemaZeigenIn(Verzeichnis, 95), tHilfeweg::Betrachter);
    ASSERT_EQ(Starts.size(), 1u);
    const std::vector<std::string> erwartet{Verzeichnis + "docview", Verzeichnis + "kamor.inf", "-N", "95"};
    EXPECT_EQ(Starts[0], erwartet);
    EXPECT_TRUE(Schicht->Meldungen.empty());
}

TEST_F(Hilfeanzeige, OhneBetrachterOeffnetSichDieSeiteDesThemas) {
    Seite(1);
    Seite(48);
    // without the trailing '/' as well
    EXPECT_EQ(HilfethemaZeigenIn(Verzeichnis.substr(0, Verzeichnis.size() - 1), 48), tHilfeweg::Seite);
    ASSERT_EQ(Starts.size(), 1u);
    const std::vector<std::string> erwartet{"xdg-open", Verzeichnis + "kamor-html/48.html"};
    EXPECT_EQ(Starts[0], erwartet);
    EXPECT_TRUE(Schicht->Meldungen.empty());
}

TEST_F(Hilfeanzeige, BetrachterDerNichtStartetFuehrtZurSeite) {
    Betrachter();
    Seite(41);
    DocviewStartetNicht = true;
    EXPECT_EQ(HilfethemaZeigenIn(Verzeichnis, 41), tHilfeweg::Seite);
    ASSERT_EQ(Starts.size(), 2u);
    EXPECT_EQ(Starts[1][1], Verzeichnis + "kamor-html/41.html");
}

// The page is there, but nothing opens it: the message names the missing opener, not a
// missing help file.
TEST_F(Hilfeanzeige, SeiteOhneOeffnerNenntDenOeffner) {
    Seite(341);
    OeffnerStartetNicht = true;
    EXPECT_EQ(HilfethemaZeigenIn(Verzeichnis, 341), tHilfeweg::Keiner);
    ASSERT_EQ(Starts.size(), 1u);
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    const std::string& text = Schicht->Meldungen[0].Text;
    EXPECT_NE(text.find("Thema 341"), std::string::npos) << text;
    EXPECT_NE(text.find("xdg-open"), std::string::npos) << text;
    EXPECT_NE(text.find(Verzeichnis + "kamor-html/341.html"), std::string::npos) << text;
    EXPECT_EQ(text.find("nicht gefunden"), std::string::npos) << text;
}

// A topic without a page of its own shows the contents page, from where every page is
// a link away, and no box.
TEST_F(Hilfeanzeige, ThemaOhneSeiteZeigtDieInhaltsseite) {
    Seite(1);
    EXPECT_EQ(HilfethemaZeigenIn(Verzeichnis, 226), tHilfeweg::Seite);
    ASSERT_EQ(Starts.size(), 1u);
    const std::vector<std::string> erwartet{"xdg-open", Verzeichnis + "kamor-html/1.html"};
    EXPECT_EQ(Starts[0], erwartet);
    EXPECT_TRUE(Schicht->Meldungen.empty());
}

TEST_F(Hilfeanzeige, OhneBetrachterUndSeiteNenntEineMeldungBeides) {
    // no page at all, not even the contents
    EXPECT_EQ(HilfethemaZeigenIn(Verzeichnis, 226), tHilfeweg::Keiner);
    EXPECT_TRUE(Starts.empty());
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    const std::string& text = Schicht->Meldungen[0].Text;
    EXPECT_NE(text.find("Thema 226"), std::string::npos) << text;
    EXPECT_NE(text.find(Verzeichnis + "docview"), std::string::npos) << text;
    EXPECT_NE(text.find(Verzeichnis + "kamor-html/226.html"), std::string::npos) << text;
}

TEST(Themenbezeichner, FesteTabelle) {
    EXPECT_EQ(StringFromPanelID(1), "P_INTRO");
    EXPECT_EQ(StringFromPanelID(95), "P_BUCHUNGSPERREN");
    EXPECT_EQ(StringFromPanelID(359), "P_SCHEMABEFEHLE");
    for (int ohne : {-1, 0, 2, 360}) EXPECT_EQ(StringFromPanelID(ohne), "") << ohne;
}

// The shipped LANG/PANELID.PAS names every topic of the table with its number.
TEST(Themenbezeichner, MitgelieferteDateiStimmtMitDerTabelle) {
    std::ifstream datei(fs::path(KM_BEISPIELE) / ".." / "progdata" / "LANG" / "PANELID.PAS", std::ios::binary);
    ASSERT_TRUE(datei);
    std::string zeile;
    int eintraege = 0;
    while (std::getline(datei, zeile)) {
        const auto gleich = zeile.find(" = ");
        if (gleich == std::string::npos) continue;
        ++eintraege;
        const std::string name = zeile.substr(2, gleich - 2);
        const int nummer = std::stoi(zeile.substr(gleich + 3));
        EXPECT_EQ(StringFromPanelID(nummer), name) << zeile;
    }
    EXPECT_EQ(eintraege, 78);
}

// A page source the converter complains about gives no page and names the source.
TEST(Hilfeseiten, QuelleMitFehlerGibtKeineSeite) {
    std::string muster = (fs::temp_directory_path() / "km_seiten_XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    const fs::path w = muster;
    BasiseinheitenInitialisieren();
    KonverterbereichInitialisieren();
    DateiSchreiben(w / "quellen" / "hilfe.ini", "language = german\nsource format = soft\n");
    DateiSchreiben(w / "quellen" / "7.txt", ".1\nGut\n\nEin Absatz.\n");
    DateiSchreiben(w / "quellen" / "8.txt", ".1\nSchlecht\n\n.XYZ unbekannt\n");
    DateiSchreiben(w / "quellen" / "notiz.txt", "keine Themenquelle\n");
    const tHilfeseitenLauf lauf = HilfeseitenBauen(w / "quellen", w / "ziel", w / "arbeit");
    EXPECT_FALSE(lauf.Erfolg);
    EXPECT_EQ(lauf.Themen, std::vector<std::int32_t>{7});
    ASSERT_FALSE(lauf.Meldungen.empty());
    EXPECT_EQ(lauf.Meldungen[0].rfind("8.txt", 0), 0u) << lauf.Meldungen[0];
    EXPECT_TRUE(fs::exists(w / "ziel" / "7.html"));
    EXPECT_FALSE(fs::exists(w / "ziel" / "8.html"));
    EXPECT_FALSE(fs::exists(w / "ziel" / "notiz.html"));
    std::error_code f;
    fs::remove_all(w, f);
}

// Every item of a list in the shipped pages stands in a paragraph of its own: items on
// consecutive source lines ran into one paragraph, as the contents page's list of topics
// did.
TEST(Hilfeseiten, ListenpunkteStehenJeInEinemAbsatz) {
    std::string muster = (fs::temp_directory_path() / "km_seiten_XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    const fs::path w = muster;
    BasiseinheitenInitialisieren();
    KonverterbereichInitialisieren();
    const fs::path quellen = fs::path(KM_BEISPIELE).parent_path() / "gui" / "help" / "pages";
    const tHilfeseitenLauf lauf = HilfeseitenBauen(quellen, w / "ziel", w / "arbeit");
    EXPECT_TRUE(lauf.Erfolg);
    std::int32_t punkte = 0;
    for (const std::int32_t thema : lauf.Themen) {
        std::ifstream datei(w / "ziel" / (std::to_string(thema) + ".html"));
        std::string vorher, zeile;
        while (std::getline(datei, zeile)) {
            if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
            if (zeile.rfind("- ", 0) == 0) {
                ++punkte;
                EXPECT_EQ(vorher, "<p>") << thema << ".html: " << zeile;
            }
            vorher = zeile;
        }
    }
    EXPECT_GT(punkte, 6);
    std::error_code f;
    fs::remove_all(w, f);
}

class HilfeImHauptfenster : public KamorFixture {
  protected:
    void TearDown() override {
        Programme.Programmstarter = nullptr;
        HilfeInitialisieren();
        HilfetexteInitialisieren();
        HilfethemaOeffnen = nullptr;
        KamorFixture::TearDown();
    }
};

// The help contents and the editors' help texts come from the started program's
// directory.
TEST_F(HilfeImHauptfenster, InhaltUndHilfetexteAusDemProgrammverzeichnis) {
    DateiSchreiben(Programm / "kamor-html" / "1.html", "<p>");
    DateiSchreiben(Programm / "LANG" / "GER" / "SKTHELP.TXT", "***EIN\r\n    Ausgabe an.\r\n");
    Starten();
    Starts.clear();
    Programme.Programmstarter = Aufzeichnen;
    EXPECT_TRUE(HilfeInhaltZeigen());
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(fs::path(Starts[0][1]), Programm / "kamor-html" / "1.html");
    EXPECT_EQ(SkriptHilfetext("***EIN"), "Ausgabe an.");
    // the editors open a topic through the same directory
    DateiSchreiben(Programm / "kamor-html" / "65.html", "<p>");
    ASSERT_TRUE(HilfethemaOeffnen);
    HilfethemaOeffnen(65);
    ASSERT_EQ(Starts.size(), 2u);
    EXPECT_EQ(fs::path(Starts[1][1]), Programm / "kamor-html" / "65.html");
}

// Without a viewer and without a desktop opener, kamor shows the pages in its own help
// window: F1 in the main window its page, "Hilfe – Inhalt" the contents page. Nothing
// outside the program is started and no box says that anything is missing.
TEST_F(HilfeImHauptfenster, EigenesHilfefensterFuerF1UndInhalt) {
    for (int seite : {1, 48}) DateiSchreiben(Programm / "kamor-html" / (std::to_string(seite) + ".html"), "<p>");
    Starten();
    Starts.clear();
    Programme.Programmstarter = Aufzeichnen;
    Schicht->Hilfefenster = true;
    // The window system's active window is the main window, where the key is pressed.
    Schicht->AktivesFensterVorgabe = Fenster;
    Fenster->BeiTasteNieder(VK_F1, 0);
    Fenster->Menuepunkt("HilfeInhaltPunkt")->Klick();
    const std::vector<std::string> erwartet{(Programm / "kamor-html" / "48.html").string(),
                                            (Programm / "kamor-html" / "1.html").string()};
    EXPECT_EQ(Schicht->Hilfeseiten, erwartet);
    EXPECT_TRUE(Starts.empty());
    EXPECT_TRUE(Schicht->Meldungen.empty());
}

// The sample firm in the program directory opens the tour at start-up: its page.
TEST_F(HilfeImHauptfenster, StartthemaOeffnetSeineSeite) {
    std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
    kmu.replace(kmu.find("Probe GmbH"), 10, "HINZ und KUNZ GmbH");
    DateiSchreiben(Firma / "STANDARD.KMU", kmu);
    DateiSchreiben(Firma / "kamor-html" / "41.html", "<p>");
    Programm = Firma;
    Starten([] {
        Konten.Kontenanzahl = 1;
        return false;
    });
    // after the start-up, which sets the starter back
    Starts.clear();
    DocviewStartetNicht = false;
    Programme.Programmstarter = Aufzeichnen;
    for (int i = 0; i < 8; ++i) Fenster->TaktzeitgeberOnTimer();
    EXPECT_EQ(Fenster->Hilfethemen, std::vector<std::int32_t>{41});
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0][0], "xdg-open");
    EXPECT_EQ(fs::path(Starts[0][1]), Firma / "kamor-html" / "41.html");
}

// Without a help viewer and pages the sample firm's tour at start-up says nothing; the
// user's first help call says what is missing, once in the program run. A box at every
// start is what a machine without a viewer met before.
TEST_F(HilfeImHauptfenster, OhneHilfeprogrammEineMeldungBeimErstenAufrufDesBenutzers) {
    std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
    kmu.replace(kmu.find("Probe GmbH"), 10, "HINZ und KUNZ GmbH");
    DateiSchreiben(Firma / "STANDARD.KMU", kmu);
    Programm = Firma;
    Starten([] {
        Konten.Kontenanzahl = 1;
        return false;
    });
    const auto hilfemeldungen = [this] {
        int n = 0;
        for (const auto& m : Schicht->Meldungen) n += m.Text.find("Die Hilfe zum Thema") != std::string::npos;
        return n;
    };
    for (int i = 0; i < 8; ++i) Fenster->TaktzeitgeberOnTimer();
    EXPECT_EQ(Fenster->Hilfethemen, std::vector<std::int32_t>{41});
    EXPECT_EQ(hilfemeldungen(), 0);
    tMenuepunkt* thema = Fenster->Menuepunkt("Hilfethema1");
    ASSERT_NE(thema, nullptr);
    Schicht->Meldungsantworten = {mrOk};
    thema->Klick();
    EXPECT_EQ(hilfemeldungen(), 1);
    thema->Klick();
    EXPECT_EQ(hilfemeldungen(), 1);
    EXPECT_EQ(Fenster->Hilfethemen.size(), 3u);
}

}  // namespace
}  // namespace km
