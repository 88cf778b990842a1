/*
 * Feeds sixty pseudo-random manuals to the converter and checks that each run reports its end
 * exactly once, and that a run reporting success leaves an output file. The sources mix prepared
 * pieces with raw bytes, while settings and target change from round to round. The seed is fixed,
 * so a failing round comes back on the next run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "converter/run/conversion_run.h"
#include "converter_fixture.h"

namespace km {
namespace {

class KonverterRobustheitTest : public test::KonverterTest {};

// Sources of random bytes, dot lines and line ends: every conversion ends, whatever it
// reports.
TEST_F(KonverterRobustheitTest, BeliebigeQuellen) {
    std::uint32_t zustand = 12345;
    auto zufall = [&zustand](std::uint32_t n) {
        zustand = zustand * 1664525u + 1013904223u;
        // The low eight bits are dropped because in a generator modulo 2^32 they repeat after at
        // most 256 steps; n must not be 0.
        return (zustand >> 8) % n;
    };
    const char* stuecke[] = {".1\r\n", ".2\r\n", ".6\r\n", ".LV 9\r\n", ".LV -9\r\n", ".IF x\r\n", ".EN\r\n", ".EL\r\n",
                             ".HT\r\n", ".HY\r\n", ".TI\r\n", ".OC on\r\n", ".OC off\r\n", ".BA\r\n", ".BE\r\n",
                             ".FU {}\r\n", ".SF\r\n", ".ID a\r\n", "\r\n", "\n", "\r", "Text ", "~", "*", "\x1D",
                             "\x12", "\x8D", "\xA0", "\x1B", "{", "\\", ".", "  ", "\t"};
    const char* stile[] = {"source format = soft\r\n", "source format = hard\r\n", "source format = star4\r\n",
                           "source format = soft\r\ntoggles = ?~*?????????\r\n"};
    for (int runde = 0; runde < 60; ++runde) {
        std::string quelle = runde % 3 == 0 ? "" : ".1\r\nA\r\n";
        const auto teile = 1 + zufall(60);
        for (std::uint32_t i = 0; i < teile; ++i) {
            // About a quarter of the pieces are single bytes of any value, zero included.
            if (zufall(4) == 0)
                quelle += static_cast<char>(zufall(256));
            else
                quelle += stuecke[zufall(std::size(stuecke))];
        }
        DateiSchreiben("r.ini", stile[zufall(std::size(stile))]);
        DateiSchreiben("r.txt", quelle);
        const bool ipf = runde % 2 == 0;
        // Outputs of earlier rounds must go, or the existence check below would pass on an old
        // file.
        std::filesystem::remove(Jahr / "r.ipf");
        std::filesystem::remove(Jahr / "r.rtf");
        const bool ok = Konvertieren(ImJahr("r.txt"), ImJahr("r.ini"), ipf ? "ipf" : "rtftext");
        // Senke is not reset between rounds, so the count must grow by one with each conversion,
        // failed ones included.
        EXPECT_EQ(Senke.Abgeschlossen, runde + 1);
        // A conversion reported as done has written its file.
        if (ok) {
            EXPECT_TRUE(std::filesystem::exists(Jahr / (ipf ? "r.ipf" : "r.rtf"))) << runde;
        }
    }
}

}  // namespace
}  // namespace km
