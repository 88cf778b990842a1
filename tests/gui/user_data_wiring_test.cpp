// kamor's part in the per-user data: a job asks for the user-data directory through
// the GUI thread and maps its names with the answer; a settings file that could not be
// read ends the start on "Nein" and is left alone at the close on "Ja".
#include <gtest/gtest.h>

#include <atomic>

#include <sys/stat.h>

#include "base/files/input_files.h"
#include "base/text/code_pages.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "forms/dialogs.h"
#include "forms/threads.h"
#include "gui/editors/editor_connection.h"
#include "gui/lock/lock_window.h"
#include "kamor_fixture.h"

namespace km {
namespace {

class Nutzerdaten : public KamorFixture {
  protected:
    static std::string MeldungenText(const tFensterschichtAttrappe& schicht) {
        std::string t;
        for (const auto& m : schicht.Meldungen) t += m.Text + "|";
        return t;
    }
};

TEST_F(Nutzerdaten, DieFrageEinesJobsLaeuftImGuiThreadUndDerJobBildetMitDerAntwortAb) {
    ImProgrammverzeichnisStarten();
    ASSERT_TRUE(ImProgrammverzeichnis());
    const fs::path nutzer = Wurzel / "nutzer" / "tief";
    Schicht->Dateidialogantworten.push_back(Wurzel.string());
    // The chooser offers an existing directory; the directories below it are made.
    const auto echt = VerzeichnisAuswaehlen;
    ASSERT_TRUE(echt);
    std::atomic<int> imGuiThread{0}, anderswo{0};
    VerzeichnisAuswaehlen = [&](const std::string& titel, std::string& verzeichnis) {
        (ImGuiThread() ? imGuiThread : anderswo)++;
        const bool ok = echt(titel, verzeichnis);
        verzeichnis = TextAusUtf8(nutzer.string());
        return ok;
    };
    std::string vorher, nachher, zweiteFrage;
    bool gesichert = false, nochmals = false;
    Job(4, [&] {
        vorher = Bildschirm->BenutzerdatenPfad("X.TXT", true);
        gesichert = Bildschirm->BenutzerdatenverzeichnisSichern();
        nachher = Bildschirm->BenutzerdatenPfad("X.TXT", true);
        // Asked once: the second time the stored directory answers.
        nochmals = Bildschirm->BenutzerdatenverzeichnisSichern();
        return true;
    });
    EXPECT_EQ(vorher, "X.TXT");
    EXPECT_TRUE(gesichert);
    EXPECT_TRUE(nochmals);
    EXPECT_EQ(imGuiThread, 1);
    EXPECT_EQ(anderswo, 0);
    ASSERT_EQ(Schicht->Dateidialoge.size(), 1u);
    EXPECT_TRUE(Schicht->Dateidialoge[0].Verzeichnis);
    EXPECT_NE(Schicht->Dateidialoge[0].Titel.find("Nutzerdaten \"Probe GmbH\""), std::string::npos);
    EXPECT_EQ(nachher, TextAusUtf8((nutzer / "X.TXT").string()));
    EXPECT_TRUE(fs::is_directory(nutzer));
    // Remembered in kalmoren.ini for this program directory.
    const std::string ini = DateiLesen(DateinameZuUtf8(KalmorenIniName()));
    EXPECT_NE(ini.find(NutzerdatenSchluessel(TextAusUtf8(Firma.string()) + "/") + "=" + nutzer.string()),
              std::string::npos)
        << ini;
    // The next job gets the directory at its start.
    std::string dritter;
    Job(4, [&] {
        dritter = Bildschirm->BenutzerdatenPfad("Y.TXT", true);
        return true;
    });
    EXPECT_EQ(dritter, TextAusUtf8((nutzer / "Y.TXT").string()));
    fs::remove(DateinameZuUtf8(KalmorenIniName()));
    KalmorenIniInit();
}

TEST_F(Nutzerdaten, AusserhalbDesProgrammverzeichnissesWirdNichtsAbgebildetUndNichtsGefragt) {
    Starten();
    std::string pfad;
    bool gesichert = false;
    Job(4, [&] {
        gesichert = Bildschirm->BenutzerdatenverzeichnisSichern();
        pfad = Bildschirm->BenutzerdatenPfad("X.TXT", true);
        return true;
    });
    EXPECT_TRUE(gesichert);
    EXPECT_EQ(pfad, "X.TXT");
    EXPECT_TRUE(Schicht->Dateidialoge.empty());
    EXPECT_EQ(Fenster->Frontend->IniDateiname(), KalmorenIniName());
}

bool Schreibgeschuetzt(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// In the program directory the user's changes live in the user-data directory: a
// booking file edited there is saved into it, while the program directory keeps the
// sample; the TOK copy of an error-free run is made of the user's copy, and the lock
// window locks that copy, the one the run and the editors read.
TEST_F(Nutzerdaten, GeaenderteBuchungsdateiLiegtImNutzerverzeichnis) {
    const std::string muster = "01.01.25 Miete 4210:1200 100,00\r\n";
    DateiSchreiben(Firma / "25" / "BUCH.TXT", muster);
    ImProgrammverzeichnisStarten();
    const fs::path nutzer = Wurzel / "nutzer";
    fs::create_directories(nutzer);
    TIniFile2& ini = *KalmorenIni();
    ini.ModusSetzen(tIniMode::imWrite);
    ini.WertSchreiben("Verzeichnisse", NutzerdatenSchluessel(TextAusUtf8(Firma.string()) + "/"),
                      TextAusUtf8(nutzer.string()));

    ASSERT_TRUE(HauptfensterAktiviereDatei("25/BUCH.TXT", 0, 1, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    k.ZeileEinfuegen(1, "02.01.25 Porto 4910:1200 5,00");
    ASSERT_TRUE(k.Speichern());
    EXPECT_EQ(DateiLesen(Firma / "25" / "BUCH.TXT"), muster);
    EXPECT_NE(DateiLesen(nutzer / "25" / "BUCH.TXT").find("Porto"), std::string::npos);

    Notebookdaten2.NachTOKkopieren = true;
    Job(4, [] {
        Eingabe.GeleseneBuchungsdateien = {{1, "BUCH.TXT"}};
        Bildschirm->VerarbeitungOk = true;
        return true;
    });
    Notebookdaten2.NachTOKkopieren = false;
    EXPECT_NE(DateiLesen(nutzer / "25" / "BUCH.TOK").find("Porto"), std::string::npos);
    EXPECT_FALSE(fs::exists(Firma / "25" / "BUCH.TOK"));

    Schicht->Meldungsantworten = {mrYes};
    Schicht->Modalskripte.push_back([](tFormular& f) {
        auto& sperre = static_cast<tSperrfenster&>(f);
        sperre.BuchungsdateienListe->MarkierungVomBenutzer(0, true);
        sperre.OkKnopf->BeiKlick();
    });
    SperrdialogAufrufen();
    Eingabe.GeleseneBuchungsdateien.clear();
    EXPECT_TRUE(Schreibgeschuetzt(nutzer / "25" / "BUCH.TXT"));
    EXPECT_FALSE(Schreibgeschuetzt(Firma / "25" / "BUCH.TXT"));
    fs::permissions(nutzer / "25" / "BUCH.TXT", fs::perms::owner_write, fs::perm_options::add);
    fs::remove(DateinameZuUtf8(KalmorenIniName()));
    KalmorenIniInit();
}

// A settings file that exists but cannot be opened (a link to itself: no program,
// root included, can read it).
TEST_F(Nutzerdaten, UnlesbareEinstellungsdatei) {
    struct tFall {
        std::int32_t Antwort;
        int Endstatus;
    };
    for (const tFall fall : {tFall{mrNo, StartfehlerStatus}, tFall{mrYes, -1}}) {
        SCOPED_TRACE(fall.Antwort);
        fs::remove(Firma / "STANDARD.KMU");
        fs::create_symlink("STANDARD.KMU", Firma / "STANDARD.KMU");
        Endstatus = -1;
        Schicht->Meldungen.clear();
        Schicht->Meldungsantworten = {fall.Antwort};
        LaufFunktion = [] { return false; };
        fs::current_path(Firma);
        tKamorStart s;
        s.Programmpfad = (Programm / "kamor").string();
        Fenster = KamorStarten(s);
        EXPECT_EQ(Endstatus, fall.Endstatus);
        EXPECT_NE(MeldungenText(*Schicht).find("Trotzdem fortfahren?"), std::string::npos);
        if (fall.Antwort == mrYes) {
            ASSERT_TRUE(JobEndeAbwarten());
            // The close does not write over the file and says why.
            Schicht->Meldungsantworten.clear();
            EXPECT_TRUE(Fenster->HauptfensterOnCloseQuery());
            EXPECT_NE(MeldungenText(*Schicht).find("Die Einstellungen wurden nicht gespeichert: die Datei "
                                                   "STANDARD.KMU konnte beim Start nicht gelesen werden"),
                      std::string::npos)
                << MeldungenText(*Schicht);
        }
        EXPECT_TRUE(fs::is_symlink(Firma / "STANDARD.KMU"));
        KamorBeenden(Fenster);
        Fenster = nullptr;
    }
}

}  // namespace
}  // namespace km
