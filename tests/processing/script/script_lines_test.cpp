#include "processing/script/script_lines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "accounts/chart/string_lists.h"
#include "base/frontend.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using test::FirmaTest;

// The classifiers read no file; the fixture gives them the reset state of a run.
class Skriptzeilenklassen : public FirmaTest {};

TEST_F(Skriptzeilenklassen, Kontovariablen) {
    struct Fall {
        const char* zeile;
        bool konto;
        bool saldo;          // balance-variables flag after a call with remembering
        const char* name;    // the name remembered
    };
    const std::vector<Fall> faelle = {
        {"Anfang [AB] Ende", true, true, "AB"},
        {"[MSALDO]", true, true, "MSALDO"},   // the M-variant of a group-1 name
        {"[KNZ]", true, true, "KNZ"},
        {"[SOLLZUG]", true, false, "SOLLZUG"},
        {"{SZUG}", true, false, "SZUG"},      // group 1 takes both brackets
        {"[SZUG]", true, false, "SZUG"},
        {"[MSZUG]", true, false, "MSZUG"},
        {"[BUDGET]", true, false, "BUDGET"},
        {"{BUDGET}", false, false, ""},       // budget values only in '['
        {"{DWERT}", true, false, "DWERT"},
        {"[DWERT]", false, false, ""},        // item values only in '{'
        {"{A}", true, false, "A"},
        {"[A]", false, false, ""},
        {"{POSBEZ}", true, false, "POSBEZ"},
        {"[POSBEZ]", false, false, ""},
        {"[XSALDO]", false, false, ""},       // 'X' cannot stand before a variable
        {"[SALDOX]", false, false, ""},       // nor after one
        {"[1000:SALDO]", false, false, ""},   // an account's value, a general variable
        {"[-SALDO]", true, true, "SALDO"},
        {"[AB+SALDO]", true, true, "AB"},
        {"[SALDO", true, true, "SALDO"},      // the name ends the collected text
        {"SALDO steht hier [X]", false, false, ""},
        {"[TEXT]", true, false, "TEXT"},
        {"{BUTEXT}", false, false, ""},
        {"[K]", true, false, ""},
        {"[KTEXT:30]", true, false, ""},
        {"[LISTE]", true, false, ""},
        {"Nur Text ohne Klammern", false, false, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        EXPECT_EQ(KontovariablenEnthalten(f.zeile, true), f.konto);
        EXPECT_EQ(Skriptzeilen.Saldovariablen, f.saldo);
        EXPECT_EQ(Skriptzeilen.GemerkterVariablenname, f.name);
        EXPECT_FALSE(Skriptzeilen.MVarianten);
    }
}

TEST_F(Skriptzeilenklassen, OhneMerkenBleibtDasSaldokennzeichen) {
    ASSERT_TRUE(KontovariablenEnthalten("[SALDO]", true));
    ASSERT_TRUE(Skriptzeilen.Saldovariablen);
    EXPECT_TRUE(KontovariablenEnthalten("[SOLLZUG]", false));
    EXPECT_TRUE(Skriptzeilen.Saldovariablen);
    EXPECT_EQ(Skriptzeilen.GemerkterVariablenname, "");
}

TEST_F(Skriptzeilenklassen, BuchungsUndPositionsvariablen) {
    struct Fall {
        const char* zeile;
        bool buchung;
        bool position;
    };
    const std::vector<Fall> faelle = {
        {"{BUDATUM} {BUTEXT}", true, false}, {"{SKNR}:{HKNR}", true, false}, {"{M}", true, false},
        {"{UVN}", true, false},              {"{MSZUG}", false, false},      {"[TEXT]", false, false},
        {"{SPOSSAL}", false, true},          {"{POSBEZ}", false, true},      {"{KPOSTEXT}", false, true},
        {"{POSTEXT} {BELEG}", true, true},   {"[SPOS]", false, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        EXPECT_EQ(BuchungsvariablenEnthalten(f.zeile), f.buchung);
        EXPECT_EQ(PositionsvariablenEnthalten(f.zeile), f.position);
    }
}

TEST_F(Skriptzeilenklassen, GruppeInAuswahl) {
    Longset& auswahl = Kontenauswahl();
    LongsetLeeren(auswahl);
    LongsetEinfuegen(auswahl, 3);
    LongsetEinfuegen(auswahl, 7);
    tHeapmenge menge;
    LongsetLeeren(menge.Mitglieder);
    LongsetEinfuegen(menge.Mitglieder, 5);
    EXPECT_FALSE(GruppeInAuswahl(&menge));
    LongsetEinfuegen(menge.Mitglieder, 7);
    EXPECT_TRUE(GruppeInAuswahl(&menge));
    EXPECT_TRUE(LongsetEnthaelt(7, Skriptzeilen.Schnittmenge));
    EXPECT_FALSE(LongsetEnthaelt(3, Skriptzeilen.Schnittmenge));
    EXPECT_FALSE(GruppeInAuswahl(nullptr));
    // The selection itself is left as it was.
    EXPECT_TRUE(LongsetEnthaelt(3, auswahl));
}

class Skriptladen : public FirmaTest {
  protected:
    void Skripte(const std::vector<std::string>& namen) {
        for (const auto& n : namen) StringListeAnhaengen(Skriptzeilen.Skriptdateiliste, n);
    }
    struct Zeile {
        std::string text;
        std::int32_t nummer;
        std::string datei;
        bool operator==(const Zeile&) const = default;
        friend std::ostream& operator<<(std::ostream& o, const Zeile& z) {
            return o << '"' << z.text << "\" " << z.nummer << ' ' << z.datei;
        }
    };
    static std::vector<Zeile> Zeilen() {
        std::vector<Zeile> z;
        for (const auto& k : Skriptzeilen.Skriptzeilenliste)
            z.push_back({k.Text, k.Zeilennummer, k.Skriptdatei ? k.Skriptdatei->Text : "-"});
        return z;
    }
};

TEST_F(Skriptladen, ZweiSkripteInFolge) {
    DateiSchreiben("EINS.SKT", "***DATEI bilanz.txt\r\nAktiva [AB]\r\n");
    DateiSchreiben("ZWEI.SKT", "erste\nzweite\n\ndritte");
    Skripte({"EINS.SKT", "ZWEI.SKT"});
    Skriptzeilen.ZeilenLetzterDurchlauf = 10;
    ASSERT_TRUE(SkripteLaden()) << Schirm.AlsText();
    const std::vector<Zeile> erwartet = {
        {"***NEUESSKRIPT", 0, "EINS.SKT"}, {"***DATEI bilanz.txt", 1, "EINS.SKT"},
        {"Aktiva [AB]", 2, "EINS.SKT"},    {"***NEUESSKRIPT", 0, "ZWEI.SKT"},
        {"erste", 1, "ZWEI.SKT"},          {"zweite", 2, "ZWEI.SKT"},
        {"", 3, "ZWEI.SKT"},               {"dritte", 4, "ZWEI.SKT"},
    };
    EXPECT_EQ(Zeilen(), erwartet);
    // The cursor is the tail; the scripts are numbered in the global line order.
    EXPECT_EQ(Skriptzeilen.Cursor, 7);
    EXPECT_EQ(Skriptzeilen.Skriptdateiliste[0].Zeilennummer, 1);
    EXPECT_EQ(Skriptzeilen.Skriptdateiliste[1].Zeilennummer, 11);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(Skriptladen, ZeilenEinesEinschubsTragenDieZeileDesSkripts) {
    DateiSchreiben("HAUPT.SKT", "vorher\n.FI TEIL.TXT\nnachher\n");
    DateiSchreiben("TEIL.TXT", "t1\nt2\n");
    Skripte({"HAUPT.SKT"});
    ASSERT_TRUE(SkripteLaden()) << Schirm.AlsText();
    const std::vector<Zeile> erwartet = {
        {"***NEUESSKRIPT", 0, "HAUPT.SKT"}, {"vorher", 1, "HAUPT.SKT"}, {"t1", 2, "HAUPT.SKT"},
        {"t2", 2, "HAUPT.SKT"},             {"nachher", 3, "HAUPT.SKT"},
    };
    EXPECT_EQ(Zeilen(), erwartet);
}

TEST_F(Skriptladen, FehlendeDateiBeendetDasLaden) {
    DateiSchreiben("EINS.SKT", "a\n");
    Skripte({"EINS.SKT", "FEHLT.SKT", "EINS.SKT"});
    EXPECT_FALSE(SkripteLaden());
    EXPECT_TRUE(Schirm.Enthaelt("FEHLT.SKT")) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);
    // The lines read before stay until the next run frees them.
    EXPECT_EQ(Skriptzeilen.Skriptzeilenliste.size(), 2u);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    SkriptzeilenFreigeben();
    EXPECT_TRUE(Skriptzeilen.Skriptzeilenliste.empty());
    EXPECT_EQ(AktuelleSkriptzeile(), nullptr);
}

TEST_F(Skriptladen, AbbruchBeendetDasLaden) {
    DateiSchreiben("EINS.SKT", "a\nb\n");
    Skripte({"EINS.SKT"});
    AbbruchGewuenscht = true;
    EXPECT_FALSE(SkripteLaden());
    AbbruchGewuenscht = false;
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(Skriptladen, LeereListeUndLeererKnoten) {
    EXPECT_TRUE(SkripteLaden());
    EXPECT_TRUE(Skriptzeilen.Skriptzeilenliste.empty());
    EXPECT_TRUE(SkriptdateiLaden(nullptr));
}

TEST_F(Skriptladen, SkriptInEinemUnterverzeichnis) {
    DateiSchreiben("skripte/UST.SKT", "u1\n");
    Skripte({"skripte/UST.SKT"});
    ASSERT_TRUE(SkripteLaden()) << Schirm.AlsText();
    ASSERT_EQ(Skriptzeilen.Skriptzeilenliste.size(), 2u);
    EXPECT_EQ(Skriptzeilen.Skriptzeilenliste[1].Text, "u1");
}

}  // namespace
}  // namespace km
