// kamor in its own program directory, on the sample firm shipped there, as
// scripts/kamor.sh starts it, with a user-data directory chosen at an earlier start:
// what the user's work changes and what the program writes lands in the user-data
// directory, what the user has there is what the menus and windows find, and the
// program directory stays byte for byte as it was. The last tests run as a user who may
// not write the program directory at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal_store.h"
#include "accounts/journal/journal_files.h"
#include "base/logic/longset.h"
#include "base/files/input_files.h"
#include "base/text/code_pages.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/command_codes.h"
#include "dialogs/settings_record.h"
#include "forms/keys.h"
#include "gui/dlgeditor/dialog_editor.h"
#include "gui/editors/editor_connection.h"
#include "gui/records/log_compare.h"
#include "gui/lock/lock_window.h"
#include "gui/taxonomy/taxonomy_view.h"
#include "processing/script/commands_values.h"
#include "kamor_fixture.h"
#include "support/other_user.h"

namespace km {
namespace {

using test::Unterschiede;
using test::Verzeichnisstand;

class Programmverzeichnis : public KamorFixture {
  protected:
    fs::path Nutzer;
    std::map<std::string, std::string> Vorher;

    void SetUp() override {
        KamorFixture::SetUp();
        fs::remove_all(Firma);
        fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz", Firma, fs::copy_options::recursive);
        Nutzer = Wurzel / "nutzer";
        fs::create_directories(Nutzer);
    }
    void Merken() { Vorher = Verzeichnisstand(Firma); }
    // What changed in the program directory since Merken, one line per entry.
    std::string Veraenderungen() const { return Unterschiede(Vorher, Verzeichnisstand(Firma)); }

    static tGelisteterEditor& Editor() { return static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K; }
    static std::string Meldungstexte(const tFensterschichtAttrappe& s) {
        std::string t;
        for (const auto& m : s.Meldungen) t += m.Text + "|";
        return t;
    }
};

// The input menu asks for the file the run and the carry-forward use: the user's copy.
// A starter file is written into the user-data directory, and the editor opens it
// there. Budget and positions open the year's shipped files the run reads, and the
// booking history is found where the runs wrote it.
TEST_F(Programmverzeichnis, EingabemenueUndStarterdateienMitDenDateienDesNutzers) {
    fs::remove(Firma / "25" / "AB.TXT");
    Merken();
    ImProgrammverzeichnisStarten(Nutzer);
    Fenster->GeoeffneteDateien.clear();
    // Missing everywhere: the question, and "Ja" writes the starter file for the user.
    Schicht->Meldungsantworten = {mrYes, mrOk};
    Fenster->Menuepunkt("BestandskontenPunkt")->Klick();
    ASSERT_GE(Schicht->Meldungen.size(), 1u);
    EXPECT_EQ(TextAusUtf8(Schicht->Meldungen[0].Text).rfind("Die Datei 25/AB.TXT ist noch nicht vorhanden.", 0), 0u);
    ASSERT_TRUE(fs::exists(Nutzer / "25" / "AB.TXT")) << Meldungstexte(*Schicht);
    EXPECT_EQ(DateiLesen(Nutzer / "25" / "AB.TXT").rfind(TextAusUtf8("Anfangsbestände der Bestandskonten\r\n"), 0), 0u);
    ASSERT_NE(Editorliste.AktuellerEditor, nullptr);
    EXPECT_EQ(Editor().DateinameLesen(), TextAusUtf8((Nutzer / "25" / "AB.TXT").string()));
    // There now: opened without a question, as after a carry-forward.
    Schicht->Meldungen.clear();
    Fenster->Menuepunkt("BestandskontenPunkt")->Klick();
    EXPECT_EQ(Meldungstexte(*Schicht), "");

    Fenster->Menuepunkt("BudgetlimitePunkt")->Klick();
    Fenster->Menuepunkt("PositionsdateiPunkt")->Klick();
    DateiSchreiben(Nutzer / "25" / BuchhistDateiname(), "1 01.01.25 Probe\r\n");
    Fenster->Menuepunkt("BuchungshistoriePunkt")->Klick();
    EXPECT_EQ(Meldungstexte(*Schicht), "");
    EXPECT_EQ(Fenster->GeoeffneteDateien,
              (std::vector<std::string>{"25/AB.TXT", "25/AB.TXT", "25/BUDGET.TXT", "25/Position.txt",
                                        "25/" + BuchhistDateiname()}));
    EXPECT_EQ(Editor().DateinameLesen(), TextAusUtf8((Nutzer / "25" / BuchhistDateiname()).string()));
    EXPECT_EQ(Veraenderungen(), "");
}

// "Neues Jahr anlegen" makes the year in the user-data directory; the next start
// finds it there.
TEST_F(Programmverzeichnis, NeuesJahrImNutzerverzeichnis) {
    Merken();
    ImProgrammverzeichnisStarten(Nutzer);
    Schicht->Meldungsantworten = {mrYes};
    Fenster->Menuepunkt("NeuesJahrPunkt")->Klick();
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_TRUE(fs::is_directory(Nutzer / "27"));
    EXPECT_EQ(Fenster->Jahre.LetztesJahr, 2027);
    KamorBeenden(Fenster);
    Fenster = nullptr;
    ImProgrammverzeichnisStarten();
    EXPECT_EQ(Fenster->Jahre.ErstesJahr, 2025);
    EXPECT_EQ(Fenster->Jahre.LetztesJahr, 2027);
    EXPECT_EQ(Veraenderungen(), "");
}

// An editor on a file of the program directory locks the user's copy, keeps its
// automatic backup and the list of backups in the user-data directory and saves there;
// a closed editor leaves no lock file behind.
TEST_F(Programmverzeichnis, EditorSperrtSichertUndSpeichertBeimNutzer) {
    Merken();
    ImProgrammverzeichnisStarten(Nutzer);
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/BUCH.TXT", 0, 2, 1));
    tGelisteterEditor& k = Editor();
    EXPECT_FALSE(k.NurLesenPruefen());
    EXPECT_TRUE(fs::exists(Nutzer / "25" / ".BUCH.TXT.sperre"));
    k.BeiUtf8Zeichen("X");
    // The automatic backup comes after its interval and a rest of the keys.
    Schicht->ZeitVergehen(70000);
    EXPECT_EQ(DateiLesen(Nutzer / "autobackup" / "25" / "BUCH.TXT").substr(0, 1), "X");
    EXPECT_EQ(DateiLesen(Nutzer / "autobackup" / "editorliste.txt"), "25/BUCH.TXT\n");
    Editorliste.EingabedateienGeaendert = false;
    k.BeiTasteNieder(VK_F1 + 1, 0);
    EXPECT_FALSE(k.GeaendertLesen());
    EXPECT_EQ(DateiLesen(Nutzer / "25" / "BUCH.TXT"), "X" + DateiLesen(Firma / "25" / "BUCH.TXT"));
    // The saved copy is an input of the next run, as the year's file was.
    EXPECT_TRUE(Editorliste.EingabedateienGeaendert);
    EXPECT_EQ(k.DateinameLesen(), TextAusUtf8((Nutzer / "25" / "BUCH.TXT").string()));
    // Beside the user's copy the next year's file is still the program directory's.
    k.JahrOeffnen(1);
    EXPECT_EQ(Editor().DateinameLesen(), TextAusUtf8((Firma / "26" / "BUCH.TXT").string()));
    ASSERT_TRUE(AlleEditorenSchliessen(false));
    EXPECT_FALSE(fs::exists(Nutzer / "25" / ".BUCH.TXT.sperre"));
    EXPECT_EQ(Veraenderungen(), "");
}

// "Vergleichen" lists the logging folders the runs wrote into the user-data directory
// and compares their files.
TEST_F(Programmverzeichnis, VergleichMitDenProtokollenDesNutzers) {
    const fs::path protok = Nutzer / "25" / "Protok";
    DateiSchreiben(protok / "2025-03-01" / "BUCH.TXT", "a\r\n");
    DateiSchreiben(protok / "2025-03-02" / "BUCH.TXT", "a\r\nb\r\n");
    fs::last_write_time(protok / "2025-03-01", fs::last_write_time(protok / "2025-03-02") - std::chrono::hours(24));
    Merken();
    ImProgrammverzeichnisStarten(Nutzer);
    Fenster->Menuepunkt("VergleichenPunkt")->Klick();
    ASSERT_NE(Vergleichsfenster, nullptr);
    EXPECT_EQ(Meldungstexte(*Schicht), "");
    EXPECT_EQ(Vergleichsfenster->AeltereListe->Eintraege, (std::vector<std::string>{"2025-03-01", "2025-03-02"}));
    Vergleichsfenster->AeltereListe->AuswahlVomBenutzer(0);
    Vergleichsfenster->NeuereListe->AuswahlVomBenutzer(0);
    ASSERT_EQ(Vergleichsfenster->DateienListe->Anzahl(), 1);
    EXPECT_EQ(Vergleichsfenster->DateienListe->Zellen(1), (std::vector<std::string>{"BUCH.TXT", TextZuUtf8("erg\xE4nzt"), "BUCH.TXT"}));
    EXPECT_EQ(Veraenderungen(), "");
}

// The dialog editor writes its analysis and its test booking for the user, where the
// editor that shows them looks.
TEST_F(Programmverzeichnis, DialoganalyseUndTestbuchungBeimNutzer) {
    Merken();
    ImProgrammverzeichnisStarten(Nutzer);
    Fenster->Menuepunkt("BuchungsdialogEditierenPunkt")->Klick();
    ASSERT_EQ(Dialogeditoren().size(), 1u);
    tDialogeditor& d = *Dialogeditoren()[0];
    Schicht->Dateidialogantworten.push_back((Firma / "Buchungsdialoge" / "Barverkauf.DLG").string());
    d.Oeffnen();
    ASSERT_GT(d.Flaeche->Dokument.Elemente.size(), 1u);
    // Switching to testing computes the dialog and writes the analysis.
    d.ModusAuswahl->AuswahlVomBenutzer(1);
    ASSERT_TRUE(fs::exists(Nutzer / "DialogAnalyse.txt"));
    d.MenuDialoganalyse->Klick();
    EXPECT_EQ(Editor().DateinameLesen(), TextAusUtf8((Nutzer / "DialogAnalyse.txt").string()));
    d.Testausgabe();
    EXPECT_TRUE(fs::exists(Nutzer / "Testbuchung.txt")) << Meldungstexte(*Schicht);
    EXPECT_EQ(Editor().DateinameLesen(), TextAusUtf8((Nutzer / "Testbuchung.txt").string()));
    ASSERT_TRUE(AlleEditorenSchliessen(false));
    d.Schliessen();
    EXPECT_EQ(Veraenderungen(), "");
}

// Opening a dialog starts where the dialogs are: in the program directory's folder, while
// the user has none of his own; the user's folder, still empty, showed nothing to open.
TEST_F(Programmverzeichnis, DialogOeffnenZeigtDieMitgeliefertenDialoge) {
    Merken();
    ImProgrammverzeichnisStarten(Nutzer);
    Fenster->Menuepunkt("BuchungsdialogEditierenPunkt")->Klick();
    ASSERT_EQ(Dialogeditoren().size(), 1u);
    tDialogeditor& d = *Dialogeditoren()[0];
    d.Oeffnen();
    ASSERT_FALSE(Schicht->Dateidialoge.empty());
    EXPECT_EQ(Schicht->Dateidialoge.back().Startverzeichnis, (Firma / "Buchungsdialoge").string());
    // A dialog the user saved: his folder from now on.
    DateiSchreiben(Nutzer / "Buchungsdialoge" / "Eigener.dlg", "");
    d.Oeffnen();
    EXPECT_EQ(Schicht->Dateidialoge.back().Startverzeichnis, (Nutzer / "Buchungsdialoge").string());
    d.Schliessen();
    EXPECT_EQ(Veraenderungen(), "");
}

// The E-Bilanz view saves Taxonomie.skt and the items' comments for the user. They
// went by full name into the program directory.
TEST_F(Programmverzeichnis, TaxonomieUndKommentarBeimNutzer) {
    DateiSchreiben(Firma / "25" / "TAXONOMIE.CSV",
                   "Probe\r\nKopf\r\nbs;Bilanz;Bilanz;;\r\nbs.ass;Bilanz;Aktiva;;\r\n"
                   "bs.ass.fixAss;Bilanz;AV;;\r\nbs.ass.fixAss.tan;Bilanz;Sachanlagen;;\r\n");
    DateiSchreiben(Firma / "25" / "Taxonomie.skt", "***Konto 0420\r\n***sind bs.ass.fixAss.tan\r\n");
    Merken();
    const auto lauf = [] {
        if (!KontenLaden()) return false;
        tHeapmenge& h = HeapmengeAnhaengen("bs.ass.fixAss.tan");
        h.Art = tGruppentyp::gTaxonomie;
        LongsetEinfuegen(h.Mitglieder, KontoFinden("0420"));
        Wertbefehle.Taxonomiemengen = {"bs.ass.fixAss.tan"};
        Bildschirm->DatenGeladen();
        return true;
    };
    ImProgrammverzeichnisStarten(Nutzer, lauf);
    LaufFunktion = lauf;
    Fenster->Posten(Botschaft::TaxonomieDialogStarten, 0);
    ASSERT_TRUE(Abwarten([&] { return Fenster->Taxonomiefenster && Fenster->Taxonomiefenster->Sichtbar(); }));
    ASSERT_TRUE(JobEndeAbwarten());
    tTaxonomieauswahl& v = *Fenster->Taxonomiefenster;
    ASSERT_EQ(v.M.T.Anzahl(), 4);
    v.KontenmengenBaum->AuswahlVomBenutzer(4);
    v.KommentarMemo->BeiKlick();
    v.KommentarMemo->TextVomBenutzer("<p>Anlagen</p>");
    v.KontenmengenBaum->AuswahlVomBenutzer(3);  // leaving the item saves its comment
    std::string kommentar;
    for (const auto& e : fs::recursive_directory_iterator(Nutzer))
        if (e.path().filename() == "bs.ass.fixAss.tan.txt") kommentar = DateiLesen(e.path());
    EXPECT_EQ(kommentar, "<p>Anlagen</p>");
    // save the changes, and replace the hand-written file (kept as Taxonomie-ALT.skt)
    Schicht->Meldungsantworten = {mrYes, mrYes, mrOk};
    v.Schliessen();
    EXPECT_EQ(Fenster->Taxonomiefenster, nullptr);
    EXPECT_NE(DateiLesen(Nutzer / "25" / "Taxonomie.skt").find("***sind bs.ass.fixAss.tan"), std::string::npos)
        << Meldungstexte(*Schicht);
    // The question names the file replaced, the user's; it named the shipped one.
    EXPECT_NE(Meldungstexte(*Schicht).find("Die Datei " + (Nutzer / "25" / "Taxonomie.skt").string() +
                                           " wurde nicht von der E-Bilanz-Zuordnung geschrieben"),
              std::string::npos)
        << Meldungstexte(*Schicht);
    EXPECT_EQ(Veraenderungen(), "");
}

// The booking-file lock in a shared program directory locks the user's copy, made for
// it: the editors judge a file there by the copy its saves write, so a lock on the
// shipped file kept nothing from being changed.
TEST_F(Programmverzeichnis, SperreGiltDerKopieDesNutzers) {
    Merken();
    ImProgrammverzeichnisStarten(Nutzer);
    Eingabe.GeleseneBuchungsdateien = {{1, "BUCH.TXT"}};
    Schicht->Meldungsantworten = {mrYes};
    Schicht->Modalskripte.push_back([](tFormular& f) {
        auto& sperre = static_cast<tSperrfenster&>(f);
        sperre.BuchungsdateienListe->MarkierungVomBenutzer(0, true);
        EXPECT_TRUE(sperre.BuchungsdateienListe->Markiert(0));
        sperre.OkKnopf->BeiKlick();
    });
    SperrdialogAufrufen();
    ASSERT_TRUE(fs::exists(Nutzer / "25" / "BUCH.TXT")) << Meldungstexte(*Schicht);
    EXPECT_EQ(DateiLesen(Nutzer / "25" / "BUCH.TXT"), DateiLesen(Firma / "25" / "BUCH.TXT"));
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/BUCH.TXT", 0, 2, 1));
    EXPECT_EQ(Editor().DateinameLesen(), TextAusUtf8((Nutzer / "25" / "BUCH.TXT").string()));
    EXPECT_TRUE(Editor().NurLesenPruefen());
    ASSERT_TRUE(AlleEditorenSchliessen(false));
    fs::permissions(Nutzer / "25" / "BUCH.TXT", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Veraenderungen(), "");
}

// A round through the program as a user works with the sample firm: the sample's
// booking file edited and saved, a starter file for the year 2026, a new year, a
// dialog analysis, the end of the program (which saves the settings). The report names
// every check that failed and every message that says a file was not written; empty:
// all went well.
class Rundgang : public Programmverzeichnis {
  protected:
    std::string Ablaufen() {
        std::string bericht;
        const auto pruefen = [&bericht](bool ok, const std::string& was) {
            if (!ok) bericht += was + "\n";
        };
        NutzerverzeichnisVorgeben(Firma, Nutzer);
        ImProgrammverzeichnisStarten();
        if (!Fenster) return "kamor startet nicht";

        pruefen(HauptfensterAktiviereDatei("25/BUCH.TXT", 0, 2, 1), "25/BUCH.TXT nicht geoeffnet");
        if (!Editorliste.AktuellerEditor) return bericht + "kein Editor";
        tGelisteterEditor& k = Editor();
        pruefen(!k.NurLesenPruefen(), "25/BUCH.TXT nur zu lesen");
        pruefen(fs::exists(Nutzer / "25" / ".BUCH.TXT.sperre"), "keine Sperre beim Nutzer");
        k.BeiUtf8Zeichen("X");
        k.BeiTasteNieder(VK_F1 + 1, 0);
        pruefen(DateiLesen(Nutzer / "25" / "BUCH.TXT") == "X" + DateiLesen(Firma / "25" / "BUCH.TXT"),
                "25/BUCH.TXT nicht beim Nutzer gespeichert");
        pruefen(AlleEditorenSchliessen(false), "Editoren bleiben offen");

        Fenster->Menuepunkt("Jahr_2026")->Klick();
        if (!JobEndeAbwarten()) bericht += "Jahreswechsel haengt\n";
        Schicht->Meldungsantworten = {mrYes, mrOk};
        Fenster->Menuepunkt("BestandskontenPunkt")->Klick();
        pruefen(fs::exists(Nutzer / "26" / "AB.TXT"), "26/AB.TXT nicht beim Nutzer angelegt");

        Schicht->Meldungsantworten = {mrYes};
        Fenster->Menuepunkt("NeuesJahrPunkt")->Klick();
        if (!JobEndeAbwarten()) bericht += "Neues Jahr haengt\n";
        pruefen(fs::is_directory(Nutzer / "27"), "27 nicht beim Nutzer angelegt");

        Fenster->Menuepunkt("BuchungsdialogEditierenPunkt")->Klick();
        if (Dialogeditoren().size() != 1) return bericht + "kein Dialogeditor";
        tDialogeditor& d = *Dialogeditoren()[0];
        Schicht->Dateidialogantworten.push_back((Firma / "Buchungsdialoge" / "Barverkauf.DLG").string());
        d.Oeffnen();
        d.ModusAuswahl->AuswahlVomBenutzer(1);
        pruefen(fs::exists(Nutzer / "DialogAnalyse.txt"), "keine Dialoganalyse beim Nutzer");
        d.Schliessen();

        Schicht->Meldungsantworten = {mrYes};
        pruefen(Fenster->HauptfensterOnCloseQuery(), "kamor schliesst nicht");
        KamorBeenden(Fenster);
        Fenster = nullptr;
        pruefen(fs::exists(Nutzer / "STANDARD.KMU"), "Einstellungen nicht beim Nutzer gespeichert");
        for (const auto& m : Schicht->Meldungen)
            if (m.Text.find("Fehler") != std::string::npos || m.Text.find("nicht geschrieben") != std::string::npos ||
                m.Text.find("nicht gespeichert") != std::string::npos)
                bericht += "Meldung: " + m.Text + "\n";
        return bericht;
    }
};

// As root in a writable program directory.
TEST_F(Rundgang, AlsRootBleibtDasProgrammverzeichnisUnveraendert) {
    Merken();
    EXPECT_EQ(Ablaufen(), "");
    EXPECT_EQ(Veraenderungen(), "");
}

// The program directory belongs to root and nobody else may write it, as an
// installation leaves it; the user, who chose a user-data directory of his own at an
// earlier start, is an ordinary user. The sample's booking file opened read-only, and
// the starter file ended in " Fehler beim Schreiben der Datei 26/AB.TXT".
TEST_F(Rundgang, OhneSchreibrechtImProgrammverzeichnis) {
    const fs::path konfiguration = Wurzel / "konfiguration";
    if (const char* alt = std::getenv("XDG_CONFIG_HOME")) fs::copy(alt, konfiguration, fs::copy_options::recursive);
    fs::create_directories(konfiguration);
    ::chmod(Wurzel.c_str(), 0755);
    test::DemKindGeben(Nutzer);
    test::DemKindGeben(konfiguration);
    test::AlsFremdesProgrammverzeichnis(Firma);
    Merken();
    const test::tKindbericht b = test::OhneRechteAusfuehren([&] {
        ::setenv("XDG_CONFIG_HOME", konfiguration.c_str(), 1);
        return Ablaufen();
    });
    test::SchreibbarMachen(Firma);
    EXPECT_TRUE(b.Normal) << b.Status;
    EXPECT_EQ(b.Text, "");
    EXPECT_EQ(Veraenderungen(), "");
}

// A user-data directory the user may not write: the dialog analysis is not written and
// the main window's error list says so (it was silently missing).
TEST_F(Programmverzeichnis, NichtGeschriebeneDialoganalyseWirdGemeldet) {
    const fs::path konfiguration = Wurzel / "konfiguration";
    if (const char* alt = std::getenv("XDG_CONFIG_HOME")) fs::copy(alt, konfiguration, fs::copy_options::recursive);
    fs::create_directories(konfiguration);
    ::chmod(Wurzel.c_str(), 0755);
    test::DemKindGeben(konfiguration);
    test::AlsFremdesProgrammverzeichnis(Firma);
    test::AlsFremdesProgrammverzeichnis(Nutzer);
    const test::tKindbericht b = test::OhneRechteAusfuehren([&]() -> std::string {
        ::setenv("XDG_CONFIG_HOME", konfiguration.c_str(), 1);
        NutzerverzeichnisVorgeben(Firma, Nutzer);
        ImProgrammverzeichnisStarten();
        if (!Fenster) return "kamor startet nicht";
        Fenster->Menuepunkt("BuchungsdialogEditierenPunkt")->Klick();
        if (Dialogeditoren().size() != 1) return "kein Dialogeditor";
        tDialogeditor& d = *Dialogeditoren()[0];
        Schicht->Dateidialogantworten.push_back((Firma / "Buchungsdialoge" / "Barverkauf.DLG").string());
        d.Oeffnen();
        d.ModusAuswahl->AuswahlVomBenutzer(1);
        const std::string fehler = Zeilen(Fenster->Fehlermemo());
        const std::string erwartet =
            "Datei " + TextAusUtf8((Nutzer / "DialogAnalyse.txt").string()) + " konnte nicht geschrieben werden.";
        return fehler.find(erwartet) == std::string::npos ? "nicht gemeldet: " + fehler : std::string();
    });
    test::SchreibbarMachen(Firma);
    test::SchreibbarMachen(Nutzer);
    EXPECT_TRUE(b.Normal) << b.Status;
    EXPECT_EQ(b.Text, "");
}

}  // namespace
}  // namespace km
