/*
 * Checks how single lines of a chart of accounts are taken apart and classified, without loading a
 * chart. The account-line tests pass one line to KontozeileZerlegen, which leaves its result in
 * the shared record Kontozeile and its complaints in Schirm.Fundstellen, so a case has to read
 * both before the next line is parsed. The header tests use functions that answer by return value
 * and therefore run without a fixture. Cases mostly sit in tables of input and expected result,
 * walked by a loop that names the current line on failure.
 */
#include "accounts/chart/chart_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "base/text/cp1252_literal.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using test::FirmaTest;

// Makes an owning copy for the std::string fields of the tables: the conversion from string_view
// is explicit in C++, so a brace list would not do it by itself.
std::string S(std::string_view s) {
    return std::string(s);
}

// Adds nothing to FirmaTest; the separate name gives the account-line tests a suite of their own.
class Kontozeilen : public FirmaTest {};

// For a rejected line the loop compares nothing beyond angenommen, so the last three fields stay
// empty there.
struct Kontofall {
    std::string zeile;
    bool angenommen;
    char buchstabe;  // 0 = none
    std::string nummer;
    std::string text;
};

// A single character before the number is the letter, and so is one between number and text. In
// "1000 A" no text would be left after it, so the A is the text. "A1000" fails for lack of a
// blank, nine digits pass and ten do not, and a colon after the number is dropped. Ä is taken as a
// letter, ß is refused.
TEST_F(Kontozeilen, Bezeichnungen) {
    const std::vector<Kontofall> faelle = {
        {"A Kasse", true, 'A', "", "Kasse"},
        {"1000 Kasse", true, 0, "1000", "Kasse"},
        {"1000 A Kasse", true, 'A', "1000", "Kasse"},
        {"1 2000 Bank", true, '1', "2000", "Bank"},
        {"   K 4400 Erlöse"_cp.data(), true, 'K', "4400", S("Erlöse"_cp)},
        {"4400: Erlöse"_cp.data(), true, 0, "4400", S("Erlöse"_cp)},
        {"123456789 Neun Stellen", true, 0, "123456789", "Neun Stellen"},
        {"1000 A", true, 0, "1000", "A"},
        {"Ä 1000 Umlaut"_cp.data(), true, static_cast<char>(0xC4), "1000", "Umlaut"},
        {"A1000 Kasse", false, 0, "", ""},
        {"0 Kasse", false, 0, "", ""},
        {"1234567890 Zehn Stellen", false, 0, "", ""},
        {"ß 1000 Kein Buchstabe"_cp.data(), false, 0, "", ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        // Findings pile up over the cases; without this the counts below would include those of
        // earlier lines.
        Schirm.Fundstellen.clear();
        EXPECT_EQ(KontozeileZerlegen(f.zeile), f.angenommen);
        if (!f.angenommen) {
            // ASSERT ends the test here if the list is empty, because the next line reads entry 0.
            ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
            EXPECT_NE(Schirm.Fundstellen[0].meldung.find("Falsche Angabe eines Kontos"), std::string::npos);
            continue;
        }
        EXPECT_TRUE(Schirm.Fundstellen.empty());
        // Ä is 0xC4 in code page 1252, which is negative where char is signed. Comparing unsigned
        // bytes gives 196 on both sides and not -60 on one.
        EXPECT_EQ(Kontozeile.Buchstabe, static_cast<std::uint8_t>(f.buchstabe));
        EXPECT_EQ(Kontozeile.Nummer, f.nummer);
        EXPECT_EQ(Kontozeile.Text, f.text);
    }
}

// A marker is cut out of the text wherever it stands, and the blanks around it shrink to one: "Vor
// (v) Nach" gives "Vor Nach". A letter in brackets that is no known marker, such as (V), stays in
// the text.
TEST_F(Kontozeilen, MwstMarkerUndKleineMarker) {
    struct Fall {
        std::string zeile;
        // Verboten stands for a line without a VAT marker.
        tU art;
        // Set by an exclamation mark inside the marker, as in (h!).
        bool zwingend;
        std::string text;
    };
    const std::vector<Fall> faelle = {
        {"4400 Erlöse"_cp.data(), tU::Verboten, false, S("Erlöse"_cp)},
        {"4400 Erlöse (v)"_cp.data(), tU::Voll, false, S("Erlöse"_cp)},
        {"4400 Erlöse (h!)"_cp.data(), tU::Halb, true, S("Erlöse"_cp)},
        {"4400 Erlöse (o)"_cp.data(), tU::Null, false, S("Erlöse"_cp)},
        {"4400 Erlöse (s)"_cp.data(), tU::Sonderm, false, S("Erlöse"_cp)},
        // several markers: the last of the order v, s, h, o wins
        {"4400 Xy (v) (o)", tU::Null, false, "Xy"},
        {"4400 Xy (s) (v)", tU::Sonderm, false, "Xy"},
        {"4400 Xy (h) (s)", tU::Halb, false, "Xy"},
        // the forced flag is that of the last found in the order v, h, o, s
        {"4400 Xy (v!) (h)", tU::Halb, false, "Xy"},
        {"4400 Xy (v) (h!)", tU::Halb, true, "Xy"},
        // VAT markers are case-sensitive
        {"K 4400 Erlöse (V)"_cp.data(), tU::Verboten, false, S("Erlöse (V)"_cp)},
        {"K 4400 Erlöse (v)(n)"_cp.data(), tU::Voll, false, S("Erlöse"_cp)},
        {"K 4400 Erlöse (v) (n)"_cp.data(), tU::Voll, false, S("Erlöse"_cp)},
        {"4400 Vor (v) Nach", tU::Voll, false, "Vor Nach"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        ASSERT_TRUE(KontozeileZerlegen(f.zeile));
        EXPECT_EQ(Kontozeile.Mwstart, f.art);
        EXPECT_EQ(Kontozeile.Zwingend, f.zwingend);
        EXPECT_EQ(Kontozeile.Text, f.text);
    }

    // Case separates these markers: (n) books net, (N) names the new twin account, and (a) and (A)
    // differ likewise. They can stand together in one line, and the text ends up without them.
    ASSERT_TRUE(KontozeileZerlegen("4400 Xy (r) (a) (n) (b) (A) (N)"));
    EXPECT_TRUE(Kontozeile.Rappen);
    EXPECT_TRUE(Kontozeile.AnderMwst);
    EXPECT_TRUE(Kontozeile.Netto);
    EXPECT_TRUE(Kontozeile.AltZwilling);
    EXPECT_TRUE(Kontozeile.NeuZwilling);
    EXPECT_EQ(Kontozeile.Text, "Xy");
}

TEST_F(Kontozeilen, ZeileMitAllenBestandteilen) {
    // The digits and the percent sign of the text survive, and (v!) yields both the rate and the
    // forced flag. Name and description of the brace group stay joined by their colon; they are
    // not split at this level.
    ASSERT_TRUE(
        KontozeileZerlegen("K 4400 Erlöse 19% (v!) (n) {Umsatzerlöse:Erlöse aus Lieferungen}"_cp.data()));
    EXPECT_EQ(Kontozeile.Buchstabe, 'K');
    EXPECT_EQ(Kontozeile.Nummer, "4400");
    EXPECT_EQ(Kontozeile.Text, S("Erlöse 19%"_cp));
    EXPECT_EQ(Kontozeile.Mwstart, tU::Voll);
    EXPECT_TRUE(Kontozeile.Zwingend);
    EXPECT_TRUE(Kontozeile.Netto);
    EXPECT_EQ(Kontozeile.Klammergruppen, S("Umsatzerlöse:Erlöse aus Lieferungen"_cp));
}

TEST_F(Kontozeilen, KlammermarkerOhneRuecksichtAufGrossschreibung) {
    struct Fall {
        std::string zeile;
        // The one entry of Kontozeile.Marker that the line has to set.
        tKK marker;
        std::string text;
    };
    const std::vector<Fall> faelle = {
        {"K 4400 Erlöse (liste)"_cp.data(), tKK::kkListenkonto, S("Erlöse"_cp)},
        {"1400 Kunden (DListe)", tKK::kkDListenkonto, "Kunden"},
        {"0320 Pkw (AFALISTE)", tKK::kkAfaListenkonto, "Pkw"},
        {"1576 VSt(AutoVstV)19", tKK::kkAutoVstV, "VSt 19"},
        {"1576 VSt (AutoVst)", tKK::kkAutoVst, "VSt"},
        {"1776 USt (AutoUstSN)", tKK::kkAutoUstSN, "USt"},
        {"0868 Ergebnis (AutoGV)", tKK::kkAutoGV, "Ergebnis"},
        {"1360 Transit (Verrech)", tKK::kkVerrechnung, "Transit"},
        {"1000 Kasse (aktiv)", tKK::kkSollteAktiv, "Kasse"},
        {"1600 Lieferanten (Passiv)", tKK::kkSolltePassiv, "Lieferanten"},
        {"1200 Bank (Belegnr)", tKK::kkBuchungsnummerkonto, "Bank"},
        {"8125 EU (DatevAusserEU)", tKK::kkDatevAusserEU, "EU"},
        {"1590 Gegen (AutoGegKto)", tKK::kkAutoGegKto, "Gegen"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        ASSERT_TRUE(KontozeileZerlegen(f.zeile));
        // Checking the table from 1 to the end also catches a marker left over from the previous
        // case, or a name mistaken for a shorter one, such as AutoVst inside AutoVstV.
        for (int k = 1; k <= KKAnzahl; ++k)
            EXPECT_EQ(Kontozeile.Marker[static_cast<std::size_t>(k)], k == static_cast<int>(f.marker)) << k;
        // A marker glued between words leaves a blank behind: "VSt(AutoVstV)19" becomes "VSt 19".
        EXPECT_EQ(Kontozeile.Text, f.text);
    }
}

TEST_F(Kontozeilen, GeschweifteGruppen) {
    ASSERT_TRUE(KontozeileZerlegen("4500 Kfz {Kfz} Kosten {Fahrzeuge:Alle Fahrzeuge}"));
    // Several groups are joined by a bar in the order of the line, descriptions included.
    EXPECT_EQ(Kontozeile.Klammergruppen, "Kfz|Fahrzeuge:Alle Fahrzeuge");
    EXPECT_EQ(Kontozeile.Text, "Kfz Kosten");
    EXPECT_TRUE(Schirm.Fundstellen.empty());

    // A stray brace is reported once, the line still parses and nothing loops.
    for (const std::string zeile : {"4500 Kfz {Kfz", "4500 Kfz Kfz} {x}", "4500 }{"}) {
        SCOPED_TRACE(zeile);
        Schirm.Fundstellen.clear();
        EXPECT_TRUE(KontozeileZerlegen(zeile));
        // One report even for "4500 }{" with its two misplaced braces, and for the line whose
        // second group is well formed.
        ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
        EXPECT_EQ(Schirm.Fundstellen[0].meldung, "Falsche Verwendung von { }: richtig ist: {Kontenmenge}");
        EXPECT_EQ(Kontozeile.Nummer, "4500");
    }
}

TEST_F(Kontozeilen, SeiteInAnderenDateien) {
    // outside the chart (opening balances, budget) " S" and " H" give the expected side
    ASSERT_TRUE(KontozeileZerlegen("1000 Kasse 500,00 S"));
    // 1 is the debit side (S), 2 the credit side (H) and 0 means no statement. The letter is taken
    // out of the text, and it may stand before or after the amount.
    EXPECT_EQ(Kontozeile.Seite, 1);
    EXPECT_EQ(Kontozeile.Text, "Kasse 500,00");
    ASSERT_TRUE(KontozeileZerlegen("1600 Lieferanten H 200,00"));
    EXPECT_EQ(Kontozeile.Seite, 2);
    EXPECT_EQ(Kontozeile.Text, "Lieferanten 200,00");
    ASSERT_TRUE(KontozeileZerlegen("1000 Kasse 500,00"));
    EXPECT_EQ(Kontozeile.Seite, 0);

    // in the chart the markers (aktiv)/(passiv) decide, " S" stays text
    Konten.Leseart.Kontenplan = true;
    ASSERT_TRUE(KontozeileZerlegen("1000 Kasse S"));
    EXPECT_EQ(Kontozeile.Seite, 0);
    EXPECT_EQ(Kontozeile.Text, "Kasse S");
    ASSERT_TRUE(KontozeileZerlegen("1000 Kasse (aktiv) (passiv)"));
    // With both markers in this order (passiv) prevails.
    EXPECT_EQ(Kontozeile.Seite, 2);
    // Leseart is shared state outside the line, so the mode is put back to the one used at the
    // start.
    Konten.Leseart.Kontenplan = false;
}

TEST_F(Kontozeilen, TextWirdAuf255ZeichenBegrenzt) {
    // The limit applies to the text alone. The number and its blank are not counted, so 255 of the
    // 300 characters remain.
    ASSERT_TRUE(KontozeileZerlegen("4400 " + std::string(300, 'x')));
    EXPECT_EQ(Kontozeile.Text.size(), 255u);
}

struct Kopffall {
    std::string zeile;
    // 0 means that the header is not recognised.
    int code;
};

// Account groups have codes up to 16, settings have codes above 100. One header can begin like
// another, for example "Anfang der Konten" (106) and "Anfang der Konten-Dateien" (105), so the
// longer one must not be taken for the shorter. Trailing colons and an open bracket do not matter.
TEST(KontplanKopfzeilen, GruppenUndEinstellungen) {
    const std::vector<Kopffall> faelle = {
        {"***AUFWANDSKONTEN:", 1},
        {"***Aufwandskonten", 1},
        {"***aufwandskonten", 1},
        {"*** Aufwandskonten (", 1},
        {"***ertragskonten  ::", 2},
        {"***Bestandskonten immer Umlaufvermögen"_cp.data(), 4},
        {"***Bestandskonten immer Verbindlichkeiten", 5},
        {"***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten:"_cp.data(), 6},
        {"***Bestandskonten des Anlagevermögens"_cp.data(), 7},
        {"***Bestandskonten des Eigenkapitals", 8},
        {"***Bestandskonten Umsatzsteuer", 12},
        {"***UMSATZSTEUERKONTEN", 12},
        {"***Statistische Konten", 13},
        {"***Zusatzkosten", 16},
        {"***Standardwert Mehrwertsteuer", 101},
        {"***Standardwert Mehrwertsteuer künftig"_cp.data(), 201},
        {"***Mehrwertsteuer [Stichtag TTMMJJ;voll;halb;sonder]", 202},
        {"***Firma", 102},
        {"***Platz für die Buchungstexte in den zweiseitigen Konten"_cp.data(), 103},
        {"***Anzahl der Stellen für die Geldbeträge"_cp.data(), 104},
        {"***Anfang der Konten-Dateien", 105},
        {"***Anfang der Konten", 106},
        {"***Ausgabepfad", 107},
        {"***Steuerberater", 109},
        {"***Umrechnungskurs", 110},
        {"***Umstellungskurs", 110},
        {"***Steuernr", 111},
        {"***Zeiträume"_cp.data(), 112},
        {"***Umsatzsteueranmeldung", 113},
        {"***Lohnsteueranmeldung", 114},
        {"***Finanzamt", 115},
        {"***Ausgangskorb", 116},
        {"***Arbeitnehmer", 117},
        {"***Schweiz", 118},
        {"***Protokoll", 119},
        {"***Leseversuche", 120},
        {"***Gegenstände ausführlich"_cp.data(), 121},
        {"***Gegenstände unterscheiden"_cp.data(), 122},
        {"***Sitzung", 123},
        {"***Interpretation Mehrwertsteuer", 124},
        {"***Zeri", 125},
        {"***Datev Berater", 126},
        {"***Datev Mandant", 127},
        {"***Quatsch", 0},
        {"***firma", 0},  // the keyword rules are case-sensitive
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        EXPECT_EQ(KontplanGruppeErkennen(f.zeile), f.code);
    }
}

// Exactly three stars followed by something else make a header. Four stars, stars alone, a single
// star and a dot command count as comment, and stars at the end of an account line mean nothing.
TEST(KontplanKopfzeilen, Zeilenarten) {
    EXPECT_EQ(KontplanZeileEinordnen(""), tKontplanZeilenart::Leer);
    EXPECT_EQ(KontplanZeileEinordnen("***Firma"), tKontplanZeilenart::Kopfzeile);
    EXPECT_EQ(KontplanZeileEinordnen("**** Firma ****"), tKontplanZeilenart::Kommentar);
    EXPECT_EQ(KontplanZeileEinordnen("****"), tKontplanZeilenart::Kommentar);
    EXPECT_EQ(KontplanZeileEinordnen("***"), tKontplanZeilenart::Kommentar);
    EXPECT_EQ(KontplanZeileEinordnen("* Bemerkung"), tKontplanZeilenart::Kommentar);
    EXPECT_EQ(KontplanZeileEinordnen(".IF X"), tKontplanZeilenart::Kommentar);
    EXPECT_EQ(KontplanZeileEinordnen("4400 Erlöse ***"), tKontplanZeilenart::Inhalt);

    // A subgroup opens with two blanks after the stars and a bracket still open at the end of the
    // line. With one blank, or with the bracket closed, it is none.
    EXPECT_TRUE(IstUntergruppenAnfang("***  Kfz (Fahrzeugkosten"));
    EXPECT_FALSE(IstUntergruppenAnfang("*** Kfz (Fahrzeugkosten"));
    EXPECT_FALSE(IstUntergruppenAnfang("***  Kfz (Fahrzeugkosten)"));
    // The closing line needs blanks between stars and bracket.
    EXPECT_TRUE(IstUntergruppenEnde("***    )"));
    EXPECT_FALSE(IstUntergruppenEnde("***)"));
    // Upper and lower case are equal here, but the command word has to follow the stars directly.
    EXPECT_TRUE(IstSollteZeile("***sollte aktiv"));
    EXPECT_FALSE(IstSollteZeile("*** SOLLTE AKTIV"));
    for (const std::string befehl :
         {"***GBT ENDE", "***  X (y", "***    )", "***SOLLTE PASSIV", "***mwst ein", "***BEDINGUNG X: 1 = 1",
          "***Belegnummer aus", "***BUCHUNGSNUMMER EIN"})
        EXPECT_TRUE(IstKontplanBefehl(befehl)) << befehl;
    EXPECT_FALSE(IstKontplanBefehl("***Firma"));
    // Brackets are weighed against each other: "(()" has two opening and one closing.
    EXPECT_TRUE(KlammerAufUeberzaehlig("(()"));
    EXPECT_FALSE(KlammerAufUeberzaehlig("()"));
    EXPECT_TRUE(KlammerZuUeberzaehlig("())"));
}

}  // namespace
}  // namespace km
