// The if-conditions window and the window list on the recording backend: the check list
// filled from the condition buffer, a changed mark choosing the script conditions and
// asking the main window to read the field, placement and flags on showing and closing;
// the window list showing the visible windows and bringing the clicked one to the front.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/logic/conditions.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "dialogs/command_codes.h"
#include "dialogs/settings_record.h"
#include "gui/programs/condition_words.h"
#include "gui/programs/if_window.h"
#include "gui/programs/program_switch.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using IfFenster = KamorFixture;

TEST_F(IfFenster, ListeAusDemPufferUndGewaehlteBedingungen) {
    Starten();
    auto& puffer = *Bedingungen.AlleBedingungsvariablen;
    puffer.fill(std::string());
    for (const char* w : {"QUARTAL", "(LINUX)", "BILANZ", "VORJAHR"}) BedingungsvariableEintragen(w, puffer);
    BedingungsvariableSetzen("VORJAHR", true, false);
    tBedingungsfenster& f = IfbedingungsfensterHolen(*Fenster);
    std::vector<std::int64_t> befehle;
    f.Befehl = [&](std::int64_t c) { befehle.push_back(c); };
    IfbedingungslisteFuellen(f, "bilanz;x");
    tCheckListBox& l = *f.BedingungenListe;
    ASSERT_EQ(l.Eintraege, (std::vector<std::string>{"(LINUX)", "BILANZ", "QUARTAL", "VORJAHR"}));
    EXPECT_FALSE(l.EintragAktiviert(0));
    EXPECT_TRUE(l.Markiert(0));   // the built-in LINUX is defined
    EXPECT_TRUE(l.Markiert(1));   // a whole word of the field, in any case
    EXPECT_FALSE(l.Markiert(2));
    EXPECT_TRUE(l.Markiert(3));   // defined
    EXPECT_EQ(WoerterVerbinden(Skriptbedingungen.Woerter), "(LINUX) BILANZ VORJAHR");

    // Showing: caption, placement slot 7, open flag, command 126.
    dngemeinsam.NeueNotebookdaten.Formpos[IfFensterFormpos] = {};
    f.Show();
    EXPECT_EQ(f.Beschriftung(), "If-Bedingungen in Skriptdateien");
    EXPECT_TRUE(Skriptbedingungen.IfFensterOffen);
    EXPECT_FALSE(f.FensterListe->Sichtbar());
    EXPECT_EQ(befehle, (std::vector<std::int64_t>{126}));

    // The user checks QUARTAL (space bar on its line) and unchecks VORJAHR.
    l.ItemIndex = 2;
    l.BeiTasteNieder(VK_SPACE, 0);
    l.MarkierungVomBenutzer(3, false);
    EXPECT_EQ(WoerterVerbinden(Skriptbedingungen.Woerter), "(LINUX) BILANZ QUARTAL");
    EXPECT_EQ(befehle, (std::vector<std::int64_t>{126, 126, 126}));
    EXPECT_EQ(f.LetzterIndex, 3);

    // The bracketed word cannot be changed.
    l.MarkierungVomBenutzer(0, false);
    EXPECT_TRUE(l.Markiert(0));

    // Closing stores the placement and asks once more for the field.
    const std::int32_t breite = f.Mindestgroesse().X + 20;
    f.GrenzenSetzen(100, 100, breite, f.Mindestgroesse().Y + 20);
    f.OkKnopf->BeiKlick();
    EXPECT_FALSE(f.Sichtbar());
    EXPECT_FALSE(Skriptbedingungen.IfFensterOffen);
    EXPECT_TRUE(f.NeuLaden);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.Formpos[IfFensterFormpos].Width, breite);
    EXPECT_EQ(befehle.size(), 4u);

    // Without words the list shows the hint, which cannot be checked.
    puffer.fill(std::string());
    IfbedingungslisteFuellen(f, "");
    ASSERT_EQ(l.Anzahl(), 1);
    EXPECT_EQ(TextAusUtf8(l.Eintraege[0]), IfFensterHinweis);
    EXPECT_FALSE(l.EintragAktiviert(0));
    EXPECT_TRUE(Skriptbedingungen.Woerter[0].empty());
}

// The user's marks in the window reach the main window's field and the defined words:
// a marked word that nothing defined yet joins them, an unmarked word of the field leaves
// them, and both stay so after the window closed.
TEST_F(IfFenster, MarkierungenGelangenInsFeldUndInDieDefiniertenWoerter) {
    Starten();
    auto& puffer = *Bedingungen.AlleBedingungsvariablen;
    puffer.fill(std::string());
    for (const char* w : {"BILANZ", "QUARTAL", "UNTERSCHRIFT"}) BedingungsvariableEintragen(w, puffer);
    Fenster->WennFeld->TextVomBenutzer("bilanz");
    Fenster->IfbedAuslesenNachholen();
    Fenster->IfbedingungsfensterStarten();
    Schicht->NachrichtenVerarbeiten();
    ASSERT_NE(Bedingungsfenster, nullptr);
    tCheckListBox& l = *Bedingungsfenster->BedingungenListe;
    const auto zeile = [&](const std::string& w) {
        const auto i = std::find(l.Eintraege.begin(), l.Eintraege.end(), w);
        return i == l.Eintraege.end() ? -1 : static_cast<std::int32_t>(i - l.Eintraege.begin());
    };
    ASSERT_GE(zeile("BILANZ"), 0);
    ASSERT_GE(zeile("UNTERSCHRIFT"), 0);
    EXPECT_TRUE(l.Markiert(zeile("BILANZ")));
    EXPECT_EQ(InGrossbuchstaben(Fenster->WennFeld->Beschriftung()), "BILANZ");

    l.MarkierungVomBenutzer(zeile("UNTERSCHRIFT"), true);
    Schicht->NachrichtenVerarbeiten();
    EXPECT_EQ(InGrossbuchstaben(Fenster->WennFeld->Beschriftung()), "BILANZ UNTERSCHRIFT");
    EXPECT_TRUE(BedingungsvariableDefiniert("UNTERSCHRIFT"));

    l.MarkierungVomBenutzer(zeile("BILANZ"), false);
    Schicht->NachrichtenVerarbeiten();
    EXPECT_EQ(Fenster->WennFeld->Beschriftung(), "UNTERSCHRIFT");
    EXPECT_FALSE(BedingungsvariableDefiniert("BILANZ"));

    Bedingungsfenster->OkKnopf->BeiKlick();
    Schicht->NachrichtenVerarbeiten();
    EXPECT_FALSE(Bedingungsfenster->Sichtbar());
    EXPECT_EQ(Fenster->WennFeld->Beschriftung(), "UNTERSCHRIFT");
    // A run reads the field again: the choice holds.
    Fenster->IfbedAuslesenNachholen();
    EXPECT_TRUE(BedingungsvariableDefiniert("UNTERSCHRIFT"));
    EXPECT_FALSE(BedingungsvariableDefiniert("BILANZ"));
}

TEST_F(IfFenster, FensterlisteBringtDasGeklickteFensterNachVorne) {
    Starten();
    std::unique_ptr<tFormular> a(Erzeugen<tFormular>(nullptr));
    a->BeschriftungSetzen("Editor A");
    a->Show();
    std::unique_ptr<tFormular> versteckt(Erzeugen<tFormular>(nullptr));
    versteckt->BeschriftungSetzen("versteckt");
    versteckt->HandleSicherstellen();
    Fenster->Senden(Botschaft::FensterlisteZeigen, 0);
    ASSERT_NE(Fensterlistenfenster, nullptr);
    tBedingungsfenster& liste = *Fensterlistenfenster;
    EXPECT_TRUE(liste.Sichtbar());
    EXPECT_EQ(liste.Beschriftung(), "Fensterliste");
    EXPECT_FALSE(liste.BedingungenListe->Sichtbar());
    ASSERT_EQ(liste.FensterListe->Eintraege.size(), 2u);
    EXPECT_EQ(liste.FensterListe->Eintraege[0], Fenster->Beschriftung());
    EXPECT_EQ(liste.FensterListe->Eintraege[1], "Editor A");

    const std::int32_t vorher = Schicht->NativVon(*a)->NachVorneZahl;
    liste.FensterListe->AuswahlVomBenutzer(1);
    EXPECT_GT(Schicht->NativVon(*a)->NachVorneZahl, vorher);
    EXPECT_EQ(liste.FensterListe->ItemIndex, -1);

    // A window that closed is gone from the list one timer tick after the next.
    versteckt->Show();
    a.reset();
    Fenstergeschlossen = true;
    Fenster->ProgrammeImTakt();
    EXPECT_EQ(liste.FensterListe->Eintraege.size(), 2u);
    Fenster->ProgrammeImTakt();
    EXPECT_EQ(liste.FensterListe->Eintraege, (std::vector<std::string>{Fenster->Beschriftung(), "versteckt"}));

    // A line whose window has gone meanwhile does nothing.
    liste.Fensterliste.push_back(nullptr);
    liste.FensterListe->Eintraege.push_back("weg");
    liste.FensterListe->AuswahlVomBenutzer(2);

    // "Hilfe" tells how the list works.
    liste.HilfeKnopf->BeiKlick();
    ASSERT_FALSE(Schicht->Meldungen.empty());
    EXPECT_EQ(TextAusUtf8(Schicht->Meldungen.back().Text), FensterlisteHilfetext);
}

// Escape closes both forms of the window as their "OK" does: the window list that
// Escape opened from the main window goes again with a second Escape.
TEST_F(IfFenster, EscapeSchliesstBeideFormen) {
    Starten();
    Fenster->IfbedingungsfensterStarten();
    Schicht->NachrichtenVerarbeiten();
    ASSERT_NE(Bedingungsfenster, nullptr);
    ASSERT_TRUE(Bedingungsfenster->Sichtbar());
    Bedingungsfenster->BeiTasteNieder(VK_ESCAPE, 0);
    Schicht->NachrichtenVerarbeiten();
    EXPECT_FALSE(Bedingungsfenster->Sichtbar());
    EXPECT_FALSE(Skriptbedingungen.IfFensterOffen);

    Fenster->Senden(Botschaft::FensterlisteZeigen, 0);
    ASSERT_NE(Fensterlistenfenster, nullptr);
    ASSERT_TRUE(Fensterlistenfenster->Sichtbar());
    Fensterlistenfenster->BeiTasteNieder(VK_ESCAPE, 0);
    EXPECT_FALSE(Fensterlistenfenster->Sichtbar());
}

}  // namespace
}  // namespace km

#include "gui/lock/lock_window.h"
#include "support/layout_check.h"

namespace km {
namespace {

// Both forms of tBedingungsfenster and the lock window fit their texts at scale factors 1 and 2.
// The placement saved on closing is the size the user saw, already fitted to the font:
// the window of a later session shows it at that size, not scaled by the fit again.
TEST_F(IfFenster, GesichertePlatzierungWirdNichtNochmalsSkaliert) {
    Starten();
    Schicht->Skalierung = 2;
    // a screen that holds the window at that scale, so that its placement is restored
    Schicht->Bildschirm = {8000, 6000};
    std::unique_ptr<tBedingungsfenster> f(Erzeugen<tBedingungsfenster>(nullptr, false));
    f->Befehl = [](std::int64_t) {};
    f->Show();
    f->GrenzenSetzen(40, 60, f->Breite() + 30, f->Hoehe() + 20);
    const std::int32_t breite = f->Breite(), hoehe = f->Hoehe();
    f->Schliessen();
    f.reset();
    std::unique_ptr<tBedingungsfenster> neu(Erzeugen<tBedingungsfenster>(nullptr, false));
    neu->Befehl = [](std::int64_t) {};
    neu->Show();
    EXPECT_EQ(neu->Links(), 40);
    EXPECT_EQ(neu->Breite(), breite);
    EXPECT_EQ(neu->Hoehe(), hoehe);
    neu->Schliessen();
}

TEST_F(IfFenster, LayoutAufDerAttrappe) {
    Starten();
    for (std::int32_t skala : {1, 2}) {
        Schicht->Skalierung = skala;
        for (bool fensterliste : {false, true}) {
            std::unique_ptr<tBedingungsfenster> f(Erzeugen<tBedingungsfenster>(nullptr, fensterliste));
            f->Show();
            EXPECT_EQ(test::LayoutPruefen(*f), std::vector<std::string>{}) << skala << fensterliste;
        }
        std::unique_ptr<tSperrfenster> sperre(Erzeugen<tSperrfenster>(nullptr));
        sperre->Show();
        EXPECT_EQ(test::LayoutPruefen(*sperre), std::vector<std::string>{}) << skala;
    }
}

}  // namespace
}  // namespace km
