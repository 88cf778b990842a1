/*
 * Tests the readers that load opening balances, budgets, an item catalogue, opening items and
 * booking counts from text files, and the store of free variables. A typical test writes a small
 * file into the year directory, calls a reader, then compares the account tables in Konten and the
 * findings collected in Schirm. Results travel through this shared state rather than through
 * return values, which only tell whether loading may go on. Tests that run several cases in one
 * fixture therefore have to clear findings, balances or items between cases. Many tests also check
 * that Eingabe.Eingabetiefe is back at 0, so that neither success nor an aborted read leaves an
 * input open.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal.h"
#include "accounts/items/opening_balances.h"
#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

// A small chart: letter, number; 1 and 2 are list accounts, 6 a VAT account.
struct Konto {
    // 0 marks an account without a letter; SetUp then leaves both letter tables alone for it.
    char buchstabe;
    const char* nummer;
};
// The position decides the account index: entry 0 is account 1. The constants below repeat this
// order by hand, so inserting or moving an entry means renumbering them. "1200" is entry 3 and
// therefore account 4, Bank.
constexpr Konto Kontenliste[] = {{'A', "0400"}, {'F', "1400"}, {'K', "1000"}, {'B', "1200"},
                                 {0, "0800"},   {'U', "1776"}, {0, "4400"},   {0, "1300"}};
constexpr std::int32_t Fuhrpark = 1, Forderungen = 2, Kasse = 3, Bank = 4, Kapital = 5, Ust = 6, Erloese = 7,
                       Wechsel = 8;

// Gives the tests the same chart of eight accounts with known set memberships, on top of the firm
// and year directories of the base fixture.
class AnfangsdatenTest : public test::FirmaTest {
protected:
    void SetUp() override {
        FirmaTest::SetUp();
        const auto n = static_cast<std::int32_t>(std::size(Kontenliste));
        Initialisieren(n);
        Konten.Kontenanzahl = n;
        // Emptied first so that an account belongs to a set only through the calls at the end of
        // SetUp or through the reader under test.
        for (auto& menge : Konten.Kontenmengen) LongsetLeeren(menge);
        // Account indices start at 1, the list at 0, hence the shift by one when the entry is
        // fetched.
        for (std::int32_t i = 1; i <= n; ++i) {
            const Konto& k = Kontenliste[i - 1];
            Konten.Nummern[static_cast<std::size_t>(i)] = k.nummer;
            NummerEintragen(i, k.nummer);
            // Letters are entered in both directions, since input may name an account by letter
            // and messages may name it by letter too. For K this sets Buchstaben[3] to 'K' and
            // Buchstabenkonto['K'] to 3.
            if (k.buchstabe) {
                Konten.Buchstaben[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(k.buchstabe);
                Konten.Buchstabenkonto[static_cast<unsigned char>(k.buchstabe)] = i;
            }
        }
        // Only accounts 1 and 2 become list accounts. The catalogue test relies on Bank not being
        // one to provoke its first finding.
        KontoInMengeAufnehmen(Fuhrpark, Menge::LISTENKONTEN);
        KontoInMengeAufnehmen(Fuhrpark, Menge::ANLAGEKONTEN);
        KontoInMengeAufnehmen(Forderungen, Menge::LISTENKONTEN);
        // BookingCounts needs this membership: the VAT account has no line in its file and must
        // still count as booked.
        KontoInMengeAufnehmen(Ust, Menge::UMSATZSTEUERKONTEN);
    }

    // The sign carries the side: debit (S) is positive, credit (H) negative.
    double AB(std::int32_t konto) const { return Konten.Anfangsbestaende[static_cast<std::size_t>(konto)]; }

    // Compares the complete message text, so a changed word or a missing trailing blank fails.
    // Position and number of occurrences are not checked here.
    bool Gemeldet(const std::string& meldung) const {
        for (const auto& f : Schirm.Fundstellen)
            if (f.meldung == meldung) return true;
        return false;
    }
};

// ---------------------------------------------------------------------------
// AB and budget

TEST_F(AnfangsdatenTest, OpeningBalancesWithSidesLettersAndConditions) {
    // Mixes the accepted line forms: number alone, letter alone, letter with number, trailing
    // comment, comment lines with // and *, and an empty line. The amounts balance: 250 + 12,000
    // debit against 1,500 + 10,750 credit, 12,250 on each side.
    DateiSchreiben("AB.TXT", std::string("Anfangsbestände 2024 // Eröffnung\r\n"_cp) +
                   "// Kommentarzeile\r\n"
                   "1200 1.500,00 H\r\n"
                   "K 250,00 S\r\n"
                   "A 0400 12.000,00 S   // Fuhrpark\r\n"
                   "* Kommentarzeile\r\n"
                   "\r\n"
                   ".IF NIEMALS\r\n"
                   "1400 999,00 S\r\n"
                   ".END\r\n"
                   "0800 10.750,00 H\r\n");
    EXPECT_TRUE(AbOderBudgetLesen("AB", false, false)) << Schirm.AlsText();
    EXPECT_DOUBLE_EQ(AB(Bank), -1500.0);
    EXPECT_DOUBLE_EQ(AB(Kasse), 250.0);
    EXPECT_DOUBLE_EQ(AB(Fuhrpark), 12000.0);
    // NIEMALS is not set, so the 999,00 between .IF and .END must not arrive; the 0800 line after
    // .END counts again.
    EXPECT_DOUBLE_EQ(AB(Forderungen), 0.0);
    EXPECT_DOUBLE_EQ(AB(Kapital), -10750.0);
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
    // The flag for reading opening balances must not outlast the call.
    EXPECT_FALSE(Konten.Leseart.Anfangsbestaende);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(AnfangsdatenTest, OpeningBalancesWithoutAnyCreditMarkDrawTheReminder) {
    // "Endbestände" is accepted as a title as well. No line has an H, and 1200 has no mark at all.
    DateiSchreiben("AB.TXT", std::string("Endbestände Vorjahr\n1200 1.500,00\n1000 250,00 S\n"_cp));
    EXPECT_TRUE(AbOderBudgetLesen("AB", false, false));
    // An unmarked amount is taken as debit. The reminder is printed as one error line, yet the
    // call still succeeds.
    EXPECT_DOUBLE_EQ(AB(Bank), 1500.0);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);
    EXPECT_TRUE(Schirm.Enthaelt(
        std::string("In der Datei AB.TXT müssen die Soll-Anfangsbestände mit S hinter dem Betrag markiert werden!"_cp)));
}

TEST_F(AnfangsdatenTest, OpeningBalanceErrorsStopTheReading) {
    // Each case holds one faulty line and the finding it must cause. The amount 1,500 is refused
    // for its three decimals instead of being read as fifteen hundred, and 10.000.000.000.000,00
    // lies one cent above the permitted maximum.
    struct Fall {
        const char* zeile;
        std::string_view meldung;
        std::uint8_t dateiart;
    } faelle[] = {
        {"9999 1,00 S", "Kontonummer 9999 unbekannt."_cp, 4},
        {"X 1,00 S", "Kontobuchstabe X unbekannt."_cp, 4},
        {"B 1000 1,00 S", "Kontobuchstabe und Kontonummer weichen voneinander ab"_cp, 4},
        {"1200 1,500 S", "Im Betrag müssen hinter dem Komma zwei Stellen für Cent stehen"_cp, 4},
        {"1200 10.000.000.000.000,00 S", "Betrag zu groß: höchstens 9.999.999.999.999,99"_cp, 4},
        {"Bank 1,00 S",
         "Die Reihenfolge der Eingabedaten ist nicht OK. Richtige Anwendung: Kontobuchst. bzw. -Nummer Leertaste "
         "Zahl Leertaste S bzw. H"_cp,
         4},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        // The cases share one fixture. Findings or balances left from the previous case would let
        // the checks below pass without the reader having done anything.
        Schirm.Fundstellen.clear();
        Schirm.Zeilen.clear();
        Konten.FehlerGemeldet = false;
        Konten.Anfangsbestaende.assign(Konten.Anfangsbestaende.size(), 0.0);
        DateiSchreiben("AB.TXT", std::string("Anfangsbestände\n1000 5,00 H\n"_cp) + f.zeile + "\n1200 7,00 S\n");
        EXPECT_FALSE(AbOderBudgetLesen("AB", false, false));
        EXPECT_TRUE(Gemeldet(std::string(f.meldung))) << Schirm.AlsText();
        // Has to be fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(Schirm.Fundstellen.empty());
        EXPECT_EQ(Schirm.Fundstellen.back().dateiart, f.dateiart);
        EXPECT_EQ(Schirm.Fundstellen.back().zeilennummer, 3);
        EXPECT_TRUE(Schirm.Enthaelt("Abbruch"));
        // Entries before the error stay in the table; an aborted read is not rolled back.
        EXPECT_DOUBLE_EQ(AB(Kasse), -5.0);
        EXPECT_DOUBLE_EQ(AB(Bank), 0.0);  // the line after the error is not read
        EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    }
}

TEST_F(AnfangsdatenTest, ConditionalTextErrorsAreReported) {
    // Contains two faults: a condition written as an equation, and a second .IF that is never
    // closed. The first block has its .END, so at the end of the file two .IF stand against one
    // .END.
    DateiSchreiben("AB.TXT", std::string("Anfangsbestände\n.IF A = B\n1000 5,00 H\n.END\n.IF X\n1200 5,00 S\n"_cp));
    // Faults in conditions do not stop the reading. The call returns true, and only the findings
    // and FehlerGemeldet show that something was wrong.
    EXPECT_TRUE(AbOderBudgetLesen("AB", false, false));
    std::vector<std::string> meldungen;
    for (const auto& f : Schirm.Fundstellen) meldungen.push_back(f.meldung);
    // Comparing the whole list also fixes the order and rules out further findings.
    EXPECT_EQ(meldungen, (std::vector<std::string>{
                             std::string("In logischen Bedingungen sind nur Bedingungs-Variablen, nicht aber "
                                         "(Un-)Gleichungen zulässig."_cp),
                             "Es sind mehr .IF als .END Befehle im Text enthalten!"}));
    EXPECT_TRUE(Konten.FehlerGemeldet);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(AnfangsdatenTest, TitleLinesAreRequired) {
    // The command line .WIN does not count as the title: the message quotes "Bilanz 2024" as the
    // first line.
    DateiSchreiben("AB.TXT", ".WIN\nBilanz 2024\n1000 5,00 H\n");
    EXPECT_FALSE(AbOderBudgetLesen("AB", false, false));
    EXPECT_TRUE(Gemeldet(std::string("In erster Zeile (Bilanz 2024) wird Kommentar \"Anfangsbestände...\" verlangt."_cp)));
    EXPECT_EQ(Schirm.Fundstellen.back().schwere, "Fehler");
    // Without a valid title the entries are not read, so the 5,00 H must leave no trace.
    EXPECT_DOUBLE_EQ(AB(Kasse), 0.0);

    Schirm.Fundstellen.clear();
    DateiSchreiben("Budget.txt", "Plan 2024\n4400 5.000,00\n");
    // The last argument selects the budget, which brings its own title rule, another message and
    // file kind 5 instead of 4.
    EXPECT_FALSE(AbOderBudgetLesen("Budget.txt", false, true));
    EXPECT_TRUE(Gemeldet("In erster Zeile wird Kommentar \"Budget...\" verlangt."));
    EXPECT_EQ(Schirm.Fundstellen.back().dateiart, 5);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(AnfangsdatenTest, MissingFiles) {
    // A missing budget changes nothing and is no error ...
    Konten.Budgets[Erloese] = 42.0;
    // The 42 must survive, so the old budgets may not be cleared before it is known that a file
    // exists.
    EXPECT_TRUE(AbOderBudgetLesen("Budget.txt", false, true));
    EXPECT_DOUBLE_EQ(Konten.Budgets[Erloese], 42.0);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    // ... a missing AB is.
    EXPECT_FALSE(AbOderBudgetLesen("AB", false, false));
    EXPECT_TRUE(Schirm.Enthaelt("nicht gefunden"));
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(AnfangsdatenTest, BudgetFillsTheBudgetSet) {
    // The file is written in capitals but requested as "Budget.txt", so the lookup must not depend
    // on case. The amounts have no side mark, which for a budget draws no reminder.
    DateiSchreiben("BUDGET.TXT", "Budget 2024\n4400 120.000,00\nU 0,00\n");
    EXPECT_TRUE(AbOderBudgetLesen("Budget.txt", false, true)) << Schirm.AlsText();
    EXPECT_DOUBLE_EQ(Konten.Budgets[Erloese], 120000.0);
    EXPECT_TRUE(KontoInMenge(Erloese, Menge::BUDGETKONTEN));
    // The line for U has the amount 0,00. Being named in the file puts an account into the set,
    // not the size of its budget; Bank is not named and stays out.
    EXPECT_TRUE(KontoInMenge(Ust, Menge::BUDGETKONTEN));
    EXPECT_FALSE(KontoInMenge(Bank, Menge::BUDGETKONTEN));
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);
}

// The graphical program runs in the firm directory. It read only the firm's BUDGET.TXT
// while the command-line program, in the year directory, read the year's: one firm,
// two budgets.
TEST_F(AnfangsdatenTest, BudgetOfTheYearBeforeTheFirmsInTheGraphicalProgram) {
    // Only the last path component, because in the graphical case the year is given relative to
    // the firm directory.
    const std::string jahr = Jahr.filename().string();
    struct Fall {
        bool imJahr, inDerFirma;
        double erwartet;
    };
    // 111 stands for the year's file and 222 for the firm's. With both present the year wins; the
    // firm's file is used only when the year has none.
    for (const Fall f : {Fall{true, true, 111.0}, Fall{false, true, 222.0}, Fall{true, false, 111.0}}) {
        SCOPED_TRACE(std::to_string(f.imJahr) + std::to_string(f.inDerFirma));
        // Both files are removed first so that a case does not find those of the one before;
        // removing a file that does not exist is no error.
        std::filesystem::remove(Jahr / "BUDGET.TXT");
        std::filesystem::remove(Firma / "BUDGET.TXT");
        if (f.imJahr) DateiSchreiben("BUDGET.TXT", "Budget Jahr\n4400 111,00\n");
        // The temporary stream is destroyed at the end of the statement, which closes the file
        // before the reader opens it.
        if (f.inDerFirma) std::ofstream(Firma / "BUDGET.TXT") << "Budget Firma\n4400 222,00\n";
        for (const bool grafisch : {false, true}) {
            // Working directory and AktJahrVerzeichnis together imitate the two programs: firm
            // directory with the year named, or year directory with an empty name. Both must give
            // the same budget.
            std::filesystem::current_path(grafisch ? Firma : Jahr);
            Ausgabe.AktJahrVerzeichnis = grafisch ? jahr : std::string();
            // Reset for each run, otherwise the second could pass with the value loaded by the
            // first.
            Konten.Budgets[Erloese] = 0;
            EXPECT_TRUE(AbOderBudgetLesen("Budget.txt", false, true)) << Schirm.AlsText();
            EXPECT_DOUBLE_EQ(Konten.Budgets[Erloese], f.erwartet) << grafisch;
        }
    }
    // The working directory belongs to the whole process and has to be put back for whatever runs
    // next.
    std::filesystem::current_path(Jahr);
    Ausgabe.AktJahrVerzeichnis.clear();
}

// ---------------------------------------------------------------------------
// GEGLISTE

TEST_F(AnfangsdatenTest, ItemCatalogue) {
    // Good and faulty headers in one file. A colon after the number, leading asterisks and
    // indented lines are accepted; 1200 is no list account, 0400 comes a second time, and 77 is
    // unknown.
    DateiSchreiben("GEGLISTE.TXT",
                   "LISTENKONTO 0400:\n"
                   "   Lkw      Lieferwagen MB Sprinter\n"
                   "Stapler\n"
                   "  // eingerückter Kommentar\n"
                   "***LISTENKONTO F\n"
                   "RE-2023-17 Kunde Meier\n"
                   "LISTENKONTO 1200\n"
                   "Tresor Bankschließfach\n"
                   "LISTENKONTO 0400\n"
                   "LISTENKONTO 77\n"
                   "Ding\n");
    // Findings in the catalogue do not make loading fail: the result is true despite the four
    // expected below.
    EXPECT_TRUE(GeglisteLesen());
    const auto& fuhrpark = Gegenstandsdefinitionen(Fuhrpark);
    ASSERT_EQ(fuhrpark.size(), 2u);
    // Indentation is dropped and the run of blanks after the first word becomes a single one.
    EXPECT_EQ(fuhrpark[0].Text, "Lkw Lieferwagen MB Sprinter");
    // The blank after the first word is stored even when nothing follows it, so comparisons with a
    // one-word definition must allow for it.
    EXPECT_EQ(fuhrpark[1].Text, "Stapler ");
    ASSERT_EQ(Gegenstandsdefinitionen(Forderungen).size(), 1u);
    EXPECT_EQ(Gegenstandsdefinitionen(Forderungen)[0].Text, "RE-2023-17 Kunde Meier");
    // Listed in file order. The last two belong together: the header with 77 yields no account, so
    // the line "Ding" after it has none to belong to.
    std::vector<std::string> erwartet = {
        std::string("Das Konto B ist kein Listenkonto bzw. muss im Kontenplan mit (Liste) markiert sein"_cp),
        "Das Konto A kommt zweimal in der Gegenstandsdatei vor",
        "Hinter LISTENKONTO wird eine Kontonummer oder ein Kontobuchstabe erwartet.",
        std::string("Vor einer Zeile mit einer Definition eines Gegenstandes muss eine Zeile LISTENKONTO ... stehen"_cp),
    };
    // Must be fatal, as the loop indexes both lists with the same counter.
    ASSERT_EQ(Schirm.Fundstellen.size(), erwartet.size()) << Schirm.AlsText();
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        EXPECT_EQ(Schirm.Fundstellen[i].meldung, erwartet[i]);
        EXPECT_EQ(Schirm.Fundstellen[i].dateiart, 12);
    }
    // The definitions of a non-list account are kept as the file says.
    EXPECT_EQ(Gegenstandsdefinitionen(Bank).size(), 1u);
    // Reading again starts afresh; a missing catalogue is no error.
    std::filesystem::remove(ImJahr("GEGLISTE.TXT"));
    Schirm.Fundstellen.clear();
    EXPECT_TRUE(GeglisteLesen());
    EXPECT_TRUE(Gegenstandsdefinitionen(Fuhrpark).empty());
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

TEST_F(AnfangsdatenTest, ItemCatalogueNamesInCapitalsWhenTheFirmIgnoresCase) {
    // Capitals apply to the first word only: "Lkw  Sprinter" becomes "LKW Sprinter". The keyword
    // is written in small letters here and is recognised all the same.
    Daten.GegIgnoriereGrossKlein = true;
    DateiSchreiben("GEGLISTE.TXT", "listenkonto A\nLkw  Sprinter\n");
    EXPECT_TRUE(GeglisteLesen());
    ASSERT_EQ(Gegenstandsdefinitionen(Fuhrpark).size(), 1u);
    EXPECT_EQ(Gegenstandsdefinitionen(Fuhrpark)[0].Text, "LKW Sprinter");
}

// ---------------------------------------------------------------------------
// ABLISTE

TEST_F(AnfangsdatenTest, OpeningItems) {
    // An item line holds an optional date, quantity, value and name, then optionally @ with the
    // useful life and one or two amounts. The total and the line of equals signs must be passed
    // over without becoming items.
    DateiSchreiben("ABLISTE.TXT",
                   "Gegenstände zum 01.01.2024\n"
                   "Konto A 0400\n"
                   "15.03.21     1,000     30.000,00   Lkw #Werk1   @8 48.000,00 50.000,00\n"
                   "     2,000      1.200,00   Regal Halle 2  // zwei Regale\n"
                   "     1,000      0,00   Presse @D5 900,00\n"
                   "Wert aller Gegenstände   31.200,00\n"
                   "=========================\n"
                   "Konto 1400\n"
                   "     1,000      450,00 H   Gutschrift 17\n"
                   "     1,000 H    0,00   Storno\n");
    EXPECT_TRUE(AblisteLesen()) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    const auto& fuhrpark = Gegenstandsbuchungen(Fuhrpark);
    ASSERT_EQ(fuhrpark.size(), 3u);
    const tGegenstandsbuchung& lkw = fuhrpark[0];
    EXPECT_EQ(lkw.Name(), "Lkw #Werk1");
    EXPECT_TRUE(lkw.Anfangsposten);
    // An opening item comes from the file and not from a journal entry, so there is no booking to
    // point to.
    EXPECT_EQ(lkw.Buchung, nullptr);
    // The date is packed as (year - 1900) * 500 + month * 32 + day. For 15.03.21 that is 60500 +
    // 96 + 15 = 60611; an item without a date gets 0.
    EXPECT_EQ(lkw.Datum, (121 * 500) + 3 * 32 + 15);
    // Quantities have three decimals, so 1,000 means one piece, not a thousand.
    EXPECT_DOUBLE_EQ(lkw.Menge(), 1.0);
    EXPECT_DOUBLE_EQ(lkw.Wert, 30000.0);
    // A bare number after @ gives type L, as in @8; a letter before the number replaces it, as in
    // @D5 below.
    EXPECT_EQ(lkw.Afatyp, 'L');
    EXPECT_EQ(lkw.Nutzungsdauer, 8);
    EXPECT_DOUBLE_EQ(lkw.Afawert(), 48000.0);
    EXPECT_DOUBLE_EQ(lkw.Realwert(), 50000.0);
    EXPECT_EQ(fuhrpark[1].Name(), "Regal Halle 2");
    EXPECT_DOUBLE_EQ(fuhrpark[1].Menge(), 2.0);
    EXPECT_EQ(fuhrpark[1].Datum, 0);
    EXPECT_EQ(fuhrpark[2].Name(), "Presse");
    EXPECT_EQ(fuhrpark[2].Afatyp, 'D');
    EXPECT_DOUBLE_EQ(fuhrpark[2].Realwert(), 900.0);  // no third word: the depreciation value
    const auto& forderungen = Gegenstandsbuchungen(Forderungen);
    ASSERT_EQ(forderungen.size(), 2u);
    EXPECT_DOUBLE_EQ(forderungen[0].Wert, -450.0);
    // the quantity keeps its own sign: the side follows the value
    EXPECT_DOUBLE_EQ(forderungen[0].Menge(), 1.0);
    EXPECT_FALSE(forderungen[0].Sollseite);
    // An H behind the quantity negates only the quantity. The value is 0,00 and has no H, so the
    // item remains on the debit side.
    EXPECT_DOUBLE_EQ(forderungen[1].Menge(), -1.0);
    EXPECT_TRUE(forderungen[1].Sollseite);
    EXPECT_FALSE(Konten.Leseart.ABListe);

    // The next load starts afresh.
    EXPECT_TRUE(AblisteLesen());
    EXPECT_EQ(Gegenstandsbuchungen(Fuhrpark).size(), 3u);
}

TEST_F(AnfangsdatenTest, OpeningItemHeaders) {
    // An account may be given by letter, by number or by both, and text after the number is
    // ignored. F belongs to 1400, so "F 0400" contradicts itself. meldung is null for good headers
    // and is read only in the failure branch.
    struct Fall {
        const char* kopf;
        bool ok;
        std::int32_t konto;
        const char* meldung;
    } faelle[] = {
        {"Konto A 0400", true, Fuhrpark, nullptr},
        {"Konto 0400", true, Fuhrpark, nullptr},
        {"Konto F", true, Forderungen, nullptr},
        {"Konto 0400 Fuhrpark", true, Fuhrpark, nullptr},
        {"Konto F 0400", false, 0, "Kontobuchst.- und Nummer weichen voneinander ab"},
        {"Konto 9999", false, 0, "Kontobezeichnung nicht korrekt"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.kopf);
        // Drops the items of the previous case, so that the counts below come from this header
        // alone.
        AlleGegenstaendeFreigeben();
        Schirm.Fundstellen.clear();
        Konten.FehlerGemeldet = false;
        DateiSchreiben("ABLISTE", std::string(f.kopf) + "\n     1,000     10,00   Ding\n");
        EXPECT_EQ(AblisteLesen(), f.ok);
        if (f.ok) {
            EXPECT_EQ(Gegenstandsbuchungen(f.konto).size(), 1u);
        } else {
            EXPECT_TRUE(Gemeldet(f.meldung)) << Schirm.AlsText();
            EXPECT_EQ(Schirm.Fundstellen.back().dateiart, 3);
            EXPECT_TRUE(Gegenstandsbuchungen(Fuhrpark).empty());
        }
        EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    }
}

TEST_F(AnfangsdatenTest, OpeningItemLineErrors) {
    struct Fall {
        const char* zeile;
        std::string_view meldung;
        // True only for the one fault that is a mere warning: the reader then keeps the item and
        // goes on. The two size limits are tested just above the edge, for instance
        // 1.000.000.000.000,000 pieces, 0,001 more than allowed.
        bool weiter;
    } faelle[] = {
        {"     1,000 10,00   Regal", "Zeile nicht vollständig"_cp, false},
        {"     1,000     10,00   Regal  #Werk1", "Zwischen Gegenstands- und Positionsbezeichner nur ein Leerzeichen zulässig"_cp, false},
        {"     1,000     10,00   Regal @5", "Am Ende der Zeile wird der Einbuchungsbetrag zur Afa-Berechnung erwartet"_cp, false},
        {"     1,000     10,00   Regal @5 10,00 zehn", "Fehler beim Einlesen von Einbuchungsbetrag (real)"_cp, true},
        {"     1,0000     10,00   Regal", "Anzahl von Gegenständen wird mit drei Stellen hinter dem Komma bzw. Punkt angegeben "_cp, false},
        {"     1.000.000.000.000,000     10,00   Regal", "Anzahl zu groß: höchstens 999.999.999.999,999"_cp, false},
        {"     1,000     10.000.000.000.000,00   Regal", "Betrag zu groß: höchstens 9.999.999.999.999,99"_cp, false},
        {"     1,000     10,00   Regal @5 99999999999999999999,00", "Betrag zu groß: höchstens 9.999.999.999.999,99"_cp, false},
        {"     1,000     10,00   Regal @5 10,00 99999999999999999999,00", "Betrag zu groß: höchstens 9.999.999.999.999,99"_cp, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        AlleGegenstaendeFreigeben();
        Schirm.Fundstellen.clear();
        Konten.FehlerGemeldet = false;
        DateiSchreiben("ABLISTE", std::string("Konto 0400\n") + f.zeile + "\n     1,000     10,00   Tisch\n");
        EXPECT_EQ(AblisteLesen(), f.weiter);
        EXPECT_TRUE(Gemeldet(std::string(f.meldung))) << Schirm.AlsText();
        EXPECT_EQ(Schirm.Fundstellen.front().zeilennummer, 2);
        // Reading stops at an error, a warning lets the next line through.
        EXPECT_EQ(Gegenstandsbuchungen(Fuhrpark).size(), f.weiter ? 2u : 0u);
        EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    }
}

TEST_F(AnfangsdatenTest, OpeningItemsWithoutAccountHeaderAreSkipped) {
    // "Liste" is no account header, so the item has no account. Unlike in the catalogue, it is
    // dropped without a finding and the call succeeds.
    DateiSchreiben("ABLISTE", "Liste\n     1,000     10,00   Regal\n");
    EXPECT_TRUE(AblisteLesen());
    EXPECT_TRUE(Gegenstandsbuchungen(Fuhrpark).empty());
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

// ---------------------------------------------------------------------------
// anzbuch.txt

TEST_F(AnfangsdatenTest, BookingCounts) {
    Ausgabe.AusgabepfadAktuell = "Ausgabe";
    // Besides three good lines there is a count that is no number, an unknown account and a line
    // without a count. None of these may print an error or stop the reading.
    DateiSchreiben("Ausgabe/anzbuch.txt",
                   "Anzahl Buchungen je Konto\n"
                   "1000 12\n"
                   "B 30\n"
                   "1400 0\n"
                   "0400 x\n"
                   "9999 5\n"
                   "1300\n");
    LongsetLeeren(Konten.Kontenmengen[Menge::BEBUCHTEKONTEN]);
    EXPECT_TRUE(AnzbuchLesen());
    EXPECT_EQ(Konten.Buchungsanzahl[Kasse], 12);
    EXPECT_EQ(Konten.Buchungsanzahl[Bank], 30);
    EXPECT_EQ(Konten.Buchungsanzahl[Forderungen], 0);
    EXPECT_EQ(Konten.Buchungsanzahl[Fuhrpark], 0);
    EXPECT_TRUE(KontoInMenge(Kasse, Menge::BEBUCHTEKONTEN));
    EXPECT_TRUE(KontoInMenge(Bank, Menge::BEBUCHTEKONTEN));
    // A count of 0 is stored but does not make the account a booked one.
    EXPECT_FALSE(KontoInMenge(Forderungen, Menge::BEBUCHTEKONTEN));
    EXPECT_TRUE(KontoInMenge(Ust, Menge::BEBUCHTEKONTEN));  // VAT accounts always count as booked
    EXPECT_TRUE(Journaldaten.BuchungsanzahlBekannt);
    EXPECT_TRUE(Konten.HaeufigkeitsfolgeVorhanden);
    // Rank 1 in the order by frequency is the account with the most bookings: Bank with 30 comes
    // before Kasse with 12.
    EXPECT_EQ(KontoInSortierfolge(1, true), Bank);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(AnfangsdatenTest, MissingBookingCountsChangeNothing) {
    Ausgabe.AusgabepfadAktuell = "Ausgabe";
    // Set beforehand to show that a missing file withdraws the claim that the counts are known,
    // while the counts themselves, here 3, stay as they were.
    Journaldaten.BuchungsanzahlBekannt = true;
    Konten.Buchungsanzahl[Kasse] = 3;
    EXPECT_TRUE(AnzbuchLesen());
    EXPECT_FALSE(Journaldaten.BuchungsanzahlBekannt);
    EXPECT_EQ(Konten.Buchungsanzahl[Kasse], 3);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

// ---------------------------------------------------------------------------
// ***VAR

TEST_F(AnfangsdatenTest, FreeVariablesIgnoreCase) {
    // The second call differs only in case and must overwrite the first, which leaves two
    // variables, not three.
    FreieVariableSetzen("steuersatz", "19");
    FreieVariableSetzen("STEUERSATZ", "7");
    FreieVariableSetzen("Firma", "Hinz");
    ASSERT_EQ(Anfangsdaten.FreieVariablen.size(), 2u);
    tFreieVariable* v = FreieVariableSuchen("SteuerSatz");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Name, "STEUERSATZ");
    EXPECT_EQ(v->Wert, "7");
    // The overwritten variable keeps its place at the front instead of moving behind Firma.
    EXPECT_EQ(Anfangsdaten.FreieVariablen.front().Name, "STEUERSATZ");
    EXPECT_EQ(FreieVariableSuchen("fehlt"), nullptr);
    // Overlong input is cut without an error: 100 characters of name to 80, 300 of value to 255.
    FreieVariableSetzen(std::string(100, 'x'), std::string(300, 'y'));
    EXPECT_EQ(Anfangsdaten.FreieVariablen.back().Name.size(), 80u);
    EXPECT_EQ(Anfangsdaten.FreieVariablen.back().Wert.size(), 255u);
    FreieVariablenFreigeben();
    EXPECT_EQ(FreieVariableSuchen("firma"), nullptr);
    EXPECT_TRUE(Anfangsdaten.FreieVariablen.empty());
}

}  // namespace
}  // namespace km
