// The sample firm's booking dialog "Barverkauf" filled through the document and turned
// into booking lines, and the choice lists that depend on the sample chart.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(Beispieldialog, BarverkaufBuchtDenBruttobetragEinmal) {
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

    // 7 % on 107,00: the dialog shows 100,00 net and 7,00 tax. 8300 is marked (h!) and
    // books its tax to 1771 itself, so the line carries the gross amount with the
    // rate's letter and b; a second line to the tax account booked the tax twice, and
    // a net amount rounded to the cent does not always give the cash received.
    Eintippen(d, "Beleg", "K01-7");
    Eintippen(d, "Brutto", "107,00");
    Waehlen(d, "Mwst", 1);
    const auto p = erloes->Eintraege[0].rfind("8300", 0) == 0 ? 0 : 1;
    Waehlen(d, "Erloes", p);
    EXPECT_EQ(ElementSuchen(d, "Netto")->Beschriftung, "100,00");
    EXPECT_EQ(ElementSuchen(d, "Steuer")->Beschriftung, "7,00");
    ASSERT_TRUE(SchablonendateiAusfuellen(d, "Buchungsdialoge/Barverkauf.TXT"));
    EXPECT_EQ(d.Ausgabezeilen,
              (std::vector<std::string>{"K01-7 14.01.25 Barverkauf Laden 1000:8300 hb 107,00"}));

    // The full rate on 8400, written by its account letter E.
    Eintippen(d, "Brutto", "119,00");
    Waehlen(d, "Mwst", 2);
    Waehlen(d, "Erloes", 1 - p);
    ASSERT_TRUE(SchablonendateiAusfuellen(d, "Buchungsdialoge/Barverkauf.TXT"));
    EXPECT_EQ(d.Ausgabezeilen,
              (std::vector<std::string>{"K01-7 14.01.25 Barverkauf Laden 1000:E vb 119,00"}));

    // Nothing sold, nothing booked (zero lines are not kept).
    Eintippen(d, "Brutto", "0,00");
    ASSERT_TRUE(SchablonendateiAusfuellen(d, "Buchungsdialoge/Barverkauf.TXT"));
    EXPECT_TRUE(d.Ausgabezeilen.empty());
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

// The positions of the sample's Position.txt and the account sets of its chart.
TEST_F(Beispieldialog, PositionenUndKontenmengenAlsAuswahl) {
    tDialogdokument d;
    d.Elemente = {Element("Stelle", kmpTyp::kmpPosAuswahl, "$*"),
                  Element("Ver", kmpTyp::kmpPosAuswahl, "$ver"),
                  Element("Keine", kmpTyp::kmpPosAuswahl, "VER*"),
                  Element("Anlagen", kmpTyp::kmpMengenauswahl, "Sachanlagen"),
                  Element("Falsch", kmpTyp::kmpMengenauswahl, "XYZ")};
    AlleCaptionsSetzen(d, true, false);
    // Name order, each with its explanation (the unit after ';' left out).
    EXPECT_EQ(d.Elemente[0].Eintraege, (std::vector<std::string>{"$FUHRPARK (Lieferwagen L-HK 2025)",
                                                                 "$LAGER (Lager Nord und Warenannahme)",
                                                                 "$VERKAUF (Verkauf und Ladengesch\xE4"
                                                                 "ft)",
                                                                 "$VERWALTUNG (Gesch\xE4"
                                                                 "ftsleitung und Buchhaltung)"}));
    EXPECT_EQ(d.Elemente[0].Beschriftung, "");
    // Without a wildcard the definition is the start of the name, in any case.
    EXPECT_EQ(d.Elemente[1].Eintraege, (std::vector<std::string>{"$VERKAUF (Verkauf und Ladengesch\xE4"
                                                                 "ft)",
                                                                 "$VERWALTUNG (Gesch\xE4"
                                                                 "ftsleitung und Buchhaltung)"}));
    // No position marker in front: no list, and the definition is no value.
    EXPECT_TRUE(d.Elemente[2].Eintraege.empty());
    EXPECT_EQ(ElementvariablenErsetzen(d, nullptr, "<Keine>", true), "");
    // Nothing chosen yet: a booking line gets no position, not the pattern.
    EXPECT_EQ(ElementvariablenErsetzen(d, nullptr, "<Stelle>", true), "");
    Waehlen(d, "Stelle", 1);
    EXPECT_EQ(ElementvariablenErsetzen(d, nullptr, "<Stelle>", true), "$LAGER");

    // The five depreciation-list accounts are exactly the chart's set "Sachanlagen":
    // the predefined set comes first, then the chart's own; the sets that reach
    // beyond it (all list accounts, all balance accounts) are not offered.
    const auto& anlagen = d.Elemente[3].Eintraege;
    const auto stelle = [&](const std::string& n) {
        return std::find(anlagen.begin(), anlagen.end(), n) - anlagen.begin();
    };
    EXPECT_LT(stelle("AFALISTENKONTEN"), stelle("Sachanlagen"));
    EXPECT_LT(stelle("Sachanlagen"), static_cast<std::ptrdiff_t>(anlagen.size()));
    for (const char* weiter : {"LISTENKONTEN", "BESTANDSKONTEN", "KONTEN", "Finanzmittel"})
        EXPECT_EQ(stelle(weiter), static_cast<std::ptrdiff_t>(anlagen.size())) << weiter;
    // The sample has no special-rate accounts: the empty set lies in every set and is
    // no choice.
    EXPECT_EQ(stelle("SONDERMWSTKONTEN"), static_cast<std::ptrdiff_t>(anlagen.size()));
    EXPECT_EQ(d.Elemente[3].Beschriftung, "");
    EXPECT_TRUE(d.Elemente[4].Eintraege.empty());
    EXPECT_EQ(d.Elemente[4].Beschriftung, "Die Mengenbezeichnung \"XYZ\" ist nicht bekannt.");
    EXPECT_TRUE(attrappe->Meldungen.empty());
}

// A dialog computed anew (opened again after it was closed) keeps the entries chosen
// in its combo boxes: what the box shows is what the booking line gets.
TEST_F(Beispieldialog, WiederGewaehlterEintragIstDerWert) {
    auto& zeitraeume = dngemeinsam.NeueNotebookdaten.ZeitraumArray;
    zeitraeume[0].Name = "Q1";
    zeitraeume[1].Name = "Q2";
    tDialogdokument d;
    d.Elemente = {Element("Zr", kmpTyp::kmpZeitraumAuswahl, ""),
                  Element("Kto", kmpTyp::kmpKontenauswahl, "1000,1200"),
                  Element("Stelle", kmpTyp::kmpPosAuswahl, "$*")};
    AlleCaptionsSetzen(d, true, false);
    Waehlen(d, "Zr", 1);
    const auto& konten = d.Elemente[1].Eintraege;
    const auto bank = std::find_if(konten.begin(), konten.end(),
                                   [](const std::string& t) { return t.rfind("B 1200", 0) == 0; });
    ASSERT_NE(bank, konten.end());
    Waehlen(d, "Kto", static_cast<int>(bank - konten.begin()));
    Waehlen(d, "Stelle", 2);
    const std::string zeile = "<Zr> 1000:<Kto> <Stelle>";
    ASSERT_EQ(ElementvariablenErsetzen(d, nullptr, zeile, true), "Q2 1000:B $VERKAUF");
    AlleCaptionsSetzen(d, true, false);
    for (const auto& e : d.Elemente) {
        ASSERT_GE(e.Auswahlindex, 0) << e.Eig.Name;
        EXPECT_EQ(e.Beschriftung, e.Eintraege[static_cast<std::size_t>(e.Auswahlindex)]) << e.Eig.Name;
    }
    EXPECT_EQ(ElementvariablenErsetzen(d, nullptr, zeile, true), "Q2 1000:B $VERKAUF");
    // Entries that changed meanwhile are not taken for the old choice.
    zeitraeume[1].Name = "H1";
    AlleCaptionsSetzen(d, true, false);
    EXPECT_EQ(d.Elemente[0].Auswahlindex, -1);
    EXPECT_EQ(ElementvariablenErsetzen(d, nullptr, "<Zr>", true), "JAHR");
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
