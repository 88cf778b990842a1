// The transfer form's presenter: field checks, remembered recipients in EINKAUF.TXT,
// the corrections of the current printer and the hand-over to job 105.
#include "bookeditor/transfer/transfer_form.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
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

// Example accounts: their IBANs' check digits were worked out by a second, independent
// computation (mod 97 of the rearranged number).
constexpr const char* MeierIban = "DE89370400440532013000";
constexpr const char* KunzIban = "DE98630500000001234567";  // bank code 63050000, account 1234567

class UeberweisungsformTest : public NutzerdatenTest {
  protected:
    void SetUp() override {
        NutzerdatenTest::SetUp();
        DruckeinstellungenInitialisieren();
        DruckerInitialisieren();
        Drucker.Druckernamen = {"Laser"};
        Drucker.DruckerIndex = 0;
        f = tUeberweisungsdialog{};
        f.Meldung = [this](const std::string& m, std::int32_t) { meldungen.push_back(m); };
        f.Posten = [this](std::int32_t code) {
            gepostet.push_back(code);
            // What job 105 does once it has printed the transfer.
            if (code == UeberweisungDruckCode && druckGelingt) f.EmpfaengerNachDruckSchreiben();
            return true;
        };
        f.Schliessen = [this] {
            ++geschlossen;
            f.UeberweisungsdialogOnClose();
        };
        auto& g = dngemeinsam.NeueNotebookdaten.Girodaten;
        g[0] = {"B", KunzIban, "Kreissparkasse", "", 0, ""};
        g[1] = {"", "", "Postbank", "Hinz privat", 0, ""};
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
    void Ausgang(const std::string& name, const std::string& iban, const std::string& bic, const std::string& bank) {
        f.UeberweisungsdialogOnSetupShow();
        f.FeldAendern("EmpfaengerWahl", name);
        f.FeldAendern("IbanFeld", iban);
        f.FeldAendern("BicFeld", bic);
        f.FeldAendern("BankOrtFeld", bank);
        f.DruckenStartenClick();
    }
    tUeberweisungsdialog f;
    std::vector<std::string> meldungen;
    std::vector<std::int32_t> gepostet;
    int geschlossen = 0;
    bool druckGelingt = true;
};

TEST_F(UeberweisungsformTest, IbanShowsInGroupsAndWrongFieldsSayWhatIsWrong) {
    f.UeberweisungsdialogOnSetupShow();
    f.FeldAendern("IbanFeld", "de89 37040044 0532013000");
    EXPECT_EQ(f.IbanFeld.Text, "DE89 3704 0044 0532 0130 00");
    EXPECT_TRUE(f.IbanFeld.Gueltig);
    EXPECT_EQ(f.HinweisAnzeige, "");
    struct Fall {
        const char* feld;
        std::string text;
        bool gueltig;
        std::string hinweis;  // the start of what the form says
    } faelle[] = {
        {"IbanFeld", "DE89 3704 0044 0532 0130 01", false, "IBAN: Die Prüfziffern 89 passen nicht"},
        {"IbanFeld", "DE89 3704 0044 0532 0130 0", false, "IBAN: Eine IBAN aus DE hat 22 Zeichen, diese hat 21."},
        {"IbanFeld", "1234567", false, "IBAN: Die IBAN beginnt mit dem Länderkennzeichen"},
        {"IbanFeld", "", true, ""},
        {"BicFeld", "cobadeffxxx", true, ""},
        {"BicFeld", "COBADEFF1", false, "BIC: Eine BIC hat 8 oder 11 Zeichen, diese hat 9."},
        {"BicFeld", "", true, ""},
        {"BankOrtFeld", std::string(28, 'b'), false, "Bank Ort: Auf dem Formular haben 27 Zeichen Platz"},
        {"BankOrtFeld", "", true, ""},
        {"ReferenzFeld", std::string(27, 'r'), true, ""},
        {"EmpfaengerWahl", std::string(28, 'n'), false, "Name des Empfängers: Auf dem Formular haben 27"},
    };
    for (const auto& c : faelle) {
        f.FeldAendern(c.feld, c.text);
        const tUeberweisungsfeld& feld = std::string(c.feld) == "IbanFeld"   ? f.IbanFeld
                                         : std::string(c.feld) == "BicFeld" ? f.BicFeld
                                         : std::string(c.feld) == "BankOrtFeld" ? f.BankOrtFeld
                                         : std::string(c.feld) == "ReferenzFeld" ? f.ReferenzFeld
                                                                          : f.EmpfaengerWahl;
        EXPECT_EQ(feld.Gueltig, c.gueltig) << c.feld << " " << c.text;
        EXPECT_EQ(feld.Farbe(), c.gueltig ? clWindow : UngueltigFarbe) << c.feld;
        EXPECT_EQ(f.HinweisAnzeige.substr(0, TextAusUtf8(c.hinweis).size()), TextAusUtf8(c.hinweis)) << c.feld << " " << c.text;
        if (c.hinweis.empty()) {
            EXPECT_EQ(f.HinweisAnzeige, "") << c.feld;
        }
    }
    EXPECT_EQ(f.BicFeld.Text, "");
    // A long name is coloured but printed, as a bank reads what fits.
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
        f = tUeberweisungsdialog{};
        f.UeberweisungsdialogOnSetupShow();
        EXPECT_EQ(f.ReferenzFeld.Gueltig, c.zeile1Gueltig) << c.zweck;
        EXPECT_EQ(f.VerwendungszweckFeld.Gueltig, c.zeile2Gueltig) << c.zweck;
        EXPECT_EQ(f.HinweisAnzeige.empty(), c.zeile1Gueltig && c.zeile2Gueltig) << c.zweck;
    }
    UeberweisungZweckZuLang = false;
}

TEST_F(UeberweisungsformTest, OutgoingFillsTheRecordAndRemembersOneNodePerRecipient) {
    Ausgang("Papier Meier", "de89 3704 0044 0532 0130 00", "cobadeffxxx", "Sparkasse Ulm");
    EXPECT_EQ(geschlossen, 1);
    EXPECT_EQ(Ueberweisung.EmpfaengerIban, MeierIban);
    EXPECT_EQ(Ueberweisung.EmpfaengerBic, "COBADEFFXXX");
    EXPECT_EQ(Ueberweisung.ZahlerBank, "Kreissparkasse");
    EXPECT_EQ(Ueberweisung.ZahlerIban, KunzIban);
    EXPECT_EQ(Ueberweisung.ZahlerBic, "");
    EXPECT_EQ(Ueberweisung.ZahlerName, "HINZ und KUNZ GmbH");  // the entry has no holder
    EXPECT_EQ(Ueberweisung.Betrag, "1.234,56");
    EXPECT_EQ(Ueberweisung.Zweck1, "Rechnung 4711");
    Ausgang("Druckerei Kunz", KunzIban, "", "Postbank");
    Ausgang("Papier Meier", MeierIban, "", "Volksbank");
    EXPECT_EQ(Lesen(Jahr / "EINKAUF.TXT"), std::string(EinkaufKopfzeile) +
                                               "\r\nPapier Meier;" + MeierIban + ";;Volksbank\r\n"
                                               "Druckerei Kunz;" + KunzIban + ";;Postbank\r\n");
    // Choosing a remembered name fills its data, the IBAN in groups.
    f.UeberweisungsdialogOnSetupShow();
    EXPECT_EQ(f.EmpfaengerWahlEintraege, (std::vector<std::string>{"Papier Meier", "Druckerei Kunz"}));
    f.FeldAendern("EmpfaengerWahl", "Druckerei Kunz");
    EXPECT_EQ(f.IbanFeld.Text, "DE98 6305 0000 0001 2345 67");
    EXPECT_EQ(f.BicFeld.Text, "");
    EXPECT_EQ(f.BankOrtFeld.Text, "Postbank");
    f.FeldAendern("EmpfaengerWahl", "Druckerei");  // no exact match: nothing changes
    EXPECT_EQ(f.BankOrtFeld.Text, "Postbank");
}

TEST_F(UeberweisungsformTest, AWrongIbanOrBicIsNotPrintedAndTheMessageSaysWhichAndWhy) {
    struct Fall {
        const char* was;
        std::string empfaengerIban, empfaengerBic, eigeneIban, eigeneBic;
        std::string meldung;  // its start; empty: printed
    } faelle[] = {
        {"recipient's IBAN", "DE89370400440532013001", "", KunzIban, "", "Die IBAN des Empfängers ist ungültig: Die Prüfziffern"},
        {"recipient's BIC", MeierIban, "COBA", KunzIban, "", "Die BIC des Empfängers ist ungültig: Eine BIC hat 8"},
        {"own IBAN of the settings", MeierIban, "", "4455", "",
         "Die IBAN Ihres Kontos (Einstellungen, Seite Giro, Eintrag 1) ist ungültig"},
        {"own BIC", MeierIban, "", KunzIban, "XX", "Die BIC Ihres Kontos (Einstellungen, Seite Giro, Eintrag 1)"},
        {"no IBAN at all is written by hand", "", "", "", "", ""},
        {"all right", MeierIban, "COBADEFF", KunzIban, "GENODEF1S10", ""},
    };
    for (const auto& c : faelle) {
        dngemeinsam.NeueNotebookdaten.Girodaten[0].Kontonummer = c.eigeneIban;
        dngemeinsam.NeueNotebookdaten.Girodaten[0].Bic = c.eigeneBic;
        meldungen.clear();
        gepostet.clear();
        geschlossen = 0;
        f.ErsteAnzeige = true;
        f.UeberweisungsdialogOnSetupShow();
        f.FeldAendern("EmpfaengerWahl", "Papier Meier");
        f.FeldAendern("IbanFeld", c.empfaengerIban);
        f.FeldAendern("BicFeld", c.empfaengerBic);
        f.DruckenStartenClick();
        if (c.meldung.empty()) {
            EXPECT_TRUE(meldungen.empty()) << c.was;
            EXPECT_EQ(gepostet.size(), 1u) << c.was;
            continue;
        }
        ASSERT_EQ(meldungen.size(), 1u) << c.was;
        EXPECT_EQ(meldungen[0].substr(0, TextAusUtf8(c.meldung).size()), TextAusUtf8(c.meldung)) << meldungen[0];
        EXPECT_TRUE(gepostet.empty()) << c.was;
        EXPECT_EQ(geschlossen, 0) << c.was;  // the form stays open to mend it
    }
}

TEST_F(UeberweisungsformTest, ReadingKeepsOldLinesAndQuotedFields) {
    const auto l = EinkaufZeilenLesen({
        "Kopf",
        "Nur Name",
        "A;1",
        // The older form: account number and bank code become the IBAN they give.
        "Papier Meier;1234567;63050000;Sparkasse Ulm; Filiale",
        "B;2;3;Bank; mit; Semikolon",
        std::string(50, 'x') + ";1\r",
        "\"M\xFCller; Schmidt GbR\";" + std::string(MeierIban) + ";COBADEFFXXX;\"Bank \"\"Zum Hafen\"\"; Kiel\"",
        "Neu;de89 3704 0044 0532 0130 00;cobadeff;",
    });
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[0].Name, "Nur Name");
    EXPECT_EQ(l[0].Iban, "");
    EXPECT_EQ(l[1].Iban, "1");  // no bank code: nothing to convert, shown as it stands
    EXPECT_EQ(l[1].Bic, "");
    EXPECT_EQ(l[2].Iban, KunzIban);
    EXPECT_EQ(l[2].Bic, "");
    EXPECT_EQ(l[2].Bank, "Sparkasse Ulm; Filiale");
    EXPECT_EQ(l[3].Bank, "Bank; mit; Semikolon");
    EXPECT_EQ(l[4].Name, std::string(40, 'x'));
    EXPECT_EQ(l[5].Name, "M\xFCller; Schmidt GbR");
    EXPECT_EQ(l[5].Iban, MeierIban);
    EXPECT_EQ(l[5].Bic, "COBADEFFXXX");
    EXPECT_EQ(l[5].Bank, "Bank \"Zum Hafen\"; Kiel");
    EXPECT_EQ(l[6].Iban, MeierIban);
    EXPECT_EQ(l[6].Bic, "COBADEFF");
    // Lines are written back as they were read.
    EXPECT_EQ(EinkaufTextBilden(l).substr(std::string(EinkaufKopfzeile).size() + 2, 20), "Nur Name\r\nA;1\r\nPapie");
}

// A ';' in a recipient's name or bank is stored so that it reads back exactly; it used to
// end the name and shift the IBAN into the name's place.
TEST_F(UeberweisungsformTest, ASemicolonInARecipientReadsBackExactly) {
    const std::string name = "M\xFCller; Schmidt GbR";
    const std::string bank = "\"Volksbank\"; Kiel";
    Ausgang(name, MeierIban, "COBADEFFXXX", bank);
    f.UeberweisungsdialogOnSetupShow();
    ASSERT_EQ(f.EmpfaengerWahlEintraege, (std::vector<std::string>{name}));
    f.FeldAendern("EmpfaengerWahl", name);
    EXPECT_EQ(f.IbanFeld.Text, "DE89 3704 0044 0532 0130 00");
    EXPECT_EQ(f.BicFeld.Text, "COBADEFFXXX");
    EXPECT_EQ(f.BankOrtFeld.Text, bank);
}

// Recipients typed into EINKAUF.TXT by hand stay: the file is read again before each
// write, and only the recipients the form printed to replace their lines.
TEST_F(UeberweisungsformTest, LinesWrittenByHandSurviveEveryLaterClose) {
    Ausgang("Papier Meier", MeierIban, "", "Sparkasse");
    // The user changes Meier's account and adds a line of his own, in the old form.
    const std::string vonHand = std::string(EinkaufKopfzeile) + "\r\nPapier Meier;" + KunzIban +
                                ";;Sparkasse\r\nNeu von Hand;1234567;63050000;Postbank\r\n";
    { std::ofstream(Jahr / "EINKAUF.TXT", std::ios::binary) << vonHand; }
    // An incoming payment's form, cancelled, and an outgoing one, cancelled: nothing written.
    UeberweisungGiro = false;
    UeberweisungRechnung = true;
    f.UeberweisungsdialogOnSetupShow();
    f.AbbrechenClick();
    UeberweisungGiro = true;
    UeberweisungRechnung = false;
    f.UeberweisungsdialogOnSetupShow();
    f.AbbrechenClick();
    EXPECT_EQ(Lesen(Jahr / "EINKAUF.TXT"), vonHand);
    // A form open while the file changes: printing to another recipient keeps the change.
    f.UeberweisungsdialogOnSetupShow();
    std::string nochmal = vonHand + "Drei;;;\r\n";
    { std::ofstream(Jahr / "EINKAUF.TXT", std::ios::binary) << nochmal; }
    f.FeldAendern("EmpfaengerWahl", "Druckerei Kunz");
    f.FeldAendern("IbanFeld", MeierIban);
    f.FeldAendern("BankOrtFeld", "");
    f.DruckenStartenClick();
    EXPECT_EQ(Lesen(Jahr / "EINKAUF.TXT"), nochmal + "Druckerei Kunz;" + MeierIban + ";;\r\n");
    // The old line offers the IBAN its account number and bank code give.
    f.UeberweisungsdialogOnSetupShow();
    f.FeldAendern("EmpfaengerWahl", "Neu von Hand");
    EXPECT_EQ(f.IbanFeld.Text, "DE98 6305 0000 0001 2345 67");
    f.AbbrechenClick();
}

TEST_F(UeberweisungsformTest, IncomingOffersTheFirmsAccountsAndLeavesNoEarlierPayerData) {
    Ueberweisung.EmpfaengerBic = "alt";
    Ueberweisung.ZahlerIban = "alt";
    dngemeinsam.NeueNotebookdaten.Girodaten[1].Kontonummer = MeierIban;
    dngemeinsam.NeueNotebookdaten.Girodaten[1].Bic = "COBADEFFXXX";
    UeberweisungGiro = false;
    UeberweisungRechnung = true;
    f.UeberweisungsdialogOnSetupShow();
    // No entry stands for a chart account: the six entries by number.
    ASSERT_EQ(f.FirmenkontoWahlEintraege.size(), 6u);
    EXPECT_EQ(f.FirmenkontoWahlEintraege[0], "Privatkonto DE98 6305 0000 0001 2345 67 bei Kreissparkasse");
    EXPECT_EQ(f.FirmenkontoWahlEintraege[1], "Privatkonto DE89 3704 0044 0532 0130 00 bei Postbank");
    EXPECT_EQ(f.FirmenkontoWahlEintraege[2], "leer");
    EXPECT_EQ(f.FirmenkontoWahlIndex, 0);
    f.FirmenkontoWahlWaehlen(1);
    f.FeldAendern("KundennameFeld", "Kunde Schmidt");
    f.DruckenStartenClick();
    EXPECT_EQ(Ueberweisung.EmpfaengerIban, MeierIban);
    EXPECT_EQ(Ueberweisung.EmpfaengerBic, "COBADEFFXXX");
    EXPECT_EQ(Ueberweisung.EmpfaengerBank, "Postbank");
    EXPECT_EQ(Ueberweisung.EmpfaengerName, "Hinz privat");
    EXPECT_EQ(Ueberweisung.ZahlerName, "Kunde Schmidt");
    EXPECT_EQ(Ueberweisung.ZahlerIban, "");
    EXPECT_EQ(Ueberweisung.ZahlerBic, "");
}

TEST_F(UeberweisungsformTest, InTheProgramDirectoryTheListIsReadFromWhereItWasWritten) {
    FirmaIstProgrammverzeichnis();
    const auto nutzer = Firma / "nutzer";
    std::filesystem::create_directories(nutzer);
    NutzerverzeichnisSpeichern(nutzer.string());
    Ausgang("Papier Meier", MeierIban, "", "Sparkasse");
    EXPECT_FALSE(std::filesystem::exists(Firma / "EINKAUF.TXT"));
    ASSERT_TRUE(std::filesystem::exists(nutzer / "EINKAUF.TXT"));
    tUeberweisungsdialog neu;  // the next start of the program
    neu.UeberweisungsdialogOnSetupShow();
    EXPECT_EQ(neu.EmpfaengerWahlEintraege, (std::vector<std::string>{"Papier Meier"}));
    neu.UeberweisungsdialogOnClose();
    EXPECT_NE(Lesen(nutzer / "EINKAUF.TXT").find(std::string("Papier Meier;") + MeierIban), std::string::npos);
}

TEST_F(UeberweisungsformTest, CorrectionsFollowThePrinterAndNonNumbersCountAsZero) {
    DruckerkorrekturSchreiben(0, {-3, 12});
    f.UeberweisungsdialogOnSetupShow();
    EXPECT_EQ(f.LinkerRandFeld, "-3");
    EXPECT_EQ(f.ObererRandFeld, "12");
    EXPECT_EQ(f.Titel, std::string("Überweisung drucken mit Laser"_cp));
    f.LinkerRandFeld = "abc";
    f.ObererRandFeld = " 5 ";
    f.RandLaden();
    EXPECT_EQ(DruckerkorrekturLesen(0).Links, 0);
    EXPECT_EQ(DruckerkorrekturLesen(0).Oben, 5);
    f.LinkerRandFeld = "99999999999";
    f.RandLaden();
    EXPECT_EQ(DruckerkorrekturLesen(0).Links, 0);
    // The printer set-up chooses another printer: the edits show its correction.
    Drucker.Druckernamen = {"Laser", "Tinte"};
    DruckerkorrekturSchreiben(1, {4, 4});
    f.Druckereinrichtung = [] { Drucker.DruckerIndex = 1; };
    f.LinkerRandFeld = "1";
    f.DruckerClick();
    EXPECT_EQ(DruckerkorrekturLesen(0).Links, 1);
    EXPECT_EQ(f.LinkerRandFeld, "4");
    EXPECT_EQ(f.Titel, std::string("Überweisung drucken mit Tinte"_cp));
    Drucker.DruckerIndex = -1;
    f.TitelzeileAktualisieren();
    EXPECT_EQ(f.Titel, std::string("Überweisung drucken"_cp));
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
    f.UeberweisungsdialogOnSetupShow();
    EXPECT_EQ(f.Titel, std::string("Überweisung drucken"_cp));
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
