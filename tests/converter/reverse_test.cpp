#include <gtest/gtest.h>

#include <filesystem>

#include "base/text/cp1252_literal.h"
#include "converter/reverse/ipf_reader.h"
#include "converter/reverse/rtf_reader.h"
#include "converter/run/conversion_run.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter_fixture.h"

namespace km {
namespace {

class RueckTest : public test::KonverterTest {
  protected:
    std::string Stil = "language = german\r\nsource format = soft\r\nsource codepage = iso\r\n"
                       "toggles = ?_*~????????\r\nlist chars = -+\r\n";
};

TEST_F(RueckTest, Erkunden) {
    DateiSchreiben("stil.ini", Stil + "automatic heading enumeration = yes\r\n");
    DateiSchreiben("quelle.txt", ".1\r\nEinleitung\r\n\r\nDies ist *fett* und _kursiv_,\r\nzweite Zeile.\r\n\r\nZweiter Absatz.\r\n.2\r\nDetails\r\n\r\nText im Unterkapitel.\r\n.1\r\nAnhang\r\n\r\nEnde.\r\n");
    ASSERT_TRUE(Konvertieren(ImJahr("quelle.txt"), ImJahr("stil.ini"), "rtftext")) << Senke.AlsText();
    ASSERT_TRUE(Konvertieren(ImJahr("quelle.txt"), ImJahr("stil.ini"), "ipf")) << Senke.AlsText();
    std::printf("RTF:\n%s\n", DateiLesen(Jahr / "quelle.rtf").c_str());
    ASSERT_TRUE(KonverterIniLesen(ImJahr("stil.ini")));
    KonverterSchalter.IstText = true;
    EXPECT_TRUE(RtfRueckwaertsKonvertieren(ImJahr("quelle.rtf"))) << Senke.AlsText();
    std::printf("SRC:\n%s\n", DateiLesen(Jahr / "DFSOURCE.TXT").c_str());
    std::filesystem::copy_file(Jahr / "DFSOURCE.TXT", Jahr / "zurueck.txt");
    ASSERT_TRUE(Konvertieren(ImJahr("zurueck.txt"), ImJahr("stil.ini"), "rtftext")) << Senke.AlsText();
    std::printf("RTF2:\n%s\n", DateiLesen(Jahr / "zurueck.rtf").c_str());
    std::printf("IPF:\n%s\n", DateiLesen(Jahr / "quelle.ipf").c_str());
    EXPECT_TRUE(IpfRueckwaertsKonvertieren(ImJahr("quelle.ipf"))) << Senke.AlsText();
    std::printf("SRC:\n%s\n", DateiLesen(Jahr / "DFSOURCE.TXT").c_str());
    std::filesystem::copy_file(Jahr / "DFSOURCE.TXT", Jahr / "zurueck2.txt");
    ASSERT_TRUE(Konvertieren(ImJahr("zurueck2.txt"), ImJahr("stil.ini"), "ipf")) << Senke.AlsText();
    std::printf("IPF2:\n%s\n", DateiLesen(Jahr / "zurueck2.ipf").c_str());
    std::printf("%s", Senke.AlsText().c_str());
}

}  // namespace
}  // namespace km
