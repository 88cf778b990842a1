#include "processing/script/repeats.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal.h"
#include "accounts/positions/positions.h"
#include "base/files/output_files.h"
#include "base/text/cp1252_literal.h"
#include "processing/sheets/account_sheets.h"
#include "processing/templates/template_line.h"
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
    std::string gegenstand;  // the item's name
};
std::vector<Aufruf> Aufrufe;

bool Aufzeichnen(tSkriptlauf& lauf, const std::string& zeile, tZeilenart art, const DirGlied* buchung,
                 tPositionsbezeichner*) {
    if (lauf.Definitionslauf) return true;
    Aufrufe.push_back({zeile, art, KontoNummer(lauf.Konto),
                       buchung ? std::string(buchung->Text().Sicht()) : std::string(), lauf.Summenmodus,
                       lauf.Summenzeile, lauf.Gegenstand ? lauf.Gegenstand->Name : std::string()});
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
    // The booking filter still applies with zero bookings left out.
    Aufrufe.clear();
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***KONTO K\n***NULLBUCHUNGEN NICHT\n***BUCHFILTER *VERKAUF*\n{BUTEXT}\n"))
        << Schirm.AlsText();
    EXPECT_EQ(Belege(), (std::vector<std::string>{"K-1", "K-2"}));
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

// Real expansion into the output file: the amounts a sum line and a group line print.
// No warning of either pass is expected.
class Ausgabetest : public Wiederholungstest {
protected:
    void SetUp() override {
        Wiederholungstest::SetUp();
        Wiederholungszustand.Erweiterung = nullptr;
        Vorlagendienste.Zielzeile = [](tSkriptlauf& lauf, const std::string& zeile, bool schreiben) {
            return ZielzeileErzeugen(lauf, zeile, tZeilenart::Allgemein, nullptr, nullptr, schreiben);
        };
    }
    // The lines of X.TXT, each cut into its words.
    std::vector<std::vector<std::string>> Ausgabe_() {
        AusgabedateiSchliessen();
        EXPECT_TRUE(Meldungen().empty()) << Schirm.AlsText();
        std::vector<std::vector<std::string>> zeilen;
        std::istringstream ein(DateiLesen(ImJahr("X.TXT")));
        for (std::string z; std::getline(ein, z);) {
            std::istringstream w(z);
            std::vector<std::string> woerter;
            for (std::string x; w >> x;) woerter.push_back(x);
            zeilen.push_back(woerter);
        }
        return zeilen;
    }
};

using Zeilen = std::vector<std::vector<std::string>>;

TEST_F(Ausgabetest, SummenzeileDruecktDieVorzeichenrichtigeSummeDerKonten) {
    JahrBuchen(Buchungen, Anfang);
    // Cash 500,00 debit, capital 1.500,00 credit: together 1.000,00 credit. Adding the
    // printed (unsigned) balances would give 2.000,00.
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***KONTENSUMME K,0800\n[KNUM] [K] [AB          ]\n"
                            "***ALLE KONTEN\n***KONTO K,0800\n[KNUM] [AB          ]\n"))
        << Schirm.AlsText();
    EXPECT_EQ(Ausgabe_(), (Zeilen{{"Summe", "1.000,00"}, {"1000", "500,00"}, {"0800", "1.500,00"}}))
        << Schirm.AlsText();
}

TEST_F(Ausgabetest, SummenzeileBeschreibtDieKontenmenge) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***SUMME ERTRAGSKONTEN\n[KNUM] [TEXT] [K] [KTEXT]\n")) << Schirm.AlsText();
    EXPECT_EQ(Ausgabe_(), (Zeilen{{"Summe", "ERTRAGSKONTEN", "ERTRAGSKONTEN"}})) << Schirm.AlsText();
}

TEST_F(Ausgabetest, JedeSummenzeileSummiertNurIhreEigeneZeile) {
    JahrBuchen(Buchungen, Anfang);
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***KONTENSUMME K,B\n[KNUM] [AB          ]\n[KNUM] [AB          ]\n"
                            "***ALLE KONTEN\n[=SUM1      ]\n"))
        << Schirm.AlsText();
    // The column total holds the two sum lines' amounts only, not the amounts of the
    // lines they summed and did not show.
    EXPECT_EQ(Ausgabe_(), (Zeilen{{"Summe", "1.500,00"}, {"Summe", "1.500,00"}, {"3.000,00"}})) << Schirm.AlsText();
}

TEST_F(Ausgabetest, BlockImSummenmodusSummiertNurDieZeileDerSummenzeile) {
    JahrBuchen(Buchungen, Anfang);
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***KONTENSUMME K,B\n***[\n[KNUM] [AB          ]\n"
                            "[KNUM] [AB          ]\n***]\n"))
        << Schirm.AlsText();
    EXPECT_EQ(Ausgabe_(), (Zeilen{{"Summe", "1.500,00"}})) << Schirm.AlsText();
}

TEST_F(Ausgabetest, UntergruppenSchreibenJeGruppeEineSummenzeile) {
    std::string plan = test::Blattplan;
    const std::string e = std::string("E 8400 Erlöse (v)\r\n"_cp), h = std::string("H 8300 Erlöse ermäßigt (h)\r\n"_cp);
    plan.replace(plan.find(e), e.size(), "***  EV (Erloese voll\r\n" + e + "***  )\r\n");
    plan.replace(plan.find(h), h.size(), "***  EH (Erloese halb\r\n" + h + "***  )\r\n");
    PlanLaden(plan);
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***UNTERGRUPPEN ERTRAGSKONTEN\n[KNUM] [TEXT]\n")) << Schirm.AlsText();
    EXPECT_EQ(Ausgabe_(), (Zeilen{{"Summe", "Erloese", "voll"}, {"Summe", "Erloese", "halb"}})) << Schirm.AlsText();
}

// Positions of one type, grouped by ***POSEBENE: $A stands alone, $A.1 and $A.2 form
// group $A, $B.1 group $B. Expense bookings at 19 % VAT give the net amounts.
class Positionsgruppentest : public Ausgabetest {
protected:
    void SetUp() override {
        Ausgabetest::SetUp();
        DateiSchreiben("Position.txt", std::string("$A Alles A\r\n$A.1 Teil eins\r\n$A.2 Teil zwei\r\n$B.1 Teil B\r\n"));
        PositionsdateiLesen("Position.txt");
        ASSERT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
        JahrBuchen(std::string("B-1 02.01.24 Material $A.1 W:B 119,00\r\n"
                               "B-2 03.01.24 Material $A.2 W:B 238,00\r\n"
                               "B-3 04.01.24 Material $B.1 W:B 476,00\r\n"
                               "B-4 05.01.24 Material $A W:B 595,00\r\n"),
                   Anfang);
    }
};

TEST_F(Positionsgruppentest, OhneEbeneJedePositionEinzeln) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***ALLE AUFWANDSKONTEN\n***POSLISTE $*\n{POSBEZ} {SPOSWERT      }\n"))
        << Schirm.AlsText();
    EXPECT_EQ(Ausgabe_(),
              (Zeilen{{"$A", "500,00"}, {"$A.1", "100,00"}, {"$A.2", "200,00"}, {"$B.1", "400,00"}}))
        << Schirm.AlsText();
}

TEST_F(Positionsgruppentest, GruppensummenMitGruppennamen) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***ALLE AUFWANDSKONTEN\n***POSLISTE $*\n***POSEBENE 1\n"
                            "{POSBEZ} {POSTEXT} {SPOSWERT      } {HPOSWERT      }\n"))
        << Schirm.AlsText();
    // $A is its own group key: a line of its own. $A.1 after it begins group $A; the
    // group's line shows the group name, blanks for the text, and the group's sums.
    EXPECT_EQ(Ausgabe_(), (Zeilen{{"$A", "Alles", "A", "500,00", "0,00"},
                                  {"$A", "300,00", "0,00"},
                                  {"$B", "400,00", "0,00"}}))
        << Schirm.AlsText();
}

TEST_F(Positionsgruppentest, OhneEinzelpositionZweiGruppenZweiSummenzeilen) {
    // Only the names with a dot: $A.1, $A.2 and $B.1 cut to $A, $A and $B.
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***ALLE AUFWANDSKONTEN\n***POSLISTE $*.*\n***POSEBENE 1\n"
                            "{POSBEZ} {SPOSWERT      }\n"))
        << Schirm.AlsText();
    EXPECT_EQ(Ausgabe_(), (Zeilen{{"$A", "300,00"}, {"$B", "400,00"}})) << Schirm.AlsText();
}

TEST_F(Positionsgruppentest, SummenmodusOhneEbeneGibtEineZeileUeberAllePositionen) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***POSLISTE $*\n***SUMME AUFWANDSKONTEN\n{POSBEZ} {SPOSWERT      }\n"))
        << Schirm.AlsText();
    EXPECT_EQ(Ausgabe_(), (Zeilen{{"$*", "1.200,00"}})) << Schirm.AlsText();
}

// Items of two list accounts: F (chart order first, letter after D) and D.
class Gegenstandsordnungstest : public Wiederholungstest {
protected:
    void SetUp() override {
        Wiederholungstest::SetUp();
        std::string plan = test::Blattplan;
        const std::string f = "F 1400 Forderungen (Liste)\r\n";
        plan.insert(plan.find(f) + f.size(), "D 1410 Darlehen (Liste)\r\n");
        PlanLaden(plan);
        JahrBuchen(std::string("AR-1 10.01.24 Rechnung [Zebra] F:E 119,00\r\n"
                               "AR-2 05.01.24 Rechnung [alpha] F:E 119,00\r\n"
                               "AR-3 20.01.24 Rechnung [Mitte] F:E 119,00\r\n"
                               "AR-4 02.01.24 Darlehen [Beta] D:B 100,00\r\n"
                               "AR-5 15.01.24 Darlehen [Mitte] D:B 100,00\r\n"),
                   Anfang);
    }
    // Account letter and item name of each expanded line.
    static std::vector<std::string> Folge() {
        std::vector<std::string> f;
        for (const auto& a : Aufrufe) f.push_back(std::string(1, static_cast<char>(KontoBuchstabe(KontoFinden(a.konto)))) +
                                                  ":" + a.gegenstand);
        return f;
    }
};

TEST_F(Gegenstandsordnungstest, JedeOrdnungDesBefehls) {
    struct Fall {
        const char* befehle;
        bool grossKleinIgnorieren;
        std::vector<std::string> folge;
    } faelle[] = {
        // Accounts first in chart order, items by name as written (capitals sort first).
        {"", false, {"F:Mitte", "F:Zebra", "F:alpha", "D:Beta", "D:Mitte"}},
        {"***GEGSORT KONT ALPHA\n", true, {"F:alpha", "F:Mitte", "F:Zebra", "D:Beta", "D:Mitte"}},
        {"***GEGSORT KONT DATUM\n", false, {"F:alpha", "F:Zebra", "F:Mitte", "D:Beta", "D:Mitte"}},
        // The accounts' order is that of ***SORTIERE.
        {"***SORTIERE NACH BUCHSTABEN\n***GEGSORT KONT DATUM\n", false,
         {"D:Beta", "D:Mitte", "F:alpha", "F:Zebra", "F:Mitte"}},
        // Items first, across accounts; equal items in the accounts' order.
        {"***GEGSORT GEG ALPHA\n", false, {"D:Beta", "F:Mitte", "D:Mitte", "F:Zebra", "F:alpha"}},
        {"***SORTIERE NACH BUCHSTABEN\n***GEGSORT GEG ALPHA\n", false,
         {"D:Beta", "D:Mitte", "F:Mitte", "F:Zebra", "F:alpha"}},
        {"***GEGSORT GEG ALPHA\n", true, {"F:alpha", "D:Beta", "F:Mitte", "D:Mitte", "F:Zebra"}},
        {"***GEGSORT GEG DATUM\n", false, {"D:Beta", "F:alpha", "F:Zebra", "D:Mitte", "F:Mitte"}},
    };
    for (const Fall& f : faelle) {
        Daten.GegIgnoriereGrossKlein = f.grossKleinIgnorieren;
        Aufrufe.clear();
        ASSERT_TRUE(BeideLaeufe(std::string("***DATEI X.TXT\n***ALLE LISTENKONTEN\n") + f.befehle + "{GEGBEZ} {SALDO}\n"))
            << Schirm.AlsText();
        EXPECT_EQ(Folge(), f.folge) << f.befehle << Schirm.AlsText();
        for (const auto& a : Aufrufe) EXPECT_EQ(a.art, tZeilenart::Gegenstand);
    }
}

TEST_F(Gegenstandsordnungstest, GegenstandsfilterLaesstNurPassendeDurch) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***ALLE LISTENKONTEN\n***GEGFILTER M*\n{GEGBEZ}\n")) << Schirm.AlsText();
    EXPECT_EQ(Folge(), (std::vector<std::string>{"F:Mitte", "D:Mitte"}));
}

// The items of the order test through the real expansion. The definitions pass checks
// the line once without an item: every item value must be known there by its name, or
// its warning stops the run before any report is written.
class Gegenstandsausgabetest : public Gegenstandsordnungstest {
protected:
    void SetUp() override {
        Gegenstandsordnungstest::SetUp();
        Wiederholungszustand.Erweiterung = nullptr;
        Vorlagendienste.Zielzeile = [](tSkriptlauf& lauf, const std::string& zeile, bool schreiben) {
            return ZielzeileErzeugen(lauf, zeile, tZeilenart::Allgemein, nullptr, nullptr, schreiben);
        };
    }
};

TEST_F(Gegenstandsausgabetest, GegenstandswerteJeGegenstandOhneMeldung) {
    // 2024 has 366 days; an item booked on day d of the year weighs (367 - d) / 366:
    // Mitte 20.01. 347 days, Zebra 10.01. 357, alpha 05.01. 362 (119,00 each);
    // Beta 02.01. 365, Mitte 15.01. 352 (100,00 each). 119 * 347 / 366 = 112,82 ...
    struct Fall {
        const char* zeile;
        std::vector<std::vector<std::string>> ausgabe;
    } faelle[] = {
        {"{GEGBEZ} {SALDO       } {DWERT       }",
         {{"Mitte", "119,00", "112,82"},
          {"Zebra", "119,00", "116,07"},
          {"alpha", "119,00", "117,70"},
          {"Beta", "100,00", "99,73"},
          {"Mitte", "100,00", "96,17"}}},
        {"{TEXT} {FDATUM} {SOLLD       } {MSALDO       }",
         {{"Mitte", "20.01.24", "112,82", "1,000"},
          {"Zebra", "10.01.24", "116,07", "1,000"},
          {"alpha", "05.01.24", "117,70", "1,000"},
          {"Beta", "02.01.24", "99,73", "1,000"},
          {"Mitte", "15.01.24", "96,17", "1,000"}}},
    };
    for (const Fall& f : faelle) {
        ASSERT_TRUE(BeideLaeufe(std::string("***DATEI X.TXT\n***ALLE LISTENKONTEN\n") + f.zeile + "\n"))
            << Schirm.AlsText();
        AusgabedateiSchliessen();
        EXPECT_TRUE(Meldungen().empty()) << f.zeile << Schirm.AlsText();
        std::vector<std::vector<std::string>> zeilen;
        std::istringstream ein(DateiLesen(ImJahr("X.TXT")));
        for (std::string z; std::getline(ein, z);) {
            std::istringstream w(z);
            std::vector<std::string> woerter;
            for (std::string x; w >> x;) woerter.push_back(x);
            zeilen.push_back(woerter);
        }
        EXPECT_EQ(zeilen, f.ausgabe) << f.zeile;
        Schirm.Fundstellen.clear();
    }
}

// An item-booking type letter belongs to an account. The definitions pass checks a line
// once for a stand-in (account 1, which has no types; an empty item): the letter is
// checked against the line's own account in the output pass only.
class Buchungstypausgabetest : public Ausgabetest {
protected:
    void SetUp() override {
        Ausgabetest::SetUp();
        std::string plan = test::Blattplan;
        const std::string f = "F 1400 Forderungen (Liste)\r\n";
        plan.replace(plan.find(f), f.size(), "***GBT OPTIONAL\r\n***GBT Z BEI B\r\n" + f + "***GBT ENDE\r\n");
        PlanLaden(plan);
        // Type Z goes with the bank as the other account: the second booking only.
        JahrBuchen(std::string("AR-1 10.01.24 Rechnung [Zebra] F:E 119,00\r\n"
                               "AR-2 12.01.24 Vorschuss [Zebra] F:B 238,00\r\n"),
                   Anfang);
    }
};

TEST_F(Buchungstypausgabetest, TypbuchstabeGiltFuerDasKontoDerZeile) {
    struct Fall {
        const char* zeilen;
        Zeilen ausgabe;
    } faelle[] = {
        {"***KONTO F\n{GEGBEZ} {SOLLZUG!Z     } {SOLLZUG       }\n", {{"Zebra", "238,00", "357,00"}}},
        {"***KONTO F\n[SOLLZUG!Z     ] [SOLLZUG       ]\n", {{"238,00", "357,00"}}},
    };
    for (const Fall& f : faelle) {
        ASSERT_TRUE(BeideLaeufe(std::string("***DATEI X.TXT\n***AUS\n***KONTO F\n[KONTO]\n***EIN\n") + f.zeilen))
            << Schirm.AlsText();
        EXPECT_EQ(Ausgabe_(), f.ausgabe) << f.zeilen;
        Schirm.Fundstellen.clear();
    }
}

// A position line inside a block lists, for each account of the block, the positions of
// that account only. Two expense accounts share the positions $A.1 and $B.1.
class Blockpositionstest : public Ausgabetest {
protected:
    void SetUp() override {
        Ausgabetest::SetUp();
        std::string plan = test::Blattplan;
        const std::string w = "W 4400 Wareneinkauf (v)\r\n";
        plan.insert(plan.find(w) + w.size(), "X 4410 Fremdleistungen (v)\r\n");
        PlanLaden(plan);
        DateiSchreiben("Position.txt", std::string("$A.1 Teil A\r\n$B.1 Teil B\r\n"));
        PositionsdateiLesen("Position.txt");
        ASSERT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
        JahrBuchen(std::string("B-1 02.01.24 Material $A.1 W:B 119,00\r\n"
                               "B-2 03.01.24 Montage $A.1 X:B 238,00\r\n"
                               "B-3 04.01.24 Montage $B.1 X:B 476,00\r\n"),
                   Anfang);
    }
};

TEST_F(Blockpositionstest, PositionszeileImBlockSummiertNurDasKontoDesBlocks) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n***ALLE AUFWANDSKONTEN\n***POSLISTE $*\n***[\n[KNUM]\n"
                            "{POSBEZ} {SPOSWERT      }\n***]\n"))
        << Schirm.AlsText();
    // Net amounts at 19 %: W 100,00 on $A.1; X 200,00 on $A.1 and 400,00 on $B.1. Summed
    // over both accounts, $A.1 would show 300,00 under each.
    EXPECT_EQ(Ausgabe_(), (Zeilen{{"4400"},
                                  {"$A.1", "100,00"},
                                  {"$B.1", "0,00"},
                                  {"4410"},
                                  {"$A.1", "200,00"},
                                  {"$B.1", "400,00"}}))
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
