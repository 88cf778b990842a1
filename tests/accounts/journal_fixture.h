// A firm of booking year 2024 with the small journal chart loaded: the ground every
// test of booking files, journal files and the loaded journal stands on.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "accounts/chart/chart_loader.h"
#include "accounts/year/periods.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "support/firm_fixture.h"

namespace km::test {

// Test texts are written with '\n'; booking files on disk have CR LF.
inline std::string Crlf(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '\n') r += '\r';
        r += c;
    }
    return r;
}

class JournalFirma : public FirmaTest {
protected:
    void SetUp() override {
        FirmaTest::SetUp();
        Zeitraeume.Jahresbasis = Schirm.JahrBasiscode();
        BuchungsjahrAusVerzeichnis();
        ZeitraumJahrInit();
        ZeitraumInit();
        Daten3.MwstZeitraum[0].Beginn = TTMMJJZuDatum("01.01.24");
        Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.0};
        Daten2.BelegnummerVerpflichtend = false;
    }

    // Loads one of the journal test charts as KONTPLAN; it must load clean.
    void KontenplanLaden(const std::string& vorlage = "KONTPLAN") {
        DateiSchreiben("KONTPLAN", DateiLesen(std::string(KM_TESTDATEN) + "/journal/" + vorlage));
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        ASSERT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
    }

    // The journal chart with 4211 as the successor of 4210 and a new VAT rate from 1 July.
    void NachfolgerAbJuli() {
        std::string plan = DateiLesen(std::string(KM_TESTDATEN) + "/journal/KONTPLAN");
        const std::string alt = "4210 Miete (v)\r\n";
        ASSERT_NE(plan.find(alt), std::string::npos);
        plan.replace(plan.find(alt), alt.size(), "4210 Miete (v) (A)\r\n4211 Miete neu (v) (N)\r\n");
        DateiSchreiben("KONTPLAN", plan);
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        Daten3.MwstZeitraum[1].Beginn = TTMMJJZuDatum("01.07.24");
        Daten3.MwstZeitraum[1].Faktoren = {1.0, 1.05, 1.16, 1.0};
    }
};

}  // namespace km::test
