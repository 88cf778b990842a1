// The booking-record dialog while the user works in it: the kind of booking and the
// account lists, typing account numbers, the amount display and expert mode.
#include <gtest/gtest.h>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "record_fixture.h"

namespace km::test {
namespace {

TEST_F(BuchungssatzTest, KindFollowsTheAccounts) {
    struct Fall {
        std::int32_t soll, haben;
        std::string text;
        std::uint8_t fall;
    } faelle[] = {
        {Kto::Waren, Kto::Bank, "Kauf", Buchungsfaelle::Aufwand},
        {Kto::Waren, 0, "Kauf", Buchungsfaelle::Aufwand},
        {Kto::Bank, Kto::Erloese, "Verkauf", Buchungsfaelle::Ertrag},
        {Kto::Kasse, Kto::Bank, "Einzahlung", Buchungsfaelle::Neutral},
        {Kto::Waren, Kto::Bank, "Storno Kauf", Buchungsfaelle::Korrektur},
        {Kto::Erloese, Kto::Bank, "Kauf", Buchungsfaelle::Korrektur},
    };
    for (const auto& c : faelle) {
        Laden("R-1", c.text, c.soll, c.haben, "", "1,00");
        EXPECT_EQ(f.Buchungsfall, c.fall) << c.text;
    }
}

TEST_F(BuchungssatzTest, NeutralToErtragReloadsOnlyTheCreditList) {
    Laden("R-1", "Einzahlung", Kto::Kasse, Kto::Bank, "", "1,00");
    ASSERT_EQ(f.Buchungsfall, Buchungsfaelle::Neutral);
    f.SollkontoWahl.Texte.push_back("bleibt");
    f.BuchungsfallWaehlen(Buchungsfaelle::Ertrag);
    EXPECT_EQ(f.SollkontoWahl.Texte.back(), "bleibt");
    EXPECT_EQ(f.HabenkontoWahl.Konten, std::vector<std::int32_t>{Kto::Erloese});
    EXPECT_EQ(f.Habenkonto, 0);  // the bank is no revenue account
    EXPECT_EQ(f.Sollkonto, Kto::Kasse);
    // Aufwand always reloads the debit list.
    f.BuchungsfallWaehlen(Buchungsfaelle::Aufwand);
    EXPECT_EQ(f.SollkontoWahl.Konten, (std::vector<std::int32_t>{Kto::Waren, Kto::A120, Kto::A121, Kto::A1250}));
}

TEST_F(BuchungssatzTest, CorrectionPrefixAddedOnceAndRemovedAgain) {
    Laden("R-1", "Kauf", Kto::Waren, Kto::Bank, "", "1,00");
    f.BuchungsfallWaehlen(Buchungsfaelle::Korrektur);
    EXPECT_EQ(f.BuchungstextFeld, "Korr. Kauf");
    f.BuchungsfallWaehlen(Buchungsfaelle::Korrektur);
    EXPECT_EQ(f.BuchungstextFeld, "Korr. Kauf");
    EXPECT_EQ(f.Titel, "Buchungssatz KORREKTURBUCHUNG");
    f.BuchungsfallWaehlen(Buchungsfaelle::Aufwand);
    EXPECT_EQ(f.BuchungstextFeld, "Kauf");
}

TEST_F(BuchungssatzTest, SpecialKindWithoutSpecialAccountsIsRefused) {
    Laden("R-1", "Kauf", Kto::Waren, Kto::Bank, "", "1,00");
    f.BuchungsfallWaehlen(Buchungsfaelle::Sonder);
    ASSERT_EQ(fehler.size(), 1u);
    EXPECT_EQ(fehler[0].rfind("Es sind keine Sonderkonten", 0), 0u);
    EXPECT_EQ(f.Buchungsfall, Buchungsfaelle::Aufwand);
}

TEST_F(BuchungssatzTest, ListLimitShowsOneMore) {
    dngemeinsam.NeueNotebookdaten.Buchungsdialog_AnzahlKonten = 5;
    Laden("R-1", "Storno", Kto::Waren, Kto::Bank, "", "1,00");
    ASSERT_EQ(f.Buchungsfall, Buchungsfaelle::Korrektur);
    EXPECT_EQ(f.HabenkontoWahl.Konten.size(), 6u);
    dngemeinsam.NeueNotebookdaten.Buchungsdialog_AnzahlKonten = 0;
    // The kind chosen already changes nothing; another kind and back fill the lists anew.
    f.BuchungsfallWaehlen(Buchungsfaelle::Korrektur);
    EXPECT_EQ(f.HabenkontoWahl.Konten.size(), 6u);
    f.BuchungsfallWaehlen(Buchungsfaelle::Neutral);
    f.BuchungsfallWaehlen(Buchungsfaelle::Korrektur);
    EXPECT_EQ(f.HabenkontoWahl.Konten.size(), 10u);
}

TEST_F(BuchungssatzTest, TypedNumberPrefixPopsUpTheMatchingAccounts) {
    Laden("R-1", "Kauf", Kto::Waren, Kto::Bank, "", "1,00");
    f.SollkontoWahl.Text = "12";
    f.ComboBoxTippen(f.SollkontoWahl);
    EXPECT_TRUE(f.VorschlagsListeSichtbar);
    EXPECT_EQ(f.VorschlagsListe.Konten, (std::vector<std::int32_t>{Kto::A120, Kto::A121, Kto::A1250}));
    EXPECT_EQ(f.Sollkonto, 0);
    // "121 " names the account and selects it.
    f.SollkontoWahl.Text = "121 ";
    f.ComboBoxTippen(f.SollkontoWahl);
    EXPECT_FALSE(f.VorschlagsListeSichtbar);
    EXPECT_EQ(f.Sollkonto, Kto::A121);
    EXPECT_EQ(f.SollkontoWahl.GewaehltesKonto(), Kto::A121);
    // Choosing from the pop-up writes the number and takes the account.
    f.SollkontoWahl.Text = "12";
    f.ComboBoxTippen(f.SollkontoWahl);
    f.VorschlagsListeWaehlen(2);
    EXPECT_EQ(f.Sollkonto, Kto::A1250);
    // "99" names nothing and nothing pops up.
    f.SollkontoWahl.Text = "99";
    f.ComboBoxTippen(f.SollkontoWahl);
    EXPECT_FALSE(f.VorschlagsListeSichtbar);
    // Typed on to a whole number while the other side holds an account: both are taken,
    // and the pop-up of the prefix typed before goes.
    f.SollkontoWahl.Text = "12";
    f.ComboBoxTippen(f.SollkontoWahl);
    ASSERT_TRUE(f.VorschlagsListeSichtbar);
    f.SollkontoWahl.Text = "1250";
    f.ComboBoxTippen(f.SollkontoWahl);
    EXPECT_EQ(f.Sollkonto, Kto::A1250);
    EXPECT_EQ(f.Habenkonto, Kto::Bank);
    EXPECT_FALSE(f.VorschlagsListeSichtbar);
}

TEST_F(BuchungssatzTest, AmountDisplay) {
    Laden("R-1", "Kauf", Kto::Waren, Kto::Bank, "n", "100,00");
    EXPECT_FALSE(f.BruttoOption);
    EXPECT_EQ(f.BetragBeschriftung, "Nettobetrag");
    EXPECT_EQ(f.BetragAnzeige, "Brutto 119,00");
    EXPECT_EQ(f.MwstAnzeige, "inkl. 19% Mwst 19,00");
    EXPECT_EQ(f.UeberweisungsBetrag, "119,00");
    f.BruttoOption = true;
    Betrag("119,00");
    EXPECT_EQ(f.BetragAnzeige, "Netto 100,00");
    EXPECT_EQ(f.MwstAnzeige, "zzgl. 19% Mwst 19,00");
    f.Mwstart = tU::Halb;
    Betrag("107,00");
    EXPECT_EQ(f.MwstAnzeige, "zzgl. 7% Mwst 7,00");
    f.Mwstart = tU::Sonderm;
    Betrag("105,50");
    EXPECT_EQ(f.MwstAnzeige, "zzgl. 5,5% Mwst 5,50");
    Betrag("100+19");
    EXPECT_EQ(f.WaehrungAnzeige.rfind("Ergebnis: 119,00  = ", 0), 0u) << f.WaehrungAnzeige;
    Betrag("12x");
    EXPECT_EQ(f.BetragAnzeige, "Betrag nicht OK");
    EXPECT_TRUE(f.MwstAnzeige.empty());
    Betrag("");
    EXPECT_EQ(f.BetragAnzeige, "Nettobetrag");
    EXPECT_EQ(f.WaehrungAnzeige, "andere Währung"_cp);
}

// An amount in Euro shows its DM/öS value only in the years that still had them; the
// booking year 2024 has none.
TEST_F(BuchungssatzTest, DmZeileNurBisZweitausendeins) {
    Laden("R-1", "Kauf", Kto::Inventar, Kto::Lieferanten, "", "1,00");
    f.InEuroKaestchen = true;
    Betrag("100,00");
    EXPECT_EQ(f.WaehrungAnzeige, "");
    f.Buchungsjahr = 2001;
    Betrag("100,00");
    EXPECT_EQ(f.WaehrungAnzeige, "195,58 DM/öS"_cp);
}

TEST_F(BuchungssatzTest, ItemSidesAndTheirCaptions) {
    Laden("R-1", "Kauf", Kto::Inventar, Kto::Lieferanten, "", "1,00");
    EXPECT_TRUE(f.GegSollAktiv);
    EXPECT_FALSE(f.GegHabenAktiv);
    EXPECT_EQ(f.SollRichtungAnzeige, "hineinbuchen");
    Laden("R-1", "Verkauf", Kto::Kasse, Kto::Inventar, "", "1,00");
    EXPECT_FALSE(f.GegSollAktiv);
    EXPECT_TRUE(f.GegHabenAktiv);
    EXPECT_EQ(f.HabenRichtungAnzeige, "herausbuchen");
}

class ProfiTest : public BuchungssatzTest {
  protected:
    // Expert mode on bank with the expense account typed as counter account.
    void BankGegenWaren(const std::string& betrag) {
        Laden("R-1", "Kauf", Kto::Kasse, Kto::Bank, "", betrag);
        f.BestandskontoKaestchen = true;
        f.ProfiWechseln();
        f.ComboBoxWaehlen(f.SollkontoWahl, f.SollkontoWahl.Eintrag(Kto::Bank));
        f.GegenkontoFeld = "4400";
        f.GegenkontoFeldChange();
    }
};

TEST_F(ProfiTest, TheSignGivesTheDirection) {
    struct Fall {
        std::string betrag;
        std::int32_t soll, haben;
        tLampe lampe;
    } faelle[] = {
        {"-50,00", Kto::Waren, Kto::Bank, tLampe::Aufwand},
        {"50,00", Kto::Bank, Kto::Waren, tLampe::Korrektur},
        {"", Kto::Waren, Kto::Bank, tLampe::Aufwand},
    };
    for (const auto& c : faelle) {
        BankGegenWaren("1,00");
        Betrag(c.betrag);
        EXPECT_EQ(f.Sollkonto, c.soll) << c.betrag;
        EXPECT_EQ(f.Habenkonto, c.haben) << c.betrag;
        EXPECT_EQ(f.Lampe, c.lampe) << c.betrag;
        f.VerwerfenKnopfOnClick();
    }
}

TEST_F(ProfiTest, AmountTypedAfterwardsComposesThePairOfItsSign) {
    BankGegenWaren("");
    EXPECT_EQ(f.Lampe, tLampe::Aufwand);
    Betrag("50,00");
    EXPECT_EQ(f.Lampe, tLampe::Korrektur);
    f.UebertragenKnopfOnClick();
    EXPECT_EQ(f.Buchungszeile.substr(55, 9), "1200:4400");
    // The dialog opens in expert mode again.
    EXPECT_TRUE(ProfimodusMerken);
}

TEST_F(ProfiTest, LoadingAnExpensePairShowsBalanceAndCounterAccount) {
    Laden("R-1", "Kauf", Kto::Waren, Kto::Bank, "", "50,00");
    f.BestandskontoKaestchen = true;
    f.ProfiWechseln();
    EXPECT_EQ(f.Lampe, tLampe::Aufwand);
    EXPECT_EQ(f.SollkontoWahl.GewaehltesKonto(), Kto::Bank);
    EXPECT_EQ(f.GegenkontoFeld, "4400");
    // The bank stands on the credit side, where it is not expected: a minus sign.
    EXPECT_EQ(f.BetragFeld, "-50,00");
    // Switched off, the debit list shows the line's debit account again.
    f.BestandskontoKaestchen = false;
    f.ProfiWechseln();
    EXPECT_EQ(f.BetragFeld, "50,00");
    EXPECT_EQ(f.SollkontoWahl.GewaehltesKonto(), Kto::Waren);
}

}  // namespace
}  // namespace km::test
