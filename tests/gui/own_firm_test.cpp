// A bookkeeper's own firm in kamor, a renamed copy of the sample firm, with real runs:
// a new year that runs at once, the year menu after "Nein", "EB nach AB kopieren" in
// complete-file mode, a firm without item lists, a booking file that is missing, the
// VAT return and the Rozedar file of the month chosen in the main window, the editors
// a copied firm reopens, a rename that the caption shows and the settings keep, and a
// new user's firm with each chart the chooser offers, up to the run of the next year.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "base/files/output_files.h"
#include "base/text/code_pages.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/command_codes.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "forms/controls.h"
#include "forms/keys.h"
#include "gui/menus/menu_model.h"
#include "gui/settings/settings_window.h"
#include "gui/starter/chart_chooser.h"
#include "gui/starter/chart_wiring.h"
#include "kamor_fixture.h"
#include "processing/run/run_driver.h"

namespace km {
namespace {

class EigeneFirma : public KamorFixture {
  protected:
    static bool Echt() { return Verarbeiten(); }

    void SetUp() override {
        KamorFixture::SetUp();
        MusterfirmaKopieren();
    }

    // F9 as the user presses it, the run waited for.
    void F9() {
        const std::int64_t vorher = Fenster->BeendeteJobs;
        Fenster->BeiTasteNieder(VK_F1 + 8, 0);
        ASSERT_TRUE(NaechstesJobEndeAbwarten(vorher));
    }
    void Klick(const char* name) {
        tMenuepunkt* p = Fenster->Menuepunkt(name);
        ASSERT_NE(p, nullptr) << name;
        p->Klick();
    }
    // The sample year 2025 run, so that 2026 has its opening balances, and 2026 current.
    void Jahr2026Anmelden() {
        F9();
        ASSERT_TRUE(fs::exists(Firma / "26" / "AB.TXT")) << Zeilen(Fenster->Fehlermemo());
        Klick("Jahr_2026");
        ASSERT_TRUE(JobEndeAbwarten());
        ASSERT_EQ(Fenster->Jahre.AktJahr, 2026);
    }
    std::string Rot() { return Zeilen(Fenster->Fehlermemo()); }
    // The red lines hold no error, warning or failure (the sample's own notes on open VAT
    // balances may stand there).
    void OhneFehler() {
        const std::string rot = Rot();
        for (const char* wort : {"Fehler", "Warnung", "Vorsicht", "nicht gefunden", "Abbruch", "kann nicht",
                                 "nicht geschrieben", "EB.TXT"})
            EXPECT_EQ(rot.find(wort), std::string::npos) << wort << "\n" << rot << Schwarz();
    }
    std::string Schwarz() { return Zeilen(Fenster->Protokollmemo()); }
};

// "Neues Jahr anlegen" after the last year: the new year gets the chart, the scripts and
// an empty booking-file list of the year before, and its opening balances, for which the
// year before, never run, is run first. The run of the new year is clean: no red line,
// the lamp off and no error. Before, 27/ was empty: "Datei ANLAGEN.SKT nicht gefunden"
// and, in red, "Datei 26/Ausgabe/EB.TXT kann nicht gelesen werden!".
TEST_F(EigeneFirma, NeuesJahrLaeuftSofort) {
    Starten(Echt);
    Jahr2026Anmelden();
    Schicht->Meldungsantworten = {mrYes};
    Klick("NeuesJahrPunkt");
    ASSERT_TRUE(JobEndeAbwarten());
    ASSERT_TRUE(Abwarten([this] { return Fenster->Jahre.AktJahr == 2027 && !Fenster->JobLaeuft() && !Fenster->Thread; }));
    OhneFehler();
    for (const char* datei : {"KONTPLAN", "BILANZ.SKT", "UST-MONAT.SKT", "GEGLISTE.TXT", "Position.txt", "AB.TXT"})
        EXPECT_TRUE(fs::exists(Firma / "27" / datei)) << datei;
    // The booking-file list starts empty: 26's months are not 27's.
    const std::string buch = DateiLesen(Firma / "27" / "BUCH.TXT");
    EXPECT_EQ(buch.find("\n.FI"), std::string::npos) << buch;
    EXPECT_EQ(buch.rfind("//", 0), 0u) << buch;
    EXPECT_EQ(DateiLesen(Firma / "27" / "AB.TXT").rfind("Anfangsbest\xE4nde der Bestandskonten 2027\r\n", 0), 0u);
    EXPECT_EQ(Fenster->Beschriftung().rfind("Jahr 27 ", 0), 0u) << Fenster->Beschriftung();

    F9();
    EXPECT_EQ(Rot(), "") << Schwarz();
    EXPECT_TRUE(Fenster->Frontend->VerarbeitungOk);
    EXPECT_FALSE(Fenster->Lampe->An);
    EXPECT_TRUE(fs::exists(Firma / "27" / "Ausgabe" / "BILANZ.TXT")) << Schwarz();
    EXPECT_TRUE(fs::exists(Firma / "27" / "Ausgabe" / "EB.TXT"));
}

// "Nein" to the new year's question: the year current before it is current again, in
// the caption, the year menu's check mark, the run's year and the input menu. The
// caption said "Jahr 26" while the menu ticked 2025 and the input menu offered 25's files.
TEST_F(EigeneFirma, NeinLaesstDasJahrWieVorher) {
    Starten(Echt);
    ASSERT_EQ(Fenster->Jahre.AktJahr, 2025);
    Schicht->Meldungsantworten = {mrNo};
    Klick("NeuesJahrPunkt");
    EXPECT_FALSE(fs::exists(Firma / "27"));
    EXPECT_EQ(Fenster->Jahre.AktJahr, 2025);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.AktJahr, "25");
    EXPECT_EQ(Fenster->Beschriftung().rfind("Jahr 25 ", 0), 0u) << Fenster->Beschriftung();
    ASSERT_NE(Fenster->Menuepunkt("Jahr_2025"), nullptr);
    EXPECT_TRUE(Fenster->Menuepunkt("Jahr_2025")->Markiert);
    EXPECT_FALSE(Fenster->Menuepunkt("Jahr_2026")->Markiert);
    // The next run is one of 2025.
    F9();
    EXPECT_TRUE(fs::exists(Firma / "25" / "Ausgabe" / "EB.TXT")) << Rot();
    EXPECT_FALSE(fs::exists(Firma / "26" / "Ausgabe" / "EB.TXT"));
}

// After a run in complete-file mode EB.TXT stands only in the complete file: "EB nach AB
// kopieren" says so in a box and copies nothing; it did nothing a user could see.
TEST_F(EigeneFirma, EBnachABImKomplettdateiModusSagtWarumNicht) {
    Starten(Echt);
    Klick("KomplettdateiPunkt");
    ASSERT_TRUE(KomplettdateiAktiv);
    F9();
    ASSERT_FALSE(fs::exists(Firma / "25" / "Ausgabe" / "EB.TXT"));
    Schicht->Meldungen.clear();
    Schicht->Meldungsantworten = {mrOk};
    Klick("EBnachABPunkt");
    ASSERT_TRUE(Abwarten([this] { return !Fenster->JobLaeuft() && !Fenster->Thread && !Schicht->Meldungen.empty(); }));
    EXPECT_NE(TextAusUtf8(Schicht->Meldungen.back().Text).find("Im Komplettdatei-Modus"), std::string::npos)
        << Schicht->Meldungen.back().Text;
    EXPECT_FALSE(fs::exists(Firma / "26" / "AB.TXT"));
    Klick("KomplettdateiPunkt");
}

// A firm that keeps no item lists yet runs without ABLISTE; a booking file that is not
// there is called missing, not opened by another program.
TEST_F(EigeneFirma, OhneAblisteUndFehlendeBuchungsdatei) {
    fs::remove(Firma / "25" / "ABLISTE.TXT");
    Starten(Echt);
    F9();
    EXPECT_EQ(Rot().find("ABLISTE"), std::string::npos) << Rot();
    EXPECT_TRUE(fs::exists(Firma / "25" / "Ausgabe" / "BILANZ.TXT")) << Rot();

    fs::remove(Firma / "25" / "12.TXT");
    F9();
    EXPECT_NE(Rot().find("/25/12.TXT nicht gefunden! Abbruch!"), std::string::npos) << Rot();
    EXPECT_EQ(Rot().find("anderem Programm"), std::string::npos) << Rot();
}

// The month chosen in the main window is the month of the VAT return and of the Rozedar
// file, without a script edit; the Rozedar file goes into the outbox below the home
// directory, and the log names the month's last day.
TEST_F(EigeneFirma, UmsatzsteuerDesGewaehltenMonats) {
    const char* vorher = std::getenv("HOME");
    const std::string heim = vorher ? vorher : "";
    ::setenv("HOME", (Wurzel / "heim").c_str(), 1);
    Starten(Echt);
    Jahr2026Anmelden();
    Fenster->ZeitraumWahl->TextVomBenutzer("Januar");
    F9();
    const std::string ust = DateiLesen(Firma / "26" / "Ausgabe" / "USTMONAT" / "UST-01.TXT");
    EXPECT_NE(ust.find("Umsatzsteuer-Voranmeldung 01/2026 (01.01.26 bis 31.01.26)"), std::string::npos)
        << ust << Schwarz();
    const std::string quartal = DateiLesen(Firma / "26" / "Ausgabe" / "USTQUARTAL" / "UST-Jan-Mrz.TXT");
    EXPECT_NE(quartal.find("Umsatzsteuer-Voranmeldung I. Quartal 2026"), std::string::npos) << quartal << Schwarz();

    Fenster->ProgrammAktualisieren(1, 4, true);
    ASSERT_EQ(Einstellungsstand.AktuellesProgramm, 4);
    ASSERT_TRUE(JobEndeAbwarten());
    F9();
    const fs::path korb = Wurzel / "heim" / "Rozedar" / "Ausgang";
    std::string xml;
    for (const auto& e : fs::directory_iterator(korb)) xml = DateiLesen(e.path());
    EXPECT_NE(xml.find("<AnmeldeZeitraum>1</AnmeldeZeitraum>"), std::string::npos) << xml << Rot();
    EXPECT_NE(Schwarz().find("von 01.01. bis 31.01."), std::string::npos) << Schwarz();
    EXPECT_EQ(Schwarz().find("bis 28.02."), std::string::npos) << Schwarz();
    if (vorher) ::setenv("HOME", heim.c_str(), 1);
}

// A copied firm reopens no editor of another firm: its settings carried the original's
// list with full names. Its own files, by full name or relative, open.
TEST_F(EigeneFirma, KopieOeffnetKeineFremdenEditoren) {
    const fs::path andere = Wurzel / "andere";
    DateiSchreiben(andere / "26" / "KONTPLAN", "***Aufwandskonten\r\n");
    DateiSchreiben(Firma / "STANDARD.KMU", DateiLesen(Firma / "STANDARD.KMU") +
                                               "[restaurieren]\r\nrestaur.1.Dateiname=" +
                                               TextAusUtf8((andere / "26" / "KONTPLAN").string()) +
                                               "\r\nrestaur.1.Editortyp=1\r\nrestaur.2.Dateiname=" +
                                               TextAusUtf8((fs::canonical(Firma) / "25" / "BUCH.TXT").string()) +
                                               "\r\nrestaur.2.Editortyp=2\r\n");
    Starten(Echt);
    ASSERT_EQ(Editorliste.Dateiliste.size(), 1u);
    const std::string name = Editorliste.Dateiliste[0].Editor->Dateiname();
    EXPECT_NE(name.find("25/BUCH.TXT"), std::string::npos) << name;
}

// A rename in the settings book shows in the caption at once, and the settings keep it
// whatever follows: OK, a year change, the end of the program.
TEST_F(EigeneFirma, UmbenennungBleibtUndStehtImTitel) {
    Starten(Echt);
    Fenster->EinstellungsbuchZeigen(1);
    tEdit* firma = nullptr;
    for (tSteuerelement* k : Einstellungsfenster->TabSheet[1]->Kinder())
        if (auto* e = dynamic_cast<tEdit*>(k); e && e->Beschriftung() == "Muster und Partner") firma = e;
    ASSERT_NE(firma, nullptr);
    firma->TextVomBenutzer(TextZuUtf8("B\xE4" "ckerei Sonnenschein GmbH"));
    EXPECT_NE(Fenster->Beschriftung().find(TextZuUtf8("B\xE4" "ckerei Sonnenschein GmbH")), std::string::npos)
        << Fenster->Beschriftung();
    Einstellungsfenster->OkKnopf->BeiKlick();
    Klick("Jahr_2026");
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_NE(Fenster->Beschriftung().find(TextZuUtf8("B\xE4" "ckerei Sonnenschein GmbH")), std::string::npos)
        << Fenster->Beschriftung();
    ASSERT_TRUE(Fenster->HauptfensterOnCloseQuery());
    EXPECT_NE(DateiLesen(Firma / "STANDARD.KMU").find("Firma=B\xE4" "ckerei Sonnenschein GmbH"), std::string::npos);
}

// The set-up of a new firm opens the chart the run reads, the year's KONTPLAN of a copy
// of the sample; it opened a new firm-level Kontplan.txt, a second chart beside the
// chooser's that no run reads.
TEST_F(EigeneFirma, EinrichtungOeffnetDenKontenplanDesLaufs) {
    Starten(Echt);
    Fenster->FirmendatenAnlegen();
    Schicht->NachrichtenVerarbeiten();
    bool jahresplan = false;
    for (const auto& e : Editorliste.Dateiliste) {
        const fs::path name = DateinameZuUtf8(e.Editor->Dateiname());
        EXPECT_NE(name, Firma / "Kontplan.txt");
        if (name == Firma / "25" / "KONTPLAN") jahresplan = true;
    }
    EXPECT_TRUE(jahresplan);
    EXPECT_FALSE(fs::exists(Firma / "Kontplan.txt"));
}

// The accounts a bakery books with, in the numbering of an offered chart.
struct tAngeboten {
    const char* eintrag;  // below Weitere_Kontenplaene
    const char *kasse, *bank, *kapital, *lieferanten, *erloese19, *erloese7, *waren7, *miete, *loehne;
};

class AngeboteneKontenplaene : public EigeneFirma, public ::testing::WithParamInterface<tAngeboten> {};

// A new user's firm with each chart the chooser offers, through kamor: the sample copied
// as the README says (without 2025 and the sample's bookings), the chart chosen in the
// chooser and saved in its editor, which brings the chart's scripts and year files
// along; opening balances and two months booked, each run clean, the VAT return of the
// month chosen in the main window; then "Neues Jahr anlegen" and F9 in the new year,
// clean. With the sample's budget, positions and item catalogue beside another chart the
// first run stopped on accounts that chart does not have.
TEST_P(AngeboteneKontenplaene, VomKontenplanBisInsNeueJahr) {
    const tAngeboten& a = GetParam();
    const fs::path angebote = fs::path(KM_BEISPIELE).parent_path() / "progdata" / "Weitere_Kontenplaene";
    fs::copy(angebote, Programm / "Weitere_Kontenplaene", fs::copy_options::recursive);
    fs::remove_all(Firma / "25");
    for (const char* n : {"01.TXT", "02.TXT", "03.TXT"}) fs::remove(Firma / "26" / n);
    DateiSchreiben(Firma / "26" / "BUCH.TXT", ".FI 01.TXT\r\n");
    DateiSchreiben(Firma / "26" / "01.TXT", "");
    const char* vorher = std::getenv("HOME");
    const std::string heim = vorher ? vorher : "";
    ::setenv("HOME", (Wurzel / "heim").c_str(), 1);
    Starten(Echt);
    ASSERT_EQ(Fenster->Jahre.AktJahr, 2026);

    // The chooser as the set-up of a new firm opens it; the chart saved in its editor.
    Fenster->Senden(Botschaft::KontenplanWaehlen, 0);
    Schicht->NachrichtenVerarbeiten();
    ASSERT_NE(KontenplanwahlFenster, nullptr);
    const auto& eintraege = KontenplanwahlFenster->Eintraege;
    const auto it = std::find(eintraege.begin(), eintraege.end(), std::string(a.eintrag));
    ASSERT_NE(it, eintraege.end());
    KontenplanwahlFenster->KontenplanListe->AuswahlVomBenutzer(static_cast<std::int32_t>(it - eintraege.begin()));
    Schicht->Meldungsantworten = {mrYes};
    KontenplanwahlFenster->AuswaehlenKnopf->BeiKlick();
    ASSERT_NE(Editorliste.AktuellerEditor, nullptr);
    auto* editor = dynamic_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor);
    ASSERT_NE(editor, nullptr);
    editor->K.BeiTasteNieder('S', ssCtrl);
    const fs::path vorlage = angebote / a.eintrag;
    EXPECT_EQ(DateiLesen(Firma / "26" / "KONTPLAN"), DateiLesen(vorlage));
    for (const char* n : {"BUDGET.TXT", "Position.txt", "ABPOS.TXT", "GEGLISTE.TXT", "BILANZ.SKT", "UST-MONAT.SKT"})
        EXPECT_EQ(DateiLesen(Firma / "26" / n), DateiLesen(vorlage.parent_path() / n)) << n;
    KontenplanwahlFenster->AbbrechenKnopf->BeiKlick();
    // the saved chart is loaded anew before the user's first run
    ASSERT_TRUE(JobEndeAbwarten());

    const std::string k = a.kasse, b = a.bank;
    DateiSchreiben(Firma / "26" / "AB.TXT", "Anfangsbest\xE4nde 01.01.2026\r\n" + k + " 1.500,00 S\r\n" + b +
                                                " 25.000,00 S\r\n" + a.kapital + " 26.500,00 H\r\n");
    const auto monat = [&](const std::string& mm) {
        return "AR-" + mm + "1 05." + mm + ".26 Barverkauf Torten " + k + ":" + a.erloese19 + " b 238,00\r\n" +
               "AR-" + mm + "2 06." + mm + ".26 Rechnung Brot Kita " + b + ":" + a.erloese7 + " 500,00\r\n" +
               "ER-" + mm + "1 08." + mm + ".26 M\xFChle Korn Mehl " + a.waren7 + ":" + b + " 300,00\r\n" +
               "BA-" + mm + "1 10." + mm + ".26 Miete Backstube " + a.miete + ":" + b + " 1.190,00\r\n" +
               "BA-" + mm + "2 28." + mm + ".26 L\xF6hne " + a.loehne + ":" + b + " 2.500,00\r\n";
    };
    DateiSchreiben(Firma / "26" / "01.TXT",
                   monat("01") + "ER-03 12.01.26 M\xFChle Korn Mehl " + a.waren7 + ":" + a.lieferanten +
                       " b 107,00\r\nGS-001 22.01.26 Gutschrift M\xFChle Korn Reklamation R\xFC" "cknahme " +
                       a.lieferanten + ":" + a.waren7 + " b 107,00\r\n");
    // Each run clean: the red lines hold no more than the note that the VAT accounts'
    // balances are not yet booked to the clearing account, as in the middle of a year.
    F9();
    OhneFehler();
    EXPECT_TRUE(Fenster->Frontend->VerarbeitungOk);
    EXPECT_TRUE(fs::exists(Firma / "26" / "Ausgabe" / "BILANZ.TXT")) << Rot() << Schwarz();

    DateiSchreiben(Firma / "26" / "BUCH.TXT", ".FI 01.TXT\r\n.FI 02.TXT\r\n");
    DateiSchreiben(Firma / "26" / "02.TXT", monat("02"));
    F9();
    OhneFehler();
    EXPECT_TRUE(Fenster->Frontend->VerarbeitungOk);
    // The month chosen beside F9 is the month of the VAT return, here the first one.
    Fenster->ZeitraumWahl->TextVomBenutzer("Januar");
    F9();
    OhneFehler();
    const std::string ust = DateiLesen(Firma / "26" / "Ausgabe" / "USTMONAT" / "UST-01.TXT");
    EXPECT_NE(ust.find("Umsatzsteuer-Voranmeldung 01/2026 (01.01.26 bis 31.01.26)"), std::string::npos) << ust;
    // 200,00 at 19 % and 500,00 at 7 %: 38,00 and 35,00 of VAT
    EXPECT_NE(ust.find("200,00"), std::string::npos) << ust;
    EXPECT_NE(ust.find("38,00"), std::string::npos) << ust;
    EXPECT_NE(ust.find("35,00"), std::string::npos) << ust;
    // The Rozedar file of that month: January's input VAT of 211,00 exceeds its 73,00 of
    // VAT, so Kennzahl 83 is a refund of 138,00, negative; it went out as a payment. The
    // log names the end of the month reported, not the last booking's day.
    Fenster->ProgrammAktualisieren(1, 4, true);
    ASSERT_TRUE(JobEndeAbwarten());
    F9();
    OhneFehler();
    std::string xml;
    for (const auto& e : fs::directory_iterator(Wurzel / "heim" / "Rozedar" / "Ausgang")) xml = DateiLesen(e.path());
    for (const char* kennzahl : {"<AnmeldeZeitraum>1</AnmeldeZeitraum>", "<Kennzahl nr=\"Kz81\">200,00</Kennzahl>",
                                 "<Kennzahl nr=\"Kz86\">500,00</Kennzahl>", "<Kennzahl nr=\"Kz66\">211,00</Kennzahl>",
                                 "<Kennzahl nr=\"Kz83\">-138,00</Kennzahl>"})
        EXPECT_NE(xml.find(kennzahl), std::string::npos) << kennzahl << "\n" << xml;
    EXPECT_NE(Schwarz().find("Ust.-Voranmeldung bis 31.01."), std::string::npos) << Schwarz();
    Fenster->ProgrammAktualisieren(4, 1, true);
    ASSERT_TRUE(JobEndeAbwarten());
    Fenster->ZeitraumWahl->TextVomBenutzer("");

    Schicht->Meldungsantworten = {mrYes};
    Klick("NeuesJahrPunkt");
    ASSERT_TRUE(JobEndeAbwarten());
    ASSERT_TRUE(Abwarten([this] { return Fenster->Jahre.AktJahr == 2027 && !Fenster->JobLaeuft() && !Fenster->Thread; }));
    OhneFehler();
    EXPECT_EQ(DateiLesen(Firma / "27" / "KONTPLAN"), DateiLesen(vorlage));
    F9();
    EXPECT_EQ(Rot(), "") << Schwarz();
    EXPECT_TRUE(Fenster->Frontend->VerarbeitungOk);
    EXPECT_FALSE(Fenster->Lampe->An);
    EXPECT_TRUE(fs::exists(Firma / "27" / "Ausgabe" / "BILANZ.TXT")) << Schwarz();
    if (vorher) ::setenv("HOME", heim.c_str(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kamor, AngeboteneKontenplaene,
    ::testing::Values(tAngeboten{"Prozessgliederung/KONTPLAN.TXT", "1000", "1200", "0800", "1600", "8400", "8300",
                                 "3300", "4210", "4110"},
                      tAngeboten{"Abschlussgliederung/KONTPLAN.TXT", "1600", "1800", "2900", "3300", "4400", "4300",
                                 "5300", "6310", "6010"}),
    [](const ::testing::TestParamInfo<tAngeboten>& i) {
        return std::string(i.param.eintrag).substr(0, std::string(i.param.eintrag).find('/'));
    });

}  // namespace
}  // namespace km
