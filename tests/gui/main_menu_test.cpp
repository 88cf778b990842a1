// The main window's menus built from the model, its period field, the digit keys, the
// strip's diagnostics and the compact mode, on the recording backend.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>

#include "accounts/positions/positions.h"
#include "base/logic/conditions.h"
#include "base/settings/ini_file.h"
#include "base/text/text_basics.h"
#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "gui/mainwin/period_field.h"
#include "kamor_fixture.h"
#include "support/layout_check.h"

namespace km {
namespace {

class Hauptmenue : public KamorFixture {
  protected:
    std::vector<std::string> Unterpunkte(const char* name) {
        std::vector<std::string> r;
        tMenuepunkt* p = Fenster->Menuepunkt(name);
        if (!p) return r;
        for (tMenuepunkt* u : p->Unterpunkte()) r.push_back(u->Beschriftung);
        return r;
    }
    tMenuepunkt* Unterpunkt(const char* name, const std::string& beschriftung) {
        for (tMenuepunkt* u : Fenster->Menuepunkt(name)->Unterpunkte())
            if (u->Beschriftung == beschriftung) return u;
        return nullptr;
    }
};

TEST_F(Hauptmenue, BubblehilfeSchaltetDieHinweiseAllerFenster) {
    Starten();
    Fenster->BubblehilfeKaestchen->MarkiertSetzen(false);
    Fenster->BubblehilfeKaestchen->OnClick(*Fenster->BubblehilfeKaestchen);
    EXPECT_FALSE(dngemeinsam.NeueNotebookdaten.Hints);
    EXPECT_FALSE(Anwendung.HinweiseAn);
    // Bus code 9 switches back.
    Fenster->HinweiseUmschalten();
    EXPECT_TRUE(Anwendung.HinweiseAn);
    EXPECT_TRUE(Fenster->BubblehilfeKaestchen->Markiert());
}

TEST_F(Hauptmenue, EingabeUndSkripteDesProgrammsEins) {
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "");
    DateiSchreiben(Firma / "A.SKT", "");
    Starten();
    const std::vector<std::string> eingabe = Unterpunkte("EingabeMenue");
    ASSERT_GE(eingabe.size(), 2u);
    EXPECT_EQ(eingabe[eingabe.size() - 2], "25/BUCH.TXT");
    EXPECT_EQ(eingabe.back(), "25/ZWEI.TXT");
    EXPECT_TRUE(Unterpunkt("EingabeMenue", "25/BUCH.TXT")->Markiert);
    EXPECT_FALSE(Unterpunkt("EingabeMenue", "25/ZWEI.TXT")->Markiert);
    EXPECT_EQ(Unterpunkte("SkripteMenue"),
              (std::vector<std::string>{"Skripte durchsuchen", "-", "A.SKT", "B.SKT", "Start.skt"}));
    EXPECT_TRUE(Unterpunkt("SkripteMenue", "A.SKT")->Markiert);
    EXPECT_FALSE(Unterpunkt("SkripteMenue", "Start.skt")->Markiert);
    // A click opens the file through the editor request.
    Fenster->GeoeffneteDateien.clear();
    Unterpunkt("EingabeMenue", "25/ZWEI.TXT")->Klick();
    EXPECT_EQ(Fenster->GeoeffneteDateien, std::vector<std::string>{"25/ZWEI.TXT"});
    // The static tree: the menu bar and a command of each menu.
    EXPECT_EQ(Unterpunkte("Hauptmenue"), (std::vector<std::string>{"&Eingabe", "&Verarbeiten", "&Ausgabe", "&Jahr", "&Hilfe"}));
    EXPECT_EQ(Fenster->Menuepunkt("SonstigeOeffnenPunkt")->Beschriftung, "Sonstige &\xC3\xB6" "ffnen");
}

// A script listed by its bare name is opened where the run reads it: the year's before
// the firm's; its check mark follows the same file. A script in neither opens by its
// bare name, as a new file in the firm directory.
TEST_F(Hauptmenue, SkripteOeffnenDieDateiDieDerLaufLiest) {
    DateiSchreiben(Firma / "25" / "a.skt", "***ZEITRAUM JAHR\r\n");
    DateiSchreiben(Firma / "A.SKT", "");
    DateiSchreiben(Firma / "25" / "B.SKT", "");
    Starten();
    for (const char* s : {"A.SKT", "B.SKT"}) EXPECT_TRUE(Unterpunkt("SkripteMenue", s)->Markiert) << s;
    EXPECT_FALSE(Unterpunkt("SkripteMenue", "Start.skt")->Markiert);
    const std::vector<std::pair<std::string, std::string>> faelle = {
        {"A.SKT", "25/a.skt"}, {"B.SKT", "25/B.SKT"}, {"Start.skt", "Start.skt"}};
    for (const auto& [punkt, datei] : faelle) {
        Fenster->GeoeffneteDateien.clear();
        Unterpunkt("SkripteMenue", punkt)->Klick();
        EXPECT_EQ(Fenster->GeoeffneteDateien, std::vector<std::string>{datei}) << punkt;
    }
}

// The opening positions have no template to write: "Ja" to the create-question opens
// the new file in an editor, where the user fills it in; "Nein" opens nothing.
TEST_F(Hauptmenue, FehlendeAnfangspositionenOeffnenSichAufJa) {
    Starten();
    Fenster->GeoeffneteDateien.clear();
    Schicht->Meldungsantworten = {mrNo};
    Fenster->Menuepunkt("PositionenAnfangPunkt")->Klick();
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_EQ(TextAusUtf8(Schicht->Meldungen[0].Text).rfind("Die Datei 25/ABPOS.TXT ist noch nicht vorhanden.", 0), 0u);
    EXPECT_TRUE(Fenster->GeoeffneteDateien.empty());
    Schicht->Meldungsantworten = {mrYes};
    Fenster->Menuepunkt("PositionenAnfangPunkt")->Klick();
    ASSERT_GE(Schicht->Meldungen.size(), 2u);
    EXPECT_EQ(TextAusUtf8(Schicht->Meldungen[1].Text).rfind("Die Datei 25/ABPOS.TXT ist noch nicht vorhanden.", 0), 0u);
    EXPECT_EQ(Fenster->GeoeffneteDateien, std::vector<std::string>{"25/ABPOS.TXT"});
}

// Missing input files: the create-question; "Nein" opens nothing, "Ja" writes the
// file from its template (through the starter files' hook) and opens it.
TEST_F(Hauptmenue, FehlendeEingabedateiMitAnlegefrage) {
    MitKontenplanStarten(KleinerKontenplan);
    std::vector<std::string> angelegt;
    Fenster->Haken.StarterdateiAnlegen = [&](const std::string& n) {
        angelegt.push_back(n);
        DateiSchreiben(Firma / n, "");
        return true;
    };
    Fenster->GeoeffneteDateien.clear();
    Schicht->Meldungsantworten = {mrNo};
    Fenster->Menuepunkt("BudgetlimitePunkt")->Klick();
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_EQ(TextAusUtf8(Schicht->Meldungen[0].Text).rfind("Die Datei BUDGET.TXT ist noch nicht vorhanden. Budgets", 0), 0u);
    EXPECT_NE(TextAusUtf8(Schicht->Meldungen[0].Text).find("BUDGET.TXT jetzt neu anlegen?"), std::string::npos);
    EXPECT_TRUE(angelegt.empty());
    EXPECT_TRUE(Fenster->GeoeffneteDateien.empty());
    Schicht->Meldungsantworten = {mrYes};
    Fenster->Menuepunkt("BestandskontenPunkt")->Klick();
    EXPECT_EQ(angelegt, std::vector<std::string>{"25/AB.TXT"});
    EXPECT_EQ(Fenster->GeoeffneteDateien, std::vector<std::string>{"25/AB.TXT"});
    // Present now: opened without a question.
    Fenster->Menuepunkt("BestandskontenPunkt")->Klick();
    EXPECT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_EQ(Fenster->GeoeffneteDateien.size(), 2u);
    // The chart the start-up loaded marks no account for item lists: the notice and its
    // help topic instead.
    Schicht->Meldungsantworten = {mrOk, mrOk};
    const std::size_t vorher = Schicht->Meldungen.size();
    Fenster->Menuepunkt("GegenstandsdateiPunkt")->Klick();
    // The notice comes first; the help topic it opens may add its own box after it.
    ASSERT_GT(Schicht->Meldungen.size(), vorher);
    EXPECT_NE(TextAusUtf8(Schicht->Meldungen[vorher].Text).find("\"(Liste)\" markiert"), std::string::npos);
    ASSERT_FALSE(Fenster->Hilfethemen.empty());
    EXPECT_EQ(Fenster->Hilfethemen.back(), 226);
    // No booking history yet for the year: the message, nothing opened.
    Schicht->Meldungsantworten = {mrOk};
    Fenster->Menuepunkt("BuchungshistoriePunkt")->Klick();
    EXPECT_NE(TextAusUtf8(Schicht->Meldungen.back().Text).find("Buchungshistoren-Datei verf\xFCgbar"), std::string::npos);
    EXPECT_EQ(Fenster->GeoeffneteDateien.size(), 2u);
}

// "Kontenplan" opens the chart the run reads: the year's before the firm's, the bare
// name before Kontplan.txt, any case; a new Kontplan.txt in the firm only when there is none.
TEST_F(Hauptmenue, KontenplanOeffnetDenPlanDenDerLaufLiest) {
    struct Fall {
        std::vector<std::string> dateien;
        std::string geoeffnet;
    };
    const std::vector<Fall> faelle = {
        {{"25/KONTPLAN", "Kontplan.txt"}, "25/KONTPLAN"},
        {{"25/kontplan.TXT", "Kontplan.txt"}, "25/kontplan.TXT"},
        {{"25/KONTPLAN", "25/Kontplan.txt"}, "25/KONTPLAN"},
        {{"Kontplan.txt"}, "Kontplan.txt"},
        {{"KONTPLAN", "Kontplan.txt"}, "KONTPLAN"},
        {{}, "Kontplan.txt"},
    };
    Starten();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.geoeffnet);
        for (const char* n : {"25/KONTPLAN", "25/Kontplan.txt", "25/kontplan.TXT", "KONTPLAN", "Kontplan.txt"})
            fs::remove(Firma / n);
        for (const std::string& n : f.dateien) DateiSchreiben(Firma / n, "***Aufwandskonten\r\n");
        Fenster->GeoeffneteDateien.clear();
        Fenster->Menuepunkt("KontenplanPunkt")->Klick();
        EXPECT_EQ(Fenster->GeoeffneteDateien, std::vector<std::string>{f.geoeffnet});
    }
}

// "Gegenstandsdatei" opens the item definitions the run reads, the year's before the
// firm's, without a question when either exists; only when there is none does it offer
// to create GEGLISTE.TXT in the firm directory.
TEST_F(Hauptmenue, GegenstandsdateiOeffnetDieDerLaufLiest) {
    struct Fall {
        std::vector<std::string> dateien;
        std::string geoeffnet;
        bool frage;
    };
    const std::vector<Fall> faelle = {
        {{"25/GEGLISTE.TXT"}, "25/GEGLISTE.TXT", false},
        {{"25/GEGLISTE.TXT", "GEGLISTE.TXT"}, "25/GEGLISTE.TXT", false},
        {{"25/Gegliste.txt"}, "25/Gegliste.txt", false},
        {{"25/GEGLISTE", "25/GEGLISTE.TXT"}, "25/GEGLISTE", false},
        {{"GEGLISTE.TXT"}, "GEGLISTE.TXT", false},
        {{}, "GEGLISTE.TXT", true},
    };
    MitKontenplanStarten(std::string(KleinerKontenplan) + "***Bestandskonten Umlaufverm\xF6gen bzw. Verbindlichkeiten\r\n"
                                                          "F 1400 Forderungen (Liste)\r\n");
    Fenster->Haken.StarterdateiAnlegen = [this](const std::string& n) {
        DateiSchreiben(Firma / n, "");
        return true;
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.geoeffnet);
        for (const char* n : {"25/GEGLISTE", "25/GEGLISTE.TXT", "25/Gegliste.txt", "GEGLISTE", "GEGLISTE.TXT"})
            fs::remove(Firma / n);
        for (const std::string& n : f.dateien) DateiSchreiben(Firma / n, "Listenkonto 0400\r\n");
        Fenster->GeoeffneteDateien.clear();
        Schicht->Meldungen.clear();
        Schicht->Meldungsantworten = {mrYes};
        Fenster->Menuepunkt("GegenstandsdateiPunkt")->Klick();
        EXPECT_EQ(Fenster->GeoeffneteDateien, std::vector<std::string>{f.geoeffnet});
        EXPECT_EQ(Schicht->Meldungen.size(), f.frage ? 1u : 0u);
    }
    // "Ja" wrote the firm's file.
    EXPECT_TRUE(fs::exists(Firma / "GEGLISTE.TXT"));
}

// Whether the chart has list accounts decides between the item notice and the item
// files: read from the loaded chart, and while a job holds it from the copy its last
// load published.
TEST_F(Hauptmenue, GegenstandshinweisNachDemGeladenenKontenplan) {
    MitKontenplanStarten(KleinerKontenplan);
    for (const bool liste : {false, true}) {
        SCOPED_TRACE(liste);
        if (liste) {
            const std::string plan = std::string(KleinerKontenplan) +
                                     "***Bestandskonten Umlaufverm\xF6gen bzw. Verbindlichkeiten\r\n"
                                     "F 1400 Forderungen (Liste)\r\n";
            for (const fs::path& d : {Firma, Firma / "25"}) DateiSchreiben(d / "KONTPLAN.TXT", plan);
            Job(4, [] {
                const bool ok = KontenLaden();
                Bildschirm->DatenGeladen();
                return ok;
            });
        }
        std::atomic<int> schritt{0};
        for (const bool waehrendJob : {false, true}) {
            SCOPED_TRACE(waehrendJob);
            if (waehrendJob) JobHalten(schritt);
            Schicht->Meldungen.clear();
            Fenster->Hilfethemen.clear();
            Schicht->Meldungsantworten = {mrNo, mrOk, mrOk};
            Fenster->Menuepunkt("GegenstaendePunkt")->Klick();
            const std::string text = Schicht->Meldungen.empty() ? std::string() : TextAusUtf8(Schicht->Meldungen[0].Text);
            if (liste) {
                EXPECT_NE(text.find("ABLISTE.TXT (Anfangsbestandsliste"), std::string::npos) << text;
                EXPECT_TRUE(Fenster->Hilfethemen.empty());
            } else {
                EXPECT_NE(text.find("\"(Liste)\" markiert"), std::string::npos) << text;
                EXPECT_EQ(Fenster->Hilfethemen, std::vector<std::int32_t>{226});
            }
        }
        schritt = 2;
        ASSERT_TRUE(JobEndeAbwarten());
    }
}

TEST_F(Hauptmenue, AusgabenEinesLaufsUndKlickMitRozedar) {
    Starten();
    std::vector<std::string> bekannt;
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"AUSG25/BILANZ.TXT", ""}, {"AUSG25/GUV.TXT", ""}, {"AUSG25/BILANZ.TXT", ""}, {"AUSG25/BUCH.ANE", ""}}) {
        Fenster->AusgabedateiMerken(name, text);
        Fenster->AusgabedateiInMenue();
    }
    tMenuepunkt* ausg = Unterpunkt("AusgabeMenue", "AUSG25  >>>");
    ASSERT_NE(ausg, nullptr);
    ASSERT_EQ(ausg->Unterpunkte().size(), 2u);
    EXPECT_EQ(ausg->Unterpunkte()[1]->Beschriftung, "GUV.TXT");
    EXPECT_EQ(ausg->Unterpunkte()[1]->Name, "MENU_GUV_046TXT");
    Fenster->GeoeffneteDateien.clear();
    ausg->Unterpunkte()[1]->Klick();
    EXPECT_EQ(Fenster->GeoeffneteDateien, std::vector<std::string>{"AUSG25/GUV.TXT"});
    // A Rozedar file lies in the Rozedar directory.
    dngemeinsam.NeueNotebookdaten.RozedarPfad = "/daten/roz";
    Fenster->AusgabedateiMerken("Rozedar: EXPORT.CSV", "");
    Fenster->AusgabedateiInMenue();
    Fenster->GeoeffneteDateien.clear();
    Unterpunkt("AusgabeMenue", "Rozedar: EXPORT.CSV")->Klick();
    EXPECT_EQ(Fenster->GeoeffneteDateien, std::vector<std::string>{"/daten/roz/EXPORT.CSV"});
    // The next run clears the output menu only with the setting on.
    dngemeinsam.NeueNotebookdaten.AlteUnterpunkteLoeschen = true;
    Fenster->VorLauf();
    EXPECT_EQ(Unterpunkt("AusgabeMenue", "AUSG25  >>>"), nullptr);
}

TEST_F(Hauptmenue, JahreUndEBnachAB) {
    Starten();
    Fenster->JahrmenueSetzen({{2024, "2024", "Jahr_2024", false}, {2025, "2025", "Jahr_2025", true}});
    EXPECT_EQ(Unterpunkte("JahrMenue"),
              (std::vector<std::string>{"&Neues Jahr anlegen", "EB nach AB &kopieren", "-", "2024", "2025"}));
    EXPECT_TRUE(Unterpunkt("JahrMenue", "2025")->Markiert);
    // In the last year there is nothing to copy into.
    Schicht->Meldungsantworten.push_back(mrOk);
    Fenster->Menuepunkt("EBnachABPunkt")->Klick();
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_EQ(Schicht->Meldungen[0].Text,
              "Es ist gar kein Buchungsjahr 2026 eingerichtet! Alter Endbestand konnte nicht kopiert werden.");
    // A year item makes its year current through the years' hook and starts a run.
    std::vector<std::int32_t> jahre;
    Fenster->Haken.AktJahrSetzen = [&](std::int32_t j, bool) { jahre.push_back(j); };
    LaufFunktion = [] { return false; };
    const std::int64_t vorher = Fenster->BeendeteJobs;
    Unterpunkt("JahrMenue", "2024")->Klick();
    EXPECT_EQ(jahre, std::vector<std::int32_t>{2024});
    ASSERT_TRUE(NaechstesJobEndeAbwarten(vorher));
}

// A run that finds positions shows the "Position" button beside "Konto". The refresh
// was posted before the end of the job was marked, so it found the job still running
// and gave up: the button came only when the thread happened to be slower.
TEST_F(Hauptmenue, PositionsknopfNachEinemLaufMitPositionen) {
    Starten();
    ASSERT_FALSE(Fenster->PositionKnopf->Sichtbar());
    Job(4, [] {
        // the run read a position file with two cost centres
        Positionen.Positionsanzahl[0] = 2;
        return true;
    });
    EXPECT_TRUE(Abwarten([this] { return Fenster->PositionKnopf->Sichtbar(); }, 2000));
    PositionenFreigeben();
}

TEST_F(Hauptmenue, ZeitraumfeldFarbenTeilUndF9) {
    Starten();
    dngemeinsam.NeueNotebookdaten.ZeitraumArray[0].Name = "Q1";
    Fenster->ZeitraumcomboLaden();
    ASSERT_EQ(Fenster->ZeitraumWahl->Eintraege.size(), 2u);
    EXPECT_EQ(Fenster->ZeitraumWahl->Eintraege[0].size(), 8u);
    EXPECT_EQ(Fenster->ZeitraumWahl->Eintraege[1], "Q1");
    Fenster->ZeitraumWahl->AuswahlVomBenutzer(1);
    EXPECT_EQ(Fenster->WennFeld->Beschriftung(), "Teil");
    EXPECT_EQ(Einstellungsstand.EingabefeldZeitraumSt, "Q1");
    Fenster->ZeitraumWahl->BeschriftungSetzen("31.12.24");
    Fenster->ZeitraumWahl->OnTextChange(*Fenster->ZeitraumWahl);
    EXPECT_EQ(Fenster->WennFeld->Beschriftung(), "");
    EXPECT_EQ(Fenster->ZeitraumWahl->Farbe(), ZeitraumGruen);
    // An undefined name: light red, and F9 is refused with the period message.
    Fenster->ZeitraumWahl->BeschriftungSetzen("UNBEKANNT");
    Fenster->ZeitraumWahl->OnTextChange(*Fenster->ZeitraumWahl);
    EXPECT_EQ(Fenster->ZeitraumWahl->Farbe(), ZeitraumFehlerfarbe);
    bool gelaufen = false;
    LaufFunktion = [&] {
        gelaufen = true;
        return false;
    };
    Fenster->BeiTasteNieder(VK_F1 + 8, 0);
    Schicht->NachrichtenVerarbeiten();
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_FALSE(gelaufen);
    EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find("Rot=falsche Eingabe"), std::string::npos);
}

// Alt and a letter reach one item of a menu: no two items of one menu (the menu bar
// included) share their access letter, as "Skripte" and "Positionsdatei" once did.
TEST_F(Hauptmenue, ZugriffsbuchstabenJeMenueVerschieden) {
    Starten();
    std::function<void(const tMenuepunkt&)> pruefen = [&](const tMenuepunkt& menue) {
        std::map<char, std::string> belegt;
        for (const tMenuepunkt* u : menue.Unterpunkte()) {
            const std::string& b = u->Beschriftung;
            const auto p = b.find('&');
            if (p != std::string::npos && p + 1 < b.size()) {
                const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(b[p + 1])));
                const auto [ort, neu] = belegt.emplace(c, b);
                EXPECT_TRUE(neu) << "\"" << b << "\" und \"" << ort->second << "\" in \"" << menue.Beschriftung << "\"";
            }
            pruefen(*u);
        }
    };
    ASSERT_NE(Fenster->Hauptmenue, nullptr);
    pruefen(*Fenster->Hauptmenue);
}

// Ctrl+Alt+F9 never reaches a program on an X desktop (it switches consoles): the
// Verarbeiten menu switches the complete file too, and its check mark follows the switch
// whichever way it was toggled.
TEST_F(Hauptmenue, KomplettdateiUeberDasMenueMitHaken) {
    Starten();
    KomplettdateiAktiv = false;
    tMenuepunkt* punkt = Unterpunkt("VerarbeitenMenue", "&Komplettdatei (Strg+Alt+F9)");
    ASSERT_NE(punkt, nullptr);
    EXPECT_FALSE(punkt->Markiert);
    punkt->Klick();
    Schicht->NachrichtenVerarbeiten();
    EXPECT_TRUE(KomplettdateiAktiv.load());
    EXPECT_TRUE(punkt->Markiert);
    EXPECT_TRUE(Fenster->Beschriftung().ends_with(" (KOMPLETTDATEI)")) << Fenster->Beschriftung();
    EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find("Komplettdatei eingeschaltet"), std::string::npos);
    // The key where it arrives: off again, and the check mark with it.
    Fenster->BeiTasteNieder(VK_F1 + 8, ssCtrl | ssAlt);
    Schicht->NachrichtenVerarbeiten();
    EXPECT_FALSE(KomplettdateiAktiv.load());
    EXPECT_FALSE(punkt->Markiert);
    EXPECT_FALSE(Fenster->Beschriftung().ends_with(" (KOMPLETTDATEI)")) << Fenster->Beschriftung();
    EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find("Komplettdatei ausgeschaltet"), std::string::npos);
}

TEST_F(Hauptmenue, ZiffertastenWaehlenDasProgramm) {
    Starten();
    std::vector<std::int32_t> programme;
    Fenster->Haken.ProgrammAktualisieren = [&](std::int32_t n) { programme.push_back(n); };
    Fenster->AktivesElement = Fenster->Protokollmemo_;
    Fenster->BeiTasteNieder('2', 0);
    EXPECT_TRUE(Fenster->ZweitesProgrammOption->Markiert());
    Fenster->BeiTasteNieder('7', 0);
    Fenster->BeiTasteNieder('0', 0);
    // Typed into the if-condition field a digit is text.
    Fenster->AktivesElement = Fenster->WennFeld;
    Fenster->BeiTasteNieder('5', 0);
    EXPECT_EQ(programme, (std::vector<std::int32_t>{2, 7}));
}

// "+" replaces the three radio buttons by the chooser of all twenty programs.
TEST_F(Hauptmenue, ProgrammwahlFuerMehrAlsDreiProgramme) {
    Starten();
    Notebookdaten2.Programm[5].Name = "Kasse";
    // The settings book's close (code 35) leaves the radio buttons while the chooser is
    // hidden, and refills a chooser that is shown.
    Fenster->Senden(Botschaft::ProgrammwahlErneuern, 0);
    EXPECT_TRUE(Fenster->ErstesProgrammOption->Sichtbar());
    EXPECT_FALSE(Fenster->ProgrammWahl->Sichtbar());
    std::vector<std::int32_t> programme;
    Fenster->Haken.ProgrammAktualisieren = [&](std::int32_t n) { programme.push_back(n); };
    Fenster->ProgrammlisteKnopf->BeiKlick();
    EXPECT_FALSE(Fenster->ErstesProgrammOption->Sichtbar());
    EXPECT_FALSE(Fenster->ProgrammlisteKnopf->Sichtbar());
    ASSERT_TRUE(Fenster->ProgrammWahl->Sichtbar());
    ASSERT_EQ(Fenster->ProgrammWahl->Eintraege.size(), 20u);
    EXPECT_EQ(Fenster->ProgrammWahl->Eintraege[4], "Kasse");
    EXPECT_EQ(Fenster->ProgrammWahl->ItemIndex, 0);
    Notebookdaten2.Programm[5].Name = "Barkasse";
    Fenster->Senden(Botschaft::ProgrammwahlErneuern, 0);
    EXPECT_EQ(Fenster->ProgrammWahl->Eintraege[4], "Barkasse");
    EXPECT_TRUE(Fenster->ProgrammWahl->Sichtbar());
    EXPECT_TRUE(programme.empty());
    // Opened, the chooser reaches to the period field's right edge; the timer gives the
    // normal width back once the user has left it.
    const std::int32_t normal = Fenster->ProgrammWahl->Breite();
    const std::int32_t rechts = Fenster->ZeitraumWahl->Links() + Fenster->ZeitraumWahl->Breite();
    ASSERT_GT(rechts, Fenster->ProgrammWahl->Links() + normal);
    Fenster->AktivesElement = Fenster->ProgrammWahl;
    Fenster->ProgrammWahl->AufklappenVomBenutzer();
    EXPECT_EQ(Fenster->ProgrammWahl->Links() + Fenster->ProgrammWahl->Breite(), rechts);
    Fenster->TaktzeitgeberOnTimer();
    EXPECT_EQ(Fenster->ProgrammWahl->Links() + Fenster->ProgrammWahl->Breite(), rechts);
    Fenster->AktivesElement = Fenster->Protokollmemo_;
    Fenster->TaktzeitgeberOnTimer();
    EXPECT_EQ(Fenster->ProgrammWahl->Breite(), normal);
    // A choice restores it at once.
    Fenster->ProgrammWahl->AufklappenVomBenutzer();
    Fenster->ProgrammWahl->AuswahlVomBenutzer(4);
    EXPECT_EQ(programme, std::vector<std::int32_t>{5});
    EXPECT_EQ(Fenster->ProgrammWahl->Breite(), normal);
    EXPECT_EQ(test::LayoutPruefen(*Fenster), std::vector<std::string>{});
}

TEST_F(Hauptmenue, KompaktmodusUndZurueckBeiFehlerzeile) {
    Starten();
    Fenster->GrenzenSetzen(40, 40, 700, 500);
    Fenster->ResizeItems();
    const std::int32_t oben = Fenster->ObereLeiste->Hoehe();
    // An editor's request (code 43) while "immer oben" is off changes nothing.
    Notebookdaten2.ImmerOben = false;
    Fenster->Senden(Botschaft::HauptfensterObenKlein, 0);
    EXPECT_FALSE(Fenster->Kompaktmodus());
    Fenster->ImmerObenKaestchen->MarkiertSetzen(true);
    Fenster->ImmerObenKaestchen->OnClick(*Fenster->ImmerObenKaestchen);
    EXPECT_TRUE(Fenster->Kompaktmodus());
    EXPECT_EQ(Fenster->Hoehe(), Fenster->BedienGruppe->Hoehe());
    EXPECT_TRUE(Fenster->ObenBleiben());
    EXPECT_EQ(Fenster->Rahmenstil(), tRahmenstil::bsSingle);
    EXPECT_FALSE(Fenster->UntereLeiste->Sichtbar());
    EXPECT_FALSE(Fenster->Protokollmemo_->Sichtbar());
    EXPECT_EQ(test::LayoutPruefen(*Fenster), std::vector<std::string>{});
    // An error line posts code 42: the window returns to its former height.
    Fenster->Frontend->ZeileZeigen("Fehler", true);
    Schicht->NachrichtenVerarbeiten();
    EXPECT_FALSE(Fenster->Kompaktmodus());
    EXPECT_EQ(Fenster->Hoehe(), 500);
    EXPECT_EQ(Fenster->ObereLeiste->Hoehe(), oben);
    EXPECT_TRUE(Fenster->UntereLeiste->Sichtbar());
    EXPECT_TRUE(Fenster->Protokollmemo_->Sichtbar());
    EXPECT_FALSE(Fenster->ObenBleiben());
    EXPECT_EQ(test::LayoutPruefen(*Fenster), std::vector<std::string>{});
    // With "immer oben" on, an editor's request makes it compact again; the close
    // keeps the normal placement.
    Fenster->Senden(Botschaft::HauptfensterObenKlein, 0);
    EXPECT_TRUE(Fenster->Kompaktmodus());
    ASSERT_TRUE(Fenster->HauptfensterOnCloseQuery());
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.Formpos[HauptfensterFormpos].Height, 500);
    EXPECT_TRUE(Notebookdaten2.ImmerOben);
}

// The if-condition field defines its words; the field shows the defined words of
// the buffer and of the script files, without "(" words and each once.
TEST_F(Hauptmenue, IfbedingungenAuslesen) {
    Starten();
    Fenster->WennFeld->BeschriftungSetzen("MWST;quartal");
    (*Bedingungen.AlleBedingungsvariablen)[0] = "MWST";
    (*Bedingungen.AlleBedingungsvariablen)[1] = "ANDERE";
    Fenster->Haken.SkriptdateiBedingungen = [] { return std::vector<std::string>{"QUARTAL", "(INTERN)", "MWST"}; };
    Fenster->Senden(Botschaft::IfbedingungenZeigen, 0);
    EXPECT_EQ(InGrossbuchstaben(Fenster->WennFeld->Beschriftung()), "MWST QUARTAL");
    EXPECT_TRUE(BedingungsvariableDefiniert("quartal"));
}

TEST_F(Hauptmenue, DoppelklickAufDieLeisteSchreibtDiagnose) {
    Starten();
    const std::int32_t oben = Fenster->ObereLeiste->Hoehe();
    Fenster->BedienGruppe->BeiDoppelklick();
    const std::string fehler = Zeilen(Fenster->Fehlermemo());
    EXPECT_NE(fehler.find("ProgramDir: "), std::string::npos);
    EXPECT_NE(fehler.find("KMU_Name: "), std::string::npos);
    EXPECT_EQ(Fenster->ObereLeiste->Hoehe(), oben + 10);
}

TEST_F(Hauptmenue, EditorenWerdenUeberDenHakenDurchlaufen) {
    Starten();
    int verhalten = 0, menues = 0;
    Fenster->Haken.EditorenDurchlaufen = [](const std::function<void(tEditorForm&)>& f) {
        tEditorForm* e = Erzeugen<tEditorForm>(nullptr);
        f(*e);
        f(*e);
        delete e;
    };
    Fenster->Haken.EditorVerhaltenAktualisieren = [&](tEditorForm&) { ++verhalten; };
    Fenster->Haken.EditorMenuesAktualisieren = [&](tEditorForm&) { ++menues; };
    Fenster->Senden(Botschaft::AlleEditorenVerhaltenAktualisieren, 0);
    Fenster->Senden(Botschaft::AlleEditorenMenuesAktualisieren, 0);
    Schicht->NachrichtenVerarbeiten();
    EXPECT_EQ(verhalten, 2);
    EXPECT_EQ(menues, 2);
}

}  // namespace
}  // namespace km
