#include "processing/run/run_driver.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/journal/year_lock.h"
#include "accounts/year/periods.h"
#include "base/files/atomic_file.h"
#include "base/files/output_files.h"
#include "base/files/read_redirect.h"
#include "base/text/cp1252_literal.h"
#include "processing/script/script_engine.h"
#include "processing/script/script_lines.h"
#include "sheet_chart.h"
#include "support/failing_disk.h"
#include "support/sample_firm.h"

namespace km {
namespace {

class Anfangsbestandspruefung : public test::Blattfirma {
protected:
    void SetUp() override {
        Blattfirma::SetUp();
        PlanLaden();
    }
    static void Ab(const std::string& konto, double betrag) {
        Konten.Anfangsbestaende[static_cast<std::size_t>(KontoFinden(konto))] = betrag;
    }
};

TEST_F(Anfangsbestandspruefung, DifferenzUndUmsatzsteuer) {
    Ab("K", 100.0);
    Ab("L", -99.99);
    AnfangsbestaendePruefen();
    ASSERT_EQ(Schirm.Zeilen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Zeilen[0].text, std::string("Die Anfangsbestände sind nicht konsistent (S ungleich H): Es besteht "
                                                 "eine Differenz von 0,01, Summe Soll größer als Summe Haben"_cp));
    EXPECT_TRUE(Schirm.Zeilen[0].fehler);

    Schirm.Zeilen.clear();
    Ab("K", 99.0);
    AnfangsbestaendePruefen();
    EXPECT_TRUE(Schirm.Enthaelt(std::string(", Summe Haben größer als Summe Soll"_cp))) << Schirm.AlsText();

    // A difference of exactly half a cent passes.
    Schirm.Zeilen.clear();
    Ab("K", 100.0);
    Ab("L", -99.995);
    AnfangsbestaendePruefen();
    EXPECT_TRUE(Schirm.Zeilen.empty()) << Schirm.AlsText();

    // VAT accounts must open at zero: 0.004 passes, 0.006 does not.
    Ab("1776", -0.004);
    Ab("L", -99.991);
    AnfangsbestaendePruefen();
    EXPECT_TRUE(Schirm.Zeilen.empty()) << Schirm.AlsText();
    Ab("1776", -0.006);
    Ab("L", -99.989);
    AnfangsbestaendePruefen();
    ASSERT_EQ(Schirm.Zeilen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Zeilen[0].text.rfind("Saldo von Umsatzsteuerkonten muss zum Anfang", 0), 0u);
    EXPECT_FALSE(Konten.FehlerGemeldet);
}

// Runs on a copy of the sample firm.
class Verarbeitungslauf : public test::Beispielfirma {
protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        AbbruchGewuenscht = false;
    }
    void TearDown() override {
        AbbruchGewuenscht = false;
        FirmaTest::TearDown();
    }
    void Skript(const std::string& name, const std::string& text) {
        std::ofstream(Firma / "25" / name, std::ios::binary) << text;
        StringListeAnhaengen(Skriptzeilen.Skriptdateiliste, name);
    }
};

TEST_F(Verarbeitungslauf, NurDaten) {
    Verarbeitung.DatenNeuLaden = true;
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_GT(Journaldaten.GeladeneBuchungen, 0);
    EXPECT_FALSE(Schirm.Enthaelt("Es wurde keine Skriptdatei angegeben"));
    EXPECT_FALSE(Verarbeitung.LaufAbgeschlossen);
}

TEST_F(Verarbeitungslauf, OhneSkriptdatei) {
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    EXPECT_FALSE(Verarbeiten());
    EXPECT_TRUE(Schirm.Enthaelt("Es wurde keine Skriptdatei angegeben. Programmende"));
    EXPECT_FALSE(Verarbeitung.LaufAbgeschlossen);
}

TEST_F(Verarbeitungslauf, StartlaufEndetImmerFalsch) {
    Verarbeitung.Startlauf = true;
    EXPECT_FALSE(Verarbeiten());
    EXPECT_TRUE(Schirm.Enthaelt("KALMOREN 4.53 (2/2024)"));
    EXPECT_GT(Konten.Kontenanzahl, 0);
    // No journal was written or loaded.
    EXPECT_EQ(Journaldaten.GeladeneBuchungen, 0);
}

TEST_F(Verarbeitungslauf, NurSkripteLaedtImFrischenProzessAlles) {
    Skript("A.SKT", "***SORTIERE NACH NUMMERN\n");
    Verarbeitung.MitSkripten = true;  // data not to be reloaded, but nothing is loaded yet
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_GT(Journaldaten.GeladeneBuchungen, 0);
    EXPECT_TRUE(Verarbeitung.LaufAbgeschlossen);
    EXPECT_TRUE(Verarbeitung.DatenNeuLaden);
    // A second run of the same kind reuses the data.
    Verarbeitung.DatenNeuLaden = false;
    const auto geladen = Journaldaten.GeladeneBuchungen;
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_EQ(Journaldaten.GeladeneBuchungen, geladen);
}

bool AbbrechenImAusgabelauf(tSkriptlauf& lauf, const std::string&, bool) {
    if (!lauf.Definitionslauf) AbbruchGewuenscht = true;
    return true;
}

TEST_F(Verarbeitungslauf, AbbruchImAusgabelauf) {
    Skript("A.SKT", "***VAR X = abc\n***SORTIERE NACH NUMMERN\n");
    Vorlagendienste.Zielzeile = AbbrechenImAusgabelauf;
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    EXPECT_FALSE(Verarbeiten());
    EXPECT_FALSE(Verarbeitung.LaufAbgeschlossen);
    // The pass ended after the line of the cancel.
    EXPECT_EQ(Skriptzeilen.ZeilenLetzterDurchlauf, 2);
}

TEST_F(Verarbeitungslauf, FehlerImSkriptGibtFalsch) {
    Skript("A.SKT", "***AFATYP 7\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    EXPECT_FALSE(Verarbeiten());
    EXPECT_TRUE(Schirm.Enthaelt("Abbruch"));
    // The next run starts clean.
    StringListeFreigeben(Skriptzeilen.Skriptdateiliste);
    Skript("B.SKT", "***SORTIERE NACH NUMMERN\n");
    Schirm.VerarbeitungOk = true;
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
}

// The period placeholders print as "not set" until a period command of this run sets
// them, whatever an earlier run of the process (here: a Rozedar file of March) left.
TEST_F(Verarbeitungslauf, ZeitraumPlatzhalterBeginnenUngesetzt) {
    ZeitraumPlatzhalterSetzen(3, 3, 2025);
    ASSERT_EQ(Kontenladen.TTMMA, "01.03");
    Skript("P.SKT", "***DATEI P.TXT\n[TTMMA]|[TTMME]|[TTMMW]|[TTMMV]|[TTMMN]|[ZR]|[MMA]\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_EQ(DateiLesen(Firma / "25" / "Ausgabe" / "P.TXT"), "XX.XX|XX.XX|XX.XX|XX.XX|XX.XX|XX|XX\r\n");
    EXPECT_EQ(Kontenladen.MON, "XXX");
    EXPECT_EQ(Kontenladen.MONAT, "XXXXXXXXX");
}

TEST_F(Verarbeitungslauf, GewaehlterZeitraumGiltFuerZeitraumAktuell) {
    Skript("Q.SKT", "***ZEITRAUM AKTUELL\n***DATEI Q.TXT\n***ALLE 1210\n[KONTO]\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    Verarbeitung.GewaehlterZeitraum = "Q1";
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
    const std::string q = DateiLesen(Firma / "25" / "Ausgabe" / "Q1" / "Q.TXT");
    // Volksbank in January to March: 12.300,00 - 595,00 (03.02.) + 3.570,00 (14.03.).
    EXPECT_NE(q.find("Endbestand Umlaufverm\xF6gen                               15.275,00"), std::string::npos) << q;
    EXPECT_EQ(q.find("02.05.25"), std::string::npos) << q;
}

// Every caller of the run driver (kalmoren, the graphical program's processing thread)
// gets the year's lock: while another process holds the year, a run is refused at once,
// before it reads or writes anything, with an error line naming the year directory.
// Once the holder is gone, the same run goes through.
TEST_F(Verarbeitungslauf, LaufWirdAbgewiesenSolangeEinAndererProzessDasJahrHaelt) {
    Skript("A.SKT", "***DATEI A.TXT\n***ALLE 1210\n[KONTO]\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    const std::filesystem::path jahr = Firma / "25";
    auto alleDateien = [&] {
        std::map<std::string, std::string> r;
        for (auto& e : std::filesystem::recursive_directory_iterator(jahr))
            if (e.is_regular_file()) r[e.path().lexically_relative(jahr).string()] = DateiLesen(e.path());
        return r;
    };
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    const pid_t halter = ::fork();
    ASSERT_GE(halter, 0);
    if (halter == 0) {
        tJahressperre sperre;
        std::string meldung;
        if (sperre.Versuchen(jahr.string(), meldung)) {
            [[maybe_unused]] auto n = ::write(rohr[1], "x", 1);
        }
        for (;;) ::pause();
    }
    char c = 0;
    const bool gehalten = ::read(rohr[0], &c, 1) == 1;
    const auto vorher = alleDateien();
    const bool ergebnis = Verarbeiten();
    const auto nachher = alleDateien();
    ::kill(halter, SIGKILL);
    ::waitpid(halter, nullptr, 0);
    ::close(rohr[0]);
    ::close(rohr[1]);
    ASSERT_TRUE(gehalten);

    EXPECT_FALSE(ergebnis);
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    EXPECT_TRUE(Schirm.Enthaelt("Das Buchungsjahr im Verzeichnis " + std::filesystem::canonical(jahr).string() +
                                " wird gerade von einem anderen Lauf verarbeitet"))
        << Schirm.AlsText();
    // nothing was read: not even the chart of accounts
    EXPECT_EQ(Konten.Kontenanzahl, 0);
    EXPECT_FALSE(Verarbeitung.LaufAbgeschlossen);
    EXPECT_TRUE(nachher == vorher);

    Schirm.Zeilen.clear();
    Schirm.VerarbeitungOk = true;
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_TRUE(std::filesystem::exists(jahr / "Ausgabe" / "A.TXT"));
}

bool UebernahmeWartetImSkript = false;
bool UebernahmeBeobachten(tSkriptlauf&, const std::string&, bool) {
    if (JournaluebernahmeAussteht()) UebernahmeWartetImSkript = true;
    return true;
}

// A disk slow to sync the log files (under the load of other writers a small file's
// sync waits behind theirs): each of their syncs takes a while, and the count of those
// under way is kept.
struct tLangsamerLogsync {
    static inline std::atomic<int> Laufend{0};
    static inline std::atomic<int> Fertig{0};
    static int Sync(int fd) {
        char pfad[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), pfad, sizeof pfad - 1);
        const std::string name(pfad, n > 0 ? static_cast<std::size_t>(n) : 0);
        if (name.find("/Protok/") == std::string::npos) return ::fsync(fd);
        ++Laufend;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const int r = ::fsync(fd);
        ++Fertig;
        --Laufend;
        return r;
    }
};
std::atomic<int> LogsyncsImSkript{-1};
bool LogsyncsBeobachten(tSkriptlauf& lauf, const std::string&, bool) {
    if (!lauf.Definitionslauf && LogsyncsImSkript < 0) LogsyncsImSkript = tLangsamerLogsync::Laufend.load();
    return true;
}

// The log files of the booking files and of the scripts, completed beside the load,
// are complete before the output pass: a script that runs, or waits with the year held,
// finds the logging folder as the run leaves it.
TEST_F(Verarbeitungslauf, ProtokolleSindVorDenSkriptenVollstaendig) {
    // the value of a variable is asked for in the output pass too
    Skript("A.SKT", "***VAR X = abc\n");
    Vorlagendienste.Zielzeile = LogsyncsBeobachten;
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    tLangsamerLogsync::Laufend = 0;
    tLangsamerLogsync::Fertig = 0;
    LogsyncsImSkript = -1;
    Dateisystemaufrufe.DateiSync = tLangsamerLogsync::Sync;
    const bool ok = Verarbeiten();
    AtomareDateienInitialisieren();
    ASSERT_TRUE(ok) << Schirm.AlsText();
    // the sample logs daily: the logs of its booking files and of the script were
    // synced, and none was still under way when the first line of the output pass ran
    EXPECT_GT(tLangsamerLogsync::Fertig.load(), 1);
    EXPECT_EQ(LogsyncsImSkript.load(), 0);
}

// A run loads its new journal while the files reach the disk; they are in place before
// the scripts run. When they cannot be put in place, the run stops before its scripts
// with nothing of the new journal loaded, and the next run finishes the commit and
// books every line once.
TEST_F(Verarbeitungslauf, JournalIstVorDenSkriptenEingesetzt) {
    Skript("A.SKT", "***DATEI A.TXT\n***ALLE 1200\n[KONTO]\n");
    Vorlagendienste.Zielzeile = UebernahmeBeobachten;
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    const std::filesystem::path jahr = Firma / "25";
    auto journal = [&] {
        std::map<std::string, std::string> r;
        for (auto& e : std::filesystem::recursive_directory_iterator(jahr)) {
            const std::string n = e.path().filename().string();
            if (e.is_regular_file() && (e.path().extension() == ".ANE" || n.rfind("BUCHHIST", 0) == 0))
                r[n] = DateiLesen(e.path());
        }
        return r;
    };
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_FALSE(UebernahmeWartetImSkript);
    EXPECT_FALSE(JournaluebernahmeAussteht());
    const auto vorher = journal();
    const std::string ausgabe = DateiLesen(jahr / "Ausgabe" / "A.TXT");
    ASSERT_EQ(ausgabe.find("Testbuchung"), std::string::npos);

    std::ofstream(jahr / "12.TXT", std::ios::app | std::ios::binary) << "T-1 31.12.25 Testbuchung 4210:1200 12,34\r\n";
    // The renames counted below are the journal's own: the sample's daily log, which
    // keeps a copy of every changed input file, is switched off for this run.
    std::string plan = DateiLesen(jahr / "KONTPLAN");
    const std::size_t taeglich = plan.find("***Protokoll\r\nt\xE4glich");
    ASSERT_NE(taeglich, std::string::npos);
    plan.replace(taeglich, 21, "***Protokoll\r\ndeaktiviert");
    std::ofstream(jahr / "KONTPLAN", std::ios::binary | std::ios::trunc) << plan;
    // the record is in place, the rename of the first file fails
    test::UmbenennungenBisFehler = 2;
    Dateisystemaufrufe.Umbenennen = test::UmbenennenMitFehler;
    Schirm.Zeilen.clear();
    Verarbeitung.LaufAbgeschlossen = false;
    EXPECT_FALSE(Verarbeiten());
    AtomareDateienInitialisieren();
    EXPECT_TRUE(Schirm.Enthaelt(std::string("der nächste Lauf schließt die Übernahme ab"_cp))) << Schirm.AlsText();
    EXPECT_FALSE(AneListenGeladen());
    EXPECT_FALSE(JournaluebernahmeAussteht());
    EXPECT_FALSE(Verarbeitung.LaufAbgeschlossen);
    EXPECT_EQ(DateiLesen(jahr / "Ausgabe" / "A.TXT"), ausgabe);

    Schirm.Zeilen.clear();
    Schirm.VerarbeitungOk = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt(std::string("die Übernahme ist jetzt abgeschlossen"_cp))) << Schirm.AlsText();
    const std::string danach = DateiLesen(jahr / "Ausgabe" / "A.TXT");
    const std::size_t t = danach.find("Testbuchung");
    EXPECT_NE(t, std::string::npos) << danach;
    EXPECT_EQ(danach.find("Testbuchung", t + 1), std::string::npos) << danach;
    const auto neu = journal();
    EXPECT_NE(neu, vorher);
    // nothing changed since: the journal stays as it is
    Schirm.Zeilen.clear();
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_EQ(journal(), neu);
    EXPECT_FALSE(UebernahmeWartetImSkript);
}

// An allocation that fails in the output pass, as when a year outgrows the memory.
bool SpeicherGehtAus(tSkriptlauf& lauf, const std::string&, bool) {
    if (!lauf.Definitionslauf) throw std::bad_alloc();
    return true;
}

// The journal files and the history of the year directory "25", with their contents, and
// the temporary files left beside them.
std::map<std::string, std::string> JournalUndReste(const std::filesystem::path& jahr) {
    std::map<std::string, std::string> r;
    for (auto& e : std::filesystem::recursive_directory_iterator(jahr)) {
        const std::string n = e.path().filename().string();
        if (e.is_regular_file() &&
            (e.path().extension() == ".ANE" || n.rfind("BUCHHIST", 0) == 0 || n.find(".~") != std::string::npos))
            r[n] = (std::ostringstream() << std::ifstream(e.path(), std::ios::binary).rdbuf()).str();
    }
    return r;
}

// A failing disk that fails the sync of the year directory once the commit record,
// seen there at an earlier sync, is gone from it: the sync that makes the record's
// removal last.
struct tRecordSyncFehler {
    static inline std::filesystem::path Jahr;
    static inline std::string Satz;
    static inline bool Gesehen = false;
    static inline int Fehlschlaege = 0;
    static int Sync(int fd) {
        struct stat v {}, j {};
        if (::fstat(fd, &v) == 0 && ::stat(Jahr.c_str(), &j) == 0 && v.st_dev == j.st_dev && v.st_ino == j.st_ino) {
            const bool da = ::faccessat(fd, Satz.c_str(), F_OK, 0) == 0;
            if (da) Gesehen = true;
            if (!da && Gesehen) {
                Gesehen = false;
                ++Fehlschlaege;
                errno = EIO;
                return -1;
            }
        }
        return ::fsync(fd);
    }
};

// The commit record goes once the journal is in place; when its removal cannot be
// brought to the disk, the disk failed and the run says so. The record that may come
// back is completed harmlessly by the next run.
TEST_F(Verarbeitungslauf, EinScheiternderSyncNachDemEntfernenDesCommitsatzesIstEinFehler) {
    Skript("A.SKT", "***DATEI A.TXT\n***ALLE 1200\n[KONTO]\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    const std::filesystem::path jahr = Firma / "25";
    tRecordSyncFehler::Jahr = jahr;
    tRecordSyncFehler::Satz = JournalcommitDateiname();
    tRecordSyncFehler::Gesehen = false;
    tRecordSyncFehler::Fehlschlaege = 0;
    Dateisystemaufrufe.VerzeichnisSync = tRecordSyncFehler::Sync;
    EXPECT_FALSE(Verarbeiten());
    AtomareDateienInitialisieren();
    EXPECT_EQ(tRecordSyncFehler::Fehlschlaege, 1);
    EXPECT_TRUE(Schirm.Enthaelt(std::string("Die ANE-Dateien und die Historie sind übernommen, aber "_cp) +
                                tRecordSyncFehler::Satz))
        << Schirm.AlsText();
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    EXPECT_FALSE(Verarbeitung.LaufAbgeschlossen);
    // the files are in place all the same, and the next run goes on from them
    const auto journal = JournalUndReste(jahr);
    EXPECT_TRUE(journal.count("AUFWAND0.ANE") || journal.count("AUFWAND.ANE")) << ::testing::PrintToString(journal);
    Schirm.Zeilen.clear();
    Schirm.VerarbeitungOk = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_EQ(JournalUndReste(jahr), journal);
}

// A failing disk that fails the data sync of one new journal file, once the run is set
// to read that file from its replacement: the run then loads it while it is synced.
struct tDatensyncFehler {
    static inline std::string Datei;
    static inline std::atomic<int> Fehlschlaege{0};
    static int Sync(int fd) {
        char pfad[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), pfad, sizeof pfad - 1);
        const std::string temp(pfad, n > 0 ? static_cast<std::size_t>(n) : 0);
        const auto schraeg = temp.rfind('/');
        const std::string name = temp.substr(schraeg + 1);
        // "." + name + ".~" + six characters
        if (name.rfind("." + Datei + ".~", 0) != 0) return ::fsync(fd);
        const std::string ziel = temp.substr(0, schraeg + 1) + Datei;
        const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Lesename(ziel) == ziel && std::chrono::steady_clock::now() < bis) std::this_thread::yield();
        ++Fehlschlaege;
        errno = EIO;
        return -1;
    }
};

// A journal file whose data cannot be synced fails the run, and the first message names
// that cause: the run, loading the file meanwhile, does not first report it missing.
TEST_F(Verarbeitungslauf, EinScheiternderSyncDesJournalsNenntZuerstSeineUrsache) {
    Skript("A.SKT", "***DATEI A.TXT\n***ALLE 1200\n[KONTO]\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    const std::filesystem::path jahr = Firma / "25";
    // the revenue file, which the load reads last
    tDatensyncFehler::Datei = "ERTRAG" + Bildschirm->AneZiffer + ".ANE";
    tDatensyncFehler::Fehlschlaege = 0;
    Dateisystemaufrufe.DateiSync = tDatensyncFehler::Sync;
    EXPECT_FALSE(Verarbeiten());
    AtomareDateienInitialisieren();
    EXPECT_EQ(tDatensyncFehler::Fehlschlaege, 1);
    std::string erste;
    for (const auto& z : Schirm.Zeilen)
        if (z.fehler) {
            erste = z.text;
            break;
        }
    EXPECT_NE(erste.find(tDatensyncFehler::Datei + " konnte nicht geschrieben werden"), std::string::npos)
        << Schirm.AlsText();
    EXPECT_FALSE(Schirm.Enthaelt("nicht gefunden")) << Schirm.AlsText();
    // nothing of the new journal is in place, nothing of it is left
    EXPECT_TRUE(JournalUndReste(jahr).empty()) << ::testing::PrintToString(JournalUndReste(jahr));
    EXPECT_FALSE(Verarbeitung.LaufAbgeschlossen);
    Schirm.Zeilen.clear();
    Schirm.VerarbeitungOk = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_TRUE(JournalUndReste(jahr).count(tDatensyncFehler::Datei));
}

// A run cut short by an exception ends as after an error, with a message, and the
// program goes on: the report being written is dropped (the one before it stays), the
// journal put in place before the scripts stays, and the next run loads it again.
TEST_F(Verarbeitungslauf, ZuWenigSpeicherBeendetDenLaufMitMeldung) {
    Skript("A.SKT", "***DATEI A.TXT\n***ALLE 1200\n[KONTO]\nEnde der Liste\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    const std::filesystem::path jahr = Firma / "25";
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    const std::string ausgabe = DateiLesen(jahr / "Ausgabe" / "A.TXT");
    ASSERT_NE(ausgabe.find("Ende der Liste"), std::string::npos) << ausgabe;
    const auto zielzeile = Vorlagendienste.Zielzeile;

    std::ofstream(jahr / "12.TXT", std::ios::app | std::ios::binary) << "T-1 31.12.25 Testbuchung 4210:1200 12,34\r\n";
    Vorlagendienste.Zielzeile = SpeicherGehtAus;
    Schirm.Zeilen.clear();
    Verarbeitung.LaufAbgeschlossen = false;
    EXPECT_FALSE(Verarbeiten());
    EXPECT_TRUE(Schirm.Enthaelt(std::string("Nicht genug Arbeitsspeicher für diesen Lauf. Abbruch."_cp)))
        << Schirm.AlsText();
    EXPECT_FALSE(Verarbeitung.LaufAbgeschlossen);
    EXPECT_FALSE(Ausgabe.AusgabedateiOffen);
    EXPECT_FALSE(AneListenGeladen());
    EXPECT_FALSE(JournaluebernahmeAussteht());
    EXPECT_EQ(DateiLesen(jahr / "Ausgabe" / "A.TXT"), ausgabe);
    for (const auto& e : std::filesystem::directory_iterator(jahr / "Ausgabe"))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    bool gebucht = false;
    for (const auto& e : std::filesystem::directory_iterator(jahr / "Ausgabe"))
        if (e.path().extension() == ".ANE") gebucht = gebucht || DateiLesen(e.path()).find("Testbuchung") != std::string::npos;
    EXPECT_TRUE(gebucht);

    Vorlagendienste.Zielzeile = zielzeile;
    Schirm.Zeilen.clear();
    Schirm.VerarbeitungOk = true;
    Konten.FehlerGemeldet = false;
    Verarbeitung.DatenNeuLaden = false;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_NE(DateiLesen(jahr / "Ausgabe" / "A.TXT").find("Testbuchung"), std::string::npos);
}

// kalmoren with account arguments and no script: the sheets of the named accounts.
class Kontoblattmodus : public Verarbeitungslauf {
protected:
    void SetUp() override {
        Verarbeitungslauf::SetUp();
        Verarbeitung.DatenNeuLaden = true;
        Verarbeitung.MitSkripten = true;
        Verarbeitung.Kontoblattmodus = true;
    }
    std::size_t Zeilennummer(const std::string& text) const {
        for (std::size_t i = 0; i < Schirm.Zeilen.size(); ++i)
            if (Schirm.Zeilen[i].text == text) return i;
        return Schirm.Zeilen.size();
    }
};

TEST_F(Kontoblattmodus, SheetsOfTheNamedAccountsGoToTheConsoleInTheirOrder) {
    // "9999" names no account and "/SYNTAX" and "-X" are switches: no sheet for them.
    Ausgabe.Programmparameter = {"BUCH.TXT", "1210", "/SYNTAX", "9999", "-X", "K"};
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_TRUE(Verarbeitung.LaufAbgeschlossen);
    EXPECT_FALSE(Schirm.Enthaelt("Es wurde keine Skriptdatei angegeben"));
    const std::size_t konto1210 = Zeilennummer("Konto 1210");
    const std::size_t kopf1210 = Zeilennummer("Bestandskonto V 1210 Girokonto Volksbank Leipzig");
    const std::size_t kontoK = Zeilennummer("Konto K");
    const std::size_t kopfK = Zeilennummer("Bestandskonto K 1000 Kasse");
    EXPECT_LT(konto1210, kopf1210);
    EXPECT_LT(kopf1210, kontoK);
    EXPECT_LT(kontoK, kopfK);
    EXPECT_LT(kopfK, Schirm.Zeilen.size()) << Schirm.AlsText();
    EXPECT_EQ(Zeilennummer("Konto 9999"), Schirm.Zeilen.size());
    EXPECT_EQ(Zeilennummer("Konto -X"), Schirm.Zeilen.size());
    // Volksbank: 12.300,00 opening, +3.570,00, -595,00 -476,00 -1.190,00 -24,00 -1.000,00 (VOBA-2025.CSV
    // and 12.TXT): 12.585,00 at the end, 15.870,00 on both sides.
    EXPECT_TRUE(Schirm.Enthaelt(std::string("Endbestand Umlaufvermögen                               12.585,00"_cp)))
        << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt("                                           15.870,00    15.870,00"));
    // Nothing went into a file of its own.
    EXPECT_FALSE(std::filesystem::exists(Firma / "25" / "Ausgabe" / "VV.KTO"));
}

TEST_F(Kontoblattmodus, WithStarKtoEverySheetGetsAFileOfItsOwn) {
    Ausgabe.Programmparameter = {"BUCH.TXT", "1210", "K", "*.kto"};
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
    const std::string vv = DateiLesen(Firma / "25" / "Ausgabe" / "VV.KTO");
    const std::string kk = DateiLesen(Firma / "25" / "Ausgabe" / "KK.KTO");
    EXPECT_NE(vv.find("Bestandskonto V 1210 Girokonto Volksbank Leipzig"), std::string::npos) << vv;
    EXPECT_EQ(vv.find("Kasse"), std::string::npos);
    EXPECT_NE(kk.find("Bestandskonto K 1000 Kasse"), std::string::npos) << kk;
    EXPECT_FALSE(Schirm.Enthaelt("Bestandskonto V 1210"));
}

TEST_F(Kontoblattmodus, ScriptsTakePrecedenceOverTheMode) {
    Ausgabe.Programmparameter = {"BUCH.TXT", "1210", "A.SKT"};
    Skript("A.SKT", "***SORTIERE NACH NUMMERN\n");
    EXPECT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_FALSE(Schirm.Enthaelt("Konto 1210"));
}

TEST_F(Kontoblattmodus, WithoutTheModeTheAccountArgumentsAreIgnored) {
    Verarbeitung.Kontoblattmodus = false;
    Ausgabe.Programmparameter = {"BUCH.TXT", "1210"};
    EXPECT_FALSE(Verarbeiten());
    EXPECT_TRUE(Schirm.Enthaelt("Es wurde keine Skriptdatei angegeben. Programmende"));
    EXPECT_FALSE(Schirm.Enthaelt("Konto 1210"));
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// The lines of the output file the run announced under this name.
std::vector<std::string> Zeilen(const test::tBildschirmAufzeichnung& schirm, const std::string& name) {
    std::filesystem::path datei;
    for (const auto& [angezeigt, zweiter] : schirm.AngezeigteDateien)
        if (std::filesystem::path(angezeigt).filename() == name) datei = angezeigt;
    std::ifstream ein(datei, std::ios::binary);
    std::vector<std::string> z;
    std::string zeile;
    while (std::getline(ein, zeile)) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        z.push_back(zeile);
    }
    return z;
}

// A plain account line of a report is not reported: the jump from an account goes to
// its sheet, and the balance sheet written before the sheets would have taken it.
TEST_F(Verarbeitungslauf, KontozeilenOhneKontoblattWerdenNichtGemeldet) {
    Skript("L.SKT", "***DATEI L.TXT\nKopf\n***ALLE BEBUCHTEKONTEN\n=[KNR]= [TEXT]\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    EXPECT_FALSE(Skriptmaschine.KontopositionAufzeichnen);
    ASSERT_GT(Zeilen(Schirm, "L.TXT").size(), 2u);
    EXPECT_TRUE(Schirm.Kontozeilen.empty());
}

TEST_F(Verarbeitungslauf, KontoblaetterWerdenMitIhrerErstenZeileGemeldet) {
    Skript("K.SKT", "***DATEI K.TXT\n***ALLE BEBUCHTEKONTEN\n[KONTO]\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    const auto zeilen = Zeilen(Schirm, "K.TXT");
    ASSERT_FALSE(Schirm.Kontozeilen.empty());
    std::int32_t vorige = 0;
    for (const auto& [konto, zeile] : Schirm.Kontozeilen) {
        // Sheets follow one another, each below the one before; a sheet that wrote
        // nothing (an account without movements in it) shares the next one's line.
        EXPECT_GE(zeile, vorige);
        vorige = zeile;
        ASSERT_LE(static_cast<std::size_t>(zeile), zeilen.size() + 1);
        if (static_cast<std::size_t>(zeile) > zeilen.size()) continue;
        bool genannt = false;
        for (std::size_t i = static_cast<std::size_t>(zeile - 1); i < zeilen.size() && i < static_cast<std::size_t>(zeile + 3); ++i)
            genannt = genannt || zeilen[i].find(KontoNummer(konto)) != std::string::npos;
        EXPECT_TRUE(genannt) << zeile << " " << KontoNummer(konto);
    }
}

// Sheets written to NUL (accounts closed before a report) are not reported: the next
// announced file would have taken them. Each account is reported once, for K.TXT,
// below its head line.
TEST_F(Verarbeitungslauf, KontoblaetterNachNulWerdenNichtGemeldet) {
    Skript("K.SKT", "***DATEI NUL\n***ALLE BEBUCHTEKONTEN\n[KONTO]\n"
                    "***DATEI K.TXT\nKopf\n***ALLE BEBUCHTEKONTEN\n[KONTO]\n");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    const auto zeilen = Zeilen(Schirm, "K.TXT");
    ASSERT_FALSE(Schirm.Kontozeilen.empty());
    std::set<std::int32_t> konten;
    for (const auto& [konto, zeile] : Schirm.Kontozeilen) {
        EXPECT_TRUE(konten.insert(konto).second) << KontoNummer(konto);
        EXPECT_GE(zeile, 2);
        EXPECT_LE(static_cast<std::size_t>(zeile), zeilen.size() + 1);
    }
}

TEST_F(Verarbeitungslauf, DerStartlaufMeldetKeineKontozeilen) {
    Skript("L.SKT", "***DATEI L.TXT\n***ALLE BEBUCHTEKONTEN\n[KONTO]\n");
    Verarbeitung.Startlauf = true;
    EXPECT_FALSE(Verarbeiten());
    EXPECT_TRUE(Schirm.Kontozeilen.empty());
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Notes, when a run begins to write its new journal, whether the records loaded by the
// run before are still held.
class tJournalbeginnBeobachter : public test::tBildschirmAufzeichnung {
  public:
    std::weak_ptr<tJournalblock> Vorher;
    std::optional<bool> NochGehalten;
    void LogZeile(const std::string& text) override {
        if (text == "AneSchreiben Anfang 1" && !NochGehalten) NochGehalten = !Vorher.expired();
        tBildschirmAufzeichnung::LogZeile(text);
    }
};

// A session's second run reads the booking files without the first run's journal in
// memory beside them, and loads the same journal again.
TEST_F(Verarbeitungslauf, ZweiterLaufGibtDasJournalDesErstenVorDemLesenFrei) {
    Verarbeitung.DatenNeuLaden = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    const std::int32_t erste = Journaldaten.GeladeneBuchungen;
    ASSERT_GT(erste, 0);
    ASSERT_TRUE(Journaldaten.Speicher && !Journaldaten.Speicher->empty());
    tJournalbeginnBeobachter beobachter;
    beobachter.Jahr = Schirm.Jahr;
    beobachter.VerarbeitungOk = true;
    beobachter.Vorher = Journaldaten.Speicher;
    Bildschirm = &beobachter;
    Verarbeitung.DatenNeuLaden = true;
    const bool ok = Verarbeiten();
    Bildschirm = &Schirm;
    ASSERT_TRUE(ok) << beobachter.AlsText();
    ASSERT_TRUE(beobachter.NochGehalten.has_value());
    EXPECT_FALSE(*beobachter.NochGehalten);
    EXPECT_EQ(Journaldaten.GeladeneBuchungen, erste);
}

}  // namespace
}  // namespace km
