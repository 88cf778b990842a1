/*
 * Checks the commands that define values, account sets, filters, periods and formulas for a
 * script. Lines are fed to Zeile with one of two run states: def stands for the definitions pass,
 * and a fresh tSkriptlauf for the output pass, because several commands act in only one of them.
 * Results are read from the run state or from global tables such as Konten, Zeitraeume and
 * Skripteinstellungen. Commands build on each other within a test: ***KONTO fills the current
 * selection, ***SIND stores it under a name, and later commands use that name. Faulty input is
 * checked through the message it leaves and the value it must not change.
 */
#include "processing/script/commands_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/positions/position_sums.h"
#include "accounts/year/periods.h"
#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "processing/script/script_engine.h"
#include "processing/templates/output_line.h"
#include "script_fixture.h"

namespace km {
namespace {

class Wertbefehlstest : public test::Skriptfirma {
protected:
    tSkriptlauf def;  // a definitions pass
    void SetUp() override {
        Skriptfirma::SetUp();
        def.Definitionslauf = true;
    }
    // Returns an empty string if there is no message, so a missing message shows up as a failed
    // comparison and back() is not called on an empty list.
    std::string LetzteMeldung() const { return Meldungen().empty() ? std::string() : Meldungen().back(); }
};

TEST_F(Wertbefehlstest, Afatyp) {
    // The table is indexed by letter, so D is entry 3. Being a reference, d shows the effect of
    // each later command.
    const auto& d = Gegenstandsdaten.Afatypen['D' - 'A'];
    EXPECT_TRUE(Zeile(def, "***AFATYP D DIGITAL MAXIMAL 50"));
    EXPECT_EQ(d.Art, 2);
    EXPECT_EQ(d.Maximal, 50.0);
    // Neither value is named in the command; the definition fills them in.
    EXPECT_EQ(d.Monatsrundung, 1);
    EXPECT_EQ(d.Erinnerungswert, 1.0);
    EXPECT_TRUE(Meldungen().empty()) << Schirm.AlsText();

    // A second definition of the same letter takes effect, but leaves a note.
    Zeile(def, "***AFATYP D RESTWERT 1,00");
    EXPECT_EQ(d.Restwert, 1.0);
    EXPECT_EQ(LetzteMeldung(), "Hinweis Skriptdatei: Afatyp D ist mehrfach definiert");

    Schirm.Fundstellen.clear();
    // RESTWERT needs its decimals written out: "1,00" was accepted above, while "1" is refused and
    // the old value stays.
    Zeile(def, "***AFATYP D RESTWERT 1");
    EXPECT_EQ(d.Restwert, 1.0);  // unchanged
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: Der Ausdruck \"RESTWERT 1\" ist fehlerhaft.");

    Schirm.Fundstellen.clear();
    // MULTIPLIKATOR takes one decimal place. 1,50 is passed over without a message of its own and
    // leaves 0, while 1,5 is stored.
    Zeile(def, "***AFATYP D MULTIPLIKATOR 1,50");
    EXPECT_EQ(d.Multiplikator, 0.0);
    EXPECT_EQ(Meldungen().size(), 1u);  // only the note about the second definition
    Zeile(def, "***AFATYP D MULTIPLIKATOR 1,5");
    EXPECT_EQ(d.Multiplikator, 1.5);

    Schirm.Fundstellen.clear();
    Zeile(def, "***AFATYP 7 DIGITAL");
    EXPECT_EQ(LetzteMeldung(),
              "Fehler Skriptdatei: Hinter ***Afatyp muss ein Buchstabe als Afatyp-Kennung angegeben werden");
    // A small letter is accepted as the identifier. Restwert and Restmenge are both above zero
    // here, which draws the hint.
    Zeile(def, "***AFATYP x RESTMENGE 2 RESTWERT 3,00");
    EXPECT_EQ(LetzteMeldung(), "Hinweis Skriptdatei: Es sollte immer nur entweder \"Restwert\" oder \"Restmenge\" "
                               "größer Null sein!"_cp);
}

// Amounts are compared with a tolerance of about half a cent. 100 and 100,004 differ by 0.004 and
// count as equal, so > and <> are false; 100 and 100,006 differ by 0.006 and count as different.
// For the same reason 100 <= 99,996 holds.
TEST_F(Wertbefehlstest, BedingungMitToleranz) {
    struct Fall {
        const char* zeile;
        bool definiert;
    };
    const Fall faelle[] = {
        {"***BEDINGUNG X : 100 >= 100,004", true}, {"***BEDINGUNG X : 100 > 100,004", false},
        {"***BEDINGUNG X : 100 = 100,004", true},  {"***BEDINGUNG X : 100 <> 100,004", false},
        {"***BEDINGUNG X : 100 < 100,006", true},  {"***BEDINGUNG X : 100 <= 99,996", true},
    };
    for (const auto& f : faelle) {
        // The rows share the variable X, so a false condition must also remove the definition left
        // by a true row before it.
        Zeile(def, f.zeile);
        EXPECT_EQ(BedingungsvariableDefiniert("X"), f.definiert) << f.zeile;
    }
    Zeile(def, "***BEDINGUNG X 100 > 1");
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: Doppelpunkt fehlt bei ***BEDINGUNG");
}

TEST_F(Wertbefehlstest, BedingungUeberMengen) {
    // The second ***KONTO replaces the selection instead of adding to it. ZWEI therefore holds
    // accounts 1000 and 1200, and EINS holds 1000 alone.
    Zeile(def, "***KONTO 1000 1200");
    Zeile(def, "***SIND ZWEI");
    Zeile(def, "***KONTO 1000");
    Zeile(def, "***SIND EINS");
    struct Fall {
        std::string zeile;
        bool definiert;
    };
    // With ZWEI = {1000, 1200} and EINS = {1000}, containment holds in one direction only, and the
    // two overlap in 1000 without being equal.
    const Fall faelle[] = {
        {std::string("***BEDINGUNG B : ZWEI ENTHÄLT EINS"_cp), true},
        {std::string("***BEDINGUNG B : EINS ENTHÄLT ZWEI"_cp), false},
        {"***BEDINGUNG B : EINS ISTSINGLE", true},
        {"***BEDINGUNG B : ZWEI ISTSINGLE", false},
        {std::string("***BEDINGUNG B : EINS ÜBERLAPPT ZWEI"_cp), true},
        {"***BEDINGUNG B : EINS ENTSPRICHT ZWEI", false},
        {"***BEDINGUNG B : ZWEI ISTLEER", false},
        {"***BEDINGUNG B : NIRGENDS ISTDEFINIERT", false},
        {"***BEDINGUNG B : EINS ISTDEFINIERT", true},
    };
    for (const auto& f : faelle) {
        Zeile(def, f.zeile);
        EXPECT_EQ(BedingungsvariableDefiniert("B"), f.definiert) << f.zeile;
    }
    Schirm.Fundstellen.clear();
    // ISTDEFINIERT may ask about an unknown set and simply gives false; a test of the contents, as
    // here, warns about the unknown name.
    Zeile(def, "***BEDINGUNG B : NIRGENDS ISTLEER");
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: Fehler bei ***BEDINGUNG : Vergleichsrechnung. Entweder "
                               "unbekannter Operator oder unbekannte Kontenmenge.");
}

TEST_F(Wertbefehlstest, Mehrfachdefinition) {
    // Lists the account indexes of a named set in ascending order, starting at 1. An unknown name
    // gives an empty list, just like an empty set.
    auto mitglieder = [](const char* name) {
        std::vector<std::int32_t> m;
        const tHeapmenge* h = HeapmengeSuchen(name);
        if (!h) return m;
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i)
            if (LongsetEnthaelt(i, h->Mitglieder)) m.push_back(i);
        return m;
    };
    const std::int32_t kasse = K("K"), bank = K("B");
    Zeile(def, "***KONTO K");
    Zeile(def, "***SIND X");
    Zeile(def, "***KONTO B");
    Zeile(def, "***SIND X");
    // By default the first definition stands, and the second one only leaves a warning.
    EXPECT_EQ(mitglieder("X"), (std::vector<std::int32_t>{kasse}));
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: selbst definierte Kontenmenge Bezeichner X wurde ein zweites "
                               "Mal verwendet, Definition wird ignoriert.");
    // ***SIND leaves the selection in place, so account B is still selected here and can be stored
    // again under the new rule.
    Zeile(def, "***MEHRFACHDEFINITION ADDIEREN");
    Zeile(def, "***SIND X");
    EXPECT_EQ(mitglieder("X"), (std::vector<std::int32_t>{kasse, bank}));
    // The keyword is accepted in small letters and with ue for the umlaut. X then holds B alone,
    // because the union {K, B} is replaced.
    Zeile(def, "***MEHRFACHDEFINITION ueberschreiben");
    Zeile(def, "***SIND X");
    EXPECT_EQ(mitglieder("X"), (std::vector<std::int32_t>{bank}));
    Schirm.Fundstellen.clear();
    Zeile(def, "***MEHRFACHDEFINITION IMMER");
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: falscher Parameter hinter ***MEHRFACHDEFINITION, erwartet "
                               "werden: FEHLER ÜBERSCHREIBEN ADDIEREN"_cp);
    // The output pass defines no sets.
    tSkriptlauf aus;
    Zeile(aus, "***KONTO K");
    Zeile(aus, "***SIND Y");
    EXPECT_EQ(HeapmengeSuchen("Y"), nullptr);
}

// A run has room for five counters. Each is known by a single character and has a kind and a start
// value.
TEST_F(Wertbefehlstest, Zaehler) {
    Zeile(def, "***ZÄHLER a ZAHLEN AB 10"_cp);
    ASSERT_EQ(def.Zaehleranzahl, 1);
    EXPECT_EQ(def.Zaehler[0].Zeichen, 'a');
    EXPECT_EQ(def.Zaehler[0].Wert, 10);
    Zeile(def, "***ZÄHLER b GROSSB"_cp);
    Zeile(def, "***ZÄHLER c kleinb"_cp);
    Zeile(def, "***ZÄHLER d RÖMISCH"_cp);
    // An unknown kind only draws a hint; the counter still takes its slot, which makes e the fifth
    // one.
    Zeile(def, "***ZÄHLER e Punkte"_cp);
    EXPECT_EQ(def.Zaehler[1].Art, tZaehlerart::Grossbuchstaben);
    EXPECT_EQ(def.Zaehler[2].Art, tZaehlerart::Kleinbuchstaben);
    EXPECT_EQ(def.Zaehler[3].Art, tZaehlerart::Roemisch);
    EXPECT_EQ(LetzteMeldung(),
              "Hinweis Skriptdatei: Unbekannter Typ bei ***ZÄHLER: Zulässig sind ZAHLEN, GROSSB, KLEINB, RÖMISCH"_cp);
    // Redefining an existing character takes its slot.
    Zeile(def, "***ZÄHLER a ZAHLEN"_cp);
    EXPECT_EQ(def.Zaehleranzahl, 5);
    // Without AB counting starts at 1, so the earlier start value of 10 does not survive the
    // redefinition.
    EXPECT_EQ(def.Zaehler[0].Wert, 1);
    // All five slots are taken and f is a new character, so it is refused until ***ZÄHLER NEU
    // empties the table.
    Zeile(def, "***ZÄHLER f ZAHLEN"_cp);
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: Es dürfen nur max. 5 Zähler definiert werden. Mit ***ZÄHLER NEU "
                               "bitte vorher Zähler zurücksetzen!"_cp);
    Zeile(def, "***ZÄHLER NEU"_cp);
    EXPECT_EQ(def.Zaehleranzahl, 0);
    // A start value that is not a number gives a hint, but the counter is created all the same.
    Zeile(def, "***ZÄHLER f ZAHLEN AB x"_cp);
    EXPECT_EQ(def.Zaehleranzahl, 1);
    EXPECT_EQ(LetzteMeldung(), "Hinweis Skriptdatei: Hinter \"AB\" wird eine Zahl erwartet");
    Zeile(def, "***ZÄHLER ab"_cp);
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: Hinter ***ZÄHLER muss ein einzelnes Zeichen folgen"_cp);
}

// The word NACH may be left out and letter case does not matter. An unknown order warns and keeps
// the one set before.
TEST_F(Wertbefehlstest, SortiereUndAlleBetraege) {
    Zeile(def, "***SORTIERE NACH NUMMERN");
    EXPECT_EQ(Skripteinstellungen.Sortierung, tSortierung::Nummern);
    Zeile(def, "***SORTIERE Kontenplan");
    EXPECT_EQ(Skripteinstellungen.Sortierung, tSortierung::Kontenplan);
    Zeile(def, "***SORTIERE nach Häufigkeit"_cp);
    EXPECT_EQ(Skripteinstellungen.Sortierung, tSortierung::Haeufigkeit);
    Zeile(def, "***SORTIERE irgendwie");
    EXPECT_EQ(Skripteinstellungen.Sortierung, tSortierung::Haeufigkeit);
    EXPECT_NE(LetzteMeldung().find("***Sortiere nach"), std::string::npos);

    Zeile(def, "***KONTO K B");
    Zeile(def, "***BUCHFILTER Miete*");
    Zeile(def, "***GEGFILTER PKW*");
    Zeile(def, "***BUCHTYP AUFWAND");
    // This form of ***ALLE sets the sign filter and opens the text and booking type filters set
    // above. The account selection stays, so K and B must still be in it.
    Zeile(def, "***ALLE BETRÄGE POSITIV"_cp);
    EXPECT_EQ(def.Vorzeichenfilter, tVorzeichenfilter::AllePositiv);
    EXPECT_TRUE(LongsetEnthaelt(K("K"), Kontenauswahl()));
    EXPECT_TRUE(LongsetEnthaelt(K("B"), Kontenauswahl()));
    EXPECT_EQ(def.Buchfilter, "*");
    EXPECT_EQ(def.Gegfilter, "*");
    EXPECT_EQ(Skripteinstellungen.Buchtypfilter, (std::array<bool, 4>{true, true, true, true}));
}

TEST_F(Wertbefehlstest, AlleInJederSchreibweise) {
    Zeile(def, "***alle konten");
    // This has to be a copy, because the selection itself is emptied on the next line before the
    // second spelling fills it again.
    const Longset klein = Kontenauswahl();
    LongsetLeeren(Kontenauswahl());
    Zeile(def, "***ALLE KONTEN");
    EXPECT_EQ(klein.pLongsetValue, Kontenauswahl().pLongsetValue);
    // Guards against a false success: two empty sets would also compare equal.
    EXPECT_FALSE(LongsetIstLeer(klein));
}

TEST_F(Wertbefehlstest, BuchtypUndPostyp) {
    Zeile(def, "***BUCHTYP ERTRAG NEUTRAL");
    // AUFWAND is entry 0 of this filter, while ERTRAG and NEUTRAL take entries 1 and 3. Types that
    // are not named are switched off.
    EXPECT_EQ(Skripteinstellungen.Buchtypfilter, (std::array<bool, 4>{false, true, false, true}));
    Zeile(def, "***BUCHTYP SONST");
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: falsche Parameter hinter ***BUCHTYP");

    Zeile(def, "***BUCHTYP AUFWAND");
    Zeile(def, "***POSTYP KOSTEN");
    // The position filter has its own layout: KOSTEN covers entries 0 and 2, NEUTRAL entry 1 and
    // ERLÖS entry 3.
    EXPECT_EQ(Positionssummen.Postypfilter, (std::array<bool, 4>{true, false, true, false}));
    Zeile(def, "***POSTYP NEUTRAL");
    EXPECT_EQ(Positionssummen.Postypfilter, (std::array<bool, 4>{false, true, false, false}));
    // The booking-class filter is untouched.
    EXPECT_EQ(Skripteinstellungen.Buchtypfilter, (std::array<bool, 4>{true, false, false, false}));
    Zeile(def, "***POSTYP ALLE");
    // ALLE is KOSTEN and ERLÖS together; the entry for NEUTRAL stays off.
    EXPECT_EQ(Positionssummen.Postypfilter, (std::array<bool, 4>{true, false, true, true}));
    Zeile(def, "***POSTYP ERLÖS"_cp);
    EXPECT_EQ(Positionssummen.Postypfilter, (std::array<bool, 4>{false, false, false, true}));
}

// ***ZEITRAUM VON writes the dates into a table entry reserved for scripts and makes it the period
// to apply. ***ZEITRAUM BEGRENZT then turns the entry into real dates.
TEST_F(Wertbefehlstest, ZeitraumVonBis) {
    Zeile(def, "***ZEITRAUM VON 01.04 BIS 30.06");
    const auto& e = Zeitraeume.Zeitraumtabelle[ZeitraumSkriptaktuell];
    EXPECT_EQ(e.Name, "SKRIPTAKTUELL");
    // Entries without a year are coded as month times 32 plus day: 01.04 gives 129 and 30.06 gives
    // 222.
    EXPECT_EQ(e.Anfang, 4 * 32 + 1);
    EXPECT_EQ(e.Ende, 6 * 32 + 30);
    EXPECT_EQ(Skriptmaschine.AnzuwendenderZeitraum, "SKRIPTAKTUELL");
    tSkriptlauf aus;
    Zeile(aus, "***ZEITRAUM VON 01.04 BIS 30.06");
    EXPECT_TRUE(Zeile(aus, "***ZEITRAUM BEGRENZT"));
    // The entry has no year of its own, so the firm's year 24 is added when the period is applied.
    EXPECT_EQ(Zeitraeume.ZeitraumAnfang, Tag("01.04.24"));
    EXPECT_EQ(Zeitraeume.ZeitraumEnde, Tag("30.06.24"));
    EXPECT_EQ(Ausgabe.AusgabeZeitraumName, "SKRIPTAKTUELL");
    EXPECT_FALSE(Ausgabe.GanzesJahr);
    EXPECT_TRUE(Schirm.Enthaelt("Zeitraum \"SKRIPTAKTUELL\" von 01.04. bis 30.06."));

    Zeile(def, "***ZEITRAUM VON 01.04 30.06");
    EXPECT_EQ(LetzteMeldung(),
              "Warnung Skriptdatei: Hinter ***ZEITRAUM VON fehlt zwischen dem Anfangs- und Endedatum das Wort BIS.");
    Zeile(def, "***ZEITRAUM VON 41.04 BIS 30.06");
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: Falsche Datumsangabe hinter ***ZEITRAUM VON TT.MM BIS TT.MM "
                               "bzw. von TT.MM.JJ bis TT.MM.JJ");
    // IST takes the name without complaint in this test; the error appears only when BEGRENZT
    // looks the period up.
    Zeile(def, "***ZEITRAUM IST Nirgendwann");
    Zeile(def, "***ZEITRAUM BEGRENZT");
    EXPECT_EQ(LetzteMeldung(), "Fehler Skriptdatei: Der Zeitraum \"Nirgendwann\" wurde nicht definiert!");
    Zeile(def, "***ZEITRAUM UNSINN");
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: Falsche Verwendung von ***Zeitraum");
    // def has already used ***ZEITRAUM, and the two commands may not be mixed in one run.
    Zeile(def, "***BUCHUNGSZEITRAUM JAHR");
    EXPECT_EQ(LetzteMeldung(), "Fehler Skriptdatei: Keine gemischte Verwendung von \"***Zeitraum\" und "
                               "\"***Buchungszeitraum\" zulässig!"_cp);
}

// The character after SUM or FAK selects the place by its distance from '0'. '#' lies before '0'
// and '[' directly after 'Z', so both fall outside and must be refused without writing to the
// arrays.
TEST_F(Wertbefehlstest, SummenplatzAusserhalbDesBereichs) {
    tSkriptlauf lauf;
    const auto summenVorher = lauf.Summen;
    const auto faktorenVorher = lauf.Faktoren;
    Zeile(lauf, "***SUM# = 5");
    Zeile(lauf, "***FAK[ = 5");
    for (std::size_t i = 0; i < lauf.Summen.size(); ++i) {
        EXPECT_EQ(lauf.Summen[i].Gesetzt, summenVorher[i].Gesetzt);
        EXPECT_EQ(lauf.Faktoren[i].Wert, faktorenVorher[i].Wert);
    }
    EXPECT_EQ(Meldungen().size(), 2u) << Schirm.AlsText();
    Zeile(lauf, "***SUMZ = 2*3");
    Zeile(lauf, "***FAK0 =1,5");
    // 'Z' minus '0' is 42. The right side is calculated before it is stored, so 2*3 gives 6.
    EXPECT_TRUE(lauf.Summen['Z' - '0'].Gesetzt);
    EXPECT_DOUBLE_EQ(lauf.Summen['Z' - '0'].Wert, 6.0);
    EXPECT_DOUBLE_EQ(lauf.Faktoren[0].Wert, 1.5);
}

TEST_F(Wertbefehlstest, Formeln) {
    tSkriptlauf lauf;
    Zeile(lauf, "***FORMEL1 = [SALDO]");
    Zeile(lauf, "***FORMEL2 = FORMEL1 * 2");
    // A reference is replaced by the text of the other formula at the time of definition. The
    // added parentheses keep that text together, so a sum inside FORMEL1 would be doubled as a
    // whole.
    EXPECT_EQ(lauf.Formeln[2], "(SALDO) * 2");
    // A formula that names itself ends.
    Zeile(lauf, "***FORMEL3 = FORMEL3 + 1");
    // FORMEL3 is still empty when its own name is replaced, so the reference shrinks to an empty
    // pair of parentheses and is not followed any further.
    EXPECT_EQ(lauf.Formeln[3], "() + 1");
    Zeile(lauf, "***FORMELX = 1");
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: Für Formeln sind nur Ziffern zulässig: FORMEL0, FORMEL1..."_cp);
}

TEST_F(Wertbefehlstest, BreitenUndSchalter) {
    Zeile(def, "***KTEXT 30");
    Zeile(def, "***KNUM x");
    Zeile(def, "***NULLEN NICHT");
    Zeile(def, "***NULLZEILEN NICHT");
    Zeile(def, "***POSEBENE 12");
    EXPECT_EQ(def.KTextBreite, 30);
    // The x is not a number, so the width stays at 2 and a message is left. ***POSEBENE 12
    // accounts for the other of the two messages counted below.
    EXPECT_EQ(def.KNumBreite, 2);
    EXPECT_FALSE(def.Nullen);
    EXPECT_FALSE(def.NullzeilenZeigen);
    EXPECT_TRUE(def.NullbuchungenZeigen);
    EXPECT_EQ(Meldungen().size(), 2u);
}

TEST_F(Wertbefehlstest, TauscheInDenPaessen) {
    Zeile(def, "***TAUSCHE Euro gegen EUR");
    // The definitions pass does not fill the list, but it does check the spelling, as the next
    // command shows.
    EXPECT_TRUE(Ausgabezeilen.Tauscheliste.empty());
    Zeile(def, "***TAUSCHE Euro EUR");
    EXPECT_EQ(LetzteMeldung(),
              "Warnung Skriptdatei: Falsche Schreibweise. Richtig ist: ***TAUSCHE VORHER gegen NACHHER");
    tSkriptlauf aus;
    Zeile(aus, "***TAUSCHE Euro gegen EUR");
    Zeile(aus, "***TAUSCHE x gegen nichts");
    ASSERT_EQ(Ausgabezeilen.Tauscheliste.size(), 2u);
    // The rules run one after the other: "6 Euro x" becomes "6 EUR x", and then x is replaced by
    // nothing, because "nichts" stands for an empty text. The blank before it remains.
    EXPECT_EQ(TauscheAnwenden("6 Euro x"), "6 EUR ");
}

// Adds a helper that writes yearly values straight into the account columns, so the result
// commands can be tested without bookings.
class Jahresergebnis : public Wertbefehlstest {
protected:
    static void Werte(std::int32_t konto, double soll, double haben) {
        auto& s = Konten.Jahreswerte.Spalten;
        const auto i = static_cast<std::size_t>(konto);
        s[6][i] = soll;
        s[7][i] = haben;
        // Column 3 is the balance: column 0 plus debit minus credit. With nothing in column 0, H
        // with 10 debit and 110 credit gets -100.
        s[3][i] = s[0][i] + soll - haben;
    }
};

TEST_F(Jahresergebnis, EinmalProLaufAuchBeiWiederholung) {
    Werte(K("W"), 400.0, 0.0);   // expenses 400
    Werte(K("E"), 0.0, 1000.0);  // revenue 1000
    Werte(K("H"), 10.0, 110.0);  // revenue 100
    const std::int32_t ergebnis = K("0868");
    // The number is used as an index below, and accounts are counted from 1, so a 0 would write to
    // no valid account.
    ASSERT_NE(ergebnis, 0);
    tSkriptlauf aus;
    // The same run state serves all three rounds. The profit is 1000 + 100 - 400 = 700 and must
    // stay so; posting it again without taking the last posting back would give 1400 and then
    // 2100.
    for (int mal = 0; mal < 3; ++mal) {
        Zeile(def, "***GEWINN");
        Zeile(aus, "***GEWINN");
        EXPECT_DOUBLE_EQ(Konten.Jahreswerte.Spalten[7][static_cast<std::size_t>(ergebnis)], 700.0) << mal;
        EXPECT_DOUBLE_EQ(Konten.Jahreswerte.Spalten[3][static_cast<std::size_t>(ergebnis)], -700.0) << mal;
        // Column 5 holds the balance with its sign reversed.
        EXPECT_DOUBLE_EQ(Konten.Jahreswerte.Spalten[5][static_cast<std::size_t>(ergebnis)], 700.0) << mal;
    }
    // A loss goes to the debit side; the profit posted before is taken back first.
    Werte(K("W"), 2000.0, 0.0);
    // Expenses are now 2000 against 1100 of revenue, a loss of 900. The 700 on the credit side
    // must be gone, or the balance would come to 200 instead of 900.
    Zeile(aus, "***VERLUST");
    EXPECT_DOUBLE_EQ(Konten.Jahreswerte.Spalten[7][static_cast<std::size_t>(ergebnis)], 0.0);
    EXPECT_DOUBLE_EQ(Konten.Jahreswerte.Spalten[6][static_cast<std::size_t>(ergebnis)], 900.0);
    EXPECT_DOUBLE_EQ(Konten.Jahreswerte.Spalten[3][static_cast<std::size_t>(ergebnis)], 900.0);
    // Fresh values (the account sheets computed them anew): nothing is taken back.
    Werte(ergebnis, 0.0, 0.0);
    Zeile(aus, "***GEWINN KONTO 0800");
    EXPECT_DOUBLE_EQ(Konten.Jahreswerte.Spalten[6][static_cast<std::size_t>(K("0800"))], 900.0);
    EXPECT_DOUBLE_EQ(Konten.Jahreswerte.Spalten[6][static_cast<std::size_t>(ergebnis)], 0.0);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Walks through commands that refine sets and filters, each tried with a valid parameter and
// several with a faulty one. All share def, so a faulty command is judged by what the valid one
// before it has left.
TEST_F(Wertbefehlstest, WeitereMengenbefehle) {
    Zeile(def, "***UNTERGRUPPEN EBENE 3");
    EXPECT_EQ(def.UntergruppenEbene, 3);
    Zeile(def, "***UNTERGRUPPEN EBENE x");
    // x is not a digit from 1 to 9, so the level set before is kept.
    EXPECT_EQ(def.UntergruppenEbene, 3);
    EXPECT_EQ(LetzteMeldung(), std::string("Warnung Skriptdatei: Hinter \"***Untermengen Ebene\" gehört eine Ziffer "
                                           "von 1 bis 9!"_cp));
    Zeile(def, "***UNTERGRUPPEN UMLAUFKONTEN");
    EXPECT_TRUE(def.Untergruppen);
    // The set of subgroups is the account selection as it stands after the command.
    EXPECT_EQ(def.Untergruppenmenge.pLongsetValue, Kontenauswahl().pLongsetValue);

    Zeile(def, "***NURPOS NICHTNULL HABENBUDGETIERT");
    EXPECT_TRUE(Positionssummen.Nurposfilter[0]);
    EXPECT_TRUE(Positionssummen.Nurposfilter[11]);
    EXPECT_FALSE(Positionssummen.Nurposfilter[1]);
    // ALLE clears the filter even though the unknown word after it draws a warning.
    Zeile(def, "***NURPOS ALLE KAPUTT");
    EXPECT_FALSE(Positionssummen.Nurposfilter[0]);
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: Falscher Parameter \"KAPUTT\" hinter ***NURPOS");

    Zeile(def, "***SOLLPOSSTÜCKZAHL VERPFLICHTEND"_cp);
    EXPECT_EQ(Skripteinstellungen.Stueckzahlseite, 0);
    // Index 0 is the debit side. VERPFLICHTEND leaves a single entry on, while the credit side at
    // index 1 still admits all five.
    EXPECT_EQ(Skripteinstellungen.Stueckzahlfilter[0], (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_EQ(Skripteinstellungen.Stueckzahlfilter[1], (std::array<bool, 5>{true, true, true, true, true}));
    Zeile(def, "***HABENPOSSTÜCKZAHL OPTIONAL NICHT"_cp);
    // With NICHT the choice is turned round: the named entry goes off and the others stay on.
    EXPECT_EQ(Skripteinstellungen.Stueckzahlfilter[1], (std::array<bool, 5>{true, false, true, true, true}));
    Zeile(def, "***POSSTÜCKZAHL IRGENDWAS"_cp);
    EXPECT_EQ(LetzteMeldung(), std::string("Warnung Skriptdatei: falsche oder fehlende Parameter hinter "
                                           "***POSSTÜCKZAHL"_cp));

    Zeile(def, "***GEGSORT GEG DATUM");
    EXPECT_TRUE(def.GegsortGegenstaendeZuerst);
    EXPECT_TRUE(def.GegsortDatum);
    Zeile(def, "***GEGSORT KONT");
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: falsche Parameter hinter ***GEGSORT");

    Zeile(def, "***LEERE KONTENMENGEN FILTER");
    EXPECT_TRUE(def.LeereKontenmengen);
    EXPECT_TRUE(def.LeereKontenmengenFilter);
    // NICHT resets both flags, although FILTER is named again.
    Zeile(def, "***LEERE KONTENMENGEN NICHT FILTER");
    EXPECT_FALSE(def.LeereKontenmengen);
    EXPECT_FALSE(def.LeereKontenmengenFilter);
}

// With the filter for empty sets on, ***SIND does not store an empty selection, so the name stays
// unknown.
TEST_F(Wertbefehlstest, SindMitLeerfilterUndLangemNamen) {
    Zeile(def, "***LEERE KONTENMENGEN FILTER");
    LongsetLeeren(Kontenauswahl());
    Zeile(def, "***SIND LEER");
    EXPECT_EQ(HeapmengeSuchen("LEER"), nullptr);
    Zeile(def, "***KONTO K");
    // 130 characters exceed the limit of 120. The error is reported, yet the set is stored under
    // the shortened name, and that name is the one to search for.
    const std::string lang(130, 'N');
    Zeile(def, "***SIND " + lang);
    EXPECT_EQ(LetzteMeldung(), "Fehler Skriptdatei: Mengenbezeichner ist zu lang!");
    const tHeapmenge* m = HeapmengeSuchen(lang.substr(0, 120));
    // The test must stop here if the set is missing, because the next line reads through the
    // pointer.
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(LongsetEnthaelt(K("K"), m->Mitglieder));
    Zeile(def, "***KONTENMENGEN LÖSCHEN"_cp);
    EXPECT_EQ(HeapmengeSuchen(lang.substr(0, 120)), nullptr);
}

TEST_F(Wertbefehlstest, BuchungsUndSitzungszeitraum) {
    Zeile(def, "***BUCHUNGSZEITRAUM IST Q2");
    EXPECT_EQ(Skriptmaschine.AnzuwendenderZeitraum, "Q2");
    Zeile(def, "***BUCHUNGSZEITRAUM ETWAS");
    // rfind with start position 0 tests only whether the message begins with this text, which
    // leaves its further wording open.
    EXPECT_EQ(LetzteMeldung().rfind("Warnung Skriptdatei: Hinter ***BUCHUNGSZEITRAUM sind lediglich", 0), 0u);
    Zeile(def, "***SITZUNGSZEITRAUM IST Jahr");
    EXPECT_EQ(Zeitraeume.SitzungszeitraumName, "Jahr");
    EXPECT_EQ(Zeitraeume.SitzungszeitraumIndex, ZeitraumNummer("Jahr"));
    Zeile(def, "***SITZUNGSZEITRAUM IST Unbekannt");
    EXPECT_EQ(LetzteMeldung(), "Fehler Skriptdatei: Zeitraum-Name unbekannt");
    // After an unknown name the index is that of the whole year, so it still points to an existing
    // period.
    EXPECT_EQ(Zeitraeume.SitzungszeitraumIndex, ZeitraumNummer("JAHR"));
    Zeile(def, "***SITZUNGSZEITRAUM Jahr");
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: Hinter ***SITZUNGSZEITRAUM muss IST geschrieben werden");
}

// ***ZEITRAUM DAVOR covers the time from the start of the year up to the chosen period.
// ***ZEITRAUM BEGRENZT then carries the balances reached by that time into the period as its
// opening values.
TEST_F(Wertbefehlstest, ZeitraumDavorUndJahr) {
    const std::int32_t kasse = K("K");
    auto& s = Konten.Jahreswerte.Spalten;
    Konten.Anfangsbestaende[static_cast<std::size_t>(kasse)] = 10.0;
    tSkriptlauf aus;
    Zeile(aus, "***ZEITRAUM VON 01.04 BIS 30.06");
    Zeile(aus, "***ZEITRAUM DAVOR");
    EXPECT_TRUE(aus.ZeitraumUebertrag);
    EXPECT_EQ(Zeitraeume.ZeitraumAnfang, Zeitraeume.JahrAnfang);
    // Day codes leave gaps between months, so one less than 01.04. is no real date: with 32 per
    // month it falls between 31.03. and 01.04. Comparisons still work, as the next two checks
    // show.
    EXPECT_EQ(Zeitraeume.ZeitraumEnde, Tag("01.04.24") - 1);
    EXPECT_LT(Zeitraeume.ZeitraumEnde, Tag("01.04.24"));
    EXPECT_GT(Zeitraeume.ZeitraumEnde, Tag("31.03.24"));
    EXPECT_EQ(s[0][static_cast<std::size_t>(kasse)], 10.0);
    // What the sheets computed up to the period's start is carried into it.
    s[3][static_cast<std::size_t>(kasse)] = 25.0;
    s[4][static_cast<std::size_t>(kasse)] = 25.0;
    s[6][static_cast<std::size_t>(kasse)] = 15.0;
    Zeile(aus, "***ZEITRAUM BEGRENZT");
    // The balance of 25 moves into the opening columns 0 and 1, and the balance and debit columns
    // start again at 0. Clearing the flag keeps it from being carried over a second time.
    EXPECT_EQ(s[0][static_cast<std::size_t>(kasse)], 25.0);
    EXPECT_EQ(s[1][static_cast<std::size_t>(kasse)], 25.0);
    EXPECT_EQ(s[3][static_cast<std::size_t>(kasse)], 0.0);
    EXPECT_EQ(s[6][static_cast<std::size_t>(kasse)], 0.0);
    EXPECT_FALSE(aus.ZeitraumUebertrag);
    Zeile(aus, "***ZEITRAUM JAHR");
    // The whole year starts from the original opening balance again, not from the 25 carried over.
    EXPECT_EQ(s[0][static_cast<std::size_t>(kasse)], 10.0);
    EXPECT_TRUE(Ausgabe.GanzesJahr);
    EXPECT_EQ(aus.Zeitraummodus, tZeitraummodus::Keiner);
    EXPECT_EQ(Schirm.LogZeilen.back(), std::string("AnzahlMwst zurücksetzen 2"_cp));
}

TEST_F(Wertbefehlstest, Abschlusshinweise) {
    auto& s = Konten.Jahreswerte.Spalten;
    // Every account has its sheet; the VAT account and the asset account are off.
    for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) KontoInMengeAufnehmen(k, Menge::KontenMitKontoblatt);
    // Negative balances are on the credit side: -5 on the VAT account means that VAT is still
    // open, and -1 on a fixed asset account is unusual enough for a warning.
    s[3][static_cast<std::size_t>(K("1776"))] = -5.0;
    s[3][static_cast<std::size_t>(K("0400"))] = -1.0;
    tSkriptlauf aus;
    Zeile(aus, "***ALLE KONTEN");
    EXPECT_TRUE(aus.AbschlusshinweiseGegeben);
    EXPECT_TRUE(Schirm.Enthaelt(std::string("Vorsicht! Konto des Anlagevermögens "_cp) + KontoKurzzeichen(K("0400")) +
                                " ist im Haben"))
        << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt("Hinweis: Salden von Umsatzsteuerkonten noch nicht auf Verrechnungskonto gebucht"));
    EXPECT_TRUE(Wertbefehle.MwstUnausgeglichen);
    // The VAT note leaves the run's ok flag alone.
    EXPECT_EQ(s[5][static_cast<std::size_t>(K("1776"))], 5.0);
    // Once per pass.
    const auto zeilen = Schirm.Zeilen.size();
    // AbschlusshinweiseGegeben in the run state is already set, so another selecting command adds
    // no screen line.
    Zeile(aus, "***KONTO K");
    EXPECT_EQ(Schirm.Zeilen.size(), zeilen);
}

TEST_F(Wertbefehlstest, VarImAusgabelaufWirdErweitert) {
    // The service hooks are cleared first, and the engine's initialisation then puts its own in
    // place. Without this step the test would not reach the real expansion.
    Vorlagendienste = {};
    SkriptmaschineInitialisieren();  // the real expansion
    tSkriptlauf aus;
    // In the output pass [JAHR] is replaced when the variable is defined, so J holds "Jahr 2024".
    // The definitions pass stores the text of D as written.
    Zeile(aus, "***VAR J = Jahr [JAHR]");
    Zeile(def, "***VAR D = Jahr [JAHR]");
    std::string t = "***KONTO [J] [D]";
    EXPECT_TRUE(FreieVariablenEinsetzen(t));
    // Both variables are inserted, but the [JAHR] that comes in with D is not expanded in turn.
    EXPECT_EQ(t, "***KONTO Jahr 2024 Jahr [JAHR]");
    Zeile(def, "***VAR ohne Gleichheitszeichen");
    EXPECT_EQ(LetzteMeldung(), "Warnung Skriptdatei: Hinter ***VAR wird VARNAME = WERT erwartet");
}

}  // namespace
}  // namespace km
