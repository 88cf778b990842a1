// Account values read what the account sheets leave: a small year is booked, its
// sheets are written, and a profit-and-loss section is printed from the balances.
#include <gtest/gtest.h>

#include <string>

#include "accounts/positions/positions.h"
#include "base/files/output_files.h"
#include "processing/sheets/account_sheets.h"
#include "processing/values/account_values.h"
#include "processing/values/amount_printing.h"
#include "sheet_chart.h"

namespace km {
namespace {

// The _cp suffix on the last piece covers the whole joined literal, so the umlauts of the earlier
// pieces are converted too. AR-1 is debited to F instead of K and therefore raises revenue without
// touching cash.
const std::string Buchungen = std::string(
    "B-1 02.01.24 Wareneinkauf Schulz W:B 119,00\r\n"
    "K-1 02.01.24 Barverkauf K:E 238,00\r\n"
    "K-2 05.01.24 Barverkauf ermäßigt K:H 107,00\r\n"
    "AR-1 10.01.24 Rechnung Krone [AR-1] F:E 119,00\r\n"_cp);

class WerteNachKontoblatt : public test::Blattfirma {
protected:
    tWertlauf lauf;

    void SetUp() override {
        Blattfirma::SetUp();
        PlanLaden();
        JahrBuchen(Buchungen, "Anfangsbestände\r\nK 1000 500,00 S\r\n0800 500,00 H\r\n"_cp.data());
        lauf.FormatierenZahl = false;
    }

    void Blaetter(std::initializer_list<const char*> konten) {
        ASSERT_TRUE(rewritedat("blaetter.txt"));
        for (const char* k : konten) {
            // KontoSchreiben is given no account, so the shared current position has to be set
            // before each sheet.
            Positionen.AktuellesKonto = K(k);
            ASSERT_TRUE(KontoSchreiben(false, nullptr)) << Schirm.AlsText();
        }
        AusgabedateiSchliessen();
    }

    // Every call works on the shared lauf, so balances printed here also build up the sums that
    // SummeAusgeben prints later.
    std::string Zeile(const char* variable, const char* konto) {
        tWertzeile z;
        z.Zeilenart = tZeilenart::Konto;
        z.Konto = K(konto);
        z.Variable = variable;
        EXPECT_TRUE(KontovariableBerechnen(lauf, z, false));
        return z.Ausgabe;
    }
    std::string Allgemein(const char* text) {
        tWertzeile z;
        z.Variable = text;
        FormelVariableAuswerten(lauf, z);
        return z.Ausgabe;
    }
};

TEST_F(WerteNachKontoblatt, ProfitAndLossFromTheSheetsBalances) {
    // The definitions pass asks for the set before any sheet is written.
    lauf.Definitionslauf = true;
    // In the definitions pass the result is 1.0 although no sheet exists yet.
    EXPECT_DOUBLE_EQ(KontenmengenWertBerechnen(lauf, "ERTRAGS:SALDO"), 1.0);
    // A fresh run drops the definitions flag and with it SetUp's number setting, which is
    // therefore made again.
    lauf = tWertlauf{};
    lauf.FormatierenZahl = false;
    EXPECT_DOUBLE_EQ(KontenmengenWertBerechnen(lauf, "ERTRAGS:SALDO"), 0.0);

    // The set value keeps the sign, so credit balances count negative: -300 for E and -100 for H
    // give -400, while SALDO prints them unsigned.
    Blaetter({"E", "H", "W", "K"});
    // revenue 200 + 100 net at 19 %, 100 net at 7 %; goods 100 net
    EXPECT_DOUBLE_EQ(KontenmengenWertBerechnen(lauf, "ERTRAGS:SALDO"), -400.0);
    EXPECT_EQ(Zeile("SALDO", "E"), "300,00");
    EXPECT_EQ(Zeile("SALDO", "H"), "100,00");
    tWertzeile summe;
    SummeAusgeben(lauf, summe, '1');
    EXPECT_EQ(summe.Ausgabe, "400,00");
    EXPECT_EQ(Zeile("SALDO SH", "W"), "100,00 S");
    // The assignment empties the line object before passing it on. SUM2 then holds W's 100, and
    // SUM1-SUM2 gives 400 - 100 = 300.
    SummeAusgeben(lauf, summe = {}, '2');
    EXPECT_EQ(Allgemein("SUM1-SUM2"), "300,00");
    // cash: 500 opening + 238 + 107 received
    EXPECT_EQ(Zeile("SALDO-AB", "K"), "345,00");
    // The opening 500 is no turnover, so the debit turnover equals the balance less its opening
    // value.
    EXPECT_EQ(Zeile("SOLLZUG", "K"), "345,00");
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
}

}  // namespace
}  // namespace km
