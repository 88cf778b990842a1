// Loading and saving documents: code pages, backups, the questions, a failed save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fake_window.h"
#include "support/file_size_limit.h"
#include <unistd.h>
#include "forms/language.h"

namespace km {
namespace {

using test::TextSetzen;
using test::tUmgebung;
using Zeilen = std::vector<std::string>;
namespace fs = std::filesystem;

// A fresh directory for one test, removed afterwards.
struct tVerzeichnis {
    tVerzeichnis() {
        Pfad = fs::temp_directory_path() /
               ("km_editor_dateien_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Pfad);
        fs::create_directories(Pfad);
    }
    ~tVerzeichnis() {
        std::error_code f;
        fs::remove_all(Pfad, f);
    }
    std::string Name(const std::string& datei) const { return (Pfad / datei).string(); }
    fs::path Pfad;
};

void Schreiben(const std::string& name, const std::string& inhalt) {
    std::ofstream(name, std::ios::binary) << inhalt;
}
std::string Lesen(const std::string& name) {
    std::ifstream datei(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

// The text of a freshly loaded file into an empty document, as the wrapping editor
// does it: lines separated by CR LF.
void Laden(test::TTestEditor& e, const std::string& name) {
    ASSERT_TRUE(e.DateiLaden(name));
}

// A file of several hundred kilobytes is read in more than one piece: every line comes
// in whole, in order, and saving writes the same bytes back.
TEST(Dateien, GrosseDateiKommtGanzUndGehtGleichZurueck) {
    tVerzeichnis v;
    tUmgebung u;
    auto& e = u.Editor();
    std::string inhalt;
    Zeilen erwartet;
    for (int i = 0; static_cast<int>(inhalt.size()) < 300'000; ++i) {
        std::string zeile = std::to_string(i) + " " + std::string(static_cast<std::size_t>(i % 97), 'a' + i % 26);
        inhalt += zeile + "\r\n";
        erwartet.push_back(zeile);
    }
    inhalt += "letzte Zeile ohne Ende";
    erwartet.push_back("letzte Zeile ohne Ende");
    Schreiben(v.Name("gross.txt"), inhalt);
    Laden(e, v.Name("gross.txt"));
    EXPECT_EQ(e.Zeilen(), erwartet);
    ASSERT_TRUE(e.DateiSpeichern(v.Name("zurueck.txt")));
    EXPECT_EQ(Lesen(v.Name("zurueck.txt")), inhalt);
}

TEST(Dateien, SichernMitUndOhneAngehaengtesBak) {
    tVerzeichnis v;
    for (bool anhaengen : {false, true}) {
        tUmgebung u;
        auto& e = u.Editor();
        const std::string name = v.Name("brief.txt");
        Schreiben(name, "alt");
        fs::remove(v.Name("brief.bak"));
        fs::remove(v.Name("brief.txt.bak"));
        e.EditOptionsSetzen(eoCreateBackups | (anhaengen ? eoAppendBAK : 0));
        TextSetzen(e, {"neu", "zweite"});
        e.GeaendertSetzen(true);
        ASSERT_TRUE(e.DateiSpeichern(name));
        EXPECT_EQ(Lesen(name), "neu\r\nzweite");
        const std::string backup = v.Name(anhaengen ? "brief.txt.bak" : "brief.bak");
        EXPECT_EQ(Lesen(backup), "alt");
        EXPECT_FALSE(fs::exists(v.Name(anhaengen ? "brief.bak" : "brief.txt.bak")));
        EXPECT_FALSE(e.GeaendertLesen());
        EXPECT_FALSE(e.UnbenanntLesen());
        EXPECT_EQ(e.DateinameLesen(), name);
        // A second save replaces the backup by the previous file.
        e.ZeilentextSetzen(1, "dritte");
        ASSERT_TRUE(e.DateiSpeichern(name));
        EXPECT_EQ(Lesen(backup), "neu\r\nzweite");
        EXPECT_EQ(Lesen(name), "dritte\r\nzweite");
    }
    // Without eoCreateBackups no backup is made; only the file remains in the folder.
    tUmgebung u;
    auto& e = u.Editor();
    e.EditOptionsSetzen(0);
    fs::remove_all(v.Pfad);
    fs::create_directories(v.Pfad);
    Schreiben(v.Name("a.txt"), "alt");
    TextSetzen(e, {"x"});
    ASSERT_TRUE(e.DateiSpeichern(v.Name("a.txt")));
    EXPECT_EQ(std::distance(fs::directory_iterator(v.Pfad), fs::directory_iterator()), 1);
}

TEST(Dateien, LeereDateiUndLeeresDokument) {
    tVerzeichnis v;
    tUmgebung u;
    auto& e = u.Editor();
    Schreiben(v.Name("leer.txt"), "");
    e.GeaendertSetzen(true);
    Laden(e, v.Name("leer.txt"));
    EXPECT_EQ(e.Zeilen(), Zeilen{""});
    EXPECT_FALSE(e.GeaendertLesen());
    EXPECT_FALSE(e.UnbenanntLesen());
    EXPECT_EQ(e.DateinameLesen(), v.Name("leer.txt"));
    // Saved back, the empty document is an empty file.
    Schreiben(v.Name("voll.txt"), "inhalt");
    ASSERT_TRUE(e.DateiSpeichern(v.Name("voll.txt")));
    EXPECT_EQ(Lesen(v.Name("voll.txt")), "");
    // A file that cannot be read loads nothing but names the document.
    EXPECT_FALSE(e.DateiLaden(v.Name("fehlt.txt")));
    EXPECT_EQ(e.DateinameLesen(), v.Name("fehlt.txt"));
    EXPECT_FALSE(e.GeaendertLesen());
}

TEST(Dateien, DosTextAlsUtf8HinUndZurueck) {
    tVerzeichnis v;
    tUmgebung u;
    auto& e = u.Editor();
    e.Dokument->AnzeigeAnsi = false;  // held in code page 850
    e.Dokument->DateiUtf8 = true;
    // cp850: 0x84 is a-umlaut, 0xE1 sharp s.
    TextSetzen(e, {"Gr\xE1\x65", "\x84"});
    ASSERT_TRUE(e.DateiSpeichern(v.Name("u.txt")));
    EXPECT_EQ(Lesen(v.Name("u.txt")), "Gr\xC3\x9F\x65\r\n\xC3\xA4");
    auto& f = u.Editor();
    f.Dokument->AnzeigeAnsi = false;
    f.Dokument->DateiUtf8 = true;
    Laden(f, v.Name("u.txt"));
    EXPECT_EQ(f.Zeilen(), (Zeilen{"Gr\xE1\x65", "\x84"}));
    // The same file read as Windows text held in Windows code page: UTF-8 to cp1252.
    auto& g = u.Editor();
    g.Dokument->DateiUtf8 = true;
    Laden(g, v.Name("u.txt"));
    EXPECT_EQ(g.Zeilen(), (Zeilen{"Gr\xDF\x65", "\xE4"}));
    // A DOS file read into a Windows-held text.
    Schreiben(v.Name("d.txt"), "\x84\x94");
    auto& h = u.Editor();
    h.Dokument->DateiAnsi = false;
    Laden(h, v.Name("d.txt"));
    EXPECT_EQ(h.Zeilen(), Zeilen{"\xE4\xF6"});
}

TEST(Dateien, FehlgeschlagenesSichernBehaeltDateiBackupUndAenderung) {
    tVerzeichnis v;
    tUmgebung u;
    auto& e = u.Editor();
    const std::string name = v.Name("brief.txt");
    Schreiben(name, "alter Inhalt");
    Schreiben(v.Name("brief.bak"), "altes Backup");
    e.DateinameSetzen(name);
    e.UnbenanntSetzen(false);
    TextSetzen(e, {std::string(200, 'x'), std::string(200, 'y')});
    e.GeaendertSetzen(true);
    bool ok = true;
    {
        test::DateigroessenGrenze voll(64);
        ok = e.DateiSpeichern(v.Name("neu.txt"));
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(e.GeaendertLesen());
    EXPECT_EQ(e.DateinameLesen(), name);
    ASSERT_FALSE(u.Attrappe.Meldungen.empty());
    EXPECT_EQ(u.Attrappe.Meldungen.back().Text, "Error writing (2): " + v.Name("neu.txt"));
    EXPECT_FALSE(fs::exists(v.Name("neu.txt")));
    {
        test::DateigroessenGrenze voll(64);
        ok = e.Sichern();
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(Lesen(name), "alter Inhalt");
    EXPECT_EQ(Lesen(v.Name("brief.bak")), "altes Backup");
    EXPECT_TRUE(e.GeaendertLesen());
    // Nothing but the two files is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(v.Pfad), fs::directory_iterator()), 2);
    // A name that cannot be created fails at the first step.
    EXPECT_FALSE(e.DateiSpeichern(v.Name("fehlt/x.txt")));
    EXPECT_EQ(u.Attrappe.Meldungen.back().Text, "Error writing (1): " + v.Name("fehlt/x.txt"));
}

TEST(Dateien, UeberschreibenNeinSpeichertNichtsUndMeldetFalsch) {
    tVerzeichnis v;
    tUmgebung u;
    auto& e = u.Editor();
    const std::string name = v.Name("da.txt");
    Schreiben(name, "bleibt");
    TextSetzen(e, {"neu"});
    e.GeaendertSetzen(true);
    u.Attrappe.Dateidialogantworten.push_back(name);
    u.Attrappe.Meldungsantworten.push_back(7);  // No
    EXPECT_FALSE(e.Sichern());
    ASSERT_EQ(u.Attrappe.Dateidialoge.size(), 1u);
    EXPECT_EQ(u.Attrappe.Dateidialoge.back().Titel, "Save file as");
    EXPECT_EQ(u.Attrappe.Meldungen.back().Text, "File " + name + " already exists. Overwrite?");
    EXPECT_EQ(Lesen(name), "bleibt");
    EXPECT_TRUE(e.GeaendertLesen());
    EXPECT_TRUE(e.UnbenanntLesen());
    // Yes saves; a name that does not exist is saved without a question.
    u.Attrappe.Meldungsantworten.push_back(6);
    EXPECT_TRUE(e.SpeichernUnter(name));
    EXPECT_EQ(Lesen(name), "neu");
    const auto fragen = u.Attrappe.Meldungen.size();
    EXPECT_TRUE(e.SpeichernUnter(v.Name("frisch.txt")));
    EXPECT_EQ(u.Attrappe.Meldungen.size(), fragen);
    EXPECT_EQ(Lesen(v.Name("frisch.txt")), "neu");
}

TEST(Dateien, SchliessenEinesGeaendertenUnbenanntenDokuments) {
    tUmgebung u;
    SpracheSetzen(tLanguage::tLngGerman);
    auto& form = *Erzeugen<tEditorForm>(nullptr);
    auto& e = u.Editor();
    e.Wirtsfenster = &form;
    e.CaptionSetzen("Neu 1");
    TextSetzen(e, {"text"});
    EXPECT_TRUE(e.DarfSchliessen());  // unmodified: no question
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());
    e.GeaendertSetzen(true);
    u.Attrappe.Meldungsantworten = {2, 7, 6};
    EXPECT_FALSE(e.DarfSchliessen());  // Cancel
    EXPECT_EQ(u.Attrappe.Meldungen.back().Text, "Neu 1 wurde modifiziert. Speichern?");
    EXPECT_TRUE(e.DarfSchliessen());  // No
    // Yes: the save dialog is cancelled, so the window must stay.
    EXPECT_FALSE(e.DarfSchliessen());
    EXPECT_EQ(u.Attrappe.Dateidialoge.back().Titel, "Datei speichern");
    // A further view may always close.
    auto& zweite = u.Control();
    zweite.AlsWeitereAnsicht(e);
    EXPECT_TRUE(zweite.DarfSchliessen());
    e.Wirtsfenster = nullptr;
    delete &form;
    SpracheSetzen(tLanguage::tLngDefault);
}

TEST(Dateien, AutosaveZaehltNurMitOptionUndIntervall) {
    tVerzeichnis v;
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a"});
    e.DateinameSetzen(v.Name("auto.txt"));
    e.UnbenanntSetzen(false);
    e.ZeilentextSetzen(1, "b");
    EXPECT_FALSE(fs::exists(v.Name("auto.txt")));  // interval -1: never
    e.EditOptionsSetzen(e.EditOptionsLesen() | eoAutoSave);
    e.AutosaveIntervall = 2;
    e.AutosaveZaehler = 2;
    e.ZeilentextSetzen(1, "c");
    e.ZeilentextSetzen(1, "d");
    EXPECT_FALSE(fs::exists(v.Name("auto.txt")));
    e.ZeilentextSetzen(1, "e");  // the countdown reached 0: saved before this change
    EXPECT_EQ(Lesen(v.Name("auto.txt")), "d");
    EXPECT_EQ(e.AutosaveZaehler, 2);
}

}  // namespace
}  // namespace km
