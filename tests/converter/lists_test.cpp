/*
 * Converts short texts with nested lists to IPF and to RTF text and looks for the expected markup
 * in the result. The fixture writes settings and source, runs the converter and reads the output
 * file back; the tests then search that text or the collected messages. Each conversion overwrites
 * the files and the stored output of the one before, so checks must follow their own call.
 */
#include <gtest/gtest.h>

#include "converter/run/conversion_run.h"
#include "converter/settings/converter_settings.h"
#include "converter_fixture.h"
#include "rtf_reader.h"

namespace km {
namespace {

class KonverterListenTest : public test::KonverterTest {
  protected:
    std::string Ausgabe;
    std::string Umwandeln(const std::string& text, const char* ziel) {
        // The place in the list chars sets the level: - is level 1 and * level 2, printed in RTF
        // as x and o.
        DateiSchreiben("l.ini", "language = german\r\nsource format = soft\r\nautomatic heading enumeration = no\r\n"
                                "list chars = -*\r\nlist indention = 3\r\nprinted listchars = xo\r\n");
        DateiSchreiben("l.txt", ".1\r\nKapitel\r\n\r\nVorher.\r\n\r\n" + text);
        Konvertieren(ImJahr("l.txt"), ImJahr("l.ini"), ziel);
        // The first letter of the target picks the ending: ipf gives l.ipf, while rtftext gives
        // l.rtf.
        Ausgabe = DateiLesen(Jahr / (std::string("l.") + (ziel[0] == 'i' ? "ipf" : "rtf")));
        return Ausgabe;
    }
};

const std::string Liste = "- Eins\r\n- Zwei\r\n  weiter\r\n* Tief\r\n- Drei\r\n\r\nDanach.\r\n";

TEST_F(KonverterListenTest, VerschachtelteListenIpf) {
    // A deeper list character opens a list, a shallower one closes it, an empty line ends them all.
    Umwandeln(Liste, "ipf");
    EXPECT_NE(Ausgabe.find("Vorher&per.\r\n:ul compact.\r\n:li.\r\nEins\r\n:li.\r\nZwei\r\nweiter\r\n:ul compact.\r\n:li.\r\nTief\r\n"
                           ":eul.\r\n:li.\r\nDrei\r\n:eul.\r\n\r\n.br\r\nDanach&per."),
              std::string::npos)
        << Ausgabe;
    Umwandeln(".OL\r\n" + Liste, "ipf");
    EXPECT_NE(Ausgabe.find(":ol compact.\r\n:li.\r\nEins\r\n:li.\r\nZwei\r\nweiter\r\n:ol compact.\r\n:li.\r\nTief\r\n:eol.\r\n"
                           ":li.\r\nDrei\r\n:eol.\r\n"),
              std::string::npos)
        << Ausgabe;
    // A heading closes open lists.
    Umwandeln("- Eins\r\n* Zwei\r\n.1\r\nNeu\r\n", "ipf");
    EXPECT_NE(Ausgabe.find("Zwei\r\n:eul.\r\n:eul.\r\n"), std::string::npos) << Ausgabe;
    // The second-level character comes with no first-level list open, which is reported.
    Umwandeln("* Zu tief\r\n\r\nText.\r\n", "ipf");
    EXPECT_TRUE(Senke.Enthaelt("wrong list level (wrong list char used)"));
}

TEST_F(KonverterListenTest, ListenImRtfText) {
    // One level is 3 times 144, so 432, and level 2 stands at 864. Numbering goes on at 3 after
    // the nested item, which counts with letters.
    Umwandeln(".OL\r\n" + Liste, "rtftext");
    // Items carry their hanging indent: the list indention (3) times the unit per level.
    for (const char* teil : {"\\par\\fi-432 \\li432 \\tx432 1.\\tab Eins", "\\par\\fi-432 \\li432 \\tx432 2.\\tab Zwei",
                             "\\par\\fi-432 \\li864 \\tx864 a.\\tab Tief", "\\par\\fi-432 \\li432 \\tx432 3.\\tab Drei"})
        EXPECT_NE(Ausgabe.find(teil), std::string::npos) << teil << "\n" << Ausgabe;
    Umwandeln(Liste, "rtftext");
    EXPECT_NE(Ausgabe.find("\\li864 \\tx864 o\\tab Tief"), std::string::npos) << Ausgabe;
    EXPECT_NE(Ausgabe.find("\\li432 \\tx432 x\\tab Eins"), std::string::npos);
    EXPECT_TRUE(test::RtfGruppenGeschlossen(Ausgabe)) << Ausgabe;
    std::string text;
    ASSERT_EQ(test::RtfLesen(ImJahr("l.rtf"), text), 0);
    EXPECT_NE(text.find("Tief"), std::string::npos) << text;
}

}  // namespace
}  // namespace km
