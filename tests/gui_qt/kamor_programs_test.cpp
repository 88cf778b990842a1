// kamor in-process on the sample firm's processing programs and in the program
// directory. F9 processes what the current program names; in the program directory a
// run writes its outputs, its journal and its lock into the user-data directory that
// kalmoren.ini names, and the program directory stays as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "base/text/code_pages.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "forms/keys.h"
#include "forms/qt/qt_backend.h"
#include "gui/main_window.h"
#include "gui/processing_thread.h"
#include "gui/start.h"
#include "support/files.h"
#include "support/qt_wait.h"

namespace km {
namespace {

namespace fs = std::filesystem;

std::string Lesen(const fs::path& p) { return test::DateiInhalt(p); }
void Schreiben(const fs::path& p, const std::string& inhalt) { test::DateiErsetzen(p, inhalt); }
bool Warten(const std::function<bool()>& bedingung, int sekunden = 120) { return test::Abwarten(bedingung, sekunden); }

// Every entry below a directory with its size and modification time.
std::map<std::string, std::string> Verzeichnisstand(const fs::path& wurzel) {
    std::map<std::string, std::string> stand;
    for (const auto& e : fs::recursive_directory_iterator(wurzel)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        stand[fs::relative(e.path(), wurzel).string()] =
            std::to_string(st.st_mode) + " " + std::to_string(e.is_regular_file() ? st.st_size : 0) + " " +
            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    return stand;
}

// Report files of runs below a directory (journal, account positions and the booking
// count left out), with their contents.
std::map<std::string, std::string> Berichte(const fs::path& verzeichnis) {
    std::map<std::string, std::string> r;
    if (!fs::exists(verzeichnis)) return r;
    for (const auto& e : fs::recursive_directory_iterator(verzeichnis)) {
        if (!e.is_regular_file()) continue;
        const std::string n = e.path().filename().string();
        if (n.ends_with(".ANE") || n.starts_with("KTOPOS") || n == "anzbuch.txt" || n.starts_with("BUCHHIST") ||
            n == "LAUFSPERRE.LCK" || n.ends_with(".KMU") || n.ends_with(".ini"))
            continue;
        r[fs::relative(e.path(), verzeichnis).string()] = Lesen(e.path());
    }
    return r;
}

class KamorProgramme : public ::testing::Test {
  protected:
    fs::path Wurzel, Vorher;
    tQtFensterschicht* Schicht = nullptr;
    tKamorHauptfenster* Fenster = nullptr;
    int Endstatus = -1;

    void SetUp() override {
        Vorher = fs::current_path();
        std::string muster = (fs::temp_directory_path() / "km_kamorprog_XXXXXX").string();
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        Wurzel = muster;
        Schicht = new tQtFensterschicht();
        SofortBeenden = [this](int status) { Endstatus = status; };
    }

    void TearDown() override {
        Beenden();
        delete Schicht;
        LaufFunktionenZuruecksetzen();
        SofortBeenden = nullptr;
        fs::current_path(Vorher);
        std::error_code f;
        for (const auto& e : fs::recursive_directory_iterator(Wurzel, f))
            if (e.is_directory(f)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, f);
        fs::remove_all(Wurzel, f);
    }

    // Starts kamor in `firma` as if its binary lay in `programm`.
    void Starten(const fs::path& firma, const fs::path& programm) {
        fs::current_path(firma);
        tKamorStart s;
        s.Programmpfad = (programm / "kamor").string();
        Fenster = KamorStarten(s);
        ASSERT_NE(Fenster, nullptr);
        ASSERT_TRUE(JobEndeAbwarten());
    }

    // Closes the window as the user does (the settings are saved) and frees it.
    void Beenden() {
        if (!Fenster) return;
        Fenster->Schliessen();
        KamorBeenden(Fenster);
        Fenster = nullptr;
    }

    bool JobEndeAbwarten() {
        return Warten([this] { return !Fenster->JobLaeuft() && !Fenster->Thread; });
    }

    void F9UndWarten() {
        // A short run may start and end between two looks at the window: the wait is
        // for one more ended job.
        const std::int64_t vorher = Fenster->BeendeteJobs;
        Fenster->BeiTasteNieder(VK_F1 + 8, 0);
        ASSERT_TRUE(Warten([this, vorher] { return Fenster->BeendeteJobs > vorher; }));
        ASSERT_TRUE(JobEndeAbwarten());
    }

    std::string Memo(tProtokollmemo& m) const {
        std::string t;
        for (std::int32_t i = 0; i < m.Zeilenzahl(); ++i) t += m.ZeilenText(i) + "\n";
        return t;
    }
};

TEST_F(KamorProgramme, ProgrammEinsVerarbeitetDasJahrProgrammZweiNurDieUstVoranmeldung) {
    // A renamed copy: not taken for the sample firm itself.
    const fs::path firma = Wurzel / "muster";
    ASSERT_NO_FATAL_FAILURE(test::UmbenannteMusterfirmaKopieren(firma));
    fs::create_directories(Wurzel / "programm");
    Starten(firma, Wurzel / "programm");
    // What STANDARD.KMU holds of the three programs.
    EXPECT_EQ(Notebookdaten2.Programm[1].Schemadatei.size(), 10u);  // the yearly scripts and the chart script
    EXPECT_EQ(Notebookdaten2.Programm[2].Name, "USt-Voranmeldung Monat");
    EXPECT_EQ(Notebookdaten2.Programm[2].Schemadatei, std::vector<std::string>{"UST-MONAT.SKT"});
    EXPECT_EQ(Notebookdaten2.Programm[3].Schemadatei, std::vector<std::string>{"UST-QUARTAL.SKT"});
    ASSERT_EQ(Einstellungsstand.AktuellesProgramm, 1);

    F9UndWarten();
    EXPECT_EQ(Fenster->Lampe->Farbe, static_cast<tFarbe>(0x008000)) << Memo(Fenster->Fehlermemo());
    const auto jahr = Berichte(firma / "25");
    std::string ust03;
    for (const auto& [name, inhalt] : jahr)
        if (fs::path(name).filename() == "UST-03.TXT") ust03 = name;
    ASSERT_FALSE(ust03.empty());
    EXPECT_GT(jahr.size(), 5u);
    const auto stand = Verzeichnisstand(firma / "25");

    Einstellungsstand.AktuellesProgramm = 2;
    F9UndWarten();
    EXPECT_EQ(Fenster->Lampe->Farbe, static_cast<tFarbe>(0x008000)) << Memo(Fenster->Fehlermemo());
    // Only the VAT return was written again, with the same figures.
    const auto danach = Verzeichnisstand(firma / "25");
    std::set<std::string> neu;
    for (const auto& [name, inhalt] : Berichte(firma / "25"))
        if (!stand.count(name) || stand.at(name) != danach.at(name)) neu.insert(name);
    // UST-MONAT.SKT writes the return and its own scratch file beside it.
    const std::set<std::string> ustMonat{ust03, (fs::path(ust03).parent_path() / "LEER.TXT").string()};
    EXPECT_EQ(neu, ustMonat) << Memo(Fenster->Protokollmemo());
    EXPECT_EQ(Lesen(firma / "25" / ust03), jahr.at(ust03));
    EXPECT_EQ(Memo(Fenster->Protokollmemo()).find("schreibe KONTEN.TXT"), std::string::npos);
}

// Answers the user-data question: the notice is closed, the directory chooser gets the
// directory; counts the choosers.
struct tVerzeichnisbeantworter {
    QTimer Zeitgeber;
    int Verzeichnisdialoge = 0;
    explicit tVerzeichnisbeantworter(const fs::path& verzeichnis) {
        Zeitgeber.setInterval(10);
        QObject::connect(&Zeitgeber, &QTimer::timeout, [this, verzeichnis] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            if (auto* d = qobject_cast<QFileDialog*>(w)) {
                ++Verzeichnisdialoge;
                d->selectFile(QString::fromStdString(verzeichnis.string()));
                static_cast<QDialog*>(d)->accept();
            } else {
                w->close();
            }
        });
        Zeitgeber.start();
    }
};

TEST_F(KamorProgramme, ImProgrammverzeichnisSchreibtDerLaufInsNutzerdatenverzeichnis) {
    for (const bool gewaehlt : {true, false}) {
        SCOPED_TRACE(gewaehlt ? "in kalmoren.ini" : "beim ersten Start erfragt");
        // The program directory: the program data and the sample firm beside the binary.
        const fs::path fall = Wurzel / (gewaehlt ? "gewaehlt" : "erfragt");
        const fs::path programm = fall / "programm";
        fs::create_directories(programm);
        fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz", programm, fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(fs::path(KM_BEISPIELE).parent_path() / "progdata"))
            fs::copy(e.path(), programm / e.path().filename(), fs::copy_options::recursive);
        const fs::path nutzer = fall / "nutzer";
        fs::create_directories(nutzer);
        fs::remove(DateinameZuUtf8(KalmorenIniName()));
        if (gewaehlt)
            Schreiben(DateinameZuUtf8(KalmorenIniName()),
                      "[Verzeichnisse]\r\n" + NutzerdatenSchluessel(TextAusUtf8(programm.string()) + "/") + "=" +
                          nutzer.string() + "\r\n");
        // Read-only for everybody but root; the listing below holds for root too.
        for (const auto& e : fs::recursive_directory_iterator(programm))
            if (e.is_directory())
                fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove);
        fs::permissions(programm, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        const auto vorher = Verzeichnisstand(programm);

        tVerzeichnisbeantworter beantworter(nutzer);
        Starten(programm, programm);
        ASSERT_TRUE(ImProgrammverzeichnis());
        F9UndWarten();
        EXPECT_EQ(Fenster->Lampe->Farbe, static_cast<tFarbe>(0x008000)) << Memo(Fenster->Fehlermemo());
        EXPECT_TRUE(Fenster->Fundliste().Eintraege.empty()) << Memo(Fenster->Fehlermemo());
        Beenden();
        // Asked once, at the start-up's first write, when kalmoren.ini named nothing.
        EXPECT_EQ(beantworter.Verzeichnisdialoge, gewaehlt ? 0 : 1);

        std::string geaendert;
        const auto nachher = Verzeichnisstand(programm);
        for (const auto& [name, stand] : nachher)
            if (!vorher.count(name) || vorher.at(name) != stand) geaendert += name + " ";
        for (const auto& [name, stand] : vorher)
            if (!nachher.count(name)) geaendert += name + " ";
        EXPECT_EQ(geaendert, "");
        // The outputs, the journal and the year's lock lie in the user-data directory,
        // the settings too after the close.
        const auto berichte = Berichte(nutzer / "25");
        std::string liste;
        for (const auto& [name, st] : Verzeichnisstand(nutzer)) liste += name + "\n";
        EXPECT_GT(berichte.size(), 5u) << liste;
        bool journal = false;
        for (const auto& e : fs::recursive_directory_iterator(nutzer))
            journal = journal || e.path().extension() == ".ANE";
        EXPECT_TRUE(journal) << liste;
        EXPECT_TRUE(fs::exists(nutzer / "25" / "LAUFSPERRE.LCK")) << liste;
        EXPECT_TRUE(fs::exists(nutzer / "standard.kmu") || fs::exists(nutzer / "STANDARD.KMU")) << liste;
        fs::remove(DateinameZuUtf8(KalmorenIniName()));
    }
}

}  // namespace
}  // namespace km
