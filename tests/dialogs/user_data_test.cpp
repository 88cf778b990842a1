// The per-user ini file and the user-data directory: which names are mapped where,
// the question for a directory and the directories it makes, the question asked from a
// job, and the small window operations of the same unit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>

#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/settings_record.h"
#include "forms/controls.h"
#include "forms/threads.h"
#include "user_data_fixture.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Nutzerdaten : public NutzerdatenTest {};

TEST_F(Nutzerdaten, IniDateiImKonfigurationsverzeichnis) {
    const std::string name = KalmorenIniName();
    EXPECT_EQ(name.rfind(Konfiguration.string() + "/", 0), 0u) << name;
    EXPECT_EQ(fs::path(name).filename(), "kalmoren.ini");
    // A stored choice is in the file at once.
    NutzerverzeichnisSpeichern("/home/u/daten");
    tIniDatei roh(name);
    EXPECT_EQ(roh.WertLesen("Verzeichnisse", NutzerdatenSchluessel(Programmverzeichnis), ""),
              "/home/u/daten");
}

TEST_F(Nutzerdaten, SchluesselJeProgrammverzeichnis) {
    struct Fall {
        std::string verzeichnis;
        std::string schluessel;
    } faelle[] = {
        {"/usr/local/fibu/", "DatenVerzVonProgVerz__usr_local_fibu_"},
        {"/opt/a-b/", "DatenVerzVonProgVerz__opt_a_b_"},
        {"/opt/a.b/", "DatenVerzVonProgVerz__opt_a_b_"},
        {"/opt/B\xfc"
         "ro 2/",
         "DatenVerzVonProgVerz__opt_B_ro_2_"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(NutzerdatenSchluessel(f.verzeichnis), f.schluessel) << f.verzeichnis;
}

TEST_F(Nutzerdaten, AusserhalbDesProgrammverzeichnissesBleibtAllesUndNiemandWirdGefragt) {
    // Even with a directory stored for the program directory.
    NutzerverzeichnisSpeichern((Firma / "nutzer").string());
    fs::current_path(Firma);
    EXPECT_EQ(NutzerdatenpfadBilden("AB.TXT", true), "AB.TXT");
    EXPECT_EQ(NutzerdatenpfadBilden("AB.TXT", false), "AB.TXT");
    EXPECT_TRUE(NutzerdatenverzeichnisEinrichten());
    EXPECT_TRUE(attrappe->Meldungen.empty());
    EXPECT_TRUE(Auswahltitel.empty());
    EXPECT_FALSE(fs::exists(Firma / "nutzer"));
}

TEST_F(Nutzerdaten, ImProgrammverzeichnisLesenNurVorhandenesSchreibenImmer) {
    FirmaIstProgrammverzeichnis();
    const fs::path nutzer = Firma / "nutzer";
    fs::create_directories(nutzer / "24");
    std::ofstream(nutzer / "24" / "ab.txt") << "x";
    // Stored without the trailing '/'.
    NutzerverzeichnisSpeichern(nutzer.string());
    const std::string u = nutzer.string() + "/";
    struct Fall {
        std::string name;
        bool schreiben;
        std::string erwartet;
    } faelle[] = {
        {"24/AB.TXT", false, u + "24/AB.TXT"},  // the copy exists (spelled otherwise)
        {"24/AB.TXT", true, u + "24/AB.TXT"},
        {"24/BUCH.TXT", false, "24/BUCH.TXT"},  // never changed: the program directory's
        {"24/BUCH.TXT", true, u + "24/BUCH.TXT"},
        {"/etc/AB.TXT", true, "/etc/AB.TXT"},  // absolute names are never mapped
        {"/etc/AB.TXT", false, "/etc/AB.TXT"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(NutzerdatenpfadBilden(f.name, f.schreiben), f.erwartet) << f.name << " " << f.schreiben;
    // A job's value maps the same way, without the ini file.
    EXPECT_EQ(NutzerdatenverzeichnisLesen(), nutzer.string());
    EXPECT_EQ(NutzerdatenpfadBilden("24/BUCH.TXT", true, nutzer.string()), u + "24/BUCH.TXT");
    EXPECT_EQ(NutzerdatenpfadBilden("24/BUCH.TXT", true, ""), "24/BUCH.TXT");
}

// What the program's windows and editors read and write: relative names and full names
// below the program directory alike; a name in the user-data directory, or outside the
// program directory, is never mapped again.
TEST_F(Nutzerdaten, FirmendateienLesenUndSchreiben) {
    FirmaIstProgrammverzeichnis();
    const fs::path nutzer = Firma / "nutzer";
    fs::create_directories(nutzer / "25");
    std::ofstream(nutzer / "25" / "AB.TXT") << "x";
    fs::create_directories(Firma / "25");
    std::ofstream(Firma / "25" / "BUCH.TXT") << "x";
    NutzerverzeichnisSpeichern(nutzer.string());
    const std::string p = Firma.string() + "/", u = nutzer.string() + "/";
    struct Fall {
        std::string name, lesen, schreiben;
        bool vorhanden;
    } faelle[] = {
        {"25/AB.TXT", u + "25/AB.TXT", u + "25/AB.TXT", true},
        {p + "25/AB.TXT", u + "25/AB.TXT", u + "25/AB.TXT", true},
        {"25/BUCH.TXT", "25/BUCH.TXT", u + "25/BUCH.TXT", true},
        {p + "25/BUCH.TXT", p + "25/BUCH.TXT", u + "25/BUCH.TXT", true},
        {"26/NEU.TXT", "26/NEU.TXT", u + "26/NEU.TXT", false},
        {u + "25/AB.TXT", u + "25/AB.TXT", u + "25/AB.TXT", true},
        {"/etc/AB.TXT", "/etc/AB.TXT", "/etc/AB.TXT", false},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(FirmendateiLesename(f.name), f.lesen) << f.name;
        EXPECT_EQ(FirmendateiSchreibnameOhneFrage(f.name), f.schreiben) << f.name;
        EXPECT_EQ(FirmendateiSchreibname(f.name), f.schreiben) << f.name;
        EXPECT_EQ(FirmendateiVorhanden(f.name), f.vorhanden) << f.name;
    }
    // The directory of a name written is made.
    EXPECT_TRUE(fs::is_directory(nutzer / "26"));
    EXPECT_EQ(FirmendateiRelativ(u + "25/AB.TXT"), "25/AB.TXT");
    EXPECT_EQ(FirmendateiRelativ(p + "25/BUCH.TXT"), "25/BUCH.TXT");
    EXPECT_EQ(FirmendateiRelativ("/etc/AB.TXT"), "/etc/AB.TXT");
    EXPECT_TRUE(attrappe->Meldungen.empty());
}

// Before a user-data directory is chosen nothing may be written into the program
// directory: the name for writing asks, and without an answer there is none.
TEST_F(Nutzerdaten, FirmendateiSchreibenOhneNutzerverzeichnis) {
    FirmaIstProgrammverzeichnis();
    attrappe->Meldungsantworten = {mrOk};
    EXPECT_EQ(FirmendateiSchreibname("25/AB.TXT"), "");
    EXPECT_FALSE(Auswahltitel.empty());
    EXPECT_EQ(FirmendateiSchreibnameOhneFrage("25/AB.TXT"), "");
    EXPECT_EQ(FirmendateiSchreibnameOhneFrage(Firma.string() + "/25/AB.TXT"), "");
    EXPECT_EQ(FirmendateiLesename("25/AB.TXT"), "25/AB.TXT");
    // Chosen at the question: the answer serves at once.
    Auswahl = (Firma / "nutzer").string();
    attrappe->Meldungsantworten = {mrOk};
    EXPECT_EQ(FirmendateiSchreibname("25/AB.TXT"), (Firma / "nutzer" / "25" / "AB.TXT").string());
    // Outside the program directory the names stand for themselves.
    fs::create_directories(Firma / "anders");
    fs::current_path(Firma / "anders");
    EXPECT_EQ(FirmendateiSchreibname("25/AB.TXT"), "25/AB.TXT");
    EXPECT_EQ(FirmendateiSchreibnameOhneFrage("25/AB.TXT"), "25/AB.TXT");
}

// The program directory's entries and the user's, the user's copy standing for the
// program directory's of the same name.
TEST_F(Nutzerdaten, FirmenverzeichnisMitDenEintraegenDesNutzers) {
    FirmaIstProgrammverzeichnis();
    const fs::path nutzer = Firma / "nutzer";
    for (const char* d : {"25/Protok/a", "26"}) fs::create_directories(Firma / d);
    for (const char* d : {"25/Protok/a", "25/Protok/b", "27"}) fs::create_directories(nutzer / d);
    NutzerverzeichnisSpeichern(nutzer.string());
    const auto namen = [](const std::vector<tFirmeneintrag>& e) {
        std::string t;
        for (const tFirmeneintrag& x : e) t += x.Name + "=" + x.Pfad + (x.Verzeichnis ? "/" : "") + " ";
        return t;
    };
    const std::string u = nutzer.string() + "/";
    EXPECT_EQ(namen(FirmenverzeichnisLesen("25/Protok")),
              "a=" + u + "25/Protok/a/ b=" + u + "25/Protok/b/ ");
    std::string wurzel;
    for (const tFirmeneintrag& e : FirmenverzeichnisLesen(""))
        if (e.Verzeichnis) wurzel += e.Name + " ";
    EXPECT_EQ(wurzel, "24 25 26 27 nutzer xdg ");  // 24: the fixture firm's year
}

TEST_F(Nutzerdaten, OhneGewaehltesVerzeichnisBleibtDerName) {
    FirmaIstProgrammverzeichnis();
    EXPECT_EQ(NutzerdatenpfadBilden("AB.TXT", true), "AB.TXT");
    EXPECT_TRUE(attrappe->Meldungen.empty());
}

TEST_F(Nutzerdaten, ErsteFrageWaehltSpeichertUndLegtAn) {
    FirmaIstProgrammverzeichnis();
    Daten.Firma = "Muster GmbH";
    const fs::path nutzer = Firma / "ein" / "neues";
    Auswahl = nutzer.string();
    attrappe->Meldungsantworten = {mrOk};
    ASSERT_TRUE(NutzerdatenverzeichnisEinrichten());
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Text,
              "Wenn Sie Nutzerdaten schreiben wollen, müssen Sie ein neues leeres Verzeichnis auswählen, in "
              "dem die "
              "geänderten Beispieldateien abgespeichert werden.");  // the box shows UTF-8
    EXPECT_EQ(Auswahltitel, "Neues leeres Verzeichnis für Nutzerdaten \"Muster GmbH\" auswählen"_cp);
    EXPECT_TRUE(fs::is_directory(nutzer));
    // One line per directory made, from the root down; none for what existed.
    ASSERT_EQ(Schirm.Zeilen.size(), 2u);
    EXPECT_EQ(Schirm.Zeilen[0].text, "erzeuge Verzeichnis " + (Firma / "ein").string());
    EXPECT_EQ(Schirm.Zeilen[1].text, "erzeuge Verzeichnis " + nutzer.string());
    EXPECT_FALSE(Schirm.Zeilen[0].fehler);
    // Stored in the file: a fresh ini object (the next program start) maps with it
    // and asks nothing.
    KalmorenIniInit();
    attrappe->Meldungen.clear();
    Auswahltitel.clear();
    EXPECT_TRUE(NutzerdatenverzeichnisEinrichten());
    EXPECT_TRUE(attrappe->Meldungen.empty());
    EXPECT_TRUE(Auswahltitel.empty());
    EXPECT_EQ(NutzerdatenpfadBilden("STANDARD.KMU", true), nutzer.string() + "/STANDARD.KMU");
}

TEST_F(Nutzerdaten, AbgebrochenSpeichertNichts) {
    FirmaIstProgrammverzeichnis();
    attrappe->Meldungsantworten = {mrOk};
    EXPECT_FALSE(NutzerdatenverzeichnisEinrichten());
    EXPECT_FALSE(Auswahltitel.empty());
    EXPECT_EQ(tIniDatei(KalmorenIniName())
                  .WertLesen("Verzeichnisse", NutzerdatenSchluessel(Programmverzeichnis), ""),
              "");
    // No chooser at all counts as cancelled.
    VerzeichnisAuswaehlen = nullptr;
    attrappe->Meldungsantworten = {mrOk};
    EXPECT_FALSE(NutzerdatenverzeichnisEinrichten());
}

TEST_F(Nutzerdaten, UnerzeugbaresVerzeichnisAntwortetFalschMitZeile) {
    FirmaIstProgrammverzeichnis();
    std::ofstream(Firma / "datei") << "x";
    const std::string ziel = (Firma / "datei" / "unter").string();
    NutzerverzeichnisSpeichern(ziel);
    EXPECT_FALSE(NutzerdatenverzeichnisEinrichten());
    ASSERT_EQ(Schirm.Zeilen.size(), 1u);
    EXPECT_TRUE(Schirm.Zeilen[0].fehler);
    // The line names the directory that could not be made (a file is in the way) and
    // the user-data directory.
    EXPECT_NE(Schirm.Zeilen[0].text.find("Verzeichnis " + (Firma / "datei").string() +
                                         " kann nicht erzeugt werden"),
              std::string::npos)
        << Schirm.Zeilen[0].text;
    EXPECT_NE(Schirm.Zeilen[0].text.find(ziel + "/"), std::string::npos) << Schirm.Zeilen[0].text;
}

// A job thread whose work is a function of the test.
class Auftrag : public tAuftragsThread {
  public:
    explicit Auftrag(std::function<void()> arbeit) : arbeit_(std::move(arbeit)) {}
    ~Auftrag() override { WartenBisEnde(); }

  protected:
    void Execute() override { arbeit_(); }

  private:
    std::function<void()> arbeit_;
};

TEST_F(Nutzerdaten, FrageAusEinemAuftragLaeuftAufDemGuiThread) {
    FirmaIstProgrammverzeichnis();
    const fs::path nutzer = Firma / "nutzer";
    Auswahl = nutzer.string();
    attrappe->Meldungsantworten = {mrOk};
    std::atomic<bool> fertig{false};
    std::atomic<bool> ergebnis{false};
    std::string abgebildet;
    Auftrag a([&] {
        ergebnis = NutzerdatenverzeichnisEinrichten();
        abgebildet = NutzerdatenpfadBilden("AB.TXT", true);
        fertig = true;
    });
    ASSERT_TRUE(a.Starten());
    for (int i = 0; i < 20000 && !fertig; ++i) {
        attrappe->NachrichtenVerarbeiten();
        std::this_thread::sleep_for(1ms);
    }
    a.WartenBisEnde();
    ASSERT_TRUE(fertig);
    EXPECT_TRUE(ergebnis);
    EXPECT_EQ(Auswahlthread, std::this_thread::get_id());
    EXPECT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(abgebildet, nutzer.string() + "/AB.TXT");
}

TEST_F(Nutzerdaten, AutobackupUndEditorliste) {
    fs::current_path(Firma);
    struct Fall {
        std::string einstellung;
        std::string erwartet;
    } faelle[] = {
        {"[FIRMENVERZ]/autobackup", Firma.string() + "/autobackup/"},
        {"/var/sich/", "/var/sich/"},
        {"/var/sich", "/var/sich/"},
    };
    for (const auto& f : faelle) {
        Notebookdaten2.AutoBackupVerzeichnis = f.einstellung;
        EXPECT_EQ(AutobackupVerzeichnisErmitteln(), f.erwartet);
    }
    EXPECT_EQ(EditorlisteDateiname(), "/var/sich/editorliste.txt");
}

TEST_F(Nutzerdaten, MemoAnhaengenOhneNeueZeile) {
    struct Fall {
        std::vector<std::string> vorher;
        std::string text;
        std::vector<std::string> nachher;
    } faelle[] = {
        {{}, "abc", {"abc"}},
        {{"eins"}, " zwei", {"eins zwei"}},
        {{"eins"}, " zwei\n", {"eins zwei", ""}},
        {{"a", ""}, "b\n", {"a", "b", ""}},
        {{}, "x\n", {"x", ""}},
        {{"K"}, "\xe4", {"K\xc3\xa4"}},  // internal text becomes the control's UTF-8
    };
    for (const auto& f : faelle) {
        tMemo memo(nullptr);
        memo.Zeilen = f.vorher;
        MemoAnhaengen(memo, f.text);
        EXPECT_EQ(memo.Zeilen, f.nachher) << f.text;
    }
}

TEST_F(Nutzerdaten, FensterUnterDasKompakteHauptfenster) {
    std::unique_ptr<tFormular> haupt(Erzeugen<tFormular>(nullptr));
    haupt->GrenzenSetzen(100, 0, 400, 80);  // right edge 500, bottom edge 80
    Hauptformular = haupt.get();
    struct Fall {
        bool kompakt;
        std::int32_t links, oben;
        std::int32_t obenNachher;
    } faelle[] = {
        {true, 200, 10, 82},                        // under the main window: moved below it
        {true, 500, 10, 82},                        // left edge on the right edge still counts
        {true, 501, 10, 10},                        // right of it: stays
        {true, 200, 80, 80},                        // already below
        {true, 0, 79, 82},   {false, 200, 10, 10},  // normal main window: nothing moves
    };
    for (const auto& f : faelle) {
        HauptformularKompakt = f.kompakt;
        std::unique_ptr<tFormular> w(Erzeugen<tFormular>(nullptr));
        w->GrenzenSetzen(f.links, f.oben, 300, 200);
        UnterHauptfensterVerschieben(*w);
        EXPECT_EQ(w->Oben(), f.obenNachher) << f.links << "," << f.oben;
        EXPECT_EQ(w->Links(), f.links);
    }
}

}  // namespace
}  // namespace km::test
