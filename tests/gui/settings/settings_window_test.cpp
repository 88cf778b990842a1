// The settings book's window in a started kamor on the recording backend: opened on a
// page by the main window, fields typed into and taken over by "OK", "Abbrechen"
// restoring a typed firm name, and a new firm's set-up showing the book on "Namen" and
// the chart chooser.
#include <gtest/gtest.h>

#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "forms/colours.h"
#include "gui/settings/settings_window.h"
#include "gui/starter/chart_chooser.h"
#include "gui/starter/chart_wiring.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using EinstellungsbuchFenster = KamorFixture;

TEST_F(EinstellungsbuchFenster, SeiteFelderOkUndAbbrechen) {
    Starten();
    Fenster->EinstellungsbuchZeigen(4);
    ASSERT_NE(Form2, nullptr);
    EXPECT_TRUE(Form2->Sichtbar());
    EXPECT_EQ(Form2->Seite(), 4);
    EXPECT_TRUE(Form2->TabSheet[4]->Sichtbar());
    EXPECT_FALSE(Form2->TabSheet[0]->Sichtbar());
    EXPECT_EQ(Form2->Hilfekontext, 60);
    EXPECT_EQ(Form2->StringGrid1[0][0]->Beschriftung(), "01.01.07");
    EXPECT_EQ(Form2->StringGrid1[0][2]->Beschriftung(), "19,0");

    // Typed into the grid and the firm name, taken over by "OK": "D3" is written.
    Form2->StringGrid1[1][0]->TextVomBenutzer("01.07.26");
    Form2->StringGrid1[1][2]->TextVomBenutzer("21");
    Form2->BitBtn1->BeiKlick();
    EXPECT_FALSE(Form2->Sichtbar());
    EXPECT_NEAR(Daten3.MwstZeitraum[1].Faktoren[2], 1.21, 1e-12);
    EXPECT_NE(DateiLesen(Firma / "STANDARD.KMU").find("Mwst_1=01.07.26"), std::string::npos)
        << DateiLesen(Firma / "STANDARD.KMU");
    EXPECT_TRUE(Schicht->Meldungen.empty());

    // Shown again, on "Namen": the typed firm name acts at once and "Abbrechen" takes it back.
    const std::string firma = Daten.Firma;
    const std::string vorher = DateiLesen(Firma / "STANDARD.KMU");
    Fenster->EinstellungsbuchZeigen(1);
    EXPECT_EQ(Form2->Seite(), 1);
    tEdit* feld = nullptr;
    for (tKomponente* k : Form2->TabSheet[1]->Kinder())
        if (auto* e = dynamic_cast<tEdit*>(k); e && e->Beschriftung() == TextZuUtf8(firma)) feld = e;
    ASSERT_NE(feld, nullptr);
    feld->TextVomBenutzer("Andere GmbH");
    EXPECT_EQ(Daten.Firma, "Andere GmbH");
    Form2->BitBtn2->BeiKlick();
    EXPECT_EQ(Daten.Firma, firma);
    EXPECT_EQ(DateiLesen(Firma / "STANDARD.KMU"), vorher);
    EXPECT_TRUE(Schicht->Meldungen.empty());
}

// The page "Programm" offers its buttons: each changes the page's program, and "OK"
// takes the result into the program and the settings file.
TEST_F(EinstellungsbuchFenster, ProgrammseiteKnoepfe) {
    Starten();
    Fenster->EinstellungsbuchZeigen(2);
    auto knopf = [](const std::string& text) -> tButton* {
        for (tSteuerelement* k : Form2->TabSheet[2]->Kinder())
            if (auto* b = dynamic_cast<tButton*>(k)) {
                std::string t = b->Beschriftung();
                std::erase(t, '&');
                if (t == text) return b;
            }
        return nullptr;
    };
    auto haken = [](const std::string& text) -> tCheckBox* {
        for (tSteuerelement* k : Form2->TabSheet[2]->Kinder())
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
    EXPECT_EQ(Form2->MemoSkripte->Zeilen, (std::vector<std::string>{"AUSGABE.SKT", ""}));
    EXPECT_EQ(Form2->MemoBuchungsdateien->Zeilen, (std::vector<std::string>{"BUCH.TXT", ""}));
    EXPECT_TRUE(meckern->Markiert());
    EXPECT_TRUE(eb->Markiert());

    knopf("BUCH_I - IV")->BeiKlick();
    EXPECT_EQ(Form2->MemoBuchungsdateien->Zeilen,
              (std::vector<std::string>{"BUCH_I.TXT", "BUCH_II.TXT", "BUCH_III.TXT", "BUCH_IV.TXT", ""}));
    EXPECT_FALSE(meckern->Markiert());
    // The scripts' "weitere" comes first: a script of the firm directory by its name alone.
    Schicht->Dateidialogantworten.push_back((Firma / "EXTRA.SKT").string());
    knopf("weitere")->BeiKlick();
    EXPECT_EQ(Form2->MemoSkripte->Zeilen, (std::vector<std::string>{"AUSGABE.SKT", "EXTRA.SKT", ""}));

    Form2->BitBtn1->BeiKlick();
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
    ASSERT_NE(Form2, nullptr);
    EXPECT_TRUE(Form2->Sichtbar());
    EXPECT_EQ(Form2->Seite(), 1);
    ASSERT_NE(Form14, nullptr);
    EXPECT_TRUE(Form14->Sichtbar());
    EXPECT_EQ(Form14->ListBox1->Eintraege, std::vector<std::string>{"Vereine/KONTPLAN.TXT"});
    ASSERT_FALSE(Fenster->Hilfethemen.empty());
    EXPECT_EQ(Fenster->Hilfethemen.back(), 43);
}

TEST_F(EinstellungsbuchFenster, ProgrammendeSchliesstDasBuchMitFrage) {
    Starten();
    Fenster->EinstellungsbuchZeigen(5);
    tCheckBox* tok = nullptr;
    for (tSteuerelement* k : Form2->TabSheet[5]->Kinder())
        if (auto* c = dynamic_cast<tCheckBox*>(k); c && c->Beschriftung().find("TOK") != std::string::npos) tok = c;
    ASSERT_NE(tok, nullptr);
    tok->MarkiertSetzen(true);
    Schicht->Meldungsantworten.push_back(mrYes);
    ASSERT_TRUE(Fenster->Form1OnCloseQuery());
    ASSERT_FALSE(Schicht->Meldungen.empty());
    EXPECT_EQ(Schicht->Meldungen[0].Text, TextZuUtf8(EinstellungenUebernehmenFrage));
    EXPECT_NE(DateiLesen(Firma / "STANDARD.KMU").find("NachTOKkopieren=true"), std::string::npos);
    EXPECT_FALSE(Form2->Buch.Gezeigt);
}

TEST_F(EinstellungsbuchFenster, DateifelderWaehlenUndFaerben) {
    Starten();
    DateiSchreiben(Firma / "vergleich", "#!/bin/sh\n");
    EXPECT_EQ(DateifeldFarbe(""), clWindow);
    EXPECT_EQ(DateifeldFarbe((Firma / "VERGLEICH").string()), FarbeAusAnteilen(160, 255, 160));
    EXPECT_EQ(DateifeldFarbe((Firma / "fehlt").string()), FarbeAusAnteilen(160, 160, 255));

    Fenster->EinstellungsbuchZeigen(6);
    tButton* knopf = nullptr;
    for (tSteuerelement* k : Form2->TabSheet[6]->Kinder())
        if (auto* b = dynamic_cast<tButton*>(k); b && b->Beschriftung() == "...") knopf = b;
    ASSERT_NE(knopf, nullptr);
    Schicht->Dateidialogantworten.push_back((Firma / "vergleich").string());
    knopf->BeiKlick();
    ASSERT_EQ(Schicht->Dateidialoge.size(), 1u);
    // Programs without an extension are offered, and both spellings of the mask.
    EXPECT_EQ(Schicht->Dateidialoge[0].Filter, "Datei|*.EXE;*.exe|Programme|*");
    Form2->BitBtn1->BeiKlick();
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.Dateivergleichsprogramm, TextAusUtf8((Firma / "vergleich").string()));
}

}  // namespace
}  // namespace km
