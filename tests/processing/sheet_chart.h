// A small firm for the sheet tests: booking year 2024 with a chart that has a cash and
// a bank account, a list account of receivables, a payable, both VAT accounts, an
// expense and a revenue account, loaded clean.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/year/periods.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "support/firm_fixture.h"

namespace km::test {

inline const std::string Blattplan = std::string(
    "***Bestandskonten des Anlagevermögens\r\n"
    "0400 Maschinen (v)\r\n"
    "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
    "K 1000 Kasse\r\n"
    "B 1200 Bank (Belegnr)\r\n"
    "F 1400 Forderungen (Liste)\r\n"
    "L 1600 Verbindlichkeiten\r\n"
    "4711 Testkonto\r\n"
    "***Bestandskonten des Eigenkapitals\r\n"
    "0800 Kapital\r\n"
    "0868 Jahresergebnis (AutoGV)\r\n"
    "***Bestandskonten Umsatzsteuer\r\n"
    "1576 Vorsteuer 19% (AutoVstV)\r\n"
    "1571 Vorsteuer 7% (AutoVstH)\r\n"
    "1776 Umsatzsteuer 19% (AutoUstV)\r\n"
    "1771 Umsatzsteuer 7% (AutoUstH)\r\n"
    "***Aufwandskonten\r\n"
    "W 4400 Wareneinkauf (v)\r\n"
    "***Ertragskonten\r\n"
    "E 8400 Erlöse (v)\r\n"
    "H 8300 Erlöse ermäßigt (h)\r\n"_cp);

class Blattfirma : public FirmaTest {
protected:
    void SetUp() override {
        FirmaTest::SetUp();
        Zeitraeume.Jahresbasis = Schirm.JahrBasiscode();
        BuchungsjahrAusVerzeichnis();
        Kontenladen.EinstellungenAusKontplan = false;
    }

    void PlanLaden(const std::string& plan = Blattplan) {
        DateiSchreiben("KONTPLAN", plan);
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        ASSERT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
        ASSERT_TRUE(ZeitraumJahrInit());
        ASSERT_TRUE(ZeitraumInit());
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
    }

    static std::int32_t K(const std::string& bezeichnung) { return KontoFinden(bezeichnung); }

    static tDatumscode Tag(const std::string& ttmmjj) { return TTMMJJZuDatum(ttmmjj); }
};

}  // namespace km::test
