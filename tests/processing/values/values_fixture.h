// A small chart in the tables for the amount tests: accounts with debit and credit
// balances, expense and revenue accounts, a list account, VAT-bearing accounts and a
// booking year 2024 with one VAT period.
#pragma once

#include <string>

#include "accounts/chart/account_tables.h"
#include "accounts/year/periods.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "processing/values/account_values.h"
#include "processing/values/value_state.h"
#include "support/firm_fixture.h"

namespace km::test {

// Packs a date into one integer that sorts by time: 5 May 2024 becomes 124 * 500 + 5 * 32 + 5 =
// 62165. A day stays below 32, and month and day together reach at most 12 * 32 + 31 = 415, below
// the 500 of a year, so the parts never overlap. The arguments are not checked.
inline tDatumscode Tag(std::int32_t tag, std::int32_t monat, std::int32_t jahr) {
    return (jahr - 1900) * 500 + monat * 32 + tag;
}

namespace Konto {
// These are indexes into the account tables, not account numbers. Each must match the position of
// its number in SetUp's nummern array.
inline constexpr std::int32_t Kasse = 1;       // 1000, debit balance 250
inline constexpr std::int32_t Lieferanten = 2; // 1600, credit balance 100
inline constexpr std::int32_t Waren = 3;       // 4400, expenses 400
inline constexpr std::int32_t Erloese = 4;     // 8400, revenue 900 (credit)
inline constexpr std::int32_t Anlagen = 5;     // 0400, list account
inline constexpr std::int32_t Export = 6;      // 8120, revenue outside the EU
inline constexpr std::int32_t Bank = 7;        // 1200, in IMMERUMLAUFKONTEN, credit balance 50
// Equals the highest index, because counting starts at 1. A new account needs this raised and a
// further entry in nummern, since the loop in SetUp reads up to and including it.
inline constexpr std::int32_t Anzahl = 7;
}  // namespace Konto

// SetUp fills the global tables directly, without reading a chart, so a test can add set
// memberships or change balances before it asks for values.
class WerteTest : public FirmaTest {
protected:
    tWertlauf lauf;

    void SetUp() override {
        FirmaTest::SetUp();
        Initialisieren(Konto::Anzahl);
        Konten.Kontenanzahl = Konto::Anzahl;
        // Emptied first so that an account belongs only to the sets named below.
        for (auto& menge : Konten.Kontenmengen) LongsetLeeren(menge);
        // The empty first entry fills index 0, which stands for no account, and keeps array
        // positions equal to the Konto constants.
        const char* nummern[] = {"", "1000", "1600", "4400", "8400", "0400", "8120", "1200"};
        for (std::int32_t i = 1; i <= Konto::Anzahl; ++i) {
            Konten.Nummern[static_cast<std::size_t>(i)] = nummern[i];
            NummerEintragen(i, nummern[i]);
            KontoInMengeAufnehmen(i, Menge::KONTEN);
        }
        // Letter and account are entered in both directions, which have to agree.
        Konten.Buchstaben[Konto::Kasse] = 'K';
        Konten.Buchstabenkonto['K'] = Konto::Kasse;
        Konten.Erklaerungen[Konto::Anlagen] = "Anlagen";
        KontoInMengeAufnehmen(Konto::Waren, Menge::AUFWANDSKONTEN);
        KontoInMengeAufnehmen(Konto::Erloese, Menge::ERTRAGSKONTEN);
        KontoInMengeAufnehmen(Konto::Export, Menge::ERTRAGSKONTEN);
        for (auto i : {Konto::Kasse, Konto::Lieferanten, Konto::Anlagen, Konto::Bank})
            KontoInMengeAufnehmen(i, Menge::BESTANDSKONTEN);
        KontoInMengeAufnehmen(Konto::Bank, Menge::IMMERUMLAUFKONTEN);
        KontoInMengeAufnehmen(Konto::Anlagen, Menge::LISTENKONTEN);
        // Export stays out of this set although it is a revenue account; it goes into
        // DATEVAUSSEREUKONTEN instead.
        for (auto i : {Konto::Waren, Konto::Erloese}) KontoInMengeAufnehmen(i, Menge::MWSTKONTEN);
        KontoInMengeAufnehmen(Konto::Export, Menge::DATEVAUSSEREUKONTEN);

        // Debit is positive and credit negative, and each balance equals opening + debit turnover
        // - credit turnover: 100 + 400 - 250 = 250 for Kasse, -40 + 20 - 80 = -100 for
        // Lieferanten.
        Saldo(Konto::Kasse, 250.0, 100.0, 400.0, 250.0);
        Saldo(Konto::Lieferanten, -100.0, -40.0, 20.0, 80.0);
        Saldo(Konto::Waren, 400.0, 0.0, 400.0, 0.0);
        Saldo(Konto::Erloese, -900.0, 0.0, 0.0, 900.0);
        Saldo(Konto::Bank, -50.0, 0.0, 0.0, 50.0);

        Zeitraeume.BuchungsjahrText = "2024";
        Zeitraeume.JahrAnfang = Zeitraeume.ZeitraumAnfang = Tag(1, 1, 2024);
        Zeitraeume.JahrEnde = Zeitraeume.ZeitraumEnde = Tag(31, 12, 2024);
        // The period begins long before the booking year, so one set of factors covers all of
        // 2024. A factor is the gross amount per unit of net, 1.19 for 19 %.
        Daten3.MwstZeitraum[0].Beginn = Tag(1, 1, 2000);
        Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.055};
        Daten.DMStellen = 10;
    }

    // Current-year values of an account: balance, opening balance, turnovers.
    static void Saldo(std::int32_t konto, double saldo, double ab, double sollzug, double habenzug) {
        // The balance is stored as given, not worked out from the other three values, so callers
        // must pass figures that agree.
        auto& s = Konten.Jahreswerte.Spalten;
        const auto i = static_cast<std::size_t>(konto);
        s[0][i] = ab;
        s[3][i] = saldo;
        s[6][i] = sollzug;
        s[7][i] = habenzug;
    }

    // Expands one variable of an account line ({..} when geschweift) without width.
    std::string Wert(const std::string& variable, std::int32_t konto, bool geschweift = false) {
        // geschweift decides both the line type and the argument of the call, which keeps the two
        // consistent. The run state in lauf carries over between calls within one test.
        tWertzeile z;
        z.Zeilenart = geschweift ? tZeilenart::Gegenstand : tZeilenart::Konto;
        z.Variable = variable;
        z.Konto = konto;
        lauf.FormatierenZahl = false;
        EXPECT_TRUE(KontovariableBerechnen(lauf, z, geschweift)) << variable;
        return z.Ausgabe;
    }
};

}  // namespace km::test
