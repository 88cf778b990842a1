// The yearly scripts of the sample firm run through a whole processing run, and what
// they write is compared with golden files whose figures were worked out from the
// booking files without this program (golden/README.md and golden/nachrechnen.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "accounts/chart/string_lists.h"
#include "accounts/year/periods.h"
#include "processing/run/run_driver.h"
#include "processing/script/script_lines.h"
#include "support/sample_firm.h"

namespace km {
namespace {

class Jahresskripte : public test::Beispielfirma {
protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        Zeitraeume.Jahresbasis = 0;  // the run asks the front end for it
    }
    // The file the scripts wrote, wherever in the output directory it lies.
    std::string Ausgabedatei(const std::string& name) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(Firma / "25" / "Ausgabe"))
            if (e.path().filename() == name) return DateiLesen(e.path());
        ADD_FAILURE() << name << " nicht geschrieben";
        return {};
    }
    static std::string Golden(const std::string& name) {
        return DateiLesen(std::filesystem::path(KM_TESTDATEN).parent_path() / "run" / "golden" / name);
    }
};

TEST_F(Jahresskripte, AusgabenGleichDenNachgerechnetenDateien) {
    for (const char* s : {"BILANZ.SKT", "GUV.SKT", "UST-MONAT.SKT", "UST-QUARTAL.SKT", "ERGEBNIS.SKT", "VORTRAG.SKT"})
        StringListeAnhaengen(Skriptzeilen.Skriptdateiliste, s);
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    for (const char* d : {"BILANZ.TXT", "GUV.TXT", "UST-03.TXT", "UST-Q2.TXT", "ERGEBNIS.TXT", "EB.TXT"})
        EXPECT_EQ(Ausgabedatei(d), Golden(d)) << d;
    // The scripts are free of script messages. The one red line is the closing note that
    // the sample's VAT accounts are not yet cleared into a VAT settlement account, which
    // is true of its bookings; it does not make the run fail.
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    for (const auto& z : Schirm.Zeilen) {
        if (z.fehler) {
            EXPECT_EQ(z.text.rfind("Hinweis: Salden von Umsatzsteuerkonten noch nicht auf Verrechnungskonto gebucht", 0),
                      0u)
                << z.text;
        }
    }
    // The closing balances of the year, whatever period the scripts before chose.
    EXPECT_TRUE(std::filesystem::exists(Firma / "25" / "Ausgabe" / "EB.TXT"));
    EXPECT_TRUE(std::filesystem::exists(Firma / "25" / "Ausgabe" / "EBLISTE.TXT"));
    // The period returns went into their periods' folders.
    EXPECT_TRUE(std::filesystem::exists(Firma / "25" / "Ausgabe" / "SKRIPTAKTUELL" / "UST-03.TXT"));
    EXPECT_TRUE(std::filesystem::exists(Firma / "25" / "Ausgabe" / "Q2" / "UST-Q2.TXT"));
}

}  // namespace
}  // namespace km
