// The table of useful lives: entry lines taken apart, the rate in the caption, the
// tables found in the program directory and read into the tree (levels beyond the
// tree, a first indented entry, a level jump), the information window and the chooser.
#include "dialogs/depreciation/depreciation_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "accounts/items/items.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/user_data.h"
#include "dialogs_fixture.h"
#include "forms/control_helpers.h"
#include "support/layout_check.h"

namespace km {
namespace {

TEST(AfaEintrag, ZeileWirdZerlegt) {
    struct Fall {
        std::string zeile;
        std::int32_t ebene;
        std::string text;
        std::int32_t jahre;
    };
    const Fall faelle[] = {
        {"Büromöbel 13"_cp.data(), 1, "Büromöbel (13)"_cp.data(), 13},
        {"  Pkw 6", 2, "Pkw (6)", 6},
        {"   Lkw 9", 2, "Lkw (9)", 9},  // three blanks: still level 2
        {"    Gebäude"_cp.data(), 3, "Gebäude"_cp.data(), 0},
        {"Maschinen 1a", 1, "Maschinen 1a", 0},  // a second character that is no digit
        {"Anlage 123", 1, "Anlage 123", 0},
        {"Regal ", 1, "Regal ", 0},
        {"Ein Wort", 1, "Ein Wort", 0},
        {"7", 1, "7", 0},
    };
    for (const Fall& f : faelle) {
        const tAfaEintrag e = AfaEintragZerlegen(f.zeile);
        EXPECT_EQ(e.Ebene, f.ebene) << f.zeile;
        EXPECT_EQ(e.Text, f.text) << f.zeile;
        EXPECT_EQ(e.Jahre, f.jahre) << f.zeile;
    }
}

TEST(AfaEintrag, SatzImFenstertitel) {
    EXPECT_EQ(AfaZeitraumText(8), "Zeitraum 8 Jahre, 12% lin. Afa pro Jahr");
    EXPECT_EQ(AfaZeitraumText(3), "Zeitraum 3 Jahre, 33% lin. Afa pro Jahr");
    EXPECT_EQ(AfaZeitraumText(33), "Zeitraum 33 Jahre, 3,3% lin. Afa pro Jahr");
    EXPECT_EQ(AfaZeitraumText(30), "Zeitraum 30 Jahre, 3% lin. Afa pro Jahr");
    EXPECT_EQ(AfaZeitraumText(1), "Zeitraum 1 Jahre, 100% lin. Afa pro Jahr");
    EXPECT_EQ(AfaZeitraumText(0), std::string("Abschreibungszeiträume"_cp));
}

class AfaTabelle : public test::DialogeTest {
  protected:
    void SetUp() override {
        DialogeTest::SetUp();
        programm = Firma / "programm";
        std::filesystem::create_directories(programm);
        ProgrammverzeichnisLiefern = [this] { return programm.string() + "/"; };
        Gegenstandsdaten.Afatypen = {};
    }
    void TearDown() override {
        ProgrammverzeichnisLiefern = nullptr;
        Gegenstandsdaten.Afatypen = {};
        DialogeTest::TearDown();
    }
    void Tabelle(const std::string& name, const std::string& inhalt) {
        std::ofstream(programm / name, std::ios::binary) << inhalt;
    }
    // "level text years" of every node, indented by level.
    static std::vector<std::string> Bild(const tTreeView& baum) {
        std::vector<std::string> r;
        for (std::int32_t p = 1; p <= baum.Anzahl(); ++p) {
            const tBaumknoten& k = baum.Knoten(p);
            r.push_back(std::string(static_cast<std::size_t>(2 * (k.Ebene - 1)), ' ') + TextAusUtf8(k.Text) + " " +
                        std::to_string(k.Daten));
        }
        return r;
    }
    std::filesystem::path programm;
};

TEST_F(AfaTabelle, TitelJeDateiUndDieLetzteTabelleGezeigt) {
    Tabelle("AFAINFO.TXT", "* Kommentar\r\n!Neue Tabelle\r\nFahrzeuge\r\n  Pkw 6\r\n\r\n  Lkw 9\r\nBüromöbel 13\r\n"_cp.data());
    Tabelle("afainfo2.txt", "!Alte Tabelle\r\n!Zweiter Titel zählt nicht\r\nPkw 5\r\n"_cp.data());
    Tabelle("AFAINFO9.TXT", "Ohne Titel 4\r\n");
    Tabelle("ANDERES.TXT", "!Keine Tabelle\r\n");
    std::unique_ptr<tAfaTabelle> f(Erzeugen<tAfaTabelle>(nullptr));
    f->Show();
    // One entry per table file, in the order of the names; a file without a title by
    // its name, so that entries and files line up.
    EXPECT_EQ(f->GueltigkeitAuswahl->Eintraege,
              (std::vector<std::string>{"Neue Tabelle", "AFAINFO9.TXT", "Alte Tabelle"}));
    EXPECT_EQ(f->GueltigkeitAuswahl->ItemIndex, 2);
    EXPECT_EQ(Bild(*f->NutzungsdauernBaum), std::vector<std::string>{"Pkw (5) 5"});

    f->GueltigkeitAuswahl->AuswahlVomBenutzer(0);
    EXPECT_EQ(Bild(*f->NutzungsdauernBaum),
              (std::vector<std::string>{"Fahrzeuge 0", "  Pkw (6) 6", "  Lkw (9) 9", "Büromöbel (13) 13"_cp.data()}));
    EXPECT_EQ(f->Beschriftung(), "Abschreibungszeiträume");
    f->GueltigkeitAuswahl->AuswahlVomBenutzer(1);
    EXPECT_EQ(Bild(*f->NutzungsdauernBaum), std::vector<std::string>{"Ohne Titel (4) 4"});
    EXPECT_TRUE(attrappe->Meldungen.empty());

    // Title mode reads no entry into the tree.
    f->NutzungsdauernBaum->Leeren();
    f->GueltigkeitAuswahl->Eintraege.clear();
    f->Tabellendatei = (programm / "AFAINFO.TXT").string();
    f->OutlineAktualisieren(-1);
    EXPECT_EQ(f->GueltigkeitAuswahl->Eintraege, std::vector<std::string>{"Neue Tabelle"});
    EXPECT_EQ(f->NutzungsdauernBaum->Anzahl(), 0);
}

TEST_F(AfaTabelle, AuswahlZeigtDenZeitraum) {
    Tabelle("AFAINFO.TXT", "!T\r\nFahrzeuge\r\n  Pkw 6\r\n  Lagerhalle 33\r\n");
    std::unique_ptr<tAfaTabelle> f(Erzeugen<tAfaTabelle>(nullptr));
    f->Show();
    f->NutzungsdauernBaum->AuswahlVomBenutzer(2);
    EXPECT_EQ(f->Beschriftung(), "Zeitraum 6 Jahre, 17% lin. Afa pro Jahr");
    EXPECT_EQ(f->JahreFeld->Beschriftung(), "6");
    EXPECT_EQ(f->GewaehlteJahre, 6);
    f->NutzungsdauernBaum->AuswahlVomBenutzer(3);
    EXPECT_EQ(f->Beschriftung(), "Zeitraum 33 Jahre, 3,3% lin. Afa pro Jahr");
    f->NutzungsdauernBaum->AuswahlVomBenutzer(1);  // a heading
    EXPECT_EQ(f->Beschriftung(), "Abschreibungszeiträume");
    EXPECT_EQ(f->JahreFeld->Beschriftung(), "33");
    // Not in the chooser: a double click chooses nothing and the window stays.
    f->NutzungsdauernBaum->BeiDoppelklick();
    f->MethodenListe->BeiDoppelklick();
    EXPECT_TRUE(f->Sichtbar());
}

TEST_F(AfaTabelle, KeineTabelleImProgrammverzeichnis) {
    Tabelle("Kontplan.txt", "***\r\n");
    std::unique_ptr<tAfaTabelle> f(Erzeugen<tAfaTabelle>(nullptr));
    f->Show();
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Text, "Im KALMOREN-Programmverzeichnis wurden keine Dateien AFA*.TXT gefunden.");
    EXPECT_EQ(attrappe->Meldungen[0].Art, tMeldungsart::mtError);
    EXPECT_TRUE(f->GueltigkeitAuswahl->Eintraege.empty());
    EXPECT_EQ(f->NutzungsdauernBaum->Anzahl(), 0);
}

TEST_F(AfaTabelle, EbenenJenseitsDerTabelleUndEingerueckterAnfang) {
    std::string inhalt = "!Tief\r\n    Eingerückt 3\r\n  Höher 4\r\nWurzel\r\n"_cp.data();
    for (int ebene = 2; ebene <= 10; ++ebene)
        inhalt += std::string(static_cast<std::size_t>(2 * (ebene - 1)), ' ') + "E" + std::to_string(ebene) + "\r\n";
    inhalt += std::string(20, ' ') + "Elf 5\r\n";     // level 11 after level 10
    inhalt += std::string(24, ' ') + "Dreizehn\r\n";  // level 13 after that
    inhalt += std::string(18, ' ') + "Zehn 7\r\n";
    Tabelle("AFAINFO.TXT", inhalt);
    std::unique_ptr<tAfaTabelle> f(Erzeugen<tAfaTabelle>(nullptr));
    f->Show();
    EXPECT_TRUE(attrappe->Meldungen.empty());
    const tTreeView& b = *f->NutzungsdauernBaum;
    // The first entries have nothing above them: they attach at the top.
    EXPECT_EQ(b.Knoten(1).Text, "Eingerückt (3)");
    EXPECT_EQ(b.Knoten(1).Ebene, 1);
    EXPECT_EQ(b.Knoten(2).Ebene, 1);
    EXPECT_EQ(b.Knoten(3).Text, "Wurzel");
    EXPECT_EQ(b.Knoten(3).Ebene, 1);
    ASSERT_EQ(b.Anzahl(), 3 + 9 + 3);
    const std::int32_t e9 = 11, e10 = 12;
    EXPECT_EQ(b.Knoten(e10).Text, "E10");
    EXPECT_EQ(b.Knoten(e10).Ebene, 10);
    // Deeper entries sit at level 10 under the nearest parent the tree holds.
    for (std::int32_t p = 13; p <= 15; ++p) {
        EXPECT_EQ(b.Knoten(p).Ebene, 10) << p;
        EXPECT_EQ(b.Knoten(p).Eltern, e9) << p;
    }
    EXPECT_EQ(b.Knoten(13).Daten, 5);
}

TEST_F(AfaTabelle, SprungInDerHierarchie) {
    Tabelle("AFAINFO.TXT", "!T\r\nA\r\n  B 2\r\n      D 4\r\n  C 3\r\n");
    std::unique_ptr<tAfaTabelle> f(Erzeugen<tAfaTabelle>(nullptr));
    f->BeschriftungSetzen("vorher");
    f->Show();
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Text,
              "Fehler in Datei " + (programm / "AFAINFO.TXT").string() + " Zeile 4 evtl. Sprung in Hierarchie");
    EXPECT_EQ(Bild(*f->NutzungsdauernBaum), (std::vector<std::string>{"A 0", "  B (2) 2"}));
    EXPECT_NE(f->Beschriftung(), "Abschreibungszeiträume");
}

TEST_F(AfaTabelle, AuswahlfensterMitMethodeUndJahren) {
    Tabelle("AFAINFO.TXT", "!T\r\nFahrzeuge\r\n  Pkw 6\r\nBüromöbel 13\r\n"_cp.data());
    Gegenstandsdaten.Afatypen['D' - 'A'].Art = 2;
    Gegenstandsdaten.Afatypen['L' - 'A'].Art = 1;
    std::unique_ptr<tFormular> besitzer(Erzeugen<tFormular>(nullptr));
    tEdit* feld = EditErzeugen(besitzer.get(), 0, 0, 80, 20, "D8", "");

    attrappe->Modalskripte.push_back([](tFormular& fenster) {
        auto& f = static_cast<tAfaTabelle&>(fenster);
        EXPECT_EQ(f.OkKnopf->Beschriftung(), "&Auswählen");
        ASSERT_EQ(f.MethodenListe->Eintraege.size(), 2u);
        ASSERT_EQ(f.MethodenListe->ItemIndex, 0);
        EXPECT_EQ(f.MethodenListe->Eintraege[0].substr(0, 1), "D");
        EXPECT_EQ(f.JahreFeld->Beschriftung(), "8");
        f.JahreFeld->TextVomBenutzer("10");
        f.OkKnopf->BeiKlick();
    });
    AfaZeitraumAuswaehlen(*feld);
    EXPECT_EQ(feld->Beschriftung(), "D10");

    // A double click on an entry chooses it; the method is the selected line's.
    attrappe->Modalskripte.push_back([](tFormular& fenster) {
        auto& f = static_cast<tAfaTabelle&>(fenster);
        f.MethodenListe->AuswahlVomBenutzer(1);
        f.NutzungsdauernBaum->AuswahlVomBenutzer(3);
        f.NutzungsdauernBaum->BeiDoppelklick();
        EXPECT_FALSE(f.IstModal() && f.ModalResult() == mrNone);
    });
    AfaZeitraumAuswaehlen(*feld);
    EXPECT_EQ(feld->Beschriftung(), "L13");

    // A double click on a method closes the chooser with that method.
    attrappe->Modalskripte.push_back([](tFormular& fenster) {
        auto& f = static_cast<tAfaTabelle&>(fenster);
        EXPECT_EQ(f.JahreFeld->Beschriftung(), "13");
        f.MethodenListe->AuswahlVomBenutzer(0);
        f.MethodenListe->BeiDoppelklick();
    });
    AfaZeitraumAuswaehlen(*feld);
    EXPECT_EQ(feld->Beschriftung(), "D13");

    // Without methods the letter goes, and a double click on the hint lines does nothing.
    Gegenstandsdaten.Afatypen = {};
    feld->BeschriftungSetzen("x");
    attrappe->Modalskripte.push_back([](tFormular& fenster) {
        auto& f = static_cast<tAfaTabelle&>(fenster);
        EXPECT_EQ(f.MethodenListe->Eintraege.size(), 4u);
        EXPECT_FALSE(f.MethodenVorhanden);
        f.JahreFeld->TextVomBenutzer("5");
        f.OkKnopf->BeiKlick();
    });
    AfaZeitraumAuswaehlen(*feld);
    EXPECT_EQ(feld->Beschriftung(), "5");
}

// Escape closes the window as its close box does: the chooser leaves the field's years
// as they were, without reading what was typed into "Jahre", and the information
// window goes. Before, the key did nothing in either.
TEST_F(AfaTabelle, EscapeSchliesstWieDasSchliessfeld) {
    Tabelle("AFAINFO.TXT", "!T\r\nFahrzeuge\r\n  Pkw 6\r\n");
    Gegenstandsdaten.Afatypen['D' - 'A'].Art = 2;
    std::unique_ptr<tFormular> besitzer(Erzeugen<tFormular>(nullptr));
    tEdit* feld = EditErzeugen(besitzer.get(), 0, 0, 80, 20, "D8", "");
    std::int32_t ergebnis = mrNone;
    attrappe->Modalskripte.push_back([&ergebnis](tFormular& fenster) {
        auto& f = static_cast<tAfaTabelle&>(fenster);
        f.JahreFeld->TextVomBenutzer("10");
        f.BeiTasteNieder(VK_ESCAPE, 0);
        ergebnis = f.ModalResult();
    });
    AfaZeitraumAuswaehlen(*feld);
    EXPECT_EQ(ergebnis, mrCancel);
    EXPECT_EQ(feld->Beschriftung(), "D8");

    tAfaTabelle* info = AfaInfoAnzeigen();
    ASSERT_TRUE(info->Sichtbar());
    info->BeiTasteNieder(VK_ESCAPE, 0);
    EXPECT_FALSE(info->Sichtbar());
    attrappe->NachrichtenVerarbeiten();  // the window frees itself
}

TEST_F(AfaTabelle, InformationsfensterUndLayout) {
    Tabelle("AFAINFO.TXT", "!Allgemeine Anlagegüter\r\nFahrzeuge\r\n  Pkw 6\r\n"_cp.data());
    for (std::int32_t skala : {1, 2}) {
        attrappe->Skalierung = skala;
        tAfaTabelle* f = AfaInfoAnzeigen();
        EXPECT_TRUE(f->Sichtbar());
        EXPECT_EQ(f->OkKnopf->Beschriftung(), "&OK");
        EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{}) << "Skalierung " << skala;
        f->OkKnopf->BeiKlick();
        EXPECT_FALSE(f->Sichtbar());
        attrappe->NachrichtenVerarbeiten();  // the window frees itself
    }
}

}  // namespace
}  // namespace km
