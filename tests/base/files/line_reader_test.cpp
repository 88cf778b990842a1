// The line reader: whether its own thread or threads of their own work the lines out,
// every line from the first one asked for reaches the processing thread once, in file
// order, up to the first line the work refuses, which it names.
#include "base/files/line_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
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
    };
    const Fall faelle[] = {{0, 1, 0},    {2, 1, 0},    {2, 1, 4321}, {0, 1, 4321}, {2, 1, 1},
                           {2, 1, 1025}, {3, 777, 0},  {2, 777, 3000}, {2, 1, Zeilen}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.auswerter << " Auswerter, ab " << f.ab << ", abgelehnt " << f.abgelehnt);
        tZeilenfaden<tProbezeile> leser;
        ASSERT_TRUE(leser.Starten(
            datei.string(), kennung, true, tabelle,
            [&f](std::string_view z, tProbezeile& e, std::string& text) {
                if (e.Zeilennummer == f.abgelehnt) return false;
                e.Anfang = static_cast<std::uint32_t>(text.size());
                e.Laenge = static_cast<std::uint16_t>(z.size());
                text.append(z);
                return true;
            },
            f.ab, f.auswerter));
        std::int32_t erwartet = f.ab;
        while (const auto* stueck = leser.Naechstes()) {
            for (const tProbezeile& z : stueck->Zeilen) {
                ASSERT_EQ(z.Zeilennummer, erwartet);
                ASSERT_EQ(stueck->Zeile(z), "Zeile " + std::to_string(erwartet));
                ++erwartet;
            }
        }
        EXPECT_EQ(erwartet, f.abgelehnt ? f.abgelehnt : Zeilen + 1);
        EXPECT_EQ(leser.Uebergabezeile(), f.abgelehnt);
        EXPECT_FALSE(leser.WeiteresStueck());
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

}  // namespace
}  // namespace km
