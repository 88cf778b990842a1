// Saving the settings file by comparison, the migrations of older files, the files
// that must not be overwritten, and the move into the user-data directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/settings/firm_settings.h"
#include "base/settings/ini_file.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_file.h"
#include "user_data_fixture.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// Only values other than their defaults, as the program writes them (the page header
// line is the program's own and always stored).
const char* const Fixture =
    "[D]\n"
    "Firma=Muster & Co\n"
    "[N]\n"
    "AktJahr=24\n"
    "Programmnummer=2\n"
    "AlteVersionsnummer=4530\n"
    "Hints=false\n"
    "Formpos3.Left=10\n"
    "[NB]\n"
    "ThreadPrioritaet=1\n"
    "Zeitraum.0.Name=Winter\n"
    "[Prog.1]\n"
    "Programmname=Jahr\n"
    "Schemadatei_Anz=1\n"
    "Schemadatei_0=BILANZ.SKT\n"
    "[Prog.17]\n"
    "Programmname=Siebzehn\n"
    "Buchungsdatei_Anz=1\n"
    "Buchungsdatei_0=B17.TXT\n"
    "[E.1]\n"
    "Dateiname=BUCH.TXT\n"
    "Height=300\n"
    "[EditorColors]\n"
    "EdCol_51=clRed\n";

class Speichern : public NutzerdatenTest {
  protected:
    fs::path Datei() const { return Firma / "STANDARD.KMU"; }
    void Schreiben(const std::string& inhalt) { std::ofstream(Datei(), std::ios::binary) << inhalt; }
    void Lesen() {
        ASSERT_EQ(KMUlesen({Datei().string()}), tKmuErgebnis::Gelesen);
        Einstellungsstand.AktuellesProgramm = Notebookdaten2.Programmnummer;
    }
    // Sets the file's time an hour back, so that a rewrite shows.
    void Zuruckdatieren(const fs::path& p) {
        fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(1));
    }
};

TEST_F(Speichern, UnveraendertWirdNichtGeschrieben) {
    Schreiben(Fixture);
    Lesen();
    Zuruckdatieren(Datei());
    const auto zeit = fs::last_write_time(Datei());
    EXPECT_TRUE(EinstellungenBeimBeendenSpeichern());
    EXPECT_EQ(fs::last_write_time(Datei()), zeit);
    EXPECT_EQ(DateiLesen(Datei()), Fixture);
    EXPECT_TRUE(attrappe->Meldungen.empty());
}

TEST_F(Speichern, AenderungenUndVorgabenWerdenGeschrieben) {
    Schreiben(Fixture);
    Lesen();
    dngemeinsam.NeueNotebookdaten.Hints = true;    // back to its default
    Notebookdaten2.Programm[17].Name = "Prog 17";  // likewise
    Notebookdaten2.Programm[3].Meckern = true;     // new
    Einstellungsstand.AktuellesProgramm = 1;       // the default, yet always written
    ASSERT_TRUE(EinstellungenBeimBeendenSpeichern());
    tIniDatei roh(Datei().string());
    EXPECT_FALSE(roh.SchluesselVorhanden("N", "Hints"));
    EXPECT_FALSE(roh.SchluesselVorhanden("Prog.17", "Programmname"));
    EXPECT_EQ(roh.WertLesen("Prog.17", "Buchungsdatei_0", ""), "B17.TXT");
    EXPECT_EQ(roh.WertLesen("Prog.3", "Meckern", ""), "true");
    EXPECT_EQ(roh.WertLesen("N", "Programmnummer", ""), "1");
    EXPECT_EQ(roh.WertLesen("N", "AktJahr", ""), "24");
    EXPECT_EQ(roh.WertLesen("E.1", "Height", ""), "300");
    EXPECT_EQ(roh.WertLesen("EditorColors", "EdCol_51", ""), "clRed");
    EXPECT_FALSE(roh.SchluesselVorhanden("EditorColors", "EdCol_52"));
    // No temporary file is left beside it.
    for (const auto& e : fs::directory_iterator(Firma))
        EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
    // Read back, the file holds what was in memory.
    EinstellungenInitialisieren();
    Lesen();
    EXPECT_TRUE(dngemeinsam.NeueNotebookdaten.Hints);
    EXPECT_TRUE(Notebookdaten2.Programm[3].Meckern);
    EXPECT_EQ(Notebookdaten2.Programm[17].Name, "Prog 17");
}

TEST_F(Speichern, HoechstensZwoelfDateienZumWiederoeffnen) {
    Schreiben(Fixture);
    Lesen();
    // Entry 1 (BUCH.TXT) stays closed; entries 2 to 14 were open at the end.
    for (int i = 2; i <= 14; ++i) {
        auto& e = dngemeinsam.Editoren[i];
        e.Dateiname = "/firma/D" + std::to_string(i) + ".TXT";
        e.Restaurieren = true;
        e.Editortyp = 2;
        e.Zeilennummer = i * 10;
    }
    ASSERT_TRUE(EinstellungenBeimBeendenSpeichern());
    tIniDatei roh(Datei().string());
    for (int k = 1; k <= 12; ++k) {
        const std::string s = "restaur." + std::to_string(k) + ".";
        EXPECT_EQ(roh.WertLesen("restaurieren", s + "Dateiname", ""),
                  "/firma/D" + std::to_string(k + 1) + ".TXT");
        EXPECT_EQ(roh.GanzzahlLesen("restaurieren", s + "Editortyp", 0), 2);
        EXPECT_EQ(roh.GanzzahlLesen("restaurieren", s + "Zeile", 0), (k + 1) * 10);
    }
    EXPECT_FALSE(roh.SchluesselVorhanden("restaurieren", "restaur.13.Dateiname"));
    // The editor list keeps the file-name part only.
    EXPECT_EQ(roh.WertLesen("E.14", "Dateiname", ""), "D14.TXT");
}

TEST_F(Speichern, WiederoeffnungslisteDesStarts) {
    // The file names files to reopen; no editor is open at this end.
    const std::string mitListe =
        std::string(Fixture) + "[restaurieren]\nrestaur.1.Dateiname=/firma/ALT.TXT\n";
    struct Fall {
        bool ausstehend;   // the reopening began and reopened nothing
        bool geschrieben;  // the list is replaced by the (empty) list of this end
    } faelle[] = {{false, true}, {true, false}};
    for (const auto& f : faelle) {
        Schreiben(mitListe);
        Lesen();
        Einstellungsstand.RestaurierenAusstehend = f.ausstehend;
        ASSERT_TRUE(EinstellungenBeimBeendenSpeichern());
        EXPECT_EQ(tIniDatei(Datei().string()).SchluesselVorhanden("restaurieren", "restaur.1.Dateiname"),
                  !f.geschrieben)
            << f.ausstehend;
    }
}

TEST_F(Speichern, MigrationenNachAlterVersion) {
    struct Fall {
        const char* version;  // nullptr: the key is missing
        bool feeling10;
        bool migriert305;
    } faelle[] = {
        {"301", true, true},   {"302", false, true},   {"304", false, true},
        {"305", false, false}, {"4097", false, false}, {nullptr, false, false},
    };
    for (const auto& f : faelle) {
        EinstellungenInitialisieren();
        std::string inhalt = "[D]\nMwstAltAlgoTest=true\n[N]\nFormularNachLinks=9\nFormularNachUnten=1\n";
        if (f.version) inhalt += std::string("AlteVersionsnummer=") + f.version + "\n";
        Schreiben(inhalt);
        Lesen();
        const auto& n = dngemeinsam.NeueNotebookdaten;
        EXPECT_EQ(n.Feeling[10], f.feeling10) << (f.version ? f.version : "-");
        EXPECT_EQ(Daten.MwstAbsolut, f.migriert305) << (f.version ? f.version : "-");
        EXPECT_EQ(Daten.MwstAltAlgoTest, !f.migriert305);
        EXPECT_EQ(n.FormularNachLinks, f.migriert305 ? 3 : 9);
        EXPECT_EQ(n.FormularNachUnten, f.migriert305 ? 8 : 1);
    }
}

TEST_F(Speichern, BeispieljahrNurImProgrammverzeichnisUmbenannt) {
    struct Fall {
        bool programmverzeichnis;
        bool mit06;
        bool umbenannt;
    } faelle[] = {
        {true, false, true},
        {true, true, false},    // "05" beside "06"
        {false, false, false},  // a firm's own year 2005
    };
    for (const auto& f : faelle) {
        fs::remove_all(Firma / "05");
        fs::remove_all(Firma / "05_alt");
        fs::remove_all(Firma / "06");
        fs::create_directories(Firma / "05");
        std::ofstream(Firma / "05" / "BUCH.TXT") << "x";
        if (f.mit06) fs::create_directories(Firma / "06");
        if (f.programmverzeichnis)
            FirmaIstProgrammverzeichnis();
        else
            Programmverzeichnis = (Firma / "programm").string() + "/";
        Schreiben("[N]\nAlteVersionsnummer=4000\n");
        attrappe->Meldungen.clear();
        attrappe->Meldungsantworten = {mrOk};
        Lesen();
        EXPECT_EQ(fs::exists(Firma / "05_alt" / "BUCH.TXT"), f.umbenannt);
        EXPECT_EQ(fs::exists(Firma / "05" / "BUCH.TXT"), !f.umbenannt);
        ASSERT_EQ(attrappe->Meldungen.size(), f.umbenannt ? 1u : 0u);
        if (f.umbenannt) {
            EXPECT_EQ(attrappe->Meldungen[0].Text,
                      "Ab sofort ist das Beispieljahr 08, der Ordner 05 wurde in 05_alt umbenannt.");
        }
    }
}

TEST_F(Speichern, UnlesbareDateiWirdNieUeberschrieben) {
    // A link that points to itself: the entry is there, opening it fails.
    fs::create_symlink("STANDARD.KMU", Datei());
    struct Fall {
        std::int32_t antwort;
        tKmuErgebnis ergebnis;
    } faelle[] = {{mrYes, tKmuErgebnis::Vorgaben}, {mrNo, tKmuErgebnis::Beenden}};
    for (const auto& f : faelle) {
        EinstellungenInitialisieren();
        attrappe->Meldungen.clear();
        attrappe->Meldungsantworten = {f.antwort, mrOk};
        ASSERT_EQ(KMUlesen({Datei().string()}), f.ergebnis);
        EXPECT_NE(attrappe->Meldungen[0].Text.find("nicht gefunden"), std::string::npos);
        if (f.ergebnis != tKmuErgebnis::Vorgaben) continue;
        // Going on with defaults; the close refuses to write and says why.
        EXPECT_EQ(attrappe->Meldungen.size(), 1u);
        dngemeinsam.NeueNotebookdaten.AktJahr = "25";
        EXPECT_FALSE(EinstellungenBeimBeendenSpeichern());
        ASSERT_EQ(attrappe->Meldungen.size(), 2u);
        EXPECT_NE(attrappe->Meldungen[1].Text.find(
                      "Die Einstellungen wurden nicht gespeichert: die Datei STANDARD.KMU "
                      "konnte beim Start nicht gelesen werden"),
                  std::string::npos)
            << attrappe->Meldungen[1].Text;
        EXPECT_TRUE(fs::is_symlink(Datei()));
        EXPECT_EQ(fs::read_symlink(Datei()), "STANDARD.KMU");
    }
}

TEST_F(Speichern, FehlendeDateiWirdAngelegt) {
    attrappe->Meldungsantworten = {mrYes, mrOk};
    ASSERT_EQ(KMUlesen({Datei().string()}), tKmuErgebnis::Vorgaben);
    dngemeinsam.NeueNotebookdaten.AktJahr = "25";
    ASSERT_TRUE(EinstellungenBeimBeendenSpeichern());
    EXPECT_EQ(tIniDatei(Datei().string()).WertLesen("N", "AktJahr", ""), "25");
}

TEST_F(Speichern, AltesFormatWirdVorDemSchreibenAufbewahrt) {
    const std::string alt = std::string("\x05\x01\x00", 3) + "\n[N]\nAktJahr=24\n";
    Schreiben(alt);
    attrappe->Meldungsantworten = {mrOk};
    Lesen();
    dngemeinsam.NeueNotebookdaten.AktJahr = "25";
    ASSERT_TRUE(EinstellungenBeimBeendenSpeichern());
    const fs::path sicherung = Firma / "STANDARD.KMU.alt";
    EXPECT_EQ(DateiLesen(sicherung), alt);
    EXPECT_EQ(tIniDatei(Datei().string()).WertLesen("N", "AktJahr", ""), "25");
    // The next write leaves the kept copy as it is.
    dngemeinsam.NeueNotebookdaten.AktJahr = "26";
    ASSERT_TRUE(EinstellungenBeimBeendenSpeichern());
    EXPECT_EQ(DateiLesen(sicherung), alt);
    EXPECT_EQ(tIniDatei(Datei().string()).WertLesen("N", "AktJahr", ""), "26");
}

TEST_F(Speichern, SchreibgeschuetzteDateiBleibt) {
    Schreiben(Fixture);
    Lesen();
    ASSERT_TRUE(SchreibschutzSetzen(Datei().string(), true));
    dngemeinsam.NeueNotebookdaten.AktJahr = "25";
    attrappe->Meldungsantworten = {mrOk};
    EXPECT_FALSE(EinstellungenBeimBeendenSpeichern());
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Text,
              "Datei STANDARD.KMU ist schreibgeschützt. Inhalte des Einstellungen-Buches "
              "können nicht abgespeichert werden.");
    SchreibschutzSetzen(Datei().string(), false);
    EXPECT_EQ(DateiLesen(Datei()), Fixture);
}

TEST_F(Speichern, UmzugInsNutzerverzeichnisBehaeltAlles) {
    FirmaIstProgrammverzeichnis();
    const fs::path nutzer = Firma / "nutzer";
    NutzerverzeichnisSpeichern(nutzer.string());
    Schreiben(Fixture);
    Lesen();
    EXPECT_EQ(Einstellungsstand.Einstellungsdateiname, "STANDARD.KMU");  // no copy there yet
    dngemeinsam.NeueNotebookdaten.Hints = true;
    ASSERT_TRUE(EinstellungenBeimBeendenSpeichern());
    // The program directory's file is untouched; the copy holds everything.
    EXPECT_EQ(DateiLesen(Datei()), Fixture);
    const fs::path kopie = nutzer / "STANDARD.KMU";
    tIniDatei roh(kopie.string());
    EXPECT_FALSE(roh.SchluesselVorhanden("N", "Hints"));
    EXPECT_EQ(roh.WertLesen("D", "Firma", ""), "Muster & Co");
    EXPECT_EQ(roh.WertLesen("Prog.1", "Schemadatei_0", ""), "BILANZ.SKT");
    EXPECT_EQ(roh.WertLesen("Prog.17", "Programmname", ""), "Siebzehn");
    EXPECT_EQ(roh.WertLesen("Prog.17", "Buchungsdatei_0", ""), "B17.TXT");
    EXPECT_EQ(roh.WertLesen("E.1", "Dateiname", ""), "BUCH.TXT");
    EXPECT_EQ(roh.WertLesen("E.1", "Height", ""), "300");
    EXPECT_EQ(roh.WertLesen("EditorColors", "EdCol_51", ""), "clRed");
    // The next start in the program directory reads the copy.
    EinstellungenInitialisieren();
    ASSERT_EQ(KMUlesen({}), tKmuErgebnis::Gelesen);
    EXPECT_EQ(Einstellungsstand.Einstellungsdateiname, (nutzer / "STANDARD.KMU").string());
    EXPECT_EQ(Notebookdaten2.Programm[17].Name, "Siebzehn");
    EXPECT_TRUE(dngemeinsam.NeueNotebookdaten.Hints);
}

// The move writes the program's sections into the user's new copy; the print settings
// (section "Pr", which the print dialog writes only when it closes) and sections the
// program does not know came along too. They stayed behind in the program directory's
// file, and the next start read default print settings from the copy.
TEST_F(Speichern, UmzugNimmtDruckeinstellungenUndFremdeAbschnitteMit) {
    FirmaIstProgrammverzeichnis();
    const fs::path nutzer = Firma / "nutzer";
    NutzerverzeichnisSpeichern(nutzer.string());
    const std::string mitDruck = std::string(Fixture) +
                                 "[Pr]\n"
                                 "Kopfzeile=Eigene Kopfzeile\n"
                                 "ObererRand=15\n"
                                 "Kopien=3\n"
                                 "Druckerdaten.2.LinkerRand=-4\n"
                                 "[Eigenes]\n"
                                 "Notiz=von Hand\n";
    Schreiben(mitDruck);
    Lesen();
    dngemeinsam.NeueNotebookdaten.Hints = true;
    ASSERT_TRUE(EinstellungenBeimBeendenSpeichern());
    EXPECT_EQ(DateiLesen(Datei()), mitDruck);
    tIniDatei roh((nutzer / "STANDARD.KMU").string());
    EXPECT_EQ(roh.WertLesen("Pr", "Kopfzeile", ""), "Eigene Kopfzeile");
    EXPECT_EQ(roh.WertLesen("Pr", "ObererRand", ""), "15");
    EXPECT_EQ(roh.WertLesen("Pr", "Kopien", ""), "3");
    EXPECT_EQ(roh.WertLesen("Pr", "Druckerdaten.2.LinkerRand", ""), "-4");
    EXPECT_EQ(roh.WertLesen("Eigenes", "Notiz", ""), "von Hand");
    // What this run changed is in the copy, and the copy is what the next start reads.
    EXPECT_FALSE(roh.SchluesselVorhanden("N", "Hints"));
    EXPECT_EQ(roh.WertLesen("D", "Firma", ""), "Muster & Co");
    EinstellungenInitialisieren();
    ASSERT_EQ(KMUlesen({}), tKmuErgebnis::Gelesen);
    EXPECT_EQ(Einstellungsstand.Einstellungsdateiname, (nutzer / "STANDARD.KMU").string());
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.PrSettings.ObererRand, 15);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.PrSettings.Kopien, 3);
}

// kamor starts without an argument: the settings file is asked for as "standard.kmu".
// The user's copy takes the name of the firm's file, and the next start reads it.
TEST_F(Speichern, KopieImNutzerverzeichnisHeisstWieDieDateiDerFirma) {
    FirmaIstProgrammverzeichnis();
    const fs::path nutzer = Firma / "nutzer";
    NutzerverzeichnisSpeichern(nutzer.string());
    Schreiben(Fixture);
    ASSERT_EQ(KMUlesen({}), tKmuErgebnis::Gelesen);
    dngemeinsam.NeueNotebookdaten.Hints = true;
    ASSERT_TRUE(EinstellungenBeimBeendenSpeichern());
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(nutzer)) namen.push_back(e.path().filename().string());
    EXPECT_EQ(namen, std::vector<std::string>{"STANDARD.KMU"});
    EinstellungenInitialisieren();
    ASSERT_EQ(KMUlesen({}), tKmuErgebnis::Gelesen);
    EXPECT_EQ(Einstellungsstand.Einstellungsdateiname, (nutzer / "STANDARD.KMU").string());
    EXPECT_TRUE(dngemeinsam.NeueNotebookdaten.Hints);
}

// A relative user-data directory in kalmoren.ini lies in the program directory. Every
// save mapped the mapped name again ("nutzer/nutzer/...") until the stack overflowed.
TEST_F(Speichern, RelativesNutzerverzeichnisLiegtImProgrammverzeichnis) {
    struct Fall {
        std::string eintrag;
        fs::path kopie;
    };
    for (const Fall& f : {Fall{"nutzer", Firma / "nutzer" / "STANDARD.KMU"},
                          Fall{"./daten/../nutzer2/", Firma / "nutzer2" / "STANDARD.KMU"},
                          Fall{".", Firma / "STANDARD.KMU"}}) {
        SCOPED_TRACE(f.eintrag);
        EinstellungenInitialisieren();
        FirmaIstProgrammverzeichnis();
        NutzerverzeichnisSpeichern(f.eintrag);
        Schreiben(Fixture);
        ASSERT_EQ(KMUlesen({}), tKmuErgebnis::Gelesen);
        dngemeinsam.NeueNotebookdaten.Hints = true;
        ASSERT_TRUE(EinstellungenBeimBeendenSpeichern());
        EXPECT_EQ(Einstellungsstand.Einstellungsdateiname, f.kopie.lexically_normal().string());
        tIniDatei roh(f.kopie.string());
        EXPECT_EQ(roh.WertLesen("Prog.17", "Programmname", ""), "Siebzehn");
        EXPECT_FALSE(roh.SchluesselVorhanden("N", "Hints"));
        // Mapped once: a second save stays where the first one wrote.
        dngemeinsam.NeueNotebookdaten.Hints = false;
        ASSERT_TRUE(EinstellungenBeimBeendenSpeichern());
        EXPECT_EQ(Einstellungsstand.Einstellungsdateiname, f.kopie.lexically_normal().string());
    }
    EXPECT_FALSE(fs::exists(Firma / "nutzer" / "nutzer"));
}

TEST_F(Speichern, EditorfarbenStandard) {
    // The defaults of the colour categories, red, green, blue.
    struct Fall {
        std::int32_t index;
        std::uint8_t r, g, b;
    } faelle[] = {
        {51, 255, 191, 191}, {52, 0, 0, 255},   {53, 255, 0, 255}, {54, 36, 155, 36},   {55, 0, 0, 255},
        {56, 191, 0, 0},     {57, 0, 0, 0},     {58, 36, 155, 36}, {59, 128, 128, 128}, {60, 255, 0, 0},
        {61, 255, 223, 223}, {62, 0, 0, 255},   {63, 72, 183, 72}, {64, 191, 0, 0},     {65, 214, 230, 230},
        {66, 255, 255, 255}, {67, 0, 0, 255},   {68, 0, 191, 255}, {69, 0, 191, 255},   {70, 159, 0, 0},
        {71, 255, 0, 0},     {72, 0, 127, 255}, {73, 0, 223, 0},   {74, 255, 69, 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(EditorfarbeStandard(f.index), FarbeAusAnteilen(f.r, f.g, f.b)) << f.index;
    EXPECT_EQ(EditorfarbeStandard(50), 0);
    EXPECT_EQ(EditorfarbeStandard(75), 0);
}

}  // namespace
}  // namespace km::test
