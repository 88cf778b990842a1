/*
 * Checks how other programs are started, with and without waiting for their end, how a parameter
 * text is cut into arguments, and the angle functions with their switchable mode. The starts use
 * real system programs and a small script that records the arguments it receives. Ended children
 * are counted through /proc, which ties that part to Linux.
 */
#include "base/files/programs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/firm_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class ProgrammeTest : public test::FirmaTest {};

TEST_F(ProgrammeTest, ParameterZerlegen) {
    // Quotes only protect blanks and do not separate: x"y z"w stays one parameter, xy zw. An empty
    // pair of quotes gives no parameter, and an open quote runs to the end of the text.
    struct Fall {
        std::string text;
        std::vector<std::string> erwartet;
    } faelle[] = {
        {"a  \"b c\" d", {"a", "b c", "d"}},
        {"\"\"", {}},
        {"   ", {}},
        {"x\"y z\"w", {"xy zw"}},
        {"\"offen bis zum Ende", {"offen bis zum Ende"}},
    };
    for (const auto& f : faelle) EXPECT_EQ(ParameterZerlegen(f.text), f.erwartet) << f.text;
}

TEST_F(ProgrammeTest, StartenMitArgumentvektorOhneShell) {
    fs::path skript = Firma / "schreib.sh";
    {
        std::ofstream f(skript);
        // Writes each argument followed by a bar, so the borders between them stay visible, and
        // ends with 3 to show that the exit code comes through.
        f << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$KM_ZIEL\"\nexit 3\n";
    }
    fs::permissions(skript, fs::perms::owner_all);
    std::string ziel = (Firma / "args.txt").string();
    ::setenv("KM_ZIEL", ziel.c_str(), 1);
    // A semicolon or a $ in a parameter is just text: no shell sees it.
    EXPECT_EQ(ProgrammAusfuehrenUndWarten(skript.string() + " a \"b c\" ;rm $HOME"), 3);
    EXPECT_EQ(DateiLesen(ziel), "a|b c|;rm|$HOME|");
    ::unsetenv("KM_ZIEL");

    EXPECT_EQ(ProgrammAusfuehrenUndWarten("/bin/true"), 0);
    // -1 stands for a program that could not be started, as against the exit code of one that ran.
    EXPECT_EQ(ProgrammAusfuehrenUndWarten("/gibt/es/nicht"), -1);
    EXPECT_EQ(ProgrammAusfuehrenUndWarten(""), -1);
}

TEST_F(ProgrammeTest, StartenOhneWarten) {
    EXPECT_TRUE(ProgrammStarten("\\bin\\true", ""));  // backslashes become slashes
    EXPECT_TRUE(ProgrammAusfuehren("true"));
    EXPECT_TRUE(ProgrammMitParameternStarten("/bin/true", "a \"b c\""));
    EXPECT_FALSE(ProgrammStarten("C:\\tools\\x.exe", ""));
    EXPECT_FALSE(ProgrammMitParameternStarten("/gibt/es/nicht", ""));
}

// Children of this process that have ended and not been reaped.
int Zombies() {
    int n = 0;
    const std::string eltern = std::to_string(::getpid());
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::ifstream f(e.path() / "stat");
        std::string zeile;
        // Entries that are not processes have no such file to read, and a process may end between
        // the listing and the opening; both are passed over.
        if (!f || !std::getline(f, zeile)) continue;
        // pid (name) state ppid ...; the name may contain blanks and parentheses.
        auto klammer = zeile.rfind(')');
        if (klammer == std::string::npos) continue;
        // From "12 (a b) Z 7" the rest is " Z 7", which gives the state Z and the parent 7.
        std::istringstream rest(zeile.substr(klammer + 1));
        std::string zustand, ppid;
        rest >> zustand >> ppid;
        if (zustand == "Z" && ppid == eltern) ++n;
    }
    return n;
}

// A program started without waiting leaves no zombie behind once it has ended.
TEST_F(ProgrammeTest, BeendeteProgrammeWerdenAbgeholt) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(ProgrammStarten("/bin/true", ""));
        EXPECT_TRUE(ProgrammMitParameternStarten("/bin/true", "x"));
    }
    int uebrig = Zombies();
    // The programs end in their own time, so the count is repeated for up to 100 times 50 ms,
    // about five seconds, before a leftover counts as a failure.
    for (int versuch = 0; versuch < 100 && uebrig > 0; ++versuch) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        uebrig = Zombies();
    }
    EXPECT_EQ(uebrig, 0);
}

TEST_F(ProgrammeTest, Winkelfunktionen) {
    EXPECT_EQ(Programme.Winkelmodus, tTrigMode::RAD);
    // In the mode RAD the argument is taken as radians, whatever the name of the function
    // suggests.
    EXPECT_DOUBLE_EQ(SinusGrad(30), std::sin(30.0));
    WinkelmodusSetzen(tTrigMode::DEG);
    EXPECT_NEAR(SinusGrad(30), 0.5, 1e-12);
    EXPECT_NEAR(KosinusGrad(60), 0.5, 1e-12);
    EXPECT_NEAR(TangensGrad(45), 1.0, 1e-12);
}

}  // namespace
}  // namespace km
