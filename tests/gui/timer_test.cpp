// The start-up checks of the timer, driven by the test: they wait for the start-up job,
// then repair the chart or set up a copy of the sample firm, and run Start.skt.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>

#include "accounts/chart/account_tables.h"
#include "base/files/atomic_file.h"
#include "base/text/code_pages.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "forms/keys.h"
#include "gui/editors/editor_connection.h"
#include "gui/script_versions.h"
#include "kamor_fixture.h"
#include "processing/script/script_lines.h"

namespace km {
namespace {

class Zeitgeber : public KamorFixture {
  protected:
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Fenster->TaktzeitgeberOnTimer();
    }
    void Firmenname(const std::string& name) {
        std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
        kmu.replace(kmu.find("Probe GmbH"), 10, name);
        DateiSchreiben(Firma / "STANDARD.KMU", kmu);
    }
    static bool MitKonten() {
        Konten.Kontenanzahl = 1;
        return false;
    }
};

TEST_F(Zeitgeber, Tick8WartetAufDenLangsamenStartlauf) {
    std::atomic<bool> weiter{false};
    LaufFunktion = [&] {
        while (!weiter) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return MitKonten();
    };
    fs::current_path(Firma);
    tKamorStart s;
    s.Programmpfad = (Programm / "kamor").string();
    Fenster = KamorStarten(s);
    Ticks(12);
    // The chart is still loading: nothing is judged, in particular no repair.
    EXPECT_FALSE(Fenster->Tick8Erledigt);
    EXPECT_TRUE(Schicht->Meldungen.empty());
    weiter = true;
    ASSERT_TRUE(JobEndeAbwarten());
    Ticks(1);
    EXPECT_TRUE(Fenster->Tick8Erledigt);
    EXPECT_TRUE(Schicht->Meldungen.empty());
}

// The first showing has not ended, so it has not started the start-up job yet (a message
// box in it, such as the font file an argument's editor creates, runs the timer): the
// checks of tick 8 wait, judging no chart that has not begun to load.
TEST_F(Zeitgeber, Tick8WartetAufDasEndeDerErstenAnzeige) {
    DateiSchreiben(Programm / "Kontplan.txt", "1000 Kasse\r\n");
    Starten();  // the fake start-up run loads no chart
    Fenster->StartLaeuft = true;
    Ticks(12);
    EXPECT_FALSE(Fenster->Tick8Erledigt);
    EXPECT_TRUE(Schicht->Meldungen.empty());
    EXPECT_FALSE(fs::exists(Firma / "Kontplan.txt"));
    // Once it has ended, the next tick judges the chart: here the repair.
    Fenster->StartLaeuft = false;
    Ticks(1);
    EXPECT_TRUE(Fenster->Tick8Erledigt);
    EXPECT_EQ(DateiLesen(Firma / "Kontplan.txt"), "1000 Kasse\r\n");
}

TEST_F(Zeitgeber, KontenplanReparaturLegtDenMusterplanAn) {
    DateiSchreiben(Programm / "Kontplan.txt", "1000 Kasse\r\n");
    Starten();  // the fake start-up run loads no chart
    Ticks(8);
    EXPECT_EQ(DateiLesen(Firma / "Kontplan.txt"), "1000 Kasse\r\n");
    ASSERT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_NE(Schicht->Meldungen[1].Text.find("neu angelegt"), std::string::npos);
    // The new firm's help topic is asked for; this program directory has neither viewer
    // nor page, which the program's own help at start-up does not box.
    EXPECT_EQ(Fenster->Hilfethemen, std::vector<std::int32_t>{43});
    EXPECT_EQ(Endstatus, -1);
    // A chart the firm has is never replaced.
    DateiSchreiben(Firma / "Kontplan.txt", "eigener Plan\r\n");
    Fenster->Tick8Erledigt = false;
    Ticks(1);
    EXPECT_EQ(DateiLesen(Firma / "Kontplan.txt"), "eigener Plan\r\n");
}

TEST_F(Zeitgeber, KontenplanDerNichtGeschriebenWerdenKannWirdGemeldet) {
    DateiSchreiben(Programm / "Kontplan.txt", "1000 Kasse\r\n");
    Starten();  // sets the starting values: the failing rename comes after it
    Dateisystemaufrufe.Umbenennen = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    Ticks(8);
    Dateisystemaufrufe = {};
    EXPECT_FALSE(fs::exists(Firma / "Kontplan.txt"));
    ASSERT_EQ(Schicht->Meldungen.size(), 3u);
    EXPECT_NE(Schicht->Meldungen[2].Text.find("nicht geschrieben"), std::string::npos);
    // No new firm is set up on a chart that is not there.
    EXPECT_TRUE(Fenster->GeoeffneteDateien.empty());
}

TEST_F(Zeitgeber, OhneMusterplanEndetDerStartMitStatusEins) {
    Starten();
    Ticks(8);
    EXPECT_EQ(Endstatus, 1);
    ASSERT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_NE(Schicht->Meldungen[1].Text.find("Programmabbruch"), std::string::npos);
}

TEST_F(Zeitgeber, MusterfirmaAusserhalbDesProgrammverzeichnissesWirdEingerichtet) {
    Firmenname("HINZ und KUNZ GmbH");
    Starten(MitKonten);
    Ticks(8);
    EXPECT_EQ(Fenster->Hilfethemen, std::vector<std::int32_t>{43});
    ASSERT_EQ(Fenster->GeoeffneteDateien.size(), 2u);
    EXPECT_EQ(Fenster->GeoeffneteDateien[1], "Kontplan.txt");
}

TEST_F(Zeitgeber, MusterfirmaImProgrammverzeichnisZeigtNurDieHilfe) {
    Firmenname("HINZ und KUNZ GmbH");
    Programm = Firma;
    Starten(MitKonten);
    Ticks(8);
    EXPECT_EQ(Fenster->Hilfethemen, std::vector<std::int32_t>{41});
    EXPECT_TRUE(Fenster->GeoeffneteDateien.empty());
}

TEST_F(Zeitgeber, StartSkriptInBeliebigerSchreibweise) {
    DateiSchreiben(Firma / "sTaRt.SkT", "");
    Starten(MitKonten);
    // Filled on the job thread, read here once it has ended.
    std::vector<std::string> skripte;
    std::atomic<bool> gelaufen{false};
    LaufFunktion = [&] {
        for (const auto& s : Skriptzeilen.Skriptdateiliste) skripte.push_back(s.Text);
        gelaufen = true;
        return false;
    };
    Ticks(8);
    ASSERT_TRUE(Abwarten([&] { return gelaufen.load(); }));
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(skripte, std::vector<std::string>{"sTaRt.SkT"});
}

TEST_F(Zeitgeber, NeueSkriptversionenNachEinemUpdate) {
    // The table was written by an older version: A and B were recorded at time t0.
    const std::int64_t t0 = 1700000000, t1 = 1710000000, t2 = 1720000000;
    std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
    kmu.replace(kmu.find("[N]\r\n"), 5,
                "[N]\r\nAlteVersionsnummer=4500\r\nSMAdatum.1.Dateiname=A.SKT\r\nSMAdatum.1.Time=" +
                    std::to_string(t0) + "\r\nSMAdatum.2.Dateiname=B.SKT\r\nSMAdatum.2.Time=" + std::to_string(t0) +
                    "\r\nSMAdatum.3.Dateiname=C.SKT\r\nSMAdatum.3.Time=" + std::to_string(t0) + "\r\n");
    DateiSchreiben(Firma / "STANDARD.KMU", kmu);
    auto datei = [](const fs::path& p, const std::string& inhalt, std::int64_t zeit) {
        DateiSchreiben(p, inhalt);
        struct timespec zeiten[2] = {{static_cast<time_t>(zeit), 0}, {static_cast<time_t>(zeit), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), zeiten, 0), 0);
    };
    // A: the firm's copy unchanged, a new version shipped. B: the firm changed its copy.
    // C: the shipped copy is the one recorded.
    datei(Firma / "A.SKT", "alt\r\n", t0);
    datei(Programm / "A.SKT", "neu\r\n", t1);
    datei(Firma / "B.SKT", "eigen\r\n", t2);
    datei(Programm / "B.SKT", "neu B\r\n", t1);
    datei(Firma / "C.SKT", "c\r\n", t0);
    datei(Programm / "C.SKT", "c\r\n", t0);
    Starten(MitKonten);
    Schicht->Meldungsantworten.push_back(mrYes);
    Ticks(8);
    ASSERT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_NE(Schicht->Meldungen[0].Text.find("A.SKT wird von Ihnen verwendet"), std::string::npos);
    EXPECT_NE(Schicht->Meldungen[0].Text.find("scheinbar selbst nicht"), std::string::npos);
    EXPECT_NE(Schicht->Meldungen[1].Text.find("B.SKT wird von Ihnen verwendet"), std::string::npos);
    EXPECT_NE(Schicht->Meldungen[1].Text.find("von Hand"), std::string::npos);
    EXPECT_EQ(DateiLesen(Firma / "A.SKT"), "neu\r\n");
    EXPECT_EQ(Dateizeit((Firma / "A.SKT").string()), t1);
    EXPECT_EQ(DateiLesen(Firma / "B.SKT"), "eigen\r\n");
    EXPECT_EQ(DateiLesen(Firma / "C.SKT"), "c\r\n");
    EXPECT_NE(Zeilen(Fenster->Protokollmemo()).find("A.SKT==>A.SKT - "), std::string::npos) << Zeilen(Fenster->Protokollmemo());
}

// The recovery after a crash: the editor list in the auto-backup directory names the
// saved files; one notice before the first name, one editor request per name.
// The notice names the directory itself: it showed "[FIRMENVERZ]/sich" as the setting
// holds it.
TEST_F(Zeitgeber, WiederherstellungNachAbsturz) {
    const auto hinweis = [this] {
        return "Evtl. war KALMOREN in der letzten Sitzung abgestürzt. Es wurden im Verzeichnis " +
               fs::canonical(Firma).string() +
               "/sich neuere Stände von Textdateien gesichert. Nutzen Sie die Zwischenablage zum Aktualisieren.";
    };
    struct tFall {
        const char* name;
        bool liste;
        std::string inhalt;
        std::vector<std::string> dateien;
    };
    const std::vector<tFall> faelle = {
        {"keine Liste", false, "", {}},
        {"leere Liste", true, "", {}},
        {"nur Leerzeilen", true, "\r\n\r\n", {}},
        {"zwei Namen mit Leerzeile", true, "BUCH.TXT\r\n\r\n25/Er\xF6" "ff.txt\r\n", {"BUCH.TXT", "25/Er\xF6" "ff.txt"}},
    };
    bool erster = true;
    for (const tFall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (!erster) TearDown(), SetUp();  // a fresh firm and program per case
        erster = false;
        std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
        kmu.replace(kmu.find("[N]\r\n"), 5, "[NB]\r\nAutoBackupVerzeichnis=[FIRMENVERZ]/sich\r\n[N]\r\n");
        DateiSchreiben(Firma / "STANDARD.KMU", kmu);
        fs::create_directories(Firma / "sich");
        if (f.liste) DateiSchreiben(Firma / "sich" / "editorliste.txt", f.inhalt);
        Starten(MitKonten);
        Ticks(8);
        std::vector<std::string> erwartet;
        for (const std::string& d : f.dateien) erwartet.push_back(TextAusUtf8(fs::canonical(Firma).string()) + "/sich/" + d);
        EXPECT_EQ(Fenster->GeoeffneteDateien, erwartet);
        if (f.dateien.empty()) {
            EXPECT_TRUE(Schicht->Meldungen.empty());
        } else {
            ASSERT_EQ(Schicht->Meldungen.size(), 1u);
            EXPECT_EQ(Schicht->Meldungen[0].Text, hinweis());
            EXPECT_EQ(Schicht->Meldungen[0].Art, tMeldungsart::mtInformation);
        }
    }
}

// The text saved before a crash is the user's newest work. After the recovery it stays
// in a file of its own while the user goes on: typing in the restored file, whose
// automatic backup has the same name, overwrote it within a minute, and the window of
// the recovered text read the older text back at its next look at the disk.
TEST_F(Zeitgeber, WiederhergestellterTextBleibtBeimWeiterarbeiten) {
    std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
    kmu.replace(kmu.find("[N]\r\n"), 5, "[NB]\r\nAutoBackupVerzeichnis=[FIRMENVERZ]/sich\r\n[N]\r\n");
    DateiSchreiben(Firma / "STANDARD.KMU", kmu);
    DateiSchreiben(Firma / "25" / "01.TXT", "01.01.25 alt 1000:0800 1,00\r\n");
    const std::string gerettet = "01.01.25 alt 1000:0800 1,00\r\n02.01.25 nach dem Absturz gerettet 1000:0800 2,00\r\n";
    DateiSchreiben(Firma / "sich" / "25" / "01.TXT", gerettet);
    DateiSchreiben(Firma / "sich" / "editorliste.txt", "25/01.TXT\r\n");
    Starten(MitKonten);
    Ticks(8);
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    ASSERT_EQ(Editorliste.Dateiliste.size(), 1u);
    tListenEditor* wiederhergestellt = Editorliste.Dateiliste[0].Editor;
    const std::string gezeigt = wiederhergestellt->Dateiname();
    // The log names the file that holds the recovered text.
    EXPECT_NE(Zeilen(Fenster->Protokollmemo()).find(gezeigt), std::string::npos) << Zeilen(Fenster->Protokollmemo());

    // The user opens the file itself and types into it; its backups follow.
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/01.TXT", 1, 2, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    k.BeiTasteNieder(VK_END, 0);
    k.BeiUtf8Zeichen("X");
    Schicht->ZeitVergehen(80000);
    EXPECT_EQ(DateiLesen(Firma / "sich" / "25" / "01.TXT").substr(0, 29), "01.01.25 alt 1000:0800 1,00X\r");
    EXPECT_EQ(DateiLesen(fs::path(TextZuUtf8(gezeigt))), gerettet);
    std::vector<std::string> zeilen;
    for (std::int32_t n = 1; n <= 2; ++n)
        zeilen.push_back(static_cast<tListeneintragEditor*>(wiederhergestellt)->K.ZeilentextLesen(n));
    EXPECT_EQ(zeilen[1], "02.01.25 nach dem Absturz gerettet 1000:0800 2,00");
    EXPECT_EQ(gezeigt.rfind(TextAusUtf8(fs::canonical(Firma).string()) + "/sich/Absturz_", 0), 0u) << gezeigt;
}

// A settings file from before the reworked VAT table has no start for its first period:
// the user is sent to the settings book's first page, once.
TEST_F(Zeitgeber, MwstTabelleOhneBeginnSchicktInsEinstellungsbuch) {
    const std::string hinweis =
        "In KALMOREN 4.50 wurde die Speicherung der Mehrwertsteuer-Werte überarbeitet. Wählen Sie bitte im "
        "Einstellungen-Buch Seite Mwst/Euro ihr Land aus und kontrollieren die Werte.";
    for (bool mitBeginn : {true, false}) {
        SCOPED_TRACE(mitBeginn);
        if (!mitBeginn) TearDown(), SetUp();
        if (!mitBeginn) {
            std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
            kmu.replace(kmu.find("Mwst_0="), 7, "Alt_0=");
            DateiSchreiben(Firma / "STANDARD.KMU", kmu);
        }
        Starten(MitKonten);
        Ticks(9);
        if (mitBeginn) {
            EXPECT_TRUE(Schicht->Meldungen.empty());
            EXPECT_TRUE(Fenster->Einstellungsbuchseiten.empty());
        } else {
            ASSERT_EQ(Schicht->Meldungen.size(), 1u);
            EXPECT_EQ(Schicht->Meldungen[0].Text, hinweis);
            EXPECT_EQ(Schicht->Meldungen[0].Art, tMeldungsart::mtInformation);
            EXPECT_EQ(Fenster->Einstellungsbuchseiten, std::vector<std::int32_t>{0});
        }
    }
}

}  // namespace
}  // namespace km
