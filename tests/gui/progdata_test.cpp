// The program data kamor ships beside its binary: the additional-accounts chart that a
// new firm is offered next to its own chart is read by the chart loader like a chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class Programmdaten : public test::FirmaTest {
  protected:
    static std::string Lesen(const std::string& name) {
        return DateiLesen(fs::path(KM_BEISPIELE) / ".." / "progdata" / name);
    }
    bool Fehlerfrei() const {
        for (const auto& z : Schirm.Zeilen)
            if (z.fehler) return false;
        return Schirm.Fundstellen.empty();
    }
    std::string Meldungen() const {
        std::string t;
        for (const auto& z : Schirm.Zeilen) t += z.text + "\n";
        for (const auto& f : Schirm.Fundstellen) t += f.dateiname + ": " + f.meldung + "\n";
        return t;
    }
};

// Alone it reads as a chart of its 29 accounts; appended to the sample chart it makes a
// sound chart (no number meets one already there), so its lines may be copied over.
TEST_F(Programmdaten, ZusatzkontenLassenSichAlsKontenplanLaden) {
    const std::string zusatz = Lesen("ZusKont.txt");
    ASSERT_FALSE(zusatz.empty());
    DateiSchreiben("KONTPLAN", zusatz);
    ASSERT_TRUE(KontenLaden()) << Meldungen();
    EXPECT_EQ(Konten.Kontenanzahl, 29) << Meldungen();
    // No line is wrong; that a part lacks the closing account is said, not located.
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Meldungen();

    const std::string muster = Lesen("Kontplan.txt");
    DateiSchreiben("KONTPLAN", muster);
    ASSERT_TRUE(KontenLaden()) << Meldungen();
    const std::int32_t imMuster = Konten.Kontenanzahl;
    Schirm.Zeilen.clear();
    Schirm.Fundstellen.clear();
    DateiSchreiben("KONTPLAN", muster + zusatz);
    ASSERT_TRUE(KontenLaden()) << Meldungen();
    EXPECT_EQ(Konten.Kontenanzahl, imMuster + 29);
    EXPECT_TRUE(Fehlerfrei()) << Meldungen();
}

}  // namespace
}  // namespace km
