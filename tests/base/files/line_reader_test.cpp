// The line reader: whether its own thread or threads of their own work the lines out,
// and whether the work copies a line's text or keeps it where it was read, every line
// from the first one asked for reaches the processing thread once, in file order, up
// to the first line the work refuses, which it names.
#include "base/files/line_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace km {
namespace {

struct tProbezeile {
    std::uint32_t Anfang = 0;
    std::uint16_t Laenge = 0;
    std::int32_t Zeilennummer = 0;
};

TEST(Zeilenleser, LiefertDieZeilenInDateireihenfolgeBisZurAbgelehnten) {
    const std::filesystem::path datei =
        std::filesystem::temp_directory_path() / ("km-zeilenleser-" + std::to_string(::getpid()) + ".txt");
    constexpr int Zeilen = 5000;  // several pieces
    {
        std::ofstream aus(datei, std::ios::binary);
        for (int i = 1; i <= Zeilen; ++i) aus << "Zeile " << i << (i % 3 == 0 ? "\n" : "\r\n");
    }
    tDateikennung kennung;
    ASSERT_TRUE(DateikennungLesen(datei.string(), kennung));
    std::array<unsigned char, 256> tabelle{};
    struct Fall {
        int auswerter;
        std::int32_t ab;
        std::int32_t abgelehnt;  // 0: none
        bool wieGelesen = false;
    };
    const Fall faelle[] = {{0, 1, 0},    {2, 1, 0},    {2, 1, 4321}, {0, 1, 4321}, {2, 1, 1},
                           {2, 1, 1025}, {3, 777, 0},  {2, 777, 3000}, {2, 1, Zeilen},
                           {0, 1, 0, true}, {2, 1, 0, true}, {2, 1, 4321, true}, {0, 1, 1025, true},
                           {2, 777, 3000, true}};
    // the work keeps an odd line whole and cuts the last character of an even one
    const auto text = [](std::int32_t nummer) {
        const std::string z = "Zeile " + std::to_string(nummer);
        return nummer % 2 == 0 ? z.substr(0, z.size() - 1) : z;
    };
    // one reader started again and again, for the pieces it takes over from file to file
    tZeilenfaden<tProbezeile> wiederGestartet;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.auswerter << " Auswerter, ab " << f.ab << ", abgelehnt " << f.abgelehnt
                                        << (f.wieGelesen ? ", Text wie gelesen" : ""));
        for (bool neu : {true, false}) {
            tZeilenfaden<tProbezeile> frisch;
            tZeilenfaden<tProbezeile>& leser = neu ? frisch : wiederGestartet;
            ASSERT_TRUE(leser.Starten(
                datei.string(), kennung, true, tabelle,
                [&f](std::string_view z, tProbezeile& e, std::string& text) {
                    if (e.Zeilennummer == f.abgelehnt) return false;
                    const auto laenge = static_cast<std::uint16_t>(z.size() - (e.Zeilennummer % 2 == 0 ? 1 : 0));
                    if (f.wieGelesen) {
                        // the line comes placed where it was read
                        if (e.Laenge != z.size() || std::string_view(text).substr(e.Anfang, e.Laenge) != z)
                            return false;
                    } else {
                        e.Anfang = static_cast<std::uint32_t>(text.size());
                        text.append(z.substr(0, laenge));
                    }
                    e.Laenge = laenge;
                    return true;
                },
                f.ab, f.auswerter, f.wieGelesen));
            std::int32_t erwartet = f.ab;
            while (const auto* stueck = leser.Naechstes()) {
                for (const tProbezeile& z : stueck->Zeilen) {
                    ASSERT_EQ(z.Zeilennummer, erwartet);
                    ASSERT_EQ(stueck->Zeile(z), text(erwartet));
                    ++erwartet;
                }
            }
            EXPECT_EQ(erwartet, f.abgelehnt ? f.abgelehnt : Zeilen + 1);
            EXPECT_EQ(leser.Uebergabezeile(), f.abgelehnt);
            EXPECT_FALSE(leser.WeiteresStueck());
        }
    }
    // a reader stopped while its threads wait for room ends without delivering more
    for (int auswerter : {0, 2}) {
        tZeilenfaden<tProbezeile> leser;
        ASSERT_TRUE(leser.Starten(
            datei.string(), kennung, true, tabelle,
            [](std::string_view z, tProbezeile& e, std::string& text) {
                e.Anfang = static_cast<std::uint32_t>(text.size());
                e.Laenge = static_cast<std::uint16_t>(z.size());
                text.append(z);
                return true;
            },
            1, auswerter));
        ASSERT_NE(leser.Naechstes(), nullptr);
        leser.Anhalten();
        leser.Beenden();
    }
    std::filesystem::remove(datei);
}

// Whether a piece follows the one taken is known once that piece is read: the processing
// thread asks at the end of every piece, and waiting until the next one was worked out
// too held it up each time. Here the work on the second piece waits until the answer
// came; the reader must still deliver every line afterwards.
TEST(Zeilenleser, WeiteresStueckWartetNichtAufSeineAuswertung) {
    const std::filesystem::path datei =
        std::filesystem::temp_directory_path() / ("km-zeilenleser-weiter-" + std::to_string(::getpid()) + ".txt");
    constexpr int Zeilen = 3 * static_cast<int>(LeserStueckZeilen);
    {
        std::ofstream aus(datei, std::ios::binary);
        for (int i = 1; i <= Zeilen; ++i) aus << "Zeile " << i << "\r\n";
    }
    tDateikennung kennung;
    ASSERT_TRUE(DateikennungLesen(datei.string(), kennung));
    std::array<unsigned char, 256> tabelle{};
    std::mutex sperre;
    std::condition_variable signal;
    bool beantwortet = false;
    tZeilenfaden<tProbezeile> leser;
    ASSERT_TRUE(leser.Starten(
        datei.string(), kennung, true, tabelle,
        [&](std::string_view z, tProbezeile& e, std::string& text) {
            if (e.Zeilennummer == static_cast<std::int32_t>(LeserStueckZeilen) + 1) {
                std::unique_lock<std::mutex> l(sperre);
                // bounded, so that the old way fails the test instead of hanging it
                signal.wait_for(l, std::chrono::seconds(20), [&] { return beantwortet; });
            }
            e.Anfang = static_cast<std::uint32_t>(text.size());
            e.Laenge = static_cast<std::uint16_t>(z.size());
            text.append(z);
            return true;
        },
        1, 2));
    const auto* erstes = leser.Naechstes();
    ASSERT_NE(erstes, nullptr);
    ASSERT_EQ(erstes->Zeilen.size(), LeserStueckZeilen);
    const auto anfang = std::chrono::steady_clock::now();
    EXPECT_TRUE(leser.WeiteresStueck());
    EXPECT_LT(std::chrono::steady_clock::now() - anfang, std::chrono::seconds(10));
    {
        std::lock_guard<std::mutex> l(sperre);
        beantwortet = true;
    }
    signal.notify_all();
    std::int32_t erwartet = static_cast<std::int32_t>(LeserStueckZeilen) + 1;
    while (const auto* stueck = leser.Naechstes())
        for (const tProbezeile& z : stueck->Zeilen) ASSERT_EQ(z.Zeilennummer, erwartet++);
    EXPECT_EQ(erwartet, Zeilen + 1);
    EXPECT_FALSE(leser.WeiteresStueck());
    leser.Beenden();
    std::filesystem::remove(datei);
}

}  // namespace
}  // namespace km
