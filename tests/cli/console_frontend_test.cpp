/*
 * Checks the console front end tBildschirmText: which stream a message goes to, how it is laid
 * out, and what it does to the state of the run. Mitschneiden captures both streams around a call,
 * and the tests then compare the text and look at VerarbeitungOk and SchwersteMeldung. The
 * remaining tests cover values derived from the booking year and the settings, namely the year
 * code, the output path and the currency factor. The front end under test is also installed as the
 * global Bildschirm, so that free functions such as HinweisZeile reach it.
 */
#include "cli/console_frontend.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "accounts/year/periods.h"
#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "base/files/output_files.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

class KonsoleTest : public test::FirmaTest {
  protected:
    tBildschirmText Konsole;

    // The base setup runs first, so the pointer set here is the one in force when the test body
    // starts.
    void SetUp() override {
        FirmaTest::SetUp();
        Bildschirm = &Konsole;
        // Messages can clear this flag, so the tests need it true at the start to see a change.
        Konsole.VerarbeitungOk = true;
    }

    // The year is held as a number and as text; both are set together so that the methods under
    // test never see two different years.
    void Buchungsjahr(std::int32_t jahr) {
        Zeitraeume.Buchungsjahr = jahr;
        Zeitraeume.BuchungsjahrText = std::to_string(jahr);
    }

    // Runs f with both streams captured; returns {stdout, stderr}.
    template <class F>
    std::pair<std::string, std::string> Mitschneiden(F f) {
        // Both streams are redirected before f runs and read back after it, which also ends the
        // capture. Calls must not be nested, since a stream can be captured once at a time.
        CaptureStdout();
        CaptureStderr();
        f();
        std::string fehler = GetCapturedStderr();
        std::string normal = GetCapturedStdout();
        return {normal, fehler};
    }
};

TEST_F(KonsoleTest, FundstelleAufStandardfehler) {
    const auto [normal, fehler] = Mitschneiden([&] {
        Konsole.FundstelleMelden(Edtyp::Buchungsdatei, "Fehler", "BUCH.TXT", 12, "01.01.24 1200 9999 5,00",
                                 std::string("Konto unbekannt"));
    });
    EXPECT_EQ(normal, "");
    // The message and the quoted source line are separated by CR LF, while the end of the output
    // is a plain LF.
    EXPECT_EQ(fehler, "Fehler BUCH.TXT Zeile 12: Konto unbekannt\r\n\"01.01.24 1200 9999 5,00\"\n");
    EXPECT_FALSE(Konsole.VerarbeitungOk);
}

TEST_F(KonsoleTest, WarnungLoeschtOkWieEinFehler) {
    const auto [normal, fehler] =
        Mitschneiden([&] { Konsole.FundstelleMelden(Edtyp::Skript, "Warnung", "BILANZ.SKT", 3, "x", "m"); });
    EXPECT_EQ(fehler, "Warnung BILANZ.SKT Zeile 3: m\r\n\"x\"\n");
    EXPECT_FALSE(Konsole.VerarbeitungOk);

    // The warning above has cleared the flag; without setting it again the next check could not
    // show that FehlerNichtWerten protects it.
    Konsole.VerarbeitungOk = true;
    Konsole.FehlerNichtWerten = true;
    Mitschneiden([&] { Konsole.FundstelleMelden(Edtyp::Skript, "Fehler", "BILANZ.SKT", 3, "x", "m"); });
    EXPECT_TRUE(Konsole.VerarbeitungOk);
}

TEST_F(KonsoleTest, ZeilenUndTexteAufDenRichtigenStroemen) {
    // ZeileZeigen ends its line and TextZeigen does not, so on standard error "rot" runs straight
    // into the following message.
    const auto [normal, fehler] = Mitschneiden([&] {
        Konsole.ZeileZeigen(std::string("lese BUCH.TXT"), false);
        Konsole.TextZeigen(std::string("Summe "), false);
        Konsole.TextZeigen(std::string("rot"), true);
        Konsole.ZeileZeigen(std::string("Datei fehlt. Abbruch!"), true);
    });
    EXPECT_EQ(normal, "lese BUCH.TXT\nSumme ");
    EXPECT_EQ(fehler, "rotDatei fehlt. Abbruch!\n");
    EXPECT_FALSE(Konsole.VerarbeitungOk);
}

TEST_F(KonsoleTest, OkRegel) {
    // Red text from TextZeigen is just colour and leaves the flag alone; a red line from
    // ZeileZeigen counts as an error.
    Mitschneiden([&] {
        Konsole.TextZeigen("rot ist kein Fehler", true);
        Konsole.ZeileZeigen("kein Fehler", false);
    });
    EXPECT_TRUE(Konsole.VerarbeitungOk);

    // The same red line is sent twice, and the switch alone decides whether it counts.
    Konsole.FehlerNichtWerten = true;
    Mitschneiden([&] { Konsole.ZeileZeigen("Hinweis", true); });
    EXPECT_TRUE(Konsole.VerarbeitungOk);
    Konsole.FehlerNichtWerten = false;
    Mitschneiden([&] { Konsole.ZeileZeigen("Hinweis", true); });
    EXPECT_FALSE(Konsole.VerarbeitungOk);
}

// The exit status follows the worst message; each case starts from a clean run.
TEST_F(KonsoleTest, DieSchwersteMeldungEntscheidet) {
    using A = tMeldungsschwere;
    // Builds a deferred message. The kind is captured by value because the inner function outlives
    // this call; the string literals passed in live as long as the program.
    auto fund = [this](const char* art) {
        return [this, art] { Konsole.FundstelleMelden(Edtyp::Skript, art, "X.SKT", 1, "z", "m"); };
    };
    auto zeile = [this] { Konsole.ZeileZeigen("Abbruch!", true); };
    struct Fall {
        const char* name;
        std::vector<std::function<void()>> meldungen;
        A schwerste;
    };
    // The worst message wins whatever the order: a hint after an error leaves Fehler in place.
    // "Fehler?" with its question mark ranks as a warning, while "Fremddatei", which names neither
    // a hint nor a warning, ranks as an error.
    const std::vector<Fall> faelle{
        {"nichts Rotes", {[this] { Konsole.TextZeigen("rot", true); }, [this] { Konsole.ZeileZeigen("x", false); }}, A::Keine},
        {"Hinweis", {fund("Hinweis Skriptdatei")}, A::Hinweis},
        {"Hinweiszeile", {[] { HinweisZeile("Hinweis: offen"); }}, A::Hinweis},
        {"Warnung nach Hinweis", {fund("Hinweis Skriptdatei"), fund("Warnung Skriptdatei")}, A::Warnung},
        {"Zweifel des Buchungslesers", {fund("Fehler?")}, A::Warnung},
        {"Warnzeile", {[] { WarnungZeile("Vorsicht! Aktiva-Konto 1200 ist im Haben"); }}, A::Warnung},
        {"Fehlerzeile", {zeile}, A::Fehler},
        {"Hinweis nach Fehler", {fund("Fehler"), fund("Hinweis Skriptdatei")}, A::Fehler},
        {"Fremddatei", {fund("Fremddatei")}, A::Fehler},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // All cases share one front end, so the severity left by the previous case has to be
        // reset.
        Konsole.SchwersteMeldung = A::Keine;
        Mitschneiden([&] {
            for (const auto& m : f.meldungen) m();
        });
        EXPECT_EQ(Konsole.SchwersteMeldung, f.schwerste);
        // the helpers leave the front end as they found it
        EXPECT_EQ(Konsole.Fehlerzeilenart, A::Fehler);
        EXPECT_FALSE(Konsole.FehlerNichtWerten);
    }
}

TEST_F(KonsoleTest, TexteInUtf8UndUngekuerzt) {
    // 300 characters are enough to reveal a fixed-length buffer; the byte E4 added at the end must
    // arrive as the two-byte UTF-8 umlaut.
    std::string lang(300, 'x');
    const auto [normal, fehler] = Mitschneiden([&] {
        Konsole.ZeileZeigen(std::string("Größe 5 €"_cp), false);
        Konsole.ZeileZeigen(lang + "\xE4", true);
    });
    EXPECT_EQ(normal, "Größe 5 €\n");
    EXPECT_EQ(fehler, lang + "ä\n");
}

TEST_F(KonsoleTest, JahrUndBasiscode) {
    Buchungsjahr(2024);
    EXPECT_EQ(Konsole.JahrName(), "24");
    // The code is the number of years since 1900 times 500: 2024 gives 124 * 500 = 62000, and 1999
    // gives 99 * 500 = 49500.
    EXPECT_EQ(Konsole.JahrBasiscode(), 62000);
    Buchungsjahr(1999);
    EXPECT_EQ(Konsole.JahrName(), "99");
    EXPECT_EQ(Konsole.JahrBasiscode(), 49500);
    // Years from 2000 on count past 100, so 2079 gives 179 * 500 and cannot collide with 1979.
    Buchungsjahr(2079);
    EXPECT_EQ(Konsole.JahrBasiscode(), 179 * 500);
    Buchungsjahr(1980);
    EXPECT_EQ(Konsole.JahrBasiscode(), 80 * 500);
}

TEST_F(KonsoleTest, BasiscodeSetztDieAusgabepfade) {
    Buchungsjahr(2024);
    Ausgabe.Ausgabepfadmuster = "Ausgabe/*/Jahr*";
    // Called for its side effect: it fills in the current output path from the pattern.
    Konsole.JahrBasiscode();
    EXPECT_EQ(Ausgabe.Ausgabepfadmuster, "Ausgabe/*/Jahr*");
    // The star standing alone between the slashes becomes the two-digit year, the one in "Jahr*"
    // stays. The pattern itself is not changed, so it can serve for another year.
    EXPECT_EQ(Ausgabe.AusgabepfadAktuell, "Ausgabe/24/Jahr*");
    Ausgabe.Ausgabepfadmuster = "";
    Konsole.JahrBasiscode();
    // An empty pattern must clear the path left over from the call before.
    EXPECT_EQ(Ausgabe.AusgabepfadAktuell, "");
}

TEST_F(KonsoleTest, Waehrungsfaktor) {
    Daten.EuroUmrechnung = 1.95583;
    // 1.95583 is the fixed number of marks to one euro. Up to 2001 code 2 carries the factor, from
    // 2002 on it is code 1; the other codes tried here, 99 and 24, give 1.0.
    Buchungsjahr(2001);
    EXPECT_DOUBLE_EQ(Konsole.Waehrungsfaktor(1), 1.0);
    EXPECT_DOUBLE_EQ(Konsole.Waehrungsfaktor(99), 1.0);
    EXPECT_DOUBLE_EQ(Konsole.Waehrungsfaktor(2), 1.95583);
    Buchungsjahr(2002);
    EXPECT_DOUBLE_EQ(Konsole.Waehrungsfaktor(1), 1.95583);
    EXPECT_DOUBLE_EQ(Konsole.Waehrungsfaktor(2), 1.0);
    EXPECT_DOUBLE_EQ(Konsole.Waehrungsfaktor(24), 1.0);
    // A rate of zero means no conversion, so the factor is 1.0 on both sides of the changeover and
    // not 0.
    Daten.EuroUmrechnung = 0;
    for (std::int32_t jahr : {2001, 2002, 2024}) {
        Buchungsjahr(jahr);
        EXPECT_DOUBLE_EQ(Konsole.Waehrungsfaktor(1), 1.0);
        EXPECT_DOUBLE_EQ(Konsole.Waehrungsfaktor(2), 1.0);
    }
}

// These operations have no visible effect on a console; they return neutral values such as handle
// 0 and dialog result -1, and the path comes back unchanged.
TEST_F(KonsoleTest, UebrigeOperationenBleibenStill) {
    const auto [normal, fehler] = Mitschneiden([&] {
        Konsole.LogZeile("Verarbeiten 1");
        Konsole.AusgabedateiAnzeigen("BILANZ.TXT", "");
        Konsole.VerarbeitungBeendet();
    });
    EXPECT_EQ(normal, "");
    EXPECT_EQ(fehler, "");
    EXPECT_EQ(Konsole.HauptfensterHandle(), 0u);
    EXPECT_EQ(Konsole.DialogAktivieren(0, "X.DLG", 0), -1);
    EXPECT_EQ(Konsole.BenutzerdatenPfad("AB.TXT", true), "AB.TXT");
    EXPECT_TRUE(Konsole.VerarbeitungOk);
}

TEST_F(KonsoleTest, PlatzhalterWerdenAufgeloest) {
    Daten.Firma = "HINZ und KUNZ GmbH";
    EXPECT_EQ(Konsole.PlatzhalterAufloesen("Bilanz [FIRMA]", 0, 0), "Bilanz HINZ und KUNZ GmbH");
    // Text without a placeholder comes back as it was.
    EXPECT_EQ(Konsole.PlatzhalterAufloesen("Ausgabe", 0, 0), "Ausgabe");
}

}  // namespace
}  // namespace km
