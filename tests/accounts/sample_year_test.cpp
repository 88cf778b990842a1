// The whole sample year loads as a run loads it: chart, budget, positions, the booking
// files into the journal, the opening balances, the item catalogue and the opening
// items, the journal with its item bookings, and the current items of the list accounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/items/opening_balances.h"
#include "accounts/year/periods.h"
#include "accounts/positions/position_sums.h"
#include "accounts/positions/positions.h"
#include "base/text/cp1252_literal.h"
#include "base/files/output_files.h"
#include "support/sample_firm.h"

namespace km {
namespace {

tDatumscode Code(std::int32_t tag, std::int32_t monat, std::int32_t jahr) {
    return (jahr - 1900) * 500 + monat * 32 + tag;
}

class Beispieljahrgang : public test::Beispielfirma {
protected:
    // The current items of every list account for the current period.
    static void AktuelleGegenstaendeBilden() {
        for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) {
            if (!KontoInMenge(k, Menge::LISTENKONTEN)) continue;
            AktuelleGegenstaendeFreigeben(k);
            for (const tGegenstandsbuchung& g : Gegenstandsbuchungen(k)) GegenstandAktuellInDenHeap(k, g);
        }
    }

    static std::int32_t K(const std::string& bezeichnung) { return KontoFinden(bezeichnung); }

    static double AB(const std::string& bezeichnung) {
        return Konten.Anfangsbestaende[static_cast<std::size_t>(K(bezeichnung))];
    }

    static std::vector<std::string> Namen(std::int32_t konto) {
        std::vector<std::string> n;
        for (const auto& g : AktuelleGegenstaende(konto)) n.push_back(g.Name);
        return n;
    }
};

TEST_F(Beispieljahrgang, LoadsCleanWithBalancedOpeningBalancesAndItems) {
    JahrLaden();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
    EXPECT_FALSE(Konten.FehlerGemeldet);

    // Opening balances: debit and credit side each 146.604,98, VAT accounts empty.
    double soll = 0.0, haben = 0.0, summe = 0.0;
    for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) {
        const double ab = Konten.Anfangsbestaende[static_cast<std::size_t>(k)];
        if (KontoInMenge(k, Menge::BESTANDSKONTEN)) summe += ab;
        (ab > 0 ? soll : haben) += ab;
        if (KontoInMenge(k, Menge::UMSATZSTEUERKONTEN)) {
            EXPECT_LT(std::fabs(ab), 0.005) << KontoNummer(k);
        }
    }
    EXPECT_NEAR(soll, 146604.98, 0.005);
    EXPECT_NEAR(haben, -146604.98, 0.005);
    EXPECT_NEAR(summe, 0.0, 0.005);
    EXPECT_DOUBLE_EQ(AB("B"), 38420.50);
    EXPECT_DOUBLE_EQ(AB("L"), -9520.00);
    EXPECT_DOUBLE_EQ(AB("0860"), -69384.98);

    // Budget and catalogue.
    EXPECT_DOUBLE_EQ(Konten.Budgets[static_cast<std::size_t>(K("8400"))], 48000.0);
    EXPECT_TRUE(KontoInMenge(K("4210"), Menge::BUDGETKONTEN));
    EXPECT_FALSE(KontoInMenge(K("1200"), Menge::BUDGETKONTEN));
    std::string erklaerung;
    GegenstandErklaerungOderName(erklaerung, K("0320"), "Lieferwagen");
    EXPECT_EQ(erklaerung, std::string("Kastenwagen für die Auslieferung, Kennzeichen L-HK 310"_cp));

    // List accounts holding items, also without a booking in the year.
    EXPECT_TRUE(KontoInMenge(K("0420"), Menge::BENUTZTELISTENKONTEN));
    EXPECT_TRUE(KontoInMenge(K("F"), Menge::BENUTZTELISTENKONTEN));

    // Opening items come first, the journal's item bookings after them.
    const auto& pkw = Gegenstandsbuchungen(K("0320"));
    ASSERT_GE(pkw.size(), 2u);
    EXPECT_EQ(pkw[0].Name(), "VW-Caddy");
    EXPECT_TRUE(pkw[0].Anfangsposten);
    EXPECT_EQ(pkw[0].Datum, Code(15, 3, 2022));
    EXPECT_DOUBLE_EQ(pkw[0].Afawert(), 30000.0);
    EXPECT_EQ(pkw[1].Name(), "Lieferwagen");
    EXPECT_FALSE(pkw[1].Anfangsposten);
    EXPECT_NE(pkw[1].Buchung, nullptr);
    EXPECT_EQ(pkw[1].Typbuchstabe, 'Z');  // bought from the bank account
}

TEST_F(Beispieljahrgang, CurrentItemsOfTheWholeYear) {
    JahrLaden();
    if (HasFatalFailure()) return;
    AktuelleGegenstaendeBilden();
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();

    // Office and business equipment: two opening items and the shelving bought on 17 March
    // for 8.925,00 gross, 7.500,00 net, held for 290 of the 365 days.
    const std::int32_t bga = K("0490");
    EXPECT_EQ(Namen(bga), (std::vector<std::string>{std::string("Kühlregal"_cp), "Regalsystem", "Schreibtisch"}));
    const tGegenstand* regal = GegenstandAktuellSuchen(bga, "Regalsystem");
    ASSERT_NE(regal, nullptr);
    EXPECT_NEAR(regal->Wert, 7500.0, 0.005);
    EXPECT_NEAR(regal->SollZugangWert, 7500.0, 0.005);
    EXPECT_NEAR(regal->SollZeitwert, 7500.0 * 290.0 / 365.0, 0.005);
    EXPECT_NEAR(regal->Afawert, 7500.0, 0.005);
    EXPECT_EQ(regal->Afatyp, 'L');
    EXPECT_EQ(regal->Nutzungsdauer, 13);
    const tGegenstand* tische = GegenstandAktuellSuchen(bga, "Schreibtisch");
    ASSERT_NE(tische, nullptr);
    EXPECT_DOUBLE_EQ(tische->Menge, 4.0);
    EXPECT_DOUBLE_EQ(tische->AnfangWert, 3346.15);
    EXPECT_DOUBLE_EQ(tische->SollZeitwert, 3346.15);  // the expected side of an asset account
    EXPECT_TRUE(tische->AktivSeite);

    // The delivery van: 35.700,00 gross on 16 June, 199 days of the year.
    const tGegenstand* van = GegenstandAktuellSuchen(K("0320"), "Lieferwagen");
    ASSERT_NE(van, nullptr);
    EXPECT_NEAR(van->Wert, 30000.0, 0.005);
    EXPECT_NEAR(van->SollZeitwert, 30000.0 * 199.0 / 365.0, 0.005);
    ASSERT_TRUE(van->Typzugaenge);
    EXPECT_NEAR(van->Typzugaenge->SollWert[0], 30000.0, 0.005);

    // Receivables in date order: the three open invoices of the old year first. The
    // customers pay them in January and February (5.950,00 + 4.760,00 + 4.165,00, the
    // whole 14.875,00 of the opening balance), and every invoice of the year is paid,
    // so no item is left open.
    const std::int32_t ford = K("F");
    const auto& rechnungen = AktuelleGegenstaende(ford);
    ASSERT_GE(rechnungen.size(), 4u);
    std::vector<std::string> erste;
    for (auto it = rechnungen.begin(); erste.size() < 3; ++it) erste.push_back(it->Name);
    EXPECT_EQ(erste, (std::vector<std::string>{"AR-2024-311", "AR-2024-329", "AR-2024-342"}));
    double offen = 0.0;
    tDatumscode vorher = 0;
    for (const auto& r : rechnungen) {
        offen += r.Wert;
        EXPECT_GE(r.Datum, vorher) << r.Name;
        vorher = r.Datum;
        EXPECT_NEAR(r.Wert, 0.0, 0.005) << r.Name;
        EXPECT_NEAR(r.Menge, 0.0, 0.0005) << r.Name;
    }
    EXPECT_NEAR(offen, 0.0, 0.005);
    const tGegenstand* re = GegenstandAktuellSuchen(ford, "AR-2025-001");
    ASSERT_NE(re, nullptr);
    EXPECT_NEAR(re->SollZugangWert, 1638.04, 0.005);
    EXPECT_NEAR(re->HabenZugangWert, 1638.04, 0.005);
    // The oldest invoice keeps its opening value and its date of 2024; the payment of
    // 8 January is its only addition, on the credit side.
    const tGegenstand* alt = GegenstandAktuellSuchen(ford, "AR-2024-311");
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(alt->Datum, Code(18, 11, 2024));
    EXPECT_DOUBLE_EQ(alt->AnfangWert, 5950.0);
    EXPECT_NEAR(alt->HabenZugangWert, 5950.0, 0.005);
    EXPECT_NEAR(alt->SollZugangWert, 0.0, 0.005);

    // Payables: the opening invoices are credit items, settled on 13 January and
    // 7 February; the payment of ER-2024-088 weighs the 353 days from 13 January on.
    const tGegenstand* er = GegenstandAktuellSuchen(K("L"), "ER-2024-088");
    ASSERT_NE(er, nullptr);
    EXPECT_DOUBLE_EQ(er->AnfangWert, -5712.0);
    EXPECT_DOUBLE_EQ(er->AnfangMenge, -1.0);
    EXPECT_NEAR(er->Wert, 0.0, 0.005);
    EXPECT_NEAR(er->Menge, 0.0, 0.0005);
    EXPECT_NEAR(er->SollZugangWert, 5712.0, 0.005);
    EXPECT_NEAR(er->HabenZeitwert, 5712.0, 0.005);
    EXPECT_NEAR(er->SollZeitwert, 5712.0 * 353.0 / 365.0, 0.005);
    EXPECT_FALSE(er->AktivSeite);
    const tGegenstand* er2 = GegenstandAktuellSuchen(K("L"), "ER-2024-095");
    ASSERT_NE(er2, nullptr);
    EXPECT_NEAR(er2->Wert, 0.0, 0.005);
    EXPECT_NEAR(er2->SollZugangWert, 3808.0, 0.005);
    // Every supplier invoice, old and new, is paid by the end of the year.
    for (const auto& r : AktuelleGegenstaende(K("L"))) {
        EXPECT_NEAR(r.Wert, 0.0, 0.005) << r.Name;
    }
}

TEST_F(Beispieljahrgang, CurrentItemsOfAQuarter) {
    JahrLaden();
    if (HasFatalFailure()) return;
    Zeitraeume.ZeitraumAnfang = Code(1, 4, 2025);
    Zeitraeume.ZeitraumEnde = Code(30, 6, 2025);
    AktuelleGegenstaendeBilden();
    // The van of 16 June weighs 15 of the quarter's 91 days; the shelving of March counts fully.
    const tGegenstand* van = GegenstandAktuellSuchen(K("0320"), "Lieferwagen");
    ASSERT_NE(van, nullptr);
    EXPECT_NEAR(van->SollZeitwert, 30000.0 * 15.0 / 91.0, 0.005);
    const tGegenstand* regal = GegenstandAktuellSuchen(K("0490"), "Regalsystem");
    ASSERT_NE(regal, nullptr);
    EXPECT_NEAR(regal->SollZeitwert, 7500.0, 0.005);
    // Invoices of the second half-year are not there yet.
    EXPECT_EQ(GegenstandAktuellSuchen(K("F"), "AR-2025-020"), nullptr);
    EXPECT_NE(GegenstandAktuellSuchen(K("F"), "AR-2025-016"), nullptr);
}

TEST_F(Beispieljahrgang, PositionSumsAndTable) {
    JahrLaden();
    if (HasFatalFailure()) return;
    // As a script pass starts: all accounts selected, no current account, classes ALLE.
    LongsetKopieren(Konten.Kontenmengen[Menge::Kontenauswahl], Konten.Kontenmengen[Menge::KONTEN]);
    Positionen.AktuellesKonto = 0;
    Positionssummen.Summenmodus = false;
    PostypAlleSetzen();
    NurposFilterZuruecksetzen();

    // Cost centres: rent 12 x 2.380,00 gross; fuel 12 receipts with the mileage in front of
    // the marker and one repair of 714,00 gross (counted as quantity 1); leaflets 1.428,00.
    PositionslisteAnmelden("$*");
    PositionssummenBerechnen();
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
    const tPositionsbezeichner* verwaltung = PositionSuchen("$VERWALTUNG");
    const tPositionsbezeichner* fuhrpark = PositionSuchen("$FUHRPARK");
    const tPositionsbezeichner* verkauf = PositionSuchen("$VERKAUF");
    const tPositionsbezeichner* lager = PositionSuchen("$LAGER");
    ASSERT_TRUE(verwaltung && fuhrpark && verkauf && lager);
    EXPECT_NEAR(verwaltung->SollWert, 24000.00, 0.005);
    EXPECT_NEAR(fuhrpark->SollWert, 1656.30, 0.005);
    EXPECT_NEAR(fuhrpark->SollMenge, 7495.0, 0.0005);
    EXPECT_NEAR(fuhrpark->SollMengeAB, 48210.0, 0.0005);
    EXPECT_NEAR(verkauf->SollWert, 1200.00, 0.005);
    EXPECT_FALSE(lager->Bebucht);
    EXPECT_NEAR(lager->SollPlan, 18000.00, 0.005);

    // Customer groups: invoices at 19 % and 7 % (written net) and cash sales (gross).
    PositionslisteAnmelden("#*");
    PositionssummenBerechnen();
    const tPositionsbezeichner* gastro = PositionSuchen("#GASTRO");
    const tPositionsbezeichner* handel = PositionSuchen("#HANDEL");
    const tPositionsbezeichner* laden = PositionSuchen("#LADEN");
    ASSERT_TRUE(gastro && handel && laden);
    EXPECT_NEAR(gastro->HabenWert, 20599.20, 0.005);
    EXPECT_NEAR(gastro->HabenMenge, 20.0, 0.0005);  // one per invoice
    EXPECT_NEAR(gastro->HabenAB, 1250.00, 0.005);
    EXPECT_NEAR(handel->HabenWert, 32440.50, 0.005);
    EXPECT_NEAR(handel->HabenMenge, 16.0, 0.0005);
    EXPECT_NEAR(laden->HabenWert, 5317.80, 0.005);
    // The booking types of the customer groups: V for revenue at 19 %, E at 7 %.
    ASSERT_TRUE(gastro->Typzuege);
    EXPECT_NEAR(gastro->Typzuege->HabenWert[0], 16032.00, 0.005);
    EXPECT_NEAR(gastro->Typzuege->HabenWert[1], 4567.20, 0.005);
    EXPECT_NEAR(gastro->Typzuege->HabenMenge[1], 12.0, 0.0005);

    // The table of the customer-group pair: each booking carries one group, so the
    // revenue stands on the diagonal of the credit layer.
    ASSERT_TRUE(rewritedat("positionen.txt"));
    PositionslisteAnmelden("#*;#*");
    PositionsdimensionZuruecksetzen(0);
    PositionsdimensionZuruecksetzen(1);
    PositionstabelleFreigeben();
    PositionssummenBerechnen();
    PositionstabelleAusgeben(0);
    PositionstabelleAusgeben(1);
    AusgabedateiSchliessen();
    const std::string v = AusgabeverzeichnisErmitteln();
    const std::string tabelle = DateiLesen(v.empty() ? "positionen.txt" : v + "/positionen.txt");
    const std::string erwartet =
        "#/#             #GASTRO        #HANDEL         #LADEN \r\n"
        "#GASTRO     20.599,20           0,00           0,00   \r\n"
        "#HANDEL          0,00      32.440,50           0,00   \r\n"
        "#LADEN           0,00           0,00       5.317,80   \r\n"
        "\r\n"
        "#/#             #GASTRO        #HANDEL         #LADEN \r\n"
        "#GASTRO          0,00           0,00           0,00   \r\n"
        "#HANDEL          0,00           0,00           0,00   \r\n"
        "#LADEN           0,00           0,00           0,00   \r\n"
        "\r\n";
    EXPECT_EQ(tabelle, erwartet);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
}

TEST_F(Beispieljahrgang, BookingCountsOfTheLastRun) {
    ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
    ASSERT_TRUE(AnzbuchLesen());
    EXPECT_TRUE(Journaldaten.BuchungsanzahlBekannt);
    // 197 journal lines touch the bank: 12 x (rent, net wages, wage tax, health insurance,
    // fees, private withdrawal, telephone, VAT prepayment, cash deposit) = 108, 63
    // customer payments, 14 supplier payments, 10 further payments, the shareholder's
    // deposit and the interest.
    EXPECT_EQ(Konten.Buchungsanzahl[static_cast<std::size_t>(K("B"))], 197);
    EXPECT_EQ(KontoInSortierfolge(1, true), K("B"));
    EXPECT_TRUE(KontoInMenge(K("1776"), Menge::BEBUCHTEKONTEN));
    EXPECT_FALSE(KontoInMenge(K("0420"), Menge::BEBUCHTEKONTEN));
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
}

// The counts left in anzbuch.txt are those the journal of the booking files gives, so
// the booking entry orders the accounts as a fresh run would.
TEST_F(Beispieljahrgang, BookingCountsMatchTheJournal) {
    JahrLaden();
    if (HasFatalFailure()) return;
    const std::vector<std::int32_t> ausJournal = Konten.Buchungsanzahl;
    // An account missing from the file must show up as a difference.
    std::fill(Konten.Buchungsanzahl.begin(), Konten.Buchungsanzahl.end(), 0);
    ASSERT_TRUE(AnzbuchLesen());
    for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) {
        const auto i = static_cast<std::size_t>(k);
        EXPECT_EQ(Konten.Buchungsanzahl[i], ausJournal[i]) << KontoNummer(k);
    }
}

}  // namespace
}  // namespace km
