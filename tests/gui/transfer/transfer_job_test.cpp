// Job 105 in kamor: the booking-record dialog's transfer button reaches the transfer
// form, and the processing thread's print job draws the transfer on the GUI thread
// (the thread check is on) onto the recording printer.
#include <gtest/gtest.h>

#include "bookeditor/record/record_transfer.h"
#include "bookeditor/transfer/transfer_print.h"
#include "bookeditor/transfer/transfer_window.h"
#include "dialogs/settings_record.h"
#include "editor/printing/print_settings.h"
#include "forms/printer.h"
#include "forms/threads.h"
#include "kamor_fixture.h"
#include "support/gui_thread_check.h"

namespace km {
namespace {

using Ueberweisungsjob = KamorFixture;

TEST_F(Ueberweisungsjob, Code105PrintsTheTransferRecordOnOnePage) {
    Starten();
    EXPECT_TRUE(static_cast<bool>(UeberweisungsformularZeigen));
    const test::tGuiThreadPruefungEin pruefung;
    tDruckschichtAttrappe drucker;
    DruckerlisteAktualisieren();
    Ueberweisung = {};
    Ueberweisung.EmpfaengerName = "Papier Meier";
    Ueberweisung.Betrag = "12,00";
    Job(105, [] { return false; });
    ASSERT_EQ(drucker.Beendet, 1);
    ASSERT_EQ(drucker.Blaetter.size(), 1u);
    std::vector<std::string> texte;
    for (const auto& t : drucker.Blaetter[0].Textlaeufe) texte.push_back(t.Text);
    EXPECT_NE(std::find(texte.begin(), texte.end(), "Papier Meier"), texte.end());  // the receipt
    EXPECT_NE(std::find(texte.begin(), texte.end(), " 12,00"), texte.end());
    EXPECT_EQ(Zeilen(Fenster->Memo1()), "Ausdrucken l\xE4uft - Ausdrucken beendet - |");
    EXPECT_EQ(Zeilen(Fenster->Memo2()), "");

    // Without any printer nothing starts, and the log says so in red.
    drucker.Namen.clear();
    DruckerlisteAktualisieren();
    Job(105, [] { return false; });
    EXPECT_EQ(drucker.Begonnen, 1);
    EXPECT_NE(Zeilen(Fenster->Memo2()).find("berweisung konnte nicht gedruckt werden"), std::string::npos)
        << Zeilen(Fenster->Memo2());
    Ueberweisung = {};
}

// The transfer form as the booking-record dialog opens it, filled by `skript` through
// its controls, as the user's typing and clicks reach them.
class Ueberweisungsformular : public KamorFixture {
  protected:
    void Zeigen(bool eingang, std::function<void(tUeberweisungsformular&)> skript) {
        UeberweisungGiro = !eingang;
        UeberweisungRechnung = eingang;
        UeberweisungGiroeintrag = 0;
        UeberweisungBetrag = "12,00";
        Schicht->Modalskripte.push_back([skript = std::move(skript)](tFormular& f) {
            skript(static_cast<tUeberweisungsformular&>(f));
        });
        ASSERT_TRUE(static_cast<bool>(UeberweisungsformularZeigen));
        UeberweisungsformularZeigen();
        EXPECT_TRUE(Schicht->Modalskripte.empty());
    }
    static void Tippen(tEdit& e, const std::string& text) { e.TextVomBenutzer(text); }
    static void Tippen(tComboBox& c, const std::string& text) {
        c.BeschriftungSetzen(text);
        if (c.OnTextChange) c.OnTextChange(c);
    }
    static constexpr const char* MeierIban = "DE89370400440532013000";
    static constexpr const char* KunzIban = "DE98630500000001234567";
    void TearDown() override {
        UeberweisungGiro = UeberweisungRechnung = false;
        UeberweisungGiroeintrag = -1;
        Ueberweisung = {};
        KamorFixture::TearDown();
    }
};

// Recipients typed into EINKAUF.TXT by hand were lost at the next close of the form,
// which wrote the list it had read once in its life.
TEST_F(Ueberweisungsformular, HandEditsOfTheRecipientsSurviveTheNextForm) {
    Starten();
    tDruckschichtAttrappe drucker;
    dngemeinsam.NeueNotebookdaten.Girodaten[0] = {"B", KunzIban, "Kreissparkasse", "", 0, ""};
    Zeigen(false, [](tUeberweisungsformular& f) {
        Tippen(*f.ComboBox1, "Papier Meier");
        Tippen(*f.Edit3, MeierIban);
        Tippen(*f.Edit1, "Sparkasse");
        f.Button1->BeiKlick();  // "Drucken Starten"
    });
    const fs::path einkauf = Firma / "EINKAUF.TXT";
    ASSERT_EQ(DateiLesen(einkauf),
              "EINKAUF.TXT: KAMOR speichert hier Name;IBAN;BIC;Bank schon getaetigter Ueberweisungen\r\n"
              "Papier Meier;DE89370400440532013000;;Sparkasse\r\n");
    const std::string vonHand =
        "EINKAUF.TXT: KAMOR speichert hier Name;IBAN;BIC;Bank schon getaetigter Ueberweisungen\r\n"
        "Papier Meier;DE98630500000001234567;;Sparkasse\r\nNeu von Hand;;;\r\n";
    DateiSchreiben(einkauf, vonHand);
    Zeigen(true, [](tUeberweisungsformular& f) { f.Button3->BeiKlick(); });  // "Abbrechen"
    EXPECT_EQ(DateiLesen(einkauf), vonHand);
    // The next outgoing form offers them, and printing to another keeps them.
    Zeigen(false, [](tUeberweisungsformular& f) {
        EXPECT_EQ(f.ComboBox1->Eintraege, (std::vector<std::string>{"Papier Meier", "Neu von Hand"}));
        f.ComboBox1->AuswahlVomBenutzer(0);
        EXPECT_EQ(f.Edit3->Beschriftung(), "DE98 6305 0000 0001 2345 67");
        Tippen(*f.ComboBox1, "Druckerei Kunz");
        f.Button1->BeiKlick();
    });
    EXPECT_EQ(DateiLesen(einkauf), vonHand + "Druckerei Kunz;DE98630500000001234567;;Sparkasse\r\n");
}

// Corrections typed into the form changed memory only; nothing wrote them, so the next
// start of the program had lost them.
TEST_F(Ueberweisungsformular, PrinterCorrectionsOutliveTheProgram) {
    DateiSchreiben(Firma / "STANDARD.KMU",
                   DateiLesen(Firma / "STANDARD.KMU") + "[Pr]\r\nDruckerdaten.1.LinkerRand=7\r\n");
    Starten();
    tDruckschichtAttrappe drucker;
    drucker.Namen = {"Laser", "Tinte"};
    Zeigen(false, [](tUeberweisungsformular& f) {
        EXPECT_EQ(f.Edit9->Beschriftung(), "0");  // the first printer has none
        Tippen(*f.Edit9, "-3");
        Tippen(*f.Edit8, "4");
        f.Button3->BeiKlick();
    });
    EXPECT_TRUE(Fenster->Form1OnCloseQuery());
    const std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
    EXPECT_NE(kmu.find("Druckerdaten.0.LinkerRand=-3"), std::string::npos) << kmu;
    EXPECT_NE(kmu.find("Druckerdaten.0.ObererRand=4"), std::string::npos) << kmu;
    EXPECT_NE(kmu.find("Druckerdaten.1.LinkerRand=7"), std::string::npos) << kmu;
    // The next program run shows them.
    KamorBeenden(Fenster);
    Fenster = nullptr;
    DruckeinstellungenInitialisieren();
    DruckerInitialisieren();
    Starten();
    Zeigen(false, [](tUeberweisungsformular& f) {
        EXPECT_EQ(f.Edit9->Beschriftung(), "-3");
        EXPECT_EQ(f.Edit8->Beschriftung(), "4");
        f.Button3->BeiKlick();
    });
}

}  // namespace
}  // namespace km
