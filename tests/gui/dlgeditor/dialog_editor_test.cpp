// The dialog editor window and its property panel on the recording backend: the
// panel showing and changing the selected elements (renaming with its references,
// refusals, colours, positions, flags), and the window's files, modes and menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "forms/access.h"
#include "forms/dialogs.h"
#include "forms/fake_backend.h"
#include "forms/fake_design.h"
#include "forms/initialisation.h"
#include "dialogs/help/help_texts.h"
#include "gui/dlgeditor/dialog_editor.h"
#include "tests/support/firm_fixture.h"

namespace km {
namespace {

std::string Lesen(const std::filesystem::path& p) {
    std::ifstream ein(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

class Dialogeditor : public test::FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        FensterschichtInitialisieren();
        EntwurfsoptionenInitialisieren();
        attrappe = std::make_unique<tFensterschichtAttrappe>();
        entwurf = std::make_unique<tEntwurfsschichtAttrappe>();
        Dialogeditordienste = {};
        auto& d = Dialogeditordienste;
        d.DateiOeffnen = [this](const std::string& n, std::int32_t, std::uint8_t typ) {
            geoeffnet.emplace_back(n, typ);
            return true;
        };
        d.EditorOffen = [this](const std::string& n) {
            return std::find(offen.begin(), offen.end(), n) != offen.end();
        };
        d.EditorUmbenennen = [this](const std::string& a, const std::string& n) { umbenannt.emplace_back(a, n); };
        d.Eintippen = [this](const std::string& n, const std::string& t) { getippt.emplace_back(n, t); };
        f = Neu(false);
    }
    void TearDown() override {
        for (tDialogeditor* e : Dialogeditoren()) delete e;
        Dialogeditordienste = {};
        entwurf.reset();
        attrappe.reset();
        EntwurfsoptionenInitialisieren();
        FirmaTest::TearDown();
    }
    tDialogeditor* Neu(bool formular) {
        auto* e = Erzeugen<tDialogeditor>(nullptr);
        e->Formular = formular;
        e->Show();
        return e;
    }
    std::size_t Element(kmpTyp typ, std::int32_t links, std::int32_t unten) {
        return f->Flaeche->NeuesElementAnlegen(typ, links, unten, 80, 20);
    }
    // As the user places one: its kind from the element menu, then a click on the
    // surface (client pixels), where it lands centred.
    std::size_t Platzieren(kmpTyp typ, std::int32_t x, std::int32_t y) {
        f->Elementmenue[static_cast<std::size_t>(typ)]->Klick();
        f->Flaeche->BeiMausNieder(tMaustaste::mbLeft, 0, x, y);
        f->Flaeche->BeiMausHoch(tMaustaste::mbLeft, 0, x, y);
        attrappe->NachrichtenVerarbeiten();
        return f->Flaeche->Dokument.Elemente.size() - 1;
    }
    // Selects the elements, the first becoming the current one, and shows the panel.
    void Waehlen(std::initializer_list<std::size_t> elemente) {
        TFormEditor& s = *f->Flaeche;
        s.ElementMarkieren(std::nullopt);
        for (std::size_t e : elemente) s.ElementMarkieren(e);
        s.AktuellesElementSetzen(*elemente.begin());
        s.AktuellesElementSetzen(*elemente.begin());
        f->ResMessageText();
    }
    tDialogelement& E(std::size_t i) { return f->Flaeche->Dokument.Elemente[i]; }
    void Tippen(tEdit& feld, std::string_view intern) { feld.TextVomBenutzer(TextZuUtf8(intern)); }

    std::unique_ptr<tFensterschichtAttrappe> attrappe;
    std::unique_ptr<tEntwurfsschichtAttrappe> entwurf;
    tDialogeditor* f = nullptr;
    std::vector<std::pair<std::string, std::uint8_t>> geoeffnet;
    std::vector<std::string> offen;
    std::vector<std::pair<std::string, std::string>> umbenannt, getippt;
};

// ---------------------------------------------------------------------------
// Panel

TEST_F(Dialogeditor, UmbenennenFolgtVerweisenUndListeUndWeistZusammenstossAb) {
    const auto a = Element(kmpTyp::kmpEingabefeld, 10, 10);
    const auto b = Element(kmpTyp::kmpFixerText, 10, 50);
    E(a).Eig.Name = "Betrag";
    E(b).Eig.Name = "Hinweis";
    E(b).Eig.Definition = "Summe <Betrag> und <Betrag.2>";
    f->Editieren();
    f->Flaeche->EditiermodusSetzen(true);
    f->ElementListe->Eintraege = {"Betrag", "Hinweis"};
    Waehlen({a});
    EXPECT_EQ(f->NameFeld->Beschriftung(), "Betrag");

    Tippen(*f->NameFeld, "Netto");
    EXPECT_EQ(E(a).Eig.Name, "Netto");
    EXPECT_EQ(E(b).Eig.Definition, "Summe <Netto> und <Netto.2>");
    EXPECT_EQ(f->ElementListe->Eintraege[0], "Netto");
    EXPECT_TRUE(f->DialogVeraendert());

    // Another element's name, in other case: refused, red, beep.
    Tippen(*f->NameFeld, "HINWEIS");
    EXPECT_EQ(E(a).Eig.Name, "Netto");
    EXPECT_EQ(f->NameFeld->Farbe(), NamenfeldRot);
    ASSERT_FALSE(attrappe->Pieptoene.empty());
    EXPECT_EQ(attrappe->Pieptoene.back(), std::make_pair(100, 100));
    // An empty name is refused as well.
    Tippen(*f->NameFeld, "");
    EXPECT_EQ(E(a).Eig.Name, "Netto");
    // Its own name in other case is accepted, and the grey comes back.
    Tippen(*f->NameFeld, "NETTO");
    EXPECT_EQ(E(a).Eig.Name, "NETTO");
    EXPECT_EQ(f->NameFeld->Farbe(), NamenfeldGrau);
}

TEST_F(Dialogeditor, ZweiGewaehlteZeigenEigenschaftenUndNehmenDieDefinitionBeide) {
    const auto a = Element(kmpTyp::kmpFixerText, 10, 10);
    const auto b = Element(kmpTyp::kmpFixerText, 10, 50);
    Waehlen({a});
    EXPECT_EQ(f->EigenschaftenGruppe->Beschriftung(), "Eigenschaften (FIXTEXT)");
    EXPECT_EQ(f->DefinitionBeschriftung->Beschriftung(), "Text oder Bildschirmtext'Variablenwert");
    Waehlen({a, b});
    EXPECT_EQ(f->EigenschaftenGruppe->Beschriftung(), "Eigenschaften");
    EXPECT_TRUE(f->EigenschaftenGruppe->Aktiviert());
    EXPECT_EQ(f->DefinitionFeld->Beschriftung(), "");
    EXPECT_EQ(f->NameFeld->Beschriftung(), "");
    Tippen(*f->DefinitionFeld, "Gesamt");
    EXPECT_EQ(E(a).Eig.Definition, "Gesamt");
    EXPECT_EQ(E(b).Eig.Definition, "Gesamt");
    EXPECT_TRUE(f->DialogVeraendert());
}

// A ';' typed into the text, the title or the name is taken out again with a message
// saying why; the rest of the text counts. A line past 255 characters is refused.
TEST_F(Dialogeditor, SemikolonUndZuLangeZeileWerdenAmPanelAbgewiesen) {
    const auto a = Element(kmpTyp::kmpFixerText, 10, 10);
    Waehlen({a});
    attrappe->Meldungen.clear();
    Tippen(*f->DefinitionFeld, "a;b");
    EXPECT_EQ(E(a).Eig.Definition, "ab");
    EXPECT_EQ(f->DefinitionFeld->Beschriftung(), "ab");
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_NE(attrappe->Meldungen[0].Text.find("Semikolon"), std::string::npos) << attrappe->Meldungen[0].Text;
    Tippen(*f->DefinitionFeld, std::string(300, 'x'));
    EXPECT_EQ(E(a).Eig.Definition, "ab");
    EXPECT_EQ(f->DefinitionFeld->Farbe(), NamenfeldRot);
    Tippen(*f->DefinitionFeld, "gut");
    EXPECT_EQ(E(a).Eig.Definition, "gut");
    Tippen(*f->TitelFeld, "x;y");
    EXPECT_EQ(f->Flaeche->Dokument.Titel, "xy");
    Tippen(*f->NameFeld, "Na;me");
    EXPECT_EQ(E(a).Eig.Name, "Name");
    EXPECT_EQ(attrappe->Meldungen.size(), 3u);
}

TEST_F(Dialogeditor, PositionAnzeigenVerschiebtNichtsUndPositionsfelderMarkierenGeaendert) {
    const auto a = Element(kmpTyp::kmpEingabefeld, 30, 40);
    f->VeraendertSetzen(false);
    Waehlen({a});
    f->ResMessagePos();
    EXPECT_EQ(f->LinksFeld->Beschriftung(), "30");
    EXPECT_EQ(f->UntenFeld->Beschriftung(), "40");
    EXPECT_EQ(E(a).Eig.Links, 30);
    EXPECT_EQ(E(a).Eig.Unten, 40);
    EXPECT_FALSE(f->DialogVeraendert());

    f->LinksFeld->TextVomBenutzer("abc");
    EXPECT_EQ(E(a).Eig.Links, 30);
    EXPECT_FALSE(f->DialogVeraendert());
    f->LinksFeld->TextVomBenutzer("55");
    EXPECT_EQ(E(a).Eig.Links, 55);
    EXPECT_EQ(f->LinksZaehler.Position, 55);
    EXPECT_TRUE(f->DialogVeraendert());
    f->HoeheFeld->TextVomBenutzer("31");
    EXPECT_EQ(E(a).Eig.Hoehe, 31);
    // The change can be undone.
    f->Flaeche->Steuerung.Rueckgaengig();
    EXPECT_EQ(E(0).Eig.Hoehe, 20);
}

TEST_F(Dialogeditor, PaletteSetztMitShiftDenHintergrund) {
    const auto a = Element(kmpTyp::kmpEingabefeld, 10, 10);
    const auto b = Element(kmpTyp::kmpEingabefeld, 10, 50);
    f->VeraendertSetzen(false);
    Waehlen({a, b});
    f->FarbpaletteChange(clRed, ssShift);
    EXPECT_EQ(E(a).Farbe, clRed);
    EXPECT_EQ(E(b).Farbe, clRed);
    EXPECT_NE(E(a).Schriftfarbe, clRed);
    EXPECT_TRUE(f->DialogVeraendert());
    f->FarbpaletteChange(clBlue, 0);
    EXPECT_EQ(E(a).Schriftfarbe, clBlue);
    EXPECT_EQ(E(a).Farbe, clRed);
    // The colour dialog of "HG" likewise marks the dialog changed.
    f->VeraendertSetzen(false);
    attrappe->Farbdialogantworten.push_back(clGreen);
    f->HintergrundKnopfClick();
    EXPECT_EQ(E(b).Farbe, clGreen);
    EXPECT_TRUE(f->DialogVeraendert());
}

TEST_F(Dialogeditor, HakenSetzenPflichtUndSichtbar) {
    const auto a = Element(kmpTyp::kmpEingabefeld, 10, 10);
    const auto b = Element(kmpTyp::kmpEingabefeld, 10, 50);
    Waehlen({a, b});
    f->PflichtfeldKaestchen->BeiKlick();
    EXPECT_EQ(E(a).Eig.Pflicht, f->PflichtfeldKaestchen->Markiert());
    EXPECT_EQ(E(b).Eig.Pflicht, f->PflichtfeldKaestchen->Markiert());
    const bool sichtbar = f->SichtbarKaestchen->Markiert();
    f->SichtbarKaestchen->BeiKlick();
    EXPECT_NE(f->SichtbarKaestchen->Markiert(), sichtbar);
    EXPECT_EQ(E(a).Eig.Sichtbar, f->SichtbarKaestchen->Markiert());
    EXPECT_TRUE(f->DialogVeraendert());
}

TEST_F(Dialogeditor, TippenAufDerFlaecheAendertDieDefinition) {
    const auto a = Element(kmpTyp::kmpFixerText, 10, 10);
    E(a).Eig.Definition = "Sum";
    Waehlen({a});
    f->Flaeche->Steuerung.ZeichenEingeben('m');
    f->Flaeche->Steuerung.ZeichenEingeben('e');
    EXPECT_EQ(E(a).Eig.Definition, "Summe");
    f->ResMessageText();
    EXPECT_EQ(f->DefinitionFeld->Beschriftung(), "Summe");
}

// With nothing selected, typing and Backspace on the surface change the dialog's title:
// the title field shows what the file will hold, and the main window's entry follows.
TEST_F(Dialogeditor, TippenOhneAuswahlZeigtDenTitelImTitelfeld) {
    tMenuepunkt eintrag(nullptr);
    f->Fenstereintrag = &eintrag;
    TFormEditor& s = *f->Flaeche;
    s.BeiUtf8Zeichen("X");
    EXPECT_EQ(s.Dokument.Titel, "TitelX");
    EXPECT_EQ(f->TitelFeld->Beschriftung(), "TitelX");
    EXPECT_EQ(s.Beschriftung(), "TitelX");
    EXPECT_EQ(eintrag.Beschriftung, "TitelX - NeuerDialog.dlg");
    s.BeiTasteNieder(8, 0);
    s.BeiTasteNieder(8, 0);
    EXPECT_EQ(s.Dokument.Titel, "Tite");
    EXPECT_EQ(f->TitelFeld->Beschriftung(), "Tite");
    EXPECT_TRUE(f->DialogVeraendert());
    f->Fenstereintrag = nullptr;
}

TEST_F(Dialogeditor, DoppelklickAufDenNamenTipptInDieSchabloneOderKopiert) {
    const auto a = Element(kmpTyp::kmpEingabefeld, 10, 10);
    E(a).Eig.Name = "Konto";
    Waehlen({a});
    f->NameFeldDblClick();
    EXPECT_TRUE(getippt.empty());
    EXPECT_EQ(attrappe->Zwischenablage["text/plain"], "<Konto>");
    offen.push_back(f->Schablonendatei());
    f->NameFeldDblClick();
    ASSERT_EQ(getippt.size(), 1u);
    EXPECT_EQ(getippt[0].second, "<Konto>");
}

// ---------------------------------------------------------------------------
// Window

TEST_F(Dialogeditor, SpeichernEinesNeuenDialogsFragtNachDemNamen) {
    Element(kmpTyp::kmpEingabefeld, 10, 10);
    f->VeraendertSetzen(true);
    attrappe->Dateidialogantworten.push_back(std::nullopt);
    f->Speichern();
    ASSERT_EQ(attrappe->Dateidialoge.size(), 1u);
    EXPECT_TRUE(f->DialogVeraendert());
    // Closing with "Ja" asks for a name too; cancelling it keeps the window.
    attrappe->Meldungsantworten.push_back(mrYes);
    attrappe->Dateidialogantworten.push_back(std::nullopt);
    EXPECT_FALSE(f->CloseOK());
    EXPECT_EQ(attrappe->Dateidialoge.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists("Buchungsdialoge/NeuerDialog.dlg"));
    // With a name it is written there and the window may close.
    const std::string ziel = (std::filesystem::current_path() / "X.DLG").string();
    attrappe->Meldungsantworten.push_back(mrYes);
    attrappe->Dateidialogantworten.push_back(ziel);
    EXPECT_TRUE(f->CloseOK());
    EXPECT_TRUE(std::filesystem::exists(ziel));
    EXPECT_FALSE(f->DialogVeraendert());
}

TEST_F(Dialogeditor, SpeichernUnterNimmtDieSchabloneMit) {
    const auto verzeichnis = std::filesystem::current_path();
    const std::string a = (verzeichnis / "A.DLG").string();
    const std::string b = (verzeichnis / "B.DLG").string();
    const std::string c = (verzeichnis / "C.DLG").string();
    {
        std::ofstream aus(verzeichnis / "A.TXT", std::ios::binary);
        aus << "Schablone\r\n";
        std::ofstream dlg(verzeichnis / "A.DLG", std::ios::binary);
    }
    Element(kmpTyp::kmpEingabefeld, 10, 10);
    f->DateinameSetzen(a);
    attrappe->Dateidialogantworten.push_back(b);
    f->SpeichernUnter();
    EXPECT_EQ(Lesen(verzeichnis / "B.TXT"), "Schablone\r\n");
    EXPECT_TRUE(std::filesystem::exists(verzeichnis / "A.TXT"));
    EXPECT_EQ(f->Dateiname, b);
    EXPECT_EQ(f->Beschriftung(), "Buchungsdialogeditor B.DLG");
    // With B.TXT open its editor takes the new name instead of a copy.
    offen.push_back((verzeichnis / "B.TXT").string());
    attrappe->Dateidialogantworten.push_back(c);
    f->SpeichernUnter();
    ASSERT_EQ(umbenannt.size(), 1u);
    EXPECT_EQ(umbenannt[0].second, (verzeichnis / "C.TXT").string());
    EXPECT_FALSE(std::filesystem::exists(verzeichnis / "C.TXT"));
    // An existing target is only replaced after "Ja".
    attrappe->Dateidialogantworten.push_back(a);
    attrappe->Meldungsantworten.push_back(mrNo);
    f->SpeichernUnter();
    EXPECT_EQ(f->Dateiname, c);
}

// Saved under a name whose text file exists already (here a booking file of the year):
// the template replaces it only after "Ja". It was overwritten without a word.
TEST_F(Dialogeditor, SpeichernUnterFragtVorDemErsetzenEinerVorhandenenTextdatei) {
    const auto verzeichnis = std::filesystem::current_path();
    {
        std::ofstream(verzeichnis / "A.TXT", std::ios::binary) << "Schablone\r\n";
        std::ofstream(verzeichnis / "A.DLG", std::ios::binary);
        std::ofstream(verzeichnis / "01.TXT", std::ios::binary) << "01.01.25 Buchung 1000:0800 1,00\r\n";
    }
    Element(kmpTyp::kmpEingabefeld, 10, 10);
    f->DateinameSetzen((verzeichnis / "A.DLG").string());
    for (const std::int32_t antwort : {mrNo, mrYes}) {
        SCOPED_TRACE(antwort);
        attrappe->Meldungen.clear();
        attrappe->Dateidialogantworten.push_back((verzeichnis / "01.DLG").string());
        attrappe->Meldungsantworten.push_back(antwort);
        if (antwort == mrYes) attrappe->Meldungsantworten.push_back(mrYes);  // "01.DLG" exists now
        f->DateinameSetzen((verzeichnis / "A.DLG").string());
        f->SpeichernUnter();
        ASSERT_FALSE(attrappe->Meldungen.empty());
        EXPECT_NE(attrappe->Meldungen.back().Text.find("01.TXT ist schon vorhanden"), std::string::npos)
            << attrappe->Meldungen.back().Text;
        EXPECT_TRUE(std::filesystem::exists(verzeichnis / "01.DLG"));
        EXPECT_EQ(Lesen(verzeichnis / "01.TXT"),
                  antwort == mrNo ? "01.01.25 Buchung 1000:0800 1,00\r\n" : "Schablone\r\n");
    }
}

// The dialog file is changed by hand while its editor has it open: "Speichern" and the
// close ask before they write over it, and "Nein" keeps both the file and the window's
// changes. The stale dialog was written over the hand edit without a word.
TEST_F(Dialogeditor, VonHandGeaenderteDialogdateiWirdNurNachFrageUeberschrieben) {
    const auto datei = std::filesystem::current_path() / "Hand.DLG";
    Element(kmpTyp::kmpEingabefeld, 10, 10);
    attrappe->Dateidialogantworten.push_back(datei.string());
    f->SpeichernUnter();
    const std::string vomEditor = Lesen(datei);
    ASSERT_FALSE(vomEditor.empty());
    // Saving again without a change elsewhere asks nothing.
    Platzieren(kmpTyp::kmpFixerText, 150, 60);
    ASSERT_TRUE(f->DialogVeraendert());
    attrappe->Meldungen.clear();
    f->MenuSpeichern->Klick();
    EXPECT_TRUE(attrappe->Meldungen.empty());
    EXPECT_FALSE(f->DialogVeraendert());

    const std::string vonHand = Lesen(datei) + "// von Hand\r\n";
    std::ofstream(datei, std::ios::binary) << vonHand;
    Platzieren(kmpTyp::kmpEingabefeld, 150, 120);
    attrappe->Meldungsantworten.push_back(mrNo);
    f->MenuSpeichern->Klick();
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_NE(attrappe->Meldungen[0].Text.find("wurde geändert, seit der Dialog-Editor sie gelesen hat"),
              std::string::npos)
        << attrappe->Meldungen[0].Text;
    EXPECT_EQ(Lesen(datei), vonHand);
    EXPECT_TRUE(f->DialogVeraendert());
    // Closing with "Ja" to the changes and "Nein" to the overwrite keeps the window.
    attrappe->Meldungsantworten = {mrYes, mrNo};
    EXPECT_FALSE(f->CloseOK());
    EXPECT_EQ(Lesen(datei), vonHand);
    // "Ja" writes the dialog.
    attrappe->Meldungsantworten = {mrYes};
    f->MenuSpeichern->Klick();
    EXPECT_NE(Lesen(datei), vonHand);
    EXPECT_FALSE(f->DialogVeraendert());
}

TEST_F(Dialogeditor, SpeichernUndLadenGebenDieselbenBytes) {
    const auto a = Element(kmpTyp::kmpEingabefeld, 10, 10);
    const auto b = Element(kmpTyp::kmpFixerText, 100, 40);
    E(a).Eig.Pflicht = true;
    E(b).Eig.Definition = "Betrag: <" + E(a).Eig.Name + ">";
    const std::string erste = (std::filesystem::current_path() / "Eins.DLG").string();
    const std::string zweite = (std::filesystem::current_path() / "Zwei.DLG").string();
    attrappe->Dateidialogantworten.push_back(erste);
    f->SpeichernUnter();
    tDialogeditor* g = Neu(false);
    g->DateinameSetzen(erste);
    g->DateinameLaden();
    EXPECT_EQ(g->Flaeche->Dokument.Elemente.size(), 2u);
    EXPECT_FALSE(g->DialogVeraendert());
    attrappe->Dateidialogantworten.push_back(zweite);
    g->SpeichernUnter();
    EXPECT_EQ(Lesen(erste), Lesen(zweite));
    EXPECT_FALSE(Lesen(erste).empty());
}

// The user moves the surface and makes it larger: the file holds the new place and
// size, and the element, which stayed where it was on screen, stands there again when
// the dialog is opened anew.
TEST_F(Dialogeditor, SpeichernNimmtLageUndGroesseDerFlaecheMit) {
    const auto a = Element(kmpTyp::kmpEingabefeld, 10, 10);
    TFormEditor& s = *f->Flaeche;
    const std::int32_t oben = s.ElementControl(a)->Oben();
    Waehlen({a});
    s.GrenzenSetzen(300, 100, s.Breite() + 100, s.Hoehe() + 80);
    EXPECT_EQ(s.ElementControl(a)->Oben(), oben);
    EXPECT_EQ(E(a).Eig.Unten, 90);
    // The panel shows the new bottom distance.
    attrappe->NachrichtenVerarbeiten();
    EXPECT_EQ(f->UntenFeld->Beschriftung(), "90");
    const std::string datei = (std::filesystem::current_path() / "Lage.DLG").string();
    attrappe->Dateidialogantworten.push_back(datei);
    f->SpeichernUnter();
    const std::int32_t schirm = Fensterschicht->Bildschirmgroesse().Y;
    const std::string kopf = "DIALOG;DIALOG;300;" + std::to_string(schirm - 100 - s.Hoehe()) + ";" +
                             std::to_string(s.Breite()) + ";" + std::to_string(s.Hoehe()) + ";";
    EXPECT_NE(Lesen(datei).find(kopf), std::string::npos) << Lesen(datei);

    tDialogeditor* g = Neu(false);
    g->DateinameSetzen(datei);
    g->DateinameLaden();
    ASSERT_EQ(g->Flaeche->Dokument.Elemente.size(), 1u);
    EXPECT_EQ(g->Flaeche->Oben(), 100);
    EXPECT_EQ(g->Flaeche->Hoehe(), s.Hoehe());
    EXPECT_EQ(g->Flaeche->ElementControl(0)->Oben(), oben);
}

// The element help from the program's help file reaches the memo with its umlauts
// intact, when an element is selected and when its kind is chosen from the menu.
TEST_F(Dialogeditor, ElementhilfeMitUmlauten) {
    // The help file the program ships, in the DOS code page.
    HilfetexteInitialisieren();
    Hilfetexte.Verzeichnis = std::string(KM_BEISPIELE) + "/../progdata/";
    const std::string erwartet = "HAKEN: K\xC3\xA4stchen zum Ankreuzen";
    ASSERT_EQ(DialogelementHilfetext("HAKEN").rfind(erwartet, 0), 0u) << DialogelementHilfetext("HAKEN");
    const auto a = Element(kmpTyp::kmpHaken, 10, 10);
    Waehlen({a});
    EXPECT_EQ(f->HilfeMemo->Beschriftung().rfind(erwartet, 0), 0u) << f->HilfeMemo->Beschriftung();
    ASSERT_NE(f->Elementmenue[static_cast<std::size_t>(kmpTyp::kmpHaken)], nullptr);
    f->Elementmenue[static_cast<std::size_t>(kmpTyp::kmpHaken)]->Klick();
    EXPECT_EQ(f->HilfeMemo->Beschriftung().rfind(erwartet, 0), 0u) << f->HilfeMemo->Beschriftung();
    HilfetexteInitialisieren();
}

TEST_F(Dialogeditor, FormulareditorSchaltetDasGitterUeberallAus) {
    EXPECT_TRUE(f->MenuGitterSichtbar->Markiert);
    tDialogeditor* g = Neu(true);
    EXPECT_FALSE(Entwurfsoptionen.GitterSichtbar);
    EXPECT_FALSE(Entwurfsoptionen.AmGitterAusrichten);
    EXPECT_FALSE(f->MenuGitterSichtbar->Markiert);
    EXPECT_FALSE(f->MenuGitterAktiv->Markiert);
    EXPECT_EQ(g->MenuSchablone->Beschriftung, "&Hintergrundbitmap");
    EXPECT_EQ(g->Beschriftung(), "Formulardialogeditor NeuerDialog.dlg");
}

// The entries of a menu without submenu, each with the captions on the way to it.
void Blaetter(const tMenuepunkt& punkt, const std::string& pfad,
              std::vector<std::pair<std::string, tMenuepunkt*>>& aus) {
    for (tMenuepunkt* u : punkt.Unterpunkte()) {
        const std::string name = pfad + "/" + u->Beschriftung;
        if (u->Unterpunkte().empty())
            aus.emplace_back(name, u);
        else
            Blaetter(*u, name, aus);
    }
}

// What the user meets in the element menu of each editor: every entry, chosen and then
// clicked onto the surface, places one element of a kind no other entry places; a
// booking dialog gets its end buttons and no print buttons, a form the reverse.
TEST_F(Dialogeditor, JederEintragDesElementmenuesPlatziertSeineEigeneArt) {
    tDialogeditor* formular = Neu(true);
    for (tDialogeditor* e : {f, formular}) {
        SCOPED_TRACE(e->Formular ? "Formular" : "Buchungsdialog");
        std::vector<std::pair<std::string, tMenuepunkt*>> eintraege;
        Blaetter(*e->MenuElement, "", eintraege);
        std::set<kmpTyp> arten;
        std::int32_t n = 0;
        for (const auto& [name, punkt] : eintraege) {
            if (name == "/F&lächenelemente/&Bitmap") continue;  // asks for its picture file first
            auto& elemente = e->Flaeche->Dokument.Elemente;
            const std::size_t vorher = elemente.size();
            punkt->Klick();
            // on a grid of free places, so that no click lands on an element placed before
            const std::int32_t x = 60 + (n % 5) * 110, y = 40 + (n / 5) * 35;
            ++n;
            e->Flaeche->BeiMausNieder(tMaustaste::mbLeft, 0, x, y);
            e->Flaeche->BeiMausHoch(tMaustaste::mbLeft, 0, x, y);
            attrappe->NachrichtenVerarbeiten();
            ASSERT_EQ(elemente.size(), vorher + 1) << name;
            EXPECT_TRUE(arten.insert(elemente.back().Eig.Typ).second) << name;
        }
        const auto angeboten = [&](const std::string& name) {
            return std::any_of(eintraege.begin(), eintraege.end(),
                               [&](const auto& p) { return p.first == name; });
        };
        EXPECT_EQ(angeboten("/&Ende-Buttons/&übertragen"), !e->Formular);
        EXPECT_EQ(angeboten("/&Ende-Buttons/&verwerfen"), !e->Formular);
        EXPECT_EQ(angeboten("/&Buttons/&Drucken"), e->Formular);
        EXPECT_EQ(angeboten("/&Buttons/&Schließen"), e->Formular);
        EXPECT_TRUE(angeboten("/F&lächenelemente/&Bitmap"));
    }
}

TEST_F(Dialogeditor, HilfeMemoKlickHebtDieElementwahlAuf) {
    f->Elementmenue[1]->Klick();
    EXPECT_EQ(Entwurfsoptionen.ElementtypNeu, kmpTyp::kmpEingabefeld);
    ASSERT_FALSE(f->HilfeMemo->Zeilen.empty());
    f->HilfeMemo->BeiMausNieder(tMaustaste::mbLeft, 0, 3, 3);
    EXPECT_EQ(Entwurfsoptionen.ElementtypNeu, kmpTyp::kmp_no);
    EXPECT_FALSE(Entwurfsoptionen.ElementklasseNeu.has_value());
    // A click on the surface now places nothing.
    const std::size_t vorher = f->Flaeche->Dokument.Elemente.size();
    f->Flaeche->Steuerung.MausUnten(tMaustaste::mbLeft, 0, 50, 50);
    f->Flaeche->Steuerung.MausOben(tMaustaste::mbLeft, 0, 50, 50);
    EXPECT_EQ(f->Flaeche->Dokument.Elemente.size(), vorher);
}

TEST_F(Dialogeditor, TestbuchungNichtAnlegbarGibtEineMeldung) {
    std::filesystem::create_directory("Testbuchung.txt");
    f->DateinameSetzen((std::filesystem::current_path() / "T.DLG").string());
    attrappe->Meldungsantworten.push_back(mrOk);
    attrappe->Meldungsantworten.push_back(mrOk);
    f->Testausgabe();
    EXPECT_FALSE(f->Editiermodus);
    ASSERT_FALSE(attrappe->Meldungen.empty());
    EXPECT_NE(attrappe->Meldungen.back().Text.find("Testbuchung.txt"), std::string::npos);
    EXPECT_TRUE(geoeffnet.empty());
}

TEST_F(Dialogeditor, TestenUndEditierenSchaltenPanelUndGitter) {
    f->Testen();
    EXPECT_FALSE(f->Editiermodus);
    EXPECT_EQ(f->ModusAuswahl->ItemIndex, 1);
    EXPECT_FALSE(f->EigenschaftenGruppe->Aktiviert());
    EXPECT_FALSE(Entwurfsoptionen.GitterSichtbar);
    f->ModusAuswahl->AuswahlVomBenutzer(0);
    EXPECT_TRUE(f->Editiermodus);
    EXPECT_TRUE(Entwurfsoptionen.GitterSichtbar);
}

TEST_F(Dialogeditor, NachrichtenDerFlaecheFuellenDasPanel) {
    const auto a = Element(kmpTyp::kmpEingabefeld, 20, 30);
    f->Flaeche->EditiermodusSetzen(true);
    tSteuerelement& c = *f->Flaeche->ElementControl(a);
    entwurf->Klicken(c, 4, 4);
    attrappe->NachrichtenVerarbeiten();
    EXPECT_EQ(f->EigenschaftenGruppe->Beschriftung(), "Eigenschaften (EINGABE)");
    EXPECT_EQ(f->LinksFeld->Beschriftung(), "20");
}

}  // namespace
}  // namespace km

namespace km {
namespace {

TEST_F(Dialogeditor, FokusAufDerFlaecheHebtBeideFensterOhneSchleife) {
    auto* fenster = attrappe->NativVon(*f);
    auto* flaeche = attrappe->NativVon(*f->Flaeche);
    ASSERT_NE(fenster, nullptr);
    ASSERT_NE(flaeche, nullptr);
    f->TitelFeld->FokusSetzen();
    attrappe->ZeitVergehen(300);
    const std::int32_t vorher = fenster->AnhebenZahl + flaeche->AnhebenZahl;
    f->Flaeche->FokusSetzen();
    attrappe->ZeitVergehen(300);
    EXPECT_EQ(fenster->AnhebenZahl + flaeche->AnhebenZahl, vorher + 2);
    // Keeping the focus raises nothing more.
    attrappe->ZeitVergehen(1000);
    EXPECT_EQ(fenster->AnhebenZahl + flaeche->AnhebenZahl, vorher + 2);
}

// A new surface opens 15 pixels right of its editor, but wholly on the screen: an
// editor as wide as one fitted to a large font left its surface's right part past the
// screen's edge.
TEST_F(Dialogeditor, NeueFlaecheLiegtAufDemSchirm) {
    attrappe->Bildschirm = {1280, 1024};
    // The editor is shown at its fitted width; where it stands decides whether the surface
    // fits beside it.
    for (const std::int32_t links : {10, 300, 2000}) {
        auto* e = Erzeugen<tDialogeditor>(nullptr);
        e->GrenzenSetzen(links, 200, e->Breite(), e->Hoehe());
        e->Show();
        ASSERT_NE(e->Flaeche, nullptr);
        const std::int32_t daneben = e->Links() + e->Breite() + 15;
        const std::int32_t erwartet = daneben + 400 <= 1280 ? daneben : 1280 - 400;
        EXPECT_EQ(e->Flaeche->Links(), erwartet) << links;
        EXPECT_LE(e->Flaeche->Links() + e->Flaeche->Breite(), 1280) << links;
        EXPECT_EQ(e->Flaeche->Breite(), 400);
        // Its lower edge stays level with the editor's.
        EXPECT_EQ(e->Flaeche->Oben() + e->Flaeche->Hoehe(), e->Oben() + e->Hoehe()) << links;
        if (links == 10) EXPECT_EQ(erwartet, daneben) << "the first case must leave room beside the editor";
    }
}

TEST_F(Dialogeditor, MinimierenNimmtDieFlaecheMit) {
    const auto a = Element(kmpTyp::kmpHaken, 10, 10);
    f->Flaeche->EditiermodusSetzen(true);
    // The user minimises and restores the window: the window system reports it.
    f->BeiNativemFensterzustand(tFensterzustand::wsMinimized);
    EXPECT_EQ(f->Flaeche->Fensterzustand(), tFensterzustand::wsMinimized);
    f->BeiNativemFensterzustand(tFensterzustand::wsNormal);
    EXPECT_EQ(f->Flaeche->Fensterzustand(), tFensterzustand::wsNormal);
    // Its elements are designed again afterwards.
    EXPECT_TRUE(entwurf->ImEntwurf(*f->Flaeche->ElementControl(a)));
}

TEST_F(Dialogeditor, RueckgaengigUndWiederherstellenMitDiagnoseton) {
    std::vector<std::int32_t> toene;
    Dialogeditordienste.Diagnoseton = [&](std::int32_t c) { toene.push_back(c); };
    const auto a = Element(kmpTyp::kmpFixerText, 10, 10);
    Waehlen({a});
    Tippen(*f->DefinitionFeld, "eins");
    Tippen(*f->DefinitionFeld, "zwei");
    f->Flaeche->Steuerung.Rueckgaengig();
    ASSERT_EQ(f->Flaeche->Dokument.Elemente.size(), 1u);
    EXPECT_EQ(E(0).Eig.Definition, "eins");
    f->Flaeche->Steuerung.Wiederherstellen();
    EXPECT_EQ(E(0).Eig.Definition, "zwei");
    f->Flaeche->Steuerung.Wiederherstellen();
    EXPECT_EQ(toene, std::vector<std::int32_t>{4});
    for (int i = 0; i < 6; ++i) f->Flaeche->Steuerung.Rueckgaengig();
    EXPECT_TRUE(f->Flaeche->Dokument.Elemente.empty());
    EXPECT_EQ(toene.back(), 3);
}

// Ctrl+Insert, Shift+Insert and Shift+Delete on the surface work on what the user
// selected there; a paste leaves the new elements selected, and undo and redo bring
// back the selection of their state.
TEST_F(Dialogeditor, ZwischenablageUndRueckgaengigNehmenDieAuswahlDerFlaeche) {
    KomponentenformatRegistrieren();
    const auto a = Element(kmpTyp::kmpFixerText, 10, 100);
    const auto b = Element(kmpTyp::kmpEingabefeld, 40, 50);
    Element(kmpTyp::kmpBetrag, 200, 50);
    E(a).Eig.Definition = "Kopf";
    f->Flaeche->EditiermodusSetzen(true);
    Waehlen({b, a});
    TFormEditor& s = *f->Flaeche;
    const auto auswahl = [&] {
        std::vector<std::string> namen;
        for (std::size_t i = 0; i < s.Auswahlanzahl(); ++i) namen.push_back(E(*s.MarkiertesElement(i)).Eig.Name);
        return namen;
    };
    const std::string nameA = E(a).Eig.Name, nameB = E(b).Eig.Name;

    s.Steuerung.TasteAuswerten(551);  // Ctrl+Right: a change undo can go back to
    s.Steuerung.TasteAuswerten(557);  // Ctrl+Insert
    s.Steuerung.TasteAuswerten(1069);  // Shift+Insert
    ASSERT_EQ(s.Dokument.Elemente.size(), 5u);
    // In the order of the selection, under fresh names, 10 pixels right and down.
    EXPECT_EQ(E(3).Eig.Typ, kmpTyp::kmpEingabefeld);
    EXPECT_EQ(E(4).Eig.Typ, kmpTyp::kmpFixerText);
    EXPECT_EQ(E(4).Eig.Definition, "Kopf");
    EXPECT_EQ(E(3).Eig.Links, 51);
    EXPECT_EQ(E(3).Eig.Unten, 40);
    EXPECT_NE(E(3).Eig.Name, nameB);
    EXPECT_EQ(auswahl(), (std::vector<std::string>{E(3).Eig.Name, E(4).Eig.Name}));
    EXPECT_TRUE(f->DialogVeraendert());
    // The mandatory marks of the run stay untouched by the selection.
    EXPECT_FALSE(E(a).Eig.Markiert);
    EXPECT_FALSE(E(b).Eig.Markiert);

    // Undo goes back to the three moved elements with the two originals selected; redo
    // brings the pasted pair back, selected.
    s.Steuerung.TasteAuswerten(2056);  // Alt+Backspace
    ASSERT_EQ(s.Dokument.Elemente.size(), 3u);
    EXPECT_EQ(auswahl(), (std::vector<std::string>{nameB, nameA}));
    s.Steuerung.TasteAuswerten(3080);  // Shift+Alt+Backspace
    ASSERT_EQ(s.Dokument.Elemente.size(), 5u);
    EXPECT_EQ(auswahl(), (std::vector<std::string>{E(3).Eig.Name, E(4).Eig.Name}));

    // Shift+Delete cuts the pasted pair; pasting it again after the cut puts it back
    // 10 pixels further on.
    s.Steuerung.TasteAuswerten(1070);
    ASSERT_EQ(s.Dokument.Elemente.size(), 3u);
    EXPECT_EQ(s.Auswahlanzahl(), 0u);
    s.Steuerung.TasteAuswerten(1069);
    ASSERT_EQ(s.Dokument.Elemente.size(), 5u);
    EXPECT_EQ(E(3).Eig.Links, 61);
    EXPECT_EQ(E(3).Eig.Unten, 30);
}

// After a paste and after an undo step the panel shows the selection the surface has
// then: a name typed into it renames the element it shows, never the one that stood at
// that place of the list before.
TEST_F(Dialogeditor, EinfuegenUndRueckgaengigZeigenDieAuswahlImPanel) {
    KomponentenformatRegistrieren();
    const auto x = Element(kmpTyp::kmpFixerText, 10, 150);
    const auto a = Element(kmpTyp::kmpFixerText, 10, 100);
    const auto b = Element(kmpTyp::kmpEingabefeld, 10, 50);
    E(x).Eig.Name = "Weg";
    E(a).Eig.Name = "Erstes";
    E(b).Eig.Name = "Zweites";
    f->Flaeche->EditiermodusSetzen(true);
    f->VeraendertSetzen(true);
    TFormEditor& s = *f->Flaeche;
    const auto namen = [&] {
        std::vector<std::string> n;
        for (const auto& e : s.Dokument.Elemente) n.push_back(e.Eig.Name);
        return n;
    };

    // "Weg" is deleted, "Zweites" shown; undo brings "Weg" back in front of the others.
    Waehlen({x});
    s.Steuerung.TasteAuswerten(46);
    Waehlen({1});
    ASSERT_EQ(f->NameFeld->Beschriftung(), "Zweites");
    s.Steuerung.TasteAuswerten(2056);
    ASSERT_EQ(namen(), (std::vector<std::string>{"Weg", "Erstes", "Zweites"}));
    EXPECT_EQ(s.Auswahlanzahl(), 0u);
    EXPECT_EQ(f->NameFeld->Beschriftung(), "");
    Tippen(*f->NameFeld, "Neu");
    EXPECT_EQ(namen(), (std::vector<std::string>{"Weg", "Erstes", "Zweites"}));

    // A pasted copy of "Erstes" is selected and shown, and takes the typed name.
    Waehlen({a});
    s.Steuerung.TasteAuswerten(557);
    s.Steuerung.TasteAuswerten(1069);
    ASSERT_EQ(s.Dokument.Elemente.size(), 4u);
    EXPECT_EQ(f->NameFeld->Beschriftung(), E(3).Eig.Name);
    Tippen(*f->NameFeld, "Kopie");
    EXPECT_EQ(namen(), (std::vector<std::string>{"Weg", "Erstes", "Zweites", "Kopie"}));
}

// A paste of text from another program changes nothing, not even the selection.
TEST_F(Dialogeditor, EinfuegenOhneElementeLaesstAuswahlStehen) {
    KomponentenformatRegistrieren();
    const auto a = Element(kmpTyp::kmpFixerText, 10, 100);
    f->Flaeche->EditiermodusSetzen(true);
    Waehlen({a});
    std::string text = "nur Text";
    ASSERT_TRUE(ZwischenablageOeffnen());
    ZwischenablageLeeren();
    ZwischenablageTextSetzen(text);
    ZwischenablageSchliessen();
    f->Flaeche->Steuerung.TasteAuswerten(1069);
    EXPECT_EQ(f->Flaeche->Dokument.Elemente.size(), 1u);
    EXPECT_EQ(f->Flaeche->Auswahlanzahl(), 1u);
}

// Tab and Shift+Tab move the selection on the surface, and the panel follows: it shows
// the newly selected element, and a name typed then renames that element, not the
// one selected before.
TEST_F(Dialogeditor, TabweiterschaltungZeigtDasNeueElementImPanel) {
    const auto a = Element(kmpTyp::kmpEingabefeld, 10, 100);
    const auto b = Element(kmpTyp::kmpFixerText, 10, 50);
    E(a).Eig.Name = "Erstes";
    E(b).Eig.Name = "Zweites";
    f->Flaeche->EditiermodusSetzen(true);
    Waehlen({a});
    EXPECT_EQ(f->NameFeld->Beschriftung(), "Erstes");

    f->Flaeche->Steuerung.TasteAuswerten(9);
    attrappe->NachrichtenVerarbeiten();
    ASSERT_EQ(f->Flaeche->MarkiertesElement(0), std::optional<std::size_t>(b));
    EXPECT_EQ(f->NameFeld->Beschriftung(), "Zweites");
    EXPECT_EQ(f->EigenschaftenGruppe->Beschriftung(), "Eigenschaften (FIXTEXT)");
    Tippen(*f->NameFeld, "Neu");
    EXPECT_EQ(E(a).Eig.Name, "Erstes");
    EXPECT_EQ(E(b).Eig.Name, "Neu");

    f->Flaeche->Steuerung.TasteAuswerten(1033);  // Shift+Tab
    attrappe->NachrichtenVerarbeiten();
    EXPECT_EQ(f->NameFeld->Beschriftung(), "Erstes");
    EXPECT_EQ(f->LinksFeld->Beschriftung(), "10");
    EXPECT_EQ(f->UntenFeld->Beschriftung(), "100");
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// What the user typed while testing becomes an edit field's memory text when the
// dialog goes back to editing, but only what its line can hold: a ';' typed in test
// mode neither makes the dialog unsaveable nor stops undo, and "Ja" on closing writes
// and closes. A value without one is kept, saved, and shown again at the next test.
TEST_F(Dialogeditor, TestwertMitSemikolonLaesstDenDialogSpeicherbar) {
    const auto a = Platzieren(kmpTyp::kmpEingabefeld, 60, 250);
    const auto b = Platzieren(kmpTyp::kmpEingabefeld, 60, 200);
    const std::string datei = (std::filesystem::current_path() / "Test.DLG").string();
    attrappe->Dateidialogantworten.push_back(datei);
    f->MenuSpeichernUnter->Klick();
    ASSERT_TRUE(std::filesystem::exists(datei));

    f->ModusAuswahl->AuswahlVomBenutzer(1);
    ASSERT_FALSE(f->Editiermodus);
    dynamic_cast<tEdit&>(*f->Flaeche->ElementControl(a)).TextVomBenutzer("a;b");
    dynamic_cast<tEdit&>(*f->Flaeche->ElementControl(b)).TextVomBenutzer("M\xC3\xBCller");
    f->ModusAuswahl->AuswahlVomBenutzer(0);
    ASSERT_TRUE(f->Editiermodus);
    EXPECT_EQ(E(a).Eig.Merktext, "");
    EXPECT_EQ(E(b).Eig.Merktext, "M\xFCller");

    // A change, and its undo by the key.
    Waehlen({a});
    const std::int32_t links = E(a).Eig.Links;
    f->Flaeche->BeiTasteNieder(39, ssCtrl);
    EXPECT_EQ(E(a).Eig.Links, links + 1);
    f->Flaeche->BeiTasteNieder('Z', ssCtrl);
    EXPECT_EQ(E(a).Eig.Links, links);

    attrappe->Meldungen.clear();
    f->MenuSpeichern->Klick();
    EXPECT_TRUE(attrappe->Meldungen.empty());
    EXPECT_NE(Lesen(datei).find(";Wahlweise;sichtbar;M\xFCller\r\n"), std::string::npos) << Lesen(datei);
    // Testing again shows the remembered value.
    f->ModusAuswahl->AuswahlVomBenutzer(1);
    EXPECT_EQ(f->Flaeche->ElementControl(b)->Beschriftung(), "M\xC3\xBCller");
    f->ModusAuswahl->AuswahlVomBenutzer(0);

    f->TitelFeld->TextVomBenutzer("Neu");
    attrappe->Meldungsantworten.push_back(mrYes);
    EXPECT_TRUE(f->CloseOK());
    EXPECT_NE(Lesen(datei).find(";Neu\r\n"), std::string::npos);
}

// Testing, typing values, going back to editing and asking for the test output: the
// booking lines hold the values typed, not the empty definitions.
TEST_F(Dialogeditor, TestausgabeNachEditierenNimmtDieGetipptenWerte) {
    const auto a = Element(kmpTyp::kmpEingabefeld, 10, 10);
    const auto b = Element(kmpTyp::kmpBetrag, 10, 60);
    f->DateinameSetzen((std::filesystem::current_path() / "T.DLG").string());
    {
        std::ofstream aus("T.TXT", std::ios::binary);
        aus << "K1 14.01.25 <" << E(a).Eig.Name << "> 1000:8400 <" << E(b).Eig.Name << ">\r\n";
    }
    f->ModusAuswahl->AuswahlVomBenutzer(1);
    dynamic_cast<tEdit&>(*f->Flaeche->ElementControl(a)).TextVomBenutzer("Kasse");
    dynamic_cast<tEdit&>(*f->Flaeche->ElementControl(b)).TextVomBenutzer("12,50");
    f->ModusAuswahl->AuswahlVomBenutzer(0);
    f->MenuTestausgabe->Klick();
    EXPECT_FALSE(f->Editiermodus);
    const std::string buchung = Lesen("Testbuchung.txt");
    EXPECT_NE(buchung.find("Kasse"), std::string::npos) << buchung;
    EXPECT_NE(buchung.find("12,50"), std::string::npos) << buchung;
    ASSERT_FALSE(geoeffnet.empty());
    EXPECT_EQ(geoeffnet.back().first, "Testbuchung.txt");
}

// Typing on the surface refuses what the file cannot hold, as the panel does.
TEST_F(Dialogeditor, TippenAufDerFlaecheWeistSemikolonAb) {
    const auto a = Element(kmpTyp::kmpFixerText, 10, 10);
    Waehlen({a});
    const std::string vorher = E(a).Eig.Definition;
    attrappe->Meldungen.clear();
    f->Flaeche->BeiUtf8Zeichen(";");
    EXPECT_EQ(E(a).Eig.Definition, vorher);
    ASSERT_FALSE(attrappe->Pieptoene.empty());
    // The refusal says why.
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_NE(attrappe->Meldungen[0].Text.find("Semikolon"), std::string::npos);
    f->Flaeche->Steuerung.MarkierungAufheben();
    f->Flaeche->Steuerung.ElementMarkieren(std::nullopt);
    f->Flaeche->BeiUtf8Zeichen(";");
    EXPECT_EQ(f->Flaeche->Dokument.Titel, "Titel");
    EXPECT_EQ(attrappe->Meldungen.size(), 2u);
}

// The "Bearbeiten" menu and the desktop's keys: undo, cut, copy, paste, delete and the
// arrange commands from the menu, with Ctrl+Z/X/C/V on the surface and in the editor
// window (outside its text fields), beside the keys the surface always had.
TEST_F(Dialogeditor, BearbeitenMenueUndStandardtasten) {
    KomponentenformatRegistrieren();
    TFormEditor& s = *f->Flaeche;
    Entwurfsoptionen.AmGitterAusrichten = false;
    const auto a = Platzieren(kmpTyp::kmpEingabefeld, 50, 150);
    const auto b = Platzieren(kmpTyp::kmpFixerText, 80, 200);
    const std::int32_t linksA = E(a).Eig.Links, linksB = E(b).Eig.Links;
    ASSERT_NE(linksA, linksB);
    f->VeraendertSetzen(false);
    const auto menue = [&](std::string_view anfang) -> tMenuepunkt& {
        for (const auto& [p, code] : f->Bearbeitungsbefehle)
            if (p->Beschriftung.rfind(anfang, 0) == 0) return *p;
        ADD_FAILURE() << anfang;
        return *f->Bearbeitungsbefehle.front().first;
    };
    EXPECT_EQ(f->MenuSchliessen->Beschriftung, "S&chlie\xC3\x9F" "en");
    EXPECT_EQ(f->MenuBearbeiten->Beschriftung, "&Bearbeiten");

    // Two selected: "Links" puts both at the first one's left.
    Waehlen({b, a});
    menue("&Links").Klick();
    EXPECT_EQ(E(a).Eig.Links, linksB);
    EXPECT_TRUE(f->DialogVeraendert());
    menue("&R\xC3\xBC" "ckg\xC3\xA4ngig").Klick();
    EXPECT_EQ(E(a).Eig.Links, linksA);
    menue("&Wiederherstellen").Klick();
    EXPECT_EQ(E(a).Eig.Links, linksB);
    s.BeiTasteNieder('Z', ssCtrl);
    EXPECT_EQ(E(a).Eig.Links, linksA);

    // Copy from the menu, paste with Ctrl+V on the surface, undo with Ctrl+Z in the
    // editor window while its element list has the keyboard.
    Waehlen({a});
    menue("&Kopieren").Klick();
    s.BeiTasteNieder('V', ssCtrl);
    ASSERT_EQ(s.Dokument.Elemente.size(), 3u);
    f->ElementListe->FokusSetzen();
    f->BeiTasteNieder('Z', ssCtrl);
    EXPECT_EQ(s.Dokument.Elemente.size(), 2u);
    // Ctrl+C on the surface, paste from the menu; Ctrl+X cuts; "Löschen" deletes.
    Waehlen({b});
    s.BeiTasteNieder('C', ssCtrl);
    menue("&Einf\xC3\xBCgen").Klick();
    ASSERT_EQ(s.Dokument.Elemente.size(), 3u);
    EXPECT_EQ(E(2).Eig.Typ, kmpTyp::kmpFixerText);
    s.BeiTasteNieder('X', ssCtrl);
    EXPECT_EQ(s.Dokument.Elemente.size(), 2u);
    Waehlen({a});
    menue("&L\xC3\xB6schen").Klick();
    ASSERT_EQ(s.Dokument.Elemente.size(), 1u);
    EXPECT_EQ(E(0).Eig.Typ, kmpTyp::kmpFixerText);

    // In a text field of the window Ctrl+Z belongs to the field: the surface keeps its state.
    f->TitelFeld->FokusSetzen();
    f->BeiTasteNieder('Z', ssCtrl);
    EXPECT_EQ(s.Dokument.Elemente.size(), 1u);
    // Alt+Left from the window aligns as the surface's key does.
    Waehlen({0});
    f->ElementListe->FokusSetzen();
    f->BeiTasteNieder(37, ssAlt);
    EXPECT_EQ(E(0).Eig.Links, 0);
}

// Within each menu of the editor, booking dialog and form alike, every entry has its
// own Alt letter: a letter shared by two entries only moves between them, so
// "Rückgängig" by its R opened "Ausrichten" instead.
TEST_F(Dialogeditor, JedesMenueHatEindeutigeZugriffstasten) {
    const auto taste = [](const std::string& b) -> std::string {
        for (std::size_t i = 0; i + 1 < b.size(); ++i) {
            if (b[i] != '&') continue;
            if (b[i + 1] == '&') {
                ++i;
                continue;
            }
            // The letter after '&', one UTF-8 character, in small letters.
            std::size_t n = 1;
            while (i + 1 + n < b.size() && (static_cast<unsigned char>(b[i + 1 + n]) & 0xC0) == 0x80) ++n;
            std::string c = b.substr(i + 1, n);
            if (c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z') c[0] = static_cast<char>(c[0] - 'A' + 'a');
            if (c == "\xC3\x96") c = "\xC3\xB6";
            if (c == "\xC3\x84") c = "\xC3\xA4";
            if (c == "\xC3\x9C") c = "\xC3\xBC";
            return c;
        }
        return "";
    };
    std::vector<std::string> doppelt;
    const std::function<void(const tMenuepunkt&, const std::string&)> pruefen = [&](const tMenuepunkt& m,
                                                                                     const std::string& pfad) {
        std::map<std::string, std::string> belegt;
        for (const tMenuepunkt* p : m.Unterpunkte()) {
            if (!p || !p->Sichtbar) continue;
            const std::string c = taste(p->Beschriftung);
            if (!c.empty()) {
                const auto [platz, neu] = belegt.emplace(c, p->Beschriftung);
                if (!neu) doppelt.push_back(pfad + ": " + platz->second + " / " + p->Beschriftung);
            }
            pruefen(*p, pfad + " > " + p->Beschriftung);
        }
    };
    for (const bool formular : {false, true}) {
        tDialogeditor* e = formular ? Neu(true) : f;
        ASSERT_NE(e->Hauptmenue, nullptr);
        pruefen(*e->Hauptmenue, formular ? "Formular" : "Buchungsdialog");
    }
    EXPECT_EQ(doppelt, std::vector<std::string>{});
}

// The four place fields are named by their labels, and with nothing selected they show
// no place of an element that is no longer the one worked on.
TEST_F(Dialogeditor, PositionsfelderHabenBeschriftungenUndLeerenSichOhneAuswahl) {
    EXPECT_EQ(ZugangsName(*f->HoeheFeld), "H\xC3\xB6he");
    EXPECT_EQ(ZugangsName(*f->BreiteFeld), "Breite");
    EXPECT_EQ(ZugangsName(*f->LinksFeld), "Links");
    EXPECT_EQ(ZugangsName(*f->UntenFeld), "Unten");
    const auto a = Element(kmpTyp::kmpEingabefeld, 30, 40);
    f->Flaeche->EditiermodusSetzen(true);
    entwurf->Klicken(*f->Flaeche->ElementControl(a), 4, 4);
    attrappe->NachrichtenVerarbeiten();
    EXPECT_EQ(f->LinksFeld->Beschriftung(), "30");
    EXPECT_EQ(f->UntenFeld->Beschriftung(), "40");
    // A click on the bare surface selects nothing.
    TFormEditor& s = *f->Flaeche;
    s.BeiMausNieder(tMaustaste::mbLeft, 0, 300, 20);
    s.BeiMausHoch(tMaustaste::mbLeft, 0, 300, 20);
    attrappe->NachrichtenVerarbeiten();
    ASSERT_EQ(s.Auswahlanzahl(), 0u);
    for (const tEdit* feld : {f->HoeheFeld, f->BreiteFeld, f->LinksFeld, f->UntenFeld}) EXPECT_EQ(feld->Beschriftung(), "");
    EXPECT_FALSE(f->EigenschaftenGruppe->Aktiviert());
}

}  // namespace
}  // namespace km
