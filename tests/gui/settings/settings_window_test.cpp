// The settings book's window in a started kamor on the recording backend: opened on a
// page by the main window, fields typed into and taken over by "OK", "Abbrechen"
// restoring a typed firm name, and a new firm's set-up showing the book on "Namen" and
// the chart chooser.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/settings/firm_settings.h"
#include "base/settings/ini_file.h"
#include "dialogs/settings_file.h"
#include "forms/keys.h"
#include "base/text/code_pages.h"
#include "forms/colours.h"
#include "gui/settings/settings_window.h"
#include "gui/starter/chart_chooser.h"
#include "gui/starter/chart_wiring.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using EinstellungsbuchFenster = KamorFixture;

// The field after the label that begins with the text, on a page.
tEdit* FeldNach(std::int32_t seite, std::string_view beschriftung) {
    bool danach = false;
    for (tSteuerelement* k : Einstellungsfenster->TabSheet[static_cast<std::size_t>(seite)]->Kinder()) {
        if (auto* l = dynamic_cast<tLabel*>(k)) danach = l->Beschriftung().starts_with(beschriftung);
        if (auto* e = dynamic_cast<tEdit*>(k); e && danach) return e;
    }
    return nullptr;
}

template <typename T>
T* Element(std::int32_t seite, std::string_view teil) {
    for (tSteuerelement* k : Einstellungsfenster->TabSheet[static_cast<std::size_t>(seite)]->Kinder())
        if (auto* t = dynamic_cast<T*>(k); t && t->Beschriftung().find(teil) != std::string::npos) return t;
    return nullptr;
}

// Every setting of sections "D", "D2", "D3", "N", "NB" and the programs as the file
// would hold them, defaults included.
std::string AlleEinstellungen(const fs::path& datei) {
    TIniFile2 ini(datei.string());
    ini.ZwischengespeichertSetzen(true);
    ini.AllesSchreiben = true;
    ini.ModusSetzen(tIniMode::imWrite);
    EinstellungenDAustauschen(ini);
    EinstellungenD3Austauschen(ini);
    EinstellungenNAustauschen(ini);
    std::string text = ini.AlsText();
    ini.ZwischengespeichertSetzen(false);
    return text;
}

TEST_F(EinstellungsbuchFenster, SeiteFelderOkUndAbbrechen) {
    Starten();
    Fenster->EinstellungsbuchZeigen(4);
    ASSERT_NE(Einstellungsfenster, nullptr);
    EXPECT_TRUE(Einstellungsfenster->Sichtbar());
    EXPECT_EQ(Einstellungsfenster->Seite(), 4);
    EXPECT_TRUE(Einstellungsfenster->TabSheet[4]->Sichtbar());
    EXPECT_FALSE(Einstellungsfenster->TabSheet[0]->Sichtbar());
    EXPECT_EQ(Einstellungsfenster->Hilfekontext, 60);
    EXPECT_EQ(Einstellungsfenster->MwstTabelle[0][0]->Beschriftung(), "01.01.07");
    EXPECT_EQ(Einstellungsfenster->MwstTabelle[0][2]->Beschriftung(), "19,0");

    // Typed into the grid and the firm name, taken over by "OK": "D3" is written.
    Einstellungsfenster->MwstTabelle[1][0]->TextVomBenutzer("01.07.26");
    Einstellungsfenster->MwstTabelle[1][2]->TextVomBenutzer("21");
    Einstellungsfenster->OkKnopf->BeiKlick();
    EXPECT_FALSE(Einstellungsfenster->Sichtbar());
    EXPECT_NEAR(Daten3.MwstZeitraum[1].Faktoren[2], 1.21, 1e-12);
    EXPECT_NE(DateiLesen(Firma / "STANDARD.KMU").find("Mwst_1=01.07.26"), std::string::npos)
        << DateiLesen(Firma / "STANDARD.KMU");
    EXPECT_TRUE(Schicht->Meldungen.empty());

    // Shown again, on "Namen": the typed firm name acts at once and "Abbrechen" takes it back.
    const std::string firma = Daten.Firma;
    const std::string vorher = DateiLesen(Firma / "STANDARD.KMU");
    Fenster->EinstellungsbuchZeigen(1);
    EXPECT_EQ(Einstellungsfenster->Seite(), 1);
    tEdit* feld = nullptr;
    for (tKomponente* k : Einstellungsfenster->TabSheet[1]->Kinder())
        if (auto* e = dynamic_cast<tEdit*>(k); e && e->Beschriftung() == TextZuUtf8(firma)) feld = e;
    ASSERT_NE(feld, nullptr);
    feld->TextVomBenutzer("Andere GmbH");
    EXPECT_EQ(Daten.Firma, "Andere GmbH");
    Einstellungsfenster->AbbrechenKnopf->BeiKlick();
    EXPECT_EQ(Daten.Firma, firma);
    EXPECT_EQ(DateiLesen(Firma / "STANDARD.KMU"), vorher);
    EXPECT_TRUE(Schicht->Meldungen.empty());
}

// Escape is "Abbrechen": the book closes and what was typed is taken back, rather than
// the window list opening over the book.
TEST_F(EinstellungsbuchFenster, EscapeSchliesstWieAbbrechen) {
    Starten();
    const std::string firma = Daten.Firma;
    const std::string vorher = DateiLesen(Firma / "STANDARD.KMU");
    Fenster->EinstellungsbuchZeigen(1);
    ASSERT_TRUE(Einstellungsfenster->Sichtbar());
    tEdit* feld = nullptr;
    for (tKomponente* k : Einstellungsfenster->TabSheet[1]->Kinder())
        if (auto* e = dynamic_cast<tEdit*>(k); e && e->Beschriftung() == TextZuUtf8(firma)) feld = e;
    ASSERT_NE(feld, nullptr);
    feld->TextVomBenutzer("Andere GmbH");
    Einstellungsfenster->BeiTasteNieder(VK_ESCAPE, 0);
    Schicht->NachrichtenVerarbeiten();
    EXPECT_FALSE(Einstellungsfenster->Sichtbar());
    EXPECT_EQ(Daten.Firma, firma);
    EXPECT_EQ(DateiLesen(Firma / "STANDARD.KMU"), vorher);
}

// On a screen lower than the book's designed place and size (720 points high at scale
// 2 on 1440 pixels, here 740 for the book fitted to this layer's fonts), the book
// without a saved placement lies wholly on it, "OK" and "Abbrechen" in reach; a
// placement the user saved comes back as saved.
TEST_F(EinstellungsbuchFenster, OhneGesichertenPlatzAufDemSchirm) {
    Starten();
    Schicht->Bildschirm = {1280, 740};
    Fenster->EinstellungsbuchZeigen(1);
    ASSERT_TRUE(Einstellungsfenster->Sichtbar());
    ASSERT_LE(Einstellungsfenster->Hoehe(), 740);
    ASSERT_GT(60 + Einstellungsfenster->Hoehe(), 740);  // at its designed place it would run past the edge
    EXPECT_EQ(Einstellungsfenster->Links(), 80);
    EXPECT_EQ(Einstellungsfenster->Oben(), 740 - Einstellungsfenster->Hoehe());
    Einstellungsfenster->AbbrechenKnopf->BeiKlick();
    ASSERT_FALSE(Einstellungsfenster->Sichtbar());

    dngemeinsam.NeueNotebookdaten.Formpos[2] = tFormPos{120, 10, 830, 700, false};
    Fenster->EinstellungsbuchZeigen(1);
    EXPECT_EQ(Einstellungsfenster->Links(), 120);
    // Its place comes back as saved, moved up only as far as the book's least height
    // needs to stay on the screen.
    EXPECT_EQ(Einstellungsfenster->Oben(), std::min(740 - 10 - 700, 740 - Einstellungsfenster->Hoehe())) << Einstellungsfenster->Hoehe();
}

// The page "Programm" offers its buttons: each changes the page's program, and "OK"
// takes the result into the program and the settings file.
TEST_F(EinstellungsbuchFenster, ProgrammseiteKnoepfe) {
    Starten();
    Fenster->EinstellungsbuchZeigen(2);
    auto knopf = [](const std::string& text) -> tButton* {
        for (tSteuerelement* k : Einstellungsfenster->TabSheet[2]->Kinder())
            if (auto* b = dynamic_cast<tButton*>(k)) {
                std::string t = b->Beschriftung();
                std::erase(t, '&');
                if (t == text) return b;
            }
        return nullptr;
    };
    auto haken = [](const std::string& text) -> tCheckBox* {
        for (tSteuerelement* k : Einstellungsfenster->TabSheet[2]->Kinder())
            if (auto* c = dynamic_cast<tCheckBox*>(k); c && c->Beschriftung() == TextZuUtf8(text)) return c;
        return nullptr;
    };
    for (const char* t : {"Standardwerte", "BUCH01 -12", "BUCH_I - IV", "weitere", "Edit"})
        ASSERT_NE(knopf(t), nullptr) << t;
    tCheckBox* meckern = haken("Meckern wenn nicht gefunden");
    tCheckBox* eb = haken("EB automatisch nach AB kopieren");
    ASSERT_NE(meckern, nullptr);
    ASSERT_NE(eb, nullptr);
    ASSERT_NE(haken("Buchungsdatum au\xDF" "erhalb des Buchungsjahres zulassen"), nullptr);

    knopf("Standardwerte")->BeiKlick();
    EXPECT_EQ(Einstellungsfenster->MemoSkripte->Zeilen, (std::vector<std::string>{"AUSGABE.SKT", ""}));
    EXPECT_EQ(Einstellungsfenster->MemoBuchungsdateien->Zeilen, (std::vector<std::string>{"BUCH.TXT", ""}));
    EXPECT_TRUE(meckern->Markiert());
    EXPECT_TRUE(eb->Markiert());

    knopf("BUCH_I - IV")->BeiKlick();
    EXPECT_EQ(Einstellungsfenster->MemoBuchungsdateien->Zeilen,
              (std::vector<std::string>{"BUCH_I.TXT", "BUCH_II.TXT", "BUCH_III.TXT", "BUCH_IV.TXT", ""}));
    EXPECT_FALSE(meckern->Markiert());
    // The scripts' "weitere" comes first: a script of the firm directory by its name alone.
    Schicht->Dateidialogantworten.push_back((Firma / "EXTRA.SKT").string());
    knopf("weitere")->BeiKlick();
    EXPECT_EQ(Einstellungsfenster->MemoSkripte->Zeilen, (std::vector<std::string>{"AUSGABE.SKT", "EXTRA.SKT", ""}));

    Einstellungsfenster->OkKnopf->BeiKlick();
    const tProgrammdaten& p = Notebookdaten2.Programm[1];
    EXPECT_EQ(p.Schemadatei, (std::vector<std::string>{"AUSGABE.SKT", "EXTRA.SKT"}));
    EXPECT_EQ(p.Buchungsdatei, (std::vector<std::string>{"BUCH_I.TXT", "BUCH_II.TXT", "BUCH_III.TXT", "BUCH_IV.TXT"}));
    EXPECT_FALSE(p.Meckern);
    EXPECT_NE(DateiLesen(Firma / "STANDARD.KMU").find("Buchungsdatei_3=BUCH_IV.TXT"), std::string::npos);
}

TEST_F(EinstellungsbuchFenster, NeueFirmaZeigtNamenUndKontenplanwahl) {
    DateiSchreiben(Programm / "Weitere_Kontenplaene" / "Vereine" / "KONTPLAN.TXT", "Verein\r\n");
    Starten();
    Daten2.BelegnummerVerpflichtend = false;
    Fenster->FirmendatenAnlegen();
    Schicht->NachrichtenVerarbeiten();
    EXPECT_TRUE(Daten2.BelegnummerVerpflichtend);
    ASSERT_NE(Einstellungsfenster, nullptr);
    EXPECT_TRUE(Einstellungsfenster->Sichtbar());
    EXPECT_EQ(Einstellungsfenster->Seite(), 1);
    ASSERT_NE(KontenplanwahlFenster, nullptr);
    EXPECT_TRUE(KontenplanwahlFenster->Sichtbar());
    EXPECT_EQ(KontenplanwahlFenster->KontenplanListe->Eintraege, std::vector<std::string>{"Vereine/KONTPLAN.TXT"});
    ASSERT_FALSE(Fenster->Hilfethemen.empty());
    EXPECT_EQ(Fenster->Hilfethemen.back(), 43);
}

TEST_F(EinstellungsbuchFenster, ProgrammendeSchliesstDasBuchMitFrage) {
    Starten();
    Fenster->EinstellungsbuchZeigen(5);
    tCheckBox* tok = nullptr;
    for (tSteuerelement* k : Einstellungsfenster->TabSheet[5]->Kinder())
        if (auto* c = dynamic_cast<tCheckBox*>(k); c && c->Beschriftung().find("TOK") != std::string::npos) tok = c;
    ASSERT_NE(tok, nullptr);
    tok->MarkiertSetzen(true);
    Schicht->Meldungsantworten.push_back(mrYes);
    ASSERT_TRUE(Fenster->HauptfensterOnCloseQuery());
    ASSERT_FALSE(Schicht->Meldungen.empty());
    EXPECT_EQ(Schicht->Meldungen[0].Text, TextZuUtf8(EinstellungenUebernehmenFrage));
    EXPECT_NE(DateiLesen(Firma / "STANDARD.KMU").find("NachTOKkopieren=true"), std::string::npos);
    EXPECT_FALSE(Einstellungsfenster->Buch.Gezeigt);
}

TEST_F(EinstellungsbuchFenster, DateifelderWaehlenUndFaerben) {
    Starten();
    DateiSchreiben(Firma / "vergleich", "#!/bin/sh\n");
    EXPECT_EQ(DateifeldFarbe(""), clWindow);
    EXPECT_EQ(DateifeldFarbe((Firma / "VERGLEICH").string()), FarbeAusAnteilen(160, 255, 160));
    EXPECT_EQ(DateifeldFarbe((Firma / "fehlt").string()), FarbeAusAnteilen(160, 160, 255));

    Fenster->EinstellungsbuchZeigen(6);
    tButton* knopf = nullptr;
    for (tSteuerelement* k : Einstellungsfenster->TabSheet[6]->Kinder())
        if (auto* b = dynamic_cast<tButton*>(k); b && b->Beschriftung() == "...") knopf = b;
    ASSERT_NE(knopf, nullptr);
    Schicht->Dateidialogantworten.push_back((Firma / "vergleich").string());
    knopf->BeiKlick();
    ASSERT_EQ(Schicht->Dateidialoge.size(), 1u);
    // Programs without an extension are offered, and both spellings of the mask.
    EXPECT_EQ(Schicht->Dateidialoge[0].Filter, "Datei|*.EXE;*.exe|Programme|*");
    Einstellungsfenster->OkKnopf->BeiKlick();
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.Dateivergleichsprogramm, TextAusUtf8((Firma / "vergleich").string()));
}

// F9 while the book is shown takes its fields over, as the transfer form does; "Abbrechen"
// afterwards puts back everything as it was when the book was opened, the fields that
// acted at once included, and the program's end writes none of it. Only the firm name,
// the VAT table, the rates and the programs came back; DMStellen 13, the Swiss notation,
// the periods and the rest stayed and reached the file at the end. Choosing an account on
// the bank page (or a country, or a logging frequency) showed the fields again from what
// the book held, and what had been typed on other pages was gone.
TEST_F(EinstellungsbuchFenster, AbbrechenNachF9StelltAllesZurueck) {
    Starten();
    // Shown and closed once, so that its own placement is stored before the comparison.
    Fenster->EinstellungsbuchZeigen(0);
    Einstellungsfenster->OkKnopf->BeiKlick();
    const std::string vorher = AlleEinstellungen(Wurzel / "vorher.ini");
    ASSERT_EQ(Daten.DMStellen, 10);

    Fenster->EinstellungsbuchZeigen(4);
    ASSERT_NE(FeldNach(4, "Anzahl Stellen f"), nullptr);
    FeldNach(4, "Anzahl Stellen f")->TextVomBenutzer("13");
    Element<tCheckBox>(4, "Schweizer Schreibweise")->BeiKlick();
    Einstellungsfenster->SeiteSetzen(8);
    Element<tButton>(8, "Monats")->BeiKlick();
    Einstellungsfenster->SeiteSetzen(1);
    FeldNach(1, "&Firma")->TextVomBenutzer("Andere GmbH");
    FeldNach(1, "&Beraternummer")->TextVomBenutzer("4711");
    Einstellungsfenster->SeiteSetzen(3);
    Element<tCheckBox>(3, "Bevorzugung von Konto-Nummern")->BeiKlick();
    Einstellungsfenster->SeiteSetzen(5);
    Element<tCheckBox>(5, "TOK")->BeiKlick();
    Einstellungsfenster->SeiteSetzen(9);
    FeldNach(9, "Anzahl Arbeitnehmer")->TextVomBenutzer("12");
    Einstellungsfenster->SeiteSetzen(10);
    Einstellungsfenster->EditorverhaltenListe->MarkierungVomBenutzer(0, !Einstellungsfenster->EditorverhaltenListe->Markiert(0));
    Einstellungsfenster->SeiteSetzen(2);
    Element<tCheckBox>(2, "Meckern")->BeiKlick();
    // The bank page: the second account gets a bank, an IBAN and a BIC.
    Einstellungsfenster->SeiteSetzen(7);
    Einstellungsfenster->ListBoxGiro->AuswahlVomBenutzer(1);
    FeldNach(7, "Name und Sitz")->TextVomBenutzer("Neue Bank");
    Einstellungsfenster->EditIban->TextVomBenutzer("DE02 1203 0000 0000 2020 51");
    Einstellungsfenster->EditBic->TextVomBenutzer("BYLADEMM");

    bool gelaufen = false;
    LaufFunktion = [&gelaufen] { return gelaufen = true; };
    Einstellungsfenster->BeiTasteNieder(VK_F1 + 8, 0);
    ASSERT_TRUE(JobEndeAbwarten());
    ASSERT_TRUE(gelaufen);
    EXPECT_EQ(Daten.DMStellen, 13);
    EXPECT_TRUE(Daten.Hochkomma);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.ZeitraumArray[1].Name, "Jan");
    EXPECT_TRUE(Notebookdaten2.NachTOKkopieren);
    EXPECT_EQ(Daten2.DatevBerater, "4711");
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.Girodaten[1].Kontonummer, "DE02120300000000202051");
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.Girodaten[1].Bic, "BYLADEMM");

    Einstellungsfenster->AbbrechenKnopf->BeiKlick();
    EXPECT_FALSE(Einstellungsfenster->Sichtbar());
    EXPECT_EQ(Daten.DMStellen, 10);
    EXPECT_FALSE(Daten.Hochkomma);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.Girodaten[1].Kontonummer, "");
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.Girodaten[1].Bic, "");
    EXPECT_EQ(AlleEinstellungen(Wurzel / "nachher.ini"), vorher);
    // The main window's period field shows the periods put back.
    Schicht->NachrichtenVerarbeiten();
    for (const std::string& e : Fenster->ZeitraumWahl->Eintraege) EXPECT_NE(e, "Jan");

    Schicht->Meldungen.clear();
    ASSERT_TRUE(Fenster->HauptfensterOnCloseQuery());
    EXPECT_TRUE(Schicht->Meldungen.empty());
    const std::string datei = DateiLesen(Firma / "STANDARD.KMU");
    for (const char* wert : {"DMStellen=13", "Hochkomma=true", "=Jan", "4711", "NachTOKkopieren=true",
                             "AnzahlArbeitnehmer=12", "KontonummernBevorzugen=true", "Andere GmbH", "Neue Bank",
                             "DE02120300000000202051", "BYLADEMM"})
        EXPECT_EQ(datei.find(wert), std::string::npos) << wert << "\n" << datei;
}

// A user edits STANDARD.KMU by hand while kamor runs; the program's end, which writes
// the sections it changed, keeps those lines. It wrote the copy it had read at the
// start, with the hand edits gone.
TEST_F(EinstellungsbuchFenster, VonHandGeaenderteEinstellungsdateiBleibtBeimBeenden) {
    Starten();
    std::string kmu = DateiLesen(Firma / "STANDARD.KMU");
    for (const auto& [alt, neu] : {std::pair<std::string, std::string>{"Steuerberater=Kanzlei", "Steuerberater=Neue Kanzlei"},
                                   {"Schemadatei_1=B.SKT", "Schemadatei_1=C.SKT"}}) {
        const auto p = kmu.find(alt);
        ASSERT_NE(p, std::string::npos) << alt;
        kmu.replace(p, alt.size(), neu);
    }
    kmu += "[Eigenes]\r\nNotiz=von Hand\r\n";
    DateiSchreiben(Firma / "STANDARD.KMU", kmu);
    // A change of the program's own that the end writes.
    Fenster->EinstellungsbuchZeigen(5);
    Element<tCheckBox>(5, "TOK")->BeiKlick();
    Einstellungsfenster->OkKnopf->BeiKlick();
    ASSERT_TRUE(Fenster->HauptfensterOnCloseQuery());
    const std::string datei = DateiLesen(Firma / "STANDARD.KMU");
    for (const char* wert : {"Steuerberater=Neue Kanzlei", "Schemadatei_1=C.SKT", "[Eigenes]", "Notiz=von Hand",
                             "NachTOKkopieren=true"})
        EXPECT_NE(datei.find(wert), std::string::npos) << wert << "\n" << datei;
}

}  // namespace
}  // namespace km
