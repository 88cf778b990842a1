// The window list: one window per file however its name is spelt, the fallbacks for a
// missing file, the walks over all windows after some of them closed or were renamed,
// the cascade, editorliste.txt and the jump to an account's place in the outputs.
#include "bookeditor/windows/editor_list.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "accounts/chart/chart_loader.h"
#include "base/files/output_files.h"
#include "base/text/text_basics.h"
#include "bookeditor/windows/file_names.h"
#include "dialogs/user_data.h"
#include "fake_list_editor.h"

namespace km::test {
namespace {

using EditorlisteTest = EditorfensterTest;

TEST_F(EditorlisteTest, DieselbeDateiInAndererSchreibweiseGibtEinFensterUndSetztDenCursor) {
    DateiSchreiben("BUCH.TXT", "01.01.24 a 4000:1200 10,00\nzwei\ndrei\n");
    ASSERT_TRUE(AktiviereDatei("24/BUCH.TXT", 0, 2, 1));
    ASSERT_TRUE(AktiviereDatei("24/buch.txt", 3, 2, 1));
    ASSERT_TRUE(AktiviereDatei(Voll("Buch.Txt"), 2, 2, 0));
    EXPECT_EQ(erzeugt, 1);
    ASSERT_EQ(Editorliste.Dateiliste.size(), 1u);
    EXPECT_EQ(Aktuell()->nachVorne, 3);
    EXPECT_EQ(Aktuell()->cursor, 2);
    EXPECT_EQ(Aktuell()->Dateiname(), Voll("BUCH.TXT"));
    EXPECT_EQ(EditorZuDateiSuchen(Voll("bUcH.tXt")), Aktuell());
}

TEST_F(EditorlisteTest, EinLangerNameGibtEinFenster) {
    const std::string lang = std::string(200, 'L') + ".TXT";
    DateiSchreiben(lang, "x\n");
    ASSERT_GT(Voll(lang).size(), 150u);
    ASSERT_TRUE(AktiviereDatei("24/" + lang, 0, 11, 1));
    ASSERT_TRUE(AktiviereDatei(Voll(lang), 1, 11, 1));
    EXPECT_EQ(erzeugt, 1);
    EXPECT_NE(EditorZuDateiSuchen(Voll(lang)), nullptr);
}

// Open, "Sichern unter", close another window, then save all and write the editor
// list: the renamed window keeps its entry under its new name and is offered for
// saving; the closed window is freed and never reached again.
TEST_F(EditorlisteTest, SichernUnterUndSchliessenLassenDieListeBeiDenLebendenEditoren) {
    Notebookdaten2.AutoBackupVerzeichnis = TextAusUtf8((Firma / "backup").string());
    DateiSchreiben("A.TXT", "a\n");
    DateiSchreiben("C.TXT", "c\n");
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 0, 2, 1));
    auto* a = Aktuell();
    ASSERT_TRUE(AktiviereDatei("24/C.TXT", 0, 2, 1));
    auto* c = Aktuell();
    a->sicherung = c->sicherung = true;
    ASSERT_TRUE(a->SpeichernUnter(Voll("B.TXT")));
    a->zeilen = {"neu"};
    a->geaendert = true;
    c->geaendert = true;
    c->sichernGelingt = false;
    ASSERT_TRUE(c->Schliessen());  // freed now
    ASSERT_EQ(Editorliste.Dateiliste.size(), 1u);
    EXPECT_TRUE(EditorenGeaendert());
    EXPECT_TRUE(AlleEditorenSichern().empty());
    EXPECT_EQ(DateiLesen(Jahr / "B.TXT"), "neu\n");
    EXPECT_EQ(DateiLesen(Jahr / "A.TXT"), "a\n");
    EXPECT_TRUE(EditorlisteSchreiben());
    EXPECT_EQ(DateiLesen(Firma / "backup" / "editorliste.txt"), "24/B.TXT\n");
    // Reopening the renamed file brings its window forward.
    ASSERT_TRUE(AktiviereDatei("24/B.TXT", 0, 2, 1));
    EXPECT_EQ(erzeugt, 2);
    EXPECT_EQ(EditorZuDateiSuchen(Voll("A.TXT")), nullptr);
}

TEST_F(EditorlisteTest, FehlendeDateienJeNachTyp) {
    // A booking file without template: empty, unmodified, true.
    ASSERT_TRUE(AktiviereDatei("24/BUCH05.TXT", 0, 2, 1));
    EXPECT_TRUE(Aktuell()->zeilen.empty());
    EXPECT_FALSE(Aktuell()->Geaendert());
    EXPECT_TRUE(attrappe->Meldungen.empty());
    // Type 11, "Ja": the file is made and the answer is true.
    attrappe->Meldungsantworten = {mrYes};
    EXPECT_TRUE(AktiviereDatei("24/NEU.DLG", 0, 11, 1));
    EXPECT_TRUE(std::filesystem::exists(Jahr / "NEU.DLG"));
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_NE(attrappe->Meldungen[0].Text.find("gibt es noch nicht. Soll eine neue Datei angelegt werden ?"),
              std::string::npos);
    // "Nein": nothing made, false, the window is shown all the same.
    attrappe->Meldungsantworten = {mrNo};
    EXPECT_FALSE(AktiviereDatei("24/NICHT.DLG", 0, 11, 1));
    EXPECT_FALSE(std::filesystem::exists(Jahr / "NICHT.DLG"));
    EXPECT_EQ(Aktuell()->nachVorne, 1);
}

TEST_F(EditorlisteTest, BuchungsdateiAusDerVorlageMitIhremZeitraum) {
    // '#' in a booking line is a position marker: it stays, not the number 0
    std::ofstream(Firma / "VORLAGE.TXT") << "Zeitraum [ZR]\nohne\n01.[MMA].24 Verkauf #LADEN 8400:1000 10,00\n";
    Notebookdaten2.Programm[1].BuchungsdateiVorlage = "VORLAGE.TXT";
    attrappe->Meldungsantworten = {mrOk};
    ASSERT_TRUE(AktiviereDatei("24/BUCH03.TXT", 0, 2, 1));
    auto* e = Aktuell();
    EXPECT_TRUE(e->Geaendert());
    EXPECT_EQ(e->Dateiname(), TextAusUtf8((Firma / "24" / "BUCH03.TXT").string()));
    ASSERT_EQ(e->zeilen.size(), 3u);
    EXPECT_EQ(e->zeilen[0], "Zeitraum 03");
    EXPECT_EQ(e->zeilen[1], "ohne");
    EXPECT_EQ(e->zeilen[2], "01.03.24 Verkauf #LADEN 8400:1000 10,00");
    // A template that is not there: the message and false.
    Notebookdaten2.Programm[1].BuchungsdateiVorlage = "FEHLT.TXT";
    attrappe->Meldungsantworten = {mrOk, mrOk};
    EXPECT_FALSE(AktiviereDatei("24/BUCH04.TXT", 0, 2, 1));
    ASSERT_EQ(attrappe->Meldungen.size(), 3u);
    EXPECT_NE(attrappe->Meldungen[2].Text.find("FEHLT.TXT konnte nicht gefunden werden."), std::string::npos);
}

// The template every program names by default comes with the program: "Edit" on the
// settings' program page makes the firm's BUCHNEU.TXT from the program directory's.
TEST_F(EditorlisteTest, StandardvorlageKommtMitDemProgramm) {
    struct Aufraeumen {
        ~Aufraeumen() { ProgrammverzeichnisLiefern = nullptr; }
    } aufraeumen;
    ProgrammverzeichnisLiefern = [] { return std::string(KM_BEISPIELE) + "/../progdata/"; };
    Notebookdaten2.Programm[1].BuchungsdateiVorlage = "BUCHNEU.TXT";
    attrappe->Meldungsantworten = {mrOk, mrOk};
    ASSERT_TRUE(AktiviereDatei("BUCHNEU.TXT", 0, 2, 1));
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_NE(attrappe->Meldungen[0].Text.find("Standard-Vorlage BUCHNEU.TXT angelegt."), std::string::npos);
    auto* e = Aktuell();
    EXPECT_TRUE(e->Geaendert());
    // Comments only: a booking file made from it books nothing the user did not write.
    ASSERT_FALSE(e->zeilen.empty());
    for (std::string z : e->zeilen) {
        if (!z.empty() && z.back() == '\r') z.pop_back();
        EXPECT_TRUE(z.empty() || z.starts_with("//")) << z;
    }
}

TEST_F(EditorlisteTest, JournalOeffnetNurLesendAlsTyp7) {
    DateiSchreiben("JOURNAL1.ANE", "x\n");
    ASSERT_TRUE(AktiviereDatei("24/journal1.ane", 0, 11, 1));
    EXPECT_TRUE(Aktuell()->NurLesen());
    EXPECT_EQ(Aktuell()->Editortyp(), 7);
    // Any other file the caller wants read-only, and a file read-only on disk.
    DateiSchreiben("GESCHUETZT.TXT", "x\n");
    ::chmod((Jahr / "GESCHUETZT.TXT").c_str(), 0444);
    ASSERT_TRUE(AktiviereDatei("24/GESCHUETZT.TXT", 0, 2, 1));
    // Read-only on disk for every user, root included: the lock of a booking file.
    EXPECT_TRUE(Aktuell()->NurLesen());
    DateiSchreiben("OFFEN.TXT", "x\n");
    ASSERT_TRUE(AktiviereDatei("24/OFFEN.TXT", 0, 14, 1, 1, false, true));
    EXPECT_TRUE(Aktuell()->NurLesen());
}

TEST_F(EditorlisteTest, KaskadeUndSicherungskopienOhneGedaechtnis) {
    attrappe->Bildschirm = {1200, 800};
    // A remembered window of the file the backup belongs to is not taken by type 17.
    dngemeinsam.Editoren[1].Dateiname = "/irgendwo/SICHER.TXT";
    dngemeinsam.Editoren[1].Left = 7;
    dngemeinsam.Editoren[1].Width = 70;
    dngemeinsam.Editoren[1].Height = 70;
    std::vector<tRechteck> plaetze;
    for (int i = 1; i <= 10; ++i) {
        const std::string n = i == 10 ? "SICHER.TXT" : "D" + std::to_string(i) + ".TXT";
        DateiSchreiben(n, "x\n");
        ASSERT_TRUE(AktiviereDatei("24/" + n, 0, i == 10 ? 17 : 11, 1));
        plaetze.push_back(Aktuell()->platz);
    }
    const tRechteck standard{300, 200, 300 + 400, 200 + 400};
    EXPECT_EQ(plaetze[0], standard);
    const tRechteck zehnter{435, 335, 835, 735};
    EXPECT_EQ(plaetze[9], zehnter);
    EXPECT_EQ(Editorliste.Kaskade, 10);
    // Closing the backup remembers nothing.
    ASSERT_TRUE(Aktuell()->Schliessen());
    EXPECT_EQ(dngemeinsam.Editoren[1].Left, 7);
    EXPECT_TRUE(dngemeinsam.Editoren[2].Dateiname.empty());
}

TEST_F(EditorlisteTest, AlleSchliessenHaeltBeimErstenDasOffenBleibt) {
    for (const char* n : {"A.TXT", "B.TXT", "C.TXT"}) {
        DateiSchreiben(n, "x\n");
        ASSERT_TRUE(AktiviereDatei(std::string("24/") + n, 0, 2, 1));
    }
    static_cast<tFakeEditor*>(Editorliste.Dateiliste[1].Editor)->schliessenErlaubt = false;
    EXPECT_FALSE(AlleEditorenSchliessen(true));
    ASSERT_EQ(Editorliste.Dateiliste.size(), 2u);
    EXPECT_EQ(fenster.size(), 2u);
    // The first was remembered for the next start.
    EXPECT_TRUE(dngemeinsam.Editoren[1].Restaurieren);
    static_cast<tFakeEditor*>(Editorliste.Dateiliste[0].Editor)->schliessenErlaubt = true;
    EXPECT_TRUE(AlleEditorenSchliessen());
    EXPECT_TRUE(Editorliste.Dateiliste.empty());
    EXPECT_TRUE(fenster.empty());
    EXPECT_FALSE(dngemeinsam.Editoren[2].Restaurieren);
}

TEST_F(EditorlisteTest, EingabedateienSichernMeldetWasNichtGesichertWurde) {
    DateiSchreiben("BUCH.TXT", "alt\n");
    DateiSchreiben("AUSGABE.TXT", "alt\n");
    ASSERT_TRUE(AktiviereDatei("24/BUCH.TXT", 0, 2, 1));
    auto* buch = Aktuell();
    ASSERT_TRUE(AktiviereDatei("24/AUSGABE.TXT", 0, 14, 1));
    auto* ausgabe = Aktuell();
    buch->zeilen = {"neu"};
    buch->geaendert = ausgabe->geaendert = true;
    buch->sichernGelingt = false;
    EXPECT_EQ(EingabedateienSichern(), std::vector<std::string>{Voll("BUCH.TXT")});
    EXPECT_EQ(ausgabe->gespeichert, 0);
    buch->sichernGelingt = true;
    dngemeinsam.NeueNotebookdaten.AktJahr = "24";
    EXPECT_TRUE(EingabedateienSichern().empty());
    EXPECT_EQ(DateiLesen(Jahr / "BUCH.TXT"), "neu\n");
    // Saving a booking file of the year directory marks the inputs as changed.
    EXPECT_TRUE(Editorliste.EingabedateienGeaendert);
    AusgabedateienNeuLaden();
    EXPECT_EQ(ausgabe->neuGeladen, 1);
    EXPECT_EQ(buch->neuGeladen, 0);
}

TEST_F(EditorlisteTest, NachDemSichernDieCodes2Und153) {
    EditorlistenHauptfenster.JobLaeuft = [] { return false; };
    bool kontenplan = false;
    std::string taxonomie;
    EditorlistenHauptfenster.KontenplanGeaendert = [&] { kontenplan = true; };
    EditorlistenHauptfenster.TaxonomiedateiMerken = [&](const std::string& n) { taxonomie = n; };
    NachDemSichern("/x/KONTPLAN", 1);
    NachDemSichern("/x/S.SKT", 6);
    NachDemSichern("/x/BUCH.TXT", 2);
    NachDemSichern("/x/TAX.TXT", 16);
    EXPECT_TRUE(kontenplan);
    EXPECT_EQ(taxonomie, "/x/TAX.TXT");
    EXPECT_EQ(gepostet, (std::vector<std::int64_t>{2, 2, 153}));
    // During a run the chart and scripts wait for the next one.
    EditorlistenHauptfenster.JobLaeuft = [] { return true; };
    gepostet.clear();
    NachDemSichern("/x/S.SKT", 6);
    EXPECT_TRUE(gepostet.empty());
}

TEST_F(EditorlisteTest, KontoInAusgabedateiZeigenLiestKontoPlusEineZeile) {
    // The output directory is the firm directory; the run names its outputs from there.
    std::ofstream(Firma / "KTOPOS1.TXT") << "Kopf\nA KONTEN.TXT 5\nB 24/BILANZ MIT BLANK.TXT 12\nC KONTEN.TXT x\n";
    DateiSchreiben("BILANZ MIT BLANK.TXT", "x\n");
    ASSERT_EQ(AusgabeverzeichnisErmitteln(), "");
    KontoInAusgabedateiZeigen(2);
    ASSERT_EQ(erzeugt, 1);
    EXPECT_EQ(Aktuell()->Dateiname(), Voll("BILANZ MIT BLANK.TXT"));
    EXPECT_EQ(Aktuell()->cursor, 13);
    EXPECT_EQ(Aktuell()->Editortyp(), 14);
    // A bad line number and a short file do nothing.
    KontoInAusgabedateiZeigen(3);
    KontoInAusgabedateiZeigen(4);
    EXPECT_EQ(erzeugt, 1);
    // Changed inputs: "Ja" remembers the account and starts the run.
    Editorliste.EingabedateienGeaendert = true;
    attrappe->Meldungsantworten = {mrYes};
    KontoInAusgabedateiZeigen(1);
    EXPECT_EQ(Editorliste.KontoNachLauf, 1);
    EXPECT_EQ(gepostet, std::vector<std::int64_t>{4});
    // No file yet: "Nein" forgets the account.
    std::filesystem::remove(Firma / "KTOPOS1.TXT");
    attrappe->Meldungsantworten = {mrNo};
    KontoInAusgabedateiZeigen(1);
    EXPECT_EQ(Editorliste.KontoNachLauf, 0);
    EXPECT_EQ(erzeugt, 1);
}

TEST_F(EditorlisteTest, EditorlisteSchreibenUeberDieAtomareDatei) {
    Notebookdaten2.AutoBackupVerzeichnis = TextAusUtf8((Firma / "neu" / "bk").string());
    DateiSchreiben("A.TXT", "x\n");
    DateiSchreiben("B.TXT", "x\n");
    ASSERT_TRUE(AktiviereDatei("24/A.TXT", 0, 2, 1));
    ASSERT_TRUE(AktiviereDatei("24/B.TXT", 0, 2, 1));
    Aktuell()->sicherung = true;
    ASSERT_TRUE(EditorlisteSchreiben());
    EXPECT_EQ(DateiLesen(Firma / "neu" / "bk" / "editorliste.txt"), "24/B.TXT\n");
    // A directory in the file's place: the error line, the list stays.
    std::filesystem::remove(Firma / "neu" / "bk" / "editorliste.txt");
    std::filesystem::create_directories(Firma / "neu" / "bk" / "editorliste.txt");
    EXPECT_FALSE(EditorlisteSchreiben());
    EXPECT_EQ(Editorliste.Dateiliste.size(), 2u);
}

TEST_F(EditorlisteTest, DateiInZwischenablage) {
    DateiSchreiben("R.RTF", std::string("{\\rtf1 a\0b}", 11));
    DateiInZwischenablageKopieren(Voll("R.RTF"));
    EXPECT_EQ(attrappe->Zwischenablage["text/richtext"], std::string("{\\rtf1 a\0b}", 11));
    attrappe->Zwischenablage.clear();
    DateiInZwischenablageKopieren(Voll("FEHLT.RTF"));
    EXPECT_TRUE(attrappe->Zwischenablage.empty());
}

TEST_F(EditorlisteTest, KontenplanvorlageGiltFuerEineAktivierung) {
    DateiSchreiben("KONTPLAN", "alt\n");
    std::ofstream(Firma / "ANDERER.TXT") << "neu 1\nneu 2\n";
    Editorliste.Kontenplanvorlage = TextAusUtf8((Firma / "ANDERER.TXT").string());
    ASSERT_TRUE(AktiviereDatei("24/KONTPLAN", 0, 1, 1));
    auto* e = Aktuell();
    EXPECT_EQ(e->zeilen, (std::vector<std::string>{"neu 1", "neu 2"}));
    EXPECT_TRUE(e->Geaendert());
    EXPECT_EQ(e->Dateiname(), Voll("KONTPLAN"));
    EXPECT_TRUE(Editorliste.Kontenplanvorlage.empty());
    e->zeilen = {"eigene"};
    ASSERT_TRUE(AktiviereDatei("24/KONTPLAN", 0, 1, 1));
    EXPECT_EQ(e->zeilen, std::vector<std::string>{"eigene"});
}

TEST(Ausgabemenu, EintragUndPosition) {
    const std::vector<std::string> liste{"a", "b"};
    EXPECT_EQ(*AusgabemenuEintrag(liste, 2), "b");
    EXPECT_EQ(AusgabemenuEintrag(liste, 3), nullptr);
    EXPECT_EQ(AusgabemenuEintrag(liste, 0), nullptr);
    EXPECT_EQ(AusgabemenuPosition(liste, AusgabemenuEintrag(liste, 1)), 1);
    EXPECT_EQ(AusgabemenuPosition(liste, nullptr), 0);
}

}  // namespace
}  // namespace km::test
