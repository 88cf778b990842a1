// kamor in-process: the start routine of the program on a fresh copy of the sample firm,
// whose firm name is changed so that the new-firm set-up for copies of the sample does
// not run. F9 goes through the window's key entry; the run is the real one unless a
// test replaces it, and its outputs are compared with those of the built kalmoren.
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <thread>

#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "dialogs/command_codes.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "bookeditor/windows/editor_window.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "gui/editors/editor_connection.h"
#include "gui/lock/lock_window.h"
#include "gui/main_window.h"
#include "gui/processing_thread.h"
#include "gui/start.h"
#include "gui_qt/kamor_qt_fixture.h"
#include "support/files.h"
#include "support/layout_check.h"
#include "support/qt_wait.h"

extern char** environ;

namespace km {
namespace {

namespace fs = std::filesystem;

std::string Lesen(const fs::path& p) { return test::DateiInhalt(p); }
void Schreiben(const fs::path& p, const std::string& inhalt) { test::DateiErsetzen(p, inhalt); }

// The first line in which two texts differ, both versions.
std::string ErsterUnterschied(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string za, zb;
    int n = 0;
    while (true) {
        ++n;
        const bool ea = !std::getline(sa, za), eb = !std::getline(sb, zb);
        if (ea && eb) return "gleich";
        if (ea != eb || za != zb) return "Zeile " + std::to_string(n) + ": [" + za + "] / [" + zb + "]";
    }
}

// Handles events until the condition holds; false after the time limit.
bool Warten(const std::function<bool()>& bedingung, int sekunden = 120) {
    return test::Abwarten(bedingung, sekunden);
}

// Answers every message box that opens with its default button, and counts them.
struct tMeldungsbeantworter {
    QTimer Zeitgeber;
    int Anzahl = 0;
    tMeldungsbeantworter() {
        Zeitgeber.setInterval(50);
        QObject::connect(&Zeitgeber, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++Anzahl;
                w->close();
            }
        });
        Zeitgeber.start();
    }
};

class KamorInProzess : public KamorQtTest {
  protected:
    fs::path Jahr;
    std::map<std::string, std::string> Ausgaben;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MusterfirmaAnlegen("km_kamor"));
        Jahr = Firma / "25";
        SofortBeenden = [this](int status) { Endstatus = status; };
    }

    int Endstatus = -1;

    // Starts kamor in the firm directory with the build's program directory.
    void Starten() { KamorStartenUndAbwarten(); }

    void F9() { Fenster->BeiTasteNieder(VK_F1 + 8, 0); }

    std::string ProtokollmemoText() const {
        std::string t;
        for (std::int32_t i = 0; i < Fenster->Protokollmemo().Zeilenzahl(); ++i) t += Fenster->Protokollmemo().ZeilenText(i) + "\n";
        return t;
    }

    // The report files of a run below the year's output directory.
    static std::map<std::string, std::string> Berichte(const fs::path& ausgabe) {
        std::map<std::string, std::string> r;
        for (const auto& e : fs::recursive_directory_iterator(ausgabe)) {
            if (!e.is_regular_file()) continue;
            const std::string n = e.path().filename().string();
            if (n.ends_with(".ANE") || n.starts_with("KTOPOS") || n == "anzbuch.txt") continue;
            r[fs::relative(e.path(), ausgabe).string()] = Lesen(e.path());
        }
        return r;
    }

    // Runs the built kalmoren in a year directory as `kalmoren BUCH.TXT *.SKT` does.
    static int KalmorenStarten(const fs::path& jahr) {
        std::vector<std::string> texte{KM_KALMOREN, "BUCH.TXT"};
        std::vector<std::string> skripte;
        for (const auto& e : fs::directory_iterator(jahr))
            if (e.path().extension() == ".SKT") skripte.push_back(e.path().filename().string());
        std::sort(skripte.begin(), skripte.end());
        texte.insert(texte.end(), skripte.begin(), skripte.end());
        std::vector<char*> argv;
        for (auto& t : texte) argv.push_back(t.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t a;
        posix_spawn_file_actions_init(&a);
        posix_spawn_file_actions_addopen(&a, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&a, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&a, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addchdir_np(&a, jahr.c_str());
        pid_t pid = 0;
        const int f = posix_spawn(&pid, KM_KALMOREN, &a, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&a);
        if (f != 0) return -1;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(KamorInProzess, F9VerarbeitetDasJahrWieKalmoren) {
    Starten();
    EXPECT_EQ(Fenster->Beschriftung(), "Jahr 25 - Muster und Partner");
    EXPECT_FALSE(Fenster->Lampe->An);
    F9();
    // The job runs on its own thread: the lamp is lit green while it runs.
    ASSERT_TRUE(Warten([this] { return Fenster->JobLaeuft(); }, 10));
    EXPECT_TRUE(Fenster->Lampe->An);
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_FALSE(Fenster->Lampe->An);
    EXPECT_EQ(Fenster->Lampe->Farbe, static_cast<tFarbe>(0x008000)) << ProtokollmemoText();
    EXPECT_NE(ProtokollmemoText().find("schreibe KONTEN.TXT"), std::string::npos) << ProtokollmemoText();
    EXPECT_TRUE(Fenster->Fundliste().Eintraege.empty())
        << Fenster->Fundliste().Eintraege[0] << (Fenster->Fehlermemo().Zeilenzahl() == 0 ? "" : Fenster->Fehlermemo().ZeilenText(0));
    const auto gui = Berichte(Jahr / "Ausgabe");
    ASSERT_FALSE(gui.empty());

    // The same booking files and scripts through kalmoren, on a second copy.
    const fs::path zweite = Wurzel / "zweite";
    fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz", zweite, fs::copy_options::recursive);
    // kalmoren takes the firm name from the chart: the same renamed firm there.
    std::string plan = Lesen(zweite / "25" / "KONTPLAN");
    const auto p = plan.find("***Firma\r\nHINZ und KUNZ GmbH");
    ASSERT_NE(p, std::string::npos);
    plan.replace(p + 10, 18, "Muster und Partner");
    Schreiben(zweite / "25" / "KONTPLAN", plan);
    ASSERT_EQ(KalmorenStarten(zweite / "25"), 0);
    const auto kal = Berichte(zweite / "25" / "Ausgabe");
    ASSERT_EQ(gui.size(), kal.size());
    for (const auto& [name, inhalt] : kal) {
        ASSERT_TRUE(gui.count(name)) << name;
        EXPECT_TRUE(gui.at(name) == inhalt) << name << ": " << ErsterUnterschied(gui.at(name), inhalt);
    }
    // Every account of the chart has its line in KTOPOS1.TXT.
    const std::string ktopos = Lesen(Jahr / "Ausgabe" / "KTOPOS1.TXT");
    EXPECT_EQ(ktopos.rfind("Diese Datei enth\xE4lt interne Angaben", 0), 0u);
    // The bank account's (letter B, 1200) sheet begins at the line named, the empty line
    // before the sheet; the jump opens the line below, and the heading follows.
    const auto b = ktopos.find("\nB ");
    ASSERT_NE(b, std::string::npos) << ktopos;
    const std::string zeile = ktopos.substr(b + 1, ktopos.find('\n', b + 1) - b - 1);
    const std::string datei = zeile.substr(2, zeile.rfind(' ') - 2);
    const int nummer = std::atoi(zeile.substr(zeile.rfind(' ') + 1).c_str());
    ASSERT_GT(nummer, 0) << zeile;
    ASSERT_TRUE(datei.starts_with("25/Ausgabe/")) << zeile;
    std::istringstream ausgabe(gui.at(datei.substr(11)));
    std::vector<std::string> zeilen;
    for (std::string z; std::getline(ausgabe, z);) {
        if (!z.empty() && z.back() == '\r') z.pop_back();
        zeilen.push_back(z);
    }
    ASSERT_GT(zeilen.size(), static_cast<std::size_t>(nummer + 1)) << zeile;
    const auto n = static_cast<std::size_t>(nummer);
    EXPECT_EQ(zeilen[n - 1], "") << zeile;
    const std::string blattanfang = zeilen[n] + "|" + zeilen[n + 1];
    EXPECT_NE(blattanfang.find("Bestandskonto B 1200 Girokonto"), std::string::npos) << zeile << ": " << blattanfang;
}

// The main window by Qt's own metrics, at its smallest and at a large size.
TEST_F(KamorInProzess, LayoutDesHauptfensters) {
    Starten();
    EXPECT_EQ(test::LayoutPruefen(*Fenster), std::vector<std::string>{});
}

TEST_F(KamorInProzess, BuchungsfehlerZeigtDieZeileUndLaesstDasJournal) {
    // Line 5 of 01.TXT books on an account the chart does not have.
    std::string jan = Lesen(Jahr / "01.TXT");
    std::size_t p = 0;
    for (int i = 0; i < 4; ++i) p = jan.find('\n', p) + 1;
    jan.insert(p, "BA01-9 03.01.25 Fehlbuchung 9999:1200 10,00\r\n");
    // The first editor window of a user may tell that it makes the font file.
    tMeldungsbeantworter antworten;
    Starten();
    // A clean run first writes the journal; the run with the error must leave it so.
    F9();
    ASSERT_TRUE(Warten([this] { return Fenster->JobLaeuft(); }, 10));
    ASSERT_TRUE(JobEndeAbwarten());
    std::map<std::string, std::string> journalVorher;
    for (const auto& e : fs::recursive_directory_iterator(Jahr))
        if (e.is_regular_file() && (e.path().extension() == ".ANE" || e.path().filename().string().starts_with("BUCHHIST")))
            journalVorher[e.path().string()] = Lesen(e.path());
    ASSERT_FALSE(journalVorher.empty());
    Schreiben(Jahr / "01.TXT", jan);
    F9();
    ASSERT_TRUE(Warten([this] { return Fenster->JobLaeuft(); }, 10));
    ASSERT_TRUE(JobEndeAbwarten());
    ASSERT_FALSE(Fenster->Fundliste().Eintraege.empty()) << ProtokollmemoText();
    const std::string erste = Fenster->Fundliste().Eintraege[0];
    EXPECT_NE(erste.find("01.TXT 5: Soll-Bezeichnung gibt es nicht"), std::string::npos) << erste;
    EXPECT_EQ(erste.rfind("Fehler ", 0), 0u) << erste;
    ASSERT_FALSE(Fenster->Fehlerliste().empty());
    EXPECT_EQ(Fenster->Fehlerliste()[0].Zeile, 5);
    EXPECT_EQ(Fenster->Fehlerliste()[0].Dateiart, 2);
    // Red from the error on; off at the job's end.
    EXPECT_EQ(Fenster->Lampe->Farbe, static_cast<tFarbe>(0x0000FF));
    EXPECT_FALSE(Fenster->Lampe->An);
    std::map<std::string, std::string> journalNachher;
    for (const auto& e : fs::recursive_directory_iterator(Jahr))
        if (e.is_regular_file() && (e.path().extension() == ".ANE" || e.path().filename().string().starts_with("BUCHHIST")))
            journalNachher[e.path().string()] = Lesen(e.path());
    EXPECT_EQ(journalNachher, journalVorher);
    // A double click on the line, as the mouse gives it to the list, asks for its file at
    // its line.
    auto* liste = qobject_cast<QListWidget*>(QtWidgetVon(Fenster->Fundliste()));
    ASSERT_NE(liste, nullptr);
    ASSERT_GT(liste->count(), 0);
    const QRect zeile = liste->visualItemRect(liste->item(0));
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, zeile.center());
    QApplication::processEvents();
    ASSERT_FALSE(Fenster->GeoeffneteDateien.empty());
    EXPECT_NE(Fenster->GeoeffneteDateien.back().find("01.TXT:5"), std::string::npos);
    ASSERT_NE(EditorZuDateiSuchen(TextAusUtf8((Jahr / "01.TXT").string())), nullptr);
    EXPECT_EQ(EditorZuDateiSuchen(TextAusUtf8((Jahr / "01.TXT").string()))->Cursorzeile(), 5);
    // The click before the double click chose the line: the hint shows it.
    EXPECT_EQ(Fenster->Fundliste().Hinweis().rfind("(Rechtsklick=Zw.abl.) Fehler ", 0), 0u);
    // Choosing it in the list does the same, and the hint shows the line.
    Fenster->GeoeffneteDateien.clear();
    Fenster->Fundliste().AuswahlVomBenutzer(0);
    ASSERT_EQ(Fenster->GeoeffneteDateien.size(), 1u);
    EXPECT_EQ(Fenster->Fundliste().Hinweis().rfind("(Rechtsklick=Zw.abl.) Fehler ", 0), 0u);
}

TEST_F(KamorInProzess, WaehrendEinesLangsamenLaufsBleibtDasFensterBedienbar) {
    Starten();
    std::atomic<bool> weiter{false};
    std::atomic<int> runden{0};
    LaufFunktion = [&] {
        Bildschirm->ZeileZeigen("langsamer Lauf", false);
        while (!weiter && !AbbruchGewuenscht) {
            ++runden;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    F9();
    ASSERT_TRUE(Warten([&] { return runden > 3; }, 10));
    // A posted code is handled on the GUI thread while the job goes on.
    Fenster->Posten(Botschaft::LampenfarbeSetzen, 2);
    EXPECT_TRUE(Warten([this] { return Fenster->Lampe->Farbe == static_cast<tFarbe>(0x00FFFF); }, 10));
    EXPECT_TRUE(Fenster->JobLaeuft());
    // F9 again: refused with the message, the running job goes on.
    tMeldungsbeantworter beantworter;
    F9();
    EXPECT_TRUE(Warten([&] { return beantworter.Anzahl >= 1; }, 10));
    weiter = true;
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_NE(ProtokollmemoText().find("langsamer Lauf - "), std::string::npos);
}

TEST_F(KamorInProzess, SchliessenWaehrendDesLaufsMitNeinWartetAufDenThread) {
    Starten();
    std::atomic<bool> gestartet{false};
    std::atomic<bool> nachDemAbbruch{false};
    LaufFunktion = [&] {
        gestartet = true;
        while (!AbbruchGewuenscht) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The job still writes after the cancel; the window must still be there.
        Bildschirm->ZeileZeigen("nach dem Abbruch", false);
        nachDemAbbruch = true;
        return false;
    };
    F9();
    ASSERT_TRUE(Warten([&] { return gestartet.load(); }, 10));
    // "Nein" is the default button of the question; the answerer presses it.
    tMeldungsbeantworter beantworter;
    const bool darf = Fenster->HauptfensterOnCloseQuery();
    EXPECT_TRUE(darf);
    EXPECT_TRUE(nachDemAbbruch);
    EXPECT_EQ(Endstatus, -1);
    EXPECT_GE(beantworter.Anzahl, 1);
    EXPECT_EQ(Fenster->Thread, nullptr);
}

// kamor speaks German from its start: a question shows the title "Bestätigung" and
// the buttons "Ja" and "Nein", not the platform's English ones.
TEST_F(KamorInProzess, MeldungenSprechenDeutsch) {
    Starten();
    std::string titel, knoepfe, beschriftungen;
    QTimer zeitgeber;
    zeitgeber.setInterval(50);
    QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        titel = w->windowTitle().toStdString();
        for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisible()) knoepfe += b->text().remove('&').toStdString() + ";";
        for (const QLabel* l : w->findChildren<QLabel*>())
            beschriftungen += l->text().remove('&').toStdString() + ";";
        w->close();
    });
    zeitgeber.start();
    MeldungsfensterZeigen("Weiter?", 3, 3);
    zeitgeber.stop();
    EXPECT_EQ(titel, "Bestätigung");
    EXPECT_EQ(knoepfe, "Ja;Nein;");
    // Qt's own dialogs too: the file dialog's buttons and labels.
    knoepfe.clear();
    beschriftungen.clear();
    zeitgeber.start();
    tDateidialogAuftrag auftrag;
    auftrag.Titel = "Datei";
    auftrag.Startverzeichnis = Firma.string();
    EXPECT_FALSE(Fensterschicht->DateidialogAusfuehren(auftrag));
    zeitgeber.stop();
    EXPECT_NE(knoepfe.find("Abbrechen;"), std::string::npos) << knoepfe;
    EXPECT_NE(beschriftungen.find("Suchen in:"), std::string::npos) << beschriftungen;
}

// Closing the main window ends the program's event loop as kamor runs it; a close the
// user takes back at the save question leaves it running.
TEST_F(KamorInProzess, SchliessenDesHauptfenstersBeendetDasProgramm) {
    ProgrammBeenden = [] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    };
    Starten();
    QWidget* fenster = QtWidgetVon(*Fenster);
    ASSERT_NE(fenster, nullptr);
    // Taken back: a changed editor and "Abbrechen" at the question whether to save it.
    const auto geaendert = Fenster->Schliessdienste.EditorenGeaendert;
    Fenster->Schliessdienste.EditorenGeaendert = [] { return true; };
    QTimer zeitgeber;
    zeitgeber.setInterval(50);
    QObject::connect(&zeitgeber, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    zeitgeber.start();
    // The time limits die with the test: a limit left pending would end the event loop of
    // a later test in the same process.
    QObject frist;
    QTimer::singleShot(0, fenster, [fenster] { fenster->close(); });
    QTimer::singleShot(3000, &frist, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_TRUE(Fenster->Sichtbar());
    // Closed for good: the loop ends at once, and the window is gone from the screen.
    Fenster->Schliessdienste.EditorenGeaendert = geaendert;
    QTimer::singleShot(0, fenster, [fenster] { fenster->close(); });
    QTimer::singleShot(20000, &frist, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(Fenster->Sichtbar());
    ProgrammBeenden = nullptr;
}

TEST_F(KamorInProzess, BelegtesJahrEndetMitMeldungUndRoterLampe) {
    Starten();
    // Another process holds the year's lock (the lock a kalmoren run takes).
    const fs::path sperre = Jahr / "LAUFSPERRE.LCK";
    std::vector<std::string> texte{"/usr/bin/flock", sperre.string(), "sleep", "60"};
    std::vector<char*> argv;
    for (auto& t : texte) argv.push_back(t.data());
    argv.push_back(nullptr);
    // In a process group of its own, so that the end reaches flock's child too: an
    // orphaned sleep would keep the test's output open for its whole minute.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t halter = 0;
    const int gestartet = posix_spawn(&halter, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    ASSERT_EQ(gestartet, 0);
    // Held once a lock of our own is refused.
    ASSERT_TRUE(Warten(
        [&] {
            const int fd = ::open(sperre.c_str(), O_RDWR);
            if (fd < 0) return false;
            const bool belegt = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
            return belegt;
        },
        10));
    const auto rot = [this] {
        std::string t;
        for (std::int32_t i = 0; i < Fenster->Fehlermemo().Zeilenzahl(); ++i) t += Fenster->Fehlermemo().ZeilenText(i);
        return t;
    };
    const std::string meldung = "wird gerade von einem anderen Lauf verarbeitet";
    F9();
    // The job ends at once: on a busy machine it may be over before a poll sees it run,
    // so its message counts as its start as well.
    const bool begonnen =
        Warten([&] { return Fenster->JobLaeuft() || rot().find(meldung) != std::string::npos; }, 10);
    const bool beendet = begonnen && JobEndeAbwarten();
    kill(-halter, SIGTERM);
    waitpid(halter, nullptr, 0);
    ASSERT_TRUE(beendet);
    EXPECT_NE(rot().find(meldung), std::string::npos) << rot();
    EXPECT_EQ(Fenster->Lampe->Farbe, static_cast<tFarbe>(0x0000FF));
    EXPECT_FALSE(Fenster->Lampe->An);
}

TEST_F(KamorInProzess, FehlenderMusterkontenplanEndetMitStatusEins) {
    // No chart in the firm, and a program directory without the sample chart.
    fs::remove(Jahr / "KONTPLAN");
    const fs::path programm = Wurzel / "programm";
    fs::create_directories(programm);
    fs::current_path(Firma);
    tMeldungsbeantworter beantworter;
    tKamorStart s;
    s.Programmpfad = (programm / "kamor").string();
    Fenster = KamorStarten(s);
    ASSERT_TRUE(Warten([this] { return Endstatus != -1; }, 30));
    EXPECT_EQ(Endstatus, 1);
    EXPECT_GE(beantworter.Anzahl, 2);
}

// A booking line typed into an editor reaches the run: F9 saves the modified booking
// file before the run, and a double click on its error line brings the same window to
// that line.
TEST_F(KamorInProzess, F9SichertDenGeaendertenBuchungseditorUndDerFehlerFuehrtZurZeile) {
    tMeldungsbeantworter antworten;
    Starten();
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/01.TXT", 0, 2, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    EXPECT_TRUE(k.Wirtsfenster->Sichtbar());
    k.ZeileEinfuegen(5, "BA01-9 03.01.25 Fehlbuchung 9999:1200 10,00");
    ASSERT_TRUE(k.GeaendertLesen());
    ASSERT_EQ(Lesen(Jahr / "01.TXT").find("Fehlbuchung"), std::string::npos);
    F9();
    ASSERT_TRUE(Warten([this] { return Fenster->JobLaeuft(); }, 10));
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_FALSE(k.GeaendertLesen());
    EXPECT_NE(Lesen(Jahr / "01.TXT").find("Fehlbuchung 9999:1200"), std::string::npos);
    ASSERT_FALSE(Fenster->Fehlerliste().empty()) << ProtokollmemoText();
    EXPECT_EQ(Fenster->Fehlerliste()[0].Zeile, 5);
    k.GeheZu({1, 1});
    Fenster->Fundliste().ItemIndex = 0;
    Fenster->Fundliste().BeiDoppelklick();
    EXPECT_EQ(Editorliste.Dateiliste.size(), 1u);
    EXPECT_EQ(static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor), k.Eintrag.get());
    EXPECT_EQ(k.CursorLesen().Zeile, 5);
}

// The windows left open by the last session come back at their lines, relative and
// full names alike; the close of the program marks them for the next start again.
TEST_F(KamorInProzess, SitzungWiederherstellenOeffnetZweiFensterAnIhrenZeilen) {
    const std::string voll = TextAusUtf8((Jahr / "02.TXT").string());
    Schreiben(Firma / "STANDARD.KMU", Lesen(Firma / "STANDARD.KMU") +
                                          "\r\n[restaurieren]\r\nrestaur.1.Dateiname=25/01.TXT\r\n"
                                          "restaur.1.Editortyp=2\r\nrestaur.1.Zeile=7\r\nrestaur.2.Dateiname=\r\n"
                                          "restaur.3.Dateiname=" + voll + "\r\nrestaur.3.Editortyp=2\r\n"
                                          "restaur.3.Zeile=3\r\n");
    tMeldungsbeantworter antworten;
    Starten();
    ASSERT_EQ(Editorliste.Dateiliste.size(), 2u);
    tListenEditor* jan = EditorZuDateiSuchen(TextAusUtf8((Jahr / "01.TXT").string()));
    tListenEditor* feb = EditorZuDateiSuchen(voll);
    ASSERT_NE(jan, nullptr);
    ASSERT_NE(feb, nullptr);
    EXPECT_EQ(jan->Cursorzeile(), 7);
    EXPECT_EQ(feb->Cursorzeile(), 3);
    EXPECT_EQ(jan->Editortyp(), 2);
    EXPECT_EQ(static_cast<tListeneintragEditor*>(jan)->K.Buchungsjahr, 2025);
    EXPECT_FALSE(Einstellungsstand.RestaurierenAusstehend);
    Fenster->Schliessen();
    KamorBeenden(Fenster);
    Fenster = nullptr;
    // Both are remembered for the next start, at their lines.
    std::vector<std::pair<std::string, std::int32_t>> wieder;
    for (const EditorenRecord& e : dngemeinsam.Editoren)
        if (e.Restaurieren) wieder.emplace_back(NurDateiname(e.Dateiname), e.Zeilennummer);
    EXPECT_EQ(wieder, (std::vector<std::pair<std::string, std::int32_t>>{{"01.TXT", 7}, {"02.TXT", 3}}));
}

// The read-only attribute of a locked booking file.
bool Schreibgeschuetzt(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// The lock window after a full run lists the booking files the run read, the included
// monthly files by their names below the year directory, each line with a box the user
// can tick; ticking one with the space bar and answering "Ja" makes that file read-only
// on disk.
TEST_F(KamorInProzess, EingeschlosseneMonatsdateiWirdMitDerLeertasteGesperrt) {
    Starten();
    Fenster->BeiTasteNieder(VK_F1 + 8, 0);
    ASSERT_TRUE(Warten([this] { return Fenster->JobLaeuft(); }, 10));
    ASSERT_TRUE(Warten([this] { return !Fenster->JobLaeuft() && !Fenster->Thread; }));
    ASSERT_EQ(Fenster->Lampe->Farbe, static_cast<tFarbe>(0x008000));

    std::vector<std::string> zeilen;
    bool alleMitKaestchen = true, markiert = false;
    int schritt = 0;
    QWidget* sperrfenster = nullptr;
    QTimer zeitgeber;
    zeitgeber.setInterval(50);
    QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (schritt == 0 && modal->windowTitle() == "Gesperrte Buchungsdateien 2025") {
            schritt = 1;
            sperrfenster = modal;
            auto* liste = modal->findChild<QListWidget*>();
            if (!liste) return;
            int zeile = -1;
            for (int i = 0; i < liste->count(); ++i) {
                const QString text = liste->item(i)->text();
                zeilen.push_back(text.toStdString());
                // Without a check state the view draws no box and ignores clicks and keys.
                if (!liste->item(i)->data(Qt::CheckStateRole).isValid()) alleMitKaestchen = false;
                if (text.endsWith("01.TXT")) zeile = i;
            }
            if (zeile < 0) {
                schritt = 9;
                Sperrfenster->OkKnopf->BeiKlick();
                return;
            }
            liste->setCurrentRow(zeile);
            liste->setFocus();
            // The question the key opens runs its own loop: the key goes from the event loop.
            QTimer::singleShot(0, liste, [liste] { QTest::keyClick(liste, Qt::Key_Space); });
            QTimer::singleShot(3000, modal, [&schritt] {
                if (schritt == 1) {
                    schritt = 9;  // the key did nothing
                    Sperrfenster->OkKnopf->BeiKlick();
                }
            });
        } else if (schritt == 1 && modal != sperrfenster) {
            schritt = 2;
            for (auto* knopf : modal->findChildren<QAbstractButton*>())
                if (knopf->text().contains("Ja")) knopf->click();
        } else if (schritt == 2 && modal == sperrfenster) {
            schritt = 3;
            auto* liste = modal->findChild<QListWidget*>();
            for (int i = 0; liste && i < liste->count(); ++i)
                if (liste->item(i)->text().endsWith("01.TXT")) markiert = liste->item(i)->checkState() == Qt::Checked;
            Sperrfenster->OkKnopf->BeiKlick();
        }
    });
    zeitgeber.start();
    SperrdialogAufrufen();
    zeitgeber.stop();

    std::vector<std::string> erwartet{"BUCH.TXT"};
    for (const char* monat : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"})
        erwartet.push_back(std::string("   ") + monat + ".TXT");
    erwartet.push_back("   BANKIMPORT.TXT");
    EXPECT_EQ(zeilen, erwartet);
    EXPECT_TRUE(alleMitKaestchen);
    EXPECT_EQ(schritt, 3);
    EXPECT_TRUE(markiert);
    EXPECT_TRUE(Schreibgeschuetzt(Firma / "25" / "01.TXT"));
    EXPECT_FALSE(Schreibgeschuetzt(Firma / "25" / "02.TXT"));
}

// The lock is the read-only attribute; it holds also for a user whom the system would
// let write anyway (root), since the editor's save replaces the file by renaming.
TEST_F(KamorInProzess, GesperrteDateiBleibtImEditorUndBeimLaufUnveraendert) {
    // Message boxes (the editor's first font file, the read-only notice) take their default.
    QTimer antworten;
    antworten.setInterval(50);
    QObject::connect(&antworten, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    antworten.start();
    Starten();
    const std::string vorher = Lesen(Firma / "25" / "01.TXT");
    ASSERT_TRUE(SchreibschutzSetzen("25/01.TXT", true));
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/01.TXT", 0, 2, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    EXPECT_TRUE(k.NurLesenLesen());
    k.ZeileEinfuegen(5, "BA01-9 03.01.25 Nachtrag 4920:1200 10,00");
    Fenster->BeiTasteNieder(VK_F1 + 8, 0);
    ASSERT_TRUE(Warten([this] { return Fenster->JobLaeuft(); }, 10));
    ASSERT_TRUE(Warten([this] { return !Fenster->JobLaeuft() && !Fenster->Thread; }));
    EXPECT_EQ(Lesen(Firma / "25" / "01.TXT"), vorher);
    EXPECT_TRUE(Schreibgeschuetzt(Firma / "25" / "01.TXT"));
}

}  // namespace
}  // namespace km
