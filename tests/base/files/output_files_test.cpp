#include "base/files/output_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/frontend.h"
#include "base/files/output_formats.h"
#include "base/text/text_basics.h"
#include "support/file_size_limit.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class AusgabeTest : public test::FirmaTest {
  protected:
    std::string Datei(const std::string& name) { return DateiLesen(Jahr / name); }
};

TEST_F(AusgabeTest, DateiWirdErstBeimSchliessenErsetztUndAngemeldet) {
    DateiSchreiben("BILANZ.TXT", "alt\r\n");
    ASSERT_TRUE(rewritedat("BILANZ.TXT"));
    ZeileSchreiben("Aktiva");
    TextSchreiben("Summe ");
    ZeileSchreiben("100,00");
    EXPECT_EQ(Datei("BILANZ.TXT"), "alt\r\n");  // still the old result while writing
    AusgabedateiSchliessen();
    EXPECT_EQ(Datei("BILANZ.TXT"), "Aktiva\r\nSumme 100,00\r\n");
    ASSERT_EQ(Schirm.AngezeigteDateien.size(), 1u);
    EXPECT_EQ(Schirm.AngezeigteDateien[0].first, "BILANZ.TXT");
    EXPECT_EQ(Ausgabe.AusgabeZeilenzahl, 3);
    // No temporary file is left behind.
    int dateien = 0;
    for (const auto& e : fs::directory_iterator(Jahr)) {
        (void)e;
        ++dateien;
    }
    EXPECT_EQ(dateien, 1);
    // Closing again announces nothing more.
    AusgabedateiSchliessen();
    EXPECT_EQ(Schirm.AngezeigteDateien.size(), 1u);
}

TEST_F(AusgabeTest, BildschirmzieleOeffnenKeineDatei) {
    ASSERT_TRUE(rewritedat("rot"));
    EXPECT_TRUE(Ausgabe.AusgabeROT);
    ZeileSchreiben("A");
    ZeileSchreiben("B");
    AusgabedateiSchliessen();
    ASSERT_EQ(Schirm.Zeilen.size(), 2u);
    EXPECT_EQ(Schirm.Zeilen[0].text, "A - ");
    EXPECT_TRUE(Schirm.Zeilen[0].fehler);
    EXPECT_FALSE(Schirm.Zeilen[0].ganzeZeile);
    EXPECT_EQ(Schirm.Zeilen[1].text, "B - ");
    EXPECT_TRUE(Schirm.AngezeigteDateien.empty());
    EXPECT_FALSE(fs::exists(Jahr / "rot"));
    EXPECT_TRUE(Schirm.VerarbeitungOk);  // red text is no error

    ASSERT_TRUE(rewritedat("Blau"));
    TextSchreiben("x");
    AusgabedateiSchliessen();
    EXPECT_EQ(Schirm.Zeilen.back().text, "x");
    EXPECT_FALSE(Schirm.Zeilen.back().fehler);

    Schirm.Zeilen.clear();
    ASSERT_TRUE(rewritedat("NUL"));
    ZeileSchreiben("weg");
    AusgabedateiSchliessen();
    EXPECT_TRUE(Schirm.Zeilen.empty());
    EXPECT_FALSE(fs::exists(Jahr / "NUL"));
}

TEST_F(AusgabeTest, KonsoleZeigtGanzeZeilen) {
    KonsolenausgabeBeginnen();
    TextSchreiben("Summe ");
    ZeileSchreiben("100,00");
    ZeileSchreiben("");
    TextSchreiben("offen");
    EXPECT_EQ(Schirm.Zeilen.size(), 2u);
    // The next target ends the console; a line begun still reaches it.
    ASSERT_TRUE(rewritedat("BILANZ.TXT"));
    ZeileSchreiben("in die Datei");
    AusgabedateiSchliessen();
    ASSERT_EQ(Schirm.Zeilen.size(), 3u);
    EXPECT_EQ(Schirm.Zeilen[0].text, "Summe 100,00");
    EXPECT_TRUE(Schirm.Zeilen[0].ganzeZeile);
    EXPECT_FALSE(Schirm.Zeilen[0].fehler);
    EXPECT_EQ(Schirm.Zeilen[1].text, "");
    EXPECT_EQ(Schirm.Zeilen[2].text, "offen");
    EXPECT_EQ(Datei("BILANZ.TXT"), "in die Datei\r\n");
    EXPECT_FALSE(Ausgabe.AusgabeKonsole);

    // Closing ends it too; nothing written while output is not allowed.
    Schirm.Zeilen.clear();
    KonsolenausgabeBeginnen();
    Ausgabe.AusgabeErlaubt = false;
    ZeileSchreiben("gesperrt");
    Ausgabe.AusgabeErlaubt = true;
    AusgabedateiSchliessen();
    ZeileSchreiben("nirgends");
    EXPECT_TRUE(Schirm.Zeilen.empty());
}

TEST_F(AusgabeTest, SerieMitDreiPunkten) {
    for (const char* name : {"KTO.TXT", "...", "..."}) {
        ASSERT_TRUE(rewritedat(name));
        ZeileSchreiben(name);
        AusgabedateiSchliessen();
    }
    EXPECT_EQ(Datei("KTO.TXT"), "KTO.TXT\r\n");
    EXPECT_EQ(Datei("KTO_1.TXT"), "...\r\n");
    EXPECT_EQ(Datei("KTO_2.TXT"), "...\r\n");
    ASSERT_TRUE(rewritedat("GUV.TXT"));
    AusgabedateiSchliessen();
    ASSERT_TRUE(rewritedat("..."));
    AusgabedateiSchliessen();
    EXPECT_TRUE(fs::exists(Jahr / "GUV_1.TXT"));
}

TEST_F(AusgabeTest, ZeitraumUnterverzeichnisUndAusgabepfadWerdenAngelegt) {
    Ausgabe.AusgabepfadAktuell = "AUSG24";
    Ausgabe.AusgabeZeitraumName = "Q1";
    Ausgabe.GanzesJahr = false;
    ASSERT_TRUE(rewritedat("UST.TXT"));
    ZeileSchreiben("x");
    AusgabedateiSchliessen();
    EXPECT_EQ(Datei("AUSG24/Q1/UST.TXT"), "x\r\n");
    ASSERT_EQ(Schirm.AngezeigteDateien.size(), 1u);
    EXPECT_EQ(Schirm.AngezeigteDateien[0].first, "AUSG24/Q1/UST.TXT");
    EXPECT_EQ(Schirm.AngezeigteDateien[0].second, "Q1");

    // The whole year, or the option, writes into the output directory itself.
    ASSERT_TRUE(rewritedat("OHNE.TXT", false, true));
    AusgabedateiSchliessen();
    EXPECT_TRUE(fs::exists(Jahr / "AUSG24" / "OHNE.TXT"));
    Ausgabe.GanzesJahr = true;
    ASSERT_TRUE(rewritedat("JAHR.TXT"));
    AusgabedateiSchliessen();
    EXPECT_TRUE(fs::exists(Jahr / "AUSG24" / "JAHR.TXT"));
}

TEST_F(AusgabeTest, TieferPfadWirdStufenweiseAngelegt) {
    ASSERT_TRUE(rewritedat("a/b/c.txt", true));
    ZeileSchreiben("tief");
    AusgabedateiSchliessen();
    EXPECT_EQ(Datei("a/b/c.txt"), "tief\r\n");
    EXPECT_TRUE(Schirm.Enthaelt("erzeuge Verzeichnis a"));
    EXPECT_TRUE(Schirm.Enthaelt("erzeuge Verzeichnis a/b"));
    EXPECT_TRUE(Schirm.AngezeigteDateien.empty());  // OhnePfad: not announced
}

TEST_F(AusgabeTest, AbsoluterNameUndAnhaengen) {
    std::string absolut = (Firma / "ABS.TXT").string();
    ASSERT_TRUE(rewritedat(absolut));
    ZeileSchreiben("a");
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(absolut), "a\r\n");

    DateiSchreiben("HIST.TXT", "erste\r\n");
    ASSERT_TRUE(rewritedat("hist.txt", false, false, true));
    ZeileSchreiben("zweite");
    AusgabedateiSchliessen();
    EXPECT_EQ(Datei("HIST.TXT"), "erste\r\nzweite\r\n");
    ASSERT_EQ(Schirm.AngezeigteDateien.size(), 1u);  // appending is not announced
}

// Short pieces are gathered before they reach the file: pieces of every size, around
// and beyond the gathering buffer's size, arrive whole and in order, replacing a file
// as well as appending to one, and closing leaves nothing behind in the buffer.
TEST_F(AusgabeTest, StueckeJederGroesseKommenGanzUndInDerReihenfolgeAn) {
    std::string erwartet;
    std::vector<std::string> stuecke;
    const std::size_t groessen[] = {0, 1, 57, 4095, 65535, 65536, 65537, 200000, 3, 131072, 65536 - 58};
    char c = 'a';
    for (std::size_t g : groessen) {
        std::string s(g, c);
        if (!s.empty()) s.back() = '|';
        c = c == 'z' ? 'a' : static_cast<char>(c + 1);
        stuecke.push_back(s);
    }
    for (int i = 0; i < 3000; ++i) stuecke.push_back("Zeile " + std::to_string(i));
    for (bool anhaengen : {false, true}) {
        SCOPED_TRACE(anhaengen ? "anhaengen" : "ersetzen");
        DateiSchreiben("GROSS.TXT", "vorher\r\n");
        erwartet = anhaengen ? "vorher\r\n" : "";
        ASSERT_TRUE(rewritedat("GROSS.TXT", false, false, anhaengen));
        for (const std::string& s : stuecke) {
            ZeileSchreiben(s);
            erwartet += s + "\r\n";
        }
        AusgabedateiSchliessen();
        EXPECT_EQ(Datei("GROSS.TXT"), erwartet);
        // nothing of this file reaches the next one
        ASSERT_TRUE(rewritedat("KLEIN.TXT"));
        ZeileSchreiben("x");
        AusgabedateiSchliessen();
        EXPECT_EQ(Datei("KLEIN.TXT"), "x\r\n");
        EXPECT_EQ(Datei("GROSS.TXT"), erwartet);
    }
}

TEST_F(AusgabeTest, NichtAnlegbareDateiIstFehler) {
    DateiSchreiben("DATEI", "x");
    EXPECT_FALSE(rewritedat("DATEI/x.txt", true));
    EXPECT_TRUE(Schirm.Enthaelt("Ausgabedatei DATEI/x.txt kann nicht angelegt werden. Abbruch."));
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    EXPECT_FALSE(Ausgabe.AusgabedateiOffen);
    ZeileSchreiben("geht nirgends hin");  // harmless
}

// A full disk (here: a file size limit) is reported; the earlier file stays.
TEST_F(AusgabeTest, SchreibfehlerWirdGemeldetUndAlteDateiBleibt) {
    DateiSchreiben("VOLL.TXT", "alt\r\n");
    {
        test::DateigroessenGrenze grenze(4096);
        ASSERT_TRUE(rewritedat("VOLL.TXT"));
        for (int i = 0; i < 1000; ++i) ZeileSchreiben(std::string(60, 'x'));
        AusgabedateiSchliessen();
    }
    EXPECT_TRUE(Schirm.Enthaelt("Ausgabedatei konnte nicht geschlossen werden"));
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    EXPECT_EQ(Datei("VOLL.TXT"), "alt\r\n");
    EXPECT_TRUE(Schirm.AngezeigteDateien.empty());
}

// The open file handed to writers on other threads: they write at places from the end
// of what was written here, the bytes passed on become the file's, what they wrote
// beyond that is cut off, and writing here goes on after the bytes passed on.
TEST_F(AusgabeTest, AbgegebeneDateiNimmtDieBytesDerAnderenInIhrerFolge) {
    ASSERT_TRUE(rewritedat("ABGABE.TXT"));
    ZeileSchreiben("Kopf");
    tAusgabeabgabe abgabe;
    int angehalten = 0;
    ASSERT_TRUE(AusgabedateiAbgeben(abgabe, [](void* z) { ++*static_cast<int*>(z); }, &angehalten));
    EXPECT_EQ(abgabe.Anfang, 6u);
    // two threads, the later bytes written first; the third piece is never passed on
    const std::string a(70000, 'a'), b = "bb\r\n", c(5000, 'c');
    std::thread spaeter([&] {
        EXPECT_TRUE(StueckSchreibenAn(abgabe.Deskriptor, abgabe.Anfang + a.size(), b));
        EXPECT_TRUE(StueckSchreibenAn(abgabe.Deskriptor, abgabe.Anfang + a.size() + b.size(), c));
    });
    spaeter.join();
    std::thread frueher([&] { EXPECT_TRUE(StueckSchreibenAn(abgabe.Deskriptor, abgabe.Anfang, a)); });
    frueher.join();
    AusgabedateiFremdGeschrieben(a.size(), false);
    AusgabedateiFremdGeschrieben(b.size(), false);
    AusgabedateiZuruecknehmen(abgabe.Anfang + a.size() + b.size() + c.size());
    ZeileSchreiben("Fuss");
    AusgabedateiSchliessen();
    EXPECT_EQ(angehalten, 0);
    EXPECT_EQ(Datei("ABGABE.TXT"), "Kopf\r\n" + a + b + "Fuss\r\n");
    EXPECT_TRUE(Schirm.VerarbeitungOk);
}

// Whatever would write into the handed file, close or drop it stops the others first:
// their bytes and the ones written here stay in one order.
TEST_F(AusgabeTest, SchreibenInDieAbgegebeneDateiHaeltDieAnderenVorherAn) {
    struct tAndere {
        tAusgabeabgabe Abgabe;
        int Angehalten = 0;
    };
    for (const int art : {0, 1, 2}) {
        SCOPED_TRACE(art);
        ASSERT_TRUE(rewritedat("HALT.TXT"));
        TextSchreiben("A");
        tAndere andere;
        ASSERT_TRUE(AusgabedateiAbgeben(
            andere.Abgabe,
            [](void* z) {
                auto& o = *static_cast<tAndere*>(z);
                ++o.Angehalten;
                AusgabedateiZuruecknehmen(o.Abgabe.Anfang + 2);
            },
            &andere));
        ASSERT_TRUE(StueckSchreibenAn(andere.Abgabe.Deskriptor, andere.Abgabe.Anfang, "BX"));
        AusgabedateiFremdGeschrieben(1, false);
        if (art == 0) {
            ZeileSchreiben("C");
            ZeileSchreiben("D");
            AusgabedateiSchliessen();
            EXPECT_EQ(Datei("HALT.TXT"), "ABC\r\nD\r\n");
        } else if (art == 1) {
            AusgabedateiSchliessen();
            EXPECT_EQ(Datei("HALT.TXT"), "AB");
        } else {
            ASSERT_TRUE(rewritedat("ANDERE.TXT"));
            AusgabedateiSchliessen();
            EXPECT_EQ(Datei("HALT.TXT"), "AB");
        }
        EXPECT_EQ(andere.Angehalten, 1);
    }
    // an empty text writes nothing and leaves the others at work
    ASSERT_TRUE(rewritedat("LEER.TXT"));
    tAusgabeabgabe abgabe;
    int angehalten = 0;
    ASSERT_TRUE(AusgabedateiAbgeben(abgabe, [](void* z) { ++*static_cast<int*>(z); }, &angehalten));
    TextSchreiben("");
    EXPECT_EQ(angehalten, 0);
    AusgabedateiZuruecknehmen(abgabe.Anfang);
    AusgabedateiSchliessen();
    EXPECT_EQ(angehalten, 0);
}

// A failed write of the others fails the file as a failed write here does; a file
// appended to is not handed on.
TEST_F(AusgabeTest, FehlerDerAnderenWieEigenerSchreibfehler) {
    DateiSchreiben("VOLL.TXT", "alt\r\n");
    {
        test::DateigroessenGrenze grenze(4096);
        ASSERT_TRUE(rewritedat("VOLL.TXT"));
        ZeileSchreiben("Kopf");
        tAusgabeabgabe abgabe;
        int angehalten = 0;
        ASSERT_TRUE(AusgabedateiAbgeben(abgabe, [](void* z) { ++*static_cast<int*>(z); }, &angehalten));
        const std::string gross(8192, 'x');
        bool ok = true;
        std::thread([&] { ok = StueckSchreibenAn(abgabe.Deskriptor, abgabe.Anfang, gross); }).join();
        EXPECT_FALSE(ok);
        AusgabedateiFremdGeschrieben(gross.size(), !ok);
        AusgabedateiZuruecknehmen(abgabe.Anfang + gross.size());
        AusgabedateiSchliessen();
    }
    EXPECT_TRUE(Schirm.Enthaelt("Ausgabedatei konnte nicht geschlossen werden"));
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    EXPECT_EQ(Datei("VOLL.TXT"), "alt\r\n");

    DateiSchreiben("ANHANG.TXT", "alt\r\n");
    ASSERT_TRUE(rewritedat("ANHANG.TXT", false, false, true));
    tAusgabeabgabe abgabe;
    EXPECT_FALSE(AusgabedateiAbgeben(abgabe, [](void*) {}, nullptr));
    ZeileSchreiben("neu");
    AusgabedateiSchliessen();
    EXPECT_EQ(Datei("ANHANG.TXT"), "alt\r\nneu\r\n");
}

TEST_F(AusgabeTest, SchliessenAuchWennAusgabeNichtErlaubt) {
    ASSERT_TRUE(rewritedat("R.XML"));
    Ausgabe.AusgabeErlaubt = false;
    ZeileSchreiben("nicht relevant");
    AusgabedateiSchliessen();
    EXPECT_FALSE(Ausgabe.AusgabedateiOffen);
    EXPECT_EQ(Datei("R.XML"), "");
    Ausgabe.AusgabeErlaubt = true;
    Ausgabe.RozedarDatei = true;
    ASSERT_TRUE(rewritedat("R2.XML"));
    AusgabedateiSchliessen();
    ASSERT_GE(Schirm.AngezeigteDateien.size(), 1u);
    EXPECT_EQ(Schirm.AngezeigteDateien.back().first, "Rozedar:R2.XML");
}

// A front end that moves written files into a user-data directory once it has one.
class NutzerdatenSchirm : public test::tBildschirmAufzeichnung {
  public:
    std::string Verzeichnis;
    bool gesichert = false;
    std::string BenutzerdatenPfad(const std::string& name, bool schreiben) override {
        return gesichert && schreiben ? Verzeichnis + "/" + NurDateiname(name) : name;
    }
    bool BenutzerdatenverzeichnisSichern() override {
        gesichert = true;
        return true;
    }
};

// When the firm directory is the program directory, the file goes to the user-data
// directory on a second attempt; a "..." series does not lose a number on the way.
TEST_F(AusgabeTest, ZweiterVersuchImNutzerverzeichnisBehaeltDieSerie) {
    fs::path programm = ProgrammverzeichnisErmitteln();
    fs::path jahr = programm / "k7";
    fs::create_directories(jahr);
    fs::current_path(jahr);
    NutzerdatenSchirm schirm;
    schirm.Verzeichnis = (Firma / "nutzer").string();
    fs::create_directories(schirm.Verzeichnis);
    Bildschirm = &schirm;
    { std::ofstream sperre(jahr / "SPERRE"); }
    Ausgabe.AusgabepfadAktuell = "SPERRE";  // a file where the output directory should be

    for (const char* name : {"KTO.TXT", "..."}) {
        schirm.gesichert = false;
        ASSERT_TRUE(rewritedat(name)) << schirm.AlsText();
        AusgabedateiSchliessen();
    }
    EXPECT_TRUE(fs::exists(Firma / "nutzer" / "KTO.TXT"));
    EXPECT_TRUE(fs::exists(Firma / "nutzer" / "KTO_1.TXT"));
    EXPECT_EQ(Ausgabe.AusgabeSerienNummer, 1);
    Bildschirm = &Schirm;
    fs::current_path(Jahr);
    fs::remove_all(jahr);
}

TEST_F(AusgabeTest, Pfaddienste) {
    EXPECT_EQ(SternDurchJahrErsetzen("JAHRESZ*.TXT"), "JAHRESZ24.TXT");
    EXPECT_EQ(SternDurchJahrErsetzen("A*B*"), "A24B*");
    EXPECT_TRUE(IstAbsoluterPfad("/tmp/x"));
    EXPECT_FALSE(IstAbsoluterPfad("/tm"));
    EXPECT_FALSE(IstAbsoluterPfad("tmp/xyz"));
    EXPECT_EQ(fs::path(FirmenverzeichnisErmitteln()), fs::canonical(Firma));
    EXPECT_EQ(AusgabeverzeichnisErmitteln(), "");
    Ausgabe.AusgabepfadAktuell = "AUSG24";
    EXPECT_EQ(AusgabeverzeichnisErmitteln(), "AUSG24");
    Ausgabe.AktJahrVerzeichnis = "24";
    EXPECT_EQ(AusgabeverzeichnisErmitteln(), "24/AUSG24");
    Ausgabe.AusgabepfadAktuell.clear();
    EXPECT_EQ(AusgabeverzeichnisErmitteln(), "24");
}

TEST_F(AusgabeTest, ParameterVorhanden) {
    const char* argv[] = {"kalmoren", "/syntax", "buch.txt"};
    ProgrammparameterSetzen(3, argv);
    EXPECT_TRUE(ParameterVorhanden("/SYNTAX"));
    EXPECT_FALSE(ParameterVorhanden("/K"));
    ProgrammparameterSetzen(0, nullptr);
}

TEST_F(AusgabeTest, LogZeileOhneFrontendIstHarmlos) {
    LogZeileSchreiben("mit");
    ASSERT_EQ(Schirm.LogZeilen.size(), 1u);
    Bildschirm = nullptr;
    LogZeileSchreiben("ohne");
    Bildschirm = &Schirm;
}

// The program parameters belong to the output state and go with its initialisation.
TEST_F(AusgabeTest, ProgrammparameterGehenMitDerInitialisierung) {
    const char* const argumente[] = {"kalmoren", "/K"};
    ProgrammparameterSetzen(2, argumente);
    EXPECT_TRUE(ParameterVorhanden("/K"));
    AusgabeInitialisieren();
    EXPECT_FALSE(ParameterVorhanden("/K"));
}

}  // namespace
}  // namespace km
