/*
 * Loads a small chart of accounts and checks how texts become sets of account indices, then how
 * conditions are split and compared. The fixture writes the chart and loads it into the global
 * Konten; the evaluators fill a Longset, and Namen turns it back into account numbers for the
 * comparison. Lists and expressions read the same text by different rules, and
 * KontenmengeAuswerten chooses between them. The set operator, the set last named and the number
 * last read travel through the global Kontenmengenauswertung. The condition tests need no chart
 * and run without the fixture.
 */
#include "accounts/chart/account_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "base/text/cp1252_literal.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using test::FirmaTest;

// The accounts are chosen to collide: 44 is the beginning of 4400, the group Gemischt occurs under
// two main headings, and {Kfz} marks one account under each of them. Adjacent literals are joined
// before the suffix _cp applies, so it covers the whole text.
const std::string Plan = std::string(
    "***Bestandskonten des Anlagevermögens\r\n"
    "0400 Maschinen\r\n"
    "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
    "K 1000 Kasse\r\n"
    "44 Kurze Nummer\r\n"
    "***Bestandskonten des Eigenkapitals\r\n"
    "0868 Jahresergebnis (AutoGV)\r\n"
    "***Bestandskonten Umsatzsteuer\r\n"
    "1776 Umsatzsteuer (AutoUstV)\r\n"
    "***Aufwandskonten\r\n"
    "***  Gemischt (Aufwand und Ertrag\r\n"
    "4400 Wareneinkauf\r\n"
    "4410 Wareneinkauf 2\r\n"
    "4950 Beratung\r\n"
    "***    )\r\n"
    "4500 Kfz {Kfz}\r\n"
    "5000 Sonstiges\r\n"
    "***Ertragskonten\r\n"
    "***  Gemischt (\r\n"
    "E 8400 Erlöse\r\n"
    "***    )\r\n"
    "8410 Erlöse 2 {Kfz}\r\n"
    "***Statistische Konten\r\n"
    "9000 Statistik\r\n"_cp);

class Kontenmengen : public FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        DateiSchreiben("KONTPLAN", Plan);
        // A fatal failure here keeps the test body from running, so no test works on a chart that
        // did not load. The screen lines are cleared below to leave just what a test itself
        // causes.
        ASSERT_TRUE(KontenLaden());
        ASSERT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
        Schirm.Zeilen.clear();
    }
    // The account numbers (or letters) of a set, in index order.
    static std::vector<std::string> Namen(const Longset& m) {
        std::vector<std::string> n;
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i)
            if (LongsetEnthaelt(i, m)) n.push_back(KontoNummer(i));
        // Sorted as text, so 1000 comes before 44 and 44 before 4400; expected lists must be in
        // the same order.
        std::sort(n.begin(), n.end());
        return n;
    }
};

using Liste = std::vector<std::string>;

TEST_F(Kontenmengen, Kontenlisten) {
    struct Fall {
        std::string text;
        Liste konten;
        std::string meldung;
    };
    // Blanks and commas both separate entries. X stands for digits that may be missing, so 44XX
    // also takes 44. A range includes its upper end and compares by value, which leaves 44 out of
    // 4000...4500. An unknown entry gives a message, but the known ones still count.
    const std::vector<Fall> faelle = {
        {"K,4400 44XX", {"1000", "44", "4400", "4410"}, ""},
        {"4X", {"4400", "4410", "44", "4500", "4950"}, ""},
        {"E, 0868", {"0868", "8400"}, ""},
        {"Q", {}, std::string("Das unter ***Konto gewählte Konto Q gibt es nicht."_cp)},
        {"7777, K", {"1000"}, std::string("Das unter ***Konto gewählte Konto 7777 gibt es nicht."_cp)},
        {"K,abc", {"1000"}, "abc Kontobezeichnung nicht OK"},
        {"4000...4500", {"4400", "4410", "4500"}, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        Longset m;
        std::string meldung;
        KontenlisteAuswerten(m, f.text, false, meldung, false);
        Liste erwartet = f.konten;
        std::sort(erwartet.begin(), erwartet.end());
        EXPECT_EQ(Namen(m), erwartet);
        EXPECT_EQ(meldung, f.meldung);
    }
    // quiet: unknown accounts say nothing; keep: the target keeps its members
    Longset m;
    std::string meldung;
    KontenlisteAuswerten(m, "Q", true, meldung, false);
    EXPECT_EQ(meldung, "");
    KontenlisteAuswerten(m, "K", true, meldung, false);
    KontenlisteAuswerten(m, "E", true, meldung, true);
    EXPECT_EQ(Namen(m), (Liste{"1000", "8400"}));
}

TEST_F(Kontenmengen, Ausdruecke) {
    struct Fall {
        std::string text;
        Liste konten;
        std::string meldung;
    };
    // Names side by side are united, and OHNE stays in force for the names after it: KONTEN less
    // BESTANDSKONTEN less ERFOLGSKONTEN leaves 9000. A bare number is a pattern in both
    // directions: 44 removes 4400 and 4410, while 4400 also takes the shorter 44. GEMISCHT alone
    // gives a hint because it lies in several main sets; UNDZUGLEICH silences it.
    const std::vector<Fall> faelle = {
        {"AUFWANDSKONTEN ERTRAGSKONTEN", {"4400", "4410", "4500", "4950", "5000", "8400", "8410"}, ""},
        {"aufwandskonten sowie ertragskonten", {"4400", "4410", "4500", "4950", "5000", "8400", "8410"}, ""},
        {"AUFWANDSKONTEN UNDZUGLEICH ERTRAGSKONTEN", {}, ""},
        {"ERFOLGSKONTEN OHNE 4900...4999", {"4400", "4410", "4500", "5000", "8400", "8410"}, ""},
        {"ERFOLGSKONTEN OHNE 44 8400", {"4500", "4950", "5000", "8410"}, ""},
        {"KONTEN OHNE BESTANDSKONTEN ERFOLGSKONTEN", {"9000"}, ""},
        {"kfz", {"4500", "8410"}, ""},
        {"kfz undzugleich aufwandskonten", {"4500"}, ""},
        {"4400", {"44", "4400"}, ""},
        {"AUFWANDSKONTEN UNBEKANNT",
         {"4400", "4410", "4500", "4950", "5000"},
         "Die Mengenbezeichnung \"UNBEKANNT\" ist nicht bekannt."},
        {"100...abc", {}, "falsche Verwendung von KONTONUMMER...KONTONUMMER"},
        {"", {"0400"}, " Es werden Kontenmengen erwartet!"},
        {"GEMISCHT",
         {"4400", "4410", "4950", "8400"},
         std::string(
             "Das Konto Gemischt ist Bestandteil mehrerer Hauptkontenmengen. Fügen Sie deshalb UNDZUGLEICH "
             "UMLAUFKONTEN/VERBINDKONTEN/ERTRAGSKONTEN usw. an; falls die Eingabe gewollt ist, schreiben "
             "Sie UNDZUGLEICH KONTEN"_cp)},
        {"GEMISCHT UNDZUGLEICH KONTEN", {"4400", "4410", "4950", "8400"}, ""},
        {"AUFWANDSKONTEN  OHNE  4950", {"4400", "4410", "4500", "5000"}, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        Longset m;
        // Starts with stale text, so the cases expecting an empty message prove that the
        // evaluation clears it.
        std::string meldung = "alt";
        KontenmengenAusdruckAuswerten(m, f.text, meldung, 0);
        Liste erwartet = f.konten;
        std::sort(erwartet.begin(), erwartet.end());
        EXPECT_EQ(Namen(m), erwartet);
        EXPECT_EQ(meldung, f.meldung);
    }
    // The last case names no user set, so the pointer must be null again although earlier cases
    // named kfz.
    EXPECT_EQ(Kontenmengenauswertung.ZuletztGenannteHeapmenge, nullptr);
    Longset m;
    std::string meldung;
    KontenmengenAusdruckAuswerten(m, "KFZ", meldung, 0);
    ASSERT_NE(Kontenmengenauswertung.ZuletztGenannteHeapmenge, nullptr);
    EXPECT_EQ(Kontenmengenauswertung.ZuletztGenannteHeapmenge->Name, "Kfz");
}

TEST_F(Kontenmengen, AuswertenWaehltListeOderAusdruck) {
    Longset m;
    std::string meldung;
    KontenmengeAuswerten(m, "K ", 0, meldung);
    EXPECT_EQ(Namen(m), (Liste{"1000"}));
    KontenmengeAuswerten(m, "4400", 0, meldung);  // one account: a list, not a pattern
    EXPECT_EQ(Namen(m), (Liste{"4400"}));
    KontenmengeAuswerten(m, "ERTRAGSKONTEN", 0, meldung);
    EXPECT_EQ(Namen(m), (Liste{"8400", "8410"}));
    // Here E is read as an account letter and adds 8400. All calls share m, so the later results
    // also show that old members are dropped.
    KontenmengeAuswerten(m, "4400,E", 0, meldung);
    EXPECT_EQ(Namen(m), (Liste{"4400", "8400"}));

    // The Melden variants turn the message into an entry in Schirm.Fundstellen. NIX and Q add one
    // each, AUFWANDSKONTEN none, so two remain.
    KontenmengeMelden(m, "NIX", 0);
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].meldung, "Die Mengenbezeichnung \"NIX\" ist nicht bekannt.");
    KontenlisteMelden(m, "Q", false, false);
    KontenmengenAusdruckMelden(m, "AUFWANDSKONTEN", 0);
    EXPECT_EQ(Schirm.Fundstellen.size(), 2u);
}

TEST_F(Kontenmengen, KontoNachNummerUndBuchstabe) {
    EXPECT_EQ(KontoErklaerung(KontoNachNummer("4400")), "Wareneinkauf");
    EXPECT_EQ(KontoNachNummer("440"), 0);
    EXPECT_EQ(KontoNachNummer("1234567890"), 0);
    // KontoFinden takes a letter or a number; an unused letter, an empty text or a set name gives
    // 0.
    EXPECT_EQ(KontoFinden("K"), KontoNachNummer("1000"));
    EXPECT_EQ(KontoFinden("Q"), 0);
    EXPECT_EQ(KontoFinden(""), 0);
    EXPECT_EQ(KontoFinden("AUFWANDSKONTEN"), 0);
    EXPECT_TRUE(KontonummerVorhanden("9000"));
    EXPECT_FALSE(KontonummerVorhanden("9001"));

    struct Fall {
        std::string text;
        bool ok;
        std::string nummer;
    };
    // A number is two to nine digits, followed by the end of the text, a blank or a colon. The
    // digits read are stored even when the result is false: ten digits leave the first nine, 44a
    // leaves 44, and an empty text clears the old value.
    for (const Fall& f : std::vector<Fall>{{"4400 Rest", true, "4400"},
                                           {"4400:x", true, "4400"},
                                           {"44", true, "44"},
                                           {"4", false, "4"},
                                           {"123456789", true, "123456789"},
                                           {"1234567890", false, "123456789"},
                                           {"44a", false, "44a"},
                                           {"", false, ""}}) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(KontonummerLesen(f.text), f.ok);
        EXPECT_EQ(Kontenmengenauswertung.GeleseneKontonummer, f.nummer);
    }
}

TEST_F(Kontenmengen, Verknuepfen) {
    Longset a, b;
    LongsetLeeren(a);
    LongsetLeeren(b);
    LongsetEinfuegen(a, 1);
    LongsetEinfuegen(a, 2);
    LongsetEinfuegen(b, 2);
    LongsetEinfuegen(b, 3);
    // The call changes its first argument and takes the operator from the global, so both are set
    // up anew each time. With a = {1, 2} and b = {2, 3}, Und gives the union {1, 2, 3}, Ohne gives
    // {1} and Zugleich gives {2}.
    Longset x = a;
    Kontenmengenauswertung.Mengenoperator = tVerknuepfung::Und;
    LongsetVerknuepfen(x, b);
    EXPECT_TRUE(LongsetEnthaelt(1, x) && LongsetEnthaelt(2, x) && LongsetEnthaelt(3, x));
    x = a;
    Kontenmengenauswertung.Mengenoperator = tVerknuepfung::Ohne;
    LongsetVerknuepfen(x, b);
    EXPECT_TRUE(LongsetEnthaelt(1, x) && !LongsetEnthaelt(2, x) && !LongsetEnthaelt(3, x));
    x = a;
    Kontenmengenauswertung.Mengenoperator = tVerknuepfung::Zugleich;
    LongsetVerknuepfen(x, b);
    EXPECT_TRUE(!LongsetEnthaelt(1, x) && LongsetEnthaelt(2, x) && !LongsetEnthaelt(3, x));
}

TEST(Bedingungszerlegung, OperatorenUndSeiten) {
    struct Fall {
        std::string text;
        bool ok;
        std::string name;
        tRechenOperator op;
        std::string links, rechts;
    };
    // The name is trimmed, while the two sides keep their blanks. The operator <> wins over an =
    // further left, so a = b <> c splits at <>. Without an operator the name is still delivered.
    const std::vector<Fall> faelle = {
        {" X : 2+2 = 4", true, "X", tRechenOperator::roGleich, " 2+2 ", " 4"},
        {"X: a <> b", true, "X", tRechenOperator::roUngleich, " a ", " b"},
        {"X: a >= b", true, "X", tRechenOperator::roGroessergleich, " a ", " b"},
        {"X: a <= b", true, "X", tRechenOperator::roKleinergleich, " a ", " b"},
        {"X: a > b", true, "X", tRechenOperator::roGroesser, " a ", " b"},
        {"X: a < b", true, "X", tRechenOperator::roKleiner, " a ", " b"},
        {"X: a = b <> c", true, "X", tRechenOperator::roUngleich, " a = b ", " c"},
        {"X: a ? b", false, "X", tRechenOperator::roKeiner, "", ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        std::string name, links, rechts;
        // Starts with a valid operator, so the failing case proves that roKeiner is written.
        tRechenOperator op = tRechenOperator::roGleich;
        EXPECT_EQ(BedingungZerlegen(f.text, name, op, links, rechts), f.ok);
        EXPECT_EQ(name, f.name);
        EXPECT_EQ(op, f.op);
        EXPECT_EQ(links, f.links);
        EXPECT_EQ(rechts, f.rechts);
    }
}

TEST(Bedingungszerlegung, Vergleiche) {
    using enum tRechenOperator;
    // With false as second argument a difference of 0.004 counts as equal and 0.006 as different;
    // true compares exactly. The ordering operators use the same tolerance, so 1.004 is not
    // greater than 1.0, and 0.996 still passes as greater or equal.
    EXPECT_TRUE(ZahlenVergleichen(roGleich, false, 1.0, 1.004));
    EXPECT_FALSE(ZahlenVergleichen(roGleich, true, 1.0, 1.004));
    EXPECT_TRUE(ZahlenVergleichen(roUngleich, false, 1.0, 1.006));
    EXPECT_FALSE(ZahlenVergleichen(roUngleich, false, 1.0, 1.004));
    EXPECT_FALSE(ZahlenVergleichen(roGroesser, false, 1.004, 1.0));
    EXPECT_TRUE(ZahlenVergleichen(roGroesser, false, 1.006, 1.0));
    EXPECT_TRUE(ZahlenVergleichen(roKleiner, false, 0.994, 1.0));
    EXPECT_TRUE(ZahlenVergleichen(roGroessergleich, false, 0.996, 1.0));
    EXPECT_TRUE(ZahlenVergleichen(roKleinergleich, false, 1.004, 1.0));
    EXPECT_FALSE(ZahlenVergleichen(roKeiner, false, 1.0, 1.0));

    EXPECT_TRUE(TexteVergleichen("  abc  ", roGleich, "ABC"));
    EXPECT_TRUE(TexteVergleichen("abd", roGroesser, "ABC"));
    EXPECT_TRUE(TexteVergleichen("abc", roKleiner, "abd"));
    // In code page 1252 both ä (0xE4) and Ä (0xC4) lie above the plain letters, so the result is
    // the same whichever case is compared.
    EXPECT_TRUE(TexteVergleichen(std::string("ä"_cp), roGroesser, "z"));  // by character codes
    EXPECT_TRUE(TexteVergleichen("a", roUngleich, "b"));
    EXPECT_TRUE(TexteVergleichen("b", roGroessergleich, "B"));
    EXPECT_TRUE(TexteVergleichen("b", roKleinergleich, "c"));
    EXPECT_FALSE(TexteVergleichen("a", roKeiner, "a"));
}

}  // namespace
}  // namespace km
