// The transfer form's presenter: field checks, remembered recipients in EINKAUF.TXT,
// the corrections of the current printer and the hand-over to job 105.
#include "bookeditor/transfer/transfer_form.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/record/record_transfer.h"
#include "bookeditor/transfer/transfer_print.h"
#include "dialogs/giro_accounts.h"
#include "dialogs/user_data_fixture.h"
#include "editor/printing/print_settings.h"
#include "forms/fake_backend.h"
#include "forms/printer.h"

namespace km::test {
namespace {

class UeberweisungsformTest : public NutzerdatenTest {
  protected:
    void SetUp() override {
        NutzerdatenTest::SetUp();
        DruckeinstellungenInitialisieren();
        DruckerInitialisieren();
        Drucker.Druckernamen = {"Laser"};
        Drucker.DruckerIndex = 0;
        f = TForm9{};
        f.Meldung = [this](const std::string& m, std::int32_t) { meldungen.push_back(m); };
        f.Posten = [this](std::int32_t code) {
            gepostet.push_back(code);
            return true;
        };
        f.Schliessen = [this] {
            ++geschlossen;
            f.Form9OnClose();
        };
        auto& g = dngemeinsam.NeueNotebookdaten.Girodaten;
        g[0] = {"B", "4455", "Kreissparkasse", "", 0};
        g[1] = {"", "777", "Postbank", "Hinz privat", 0};
        Girokontenindex = {};
        Daten.Firma = "HINZ und KUNZ GmbH";
        UeberweisungGiro = true;
        UeberweisungRechnung = false;
        UeberweisungGiroeintrag = 0;
        UeberweisungBetrag = "1.234,56";
        UeberweisungZweck1 = "Rechnung 4711";
        UeberweisungZweck2.clear();
    }
    void TearDown() override {
        Ueberweisung = {};
        DruckerInitialisieren();
        NutzerdatenTest::TearDown();
    }
    static std::string Lesen(const std::filesystem::path& p) {
        std::ifstream ein(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(ein), {});
    }
    void Ausgang(const std::string& name, const std::string& konto, const std::string& blz, const std::string& bank) {
        f.Form9OnSetupShow();
        f.FeldAendern("ComboBox1", name);
        f.FeldAendern("Edit3", konto);
        f.FeldAendern("Edit2", blz);
        f.FeldAendern("Edit1", bank);
        f.DruckenStartenClick();
    }
    TForm9 f;
    std::vector<std::string> meldungen;
    std::vector<std::int32_t> gepostet;
    int geschlossen = 0;
};

TEST_F(UeberweisungsformTest, DigitFieldsDropBlanksAndLongFieldsColourWithoutBlocking) {
    f.Form9OnSetupShow();
    f.FeldAendern("Edit3", "12 34");
    EXPECT_EQ(f.Edit3.Text, "1234");
    EXPECT_TRUE(f.Edit3.Gueltig);
    EXPECT_EQ(f.Edit3.Farbe(), clWindow);
    struct Fall {
        const char* feld;
        std::string text;
        bool gueltig;
    } faelle[] = {
        {"Edit3", "12345678901", false}, {"Edit3", "1234567890", true}, {"Edit3", "12a4", false},
        {"Edit2", "123456789", false},   {"Edit2", "12 345 678", true},  {"Edit1", std::string(28, 'b'), false},
        {"Edit4", std::string(27, 'r'), true}, {"ComboBox1", std::string(28, 'n'), false},
    };
    for (const auto& c : faelle) {
        f.FeldAendern(c.feld, c.text);
        const tUeberweisungsfeld& feld = std::string(c.feld) == "Edit3"   ? f.Edit3
                                         : std::string(c.feld) == "Edit2" ? f.Edit2
                                         : std::string(c.feld) == "Edit1" ? f.Edit1
                                         : std::string(c.feld) == "Edit4" ? f.Edit4
                                                                          : f.ComboBox1;
        EXPECT_EQ(feld.Gueltig, c.gueltig) << c.feld << " " << c.text;
        EXPECT_EQ(feld.Farbe(), c.gueltig ? clWindow : UngueltigFarbe) << c.feld;
    }
    f.DruckenStartenClick();
    EXPECT_EQ(gepostet, (std::vector<std::int32_t>{UeberweisungDruckCode}));
    EXPECT_EQ(Ueberweisung.EmpfaengerName, std::string(28, 'n'));
}

// A booking text longer than the two purpose lines shows on the line that lost text.
TEST_F(UeberweisungsformTest, ACutPurposeIsMarkedOnTheLineThatLostText) {
    struct Fall {
        std::string zweck;
        bool zeile1Gueltig, zeile2Gueltig;
    } faelle[] = {
        {"Rechnung 4711", true, true},
        {std::string(40, 'z'), false, true},
        {"Rechnung " + std::string(40, 'y'), true, false},
    };
    for (const auto& c : faelle) {
        const tZweckzeilen z = UeberweisungszweckTeilen(c.zweck);
        UeberweisungZweck1 = z.Zeile1;
        UeberweisungZweck2 = z.Zeile2;
        UeberweisungZweckZuLang = !z.Passt;
        f = TForm9{};
        f.Form9OnSetupShow();
        EXPECT_EQ(f.Edit4.Gueltig, c.zeile1Gueltig) << c.zweck;
        EXPECT_EQ(f.Edit5.Gueltig, c.zeile2Gueltig) << c.zweck;
    }
    UeberweisungZweckZuLang = false;
}

TEST_F(UeberweisungsformTest, OutgoingFillsTheRecordAndRemembersOneNodePerRecipient) {
    Ausgang("Papier Meier", "111", "63050000", "Sparkasse Ulm");
    EXPECT_EQ(geschlossen, 1);
    EXPECT_EQ(Ueberweisung.EmpfaengerKonto, "111");
    EXPECT_EQ(Ueberweisung.EmpfaengerBlz, "63050000");
    EXPECT_EQ(Ueberweisung.ZahlerBank, "Kreissparkasse");
    EXPECT_EQ(Ueberweisung.ZahlerKonto, "4455");
    EXPECT_EQ(Ueberweisung.ZahlerName, "HINZ und KUNZ GmbH");  // the entry has no holder
    EXPECT_EQ(Ueberweisung.Betrag, "1.234,56");
    EXPECT_EQ(Ueberweisung.Zweck1, "Rechnung 4711");
    Ausgang("Druckerei Kunz", "222", "60010070", "Postbank");
    Ausgang("Papier Meier", "333", "63050000", "Volksbank");
    EXPECT_EQ(Lesen(Jahr / "EINKAUF.TXT"),
              std::string(EinkaufKopfzeile) + "\r\nPapier Meier;333;63050000;Volksbank\r\n"
                                              "Druckerei Kunz;222;60010070;Postbank\r\n");
    // Choosing a remembered name fills its data.
    f.Form9OnSetupShow();
    EXPECT_EQ(f.ComboBox1Eintraege, (std::vector<std::string>{"Papier Meier", "Druckerei Kunz"}));
    f.FeldAendern("ComboBox1", "Druckerei Kunz");
    EXPECT_EQ(f.Edit3.Text, "222");
    EXPECT_EQ(f.Edit2.Text, "60010070");
    EXPECT_EQ(f.Edit1.Text, "Postbank");
    f.FeldAendern("ComboBox1", "Druckerei");  // no exact match: nothing changes
    EXPECT_EQ(f.Edit3.Text, "222");
}

TEST_F(UeberweisungsformTest, ReadingSkipsTheHeadAndToleratesMissingSeparators) {
    const auto l = EinkaufZeilenLesen({"Kopf", "Nur Name", "A;1", "B;2;3;Bank; mit; Semikolon",
                                       std::string(50, 'x') + ";1\r"});
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].Name, "Nur Name");
    EXPECT_EQ(l[0].Kontonummer, "");
    EXPECT_EQ(l[1].Kontonummer, "1");
    EXPECT_EQ(l[1].Blz, "");
    EXPECT_EQ(l[2].Bank, "Bank; mit; Semikolon");
    EXPECT_EQ(l[3].Name, std::string(40, 'x'));
    EXPECT_EQ(l[3].Kontonummer, "1");
}

TEST_F(UeberweisungsformTest, AnIncomingShowingAndItsCloseKeepTheStoredRecipients) {
    const std::string vorher = std::string(EinkaufKopfzeile) + "\r\nPapier Meier;111;63050000;Sparkasse\r\n";
    { std::ofstream(Jahr / "EINKAUF.TXT", std::ios::binary) << vorher; }
    UeberweisungGiro = false;
    UeberweisungRechnung = true;
    f.Form9OnSetupShow();
    EXPECT_TRUE(f.GroupBox2Sichtbar);
    EXPECT_FALSE(f.GroupBox1Sichtbar);
    f.AbbrechenClick();
    EXPECT_EQ(Lesen(Jahr / "EINKAUF.TXT"), vorher);
}

TEST_F(UeberweisungsformTest, IncomingOffersTheFirmsAccountsAndLeavesNoEarlierPayerData) {
    Ueberweisung.EmpfaengerBlz = "alt";
    Ueberweisung.ZahlerKonto = "alt";
    UeberweisungGiro = false;
    UeberweisungRechnung = true;
    f.Form9OnSetupShow();
    // No entry stands for a chart account: the six entries by number.
    ASSERT_EQ(f.ComboBox2Eintraege.size(), 6u);
    EXPECT_EQ(f.ComboBox2Eintraege[0], "Privatkonto 4455 bei Kreissparkasse");
    EXPECT_EQ(f.ComboBox2Eintraege[1], "Privatkonto 777 bei Postbank");
    EXPECT_EQ(f.ComboBox2Eintraege[2], "leer");
    EXPECT_EQ(f.ComboBox2Index, 0);
    f.ComboBox2Waehlen(1);
    f.FeldAendern("Edit6", "Kunde Schmidt");
    f.DruckenStartenClick();
    EXPECT_EQ(Ueberweisung.EmpfaengerKonto, "777");
    EXPECT_EQ(Ueberweisung.EmpfaengerBank, "Postbank");
    EXPECT_EQ(Ueberweisung.EmpfaengerName, "Hinz privat");
    EXPECT_EQ(Ueberweisung.ZahlerName, "Kunde Schmidt");
    EXPECT_EQ(Ueberweisung.EmpfaengerBlz, "");
    EXPECT_EQ(Ueberweisung.ZahlerKonto, "");
}

TEST_F(UeberweisungsformTest, InTheProgramDirectoryTheListIsReadFromWhereItWasWritten) {
    FirmaIstProgrammverzeichnis();
    const auto nutzer = Firma / "nutzer";
    std::filesystem::create_directories(nutzer);
    NutzerverzeichnisSpeichern(nutzer.string());
    Ausgang("Papier Meier", "111", "63050000", "Sparkasse");
    EXPECT_FALSE(std::filesystem::exists(Firma / "EINKAUF.TXT"));
    ASSERT_TRUE(std::filesystem::exists(nutzer / "EINKAUF.TXT"));
    TForm9 neu;  // the next start of the program
    neu.Form9OnSetupShow();
    EXPECT_EQ(neu.ComboBox1Eintraege, (std::vector<std::string>{"Papier Meier"}));
    neu.Form9OnClose();
    EXPECT_NE(Lesen(nutzer / "EINKAUF.TXT").find("Papier Meier;111"), std::string::npos);
}

TEST_F(UeberweisungsformTest, CorrectionsFollowThePrinterAndNonNumbersCountAsZero) {
    DruckerkorrekturSchreiben(0, {-3, 12});
    f.Form9OnSetupShow();
    EXPECT_EQ(f.Edit9, "-3");
    EXPECT_EQ(f.Edit8, "12");
    EXPECT_EQ(f.Titel, std::string("Überweisung drucken mit Laser"_cp));
    f.Edit9 = "abc";
    f.Edit8 = " 5 ";
    f.RandLaden();
    EXPECT_EQ(DruckerkorrekturLesen(0).Links, 0);
    EXPECT_EQ(DruckerkorrekturLesen(0).Oben, 5);
    f.Edit9 = "99999999999";
    f.RandLaden();
    EXPECT_EQ(DruckerkorrekturLesen(0).Links, 0);
    // The printer set-up chooses another printer: the edits show its correction.
    Drucker.Druckernamen = {"Laser", "Tinte"};
    DruckerkorrekturSchreiben(1, {4, 4});
    f.Druckereinrichtung = [] { Drucker.DruckerIndex = 1; };
    f.Edit9 = "1";
    f.DruckerClick();
    EXPECT_EQ(DruckerkorrekturLesen(0).Links, 1);
    EXPECT_EQ(f.Edit9, "4");
    EXPECT_EQ(f.Titel, std::string("Überweisung drucken mit Tinte"_cp));
    Drucker.DruckerIndex = -1;
    f.TitelzeileAktualisieren();
    EXPECT_EQ(f.Titel, std::string("Es ist kein gültiger Drucker ausgewählt"_cp));
    // Without a printer the message comes, and the job is still posted.
    f.DruckenStartenClick();
    EXPECT_EQ(meldungen, (std::vector<std::string>{std::string("Es ist kein gültiger Drucker ausgewählt"_cp)}));
    EXPECT_EQ(gepostet.size(), 1u);
}

TEST_F(UeberweisungsformTest, AFileChosenInThePrinterSetUpIsNamedInTheCaption) {
    // A computer without printers: the set-up's "print to PDF file" is where it prints.
    tDruckschichtAttrappe schicht;
    schicht.Namen.clear();
    schicht.EinrichtungWaehltDatei = "/tmp/ueberweisung.pdf";
    DruckerlisteAktualisieren();
    f.Druckereinrichtung = [] { DruckereinrichtungZeigen(); };
    f.Form9OnSetupShow();
    EXPECT_EQ(f.Titel, std::string("Es ist kein gültiger Drucker ausgewählt"_cp));
    f.DruckerClick();
    EXPECT_EQ(schicht.Einrichtungen, 1);
    EXPECT_EQ(f.Titel, std::string("Überweisung drucken mit /tmp/ueberweisung.pdf"_cp));
    // Printing to the file is no printing without a printer.
    f.DruckenStartenClick();
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(gepostet, (std::vector<std::int32_t>{UeberweisungDruckCode}));
}

}  // namespace
}  // namespace km::test
