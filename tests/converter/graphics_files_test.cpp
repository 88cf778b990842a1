#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "base/text/cp1252_literal.h"
#include "converter/settings/converter_settings.h"
#include "converter/settings/project_file.h"
#include "converter/source/file_names.h"
#include "converter/writers/graphics_files.h"
#include "converter_fixture.h"
#include "html_check.h"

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

class KonverterBildsucheTest : public test::KonverterTest {};

// A picture is found as the text names it (on a file system that tells letter case
// apart), else as the picture list names it, else by a name that differs in letter
// case only; the copy takes the output folder's form of the name, and the page names
// the copy.
TEST_F(KonverterBildsucheTest, BildnamenInGrossUndKleinschreibung) {
    struct Fall {
        const char* zeile;
        std::vector<std::pair<const char*, const char*>> dateien;  // name, content in the picture folder
        const char* kopie;                                        // the content copied
    };
    const Fall faelle[] = {
        {".BM LOGO.BMP", {{"LOGO.BMP", "gross"}}, "gross"},
        {".BM LOGO.BMP", {{"logo.bmp", "klein"}}, "klein"},
        {".BM logo.bmp", {{"Logo.Bmp", "gemischt"}}, "gemischt"},
        {".BM LOGO.BMP", {{"logo.bmp", "klein"}, {"LOGO.BMP", "gross"}}, "gross"},
        {".BM Logo.bmp", {{"LOGO.BMP", "gross"}, {"logo.BMP", "klein"}}, "gross"},  // the first in name order
    };
    const std::string stil = "language = german\r\nsource format = soft\r\nnew file level = 1\r\n"
                             "search graphic files = yes\r\ngraphic path = " + ImJahr("bilder") + "\r\n";
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        fs::remove_all(Jahr / "bilder");
        fs::remove_all(Jahr / "b");
        fs::create_directories(Jahr / "bilder");
        for (const auto& [name, inhalt] : f.dateien) DateiSchreiben(std::string("bilder/") + name, inhalt);
        Senke = test::tSenkeAufzeichnung{};
        ASSERT_TRUE(QuelleUmwandeln("b", stil, std::string(".1\r\nEins\r\n\r\n") + f.zeile + "\r\nText.\r\n", "html"))
            << Senke.AlsText();
        EXPECT_FALSE(Senke.Enthaelt("missing")) << Senke.AlsText();
        EXPECT_EQ(DateiLesen(Jahr / "b/logo.bmp"), f.kopie);
        const std::string seite = DateiLesen(Jahr / "b/n000.html");
        EXPECT_NE(seite.find("<img align=left src=\"logo.bmp\" alt=\""), std::string::npos) << seite;
        EXPECT_TRUE(test::FehlendeVerweisziele(seite, Jahr / "b").empty()) << seite;
    }
    // Only letter case may differ: another name is still missing and reported.
    fs::remove_all(Jahr / "bilder");
    fs::remove_all(Jahr / "b");
    fs::create_directories(Jahr / "bilder");
    DateiSchreiben("bilder/logo1.bmp", "x");
    Senke = test::tSenkeAufzeichnung{};
    QuelleUmwandeln("b", stil, ".1\r\nEins\r\n\r\n.BM LOGO.BMP\r\n", "html");
    EXPECT_TRUE(Senke.Enthaelt("graphics file logo.bmp missing.") || Senke.Enthaelt("Grafik-Datei logo.bmp ist noch nicht vorhanden."))
        << Senke.AlsText();
}

// Without the search nothing is copied, and the page names the file as the text does.
// (A run keeps "search graphic files" from an earlier settings file, so this is a run
// of its own.)
TEST_F(KonverterBildsucheTest, OhneSucheBleibtDerNameWieGeschrieben) {
    ASSERT_TRUE(QuelleUmwandeln("b", "language = german\r\nsource format = soft\r\nnew file level = 1\r\n",
                                ".1\r\nEins\r\n\r\n.BM LOGO.BMP\r\n", "html"))
        << Senke.AlsText();
    EXPECT_NE(DateiLesen(Jahr / "b/n000.html").find("<img align=left src=\"LOGO.BMP\" alt=\"LOGO.BMP\">"), std::string::npos)
        << DateiLesen(Jahr / "b/n000.html");
    EXPECT_FALSE(fs::exists(Jahr / "b/logo.bmp"));
}

}  // namespace
}  // namespace km
