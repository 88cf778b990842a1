// The built kamor as a user starts it: a process on the offscreen platform. Message boxes
// are answered with their default button through KM_MELDUNGEN_STANDARDKNOPF, which also
// writes their texts to the error output, where the test reads them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"

extern char** environ;

namespace km {
namespace {

namespace fs = std::filesystem;

std::string Lesen(const fs::path& p) { return test::DateiInhalt(p); }

// Runs the program in `verzeichnis` with the given extra environment entries, its output
// into `protokoll`; its exit status, or -1 when it did not end by itself within the limit
// (it is then ended, and the test fails).
int Ausfuehren(const fs::path& programm, const fs::path& verzeichnis, const std::vector<std::string>& zusatz,
               const fs::path& protokoll, int sekunden = 90) {
    std::vector<std::string> umgebung = zusatz;
    for (char** e = environ; *e; ++e) {
        const std::string eintrag = *e;
        const std::string name = eintrag.substr(0, eintrag.find('='));
        bool ersetzt = false;
        for (const auto& z : zusatz) ersetzt = ersetzt || z.substr(0, z.find('=')) == name;
        if (!ersetzt) umgebung.push_back(eintrag);
    }
    std::vector<char*> envp;
    for (auto& e : umgebung) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string pfad = programm.string();
    std::vector<char*> argv{pfad.data(), nullptr};
    posix_spawn_file_actions_t a;
    posix_spawn_file_actions_init(&a);
    posix_spawn_file_actions_addopen(&a, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&a, 1, protokoll.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&a, 1, 2);
    posix_spawn_file_actions_addchdir_np(&a, verzeichnis.c_str());
    pid_t pid = 0;
    const int f = posix_spawn(&pid, pfad.c_str(), &a, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&a);
    if (f != 0) return -1;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(sekunden);
    int status = 0;
    while (true) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0) return -1;
        if (std::chrono::steady_clock::now() > ende) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(KamorProgramm, UnlesbarerKontenplanOhneMusterEndetMitStatusEins) {
    std::string muster = (fs::temp_directory_path() / "km_kamorbin_XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    const fs::path wurzel = muster;
    // A firm whose chart cannot be loaded: a copy of the sample firm without its chart.
    const fs::path firma = wurzel / "firma";
    fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz", firma, fs::copy_options::recursive);
    fs::remove(firma / "25" / "KONTPLAN");
    // A program directory with the program alone: no sample chart beside it.
    const fs::path programm = wurzel / "programm";
    fs::create_directories(programm);
    fs::copy_file(fs::path(KM_KAMOR_VERZEICHNIS) / "kamor", programm / "kamor");
    fs::permissions(programm / "kamor", fs::perms::owner_exec, fs::perm_options::add);
    ASSERT_FALSE(fs::exists(programm / "Kontplan.txt"));

    const fs::path protokoll = wurzel / "ausgabe.txt";
    const int status = Ausfuehren(programm / "kamor", firma,
                                  {"QT_QPA_PLATFORM=offscreen", "KM_MELDUNGEN_STANDARDKNOPF=1"}, protokoll);
    const std::string ausgabe = Lesen(protokoll);
    EXPECT_EQ(status, 1) << ausgabe;
    // Both messages of the failed repair were shown (and answered) before the end.
    EXPECT_NE(ausgabe.find("Kontplan.txt konnte im angemeldeten Verzeichnis nicht korrekt eingelesen werden"),
              std::string::npos)
        << ausgabe;
    EXPECT_NE(ausgabe.find("Programmabbruch"), std::string::npos) << ausgabe;
    std::error_code f;
    fs::remove_all(wurzel, f);
}

// "Nein" to a settings file that exists but cannot be read ends kamor with status 1,
// although the question comes while the main window is made, before the event loop.
TEST(KamorProgramm, NeinZurUnlesbarenEinstellungsdateiEndetMitStatusEins) {
    std::string muster = (fs::temp_directory_path() / "km_kamorbin_XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    const fs::path wurzel = muster;
    const fs::path firma = wurzel / "firma";
    fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz", firma, fs::copy_options::recursive);
    // A link to itself: no program, root included, can open it.
    fs::remove(firma / "STANDARD.KMU");
    fs::create_symlink("STANDARD.KMU", firma / "STANDARD.KMU");
    fs::create_directories(wurzel / "konfig");

    const fs::path protokoll = wurzel / "ausgabe.txt";
    const int status = Ausfuehren(fs::path(KM_KAMOR_VERZEICHNIS) / "kamor", firma,
                                  {"QT_QPA_PLATFORM=offscreen", "KM_MELDUNGEN_STANDARDKNOPF=nein",
                                   "XDG_CONFIG_HOME=" + (wurzel / "konfig").string()},
                                  protokoll, 30);
    const std::string ausgabe = Lesen(protokoll);
    EXPECT_EQ(status, 1) << ausgabe;
    EXPECT_NE(ausgabe.find("KMU-Datei mit den Benutzereinstellungen"), std::string::npos) << ausgabe;
    EXPECT_TRUE(fs::is_symlink(firma / "STANDARD.KMU"));
    std::error_code f;
    fs::remove_all(wurzel, f);
}

}  // namespace
}  // namespace km
