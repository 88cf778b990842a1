// The booking entry fields: dates completed and checked as typed, amounts and
// formulas, voucher numbers, the account choice through the chooser hand-over, and
// the item choice lists of list accounts.
#include "dialogs/fields/booking_fields.h"

#include <gtest/gtest.h>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "dialogs/core_access.h"
#include "dialogs_fixture.h"
#include "forms/control_helpers.h"

namespace km {
namespace {

// Gives each test a new window with one edit field, and takes both down again afterwards. The
// tests type a text into the field, call one of the field functions and compare the text, colour,
// result or recorded messages. Two global hooks, KontenwahlZeigen and KerndatenZugriff, let a test
// play the account chooser or a job that holds the core data, so they must be empty again before
// the next test runs.
class BuchungsfelderTest : public test::DialogeTest {
  protected:
    void SetUp() override {
        DialogeTest::SetUp();
        fenster = Erzeugen<tFormular>(nullptr);
        feld = EditErzeugen(fenster, 0, 0, 100, 20, "", "");
    }
    void TearDown() override {
        delete fenster;
        // The hooks are cleared here as well as in the tests because a failed ASSERT leaves the
        // test body early. The chooser lambda also refers to a local variable of its test, which
        // is gone by now.
        KontenwahlZeigen = nullptr;
        KerndatenZugriff = nullptr;
        DialogeTest::TearDown();
    }
    // Controls hold UTF-8 while the field functions work on code page strings, so both helpers
    // convert on the way.
    std::string Text() const { return TextAusUtf8(feld->Beschriftung()); }
    void TextSetzen(const std::string& t) { feld->BeschriftungSetzen(TextZuUtf8(t)); }

    tFormular* fenster = nullptr;
    tEdit* feld = nullptr;
};

TEST_F(BuchungsfelderTest, DatumsfeldWirdErgaenztGeprueftUndGefaerbt) {
    struct Fall {
        const char* eingabe;
        std::int32_t jahr;
        const char* text;
        tFeldart art;
        const char* datum;  // expected code as TT.MM.JJ, empty for 0
    };
    // The year completes a four-digit entry and may have two or four digits itself: 0103 with 21
    // gives 01.03.21, with 2005 it gives 01.03.05. Other separators become dots, but single digits
    // are not padded, so 1-3-21 turns into 1.3.21 and stays invalid.
    const Fall faelle[] = {
        {"3112", 2020, "31.12.20", tFeldart::Gueltig, "31.12.20"},
        {"3002", 2020, "30.02.20", tFeldart::Ungueltig, ""},
        {"0103", 21, "01.03.21", tFeldart::Gueltig, "01.03.21"},
        {"0103", 2005, "01.03.05", tFeldart::Gueltig, "01.03.05"},
        {"1-3-21", 2021, "1.3.21", tFeldart::Ungueltig, ""},
        {"01/03/21", 2021, "01.03.21", tFeldart::Gueltig, "01.03.21"},
        {"1.3.", 2021, "1.3.", tFeldart::Ungueltig, ""},  // only four characters without '.' are completed
        {"", 2021, "", tFeldart::Leer, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        TextSetzen(f.eingabe);
        // Starts at a value no case expects, so the 0 for an invalid or empty date must have been
        // written by the call.
        tDatumscode code = -1;
        EXPECT_EQ(DatumsfeldPruefenFaerben(*feld, code, f.jahr), f.art);
        EXPECT_EQ(Text(), f.text);
        EXPECT_EQ(code, *f.datum ? TTMMJJZuDatum(f.datum) : 0);
        EXPECT_EQ(feld->Farbe(), FeldartFarbe(f.art));
    }
    // The loop compares the field only with FeldartFarbe itself; these lines pin the actual
    // values.
    EXPECT_EQ(FeldartFarbe(tFeldart::Gueltig), 0x00D3FFD3u);
    EXPECT_EQ(FeldartFarbe(tFeldart::Ungueltig), 0x00CCD7FFu);
    EXPECT_EQ(FeldartFarbe(tFeldart::Leer), clDefault);
}

TEST_F(BuchungsfelderTest, BetraegeUndFormeln) {
    struct Fall {
        const char* text;
        bool schweiz;
        bool gueltig;
    };
    // A plain amount needs its two decimals, so 100 fails, while the formula 12+3,5 passes without
    // them. A formula must also be solvable, which rules out 5/0. With the apostrophe setting the
    // decimal sign is a point.
    const Fall faelle[] = {
        {"1.234,56", false, true}, {"12+3,5", false, true},   {"100", false, false},
        {"-12,50", false, false},  {"5/0", false, false},     {"  7,00", false, true},
        {"1'234.56", true, true},  {"1'234", true, false},     {"", false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        Daten.Hochkomma = f.schweiz;
        EXPECT_EQ(BetragPruefen(f.text), f.gueltig);
        TextSetzen(f.text);
        // An empty amount is coloured as invalid, unlike an empty date, which has a kind of its
        // own.
        EXPECT_EQ(BetragsfeldFaerben(*feld), f.gueltig ? tFeldart::Gueltig : tFeldart::Ungueltig);
    }
    Daten.Hochkomma = false;
}

TEST_F(BuchungsfelderTest, BetragAuswertenGibtBetragMengeOderFehlertext) {
    // Sets the width of formatted amounts: 15,50 has five characters and gets five blanks in
    // front.
    Daten.DMStellen = 10;
    tBetragsauswertung a = BetragAuswerten("12+3,5", false);
    EXPECT_TRUE(a.Ok);
    EXPECT_DOUBLE_EQ(a.Wert, 15.5);
    EXPECT_EQ(a.Ergebnis, "     15,50");

    // The thousands point is dropped before calculating: 1000.5 times 2 is 2001.
    a = BetragAuswerten("1.000,5*2", false);
    EXPECT_TRUE(a.Ok);
    EXPECT_DOUBLE_EQ(a.Wert, 2001.0);

    // With true the result is formatted as a quantity: no padding, at most five decimals and no
    // trailing zeros, so 10/4 gives 2,5 and 6/2 gives 3.
    a = BetragAuswerten("10/4", true);
    EXPECT_TRUE(a.Ok);
    EXPECT_EQ(a.Ergebnis, "2,5");
    EXPECT_EQ(BetragAuswerten("1/3", true).Ergebnis, "0,33333");
    EXPECT_EQ(BetragAuswerten("6/2", true).Ergebnis, "3");

    // On failure Ergebnis carries the error text instead of a number, so a caller has to look at
    // Ok first.
    a = BetragAuswerten("5/0", false);
    EXPECT_FALSE(a.Ok);
    EXPECT_EQ(a.Ergebnis, std::string("Division durch Null bei Auflösung der Formel 5/0"_cp));

    a = BetragAuswerten("zwölf"_cp, false);
    EXPECT_FALSE(a.Ok);
    EXPECT_EQ(a.Ergebnis, std::string("Fehler bei zwölf"_cp));
    EXPECT_EQ(BetragAuswerten("", false).Ergebnis, "");

    EXPECT_EQ(BetragstextNormalisieren("1.234,56"), "1234.56");
    Daten.Hochkomma = true;
    EXPECT_EQ(BetragstextNormalisieren("1'234.56"), "1234.56");
    Daten.Hochkomma = false;
    // A leading minus is a sign and does not make the text a formula.
    EXPECT_FALSE(EnthaeltRechenzeichen("-12,50"));
    EXPECT_TRUE(EnthaeltRechenzeichen("(1+2)"));
}

TEST_F(BuchungsfelderTest, NaechsteBelegnummer) {
    // Trailing digits count up and keep their leading zeros, growing by a digit only on overflow
    // (99 to 100). A final letter advances only when it stands alone or follows a digit, so AB
    // stays. Z after a number is dropped and the number counts up instead: R12Z becomes R13. The
    // long numbers exceed 32 bits.
    const std::pair<const char*, const char*> faelle[] = {
        {"", ""},
        {"A", "B"},
        {"b", "c"},
        {"12A", "12B"},
        {"AB", "AB"},
        {"Y", "Z"},
        {"Z", ""},
        {"R12Z", "R13"},
        {"12Z", "13"},
        {"0099", "0100"},
        {"99", "100"},
        {"7", "8"},
        {"R-2021-009", "R-2021-010"},
        {"R12345678901", "R12345678902"},
        {"999999999999", "1000000000000"},
        {"R-", "R-"},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(NaechsteBelegnummer(ein), aus) << ein;
}

TEST_F(BuchungsfelderTest, BelegnummerOhneLeerzeichen) {
    TextSetzen("R 12");
    // True means that blanks were found and removed, with a message. The second call finds the
    // corrected text, so it returns false and adds no message.
    EXPECT_TRUE(BelegnummerPruefen(fenster, *feld));
    EXPECT_EQ(Text(), "R12");
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Text,
              "Belegnummern dürfen Zahlen, Buchstaben, aber KEINE Leerzeichen enthalten!");
    EXPECT_FALSE(BelegnummerPruefen(fenster, *feld));
    EXPECT_EQ(attrappe->Meldungen.size(), 1u);
}

TEST_F(BuchungsfelderTest, GegenstandsangabeZerlegen) {
    struct Fall {
        const char* text;
        const char* name;
        const char* mengentext;
        double menge;
    };
    // The quantity is the part of the brackets before the semicolon, returned with a decimal
    // point. Brackets without a number, or no brackets at all, count as quantity 1.
    const Fall faelle[] = {
        {"Stuhl (2; Büro)", "Stuhl", "2", 2.0},
        {"Tisch (2,5)", "Tisch", "2.5", 2.5},
        {"Regal (Lager)", "Regal", "1", 1.0},
        {"Lampe", "Lampe", "1", 1.0},
    };
    for (const Fall& f : faelle) {
        std::string text = TextAusUtf8(f.text), mengentext;
        double menge = 0;
        // The first argument is input and output: the full entry goes in, the bare name comes
        // back.
        GegenstandsangabeZerlegen(text, mengentext, menge);
        EXPECT_EQ(text, f.name);
        EXPECT_EQ(mengentext, f.mengentext);
        EXPECT_DOUBLE_EQ(menge, f.menge);
    }
    tEdit* mengenfeld = EditErzeugen(fenster, 0, 30, 100, 20, "", "");
    feld->BeschriftungSetzen("Stuhl (2; Büro)");
    GegenstandMengeTrennen(*feld, mengenfeld);
    EXPECT_EQ(feld->Beschriftung(), "Stuhl");
    EXPECT_EQ(mengenfeld->Beschriftung(), "2");
}

// A chart with one list account and its catalogue; items put in by hand.
class GegenstandslisteTest : public BuchungsfelderTest {
  protected:
    void SetUp() override {
        BuchungsfelderTest::SetUp();
        // Only 0410 carries the (Liste) mark; 0420 serves as the account without items. 4400 and
        // 8400 lie in different groups, so that one fits the pattern AUFWANDSKONTEN and the other
        // does not.
        DateiSchreiben("KONTPLAN", std::string("***Bestandskonten des Anlagevermögens\r\n"
                                               "0410 Geschäftsausstattung (Liste)\r\n"
                                               "0420 Maschinen\r\n"
                                               "***Bestandskonten des Eigenkapitals\r\n"
                                               "0800 Kapital\r\n"
                                               "0868 Jahresergebnis (AutoGV)\r\n"
                                               "***Aufwandskonten\r\n"
                                               "4400 Wareneinkauf\r\n"
                                               "***Ertragskonten\r\n"
                                               "8400 Erlöse\r\n"_cp));
        // A fatal failure in SetUp keeps the test body from running on a missing chart.
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        konto = KontoFinden("0410");
        ASSERT_GT(konto, 0);
        // The first word is the item's name and the rest its description; Regal and Schrank have
        // none.
        GegenstandsdefinitionAnhaengen(konto, "Stuhl Bürostuhl"_cp.data());
        GegenstandsdefinitionAnhaengen(konto, "Tisch Schreibtisch");
        GegenstandsdefinitionAnhaengen(konto, "Regal ");
        GegenstandsdefinitionAnhaengen(konto, "Schrank");
        auto& akt = Gegenstandsdaten.AktuelleGegenstaende;
        // The table is indexed by account number position and only ever grown here, so entries
        // already present survive.
        if (akt.size() <= static_cast<std::size_t>(konto)) akt.resize(static_cast<std::size_t>(konto) + 1);
        auto neu = [&](const char* name, double menge, double wert) {
            tGegenstand g;
            g.Name = name;
            g.Menge = menge;
            g.Wert = wert;
            akt[static_cast<std::size_t>(konto)].Liste.push_back(g);
        };
        neu("Stuhl", 2, 300);
        neu("Kopierer", 0, 0);  // nothing left: no entry
        neu("Tisch", 1, 800);
        neu("Lampe", 2.5, 40);
        neu("Drucker", 1, 100);  // quantity 1 and no catalogue entry: the name alone
    }
    std::int32_t konto = 0;
};

TEST_F(GegenstandslisteTest, AuswahlZeigtGegenstaendeUndUnbenutzteNamen) {
    tComboBox* liste = ComboBoxErzeugen(fenster, 0, 30, 200, 20, tComboBoxStil::csDropDown);
    liste->BeschriftungSetzen("getippt");
    GegenstandsauswahlFuellen(konto, *liste);
    // Items in stock come first, then an empty separator, then catalogue names not in use. The
    // brackets hold a quantity other than 1 and the description, as far as there are any: Tisch
    // shows only its description, Lampe only its quantity.
    const std::vector<std::string> erwartet{"Stuhl (2; Bürostuhl)", "Tisch (Schreibtisch)", "Lampe (2.5)",
                                            "Drucker", "", "Regal", "Schrank"};
    EXPECT_EQ(liste->Eintraege, erwartet);
    EXPECT_EQ(liste->Beschriftung(), "getippt");

    // The index counts entries of the choice list, not stored items: Kopierer is skipped, so entry
    // 1 is Tisch although it is stored third.
    EXPECT_DOUBLE_EQ(GegenstandswertZuEintrag(konto, 0), 300);
    EXPECT_DOUBLE_EQ(GegenstandswertZuEintrag(konto, 1), 800);
    EXPECT_DOUBLE_EQ(GegenstandsmengeZuEintrag(konto, 2), 2.5);
    EXPECT_DOUBLE_EQ(GegenstandswertZuEintrag(konto, 3), 100);
    EXPECT_DOUBLE_EQ(GegenstandswertZuEintrag(konto, 4), 0);  // the separator
    EXPECT_DOUBLE_EQ(GegenstandswertZuEintrag(konto, -1), 0);

    // While a job holds the items the list stays as it is, and no entry has a value.
    KerndatenZugriff = [](const std::function<void()>&) { return false; };
    liste->Eintraege = {"alt"};
    GegenstandsauswahlFuellen(konto, *liste);
    EXPECT_EQ(liste->Eintraege, std::vector<std::string>{"alt"});
    EXPECT_DOUBLE_EQ(GegenstandswertZuEintrag(konto, 0), 0);
    KerndatenZugriff = nullptr;

    // Not a list account: the list stays as it was.
    tComboBox* andere = ComboBoxErzeugen(fenster, 0, 60, 200, 20, tComboBoxStil::csDropDown);
    andere->Eintraege = {"bleibt"};
    GegenstandsauswahlFuellen(KontoFinden("0420"), *andere);
    EXPECT_EQ(andere->Eintraege, std::vector<std::string>{"bleibt"});
}

TEST_F(GegenstandslisteTest, KontoAuswaehlenPrueftDasMuster) {
    std::int32_t gewaehlt = 0;
    // Plays the user in the chooser: the pattern and start account arrive in the global
    // Kontenwahl, and the choice goes back through KontenwahlErgebnis.
    KontenwahlZeigen = [&] {
        EXPECT_EQ(Kontenwahl.KontenwahlMuster, "AUFWANDSKONTEN");
        EXPECT_EQ(Kontenwahl.KontenwahlStartkonto, 7);
        Kontenwahl.KontenwahlErgebnis = gewaehlt;
    };
    bool ok = false;
    gewaehlt = KontoFinden("4400");
    EXPECT_EQ(KontoAuswaehlen(feld, "AUFWANDSKONTEN", 7, ok), gewaehlt);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(attrappe->Meldungen.empty());

    // An account outside the pattern is still returned; only ok and the message tell that it was
    // refused.
    gewaehlt = KontoFinden("8400");
    EXPECT_EQ(KontoAuswaehlen(feld, "AUFWANDSKONTEN", 7, ok), gewaehlt);
    EXPECT_FALSE(ok);
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Text, "Das gewählte Konto gehört nicht zu AUFWANDSKONTEN");

    // 0 stands for closing the chooser without a choice.
    gewaehlt = 0;
    EXPECT_EQ(KontoAuswaehlen(feld, "AUFWANDSKONTEN", 7, ok), 0);
    EXPECT_FALSE(ok);
    ASSERT_EQ(attrappe->Meldungen.size(), 2u);
    EXPECT_EQ(attrappe->Meldungen[1].Text, "Es wurde kein Konto ausgewählt.");
    EXPECT_EQ(attrappe->Meldungen[1].Art, tMeldungsart::mtInformation);

    // While a job holds the account sets the choice is taken unchecked.
    KerndatenZugriff = [](const std::function<void()>&) { return false; };
    // The same account that was refused above now passes, and the message count stays at two.
    gewaehlt = KontoFinden("8400");
    EXPECT_EQ(KontoAuswaehlen(feld, "AUFWANDSKONTEN", 7, ok), gewaehlt);
    EXPECT_TRUE(ok);
    EXPECT_EQ(attrappe->Meldungen.size(), 2u);
    KerndatenZugriff = nullptr;
}

}  // namespace
}  // namespace km
