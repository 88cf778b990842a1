// The sample manual (samples/handbuch) converted to every target word, each into a
// folder of its own, with what each output must contain.
#include <gtest/gtest.h>

#include <filesystem>

#include "converter/run/conversion_run.h"
#include "converter/run/messages.h"
#include "converter_fixture.h"
#include "rtf_reader.h"

namespace km {
namespace {

const std::filesystem::path Beispiel = std::filesystem::path(KM_BEISPIELE) / "handbuch";

class BeispielhandbuchTest : public test::KonverterTest {
  protected:
    std::filesystem::path Ordner;

    // Copies the manual into a folder of the target's name and converts it there.
    bool Umwandeln(const std::string& ziel) {
        Ordner = Jahr / ziel;
        std::filesystem::create_directories(Ordner);
        std::filesystem::copy(Beispiel, Ordner, std::filesystem::copy_options::recursive);
        std::filesystem::current_path(Ordner);
        const bool ok = Konvertieren((Ordner / "handbuch.dfp").string(), "", ziel);
        std::filesystem::current_path(Jahr);
        return ok;
    }
    std::string Datei(const std::string& name) { return DateiLesen(Ordner / name); }
    void Enthaelt(const std::string& text, const std::string& teil) {
        EXPECT_NE(text.find(teil), std::string::npos) << "missing: " << teil << "\n" << text;
    }
};

TEST_F(BeispielhandbuchTest, Ipf) {
    ASSERT_TRUE(Umwandeln("ipf")) << Senke.AlsText();
    const std::string ipf = Datei("handbuch.ipf");
    Enthaelt(ipf, ":userdoc.");
    Enthaelt(ipf, ":title.Handbuch zu kalmoren");
    Enthaelt(ipf, ":h1 res=1.Einleitung");
    Enthaelt(ipf, ":h2 res=2.Installation");
    Enthaelt(ipf, ":h1 res=6.Auswertungen");
    // index entries of a marker, a keyword line and a phrase
    Enthaelt(ipf, ":i1 id=i");
    Enthaelt(ipf, "Kontenplan");
    Enthaelt(ipf, ":artwork align=center name='logo.bmp'.");
    Enthaelt(ipf, ":table");
    Enthaelt(ipf, "Kennbuchstaben");
    // automatic links to a keyword of another chapter and to a web address
    Enthaelt(ipf, ":link reftype=hd res=4.Buchungszeile:elink.");
    Enthaelt(ipf, "data='http://kalmoren.example/installation'");
    Enthaelt(ipf, ":euserdoc.");
    EXPECT_TRUE(std::filesystem::exists(Ordner / "logo.bmp"));  // the picture was copied beside the output
    EXPECT_TRUE(Senke.Enthaelt("IPF-Datei erfolgreich erstellt."));
}

TEST_F(BeispielhandbuchTest, RtfText) {
    ASSERT_TRUE(Umwandeln("rtftext")) << Senke.AlsText();
    std::string text;
    ASSERT_EQ(test::RtfLesen((Ordner / "handbuch.rtf").string(), text), 0);
    for (const char* teil : {"1 Einleitung", "1.1 Installation", "2 Buchen", "2.1 Mehrwertsteuer", "3 Auswertungen",
                             "Kennbuchstaben", "voller Satz"})
        Enthaelt(text, teil);
    EXPECT_TRUE(Senke.Enthaelt("RTF-Datei erfolgreich erstellt."));
}

// Targets whose page and help writers are still to come: until then the converter says
// so and writes nothing, instead of half an output.
TEST_F(BeispielhandbuchTest, NochNichtErzeugteZiele) {
    for (const char* ziel : {"html", "htmlhelp", "winhelp3", "winhelp4"}) {
        Senke = test::tSenkeAufzeichnung{};
        EXPECT_FALSE(Umwandeln(ziel)) << ziel;
        EXPECT_TRUE(Senke.Enthaelt("wird von diesem Konverter nicht erzeugt")) << ziel << "\n" << Senke.AlsText();
    }
}

}  // namespace
}  // namespace km
