/*
 * Loads whole charts of accounts from text and checks the tables, derived sets, settings and
 * messages that result. The fixture writes the text to the firm directory and calls KontenLaden,
 * which goes through the chart twice: one pass counts the accounts, the next registers them.
 * Results land in global records such as Konten, Daten and Schirm, so a test with several loads
 * has to clear old messages before it counts new ones. Later tests turn to placeholder replacement
 * and setting defaults, and a parameterised suite at the end runs a table of setting headers
 * through the same load.
 */
#include "accounts/chart/chart_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/year/periods.h"
#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/settings/ini_file.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "basic_chart.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using test::FirmaTest;

// Keeps the full length of a code page 1252 literal as an owning string. The function of the same
// name in the chart line tests does not collide with it, as both have internal linkage.
std::string S(std::string_view s) {
    return std::string(s);
}

using test::Grundplan;

// The setting headers a chart needs while it carries the firm settings.
const std::string Einstellungskoepfe =
    S("***Firma\r\nMuster GmbH\r\n"
      "***Platz für die Buchungstexte in den zweiseitigen Konten\r\n40\r\n"
      "***Anzahl der Stellen für die Geldbeträge\r\n12\r\n"
      "***Anfang der Konten-Dateien\r\nKopf\r\n"
      "***Anfang der Konten\r\nKonto\r\n"
      "***Ausgabepfad\r\nAusgabe/\r\n"
      "***Steuernr\r\n123/456/78901\r\n"
      "***Interpretation Mehrwertsteuer\r\nrelativ\r\n"
      "***Mehrwertsteuer [Stichtag TTMMJJ;voll;halb;sonder]\r\n01.01.07;1.07;1.19;1.00\r\n"_cp);

// Gives the loader tests short names for writing and loading a chart, collecting the messages and
// asking for set members. The helpers read the global tables, so they describe the latest load.
class Kontenplanladen : public FirmaTest {
  protected:
    // False means that loading was broken off. Reported errors alone still give true, which is why
    // the tests look at the messages separately.
    bool Laden(const std::string& plan) {
        DateiSchreiben("KONTPLAN", plan);
        return KontenLaden();
    }
    // Findings come first, with their severity, then the error lines of the screen with "Zeile: "
    // in front. The indices used in the tests follow this order and not the order of reporting.
    // Neither list is emptied here, so the messages of a second load are added to those of the
    // first.
    std::vector<std::string> Meldungen() const {
        std::vector<std::string> m;
        for (const auto& f : Schirm.Fundstellen) m.push_back(f.schwere + ": " + f.meldung);
        for (const auto& z : Schirm.Zeilen)
            if (z.fehler) m.push_back("Zeile: " + z.text);
        return m;
    }
    bool Sauber() const { return Meldungen().empty(); }
    // The name may be a letter or a number; 0 means that there is no such account.
    std::int32_t K(const std::string& bezeichnung) { return KontoFinden(bezeichnung); }
    bool In(const std::string& konto, int menge) { return KontoInMenge(KontoFinden(konto), menge); }
    // Accounts are numbered from 1; index 0 belongs to none.
    std::size_t Anzahl(int menge) {
        std::size_t n = 0;
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) n += KontoInMenge(i, menge) ? 1 : 0;
        return n;
    }
};

// A macro, so that a failure shows the line of the test and not that of a helper. The screen text
// is put together only on failure.
#define EXPECT_SAUBER() EXPECT_TRUE(Sauber()) << Schirm.AlsText()

// Loads the chart of the example firm with and without its own settings. The checks on accounts,
// sets and groups hold both ways; the settings are compared only in the pass that reads them.
TEST_F(Kontenplanladen, BeispielfirmaLaedtOhneFehlerUndWarnung) {
    const auto quelle = std::filesystem::path(KM_BEISPIELE) / "hinz-kunz" / "25" / "KONTPLAN";
    const std::string plan = DateiLesen(quelle);
    // An empty text would mean that the example was not found, and the checks below would then say
    // nothing about the loader.
    ASSERT_FALSE(plan.empty());
    for (bool einstellungen : {true, false}) {
        SCOPED_TRACE(einstellungen);
        // Without clearing, messages of the first pass would be blamed on the second.
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
        Kontenladen.EinstellungenAusKontplan = einstellungen;
        ASSERT_TRUE(Laden(plan));
        EXPECT_SAUBER();
        EXPECT_FALSE(Konten.FehlerGemeldet);
        EXPECT_GT(Konten.Kontenanzahl, 60);
        // One entry more than there are accounts, for the unused index 0.
        EXPECT_EQ(Konten.Tabellenlaenge, Konten.Kontenanzahl + 1);
        // The letter K and the number 1000 denote the same account.
        EXPECT_EQ(KontoErklaerung(K("K")), "Kasse");
        EXPECT_EQ(KontoNummer(K("K")), "1000");
        EXPECT_TRUE(In("1200", Menge::BELEGNUMMERKONTEN));
        EXPECT_TRUE(In("1000", Menge::SOLLTEAKTIVKONTEN));
        EXPECT_FALSE(In("1360", Menge::SOLLTEAKTIVKONTEN));
        EXPECT_TRUE(In("1360", Menge::VERRECHNUNGSKONTEN));
        EXPECT_TRUE(In("E", Menge::NETTOBUCHUNGSKONTEN));
        EXPECT_TRUE(In("E", Menge::RIGIDEMWSTKONTEN));
        EXPECT_TRUE(In("3736", Menge::ANDERMWSTKONTEN));
        // The index is 8 for input VAT or 0 for output VAT, plus twice the rate: 2 for full, 1 for
        // half. So 1576 (input, full) sits at 12, 1571 at 10, 1776 at 4 and 1771 at 2. The factor
        // 2 leaves the odd index free for a successor account, as 5 next to 4.
        EXPECT_EQ(Konten.Automatikkonten[1 * 8 + 2 * 2], K("1576"));
        EXPECT_EQ(Konten.Automatikkonten[1 * 8 + 1 * 2], K("1571"));
        EXPECT_EQ(Konten.Automatikkonten[0 * 8 + 2 * 2], K("1776"));
        EXPECT_EQ(Konten.Automatikkonten[0 * 8 + 1 * 2], K("1771"));
        // 17 holds the account for a loss and 19 the one for a profit; here one account serves as
        // both.
        EXPECT_EQ(Konten.Automatikkonten[17], K("0868"));
        EXPECT_EQ(Konten.Automatikkonten[19], K("0868"));
        EXPECT_EQ(Anzahl(Menge::AFALISTENKONTEN), 5u);
        EXPECT_TRUE(In("1400", Menge::DATUMSLISTENKONTEN));
        EXPECT_TRUE(In("1600", Menge::LISTENKONTEN));
        EXPECT_EQ(Anzahl(Menge::GEWINNVORTRAGSKONTO), 1u);

        // brace group and nested subgroups
        const tHeapmenge* kfz = HeapmengeSuchen("KFZ");
        // The group is found regardless of case. ASSERT is needed because the pointer is read
        // below.
        ASSERT_NE(kfz, nullptr);
        EXPECT_EQ(kfz->Erklaerung, "Kosten der Firmenfahrzeuge");
        std::string meldung;
        Longset m;
        // An empty message means that the expression was understood; the accounts it names are
        // then in m.
        KontenmengeAuswerten(m, "Kfz", 0, meldung);
        EXPECT_EQ(meldung, "");
        EXPECT_TRUE(LongsetEnthaelt(K("4540"), m));
        EXPECT_FALSE(LongsetEnthaelt(K("4600"), m));
        const tHeapmenge* raum = HeapmengeSuchen("Raumkosten");
        ASSERT_NE(raum, nullptr);
        // Level 2 with Sachkosten as parent: a subgroup opened inside another.
        EXPECT_EQ(raum->Ebene, 2);
        ASSERT_NE(raum->Eltern, nullptr);
        EXPECT_EQ(raum->Eltern->Name, "Sachkosten");
        EXPECT_TRUE(LongsetEnthaelt(K("M"), HeapmengeSuchen("Sachkosten")->Mitglieder));

        // item-booking types of the depreciation list accounts
        const tKontoGBT* gbt = Konten.Buchungstypen[static_cast<std::size_t>(K("0320"))].get();
        ASSERT_NE(gbt, nullptr);
        EXPECT_TRUE(gbt->Verpflichtend);
        // Letter and set of counter accounts belong together by index: Z goes with Mengen[0], A
        // with Mengen[1].
        EXPECT_EQ(gbt->Buchstaben[0], 'Z');
        EXPECT_EQ(gbt->Buchstaben[1], 'A');
        EXPECT_TRUE(LongsetEnthaelt(K("B"), gbt->Mengen[0]));
        EXPECT_TRUE(LongsetEnthaelt(K("4830"), gbt->Mengen[1]));
        // The text form of the booking types is gone once they are available as sets.
        EXPECT_EQ(Konten.Buchungstyptexte[static_cast<std::size_t>(K("0320"))], nullptr);
        EXPECT_EQ(Konten.Buchungstypen[static_cast<std::size_t>(K("0530"))], nullptr);

        // These values come from the setting headers, which the second pass ignores.
        if (einstellungen) {
            EXPECT_EQ(Daten.Firma, "HINZ und KUNZ GmbH");
            EXPECT_EQ(Daten.FinanzamtNr, 3231);
            EXPECT_EQ(Daten.PlatzBuchungstexte, 40);
            EXPECT_EQ(Zeitraeume.Zeitraumtabelle[0].Name, "Q1");
            // Index 5 is the sixth period; it ends with the year.
            EXPECT_EQ(Zeitraeume.Zeitraumtabelle[5].Ende, TTMMZuTagescode("31.12"));
            EXPECT_EQ(Daten3.MwstZeitraum[2].Beginn, TTMMJJZuDatum("01.01.21"));
            // VAT is stored as a factor on the net amount: 16 percent gives 1.16.
            EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[1].Faktoren[static_cast<std::size_t>(tU::Voll)], 1.16);
            EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[0][static_cast<std::size_t>(tU::Halb)], 1.07);
            EXPECT_EQ(Daten.Sitzungsperiode, 3);
            EXPECT_TRUE(BedingungsvariableDefiniert("MITARBEITER"));
        }
        // Outside the condition, because the output path is taken from the chart in either mode.
        EXPECT_EQ(Ausgabe.Ausgabepfadmuster, "Ausgabe");
    }
}

TEST_F(Kontenplanladen, BeispielfirmaMitEinstellungsdatei) {
    // the command-line program with STANDARD.KMU: settings from the file, the chart's
    // setting headers ignored
    const auto firma = std::filesystem::path(KM_BEISPIELE) / "hinz-kunz";
    TIniFile2 ini((firma / "STANDARD.KMU").string());
    // The mode tells the exchange functions to go from the file to the fields, so it has to be set
    // before they are called.
    ini.Modus = tIniMode::imRead;
    EinstellungenDAustauschen(ini);
    EinstellungenD3Austauschen(ini);
    // Puts defaults where the settings are still open, and therefore comes after both reads.
    EinstellungenVervollstaendigen();
    EXPECT_EQ(Daten.Firma, "HINZ und KUNZ GmbH");
    EXPECT_EQ(Daten.FinanzamtNr, 3231);
    EXPECT_EQ(Daten3.MwstZeitraum[2].Beginn, TTMMJJZuDatum("01.01.21"));
    EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[1].Faktoren[static_cast<std::size_t>(tU::Voll)], 1.16);
    EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[0][static_cast<std::size_t>(tU::Voll)], 1.19);
    EXPECT_EQ(Daten3.Kontenanfang[1].size(), 1u);

    // From here on the headers in the chart must not replace what the file has set; the firm name
    // is checked once more after loading for that reason.
    Kontenladen.EinstellungenAusKontplan = false;
    ASSERT_TRUE(Laden(DateiLesen(firma / "25" / "KONTPLAN")));
    EXPECT_SAUBER();
    EXPECT_EQ(Daten.Firma, "HINZ und KUNZ GmbH");
}

// The two income and expense accounts and the six balance sheet accounts add up to the eight of
// the chart. Three accounts carry a VAT marker, and the notice about not having opted for VAT must
// be absent.
TEST_F(Kontenplanladen, GrundplanIstSauberUndLeitetMengenAb) {
    ASSERT_TRUE(Laden(Grundplan));
    EXPECT_SAUBER();
    EXPECT_EQ(Konten.Kontenanzahl, 8);
    EXPECT_TRUE(Schirm.Enthaelt("Anzahl Konten: 8"));
    EXPECT_FALSE(Schirm.Enthaelt("nicht für Mehrwertsteuer optiert"_cp.data()));
    EXPECT_EQ(Anzahl(Menge::KONTEN), 8u);
    EXPECT_EQ(Anzahl(Menge::ERFOLGSKONTEN), 2u);
    EXPECT_EQ(Anzahl(Menge::BESTANDSKONTEN), 6u);
    EXPECT_EQ(Anzahl(Menge::UMLAUFVERBINDKONTEN), 1u);
    EXPECT_EQ(Anzahl(Menge::MWSTKONTEN), 3u);
    EXPECT_EQ(Anzahl(Menge::ERLAUBTEMWSTKONTEN), 3u);  // ERFOLGSKONTEN and ANLAGEKONTEN
    // Right after loading both sets hold the whole chart.
    EXPECT_EQ(Anzahl(Menge::BEBUCHTEKONTEN), 8u);
    EXPECT_EQ(Anzahl(Menge::NEUBEBUCHTEKONTEN), 8u);
    EXPECT_TRUE(In("1576", Menge::VORSTEUERKONTO));
    EXPECT_TRUE(In("1576", Menge::VORSTEUERVOLLKONTO));
    EXPECT_TRUE(In("1576", Menge::UMSATZSTEUERKONTEN));
    EXPECT_TRUE(In("1776", Menge::UMSATZSTEUERVOLLKONTO));
    EXPECT_TRUE(Kontenladen.KontenplanGeladen);
}

// Covers the group headers with one or two accounts under each, so that a wrongly derived set
// shows by its numbers. 1500 with (h) counts as a VAT account but not as a permitted one, while
// 1010 is permitted through ***MWST EIN. The set for current assets and liabilities also takes in
// the accounts of the two "immer" headers, 1500 and 1700.
TEST_F(Kontenplanladen, AbgeleiteteMengenAllerGruppen) {
    ASSERT_TRUE(
        Laden(S("***Bestandskonten des Anlagevermögens\r\n0400 Maschinen (v)\r\n"
                "***Bestandskonten immer Umlaufvermögen\r\n1500 Forderungen (h)\r\n"
                "***Bestandskonten immer Verbindlichkeiten\r\n1700 Darlehen\r\n"
                "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\nK 1000 Kasse\r\n"
                "***MWST EIN\r\n1010 Nebenkasse (o)\r\n***MWST AUS\r\n"
                "***Bestandskonten des Eigenkapitals\r\n0868 Jahresergebnis (AutoGV)\r\n"
                "***Bestandskonten Umsatzsteuer\r\n1576 Vorsteuer 19% (AutoVstV)\r\n"
                "1776 Umsatzsteuer 19% (AutoUstV)\r\n"
                "***Aufwandskonten\r\n4400 Wareneinkauf (s)\r\n"
                "***Ertragskonten\r\nE 8400 Erlöse (v)\r\n"
                "***Statistische Konten\r\n9000 Statistik\r\n"
                "***Zusatzkosten\r\n9500 Kalkulatorische Miete\r\n"_cp)));
    EXPECT_SAUBER();
    // Sorting makes the result independent of the order in the chart. The numbers have four digits
    // throughout, so text order equals numeric order and the expected lists can simply be written
    // in ascending order.
    auto nummern = [&](int menge) {
        std::vector<std::string> n;
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i)
            if (KontoInMenge(i, menge)) n.push_back(KontoNummer(i));
        std::sort(n.begin(), n.end());
        return n;
    };
    using L = std::vector<std::string>;
    const L alle = {"0400", "0868", "1000", "1010", "1500", "1576",
                    "1700", "1776", "4400", "8400", "9000", "9500"};
    const std::vector<std::pair<int, L>> faelle = {
        {Menge::IMMERUMLAUFKONTEN, {"1500"}},
        {Menge::IMMERVERBINDKONTEN, {"1700"}},
        {Menge::UMLAUFVERBINDKONTEN, {"1000", "1010", "1500", "1700"}},
        {Menge::BESTANDSKONTEN, {"0400", "0868", "1000", "1010", "1500", "1576", "1700", "1776"}},
        {Menge::ERFOLGSKONTEN, {"4400", "8400"}},
        {Menge::STATISTKONTEN, {"9000"}},
        {Menge::ZUSATZKOSTENKONTEN, {"9500"}},
        {Menge::SONDERKONTEN, {"9000", "9500"}},
        {Menge::KONTEN, alle},
        {Menge::MWSTKONTEN, {"0400", "1010", "1500", "4400", "8400"}},
        {Menge::OHNEMWSTKONTEN, {"1010"}},
        {Menge::ERLAUBTEMWSTKONTEN, {"0400", "1010", "4400", "8400"}},
        {Menge::BEBUCHTEKONTEN, alle},
        {Menge::NEUBEBUCHTEKONTEN, alle},
        {Menge::UMSATZSTEUERKONTEN, {"1576", "1776"}},
        {Menge::GEWINNVORTRAGSKONTO, {"0868"}},
    };
    // The set code also picks the name shown in a failure message.
    for (const auto& [menge, erwartet] : faelle)
        EXPECT_EQ(nummern(menge), erwartet) << Kontenmengenname[static_cast<std::size_t>(menge)];
}

// Missing headers are errors but do not stop the load, so both loads with gaps return true.
TEST_F(Kontenplanladen, FehlendeKoepfeWerdenGemeldet) {
    ASSERT_TRUE(Laden("***Aufwandskonten\r\n4400 Miete\r\n4500 Porto\r\n"));
    EXPECT_EQ(Konten.Tabellenlaenge, 3);
    EXPECT_EQ(Konten.Kontenanzahl, 2);
    std::vector<std::string> fehlt;
    // The constant text including the three stars is 33 characters long, so what is left after it
    // is the header name with its two trailing blanks.
    for (const auto& z : Schirm.Zeilen)
        if (z.fehler && z.text.find("Im Kontenplan fehlt die Zeile ***") == 0)
            fehlt.push_back(z.text.substr(33));
    const std::vector<std::string> erwartet = {
        "Ertragskonten  ", S("Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten  "_cp),
        S("Bestandskonten des Anlagevermögens  "_cp), "Bestandskonten des Eigenkapitals  ",
        "Bestandskonten Umsatzsteuer  "};
    EXPECT_EQ(fehlt, erwartet);
    // There is no equity account in this chart, hence none that could take the annual result.
    EXPECT_TRUE(Schirm.Enthaelt("(AutoGV)"));
    EXPECT_TRUE(Schirm.Enthaelt("Es wurde nicht für Mehrwertsteuer optiert."_cp.data()));

    // with the firm settings in the chart the setting headers are required as well
    Schirm.Zeilen.clear();
    Kontenladen.EinstellungenAusKontplan = true;
    ASSERT_TRUE(Laden("***Aufwandskonten\r\n4400 Miete\r\n"));
    std::size_t anzahl = 0;
    for (const auto& z : Schirm.Zeilen)
        if (z.fehler && z.text.find("Im Kontenplan fehlt die Zeile ***") == 0) ++anzahl;
    // Five group headers as before plus nine setting headers, the same nine that
    // Einstellungskoepfe supplies.
    EXPECT_EQ(anzahl, 5u + 9u);
    EXPECT_TRUE(Schirm.Enthaelt(
        "Im Kontenplan fehlt die Zeile ***Mehrwertsteuer [Stichtag TTMMJJ;voll;halb;sonder]  "));

    Schirm.Zeilen.clear();
    ASSERT_TRUE(Laden(Grundplan + Einstellungskoepfe));
    // Fundstellen was not cleared in this test, so this also shows that the two loads before
    // reported their gaps as screen lines and not as findings.
    EXPECT_SAUBER();
    EXPECT_EQ(Daten.Firma, "Muster GmbH");
    // The trailing slash of "Ausgabe/" is dropped.
    EXPECT_EQ(Ausgabe.Ausgabepfadmuster, "Ausgabe");
    // Entry 1 belongs to the header for account files, entry 0 to the one for accounts.
    EXPECT_EQ(Daten3.Kontenanfang[1], std::vector<std::string>{"Kopf"});
    EXPECT_EQ(Daten3.Kontenanfang[0], std::vector<std::string>{"Konto"});
}

// A repeated letter stays with the first account, and the second account is kept without a letter.
// A repeated number is registered a second time. Both are reported, and the load goes on.
TEST_F(Kontenplanladen, DoppelteBuchstabenUndNummern) {
    ASSERT_TRUE(Laden(Grundplan + "K 4500 Zweites K\r\n8400 Doppelt\r\n"));
    const auto meldungen = Meldungen();
    ASSERT_EQ(meldungen.size(), 2u) << Schirm.AlsText();
    EXPECT_EQ(meldungen[0], "Fehler: Der Konto-Buchstabe \"K\" ist zweimal verwendet!");
    EXPECT_EQ(meldungen[1], "Fehler: Die Kontonummer \"8400\" ist zweimal verwendet!");
    // The chart ends with the two extra lines, so 4500 is the last account but one and the second
    // 8400 the last.
    const std::int32_t zweites = Konten.Kontenanzahl - 1;
    EXPECT_EQ(KontoNummer(zweites), "4500");
    EXPECT_EQ(KontoErklaerung(zweites), "Zweites K");
    EXPECT_EQ(KontoBuchstabe(zweites), 0);
    EXPECT_EQ(KontoNummer(K("K")), "1000");
    // the number look-up gives the last account with it and reports the duplicate
    Schirm.Fundstellen.clear();
    EXPECT_EQ(KontoNachNummer("8400"), Konten.Kontenanzahl);
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].meldung, "Fehler: Die Kontobezeichnung \"8400\" kommt 2mal vor!");
}

// m[0] comes from 1300, marked outside a ***MWST EIN section; m[1] from 1310, unmarked inside one;
// m[2] from the word VIELLEICHT; m[3] from the command under expense accounts; m[4] from 4900,
// which asks for net booking without a VAT rate. 1330 follows ***MWST AUS and may go unmarked.
TEST_F(Kontenplanladen, MwstMarkerRegeln) {
    ASSERT_TRUE(Laden(Grundplan + "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
                                  "1300 Darf nicht (v)\r\n"
                                  "***MWST EIN\r\n"
                                  "1310 Ohne Marker\r\n"
                                  "1320 Mit Marker (v)\r\n"
                                  "***MWST AUS\r\n"
                                  "1330 Wieder normal\r\n"
                                  "***MWST VIELLEICHT\r\n"
                                  "***Aufwandskonten\r\n"
                                  "***MWST EIN\r\n"
                                  "4900 Netto ohne Mwst (o) (n)\r\n"_cp.data()));
    const auto m = Meldungen();
    ASSERT_EQ(m.size(), 5u) << Schirm.AlsText();
    EXPECT_EQ(m[0],
              S("Fehler: Standardwert für Mwst. darf nur bei Aufwandskonten, Ertragskonten, Anlagekonten und "
                "ImmerUmlaufkonten angegeben werden!"_cp));
    EXPECT_EQ(
        m[1],
        S("Fehler: Hinter \"***Mwst ein\" müssen zwingend Kontenangaben mit (o) (h) (v) (s) folgen"_cp));
    EXPECT_EQ(m[2], S("Fehler: Hinter ***MWST muss EIN oder AUS geschrieben werden"_cp));
    EXPECT_EQ(m[3], S("Fehler: ***MWST EIN/AUS ist nur bei UMLAUFODERVERBINDKONTEN zulässig, nicht bei Art "
                      "AUFWANDSKONTEN"_cp));
    EXPECT_EQ(
        m[4],
        "Warnung: (n) Nettobuchungskonten darf nur in Verbindung mit (v), (h) oder (s) gesetzt werden.");
    EXPECT_TRUE(In("1320", Menge::ERLAUBTEMWSTKONTEN));
    EXPECT_FALSE(In("1310", Menge::ERLAUBTEMWSTKONTEN));
    EXPECT_FALSE(In("1330", Menge::ERLAUBTEMWSTKONTEN));
    EXPECT_TRUE(In("1300", Menge::VOLLEMWSTKONTEN));  // the marker still counts
    // The net marker is dropped, but the (o) on the same line still counts.
    EXPECT_FALSE(In("4900", Menge::NETTOBUCHUNGSKONTEN));
    EXPECT_TRUE(In("4900", Menge::OHNEMWSTKONTEN));
}

TEST_F(Kontenplanladen, ZierkommentarInKontengruppeAendertNichtsAnDerZaehlung) {
    // The suffix on the last piece covers the whole literal, because adjacent pieces are joined
    // first. Lines with four or more stars are decoration: the group stays as it was, and the
    // three new accounts bring the count from 8 to 11.
    ASSERT_TRUE(Laden(Grundplan + "**** Firma ****\r\n"
                                  "8410 Erlöse 2\r\n"
                                  "***************************\r\n"
                                  "8420 Erlöse 3 ***\r\n"
                                  "8430 Erlöse 4\r\n"_cp.data()));
    EXPECT_SAUBER();
    EXPECT_EQ(Konten.Kontenanzahl, 11);
    EXPECT_EQ(Konten.Tabellenlaenge, 12);
    EXPECT_TRUE(In("8430", Menge::ERTRAGSKONTEN));
}

TEST_F(Kontenplanladen, BedingteAbschnitte) {
    BedingungsvariableSetzen("MITLAGER", true, false);
    // A skipped branch must leave no trace: ***Firma in the ***ELSE part does not end the current
    // group, so 3990 after ***END still belongs to the current assets. OHNEDAS is not defined, so
    // 3995 is not registered.
    ASSERT_TRUE(Laden(Grundplan + "***IF MITLAGER\r\n"
                                  "***Bestandskonten immer Umlaufvermögen\r\n"
                                  "3980 Bestand Waren\r\n"
                                  "***ELSE\r\n"
                                  "***Firma\r\n"
                                  "Gibt es nicht\r\n"
                                  "***END\r\n"
                                  "3990 Bestand Leergut\r\n"
                                  "***IF OHNEDAS\r\n"
                                  "3995 Nie\r\n"
                                  "***END\r\n"_cp.data()));
    EXPECT_SAUBER();
    EXPECT_GT(K("3980"), 0);
    EXPECT_TRUE(In("3990", Menge::IMMERUMLAUFKONTEN));
    EXPECT_EQ(K("3995"), 0);

    Schirm.Zeilen.clear();
    // A section still open at the end of the chart is reported, but the load succeeds. The message
    // speaks of .IF although the chart wrote ***IF.
    ASSERT_TRUE(Laden(Grundplan + "***IF OFFEN\r\n"));
    EXPECT_TRUE(Schirm.Enthaelt("Kontenplan: Es sind mehr .IF als .END Befehle im Text enthalten!"));
}

TEST_F(Kontenplanladen, BedingungSchaltetAbschnittInBeidenDurchlaeufen) {
    // the condition is defined by the chart itself; the counting pass must see it too
    ASSERT_TRUE(Laden("***Firma\r\nMuster\r\n***BEDINGUNG MITLAGER: 1 = 1\r\n***IF MITLAGER\r\n" + Grundplan +
                      "***END\r\n"));
    EXPECT_SAUBER();
    // The whole basic chart lies inside the section. If the counting pass skipped it, the tables
    // would have no room for these eight accounts.
    EXPECT_EQ(Konten.Kontenanzahl, 8);
}

TEST_F(Kontenplanladen, BedingungMitEinstellungDesPlansZaehltInBeidenDurchlaeufen) {
    // the condition reads a setting that the chart itself sets: the counting pass still
    // knows the old value, yet no account of the section may be lost
    Kontenladen.EinstellungenAusKontplan = true;
    // This is the old value that the counting pass works with: 0 > 0 is false there, while the
    // registering pass has read the 4 and finds 4 > 0 true.
    Daten.AnzahlArbeitnehmer = 0;
    ASSERT_TRUE(Laden(Grundplan + Einstellungskoepfe +
                      "***Arbeitnehmer\r\n4\r\n"
                      "***BEDINGUNG MITARBEITER: [ANEHMER] > 0\r\n"
                      "***IF MITARBEITER\r\n"
                      "***Aufwandskonten\r\n"
                      "4100 Löhne\r\n4120 Gehälter\r\n"
                      "***END\r\n"_cp.data()));
    EXPECT_SAUBER();
    EXPECT_TRUE(In("4100", Menge::AUFWANDSKONTEN));
    EXPECT_TRUE(In("4120", Menge::AUFWANDSKONTEN));
    // Eight from the basic chart and the two that depend on the condition.
    EXPECT_EQ(Konten.Kontenanzahl, 10);
}

TEST_F(Kontenplanladen, Untergruppen) {
    ASSERT_TRUE(Laden(Grundplan + "***    )\r\n"
                                  "4700 Fuhrpark {Kfz}\r\n"
                                  "***  Aussen (Aeussere Gruppe\r\n"
                                  "4500 A\r\n"
                                  "***  Innen (\r\n"
                                  "4510 B\r\n"
                                  "***    )\r\n"
                                  "***Aufwandskonten\r\n"
                                  "4600 C\r\n"
                                  "***    )\r\n"
                                  "***Ertragskonten\r\n"
                                  "***  Aussen (wieder geoeffnet\r\n"
                                  "8500 D\r\n"
                                  "***    )\r\n"
                                  "***  Innen (falsche Ebene\r\n"
                                  "8510 E2\r\n"
                                  "***  Kfz (doppelt mit Zusatzgruppe\r\n"));
    // m[0] is the closing line with nothing open, m[1] is Innen opened on level 1 after it had
    // been on level 2, m[2] is Kfz, a name already taken by the brace group of 4700, and m[3] is
    // the group still open at the end. m[3] is a screen line and therefore listed after the
    // findings.
    const auto m = Meldungen();
    ASSERT_EQ(m.size(), 4u) << Schirm.AlsText();
    EXPECT_EQ(m[0],
              "Fehler: Im Kontenplan fehlt eine Zeile \"***  Kontenmengenname (\". Die Zeile ***    )   wird "
              "ignoriert.");
    EXPECT_EQ(
        m[1],
        "Fehler: Im Kontenplan ist die Gruppe Innen zweimal vergeben, und zwar in unterschiedlichen Ebenen");
    EXPECT_EQ(
        m[2],
        "Fehler: Im Kontenplan ist die Gruppe bzw. Kontenmenge mit dem Namen Kfz schon vergeben worden!");
    EXPECT_EQ(m[3],
              S("Zeile: In Kontenplan fehlt eine Zeile \"***   )\" für das Beenden einer selbst definierten "
                "Kontenmenge."_cp));
    const tHeapmenge* aussen = HeapmengeSuchen("Aussen");
    const tHeapmenge* innen = HeapmengeSuchen("Innen");
    ASSERT_NE(aussen, nullptr);
    ASSERT_NE(innen, nullptr);
    // Opening Aussen again adds members but keeps the first description.
    EXPECT_EQ(aussen->Erklaerung, "Aeussere Gruppe");
    // Nothing follows the bracket in the line that first opens Innen, so the name serves as
    // description.
    EXPECT_EQ(innen->Erklaerung, "Innen");
    EXPECT_EQ(innen->Eltern, aussen);
    EXPECT_EQ(aussen->Art, tGruppentyp::gRunde);
    // Members of Innen count for Aussen too. The header ***Aufwandskonten before 4600 does not
    // close the group, and 8500 arrives through the second opening.
    for (const char* k : {"4500", "4510", "4600", "8500"})
        EXPECT_TRUE(LongsetEnthaelt(K(k), aussen->Mitglieder)) << k;
    // 8510 stands under the rejected second Innen, after Aussen had been closed, so neither of the
    // two sets takes it.
    EXPECT_FALSE(LongsetEnthaelt(K("8510"), aussen->Mitglieder));
    EXPECT_TRUE(LongsetEnthaelt(K("4510"), innen->Mitglieder));
    EXPECT_FALSE(LongsetEnthaelt(K("8510"), innen->Mitglieder));
    EXPECT_TRUE(aussen->Gemischt);  // expense and income accounts
    EXPECT_FALSE(innen->Gemischt);
}

TEST_F(Kontenplanladen, UntergruppeVorDemGruppenkopfIstNichtGemischt) {
    // opened above the header of its accounts' group (before any header, or under a
    // setting header): its members all come from one group, so naming it needs no UNDZUGLEICH
    for (const auto& davor : {std::string(), std::string("***Ausgabepfad\r\nAusgabe\r\n")}) {
        SCOPED_TRACE(davor);
        Schirm.Fundstellen.clear();
        Schirm.Zeilen.clear();
        ASSERT_TRUE(Laden(davor +
                          "***  Personal (Personalkosten\r\n***Aufwandskonten\r\n4100 Löhne\r\n"
                          "4120 Gehälter\r\n***    )\r\n"_cp.data() +
                          Grundplan));
        EXPECT_SAUBER();
        const tHeapmenge* personal = HeapmengeSuchen("Personal");
        ASSERT_NE(personal, nullptr);
        EXPECT_FALSE(personal->Gemischt);
        Longset m;
        std::string meldung;
        // A mixed group would be refused in this plain form, so the empty message confirms from
        // the user's side what the flag Gemischt says.
        KontenmengeAuswerten(m, "PERSONAL", 0, meldung);
        EXPECT_EQ(meldung, "");
        EXPECT_TRUE(LongsetEnthaelt(K("4120"), m));
    }
}

TEST_F(Kontenplanladen, HoechstensZwoelfEbenen) {
    std::string plan = Grundplan;
    // Thirteen openings against a limit of twelve.
    for (int e = 1; e <= 13; ++e) plan += "***  Ebene" + std::to_string(e) + " (\r\n";
    plan += "4500 Ganz innen\r\n";
    // One closing line per opening, including the refused one. The single message expected below
    // shows that the refused level still uses up its closing line; otherwise one would be left
    // over and reported as well.
    for (int e = 1; e <= 13; ++e) plan += "***    )\r\n";
    ASSERT_TRUE(Laden(plan));
    const auto m = Meldungen();
    ASSERT_EQ(m.size(), 1u) << Schirm.AlsText();
    EXPECT_NE(m[0].find("12 Ebenen"), std::string::npos);
    EXPECT_TRUE(LongsetEnthaelt(K("4500"), HeapmengeSuchen("Ebene12")->Mitglieder));
    EXPECT_EQ(HeapmengeSuchen("Ebene13"), nullptr);
}

// In {Kfz:Fahrzeuge} the description follows the colon; {Alle} has none and is described by its
// name. A second description for Kfz is reported and the first one stays, yet 4510 joins the set.
// A name already used by a group in round brackets, here Block, cannot become a brace group.
TEST_F(Kontenplanladen, Zusatzgruppen) {
    ASSERT_TRUE(Laden(Grundplan + "4500 Kfz {Kfz:Fahrzeuge} {Alle}\r\n"
                                  "4510 Kfz-Steuer {Kfz:Nochmal}\r\n"
                                  "***  Block (Ein Block\r\n"
                                  "4520 X {Block}\r\n"
                                  "***    )\r\n"));
    const auto m = Meldungen();
    ASSERT_EQ(m.size(), 2u) << Schirm.AlsText();
    EXPECT_EQ(m[0], "Fehler: Zweimalige Beschreibung der Zusatzgruppe {Kfz}");
    EXPECT_EQ(
        m[1],
        "Fehler: Im Kontenplan ist die Gruppe bzw. Kontenmenge mit dem Namen Block schon vergeben worden!");
    const tHeapmenge* kfz = HeapmengeSuchen("Kfz");
    ASSERT_NE(kfz, nullptr);
    EXPECT_EQ(kfz->Art, tGruppentyp::gGeschweifte);
    EXPECT_EQ(kfz->Erklaerung, "Fahrzeuge");
    EXPECT_TRUE(LongsetEnthaelt(K("4510"), kfz->Mitglieder));
    EXPECT_EQ(HeapmengeSuchen("Alle")->Erklaerung, "Alle");
}

TEST_F(Kontenplanladen, Umsatzsteuerkonten) {
    const std::string basis =
        S("***Bestandskonten des Anlagevermögens\r\n0400 Maschinen\r\n"
          "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n1000 Kasse\r\n"
          "***Bestandskonten des Eigenkapitals\r\n0868 Jahresergebnis (AutoGV)\r\n"
          "***Aufwandskonten\r\n4400 Aufwand\r\n***Ertragskonten\r\n8400 Erlöse\r\n"_cp);
    // Without markers the account text decides between input and output VAT. The three input VAT
    // accounts take the entries for full, half and special rate: 12, 10 and 14.
    ASSERT_TRUE(Laden(basis + "***Bestandskonten Umsatzsteuer\r\n"
                              "1570 Vorsteuer 19%\r\n"
                              "1571 Vorsteuer 7%\r\n"
                              "1572 Vorsteuer 10%\r\n"
                              "1770 Mehrwertsteuer 19%\r\n"
                              "1780 Umsatzsteuer-Vorauszahlungen\r\n"));
    EXPECT_SAUBER();
    EXPECT_EQ(Konten.Automatikkonten[8 + 2 * 2], K("1570"));
    EXPECT_EQ(Konten.Automatikkonten[8 + 1 * 2], K("1571"));
    EXPECT_EQ(Konten.Automatikkonten[8 + 3 * 2], K("1572"));
    EXPECT_TRUE(In("1571", Menge::VORSTEUERKONTO));
    EXPECT_TRUE(In("1571", Menge::IMMERUMLAUFKONTEN));
    EXPECT_TRUE(In("1770", Menge::UMSATZSTEUERKONTEN));
    // VAT accounts alone do not count as opting: no account in this chart carries a rate marker,
    // so the notice appears although there is no error.
    EXPECT_TRUE(Schirm.Enthaelt("Es wurde nicht für Mehrwertsteuer optiert."_cp.data()));

    // a fourth input-VAT account by its text takes the special slot with a message
    Schirm.Zeilen.clear();
    ASSERT_TRUE(
        Laden(basis +
              "***Bestandskonten Umsatzsteuer\r\n"
              "1570 Vorsteuer 19%\r\n1571 Vorsteuer 7%\r\n1572 Vorsteuer 10%\r\n1573 Vorsteuer alt\r\n"));
    // 1573 displaces 1572 at 8 + 3 * 2 = 14.
    EXPECT_EQ(Konten.Automatikkonten[8 + 3 * 2], K("1573"));
    EXPECT_EQ(Schirm.Fundstellen.size(), 1u);

    // two automatic accounts for one slot
    Schirm.Fundstellen.clear();
    ASSERT_TRUE(Laden(basis + "***Bestandskonten Umsatzsteuer\r\n"
                              "1776 Umsatzsteuer 19% (AutoUstV)\r\n1777 Umsatzsteuer auch 19% (AutoUst)\r\n"
                              "1775 Umsatzsteuer 16% (AutoUstVN)\r\n"));
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    // In code page 1252 the ü takes one byte, so the first 40 bytes end exactly after "dür".
    EXPECT_EQ(Schirm.Fundstellen[0].meldung.substr(0, 40),
              "Zweites Ust-voll-Konto definiert. Es dür"_cp.data());
    // (AutoUst) and (AutoUstV) compete for the same entry. The first account keeps it, the second
    // is reported. (AutoUstVN) names the successor and goes next to it, to 5.
    EXPECT_EQ(Konten.Automatikkonten[4], K("1776"));
    EXPECT_EQ(Konten.Automatikkonten[5], K("1775"));

    // a VAT account whose text names neither is fatal
    Schirm.Fundstellen.clear();
    ASSERT_FALSE(Laden(basis + "***Bestandskonten Umsatzsteuer\r\n1570 Steuerkonto\r\n4999 danach\r\n"));
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Fehler");
    // Breaking off has to empty the input stack as well, since the chart still has a line waiting
    // after the one at fault.
    EXPECT_EQ(Eingabe.Eingabestapel, nullptr);
    EXPECT_TRUE(Schirm.Enthaelt("Abbruch"));
}

TEST_F(Kontenplanladen, Jahresergebniskonten) {
    const std::string ohne =
        S("***Bestandskonten des Anlagevermögens\r\n0400 M\r\n"
          "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n1000 Kasse\r\n"
          "***Bestandskonten Umsatzsteuer\r\n1776 Umsatzsteuer (AutoUstV)\r\n"
          "***Aufwandskonten\r\n4400 A\r\n***Ertragskonten\r\n8400 E\r\n"_cp);
    // the text rule: "Gewinn" and "Verlust" in an equity account
    ASSERT_TRUE(Laden(ohne + "***Bestandskonten des Eigenkapitals\r\n0860 Gewinn- und Verlustvortrag\r\n"));
    EXPECT_SAUBER();
    // Accounts found by their text go to the even entries 16 and 18, those found by a marker to 17
    // and 19. One text with both words fills both.
    EXPECT_EQ(Konten.Automatikkonten[16], K("0860"));
    EXPECT_EQ(Konten.Automatikkonten[18], K("0860"));
    // The flag stays off when the account was found by its text and not by a marker.
    EXPECT_FALSE(Konten.AutomatikGewinnkonten);

    // only a profit account is not enough
    Schirm.Zeilen.clear();
    // (AutoGV) in the statistical group does not settle the annual result of the balance sheet:
    // 9000 goes to entry 20, and the account for a loss is still missing. 9010 is the second
    // special account and gives the one finding.
    ASSERT_TRUE(
        Laden(ohne + "***Bestandskonten des Eigenkapitals\r\n0870 Gewinn (AutoGewinn)\r\n"
                     "***Statistische Konten\r\n9000 Statistik (AutoGV)\r\n9010 Noch eins (AutoGewinn)\r\n"));
    EXPECT_TRUE(Schirm.Enthaelt("muss ein Konto mit (AutoGV) oder müssen zwei Konten"_cp.data()));
    EXPECT_EQ(Konten.Automatikkonten[20], K("9000"));
    EXPECT_EQ(Schirm.Fundstellen.size(), 1u);  // the second special account

    Schirm.Zeilen.clear();
    Schirm.Fundstellen.clear();
    ASSERT_TRUE(Laden(ohne + "***Bestandskonten des Eigenkapitals\r\n0870 Gewinn (AutoGewinn)\r\n"
                             "0880 Verlust (AutoVerlust)\r\n"));
    EXPECT_SAUBER();
    // Separate accounts for profit (19) and loss (17) meet the rule just as one account for both
    // does.
    EXPECT_EQ(Konten.Automatikkonten[19], K("0870"));
    EXPECT_EQ(Konten.Automatikkonten[17], K("0880"));
    EXPECT_EQ(Anzahl(Menge::GEWINNVORTRAGSKONTO), 2u);
}

TEST_F(Kontenplanladen, ZwillingskontenUndSeiten) {
    ASSERT_TRUE(Laden(Grundplan + "1775 Umsatzsteuer 16% alt (A)\r\n"
                                  "1777 Umsatzsteuer 16% neu (N)\r\n"
                                  "1778 Ohne Vorgaenger (N)\r\n"
                                  "1779 Alt (A)\r\n"
                                  "1780 Umsatzsteuer ohne Zwilling\r\n"
                                  "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
                                  "***SOLLTE PASSIV\r\n"
                                  "1600 Lieferanten\r\n"
                                  "***SOLLTE ENDE\r\n"
                                  "1610 Neutral\r\n"
                                  "1620 Letztes (A)\r\n"_cp.data()));
    // 1777 follows 1775 as its new twin. 1778 is marked (N), but the account before it, 1777, has
    // no (A); that is m[0]. 1779 has (A), but 1780 after it has no (N); that is m[1]. 1620 is the
    // last account, has no follower and draws no message.
    const auto m = Meldungen();
    ASSERT_EQ(m.size(), 2u) << Schirm.AlsText();
    EXPECT_EQ(m[0],
              "Fehler: Es wurde ein Zwillingskonto (N) definiert, ohne dass das vorangegangene Konto mit (A) "
              "markiert wurde.");
    EXPECT_EQ(
        m[1],
        S("Fehler: Nach einem mit (A) markierten Konto muss das nächste Konto mit (N) als Zwillingskonto "
          "markiert sein"_cp));
    EXPECT_EQ(Konten.Nachfolgekonto[static_cast<std::size_t>(K("1775"))], K("1777"));
    // The missing (N) is reported, but the link to the next account is made all the same.
    EXPECT_EQ(Konten.Nachfolgekonto[static_cast<std::size_t>(K("1779"))], K("1780"));
    EXPECT_TRUE(In("1600", Menge::SOLLTEPASSIVKONTEN));
    // The section puts 1600 into the set of expected liabilities and on the credit side; 1610
    // comes after ***SOLLTE ENDE and is in no such set.
    EXPECT_TRUE(In("1600", Menge::Habenseite));
    EXPECT_FALSE(In("1610", Menge::SOLLTEPASSIVKONTEN));
}

TEST_F(Kontenplanladen, UnbekannteKoepfeUndBelegnummern) {
    ASSERT_TRUE(Laden(Grundplan + "***Quatsch\r\n"
                                  "egal was hier steht\r\n"
                                  "***Irgendwas (mit Klammer\r\n"
                                  "***Aufwandskonten\r\n"
                                  "***BELEGNUMMER EIN\r\n"
                                  "4500 Mit Beleg\r\n"
                                  "***BELEGNUMMER AUS\r\n"
                                  "4510 Ohne Beleg\r\n"
                                  "***BUCHUNGSNUMMER VIELLEICHT\r\n"
                                  "***BEDINGUNG X 3 = 3\r\n"
                                  "***BEDINGUNG X: 3 ? 3\r\n"));
    // The line under ***Quatsch is passed over without a message of its own. The second header has
    // an open bracket like a subgroup but lacks the two blanks, so its message carries a hint. The
    // two conditions fail for different reasons: the first lacks the colon, the second a known
    // operator.
    const auto m = Meldungen();
    ASSERT_EQ(m.size(), 5u) << Schirm.AlsText();
    EXPECT_EQ(m[0], "Fehler: Unbekanntes Stern-Kommando!");
    EXPECT_EQ(
        m[1],
        S("Fehler: Unbekanntes Stern-Kommando! Hinweis: Bei Kontengruppen müssen nach *** mindestens zwei "
          "Leerzeichen stehen."_cp));
    // ***BUCHUNGSNUMMER is handled like ***BELEGNUMMER, and the message names the latter.
    EXPECT_EQ(m[2], "Fehler: Hinter ***BELEGNUMMER wird AUS oder EIN erwartet");
    EXPECT_EQ(m[3], "Fehler: Doppelpunkt fehlt bei ***BEDINGUNG");
    EXPECT_EQ(m[4],
              "Fehler: Fehler bei ***BEDINGUNG : Rechenoperator nicht gefunden bzw. Mengenoperatoren nicht "
              "erlaubt");
    EXPECT_TRUE(In("4500", Menge::BELEGNUMMERKONTEN));
    EXPECT_FALSE(In("4510", Menge::BELEGNUMMERKONTEN));
}

TEST_F(Kontenplanladen, Bedingungen) {
    // The bracket is worked out first, 2*3 = 6, and then compared with 5,5, written with a decimal
    // comma. Variable names are found regardless of case.
    ASSERT_TRUE(Laden(Grundplan + "***BEDINGUNG Vier: 2+2 = 4\r\n***BEDINGUNG Gross: [2*3] > 5,5\r\n"));
    EXPECT_TRUE(BedingungsvariableDefiniert("VIER"));
    // The same name with a false condition: after this load the variable must be undefined again,
    // although the load before had set it.
    ASSERT_TRUE(Laden(Grundplan + "***BEDINGUNG Vier: 3 <> 3\r\n"));
    EXPECT_FALSE(BedingungsvariableDefiniert("VIER"));
}

TEST_F(Kontenplanladen, Buchungstypen) {
    ASSERT_TRUE(Laden(Grundplan + S("***Bestandskonten des Anlagevermögens\r\n"_cp) +
                      "***GBT OPTIONAL\r\n"
                      "***GBT Z BEI K, 8400\r\n"
                      "***GBT A BEI AUFWANDSKONTEN\r\n"
                      "***GBT L BEI 7777\r\n"
                      "***GBT 1 BEI K\r\n"
                      "***GBT XY\r\n"
                      "0320 Pkw (AfaListe)\r\n"
                      "***GBT ENDE\r\n"
                      "0330 Lkw (Liste)\r\n"
                      "***GBT VERPFLICHTEND\r\n"
                      "***GBT A BEI K\r\n***GBT B BEI K\r\n***GBT C BEI K\r\n***GBT D BEI K\r\n"
                      "***GBT E BEI K\r\n***GBT F BEI K\r\n***GBT G BEI K\r\n"
                      "0340 Maschine (FixListe)\r\n"
                      "0350 Kein Listenkonto\r\n"));
    const auto m = Meldungen();
    // m[0] comes from the digit 1, m[1] from XY, which is no single letter, and m[2] from G, the
    // seventh type. The message on 7777 is a screen line and therefore stands last, though its
    // line comes before the others in the chart.
    ASSERT_EQ(m.size(), 4u) << Schirm.AlsText();
    EXPECT_EQ(m[0], "Fehler: Falsche Verwendung von ***GBT bzw. ***PBT");  // '1' is no letter here
    EXPECT_EQ(m[1], "Fehler: Falsche Verwendung von ***GBT bzw. ***PBT");
    EXPECT_EQ(m[2], S("Fehler: Es sind nur max. 6 Buchungstypen zulässig"_cp));
    EXPECT_EQ(
        m[3],
        "Zeile: Im Kontenplan ist GBT L bei Konto 0320 Konto bzw. Kontenmenge \"7777\" leer oder falsch "
        "definiert.");
    const tKontoGBT* pkw = Konten.Buchungstypen[static_cast<std::size_t>(K("0320"))].get();
    ASSERT_NE(pkw, nullptr);
    EXPECT_FALSE(pkw->Verpflichtend);
    EXPECT_TRUE(LongsetEnthaelt(K("K"), pkw->Mengen[0]));
    // "K, 8400" names two accounts in one set; E is the letter of 8400.
    EXPECT_TRUE(LongsetEnthaelt(K("E"), pkw->Mengen[0]));
    EXPECT_TRUE(LongsetEnthaelt(K("4400"), pkw->Mengen[1]));
    // 0330 is a list account, but ***GBT ENDE stands before it.
    EXPECT_EQ(Konten.Buchungstypen[static_cast<std::size_t>(K("0330"))], nullptr);
    const tKontoGBT* maschine = Konten.Buchungstypen[static_cast<std::size_t>(K("0340"))].get();
    ASSERT_NE(maschine, nullptr);
    EXPECT_TRUE(maschine->Verpflichtend);
    // Six types fit, at indices 0 to 5, so F is the last one stored.
    EXPECT_EQ(maschine->Buchstaben[5], 'F');
    // Inside the section but without a list marker, and therefore without booking types.
    EXPECT_EQ(Konten.Buchungstypen[static_cast<std::size_t>(K("0350"))], nullptr);
    EXPECT_TRUE(In("0340", Menge::FIXLISTENKONTEN));
}

TEST_F(Kontenplanladen, Einstellungszeilen) {
    Kontenladen.EinstellungenAusKontplan = true;
    std::string plan = Grundplan + Einstellungskoepfe +
                       S("***Standardwert Mehrwertsteuer\r\n"
                         "Voll 19,5 %\r\n"
                         "halb 7 %\r\n"
                         "Voll x %\r\n"
                         "ab 01.07.25\r\n"
                         "ab 99\r\n"
                         "Unsinn\r\n"
                         "***Standardwert Mehrwertsteuer künftig\r\n"
                         "Sonder 2,5 %\r\n"
                         "***Umrechnungskurs\r\n1,95583\r\n"
                         "***Anzahl der Stellen für die Geldbeträge\r\n9\r\n"
                         "***Umsatzsteueranmeldung\r\n4\r\n"
                         "***Lohnsteueranmeldung\r\n3\r\n"
                         "***Finanzamt\r\nabc\r\n"
                         "***Arbeitnehmer\r\n7\r\n"
                         "***Schweiz\r\nHochkomma\r\n"
                         "***Leseversuche\r\n3\r\n"
                         "***Gegenstände ausführlich\r\nja\r\n"
                         "***Sitzung\r\nVierteljährlich\r\nnie\r\n"
                         "***Zeri\r\n/usr/bin/zeri\r\n"
                         "***Datev Berater\r\n12345678901234567890123\r\n"
                         "***Ausgangskorb\r\n/tmp/korb\r\n"_cp);
    ASSERT_TRUE(Laden(plan));
    const auto m = Meldungen();
    // The two screen lines stand last, although ***Lohnsteueranmeldung comes before ***Sitzung in
    // the chart.
    ASSERT_EQ(m.size(), 6u) << Schirm.AlsText();
    EXPECT_EQ(m[0], "Fehler: Der Mwst-Betrag kann nicht gelesen werden.");
    EXPECT_EQ(m[1],
              "Fehler: Die Zeile mit dem Datum, ab dem der neue Mwstbetrag gilt, kann nicht gelesen werden.");
    EXPECT_EQ(m[2], S("Fehler: Die Zeile mit den Mehrwertsteuerbeträgen kann nicht gelesen werden."_cp));
    EXPECT_EQ(m[3], "Fehler: Bei ***Sitzung wurde eine unbekannte Periode angegeben.");
    EXPECT_EQ(m[4], S("Zeile: nicht zulässiger Lohnsteueranmeldungs-Zeitraum (nur 12, 4, 1 erlaubt)"_cp));
    EXPECT_EQ(m[5], S("Zeile: Ungültige 4-stellige Finanzamt-Nr"_cp));
    // 19,5 percent becomes 1 + 19.5 / 100 = 1.195. The later line "Voll x %" is reported and
    // leaves this value alone.
    EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[0][static_cast<std::size_t>(tU::Voll)], 1.195);
    EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[0][static_cast<std::size_t>(tU::Halb)], 1.07);
    // Row 0 holds the rates of the plain header, row 1 those of the header with "künftig".
    EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[1][static_cast<std::size_t>(tU::Sonderm)], 1.025);
    // "ab 99" is reported and does not replace the date read before it.
    EXPECT_EQ(Daten.NeuesMwstDatum, TTMMJJZuDatum("01.07.25"));
    EXPECT_EQ(Daten.NeuesMwstDatumSt, "01.07.25");
    // The header for the number of digits occurs twice. The first, in Einstellungskoepfe, sets the
    // 12 for amounts; the second sets the 9 for items, even though its wording speaks of amounts
    // again.
    EXPECT_EQ(Daten.DMStellen, 12);
    EXPECT_EQ(Daten.Gegenstandsstellen, 9);
    // The chart gives the number of returns per year, the field holds a code: 4 is stored as 1.
    EXPECT_EQ(Daten.Ust_Zeitraum, 1);
    EXPECT_EQ(Daten.FinanzamtNr, 0);
    EXPECT_EQ(Daten.AnzahlArbeitnehmer, 7);
    EXPECT_TRUE(Daten.Hochkomma);
    EXPECT_EQ(Daten.resetdatTrials, 3);
    EXPECT_TRUE(Daten.GegAusfuehrlich);
    EXPECT_EQ(Daten.Sitzungsperiode, 5);
    EXPECT_EQ(Daten2.ZeriBinary, "/usr/bin/zeri");
    // The first 19 of the 23 characters given.
    EXPECT_EQ(Daten2.DatevBerater, "1234567890123456789");
    EXPECT_EQ(Kontenladen.Ausgangskorb, "/tmp/korb");
    EXPECT_EQ(Daten.SteuerNr, "123/456/78901");

    // without the firm settings in the chart only the output path is taken
    Daten.Firma.clear();
    Kontenladen.EinstellungenAusKontplan = false;
    Schirm.Fundstellen.clear();
    Schirm.Zeilen.clear();
    ASSERT_TRUE(Laden(plan));
    // The same faulty lines draw no message now, because the lines below those setting headers are
    // not evaluated in this mode.
    EXPECT_SAUBER();
    EXPECT_EQ(Daten.Firma, "");
}

TEST_F(Kontenplanladen, TabellenGrenzenDerEinstellungen) {
    Kontenladen.EinstellungenAusKontplan = true;
    std::string plan = Grundplan + Einstellungskoepfe;
    // One period stands in Einstellungskoepfe, the loop adds ten more from 01.01.12 to 01.01.21,
    // and the table takes ten. The last one to fit has n = 10, so 01.01.20 is at index 9, and the
    // eleventh is reported.
    for (int n = 2; n <= 11; ++n) plan += "01.01." + std::to_string(n + 10) + ";1.07;1.19;1.00\r\n";
    plan += S("***Zeiträume\r\n"_cp);
    // 27 periods for 26 places: P26 is the last one stored, at index 25, and index 26 must stay
    // empty.
    for (int n = 1; n <= 27; ++n) plan += "P" + std::to_string(n) + " 01.01 31.01\r\n";
    plan += "X\r\nZ 01.01\r\nF 01.01 32.13\r\n";
    ASSERT_TRUE(Laden(plan));
    const auto m = Meldungen();
    ASSERT_EQ(m.size(), 4u) << Schirm.AlsText();
    EXPECT_NE(m[0].find("10 Mehrwertsteuer-Zeitr"), std::string::npos);
    EXPECT_NE(m[1].find("26 Zeitr"), std::string::npos);
    EXPECT_EQ(m[2], S("Fehler: Bei \"Zeiträume\" muss \"NAME MM.TT MM.TT\" geschrieben werden."_cp));
    EXPECT_EQ(Daten3.MwstZeitraum[9].Beginn, TTMMJJZuDatum("01.01.20"));
    EXPECT_EQ(Zeitraeume.Zeitraumtabelle[25].Name, "P26");
    EXPECT_EQ(Zeitraeume.Zeitraumtabelle[26].Name, "");
}

TEST_F(Kontenplanladen, ProtokollEinstellungen) {
    Kontenladen.EinstellungenAusKontplan = true;
    ASSERT_TRUE(
        Laden(Grundplan + Einstellungskoepfe +
              "***Protokoll\r\nvierteljährlich\r\nmit Dateiname\r\nprotokolliert: Ablisten Budget\r\nx\r\n"
              "Sonstwas\r\n"_cp.data()));
    // The quarterly mode has the code 4; the weekly one in the table of setting cases has 2.
    EXPECT_EQ(Daten.Protokollfunktion, 4);
    EXPECT_TRUE(Daten.Protokollkommentar);
    // The two words after "protokolliert:" switch on the types 3 and 5, while 1 and 2 stay off.
    EXPECT_TRUE(Daten.ProtokollEdtyp[3]);
    EXPECT_TRUE(Daten.ProtokollEdtyp[5]);
    EXPECT_FALSE(Daten.ProtokollEdtyp[1]);
    EXPECT_FALSE(Daten.ProtokollEdtyp[2]);
    // An unknown entry is reported, and the load goes on.
    EXPECT_TRUE(Schirm.Enthaelt("Ungültige Eingabe \"Sonstwas\" bei ***Protokoll"_cp.data()));
}

TEST_F(Kontenplanladen, KontplanFehlt) {
    // Called directly and not through Laden, so no KONTPLAN has been written before.
    EXPECT_FALSE(KontenLaden());
    EXPECT_TRUE(Schirm.Enthaelt("nicht gefunden"));
    // A failed load has to put the read mode back. With the flag left on, account lines parsed
    // afterwards would follow the rules of the chart, where S and H are plain text.
    EXPECT_FALSE(Konten.Leseart.Kontenplan);
    EXPECT_TRUE(Eingabe.LeseMelden);
}

TEST_F(Kontenplanladen, Rappenkonflikt) {
    Daten.Rappenrundung = true;
    // Rounding for the whole firm together with the marker (r) on a single account draws a
    // message, but the load succeeds.
    ASSERT_TRUE(Laden(Grundplan + "8410 Erlöse gerundet (r)\r\n"_cp.data()));
    EXPECT_TRUE(Schirm.Enthaelt("Rappenrundung"));
}

TEST_F(Kontenplanladen, EingebundeneDateienInBeidenDurchlaeufen) {
    // accounts of an included file count in the first pass and register in the second,
    // and reading goes on in the including file afterwards
    DateiSchreiben("TEIL.TXT", "4500 Kfz\r\n***Ertragskonten\r\n8500 Provisionen\r\n");
    ASSERT_TRUE(Laden(Grundplan + "***Aufwandskonten\r\n.FI TEIL.TXT\r\n8510 Danach\r\n"));
    EXPECT_SAUBER();
    // Eight from the basic chart, two from TEIL.TXT and one after it.
    EXPECT_EQ(Konten.Kontenanzahl, 11);
    EXPECT_TRUE(In("4500", Menge::AUFWANDSKONTEN));
    EXPECT_TRUE(In("8500", Menge::ERTRAGSKONTEN));
    // The header inside TEIL.TXT stays in force after reading returns to the including file.
    EXPECT_TRUE(In("8510", Menge::ERTRAGSKONTEN));
    const auto datei = static_cast<std::size_t>(Konten.Kontenplandatei[static_cast<std::size_t>(K("4500"))]);
    EXPECT_NE(Konten.KontenplanDateien[datei].find("TEIL.TXT"), std::string::npos);
    // Lines are counted per file: 8500 is the third line of TEIL.TXT, after 4500 and the header.
    EXPECT_EQ(Konten.Kontenplanzeile[static_cast<std::size_t>(K("8500"))], 3);
    // The file index moves on at each change of file. With n for the basic chart, TEIL.TXT is n +
    // 1 and the rest of KONTPLAN n + 2, although that is the same file as n.
    EXPECT_EQ(Konten.Kontenplandatei[static_cast<std::size_t>(K("8510"))],
              Konten.Kontenplandatei[static_cast<std::size_t>(K("K"))] + 2);
}

TEST_F(Kontenplanladen, NeuerPlanErsetztAlles) {
    // A load has to discard the groups and accounts of the one before; otherwise Kfz and 4500
    // would survive into the second chart.
    ASSERT_TRUE(Laden(Grundplan + "4500 Kfz {Kfz}\r\n"));
    EXPECT_NE(HeapmengeSuchen("Kfz"), nullptr);
    ASSERT_TRUE(Laden(Grundplan));
    EXPECT_EQ(HeapmengeSuchen("Kfz"), nullptr);
    EXPECT_EQ(K("4500"), 0);
    EXPECT_EQ(Konten.Kontenanzahl, 8);
}

TEST_F(Kontenplanladen, ZufaelligeZeilenBringenDenLaderNichtAusDemTritt) {
    // headers, account lines and loose pieces in any mix must load without crash, hang or
    // an account beyond the tables
    const std::vector<std::string> koepfe = {"***Aufwandskonten",
                                             "***Ertragskonten",
                                             "***Bestandskonten Umsatzsteuer",
                                             "***Firma",
                                             S("***Zeiträume"_cp),
                                             "***  Sub (x",
                                             "***  Sub2 (y",
                                             "***    )",
                                             "***IF X",
                                             "***END",
                                             "***ELSE",
                                             "***BEDINGUNG X: 1 = 1",
                                             "***BEDINGUNG X: 1 = 2",
                                             "***GBT A BEI K",
                                             "***GBT VERPFLICHTEND",
                                             "***GBT ENDE",
                                             "***MWST EIN",
                                             "***MWST AUS",
                                             "***SOLLTE AKTIV",
                                             "**** Firma ****",
                                             "***Statistische Konten",
                                             "***Mehrwertsteuer",
                                             "***Unbekannt ("};
    const std::vector<std::string> teile = {"***",
                                            "*",
                                            "  ",
                                            "(",
                                            ")",
                                            "{",
                                            "}",
                                            ":",
                                            "(v)",
                                            "(h!)",
                                            "(n)",
                                            "(A)",
                                            "(N)",
                                            "(Liste)",
                                            "(AutoUstV)",
                                            "(AutoVst)",
                                            "(AutoGV)",
                                            "(aktiv)",
                                            "K ",
                                            "Umsatzsteuer",
                                            "Vorsteuer",
                                            "{Gruppe}",
                                            "{Gruppe:Text}",
                                            "x",
                                            "\t",
                                            "//",
                                            "Gewinn Verlust"};
    // A fixed start value makes the sequence repeatable, and with it any failure.
    std::uint32_t zufall = 12345;
    auto naechste = [&] {
        zufall = zufall * 1103515245u + 12345u;
        // The low bits of such a congruential generator repeat after few steps, so the lowest
        // eight are discarded and the 16 above them are used.
        return (zufall >> 8) & 0xFFFF;
    };
    std::int32_t konten = 0;
    for (int durchlauf = 0; durchlauf < 40; ++durchlauf) {
        std::string plan;
        for (int zeile = 0; zeile < 300; ++zeile) {
            // Of the 20 values 3 give a header, 12 an account number, one a single letter, and 4
            // leave a line of loose pieces. With no pieces such a line is empty.
            const unsigned art = naechste() % 20;
            if (art < 3) {
                plan += koepfe[naechste() % koepfe.size()];
            } else {
                // The numbers run from 10 to 9999, so repeated ones are to be expected within 300
                // lines.
                if (art < 15) plan += std::to_string(10 + naechste() % 9990) + " ";
                if (art == 15) plan += std::string(1, static_cast<char>('A' + naechste() % 26)) + " ";
                const int n = static_cast<int>(naechste() % 5);
                for (int k = 0; k < n; ++k) plan += teile[naechste() % teile.size()];
            }
            plan += "\r\n";
        }
        DateiSchreiben("KONTPLAN", plan);
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
        // Half of the runs also evaluate the random lines that fall under setting headers.
        Kontenladen.EinstellungenAusKontplan = durchlauf % 2 == 0;
        // The result is ignored because a random chart may well be broken off, for instance by a
        // VAT account with an unsuitable text. What counts are the limits checked below, which
        // hold in both cases.
        KontenLaden();
        // One entry of the table is not usable for an account; max covers a table of length 0.
        EXPECT_LE(Konten.Kontenanzahl, std::max(Konten.Tabellenlaenge - 1, 0));
        // This message would mean that the two passes disagreed about the chart. The text of the
        // chart is printed with the failure.
        EXPECT_FALSE(Schirm.Enthaelt("während des Einlesens verändert"_cp.data())) << plan;
        EXPECT_EQ(Eingabe.Eingabestapel, nullptr);
        konten += Konten.Kontenanzahl;
    }
    // Guards against a run in which hardly a line was accepted, so that the checks above would
    // have proved nothing.
    EXPECT_GT(konten, 100);
}

// ---------------------------------------------------------------------------------
// Placeholders and settings services

class Platzhalter : public FirmaTest {};

TEST_F(Platzhalter, Ersetzen) {
    Zeitraeume.BuchungsjahrText = "2025";
    Daten.Firma = "HINZ und KUNZ GmbH";
    Daten.FinanzamtNr = 231;
    Daten.AnzahlArbeitnehmer = 4;
    Daten2.DatevBerater = "4711";
    // The second argument replaces #, the third is the year for [jahr]. With year 0, as in the
    // next line, the booking year is used, and [jr] gives its last two digits.
    EXPECT_EQ(PlatzhalterErsetzen("Bericht [jahr]/#", 3, 2024), "Bericht 2024/3");
    EXPECT_EQ(PlatzhalterErsetzen("Bericht [JAHR] [jr]", 0, 0), "Bericht 2025 25");
    // The tax office number is padded to four digits: 231 becomes 0231.
    EXPECT_EQ(PlatzhalterErsetzen("[Firma], FA [FINNR], [ANEHMER] AN, [DVBERATER]", 0, 0),
              "HINZ und KUNZ GmbH, FA 0231, 4 AN, 4711");
    // Both bracketed separators become a forward slash.
    EXPECT_EQ(PlatzhalterErsetzen("a[\\]b[/]c [VERSION]", 0, 0), "a/b/c 4.53");
    EXPECT_EQ(PlatzhalterErsetzen("ohne", 0, 0), "ohne");
    EXPECT_EQ(PlatzhalterErsetzen("[FIRMENVERZ]", 0, 0), FirmenverzeichnisErmitteln());
    Ausgabe.AusgabepfadAktuell = "Ausgabe";
    // The directory of the year, 25, stands between the firm directory and the output path.
    EXPECT_EQ(PlatzhalterErsetzen("[AUSGABEVERZ]", 0, 0), FirmenverzeichnisErmitteln() + "/25/Ausgabe");

    // a value that contains its own placeholder ends
    Daten.Firma = "[Firma] GmbH";
    // The inserted name is not searched again for [Firma]; otherwise the text would grow without
    // end.
    EXPECT_EQ(PlatzhalterErsetzen("[FIRMA] und [firma]", 0, 0), "[Firma] GmbH und [Firma] GmbH");
    Daten.Firma = "#";
    // A different placeholder inside an inserted value is still replaced: the firm name # turns
    // into the number 7.
    EXPECT_EQ(PlatzhalterErsetzen("[FIRMA]", 7, 0), "7");
}

TEST_F(Platzhalter, Zeitraeume) {
    ZeitraumPlatzhalterSetzen(1, 3, 2024);
    // The period runs from January to March. [TTMMV] is the day before it and [TTMMN] the day
    // after it, here across the turn of the year and of the quarter. Three months that form a
    // quarter give a Roman numeral in [ZR].
    EXPECT_EQ(PlatzhalterErsetzen("[TTMMA] [TTMME] [TTMMV] [TTMMN] [ZR] [MONAT] [VMON]", 0, 0),
              "01.01 31.03 31.12 01.04 I Jan-Mrz Jahr");
    EXPECT_EQ(PlatzhalterErsetzen("[MMA]-[MME]", 0, 0), "01-03");
    ZeitraumPlatzhalterSetzen(2, 2, 2024);
    // For a single month [ZR] is its number with two digits. February 2024 ends on the 29th, so
    // the year passed in matters.
    EXPECT_EQ(PlatzhalterErsetzen("[TTMME] [ZR] [MON] [VMONAT] [MONAT] [TTMMV]", 0, 0),
              "29.02 02 Feb Januar Februar 31.01");
    ZeitraumPlatzhalterSetzen(1, 12, 2023);
    // For the whole year [MON] gives the word Jahr. The days before and after are written without
    // a year, so both come from the neighbouring years unseen.
    EXPECT_EQ(PlatzhalterErsetzen("[ZR] [MON] [TTMMV] [TTMMN]", 0, 0), "1-12 Jahr 31.12 01.01");
    EXPECT_EQ(Kontenladen.TTMMW, "30.12");
    ZeitraumPlatzhalterSetzen(3, 3, 2023);
    EXPECT_EQ(PlatzhalterErsetzen("[MONAT] [VMON]", 0, 0), S("März Feb"_cp));
    ZeitraumPlatzhalterSetzen(10, 12, 2023);
    EXPECT_EQ(Kontenladen.ZR, "IV");
    ZeitraumPlatzhalterSetzen(1, 1, 2023);
    // The month before January wraps round to December.
    EXPECT_EQ(Kontenladen.VMONAT, "Dezember");
    ZeitraumPlatzhalterSetzen(15, 20, 2023);  // nonsense months read no table past its end
}

TEST_F(Platzhalter, MwstVorbelegungUndVervollstaendigung) {
    MwstSaetzeVorbelegen(1);
    // Preset 1 fills four periods in ascending order of their start and leaves entry 4 with start
    // 0.
    EXPECT_EQ(Daten3.MwstZeitraum[0].Beginn, TTMMJJZuDatum("01.04.98"));
    EXPECT_EQ(Daten3.MwstZeitraum[3].Beginn, TTMMJJZuDatum("01.01.21"));
    EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[2].Faktoren[static_cast<std::size_t>(tU::Halb)], 1.05);
    EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[2].Faktoren[static_cast<std::size_t>(tU::Sonderm)], 1.0);
    EXPECT_EQ(Daten3.MwstZeitraum[4].Beginn, 0);
    MwstSaetzeVorbelegen(3);
    EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[2].Faktoren[static_cast<std::size_t>(tU::Sonderm)], 1.037);
    // Preset 3 has three periods, so the fourth one left by preset 1 must be wiped.
    EXPECT_EQ(Daten3.MwstZeitraum[3].Beginn, 0);
    MwstSaetzeVorbelegen(0);
    EXPECT_EQ(Daten3.MwstZeitraum[0].Beginn, 0);
    // A factor of 1 adds no VAT to the net amount.
    EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[0].Faktoren[static_cast<std::size_t>(tU::Voll)], 1.0);

    Daten.Gegenstandsstellen = 0;
    Daten.EuroUmrechnung = 2.0;
    Daten.Sitzungsperiode = 0;
    // Zero item digits and a session period of 0 count as unset and become 7 and 3. The rate 2.0
    // gives way to 1.95583, the fixed number of German marks to the euro.
    EinstellungenVervollstaendigen();
    EXPECT_EQ(Daten.Gegenstandsstellen, 7);
    EXPECT_DOUBLE_EQ(Daten.EuroUmrechnung, 1.95583);
    EXPECT_EQ(Daten.Sitzungsperiode, 3);
}

TEST_F(Platzhalter, RechenausdruckUndDefinitionsparameter) {
    // Multiplication goes before addition: 2 + 12 = 14.
    EXPECT_DOUBLE_EQ(RechenausdruckAuswerten("[2+3*4]"), 14.0);
    EXPECT_DOUBLE_EQ(RechenausdruckAuswerten("7"), 7.0);
    // Division by zero gives 0 instead of an infinite value, and unreadable text gives 0 as well;
    // for the text an error is shown.
    EXPECT_DOUBLE_EQ(RechenausdruckAuswerten("1/0"), 0.0);
    EXPECT_DOUBLE_EQ(RechenausdruckAuswerten("abc"), 0.0);
    EXPECT_TRUE(Schirm.Enthaelt("Fehlerhafte Berechnung: abc"));

    // Arguments beginning with # define a variable, which is then found regardless of case. File
    // names and switches are passed over, and a lone # is no error.
    EXPECT_TRUE(DefinitionsparameterSammeln({"BUCH.TXT", "#quartal", "#", "/K", "#Zwei"}));
    EXPECT_TRUE(BedingungsvariableDefiniert("QUARTAL"));
    EXPECT_TRUE(BedingungsvariableDefiniert("zwei"));
    // The index appended below makes the names #X0 to #X100 distinct, so 101 variables are asked
    // for, more than are accepted.
    std::vector<std::string> viele(101, "#X");
    for (std::size_t n = 0; n < viele.size(); ++n) viele[n] += std::to_string(n);
    EXPECT_FALSE(DefinitionsparameterSammeln(viele));
    EXPECT_TRUE(Schirm.Enthaelt("Zu viele Def-Parameter."));
}

// One setting header of the chart: its lines, what they set and what is reported.
struct tEinstellungsfall {
    // Becomes part of the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string abschnitt;                  // header and lines after a clean chart with the firm settings
    std::function<void()> pruefen;          // the fields the lines set
    std::vector<std::string> meldungen;     // as Kontenplanladen::Meldungen lists them
    bool ausKontplan = true;                // the chart carries the firm settings
};

// The scoped enum does not convert to an array index by itself.
std::size_t Mw(tU art) {
    return static_cast<std::size_t>(art);
}

// the longest line the input stack delivers
const std::string Lang(254, 'x');

// Some entries are built from Lang at start-up. Objects of one source file are set up from top to
// bottom, so the table has to stay below Lang. The functions in pruefen capture nothing; they run
// after the load and read the global records.
const tEinstellungsfall Einstellungsfaelle[] = {
    {"StandardMwst",
     S("***Standardwert Mehrwertsteuer\r\nVoll 19,5 %\r\nhalb 7 %\r\nSonder 2,5 %\r\nab 01.07.25\r\n"_cp),
     [] {
         EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[0][Mw(tU::Voll)], 1.195);
         EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[0][Mw(tU::Halb)], 1.07);
         EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[0][Mw(tU::Sonderm)], 1.025);
         EXPECT_EQ(Daten.NeuesMwstDatum, TTMMJJZuDatum("01.07.25"));
         EXPECT_EQ(Daten.NeuesMwstDatumSt, "01.07.25");
     },
     {}},
    {"StandardMwstFehler",
     S("***Standardwert Mehrwertsteuer\r\nVoll x %\r\nab 99\r\nUnsinn\r\n"_cp),
     [] {
         // No line gave a readable rate, so the factor stays at 1.0, and without a readable date
         // the start of the new rates stays at DatumUltimo.
         EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[0][Mw(tU::Voll)], 1.0);
         EXPECT_EQ(Daten.NeuesMwstDatum, DatumUltimo);
     },
     {"Fehler: Der Mwst-Betrag kann nicht gelesen werden.",
      "Fehler: Die Zeile mit dem Datum, ab dem der neue Mwstbetrag gilt, kann nicht gelesen werden.",
      S("Fehler: Die Zeile mit den Mehrwertsteuerbeträgen kann nicht gelesen werden."_cp)}},
    {"KuenftigeMwst",
     S("***Standardwert Mehrwertsteuer künftig\r\nVoll 21 %\r\nab 01.01.26\r\n"_cp),
     [] {
         // Under this header the rate goes to row 1, but the date goes to the same field as under
         // the plain header.
         EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[1][Mw(tU::Voll)], 1.21);
         EXPECT_EQ(Daten.NeuesMwstDatum, TTMMJJZuDatum("01.01.26"));
     },
     {}},
    {"MwstZeitraeume",
     // the second section goes on after the period of the first; the factors come in the
     // order half, full, special
     S("***Mehrwertsteuer [Stichtag TTMMJJ;voll;halb;sonder]\r\n01.07.20;1.05;1.16;1.00\r\n"_cp),
     [] {
         // Entry 0 comes from Einstellungskoepfe, whose section is read first.
         EXPECT_EQ(Daten3.MwstZeitraum[0].Beginn, TTMMJJZuDatum("01.01.07"));
         EXPECT_EQ(Daten3.MwstZeitraum[1].Beginn, TTMMJJZuDatum("01.07.20"));
         EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[1].Faktoren[Mw(tU::Voll)], 1.16);
         EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[1].Faktoren[Mw(tU::Halb)], 1.05);
         // Counts the periods stored so far over both sections, which is how the second one
         // continues instead of starting again at 0.
         EXPECT_EQ(Kontenladen.MwstZeile, 2);
     },
     {}},
    {"TexteWerdenGekuerzt",
     "***Firma\r\n" + Lang + "\r\n***Steuernr\r\n" + Lang + "\r\n***Steuerberater\r\n" + Lang +
         "\r\n***Ausgangskorb\r\n" + Lang + "\r\n***Zeri\r\n" + Lang + "\r\n***Datev Berater\r\n" +
         Lang + "\r\n***Datev Mandant\r\n" + Lang + "\r\n",
     [] {
         EXPECT_EQ(Daten.Firma, Lang);
         // The line arrives with 254 characters. This field holds 30 of them, the Zeri path 99 and
         // the two Datev numbers 19, while the other fields checked here keep the full line.
         EXPECT_EQ(Daten.SteuerNr, std::string(30, 'x'));
         EXPECT_EQ(Daten.Steuerberater, Lang);
         EXPECT_EQ(Kontenladen.Ausgangskorb, Lang);
         EXPECT_EQ(Daten2.ZeriBinary, std::string(99, 'x'));
         EXPECT_EQ(Daten2.DatevBerater, std::string(19, 'x'));
         EXPECT_EQ(Daten2.DatevMandant, std::string(19, 'x'));
     },
     {}},
    {"KurzeTexte",
     "***Firma\r\nKunz & Co\r\n***Steuerberater\r\nB. Rat\r\n***Datev Mandant\r\n42\r\n",
     [] {
         EXPECT_EQ(Daten.Firma, "Kunz & Co");
         EXPECT_EQ(Daten.Steuerberater, "B. Rat");
         EXPECT_EQ(Daten2.DatevMandant, "42");
         // Not named in this section, so the value from Einstellungskoepfe remains.
         EXPECT_EQ(Daten.SteuerNr, "123/456/78901");
     },
     {}},
    {"Zahlen",
     S("***Umrechnungskurs\r\n1,5\r\n***Platz für die Buchungstexte\r\n55\r\n"
       "***Anzahl der Stellen für die Gegenstände\r\n9\r\n***Leseversuche\r\n4\r\n"
       "***Finanzamt\r\n3231\r\n***Arbeitnehmer\r\n7\r\n"_cp),
     [] {
         EXPECT_DOUBLE_EQ(Daten.EuroUmrechnung, 1.5);
         EXPECT_EQ(Daten.PlatzBuchungstexte, 55);
         EXPECT_EQ(Daten.DMStellen, 12);  // the first such header
         EXPECT_EQ(Daten.Gegenstandsstellen, 9);
         EXPECT_EQ(Daten.resetdatTrials, 4);
         EXPECT_EQ(Daten.FinanzamtNr, 3231);
         EXPECT_EQ(Daten.AnzahlArbeitnehmer, 7);
     },
     {}},
    {"ZahlenFehler",
     S("***Umrechnungskurs\r\nviel\r\n***Platz für die Buchungstexte\r\n256\r\n"
       "***Anzahl der Stellen für die Gegenstände\r\n-1\r\n***Leseversuche\r\nx\r\n"
       "***Finanzamt\r\n32a\r\n***Arbeitnehmer\r\n7 Leute\r\n"_cp),
     [] {
         // An unreadable number leaves the previous value in place: the 40 comes from
         // Einstellungskoepfe, the others were there before the load. 256 and -1 are numbers but
         // are refused like text.
         EXPECT_DOUBLE_EQ(Daten.EuroUmrechnung, 1.95583);
         EXPECT_EQ(Daten.PlatzBuchungstexte, 40);
         EXPECT_EQ(Daten.Gegenstandsstellen, 7);
         EXPECT_EQ(Daten.resetdatTrials, 1);
         // "32a" and "7 Leute" are refused as a whole; the digits in front are not used.
         EXPECT_EQ(Daten.FinanzamtNr, 0);
         EXPECT_EQ(Daten.AnzahlArbeitnehmer, 0);
     },
     {"Fehler: Bei \"Euro-Umrech...\" kann die Zahl nicht gelesen werden.",
      S("Fehler: Bei \"Platz für...\" kann die Zahl nicht gelesen werden."_cp),
      "Fehler: Bei \"Anzahl der Stellen...\" kann die Zahl nicht gelesen werden.",
      "Fehler: Bei \"Leseversuche\" kann die Zahl nicht gelesen werden.",
      S("Zeile: Ungültige 4-stellige Finanzamt-Nr"_cp), S("Zeile: Ungültige Eingabe von Anzahl Arbeitnehmer"_cp)}},
    {"KontenanfangWirdEinmalGeleert",
     "***Anfang der Konten-Dateien\r\nZweiter Kopf\r\n***Anfang der Konten\r\nZweites Konto\r\n",
     [] {
         // The list is emptied once per load, and later headers append to it. Emptying it at the
         // second header would lose "Kopf".
         EXPECT_EQ(Daten3.Kontenanfang[1], (std::vector<std::string>{"Kopf", "Zweiter Kopf"}));
         EXPECT_EQ(Daten3.Kontenanfang[0], (std::vector<std::string>{"Konto", "Zweites Konto"}));
     },
     {}},
    {"Ausgabepfad",
     "***Ausgabepfad\r\nAus/J*/ /\r\n",
     [] {
         // Slashes and blanks at the end are removed, while the star stays in the pattern. In the
         // current path it is replaced, here by 24.
         EXPECT_EQ(Ausgabe.Ausgabepfadmuster, "Aus/J*");
         EXPECT_EQ(Ausgabe.AusgabepfadAktuell, "Aus/J24");
     },
     {}},
    {"Zeitraeume",
     S("***Zeiträume\r\nQ1 01.01 31.03\r\nX\r\nZ 01.04\r\nF 01.01 Ende\r\n"_cp),
     [] {
         const auto& t = Zeitraeume.Zeitraumtabelle;
         EXPECT_EQ(t[0].Name, "Q1");
         EXPECT_EQ(t[0].Anfang, TTMMZuTagescode("01.01"));
         EXPECT_EQ(t[0].Ende, TTMMZuTagescode("31.03"));
         EXPECT_EQ(t[1].Name, "F");  // taken, and reported
         EXPECT_EQ(Kontenladen.ZeitraumZeile, 2);
     },
     {S("Fehler: Bei \"Zeiträume\" muss \"NAME MM.TT MM.TT\" geschrieben werden."_cp),
      S("Fehler: Bei \"Zeiträume\" muss \"NAME MM.TT MM.TT\" geschrieben werden."_cp)}},
    {"Anmeldezeitraeume",
     "***Umsatzsteueranmeldung\r\n12\r\n4\r\n***Lohnsteueranmeldung\r\n1\r\n",
     [] {
         // The 4 in the second line replaces the 12 of the first. Four returns a year are stored
         // as 1, one return a year as 2.
         EXPECT_EQ(Daten.Ust_Zeitraum, 1);
         EXPECT_EQ(Daten.Lst_Zeitraum, 2);
     },
     {}},
    {"AnmeldezeitraeumeFehler",
     "***Umsatzsteueranmeldung\r\n1\r\n3\r\n***Lohnsteueranmeldung\r\n4\r\n6\r\n",
     [] {
         // The refused second line under each header leaves the value of the first one standing.
         EXPECT_EQ(Daten.Ust_Zeitraum, 2);
         EXPECT_EQ(Daten.Lst_Zeitraum, 1);
     },
     {S("Zeile: nicht zulässiger Umsatzsteuer-Voranmeldungs-Zeitraum (nur 12, 4, 1 erlaubt)"_cp),
      S("Zeile: nicht zulässiger Lohnsteueranmeldungs-Zeitraum (nur 12, 4, 1 erlaubt)"_cp)}},
    {"Schweiz",
     "***Schweiz\r\nRappen\r\nHochkomma\r\nsonst nichts\r\n",
     [] {
         // The first two lines switch on one field each; the last one is passed over without a
         // message.
         EXPECT_TRUE(Daten.Rappenrundung);
         EXPECT_TRUE(Daten.Hochkomma);
     },
     {}},
    {"ProtokollNurImErstenDurchlauf",
     S("***Protokoll\r\nwöchentlich\r\n"_cp),
     [] { EXPECT_EQ(Daten.Protokollfunktion, 2); },
     {}},
    {"Gegenstaende",
     S("***Gegenstände ausführlich\r\nJawohl\r\n***Gegenstände unterscheiden\r\nnein\r\n"_cp),
     [] {
         // The answer need not be exactly "ja": "Jawohl" counts as yes.
         EXPECT_TRUE(Daten.GegAusfuehrlich);
         EXPECT_FALSE(Daten.GegIgnoriereGrossKlein);
     },
     {}},
    {"GegenstaendeGrossKlein",
     S("***Gegenstände ausführlich\r\nnein\r\n***Gegenstände unterscheiden\r\nja\r\n"_cp),
     [] {
         EXPECT_FALSE(Daten.GegAusfuehrlich);
         EXPECT_TRUE(Daten.GegIgnoriereGrossKlein);
     },
     {}},
    {"Sitzung",
     S("***Sitzung\r\nZWEIWÖCHENTLICH\r\n\r\nnie\r\n"_cp),
     [] { EXPECT_EQ(Daten.Sitzungsperiode, 2); },
     {"Fehler: Bei ***Sitzung wurde eine unbekannte Periode angegeben."}},
    {"InterpretationAbsolut",
     "***Interpretation Mehrwertsteuer\r\nAbsolut\r\nwarnen\r\nbeliebig\r\n",
     [] {
         // The two accepted lines set separate fields, and the third is the one reported.
         EXPECT_TRUE(Daten.MwstAbsolut);
         EXPECT_TRUE(Daten.MwstAltAlgoTest);
     },
     {S("Zeile: Ungültige Eingabe unterhalb von ***Interpretation Mehrwertsteuer"_cp)}},
    {"UnbekannterKopfUebergehtSeineZeilen",
     "***Voellig unbekannt\r\nKunz & Co\r\n",
     [] { EXPECT_EQ(Daten.Firma, "Muster GmbH"); },
     {"Fehler: Unbekanntes Stern-Kommando!"}},
    {"OhneEinstellungenNurDerAusgabepfad",
     "***Firma\r\nKunz & Co\r\n***Finanzamt\r\nabc\r\n***Ausgabepfad\r\nAus\r\n",
     [] {
         // The test empties the firm name before loading, so an empty name shows that the header
         // was not evaluated. "abc" under ***Finanzamt draws no message for the same reason.
         EXPECT_EQ(Daten.Firma, "");
         EXPECT_EQ(Daten.FinanzamtNr, 0);
         EXPECT_EQ(Ausgabe.Ausgabepfadmuster, "Aus");
     },
     {},
     false},
};

// Joins the helpers of Kontenplanladen with the parameter interface. The underscore at the end
// keeps the name apart from the constant Einstellungskoepfe.
class Einstellungskoepfe_ : public Kontenplanladen, public ::testing::WithParamInterface<tEinstellungsfall> {};

TEST_P(Einstellungskoepfe_, SetzenIhreFelderUndMeldenFehlerAnDerZeile) {
    const tEinstellungsfall& f = GetParam();
    // Needed by the case that loads without settings and expects the name to be still empty.
    Daten.Firma.clear();
    Kontenladen.EinstellungenAusKontplan = f.ausKontplan;
    // The section follows a chart that loads without messages, so those compared below stem from
    // the section.
    ASSERT_TRUE(Laden(Grundplan + Einstellungskoepfe + f.abschnitt));
    EXPECT_EQ(Meldungen(), f.meldungen) << Schirm.AlsText();
    // a reported line names the line at fault
    for (const auto& fs : Schirm.Fundstellen) {
        // Here the unknown header is itself the line at fault. It opens the section, so the search
        // below, which asks for a line break before the text, would not find it.
        if (fs.meldung.starts_with("Unbekanntes")) continue;
        // The line breaks on both sides force a match of a whole line; otherwise a short text such
        // as "X" could be found inside another one.
        EXPECT_NE(f.abschnitt.find("\n" + fs.zeilentext + "\r\n"), std::string::npos) << fs.zeilentext;
        EXPECT_GT(fs.zeilennummer, 0);
    }
    f.pruefen();
}

// The name field replaces the running number, so a failing setting header can be recognised from
// the test name.
INSTANTIATE_TEST_SUITE_P(Alle, Einstellungskoepfe_, ::testing::ValuesIn(Einstellungsfaelle),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace km
