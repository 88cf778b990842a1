// Account sheets of a small year, every line worked out by hand from the bookings:
// balance, expense, revenue and VAT accounts, an item sheet, the T layout and the
// running balance, and the values and sets a sheet leaves for the reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>
#include <string>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/positions/positions.h"
#include "base/files/converter_handover.h"
#include "base/files/output_files.h"
#include "base/logic/longset.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/prior_year.h"
#include "processing/sheets/sheet_helpers.h"
#include "sheet_chart.h"

namespace km {
namespace {

// Writes account sheets for a small loaded firm and compares them with text put together from
// blanks and literals, then checks the yearly values and account sets the sheet leaves in the
// global tables. A test first loads chart, bookings and opening balances, then changes settings or
// rates, then writes a sheet; the values are read only after that, because writing the sheet
// computes them. The larger journal tests skip the booking files and append records straight to
// the journal block, so that they control the place of each booking. Two tests at the end of this
// path check the place encoding and the voucher splitting without a firm.
std::string B(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Ends each line with CR LF, the last one too, so the result can be compared with a whole file. An
// empty first string stands for the blank line that opens a sheet.
std::string Zeilen(std::initializer_list<std::string> zeilen) {
    std::string t;
    for (const auto& z : zeilen) t += z + "\r\n";
    return t;
}

// Opening: cash 500,00 and bank 1.000,00 on the debit side, capital 1.500,00 on the
// credit side. January: goods bought from the bank (19 %), two cash sales (19 % and 7 %),
// cash paid into the bank, an invoice to a customer (19 %) paid into the bank, and the
// output VAT paid to the tax office.
const std::string Buchungen = std::string(
    "B-1 02.01.24 Wareneinkauf Schulz W:B 119,00\r\n"
    "K-1 02.01.24 Barverkauf K:E 238,00\r\n"
    "B-2 05.01.24 Einzahlung Kasse B:K 100,00\r\n"
    "K-2 05.01.24 Barverkauf ermäßigt K:H 107,00\r\n"
    "B-3 31.01.24 Umsatzsteuer-Zahlung 1776:B 38,00\r\n"
    "AR-1 10.01.24 Rechnung Krone [AR-1] F:E 119,00\r\n"
    "B-4 20.01.24 Zahlung Krone [AR-1] B:F 119,00\r\n"_cp);
// S marks the debit and H the credit side: 500,00 + 1.000,00 S equals 1.500,00 H, so the opening
// entries balance.
const std::string Anfang =
    std::string("Anfangsbestände\r\n"_cp) + "K 1000 500,00 S\r\nB 1200 1.000,00 S\r\n0800 1.500,00 H\r\n";

class Kontoblatt : public test::Blattfirma {
protected:
    void SetUp() override {
        Blattfirma::SetUp();
        // The expected lines depend on these two widths: 30 columns of text, 10 for the debit
        // amount, one blank and 10 for the credit amount make a balance line of 51 columns. The
        // text itself is cut to 29 characters so that a blank remains before the amount.
        Daten.PlatzBuchungstexte = 30;
        Daten.DMStellen = 10;
    }

    void Jahr(const std::string& buchungen = Buchungen, const std::string& plan = test::Blattplan) {
        // The chart comes first because the bookings and opening balances name its accounts.
        // JahrBuchen also sets the VAT factors to 1.0, 1.07, 1.19 and 1.0, so a test that needs
        // other factors sets them after this call.
        PlanLaden(plan);
        JahrBuchen(buchungen, Anfang);
        // As the run leaves the derived sets before the output pass.
        auto& m = Konten.Kontenmengen;
        // Writing a sheet moves its account between these sets, so they need a known start. The
        // asset set begins empty: an account found in it later was put there by its sheet. The
        // liabilities side begins with the equity accounts.
        LongsetKopieren(m[Menge::UMLAUFKONTEN], m[Menge::IMMERUMLAUFKONTEN]);
        LongsetKopieren(m[Menge::VERBINDKONTEN], m[Menge::IMMERVERBINDKONTEN]);
        LongsetLeeren(m[Menge::AKTIVAKONTEN]);
        LongsetKopieren(m[Menge::PASSIVAKONTEN], m[Menge::EIGENKAPITALKONTEN]);
    }

    // Returns the text of one sheet alone, since the file is started anew on each call, and closes
    // it before reading it back. With an item in g the sheet covers that item only. A sheet that
    // is meant to fail can't go through here, because a false result counts as a test failure;
    // such tests call KontoSchreiben themselves.
    std::string Blatt(const std::string& konto, bool umrechnen = false, const tGegenstand* g = nullptr) {
        EXPECT_TRUE(rewritedat("blatt.txt"));
        Positionen.AktuellesKonto = K(konto);
        EXPECT_TRUE(KontoSchreiben(umrechnen, g)) << Schirm.AlsText();
        AusgabedateiSchliessen();
        return DateiLesen(ImJahr("blatt.txt"));
    }

    // Reads one column of the yearly values. Balances carry their side in the sign, debit positive
    // and credit negative, whereas the turnovers of both sides are positive: account E closes at
    // -300 with a credit turnover of 300.
    static double Wert(std::size_t spalte, const std::string& konto) {
        return JahreswertLesen(Konten.Jahreswerte, spalte, K(konto));
    }
    static bool In(int menge, const std::string& konto) { return KontoInMenge(K(konto), menge); }
};

// SOLL falls within columns 31 to 40 and HABEN within 42 to 51, the two amount columns that follow
// a text of 30.
const std::string Kopf = B(34) + "SOLL" + B(7) + "HABEN";
const std::string Summenregel = B(30) + "========== ==========";

TEST_F(Kontoblatt, CashAccountWithClassesOfOneDayInClassOrder) {
    // Debit is 500 + 238 + 107 = 845 and credit is 100. The closing balance of 745 is entered on
    // the smaller side, here credit, so that both totals come to 845.
    Jahr();
    // 05.01.: the transfer (class N) before the sale (class E), though booked after it.
    EXPECT_EQ(Blatt("K"), Zeilen({"",
                                  "Bestandskonto K 1000 Kasse",
                                  Kopf,
                                  "Anfangsbestand" + B(16) + "    500,00",
                                  "02.01.24 (E 1 Ev) Barverkauf  " + std::string("    238,00"),
                                  "05.01.24 (N 1 B) Einzahlung K " + B(15) + "100,00",
                                  "05.01.24 (E 2 Hh) Barverkauf  " + std::string("    107,00"),
                                  std::string("Endbestand Umlaufvermögen"_cp) + B(5) + B(15) + "745,00",
                                  Summenregel,
                                  B(30) + "    845,00" + "     845,00"}))
        << Schirm.AlsText();
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "K"), 745.0);
    // Turnovers leave out the opening and closing balance: 238 + 107 = 345 on the debit side,
    // against the printed total of 845.
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SOLLZUG, "K"), 345.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::HABENZUG, "K"), 100.0);
    EXPECT_TRUE(In(Menge::UMLAUFKONTEN, "K"));
    EXPECT_TRUE(In(Menge::AKTIVAKONTEN, "K"));
    EXPECT_FALSE(In(Menge::VERBINDKONTEN, "K"));
    EXPECT_TRUE(In(Menge::KontenMitKontoblatt, "K"));
}

TEST_F(Kontoblatt, BankAccountWithVoucherColumnAndRunningBalance) {
    Jahr();
    // The chart marks account 1200 with (Belegnr), hence the voucher numbers at the start of its
    // lines; the cash account has no such mark and no such column. The running balance goes 1.000
    // - 119 = 881, + 100 = 981, + 119 = 1.100, - 38 = 1.062. The lines follow the date, so B-4 of
    // 20.01. stands before B-3 of 31.01.
    Kontoblaetter.Zwischenstand = true;
    EXPECT_EQ(Blatt("B"),
              Zeilen({"",
                      "Bestandskonto B 1200 Bank",
                      B(34) + "SOLL" + B(7) + "HABEN   ZWISCHENSTAND",
                      "Anfangsbestand" + B(16) + "  1.000,00",
                      "B-1  02.01.24 (A 1 Wv) Warene " + B(15) + "119,00" + "     881,00 S",
                      "B-2  05.01.24 (N 1 K) Einzahl " + std::string("    100,00") + B(16) + "981,00 S",
                      "B-4  20.01.24 (N 2 F) Zahlung " + std::string("    119,00") + B(14) + "1.100,00 S",
                      "B-3  31.01.24 (N 3 1776) Umsa " + B(16) + "38,00" + "   1.062,00 S",
                      std::string("Endbestand Umlaufvermögen"_cp) + B(5) + B(13) + "1.062,00",
                      Summenregel,
                      B(30) + "  1.219,00" + "   1.219,00"}));
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "B"), 1062.0);

    // Per day: of the two cash lines of 05.01. only the second shows the balance.
    Kontoblaetter.ZwischenstandTag = true;
    // Drops the blank between the balance and its side letter, "738,00S" instead of "738,00 S".
    // The running balance switched on above is still in force; the 638,00 reached after the
    // transfer of 05.01. must not appear.
    Blatthilfen.SHohneLeerzeichen = true;
    EXPECT_EQ(Blatt("K"), Zeilen({"",
                                  "Bestandskonto K 1000 Kasse",
                                  B(34) + "SOLL" + B(7) + "HABEN   ZWISCHENSTAND",
                                  "Anfangsbestand" + B(16) + "    500,00",
                                  "02.01.24 (E 1 Ev) Barverkauf  " + std::string("    238,00") + B(16) + "738,00S",
                                  "05.01.24 (N 1 B) Einzahlung K " + B(15) + "100,00",
                                  "05.01.24 (E 2 Hh) Barverkauf  " + std::string("    107,00") + B(16) + "745,00S",
                                  std::string("Endbestand Umlaufvermögen"_cp) + B(5) + B(15) + "745,00",
                                  Summenregel,
                                  B(30) + "    845,00" + "     845,00"}));
}

TEST_F(Kontoblatt, ExpenseAndRevenueAccountsListNetAmounts) {
    Jahr();
    // A sheet of an expense or revenue account has a single amount column ending at column 40 and
    // shows no opening or closing line, so its rule spans columns 21 to 40.
    const std::string regel = B(20) + std::string(20, '=');
    // The booking holds 119,00 gross; the sheet divides by the factor 1,19 and lists 100,00.
    EXPECT_EQ(Blatt("W"), Zeilen({"",
                                  "Aufwandskonto W 4400 Wareneinkauf (soll)",
                                  "02.01.24 (A 1 Bv) Wareneinkau     100,00",
                                  regel,
                                  B(34) + "100,00"}));
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "W"), 100.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SOLLZUG, "W"), 100.0);

    // 238,00 / 1,19 = 200,00 and 119,00 / 1,19 = 100,00. The sale at 7 % was booked to H and must
    // not show up here.
    EXPECT_EQ(Blatt("E"), Zeilen({"",
                                  std::string("Ertragskonto E 8400 Erlöse (haben)"_cp),
                                  "02.01.24 (E 1 Kv) Barverkauf      200,00",
                                  "10.01.24 (E 3 Fv) Rechnung Kr     100,00",
                                  regel,
                                  B(34) + "300,00"}));
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "E"), -300.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::HABENZUG, "E"), 300.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SOLLZUG, "E"), 0.0);
}

TEST_F(Kontoblatt, VatAccountsCollectTheVatShares) {
    Jahr();
    // The VAT share is gross less net: 238 - 200 = 38 and 119 - 100 = 19, both in credit. The
    // payment of 38 is an ordinary booking on the debit side. The remaining 19 closes the account
    // on the debit side, and both totals are 57.
    EXPECT_EQ(Blatt("1776"), Zeilen({"",
                                     "Bestandskonto 1776 Umsatzsteuer 19%",
                                     Kopf,
                                     "Anfangsbestand" + B(16) + "      0,00",
                                     "02.01.24 (E 1 E 19%) Barverka " + B(16) + "38,00",
                                     "10.01.24 (E 3 E 19%) Rechnung " + B(16) + "19,00",
                                     "31.01.24 (N 3 B) Umsatzsteuer " + std::string("     38,00"),
                                     "zu verrechnende Umsatzsteuer  " + std::string("     19,00"),
                                     Summenregel,
                                     B(30) + "     57,00" + "      57,00"}));
    // Still owed, so negative: 38 debit less 57 credit. This also puts the account among the
    // liabilities.
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "1776"), -19.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SOLLZUG, "1776"), 38.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::HABENZUG, "1776"), 57.0);
    EXPECT_TRUE(In(Menge::PASSIVAKONTEN, "1776"));
    EXPECT_EQ(Zeitraeume.AnzahlMwst[0], 3);

    // Input VAT runs the other way: the 19,00 from the purchase is a debit, and the closing line
    // stands in credit. The account counts as an asset.
    EXPECT_EQ(Blatt("1576"), Zeilen({"",
                                     "Bestandskonto 1576 Vorsteuer 19%",
                                     Kopf,
                                     "Anfangsbestand" + B(16) + "      0,00",
                                     "02.01.24 (A 1 B 19%) Warenein " + std::string("     19,00"),
                                     "zu verrechnende Vorsteuer     " + B(16) + "19,00",
                                     Summenregel,
                                     B(30) + "     19,00" + "      19,00"}));
    EXPECT_TRUE(In(Menge::AKTIVAKONTEN, "1576"));

    // 107,00 at the factor 1,07 is 100,00 net and 7,00 VAT. A rate of one digit is padded to two,
    // which gives the double blank in "H  7%".
    EXPECT_EQ(Blatt("1771"), Zeilen({"",
                                     "Bestandskonto 1771 Umsatzsteuer 7%",
                                     Kopf,
                                     "Anfangsbestand" + B(16) + "      0,00",
                                     "05.01.24 (E 2 H  7%) Barverka " + B(17) + "7,00",
                                     "zu verrechnende Umsatzsteuer  " + std::string("      7,00"),
                                     Summenregel,
                                     B(30) + "      7,00" + "       7,00"}));
}

// A booking text with a ')' and a '|' of its own: the class letter and the note go to
// the journal's own parentheses, only the voucher number before the first '|' is cut
// out, and the rest of the text stays as it is, on a balance sheet with its voucher
// column as on an expense sheet without one.
TEST_F(Kontoblatt, TextsWithParenthesesAndBarsOfTheirOwn) {
    Jahr(Buchungen + "B-5 25.01.24 Rate 2) Teil|3 W:B 11,90\r\n");
    // The bracket and the booking text need 32 columns here, and the voucher column another 5. At
    // the usual width of 30 the end of the text would be cut off and the '|' could not be checked.
    Daten.PlatzBuchungstexte = 45;
    const std::string bank = Blatt("B");
    // 45 columns: "B-5" filled to the voucher width 3, two blanks, the text cut to 44
    EXPECT_NE(bank.find("\r\nB-5  25.01.24 (A 2 Wv) Rate 2) Teil|3" + B(8) + B(16) + "11,90\r\n"),
              std::string::npos)
        << bank;
    const std::string aufwand = Blatt("W");
    // 11,90 gross at 19 %: 10,00 net; the amount fills the line to 45 + 10 columns
    EXPECT_NE(aufwand.find("\r\n25.01.24 (A 2 Bv) Rate 2) Teil|3" + B(45 + 10 - 32 - 5) + "10,00\r\n"),
              std::string::npos)
        << aufwand;
}

TEST_F(Kontoblatt, ItemSheetOfAListAccount) {
    Jahr();
    // The items of the account have to be loaded before the search can find one. The result must
    // not be null, because Blatt takes a null item to mean the ordinary sheet of the whole
    // account, which would hide the cause of a failure.
    KontoGegenstaendeInDenHeap(K("F"));
    const tGegenstand* ar1 = GegenstandAktuellSuchen(K("F"), "AR-1");
    ASSERT_NE(ar1, nullptr);
    // The item sheet adds two quantity columns before the amounts. The invoice counts one piece in
    // debit and the payment one piece in credit, so quantity and amount both close at zero. The
    // brackets hold only the number, without class letter or counter account.
    EXPECT_EQ(Blatt("F", false, ar1),
              Zeilen({"",
                      "Bestandskonto F 1400 Forderungen",
                      "Unterkonto Gegenstand AR-1",
                      B(33) + "STK S" + B(3) + "STK H" + B(6) + "SOLL" + B(7) + "HABEN",
                      "Anfangsbestand" + B(16) + "  0,000 " + B(8) + "      0,00",
                      "10.01.24 ( 3) Rechnung Krone  " + std::string("  1,000 ") + B(8) + "    119,00",
                      "20.01.24 ( 2) Zahlung Krone   " + B(10) + "1,000 " + B(15) + "119,00",
                      "Endbestand" + B(20) + B(10) + "0,000 " + B(17) + "0,00",
                      B(30) + "======= ======= ========== ==========",
                      B(30) + "  1,000   1,000 " + "    119,00" + "     119,00"}));
    // The item sheet's closing sets the account's balance like any sheet.
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "F"), 0.0);
    // A balance of exactly zero leaves the account with the current assets.
    EXPECT_TRUE(In(Menge::UMLAUFKONTEN, "F"));
}

TEST_F(Kontoblatt, TLayout) {
    Jahr();
    Kontoblaetter.TKontoVerwendet = true;
    Kontoblaetter.Zwischenstand = true;  // no running balance in the T layout
    // Separates the two halves. Each half is 30 columns of text plus 10 of amount, and with the
    // blank beside the divider this makes the 41 characters on either side of the crossing in the
    // rule below. An empty left half is 40 blanks; an empty right half is left out, so such a line
    // ends right after the divider.
    const std::string t = " \xB3 ";
    const std::string tKopf = B(25) + "SOLL" + B(50) + "HABEN";
    // Entries are paired by their rank on each side and not by date: on the bank sheet B-2 of
    // 05.01. stands beside B-1 of 02.01. Opening and closing balances take lines of their own.
    const std::string tLinie = std::string(41, '\xC4') + '\xC2' + std::string(41, '\xC4');
    // Two debit and two credit entries side by side.
    EXPECT_EQ(Blatt("B"), Zeilen({"",
                                  "Bestandskonto B 1200 Bank",
                                  tKopf,
                                  tLinie,
                                  "Anfangsbestand" + B(16) + "  1.000,00" + t,
                                  "B-2  05.01.24 (N 1 K) Einzahl " + std::string("    100,00") + t +
                                      "B-1  02.01.24 (A 1 Wv) Warene " + "    119,00",
                                  "B-4  20.01.24 (N 2 F) Zahlung " + std::string("    119,00") + t +
                                      "B-3  31.01.24 (N 3 1776) Umsa " + "     38,00",
                                  B(40) + t + std::string("Endbestand Umlaufvermögen"_cp) + B(5) + "  1.062,00",
                                  B(20) + std::string(20, '=') + t + B(20) + std::string(20, '='),
                                  B(32) + "1.219,00" + t + B(32) + "1.219,00"}));
    // Two debit entries and one credit entry: the second line has an empty right column.
    EXPECT_EQ(Blatt("K"), Zeilen({"",
                                  "Bestandskonto K 1000 Kasse",
                                  tKopf,
                                  tLinie,
                                  "Anfangsbestand" + B(16) + "    500,00" + t,
                                  "02.01.24 (E 1 Ev) Barverkauf  " + std::string("    238,00") + t +
                                      "05.01.24 (N 1 B) Einzahlung K " + "    100,00",
                                  "05.01.24 (E 2 Hh) Barverkauf  " + std::string("    107,00") + t,
                                  B(40) + t + std::string("Endbestand Umlaufvermögen"_cp) + B(5) + "    745,00",
                                  B(20) + std::string(20, '=') + t + B(20) + std::string(20, '='),
                                  B(34) + "845,00" + t + B(34) + "845,00"}));
    // More credit than debit entries: the extra line starts with an empty left column.
    EXPECT_EQ(Blatt("0800"), Zeilen({"",
                                     "Bestandskonto 0800 Kapital",
                                     tKopf,
                                     tLinie,
                                     B(40) + t + "Anfangsbestand" + B(16) + "  1.500,00",
                                     "Endbestand" + B(20) + "  1.500,00" + t,
                                     B(20) + std::string(20, '=') + t + B(20) + std::string(20, '='),
                                     B(32) + "1.500,00" + t + B(32) + "1.500,00"}));
}

TEST_F(Kontoblatt, AccountWithoutBookingsShowsItsOpeningBalanceTwice) {
    Jahr();
    // The opening balance stands in credit, and the closing balance is entered in debit to even
    // the totals. No turnover is involved, so the balance stays at -1500.
    EXPECT_EQ(Blatt("0800"), Zeilen({"",
                                     "Bestandskonto 0800 Kapital",
                                     Kopf,
                                     "Anfangsbestand" + B(16) + B(13) + "1.500,00",
                                     "Endbestand" + B(20) + "  1.500,00",
                                     Summenregel,
                                     B(30) + "  1.500,00" + "   1.500,00"}));
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "0800"), -1500.0);
    EXPECT_TRUE(In(Menge::PASSIVAKONTEN, "0800"));
    EXPECT_FALSE(In(Menge::AKTIVAKONTEN, "0800"));
}

TEST_F(Kontoblatt, ABookingWithTheAccountOnBothSidesIsListedTwice) {
    Jahr();
    // The booking reader refuses such a pair, so the loaded booking is changed.
    for (DirGlied* b = Journaldaten.Journal[1]; b; b = b->Naechster())
        if (b->Text().find("B-2") != std::string::npos) b->Soll = b->Haben;
    const std::string blatt = Blatt("K");
    // One booking must give two lines, the credit line first, and each names K itself as the
    // counter account.
    EXPECT_NE(blatt.find("05.01.24 (N 1 K) Einzahlung K " + B(15) + "100,00\r\n"
                         "05.01.24 (N 1 K) Einzahlung K     100,00\r\n"),
              std::string::npos)
        << blatt;
    // The extra debit of 100 cancels the credit: 500 + 238 + 107 + 100 - 100 = 845. The debit
    // turnover rises from 345 to 445, and the credit turnover stays at 100.
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "K"), 845.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SOLLZUG, "K"), 445.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::HABENZUG, "K"), 100.0);
}

TEST_F(Kontoblatt, BalancesNearZeroAndTheDerivedSets) {
    Jahr();
    // Gives direct access to the opening value of an account, so that a test can set amounts below
    // one cent, which a booking file with two decimals could not supply. The sheet reads this
    // column when it is written, so a change takes effect on the next call.
    const auto ab = [](const std::string& konto) -> double& {
        return Konten.Jahreswerte.Spalten[Jahresspalte::AB][static_cast<std::size_t>(K(konto))];
    };
    // Less than half a cent prints as 0,00 throughout, yet the stored balance keeps 0.004. Being
    // positive, it leaves the account with the current assets.
    ab("4711") = 0.004;
    EXPECT_EQ(Blatt("4711"), Zeilen({"",
                                     "Bestandskonto 4711 Testkonto",
                                     Kopf,
                                     "Anfangsbestand" + B(16) + "      0,00",
                                     "Endbestand" + B(20) + B(17) + "0,00",
                                     Summenregel,
                                     B(30) + "      0,00" + "       0,00"}));
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "4711"), 0.004);
    EXPECT_TRUE(In(Menge::UMLAUFKONTEN, "4711"));
    EXPECT_FALSE(In(Menge::VERBINDKONTEN, "4711"));
    EXPECT_TRUE(In(Menge::KontenMitKontoblatt, "4711"));

    // -0.003 is stored without its sign; an account that should stay passive goes to the
    // liabilities when it closes at zero.
    ab("4711") = -0.003;
    // The sheet above left the account with the current assets. Taking it out makes sure that what
    // is found afterwards comes from the next sheet.
    LongsetEntfernen(Konten.Kontenmengen[Menge::UMLAUFKONTEN], K("4711"));
    KontoInMengeAufnehmen(K("4711"), Menge::SOLLTEPASSIVKONTEN);
    Blatt("4711");
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "4711"), 0.003);
    EXPECT_TRUE(In(Menge::VERBINDKONTEN, "4711"));
    EXPECT_FALSE(In(Menge::UMLAUFKONTEN, "4711"));

    // A current account in credit moves from the current assets to the liabilities.
    ab("K") = -2000.0;
    Blatt("K");
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "K"), -1755.0);
    EXPECT_TRUE(In(Menge::VERBINDKONTEN, "K"));
    EXPECT_FALSE(In(Menge::UMLAUFKONTEN, "K"));
    EXPECT_TRUE(In(Menge::PASSIVAKONTEN, "K"));
}

TEST_F(Kontoblatt, VatRateTexts) {
    Jahr();
    // The sheet works out the VAT share when it is written, so a factor changed after loading
    // applies to bookings already in the journal. The second factor belongs to the reduced rate.
    Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.075, 1.19, 1.0};
    const std::string blatt = Blatt("1771");
    // 107,00 gross at 7,5 %: 99,53 net, 7,47 VAT.
    EXPECT_NE(blatt.find("05.01.24 (E 2 H 7,5%) Barverk " + B(17) + "7,47\r\n"), std::string::npos) << blatt;
    // The whole-number rate must keep its short form while the other rate has a decimal. "7,5%" is
    // one character longer than " 7%" and costs the booking text one letter, "Barverk" instead of
    // "Barverka".
    EXPECT_NE(Blatt("1776").find("(E 1 E 19%)"), std::string::npos);
    Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.0};
    EXPECT_NE(Blatt("1771").find("(E 2 H  7%)"), std::string::npos);
}

TEST_F(Kontoblatt, LongVouchersDoNotWidenTheVoucherColumn) {
    Jahr(Buchungen + std::string("ABCDEFGHIJKLMNOPQRST 15.01.24 Gebühr W:B 11,90\r\n"_cp));
    const std::string blatt = Blatt("B");
    // The short vouchers keep their column of 3 although one voucher has 20 letters.
    EXPECT_NE(blatt.find("\r\nB-1  02.01.24 (A 1 Wv) Warene "), std::string::npos) << blatt;
    // The long voucher is printed in full and pushes its own text to the right: 20 letters and two
    // blanks leave 7 of the 29 characters, so even the date is cut to "15.01.2". The amount keeps
    // its column.
    EXPECT_NE(blatt.find("\r\nABCDEFGHIJKLMNOPQRST  15.01.2 " + B(16) + "11,90\r\n"), std::string::npos) << blatt;
}

TEST_F(Kontoblatt, ConvertedAmountsArePrintedOnlyTheValuesStayUnconverted) {
    Jahr();
    // Printed amounts are divided by this rate: 500,00 becomes 250,00 and 107,00 becomes 53,50.
    // The totals agree as well, since 845 / 2 = 422,50.
    Daten.EuroUmrechnung = 2.0;
    EXPECT_EQ(Blatt("K", true), Zeilen({"",
                                        "Bestandskonto K 1000 Kasse",
                                        Kopf,
                                        "Anfangsbestand" + B(16) + "    250,00",
                                        "02.01.24 (E 1 Ev) Barverkauf  " + std::string("    119,00"),
                                        "05.01.24 (N 1 B) Einzahlung K " + B(16) + "50,00",
                                        "05.01.24 (E 2 Hh) Barverkauf  " + std::string("     53,50"),
                                        std::string("Endbestand Umlaufvermögen"_cp) + B(5) + B(15) + "372,50",
                                        Summenregel,
                                        B(30) + "    422,50" + "     422,50"}));
    // The stored values stay in the booking currency. If they were converted too, whatever reads
    // them after the sheet would get 372,50 in place of 745,00.
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "K"), 745.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SOLLZUG, "K"), 345.0);
    EXPECT_NE(Blatt("E", true).find(B(34) + "150,00\r\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "E"), -300.0);
}

TEST_F(Kontoblatt, SilentSheetsComputeTheirValues) {
    Jahr();
    // Switches off the printing but not the calculation. The file is still created and stays
    // empty, while balances and turnovers must equal those of a printed sheet, such as 119 + 38 =
    // 157 for the bank's credit side.
    Blatthilfen.AusgabeEin = false;
    EXPECT_EQ(Blatt("B"), "");
    EXPECT_EQ(Blatt("W"), "");
    EXPECT_EQ(Blatt("1776"), "");
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "B"), 1062.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::HABENZUG, "B"), 157.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "W"), 100.0);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "1776"), -19.0);
}

TEST_F(Kontoblatt, BookingsMarkedNlbtOnTheLastBookingDayAreLeftOff) {
    Jahr(Buchungen + "K-9 31.01.24 Kassenabschluss (NLBT) B:K 5,00\r\n");
    // The mark counts on the last booking day, so the test makes sure first that the marked
    // booking falls on it.
    ASSERT_EQ(Zeitraeume.LetztesBuchungsdatum, Tag("31.01.24"));
    const std::string blatt = Blatt("K");
    EXPECT_EQ(blatt.find("Kassenabschluss"), std::string::npos) << blatt;
    // The booking is missing from the sum as well as from the lines; with it the balance would be
    // 745 - 5 = 740.
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "K"), 745.0);
}

TEST_F(Kontoblatt, SheetsInFilesOfTheirOwn) {
    Jahr();
    // KontoSchreiben now opens and closes a file for each account by itself, which is why the loop
    // neither opens one nor closes one.
    Kontoblaetter.KontoblattDatei = true;
    Daten.Firma = "Muster GmbH";
    Zeitraeume.HeuteText = "15.01.2025";
    // Entry 1 heads the file, the line with the firm and the day follows, and entry 0 comes
    // directly before the sheet.
    Daten3.Kontenanfang[1] = {"Kontenblatt"};
    Daten3.Kontenanfang[0] = {"---"};
    struct Fall {
        std::string konto, datei;
    };
    // The file name shows the kind of account: a balance account with one letter doubles it (KK),
    // an expense account has its letter on the left (W-), and a revenue account on the right (-E).
    // Accounts known by their number use it unchanged.
    for (const Fall& f : {Fall{"K", "KK.KTO"}, Fall{"W", "W-.KTO"}, Fall{"E", "-E.KTO"}, Fall{"0800", "0800.KTO"},
                          Fall{"1776", "1776.KTO"}}) {
        Positionen.AktuellesKonto = K(f.konto);
        EXPECT_TRUE(KontoSchreiben(false, nullptr)) << Schirm.AlsText();
        EXPECT_FALSE(Ausgabe.AusgabedateiOffen) << f.datei;
        const std::string inhalt = DateiLesen(ImJahr(f.datei));
        // Searching backwards from position 0 can only match at the very start, so this checks how
        // the file begins.
        EXPECT_EQ(inhalt.rfind("Kontenblatt\r\nMuster GmbH  Tag der Aufstellung: 15.01.2025\r\n---\r\n", 0), 0u)
            << f.datei << "\n"
            << inhalt;
    }
    EXPECT_NE(DateiLesen(ImJahr("KK.KTO")).find(B(30) + "    845,00     845,00\r\n"), std::string::npos);

    // A sheet whose file cannot be created fails at once.
    std::filesystem::create_directories(test::FirmaTest::Jahr / "BB.KTO");
    // A directory that already bears the name BB.KTO keeps the file from being created.
    Positionen.AktuellesKonto = K("B");
    EXPECT_FALSE(KontoSchreiben(false, nullptr));
    EXPECT_TRUE(Schirm.Enthaelt("BB.KTO kann nicht angelegt werden")) << Schirm.AlsText();
    // The account is entered among those with a sheet even though its file could not be written.
    EXPECT_TRUE(In(Menge::KontenMitKontoblatt, "B"));
}

// The headings of the settings name the firm through its placeholder: a firm copied
// from another and renamed shows its own name, and '#' stays as it is written.
TEST_F(Kontoblatt, HeadingsFillInTheFirmsPlaceholders) {
    Jahr();
    // The literal is split after \xE4 because the following "c" is a hexadecimal digit and would
    // be read as part of the escape. Before a "t", as in the heading below, no split is needed.
    Daten.Firma =
        "B\xE4"
        "ckerei Sonnenschein GmbH";
    Zeitraeume.BuchungsjahrText = "2026";
    Zeitraeume.HeuteText = "15.01.2026";
    Daten3.Kontenanfang[1] = {"[FIRMA] - Kontenbl\xE4tter [JAHR]"};
    Daten3.Kontenanfang[0] = {"[FIRMA] Blatt #"};
    // In a shared output file only entry 0 is printed, after a blank line. Entry 1 belongs to
    // sheets in files of their own and is checked further down.
    const std::string blatt = Blatt("K");
    EXPECT_EQ(blatt.rfind("\r\nB\xE4"
                          "ckerei Sonnenschein GmbH Blatt #\r\n",
                          0),
              0u)
        << blatt;

    Kontoblaetter.KontoblattDatei = true;
    Positionen.AktuellesKonto = K("K");
    EXPECT_TRUE(KontoSchreiben(false, nullptr)) << Schirm.AlsText();
    const std::string datei = DateiLesen(ImJahr("KK.KTO"));
    EXPECT_EQ(datei.rfind("B\xE4"
                          "ckerei Sonnenschein GmbH - Kontenbl\xE4tter 2026\r\n"
                          "B\xE4"
                          "ckerei Sonnenschein GmbH  Tag der Aufstellung: 15.01.2026\r\n"
                          "B\xE4"
                          "ckerei Sonnenschein GmbH Blatt #\r\n",
                          0),
              0u)
        << datei;
}

TEST_F(Kontoblatt, VatProfitAndLossAccountWritesItsSummaryIntoItsOwnFile) {
    // The added account is an expense account that also collects VAT, so both kinds of sheet have
    // a say in it. The 's' in the booking below selects the fourth VAT factor.
    const std::string plan = test::Blattplan + "***Aufwandskonten\r\nV 4991 Vorsteuer Sonder (AutoVstS)\r\n";
    Jahr(Buchungen + "X-1 03.01.24 Sonderkauf W:B s 110,00\r\n", plan);
    // Set after loading, because JahrBuchen puts the fourth factor back to 1.0. With 1.10 the
    // booking of 110,00 splits into 100,00 net and 10,00 VAT.
    Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.10};
    ASSERT_TRUE(In(Menge::UMSATZSTEUERKONTEN, "V"));
    ASSERT_TRUE(In(Menge::ERFOLGSKONTEN, "V"));
    const std::string summe = Zeilen({B(20) + std::string(20, '='), "Erstattbare Vorsteuer" + B(14) + "10,00"});
    EXPECT_EQ(Blatt("V"), Zeilen({"", "Aufwandskonto V 4991 Vorsteuer Sonder (soll)", "",
                                  "03.01.24 (A 2 B 10%) Sonderka      10,00"}) +
                              summe);
    EXPECT_DOUBLE_EQ(Wert(Jahresspalte::SALDO, "V"), 10.0);

    // With a file of its own, the summary has to be written before that file is closed. It must be
    // the last thing in VV.KTO, and no output file may remain open.
    Kontoblaetter.KontoblattDatei = true;
    Positionen.AktuellesKonto = K("V");
    EXPECT_TRUE(KontoSchreiben(false, nullptr)) << Schirm.AlsText();
    EXPECT_FALSE(Ausgabe.AusgabedateiOffen);
    const std::string inhalt = DateiLesen(ImJahr("VV.KTO"));
    // A shorter file would make the unsigned subtraction below wrap round and substr throw, so the
    // test stops here instead.
    ASSERT_GE(inhalt.size(), summe.size()) << inhalt;
    EXPECT_EQ(inhalt.substr(inhalt.size() - summe.size()), summe) << inhalt;
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
}

TEST_F(Kontoblatt, TableListModeAndAnEarlierError) {
    Jahr();
    Konverter.KonverterTabellenliste = true;
    const std::string blatt = Blatt("W");
    EXPECT_NE(blatt.find("Aufwandskonto W 4400 Wareneinkauf (soll)\r\n.TA NO\r\n"), std::string::npos) << blatt;
    // The closing mark with its line end is 5 characters long and has to be the last thing in the
    // output.
    EXPECT_EQ(blatt.substr(blatt.size() - 5), ".TA\r\n");
    Konverter.KonverterTabellenliste = false;

    // After an error of the run the sheet is still written, but the caller is told to stop.
    Konten.FehlerGemeldet = true;
    EXPECT_TRUE(rewritedat("fehler.txt"));
    Positionen.AktuellesKonto = K("K");
    EXPECT_FALSE(KontoSchreiben(false, nullptr));
    AusgabedateiSchliessen();
    EXPECT_NE(DateiLesen(ImJahr("fehler.txt")).find("Endbestand"), std::string::npos);
    EXPECT_TRUE(Schirm.Enthaelt("Abbruch"));
}

TEST_F(Kontoblatt, AVatFactorOfZeroStopsTheSheet) {
    Jahr();
    // The zero takes the place of the 19 % factor, which the bookings of both accounts use. Net
    // amounts are found by dividing by it, so the sheet has to stop with a message.
    Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 0.0, 1.0};
    for (const char* konto : {"W", "1776"}) {
        // Cleared in each round, so that the message of the first account can't pass for that of
        // the second.
        Schirm.Zeilen.clear();
        EXPECT_TRUE(rewritedat("blatt.txt"));
        Positionen.AktuellesKonto = K(konto);
        EXPECT_FALSE(KontoSchreiben(false, nullptr)) << konto;
        AusgabedateiSchliessen();
        EXPECT_TRUE(Schirm.Enthaelt("Mehrwertsteuer ist auf 0 gesetzt")) << Schirm.AlsText();
        // The missing rule shows that the sheet broke off before its totals.
        EXPECT_EQ(DateiLesen(ImJahr("blatt.txt")).find("====="), std::string::npos) << konto;
    }
}

TEST_F(Kontoblatt, NoAccountNoSheet) {
    Jahr();
    EXPECT_TRUE(rewritedat("leer.txt"));
    // Account 0 means no account at all. That is not an error: the call succeeds and writes
    // nothing.
    Positionen.AktuellesKonto = 0;
    EXPECT_TRUE(KontoSchreiben(false, nullptr));
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(ImJahr("leer.txt")), "");
}

TEST_F(Kontoblatt, TheIndexFollowsANewLoadOfTheJournal) {
    Jahr();
    // The comma runs Blatt first and drops its text, so the balance read next is the one just
    // computed.
    EXPECT_DOUBLE_EQ((Blatt("K"), Wert(Jahresspalte::SALDO, "K")), 745.0);
    // A second booking file read later in the run reloads the journal.
    DateiSchreiben("NACH.TXT", "K-5 28.01.24 Barverkauf K:E 11,90\r\n");
    Journaldateien.Buchungsdateiliste = {"BUCH.TXT", "NACH.TXT"};
    ASSERT_TRUE(AneSchreiben("")) << Schirm.AlsText();
    ASSERT_TRUE(ANEladen()) << Schirm.AlsText();
    // 745,00 + 11,90 = 756,90. The first sheet already used the index, so places kept from the old
    // journal would miss the new sale.
    EXPECT_DOUBLE_EQ((Blatt("K"), Wert(Jahresspalte::SALDO, "K")), 756.9);
    // The new sale adds 11,90 - 10,00 = 1,90 VAT in credit: -19,00 - 1,90 = -20,90.
    EXPECT_DOUBLE_EQ((Blatt("1776"), Wert(Jahresspalte::SALDO, "1776")), -20.9);
}

// A large opening balance and 100.000 small bookings: added one by one in plain doubles
// the balance would drift to 987.661.321,01; the sheet keeps it exact in cents.
TEST_F(Kontoblatt, SumsStayExactInCents) {
    PlanLaden();
    tJournal& j = Journaldaten;
    // A fresh block replaces the stored records. The class lists are emptied along with it, as
    // their entries belonged to the block before.
    j.Speicher = std::make_shared<tJournalblock>();
    j.Journal = {};
    // Date order within the list: the dates below repeat, so the bookings are sorted by
    // date before they are appended.
    std::vector<int> folge(100000);
    for (int i = 0; i < 100000; ++i) folge[static_cast<std::size_t>(i)] = i;
    // Adds up to 10 steps of 32 and up to 27 single steps to the first date. For i = 299 this is
    // 299 / 28 = 10, so 320, plus 299 % 28 = 19, together 339.
    const auto datum = [](int i) { return Tag("02.01.24") + i % 300 / 28 * 32 + i % 28; };
    // The stable sort keeps bookings of the same date in the order of their numbers.
    std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) { return datum(a) < datum(b); });
    for (int i : folge) {
        DirGlied& b = j.Speicher->Anhaengen(j.Journal[1]);
        b.Datum = datum(i);
        b.Buchungsart = 'N';
        b.Soll = K("K");
        b.Haben = K("B");
        // 0.07 has no exact double, so adding it 100.000 times builds up an error that shows
        // beside a large balance. In cents the sum is exactly 700.000.
        b.Betrag = 0.07;
        b.TextAblegen(j.Speicher->Texte, "02.01.24 (" + std::to_string(i + 1) + ") Einzahlung");
    }
    // The loader is not used here, so the number of bookings is set by hand to match the records
    // appended.
    j.GeladeneBuchungen = 100000;
    Konten.Jahreswerte.Spalten[Jahresspalte::AB][static_cast<std::size_t>(K("K"))] = 987654321.0;

    Blatthilfen.AusgabeEin = false;
    Positionen.AktuellesKonto = K("K");
    ASSERT_TRUE(KontoSchreiben(false, nullptr));
    // 987.654.321 + 7.000 = 987.661.321, compared as printed, where a drift of one cent would
    // show.
    EXPECT_EQ(BetragFormatieren(0, -1, Wert(Jahresspalte::SALDO, "K")), "987.661.321,00");
    EXPECT_NEAR(Wert(Jahresspalte::SALDO, "K"), 987661321.0, 1e-6);
    EXPECT_NEAR(Wert(Jahresspalte::SOLLZUG, "K"), 7000.0, 1e-9);
    Positionen.AktuellesKonto = K("B");
    ASSERT_TRUE(KontoSchreiben(false, nullptr));
    EXPECT_NEAR(Wert(Jahresspalte::SALDO, "B"), -7000.0, 1e-9);
}

// The index lists a booking by its place in its class list; the list runs over several
// pieces of the journal block. Every third booking leaves the cash account out, the
// others alternate between its debit and its credit side, each with an amount of its
// own: a place that found its neighbour's record would move amounts between the sides.
TEST_F(Kontoblatt, TheIndexFindsEveryBookingOverThePiecesOfTheJournal) {
    PlanLaden();
    tJournal& j = Journaldaten;
    j.Speicher = std::make_shared<tJournalblock>();
    j.Journal = {};
    constexpr int n = 140000;
    std::int64_t soll = 0, haben = 0;
    int sollZeilen = 0, habenZeilen = 0;
    for (int i = 0; i < n; ++i) {
        DirGlied& b = j.Speicher->Anhaengen(j.Journal[1]);
        // 500 bookings share a date and the dates only rise, so the list is in date order without
        // sorting.
        b.Datum = Tag("02.01.24") + i / 500;
        b.Buchungsart = 'N';
        const std::int64_t cent = i + 1;
        b.Betrag = static_cast<double>(cent) / 100.0;
        switch (i % 3) {
            case 0:
                b.Soll = K("K");
                b.Haben = K("B");
                soll += cent;
                ++sollZeilen;
                break;
            case 1:
                b.Soll = K("B");
                b.Haben = K("K");
                haben += cent;
                ++habenZeilen;
                break;
            default:
                b.Soll = K("E");
                b.Haben = K("B");
        }
        b.TextAblegen(j.Speicher->Texte, "02.01.24 (" + std::to_string(i + 1) + ") Einzahlung");
    }
    j.GeladeneBuchungen = n;

    const std::string blatt = Blatt("K");
    EXPECT_NEAR(Wert(Jahresspalte::SOLLZUG, "K"), static_cast<double>(soll) / 100.0, 1e-6);
    EXPECT_NEAR(Wert(Jahresspalte::HABENZUG, "K"), static_cast<double>(haben) / 100.0, 1e-6);
    // The 7 other lines are the blank line, account name, column heading, opening balance, closing
    // balance, rule and totals.
    EXPECT_EQ(static_cast<int>(std::count(blatt.begin(), blatt.end(), '\n')), sollZeilen + habenZeilen + 7);
    // the bookings on either side of the first piece's end (2,047 records, i up to 2046)
    // in their places; the sheet shows the class letter and the counter account in the
    // text's brackets
    for (int i : {2046, 2047, 2049})
        EXPECT_NE(blatt.find("(N" + std::to_string(i + 1) + " B) "), std::string::npos) << i;
    for (int i : {2045, 2048})  // these leave the cash account out
        EXPECT_EQ(blatt.find("(N" + std::to_string(i + 1) + " B) "), std::string::npos) << i;
}

// The index keeps an account's places as distances from the place before, in one to
// five bytes. Each length and each step from one length to the next, read back in turn.
TEST(Indexplaetze, DistancesOfEveryLengthComeBack) {
    const std::vector<std::uint32_t> plaetze = {
        0, 1, 2, 129, 257, 16640, 33024, 2130175, 4227327, 272662782, 541098238, 541098239, 0xFFFFFFFFu};
    std::vector<std::uint8_t> bytes;
    // Starting from 0 makes the first place its own distance, so place 0 takes one byte.
    std::uint32_t vorher = 0;
    for (std::uint32_t p : plaetze) {
        const std::size_t n = tIndexplaetze::Laenge(p - vorher);
        const std::size_t alt = bytes.size();
        // The buffer grows before the write, and the target is computed from data() afterwards
        // because growing may move it. Schreiben has to end exactly where Laenge said it would.
        bytes.resize(alt + n);
        EXPECT_EQ(tIndexplaetze::Schreiben(bytes.data() + alt, p - vorher), bytes.data() + alt + n) << p;
        vorher = p;
    }
    // 1, 1, 1, 1 (127), 2 (128), 2 (16383), 3 (16384), 3 (2^21 - 1), 4 (2^21),
    // 4 (2^28 - 1), 5 (2^28), 1, 5 bytes
    EXPECT_EQ(bytes.size(), 33u);
    // The reader works on pointers into the buffer, so it is created only once the buffer has its
    // final size. It adds the distances up again and returns whole places.
    tIndexplaetze lesen(bytes.data(), bytes.data() + bytes.size());
    std::vector<std::uint32_t> gelesen;
    while (!lesen.Ende()) gelesen.push_back(lesen.Naechster());
    EXPECT_EQ(gelesen, plaetze);
}

// An account's bookings far apart in a class list: distances of one, two and three
// bytes through the whole sheet. Each booking has an amount of its own, so a place read
// wrong shows in the turnover or the lines.
TEST_F(Kontoblatt, TheIndexReadsDistancesOfSeveralBytes) {
    PlanLaden();
    tJournal& j = Journaldaten;
    j.Speicher = std::make_shared<tJournalblock>();
    j.Journal = {};
    // The distances are 0, 1, 126, 128, 1, 16383, 1, 16384 and 1. Up to 127 takes one byte, up to
    // 16383 two, and 16384 takes three; the single steps in between check the return to one byte.
    const std::vector<int> kasse = {0, 1, 127, 255, 256, 16639, 16640, 33024, 33025};
    std::int64_t summe = 0;
    std::size_t naechste = 0;
    for (int i = 0; i <= kasse.back(); ++i) {
        DirGlied& b = j.Speicher->Anhaengen(j.Journal[1]);
        b.Datum = Tag("02.01.24") + i / 200;
        b.Buchungsart = 'N';
        const std::int64_t cent = i + 1;
        b.Betrag = static_cast<double>(cent) / 100.0;
        b.Soll = K("E");
        b.Haben = K("B");
        // The bookings at the listed places debit cash; the rest only fill the gaps. The size
        // check comes first because the list is used up after its last entry.
        if (naechste < kasse.size() && kasse[naechste] == i) {
            b.Soll = K("K");
            summe += cent;
            ++naechste;
        }
        b.TextAblegen(j.Speicher->Texte, "02.01.24 (" + std::to_string(i + 1) + ") Einzahlung");
    }
    j.GeladeneBuchungen = kasse.back() + 1;

    const std::string blatt = Blatt("K");
    // The nine amounts add up to 99.976 cents, or 999,76.
    EXPECT_NEAR(Wert(Jahresspalte::SOLLZUG, "K"), static_cast<double>(summe) / 100.0, 1e-9);
    EXPECT_EQ(static_cast<std::size_t>(std::count(blatt.begin(), blatt.end(), '\n')), kasse.size() + 7);
    std::size_t ab = 0;
    for (int i : kasse) {
        // Each search starts at the previous find, so the lines must also appear in the order of
        // their places.
        const std::size_t stelle = blatt.find("(N" + std::to_string(i + 1) + " B) ", ab);
        EXPECT_NE(stelle, std::string::npos) << i;
        if (stelle != std::string::npos) ab = stelle;
    }
}

TEST(Belegnummer, SplitAndCut) {
    struct Fall {
        std::string text, beleg, ohne;
    };
    // The voucher number stands between the blank after the first bracket and the '|'. A bar
    // before the bracket, or one directly behind it without a blank, is plain text and stays. An
    // empty voucher number still loses its bar.
    const Fall faelle[] = {
        {"02.01.24 ( 1) B-1|Miete", "B-1", "02.01.24 ( 1) Miete"},
        {"02.01.24 ( 1)  B-1|Miete", "B-1", "02.01.24 ( 1) Miete"},
        {"02.01.24 ( 1) Miete", "", "02.01.24 ( 1) Miete"},
        {"02.01.24 ( 1) |Miete", "", "02.01.24 ( 1) Miete"},
        {"a|b ( 1) c", "", "a|b ( 1) c"},
        {"( 1)|x", "", "( 1)|x"},
    };
    for (const Fall& f : faelle) {
        std::string t = f.text;
        // With false the number is only read and the text must stay untouched; with true it is cut
        // out as well. The reading call comes first because both work on the same string.
        EXPECT_EQ(BelegnummerAbtrennen(t, false), f.beleg) << f.text;
        EXPECT_EQ(t, f.text);
        EXPECT_EQ(BelegnummerAbtrennen(t, true), f.beleg) << f.text;
        EXPECT_EQ(t, f.ohne) << f.text;
    }
}

}  // namespace
}  // namespace km
