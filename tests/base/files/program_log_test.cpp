/*
 * Checks the program log, a trace file beside the program that is switched on by an argument on
 * the command line. ProgrammlogEinrichten takes the arguments and the program path, sets the name
 * and the switch in the global Programmlog and deletes an old log; LogdateiSchreiben then adds one
 * line per call. ProgrammlogInitialisieren does the set-up from the running process itself. Most
 * tests use a made-up program path, while the last one starts this test program again as a child
 * to check the real start.
 */
#include "base/files/program_log.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/text/code_pages.h"
#include "cli/initialisation.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class ProgrammlogTest : public test::FirmaTest {
  protected:
    // Only a name: no program is ever put there, and the log name is derived from it.
    std::string programm;
    std::string logdatei;

    void SetUp() override {
        FirmaTest::SetUp();
        // The directory has to exist, since a log in a missing directory loses its lines without a
        // message.
        std::filesystem::create_directories(Firma / "prog");
        programm = (Firma / "prog" / "kamor").string();
        logdatei = programm + ".log";
    }
    void TearDown() override {
        // Programmlog is global and would otherwise keep pointing into the directory of this test.
        // Done before the base class takes its own set-up down.
        ProgrammlogInitialisieren();
        FirmaTest::TearDown();
    }
};

TEST_F(ProgrammlogTest, SchalterInJederSchreibweise) {
    for (const char* argument : {"-LOG", "-log", "-Log"}) {
        ProgrammlogEinrichten({"kamor", "BUCH.TXT", argument}, programm);
        EXPECT_TRUE(Programmlog.LogEingeschaltet) << argument;
    }
    // The switch has to match as a whole and with its dash; a longer word, a bare LOG or a slash
    // does not count.
    ProgrammlogEinrichten({"kamor", "-LOGX", "LOG", "/LOG"}, programm);
    EXPECT_FALSE(Programmlog.LogEingeschaltet);
    // argument 0 is the program, never the switch
    ProgrammlogEinrichten({"-LOG"}, programm);
    EXPECT_FALSE(Programmlog.LogEingeschaltet);
}

TEST_F(ProgrammlogTest, AlteLogdateiWirdBeimEinschaltenGeloescht) {
    std::ofstream(logdatei) << "alt\n";
    ProgrammlogEinrichten({"kamor", "x", "-log"}, programm);
    // The old log is already gone after the set-up, before any line is written.
    EXPECT_FALSE(std::filesystem::exists(logdatei));
    LogdateiSchreiben("Verarbeiten 1");
    LogdateiSchreiben("KontenLaden Anfang");
    EXPECT_EQ(DateiLesen(logdatei), "Verarbeiten 1\nKontenLaden Anfang\n");
}

TEST_F(ProgrammlogTest, OhneSchalterBleibtAllesUnberuehrt) {
    ProgrammlogEinrichten({"kamor"}, programm);
    LogdateiSchreiben("Verarbeiten 1");
    EXPECT_FALSE(std::filesystem::exists(logdatei));
    // Without the switch an existing log has to survive both the set-up and the writing.
    std::ofstream(logdatei) << "alt\n";
    ProgrammlogEinrichten({"kamor", "BUCH.TXT"}, programm);
    LogdateiSchreiben("Verarbeiten 1");
    EXPECT_EQ(DateiLesen(logdatei), "alt\n");
}

TEST_F(ProgrammlogTest, ErsteZeileLeertEineInzwischenAngelegteDatei) {
    ProgrammlogEinrichten({"kamor", "-LOG"}, programm);
    // The file appears after the set-up has done its deleting, so only the first line written can
    // empty it.
    std::ofstream(logdatei) << "fremd\n";
    LogdateiSchreiben("a");
    EXPECT_EQ(DateiLesen(logdatei), "a\n");
    // a log deleted during the run is created anew by the next line
    std::filesystem::remove(logdatei);
    LogdateiSchreiben("b");
    EXPECT_EQ(DateiLesen(logdatei), "b\n");
}

TEST_F(ProgrammlogTest, TextUnveraendert) {
    ProgrammlogEinrichten({"kamor", "-LOG"}, programm);
    // The literal is split because e is a hex digit and would be read as part of the escape \xDF.
    LogdateiSchreiben(
        "Gr\xFC\xDF"
        "e  ");
    LogdateiSchreiben("");
    // Trailing blanks stay, the bytes above 7F are not converted, and the empty text gives an
    // empty line.
    EXPECT_EQ(DateiLesen(logdatei),
              "Gr\xFC\xDF"
              "e  \n\n");
}

TEST_F(ProgrammlogTest, NameNachDemProgramm) {
    ProgrammlogEinrichten({"kamor"}, "/opt/prog/kamor");
    EXPECT_EQ(Programmlog.LogdateiName, "/opt/prog/kamor.log");
    ProgrammlogEinrichten({"kamor"}, "/opt/prog/kamor.bin");
    EXPECT_EQ(Programmlog.LogdateiName, "/opt/prog/kamor.log");
    // Only a dot in the last part of the path starts an extension; the one in the directory x.y
    // must not be cut off.
    ProgrammlogEinrichten({"kamor"}, "/opt/x.y/kamor");
    EXPECT_EQ(Programmlog.LogdateiName, "/opt/x.y/kamor.log");
    // From the program file itself, whatever argument 0 says.
    ProgrammlogInitialisieren();
    EXPECT_EQ(Programmlog.LogdateiName, EndungSetzen(ProgrammpfadErmitteln(), "log"));
    // Ties the test to the file name of the test program, which has to be changed here as well if
    // it is renamed.
    EXPECT_NE(Programmlog.LogdateiName.find("km_base_tests.log"), std::string::npos);
    EXPECT_FALSE(Programmlog.LogEingeschaltet);
}

TEST_F(ProgrammlogTest, UnschreibbareDateiVerliertDieZeileStill) {
    // The directory fehlt is never created, so the log file cannot be opened.
    ProgrammlogEinrichten({"kamor", "-LOG"}, (Firma / "fehlt" / "kamor").string());
    LogdateiSchreiben("x");
    EXPECT_TRUE(Schirm.Zeilen.empty());
}

TEST_F(ProgrammlogTest, ZweiThreadsVerlierenKeineZeile) {
    for (int runde = 0; runde < 20; ++runde) {
        // Set up anew in each round, because only the first line after a set-up empties the file.
        // That is the moment when one thread could wipe out the line of the other, and it occurs
        // once per round.
        ProgrammlogEinrichten({"kamor", "-LOG"}, programm);
        auto schreiber = [](char kennung) {
            for (int i = 0; i < 50; ++i) LogdateiSchreiben(std::string(1, kennung) + std::to_string(i));
        };
        std::thread a(schreiber, 'a');
        std::thread b(schreiber, 'b');
        a.join();
        b.join();
        std::istringstream inhalt(DateiLesen(logdatei));
        int zeilen = 0, naechstesA = 0, naechstesB = 0;
        for (std::string z; std::getline(inhalt, z); ++zeilen) {
            ASSERT_GE(z.size(), 2u);
            // The order between the two threads is open, so each letter has its own counter. A
            // line with a gap, or one mixed from both threads, breaks the expected sequence.
            int& naechstes = z[0] == 'a' ? naechstesA : naechstesB;
            EXPECT_EQ(z.substr(1), std::to_string(naechstes++));  // each thread's lines in order
        }
        ASSERT_EQ(zeilen, 100) << "round " << runde;
    }
}

// Run only as the child of the test below, which starts this program with "-Log".
TEST(ProgrammlogKind, SchreibtZeilen) {
    if (!std::getenv("KM_PROGRAMMLOG_KIND")) GTEST_SKIP() << "only as a child process";
    // Nothing else in this test sets the log up, so both lines depend on this call finding the
    // switch among the arguments of the child.
    BasisInitialisieren();
    LogdateiSchreiben("Kind 1");
    LogdateiSchreiben("Kind 2");
}

TEST_F(ProgrammlogTest, EchterProzessMitSchalter) {
    const std::string selbst = DateinameZuUtf8(ProgrammpfadErmitteln());
    const std::string log = EndungSetzen(selbst, "log");
    std::ofstream(log) << "alt\n";
    // Argument 0 differs from the real file name on purpose. The filter confines the child to the
    // one test above, so it does not start children of its own.
    std::vector<std::string> argumente = {"kalmoren", "--gtest_filter=ProgrammlogKind.SchreibtZeilen",
                                          "-Log"};
    // posix_spawn wants arrays of char pointers that end in a null pointer. They point into the
    // strings of argumente, which must stay unchanged until the call is done.
    std::vector<char*> argv;
    for (auto& a : argumente) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string kennung = "KM_PROGRAMMLOG_KIND=1";
    // The child gets this one variable as its whole environment and inherits nothing from the test
    // run.
    std::vector<char*> envp = {kennung.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, selbst.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    // The log may be read only after the child has ended.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A skipped test also exits with 0, so this alone does not show that the child wrote anything;
    // the content of the log does.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // named after the program file, not after argument 0
    EXPECT_EQ(DateiLesen(log), "Kind 1\nKind 2\n");
    // The log lies beside the test program and not in the fixture's directory, so it is removed by
    // hand.
    std::filesystem::remove(log);
}

}  // namespace
}  // namespace km
