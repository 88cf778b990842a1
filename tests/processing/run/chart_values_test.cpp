// A chart block of a script on the sample firm: every amount of its repeated lines reaches
// the chart hook as a value of the row, in the order of the line, and the hook sees the
// same figures as the profit-and-loss statement (golden/GUV.TXT, worked out from the
// booking files without this program).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "accounts/chart/string_lists.h"
#include "accounts/year/periods.h"
#include "processing/chart_hook.h"
#include "processing/run/run_driver.h"
#include "processing/script/script_lines.h"
#include "support/sample_firm.h"

namespace km {
namespace {

// Rows as the output pass completes them (the definitions pass begins rows too, but
// ends none).
class tZeilenAufzeichnung : public tAbbildungenAllgemein {
  public:
    std::vector<std::string> Texte;
    std::vector<std::vector<double>> Zeilen;
    void AbbZeileBeginn() override {
        text_.clear();
        werte_.clear();
    }
    void AbbZeileEnde() override {
        Texte.push_back(text_);
        Zeilen.push_back(werte_);
    }
    void AbbVariablenname(const std::string& t) override { text_ += t; }
    void AbbWert(double w) override { werte_.push_back(w); }

  private:
    std::string text_;
    std::vector<double> werte_;
};

class Abbildungswerte : public test::Beispielfirma {
  protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        Zeitraeume.Jahresbasis = 0;
    }
    void TearDown() override {
        Abbildungszustand.Abbildungen = nullptr;
        Beispielfirma::TearDown();
    }
};

TEST_F(Abbildungswerte, BetraegeDerWiederholtenZeilenSindDieWerte) {
    Jahr = Firma / "25";
    DateiSchreiben("ABBTEST.SKT",
                   "***ZEITRAUM JAHR\r\n***AUS\r\n***DATEI LEER.TXT\r\n***ALLE KONTEN\r\n[KONTO]\r\n***EIN\r\n"
                   "***DATEI ABB.TXT\r\n***ABB SAEULE\r\n\"Ertrag\"\r\n***ALLE ERTRAGSKONTEN\r\n"
                   "[KNR]   [HABENDIFF]   [SOLLDIFF]\r\n***ABB ENDE\r\n");
    tZeilenAufzeichnung haken;
    Abbildungszustand.Abbildungen = &haken;
    StringListeAnhaengen(Skriptzeilen.Skriptdateiliste, "ABBTEST.SKT");
    Verarbeitung.DatenNeuLaden = true;
    Verarbeitung.MitSkripten = true;
    ASSERT_TRUE(Verarbeiten()) << Schirm.AlsText();
    // Two amounts per line, both reported; a zero amount is a value, not a blank.
    ASSERT_FALSE(haken.Zeilen.empty());
    std::vector<std::pair<std::string, double>> ertraege;
    for (std::size_t i = 0; i < haken.Zeilen.size(); ++i) {
        ASSERT_EQ(haken.Zeilen[i].size(), 2u) << haken.Texte[i];
        if (std::fabs(haken.Zeilen[i][0]) >= 0.005) ertraege.emplace_back(haken.Texte[i], haken.Zeilen[i][0]);
    }
    // GUV.TXT: 8400 251.790,30, 8300 4.687,20, 2650 37,80.
    ASSERT_EQ(ertraege.size(), 3u);
    std::sort(ertraege.begin(), ertraege.end());
    EXPECT_EQ(ertraege[0].first, "2650");
    EXPECT_NEAR(ertraege[0].second, 37.80, 0.001);
    EXPECT_EQ(ertraege[1].first, "8300");
    EXPECT_NEAR(ertraege[1].second, 4687.20, 0.001);
    EXPECT_EQ(ertraege[2].first, "8400");
    EXPECT_NEAR(ertraege[2].second, 251790.30, 0.001);
}

}  // namespace
}  // namespace km
