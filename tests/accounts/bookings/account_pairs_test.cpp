/*
 * Tests how a debit:credit pair is read from a booking line and which VAT kind follows from
 * accounts, letters and text. Input and results pass through globals: a test fills Eingabe.Zeile,
 * KontenpaarLesen leaves its answer in Kontenpaar, and messages pile up in Schirm.Fundstellen
 * until they are cleared. The first fixture checks single readings against fixed expectations. The
 * second repeats readings while a tKontenpaarGedaechtnis object is alive and demands the same
 * results as without it.
 */
#include "accounts/bookings/account_pairs.h"

#include <gtest/gtest.h>

#include "accounts/chart/account_tables.h"
#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "base/files/input_files.h"
#include "sample_accounts.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

// Positions in the account tables, used below to index Konten.Nummern. They must match the order
// in which the sample firm enters its accounts; 0 in an expectation means that the side was not
// found.
constexpr std::int32_t K1000 = 1, B1200 = 2, K4400 = 3, K8400 = 4, K1776 = 5, K4300 = 6, K4900 = 7, K0400 = 8,
                       K8300 = 9, A2000 = 10;

class KontenpaarTest : public test::FirmaTest {
  protected:
    // The base fixture runs first, then the sample firm is created. The two VAT switches are set
    // last, so every test starts with the relative rule and without the comparison of both rules.
    void SetUp() override {
        FirmaTest::SetUp();
        test::HandelsfirmaAnlegen();
        Daten.MwstAbsolut = false;
        Daten.MwstAltAlgoTest = false;
    }
    // Reads the pair of a booking line made of a date, the part and a text.
    std::uint8_t Lesen(const std::string& teil, bool melden = true, const std::string& text = "Beleg") {
        // The date and its blank take nine characters, so a pair at the start of the part is found
        // at position 10. Kontenpaar is reset so that no earlier result can pass for a new one;
        // messages are not cleared here.
        Eingabe.Zeile = "01.03.24 " + teil + " " + text;
        Kontenpaar = tKontenpaar{};
        std::uint8_t paarposition = 0;
        KontenpaarLesen(melden, false, paarposition, true);
        return paarposition;
    }
    std::vector<std::string> Meldungen() const {
        std::vector<std::string> m;
        // The severity is put before the text, which is why one expectation below begins with
        // "Fehler: Fehler:": that message carries the word itself.
        for (const auto& f : Schirm.Fundstellen) m.push_back(f.schwere + ": " + f.meldung);
        return m;
    }
};

TEST_F(KontenpaarTest, VatDecision) {
    const std::string keine;
    const std::string hinweisMarkierung = std::string(
        "Warnung: Eine Mehrwertsteuerbehandlung ist nur möglich, wenn eines der zwei Konten im Kontenplan "
        "mit (o) (h) "
        "(v) (s) markiert ist und das andere nicht."_cp);
    struct Fall {
        const char* teil;
        bool absolut;
        const char* text;
        std::int32_t soll, haben;
        const char* buchstaben;
        tU standard, gewaehlt;
        std::string meldung;  // the one report expected, or empty
    };
    // Rows differ in one respect at a time. Among several VAT letters the last one decides (o
    // gives Null, oh Halb, ohv Voll), while n and r leave the default alone. 4400:0400 shows the
    // two rules apart: Null when relative, Voll when absolute. The h on 8400:1000 is an error for
    // "Verkauf" but accepted for "Storno Verkauf" and "Korrektur". A refused capital V leaves the
    // letters empty and the default in force.
    const Fall faelle[] = {
        {"K:4400 100,00", false, "Porto", K1000, K4400, "", tU::Voll, tU::Voll, keine},
        {"1000:8400 v 119,00", false, "Kasse", K1000, K8400, "v", tU::Voll, tU::Voll, keine},
        {"1000:8400 v 119,00", true, "Kasse", K1000, K8400, "v", tU::Voll, tU::Voll, keine},
        {"1000:8400 -50,00", false, "Kasse", K1000, K8400, "", tU::Voll, tU::Voll, keine},
        {"1000:8400 ohv 10,00", false, "Kasse", K1000, K8400, "ohv", tU::Voll, tU::Voll, keine},
        {"1000:8400 o 10,00", false, "Kasse", K1000, K8400, "o", tU::Voll, tU::Null,
         "Fehler: Da das Konto 8400 mit (v!) (Ausrufezeichen) markiert wurde, darf hier keine abweichende "
         "Mwst "
         "angegeben werden."},
        {"1000:8400 oh 10,00", false, "Kasse", K1000, K8400, "oh", tU::Voll, tU::Halb,
         "Fehler: Da das Konto 8400 mit (v!) (Ausrufezeichen) markiert wurde, darf hier keine abweichende "
         "Mwst "
         "angegeben werden."},
        {"1000:8400 nr 10,00", false, "Kasse", K1000, K8400, "nr", tU::Voll, tU::Voll, keine},
        {"1000:8300 bs 10,00", false, "Kasse", K1000, K8300, "bs", tU::Halb, tU::Sonderm, keine},
        {"1000:1200 h 10,00", false, "Geldtransit", K1000, B1200, "h", tU::Null, tU::Null, hinweisMarkierung},
        {"4400:4300 v 10,00", false, "Umbuchung", K4400, K4300, "v", tU::Null, tU::Null, hinweisMarkierung},
        {"4400:4300 10,00", true, "Umbuchung", K4400, K4300, "", tU::Voll, tU::Voll, keine},
        // An expense paid from a current account may carry a letter although neither is marked.
        {"4900:1200 v 10,00", false, "Porto", K4900, B1200, "v", tU::Null, tU::Voll, hinweisMarkierung},
        {"4400:1776 s 10,00", false, "Ust", K4400, K1776, "s", tU::Null, tU::Null,
         "Fehler: Fehler: Automatisches Herausziehen von Mwst. mit \"s\" bei einer direkten Buchung auf ein "
         "Umsatzsteuerkonto"},
        {"8400:1000 h 10,00", false, "Verkauf", K8400, K1000, "h", tU::Voll, tU::Halb,
         "Fehler: Da das Konto 8400 mit (v!) (Ausrufezeichen) markiert wurde, darf hier keine abweichende "
         "Mwst "
         "angegeben werden."},
        {"8400:1000 h 10,00", false, "Storno Verkauf", K8400, K1000, "h", tU::Voll, tU::Halb, keine},
        {"8400:1000 h 10,00", false, "Korrektur", K8400, K1000, "h", tU::Voll, tU::Halb, keine},
        {"4400:1000 h 10,00", false, "Porto", K4400, K1000, "h", tU::Voll, tU::Halb, keine},
        {"4400:0400 10,00", false, "Anlage", K4400, K0400, "", tU::Null, tU::Null, keine},
        {"4400:0400 10,00", true, "Anlage", K4400, K0400, "", tU::Voll, tU::Voll, keine},
        {"0400:1200 10,00", false, "Anlage", K0400, B1200, "", tU::Voll, tU::Voll, keine},
        {"0400:1200 10,00", true, "Anlage", K0400, B1200, "", tU::Voll, tU::Voll, keine},
        {"1000:2000 10,00", true, "Einlage", K1000, A2000, "", tU::Null, tU::Null, keine},
        {"2000:4300 10,00", true, "Privat", A2000, K4300, "", tU::Halb, tU::Halb, keine},
        {"4900:1200 10,00", true, "Porto", K4900, B1200, "", tU::Null, tU::Null, keine},
        {"1776:8400 10,00", false, "Ust", K1776, K8400, "", tU::Null, tU::Null, keine},
        {"1776:8400 10,00", true, "Ust", K1776, K8400, "", tU::Null, tU::Null, keine},
        {"1000:8400 V 119,00", false, "Kasse", K1000, K8400, "", tU::Voll, tU::Voll,
         std::string(
             "Fehler: als Mwst-Kennbuchstaben rechts vom Buchungssatz sind nur folgende Buchstaben zulässig: "
             "bravsohn"_cp)},
        {"4400:Q 10,00", false, "Porto", K4400, 0, "", tU::Voll, tU::Voll,
         "Fehler: Haben-Bezeichnung gibt es nicht"},
        {"4401:1000 10,00", false, "Porto", 0, K1000, "", tU::Null, tU::Null,
         "Fehler: Soll-Bezeichnung gibt es nicht"},
    };
    for (const Fall& f : faelle) {
        // Without clearing, the messages of earlier rows would count against this one.
        Schirm.Fundstellen.clear();
        Daten.MwstAbsolut = f.absolut;
        Lesen(f.teil, true, f.text);
        const std::string wo = std::string(f.teil) + (f.absolut ? " absolut " : " relativ ") + f.text;
        EXPECT_EQ(Kontenpaar.Sollkonto, f.soll) << wo;
        EXPECT_EQ(Kontenpaar.Habenkonto, f.haben) << wo;
        EXPECT_EQ(Kontenpaar.PaarKennbuchstaben, f.buchstaben) << wo;
        EXPECT_EQ(Kontenpaar.StandardMwstArtDesPaares, f.standard) << wo;
        EXPECT_EQ(Kontenpaar.GewaehlteMwstArt, f.gewaehlt) << wo;
        // An empty expectation means no message of any severity; otherwise exactly one message may
        // appear.
        if (f.meldung.empty())
            EXPECT_TRUE(Schirm.Fundstellen.empty()) << wo << "\n" << Schirm.AlsText();
        else
            EXPECT_EQ(Meldungen(), std::vector<std::string>{f.meldung}) << wo;
    }
}

// Whether a chosen VAT kind is booked as chosen, as the booking dialog asks it, agrees
// with the reader of the line the dialog writes: the kind's letter when it is not the
// pair's default, and the kind is the one read, without an error.
TEST_F(KontenpaarTest, VatKindBookableAgreesWithTheReader) {
    // Ten accounts give 90 ordered pairs; with two texts, four VAT kinds and both rules that makes
    // 1440 comparisons.
    const std::int32_t konten[] = {K1000, B1200, K4400, K8400, K1776, K4300, K4900, K0400, K8300, A2000};
    int buchbar = 0, nicht = 0;
    for (const bool absolut : {false, true}) {
        Daten.MwstAbsolut = absolut;
        for (std::int32_t soll : konten)
            for (std::int32_t haben : konten) {
                if (soll == haben) continue;
                for (const char* text : {"Kasse", "Storno Kasse"})
                    for (const tU art : {tU::Null, tU::Halb, tU::Voll, tU::Sonderm}) {
                        std::string meldung;
                        // The default depends on the rule in force, so it is asked again under
                        // each one, with messages off.
                        const tU standard = StandardMwstArt(soll, haben, meldung, false);
                        const std::string paar = Konten.Nummern[static_cast<std::size_t>(soll)] + ":" +
                                                 Konten.Nummern[static_cast<std::size_t>(haben)];
                        // The default kind is written without a letter, as the dialog does; the
                        // other kinds need theirs.
                        const std::string buchstabe = art == standard ? "" : std::string(1, MwstKennbuchstabe(art));
                        Schirm.Fundstellen.clear();
                        Lesen(paar + " " + buchstabe + (buchstabe.empty() ? "" : " ") + "10,00", true, text);
                        bool fehler = false;
                        // A warning does not make a booking unusable, so just the severity
                        // "Fehler" counts as a refusal.
                        for (const auto& f : Schirm.Fundstellen) fehler = fehler || f.schwere == "Fehler";
                        const bool gelesen = !fehler && Kontenpaar.GewaehlteMwstArt == art;
                        EXPECT_EQ(MwstArtBuchbar(soll, haben, art, text), gelesen)
                            << paar << " " << buchstabe << " " << text << (absolut ? " absolut" : " relativ");
                        (gelesen ? buchbar : nicht) += 1;
                    }
            }
    }
    // Both answers occur in the table.
    EXPECT_GT(buchbar, 50);
    // These lower bounds keep the comparison meaningful: if the reader accepted or refused
    // everything, agreement would prove little.
    EXPECT_GT(nicht, 50);
}

TEST_F(KontenpaarTest, LetterCountAndPairPosition) {
    // All three VAT letters of "ohv" are counted, while "nb" counts as 0. The position stays at 10
    // with an account letter as well as a number.
    EXPECT_EQ(Lesen("1000:8400 ohv 10,00"), 10);
    EXPECT_EQ(Kontenpaar.KennbuchstabenAnzahl, 3);
    EXPECT_EQ(Lesen("K:8400 nb 10,00"), 10);
    EXPECT_EQ(Kontenpaar.KennbuchstabenAnzahl, 0);
    // Without a date the pair starts the line, which shows that positions count from 1.
    Eingabe.Zeile = "K:4400 10,00";
    std::uint8_t paarposition = 0;
    KontenpaarLesen(true, false, paarposition, true);
    EXPECT_EQ(paarposition, 1);
    EXPECT_EQ(Kontenpaar.Sollkonto, K1000);
}

// With messages off, the warning about unmarked accounts and the one about a wrong letter stay
// silent. A conflict with a forced marker and an unknown account are still reported. Nothing is
// cleared between the readings, so the count runs 0, 0, 1, 2.
TEST_F(KontenpaarTest, QuietReadingReportsOnlyMissingAccountsAndForcedMarkers) {
    Lesen("1000:1200 h 10,00", false);
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    EXPECT_EQ(Kontenpaar.GewaehlteMwstArt, tU::Null);
    Lesen("1000:8400 V 10,00", false);
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    Lesen("8400:1000 h 10,00", false);
    EXPECT_EQ(Schirm.Fundstellen.size(), 1u);
    Lesen("4400:Q 10,00", false);
    EXPECT_EQ(Schirm.Fundstellen.size(), 2u);
    EXPECT_EQ(Schirm.Fundstellen.back().meldung, "Haben-Bezeichnung gibt es nicht");
}

TEST_F(KontenpaarTest, LineWithoutPair) {
    Lesen("Miete 100,00", false);
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    // A value planted to show whether the failed reading writes to the results. KontenpaarLesen is
    // called directly, since Lesen would reset Kontenpaar first.
    Kontenpaar.Sollkonto = 7;
    Eingabe.Zeile = "01.03.24 Miete 100,00";
    std::uint8_t p = 0;
    KontenpaarLesen(true, false, p, true);
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].meldung,
              "X:X Buchungssatz nicht gefunden! X darf entweder ein Zeichen (Buchstabeoder Ziffer) oder eine "
              "Zahlenfolge von 2 bis 9 Ziffern sein!");
    EXPECT_EQ(Kontenpaar.Sollkonto, 7);  // the results stay as they were
    // A ':' at the very end or start is no pair.
    Eingabe.Zeile = ":01.03.24 Miete 100,00:";
    KontenpaarLesen(true, false, p, true);
    // The second failed reading adds its message to the first, hence two.
    EXPECT_EQ(Schirm.Fundstellen.size(), 2u);
}

// The line used here draws a forced-marker error in a full reading, so the empty message list
// proves that the VAT part was skipped.
TEST_F(KontenpaarTest, OnlyAccountsSkipsTheVatAnalysis) {
    Eingabe.Zeile = "01.03.24 8400:1000 h 10,00 Verkauf";
    std::uint8_t p = 0;
    KontenpaarLesen(false, true, p, false);
    EXPECT_EQ(Kontenpaar.Sollkonto, K8400);
    EXPECT_EQ(Kontenpaar.Habenkonto, K1000);
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    // Neither side is a valid account. Reading for the accounts alone says nothing about it,
    // whereas the full reading at the end reports it even though messages are off.
    Eingabe.Zeile = "01.03.24 x1:y1 10,00 Verkauf";
    KontenpaarLesen(false, true, p, false);
    EXPECT_TRUE(Schirm.Fundstellen.empty());
    KontenpaarLesen(false, false, p, false);
    EXPECT_EQ(Meldungen(), (std::vector<std::string>{"Fehler: Soll-Kontoangabe nicht OK",
                                                     "Fehler: Haben-Kontoangabe nicht OK",
                                                     "Fehler: Haben-Bezeichnung gibt es nicht"}));
}

// The switch makes the reader work out both rules and warn when they differ. They do for 4400:0400
// (Null against Voll), but not for 1000:8400, where both give Voll.
TEST_F(KontenpaarTest, WarningWhenTheRulesDisagree) {
    Daten.MwstAltAlgoTest = true;
    Lesen("4400:0400 10,00");
    EXPECT_EQ(Meldungen(),
              std::vector<std::string>{"Warnung: Achtung! Hier unterscheidet sich die absolute/relative "
                                       "Standard-Mwst-Behandlung!"});
    Schirm.Fundstellen.clear();
    Lesen("1000:8400 10,00");
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

// A pair with an empty debit side is completed with the automatic counter account, here K for
// 1000. The kind of account decides the side: the expense 4400 goes to debit and becomes 4400:K,
// the revenue 8400 to credit and becomes K:8400. The line itself is rewritten before the pair is
// read.
TEST_F(KontenpaarTest, ShortFormWithAutomaticCounterAccount) {
    Konten.Gegenkontoautomatik = K1000;
    Lesen(":4400 10,00", true, "Porto");
    EXPECT_EQ(Eingabe.Zeile, "01.03.24 4400:K 10,00 Porto");
    EXPECT_EQ(Kontenpaar.Sollkonto, K4400);
    EXPECT_EQ(Kontenpaar.Habenkonto, K1000);
    Lesen(":8400 v 10,00", true, "Verkauf");
    EXPECT_EQ(Eingabe.Zeile, "01.03.24 K:8400 v 10,00 Verkauf");
    EXPECT_EQ(Kontenpaar.Sollkonto, K1000);
    EXPECT_EQ(Kontenpaar.Habenkonto, K8400);
    EXPECT_EQ(Kontenpaar.PaarKennbuchstaben, "v");
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();

    // A balance account can stand on either side, so nothing is filled in: the line stays as it
    // was and a message asks for the full pair.
    Lesen(":1200 10,00", true, "Bank");
    EXPECT_EQ(Eingabe.Zeile, "01.03.24 :1200 10,00 Bank");
    ASSERT_FALSE(Schirm.Fundstellen.empty());
    EXPECT_EQ(
        Schirm.Fundstellen[0].meldung,
        std::string(
            "Bei Bestandskonten muss immer der vollständige Soll:Haben Buchungssatz angegeben werden."_cp));

    // The second argument is the position of the colon, counted from 1: it is 1 in ":4400" and 5
    // in "4400:K". False means that the short form was refused; a line that needs no change
    // returns true.
    std::string zeile = ":4400";
    EXPECT_TRUE(AutoGegenkontoEinsetzen(zeile, 1));
    EXPECT_EQ(zeile, "4400:K");
    zeile = ":8400";
    EXPECT_TRUE(AutoGegenkontoEinsetzen(zeile, 1));
    EXPECT_EQ(zeile, "K:8400");
    zeile = ":1200";
    EXPECT_FALSE(AutoGegenkontoEinsetzen(zeile, 1));
    EXPECT_EQ(zeile, ":1200");
    zeile = "4400:K";  // no short form: nothing to do
    EXPECT_TRUE(AutoGegenkontoEinsetzen(zeile, 5));
    EXPECT_EQ(zeile, "4400:K");

    // With no automatic counter account set, the short form is left alone and this still counts as
    // success.
    Konten.Gegenkontoautomatik = 0;
    zeile = ":4400";
    EXPECT_TRUE(AutoGegenkontoEinsetzen(zeile, 1));
    EXPECT_EQ(zeile, ":4400");
}

TEST_F(KontenpaarTest, CorrectionWords) {
    struct Fall {
        std::string text;
        bool erwartet;
        std::int32_t position;
    };
    // Positions count from 1, with 0 for no match: "storniert" follows the five letters and the
    // blank of "Miete ", so it starts at 7. "STORNO" fails because case matters. In both orders of
    // Storno and Korrektur the position is that of Storno, so the order of the word list decides
    // and not the order in the text.
    const Fall faelle[] = {
        {"Storno Miete", true, 1},
        {"Miete storniert", true, 7},
        {std::string("Rücknahme Ware"_cp), true, 1},
        {"Miete", false, 0},
        {"STORNO", false, 0},
        {"Korrektur Storno", true, 11},  // the later word of the list counts
        {"Storno Korrektur", true, 1},
        {"Aufl. Rückstellung", true, 1},
        {"Erstattung", true, 1},
    };
    for (const Fall& f : faelle) {
        // Starts at 0 for each row, so a position from the row before cannot be taken for a
        // result.
        std::int32_t p = 0;
        EXPECT_EQ(KorrekturbuchungErkennen(f.text, p), f.erwartet) << f.text;
        EXPECT_EQ(p, f.position) << f.text;
    }
}

TEST_F(KontenpaarTest, SmallHelpers) {
    EXPECT_EQ(MwstKennbuchstabe(tU::Null), 'o');
    EXPECT_EQ(MwstKennbuchstabe(tU::Halb), 'h');
    EXPECT_EQ(MwstKennbuchstabe(tU::Voll), 'v');
    EXPECT_EQ(MwstKennbuchstabe(tU::Sonderm), 's');
    // The error kind has no letter; callers that build text from the result must not append this
    // zero character.
    EXPECT_EQ(MwstKennbuchstabe(tU::UFehler), '\0');
    // Puts one expense account into the net set. The next checks show that its side in the pair
    // makes no difference while the other account is a balance account.
    KontoInMengeAufnehmen(K4400, Menge::NETTOBUCHUNGSKONTEN);
    EXPECT_TRUE(StandardNettoKonto(K4400, B1200));
    EXPECT_TRUE(StandardNettoKonto(B1200, K4400));
    EXPECT_FALSE(StandardNettoKonto(K8400, B1200));
    EXPECT_FALSE(StandardNettoKonto(K1000, B1200));
    // With two profit-and-loss accounts the debit one decides.
    EXPECT_FALSE(StandardNettoKonto(K4900, K4400));
    std::string m;
    Daten.MwstAbsolut = true;
    EXPECT_EQ(StandardMwstArt(K4400, K0400, m, false), tU::Voll);
    // Gives the answer of the rule that is not in force: with the absolute rule on, that is the
    // relative one, Null for this pair.
    EXPECT_EQ(AndereMwstArt(K4400, K0400, m, false), tU::Null);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Feeds 5000 lines of 0 to 39 characters to the reader and to the short-form helper. No result is
// checked; the test passes if each call returns.
TEST_F(KontenpaarTest, ArbitraryLinesNeitherCrashNorHang) {
    Konten.Gegenkontoautomatik = K1000;
    static const std::string zeichen = " :0123456789KBAQvbrsohnV-,.";
    // A fixed seed makes each run produce the same lines, so a failure can be repeated.
    std::uint32_t zustand = 99;
    for (int i = 0; i < 5000; ++i) {
        std::string zeile;
        for (int k = 0; k < i % 40; ++k) {
            zustand = zustand * 1664525u + 1013904223u;
            // The upper bits are used because the low bits of such a generator repeat after a
            // short cycle.
            zeile += zeichen[(zustand >> 16) % zeichen.size()];
        }
        Eingabe.Zeile = zeile;
        std::uint8_t p = 0;
        // The two remainders run through all four combinations of the flags within six lines.
        KontenpaarLesen(i % 2 == 0, i % 3 == 0, p, true);
        std::string kopie = zeile;
        // Positions run from 0 to one past the line's length, so both invalid ends are tried as
        // well.
        AutoGegenkontoEinsetzen(kopie, static_cast<std::size_t>(i) % (zeile.size() + 2));
    }
    SUCCEED();
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Everything a reading of a pair leaves: the results, the line (the short form rewrites
// it), the pair's position and the messages in their order.
struct tLesung {
    std::int32_t soll, haben;
    std::string buchstaben;
    tU standard, gewaehlt;
    std::uint8_t anzahl, paarposition;
    std::string zeile;
    std::vector<std::string> meldungen;
    // The defaulted comparison covers every member, so a difference in a message or in the
    // rewritten line fails a test just as a wrong account does.
    bool operator==(const tLesung&) const = default;
};

// Compares whole readings made with and without remembered pairs, using the accounts and switches
// of the base fixture.
class GemerktesKontenpaarTest : public KontenpaarTest {
  protected:
    // Reads the line from results no reading could give, so that a result left
    // untouched (the VAT kinds of a reading for the accounts alone) shows as such.
    tLesung Lesung(const std::string& zeile, bool melden, bool nurKonten) {
        Schirm.Fundstellen.clear();
        Eingabe.Zeile = zeile;
        Kontenpaar = tKontenpaar{-7, -7, "x", tU::Sonderm, tU::Sonderm, 99};
        // Like the values above, 77 is a marker that shows whether the reading set the position.
        std::uint8_t paarposition = 77;
        KontenpaarLesen(melden, nurKonten, paarposition, true);
        const auto& kp = Kontenpaar;
        return {kp.Sollkonto,        kp.Habenkonto, kp.PaarKennbuchstaben, kp.StandardMwstArtDesPaares,
                kp.GewaehlteMwstArt, kp.KennbuchstabenAnzahl, paarposition, Eingabe.Zeile, Meldungen()};
    }
    // Each line read in each way while pairs are remembered, three times over the
    // whole list, gives what it gives read alone.
    void WieAlleinGelesen(const std::vector<std::string>& zeilen) {
        // Each pair is read in all four ways in turn, so what one way remembers is at once used by
        // the next, which may want messages or the VAT part that the first one left out.
        const std::pair<bool, bool> arten[] = {{true, false}, {false, false}, {false, true}, {true, true}};
        // The reference readings must be taken before the memory object exists; afterwards they
        // could come from remembered pairs themselves.
        std::vector<tLesung> allein;
        for (const auto& z : zeilen)
            for (auto [melden, nurKonten] : arten) allein.push_back(Lesung(z, melden, nurKonten));
        // Its lifetime alone matters: pairs are remembered from here until the function ends, so
        // the next call starts afresh.
        const tKontenpaarGedaechtnis gedaechtnis;
        for (int runde = 0; runde < 3; ++runde) {
            // Restarts in every round, because the loops visit lines and ways in the same order as
            // the reference readings.
            std::size_t i = 0;
            for (const auto& z : zeilen)
                for (auto [melden, nurKonten] : arten)
                    EXPECT_EQ(Lesung(z, melden, nurKonten), allein[i++])
                        << "\"" << z << "\" melden " << melden << " nurKonten " << nurKonten << " Runde " << runde;
        }
    }
};

TEST_F(GemerktesKontenpaarTest, RememberedPairGivesWhatAFreshReadingGives) {
    // Needed for the short-form lines in the list, which would otherwise stay as they are.
    Konten.Gegenkontoautomatik = K1000;
    // 4901 stands for two accounts: its message comes on every use
    NummerEintragen(K4900, "4901");
    NummerEintragen(K4300, "4901");
    const std::vector<std::string> zeilen = {
        "01.03.24 Kasse 1000:8400 v 119,00",
        "01.03.24 Verkauf 8400:1000 h 10,00",         // forced marker: an error
        "01.03.24 Storno Verkauf 8400:1000 h 10,00",  // the same pair, corrected: none
        "01.03.24 Verkauf 8400:1000 h 10,00",
        "01.03.24 Geldtransit 1000:1200 h 10,00",  // a warning, on every use
        "01.03.24 Umbuchung 4400:4300 10,00",
        "01.03.24 Porto 4900:1200 v 10,00",
        "01.03.24 Ust 4400:1776 s 10,00",
        "01.03.24 Kasse 1000:8400 V 119,00",  // letters not allowed
        "01.03.24 Kasse 1000:8400 -5,00",
        "01.03.24 Kasse 1000:8400",
        "01.03.24 Kasse 1000:8400   ",
        "01.03.24 Kasse 1000:8400 ohv",
        "01.03.24 Kasse 1000:8400 ohv 5,00",
        "01.03.24 Kasse K:B 5,00",
        "01.03.24 Kasse K:B",
        "01.03.24 Kasse K:Bx 5,00",
        "01.03.24 Porto 4400:Q 10,00",
        "01.03.24 Porto 4401:1000 10,00",
        "01.03.24 Porto x1:y1 10,00",
        "01.03.24 Porto 4901:1000 10,00",
        "01.03.24 Porto 1000:4901 10,00",
        "01.03.24 Porto :4400 10,00",  // short form: the automatic counter account
        "01.03.24 Porto :8400 10,00",
        "01.03.24 Porto :1200 10,00",  // no short form for a balance account
        "01.03.24 Porto 1000:8400:",
        "01.03.24 Porto 1000:8400: 5,00",
        "01.03.24 Porto 1000:8400 bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb 5,00",  // too long to remember
        "01.03.24 Porto 1000:8400 v",
        "01.03.24 Porto 1000:84009 v",
        "1000:8400 v 5,00",
    };
    // Each pass takes its own reference readings and opens a new memory, so nothing remembered
    // under one rule reaches the other.
    for (const bool absolut : {false, true}) {
        Daten.MwstAbsolut = absolut;
        WieAlleinGelesen(zeilen);
    }
    // Repeats the list with the comparison of both rules on, so its additional warning must also
    // come back for remembered pairs. The absolute rule is still set from the loop.
    Daten.MwstAltAlgoTest = true;
    WieAlleinGelesen(zeilen);
}

TEST_F(GemerktesKontenpaarTest, ArbitraryLinesGiveWhatAFreshReadingGives) {
    Konten.Gegenkontoautomatik = K1000;
    NummerEintragen(K4900, "49");
    NummerEintragen(K4300, "49");
    // few characters, so that the same pair texts come back in other lines
    static const std::string zeichen = " ::0148KBvhos-,";
    std::uint32_t zustand = 4711;
    std::vector<std::string> zeilen;
    for (int i = 0; i < 400; ++i) {
        std::string zeile;
        // Lines are 3 to 16 characters long, short enough for pairs to end up at the very end of a
        // line too.
        for (int k = 0; k < 3 + i % 14; ++k) {
            zustand = zustand * 1664525u + 1013904223u;
            zeile += zeichen[(zustand >> 16) % zeichen.size()];
        }
        zeilen.push_back(zeile);
    }
    WieAlleinGelesen(zeilen);
}

TEST_F(GemerktesKontenpaarTest, ANewReaderSeesTheChartAsItIsNow) {
    const std::string zeile = "01.03.24 Kasse K:8400 v 119,00";
    {
        // The block limits the life of this memory: it must be gone before the fresh reading
        // further down.
        const tKontenpaarGedaechtnis gedaechtnis;
        EXPECT_EQ(Lesung(zeile, true, false).soll, K1000);
        EXPECT_EQ(Lesung(zeile, true, false).standard, tU::Voll);
        {
            // a nested reader (an imported file) keeps what the outer one remembered
            const tKontenpaarGedaechtnis verschachtelt;
        }
        // The letter is moved to another account while the memory lives. The reading still returns
        // the old account, so a change to the chart takes effect for a pair already read once a
        // new outermost memory begins.
        Konten.Buchstabenkonto['K'] = B1200;
        EXPECT_EQ(Lesung(zeile, true, false).soll, K1000);  // remembered
    }
    // the letter names another account, the rule is the absolute one, 8400 has lost its
    // VAT marker: the next reader reads the pair anew
    Daten.MwstAbsolut = true;
    // No memory is alive at this point, so this is the plain reading that the remembered ones have
    // to match.
    const tLesung allein = Lesung(zeile, true, false);
    EXPECT_EQ(allein.soll, B1200);
    // The first reading after this fills the new memory and the second draws on it; both must
    // equal the fresh one.
    const tKontenpaarGedaechtnis gedaechtnis;
    EXPECT_EQ(Lesung(zeile, true, false), allein);
    EXPECT_EQ(Lesung(zeile, true, false), allein);
}

// Lesung clears the messages before it reads, so each count belongs to a single reading.
TEST_F(GemerktesKontenpaarTest, AMessageComesOnEveryUseOfItsPair) {
    const tKontenpaarGedaechtnis gedaechtnis;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Lesung("01.03.24 Geldtransit 1000:1200 h 10,00", true, false).meldungen.size(), 1u);
        // read first without messages, the pair must still draw its warning with them on
        EXPECT_TRUE(Lesung("01.03.24 Umbuchung 4400:4300 v 10,00", false, false).meldungen.empty());
        EXPECT_EQ(Lesung("01.03.24 Umbuchung 4400:4300 v 10,00", true, false).meldungen.size(), 1u);
        // This line and the next share the pair text and differ in the word before it. Whether the
        // forced marker is an error therefore has to be decided from each line's own text, even
        // for a remembered pair.
        EXPECT_TRUE(Lesung("01.03.24 Storno 8400:1000 h 10,00", true, false).meldungen.empty());
        EXPECT_EQ(Lesung("01.03.24 Verkauf 8400:1000 h 10,00", true, false).meldungen.size(), 1u);
    }
}

}  // namespace
}  // namespace km
