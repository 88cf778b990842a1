/*
 * Tests how one template line becomes an output line when the variables in its brackets are
 * replaced, padded, summed or reported as faulty. Each test starts from a small chart of accounts
 * and a freshly opened output file, and sends lines through as general, account, entry, asset or
 * position lines. Lauf carries settings such as the account, the counters and the treatment of
 * zero lines from one call to the next. The written text is read back only after the file is
 * closed, so that comes after the last line; warnings and errors are collected on Schirm.
 */
#include "processing/templates/template_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/basic_chart.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "accounts/items/opening_balances.h"
#include "accounts/journal/journal.h"
#include "accounts/positions/positions.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/label_abbreviation.h"
#include "processing/chart_hook.h"
#include "processing/script/commands_output.h"
#include "processing/templates/output_line.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

std::string S(std::string_view s) {
    return std::string(s);
}

class Vorlagenzeile : public test::FirmaTest {
protected:
    tSkriptlauf Lauf;
    std::string Dateiname;

    void SetUp() override {
        FirmaTest::SetUp();
        // The _cp suffix covers the whole joined literal. The parts of account 1200 between
        // semicolons are what [TEXTA] and [TEXTB] print; the 12-character name of 1600 and the
        // nine-digit number serve the overflow test.
        DateiSchreiben("KONTPLAN", test::Grundplan + S("***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
                                                       "B 1200 Bank;Girokonto;Sparkasse\r\n"
                                                       "1600 Verbindlichk\r\n"
                                                       "123456789 Lang\r\n"_cp));
        // A fatal failure here leaves SetUp, and gtest then does not run the test body, so no test
        // works on a half-loaded chart.
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        BuchungsjahrAusVerzeichnis();
        ASSERT_TRUE(rewritedat("AUS.TXT"));
        // Taken while the output is open, so that Geschrieben can read the file after closing it.
        Dateiname = Ausgabe.AusgabedateiName;
    }
    // Tests name accounts by number, while Lauf.Konto and the yearly value columns are indexed by
    // position in the chart, which counts from 1. An unknown number marks the test as failed but
    // does not stop it; it goes on with 0.
    std::int32_t Nr(const std::string& nummer) {
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i)
            if (KontoNummer(i) == nummer) return i;
        ADD_FAILURE() << "kein Konto " << nummer;
        return 0;
    }
    bool Zeile(const std::string& text, tZeilenart art = tZeilenart::Allgemein, const DirGlied* buchung = nullptr) {
        return ZielzeileErzeugen(Lauf, text, art, buchung, nullptr, true);
    }
    // The account line for one account.
    bool Kontozeile(const std::string& text, const std::string& nummer) {
        // The account stays set after the call, so later lines sent through Zeile still run with
        // it.
        Lauf.Konto = Nr(nummer);
        return Zeile(text, tZeilenart::Konto);
    }
    // Closes the output before reading, so call it once per test, after the last line.
    std::string Geschrieben() {
        AusgabedateiSchliessen();
        return DateiLesen(Dateiname);
    }
    std::vector<std::string> Meldungen() const {
        std::vector<std::string> m;
        for (const auto& f : Schirm.Fundstellen) m.push_back(f.schwere + ": " + f.meldung);
        return m;
    }
};

TEST_F(Vorlagenzeile, AllgemeineZeileOhneAuffuellen) {
    Daten.Firma = "HINZ und KUNZ GmbH";
    Daten.FinanzamtNr = 27;
    Zeile("Firma: [FIRMA], Finanzamt [FINNR].");
    // A general line inserts most values without padding: [JAHR] takes 4 characters, not 6.
    // [V1.JAHR] does keep its bracket width of 9, so 2023 is followed by 5 blanks of padding and
    // the blank from the template.
    Zeile("[JAHR] [V1.JAHR] [V12.JAHR]|[\\]");
    EXPECT_EQ(Geschrieben(), "Firma: HINZ und KUNZ GmbH, Finanzamt 0027.\r\n"
                             "2024 2023      2012      |/\r\n");
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
}

TEST_F(Vorlagenzeile, KontovariablenFuellenUndRichtenAus) {
    // In an account line a value fills its bracket plus the blanks after it: [TEXTB] and two
    // blanks make 9 characters, just enough for "Girokonto". [KNR] is set to the right, [KX] to
    // the left.
    Kontozeile("[KNR]|[KX]|[TEXTA]  |[TEXTB]  |[IKN]|[JAHR]|", "1200");
    Kontozeile("[KNUM]|[KR]|", "1000");
    // A width of 6 pads the number with leading zeros to 001000; with 0 the leading zeros go, and
    // 0400 prints as 400.
    Lauf.KNumBreite = 6;
    Kontozeile("[KNUM]  |", "1000");
    Lauf.KNumBreite = 0;
    Kontozeile("[KNUM]|", "0400");
    const std::string ikn = std::to_string(Nr("1200"));
    EXPECT_EQ(Geschrieben(), " 1200|B   |Bank     |Girokonto|" + ikn +
                                 std::string(5 - ikn.size(), ' ') + "|2024  |\r\n"
                                 "1000  |   K|\r\n"
                                 "001000  |\r\n"
                                 "400   |\r\n");
}

TEST_F(Vorlagenzeile, ZuLangerWertVerschlucktFolgendeZeichen) {
    FreieVariableSetzen("ABCDEFG", "123456789012");  // 12 characters in a bracket of 9
    // The value is 3 characters longer than the bracket, so it takes the place of "abc" and the
    // bar keeps its column.
    Kontozeile("[ABCDEFG]abc|", "1000");
    Kontozeile("[TEXT] ab  x", "1600");  // 12 characters in 6: swallows " ab  x"
    // Nine digits in a bracket of 5 run over by 4 and leave one of the five dashes.
    Kontozeile("[KNR]-----|", "123456789");
    EXPECT_EQ(Geschrieben(), "123456789012|\r\n"
                             "Verbindlichk\r\n"
                             "123456789-|\r\n");
    const auto m = Meldungen();
    ASSERT_EQ(m.size(), 3u) << Schirm.AlsText();
    EXPECT_EQ(m[0], S("Warnung Skriptdatei: Um 3 Zeichen zu wenig Platz für den Wert der Variablen [ABCDEFG]. "
                      "Mit Leerzeichen füllen, damit keine Überschneidung mit \"abc|...\" entsteht."_cp));
    EXPECT_NE(m[1].find("Um 5 Zeichen"), std::string::npos) << m[1];  // the first non-blank swallowed
    EXPECT_NE(m[2].find("Um 4 Zeichen zu wenig Platz für den Wert der Variablen [KNR]"_cp), std::string::npos);
}

TEST_F(Vorlagenzeile, EinbuchstabigeVariableSchiebtIhreLeerzeichenAufsNaechsteLeerzeichen) {
    // [K] is 3 wide and its value 1, which leaves 2 blanks. They wait past the colon and join the
    // next blank, so three stand before "Kasse".
    Kontozeile("[K]: Kasse", "1000");
    Kontozeile("[K] Kasse", "1000");
    Kontozeile("[K][KNR] x", "1000");  // a longer name drops the pending blanks
    EXPECT_EQ(Geschrieben(), "K:   Kasse\r\n"
                             "K   Kasse\r\n"
                             "K 1000 x\r\n");
}

TEST_F(Vorlagenzeile, BetraegeRechtsbuendigUndNullzeilen) {
    // Column 3 is read by [SALDO]; only account 1200 gets an amount, so 1000 serves as the zero
    // line.
    Konten.Jahreswerte.Spalten[3][static_cast<std::size_t>(Nr("1200"))] = 50.0;
    // The bracket closes at column 4 + 12 + 7 = 23, and the amount ends there too.
    const std::string t = "[KX]            [SALDO]";
    Lauf.NullzeilenZeigen = false;
    Kontozeile(t, "1000");  // every amount zero: not written
    Kontozeile(t, "1200");
    Kontozeile("[KX] [TEXT]", "1000");  // no amount at all: written
    Kontozeile("Der Saldo beträgt [SALDO] Euro"_cp.data(), "1200");  // running text: no width
    Lauf.NullzeilenZeigen = true;
    Kontozeile(t, "1000");
    // The sum is 50,00 from the aligned line plus 50,00 from the running text; the zero line adds
    // nothing. It ends at column 18, where its bracket closes.
    Zeile("Summe      [=SUM1]");
    EXPECT_EQ(Geschrieben(), "B            " "     50,00\r\n"
                             "K    Kasse \r\n" +
                                 S("Der Saldo beträgt 50,00 Euro\r\n"_cp) +
                                 "K            " "      0,00\r\n"
                                 "Summe   " "    100,00\r\n");  // every first amount, the running text's too
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
}

// " U" converts the amount of its own bracket; the brackets after it print unconverted.
TEST_F(Vorlagenzeile, UmrechnungGiltNurFuerIhreKlammer) {
    // The rate divides: 50,00 becomes 25,00.
    Daten.EuroUmrechnung = 2.0;
    Konten.Jahreswerte.Spalten[3][static_cast<std::size_t>(Nr("1200"))] = 50.0;
    // The second bracket closes at column 9 + 10 + 7 = 26 and the third at 26 + 6 + 9 = 41, which
    // gives the gaps of 11 and 10 blanks expected below.
    Kontozeile("[SALDO U]          [SALDO]      [SALDO U]", "1200");
    // each amount ends at the column of its closing bracket
    EXPECT_EQ(Geschrieben(), "     25,00" + std::string(11, ' ') + "50,00" + std::string(10, ' ') + "25,00\r\n");
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
}

// A total printed again, with or without its sign, is not added to the next total.
TEST_F(Vorlagenzeile, SummenverweisZaehltAuchMitVorzeichenNichtMit) {
    Konten.Jahreswerte.Spalten[3][static_cast<std::size_t>(Nr("1200"))] = 50.0;
    Kontozeile("[SALDO]", "1200");
    Zeile("[=SUM1]");
    Zeile("[SUM1]");
    Zeile("[SUM1 +-]");
    Zeile("[SUM1*2]");  // arithmetic with a sum is a new amount and counts
    // Since [=SUM1] only the product has counted, so this is 100,00. Had [SUM1] and [SUM1 +-]
    // counted as well, it would be 200,00.
    Zeile("[=SUM2]");
    EXPECT_EQ(Geschrieben(), "     50,00\r\n     50,00\r\n     50,00\r\n    +50,00\r\n    100,00\r\n    100,00\r\n");
}

TEST_F(Vorlagenzeile, UnbekannteVariablenNurImDefinitionslauf) {
    Lauf.Definitionslauf = true;
    Zeile("a [XYZ] b");
    // FIRMA is known in a general line but not in an account line, so the kind of line decides
    // which names are valid and how the warning is worded.
    Kontozeile("[FIRMA]", "1000");
    DirGlied b;
    Zeile("{XYZ}", tZeilenart::Buchung, &b);
    auto m = Meldungen();
    ASSERT_EQ(m.size(), 3u) << Schirm.AlsText();
    EXPECT_EQ(m[0], "Warnung Skriptdatei: Die Variable XYZ gibt es als Text-Variable nicht");
    EXPECT_EQ(m[1], "Warnung Skriptdatei: Die Variable FIRMA gibt es als Konto- oder Allgemein-Variable nicht");
    EXPECT_EQ(m[2], "Warnung Skriptdatei: Die Variable XYZ gibt es als Gegenstands-/Buchungs-/Positions-Variable nicht");
    // Without this the three warnings of the definition pass would still be there and fail the
    // check for an empty list.
    Schirm.Fundstellen.clear();
    Lauf.Definitionslauf = false;
    Zeile("a [XYZ] b");
    Kontozeile("[FIRMA]", "1000");
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

TEST_F(Vorlagenzeile, Kontonummernliste) {
    Zeile("[KONTONUMMERN]");
    ASSERT_EQ(Meldungen().size(), 1u);
    EXPECT_EQ(Meldungen()[0], S("Warnung Skriptdatei: Warnung: Kontenmenge für Ausgabe von [KONTONUMMERN] leer"_cp));
    LongsetEinfuegen(Konten.Kontenmengen[Menge::Kontenauswahl], Nr("1200"));
    LongsetEinfuegen(Konten.Kontenmengen[Menge::Kontenauswahl], Nr("0400"));
    Zeile("[KONTONUMMERN]");
    EXPECT_EQ(Geschrieben(), "???\r\n0400;1200\r\n");
}

TEST_F(Vorlagenzeile, ZaehlerErsetzenIhrZeichenRechtsbuendig) {
    Lauf.Zaehler[0] = {'#', tZaehlerart::Roemisch, 1};
    Lauf.Zaehler[1] = {'%', tZaehlerart::Kleinbuchstaben, 1};
    Lauf.Zaehleranzahl = 2;
    // The text grows to the left into the blanks before its sign: I, II and III use up one, two
    // and three columns, and the bracket after it stays in place.
    for (int i = 0; i < 3; ++i) Zeile("   #) %) [JAHR]");
    Lauf.Zaehler[0] = {'#', tZaehlerart::Zahlen, 9};
    Zeile("#.");
    // No blank stands before the sign here, so 10 makes the line one character longer.
    Zeile("#.");
    EXPECT_EQ(Geschrieben(), "   I) a) 2024\r\n  II) b) 2024\r\n III) c) 2024\r\n9.\r\n10.\r\n");
}

TEST_F(Vorlagenzeile, TauscheUndGeschuetzteKlammernInGeschriebenenZeilen) {
    tTau t;
    t.Vorher = "Euro";
    t.Nachher = "EUR";
    Ausgabezeilen.Tauscheliste.push_back(t);
    // The quoted brackets are marked before the line is processed, so "netto" and "x" are not
    // looked up as variables. The marks turn back into brackets, and Euro into EUR, on the way to
    // the file.
    Zeile(KlammernSchuetzen("Betrag in Euro \"[\"netto\"]\" \"{\"x\"}\" [JAHR]"));
    EXPECT_EQ(Geschrieben(), "Betrag in EUR [netto] {x} 2024\r\n");
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
}

TEST_F(Vorlagenzeile, OhneSchreibenWirdDieZeileZurueckgegeben) {
    // With the last argument false the finished line lands in Lauf.Rueckgabezeile and the file
    // stays empty. Variable names may be in lower case.
    EXPECT_TRUE(ZielzeileErzeugen(Lauf, "Jahr [jahr]", tZeilenart::Allgemein, nullptr, nullptr, false));
    EXPECT_EQ(Lauf.Rueckgabezeile, "Jahr 2024");
    EXPECT_EQ(Geschrieben(), "");
}

TEST_F(Vorlagenzeile, WasNichtGeschriebenWird) {
    Abbildungszustand.AbbildungAktiv = true;
    Zeile("im Diagramm [JAHR]");
    Abbildungszustand.AbbildungAktiv = false;
    // A whole-output variable: never the line itself, but the account sheet, and that
    // only in the output pass.
    Lauf.Definitionslauf = true;
    Kontozeile("[KONTO]", "1000");
    Lauf.Definitionslauf = false;
    Kontozeile("[KONTO]", "1000");
    // The plus at the end is dropped and holds back the line end, so the next line continues this
    // one.
    Zeile("ohne Zeilenende+");
    Zeile(" danach");
    const std::string g = Geschrieben();
    EXPECT_EQ(g.find("[KONTO]"), std::string::npos);
    // The file starts with the account sheet, so neither the diagram line nor the definition pass
    // wrote anything before it.
    EXPECT_EQ(g.rfind("\r\nBestandskonto K 1000 Kasse\r\n", 0), 0u);
    // The heading begins at position 2, so a search from 10 finds only a second sheet, and there
    // must be none.
    EXPECT_EQ(g.find("Bestandskonto", 10), std::string::npos);
    EXPECT_EQ(g.substr(g.size() - 24), "ohne Zeilenende danach\r\n");
}

TEST_F(Vorlagenzeile, NieUeber255Zeichen) {
    // The 10 leading characters and this value make 260, already past the limit; both kinds of
    // line are cut to 255.
    FreieVariableSetzen("LANG", std::string(250, 'x'));
    Kontozeile("1234567890[LANG]abcdefghij", "1000");
    Zeile("1234567890[LANG]abcdefghij");
    const std::string a = Geschrieben();
    const auto ende = a.find("\r\n");
    EXPECT_EQ(ende, 255u);
    EXPECT_EQ(a.substr(ende + 2).find("\r\n"), 255u);
}

TEST_F(Vorlagenzeile, KlammerfehlerWerdenGemeldet) {
    // An unclosed bracket gives two findings, the error from counting brackets and the warning
    // about the missing ]. The quoted line gives only the warning, which makes four in all with
    // the braces.
    Zeile("a [JAHR b");
    Zeile("\"a [JAHR b");  // a quoted line is not counted
    Zeile("{JAHR}");
    const auto m = Meldungen();
    ASSERT_EQ(m.size(), 4u) << Schirm.AlsText();
    EXPECT_EQ(m[0], "Fehler Skriptdatei: Fehler in Klammerung von Variablen");
    EXPECT_EQ(m[1], "Warnung Skriptdatei: Eckige Klammer zu ] vergessen");
    EXPECT_EQ(m[2], "Warnung Skriptdatei: Eckige Klammer zu ] vergessen");
    EXPECT_EQ(m[3], "Fehler Skriptdatei: Falsche Verwendung von Gegenstandsvariablen");
}

// Running text has a blank but no two in a row, and more letters outside the brackets than inside.
// Its amounts are inserted without a width, as the test of right-aligned amounts shows.
TEST_F(Vorlagenzeile, Fliesstext) {
    struct Fall {
        const char* zeile;
        bool fliesstext;
    } faelle[] = {{"Der Saldo beträgt [SALDO] Euro", true},
                  {"[KX] [TEXT] [SALDO]", false},  // more letters inside the brackets
                  {"[KX]  Saldo beträgt [SALDO]", false},  // two blanks in a row
                  {"Saldo:[SALDO]", false}};  // no blank
    for (const auto& f : faelle) EXPECT_EQ(IstFliesstextzeile(f.zeile), f.fliesstext) << f.zeile;
}

TEST_F(Vorlagenzeile, Buchungsvariablen) {
    DirGlied b;
    // Dates are packed as (year - 1900) * 500 + month * 32 + day, here 62000 + 64 + 1 = 62065 for
    // 01.02.24.
    b.Datum = (2024 - 1900) * 500 + 2 * 32 + 1;
    b.Soll = Nr("1000");
    b.Haben = Nr("1200");
    b.Mwstart = tU::Voll;
    tTextarena texte;
    // The stored text is taken apart again: 17 from the parentheses, R-4711 up to the bar, then
    // the entry text, with the asset in square brackets at its end.
    b.TextAblegen(texte, "01.02.24 (17) R-4711|Miete Lager [Schrank]");
    Lauf.KBuTextBreite = 5;
    Zeile("{BUDATUM}|{BUNR}|{BELEG}|{SKNR}|{HKNR}|{SK}|{HK}|{M}|", tZeilenart::Buchung, &b);
    Zeile("{BUTEXT}           |{BUTEXTG}                   |{GEG}  |", tZeilenart::Buchung, &b);
    // JAHR is not such a variable, so its bracket vanishes and the output begins with the bar.
    Zeile("[JAHR]|{KBUTEXT}        |", tZeilenart::Buchung, &b);  // square brackets: only ***VAR variables
    b.Buchungsart = 'S';
    Zeile("{UVN}|", tZeilenart::Buchung, &b);
    EXPECT_EQ(Geschrieben(), "01.02.24 |17    |R-4711 |1000  |1200  |   K|B   |V|\r\n"
                             "Miete Lager        |Miete Lager [Schrank]       |Schrank|\r\n"
                             "|" + BezeichnungAbkuerzen("Miete Lager", 5) + std::string(17 - BezeichnungAbkuerzen("Miete Lager", 5).size(), ' ') + "|\r\n"
                             "UV0  |\r\n");
}

TEST_F(Vorlagenzeile, GegenstandsUndPositionsvariablen) {
    tGegenstand g;
    g.Name = "Schrank";
    g.Datum = (2024 - 1900) * 500 + 3 * 32 + 15;
    Lauf.Konto = Nr("0400");
    Lauf.Gegenstand = &g;
    // {GEGBOE} is the name without its first character. Square brackets work here too and read the
    // account in Lauf.Konto.
    Zeile("{GEGBEZ}|{GEGBOE}|{FDATUM}|{A}|[KX]|", tZeilenart::Gegenstand);
    // Without an asset the variables print question marks instead of failing.
    Lauf.Gegenstand = nullptr;
    Zeile("{TEXT}|{GEGBEZ}|", tZeilenart::Gegenstand);

    tPositionsbezeichner p;
    p.Name = "#KST.1";
    p.Text = "Werkstatt;Std";
    p.Anfang = (2024 - 1900) * 500 + 1 * 32 + 1;
    // Called directly because Zeile passes no position. {POSOZ} drops the leading # and {POSOP}
    // the dot; the text is split at the semicolon into {POSTEXT} and {POSE}. The end date was left
    // unset and prints as "ultimo".
    ZielzeileErzeugen(Lauf, "{POSBEZ}|{POSOZ}|{POSOP}|{POSTEXT}|{POSE}|{APOSDAT}|{EPOSDAT}|", tZeilenart::Position,
                      nullptr, &p, true);
    EXPECT_EQ(Geschrieben(), "Schrank |chrank  |15.03.24| |0400|\r\n"
                             "??????|????    |\r\n"
                             "#KST.1  |KST.1  |#KST1  |Werkstatt|Std   |01.01.24 |ultimo   |\r\n");
}

TEST_F(Vorlagenzeile, Rozedarzeilen) {
    Ausgabe.RozedarDatei = true;
    Zeile("81 [V1.JAHR]");              // one blank between Kennzahl and value
    Zeile("  83        1.234,56");     // a run of blanks
    Zeile("");                           // empty: nothing
    Zeile("<Zeitraum>01</Zeitraum>");  // a tag line is written as it is
    // Checked before the two faulty lines, so that the findings counted below come from those
    // alone.
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    Zeile("8a 12,00");  // no number
    Zeile("81");        // no value
    const auto m = Meldungen();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "Fehler Skriptdatei: Bei ***RozedarDatei muss in jeder Zeile zuerst eine Kennzahl und dann ein "
                    "Betrag eingegeben werden, also z.B. \"81 [SUMX]\". Kennzahl:\"8a\" Wert:\"12,00\"");
    EXPECT_NE(m[1].find("Kennzahl:\"81\" Wert:\"\""), std::string::npos);
    EXPECT_FALSE(Schirm.VerarbeitungOk);  // the pass failed: its Rozedar file is not handed over
    // Rozedar files end their lines the Unix way
    EXPECT_EQ(Geschrieben(), "  <Kennzahl nr=\"Kz81\">2023</Kennzahl>\n"
                             "  <Kennzahl nr=\"Kz83\">1.234,56</Kennzahl>\n"
                             "<Zeitraum>01</Zeitraum>\n");
}

// ***NULLZEILEN NICHT leaves a Kennzahl without turnover out of a Rozedar return, as out
// of any other output; with ***NULLZEILEN a zero is written.
TEST_F(Vorlagenzeile, RozedarzeilenOhneBetragEntfallenBeiNullzeilenNicht) {
    Konten.Jahreswerte.Spalten[3][static_cast<std::size_t>(Nr("1200"))] = 50.0;
    Schirm.Zeilen.clear();
    Ausgabe.RozedarDatei = true;
    Lauf.NullzeilenZeigen = false;
    Kontozeile("81 [SALDO]", "1200");
    // Account 1000 has no amount, so Kennzahl 43 is missing from the file, while 66 is written
    // with 0,00 once zero lines are allowed.
    Kontozeile("43 [SALDO]", "1000");
    Lauf.NullzeilenZeigen = true;
    Kontozeile("66 [SALDO]", "1000");
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    EXPECT_EQ(Geschrieben(), "  <Kennzahl nr=\"Kz81\">50,00</Kennzahl>\n  <Kennzahl nr=\"Kz66\">0,00</Kennzahl>\n");
}

// Input tax 0,00 in a VAT return that already existed is warned about; in a new file not.
TEST_F(Vorlagenzeile, RozedarVorsteuerNullWirdGewarnt) {
    Schirm.Zeilen.clear();  // the chart's load lines
    Ausgabe.RozedarDatei = true;
    // The warning needs three things at once: an existing file, Kennzahl 66 and the value 0,00.
    // This call and the next two each lack one of them.
    Zeile("66 0,00");
    EXPECT_TRUE(Schirm.Zeilen.empty()) << Schirm.AlsText();
    Ausgabebefehle.RozedarDateiVorhanden = true;
    Zeile("66 1,00");
    Zeile("65 0,00");
    EXPECT_TRUE(Schirm.Zeilen.empty()) << Schirm.AlsText();
    Zeile("66 0,00");
    ASSERT_EQ(Schirm.Zeilen.size(), 1u);
    EXPECT_TRUE(Schirm.Zeilen[0].fehler);
    EXPECT_EQ(Schirm.Zeilen[0].text.rfind("Warnung: Es wurde eine Rozedar-Ust-Voranmeldung mit Vorsteuer 0,00", 0),
              0u);
    // The warning does not hold the line back; all four values are in the file.
    EXPECT_EQ(Geschrieben(), "  <Kennzahl nr=\"Kz66\">0,00</Kennzahl>\n  <Kennzahl nr=\"Kz66\">1,00</Kennzahl>\n"
                             "  <Kennzahl nr=\"Kz65\">0,00</Kennzahl>\n  <Kennzahl nr=\"Kz66\">0,00</Kennzahl>\n");
}

TEST_F(Vorlagenzeile, PositionstabelleOhneKontenmenge) {
    Kontozeile("[SPOSTAB]", "1000");
    // The name before POSTAB is checked as well: anything but S or H gets its own error, not the
    // one about the empty set.
    Kontozeile("[XPOSTAB]", "1000");
    const auto m = Meldungen();
    ASSERT_EQ(m.size(), 2u) << Schirm.AlsText();
    EXPECT_EQ(m[0], "Fehler Skriptdatei: Fehler bei Positionstabelle: keine Kontenmenge angemeldet oder Kontenmenge leer");
    EXPECT_EQ(m[1], "Fehler Skriptdatei: Es wird [SPOSTAB] oder [HPOSTAB] erwartet");
    EXPECT_EQ(Geschrieben(), "\r\n");  // only the table variables write no line
}

}  // namespace
}  // namespace km
