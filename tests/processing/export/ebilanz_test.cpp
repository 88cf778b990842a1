/*
 * Checks the taxonomy export, which turns named account sets into lines for the electronic balance
 * sheet. The fixture loads a small chart, and the tests then fill the global sets, yearly values
 * and asset items directly, all keyed by account index. The chart has to be loaded first, since
 * the helpers look the index up by account number. Ausgabe runs one writer into a real file and
 * returns its text, so the expected strings cover order, number format and line ends. Complaints
 * about a set go to the recorded screen instead of the file.
 */
#include "processing/export/ebilanz.h"

#include <gtest/gtest.h>

#include <string>

#include "accounts/basic_chart.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "base/files/output_files.h"
#include "base/logic/longset.h"
#include "base/text/cp1252_literal.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class EBilanz : public test::FirmaTest {
protected:
    void SetUp() override {
        FirmaTest::SetUp();
        // The first heading puts 1200 and 1600 among the accounts that may stand on either side of
        // the balance sheet, which the balance rule needs. 0420 becomes a second fixed asset
        // beside the basic chart's 0400.
        DateiSchreiben("KONTPLAN", test::Grundplan + std::string("***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
                                                                 "B 1200 Bank\r\n"
                                                                 "1600 Verbindlichkeiten\r\n"
                                                                 "***Bestandskonten des Anlagevermögens\r\n"
                                                                 "0420 Fahrzeuge\r\n"_cp));
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
    }
    // Account indexes start at 1, so 0 can stand for not found. ADD_FAILURE is used because the
    // ASSERT macros cannot leave a function that returns a value.
    std::int32_t Nr(const std::string& nummer) {
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i)
            if (KontoNummer(i) == nummer) return i;
        ADD_FAILURE() << "kein Konto " << nummer;
        return 0;
    }
    // Each call appends a new set, and the writers put sets out in that order.
    void Menge(const std::string& name, std::initializer_list<const char*> nummern) {
        tHeapmenge& h = HeapmengeAnhaengen(name);
        for (const char* n : nummern) LongsetEinfuegen(h.Mitglieder, Nr(n));
    }
    // Fills opening balance, closing balance, debit and credit movements, in columns 0, 3, 6 and
    // 7. Debit balances are positive and credit balances negative. The columns are not resized
    // here, so the chart must be loaded.
    void Werte(const std::string& nummer, double ab, double saldo, double sollzug, double habenzug) {
        const auto i = static_cast<std::size_t>(Nr(nummer));
        auto& s = Konten.Jahreswerte.Spalten;
        s[0][i] = ab;
        s[3][i] = saldo;
        s[6][i] = sollzug;
        s[7][i] = habenzug;
    }
    void Gegenstand(const std::string& nummer, double realwert) {
        const auto i = static_cast<std::size_t>(Nr(nummer));
        auto& a = Gegenstandsdaten.AktuelleGegenstaende;
        // The item table may be shorter than the chart, so it is grown up to this account.
        // Repeated calls add further items to the same account.
        if (a.size() <= i) a.resize(i + 1);
        tGegenstand g;
        g.Realwert = realwert;
        a[i].Liste.push_back(g);
    }
    template <class F>
    std::string Ausgabe(F schreiben) {
        EXPECT_TRUE(rewritedat("EBILANZ.TXT"));
        // Inside this method the plain name Ausgabe means the method itself, hence the qualifier
        // for the global object. The name is copied before the file is closed and read.
        const std::string name = km::Ausgabe.AusgabedateiName;
        schreiben();
        AusgabedateiSchliessen();
        return DateiLesen(name);
    }
};

// The prefix must stand at the very start, match in case and be followed by a further part:
// "bs.ass" alone has no kind.
TEST_F(EBilanz, ArtNachPraefixMitGrossKleinschreibung) {
    struct Fall {
        const char* name;
        tezk art;
    } faelle[] = {{"bs.ass.cash", tezk::ezkAktiva},    {"bs.eqLiab.liab", tezk::ezkPassiva},
                  {"incomeUse.x", tezk::ezkEV},         {"BVV.profitLoss", tezk::ezkBVV},
                  {"is.netIncome", tezk::ezkGUV},       {"BS.ASS.cash", tezk::ezkNull},
                  {"xbs.ass.cash", tezk::ezkNull},      {"bs.ass", tezk::ezkNull},
                  {"", tezk::ezkNull}};
    for (const auto& f : faelle) EXPECT_EQ(TaxonomieArtBestimmen(f.name), f.art) << f.name;
}

TEST_F(EBilanz, KontenzuordnungMitSaldoregelLeerenUndFremdenMengen) {
    Menge("bs.ass.cash", {"1000", "1200"});
    Menge("BS.ASS.cash", {"1000"});           // not a taxonomy set
    Menge("bs.ass.leer", {});                 // empty: no line
    Menge("bs.eqLiab.liab", {"1200", "1600"});
    Menge("bs.eqLiab.nurBank", {"1200"});     // the bank in debit leaves it: name and "=" only
    Menge("is.sales", {"8400"});
    Menge("eigene", {"4400"});
    Werte("1000", 0, 50.0, 0, 0);
    Werte("1200", 0, 300.0, 0, 0);  // debit: an asset
    Werte("1600", 0, -80.0, 0, 0);
    // 1200 has a debit balance of 300, so it stays in the asset set and drops out of both
    // liability sets. A set emptied by this rule keeps its line, while one without members gets
    // none.
    const std::string a = Ausgabe([] { KontentaxonomieSchreiben(); });
    EXPECT_EQ(a,
              "de-gaap-ci:bs.ass.cash=1000,1200\r\n"
              "de-gaap-ci:bs.eqLiab.liab=1600\r\n"
              "de-gaap-ci:bs.eqLiab.nurBank=\r\n"
              "de-gaap-ci:is.sales=8400\r\n");
}

TEST_F(EBilanz, KontoAufBeidenSeitenStehtWoSeinSaldoSteht) {
    Menge("bs.ass.bank", {"1200"});
    Menge("bs.eqLiab.bank", {"1200"});
    Menge("bs.ass.anlage", {"0400"});  // not either-side: stays whatever its balance
    struct Fall {
        double saldo;
        const char* erwartet;
    } faelle[] = {
        {300.0, "de-gaap-ci:bs.ass.bank=1200\r\nde-gaap-ci:bs.eqLiab.bank=\r\nde-gaap-ci:bs.ass.anlage=0400\r\n"},
        {-300.0, "de-gaap-ci:bs.ass.bank=\r\nde-gaap-ci:bs.eqLiab.bank=1200\r\nde-gaap-ci:bs.ass.anlage=0400\r\n"},
        {0.004, "de-gaap-ci:bs.ass.bank=1200\r\nde-gaap-ci:bs.eqLiab.bank=1200\r\nde-gaap-ci:bs.ass.anlage=0400\r\n"},
    };
    // 0400 gets the opposite sign each time to show that its side does not depend on the balance.
    // 0.004 is less than half a cent and counts as no balance, so 1200 then stands on both sides.
    for (const auto& f : faelle) {
        Werte("1200", 0, f.saldo, 0, 0);
        Werte("0400", 0, -f.saldo, 0, 0);
        EXPECT_EQ(Ausgabe([] { KontentaxonomieSchreiben(); }), f.erwartet) << f.saldo;
    }
}

TEST_F(EBilanz, AnlagenspiegelOhneGegenstaendeNimmtAnfangsbestand) {
    Menge("bs.ass.fixAss.tan.machinery", {"0400", "0420"});
    Menge("bs.ass.cash", {"1000"});                 // not a fixed-asset set
    Menge("bs.ass.fixAss.leer", {});                // empty: skipped
    // Opening balances give 1000 + 234.50 = 1234.50, which serves as cost too, so earlier
    // depreciation is 0. Debits of 200 are the additions and credits of 300 the year's
    // depreciation.
    Werte("0400", 1000.0, 900.0, 200.0, 300.0);
    Werte("0420", 234.5, 234.5, 0.0, 0.0);
    const std::string a = Ausgabe([] { AnlagenspiegeltaxonomieSchreiben(); });
    const std::string p = "de-gaap-ci:bs.ass.fixAss.tan.machinery!de-gaap-ci:";
    EXPECT_EQ(a, p + "grossCost.beginning=\"[1.234,50]\"\r\n" +  // no items: E = A
                     p + "gross.diff=\"[200,00]\"\r\n" +            //
                     p + "accDepr.beginning=\"[0,00]\"\r\n" +       //
                     p + "accDepr.DeprPeriod.regular=\"[300,00]\"\r\n" + p + "all_Prev_Period=\"[1.234,50]\"\r\n");
    EXPECT_FALSE(Schirm.Enthaelt("Problem bei Taxonomie"));
}

TEST_F(EBilanz, AnlagenspiegelMitGegenstaendenUndGemischteMenge) {
    Menge("bs.ass.fixAss.tan.machinery", {"0400"});
    Menge("bs.ass.fixAss.tan.gemischt", {"0400", "0420"});
    Werte("0400", 800.0, 600.0, 100.0, 300.0);
    Werte("0420", 50.0, 40.0, 0.0, 10.0);
    Gegenstand("0400", 1500.0);
    Gegenstand("0400", 500.0);
    const std::string a = Ausgabe([] { AnlagenspiegeltaxonomieSchreiben(); });
    const std::string p = "de-gaap-ci:bs.ass.fixAss.tan.machinery!de-gaap-ci:";
    const std::string q = "de-gaap-ci:bs.ass.fixAss.tan.gemischt!de-gaap-ci:";
    // For the first set the items cost 1500 + 500 = 2000; less the opening 800, that leaves 1200
    // of earlier depreciation. In the mixed set 0420 has no items and adds nothing to the cost,
    // but its 50 counts in the opening balance: 2000 - 850 = 1150. Depreciation is 300 + 10 = 310.
    EXPECT_EQ(a, p + "grossCost.beginning=\"[2.000,00]\"\r\n" + p + "gross.diff=\"[100,00]\"\r\n" + p +
                     "accDepr.beginning=\"[1.200,00]\"\r\n" + p + "accDepr.DeprPeriod.regular=\"[300,00]\"\r\n" + p +
                     "all_Prev_Period=\"[800,00]\"\r\n" +
                     // the mixed set is written all the same
                     q + "grossCost.beginning=\"[2.000,00]\"\r\n" + q + "gross.diff=\"[100,00]\"\r\n" + q +
                     "accDepr.beginning=\"[1.150,00]\"\r\n" + q + "accDepr.DeprPeriod.regular=\"[310,00]\"\r\n" + q +
                     "all_Prev_Period=\"[850,00]\"\r\n");
    // The one mixed set accounts for three error lines; the set holding only 0400 causes none.
    ASSERT_EQ(Schirm.Fehlerzeilen(), 3u) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt(std::string("Problem bei Taxonomie-Kontemenge bs.ass.fixAss.tan.gemischt: Es dürfen nur entweder"_cp)));
    EXPECT_TRUE(Schirm.Enthaelt("(in Suchfeld \"bs.ass.fixAss.tan.gemischt\" eingeben)"));
}

// Mixing is judged by the items' amounts, not just by whether items exist, so a single account can
// trigger the message. The text is ignored, but the writer still needs the open file.
TEST_F(EBilanz, GegenstandOhneEinbuchungsbetragNebenEinemMitBetragIstGemischt) {
    Menge("bs.ass.fixAss.x", {"0400"});
    Gegenstand("0400", 100.0);
    Gegenstand("0400", 0.0);
    Ausgabe([] { AnlagenspiegeltaxonomieSchreiben(); });
    EXPECT_EQ(Schirm.Fehlerzeilen(), 3u);
}

}  // namespace
}  // namespace km
