// The account chooser in kamor: code 15 shows it modally and leaves the choice in
// KontenwahlErgebnis; code 8 shows it for looking up; during a job it shows the snapshot.
#include <gtest/gtest.h>

#include <atomic>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/chart_loader.h"
#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "dialogs/fields/booking_fields.h"
#include "gui/chooser/account_chooser.h"
#include "kamor_fixture.h"

namespace km {
namespace {

class KontenwahlImProgramm : public KamorFixture {
  protected:
    void KontenplanStarten() { MitKontenplanStarten(std::string(KleinerKontenplan) + "4900 Porto (o)\r\n"); }
    void TearDown() override {
        Kontenwahl = {};
        KamorFixture::TearDown();
    }
};

TEST_F(KontenwahlImProgramm, Code15ZeigtModalUndLiefertDieWahl) {
    KontenplanStarten();
    ASSERT_GT(KontoFinden("4900"), 0);
    Kontenwahl.KontenwahlMuster = "AUFWANDSKONTEN";
    Kontenwahl.KontenwahlStartkonto = 0;
    Kontenwahl.KontenwahlErgebnis = -1;
    bool modal = false;
    std::string knoten;
    Schicht->Modalskripte.push_back([&](tFormular& f) {
        auto* t = dynamic_cast<tKontenauswahl*>(&f);
        ASSERT_NE(t, nullptr);
        modal = t->IstModal();
        knoten = TextAusUtf8(t->KontenmengenBaum->Knoten(t->KontenmengenBaum->Auswahl()).Text);
        t->KontenListe->AuswahlVomBenutzer(1);
        t->KontenListe->BeiDoppelklick();
    });
    Fenster->Senden(Botschaft::Kontenwahl, 0);
    EXPECT_TRUE(modal);
    EXPECT_EQ(knoten, "Aufwandskonten");
    EXPECT_EQ(Kontenwahl.KontenwahlErgebnis, KontoFinden("4900"));
    ASSERT_NE(Fenster->Kontenwahlfenster, nullptr);
    EXPECT_FALSE(Fenster->Kontenwahlfenster->Sichtbar());

    // Code 8 afterwards: look-up use, not modal, the OK button instead of "Auswählen".
    Fenster->Posten(Botschaft::KontosuchenDialog, 0);
    ASSERT_TRUE(Abwarten([&] { return Fenster->Kontenwahlfenster->Sichtbar(); }));
    EXPECT_FALSE(Fenster->Kontenwahlfenster->IstModal());
    EXPECT_TRUE(Fenster->Kontenwahlfenster->OkKnopf->Sichtbar());
    EXPECT_FALSE(Fenster->Kontenwahlfenster->AuswaehlenKnopf->Sichtbar());
}

TEST_F(KontenwahlImProgramm, WaehrendEinesLangsamenJobsDerSchnappschuss) {
    KontenplanStarten();
    std::atomic<int> schritt{0};
    JobHalten(schritt);
    Fenster->Posten(Botschaft::KontosuchenDialog, 0);
    ASSERT_TRUE(Abwarten([&] { return Fenster->Kontenwahlfenster && Fenster->Kontenwahlfenster->Sichtbar(); }));
    tKontenauswahl& f = *Fenster->Kontenwahlfenster;
    EXPECT_TRUE(f.Daten->AusSchnappschuss);
    f.KontenmengenBaum->AuswahlVomBenutzer(f.Baum.KnotenSuchen("Aufwandskonten"));
    ASSERT_EQ(f.KontenListe->Eintraege.size(), 2u);
    EXPECT_EQ(TextAusUtf8(f.KontenListe->Eintraege[1]), "4900  Porto");
    schritt = 2;
    ASSERT_TRUE(JobEndeAbwarten());
    // The refresh at the end of the run reads the live tables again and keeps the tree.
    EXPECT_FALSE(f.Daten->AusSchnappschuss);
    EXPECT_EQ(TextAusUtf8(f.KontenmengenBaum->Knoten(f.KontenmengenBaum->Auswahl()).Text), "Aufwandskonten");
    EXPECT_EQ(f.KontenListe->Eintraege.size(), 2u);
}

}  // namespace
}  // namespace km
