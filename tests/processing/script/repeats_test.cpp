#include "processing/script/repeats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/journal/journal.h"
#include "base/files/output_files.h"
#include "base/text/cp1252_literal.h"
#include "processing/sheets/account_sheets.h"
#include "script_fixture.h"

namespace km {
namespace {

// What the repeats asked the expansion for: one entry per expanded line.
struct Aufruf {
    std::string zeile;
    tZeilenart art;
    std::string konto;
    std::string buchung;  // booking text, or the position name
    bool summenmodus;
    bool summenzeile;
};
std::vector<Aufruf> Aufrufe;

bool Aufzeichnen(tSkriptlauf& lauf, const std::string& zeile, tZeilenart art, const DirGlied* buchung,
                 tPositionsbezeichner*) {
    if (lauf.Definitionslauf) return true;
    Aufrufe.push_back({zeile, art, KontoNummer(lauf.Konto), buchung ? buchung->Text : std::string(), lauf.Summenmodus,
                       lauf.Summenzeile});
    return true;
}

// Opening: cash and bank on the debit side, capital on the credit side. Bookings of all
// four classes, one of them of amount 0,00.
const std::string Buchungen = std::string(
    "B-1 02.01.24 Wareneinkauf W:B 119,00\r\n"
    "K-1 02.01.24 Barverkauf K:E 238,00\r\n"
    "B-2 05.01.24 Einzahlung B:K 100,00\r\n"
    "K-2 05.01.24 Barverkauf ermäßigt K:H 107,00\r\n"
    "K-3 06.01.24 Nullbuchung K:B 0,00\r\n"
    "B-3 31.01.24 Umsatzsteuer 1776:B 38,00\r\n"_cp);
const std::string Anfang =
    std::string("Anfangsbestände\r\n"_cp) + "K 1000 500,00 S\r\nB 1200 1.000,00 S\r\n0800 1.500,00 H\r\n";

class Wiederholungstest : public test::Skriptfirma {
protected:
    void SetUp() override {
        Skriptfirma::SetUp();
        Aufrufe.clear();
        Wiederholungszustand.Erweiterung = Aufzeichnen;
    }
    void TearDown() override {
        Wiederholungszustand.Erweiterung = nullptr;
        Skriptfirma::TearDown();
    }
    bool BeideLaeufe(const std::string& skript) {
        SkriptLaden(skript);
        if (!SkripteAusfuehren(true)) return false;
        Aufrufe.clear();
        return SkripteAusfuehren(false);
    }
    static std::vector<std::string> Konten_() {
        std::vector<std::string> k;
        for (const auto& a : Aufrufe) k.push_back(a.konto);
        return k;
    }
    // The voucher of each booking the repeat expanded, in order.
    static std::vector<std::string> Belege() {
        std::vector<std::string> b;
        for (const auto& a : Aufrufe) {
            std::string t = a.buchung;
            b.push_back(BelegnummerAbtrennen(t, false));
        }
        return b;
    }
};

TEST_F(Wiederholungstest, KontenInKontenplanUndInNummernfolge) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***ALLE ERTRAGSKONTEN\n[KNUM]\n***SORTIERE NACH NUMMERN\n[KNUM]\n"))
        << Schirm.AlsText();
    EXPECT_EQ(Konten_(), (std::vector<std::string>{"8400", "8300", "8300", "8400"}));
    for (const auto& a : Aufrufe) EXPECT_EQ(a.art, tZeilenart::Konto);
}

TEST_F(Wiederholungstest, PlusAmEndeGibtEineLeerzeileNachDemLetztenKonto) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***ALLE ERTRAGSKONTEN\n[KNUM]+\n")) << Schirm.AlsText();
    EXPECT_EQ(Aufrufe.size(), 2u);
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(ImJahr("X.TXT")), "\r\n");
}

TEST_F(Wiederholungstest, SummeSchreibtNurEineSummenzeile) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***SUMME ERTRAGSKONTEN\n[KNUM]\n")) << Schirm.AlsText();
    ASSERT_EQ(Aufrufe.size(), 3u);
    // Two accounts only accumulate, the third call writes the sum with sum mode off.
    EXPECT_TRUE(Aufrufe[0].summenmodus && !Aufrufe[0].summenzeile);
    EXPECT_TRUE(Aufrufe[1].summenmodus && !Aufrufe[1].summenzeile);
    EXPECT_TRUE(!Aufrufe[2].summenmodus && Aufrufe[2].summenzeile);
}

TEST_F(Wiederholungstest, BlockWiederholtSeineZeilenJeKontoUndNurEinmal) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***ALLE ERTRAGSKONTEN\n***[\na [KNUM]\nb [KNUM]\nc\n***]\nd [KNUM]\n"))
        << Schirm.AlsText();
    std::vector<std::string> z;
    for (const auto& a : Aufrufe) z.push_back(a.zeile.substr(0, 1) + a.konto);
    EXPECT_EQ(z, (std::vector<std::string>{"a8400", "b8400", "c8400", "a8300", "b8300", "c8300", "d8400", "d8300"}));
}

class Buchungswiederholungstest : public Wiederholungstest {
protected:
    void SetUp() override {
        Wiederholungstest::SetUp();
        JahrBuchen(Buchungen, Anfang);
    }
};

TEST_F(Buchungswiederholungstest, BuchungenEinesKontosInDatumsfolge) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***KONTO K\n{BUDATUM} {BUTEXT}\n")) << Schirm.AlsText();
    EXPECT_EQ(Belege(), (std::vector<std::string>{"K-1", "B-2", "K-2", "K-3"})) << Schirm.AlsText();
    for (const auto& a : Aufrufe) EXPECT_EQ(a.art, tZeilenart::Buchung);
}

TEST_F(Buchungswiederholungstest, BuchtypUndNullbuchungen) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***KONTO K\n***BUCHTYP ERTRAG\n{BUTEXT}\n")) << Schirm.AlsText();
    const auto ertrag = Belege();
    Aufrufe.clear();
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***KONTO K\n***NULLBUCHUNGEN NICHT\n{BUTEXT}\n")) << Schirm.AlsText();
    EXPECT_EQ(Belege(), (std::vector<std::string>{"K-1", "B-2", "K-2"}));
    // Only the two sales reach revenue accounts.
    EXPECT_EQ(ertrag, (std::vector<std::string>{"K-1", "K-2"}));
}

TEST_F(Buchungswiederholungstest, BuchungenJeKontoImBlock) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***ALLE ERTRAGSKONTEN\n***[\n[KNUM]\n{BUTEXT}\n***]\n")) << Schirm.AlsText();
    std::vector<std::string> z;
    for (const auto& a : Aufrufe) {
        std::string t = a.buchung;
        z.push_back(a.art == tZeilenart::Buchung ? BelegnummerAbtrennen(t, false) : a.konto);
    }
    EXPECT_EQ(z, (std::vector<std::string>{"8400", "K-1", "8300", "K-2"}));
}

TEST_F(Wiederholungstest, GegenstandsvariableNurBeiListenkonten) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***KONTO E\n{GEGBEZ}\n")) << Schirm.AlsText();
    EXPECT_NE(std::find(Meldungen().begin(), Meldungen().end(),
                        std::string("Fehler Skriptdatei: Konto E: Bei {Gegenstandsvariable} dürfen nur Listenkonten "
                                    "(d.h. mit Gegenstandsbezeichner) verwendet werden."_cp)),
              Meldungen().end())
        << Schirm.AlsText();
    EXPECT_TRUE(Aufrufe.empty());
}

TEST_F(Wiederholungstest, LeereKontenmengeWarnt) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n[KNUM]\n")) << Schirm.AlsText();
    EXPECT_NE(std::find(Meldungen().begin(), Meldungen().end(),
                        "Warnung Skriptdatei: Aktuelle Kontenmenge leer. Vor einer Zeile mit Konten-Variablen ***alle "
                        "XXXXXkonten schreiben!"),
              Meldungen().end())
        << Schirm.AlsText();
}

TEST(Vorjahresvariable, Erkennung) {
    EXPECT_TRUE(VorjahresvariableEnthalten("[V.SALDO]"));
    EXPECT_TRUE(VorjahresvariableEnthalten("[V2.SALDO]"));
    EXPECT_TRUE(VorjahresvariableEnthalten("[v.saldo]"));
    EXPECT_FALSE(VorjahresvariableEnthalten("[VSALDO]"));
    EXPECT_FALSE(VorjahresvariableEnthalten("[SALDO]"));
}

}  // namespace
}  // namespace km
