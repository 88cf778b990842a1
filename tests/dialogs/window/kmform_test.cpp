// The dialog window on the fake backend: controls for the sample booking dialog at
// their bottom-measured positions, user input computing the dependent elements, and
// scrolling a form over its virtual page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "dialogs/settings_record.h"
#include "dialogs/template/template_expansion.h"
#include "dialogs/window/kmform.h"
#include "editor/view/markup_colours.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "support/layout_check.h"
#include "support/sample_firm.h"

namespace km::test {
namespace {

class Dialogfenster : public Beispielfirma {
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

TEST_F(Dialogfenster, BarverkaufImFenster) {
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    InDieFirmaWechseln();
    ASSERT_TRUE(f->DialogLaden("Barverkauf.DLG", true));
    f->Show();
    // The scroll bars come first among the window's components.
    ASSERT_GE(f->EigeneKomponenten().size(), 2u);
    EXPECT_EQ(f->EigeneKomponenten()[0], f->BottomScrollbar);
    EXPECT_EQ(f->EigeneKomponenten()[1], f->RightScrollbar);
    EXPECT_EQ(f->Beschriftung(), "Barverkauf");
    ASSERT_EQ(f->Elementcontrols.size(), 13u);
    // Bottom-measured: "Brutto" stands 260 above the client bottom.
    tSteuerelement* brutto = f->ElementControl(3);
    EXPECT_EQ(brutto->Name, "Brutto");
    EXPECT_EQ(brutto->Links(), 210);
    EXPECT_EQ(brutto->Oben(), f->ClientHoehe() - 260 - 24);
    EXPECT_TRUE(dynamic_cast<tEdit*>(brutto) != nullptr);
    auto* mwst = dynamic_cast<tRadioGroup*>(f->ElementControl(5));
    ASSERT_NE(mwst, nullptr);
    EXPECT_EQ(mwst->Eintraege, (std::vector<std::string>{"null", "halb", "voll"}));
    EXPECT_EQ(mwst->ItemIndex, 2);
    auto* erloes = dynamic_cast<tComboBox*>(f->ElementControl(6));
    ASSERT_NE(erloes, nullptr);
    ASSERT_EQ(erloes->Eintraege.size(), 2u);
    EXPECT_EQ(f->ElementControl(10)->Beschriftung(), "verwerfen");
    EXPECT_EQ(f->ElementControl(9)->Beschriftung(), "Übertragen");

    // The user fills the dialog; the net amount and the tax follow.
    dynamic_cast<tEdit*>(brutto)->TextVomBenutzer("238,00");
    EXPECT_EQ(f->ElementControl(7)->Beschriftung(), "200,00");
    EXPECT_EQ(f->ElementControl(8)->Beschriftung(), "38,00");
    mwst->AuswahlVomBenutzer(0);
    EXPECT_EQ(f->ElementControl(8)->Beschriftung(), "0,00");
    mwst->AuswahlVomBenutzer(2);
    erloes->AuswahlVomBenutzer(erloes->Eintraege[0].find("8400") != std::string::npos ? 0 : 1);
    ASSERT_TRUE(SchablonendateiAusfuellen(f->Dokument, "Buchungsdialoge/Barverkauf.TXT"));
    // 8400 books the tax itself: one line with the gross amount and the full rate.
    EXPECT_EQ(f->Dokument.Ausgabezeilen,
              std::vector<std::string>{"K01-9 14.01.25 Barverkauf Laden 1000:E vb 238,00"});
    EXPECT_TRUE(attrappe->Meldungen.empty());
}

TEST_F(Dialogfenster, ErstesZeigenWaehltDenEintragDerBeschriftung) {
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    InDieFirmaWechseln();
    ASSERT_TRUE(f->DialogLaden("Barverkauf.DLG", true));
    // A caption that names the second entry, as a script or a remembered value leaves it.
    tDialogelement& erloes = f->Dokument.Elemente[6];
    ASSERT_EQ(erloes.Eintraege.size(), 2u);
    erloes.Beschriftung = erloes.Eintraege[1];
    erloes.Auswahlindex = -1;
    f->Show();
    EXPECT_EQ(erloes.Auswahlindex, 1);
    EXPECT_EQ(dynamic_cast<tComboBox*>(f->ElementControl(6))->ItemIndex, 1);
    // The VAT choice's list head asks for three columns.
    auto* mwst = dynamic_cast<tRadioGroup*>(f->ElementControl(5));
    ASSERT_NE(mwst, nullptr);
    EXPECT_EQ(mwst->Spalten, 3);
}

TEST_F(Dialogfenster, BarverkaufBestehtDieLayoutpruefung) {
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    InDieFirmaWechseln();
    ASSERT_TRUE(f->DialogLaden("Barverkauf.DLG", true));
    f->Show();
    tLayoutpruefung p;
    p.Groessen = {{f->ClientBreite(), f->ClientHoehe()}};
    EXPECT_EQ(LayoutPruefen(*f, p), std::vector<std::string>{});
}

// A dialog file with a place or size far beyond any screen: the window's int arithmetic
// on them overflowed (the dialog's own bottom at -2147483648, or an element's). The line
// is refused with a message, as a line with a missing number is, and the rest loads.
TEST_F(Dialogfenster, KoordinatenJenseitsJedesBildschirmsWerdenAbgewiesen) {
    struct tFall {
        const char* zeilen;
        std::size_t elemente;
        bool abgewiesen;  // a line refused with the message
    };
    const tFall faelle[] = {
        {"DIALOG;DIALOG;0;-2147483648;100;100;T\nA;EINGABE;1;2;3;4;x\n", 1, true},
        {"DIALOG;DIALOG;0;0;100;100;T\nA;EINGABE;1;-2147483648;3;4;x\nB;EINGABE;1;2;3;4;x\n", 1, true},
        {"DIALOG;DIALOG;0;0;100;100;T\nA;EINGABE;2147483647;2;3;4;x\n", 0, true},
        {"DIALOG;DIALOG;0;0;100;100;T\nA;EINGABE;-100000;2;100000;4;x\n", 1, false},
    };
    InDieFirmaWechseln();
    for (const tFall& f : faelle) {
        SCOPED_TRACE(f.zeilen);
        attrappe->Meldungen.clear();
        std::filesystem::create_directories("Buchungsdialoge");
        std::ofstream("Buchungsdialoge/WEIT.DLG", std::ios::binary) << f.zeilen;
        std::unique_ptr<KMForm> form(Erzeugen<KMForm>(nullptr));
        ASSERT_TRUE(form->DialogLaden("WEIT.DLG", true));
        form->Show();
        EXPECT_EQ(form->Dokument.Elemente.size(), f.elemente);
        if (!f.abgewiesen) {
            EXPECT_TRUE(attrappe->Meldungen.empty());
            continue;
        }
        ASSERT_EQ(attrappe->Meldungen.size(), 1u);
        EXPECT_NE(attrappe->Meldungen[0].Text.find("Zahl an Pos. 3-6 außerhalb von -100000 bis 100000"),
                  std::string::npos)
            << attrappe->Meldungen[0].Text;
    }
}

TEST_F(Dialogfenster, FormularScrolltUeberDieSeite) {
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    f->Dokument.Art = 1;
    InDieFirmaWechseln();
    ASSERT_TRUE(f->DialogLaden("Quittung.DLG", true));
    f->Show();
    ASSERT_TRUE(f->BildGeladen);
    EXPECT_EQ(f->Scrollbars, 3);
    // An A4 page of 2480 x 3508 print dots at 96 pixels per inch: 794 x 1123 pixels.
    EXPECT_EQ(f->BildBreite, 794);
    EXPECT_EQ(f->BildHoehe, 1123);
    EXPECT_EQ(f->RightScrollbar->Max(), f->Seitenhoehe());
    // A4 at 96 pixels per inch: round(300 * 11.6929 * 0.32) = 1123, plus h (0) and 50.
    EXPECT_EQ(f->Seitenhoehe(), 1173);
    // At the top of the page the amount, 1009 above the page bottom and 22 high, stands
    // at client height - (1009 - (1173 - 1 - client height)) - 22.
    const std::int32_t client = f->ClientHoehe();
    tSteuerelement* betrag = f->ElementControl(0);
    EXPECT_EQ(betrag->Oben(), client - (1009 - (1173 - 1 - client)) - 22);
    // The bars start at position 1, which is the horizontal offset.
    EXPECT_EQ(betrag->Links(), 518 - 1);
    // Scrolling 100 down moves every element up by 100; the page is no wider than the
    // window shows it, so the bottom bar keeps its place.
    f->RightScrollbar->BeiScroll(scPosition, 101);
    f->BottomScrollbar->BeiScroll(scPosition, 31);
    EXPECT_EQ(betrag->Oben(), client - (1009 - (1173 - 101 - client)) - 22);
    EXPECT_EQ(betrag->Links(), 518 - 1);
    EXPECT_EQ(f->ElementControl(2)->Links(), 94 - 1);
    EXPECT_EQ(f->BildX, 0 - 1);
}

}  // namespace
}  // namespace km::test
