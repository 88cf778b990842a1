// The help texts read from the program directory: topic identifiers, the script help
// with its headings and topics, the dialog-element help, and the chart hints. Small
// files written by each test show the reading rules; the files kamor ships are checked
// as a whole at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/help/chart_hints.h"
#include "dialogs/help/help_texts.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class Hilfetext : public test::FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        HilfetexteInitialisieren();
        Hilfetexte.Verzeichnis = (Firma / "prog").string() + "/";
    }
    void TearDown() override {
        HilfetexteInitialisieren();
        FirmaTest::TearDown();
    }
    void Hilfedatei(const std::string& name, const std::string& inhalt) {
        const fs::path p = Firma / "prog" / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << inhalt;
    }
    int Fehlerzeilen(const std::string& teil) const {
        int n = 0;
        for (const auto& z : Schirm.Zeilen)
            if (z.fehler && z.text.find(teil) != std::string::npos) ++n;
        return n;
    }
};

TEST(PanelIdZeile, NameVorDemGleichheitszeichenUndZahlOhneSemikolon) {
    struct Fall {
        const char* zeile;
        bool eintrag;
        const char* name;
        int nummer;
    };
    const Fall faelle[] = {
        {"  P_INTRO = 1;", true, "P_INTRO", 1},
        {"  P_SCHEMABEFEHLE = 359;", true, "P_SCHEMABEFEHLE", 359},
        {"const", false, "", 0},
        {"  P_KAPUTT = eins;", true, "P_KAPUTT", 0},
        {"  P_LEER =", true, "P_LEER", 0},
        // a name longer than 30 characters is cut
        {"  P_EIN_SEHR_LANGER_BEZEICHNER_DER_HILFE = 7;", true, "P_EIN_SEHR_LANGER_BEZEICHNER_D", 7},
        // 16 bits: a larger number keeps its low bits
        {"  P_GROSS = 65537;", true, "P_GROSS", 1},
    };
    for (const auto& f : faelle) {
        tPanelIdEintrag e;
        ASSERT_EQ(PanelIdZeileLesen(f.zeile, e), f.eintrag) << f.zeile;
        if (!f.eintrag) continue;
        EXPECT_EQ(e.Name, f.name) << f.zeile;
        EXPECT_EQ(e.Nummer, f.nummer) << f.zeile;
    }
}

TEST_F(Hilfetext, PanelIdNummerUnterscheidetGrossUndKlein) {
    Hilfedatei("LANG/PANELID.PAS", "const\r\n  P_INTRO = 1;\r\n  P_SKRIPTKONTEN = 157;\r\n");
    EXPECT_EQ(PanelIdNummer("P_SKRIPTKONTEN"), 157);
    EXPECT_EQ(PanelIdNummer("P_INTRO"), 1);
    EXPECT_EQ(PanelIdNummer("p_intro"), 0);
    EXPECT_EQ(PanelIdNummer("P_UNBEKANNT"), 0);
}

TEST_F(Hilfetext, FehlendeThemendateiWirdEinmalGemeldetUndNichtWiederGesucht) {
    EXPECT_EQ(PanelIdNummer("P_INTRO"), 0);
    EXPECT_EQ(PanelIdNummer("P_INTRO"), 0);
    EXPECT_EQ(Fehlerzeilen("Datei LANG/PANELID.PAS nicht gefunden."), 1);
    // Once per run: a file that appears later is not read.
    Hilfedatei("LANG/PANELID.PAS", "  P_INTRO = 1;\r\n");
    EXPECT_EQ(PanelIdNummer("P_INTRO"), 0);
    EXPECT_EQ(Fehlerzeilen("PANELID"), 1);
}

TEST_F(Hilfetext, DateinamenOhneRuecksichtAufGrossUndKlein) {
    Hilfedatei("LANG/GER/skthelp.txt", "***EIN\r\n    Ausgabe an.\r\n");
    EXPECT_EQ(SkriptHilfetext("***ein"), "Ausgabe an.");
}

// The best line has the longest common beginning with the word, and it must cover the
// word up to its first blank.
TEST_F(Hilfetext, LaengsterGemeinsamerAnfangDerDasWortAbdeckt) {
    struct Fall {
        const char* datei;
        const char* wort;
        const char* text;
    };
    const Fall faelle[] = {
        // "***AB" and "***ABSATZ" share only five characters with ***ABB: no match
        {"***AB\n    kurz\n***ABSATZ\n    Absatz\n", "***ABB", ""},
        {"***AB\n    kurz\n***ABBILDUNG\n    Grafik\n***ABSATZ\n    Absatz\n", "***abb", "Grafik"},
        // equal lengths: the first line wins
        {"***ABB\n    erste\n***ABBILDUNG\n    zweite\n", "***ABB", "erste"},
        // with a blank only the part before it must match; a longer match wins
        {"***ABB\n    Grafik\n***ABB ENDE\n    Ende der Grafik\n", "***ABB ENDE", "Ende der Grafik"},
        {"***ABB\n    Grafik\n***ABB ENDE\n    Ende der Grafik\n", "***ABB", "Grafik"},
        // everything after the first '.' of the word is left out
        {"[V1.\n    Vorjahr\n[V1.SALDO]\n    Saldo\n", "[V1.SALDO]", "Vorjahr"},
        // the explanation is the first indented line after the match (blanks or a tab)
        {"***ABB\n***ZWEI\n\tmit Tabulator\n", "***ABB", "mit Tabulator"},
        {"***ABB\n  zwei Blanks\n", "***ABB", ""},
    };
    for (const auto& f : faelle) {
        HilfetexteInitialisieren();
        Hilfetexte.Verzeichnis = (Firma / "prog").string() + "/";
        Hilfedatei("LANG/GER/SKTHELP.TXT", f.datei);
        EXPECT_EQ(SkriptHilfetext(f.wort), f.text) << f.datei << " / " << f.wort;
    }
}

TEST_F(Hilfetext, SaldozeilenWerdenOhneIhrenAnfangVerglichen) {
    Hilfedatei("LANG/GER/SKTHELP.TXT", "[SALDO AKTIVA]\n    Summe der Aktiva\n[SALDO]\n    Saldo des Kontos\n");
    EXPECT_EQ(SkriptHilfetext("aktiva"), "Summe der Aktiva");
    EXPECT_EQ(SkriptHilfetext("[SALDO]"), "Saldo des Kontos");
}

TEST_F(Hilfetext, UeberschriftUndThemaDerFundstelle) {
    Hilfedatei("LANG/PANELID.PAS", "  P_SKRIPTDATEIAUSGABE = 150;\r\n  P_SKRIPTKONTEN = 157;\r\n");
    Hilfedatei("LANG/GER/SKTHELP.TXT",
               "***ANFANG\r\n    ohne Kopf\r\n"
               "Ausgabebefehle:\r\nP_SKRIPTDATEIAUSGABE\r\n***Datei\r\n    schreibt in eine Datei\r\n"
               "Kontenbefehls:\r\nP_SKRIPTKONTEN\r\n***ALLE\r\n    alle Konten\r\n"
               "Nachtrag\r\n***RETURN\r\n    ohne Zeilenende\r\n");
    struct Fall {
        const char* wort;
        const char* text;
        int thema;
    };
    const Fall faelle[] = {
        {"***ANFANG", "ohne Kopf", 0},
        // the line as written in the file, the heading without its colon
        {"***DATEI", "***Datei (Thema Ausgabebefehle): schreibt in eine Datei", 150},
        // a heading ending in s and a colon loses both
        {"***ALLE", "***ALLE (Thema Kontenbefehl): alle Konten", 157},
        // a later heading replaces the former; the topic line stays current
        {"***RETURN", "***RETURN (Thema Nachtrag): ohne Zeilenende", 157},
        {"***UNBEKANNT", "", 0},
    };
    for (const auto& f : faelle) {
        std::string text;
        std::int32_t thema = -1;
        SkriptHilfetextLesen(f.wort, text, thema);
        EXPECT_EQ(text, f.text) << f.wort;
        EXPECT_EQ(thema, f.thema) << f.wort;
        EXPECT_EQ(SkriptHilfethema(f.wort), f.thema) << f.wort;
    }
}

TEST_F(Hilfetext, FehlendeSkripthilfeWirdBeimNaechstenMalGesucht) {
    EXPECT_EQ(SkriptHilfetext("***EIN"), "");
    EXPECT_TRUE(Schirm.Zeilen.empty());
    Hilfedatei("LANG/GER/SKTHELP.TXT", "***EIN\n    Ausgabe an.\n");
    EXPECT_EQ(SkriptHilfetext("***EIN"), "Ausgabe an.");
}

TEST_F(Hilfetext, KontenmengenwortOeffnetThema186) {
    struct Fall {
        const char* wort;
        bool menge;
    };
    // AKTIVA is known through its form AKTIVAKONTEN, ERFOLGSKONTEN as written.
    const Fall faelle[] = {
        {"[AKTIVA:S]", true},   {"AKTIVA:SALDO", true},      {"[ERFOLGSKONTEN:SOLLZUG]", true},
        {"V1.AKTIVA:SALDO", true}, {"[AKTIVA]", false},      {"[XYZ:S]", false},
        {"[1200:SALDO]", false},   {":SALDO", false},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(KontenmengenZeile(f.wort), f.menge) << f.wort;
        EXPECT_EQ(SkriptHilfethema(f.wort) == 186, f.menge) << f.wort;
    }
    // the word is put into capitals first
    EXPECT_EQ(SkriptHilfethema("[aktiva:s]"), 186);
}

TEST_F(Hilfetext, DialogelementMitErklaerungInUtf8) {
    // DOS code page: 0x81 is u-umlaut, 0x84 a-umlaut.
    Hilfedatei("LANG/GER/DLGHELP.TXT",
               "Hilfe zu den Elementen\r\n"
               "BETRAG\r\n\tFeld f\x81r einen Betrag\r\n"
               "Betrag\r\n\tkleingeschrieben\r\n"
               "xxxBUTTONAFATYP\r\n\tnie gefunden\r\n"
               "ZAHL\r\n  Zahl mit Blanks\r\n"
               "RAHMEN\r\n");
    EXPECT_EQ(DialogelementHilfetext("BETRAG"), "BETRAG: Feld für einen Betrag");
    EXPECT_EQ(DialogelementHilfetext("ZAHL"), "ZAHL: Zahl mit Blanks");
    // case counts, a keyword needs no lower-case second and third letter, the last
    // line has no explanation
    EXPECT_EQ(DialogelementHilfetext("Betrag"), "");
    EXPECT_EQ(DialogelementHilfetext("betrag"), "");
    EXPECT_EQ(DialogelementHilfetext("xxxBUTTONAFATYP"), "");
    EXPECT_EQ(DialogelementHilfetext("RAHMEN"), "");
    EXPECT_EQ(DialogelementHilfetext("UNBEKANNT"), "");
}

TEST_F(Hilfetext, FehlendeDialoghilfeIstLeerUndWirdWiederGesucht) {
    EXPECT_EQ(DialogelementHilfetext("BETRAG"), "");
    Hilfedatei("LANG/GER/DLGHELP.TXT", "BETRAG\r\n\tEin Betrag\r\n");
    EXPECT_EQ(DialogelementHilfetext("BETRAG"), "BETRAG: Ein Betrag");
}

TEST(Kontenplanhinweise, MarkierungenMitNamenUndText) {
    EXPECT_EQ(KontomarkierungHilfetext(26), "(DatevAuto): (Keine Hilfe vorhanden)");
    EXPECT_EQ(KontomarkierungHilfetext(15), "(AutoVstN): (Keine Hilfe vorhanden)");
    EXPECT_EQ(KontomarkierungHilfetext(6), KontomarkierungHilfetext(5).replace(0, 12, "(Belegnr)"));
    EXPECT_EQ(KontomarkierungHilfetext(30).rfind("(aktiv): Konto geh\xF6rt zur Kontenmenge SOLLTEAKTIVKONTEN", 0), 0u);
    EXPECT_EQ(KontomarkierungHilfetext(31).substr(0, 9), "(passiv):");
    EXPECT_EQ(KontomarkierungHilfetext(0), "");
    EXPECT_EQ(KontomarkierungHilfetext(32), "");
}

TEST(Kontenplanhinweise, Kopfgruppen) {
    const std::string zur = std::string("Die darunter aufgeführten Konten gehören zur "_cp);
    EXPECT_EQ(KontengruppeHilfetext(13),
              zur + "optionalen Hauptkontengruppe STATISTKONTEN: " +
                  std::string("Statistische Konten gehören zur Kontenmenge KONTEN, aber weder zu BESTANDSKONTEN noch "
                              "zu ERFOLGSKONTEN"_cp));
    EXPECT_EQ(KontengruppeHilfetext(7), zur + "Hauptkontengruppe ANLAGEKONTEN: " +
                                            std::string("Konten des Anlagevermögens"_cp));
    EXPECT_EQ(KontengruppeHilfetext(16), zur + "optionalen Hauptkontengruppe ZUSATZKOSTENKONTEN");
    EXPECT_EQ(KontengruppeHilfetext(1), zur + "Hauptkontengruppe AUFWANDSKONTEN");
    EXPECT_EQ(KontengruppeHilfetext(60), zur);
    EXPECT_EQ(KontengruppeHilfetext(101).rfind(std::string("Zusätzliche Angaben im Kontenplan"_cp), 0), 0u);
    EXPECT_EQ(KontengruppeHilfetext(100), KontengruppeHilfetext(101));
}

// The files kamor ships: every entry of the script help is found by its own word, with
// its heading and a topic that the topic file knows; every dialog element type has its
// explanation.
class MitgelieferteHilfe : public test::FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        HilfetexteInitialisieren();
        Hilfetexte.Verzeichnis = (fs::path(KM_BEISPIELE) / ".." / "progdata").string() + "/";
    }
    void TearDown() override {
        HilfetexteInitialisieren();
        FirmaTest::TearDown();
    }
};

TEST_F(MitgelieferteHilfe, JederSkripteintragFindetSichSelbst) {
    std::ifstream datei(fs::path(Hilfetexte.Verzeichnis) / "LANG" / "GER" / "SKTHELP.TXT", std::ios::binary);
    ASSERT_TRUE(datei);
    std::string zeile;
    int eintraege = 0;
    while (std::getline(datei, zeile)) {
        while (!zeile.empty() && (zeile.back() == '\r' || zeile.back() == ' ')) zeile.pop_back();
        if (zeile.empty()) continue;
        if (zeile.rfind("P_", 0) == 0) {
            EXPECT_GT(PanelIdNummer(zeile), 0) << zeile;
            continue;
        }
        if (zeile[0] != '*' && zeile[0] != '[' && zeile[0] != '{') continue;
        ++eintraege;
        std::string text;
        std::int32_t thema = 0;
        SkriptHilfetextLesen(zeile, text, thema);
        EXPECT_EQ(text.rfind(zeile + " (Thema ", 0), 0u) << zeile << " -> " << text;
        EXPECT_GT(text.size(), zeile.size() + 20) << zeile;
        EXPECT_GT(thema, 0) << zeile;
    }
    EXPECT_GT(eintraege, 200);
    for (const auto& z : Schirm.Zeilen) EXPECT_FALSE(z.fehler) << z.text;
}

TEST_F(MitgelieferteHilfe, JederElementtypHatSeineErklaerung) {
    const char* typen[] = {"EINGABE",     "DATUM",       "FIXTEXT",       "FIXMEHRZEIL",      "AUSWAHL",
                           "BETRAG",      "ZAHL",        "KONTO",         "KONTENMENGE",      "ZEITRAUM",
                           "POSAUSWAHL",  "BUTTONAFA",   "GEGAUSWAHL",    "BUTTONKONTO",      "BUTTONCLIP",
                           "BELEGNR",     "RADIOMWST",   "RADIOBN",       "RADIO",            "HAKEN",
                           "VERGLEICHZAHL", "VERGLEICHBETRAG", "VERGLEICHTEXT", "VIRTBETRAG", "VIRTZAHL",
                           "VIRTTEXT",    "BUTTONUEB",   "BUTTONNAECH",   "BUTTONAEHN",       "BUTTONVERW",
                           "BUTTONSCHLIESSEN", "BITMAP", "EINGABER",      "FIXTEXTR",         "FIXBETRAG",
                           "FIXZAHL",     "RECHTECK",    "RAHMEN",        "BUTTONSKRIPT",     "BUTTONSKRIPTSCHL",
                           "BUTTONDRUCKEN", "BUTTONDRUSCHL", "BUTTONDRUSETUP"};
    for (const char* t : typen) {
        const std::string text = DialogelementHilfetext(t);
        EXPECT_EQ(text.rfind(std::string(t) + ": ", 0), 0u) << t;
        EXPECT_GT(text.size(), std::string(t).size() + 15) << t;
    }
    // the umlauts of the DOS file arrive as UTF-8
    EXPECT_NE(DialogelementHilfetext("BUTTONUEB").find("Knopf, der die Eingaben prüft"), std::string::npos);
}

}  // namespace
}  // namespace km
