#include "processing/script/script_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/basic_chart.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/chart/string_lists.h"
#include "base/text/cp1252_literal.h"
#include "processing/script/script_lines.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using test::FirmaTest;

class Skriptmeldung : public FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        DateiSchreiben("EINS.SKT", "a1\na2\n");
        DateiSchreiben("ZWEI.SKT", "b1\nb2 [SALDO]\nb3\n");
        StringListeAnhaengen(Skriptzeilen.Skriptdateiliste, "EINS.SKT");
        StringListeAnhaengen(Skriptzeilen.Skriptdateiliste, "ZWEI.SKT");
        ASSERT_TRUE(SkripteLaden()) << Schirm.AlsText();
        Schirm.Zeilen.clear();
    }
    // Puts the cursor on the line of that text.
    void AufZeile(const std::string& text) {
        const auto& liste = Skriptzeilen.Skriptzeilenliste;
        for (std::size_t i = 0; i < liste.size(); ++i)
            if (liste[i].Text == text) Skriptzeilen.Cursor = static_cast<std::int32_t>(i);
        ASSERT_EQ(AktuelleSkriptzeile()->Text, text);
    }
    std::vector<std::string> Meldungen() const {
        std::vector<std::string> m;
        for (const auto& f : Schirm.Fundstellen) m.push_back(f.schwere + ": " + f.meldung);
        return m;
    }
};

TEST_F(Skriptmeldung, NenntDieZweiteDateiUndIhreEigeneZeile) {
    AufZeile("b2 [SALDO]");
    SkriptMeldung(SkriptFehler, "Unbekannter Befehl");
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    const auto& f = Schirm.Fundstellen[0];
    EXPECT_EQ(f.dateiart, Edtyp::Skript);
    EXPECT_EQ(f.schwere, "Fehler Skriptdatei");
    EXPECT_EQ(f.dateiname, "ZWEI.SKT");
    EXPECT_EQ(f.zeilennummer, 2);
    EXPECT_EQ(f.zeilentext, "b2 [SALDO]");
    EXPECT_EQ(f.meldung, "Unbekannter Befehl");
    EXPECT_TRUE(Konten.FehlerGemeldet);
}

TEST_F(Skriptmeldung, Schweregrade) {
    AufZeile("a1");
    SkriptMeldung(SkriptWarnung, "w");
    SkriptMeldung(SkriptHinweis, "h");
    SkriptMeldung(7, "x");
    EXPECT_EQ(Meldungen(), (std::vector<std::string>{"Warnung Skriptdatei: w", "Hinweis Skriptdatei: h",
                                                      "Skriptdatei: x"}));
}

TEST_F(Skriptmeldung, OhneAktuelleZeile) {
    Skriptzeilen.Cursor = -1;
    SkriptMeldung(SkriptFehler, "m");
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].dateiname, "(unbekannte Datei)");
    EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 0);
    EXPECT_EQ(Schirm.Fundstellen[0].zeilentext, "");
    // A cursor beyond the list is no line either.
    Skriptzeilen.Cursor = 1000;
    SkriptMeldung(SkriptFehler, "m");
    EXPECT_EQ(Schirm.Fundstellen[1].dateiname, "(unbekannte Datei)");
}

TEST_F(Skriptmeldung, InSchleifenNurDieErsteWarnung) {
    AufZeile("b1");
    Skriptmeldungen.InSchleife = true;
    SkriptMeldung(SkriptWarnung, "w1");
    SkriptMeldung(SkriptWarnung, "w2");
    SkriptMeldung(SkriptFehler, "f");
    SkriptMeldung(SkriptHinweis, "h");
    Skriptmeldungen.InSchleife = false;
    // Outside loops every warning is shown.
    SkriptMeldung(SkriptWarnung, "w3");
    SkriptMeldung(SkriptWarnung, "w4");
    Skriptmeldungen.InSchleife = true;
    SkriptMeldung(SkriptWarnung, "w5");
    EXPECT_EQ(Meldungen(), (std::vector<std::string>{"Warnung Skriptdatei: w1", "Fehler Skriptdatei: f",
                                                      "Hinweis Skriptdatei: h", "Warnung Skriptdatei: w3",
                                                      "Warnung Skriptdatei: w4"}));
    // A new pass starts with the flags cleared.
    SkriptmeldungenInitialisieren();
    Skriptmeldungen.InSchleife = true;
    SkriptMeldung(SkriptWarnung, "w6");
    EXPECT_EQ(Meldungen().back(), "Warnung Skriptdatei: w6");
}

TEST_F(Skriptmeldung, EinHinweisHebtKeinenFehlerAuf) {
    AufZeile("a2");
    SkriptMeldung(SkriptHinweis, "nur ein Hinweis");
    EXPECT_FALSE(Konten.FehlerGemeldet);
    SkriptMeldung(SkriptFehler, "Fehler");
    SkriptMeldung(SkriptHinweis, "Hinweis danach");
    EXPECT_TRUE(Konten.FehlerGemeldet);
    EXPECT_TRUE(AbbruchMelden());
    EXPECT_TRUE(Schirm.Enthaelt("Abbruch"));

    Konten.FehlerGemeldet = false;
    SkriptMeldung(SkriptWarnung, "Warnung");
    SkriptMeldung(SkriptHinweis, "Hinweis danach");
    EXPECT_TRUE(Konten.FehlerGemeldet);
}

class Kontenauswahlmeldung : public Skriptmeldung {
  protected:
    void SetUp() override {
        Skriptmeldung::SetUp();
        DateiSchreiben("KONTPLAN", test::Grundplan);
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
        AufZeile("b3");
    }
};

TEST_F(Kontenauswahlmeldung, AusdruckSetztDieAuswahl) {
    KontenauswahlSetzen("ERFOLGSKONTEN");
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    EXPECT_TRUE(LongsetEnthaelt(KontoNachNummer("4400"), Kontenauswahl()));
    EXPECT_FALSE(LongsetEnthaelt(KontoNachNummer("1000"), Kontenauswahl()));

    // The set evaluator's message is a note at the script line; it stops nothing.
    KontenauswahlSetzen("");
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Hinweis Skriptdatei");
    EXPECT_EQ(Schirm.Fundstellen[0].zeilentext, "b3");
    EXPECT_FALSE(Konten.FehlerGemeldet);
}

TEST_F(Kontenauswahlmeldung, ListeMeldetUnbekannteKontenAlsWarnung) {
    Longset ziel;
    KontenlisteSetzen(ziel, "K, 4400", false, false);
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    EXPECT_TRUE(LongsetEnthaelt(KontoNachNummer("1000"), ziel));

    KontenlisteSetzen(ziel, "7777", false, true);
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Warnung Skriptdatei");
    EXPECT_EQ(Schirm.Fundstellen[0].meldung, std::string("Das unter ***Konto gewählte Konto 7777 gibt es nicht."_cp));
    EXPECT_TRUE(Konten.FehlerGemeldet);
    // Kept members stay.
    EXPECT_TRUE(LongsetEnthaelt(KontoNachNummer("1000"), ziel));

    // Quiet: no message.
    KontenlisteSetzen(ziel, "7777", true, false);
    EXPECT_EQ(Schirm.Fundstellen.size(), 1u);
}

}  // namespace
}  // namespace km
