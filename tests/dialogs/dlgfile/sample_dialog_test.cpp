// The sample firm's booking dialog "Barverkauf" filled through the document and turned
// into booking lines, and the choice lists that depend on the sample chart.
#include <gtest/gtest.h>

#include <memory>

#include "dialog_model.h"
#include "dialogs/dlgfile/choice_lists.h"
#include "dialogs/settings_record.h"
#include "dialogs/template/template_expansion.h"
#include "editor/view/markup_colours.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "support/sample_firm.h"

namespace km::test {
namespace {

class Beispieldialog : public Beispielfirma {
  protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        ZusatzfarbenInitialisieren();
        attrappe = std::make_unique<tFensterschichtAttrappe>();
        JahrLaden();
    }
    void TearDown() override {
        attrappe.reset();
        EinstellungenInitialisieren();
        Beispielfirma::TearDown();
    }
    std::unique_ptr<tFensterschichtAttrappe> attrappe;
};

TEST_F(Beispieldialog, BarverkaufGibtZweiBuchungszeilen) {
    tDialogdokument d;
    InDieFirmaWechseln();
    ASSERT_TRUE(DialogdateiLaden(d, "Barverkauf.DLG", true));
    ASSERT_EQ(d.Elemente.size(), 13u);
    AlleCaptionsSetzen(d, true, false);
    // The VAT choice follows the default of the pair 1000:8400 (full rate).
    tDialogelement* mwst = ElementSuchen(d, "Mwst");
    ASSERT_EQ(mwst->Eintraege, (std::vector<std::string>{"null", "halb", "voll"}));
    EXPECT_EQ(mwst->Spalten, 3);
    EXPECT_EQ(mwst->Auswahlindex, 2);
    // Two revenue accounts to choose from; none chosen yet.
    tDialogelement* erloes = ElementSuchen(d, "Erloes");
    ASSERT_EQ(erloes->Eintraege.size(), 2u);
    EXPECT_EQ(erloes->Beschriftung, "");

    // 7 % on 107,00: 100,00 net and 7,00 tax, booked to 8300 and the 7 % tax account.
    Eintippen(d, "Beleg", "K01-7");
    Eintippen(d, "Brutto", "107,00");
    Waehlen(d, "Mwst", 1);
    const auto p = erloes->Eintraege[0].rfind("8300", 0) == 0 ? 0 : 1;
    Waehlen(d, "Erloes", p);
    EXPECT_EQ(ElementSuchen(d, "Netto")->Beschriftung, "100,00");
    EXPECT_EQ(ElementSuchen(d, "Steuer")->Beschriftung, "7,00");
    ASSERT_TRUE(SchablonendateiAusfuellen(d, "Buchungsdialoge/Barverkauf.TXT"));
    EXPECT_EQ(d.Ausgabezeilen, (std::vector<std::string>{"K01-7 14.01.25 Barverkauf Laden 1000:8300 100,00",
                                                         "K01-7 14.01.25 USt Barverkauf Laden 1000:1771 7,00"}));

    // Without tax the tax line is dropped (zero lines are not kept).
    Eintippen(d, "Brutto", "50,00");
    Waehlen(d, "Mwst", 0);
    EXPECT_EQ(ElementSuchen(d, "Steuer")->Beschriftung, "0,00");
    ASSERT_TRUE(SchablonendateiAusfuellen(d, "Buchungsdialoge/Barverkauf.TXT"));
    EXPECT_EQ(d.Ausgabezeilen, (std::vector<std::string>{"K01-7 14.01.25 Barverkauf Laden 1000:8300 50,00"}));
    EXPECT_TRUE(attrappe->Meldungen.empty());
}

TEST_F(Beispieldialog, AuswahllistenAusDemKontenplan) {
    tDialogdokument d;
    d.Elemente = {Element("Eins", kmpTyp::kmpKontenauswahl, "8300"),
                  Element("Falsch", kmpTyp::kmpKontenauswahl, "XYZ"),
                  Element("Netto", kmpTyp::kmpRadioBN, "Art'1000:8400|brutto'b|netto'n"),
                  Element("Farbe", kmpTyp::kmpRadioSonst, "Farbe'2'3|rot'r|gr\xFCn'g|blau'b"),
                  Element("Datei", kmpTyp::kmpAuswahl, "nurkommentar.lst")};
    DateiSchreiben("Buchungsdialoge/nurkommentar.lst", "// eins\r\n* zwei\r\n");
    AlleCaptionsSetzen(d, true, false);
    EXPECT_EQ(d.Elemente[0].Eintraege.size(), 1u);
    EXPECT_EQ(d.Elemente[0].Auswahlindex, 0);
    EXPECT_EQ(ElementvariablenErsetzen(d, nullptr, "<Eins>", true), "8300");
    EXPECT_TRUE(d.Elemente[1].Eintraege.empty());
    EXPECT_EQ(d.Elemente[1].Beschriftung, "Die Mengenbezeichnung \"XYZ\" ist nicht bekannt.");
    EXPECT_EQ(d.Elemente[2].Auswahlindex, 1);           // 8400 books net amounts
    EXPECT_EQ(d.Elemente[3].Beschriftung, "Farbe");
    EXPECT_EQ(d.Elemente[3].Eintraege, (std::vector<std::string>{"rot", "gr\xFCn", "blau"}));
    EXPECT_EQ(d.Elemente[3].Spalten, 3);
    EXPECT_EQ(d.Elemente[3].Auswahlindex, 1);
    EXPECT_TRUE(d.Elemente[4].Eintraege.empty());
    EXPECT_EQ(d.Elemente[4].Beschriftung, "");
}

TEST_F(Beispieldialog, GegenstandsauswahlMitMengenfeld) {
    tDialogdokument d;
    d.Elemente = {Element("Geg", kmpTyp::kmpGegAuswahl, "0320"), Element("Menge", kmpTyp::kmpBetragFrei, "2")};
    d.Elemente[0].Eig.Links = 10;
    d.Elemente[0].Eig.Unten = 100;
    d.Elemente[0].Eig.Breite = 200;
    d.Elemente[0].Eig.Hoehe = 24;
    d.Elemente[1].Eig.Links = 220;
    d.Elemente[1].Eig.Unten = 100;
    d.Elemente[1].Eig.Breite = 60;
    d.Elemente[1].Eig.Hoehe = 24;
    AlleCaptionsSetzen(d, true, false);
    tDialogelement& geg = d.Elemente[0];
    ASSERT_FALSE(geg.Eintraege.empty());
    std::size_t caddy = geg.Eintraege.size();
    for (std::size_t i = 0; i < geg.Eintraege.size(); ++i)
        if (geg.Eintraege[i].rfind("VW-Caddy", 0) == 0) caddy = i;
    ASSERT_LT(caddy, geg.Eintraege.size());
    Waehlen(d, "Geg", static_cast<int>(caddy));
    EXPECT_EQ(ElementvariablenErsetzen(d, nullptr, "<Geg.9>", true), "VW Caddy Maxi, Kennzeichen L-HK 250");
    EXPECT_TRUE(geg.Aktiv);

    // An account without items: the choice and its quantity field are greyed out and
    // the quantity is cleared.
    DefinitionUndCaptionSetzen(d, geg, "1000");
    CaptionSetzen(d, geg, "1000");
    EXPECT_FALSE(geg.Aktiv);
    EXPECT_EQ(geg.Farbe, AusgegrautFarbe);
    EXPECT_FALSE(d.Elemente[1].Aktiv);
    EXPECT_EQ(d.Elemente[1].Farbe, AusgegrautFarbe);
    EXPECT_EQ(d.Elemente[1].Beschriftung, "");
    EXPECT_TRUE(geg.Eintraege.empty());
}

}  // namespace
}  // namespace km::test
