#include <gtest/gtest.h>

#include <filesystem>

#include "base/text/cp1252_literal.h"
#include "converter/settings/converter_settings.h"
#include "converter/settings/project_file.h"
#include "converter/source/file_names.h"
#include "converter/writers/graphics_files.h"
#include "converter_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class KonverterGrafikTest : public test::KonverterTest {
  protected:
    void SetUp() override {
        KonverterTest::SetUp();
        fs::create_directories(Jahr / "hilfe");
        fs::create_directories(Jahr / "bilder1");
        fs::create_directories(Jahr / "bilder2");
        KonverterNamen.Basisname = ImJahr("hilfe");
        KonverterNamen.Verzeichnislisten[0] = {ImJahr("bilder1")};
        KonverterNamen.Verzeichnislisten[1] = {ImJahr("bilder2")};
        Ziele().Html = true;
        DFPdaten.GrafikSuchen = true;
    }
    void Alter(const std::string& name, int stunden) {
        fs::last_write_time(Jahr / name, fs::file_time_type::clock::now() - std::chrono::hours(stunden));
    }
};

TEST_F(KonverterGrafikTest, KopierenUndAktualisieren) {
    DateiSchreiben("bilder2/logo.gif", "GIF-zwei");
    DateiSchreiben("bilder1/pfeil.gif", std::string(1500, 'p'));
    GrafikdateiBearbeiten("Logo.GIF");
    GrafikdateiBearbeiten("bilder/logo.gif");  // the same picture named with a directory
    GrafikdateiBearbeiten("pfeil.gif");
    ASSERT_EQ(Grafiken.Grafikliste.size(), 2u);
    EXPECT_EQ(Grafiken.Grafikliste[0].Name, "logo.gif");
    EXPECT_TRUE(Grafiken.Grafikliste[0].Vorhanden);
    EXPECT_EQ(Grafiken.Grafikliste[0].Groesse, 8);
    EXPECT_EQ(DateiLesen(Jahr / "hilfe/logo.gif"), "GIF-zwei");
    GrafikGroesseErmitteln("pfeil.gif");
    EXPECT_EQ(Grafiken.GrafikGroesseK, 2);  // 1.5 rounds to even
    GrafikGroesseErmitteln("fehlt.gif");
    EXPECT_EQ(Grafiken.GrafikGroesseK, -1);

    // A newer picture in the output place is kept and not reported; an older one is renewed.
    GrafikenInitialisieren();
    DateiSchreiben("hilfe/logo.gif", "neuer");
    Alter("bilder2/logo.gif", 5);
    GrafikdateiBearbeiten("logo.gif");
    EXPECT_EQ(DateiLesen(Jahr / "hilfe/logo.gif"), "neuer");
    EXPECT_FALSE(Senke.Enthaelt("updating graphics file"));
    GrafikenInitialisieren();
    Alter("hilfe/logo.gif", 10);
    GrafikdateiBearbeiten("logo.gif");
    EXPECT_EQ(DateiLesen(Jahr / "hilfe/logo.gif"), "GIF-zwei");
    EXPECT_TRUE(Senke.Enthaelt("updating graphics file logo.gif"));
    EXPECT_TRUE(Grafiken.Grafikliste[0].Vorhanden);
}

TEST_F(KonverterGrafikTest, FehlendeUndNichtKopierbare) {
    DateiSchreiben("bilder1/da.gif", "x");
    fs::remove_all(Jahr / "hilfe");  // the output folder cannot take the copy
    GrafikdateiBearbeiten("da.gif");
    GrafikdateiBearbeiten("weg.gif");
    ASSERT_EQ(Grafiken.Grafikliste.size(), 2u);
    EXPECT_FALSE(Grafiken.Grafikliste[0].Vorhanden);
    EXPECT_EQ(Grafiken.Grafikliste[0].Groesse, -1);
    EXPECT_TRUE(Senke.Enthaelt("error while creating target file"));
    FehlendeGrafikenMelden();
    EXPECT_TRUE(Senke.Enthaelt("Warning:"));
    EXPECT_TRUE(Senke.Enthaelt("graphics file da.gif missing."));
    EXPECT_TRUE(Senke.Enthaelt("graphics file weg.gif missing."));
    EXPECT_TRUE(Grafiken.GrafikFehlt);
}

TEST_F(KonverterGrafikTest, AdressenUndSuchschalter) {
    DateiSchreiben("bilder1/a.gif", "x");
    GrafikdateiBearbeiten("http://example.org/a.gif");
    GrafikdateiBearbeiten("http://example.org/a.gif");
    GrafikdateiBearbeiten("ftp://example.org/b");
    EXPECT_EQ(Grafiken.URLListe, (std::vector<std::string>{"http://example.org/a.gif", "ftp://example.org/b"}));
    EXPECT_TRUE(Grafiken.Grafikliste.empty());

    // The settings' search yields to a .BD command of the source.
    DFPdaten.GrafikSuchen = false;
    IniDaten.GrafikSuchen = true;
    Grafiken.BildverzeichnisGesetzt = true;
    GrafikdateiBearbeiten("a.gif");
    EXPECT_TRUE(Grafiken.Grafikliste.empty());
    Grafiken.BildverzeichnisGesetzt = false;
    GrafikdateiBearbeiten("a.gif");
    EXPECT_EQ(Grafiken.Grafikliste.size(), 1u);
}

TEST_F(KonverterGrafikTest, HintergrundUndGrafiknamen) {
    DateiSchreiben("bilder1/back.gif", "b");
    HintergrundbildUebernehmen("BGCOLOR=white BACKGROUND=\"Back.gif\" TEXT=black");
    ASSERT_EQ(Grafiken.Grafikliste.size(), 1u);
    EXPECT_EQ(Grafiken.Grafikliste[0].Name, "back.gif");
    // A blank after the equals sign: the value is still taken 12 characters behind the
    // word, so it starts with the quote and no name is left.
    HintergrundbildUebernehmen("background= \"xback.gif\"");
    HintergrundbildUebernehmen("background=\"\"");
    HintergrundbildUebernehmen("bgcolor=white");
    EXPECT_EQ(Grafiken.Grafikliste.size(), 1u);
    HintergrundbildUebernehmen("background=xpfeil.gif\"");  // without the quote: one character lost
    ASSERT_EQ(Grafiken.Grafikliste.size(), 2u);
    EXPECT_EQ(Grafiken.Grafikliste[1].Name, "pfeil.gif");

    struct Fall {
        const char* name;
        bool grafik;
    };
    const Fall faelle[] = {{"a.jpeg.bak", true}, {"A.Jpeg", true}, {"bild.png", true}, {"x.BMP", true},
                           {"gif", false},       {"a.txt", false}, {"jpg", false}};
    for (const auto& f : faelle) EXPECT_EQ(IstGrafikdatei(f.name), f.grafik) << f.name;

    KonverterLauf.KonverterErgebnis = 7;
    KonverterErgebnisLoeschen();
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 0);
}

}  // namespace
}  // namespace km
