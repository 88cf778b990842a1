// The search dialog: what it stores and posts for each choice, its refusals, the year
// list, and a search typed into it that runs through the processing thread into the
// main window's list, whose double click opens the line.
#include <gtest/gtest.h>

#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "forms/fake_backend.h"
#include "forms/keys.h"
#include "base/files/output_files.h"
#include "bookeditor/windows/editor_list.h"
#include "gui/search/search_dialog.h"
#include "gui/search/search_wiring.h"
#include "kamor_fixture.h"

namespace km {
namespace {

// The dialog runs on a fake window layer, and its services are lambdas that return fixed years or
// record what they are given. A test fills the fields as a user would, calls the click handlers,
// and reads the recorded messages and posts. With the years 2022 to 2025 and 2024 as the current
// one, list index 2 is the current year.
class Suchdialog : public ::testing::Test {
  protected:
    // Created before the dialog and released after it, since the dialog's controls live on this
    // layer.
    std::unique_ptr<tFensterschichtAttrappe> Schicht;
    std::vector<std::pair<std::string, std::int32_t>> Meldungen;
    // Pairs of message code and parameter, in the order of posting.
    std::vector<std::pair<std::int64_t, std::int64_t>> Gepostet;
    std::vector<std::int32_t> Hilfe;
    // Created without an owner, so TearDown has to delete it.
    tSuchdialog* Dialog = nullptr;

    void SetUp() override {
        Schicht = std::make_unique<tFensterschichtAttrappe>();
        // A global flag shared with the search itself; it is reset before and after each test so
        // that a left-over value cannot block the buttons.
        SucheLaeuft = false;
        tSuchdialogDienste d;
        d.ErstesJahr = [] { return 2022; };
        d.LetztesJahr = [] { return 2025; };
        d.AktJahr = [] { return 2024; };
        d.JahrMarkiert = [](std::int32_t j) { return j == 2024; };
        d.Meldung = [this](const std::string& t, std::int32_t a) { Meldungen.emplace_back(t, a); };
        d.Posten = [this](std::int64_t c, std::int64_t a) { Gepostet.emplace_back(c, a); };
        d.Hilfe = [this](std::int32_t t) { Hilfe.push_back(t); };
        Dialog = Erzeugen<tSuchdialog>(static_cast<tKomponente*>(nullptr), std::move(d));
    }
    void TearDown() override {
        delete Dialog;
        SucheLaeuft = false;
        Schicht.reset();
    }
    void Zeigen(bool skripte) {
        Dialog->ModusSetzen(skripte);
        Dialog->Show();
    }
};

TEST_F(Suchdialog, JahreslisteAlleUndNurAktuellesJahr) {
    Zeigen(false);
    EXPECT_EQ(Dialog->Beschriftung(), "Buchungssatz suchen");
    EXPECT_EQ(Dialog->JahreListe->Eintraege, (std::vector<std::string>{"2022", "2023", "2024", "2025"}));
    EXPECT_EQ(Dialog->NeueJahreKnopf->Beschriftung(), "&nur 2024");
    // The year the main window marks is chosen at the first showing.
    for (std::int32_t k = 0; k < 4; ++k) EXPECT_EQ(Dialog->JahreListe->Markiert(k), k == 2) << k;
    Dialog->AlleJahreKnopf->BeiKlick();
    for (std::int32_t k = 0; k < 4; ++k) EXPECT_TRUE(Dialog->JahreListe->Markiert(k)) << k;
    Dialog->NeueJahreKnopf->BeiKlick();
    for (std::int32_t k = 0; k < 4; ++k) EXPECT_EQ(Dialog->JahreListe->Markiert(k), k == 2) << k;
    // Index 3 is added to the mark on index 2 that the button before has left, so two years are
    // chosen.
    Dialog->JahreListe->MarkierungVomBenutzer(3, true);
    // Without a term the search button would refuse, and the chosen years could not be checked.
    Dialog->ErsterBegriffFeld->TextVomBenutzer("x");
    Dialog->SuchenKnopf->BeiKlick();
    // One entry for each list line, counted from the first year: the entries 2 and 3 stand for
    // 2024 and 2025, which the search job names by their two-digit directories "24" and "25".
    EXPECT_EQ(Dialog->JahrGewaehlt, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(SuchauftragAusDialog(*Dialog).Jahre, (std::vector<std::string>{"24", "25"}));
    Dialog->HilfeKnopf->BeiKlick();
    EXPECT_EQ(Hilfe, std::vector<std::int32_t>{BuchungssucheHilfethema});
}

TEST_F(Suchdialog, BegriffeUndVerknuepfungWerdenGespeichert) {
    // One input with the state the dialog must hold after the click. The typed text is UTF-8, the
    // expected text is in the internal code page.
    struct tFall {
        std::string Eins, Zwei;  // UTF-8, as typed
        std::int32_t Knopf;      // 1..3
        bool GrossKlein;
        std::string Erwartet1, Erwartet2;  // internal text
        std::uint8_t Verknuepfung;
    };
    // Without case matching the terms are stored in capitals: "ü" (0xFC) becomes 0xDC, while "ß"
    // (0xDF) stays as it is. With case matching they are stored as typed. The literal is split
    // before "E" because E is a hex digit and would be read as part of the escape.
    const std::vector<tFall> faelle = {
        {"müller", "", 1, false, "M\xDCLLER", "", 1},
        {"Müller", "straße", 2, false, "M\xDCLLER", "STRA\xDF" "E", 2},
        {"Müller", "Bau", 3, true, "M\xFCller", "Bau", 3},
    };
    Zeigen(false);
    // All cases use the same open dialog, so each one has to set every field, including an empty
    // second term.
    for (const tFall& f : faelle) {
        Gepostet.clear();
        Dialog->ErsterBegriffFeld->TextVomBenutzer(f.Eins);
        Dialog->ZweiterBegriffFeld->TextVomBenutzer(f.Zwei);
        tRadioButton* knopf[] = {Dialog->UndZugleichOption, Dialog->OderOption, Dialog->AberNichtOption};
        // Every button is set explicitly, so the choice of the case before cannot remain.
        for (std::int32_t i = 0; i < 3; ++i) knopf[i]->MarkiertSetzen(i + 1 == f.Knopf);
        Dialog->GrossKleinKaestchen->MarkiertSetzen(f.GrossKlein);
        Dialog->SuchenKnopf->BeiKlick();
        EXPECT_EQ(Dialog->Suchbegriff1, f.Erwartet1) << f.Eins;
        EXPECT_EQ(Dialog->Suchbegriff2, f.Erwartet2) << f.Zwei;
        EXPECT_EQ(Dialog->Verknuepfung, f.Verknuepfung);
        EXPECT_EQ(Dialog->GrossKleinBeachten, f.GrossKlein);
        // The parameter 0 asks for a search in the bookings; script mode posts the same code with
        // 1.
        EXPECT_EQ(Gepostet, (std::vector<std::pair<std::int64_t, std::int64_t>>{{Botschaft::Suchen, 0}}));
    }
    EXPECT_TRUE(Meldungen.empty());
    // Return in the window is "Suchen".
    Gepostet.clear();
    // The fields still hold the terms of the last case, so Return is not refused for a missing
    // term.
    Dialog->BeiTasteNieder(VK_RETURN, 0);
    EXPECT_EQ(Gepostet, (std::vector<std::pair<std::int64_t, std::int64_t>>{{Botschaft::Suchen, 0}}));
}

TEST_F(Suchdialog, OhneBegriffOderJahrWirdNichtsGepostet) {
    Zeigen(false);
    Dialog->SuchenKnopf->BeiKlick();  // no term
    Dialog->ErsterBegriffFeld->TextVomBenutzer("Miete");
    // The showing has marked the current year, so the marks must be removed to reach the second
    // refusal.
    for (std::int32_t k = 0; k < Dialog->JahreListe->Anzahl(); ++k) Dialog->JahreListe->MarkiertSetzen(k, false);
    Dialog->SuchenKnopf->BeiKlick();  // no year
    EXPECT_TRUE(Gepostet.empty());
    // One message for each click: the first for the missing term, the second for the missing year.
    ASSERT_EQ(Meldungen.size(), 2u);
    EXPECT_EQ(Meldungen[0], std::make_pair(std::string(SuchbegriffFehltText), 1));
    // Script mode has no years to choose: the same state searches the scripts.
    Meldungen.clear();
    Dialog->Schliessen();
    Zeigen(true);
    EXPECT_EQ(Dialog->Beschriftung(), "Skripte durchsuchen");
    EXPECT_FALSE(Dialog->JahreListe->Sichtbar());
    EXPECT_FALSE(Dialog->AlleJahreKnopf->Sichtbar());
    Dialog->ErsterBegriffFeld->TextVomBenutzer("Miete");
    Dialog->SuchenKnopf->BeiKlick();
    EXPECT_TRUE(Meldungen.empty());
    // The exact list also shows that calling Schliessen directly has posted nothing, unlike a
    // click on the close button.
    EXPECT_EQ(Gepostet, (std::vector<std::pair<std::int64_t, std::int64_t>>{{Botschaft::Suchen, 1}}));
    EXPECT_TRUE(SuchauftragAusDialog(*Dialog).Jahre.empty());
    Dialog->HilfeKnopf->BeiKlick();
    EXPECT_EQ(Hilfe, std::vector<std::int32_t>{SkriptsucheHilfethema});
}

TEST_F(Suchdialog, WaehrendEinerSucheMeldenSuchenUndSchliessen) {
    Zeigen(false);
    Dialog->ErsterBegriffFeld->TextVomBenutzer("Miete");
    // Set by hand, as no search thread runs in this fixture.
    SucheLaeuft = true;
    Dialog->SuchenKnopf->BeiKlick();
    Dialog->SchliessenKnopf->BeiKlick();
    EXPECT_TRUE(Gepostet.empty());
    // Both buttons give the same text with kind 2, where a missing term gives kind 1. Neither
    // posts anything, and the dialog stays open.
    EXPECT_EQ(Meldungen, (std::vector<std::pair<std::string, std::int32_t>>{{SucheLaeuftText, 2}, {SucheLaeuftText, 2}}));
    EXPECT_TRUE(Dialog->Sichtbar());
    // Ends the state set by hand above; from here on the close button works again and posts its
    // one message.
    SucheBeendet();
    Dialog->SchliessenKnopf->BeiKlick();
    EXPECT_EQ(Gepostet.size(), 1u);
    EXPECT_FALSE(Dialog->Sichtbar());
    // After closing, the next showing counts as a first one again.
    EXPECT_TRUE(Dialog->ErsteAnzeige);
}

// ---------------------------------------------------------------------------
// In the running program

class SuchdialogImProgramm : public KamorFixture {
  protected:
    // The files are written after the base fixture has set up the firm directory and before a test
    // calls Starten. They are Windows-1252 with "Müller" in two spellings of case, and "Mueller"
    // as a line that a search for "müller" must not find.
    void SetUp() override {
        KamorFixture::SetUp();
        DateiSchreiben(Firma / "24" / "BUCH.TXT", "01.01.24 M\xDCLLER Miete 4210:1200 100,00\r\n");
        DateiSchreiben(Firma / "25" / "BUCH.TXT", "01.01.25 Zahlung M\xFCller Bau 1600:1200 10,00\r\n"
                                                  "02.01.25 Zahlung Meier 1600:1200 20,00\r\n"
                                                  "03.01.25 Mueller Bau 1600:1200 30,00\r\n");
    }
    void TearDown() override {
        // A test that stops in the middle of a search could leave the flag set.
        SucheLaeuft = false;
        KamorFixture::TearDown();
    }
    // Runs one search through the visible dialog and returns the hits as "file:line". The option
    // is passed as a pointer to member, so that a test can name the button without holding the
    // window, which exists only after its message was sent.
    std::vector<std::string> Suchen(const std::string& eins, const std::string& zwei, tRadioButton* tSuchdialog::*knopf) {
        Suchfenster->ErsterBegriffFeld->TextVomBenutzer(eins);
        Suchfenster->ZweiterBegriffFeld->TextVomBenutzer(zwei);
        for (tRadioButton* k : {Suchfenster->UndZugleichOption, Suchfenster->OderOption, Suchfenster->AberNichtOption})
            k->MarkiertSetzen(k == Suchfenster->*knopf);
        Suchfenster->SuchenKnopf->BeiKlick();
        // The search runs on the processing thread, so the list may be read only after the job has
        // ended. EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(JobEndeAbwarten());
        std::vector<std::string> r;
        for (const auto& e : Fenster->Fehlerliste()) r.push_back(e.Datei + ":" + std::to_string(e.Zeile));
        return r;
    }
};

TEST_F(SuchdialogImProgramm, TrefferFuellenDieListeUndDoppelklickOeffnet) {
    Starten();
    Fenster->Senden(Botschaft::BuchungssatzSuchenDialog, 0);
    ASSERT_NE(Suchfenster, nullptr);
    EXPECT_TRUE(Suchfenster->Sichtbar());
    ASSERT_EQ(Suchfenster->JahreListe->Eintraege, (std::vector<std::string>{"2024", "2025"}));
    // Both years must be marked, or the hit in "24" would be missing from the first result.
    Suchfenster->AlleJahreKnopf->BeiKlick();
    EXPECT_EQ(Suchen("müller", "", &tSuchdialog::UndZugleichOption), (std::vector<std::string>{"24/BUCH.TXT:1", "25/BUCH.TXT:1"}));
    EXPECT_EQ(Fenster->Fundliste().Eintraege.size(), 2u);
    EXPECT_FALSE(SucheLaeuft);
    EXPECT_EQ(Suchen("Zahlung", "Bau", &tSuchdialog::UndZugleichOption), (std::vector<std::string>{"25/BUCH.TXT:1"}));
    EXPECT_EQ(Suchen("Meier", "Bau", &tSuchdialog::OderOption),
              (std::vector<std::string>{"25/BUCH.TXT:1", "25/BUCH.TXT:2", "25/BUCH.TXT:3"}));
    EXPECT_EQ(Suchen("Zahlung", "Bau", &tSuchdialog::AberNichtOption), (std::vector<std::string>{"25/BUCH.TXT:2"}));
    // An empty second term leaves the combination without effect.
    for (auto knopf : {&tSuchdialog::UndZugleichOption, &tSuchdialog::OderOption, &tSuchdialog::AberNichtOption})
        EXPECT_EQ(Suchen("Zahlung", "", knopf), (std::vector<std::string>{"25/BUCH.TXT:1", "25/BUCH.TXT:2"}));
    // The cast to a reference throws if the list is of another type, so the test fails there and
    // does not go on with a wrong object.
    auto& liste = dynamic_cast<tFehlerListBox&>(Fenster->Fundliste());
    liste.ItemIndex = 1;
    liste.BeiDoppelklick();
    ASSERT_FALSE(Fenster->GeoeffneteDateien.empty());
    EXPECT_EQ(Fenster->GeoeffneteDateien.back(), "25/BUCH.TXT:2");
    // Code 39 shows the same window for the scripts.
    Fenster->Senden(Botschaft::SkriptSuchenDialog, 0);
    EXPECT_EQ(Suchfenster->Beschriftung(), "Skripte durchsuchen");
    EXPECT_FALSE(Suchfenster->JahreListe->Sichtbar());
}

// A booking search over the last year leaves the year as it was: the account jump
// afterwards reads this year's KTOPOS and opens this year's account sheet.
TEST_F(SuchdialogImProgramm, NachDerSucheGiltWiederDasAktuelleJahr) {
    // Each year's position file names its own account file, so the file opened at the end tells
    // which year was read.
    DateiSchreiben(Firma / "24" / "KTOPOS1.TXT", "Kopf\r\nK 24/KONTEN.TXT 2\r\n");
    DateiSchreiben(Firma / "25" / "KTOPOS1.TXT", "Kopf\r\nK 25/KONTEN.TXT 2\r\n");
    DateiSchreiben(Firma / "24" / "KONTEN.TXT", "Konten 2024\r\n");
    DateiSchreiben(Firma / "25" / "KONTEN.TXT", "Konten 2025\r\n");
    Starten();
    const std::string verzeichnis = AusgabeverzeichnisErmitteln();
    // The final check only means something if the program starts out in 2025 while the search goes
    // to 2024.
    ASSERT_EQ(verzeichnis, "25");
    Fenster->Senden(Botschaft::BuchungssatzSuchenDialog, 0);
    ASSERT_NE(Suchfenster, nullptr);
    Suchfenster->NeueJahreKnopf->BeiKlick();
    // The list is 2024, 2025 here and the button has marked the current year, index 1. That mark
    // is moved to index 0.
    Suchfenster->JahreListe->MarkierungVomBenutzer(1, false);
    Suchfenster->JahreListe->MarkierungVomBenutzer(0, true);
    // The hit in "24" proves that the search really ran over the other year before the directory
    // is checked again.
    ASSERT_EQ(Suchen("müller", "", &tSuchdialog::UndZugleichOption), std::vector<std::string>{"24/BUCH.TXT:1"});
    EXPECT_EQ(AusgabeverzeichnisErmitteln(), verzeichnis);
    Editorliste.EingabedateienGeaendert = false;
    KontoInAusgabedateiZeigen(1);
    ASSERT_NE(Editorliste.AktuellerEditor, nullptr);
    // Only the end of the name is compared, so directories before it do not matter.
    EXPECT_TRUE(Editorliste.AktuellerEditor->Dateiname().ends_with("25/KONTEN.TXT"))
        << Editorliste.AktuellerEditor->Dateiname();
}

// A hit in an included booking file names that file with its own line number, so the
// double click opens the line found and not the same number in the including file.
TEST_F(SuchdialogImProgramm, TrefferInEingeschlossenerDateiFuehrtInDieseDatei) {
    // Replaces the file from SetUp; its second line includes TEIL.TXT between two bookings.
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "01.01.25 Zahlung Meier 1600:1200 20,00\r\n.FI TEIL.TXT\r\n"
                                              "02.01.25 Kasse 1000:1200 5,00\r\n");
    DateiSchreiben(Firma / "25" / "TEIL.TXT", "// Teil\r\n03.01.25 Gasthof Krone 1200:1400 30,00\r\n");
    Starten();
    Fenster->Senden(Botschaft::BuchungssatzSuchenDialog, 0);
    ASSERT_NE(Suchfenster, nullptr);
    Suchfenster->NeueJahreKnopf->BeiKlick();
    const std::vector<std::string> treffer = Suchen("Krone", "", &tSuchdialog::UndZugleichOption);
    ASSERT_EQ(treffer.size(), 1u);
    EXPECT_TRUE(treffer[0].ends_with("25/TEIL.TXT:2")) << treffer[0];
    // Lines of the including file after the include keep its name and numbers.
    const std::vector<std::string> kasse = Suchen("Kasse", "", &tSuchdialog::UndZugleichOption);
    ASSERT_EQ(kasse.size(), 1u);
    EXPECT_TRUE(kasse[0].ends_with("25/BUCH.TXT:3")) << kasse[0];
    auto& liste = dynamic_cast<tFehlerListBox&>(Fenster->Fundliste());
    // The search for "Kasse" has replaced the list, so the hit for the double click must be found
    // again.
    Suchen("Krone", "", &tSuchdialog::UndZugleichOption);
    liste.ItemIndex = 0;
    liste.BeiDoppelklick();
    ASSERT_FALSE(Fenster->GeoeffneteDateien.empty());
    EXPECT_TRUE(Fenster->GeoeffneteDateien.back().ends_with("25/TEIL.TXT:2")) << Fenster->GeoeffneteDateien.back();
}

}  // namespace
}  // namespace km
