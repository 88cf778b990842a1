// Job 105 in kamor: the booking-record dialog's transfer button reaches the transfer
// form, and the processing thread's print job draws the transfer on the GUI thread
// (the thread check is on) onto the recording printer.
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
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
    // The log says where the page went, and that the print ended.
    EXPECT_EQ(Zeilen(Fenster->Protokollmemo()), "Ausdrucken l\xE4uft - Gedruckt auf Attrappe - Ausdrucken beendet - |");
    EXPECT_EQ(Zeilen(Fenster->Fehlermemo()), "");

    // Without any printer nothing starts, and the log says so in red.
    drucker.Namen.clear();
    DruckerlisteAktualisieren();
    Job(105, [] { return false; });
    EXPECT_EQ(drucker.Begonnen, 1);
    EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find("berweisung konnte nicht gedruckt werden"), std::string::npos)
        << Zeilen(Fenster->Fehlermemo());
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
    // Job 105, which "Drucken Starten" posts, prints on the processing thread.
    void DruckAbwarten() {
        Schicht->NachrichtenVerarbeiten();
        ASSERT_TRUE(JobEndeAbwarten());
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
        Tippen(*f.EmpfaengerWahl, "Papier Meier");
        Tippen(*f.IbanFeld, MeierIban);
        Tippen(*f.BankOrtFeld, "Sparkasse");
        f.DruckenKnopf->BeiKlick();  // "Drucken Starten"
    });
    DruckAbwarten();
    const fs::path einkauf = Firma / "EINKAUF.TXT";
    ASSERT_EQ(DateiLesen(einkauf),
              "EINKAUF.TXT: KAMOR speichert hier Name;IBAN;BIC;Bank schon getaetigter Ueberweisungen\r\n"
              "Papier Meier;DE89370400440532013000;;Sparkasse\r\n");
    const std::string vonHand =
        "EINKAUF.TXT: KAMOR speichert hier Name;IBAN;BIC;Bank schon getaetigter Ueberweisungen\r\n"
        "Papier Meier;DE98630500000001234567;;Sparkasse\r\nNeu von Hand;;;\r\n";
    DateiSchreiben(einkauf, vonHand);
    Zeigen(true, [](tUeberweisungsformular& f) { f.AbbrechenKnopf->BeiKlick(); });  // "Abbrechen"
    EXPECT_EQ(DateiLesen(einkauf), vonHand);
    // The next outgoing form offers them, and printing to another keeps them.
    Zeigen(false, [](tUeberweisungsformular& f) {
        EXPECT_EQ(f.EmpfaengerWahl->Eintraege, (std::vector<std::string>{"Papier Meier", "Neu von Hand"}));
        f.EmpfaengerWahl->AuswahlVomBenutzer(0);
        EXPECT_EQ(f.IbanFeld->Beschriftung(), "DE98 6305 0000 0001 2345 67");
        Tippen(*f.EmpfaengerWahl, "Druckerei Kunz");
        f.DruckenKnopf->BeiKlick();
    });
    DruckAbwarten();
    EXPECT_EQ(DateiLesen(einkauf), vonHand + "Druckerei Kunz;DE98630500000001234567;;Sparkasse\r\n");
}

// A supplier changed banks, and the user corrected his IBAN in EINKAUF.TXT by hand
// between two forms. The next form showed him with the old IBAN, printed it and wrote
// it back over the correction. A print that did not happen (the user cancelled at the
// question whether the PDF file may be replaced) stored the typed recipient all the same.
TEST_F(Ueberweisungsformular, TheRecipientAsTheFileNowSaysAndOnlyAfterAPrint) {
    Starten();
    tDruckschichtAttrappe drucker;
    dngemeinsam.NeueNotebookdaten.Girodaten[0] = {"B", KunzIban, "Kreissparkasse", "", 0, ""};
    const std::string kopf =
        "EINKAUF.TXT: KAMOR speichert hier Name;IBAN;BIC;Bank schon getaetigter Ueberweisungen\r\n";
    const fs::path einkauf = Firma / "EINKAUF.TXT";
    Zeigen(false, [](tUeberweisungsformular& f) {
        Tippen(*f.EmpfaengerWahl, "Papier Meier");
        Tippen(*f.IbanFeld, MeierIban);
        Tippen(*f.BankOrtFeld, "Sparkasse");
        f.DruckenKnopf->BeiKlick();
    });
    DruckAbwarten();
    ASSERT_EQ(DateiLesen(einkauf), kopf + "Papier Meier;" + MeierIban + ";;Sparkasse\r\n");
    // The supplier's new account, checked as a bank checks it (mod 97).
    const std::string neu = "DE02120300000000202051";
    DateiSchreiben(einkauf, kopf + "Papier Meier;" + neu + ";;Sparkasse Neu\r\n");

    Zeigen(false, [](tUeberweisungsformular& f) {
        EXPECT_EQ(f.EmpfaengerWahl->Beschriftung(), "Papier Meier");
        EXPECT_EQ(f.IbanFeld->Beschriftung(), "DE02 1203 0000 0000 2020 51");
        EXPECT_EQ(f.BankOrtFeld->Beschriftung(), "Sparkasse Neu");
        f.DruckenKnopf->BeiKlick();
    });
    DruckAbwarten();
    ASSERT_EQ(drucker.Blaetter.size(), 1u);
    std::string gedruckt;
    for (const auto& t : drucker.Blaetter[0].Textlaeufe) gedruckt += t.Text + "|";
    // The receipt shows the IBAN in groups of four.
    EXPECT_NE(gedruckt.find("|DE02 1203 0000 0000 2020 51|"), std::string::npos) << gedruckt;
    EXPECT_EQ(gedruckt.find("DE89 3704"), std::string::npos) << gedruckt;
    const std::string korrigiert = kopf + "Papier Meier;" + neu + ";;Sparkasse Neu\r\n";
    EXPECT_EQ(DateiLesen(einkauf), korrigiert);

    // Into a PDF file that is there already; "Abbrechen" at the question: no print, and
    // the recipient typed for it is not stored.
    const fs::path pdf = Wurzel / "ueberweisung.pdf";
    DateiSchreiben(pdf, "alt");
    drucker.EinrichtungWaehltDatei = pdf.string();
    Zeigen(false, [](tUeberweisungsformular& f) {
        f.DruckerKnopf->BeiKlick();  // "Drucker"
        Tippen(*f.EmpfaengerWahl, "Neu GmbH");
        Tippen(*f.IbanFeld, MeierIban);
        f.DruckenKnopf->BeiKlick();
    });
    Schicht->Meldungsantworten = {mrCancel};
    const std::int32_t begonnen = drucker.Begonnen;
    DruckAbwarten();
    EXPECT_EQ(drucker.Begonnen, begonnen);
    EXPECT_EQ(DateiLesen(pdf), "alt");
    EXPECT_EQ(DateiLesen(einkauf), korrigiert);
    // Not remembered in the form either: the next form does not offer it.
    Zeigen(false, [](tUeberweisungsformular& f) {
        EXPECT_EQ(f.EmpfaengerWahl->Eintraege, (std::vector<std::string>{"Papier Meier"}));
        f.AbbrechenKnopf->BeiKlick();
    });
    EXPECT_EQ(DateiLesen(einkauf), korrigiert);
    Drucker.Ausgabedatei.clear();
}

// A form printed into a PDF file has no printer position: its corrections were dropped
// without a word, the form came back with 0 and 0, and the caption was an error text
// while no printer was chosen.
TEST_F(Ueberweisungsformular, CorrectionsForAPdfOutputAreKept) {
    Starten();
    tDruckschichtAttrappe drucker;
    drucker.Namen.clear();
    DruckerlisteAktualisieren();
    drucker.EinrichtungWaehltDatei = (Wurzel / "ueberweisung.pdf").string();
    Zeigen(false, [](tUeberweisungsformular& f) {
        EXPECT_EQ(f.Beschriftung(), TextZuUtf8(std::string("Überweisung drucken"_cp)));
        f.DruckerKnopf->BeiKlick();  // "Drucker": the PDF file
        Tippen(*f.LinkerRandFeld, "-3");
        Tippen(*f.ObererRandFeld, "5");
        f.AbbrechenKnopf->BeiKlick();
    });
    Zeigen(false, [](tUeberweisungsformular& f) {
        EXPECT_EQ(f.LinkerRandFeld->Beschriftung(), "-3");
        EXPECT_EQ(f.ObererRandFeld->Beschriftung(), "5");
        f.AbbrechenKnopf->BeiKlick();
    });
    EXPECT_TRUE(Fenster->HauptfensterOnCloseQuery());
    const std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
    EXPECT_NE(kmu.find("Druckerdaten.Datei.LinkerRand=-3"), std::string::npos) << kmu;
    EXPECT_NE(kmu.find("Druckerdaten.Datei.ObererRand=5"), std::string::npos) << kmu;
    Drucker.Ausgabedatei.clear();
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
        EXPECT_EQ(f.LinkerRandFeld->Beschriftung(), "0");  // the first printer has none
        Tippen(*f.LinkerRandFeld, "-3");
        Tippen(*f.ObererRandFeld, "4");
        f.AbbrechenKnopf->BeiKlick();
    });
    EXPECT_TRUE(Fenster->HauptfensterOnCloseQuery());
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
        EXPECT_EQ(f.LinkerRandFeld->Beschriftung(), "-3");
        EXPECT_EQ(f.ObererRandFeld->Beschriftung(), "4");
        f.AbbrechenKnopf->BeiKlick();
    });
}

}  // namespace
}  // namespace km
