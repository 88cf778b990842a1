// A small firm for the sheet tests: booking year 2024 with a chart that has a cash and
// a bank account, a list account of receivables, a payable, both VAT accounts, an
// expense and a revenue account, loaded clean.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/opening_balances.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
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

    // The loading steps of a run: booking file into journal files, opening balances,
    // the journal loaded, the opening balances copied into the year's values.
    void JahrBuchen(const std::string& buchungen, const std::string& anfangsbestaende) {
        Daten3.MwstZeitraum[0].Beginn = TTMMJJZuDatum("01.01.07");
        Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.0};
        Daten2.BelegnummerVerpflichtend = false;
        DateiSchreiben("BUCH.TXT", buchungen);
        DateiSchreiben("AB", anfangsbestaende);
        Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
        ASSERT_TRUE(AneSchreiben("")) << Schirm.AlsText();
        ASSERT_TRUE(AbOderBudgetLesen("AB", false, false)) << Schirm.AlsText();
        ASSERT_TRUE(ZeitraumInit());
        Journaldaten.Journalanzahl = {};
        ASSERT_TRUE(ANEladen()) << Schirm.AlsText();
        ASSERT_FALSE(AbbruchMelden()) << Schirm.AlsText();
        for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k)
            Konten.Jahreswerte.Spalten[0][static_cast<std::size_t>(k)] =
                Konten.Anfangsbestaende[static_cast<std::size_t>(k)];
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
    }

    static std::int32_t K(const std::string& bezeichnung) { return KontoFinden(bezeichnung); }

    static tDatumscode Tag(const std::string& ttmmjj) { return TTMMJJZuDatum(ttmmjj); }
};

}  // namespace km::test
