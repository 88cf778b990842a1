// The window of income and expense accounts for EÜR: the lists of the two account
// sets, the VAT letter only where the choice differs from the account's default, the
// letter or the number as the chart prefers, reloading on "Konten", and an account
// that is neither.
#include "bookeditor/eur/eur_accounts.h"

#include <gtest/gtest.h>

#include <memory>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "base/text/code_pages.h"
#include "dialogs/core_access.h"
#include "base/text/cp1252_literal.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "support/firm_fixture.h"
#include "support/layout_check.h"

namespace km {
namespace {

class Euer : public test::FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        attrappe = std::make_unique<tFensterschichtAttrappe>();
        DateiSchreiben("KONTPLAN", std::string("***Bestandskonten des Anlagevermögens\r\n"
                                               "0400 Maschinen (v)\r\n"
                                               "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
                                               "K 1000 Kasse (AutoGegKto)\r\n"
                                               "***Bestandskonten des Eigenkapitals\r\n"
                                               "0800 Kapital\r\n"
                                               "0868 Jahresergebnis (AutoGV)\r\n"
                                               "***Bestandskonten Umsatzsteuer\r\n"
                                               "1576 Vorsteuer 19% (AutoVstV)\r\n"
                                               "1776 Umsatzsteuer 19% (AutoUstV)\r\n"
                                               "***Aufwandskonten\r\n"
                                               "W 4400 Wareneinkauf (v)\r\n"
                                               "4900 Porto (o)\r\n"
                                               "***Ertragskonten\r\n"
                                               "E 8400 Erlöse (v)\r\n"
                                               "8300 Erlöse ermäßigt (h)\r\n"_cp));
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        fenster.reset(Erzeugen<tEuerKonten>(nullptr));
    }
    void TearDown() override {
        fenster.reset();
        KerndatenZugriff = nullptr;
        attrappe.reset();
        FirmaTest::TearDown();
    }
    // The caller's steps: VAT choice from the line's letter, Laden, the window shown
    // modally with the user's actions, the result.
    std::string Waehlen(const char* konto, std::int32_t mwst, const std::function<void(tEuerKonten&)>& benutzer) {
        fenster->MwstWahl = mwst;
        const std::int32_t k = KontoFinden(konto);
        fenster->Laden(KontoInMenge(k, Menge::ERTRAGSKONTEN), k);
        attrappe->Modalskripte.push_back([&benutzer](tFormular& f) { benutzer(static_cast<tEuerKonten&>(f)); });
        fenster->ZeigenModal();
        return fenster->Ergebnis;
    }
    std::unique_ptr<tFensterschichtAttrappe> attrappe;
    std::unique_ptr<tEuerKonten> fenster;
};

TEST_F(Euer, MwstBuchstabeNurWennDieWahlAbweicht) {
    EXPECT_EQ(EuerStandardMwst(KontoFinden("4400")), 2);
    EXPECT_EQ(EuerStandardMwst(KontoFinden("8300")), 1);
    struct Fall {
        const char* konto;
        std::int32_t wahl;  // the VAT item the user leaves selected
        const char* ergebnis;
    };
    const Fall faelle[] = {
        {"4400", 2, "W"}, {"4400", 1, "W h"}, {"4400", 0, "W o"}, {"4900", 0, "4900"},
        {"8400", 2, "E"}, {"8300", 3, "8300 s"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.konto);
        const std::string ergebnis = Waehlen(f.konto, EuerMwstKeine, [&f](tEuerKonten& w) {
            // The account's row is selected; the user's choice of treatment follows.
            ASSERT_GE(w.KontenListe->ItemIndex, 0);
            w.KontenListe->AuswahlVomBenutzer(w.KontenListe->ItemIndex);
            w.MwstAuswahl->AuswahlVomBenutzer(f.wahl);
            w.UebertragenKnopf->BeiKlick();
        });
        EXPECT_EQ(ergebnis, f.ergebnis);
    }
    EXPECT_EQ(fenster->Ergebniserklaerung, std::string("Erlöse ermäßigt"_cp));
}

TEST_F(Euer, ListenUndVorbelegung) {
    fenster->MwstWahl = 1;
    fenster->Laden(false, KontoFinden("4400"));
    EXPECT_EQ(fenster->KontenListe->Eintraege, (std::vector<std::string>{"W  Wareneinkauf", "4900  Porto"}));
    EXPECT_EQ(fenster->KontenListe->ItemIndex, 0);
    EXPECT_EQ(fenster->MwstAuswahl->ItemIndex, 1);  // the line's letter, not the default
    EXPECT_TRUE(fenster->MwstAuswahl->Aktiviert());
    EXPECT_EQ(fenster->KontenartAuswahl->ItemIndex, 1);

    // "Konten" reloads without a selection and keeps the VAT choice until a row is
    // selected, which then presets the row's default.
    fenster->MwstWahl = 3;
    fenster->KontenartAuswahl->AuswahlVomBenutzer(0);
    EXPECT_EQ(fenster->KontenListe->Eintraege,
              (std::vector<std::string>{"E  Erlöse", TextZuUtf8("8300  Erlöse ermäßigt"_cp)}));
    EXPECT_EQ(fenster->KontenListe->ItemIndex, -1);
    EXPECT_EQ(fenster->MwstWahl, 3);
    fenster->KontenListe->AuswahlVomBenutzer(1);
    EXPECT_EQ(fenster->MwstAuswahl->ItemIndex, 1);  // a chosen treatment is not replaced...
    EXPECT_EQ(fenster->MwstWahl, EuerMwstKeine);
    fenster->KontenListe->AuswahlVomBenutzer(0);
    EXPECT_EQ(fenster->MwstAuswahl->ItemIndex, 2);  // ...the next selection presets the default

    // Numbers first: the number in place of the letter.
    Konten.VorrangNummer = true;
    fenster->Laden(false, 0);
    EXPECT_EQ(fenster->KontenListe->Eintraege[0], "4400  Wareneinkauf");
    Konten.VorrangNummer = false;
}

TEST_F(Euer, KontoWederEinnahmeNochAusgabe) {
    const std::string ergebnis = Waehlen("0400", 2, [](tEuerKonten& w) {
        EXPECT_EQ(w.KontenartAuswahl->ItemIndex, 1);
        EXPECT_EQ(w.KontenListe->Eintraege.size(), 2u);
        EXPECT_EQ(w.KontenListe->ItemIndex, -1);
        w.UebertragenKnopf->BeiKlick();  // nothing selected: nothing taken over
    });
    EXPECT_EQ(ergebnis, "");
    // "Abbrechen" empties the result.
    EXPECT_EQ(Waehlen("4400", 2, [](tEuerKonten& w) { w.AbbrechenKnopf->BeiKlick(); }), "");
}

// Escape is "Abbrechen" in this modal window: it ends it with an empty result, and
// posts nothing to the main window (whose window list the modal window would cover).
TEST_F(Euer, EscapeBrichtAb) {
    const std::size_t vorher = attrappe->WartendeNachrichten();
    std::int32_t ergebnis = mrNone;
    fenster->Ergebnis = "W";
    const std::string gewaehlt = Waehlen("4400", 2, [&](tEuerKonten& w) {
        ASSERT_GE(w.KontenListe->ItemIndex, 0);
        w.BeiTasteNieder(VK_ESCAPE, 0);
        ergebnis = w.ModalResult();
    });
    EXPECT_EQ(ergebnis, mrCancel);
    EXPECT_EQ(gewaehlt, "");
    EXPECT_EQ(attrappe->WartendeNachrichten(), vorher);
}

TEST_F(Euer, WaehrendEinJobDasKontenverzeichnisHaeltBleibtDieListeLeer) {
    KerndatenZugriff = [](const std::function<void()>&) { return false; };
    fenster->Laden(false, KontoFinden("4400"));
    EXPECT_TRUE(fenster->KontenListe->Eintraege.empty());
    EXPECT_FALSE(fenster->MwstAuswahl->Aktiviert());
}

TEST_F(Euer, Layout) {
    fenster->Laden(true, 0);
    for (std::int32_t skala : {1, 2}) {
        std::unique_ptr<tEuerKonten> f(Erzeugen<tEuerKonten>(nullptr));
        attrappe->Skalierung = skala;
        f->Laden(true, 0);
        f->Show();
        EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{}) << "Skalierung " << skala;
    }
}

}  // namespace
}  // namespace km
