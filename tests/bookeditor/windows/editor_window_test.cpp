// Real editor windows on the recording backend: the list's entries follow the editors
// through "Sichern unter" and close, and nothing freed is reached afterwards (the
// sanitizers watch the walks).
#include "bookeditor/windows/editor_window.h"

#include <gtest/gtest.h>

#include "fake_list_editor.h"
#include "base/settings/firm_settings.h"
#include "forms/controls.h"
#include "forms/fake_backend.h"

namespace km::test {
namespace {

class EchteEditorfensterTest : public EditorfensterTest {
  protected:
    void SetUp() override {
        EditorfensterTest::SetUp();
        ListenfensterErzeugen = [](const tDateiauftrag& a) { return GelistetesEditorfensterErzeugen(nullptr, a); };
    }
    void TearDown() override {
        AlleEditorenSchliessen();
        attrappe->NachrichtenVerarbeiten();
        EditorfensterTest::TearDown();
    }
    static tGelisteterEditor& K() { return static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K; }
};

TEST_F(EchteEditorfensterTest, SichernUnterSchliessenUndAllesSichern) {
    Notebookdaten2.AutoBackupVerzeichnis = TextAusUtf8((Firma / "bk").string());
    DateiSchreiben("A.TXT", "eins\nzwei\ndrei\n");
    DateiSchreiben("C.TXT", "c\n");
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 2, 2, 1));
    tGelisteterEditor& a = K();
    EXPECT_EQ(a.CursorLesen().Zeile, 2);
    EXPECT_EQ(a.Buchungsjahr, 2024);
    EXPECT_TRUE(a.Wirtsfenster->Sichtbar());
    ASSERT_TRUE(AktiviereDatei("24/C.TXT", 0, 2, 1));
    tGelisteterEditor& c = K();
    a.SicherungGeschrieben = c.SicherungGeschrieben = true;
    ASSERT_TRUE(a.SpeichernUnter(Voll("B.TXT")));
    EXPECT_EQ(EditorZuDateiSuchen(Voll("b.txt")), a.Eintrag.get());
    // C closes (unchanged, no question) and is freed by the message loop.
    c.Wirtsfenster->Schliessen();
    EXPECT_EQ(Editorliste.Dateiliste.size(), 1u);
    attrappe->NachrichtenVerarbeiten();
    a.ZeileNachNummerErsetzen(1, "neu");
    ASSERT_TRUE(EditorenGeaendert());
    EXPECT_TRUE(AlleEditorenSichern().empty());
    EXPECT_FALSE(EditorenGeaendert());
    EXPECT_EQ(DateiLesen(Jahr / "B.TXT").substr(0, 4), "neu\r");
    EXPECT_EQ(DateiLesen(Jahr / "A.TXT"), "eins\nzwei\ndrei\n");
    EXPECT_TRUE(EditorlisteSchreiben());
    EXPECT_EQ(DateiLesen(Firma / "bk" / "editorliste.txt"), "24/B.TXT\n");
    // The renamed file is the open window; the old name opens a new one.
    ASSERT_TRUE(AktiviereDatei("24/b.txt", 3, 2, 1));
    EXPECT_EQ(&K(), &a);
    EXPECT_EQ(a.CursorLesen().Zeile, 3);
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 0, 2, 1));
    EXPECT_NE(&K(), &a);
    EXPECT_EQ(Editorliste.Dateiliste.size(), 2u);
}

// The caption is the status line: a file opened at a line, new or already open, shows that
// line at once, not the position before the jump until a timer tick.
TEST_F(EchteEditorfensterTest, TitelZeigtDieAngesteuerteZeileSofort) {
    DateiSchreiben("A.TXT", "eins\nzwei\ndrei\n");
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 2, 2, 1));
    tGelisteterEditor& a = K();
    EXPECT_EQ(a.Wirtsfenster->Beschriftung(), a.DateinameLesen() + " (1,2)");
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 3, 2, 1));
    EXPECT_EQ(&K(), &a);
    EXPECT_EQ(a.Wirtsfenster->Beschriftung(), a.DateinameLesen() + " (1,3)");
    // Without a line the window comes to the front with the position it has.
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 0, 2, 1));
    EXPECT_EQ(a.Wirtsfenster->Beschriftung(), a.DateinameLesen() + " (1,3)");
}

TEST_F(EchteEditorfensterTest, RechtsklickZeigtDasPopupmenueDesEditors) {
    DateiSchreiben("A.TXT", "eins\n");
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 0, 2, 1));
    tGelisteterEditor& a = K();
    ASSERT_NE(a.Popupmenue, nullptr);
    EXPECT_FALSE(a.Popupmenue->Unterpunkte().empty());
    auto* nativ = static_cast<tNativAttrappe*>(a.Nativ());
    a.BeiMausNieder(tMaustaste::mbRight, 0, 30, 12);
    a.BeiMausHoch(tMaustaste::mbRight, 0, 30, 12);
    EXPECT_EQ(nativ->Popup, a.Popupmenue);
    EXPECT_EQ(nativ->Popupposition, (tPunkt{30, 12}));
}

TEST_F(EchteEditorfensterTest, DosZeichensatzDerFirmaAusserWennDerAufruferWindowsBehaelt) {
    const bool vorher = Daten2.WinTrotzdemIBM;
    DateiSchreiben("A.TXT", "\x84\n");
    DateiSchreiben("B.TXT", "b\n");
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 0, 2, 1));
    EXPECT_FALSE(Editorliste.AktuellerEditor->DosText());
    Daten2.WinTrotzdemIBM = true;
    ASSERT_TRUE(AktiviereDatei("24/B.TXT", 0, 2, 1, 1, true));
    EXPECT_FALSE(Editorliste.AktuellerEditor->DosText());
    AlleEditorenSchliessen();
    attrappe->NachrichtenVerarbeiten();
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 0, 2, 1));
    EXPECT_TRUE(Editorliste.AktuellerEditor->DosText());
    Daten2.WinTrotzdemIBM = vorher;
}

TEST_F(EchteEditorfensterTest, SchliessenMerktDasFensterUndAlleSchliessenLeertDieListe) {
    DateiSchreiben("A.TXT", "1\n2\n3\n4\n");
    attrappe->Bildschirm = {1200, 800};
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 4, 2, 1));
    K().Wirtsfenster->GrenzenSetzen(11, 22, 333, 444);
    ASSERT_TRUE(AlleEditorenSchliessen(true));
    attrappe->NachrichtenVerarbeiten();
    EXPECT_TRUE(Editorliste.Dateiliste.empty());
    const EditorenRecord& e = dngemeinsam.Editoren[1];
    EXPECT_EQ(e.Dateiname, Voll("A.TXT"));
    EXPECT_EQ(e.Left, 11);
    EXPECT_EQ(e.Top, 22);
    EXPECT_EQ(e.Width, 333);
    EXPECT_EQ(e.Height, 444);
    EXPECT_EQ(e.Zeilennummer, 4);
    EXPECT_EQ(e.Editortyp, 2);
    EXPECT_TRUE(e.Restaurieren);
    // Reopened at its remembered place.
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 0, 2, 1));
    EXPECT_EQ(K().Wirtsfenster->Links(), 11);
    EXPECT_EQ(K().Wirtsfenster->Breite(), 333);
}

TEST_F(EchteEditorfensterTest, SchliessenNimmtDieWeiterenFensterMit) {
    DateiSchreiben("A.TXT", "x\n");
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 0, 2, 1));
    tGelisteterEditor& a = K();
    a.WeitereAnsichtOeffnen();
    ASSERT_EQ(a.Dokument->Ansichten.size(), 2u);
    const std::weak_ptr<tEditorDokument> dokument = a.Dokument;
    a.Wirtsfenster->Schliessen();
    attrappe->NachrichtenVerarbeiten();
    EXPECT_TRUE(Editorliste.Dateiliste.empty());
    // Every view has let go of the text: no window of it is left.
    EXPECT_TRUE(dokument.expired());
}

TEST_F(EchteEditorfensterTest, FehlendeBuchungsdateiOhneVorlageOeffnetLeerUndUngeaendert) {
    attrappe->Meldungen.clear();
    ASSERT_TRUE(AktiviereDatei("24/BUCH07.TXT", 0, 2, 1));
    EXPECT_EQ(K().DateinameLesen(), Voll("BUCH07.TXT"));
    EXPECT_FALSE(K().GeaendertLesen());
    EXPECT_LE(K().ZeilenanzahlLesen(), 1);
    for (const tMeldung& m : attrappe->Meldungen) EXPECT_EQ(m.Text.find("BUCH07"), std::string::npos) << m.Text;
}

}  // namespace
}  // namespace km::test
