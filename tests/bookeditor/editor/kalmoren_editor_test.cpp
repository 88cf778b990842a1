// The bookkeeping editor in its host window on the recording backend: the colouring of
// its lines by editor type with the chart a job has published, the cost of painting a
// long file, its menus and what their commands post or refuse, the other year's file,
// the colour dialog and the tick that raises the booking-record dialog.
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/windows/editor_list.h"
#include "dialogs/user_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/basic_chart.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/editor/account_snapshot.h"
#include "bookeditor/editor/editor_links.h"
#include "dialogs/settings_record.h"
#include "editor/initialisation.h"
#include "editor/view/markup_colours.h"
#include "forms/controls.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "support/firm_fixture.h"
#include "support/own_config_dir.h"

namespace km {
namespace {

// The main window as far as the editor sees it: it receives the command codes.
class tHauptAttrappe : public tFormular {
  public:
    using tFormular::tFormular;
    std::vector<std::intptr_t> Codes;
    void BeiNachricht(tNachricht& n) override {
        if (n.Nummer == 1025) Codes.push_back(n.WParam);
    }
};

class tSchirmMitHauptfenster : public test::tBildschirmAufzeichnung {
  public:
    tHandle Haupt = 0;
    tHandle HauptfensterHandle() override { return Haupt; }
};

class KalmorenEditor : public test::FirmaTest {
  protected:
    tFensterschichtAttrappe Attrappe;
    tSchirmMitHauptfenster MeinSchirm;
    std::unique_ptr<tHauptAttrappe> Haupt;
    std::vector<std::unique_ptr<tEditorForm>> Fenster;

    void SetUp() override {
        FirmaTest::SetUp();
        // A data directory of the test's own with a font file: the editor's set-up
        // neither touches the user's nor asks about a missing font file.
        Konfiguration.emplace(Firma / "konfig");
        FensterschichtInitialisieren();
        EditorbereichInitialisieren();
        Bildschirm = &MeinSchirm;
        Haupt.reset(Erzeugen<tHauptAttrappe>(nullptr));
        Haupt->HandleSicherstellen();
        MeinSchirm.Haupt = Haupt->Handle();
        EditorVerbindungen = {};
        // The switches as the program starts them; no settings file is read here.
        Editorschalter = {};
        Editorschalter.Geladen = true;
        EditorKontenquelle = [] { return &LiveKontenquelle(); };
        DateiSchreiben("KONTPLAN", test::Grundplan + std::string("***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
                                                                 "1200 Bank\r\n"
                                                                 "***Aufwandskonten\r\n"
                                                                 "4000 Material (v)\r\n"_cp));
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
    }
    void TearDown() override {
        Fenster.clear();
        Haupt.reset();
        EditorVerbindungen = {};
        EditorKontenquelle = [] { return &LiveKontenquelle(); };
        Bildschirm = &Schirm;
        FirmaTest::TearDown();
        Konfiguration.reset();
    }
    std::optional<test::tEigeneKonfiguration> Konfiguration;

    // A shown editor window of the type on the file (written first when lines are given).
    tKalmorenEditor& Editor(std::int32_t typ, const std::string& name, const std::vector<std::string>& zeilen,
                            std::int32_t hoehe = 400) {
        std::string inhalt;
        for (const std::string& z : zeilen) inhalt += z + "\r\n";
        const std::string pfad = DateiSchreiben(name, inhalt);
        tKalmorenEditor* e = EditorfensterErzeugen(nullptr, typ);
        Fenster.emplace_back(e->Wirtsfenster);
        e->Wirtsfenster->GrenzenSetzen(0, 0, 600, hoehe);
        EXPECT_TRUE(e->DateiLaden(pfad));
        tSchrift schrift;
        schrift.Name = "Monospace";
        e->FontSetzen(&schrift);
        e->Wirtsfenster->Show();
        Attrappe.NachrichtenVerarbeiten();
        return *e;
    }

    static std::vector<TColorIndex> Farben(tKalmorenEditor& e, std::int32_t zeile) {
        std::vector<TColorIndex> farben;
        std::vector<std::uint8_t> stile;
        e.AnzeigefarbenErmitteln(e.ZeileNachNummer(zeile), farben, stile);
        return farben;
    }

    // The menu item of the window whose caption (UTF-8, '&' marks) begins with the text.
    static tMenuepunkt* Punkt(tMenuepunkt* wurzel, std::string_view anfang) {
        if (!wurzel) return nullptr;
        for (tMenuepunkt* u : wurzel->Unterpunkte()) {
            if (u->Beschriftung.starts_with(anfang)) return u;
            if (tMenuepunkt* t = Punkt(u, anfang)) return t;
        }
        return nullptr;
    }
};

// ---- Colouring ----

TEST_F(KalmorenEditor, ErstesZeigenRuecktUnterDasKompakteHauptfensterUndMeldetSichDerFensterliste) {
    std::unique_ptr<tFormular> haupt(Erzeugen<tFormular>(nullptr));
    haupt->GrenzenSetzen(0, 0, 800, 90);
    Hauptformular = haupt.get();
    HauptformularKompakt = true;
    std::int32_t erneuert = 0;
    EditorlistenHauptfenster.FensterlisteErneuern = [&erneuert] { ++erneuert; };
    tKalmorenEditor& e = Editor(EditortypBuchungen, "BUCH.TXT", {"01.03.24 text 4000:1200 850,00"});
    EXPECT_EQ(e.Wirtsfenster->Oben(), 92);
    EXPECT_EQ(erneuert, 1);
    // In the normal mode a new window stays where it was placed.
    HauptformularKompakt = false;
    tKalmorenEditor& f = Editor(EditortypBuchungen, "ZWEI.TXT", {""});
    EXPECT_EQ(f.Wirtsfenster->Oben(), 0);
    Hauptformular = nullptr;
    EditorlistenHauptfenster = {};
}

// The help key asks for the script word at the cursor as the script help's lines write
// it: a command with its "***", a variable with its brackets, wherever in the word the
// cursor stands, and also just behind it.
TEST_F(KalmorenEditor, HilfetasteNenntDasSkriptwortMitSternenUndKlammern) {
    std::vector<std::string> gefragt;
    EditorVerbindungen.Skripthilfe = [&gefragt](const std::string& w) { gefragt.push_back(w); };
    tKalmorenEditor& e = Editor(EditortypSkript, "A.SKT", {"***DATEI X.TXT", "Kz [KNR]  [AKTIVA:SALDO]"});
    const struct {
        std::int32_t zeile, spalte;
        const char* wort;
    } faelle[] = {{1, 1, "***DATEI"}, {1, 5, "***DATEI"}, {1, 9, "***DATEI"}, {1, 11, "X.TXT"},
                  {2, 5, "[KNR]"},    {2, 8, "[KNR]"},    {2, 9, "[KNR]"},    {2, 14, "[AKTIVA:SALDO]"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.zeile) + "," + std::to_string(f.spalte));
        gefragt.clear();
        e.CursorSetzen({f.zeile, f.spalte});
        ASSERT_EQ(e.CursorLesen(), (TEditorPos{f.zeile, f.spalte}));
        e.BefehlAusfuehren(tEditorbefehl::HilfeBegriff, 0);
        EXPECT_EQ(gefragt, std::vector<std::string>{f.wort});
    }
}

TEST_F(KalmorenEditor, BuchungszeileZeigtDieFarbeDerBuchungsart) {
    tKalmorenEditor& e = Editor(EditortypBuchungen, "BUCH.TXT", {"01.03.24 text 4000:1200 850,00"});
    const auto f = Farben(e, 1);
    // The pair stands in columns 15 to 23.
    for (std::size_t c = 15; c <= 23; ++c) EXPECT_EQ(f[c].Vordergrund, Syntaxfarbe::OK_Aufwand) << c;
    EXPECT_EQ(f[1].Vordergrund, 0);
    EXPECT_EQ(f[25].Hintergrund, 1);
    // Another type colours no booking lines.
    tKalmorenEditor& s = Editor(EditortypSonstige, "NOTIZ.TXT", {"01.03.24 text 4000:1200 850,00"});
    EXPECT_EQ(Farben(s, 1)[15].Vordergrund, 0);
}

TEST_F(KalmorenEditor, WaehrendEinesJobsFaerbtDerSchnappschuss) {
    tKalmorenEditor& e = Editor(EditortypBuchungen, "BUCH.TXT", {"01.03.24 text 4000:1200 850,00"});
    // The job publishes the chart once loaded, then reloads it: the live tables are empty.
    auto schnappschuss = std::make_shared<tAbbildKontenquelle>(KontenabbildAufnehmen());
    bool jobLaeuft = true;
    EditorKontenquelle = [&]() -> const tKontenquelle* {
        return jobLaeuft ? static_cast<const tKontenquelle*>(schnappschuss.get()) : &LiveKontenquelle();
    };
    KontentabellenInitialisieren();
    EXPECT_EQ(Farben(e, 1)[15].Vordergrund, Syntaxfarbe::OK_Aufwand);
    // Read from the half-loaded tables the accounts would be unknown.
    jobLaeuft = false;
    EXPECT_EQ(Farben(e, 1)[15].Hintergrund, Syntaxfarbe::falsch);
}

TEST_F(KalmorenEditor, AenderungOberhalbAendertDenZeilenmodusDarunter) {
    std::vector<std::string> zeilen{"* Kopf"};
    for (int i = 0; i < 200; ++i) zeilen.push_back("01.03.24 Material 850,00");
    tKalmorenEditor& e = Editor(EditortypBuchungen, "BUCH.TXT", zeilen);
    EXPECT_EQ(e.Faerber().BuchungszeilentypAn(150), tBuchungszeilentyp::bzNormal);
    e.ZeilentextSetzen(1, "***KONTO 4000:1200");
    EXPECT_EQ(e.Faerber().BuchungszeilentypAn(150), tBuchungszeilentyp::bzKontoAufwand);
    e.ZeileLoeschen(1);
    EXPECT_EQ(e.Faerber().BuchungszeilentypAn(150), tBuchungszeilentyp::bzNormal);
    e.ZeileEinfuegen(1, "***KONTO 1200:8400");
    EXPECT_EQ(e.Faerber().BuchungszeilentypAn(150), tBuchungszeilentyp::bzKontoErtrag);
}

TEST_F(KalmorenEditor, WeiteresFensterFaerbtDenselbenTextUndVergisstMit) {
    std::vector<std::string> zeilen{"* Kopf"};
    for (int i = 0; i < 200; ++i) zeilen.push_back("01.03.24 Material 850,00");
    tKalmorenEditor& a = Editor(EditortypBuchungen, "BUCH.TXT", zeilen);
    a.BefehlAusfuehren(tEditorbefehl::WeiteresFenster, 0);
    ASSERT_EQ(a.Dokument->Ansichten.size(), 2u);
    auto* b = dynamic_cast<tKalmorenEditor*>(a.Dokument->Ansichten[1]);
    ASSERT_NE(b, nullptr);
    Fenster.emplace_back(b->Wirtsfenster);
    EXPECT_EQ(b->Editortyp, EditortypBuchungen);
    EXPECT_EQ(b->Faerber().BuchungszeilentypAn(150), tBuchungszeilentyp::bzNormal);
    // An edit in the first window voids the line states the second one remembered.
    a.ZeilentextSetzen(1, "***KONTO 4000:1200");
    EXPECT_EQ(b->Faerber().BuchungszeilentypAn(150), tBuchungszeilentyp::bzKontoAufwand);
    std::vector<TColorIndex> farben;
    std::vector<std::uint8_t> stile;
    b->SpaltenfarbenErmitteln(b->ZeileNachNummer(1), farben, stile, 1, 30);
    EXPECT_EQ(farben[1].Vordergrund, Syntaxfarbe::Korr);
}

// Closing the further window takes it out of the document: the first window's status
// line stops counting it, and the next further window is the second again.
TEST_F(KalmorenEditor, WeiteresFensterSchliessenZaehltEsNichtMehrMit) {
    tKalmorenEditor& a = Editor(EditortypBuchungen, "BUCH.TXT", {"01.03.24 text 4000:1200 850,00"});
    for (int runde = 0; runde < 2; ++runde) {
        a.BefehlAusfuehren(tEditorbefehl::WeiteresFenster, 0);
        ASSERT_EQ(a.Dokument->Ansichten.size(), 2u);
        auto* b = dynamic_cast<tKalmorenEditor*>(a.Dokument->Ansichten[1]);
        ASSERT_NE(b, nullptr);
        // The further window comes up with its status line, no timer tick later.
        EXPECT_EQ(b->CaptionLesen(), b->DateinameLesen() + " (1,1) (2)");
        Attrappe.NachrichtenVerarbeiten();
        a.StatusAktualisieren(true);
        EXPECT_EQ(a.CaptionLesen(), a.DateinameLesen() + " (1,1) (2)");
        // "Editor Beenden" in the further window; its window is freed from the message loop.
        b->BefehlAusfuehren(tEditorbefehl::Beenden, 0);
        Attrappe.NachrichtenVerarbeiten();
        EXPECT_EQ(a.Dokument->Ansichten.size(), 1u);
        EXPECT_EQ(a.CaptionLesen(), a.DateinameLesen() + " (1,1)");
    }
    // The text and its owner are untouched.
    EXPECT_TRUE(a.IstDokumenteigentuemer());
    EXPECT_EQ(a.ZeilentextLesen(1), "01.03.24 text 4000:1200 850,00");
}

TEST_F(KalmorenEditor, LangeDateiKostetJeBildschirmGleichViel) {
    std::vector<std::string> zeilen;
    for (int i = 1; i <= 50000; ++i)
        zeilen.push_back(i % 1000 == 1 ? "***KONTO 4000:1200" : "01.03.24 Material 850,00");
    tKalmorenEditor& e = Editor(EditortypBuchungen, "BUCH.TXT", zeilen, 800);
    ASSERT_GE(e.ZeilenanzahlLesen(), 50000);
    const std::int32_t seite = e.Fensterhoehe;
    ASSERT_GT(seite, 10);
    std::int64_t groesste = 0;
    const auto zeichnen = [&] {
        const std::int64_t vorher = e.Faerber().GescannteZeilen();
        e.Neuzeichnen(e.ClientRechteck());
        groesste = std::max(groesste, e.Faerber().GescannteZeilen() - vorher);
    };
    // A screen at a time to the end and back; each paint scans at most one stretch
    // between remembered states and the screen itself.
    const std::int64_t grenze = 2 * tSyntaxfaerber::Merkabstand + 2 * seite;
    for (std::int32_t oben = 1; oben <= 50000; oben += 40 * seite) {
        e.GeheZu({oben, 1});
        for (int k = 0; k < 3; ++k) {
            e.SeiteAbwaerts();
            zeichnen();
        }
    }
    e.GeheZu({50000, 1});
    zeichnen();
    for (int k = 0; k < 5; ++k) {
        e.SeiteAufwaerts();
        zeichnen();
    }
    e.GeheZu({1, 1});
    zeichnen();
    e.GeheZu({25000, 1});
    zeichnen();
    EXPECT_LE(groesste, grenze);
    EXPECT_EQ(e.Faerber().BuchungszeilentypAn(49999), tBuchungszeilentyp::bzKontoAufwand);
}

// A loaded file's lines point into the block it was read into until they are edited:
// typing into a line in the middle, deleting another, deleting everything and taking it
// all back must leave every other line as it was, and saving writes the right bytes at
// each step. Reloading the changed file afterwards lets go of the first file's block
// while the history of the first load is gone and no line shows it any more.
TEST_F(KalmorenEditor, GeladeneZeilenUeberstehenTippenLoeschenUndRueckgaengig) {
    std::vector<std::string> zeilen;
    for (int i = 1; i <= 3000; ++i)
        zeilen.push_back("01.03.24 Beleg " + std::to_string(i) + " 4000:1200 " + std::to_string(i) + ",00");
    zeilen[9] = "01.03.24\tMiete";         // a tab: the line is made anew, not shown from the block
    zeilen[19] = "01.03.24 Rest 850,00   "; // blanks at the end stay while nobody edits the line
    zeilen[29] = "";
    tKalmorenEditor& e = Editor(EditortypBuchungen, "BUCH.TXT", zeilen);
    std::vector<std::string> erwartet = zeilen;
    erwartet[9] = "01.03.24        Miete";
    const auto inhalt = [](const std::vector<std::string>& z) {
        std::string s;
        for (const std::string& x : z) s += x + "\r\n";
        return s;
    };
    const auto gespeichert = [&](const std::string& name) {
        const std::string pfad = (Jahr / name).string();
        EXPECT_TRUE(e.DateiSpeichern(pfad));
        std::ifstream datei(pfad, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
    };
    // The file ends with a line end: an empty last line follows.
    ASSERT_EQ(e.ZeilenanzahlLesen(), 3001);
    for (std::int32_t n : {1, 10, 20, 30, 1500, 3000}) EXPECT_EQ(e.ZeilentextLesen(n), erwartet[n - 1]) << n;
    EXPECT_EQ(gespeichert("A.TXT"), inhalt(erwartet));

    // Typed into line 1500 at column 10, then line 1700 deleted (Ctrl+Y), through the keys.
    e.GeheZu({1500, 10});
    e.BeiUtf8Zeichen("X");
    e.BeiUtf8Zeichen("Y");
    e.GeheZu({1700, 1});
    e.BeiTasteNieder('Y', ssCtrl);
    std::vector<std::string> bearbeitet = erwartet;
    bearbeitet[1499].insert(9, "XY");
    bearbeitet.erase(bearbeitet.begin() + 1699);
    EXPECT_EQ(e.ZeilentextLesen(1500), bearbeitet[1499]);
    EXPECT_EQ(e.ZeilentextLesen(1700), bearbeitet[1699]);
    EXPECT_EQ(gespeichert("B.TXT"), inhalt(bearbeitet));

    // Everything marked and deleted: the undo record keeps the lines, shown from the block.
    e.AllesAuswaehlen();
    e.MarkiertenBlockLoeschen();
    EXPECT_EQ(e.ZeilenanzahlLesen(), 1);
    EXPECT_EQ(gespeichert("C.TXT"), "");

    // Taken back step by step (Ctrl+Backspace) to the file as it was loaded.
    for (int i = 0; i < 50 && e.UndoAnzahl() > 0; ++i) e.BeiTasteNieder(VK_BACK, ssCtrl);
    EXPECT_EQ(e.UndoAnzahl(), 0);
    EXPECT_EQ(gespeichert("D.TXT"), inhalt(erwartet));

    // The edited text written over the file the editor now names (the last save's), and
    // loaded again over the text: the first block goes, the new lines show.
    std::ofstream(e.DateinameLesen(), std::ios::binary) << inhalt(bearbeitet);
    ASSERT_TRUE(e.DateiNeuLaden());
    EXPECT_EQ(e.ZeilentextLesen(1500), bearbeitet[1499]);
    EXPECT_EQ(gespeichert("E.TXT"), inhalt(bearbeitet));
}

// ---- Colour dialog ----

TEST_F(KalmorenEditor, SyntaxfarbeAendernUndAbbrechen) {
    tKalmorenEditor& e = Editor(EditortypBuchungen, "BUCH.TXT", {"01.03.24 text 4000:1200 850,00"});
    e.GeheZu({1, 17});
    const tFarbe vorher = ZusatzfarbeLesen(Syntaxfarbe::OK_Aufwand);
    Attrappe.Farbdialogantworten.push_back(std::nullopt);
    EXPECT_FALSE(e.SyntaxfarbeAendern());
    EXPECT_EQ(ZusatzfarbeLesen(Syntaxfarbe::OK_Aufwand), vorher);
    ASSERT_EQ(Attrappe.Farbdialoge.size(), 1u);
    EXPECT_EQ(Attrappe.Farbdialoge[0].first, "Syntaxfarbe \"OK_Aufwand\" \xC3\xA4ndern");
    EXPECT_EQ(Attrappe.Farbdialoge[0].second, vorher);

    Attrappe.Farbdialogantworten.push_back(clTeal);
    EXPECT_TRUE(e.SyntaxfarbeAendern());
    EXPECT_EQ(ZusatzfarbeLesen(Syntaxfarbe::OK_Aufwand), clTeal);
    ZusatzfarbeSetzen(Syntaxfarbe::OK_Aufwand, vorher);
}

// ---- Menus and commands ----

TEST_F(KalmorenEditor, MenueleisteJeTypUndBefehleAnDasHauptfenster) {
    tKalmorenEditor& s = Editor(EditortypSkript, "TEST.SKT", {"***KONTEN"});
    ASSERT_NE(s.Wirtsfenster->Menue(), nullptr);
    std::string gemeinsam;
    EditorVerbindungen.GemeinsamerText = [&](const std::string& t) { gemeinsam = t; };
    EXPECT_EQ(Punkt(s.Wirtsfenster->Menue(), "Buchungssatz &suchen"), nullptr);
    tMenuepunkt* starten = Punkt(s.Wirtsfenster->Menue(), "Dieses &Skript starten");
    ASSERT_NE(starten, nullptr);
    starten->Klick();
    Punkt(s.Wirtsfenster->Menue(), "Skripte durch&suchen")->Klick();
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_EQ(Haupt->Codes, (std::vector<std::intptr_t>{37, 39}));
    EXPECT_EQ(gemeinsam, s.DateinameLesen());

    tKalmorenEditor& b = Editor(EditortypBuchungen, "BUCH.TXT", {""});
    Haupt->Codes.clear();
    Punkt(b.Wirtsfenster->Menue(), "Buchungssatz &suchen")->Klick();
    Punkt(b.Wirtsfenster->Menue(), "&Konto aufrufen")->Klick();
    Punkt(b.Wirtsfenster->Menue(), "&Positionen aufrufen")->Klick();
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_EQ(Haupt->Codes, (std::vector<std::intptr_t>{7, 8, 20}));
}

TEST_F(KalmorenEditor, MenuepunkteNachTextUndBlockFreigegeben) {
    tKalmorenEditor& b = Editor(EditortypBuchungen, "BUCH.TXT", {"01.03.24 text 4000:1200 850,00"});
    tMenuepunkt* menue = b.Wirtsfenster->Menue();
    b.MenuepunkteAktualisieren(nullptr);
    EXPECT_FALSE(Punkt(menue, "&Sichern  (")->Aktiviert);
    EXPECT_FALSE(Punkt(menue, "&Kopieren")->Aktiviert);
    EXPECT_FALSE(Punkt(menue, "A&usschneiden")->Aktiviert);
    EXPECT_TRUE(Punkt(menue, "Sichern &unter")->Aktiviert);
    b.ZeilentextSetzen(1, "01.03.24 text 4000:1200 851,00");
    b.AllesAuswaehlen();
    b.MenuepunkteAktualisieren(nullptr);
    EXPECT_TRUE(Punkt(menue, "&Sichern  (")->Aktiviert);
    EXPECT_TRUE(Punkt(menue, "&Kopieren")->Aktiviert);
    EXPECT_TRUE(Punkt(menue, "&L\xC3\xB6schen")->Aktiviert);
}

// The menu bar follows the text without a command or a popup in between: the tick of
// the window the user works in enables "Sichern" once the text changed and "Kopieren"
// once a block is marked, and disables them again after saving and unmarking.
TEST_F(KalmorenEditor, MenueleisteFolgtTextUndBlockImTakt) {
    tKalmorenEditor& b = Editor(EditortypBuchungen, "BUCH.TXT", {"01.03.24 text 4000:1200 850,00"});
    tMenuepunkt* menue = b.Wirtsfenster->Menue();
    ASSERT_NE(menue, nullptr);
    b.FokusSetzen();
    ASSERT_TRUE(b.HatFokus());
    const auto stand = [&] {
        b.Zeittakt();
        return std::make_pair(Punkt(menue, "&Sichern  (")->Aktiviert, Punkt(menue, "&Kopieren")->Aktiviert);
    };
    EXPECT_EQ(stand(), std::make_pair(false, false));
    b.AllesAuswaehlen();
    EXPECT_EQ(stand(), std::make_pair(false, true));
    b.BlockAufheben();
    b.GeheZu({1, 1});
    b.TextEintippen("x");
    EXPECT_EQ(stand(), std::make_pair(true, false));
    ASSERT_TRUE(b.Speichern());
    EXPECT_EQ(stand(), std::make_pair(false, false));
}

TEST_F(KalmorenEditor, BuchungsdialogWaehlenSetztDenHaken) {
    const auto dialoge = Firma / "Buchungsdialoge";
    std::filesystem::create_directories(dialoge);
    std::ofstream(dialoge / "Miete.dlg") << "x";
    EditorVerbindungen.Buchungsdialogverzeichnis = [&] { return dialoge.string(); };
    std::vector<std::string> gestartet;
    EditorVerbindungen.BuchungsdialogStarten = [&](tKalmorenEditor&, const std::string& d) { gestartet.push_back(d); };
    tKalmorenEditor& b = Editor(EditortypBuchungen, "BUCH.TXT", {""});
    tMenuepunkt* miete = Punkt(b.Wirtsfenster->Menue(), "Miete.dlg");
    ASSERT_NE(miete, nullptr);
    EXPECT_FALSE(miete->Markiert);
    EXPECT_TRUE(Punkt(b.Wirtsfenster->Menue(), "&Standard")->Markiert);
    miete->Klick();
    Attrappe.NachrichtenVerarbeiten();  // the menus are built anew
    miete = Punkt(b.Wirtsfenster->Menue(), "Miete.dlg");
    ASSERT_NE(miete, nullptr);
    EXPECT_TRUE(miete->Markiert);
    EXPECT_EQ(miete->Beschriftung, "Miete.dlg\tDoppelklick");
    EXPECT_FALSE(Punkt(b.Wirtsfenster->Menue(), "&Standard")->Markiert);
    EXPECT_EQ(gestartet, std::vector<std::string>{"Miete.dlg"});
    EXPECT_EQ(b.Doppelklickdialog, "Miete.dlg");
}

TEST_F(KalmorenEditor, KontenplanNichtSpeichernWaehrendDerBuchungsdialogOffenIst) {
    tFormular dialog(nullptr);
    bool gezeigt = true;
    EditorVerbindungen.Buchungsdialog = [&]() -> tFormular* { return gezeigt ? &dialog : nullptr; };
    tKalmorenEditor& k = Editor(EditortypKontenplan, "KPLAN2.TXT", {"1200 Bank"});
    const std::string vorher = DateiLesen(k.DateinameLesen());
    k.ZeilentextSetzen(1, "1201 Kasse");
    EXPECT_FALSE(k.Speichern());
    EXPECT_TRUE(k.GeaendertLesen());
    EXPECT_EQ(DateiLesen(k.DateinameLesen()), vorher);
    ASSERT_EQ(Attrappe.Meldungen.size(), 1u);
    // F2 is the same save.
    tTastencode f2 = VK_F1 + 1;
    k.TasteGedrueckt(f2, 1);
    EXPECT_TRUE(k.GeaendertLesen());
    gezeigt = false;
    EXPECT_TRUE(k.Speichern());
    EXPECT_FALSE(k.GeaendertLesen());
    EXPECT_NE(DateiLesen(k.DateinameLesen()).find("1201 Kasse"), std::string::npos);
}

TEST_F(KalmorenEditor, SichernUnterFuehrtDenListeneintragNach) {
    std::vector<std::pair<std::string, std::string>> umbenannt;
    EditorVerbindungen.Umbenannt = [&](tKalmorenEditor&, const std::string& alt, const std::string& neu) {
        umbenannt.emplace_back(alt, neu);
    };
    tKalmorenEditor& b = Editor(EditortypBuchungen, "BUCH.TXT", {"01.03.24 text 4000:1200 850,00"});
    const std::string alt = b.DateinameLesen();
    const std::string neu = ImJahr("NEU.TXT");
    Attrappe.Dateidialogantworten.push_back(neu);
    ASSERT_TRUE(b.SichernUnterDialog());
    ASSERT_EQ(Attrappe.Dateidialoge.size(), 1u);
    EXPECT_EQ(Attrappe.Dateidialoge[0].Titel, "Textdatei unter anderem Namen sichern");
    ASSERT_EQ(umbenannt.size(), 1u);
    EXPECT_EQ(umbenannt[0].first, alt);
    EXPECT_EQ(umbenannt[0].second, neu);
    EXPECT_TRUE(std::filesystem::exists(neu));
    EXPECT_EQ(b.CaptionLesen(), neu + " (1,1)");
    // Cancelled: nothing is renamed.
    Attrappe.Dateidialogantworten.push_back(std::nullopt);
    EXPECT_FALSE(b.SichernUnterDialog());
    EXPECT_EQ(umbenannt.size(), 1u);
}

TEST_F(KalmorenEditor, StatuszeileImFenstertitel) {
    tKalmorenEditor& b = Editor(EditortypBuchungen, "BUCH.TXT", {"01.03.24 text 4000:1200 850,00"});
    b.ZeilentextSetzen(1, "01.03.24 text 4000:1200 851,00");
    b.GeheZu({1, 5});
    b.NurLesenSetzen(true);
    b.StatusAktualisieren(true);
    EXPECT_EQ(b.CaptionLesen(), b.DateinameLesen() + " (5,1 *) NUR LESEN!");
    tKalmorenEditor& s = Editor(EditortypSicherungskopie, "SICHER.TXT", {"x"});
    s.StatusAktualisieren(true);
    EXPECT_EQ(s.CaptionLesen(), "SICHERUNGSKOPIE VON " + s.DateinameLesen() + " (1,1)");
}

// A run output and a journal refuse typing, also after the run has made them reload;
// a booking file stays writable.
TEST_F(KalmorenEditor, AusgabeUndJournalBleibenNurLesendAuchNachDemNeuladen) {
    for (const std::int32_t typ : {EditortypAusgabe, EditortypJournal, EditortypBuchungen}) {
        SCOPED_TRACE(typ);
        tKalmorenEditor& e = Editor(typ, "DATEI" + std::to_string(typ) + ".TXT", {"Zeile"});
        const bool nurLesen = typ != EditortypBuchungen;
        for (int runde = 0; runde < 2; ++runde) {
            EXPECT_EQ(e.NurLesenLesen(), nurLesen);
            e.GeheZu({1, 1});
            e.TextEintippen("x");
            EXPECT_EQ(e.ZeilentextLesen(1), nurLesen ? "Zeile" : "xZeile");
            EXPECT_EQ(e.GeaendertLesen(), !nurLesen);
            e.GeaendertSetzen(false);
            ASSERT_TRUE(e.DateiNeuLaden());
        }
        e.StatusAktualisieren(true);
        EXPECT_EQ(e.CaptionLesen().ends_with(" NUR LESEN!"), nurLesen);
    }
}

TEST_F(KalmorenEditor, TastenbelegungGiltFuerDieNaechstenFenster) {
    tKalmorenEditor& a = Editor(EditortypBuchungen, "BUCH.TXT", {""});
    EXPECT_NE(Punkt(a.Wirtsfenster->Menue(), "&Weiteres Fenster  (Strg-QW)"), nullptr);
    Punkt(a.Wirtsfenster->Menue(), "&CUA")->Klick();
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_EQ(a.KeystrokeMapLesen(), kmCUA);
    EXPECT_NE(Punkt(a.Wirtsfenster->Menue(), "&Weiteres Fenster  (Strg-W)"), nullptr);
    EXPECT_TRUE(Punkt(a.Wirtsfenster->Menue(), "&CUA")->Markiert);
    tKalmorenEditor& b = Editor(EditortypSkript, "A.SKT", {""});
    EXPECT_EQ(b.KeystrokeMapLesen(), kmCUA);
}

TEST_F(KalmorenEditor, SchalterAusDenEinstellungenUndZurueck) {
    const tNeueNotebookdaten vorher = dngemeinsam.NeueNotebookdaten;
    dngemeinsam.NeueNotebookdaten.CuaWordstar = 1;
    dngemeinsam.NeueNotebookdaten.Menubar = false;
    Editorschalter.Geladen = false;
    tKalmorenEditor& b = Editor(EditortypBuchungen, "BUCH.TXT", {""});
    EXPECT_EQ(b.KeystrokeMapLesen(), kmCUA);
    EXPECT_EQ(b.Wirtsfenster->Menue(), nullptr);
    EXPECT_EQ(b.Feeling, &dngemeinsam.NeueNotebookdaten.Feeling);
    b.BefehlAusfuehren(tEditorbefehl::Menueleiste, 0);
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_NE(b.Wirtsfenster->Menue(), nullptr);
    EXPECT_TRUE(dngemeinsam.NeueNotebookdaten.Menubar);
    b.BefehlAusfuehren(tEditorbefehl::TastenWordstar, 0);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.CuaWordstar, 0);
    dngemeinsam.NeueNotebookdaten = vorher;
}

// ---- The other year's file ----

TEST(JahresdateiName, ZweistelligeVerzeichnisse) {
    EXPECT_EQ(JahresdateiName("/f/24/BUCH.TXT", -1), "/f/23/BUCH.TXT");
    EXPECT_EQ(JahresdateiName("/f/24/BUCH.TXT", 1), "/f/25/BUCH.TXT");
    EXPECT_EQ(JahresdateiName("24/sub/12/B.TXT", -1), "23/sub/11/B.TXT");
    EXPECT_EQ(JahresdateiName("/f/2024/BUCH.TXT", -1), "/f/2024/BUCH.TXT");
    EXPECT_EQ(JahresdateiName("/f/00/B.TXT", -1), "/f/99/B.TXT");
    EXPECT_EQ(JahresdateiName("BUCH24.TXT", -1), "BUCH24.TXT");
}

TEST(BuchungsjahrAusName, VerzeichnisUeberDerDatei) {
    EXPECT_EQ(BuchungsjahrAusName("/home/f/24/BUCH12.TXT", 2019), 2024);
    EXPECT_EQ(BuchungsjahrAusName("24/BUCH12.TXT", 2019), 2024);
    EXPECT_EQ(BuchungsjahrAusName("/home/f/85/B.TXT", 2019), 1985);
    EXPECT_EQ(BuchungsjahrAusName("/home/f/B.TXT", 2019), 2019);
    EXPECT_EQ(BuchungsjahrAusName("B.TXT", 2019), 2019);
}

TEST_F(KalmorenEditor, VorjahrOeffnetDieDateiDesAnderenJahres) {
    std::vector<std::string> geoeffnet;
    tKalmorenEditor* anderer = nullptr;
    EditorVerbindungen.DateiAktivieren = [&](const std::string& n, std::int32_t, std::int32_t, std::int32_t) {
        geoeffnet.push_back(n);
        return anderer;
    };
    tKalmorenEditor& b = Editor(EditortypBuchungen, "BUCH.TXT", {""});
    b.JahrOeffnen(-1);
    EXPECT_TRUE(geoeffnet.empty());
    ASSERT_EQ(Attrappe.Meldungen.size(), 1u);
    EXPECT_NE(Attrappe.Meldungen[0].Text.find("/23/BUCH.TXT f\xC3\xBCr das Vorjahr."), std::string::npos);

    std::filesystem::create_directories(Firma / "23");
    std::ofstream(Firma / "23" / "BUCH.TXT") << "01.01.23 alt 4000:1200 1,00\r\n";
    anderer = &Editor(EditortypBuchungen, "../23/BUCH.TXT", {"01.01.23 alt 4000:1200 1,00"});
    b.Wirtsfenster->GrenzenSetzen(100, 100, 600, 400);
    b.JahrOeffnen(-1);
    ASSERT_EQ(geoeffnet.size(), 1u);
    EXPECT_EQ(geoeffnet[0], (Firma / "23" / "BUCH.TXT").lexically_normal().string());
    EXPECT_EQ(anderer->Wirtsfenster->Links(), 75);
    EXPECT_EQ(anderer->Wirtsfenster->Oben(), 125);
}

TEST_F(KalmorenEditor, VorjahrOhneJahresverzeichnisTutNichts) {
    std::vector<std::string> geoeffnet;
    EditorVerbindungen.DateiAktivieren = [&](const std::string& n, std::int32_t, std::int32_t, std::int32_t) {
        geoeffnet.push_back(n);
        return nullptr;
    };
    tKalmorenEditor& b = Editor(EditortypBuchungen, "../BUCH.TXT", {""});
    b.JahrOeffnen(-1);
    b.JahrOeffnen(1);
    EXPECT_TRUE(geoeffnet.empty());
    EXPECT_TRUE(Attrappe.Meldungen.empty());
}

// ---- Tick ----

TEST_F(KalmorenEditor, TaktHebtDenBuchungsdialogOhneFokuswechsel) {
    std::unique_ptr<tFormular> dialog(Erzeugen<tFormular>(nullptr));
    dialog->HandleSicherstellen();
    dialog->Show();
    EditorVerbindungen.Buchungsdialog = [&] { return dialog.get(); };
    EditorVerbindungen.BuchungsdialogGehoertZu = [](const tKalmorenEditor&) { return true; };
    tKalmorenEditor& b = Editor(EditortypBuchungen, "BUCH.TXT", {""});
    b.Beschaeftigt = false;
    b.FokusSetzen();
    ASSERT_TRUE(b.HatFokus());
    tNativAttrappe* nativ = Attrappe.NativVon(*dialog);
    const std::int32_t vorn = nativ->NachVorneZahl;
    b.Zeittakt();
    b.Zeittakt();
    EXPECT_EQ(nativ->AnhebenZahl, 2);
    EXPECT_EQ(nativ->NachVorneZahl, vorn);
    EXPECT_TRUE(b.HatFokus());
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_EQ(std::count(Haupt->Codes.begin(), Haupt->Codes.end(), 43), 2);
}

}  // namespace
}  // namespace km
