/*
 * Checks the tables behind the chart of accounts: number and letter lookup, sort orders, set names
 * and yearly sums, amount formatting, and what happens on errors and reloads. Tests write a chart
 * with Laden and then reach accounts through their indices, where 0 means that none was found.
 * Tables, switches and findings are globals such as Konten, Daten and Schirm, so a switch must be
 * set before the call it affects. The last tests free sets or load again and check that nothing
 * still leads into the old tables.
 */
#include "accounts/chart/account_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "accounts/year/periods.h"
#include "base/files/converter_handover.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "basic_chart.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using test::FirmaTest;

std::string S(std::string_view s) {
    return std::string(s);
}

using test::Grundplan;

// Loading is left to the tests, since some need the state without a chart and others load twice or
// expect the load to fail. Laden therefore passes the result on instead of asserting it.
class Kontentabellen : public FirmaTest {
  protected:
    bool Laden(const std::string& plan) {
        DateiSchreiben("KONTPLAN", std::string(plan));
        return KontenLaden();
    }
};

// Numbers of digits go under an integer key: leading zeros must keep numbers apart,
// texts that are no digits must still be found, and nothing may get lost while the
// table grows.
TEST(Nummernindex, SchluesselBleibenGetrenntUndUeberstehenDasWachsen) {
    tNummernindex index;
    EXPECT_EQ(index.Finden("4400"), nullptr);
    // The first three share the integer value 420 and differ just in length. 999999999 and
    // 000000000 are the extremes of nine digits, and A1 and 12a cannot be integer keys at all.
    const std::vector<std::pair<std::string, std::int32_t>> faelle = {
        {"420", 1}, {"0420", 2}, {"00420", 3}, {"1", 4}, {"999999999", 5}, {"000000000", 6}, {"A1", 7}, {"12a", 8}};
    for (const auto& [nummer, konto] : faelle) {
        tNummerneintrag& e = index[nummer];
        e.Letztes = konto;
        ++e.Anzahl;
    }
    // 5000 more keys, 100000 to 104999, make the table grow while the entries above are already in
    // it.
    for (std::int32_t k = 0; k < 5000; ++k) {
        tNummerneintrag& e = index[std::to_string(100000 + k)];
        e.Letztes = 1000 + k;
        ++e.Anzahl;
    }
    // Reaching 0420 again must find its old entry and not create a new one, so its count becomes 2
    // while the others stay at 1.
    ++index["0420"].Anzahl;
    for (const auto& [nummer, konto] : faelle) {
        const tNummerneintrag* e = index.Finden(nummer);
        ASSERT_NE(e, nullptr) << nummer;
        EXPECT_EQ(e->Letztes, konto) << nummer;
        EXPECT_EQ(e->Anzahl, nummer == "0420" ? 2 : 1) << nummer;
    }
    for (std::int32_t k = 0; k < 5000; ++k) {
        const tNummerneintrag* e = index.Finden(std::to_string(100000 + k));
        ASSERT_NE(e, nullptr) << k;
        EXPECT_EQ(e->Letztes, 1000 + k);
    }
    // Near misses: 42 and 4200 resemble 420, 0 has the value of the stored 000000000 but another
    // length, a1 differs from A1 by case, and 105000 is one past the last key.
    for (const char* fehlt : {"42", "0042", "4200", "0", "", "1234567890", "a1", "105000"})
        EXPECT_EQ(index.count(fehlt), 0u) << fehlt;
    // Clearing must reach digit keys and text keys alike, hence one lookup of each kind.
    index.clear();
    EXPECT_EQ(index.Finden("420"), nullptr);
    EXPECT_EQ(index.Finden("A1"), nullptr);
}

TEST_F(Kontentabellen, IndexNullUndAusserhalbGibtLeereErgebnisse) {
    // No chart is loaded here, so zero, negative and positive indices must all give neutral values
    // instead of reading a table.
    for (std::int32_t i : {0, -1, 5}) {
        EXPECT_EQ(KontoBuchstabe(i), 0);
        EXPECT_EQ(KontoNummer(i), "");
        EXPECT_EQ(KontoErklaerung(i), "");
        EXPECT_EQ(KontoVolltext(i), "");
        EXPECT_EQ(KontoKurzzeichen(i), "");
        EXPECT_EQ(ErwarteteKontoseite(i), ' ');
    }
    // without tables the display order is the identity
    EXPECT_EQ(KontoInSortierfolge(7, false), 7);
}

TEST_F(Kontentabellen, ZugriffUndKurzzeichen) {
    ASSERT_TRUE(Laden(std::string(Grundplan) + "4500 Nur Nummer\r\n"));
    const std::int32_t kasse = KontoFinden("K");
    ASSERT_GT(kasse, 0);
    EXPECT_EQ(KontoNummer(kasse), "1000");
    EXPECT_EQ(KontoErklaerung(kasse), "Kasse");
    EXPECT_EQ(KontoVolltext(kasse), "K 1000 Kasse");
    EXPECT_EQ(KontoKurzzeichen(kasse), "K");
    // The switch decides which sign is shown for an account that has both a letter and a number.
    // An account without a letter shows its number even with the switch off, as 4500 does below.
    Konten.VorrangNummer = true;
    EXPECT_EQ(KontoKurzzeichen(kasse), "1000");
    Konten.VorrangNummer = false;
    const std::int32_t nur = KontoFinden("4500");
    EXPECT_EQ(KontoKurzzeichen(nur), "4500");
    EXPECT_EQ(KontoVolltext(nur), "4500 Nur Nummer");
    EXPECT_EQ(ErwarteteKontoseite(KontoFinden("0400")), 'S');
    EXPECT_EQ(ErwarteteKontoseite(KontoFinden("0800")), 'H');
    // A blank means that neither side is expected for this account.
    EXPECT_EQ(ErwarteteKontoseite(kasse), ' ');
}

TEST_F(Kontentabellen, SortierfolgenKontenOhneNummerZuletzt) {
    ASSERT_TRUE(Laden(std::string(Grundplan) + "***Statistische Konten\r\n"
                                               "Z Ohne Nummer\r\n"
                                               "123456789 Neunstellig\r\n"
                                               "a 99 Kleiner Buchstabe\r\n"));
    std::vector<std::string> nummern;
    for (std::int32_t p = 1; p <= Konten.Kontenanzahl; ++p)
        nummern.push_back(KontoNummer(Konten.Nummernfolge[p]));
    // Ordered by value, not as text: 99 comes before 0400, which counts as 400. The account Z has
    // no number and stands last as an empty text. Positions start at 1, like the account indices.
    const std::vector<std::string> erwartet = {"99",   "0400", "0800", "0868",      "1000", "1576",
                                               "1776", "4400", "8400", "123456789", ""};
    EXPECT_EQ(nummern, erwartet);

    // letters in ascending code first, then the accounts without letter in chart order
    std::vector<std::string> folge;
    for (std::int32_t p = 1; p <= Konten.Kontenanzahl; ++p)
        folge.push_back(KontoKurzzeichen(KontoInSortierfolge(p, false)));
    // Character codes put capitals before small letters, so a follows Z. The added account
    // 123456789 comes last because it stands last in the chart among those without a letter.
    const std::vector<std::string> erwartet2 = {"E",    "K",    "Z",    "a",    "0400",     "0800",
                                                "0868", "1576", "1776", "4400", "123456789"};
    EXPECT_EQ(folge, erwartet2);
    // With numbers preferred, the same call follows the number order, which begins with 99.
    Konten.VorrangNummer = true;
    EXPECT_EQ(KontoInSortierfolge(1, false), KontoFinden("99"));
    Konten.VorrangNummer = false;

    // by booking count, descending; 0 until that order is built
    EXPECT_EQ(KontoInSortierfolge(1, true), 0);
    Konten.Buchungsanzahl[static_cast<std::size_t>(KontoFinden("K"))] = 50;
    Konten.Buchungsanzahl[static_cast<std::size_t>(KontoFinden("E"))] = 70;
    // The booking counts have no effect on the order until this call, so it must come after they
    // are set. E with 70 then precedes K with 50.
    HaeufigkeitsfolgeBilden();
    EXPECT_EQ(KontoInSortierfolge(1, true), KontoFinden("E"));
    EXPECT_EQ(KontoInSortierfolge(2, true), KontoFinden("K"));
    // Positions outside 1 to Kontenanzahl give 0, the index for no account.
    EXPECT_EQ(KontoInSortierfolge(0, true), 0);
    EXPECT_EQ(KontoInSortierfolge(Konten.Kontenanzahl + 1, false), 0);
}

TEST_F(Kontentabellen, Dateiarten) {
    // Case does not matter, and just the part after the last slash counts: x.SKT/BUCH.TXT is
    // judged by BUCH.TXT. The known word must begin the name, so anzbuch.txt gets 11, the value
    // for names that fit no rule. The numbers return as dateiart in the findings further down.
    const std::vector<std::pair<std::string, tEditortyp>> faelle = {
        {"AB2024.TXT", 4},      {"ABLISTE.TXT", 3},    {"TABELLE.TXT", 4},  {"Buchungen.txt", 2},
        {"Kontplan.txt", 1},    {"X.SKT", 6},          {"alt.sma", 6},      {"NOTIZEN.TXT", 11},
        {"/a/AUFWAND1.ANE", 7}, {"x.SKT/BUCH.TXT", 2}, {"anzbuch.txt", 11}, {"kalmoren.ini", 11},
        {"Budget.txt", 5},      {"Dialog.DLG", 11}};
    for (const auto& [name, art] : faelle) EXPECT_EQ(EdtypErmitteln(name), art) << name;
}

TEST_F(Kontentabellen, KleineDienste) {
    Zeitraeume.BuchungsjahrText = "2000";
    // The year before 2000 is 1999, so the two digits wrap from 00 to 99.
    EXPECT_EQ(VorjahrZweistellig(1), 99);
    EXPECT_EQ(VorjahrZweistellig(0), 0);
    Zeitraeume.BuchungsjahrText = "2024";
    EXPECT_EQ(VorjahrZweistellig(2), 22);
    EXPECT_EQ(ZahlVierstellig(7), "0007");
    // Padding fills up to four digits but does not cut longer numbers.
    EXPECT_EQ(ZahlVierstellig(12345), "12345");
    EXPECT_TRUE(BuchstabeOderUmlaut('a'));
    EXPECT_TRUE(BuchstabeOderUmlaut(static_cast<char>(0xE4)));  // ä
    EXPECT_FALSE(BuchstabeOderUmlaut('1'));
    std::string t = "  abc  ";
    LeerzeichenAbschneiden(t);
    EXPECT_EQ(t, "abc");

    Bildschirm->AneZiffer = "1";
    // The name is built from the kind, AneZiffer and an optional suffix: 0 adds nothing, 2 adds
    // _2. AneZiffer is global and must be set first.
    EXPECT_EQ(AneDateiname(Buchungsarten::Aufwand, 0), "AUFWAND1.ANE");
    EXPECT_EQ(AneDateiname(Buchungsarten::Ertrag, 2), "ERTRAG1_2.ANE");

    Daten3.MwstZeitraum[1].Beginn = TTMMJJZuDatum("01.07.20");
    // The start of the second VAT period counts as reached from July 2020 on, but no longer in
    // August of the following year.
    EXPECT_TRUE(NeuesMwstDatumErreicht(TTMMJJZuDatum("15.08.20")));
    EXPECT_FALSE(NeuesMwstDatumErreicht(TTMMJJZuDatum("15.06.20")));
    EXPECT_FALSE(NeuesMwstDatumErreicht(TTMMJJZuDatum("15.08.21")));

    std::vector<std::string> liste;
    // The entry is found in capitals although it was added as Abc, while the search text is taken
    // as it is. Callers must therefore search in capitals.
    StringsHinzufuegen(liste, "Abc");
    EXPECT_TRUE(InStringsVorhanden("ABC", liste));
    EXPECT_FALSE(InStringsVorhanden("abc", liste));
    StringsLeeren(liste);
    EXPECT_TRUE(liste.empty());
}

TEST_F(Kontentabellen, FreieKontobuchstaben) {
    const std::string alle = FreieKontobuchstaben();
    // 9 digits, 26 + 3 capitals and 26 + 3 small letters make 67 characters, each followed by a
    // blank, so the text has 134 bytes. With the basic chart loaded, K and E are taken and 65
    // remain.
    EXPECT_EQ(alle.size(), 2u * 67u);  // '1'-'9', 'A'-'Z', ÄÖÜ, 'a'-'z', äöü
    EXPECT_EQ(alle.substr(0, 4), "1 2 ");
    EXPECT_EQ(alle.find('0'), std::string::npos);
    ASSERT_TRUE(Laden(Grundplan));
    const std::string frei = FreieKontobuchstaben();
    EXPECT_EQ(frei.size(), 2u * 65u);
    EXPECT_EQ(frei.find("K "), std::string::npos);
    EXPECT_EQ(frei.find("E "), std::string::npos);
}

TEST_F(Kontentabellen, Kontenmengennamen) {
    EXPECT_EQ(KontenmengeNummer("BESTANDSKONTEN"), 3);
    EXPECT_EQ(KontenmengeNummer("OHNEMWSTKONTEN"), 52);
    // The number lookup needs the exact capitals and gives 0 otherwise. KontenmengeBekannt ignores
    // case, and its second argument decides whether the short form aufwand is accepted.
    EXPECT_EQ(KontenmengeNummer("bestandskonten"), 0);
    EXPECT_TRUE(KontenmengeBekannt("aufwand", true));
    EXPECT_FALSE(KontenmengeBekannt("aufwand", false));
    EXPECT_TRUE(KontenmengeBekannt("erfolgskonten", false));
    EXPECT_FALSE(KontenmengeBekannt("", true));
    EXPECT_EQ(KontenmengeErklaerung(17).substr(0, 8), "KONTEN: ");
    // The 20 counts bytes, which fits because ä takes one byte in code page 1252; in UTF-8 the
    // same text would need 21.
    EXPECT_EQ(KontenmengeErklaerung(101).substr(0, 20), "enthält die Kontenme"_cp.data());
    EXPECT_EQ(KontenmengeErklaerung(60), S("(keine Erklärung verfügbar)"_cp));
    EXPECT_EQ(KontenmengeErklaerung(0), S("UNDEFINIERT: (keine Erklärung verfügbar)"_cp));

    // Inside the braces the name stands before the colon and the explanation after it. The line is
    // appended to the chart, so 4500 also falls under the last heading there, which is why
    // ertragskonten contains it.
    ASSERT_TRUE(Laden(std::string(Grundplan) + "4500 Kfz {Kfz:Fahrzeuge}\r\n"));
    EXPECT_TRUE(KontenmengeNameVorhanden("KFZ"));
    EXPECT_TRUE(KontenmengeBekannt("kfz", false));
    EXPECT_EQ(KontenmengeErklaerungNachName("kfz"), "Fahrzeuge");
    EXPECT_TRUE(LongsetEnthaelt(KontoFinden("4500"), KontenmengeLongset("Kfz")));
    EXPECT_TRUE(LongsetEnthaelt(KontoFinden("4500"), KontenmengeLongset("ertragskonten")));
    // An unknown name gives an empty set and not an error, so a caller who needs to tell the two
    // apart must ask KontenmengeBekannt first.
    EXPECT_TRUE(LongsetIstNull(KontenmengeLongset("GIBTESNICHT")));

    // Sets are freed by kind: freeing gSchema leaves the set from the braces alone, and
    // gGeschweifte removes it.
    HeapmengenFreigeben(tGruppentyp::gSchema);
    EXPECT_NE(HeapmengeSuchen("Kfz"), nullptr);
    HeapmengenFreigeben(tGruppentyp::gGeschweifte);
    EXPECT_EQ(HeapmengeSuchen("Kfz"), nullptr);
}

TEST_F(Kontentabellen, SummenDerMengenWerdenJeJahrGespeichert) {
    ASSERT_TRUE(Laden(Grundplan));
    const auto kasse = static_cast<std::size_t>(KontoFinden("K"));
    const auto erloese = static_cast<std::size_t>(KontoFinden("E"));
    // The first subscript is the column that returns as the index in Werte, the second is the
    // account. The sum over KONTEN is taken per column: 100 + 50 = 150 in column 3, and 7 in
    // column 0.
    Konten.Jahreswerte.Spalten[3][kasse] = 100.0;
    Konten.Jahreswerte.Spalten[3][erloese] = 50.0;
    Konten.Jahreswerte.Spalten[0][kasse] = 7.0;
    const tKontovariablen* s = KontenmengeKontovariablen(0, "konten", false);
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->Werte[3], 150.0);
    EXPECT_DOUBLE_EQ(s->Werte[0], 7.0);
    // once built, a sum is not recomputed within one load
    Konten.Jahreswerte.Spalten[3][kasse] = 0.0;
    EXPECT_DOUBLE_EQ(KontenmengeKontovariablen(0, "KONTEN", false)->Werte[3], 150.0);
    // earlier years without loaded values give zeros; "only the current year" ignores the offset
    EXPECT_DOUBLE_EQ(KontenmengeKontovariablen(1, "KONTEN", false)->Werte[3], 0.0);
    EXPECT_DOUBLE_EQ(KontenmengeKontovariablen(3, "KONTEN", true)->Werte[3], 150.0);
    // An empty or unknown name gives a null pointer, so callers must test the result before
    // reading Werte.
    EXPECT_EQ(KontenmengeKontovariablen(0, "", false), nullptr);
    EXPECT_EQ(KontenmengeKontovariablen(0, "NIX", false), nullptr);
}

TEST_F(Kontentabellen, BetragAbrunden) {
    EXPECT_DOUBLE_EQ(BetragAbrunden(12.994), 12.994);  // switches off: unchanged
    Konten.AbrundenAktiv = true;
    // The results agree with adding 0.005 and then cutting toward zero: 12.994 stays below 13,
    // 12.995 reaches it, and -12.995 becomes -12.99 and ends at -12.
    EXPECT_DOUBLE_EQ(BetragAbrunden(12.994), 12.0);
    EXPECT_DOUBLE_EQ(BetragAbrunden(12.995), 13.0);
    EXPECT_DOUBLE_EQ(BetragAbrunden(-12.995), -12.0);
    EXPECT_DOUBLE_EQ(BetragAbrunden(0.0), 0.0);
}

// One formatting case with the switch it needs. The switch is a plain function pointer, so its
// lambda can capture nothing and has to act on the globals.
struct Formatfall {
    const char* name;
    int breite;
    int dezimalen;
    double x;
    std::string erwartet;
    void (*schalter)();
};

TEST_F(Kontentabellen, BetragFormatierenMitAllenSchaltern) {
    // With -1 the number of decimals comes from the settings: two as a rule, three in
    // Mengenformat, none with GanzzahlAktiv. Width pads on the left and does not cut: 1234 in
    // width 3 still gives 1.234,00. Halves round away from zero, and 0.125 and 2.375 are exact in
    // binary, so they are true halves. A result of zero loses its minus sign. Two special amounts
    // print as rows of = or ? as wide as the column, with = limited to 20.
    const std::vector<Formatfall> faelle = {
        {"Vorgabe", 14, -1, 1234567.891, "  1.234.567,89", [] {}},
        {"negativ", 0, -1, -1234.5, "-1.234,50", [] {}},
        {"negativ drei Stellen", 0, -1, -123.0, "-123,00", [] {}},
        {"negativ Millionen", 0, -1, -1234567.0, "-1.234.567,00", [] {}},
        {"kurz ohne Ausrichtung", 3, -1, 1234.0, "1.234,00", [] {}},
        {"Dezimalen", 0, 0, 1234.6, "1.235", [] {}},
        {"kaufmaennisch gerundet", 0, -1, 0.125, "0,13", [] {}},
        {"kaufmaennisch gerundet negativ", 0, -1, -2.375, "-2,38", [] {}},
        {"Null", 0, -1, 0.0, "0,00", [] {}},
        {"fast Null negativ", 0, -1, -0.004, "0,00", [] {}},
        {"Hochkomma", 0, -1, 1234567.5, "1'234'567.50", [] { Daten.Hochkomma = true; }},
        {"Centseparator Punkt", 0, -1, 1234567.89, "1234567.89", [] { Konten.Dezimalkomma = false; }},
        {"Centseparator nicht", 0, -1, 1234.5, "123450", [] { Konten.OhneTrennzeichen = true; }},
        {"Centseparator nicht klein", 0, -1, 0.5, "50", [] { Konten.OhneTrennzeichen = true; }},
        {"ohne Tausender", 0, -1, 1234567.89, "1234567,89", [] { Konten.Tausendertrennung = false; }},
        {"Rozedar", 0, -1, 1234567.89, "1234567,89", [] { Ausgabe.RozedarDatei = true; }},
        {"Ganzzahl", 6, -1, 12.995, "    13", [] { Konten.GanzzahlAktiv = true; }},
        {"Abrunden", 0, -1, 1212.994, "1.212,00", [] { Konten.AbrundenAktiv = true; }},
        {"Mengenformat", 0, -1, 2.5, "2,500", [] { Konten.Mengenformat = true; }},
        {"Gleichheitszeichen", 10, -1, 7777770000000.0, "==========", [] {}},
        {"Gleichheitszeichen hoechstens 20", 25, -1, -7777770000000.0, "     ====================", [] {}},
        {"Tabellenliste", 10, -1, 7777770000000.0,
         "    ======", [] { Konverter.KonverterTabellenliste = true; }},
        {"Fragezeichen", 3, -1, -8888880000000.0, "???", [] {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Puts back all switches that the table can change, so that a case sees its own switch and
        // not that of the case before. The case's switch must come after this.
        Konten.Dezimalkomma = true;
        Konten.OhneTrennzeichen = false;
        Konten.Tausendertrennung = true;
        Konten.GanzzahlAktiv = Konten.AbrundenAktiv = Konten.Mengenformat = false;
        Daten.Hochkomma = false;
        Ausgabe.RozedarDatei = false;
        Konverter.KonverterTabellenliste = false;
        f.schalter();
        EXPECT_EQ(BetragFormatieren(f.breite, f.dezimalen, f.x), f.erwartet);
    }
    Daten.Hochkomma = false;
    Ausgabe.RozedarDatei = false;
    Konverter.KonverterTabellenliste = false;
}

// The amounts are written from their whole number of cents (or of 10^-d); this must
// print what the general double printing of the rounded value prints, for every
// magnitude, sign and number of decimals, including the boundaries where the whole
// number grows too large and the general printing takes over again.
TEST_F(Kontentabellen, BetragFormatierenWieAllgemeinerDruckDesGerundetenWerts) {
    Konten.Dezimalkomma = false;  // the digits as they are, point and all
    Konten.OhneTrennzeichen = false;
    Konten.Tausendertrennung = true;
    Konten.GanzzahlAktiv = Konten.AbrundenAktiv = Konten.Mengenformat = false;
    // The reference result: scale by 10^d, round halves away from zero, scale back and print with
    // d decimals. From 1e15 on the value is printed unrounded. Replacing a zero g by 0.0 removes
    // the sign of a negative zero.
    auto erwartet = [](int d, double x) {
        double f = 1.0;
        for (int i = 0; i < d; ++i) f *= 10.0;
        if (std::fabs(x) < 1e15) {
            const double g = std::round(x * f) / f;
            if (std::isfinite(g)) x = g == 0.0 ? 0.0 : g;
        }
        // Large enough for the longest case: 1e300 has 301 digits, and sign, point and 15 decimals
        // bring it to 318.
        char p[400];
        auto [e, fehler] = std::to_chars(p, p + sizeof p, x, std::chars_format::fixed, d);
        return fehler == std::errc() ? std::string(p, e) : std::string("?");
    };
    // The values near 4.5036e13 are chosen for their cents: 4503599627370495 is one below 2^52,
    // from where on a double has no fractional part. 1e15 is where the reference stops rounding.
    std::vector<double> werte = {0.0,     -0.0,     0.004,  -0.004, 0.005,   -0.005,   0.015,  1.005,
                                 2.675,   -2.675,   0.125,  1e-9,   99.995,  -99.995,  1e14,   -1e14,
                                 4.5e13,  4.503599627370495e13, 4.5035996273704965e13, 9.99e14, 1e15, -1e15,
                                 1.5e15,  1e20,     1e300,  -1e300, 123456789.125, 0.5, -0.5, 9.995};
    // A fixed seed gives the same numbers in each run, so a failure can be repeated.
    std::mt19937_64 zufall(19);
    for (int i = 0; i < 1500; ++i) {
        const int stellen = static_cast<int>(zufall() % 16);
        const double mantisse = static_cast<double>(zufall() % 100000000000ULL) / 1e11;
        double x = mantisse * std::pow(10.0, stellen);
        if (zufall() % 2) x = -x;
        werte.push_back(x);
        // exact halves of a cent and their neighbours
        const double h = (static_cast<double>(zufall() % 10000000) + 0.5) / 100.0;
        werte.push_back(h);
        // The nearest doubles on both sides of the half, where multiplying by 100 can tip the
        // rounding either way.
        werte.push_back(std::nextafter(h, 0.0));
        werte.push_back(std::nextafter(h, 1e300));
    }
    // German form: decimal comma, the whole digits grouped by threes with a dot
    auto deutsch = [](std::string t) {
        // The point must become a comma before the grouping dots go in, or those would be turned
        // into commas as well.
        std::replace(t.begin(), t.end(), '.', ',');
        const std::size_t anfang = !t.empty() && t[0] == '-' ? 1 : 0;
        std::size_t ende = t.find(',');
        if (ende == std::string::npos) ende = t.size();
        // Works from the end of the whole digits to the left, so an insertion does not shift the
        // places still to come. Starting after the sign keeps -123 free of a dot: the end is 4 and
        // the limit 1 + 3 = 4. For -1234,50 the end is 5, and one dot gives -1.234,50.
        for (std::size_t k = ende; k > anfang + 3; k -= 3) t.insert(k - 3, 1, '.');
        return t;
    };
    for (int d = 0; d <= 15; ++d)
        for (double x : werte) {
            SCOPED_TRACE(testing::Message() << "d=" << d << " x=" << x);
            Konten.Dezimalkomma = false;
            // A fatal assertion ends the test at the first mismatch; otherwise one fault could
            // repeat over thousands of values.
            ASSERT_EQ(BetragFormatieren(0, d, x), erwartet(d, x));
            Konten.Dezimalkomma = true;
            ASSERT_EQ(BetragFormatieren(0, d, x), deutsch(erwartet(d, x)));
        }
    Konten.Dezimalkomma = false;
    // The width includes sign and separators: eight characters get four blanks here, nine get
    // three in the German form.
    ASSERT_EQ(BetragFormatieren(12, 2, -1234.5), "    -1234.50");
    Konten.Dezimalkomma = true;
    ASSERT_EQ(BetragFormatieren(12, 2, -1234.5), "   -1.234,50");
    ASSERT_EQ(BetragFormatieren(0, 0, -123456.0), "-123.456");
}

TEST_F(Kontentabellen, BetragUebernehmen) {
    EXPECT_TRUE(BetragUebernehmen("1.234,56"));
    EXPECT_DOUBLE_EQ(Konten.Betragsvorrat, 1234.56);
    // One decimal place is not accepted. The refusal also resets Betragsvorrat to 0, so the
    // 1234.56 from the call before cannot be taken for the new amount.
    EXPECT_FALSE(BetragUebernehmen("1234,5"));
    EXPECT_DOUBLE_EQ(Konten.Betragsvorrat, 0.0);
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Fehler");
    // No input file is open in this test, so the finding carries this general text instead of a
    // name.
    EXPECT_EQ(Schirm.Fundstellen[0].dateiname, "(zuletzt eingelesene Datei)");
    EXPECT_TRUE(Konten.FehlerGemeldet);
}

TEST_F(Kontentabellen, FehlerMeldenNenntDateiartUndSchwere) {
    // The file kind in a finding comes from the Leseart flags at the time of the call: 5 with
    // Budget set, 2 once it is cleared.
    Konten.Leseart.Budget = true;
    FehlerMelden(2, "nur eine Warnung");
    Konten.Leseart.Budget = false;
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Warnung");
    EXPECT_EQ(Schirm.Fundstellen[0].dateiart, 5);
    // A warning leaves FehlerGemeldet unset, and AbbruchMelden then returns false. After severity
    // 1 it returns true and writes its line.
    EXPECT_FALSE(Konten.FehlerGemeldet);
    EXPECT_FALSE(AbbruchMelden());
    FehlerMelden(1, "ein Fehler");
    EXPECT_EQ(Schirm.Fundstellen[1].dateiart, 2);
    EXPECT_TRUE(AbbruchMelden());
    EXPECT_TRUE(Schirm.Enthaelt("Abbruch"));
}

TEST_F(Kontentabellen, FatalerFehlerInEingebundenerDateiSchliesstAlleDateien) {
    DateiSchreiben("TEIL.TXT", "***Bestandskonten Umsatzsteuer\r\n1570 Steuerkonto\r\n");
    ASSERT_FALSE(Laden(std::string(Grundplan) + ".FI TEIL.TXT\r\n4500 danach\r\n"));
    EXPECT_EQ(Eingabe.Eingabestapel, nullptr);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    ASSERT_FALSE(Schirm.Fundstellen.empty());
    const auto& f = Schirm.Fundstellen.back();
    EXPECT_EQ(f.dateiart, 1);
    EXPECT_NE(f.dateiname.find("TEIL.TXT"), std::string::npos);
    EXPECT_EQ(f.zeilennummer, 2);
    EXPECT_NE(f.meldung.find("Erklärungstext von Umsatzsteuer-Konten"_cp.data()), std::string::npos);
    EXPECT_EQ(Schirm.Zeilen.back().text, "Abbruch");
    // The flag must not stay set after the failure, because later messages take their file kind
    // from such flags.
    EXPECT_FALSE(Konten.Leseart.Kontenplan);
}

TEST_F(Kontentabellen, FehlgeschlagenesNeuladenLaesstKeineIndizesInFreigegebeneTabellen) {
    // The letter table and the automatic accounts point into the account columns; when a
    // reload fails before registering, nothing may still lead to an account of the old chart.
    ASSERT_TRUE(Laden(Grundplan));
    ASSERT_GT(KontoFinden("K"), 0);
    // Makes sure there is something to lose; without it the check for zeros after the failed load
    // would prove nothing.
    ASSERT_NE(Konten.Automatikkonten[4], 0);
    std::filesystem::remove(ImJahr("KONTPLAN"));
    ASSERT_FALSE(KontenLaden());
    EXPECT_EQ(Konten.Tabellenlaenge, 0);
    EXPECT_EQ(KontoFinden("K"), 0);
    EXPECT_EQ(KontoFinden("1000"), 0);
    for (std::int32_t konto : Konten.Automatikkonten) EXPECT_EQ(konto, 0);
    EXPECT_FALSE(Konten.AutomatikGewinnkonten);
    // All 67 letters are free again, which shows that the letter table was emptied too.
    EXPECT_EQ(FreieKontobuchstaben().size(), 2u * 67u);
    std::string meldung;
    Longset m;
    KontenlisteAuswerten(m, "K", true, meldung, false);
    EXPECT_TRUE(LongsetIstNull(m));
}

TEST_F(Kontentabellen, FreigegebeneMengeBleibtNichtZuletztGenannt) {
    // A script or chart set freed later must not stay reachable as the set last named.
    ASSERT_TRUE(Laden(std::string(Grundplan) + "4500 Kfz {Kfz}\r\n"));
    Longset m;
    std::string meldung;
    KontenmengenAusdruckAuswerten(m, "KFZ", meldung, 0);
    // The pointer leads into the table of sets and does not own its target, so freeing the set has
    // to reset it.
    ASSERT_NE(Kontenmengenauswertung.ZuletztGenannteHeapmenge, nullptr);
    HeapmengenFreigeben(tGruppentyp::gSchema);  // another kind: stays
    EXPECT_NE(Kontenmengenauswertung.ZuletztGenannteHeapmenge, nullptr);
    HeapmengenFreigeben(tGruppentyp::gGeschweifte);
    EXPECT_EQ(Kontenmengenauswertung.ZuletztGenannteHeapmenge, nullptr);

    ASSERT_TRUE(Laden(std::string(Grundplan) + "4500 Kfz {Kfz}\r\n"));
    KontenmengenAusdruckAuswerten(m, "KFZ", meldung, 0);
    ASSERT_NE(Kontenmengenauswertung.ZuletztGenannteHeapmenge, nullptr);
    ASSERT_TRUE(Laden(Grundplan));  // a reload frees every user set
    EXPECT_EQ(Kontenmengenauswertung.ZuletztGenannteHeapmenge, nullptr);
}

TEST_F(Kontentabellen, NeuerKontenplanGibtGegenstaendeDesAltenFrei) {
    // items and catalogue entries belong to the account indices of the chart they were
    // read under; after a reload they must not show up under another account
    ASSERT_TRUE(Laden(Grundplan));
    const std::int32_t kasse = KontoFinden("K");
    GegenstandsdefinitionAnhaengen(kasse, "Tresor Stahlschrank");
    std::string name = "Tresor";
    GegenstandsbuchungAnlegen(1.0, 500.0, 0.0, 500.0, true, true, kasse, 0, 0, name, "", nullptr);
    // Both lists must be filled before the reload, or finding them empty afterwards would say
    // nothing.
    ASSERT_FALSE(Gegenstandsdefinitionen(kasse).empty());
    ASSERT_FALSE(Gegenstandsbuchungen(kasse).empty());

    ASSERT_TRUE(Laden("***Aufwandskonten\r\n4400 Miete\r\n4410 Porto\r\n4420 Telefon\r\n"));
    // Runs over all indices of the new chart, since a leftover would appear under whichever
    // account now has the old index of Kasse.
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
        EXPECT_TRUE(Gegenstandsdefinitionen(i).empty()) << i;
        EXPECT_TRUE(Gegenstandsbuchungen(i).empty()) << i;
    }
}

}  // namespace
}  // namespace km
