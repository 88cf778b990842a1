/*
 * Tests the reading of position files and opening-balance files, the checks on positions in
 * booking texts, and the summing of bookings into positions. A test usually writes a small file
 * into the test firm, lets the reader fill the global Positionen, and then looks up positions or
 * rules there. Messages pile up in the global Schirm.Fundstellen, so tests that compare them must
 * know what was reported before. Rules have to be read before booking texts are checked, because
 * the checks take their allowed and mandatory accounts from Positionen. The last tests run the
 * sample firm's files and pseudo-random texts through the same calls.
 */
#include "accounts/positions/positions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "accounts/chart/account_tables.h"
#include "accounts/journal/journal.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/files/input_files.h"
#include "sample_accounts.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

// Internal account numbers, not the account names written in the files. They must agree with the
// order in which the trading firm of the fixture creates its accounts: a rule for "4400" in a
// position file is expected to put number 3 into the set.
constexpr std::int32_t K1000 = 1, B1200 = 2, K4400 = 3, K8400 = 4, K4300 = 6, K4900 = 7, K8300 = 9;

// Packs a date so that codes compare like dates: month times 32 plus day is at most 12 * 32 + 31 =
// 415, which stays below the 500 steps of a year. 15.06.2024 gives 124 * 500 + 6 * 32 + 15 =
// 62207.
tDatumscode Code(std::int32_t tag, std::int32_t monat, std::int32_t jahr) {
    return (jahr - 1900) * 500 + monat * 32 + tag;
}

// Makes an owned string from a _cp literal, so that umlauts in file contents and expected messages
// are in the code page in which the program reads and reports them.
std::string Cp(std::string_view s) {
    return std::string(s);
}

class PositionenTest : public test::FirmaTest {
  protected:
    // The base set-up runs first, then the accounts are created. Daten3 is reset as a whole so
    // that the single VAT period from 01.01.1980 is the one in force for the bookings here; its
    // factor 1.19 turns a gross 119.00 into the net 100.00 expected further down.
    void SetUp() override {
        FirmaTest::SetUp();
        test::HandelsfirmaAnlegen();
        Daten3 = tDaten3{};
        Daten3.MwstZeitraum[0] = {Code(1, 1, 1980), {1.0, 1.07, 1.19, 1.0}};
    }
    // Goes through a real file, so file records and line numbers are tested along with the
    // contents. It does not clear Schirm.Fundstellen; a second call in one test adds its messages
    // to those of the first.
    void Lesen(const std::string& inhalt) {
        DateiSchreiben("Position.txt", inhalt);
        PositionsdateiLesen("Position.txt");
    }
    // The standard file of these tests.
    void Standarddatei() {
        Lesen(
            Cp("// Positionen der Testfirma\n"
               "$ SIND Kostenstellen\n"
               "# SIND Kostenträger\n"
               "$ ZULÄSSIG BEI 4400, 4300, 4900\n"
               "$ VERPFLICHTEND BEI 4900\n"
               "# ZULÄSSIG BEI 8400, 8300\n"
               "***SOLLSTÜCKZAHL OPTIONAL\n"
               "$LAGER 01.01.24 31.12.24 Lager Nord;Stück\n"
               "$BUERO Verwaltung\n"
               "***SOLLSTÜCKZAHL VERPFLICHTEND\n"
               "$WERK 1.000,00 500,00 Werkstatt;Stunden\n"
               "***SOLLSTÜCKZAHL NICHT\n"
               "***HABENSTÜCKZAHL NICHT\n"
               "***PBT VERPFLICHTEND\n"
               "***PBT A BEI 8400\n"
               "***PBT B BEI 8300\n"
               "#AUFTRAG.4711 Auftrag Meier\n"
               "***PBT ENDE\n"
               "#AUFTRAG.4712 Auftrag Schulze\n"_cp));
    }
    // Joins severity and text, so that an expected list also pins down whether something is a
    // warning or an error. The order is that of reporting.
    std::vector<std::string> Meldungen() const {
        std::vector<std::string> m;
        for (const auto& f : Schirm.Fundstellen) m.push_back(f.schwere + ": " + f.meldung);
        return m;
    }
    // Runs the same check twice, without and with the gathered mandatory accounts, and returns the
    // messages of the first run. Earlier messages are lost, because the list is cleared before
    // each run. The default date, 15.06.2024, lies inside the period of $LAGER.
    std::vector<std::string> Pruefen(const std::string& text, std::int32_t soll, std::int32_t haben,
                                     tDatumscode datum = Code(15, 6, 2024)) {
        Schirm.Fundstellen.clear();
        PositionenPruefen(datum, text, soll, haben);
        const std::vector<std::string> meldungen = Meldungen();
        // The booking reader hands over the accounts of all rules gathered once; every
        // case must give the same messages that way.
        Schirm.Fundstellen.clear();
        // Gathered anew on each call, so it reflects the rules last read. The set is handed over
        // by pointer and has to live until the check returns.
        const Longset pflichtkonten = PflichtkontenVereinigen();
        PositionenPruefen(datum, text, soll, haben, &pflichtkonten);
        EXPECT_EQ(Meldungen(), meldungen) << text;
        return meldungen;
    }
    // Follows the linked list of one marker type as it is stored, so comparing the result tests
    // both the contents and the order. The index is the marker number: 1 for #, 2 for $, 6 for ~.
    static std::vector<std::string> Namen(int m) {
        std::vector<std::string> namen;
        for (const auto* p = Positionen.Positionslisten[m]; p; p = p->Naechste) namen.push_back(p->Name);
        return namen;
    }
};

using V = std::vector<std::string>;

// Reads the standard file once and follows each kind of line to the place where its effect is
// stored: type names, counts, periods, plan amounts, quantity modes and booking types.
TEST_F(PositionenTest, DeclarationsOfTheStandardFile) {
    Standarddatei();
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    EXPECT_EQ(Positionen.Positionsartnamen[2], "Kostenstellen");
    EXPECT_EQ(Positionen.Positionsartnamen[1], Cp("Kostenträger"_cp));
    EXPECT_EQ(Positionen.Positionsanzahl[2], 3);
    EXPECT_EQ(Positionen.Positionsanzahl[1], 2);
    EXPECT_TRUE(Positionen.PositionsartBenutzt[1]);
    EXPECT_TRUE(Positionen.PositionsartBenutzt[2]);
    EXPECT_FALSE(Positionen.PositionsartBenutzt[3]);
    EXPECT_TRUE(PositionenVorhanden());
    // The file declares $LAGER, $BUERO, $WERK in this order; the list is kept by name.
    EXPECT_EQ(Namen(2), (V{"$BUERO", "$LAGER", "$WERK"}));

    // Text keeps the explanation whole, including the unit behind the semicolon; the two helper
    // functions split it on demand. In Stueckzahlmodus, slot 0 is the debit side and slot 1 the
    // credit side. The credit side is "nicht" here although no ***HABENSTÜCKZAHL line comes before
    // $LAGER.
    const tPositionsbezeichner* lager = PositionSuchen("$LAGER");
    ASSERT_NE(lager, nullptr);
    EXPECT_EQ(lager->Anfang, Code(1, 1, 2024));
    EXPECT_EQ(lager->Ende, Code(31, 12, 2024));
    ASSERT_TRUE(lager->Text.has_value());
    EXPECT_EQ(*lager->Text, Cp("Lager Nord;Stück"_cp));
    EXPECT_EQ(PositionstextErmitteln(*lager->Text), "Lager Nord");
    EXPECT_EQ(PositionseinheitErmitteln(*lager->Text), Cp("Stück"_cp));
    EXPECT_EQ(lager->Stueckzahlmodus[0], tStueckzahlModusEinzeln::stz_optional1);
    EXPECT_EQ(lager->Stueckzahlmodus[1], tStueckzahlModusEinzeln::stz_nicht);
    EXPECT_EQ(lager->Zeilennummer, 8);
    // Datei is an index into Positionsdateien and negative for positions that come from no
    // position file, so it is checked before it is used as an index.
    ASSERT_GE(lager->Datei, 0);
    EXPECT_NE(Positionen.Positionsdateien[static_cast<std::size_t>(lager->Datei)].find("Position.txt"),
              std::string::npos);

    // Without dates the period runs from 0 to DatumUltimo, so comparing a booking date with both
    // ends needs no special case.
    const tPositionsbezeichner* buero = PositionSuchen("$BUERO");
    ASSERT_NE(buero, nullptr);
    EXPECT_EQ(buero->Anfang, 0);
    EXPECT_EQ(buero->Ende, DatumUltimo);

    const tPositionsbezeichner* werk = PositionSuchen("$WERK");
    ASSERT_NE(werk, nullptr);
    EXPECT_DOUBLE_EQ(werk->SollPlan, 1000.0);
    EXPECT_DOUBLE_EQ(werk->HabenPlan, 500.0);
    EXPECT_EQ(werk->Stueckzahlmodus[0], tStueckzahlModusEinzeln::stz_verpflichtend);

    // Each ***PBT line with a letter fills the next slot: A with account 8400 goes to slot 0, B
    // with 8300 to slot 1. Letter and account set share the slot number. Typzuege holds the sums
    // per slot and has to exist whenever bookings are to be split by type.
    const tPositionsbezeichner* meier = PositionSuchen("#AUFTRAG.4711");
    ASSERT_NE(meier, nullptr);
    ASSERT_NE(meier->Typen, nullptr);
    ASSERT_NE(meier->Typzuege, nullptr);
    EXPECT_TRUE(meier->Typen->Verpflichtend);
    EXPECT_EQ(meier->Typen->Buchstaben[0], 'A');
    EXPECT_EQ(meier->Typen->Buchstaben[1], 'B');
    EXPECT_TRUE(LongsetEnthaelt(K8400, meier->Typen->Mengen[0]));
    EXPECT_TRUE(LongsetEnthaelt(K8300, meier->Typen->Mengen[1]));
    // ***PBT ENDE stands before this declaration, so the position carries no types at all.
    EXPECT_EQ(PositionSuchen("#AUFTRAG.4712")->Typen, nullptr);

    // Names are found in capitals only.
    EXPECT_EQ(PositionSuchen("$lager"), nullptr);
    EXPECT_EQ(PositionSuchen("$"), nullptr);
}

// Shows how the words of a declaration are assigned. Dates are taken before or after the name
// until the explanation begins; from then on the remaining words belong to the text.
TEST_F(PositionenTest, DeclarationWordsGoToTheirSlots) {
    Lesen(
        Cp("01.01.24 $LAGER 31.12.24 Lager Nord;Stück\n"
           "$HOF Hof 01.01.24\n"
           "$TOR 31.12.24 01.01.24 Tor // mit Kommentar\n"
           "$GANG // Erklärung aus Kommentar fehlt\n"
           "$WEG /// Weg\n"
           "01.01.24 Ohne Namen\n"_cp));
    const tPositionsbezeichner* lager = PositionSuchen("$LAGER");
    ASSERT_NE(lager, nullptr);
    EXPECT_EQ(lager->Anfang, Code(1, 1, 2024));
    EXPECT_EQ(lager->Ende, Code(31, 12, 2024));
    EXPECT_EQ(*lager->Text, Cp("Lager Nord;Stück"_cp));
    // "Hof" has already opened the explanation, so the date behind it stays part of the text and
    // the period remains open at the start.
    const tPositionsbezeichner* hof = PositionSuchen("$HOF");
    ASSERT_NE(hof, nullptr);
    EXPECT_EQ(hof->Anfang, 0);
    EXPECT_EQ(*hof->Text, "Hof 01.01.24");
    // The dates stand in the wrong order in the file. They are exchanged and a warning is given,
    // so the stored start does not lie after the end.
    const tPositionsbezeichner* tor = PositionSuchen("$TOR");
    EXPECT_EQ(tor->Anfang, Code(1, 1, 2024));
    EXPECT_EQ(tor->Ende, Code(31, 12, 2024));
    EXPECT_EQ(*tor->Text, "Tor");
    // What follows // is no explanation. The text is then missing altogether, not an empty string,
    // so callers have to ask has_value() before they read it.
    EXPECT_FALSE(PositionSuchen("$GANG")->Text.has_value());
    // The comment cut leaves no explanation.
    EXPECT_FALSE(PositionSuchen("$WEG")->Text.has_value());
    EXPECT_EQ(Meldungen(), (V{"Warnung: Anfangs- und Ende-Datum der Position $TOR vertauscht.",
                              Cp("Fehler: Richtig ist: $POSBEZ TT.MM.JJ TT.MM.JJ Erläuterungstext"_cp)}));
    EXPECT_EQ(Schirm.Fundstellen[1].zeilennummer, 6);
    EXPECT_EQ(Schirm.Fundstellen[1].dateiart, Edtyp::Positionsdatei);
}

// A plan or opening amount beyond 15 digits was kept as 1e20; it is an error now, and
// stays an amount rather than turning the words after it into the explanation.
TEST_F(PositionenTest, BetragUeberFuenfzehnZiffernIstEinFehler) {
    // The amount has twenty digits before the comma. "Bank" as the text shows that the word was
    // still used up as an amount in spite of the error.
    Lesen("$B 01.01.24 31.12.24 99999999999999999999,00 Bank\n");
    const tPositionsbezeichner* b = PositionSuchen("$B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(*b->Text, "Bank");
    EXPECT_EQ(Meldungen(), V{Cp("Fehler: Betrag zu groß: höchstens 9.999.999.999.999,99"_cp)});
    EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 1);
    // Cleared so that the list below holds only what the reading of ABPOS reports. There the
    // refused amount leaves the opening balance at zero.
    Schirm.Fundstellen.clear();
    DateiSchreiben("ABPOS", "$B 99999999999999999999,00\n");
    AbposLesen();
    EXPECT_DOUBLE_EQ(PositionSuchen("$B")->SollAB, 0.0);
    EXPECT_EQ(Meldungen(), V{Cp("Fehler: Betrag zu groß: höchstens 9.999.999.999.999,99"_cp)});
}

// Declaring a name twice updates the one position and does not create a second. Period, plan
// amount and line number come from the later line, while the explanation already present is kept.
TEST_F(PositionenTest, SecondDeclarationKeepsTheFirstText) {
    Lesen("$LAGER 01.01.24 Erstes\n$LAGER 01.02.24 30.06.24 10,00 Zweites\n");
    const tPositionsbezeichner* lager = PositionSuchen("$LAGER");
    EXPECT_EQ(Positionen.Positionsanzahl[2], 1);
    EXPECT_EQ(*lager->Text, "Erstes");
    EXPECT_EQ(lager->Anfang, Code(1, 2, 2024));
    EXPECT_EQ(lager->Ende, Code(30, 6, 2024));
    EXPECT_DOUBLE_EQ(lager->SollPlan, 10.0);
    EXPECT_EQ(lager->Zeilennummer, 2);
}

TEST_F(PositionenTest, IncludedFilesGetFileRecordsOfTheirOwn) {
    DateiSchreiben("WERKE.TXT", "$WERK1 Werk Nord\n$WERK2 Werk Ost\n");
    Lesen("$LAGER Lager\n.FI WERKE.TXT\n$BUERO Verwaltung\n");
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    // Depth zero means that each input file opened, the included one too, has been left again.
    // Other tests check the same after aborted readings.
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    const auto& dateien = Positionen.Positionsdateien;
    ASSERT_EQ(dateien.size(), 3u);
    EXPECT_NE(dateien[0].find("Position.txt"), std::string::npos);
    EXPECT_NE(dateien[1].find("WERKE.TXT"), std::string::npos);
    EXPECT_EQ(dateien[2], dateien[0]);  // back in the including file: a further record
    struct Fall {
        const char* name;
        std::int32_t datei, zeile;
    };
    for (const Fall& f :
         {Fall{"$LAGER", 0, 1}, Fall{"$WERK1", 1, 1}, Fall{"$WERK2", 1, 2}, Fall{"$BUERO", 2, 3}}) {
        const tPositionsbezeichner* pos = PositionSuchen(f.name);
        ASSERT_NE(pos, nullptr) << f.name;
        EXPECT_EQ(pos->Datei, f.datei) << f.name;
        EXPECT_EQ(pos->Zeilennummer, f.zeile) << f.name;
    }
}

// Covers repeated rules. A second name for a marker is refused and the first stays, but a second
// set of allowed accounts is reported and nevertheless takes the place of the earlier one.
TEST_F(PositionenTest, RulesOfTheFile) {
    Lesen(
        Cp("$ SIND Kostenstellen\n"
           "$ SIND Nochmal\n"_cp));
    EXPECT_EQ(Meldungen(), (V{Cp("Fehler: Name für Bezeichner $ wird zweimal definiert"_cp)}));
    EXPECT_EQ(Positionen.Positionsartnamen[2], "Kostenstellen");

    Schirm.Fundstellen.clear();
    // Three lines set allowed accounts for $: 4400, then 4300 and 4900, then 8400. The second and
    // the third are each reported as a repetition, which gives two equal messages, and only 8400
    // remains. Upper and lower case of the rule words make no difference.
    Lesen(
        Cp("$ AUSFÜHRLICH\n"
           "$ ZULÄSSIG BEI 4400\n"
           "$ zulässig bei 4300, 4900\n"
           "# Zulässig bei AUFWANDSKONTEN SOWIE ERTRAGSKONTEN\n"
           "$X Lager zulässig bei 8400\n"_cp));
    EXPECT_TRUE(Positionen.PositionsartAusfuehrlich[2]);
    const std::string mehrmals =
        Cp("Fehler: \"$ zulässig bei\" wurde mehrmals verwendet. Fassen Sie mit \"SOWIE\" die Kontenmengen "
           "zusammen!"_cp);
    EXPECT_EQ(Meldungen(), (V{mehrmals, mehrmals}));
    // The later set replaces the earlier one.
    const Longset& zulaessig = Positionen.ZulaessigBei[2];
    EXPECT_FALSE(LongsetEnthaelt(K4400, zulaessig));
    EXPECT_FALSE(LongsetEnthaelt(K4300, zulaessig));
    EXPECT_TRUE(LongsetEnthaelt(K8400, zulaessig));
    // "$X Lager zulässig bei 8400" reads like a declaration, but the rule words in it make it a
    // rule for the marker $, so no position $X comes into being.
    EXPECT_EQ(PositionSuchen("$X"), nullptr);
    // The set for # is the union that SOWIE forms from expense and revenue accounts: 4400 comes
    // from the first, 8300 from the second, and the balance account 1000 is in neither.
    EXPECT_TRUE(LongsetEnthaelt(K4400, Positionen.ZulaessigBei[1]));
    EXPECT_TRUE(LongsetEnthaelt(K8300, Positionen.ZulaessigBei[1]));
    EXPECT_FALSE(LongsetEnthaelt(K1000, Positionen.ZulaessigBei[1]));
}

TEST_F(PositionenTest, DefaultsAndUnionsOfAllowedAccounts) {
    // Has to happen before the file is read, because the reading builds the default set of allowed
    // accounts from the account sets as they are then.
    KontoInMengeAufnehmen(K1000, Menge::ZUSATZKOSTENKONTEN);
    Lesen(
        Cp("$ VERPFLICHTEND BEI 1200\n"
           "# ZULÄSSIG BEI 4400\n"
           "# ODER ~ VERPFLICHTEND BEI 8300\n"
           "^ ODER VERPFLICHTEND BEI 8300\n"
           "$A a\n#A a\n~A a\n"_cp));
    // The only faulty line is the one starting with ^, which has ODER but no second marker.
    EXPECT_EQ(Meldungen(), (V{"Fehler: Es werden zwei Positionszeichen erwartet"}));
    const Longset& dollar = Positionen.ZulaessigBei[2];
    EXPECT_TRUE(LongsetEnthaelt(K4400, dollar));  // profit-and-loss accounts by default
    EXPECT_TRUE(LongsetEnthaelt(K1000, dollar));  // and additional-cost accounts
    EXPECT_TRUE(LongsetEnthaelt(B1200, dollar));  // a mandatory account is always allowed
    // # has an allowed rule of its own, so the default does not apply and 8400 stays out. 8300 is
    // added because the either-or rule makes it a possible mandatory account, and the same happens
    // for ~.
    const Longset& raute = Positionen.ZulaessigBei[1];
    EXPECT_TRUE(LongsetEnthaelt(K4400, raute));
    EXPECT_TRUE(LongsetEnthaelt(K8300, raute));
    EXPECT_FALSE(LongsetEnthaelt(K8400, raute));
    EXPECT_TRUE(LongsetEnthaelt(K8300, Positionen.ZulaessigBei[6]));
    EXPECT_TRUE(LongsetEnthaelt(K8300, Positionen.VerpflichtendBeiPaar[1][6]));
}

// An either-or rule must extend the allowed accounts of both markers, whichever is named first.
// The two rules name the markers in opposite order, and both accounts are then expected in both
// sets.
TEST_F(PositionenTest, EitherOrRuleAllowsBothTypesWhateverTheirOrder) {
    // $ is marker 2, ~ marker 6; neither has a ZULÄSSIG BEI rule of its own.
    Lesen("~ ODER $ VERPFLICHTEND BEI 1200\n$ ODER ~ VERPFLICHTEND BEI 1000\n$A a\n~B b\n");
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    for (int m : {2, 6}) {
        EXPECT_TRUE(LongsetEnthaelt(K1000, Positionen.ZulaessigBei[m])) << m;
        EXPECT_TRUE(LongsetEnthaelt(B1200, Positionen.ZulaessigBei[m])) << m;
        EXPECT_TRUE(LongsetEnthaelt(K4400, Positionen.ZulaessigBei[m])) << m;  // the default stays
    }
    constexpr std::int32_t A2000 = 10;  // a balance account outside both rules
    // Account 2000 is in neither set, so exactly one side of the booking admits the marker. If
    // both sides did, the check would warn that the side is unclear, and the empty list expected
    // here would not come about.
    EXPECT_EQ(Pruefen("Einlage ~B", K1000, A2000), V{});
    EXPECT_EQ(Pruefen("Einlage $A", K1000, A2000), V{});
    EXPECT_EQ(Pruefen("Einlage ~B", B1200, A2000), V{});
}

// A firm without a position file is a normal case: nothing is reported. The allowed sets stay
// empty, so not even the default of profit-and-loss accounts is filled in.
TEST_F(PositionenTest, MissingFileLeavesTypesUnused) {
    PositionsdateiLesen("Position.txt");
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    EXPECT_TRUE(Schirm.Zeilen.empty() || !Schirm.Zeilen.back().fehler);
    EXPECT_FALSE(PositionenVorhanden());
    EXPECT_EQ(Positionen.ZulaessigBei[2].Anzahl(), 0);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

// Quantity lines in three forms: without a side, with OPTIONAL0, and with an unknown word. The
// last one is fatal, the other two let the reading go on.
TEST_F(PositionenTest, QuantityAndBookingTypeLines) {
    Lesen(
        Cp("***STÜCKZAHL VERPFLICHTEND\n"
           "$A a\n"
           "***SOLLSTÜCKZAHL OPTIONAL0\n"
           "$B b\n"
           "***SOLLSTÜCKZAHL ZWEIMAL\n"
           "$C c\n"_cp));
    EXPECT_EQ(Meldungen(),
              (V{Cp("Warnung: Bei ***...STÜCKZAHL wurde weder SOLL noch HABEN angegeben!"_cp),
                 Cp("Fehler: Hinter ***STÜCKZAHL wird VERPFLICHTEND, OPTIONAL oder NICHT erwartet."_cp)}));
    // Without SOLL or HABEN the line is applied to the credit side only, with a warning; the debit
    // side keeps "nicht".
    EXPECT_EQ(PositionSuchen("$A")->Stueckzahlmodus[1], tStueckzahlModusEinzeln::stz_verpflichtend);
    EXPECT_EQ(PositionSuchen("$A")->Stueckzahlmodus[0], tStueckzahlModusEinzeln::stz_nicht);
    EXPECT_EQ(PositionSuchen("$B")->Stueckzahlmodus[0], tStueckzahlModusEinzeln::stz_optional0);
    // The fatal report ends the reading of the file.
    EXPECT_EQ(PositionSuchen("$C"), nullptr);
    // Even after the aborted reading the input must be closed completely, or the next file would
    // be read as if nested in this one.
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);

    Schirm.Fundstellen.clear();
    Lesen("***PBT X BEI 9999\n$D d\n");
    // An ASSERT, because back() on an empty list in the lines below would be undefined behaviour.
    ASSERT_FALSE(Schirm.Fundstellen.empty());
    EXPECT_EQ(Schirm.Fundstellen.back().schwere, "Warnung");
    EXPECT_EQ(Schirm.Fundstellen.back().meldung,
              "In der Positionsdatei ist CBT X Konto bzw. Kontenmenge \"9999\" leer oder falsch definiert.");
}

// The condition NIEMALS does not hold in these files, so the lines up to ELSE are skipped and the
// ELSE part is read. Opening-balance files obey the same commands, in small letters too.
TEST_F(PositionenTest, ConditionalSections) {
    // Both spellings of the condition commands count; other '.' lines are comments.
    Lesen("***IF NIEMALS\n$A a\n***ELSE\n$B b\n***END\n.IF NIEMALS\n$C c\n.ELSE\n$D d\n.END\n.Notiz\n$E e\n");
    EXPECT_EQ(PositionSuchen("$A"), nullptr);
    EXPECT_NE(PositionSuchen("$B"), nullptr);
    EXPECT_EQ(PositionSuchen("$C"), nullptr);
    EXPECT_NE(PositionSuchen("$D"), nullptr);
    EXPECT_NE(PositionSuchen("$E"), nullptr);
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    DateiSchreiben("ABPOS", ".if niemals\n$B 5,00\n.end\n$D 7,00\n");
    AbposLesen();
    // $B exists from the first file, so a zero here shows that its line in ABPOS was skipped and
    // not that the position is missing.
    EXPECT_DOUBLE_EQ(PositionSuchen("$B")->SollAB, 0.0);
    EXPECT_DOUBLE_EQ(PositionSuchen("$D")->SollAB, 7.0);
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    // An IF without an END is noticed at the end of the file. The message speaks of .IF although
    // the file uses the *** spelling.
    Lesen("***IF NIEMALS\n$A a\n");
    EXPECT_EQ(Meldungen(), V{"Fehler: Es sind mehr .IF als .END Befehle im Text enthalten!"});
}

// Checks booking texts against the standard file, each with a debit and a credit account. The side
// on which the marker is allowed decides which quantity rule and which booking types apply.
TEST_F(PositionenTest, BookingChecks) {
    Standarddatei();
    struct Fall {
        std::string text;
        std::int32_t soll, haben;
        V erwartet;
    };
    const std::string k = "Positionszeichen ";
    // $ is allowed with 4400, 4300 and 4900, # with 8400 and 8300. So 4400 against 1000 puts $ on
    // the debit side, 1000 against 1200 admits it nowhere, and 4400 against 4300 admits it twice.
    // Characters directly before the marker are read as a quantity, which is why "x$LAGER" is a
    // bad quantity. Small letters in a booking text are accepted, unlike in PositionSuchen. Where
    // the mandatory account 4900 is on the credit side, the message ends in an exclamation mark.
    const Fall faelle[] = {
        {"Porto $LAGER", K4400, K1000, {}},
        {"Porto 12$LAGER", K4400, K1000, {}},
        {"Porto 1,5$LAGER", K4400, K1000, {}},
        {"Porto x$LAGER", K4400, K1000, {Cp("Warnung: Position $LAGER: Positions-Stückzahl nicht OK"_cp)}},
        {"Porto $lager", K4400, K1000, {}},
        {"Porto $KELLER",
         K4400,
         K1000,
         {"Warnung: Position \"$KELLER\" ist nicht in Positionsdatei enthalten."}},
        {"Porto 2$KELLER",
         K4400,
         K1000,
         {"Warnung: Position \"$KELLER\" ist nicht in Positionsdatei enthalten.",
          Cp("Warnung: Für Stückzahlen muss Position $KELLER in Positionsdatei deklariert sein!"_cp)}},
        {"Porto $WERK",
         K4400,
         K1000,
         {Cp("Warnung: Position $WERK verlangt die Angabe einer Stückzahl!"_cp)}},
        {"Porto 3$WERK", K4400, K1000, {}},
        {"Porto $BUERO", K4400, K1000, {}},
        {"Porto $LAGER!B",
         K4400,
         K1000,
         {"Warnung: Position \"$LAGER\": PBT erfordert Deklaration in Positionsdatei"}},
        {"Porto $LAGER",
         K1000,
         B1200,
         {Cp("Warnung: Positionszeichen $ weder bei Soll- noch bei Haben-Konto zulässig."_cp)}},
        {"Porto $LAGER",
         K4400,
         K4300,
         {Cp("Warnung: Positionszeichen $ bei Soll- und Haben-Konto gleichzeitig zulässig; somit ist unklar, "
             "ob "
             "Buchung ins Positions-Soll oder -Haben."_cp)}},
        {"Porto", K4900, K1000, {"Warnung: " + k + "$ wird erwartet"}},
        {"Porto", K1000, K4900, {"Warnung: " + k + "$ wird erwartet!"}},
        {"Porto $BUERO", K4900, K1000, {}},
        {"Verkauf #AUFTRAG.4711!A", K1000, K8400, {}},
        {"Verkauf #AUFTRAG.4711", K1000, K8400, {"Warnung: PBT von Position \"#AUFTRAG.4711\" erwartet"}},
        {"Verkauf #AUFTRAG.4711!C",
         K1000,
         K8400,
         {"Warnung: Position \"#AUFTRAG.4711\": PBT erfordert Deklaration in Positionsdatei"}},
        {"Verkauf #AUFTRAG.4712", K1000, K8400, {}},
        // A quantity on the credit side, where the file allows none.
        {"Verkauf 2#AUFTRAG.4712",
         K1000,
         K8400,
         {Cp("Warnung: Position #AUFTRAG.4712 lässt keine Angabe einer Stückzahl zu! Befehl ***STÜCKZAHL in "
             "Positionsdatei verwenden!"_cp)}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(Pruefen(f.text, f.soll, f.haben), f.erwartet) << f.text;
    // The first day after the period, and below it the last day before it. $LAGER runs from
    // 01.01.24 to 31.12.24.
    EXPECT_EQ(Pruefen("Porto $LAGER", K4400, K1000, Code(1, 1, 2025)),
              (V{Cp("Warnung: Position \"$LAGER\" ($LAGER) außerhalb Positionszeitraum"_cp)}));
    EXPECT_EQ(Pruefen("Porto $LAGER", K4400, K1000, Code(31, 12, 2023)),
              (V{Cp("Warnung: Position \"$LAGER\" ($LAGER) außerhalb Positionszeitraum"_cp)}));
    // The check makes the account of the marker's side the current account.
    Pruefen("Verkauf #AUFTRAG.4712", K1000, K8400);
    EXPECT_EQ(Positionen.AktuellesKonto, K8400);
}

// Rules between markers are stored as tables indexed by marker number, with the marker that makes
// the rule first. They work in one direction: $ demands #, but # may stand alone.
TEST_F(PositionenTest, CombinationRules) {
    Lesen(
        Cp("$ VERLANGT #\n"
           "~ ERLAUBT KEIN $ #\n"
           "$ ODER # VERPFLICHTEND BEI 4300\n"
           "$A a\n#B b\n~C c\n"_cp));
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    EXPECT_TRUE(Positionen.Verlangt[2][1]);
    EXPECT_TRUE(Positionen.ErlaubtKein[6][2]);
    EXPECT_TRUE(Positionen.ErlaubtKein[6][1]);
    EXPECT_EQ(Pruefen("Text $A", K4400, K1000),
              (V{Cp("Warnung: Positionszeichen $ muss immer mit # kombiniert werden."_cp)}));
    EXPECT_EQ(Pruefen("Text $A #B", K4400, K1000), V{});
    // The text has $A before #B, yet the message for # comes first: these messages follow the
    // marker numbers and not the words of the text.
    EXPECT_EQ(Pruefen("Text ~C $A #B", K4400, K1000),
              (V{"Warnung: Positionszeichen # darf nicht zusammen mit ~ verwendet werden.",
                 "Warnung: Positionszeichen $ darf nicht zusammen mit ~ verwendet werden."}));
    EXPECT_EQ(Pruefen("Text", K4300, K1000), (V{"Warnung: Positionszeichen $ oder # wird erwartet"}));
    EXPECT_EQ(Pruefen("Text", K1000, K4300), (V{"Warnung: Positionszeichen $ oder # wird erwartet!"}));
    // #B alone satisfies the rule "$ or #" for 4300.
    EXPECT_EQ(Pruefen("Text #B", K4300, K1000), V{});
}

// Runs the basic cases for each marker type with a file that holds declarations only, so default
// rules apply: profit-and-loss accounts are allowed and quantities are not.
TEST_F(PositionenTest, AllSevenMarkers) {
    std::string datei;
    for (int m = 1; m <= Positionsartanzahl; ++m)
        datei += std::string(1, Positionszeichen[m]) + "P" + " Position\n";
    Lesen(datei);
    for (int m = 1; m <= Positionsartanzahl; ++m) {
        const std::string wort = std::string(1, Positionszeichen[m]) + "P";
        // The cast is needed because a character above 0x7F is negative where char is signed and
        // would index before the start of the table.
        EXPECT_TRUE(Positionen.IstPositionszeichen[static_cast<unsigned char>(Positionszeichen[m])]);
        EXPECT_EQ(Positionen.Positionsanzahl[m], 1) << wort;
        EXPECT_NE(PositionSuchen(wort), nullptr) << wort;
        EXPECT_EQ(Pruefen("Text " + wort, K4400, K1000), V{}) << wort;
        // The file allows no quantities unless ***STÜCKZAHL says so.
        EXPECT_EQ(Pruefen("Text 2" + wort, K4400, K1000).size(), 1u) << wort;
        // Neither 1000 nor 1200 is a profit-and-loss account, so the marker is allowed on neither
        // side and exactly one message is expected.
        EXPECT_EQ(Pruefen("Text " + wort, K1000, B1200).size(), 1u) << wort;
    }
    EXPECT_FALSE(Positionen.IstPositionszeichen['P']);
    // Marker numbers start at 1, which leaves 0 free to mean "no position marker".
    EXPECT_EQ(Positionsartnummer('%'), 0);
}

// Tests the check of a single word within a text. It returns an error code and hands back the
// bounds of the word, the position found and whether a quantity was given.
TEST_F(PositionenTest, EntryCheckOfOneWord) {
    Standarddatei();
    struct Fall {
        const char* text;
        std::int32_t p;
        std::uint8_t seite;
        tPositionsfehler erwartet;
        bool menge;
    };
    using enum tPositionsfehler;
    // p is the place of the marker counted from 1: in "Porto 12$LAGER" the digits are characters 7
    // and 8 and the marker is character 9. Side 0 is debit, 1 is credit. The last column is true
    // for an unreadable quantity as well, but false where a quantity is not permitted.
    const Fall faelle[] = {
        {"Porto $LAGER", 7, 0, pf_OK, false},
        {"Porto 12$LAGER", 9, 0, pf_OK, true},
        {"Porto x$LAGER", 8, 0, pf_stzFehler, true},
        {"Porto 12$LAGER", 9, 1, pf_stzNichtErlaubt, false},
        {"Porto $KELLER", 7, 0, pf_bezFehler, false},
        {"Porto %KELLER", 7, 0, pf_bezFehler, false},
        {"Porto $WERK", 7, 0, pf_stzFehlt, false},
        {"$WERK", 1, 0, pf_stzFehlt, false},
        {"2$WERK", 2, 0, pf_OK, true},
        {"Porto $LAGER!Q", 7, 0, pf_pbtFalsch, false},
        {"Porto ^NEU", 7, 0, pf_OK, false},  // a type without positions accepts every word
        {"Porto 2^NEU", 8, 0, pf_stzNichtErlaubt, false},
    };
    for (const Fall& f : faelle) {
        std::int32_t anfang = -1, ende = -1;
        tPositionsbezeichner* pos = nullptr;
        bool menge = false;
        EXPECT_EQ(PositionsangabePruefen(f.text, f.p, f.seite, anfang, ende, pos, menge), f.erwartet)
            << f.text;
        EXPECT_EQ(menge, f.menge) << f.text;
        // The end is the last character of the word, counted from 1 and inclusive. The words here
        // close their texts, so it equals the length of the text.
        EXPECT_EQ(ende, static_cast<std::int32_t>(std::string(f.text).size())) << f.text;
    }
    // The call has no account parameter; whether a booking type is demanded depends on this
    // global. 8400 belongs to type A of the position, so a word without a letter gives
    // pf_pbtFehlt.
    Positionen.AktuellesKonto = K8400;
    std::int32_t anfang = 0, ende = 0;
    tPositionsbezeichner* pos = nullptr;
    bool menge = false;
    EXPECT_EQ(PositionsangabePruefen("Verkauf #AUFTRAG.4711 Rest", 9, 1, anfang, ende, pos, menge),
              pf_pbtFehlt);
    // The marker is character 9 and "#AUFTRAG.4711" has 13 characters, so the word ends at 9 + 13
    // - 1 = 21.
    EXPECT_EQ(ende, 21);
    EXPECT_EQ(pos, PositionSuchen("#AUFTRAG.4711"));
    // The letter B is accepted although 8400 is listed under A: a written letter only has to be
    // declared for the position.
    EXPECT_EQ(PositionsangabePruefen("Verkauf #AUFTRAG.4711!B Rest", 9, 1, anfang, ende, pos, menge), pf_OK);
    EXPECT_EQ(PositionsangabePruefen("Verkauf 12#AUFTRAG.4711!B", 11, 1, anfang, ende, pos, menge),
              pf_stzNichtErlaubt);
    // The start includes the quantity: "12" begins at character 9, the marker is at 11.
    EXPECT_EQ(anfang, 9);
}

// Follows amounts from a booking into the sums of a position: net value, quantity, the split by
// booking type, and positions that come into being only through a booking.
TEST_F(PositionenTest, BookingsSumIntoPositions) {
    Standarddatei();
    DirGlied buchung;
    buchung.Datum = Code(3, 3, 2024);
    buchung.Mwstart = tU::Voll;
    buchung.Betrag = 119.0;
    tPositionsbetraege mengen;
    mengen.SollMenge = 2.0;
    PositionVerbuchen(tPositionsquelle::Buchung, K4400, "$LAGER", &buchung, true, false, mengen, 0, 0, "",
                      {tStueckzahlModusEinzeln::stz_idle, tStueckzahlModusEinzeln::stz_idle}, true);
    const tPositionsbezeichner* lager = PositionSuchen("$LAGER");
    // Net of VAT: 119.00 / 1.19 = 100.00. The quantity 2 is passed in ready-made and added as it
    // is.
    EXPECT_DOUBLE_EQ(lager->SollWert, 100.0);
    EXPECT_DOUBLE_EQ(lager->SollMenge, 2.0);
    EXPECT_TRUE(lager->Bebucht);
    EXPECT_EQ(Positionen.LetztePosition, lager);
    // No quantity given: the optional rule of the debit side counts 1.
    PositionVerbuchen(tPositionsquelle::Buchung, K4400, "$LAGER", &buchung, true, true, {}, 0, 0, "",
                      {tStueckzahlModusEinzeln::stz_idle, tStueckzahlModusEinzeln::stz_idle}, false);
    // With both flags set, a debit booking reaches the credit side with its sign reversed, and the
    // quantity of 1 assumed for the optional mode is reversed with it.
    EXPECT_DOUBLE_EQ(lager->HabenWert, -100.0);
    EXPECT_DOUBLE_EQ(lager->HabenMenge, -1.0);

    // Sums per booking type: the letter, or the first type whose accounts hold the account.
    PositionVerbuchen(tPositionsquelle::Buchung, K8300, "#AUFTRAG.4711", &buchung, false, false, {}, 0, 0, "",
                      {tStueckzahlModusEinzeln::stz_idle, tStueckzahlModusEinzeln::stz_idle}, false);
    PositionVerbuchen(tPositionsquelle::Buchung, K8300, "#auftrag.4711!a", &buchung, false, false, {}, 0, 0,
                      "", {tStueckzahlModusEinzeln::stz_idle, tStueckzahlModusEinzeln::stz_idle}, false);
    const tPositionsbezeichner* meier = PositionSuchen("#AUFTRAG.4711");
    // The small-letter word "#auftrag.4711!a" must find the existing position, so the count stays
    // at 2.
    EXPECT_EQ(Positionen.Positionsanzahl[1], 2);
    EXPECT_DOUBLE_EQ(meier->HabenWert, 200.0);
    // The first booking has no letter, and 8300 leads it to type B in slot 1. The second names A
    // and goes to slot 0 although its account belongs to B. The total of the position holds both,
    // 200.00.
    EXPECT_DOUBLE_EQ(meier->Typzuege->HabenWert[1], 100.0);
    EXPECT_DOUBLE_EQ(meier->Typzuege->HabenWert[0], 100.0);

    // Undeclared words create positions in name order.
    for (const char* w : {"$ZETT", "$ALPHA", "$MITTE", "$alpha"})
        PositionVerbuchen(tPositionsquelle::Buchung, K4400, w, &buchung, true, false, {}, 0, 0, "",
                          {tStueckzahlModusEinzeln::stz_idle, tStueckzahlModusEinzeln::stz_idle}, false);
    EXPECT_EQ(Namen(2), (V{"$ALPHA", "$BUERO", "$LAGER", "$MITTE", "$WERK", "$ZETT"}));
    EXPECT_EQ(PositionSuchen("$ALPHA")->Datei, -1);
    // "$ALPHA" and "$alpha" are one position, hence two bookings of 100.00 net. Its Datei of -1
    // marks it as not declared in a file.
    EXPECT_DOUBLE_EQ(PositionSuchen("$ALPHA")->SollWert, 200.0);
    // Words that are no position words change nothing.
    PositionVerbuchen(tPositionsquelle::Buchung, K4400, "LAGER", &buchung, true, false, {}, 0, 0, "",
                      {tStueckzahlModusEinzeln::stz_idle, tStueckzahlModusEinzeln::stz_idle}, false);
    // The word without a marker also resets LetztePosition, so a caller cannot go on working with
    // the position of the booking before.
    EXPECT_EQ(Positionen.LetztePosition, nullptr);
}

// With level 1 a name is cut at its first dot before the position is looked up or created. All
// three words end in #AUFTRAG, and their amounts add up to 3 * 10.00 = 30.00.
TEST_F(PositionenTest, LevelCutMergesWordsIntoOnePosition) {
    Positionen.Posebene = 1;
    DirGlied buchung;
    buchung.Datum = Code(3, 3, 2024);
    buchung.Betrag = 10.0;
    for (const char* w : {"#AUFTRAG.4711", "#AUFTRAG.4712", "#AUFTRAG"})
        PositionVerbuchen(tPositionsquelle::Buchung, K4400, w, &buchung, true, false, {}, 0, 0, "",
                          {tStueckzahlModusEinzeln::stz_idle, tStueckzahlModusEinzeln::stz_idle}, false);
    EXPECT_EQ(Namen(1), V{"#AUFTRAG"});
    EXPECT_DOUBLE_EQ(PositionSuchen("#AUFTRAG")->SollWert, 30.0);
}

// Creates 5000 positions with falling numbers, which is not the order of the list. $P100000 comes
// first as a string because '1' sorts before '6' to '9', and each further name belongs directly
// behind it. A declaration needs no booking, so null and account 0 are passed.
TEST_F(PositionenTest, ManyPositionsKeepTheirOrder) {
    std::vector<std::string> erwartet;
    for (int i = 0; i < 5000; ++i) {
        const std::string w = "$P" + std::to_string(100000 - 7 * i);
        erwartet.push_back(w);
        PositionVerbuchen(tPositionsquelle::Deklaration, 0, w, nullptr, false, false, {}, 0, 0, "",
                          {tStueckzahlModusEinzeln::stz_nicht, tStueckzahlModusEinzeln::stz_nicht}, false);
    }
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(Namen(2), erwartet);
    EXPECT_EQ(Positionen.Positionsanzahl[2], 5000);
    // Releasing has to empty lists, counts and lookup together. Pointers to positions obtained
    // earlier must not be used after this.
    PositionenFreigeben();
    EXPECT_EQ(Positionen.Positionslisten[2], nullptr);
    EXPECT_EQ(Positionen.Positionsanzahl[2], 0);
    EXPECT_EQ(PositionSuchen("$P100000"), nullptr);
    EXPECT_FALSE(PositionenVorhanden());
}

// A line of ABPOS gives debit value, credit value, debit quantity and credit quantity in this
// order; amounts left out stay zero.
TEST_F(PositionenTest, OpeningBalances) {
    Standarddatei();
    DateiSchreiben("ABPOS",
                   "// Anfangsbestände\n$LAGER 100,00 20,00 3,000 1,500\n$NEU 5,00\n$BUERO 1,00 x 2,00\n"
                   "17,00\n");
    AbposLesen();
    const tPositionsbezeichner* lager = PositionSuchen("$LAGER");
    EXPECT_DOUBLE_EQ(lager->SollAB, 100.0);
    EXPECT_DOUBLE_EQ(lager->HabenAB, 20.0);
    EXPECT_DOUBLE_EQ(lager->SollMengeAB, 3.0);
    EXPECT_DOUBLE_EQ(lager->HabenMengeAB, 1.5);
    // Opening quantities are kept apart from the quantities of the bookings.
    EXPECT_DOUBLE_EQ(lager->SollMenge, 0.0);
    const tPositionsbezeichner* neu = PositionSuchen("$NEU");
    ASSERT_NE(neu, nullptr);
    // An opening balance may name an undeclared position; it is created, with Datei -1 because it
    // comes from no position file.
    EXPECT_EQ(neu->Datei, -1);
    EXPECT_DOUBLE_EQ(neu->SollAB, 5.0);
    EXPECT_DOUBLE_EQ(PositionSuchen("$BUERO")->SollAB, 1.0);
    // The unknown word x ends the evaluation of its line, so the 2,00 behind it is not taken as
    // the credit value.
    EXPECT_DOUBLE_EQ(PositionSuchen("$BUERO")->HabenAB, 0.0);
    EXPECT_EQ(Meldungen(), V{"Fehler: Unbekannte Eingabe: x"});
    EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 4);
    // Reading again stores the same values.
    AbposLesen();
    // Opening values are set and not added, or this would be 200.00. The pointer from before the
    // second reading is still used, so that reading must keep the existing positions in place.
    EXPECT_DOUBLE_EQ(lager->SollAB, 100.0);
    EXPECT_DOUBLE_EQ(lager->HabenMengeAB, 1.5);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

// The file of opening balances is optional; its absence must leave neither a message nor an error
// line on the screen.
TEST_F(PositionenTest, MissingOpeningBalancesAreNoError) {
    Standarddatei();
    AbposLesen();
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);
}

// The template lists declared positions only: $AUSGEDACHT exists through a booking and must not
// appear.
TEST_F(PositionenTest, TemplateOfOpeningBalances) {
    Standarddatei();
    DirGlied buchung;
    PositionVerbuchen(tPositionsquelle::Buchung, K4400, "$AUSGEDACHT", &buchung, true, false, {}, 0, 0, "",
                      {tStueckzahlModusEinzeln::stz_idle, tStueckzahlModusEinzeln::stz_idle}, false);
    const std::string pfad = ImJahr("ABPOS.NEU");
    AbposVorlageSchreiben(pfad);
    // The comparison is exact down to CR LF and blanks. Types come in marker order, # before $,
    // and names in list order. Within a type, shorter names are padded so that the amounts line
    // up: $WERK is followed by one blank more than $BUERO.
    EXPECT_EQ(DateiLesen(pfad), Cp("// Anfangsbestände der Positionen (Kostenstellen und Kostenträger)\r\n"
                                   "// Name der Position, Soll-AB (Kostenseite), Haben-AB (Erlösseite)\r\n"
                                   "\r\n"
                                   "// Kostenträger\r\n"
                                   "// \r\n"
                                   "#AUFTRAG.4711          0,00          0,00\r\n"
                                   "#AUFTRAG.4712          0,00          0,00\r\n"
                                   "// Kostenstellen\r\n"
                                   "// \r\n"
                                   "$BUERO          0,00          0,00\r\n"
                                   "$LAGER          0,00          0,00\r\n"
                                   "$WERK           0,00          0,00\r\n"_cp));
}

// Takes a booking text apart: number in parentheses, voucher before the bar, contra account in
// brackets, quantity and position word, and the text that remains.
TEST_F(PositionenTest, BookingTextParts) {
    const std::string text = Cp("(17) R-0815|Miete [Büro] 2$KST1 Mai"_cp);
    // bu_Pos, bu_stk and bu_stki look only for the marker set here. Without it the call could not
    // tell which of several position words is meant.
    Positionen.AktuellesPositionszeichen = '$';
    using enum tbText;
    struct Fall {
        tbText art;
        std::string erwartet;
    };
    // Taking out the bracketed part leaves the blanks on both sides, while taking out a position
    // word removes one blank with it. That is why "Miete  Mai" has two blanks and "Miete [Büro]
    // Mai" has one.
    const Fall faelle[] = {
        {bu_BuNr, "17"},
        {bu_Beleg, "R-0815"},
        {bu_Geg, Cp("Büro"_cp)},
        {bu_TextNur, "Miete  Mai"},
        {bu_TextVoll, Cp("Miete [Büro] 2$KST1 Mai"_cp)},
        {bu_TextGeg, Cp("Miete [Büro] Mai"_cp)},
        {bu_TextPos, "Miete  2$KST1 Mai"},
        {bu_Pos, "$KST1"},
        {bu_stk, "2"},
        {bu_stki, "2"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(BuchungstextTeil(text, f.art), f.erwartet) << int(f.art);
    // The character handed over is put in front of the booking number.
    EXPECT_EQ(BuchungstextZerlegen('A', text, bu_BuNr), "A17");

    const std::string menge = "(3) Lieferung 1.5$KST1 #X";
    // The quantity 1.5 is given back with a decimal comma; the integer form drops the fraction.
    EXPECT_EQ(BuchungstextTeil(menge, bu_stk), "1,5");
    EXPECT_EQ(BuchungstextTeil(menge, bu_stki), "1");
    EXPECT_EQ(BuchungstextTeil(menge, bu_Beleg), "");
    // The plain text loses both position words, also the one whose marker is not the current one.
    EXPECT_EQ(BuchungstextTeil(menge, bu_TextNur), "Lieferung");
    EXPECT_EQ(BuchungstextTeil(menge, bu_Geg), "");
    Positionen.AktuellesPositionszeichen = '#';
    EXPECT_EQ(BuchungstextTeil(menge, bu_Pos), "#X");
    EXPECT_EQ(BuchungstextTeil(menge, bu_stk), "");
    Positionen.AktuellesPositionszeichen = '~';
    EXPECT_EQ(BuchungstextTeil(menge, bu_Pos), "");
    EXPECT_EQ(BuchungstextTeil("$A Text", bu_TextNur), "Text");
    EXPECT_EQ(BuchungstextTeil("", bu_TextNur), "");
    // Without the closing parenthesis there is no booking number to cut out, and the text comes
    // back unchanged.
    EXPECT_EQ(BuchungstextTeil("(5", bu_BuNr), "(5");

    // The booking number disappears along with the position word, but a text without a position
    // word is returned untouched, number included.
    EXPECT_EQ(PositionsangabenEntfernen("(4) Miete 2$KST1 Mai"), "Miete Mai");
    EXPECT_EQ(PositionsangabenEntfernen("(4) Miete Mai"), "(4) Miete Mai");
}

// Upper and lower case give the same checksum.
TEST_F(PositionenTest, NameChecksumAndSmallHelpers) {
    EXPECT_EQ(Namenspruefsumme(""), 0);
    EXPECT_EQ(Namenspruefsumme("AB"), 3);
    EXPECT_EQ(Namenspruefsumme("ab"), 3);
    EXPECT_EQ(Namenspruefsumme("AC"), 1 + 3 + 128);

    // Posebene is the number of name parts kept; a shorter name stays as it is, and 0 switches the
    // cutting off. PositionsnameBisEbene takes the level as an argument and does not depend on
    // this global.
    Positionen.Posebene = 2;
    std::string name = "#A.B.C.D";
    PosebeneKuerzen(name);
    EXPECT_EQ(name, "#A.B");
    name = "#A.B";
    PosebeneKuerzen(name);
    EXPECT_EQ(name, "#A.B");
    Positionen.Posebene = 0;
    name = "#A.B.C";
    PosebeneKuerzen(name);
    EXPECT_EQ(name, "#A.B.C");
    EXPECT_EQ(PositionsnameBisEbene("#A.B.C", 1), "#A");
    EXPECT_EQ(PositionsnameBisEbene("#A.B.C", 3), "#A.B.C");

    Standarddatei();
    EXPECT_EQ(PositionszeitraumText(PositionSuchen("$BUERO")), Cp("ohne Zeitraum-Beschränkung"_cp));
    EXPECT_EQ(PositionszeitraumText(PositionSuchen("$LAGER")), "Zeitraum: von 01.01.24 bis 31.12.24");
    // Only the start is set, so the end keeps its default and is shown as "ultimo".
    tPositionsbezeichner offen;
    offen.Anfang = Code(1, 2, 2024);
    EXPECT_EQ(PositionszeitraumText(&offen), "Zeitraum: von 01.02.24 bis ultimo");

    // The type name is put into the singular: "Kostenstellen" becomes "Kostenstelle", while
    // "Kostenträger" stays. The second argument decides whether the unit is added; 0 shows it, 1
    // leaves it out.
    EXPECT_EQ(PositionsBeschreibung(PositionSuchen("$LAGER"), 0),
              Cp("Kostenstelle $LAGER: \"Lager Nord\" (Einheit: Stück)"_cp));
    EXPECT_EQ(PositionsBeschreibung(PositionSuchen("$LAGER"), 1), "Kostenstelle $LAGER: \"Lager Nord\"");
    EXPECT_EQ(PositionsBeschreibung(PositionSuchen("#AUFTRAG.4711"), 0),
              Cp("Kostenträger #AUFTRAG.4711: \"Auftrag Meier\""_cp));
    EXPECT_EQ(PositionsBeschreibung(nullptr, 0), "");
    EXPECT_EQ(PositionseinheitAnzeigetext(PositionSuchen("$WERK"), true), " (Einheit: Stunden)");
    EXPECT_EQ(PositionseinheitAnzeigetext(PositionSuchen("$WERK"), false), "");
    EXPECT_EQ(PositionseinheitAnzeigetext(PositionSuchen("$BUERO"), true), "");
    // Blanks between the semicolon and the unit are dropped.
    EXPECT_EQ(PositionseinheitErmitteln("A;  kg"), "kg");
    EXPECT_EQ(PositionstextErmitteln("A"), "A");

    tPositionsbezeichner* pos = nullptr;
    // A bare marker passes. Otherwise the word needs a marker and must be declared, unless its
    // type has no positions at all: $KELLER fails, ~KELLER passes.
    EXPECT_TRUE(PositionswortPruefen("$", pos));
    EXPECT_FALSE(PositionswortPruefen("LAGER", pos));
    EXPECT_TRUE(PositionswortPruefen("$LAGER", pos));
    EXPECT_EQ(pos, PositionSuchen("$LAGER"));
    EXPECT_FALSE(PositionswortPruefen("$KELLER", pos));
    EXPECT_TRUE(PositionswortPruefen("~KELLER", pos));
    EXPECT_TRUE(PbtDefiniert(PositionSuchen("#AUFTRAG.4711"), 'A'));
    EXPECT_FALSE(PbtDefiniert(PositionSuchen("#AUFTRAG.4711"), 'C'));
    EXPECT_FALSE(PbtDefiniert(PositionSuchen("#AUFTRAG.4712"), 'A'));
    // A type is demanded only for accounts listed in one of the position's types; 4400 is in
    // neither A nor B.
    EXPECT_TRUE(PbtVerlangt(PositionSuchen("#AUFTRAG.4711"), K8400));
    EXPECT_FALSE(PbtVerlangt(PositionSuchen("#AUFTRAG.4711"), K4400));
}

}  // namespace
}  // namespace km

namespace km {
namespace {

TEST_F(PositionenTest, PositionsOfTheSampleFirm) {
    const std::filesystem::path jahr = std::filesystem::path(KM_BEISPIELE) / "hinz-kunz" / "25";
    // The sample files are copied into the test firm, so the test works on its own copies. The
    // balances are stored as ABPOS.TXT here and as ABPOS in other tests; AbposLesen finds both.
    DateiSchreiben("Position.txt", DateiLesen(jahr / "Position.txt"));
    DateiSchreiben("ABPOS.TXT", DateiLesen(jahr / "ABPOS.TXT"));
    PositionsdateiLesen("Position.txt");
    AbposLesen();
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    EXPECT_EQ(Positionen.Positionsartnamen[2], "Kostenstellen");
    EXPECT_EQ(Namen(2), (V{"$FUHRPARK", "$LAGER", "$VERKAUF", "$VERWALTUNG"}));
    EXPECT_EQ(Namen(1), (V{"#GASTRO", "#HANDEL", "#LADEN"}));
    EXPECT_DOUBLE_EQ(PositionSuchen("$FUHRPARK")->SollMengeAB, 48210.0);
    EXPECT_DOUBLE_EQ(PositionSuchen("#GASTRO")->HabenAB, 1250.0);
    EXPECT_DOUBLE_EQ(PositionSuchen("#GASTRO")->HabenPlan, 90000.0);
    EXPECT_NE(PositionSuchen("#GASTRO")->Typen, nullptr);
    EXPECT_EQ(PositionSuchen("#LADEN")->Typen, nullptr);
    EXPECT_TRUE(Positionen.ErlaubtKein[1][2]);
    // Expenses carry cost centres, revenues cost objects.
    const tDatumscode juni = Code(12, 6, 2025);
    EXPECT_EQ(Pruefen("Tanken 120$FUHRPARK", K4400, K1000, juni), V{});
    EXPECT_EQ(Pruefen("Rechnung 3#GASTRO!V", K1000, K8400, juni), V{});
    // #GASTRO has booking types, but none is demanded for this account, so the word without a
    // letter passes as well.
    EXPECT_EQ(Pruefen("Rechnung #GASTRO", K1000, K8400, juni), V{});
    EXPECT_EQ(Pruefen("Rechnung #GASTRO $LAGER", K1000, K8400, juni).size(), 2u);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Random texts of the characters that matter here: markers, blanks, digits, brackets.
std::string Zufallstext(std::uint32_t& zustand, std::size_t laenge) {
    // The zero byte is appended as a single character, because a string built from a literal ends
    // before its terminating zero.
    static const std::string zeichen = std::string("#$\xB5\xB0\\~^ !.,|()[]:;0123456789AbZ") + '\0';
    std::string s;
    for (std::size_t i = 0; i < laenge; ++i) {
        // A linear congruential step with the defined wrap-around of unsigned numbers, so the same
        // start gives the same texts on each run. The character is chosen from the upper bits, as
        // the low bits of such a generator repeat after short periods.
        zustand = zustand * 1664525u + 1013904223u;
        s += zeichen[(zustand >> 16) % zeichen.size()];
    }
    return s;
}

TEST_F(PositionenTest, MarkersBehindAZeroByteCount) {
    Standarddatei();
    // a line may hold a zero byte; the markers behind it are found all the same
    for (const std::string& vorn : {std::string("Miete"), std::string("Mi\0te", 5), std::string("\0", 1)}) {
        EXPECT_EQ(Pruefen(vorn + " $NIRGENDS 4400:1000 10,00", K4400, K1000),
                  V{"Warnung: Position \"$NIRGENDS\" ist nicht in Positionsdatei enthalten."})
            << vorn.size();
        EXPECT_EQ(Pruefen(vorn + " Buero 4900:1000 10,00", K4900, K1000),
                  V{"Warnung: Positionszeichen $ wird erwartet"})
            << vorn.size();
    }
}

// Has no expected values; it passes if all calls return. The fixed start value makes a failure
// repeatable.
TEST_F(PositionenTest, ArbitraryTextsNeitherCrashNorHang) {
    Standarddatei();
    std::uint32_t zustand = 4711;
    std::string datei;
    for (int i = 0; i < 300; ++i) {
        // The extra step before each length is needed: a text of length 0 does not advance the
        // state, and without the step the loop would stay with empty texts from then on.
        zustand = zustand * 1664525u + 1013904223u;
        datei += Zufallstext(zustand, (zustand >> 20) % 60) + "\n";
    }
    Lesen(datei);
    for (int i = 0; i < 3000; ++i) {
        zustand = zustand * 1664525u + 1013904223u;
        const std::string text = Zufallstext(zustand, (zustand >> 20) % 40);
        PositionenPruefen(Code(1, 6, 2024), text, K4400, K1000);
        // Covers the parts from 0 up to bu_stki; a part added behind it would need a new upper
        // bound.
        for (int art = 0; art <= static_cast<int>(tbText::bu_stki); ++art) {
            Positionen.AktuellesPositionszeichen = Positionszeichen[1 + i % Positionsartanzahl];
            BuchungstextZerlegen('x', text, static_cast<tbText>(art));
        }
        std::int32_t anfang = 0, ende = 0;
        tPositionsbezeichner* pos = nullptr;
        bool menge = false;
        // Places count from 1, so 0 and size + 1 lie just outside the text on either side and must
        // be coped with too.
        for (std::int32_t p = 0; p <= static_cast<std::int32_t>(text.size()) + 1; ++p)
            PositionsangabePruefen(text, p, static_cast<std::uint8_t>(i % 2), anfang, ende, pos, menge);
        PositionsangabenEntfernen(text);
    }
    SUCCEED();
}

}  // namespace
}  // namespace km
