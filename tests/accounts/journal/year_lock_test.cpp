// The year's lock on its own: held against other processes, taken again freely by the
// process that holds it, gone with the object, and never handed to started programs.
#include "accounts/journal/year_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "base/text/code_pages.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class Jahressperre : public test::FirmaTest {
  protected:
    // What a second process gets when it tries the lock of `verzeichnis` now: 0 taken,
    // 1 refused with the message naming the directory, 2 anything else.
    static int VersuchEinesAnderenProzesses(const std::string& verzeichnis) {
        const pid_t kind = ::fork();
        if (kind == 0) {
            tJahressperre s;
            std::string meldung;
            if (s.Versuchen(verzeichnis, meldung)) ::_exit(meldung.empty() ? 0 : 2);
            const std::string erwartet =
                DateinameAusUtf8(std::filesystem::canonical(verzeichnis.empty() ? "." : verzeichnis).string());
            ::_exit(meldung.find(erwartet) != std::string::npos &&
                            meldung.find("wird gerade von einem anderen Lauf verarbeitet") != std::string::npos
                        ? 1
                        : 2);
        }
        int status = 0;
        ::waitpid(kind, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
    }
};

TEST_F(Jahressperre, HaeltAndereProzesseAbUndEndetMitDemObjekt) {
    const std::string ausgabe = (Jahr / "ausgabe").string();
    std::filesystem::create_directories(ausgabe);
    {
        tJahressperre lauf;
        std::string meldung;
        ASSERT_TRUE(lauf.Versuchen("", meldung)) << meldung;
        EXPECT_EQ(VersuchEinesAnderenProzesses(""), 1);
        // another directory is not held
        EXPECT_EQ(VersuchEinesAnderenProzesses(ausgabe), 0);
        {
            // the journal writer inside the run takes it again, under another spelling
            tJahressperre innen;
            EXPECT_TRUE(innen.Versuchen(Jahr.string(), meldung)) << meldung;
            EXPECT_TRUE(innen.Versuchen(ausgabe, meldung)) << meldung;
            EXPECT_EQ(VersuchEinesAnderenProzesses(ausgabe), 1);
        }
        // the inner object gave back only what it took
        EXPECT_EQ(VersuchEinesAnderenProzesses(""), 1);
        EXPECT_EQ(VersuchEinesAnderenProzesses(ausgabe), 0);
    }
    EXPECT_EQ(VersuchEinesAnderenProzesses(""), 0);
    // the lock file stays for the next run
    EXPECT_TRUE(std::filesystem::is_regular_file(Jahr / Sperrdateiname));
}

// A program a script starts must not inherit the lock: it would hold the year after
// its run has ended.
TEST_F(Jahressperre, WirdNichtVererbt) {
    tJahressperre lauf;
    std::string meldung;
    ASSERT_TRUE(lauf.Versuchen("", meldung)) << meldung;
    const std::string datei = std::filesystem::canonical(Jahr / Sperrdateiname).string();
    int gefunden = 0;
    for (auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(e.path(), ec).string() != datei || ec) continue;
        ++gefunden;
        EXPECT_TRUE(::fcntl(std::stoi(e.path().filename().string()), F_GETFD) & FD_CLOEXEC);
    }
    EXPECT_EQ(gefunden, 1);
}

// A killed holder gives the year free: the lock belongs to its open file.
TEST_F(Jahressperre, StirbtMitSeinemProzess) {
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    const pid_t halter = ::fork();
    ASSERT_GE(halter, 0);
    if (halter == 0) {
        tJahressperre s;
        std::string meldung;
        if (s.Versuchen("", meldung)) {
            [[maybe_unused]] auto n = ::write(rohr[1], "x", 1);
        }
        for (;;) ::pause();
    }
    char c = 0;
    const bool gehalten = ::read(rohr[0], &c, 1) == 1;
    const int waehrend = VersuchEinesAnderenProzesses("");
    ::kill(halter, SIGKILL);
    ::waitpid(halter, nullptr, 0);
    ::close(rohr[0]);
    ::close(rohr[1]);
    ASSERT_TRUE(gehalten);
    EXPECT_EQ(waehrend, 1);
    EXPECT_EQ(VersuchEinesAnderenProzesses(""), 0);
}

}  // namespace
}  // namespace km
