// The print dialog on the recording backend: what it shows from section "Pr" of a
// settings file, the font list, the number fields and the line pitch, the page range,
// a computer without printers, code 5 and the editor that was closed meanwhile, and
// its layout.
#include "bookeditor/print/print_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/settings/ini_file.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "dialogs/settings_record.h"
#include "editor/initialisation.h"
#include "editor/printing/print_settings.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/printer.h"
#include "support/firm_fixture.h"
#include "support/layout_check.h"
#include "support/own_config_dir.h"

namespace km {
namespace {

class tHauptAttrappe : public tFormular {
  public:
    using tFormular::tFormular;
    std::vector<std::pair<std::intptr_t, std::intptr_t>> Codes;
    void BeiNachricht(tNachricht& n) override {
        if (n.Nummer == 1025) Codes.emplace_back(n.WParam, n.LParam);
    }
};

class tSchirmMitHauptfenster : public test::tBildschirmAufzeichnung {
  public:
    tHandle Haupt = 0;
    tHandle HauptfensterHandle() override { return Haupt; }
};

class Druckdialog : public test::FirmaTest {
  protected:
    tFensterschichtAttrappe Attrappe;
    std::optional<tDruckschichtAttrappe> Drucker_;
    tSchirmMitHauptfenster MeinSchirm;
    std::unique_ptr<tHauptAttrappe> Haupt;
    std::optional<test::tEigeneKonfiguration> Konfiguration;
    std::unique_ptr<TDruckDial> Dialog;

    void SetUp() override {
        FirmaTest::SetUp();
        Konfiguration.emplace(Firma / "konfig");
        FensterschichtInitialisieren();
        EditorbereichInitialisieren();
        DruckerInitialisieren();
        DruckeinstellungenInitialisieren();
        // The record as the program's start leaves it before any section is read.
        DruckeinstellungenVorbelegen(Druck.Druckeinstellungen);
        Drucker_.emplace();
        Attrappe.Schriften = {"DejaVu Sans", "Courier New", "DejaVu Sans Bold", "Noto Serif Italic", "@Gothic",
                              "ESRI Symbols", "Liberation Mono"};
        Bildschirm = &MeinSchirm;
        Haupt.reset(Erzeugen<tHauptAttrappe>(nullptr));
        Haupt->HandleSicherstellen();
        MeinSchirm.Haupt = Haupt->Handle();
        EditorVerbindungen = {};
        Editorschalter = {};
        Editorschalter.Geladen = true;
        dngemeinsam = {};
    }

    void TearDown() override {
        Dialog.reset();
        Haupt.reset();
        Einstellungsstand.Ini.reset();
        Bildschirm = &Schirm;
        Drucker_.reset();
        FirmaTest::TearDown();
        Konfiguration.reset();
    }

    // A settings file with the given lines, opened as the program opens it.
    void Einstellungsdatei(const std::string& inhalt) {
        const std::string pfad = DateiSchreiben("standard.kmu", inhalt);
        Einstellungsstand.Einstellungsdateiname = pfad;
        Einstellungsstand.Ini = std::make_unique<TIniFile2>(pfad);
        Einstellungsstand.Ini->ModusSetzen(tIniMode::imRead);
    }

    TDruckDial& Zeigen() {
        if (!Dialog) Dialog.reset(Erzeugen<TDruckDial>(nullptr));
        Dialog->Show();
        return *Dialog;
    }

    std::vector<std::string> Meldungstexte() const {
        std::vector<std::string> t;
        for (const tMeldung& m : Attrappe.Meldungen) t.push_back(m.Text);
        return t;
    }

    tKalmorenEditor* EditorOeffnen(const std::vector<std::string>& zeilen) {
        std::string inhalt;
        for (const std::string& z : zeilen) inhalt += z + "\r\n";
        const std::string pfad = DateiSchreiben("NOTIZ.TXT", inhalt);
        tKalmorenEditor* e = EditorfensterErzeugen(nullptr, 11);
        e->Wirtsfenster->GrenzenSetzen(0, 0, 600, 400);
        EXPECT_TRUE(e->DateiLaden(pfad));
        e->Wirtsfenster->Show();
        return e;
    }

    // An editor of 130 lines with the dialog open over it and its page view on
    // ("Seitenzahl?").
    tKalmorenEditor* MitSeitenansicht() {
        std::vector<std::string> zeilen;
        for (int i = 1; i <= 130; ++i) zeilen.push_back("Zeile " + std::to_string(i));
        tKalmorenEditor* e = EditorOeffnen(zeilen);
        DruckdialogOeffnen(*e, nullptr);
        Dialog.reset(DruckDial);
        Dialog->SeitenzahlKnopf->BeiKlick();
        return e;
    }
};

TEST_F(Druckdialog, OhneAbschnittZeigtDieVorgaben) {
    Einstellungsdatei("[N]\r\nAktJahr=24\r\n");
    TDruckDial& d = Zeigen();
    EXPECT_EQ(d.ObererRandFeld->Beschriftung(), "20");
    EXPECT_EQ(d.UntererRandFeld->Beschriftung(), "20");
    EXPECT_EQ(d.LinkerRandFeld->Beschriftung(), "20");
    EXPECT_EQ(d.RechterRandFeld->Beschriftung(), "0");
    EXPECT_EQ(d.KopienFeld->Beschriftung(), "1");
    EXPECT_EQ(d.SchriftgroesseFeld->Beschriftung(), "10");
    EXPECT_TRUE(d.FesteTeilungKaestchen->Markiert());
    EXPECT_EQ(d.Beschriftung(), "Drucken mit Attrappe");
    EXPECT_EQ(d.Hilfekontext, DruckdialogHilfethema);
}

TEST_F(Druckdialog, KopienBeginnenBeiJedemZeigenMitEins) {
    Einstellungsdatei("[Pr]\r\nKopien=3\r\nObererRand=15\r\nLinkerRand=12\r\nRechterRand=7\r\n");
    TDruckDial& d = Zeigen();
    EXPECT_EQ(d.KopienFeld->Beschriftung(), "1");
    // The stored margins are shown as they are, the right one included.
    EXPECT_EQ(d.ObererRandFeld->Beschriftung(), "15");
    EXPECT_EQ(d.LinkerRandFeld->Beschriftung(), "12");
    EXPECT_EQ(d.RechterRandFeld->Beschriftung(), "7");
    d.KopienFeld->TextVomBenutzer("3");
    d.VerlassenKnopf->BeiKlick();  // "verlassen" stores the settings
    EXPECT_EQ(Druck.Druckeinstellungen.Kopien, 3);
    EXPECT_FALSE(d.Sichtbar());
    Zeigen();
    EXPECT_EQ(d.KopienFeld->Beschriftung(), "1");
    // The file holds what was stored, and reading it again gives the same record.
    EXPECT_NE(DateiLesen(ImJahr("standard.kmu")).find("Kopien=3"), std::string::npos);
}

TEST_F(Druckdialog, GroessereSchriftHebtDieZeilenschaltung) {
    struct Fall {
        std::int32_t schaltung;
        std::string neueGroesse;
        std::int32_t erwartet;
    } faelle[] = {
        {7, "13", 8},   // round(0.67 x 12) = 8
        {9, "13", 9},   // already enough
        {7, "11", 8},   // a smaller size follows the same rule: the size before counts
        {7, "abc", 7},  // no number: nothing changes
    };
    for (const Fall& f : faelle) {
        Einstellungsdatei("[Pr]\r\nObererRand=20\r\nZeilenschaltung=" + std::to_string(f.schaltung) +
                          "\r\nDruckSchriftgroesse.0=12\r\n");
        Dialog.reset();
        TDruckDial& d = Zeigen();
        ASSERT_EQ(d.SchriftgroesseFeld->Beschriftung(), "12");
        d.SchriftgroesseFeld->TextVomBenutzer(f.neueGroesse);
        EXPECT_EQ(d.ZeilenschaltungZaehler.Position, f.erwartet) << f.schaltung << " " << f.neueGroesse;
        EXPECT_EQ(d.ZeilenschaltungFeld->Beschriftung(), std::to_string(f.erwartet));
    }
}

TEST_F(Druckdialog, ZahlfelderNehmenAchtBitUndDenBereichDesAufAb) {
    struct Fall {
        std::string text;
        std::int32_t erwartet;  // the top margin's up-down, 0..70
    } faelle[] = {{"35", 35}, {"x1", 35}, {"", 35}, {"300", 70}, {"99999999999", 70}, {"-4", 0}};
    TDruckDial& d = Zeigen();
    for (const Fall& f : faelle) {
        d.ObererRandFeld->TextVomBenutzer(f.text);
        EXPECT_EQ(d.ObererRandZaehler.Position, f.erwartet) << f.text;
    }
}

TEST_F(Druckdialog, SchriftlisteUndFehlendeSchrift) {
    Einstellungsdatei("[Pr]\r\nObererRand=20\r\nDruckSchriftname.0=Verschwunden\r\nDruckSchriftname.1=Liberation Mono\r\n");
    TDruckDial& d = Zeigen();
    const std::vector<std::string> fest{"DejaVu Sans", "Courier New", "Liberation Mono"};
    EXPECT_EQ(d.SchriftartWahl->Eintraege, fest);
    EXPECT_EQ(d.SchriftartWahl->Beschriftung(), "Courier New");
    // The header's font is found as stored.
    d.SchriftFuerWahl->AuswahlVomBenutzer(1);
    EXPECT_EQ(d.SchriftartWahl->Beschriftung(), "Liberation Mono");
    // "nur feste Teilung" off and on again: every admissible font once.
    d.FesteTeilungKaestchen->BeiKlick();
    EXPECT_EQ(d.SchriftartWahl->Eintraege,
              (std::vector<std::string>{"DejaVu Sans", "Courier New", "@Gothic", "ESRI Symbols", "Liberation Mono"}));
    d.FesteTeilungKaestchen->BeiKlick();
    EXPECT_EQ(d.SchriftartWahl->Eintraege, fest);
    EXPECT_EQ(d.SchriftartWahl->Beschriftung(), "Liberation Mono");
}

TEST_F(Druckdialog, OhneCourierNewDieErsteSchrift) {
    Attrappe.Schriften = {"Noto Mono", "DejaVu Sans Mono"};
    Einstellungsdatei("[Pr]\r\nObererRand=20\r\nDruckSchriftname.0=Verschwunden\r\n");
    TDruckDial& d = Zeigen();
    EXPECT_EQ(d.SchriftartWahl->Beschriftung(), "Noto Mono");
    // Printing stores the font shown for the text part.
    EXPECT_TRUE(d.FelderLesen());
    EXPECT_EQ(Druck.Druckeinstellungen.Schriftnamen[0], "Noto Mono");
}

TEST_F(Druckdialog, FesteTeilungBietetNurSchriftenGleicherBreiteUndNimmtDieDesSystems) {
    // A Linux desktop: no Courier New, proportional faces first in the list.
    Attrappe.Schriften = {"C059", "DejaVu Sans", "DejaVu Sans Mono", "Nimbus Mono PS", "Noto Sans Mono"};
    Attrappe.Proportionalschriften = {"C059", "DejaVu Sans"};
    Attrappe.Systemfestschrift = "Noto Sans Mono";
    TDruckDial& d = Zeigen();
    EXPECT_TRUE(d.FesteTeilungKaestchen->Markiert());
    EXPECT_EQ(d.SchriftartWahl->Eintraege, (std::vector<std::string>{"DejaVu Sans Mono", "Nimbus Mono PS", "Noto Sans Mono"}));
    EXPECT_EQ(d.SchriftartWahl->Beschriftung(), "Noto Sans Mono");
    ASSERT_TRUE(d.FelderLesen());
    EXPECT_EQ(Druck.Druckeinstellungen.Schriftnamen[0], "Noto Sans Mono");
    // Without the check every upright face is offered again.
    d.FesteTeilungKaestchen->BeiKlick();
    EXPECT_EQ(d.SchriftartWahl->Eintraege, Attrappe.Schriften);
}

TEST_F(Druckdialog, OhneSystemschriftDieErsteFesteSchrift) {
    Attrappe.Schriften = {"C059", "DejaVu Sans Mono", "Nimbus Mono PS"};
    Attrappe.Proportionalschriften = {"C059"};
    TDruckDial& d = Zeigen();
    EXPECT_EQ(d.SchriftartWahl->Beschriftung(), "DejaVu Sans Mono");
}

TEST_F(Druckdialog, Seitenbereich) {
    TDruckDial& d = Zeigen();
    d.VonSeiteFeld->TextVomBenutzer("x");
    d.BisSeiteFeld->TextVomBenutzer("3");
    // Unchecked: all pages whatever the fields hold.
    EXPECT_TRUE(d.FelderLesen());
    EXPECT_EQ(Druck.VonSeite, 1);
    EXPECT_EQ(Druck.BisSeite, std::numeric_limits<std::int32_t>::max());
    d.SeitenauswahlKaestchen->BeiKlick();
    EXPECT_FALSE(d.FelderLesen());
    EXPECT_EQ(Meldungstexte(), std::vector<std::string>{"In den Feldern Seite von bis müssen Zahlen stehen!"});
    d.VonSeiteFeld->TextVomBenutzer("2");
    EXPECT_TRUE(d.FelderLesen());
    EXPECT_EQ(Druck.VonSeite, 2);
    EXPECT_EQ(Druck.BisSeite, 3);
    // "drucken starten" with a wrong field keeps the dialog open and posts nothing.
    d.BisSeiteFeld->TextVomBenutzer("");
    d.DruckenKnopf->BeiKlick();
    EXPECT_TRUE(d.Sichtbar());
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_TRUE(Haupt->Codes.empty());
}

TEST_F(Druckdialog, OhneDruckerWirdEinePdfDateiAngeboten) {
    Drucker_->Namen.clear();
    TDruckDial& d = Zeigen();
    EXPECT_EQ(d.Beschriftung(), "Es ist kein gültiger Drucker ausgewählt");
    d.ObererRandFeld->TextVomBenutzer("33");
    // "Nein" to the PDF file: nothing to print to, the dialog stays open.
    Attrappe.Meldungsantworten = {mrNo};
    d.DruckenKnopf->BeiKlick();
    const std::string frage = "Auf Ihrem Computer wurden gar keine Drucker installiert! Soll in eine PDF-Datei gedruckt werden?";
    EXPECT_EQ(Meldungstexte(), std::vector<std::string>{frage});
    EXPECT_EQ(Attrappe.Meldungen.back().Art, tMeldungsart::mtConfirmation);
    EXPECT_TRUE(d.Sichtbar());
    EXPECT_TRUE(Attrappe.Dateidialoge.empty());
    // The values are stored all the same.
    EXPECT_EQ(Druck.Druckeinstellungen.ObererRand, 33);
    Attrappe.NachrichtenVerarbeiten();
    EXPECT_TRUE(Haupt->Codes.empty());

    // "Ja", and the save dialog cancelled: still open.
    Attrappe.Meldungsantworten = {mrYes};
    d.DruckenKnopf->BeiKlick();
    ASSERT_EQ(Attrappe.Dateidialoge.size(), 1u);
    EXPECT_TRUE(Attrappe.Dateidialoge[0].Speichern);
    EXPECT_TRUE(d.Sichtbar());

    // "Ja" and a file named without its ending: printed into it.
    Attrappe.Meldungsantworten = {mrYes};
    Attrappe.Dateidialogantworten = {std::string("/tmp/konto")};
    d.DruckenKnopf->BeiKlick();
    EXPECT_EQ(Drucker.Ausgabedatei, "/tmp/konto.pdf");
    EXPECT_FALSE(d.Sichtbar());
    Attrappe.NachrichtenVerarbeiten();
    ASSERT_EQ(Haupt->Codes.size(), 1u);
    EXPECT_EQ(Haupt->Codes[0].first, 5);
}

// "verlassen" prints nothing: it needs no printer and closes.
TEST_F(Druckdialog, VerlassenOhneDruckerSchliesst) {
    Drucker_->Namen.clear();
    TDruckDial& d = Zeigen();
    d.ObererRandFeld->TextVomBenutzer("27");
    d.VerlassenKnopf->BeiKlick();
    EXPECT_FALSE(d.Sichtbar());
    EXPECT_TRUE(Meldungstexte().empty());
    EXPECT_EQ(Druck.Druckeinstellungen.ObererRand, 27);
}

TEST_F(Druckdialog, DruckenStartenPostetCodeFuenfUndDruecktDenEditor) {
    tKalmorenEditor* e = EditorOeffnen({"Erste Zeile", "Zweite Zeile"});
    DruckdialogOeffnen(*e, nullptr);
    Dialog.reset(DruckDial);
    EXPECT_TRUE(e->DruckdialogAktiv);
    Dialog->NurBlockKaestchen->BeiKlick();
    Dialog->DruckenKnopf->BeiKlick();
    EXPECT_FALSE(Dialog->Sichtbar());
    EXPECT_FALSE(e->DruckdialogAktiv);
    Attrappe.NachrichtenVerarbeiten();
    ASSERT_EQ(Haupt->Codes.size(), 1u);
    EXPECT_EQ(Haupt->Codes[0], (std::pair<std::intptr_t, std::intptr_t>{5, 1}));
    std::string meldung;
    EXPECT_TRUE(DruckdialogDrucken(false, meldung));
    EXPECT_EQ(Drucker_->Begonnen, 1);
    ASSERT_FALSE(Drucker_->Blaetter.empty());
    bool gefunden = false;
    for (const tTextlauf& t : Drucker_->Blaetter[0].Textlaeufe) gefunden = gefunden || t.Text == "Zweite Zeile";
    EXPECT_TRUE(gefunden);
    delete e->Wirtsfenster;
}

TEST_F(Druckdialog, GeschlossenerEditorDruecktNichts) {
    tKalmorenEditor* e = EditorOeffnen({"Text"});
    DruckdialogOeffnen(*e, nullptr);
    Dialog.reset(DruckDial);
    Dialog->DruckenKnopf->BeiKlick();
    // The editor's window goes before the main window handles code 5.
    delete e->Wirtsfenster;
    EXPECT_EQ(Dialog->Editor(), nullptr);
    std::string meldung;
    EXPECT_FALSE(DruckdialogDrucken(false, meldung));
    EXPECT_FALSE(meldung.empty());
    EXPECT_EQ(Drucker_->Begonnen, 0);
    // Showing and closing the dialog again does not reach the freed editor either.
    Zeigen();
    Dialog->Schliessen();
    EXPECT_FALSE(Dialog->Sichtbar());
}

TEST_F(Druckdialog, Seitenzahl) {
    tKalmorenEditor* e = MitSeitenansicht();
    EXPECT_EQ(Dialog->SeitenzahlAnzeige->Beschriftung(), std::to_string(Druck.DruckSeite - 1) + " Seiten und " +
                                                  std::to_string(Druck.DruckZeile) + " Zeilen");
    EXPECT_EQ(Druck.DruckSeite, 3) << Dialog->SeitenzahlAnzeige->Beschriftung();
    EXPECT_TRUE(Meldungstexte().empty());
    EXPECT_TRUE(e->Seitenansicht);
    Dialog->Schliessen();
    EXPECT_FALSE(e->Seitenansicht);
    delete e->Wirtsfenster;
}

// The page view shows page and line in the editor's title; once the dialog has closed
// the title is the plain one again, before the cursor moves.
TEST_F(Druckdialog, TitelOhneSeiteNachDemSchliessen) {
    tKalmorenEditor* e = MitSeitenansicht();
    ASSERT_TRUE(e->Seitenansicht);
    e->Fokussieren();
    e->GeheZuOhneBlock({70, 1});
    e->StatusAktualisieren(false);
    EXPECT_NE(e->Wirtsfenster->Beschriftung().find(" Seite 2 Zeile "), std::string::npos)
        << e->Wirtsfenster->Beschriftung();
    Dialog->Schliessen();
    EXPECT_EQ(e->Wirtsfenster->Beschriftung().find(" Seite "), std::string::npos) << e->Wirtsfenster->Beschriftung();
    delete e->Wirtsfenster;
}

TEST_F(Druckdialog, Layout) {
    TDruckDial& d = Zeigen();
    EXPECT_EQ(test::LayoutPruefen(d), std::vector<std::string>{});
    Attrappe.Skalierung = 2;
    Dialog.reset();
    EXPECT_EQ(test::LayoutPruefen(Zeigen()), std::vector<std::string>{});
}

}  // namespace
}  // namespace km
