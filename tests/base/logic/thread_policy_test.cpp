// The one thread policy: where the processor count comes from (KM_THREADS, the
// control group's quota in both layouts, the affinity mask) and the counts of every
// kind of helper thread that follow from it.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/logic/thread_policy.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class Threadvorgabe : public ::testing::Test {
  protected:
    void TearDown() override {
        ::unsetenv("KM_THREADS");
        NutzbareProzessorenFestlegen(0);
    }
};

TEST_F(Threadvorgabe, KmThreadsGibtNurGanzeZahlenAbEinsAlsGrenze) {
    struct Fall {
        const char* wert;
        unsigned grenze;
    };
    const Fall faelle[] = {{nullptr, 0}, {"", 0},   {"0", 0},    {"-2", 0}, {"abc", 0}, {"3x", 0},
                           {"1", 1},     {"4", 4},  {" 2 ", 2},  {"99999999", 65536}};
    for (const Fall& f : faelle) EXPECT_EQ(ProzessorenAusUmgebung(f.wert), f.grenze) << (f.wert ? f.wert : "(unset)");
}

TEST_F(Threadvorgabe, QuoteWirdAufGanzeProzessorenAufgerundet) {
    struct Fall {
        const char* zeile;
        unsigned prozessoren;
    };
    const Fall faelle[] = {{"max 100000\n", 0},     {"100000 100000\n", 1}, {"150000 100000", 2},
                           {"50000 100000", 1},      {"800000 100000", 8},   {"", 0},
                           {"kaputt", 0},            {"100000", 0},          {"-1 100000", 0}};
    for (const Fall& f : faelle) EXPECT_EQ(ProzessorenAusCpuMax(f.zeile), f.prozessoren) << f.zeile;
    EXPECT_EQ(ProzessorenAusCfs(-1, 100000), 0u);
    EXPECT_EQ(ProzessorenAusCfs(250000, 100000), 3u);
    EXPECT_EQ(ProzessorenAusCfs(100000, 0), 0u);
}

// A cgroup file system of the test's own: the smallest quota along the group and its
// parents counts, in the v2 layout and in the v1 cpu controller's.
TEST_F(Threadvorgabe, QuoteDerGruppeUndIhrerEltern) {
    char muster[] = "/tmp/km_cgroup_XXXXXX";
    ASSERT_NE(::mkdtemp(muster), nullptr);
    const fs::path wurzel = muster;
    const auto schreiben = [](const fs::path& p, const std::string& t) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << t;
    };
    schreiben(wurzel / "v2/nutzer/cpu.max", "300000 100000\n");
    schreiben(wurzel / "v2/nutzer/dienst/cpu.max", "max 100000\n");
    EXPECT_EQ(ProzessorenAusCgroup((wurzel / "v2").string(), "0::/nutzer/dienst\n"), 3u);
    schreiben(wurzel / "v2/nutzer/dienst/cpu.max", "150000 100000\n");
    EXPECT_EQ(ProzessorenAusCgroup((wurzel / "v2").string(), "0::/nutzer/dienst\n"), 2u);
    EXPECT_EQ(ProzessorenAusCgroup((wurzel / "v2").string(), "0::/anderswo\n"), 0u);
    // v1: the cpu controller's line, not the memory controller's
    schreiben(wurzel / "v1/cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "200000\n");
    schreiben(wurzel / "v1/cpu,cpuacct/docker/abc/cpu.cfs_period_us", "100000\n");
    EXPECT_EQ(ProzessorenAusCgroup((wurzel / "v1").string(),
                                   "12:memory:/docker/xyz\n4:cpu,cpuacct:/docker/abc\n1:name=systemd:/x\n"),
              2u);
    schreiben(wurzel / "v1/cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "-1\n");
    EXPECT_EQ(ProzessorenAusCgroup((wurzel / "v1").string(), "4:cpu,cpuacct:/docker/abc\n"), 0u);
    // inside a container the group is the mount's root
    schreiben(wurzel / "v1/cpu,cpuacct/cpu.cfs_quota_us", "100000\n");
    schreiben(wurzel / "v1/cpu,cpuacct/cpu.cfs_period_us", "100000\n");
    EXPECT_EQ(ProzessorenAusCgroup((wurzel / "v1").string(), "4:cpu,cpuacct:/docker/abc\n"), 1u);
    fs::remove_all(wurzel);
}

TEST_F(Threadvorgabe, ZahlenJeArt) {
    struct Fall {
        unsigned prozessoren;
        int klassenleser;
        unsigned historie, blatt;
        bool beobachten, nebenher;
        unsigned vorlauf;
    };
    const Fall faelle[] = {
        {1, -1, 0, 1, false, false, 0}, {2, 0, 0, 2, false, true, 0}, {3, 0, 1, 3, true, true, 0},
        {4, 1, 2, 4, true, true, 2},    {8, 2, 4, 8, true, true, 2},  {64, 2, 4, 8, true, true, 2},
    };
    for (const Fall& f : faelle) {
        NutzbareProzessorenFestlegen(f.prozessoren);
        EXPECT_EQ(Klassenleserauswerter(), f.klassenleser) << f.prozessoren;
        EXPECT_EQ(Historienhelferzahl(), f.historie) << f.prozessoren;
        EXPECT_EQ(Blattarbeiterzahl(), f.blatt) << f.prozessoren;
        EXPECT_EQ(KurzBeobachten(), f.beobachten) << f.prozessoren;
        EXPECT_EQ(NebenherErlaubt(), f.nebenher) << f.prozessoren;
        EXPECT_EQ(Vorlaufschreiberzahl(), f.vorlauf) << f.prozessoren;
        // the booking reader's parsers depend on the load as well, within 2 and 6
        const int leser = Buchungsleserauswerter();
        if (f.prozessoren == 1) {
            EXPECT_EQ(leser, -1);
        } else {
            EXPECT_GE(leser, 2) << f.prozessoren;
            EXPECT_LE(leser, 6) << f.prozessoren;
        }
    }
}

// The count is read from the process's state: KM_THREADS caps it, and so does the
// affinity mask of the thread that works it out.
TEST_F(Threadvorgabe, UmgebungUndMaskeBegrenzen) {
    cpu_set_t vorher;
    ASSERT_EQ(::sched_getaffinity(0, sizeof vorher, &vorher), 0);
    NutzbareProzessorenErmitteln();
    const unsigned alle = NutzbareProzessoren();
    EXPECT_LE(alle, static_cast<unsigned>(CPU_COUNT(&vorher)));
    ::setenv("KM_THREADS", "1", 1);
    NutzbareProzessorenErmitteln();
    EXPECT_EQ(NutzbareProzessoren(), 1u);
    EXPECT_EQ(Buchungsleserauswerter(), -1);
    ::setenv("KM_THREADS", "1000", 1);
    NutzbareProzessorenErmitteln();
    EXPECT_EQ(NutzbareProzessoren(), alle);
    ::unsetenv("KM_THREADS");

    int erste = 0;
    while (erste < CPU_SETSIZE && !CPU_ISSET(erste, &vorher)) ++erste;
    cpu_set_t einer;
    CPU_ZERO(&einer);
    CPU_SET(erste, &einer);
    ASSERT_EQ(::sched_setaffinity(0, sizeof einer, &einer), 0);
    NutzbareProzessorenErmitteln();
    const unsigned mitMaske = NutzbareProzessoren();
    ASSERT_EQ(::sched_setaffinity(0, sizeof vorher, &vorher), 0);
    EXPECT_EQ(mitMaske, 1u);
}

// The stack size set for the threads made afterwards is the one they get: kalmoren's
// helpers a megabyte, where the system gave eight. The calling thread keeps its own.
TEST(Fadenstapel, NeueFaedenBekommenDieGesetzteGroesse) {
    const std::size_t vorher = Fadenstapel();
    ASSERT_GT(vorher, 0u);
    const auto stapelImFaden = [] {
        std::size_t bytes = 0;
        std::thread([&bytes] {
            pthread_attr_t attr;
            ASSERT_EQ(::pthread_getattr_np(::pthread_self(), &attr), 0);
            ASSERT_EQ(::pthread_attr_getstacksize(&attr, &bytes), 0);
            ::pthread_attr_destroy(&attr);
        }).join();
        return bytes;
    };
    ASSERT_TRUE(FadenstapelSetzen(Helferstapel));
    EXPECT_EQ(Fadenstapel(), Helferstapel);
    EXPECT_EQ(stapelImFaden(), Helferstapel);
    // below the system's smallest it is that
    ASSERT_TRUE(FadenstapelSetzen(1));
    EXPECT_EQ(Fadenstapel(), static_cast<std::size_t>(PTHREAD_STACK_MIN));
    ASSERT_TRUE(FadenstapelSetzen(vorher));
    EXPECT_EQ(Fadenstapel(), vorher);
    EXPECT_EQ(stapelImFaden(), vorher);
}

}  // namespace
}  // namespace km
