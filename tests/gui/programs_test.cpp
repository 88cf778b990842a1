// Processing programs in the main window: switching with the if-condition words, the
// bounds of the program numbers, the guard, the refusal during a run, the words reaching
// the run; splitting condition texts; the program page's presets and file lists.
#include <gtest/gtest.h>

#include <atomic>

#include "base/logic/conditions.h"
#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "dialogs/settings_record.h"
#include "gui/programs/condition_words.h"
#include "gui/programs/program_page.h"
#include "gui/programs/program_switch.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using Programme = KamorFixture;

// Two switches in a row show both halves of a change: the words of the program left are withdrawn
// and those of the new one defined. The if-condition field, the stored program number and the
// number shown follow along.
TEST_F(Programme, WechselVonZweiNachDreiTauschtDieBedingungswoerter) {
    Starten();
    Notebookdaten2.Programm[2].Ifbedingungen = "A B";
    Notebookdaten2.Programm[3].Ifbedingungen = "C";
    Fenster->ProgrammAktualisieren(1, 2, true);
    // The first switch sets off a run as well. It has to end here, because a switch during a run
    // is refused and because the count of waiting messages below must be the second switch's one
    // message.
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_TRUE(BedingungsvariableDefiniert("A"));
    EXPECT_TRUE(BedingungsvariableDefiniert("B"));
    EXPECT_EQ(Fenster->WennFeld->Beschriftung(), "A B");

    Fenster->ProgrammAktualisieren(2, 3, true);
    // The switch posts the start-up run of the new program.
    EXPECT_EQ(Schicht->WartendeNachrichten(), 1u);
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_FALSE(BedingungsvariableDefiniert("A"));
    EXPECT_FALSE(BedingungsvariableDefiniert("B"));
    EXPECT_TRUE(BedingungsvariableDefiniert("C"));
    EXPECT_EQ(Fenster->WennFeld->Beschriftung(), "C");
    EXPECT_EQ(Einstellungsstand.AktuellesProgramm, 3);
    EXPECT_EQ(Fenster->Frontend->AneZiffer, "3");
}

// F9 runs with the current program's words defined, also after the field was edited.
TEST_F(Programme, DieWoerterErreichenDenLauf) {
    Starten();
    // A semicolon parts words just as the blank in "A B" does above.
    Notebookdaten2.Programm[3].Ifbedingungen = "QUARTAL;VORSCHAU";
    Fenster->ProgrammAktualisieren(1, 3, true);
    ASSERT_TRUE(JobEndeAbwarten());
    std::string imLauf;
    // The probe is called inside the run, so the string records what the run saw and not what
    // holds before or after it. EIGENES belongs to no program here and must come out as "-" at
    // first.
    const auto lauf = [&] {
        for (const char* w : {"QUARTAL", "VORSCHAU", "EIGENES"})
            imLauf += std::string(w) + (BedingungsvariableDefiniert(w) ? "+ " : "- ");
        return true;
    };
    Job(4, lauf);
    EXPECT_EQ(imLauf, "QUARTAL+ VORSCHAU+ EIGENES- ");
    // The probe appends, so without clearing, the second result would stand behind the first.
    imLauf.clear();
    // The edited text replaces the program's words instead of adding to them: VORSCHAU goes,
    // EIGENES comes, QUARTAL stays. No timer tick is called in between; starting the run is enough
    // to take the text over.
    Fenster->WennFeld->TextVomBenutzer("QUARTAL EIGENES");
    Job(4, lauf);
    EXPECT_EQ(imLauf, "QUARTAL+ VORSCHAU- EIGENES+ ");
}

TEST_F(Programme, NummernAusserhalbUndSperreWaehlenNichts) {
    Starten();
    // 0 and 21 lie just outside the valid range 1 to 20, and 255 is the largest value the type
    // holds. The braces give the list one element type, and int() prints the number instead of a
    // character.
    for (std::uint8_t neu : {std::uint8_t{0}, std::uint8_t{21}, std::uint8_t{255}}) {
        Fenster->ProgrammAktualisieren(1, neu, true);
        EXPECT_EQ(Einstellungsstand.AktuellesProgramm, 1) << int(neu);
    }
    // Program 2 is a valid choice, so the guard alone must hold this switch back.
    Fenster->ProgrammwahlSperre = true;
    Fenster->ProgrammAktualisieren(1, 2, true);
    EXPECT_EQ(Einstellungsstand.AktuellesProgramm, 1);
    Fenster->ProgrammwahlSperre = false;
    // One check covers all four refused calls: none of them may leave a start-up run in the queue.
    EXPECT_EQ(Schicht->WartendeNachrichten(), 0u);

    // Restoring the stored program sets the radio buttons and starts no run.
    Fenster->ProgrammAktualisieren(0, 2, false);
    EXPECT_EQ(Einstellungsstand.AktuellesProgramm, 2);
    EXPECT_TRUE(Fenster->ZweitesProgrammOption->Markiert());
    EXPECT_FALSE(Fenster->ErstesProgrammOption->Markiert());
    EXPECT_EQ(Schicht->WartendeNachrichten(), 0u);
    // Numbers above the radio buttons are shown in the list, which needs its entries before one
    // can be selected.
    for (int i = 1; i <= 20; ++i) Fenster->ProgrammWahl->Eintraege.push_back("P" + std::to_string(i));
    Fenster->ProgrammWahl->Show();
    Fenster->ProgrammAktualisieren(0, 7, false);
    // The list counts from 0, so program 7 stands at index 6. The radio button set for program 2
    // must lose its mark.
    EXPECT_EQ(Fenster->ProgrammWahl->ItemIndex, 6);
    EXPECT_FALSE(Fenster->ZweitesProgrammOption->Markiert());
}

TEST_F(Programme, WechselWaehrendEinesLaufsWirdAbgelehnt) {
    Starten();
    // The run reads this flag while the test goes on and sets it later, hence the atomic. Until
    // then the loop keeps the job alive, so the switch surely meets a running job.
    std::atomic<bool> weiter{false};
    LaufFunktion = [&] {
        while (!weiter) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    Notebookdaten2.Programm[2].Ifbedingungen = "ZWEI";
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Fenster->JobLaeuft());
    // Counting from here makes the check independent of messages shown during start-up.
    const std::size_t meldungen = Schicht->Meldungen.size();
    Fenster->ProgrammAktualisieren(1, 2, true);
    EXPECT_EQ(Einstellungsstand.AktuellesProgramm, 1);
    EXPECT_FALSE(BedingungsvariableDefiniert("ZWEI"));
    ASSERT_EQ(Schicht->Meldungen.size(), meldungen + 1);
    EXPECT_EQ(TextAusUtf8(Schicht->Meldungen.back().Text), VerarbeitungLaeuftText);
    EXPECT_EQ(Schicht->Meldungen.back().Art, tMeldungsart::mtInformation);
    weiter = true;
    // The run's function refers to the local flag, so the run has to end before the test returns.
    ASSERT_TRUE(JobEndeAbwarten());
}

TEST_F(Programme, BedingungstextZerlegen) {
    Starten();
    std::string text;
    // Odd numbers are followed by a blank, even ones by " ;;", giving "W1 W2 ;;W3 W4 ;;". Runs of
    // separators must not produce empty words.
    for (int i = 1; i <= 120; ++i) text += "W" + std::to_string(i) + (i % 2 ? " " : " ;;");
    tWoerterListeIf liste{};
    // Splitting also enters the words in this shared list. It is emptied first so that the lookups
    // below find nothing left over from start-up.
    Bedingungen.AlleBedingungsvariablen->fill(std::string());
    BedingungstextZerlegen(liste, text);
    EXPECT_EQ(liste[0], "W1");
    // Of the 120 words the first 100 are kept; W101 and those after it are dropped without an
    // error.
    EXPECT_EQ(liste[99], "W100");
    EXPECT_TRUE(BedingungsvariableVorhanden("W100", *Bedingungen.AlleBedingungsvariablen));
    EXPECT_FALSE(BedingungsvariableVorhanden("W101", *Bedingungen.AlleBedingungsvariablen));
    // Joining puts a single blank after each word, whatever separators stood in the text: three
    // words of two characters make nine characters.
    EXPECT_EQ(WoerterVerbinden(liste).substr(0, 9), "W1 W2 W3 ");

    // The change-over year adds its word; another year does not.
    dngemeinsam.NeueNotebookdaten.EuroUmstellung = 3;
    const struct {
        const char* jahr;
        bool euro;
    } faelle[] = {{"01", true}, {"02", false}, {"25", false}};
    // The order matters: "02" follows "01", so the added word must also be withdrawn again and not
    // merely left out.
    for (const auto& f : faelle) {
        dngemeinsam.NeueNotebookdaten.AktJahr = f.jahr;
        IfbedingungenSetzen(";X ");
        EXPECT_TRUE(BedingungsvariableDefiniert("X"));
        EXPECT_EQ(BedingungsvariableDefiniert("EUROUMSTELLUNG"), f.euro) << f.jahr;
    }
}

// ---------------------------------------------------------------------------
// The program page

using Programmseite = KamorFixture;

TEST_F(Programmseite, Vorgaben) {
    Starten();
    tProgrammseite s;
    std::vector<std::string> buch0112;
    for (const char* n : {"BUCH01", "BUCH02", "BUCH03", "BUCH04", "BUCH05", "BUCH06", "BUCH07", "BUCH08", "BUCH09",
                          "BUCH10", "BUCH11", "BUCH12"})
        buch0112.push_back(std::string(n) + ".TXT");
    // The page's file lists end with an empty entry, which the stored lists do not have.
    buch0112.emplace_back();
    // A script of the user's own shows that the presets for booking files leave the scripts alone.
    s.Felder.Skripte = {"EIGEN.SKT", ""};
    s.Buch01bis12Click();
    EXPECT_EQ(s.Felder.Buchungsdateien, buch0112);
    EXPECT_EQ(s.Felder.Skripte, (std::vector<std::string>{"EIGEN.SKT", ""}));
    EXPECT_EQ(s.Felder.Vorlage, "BUCHNEU.TXT");
    EXPECT_FALSE(s.Felder.Meckern);
    EXPECT_TRUE(s.Felder.ABnachEBkopieren);
    // The first preset has already cleared this field. Setting it again proves that the second
    // preset clears it by itself.
    s.Felder.Meckern = true;
    s.BuchIbisIVClick();
    EXPECT_EQ(s.Felder.Buchungsdateien,
              (std::vector<std::string>{"BUCH_I.TXT", "BUCH_II.TXT", "BUCH_III.TXT", "BUCH_IV.TXT", ""}));
    EXPECT_FALSE(s.Felder.Meckern);
    // Unlike the two presets before, this one replaces the scripts too and switches Meckern back
    // on.
    s.StandardwerteClick();
    EXPECT_EQ(s.Felder.Buchungsdateien, (std::vector<std::string>{"BUCH.TXT", ""}));
    EXPECT_EQ(s.Felder.Skripte, (std::vector<std::string>{"AUSGABE.SKT", ""}));
    EXPECT_EQ(s.Felder.Ausgabepfad, "AUSG[JR]");
    EXPECT_TRUE(s.Felder.Meckern);
}

TEST_F(Programmseite, WechselnUebernimmtUndZeigt) {
    Starten();
    Notebookdaten2.Programm[2].Name = "Umsatzsteuer";
    Notebookdaten2.Programm[2].Schemadatei = {"UST.SKT"};
    tProgrammseite s;
    s.ProgrammWechseln(1);  // before the page was shown: program 1 keeps its data
    EXPECT_EQ(s.Felder.Skripte, (std::vector<std::string>{"A.SKT", "B.SKT", ""}));
    EXPECT_EQ(s.Felder.RadioButton, (std::array<bool, 3>{true, false, false}));
    // Empty entries at the front and the end are dropped on saving, so program 1 receives just
    // NEU.TXT. The switch stores the fields of the program left before it loads the next one.
    s.Felder.Buchungsdateien = {"", "NEU.TXT", "", ""};
    s.Felder.Ifbedingungen = "JAHR";
    s.ProgrammWechseln(2);
    EXPECT_EQ(Notebookdaten2.Programm[1].Buchungsdatei, (std::vector<std::string>{"NEU.TXT"}));
    EXPECT_EQ(Notebookdaten2.Programm[1].Ifbedingungen, "JAHR");
    EXPECT_EQ(s.Felder.Name, "Umsatzsteuer");
    EXPECT_EQ(s.Felder.Skripte, (std::vector<std::string>{"UST.SKT", ""}));

    // Above 3 the list of all programs takes the radio buttons' place; a name edited in
    // its text field is the program's name.
    s.ProgrammWechseln(5);
    EXPECT_TRUE(s.Felder.ListeSichtbar);
    EXPECT_FALSE(s.Felder.WeitereSichtbar);
    ASSERT_EQ(s.Felder.Programmliste.size(), 20u);
    EXPECT_EQ(s.Felder.Programmliste[1], "Umsatzsteuer");
    // Index 4 is program 5, as the list counts from 0.
    EXPECT_EQ(s.Felder.ListenIndex, 4);
    s.NameInListeGeaendert("Quartal", true);  // list dropped down: nothing yet
    EXPECT_EQ(s.Felder.Programmliste[4], Notebookdaten2.Programm[5].Name);
    s.NameInListeGeaendert("Quartal", false);
    s.ProgrammseiteUebernehmen();
    EXPECT_EQ(Notebookdaten2.Programm[5].Name, "Quartal");
    // While this flag is set a switch is ignored, and the page stays on program 5.
    s.RadioWirdGesetzt = true;
    s.ProgrammWechseln(1);
    EXPECT_EQ(s.P, 5);
}

TEST_F(Programmseite, WeitereDateienUndVorlage) {
    Starten();
    tProgrammseite s;
    s.ProgrammseiteAnzeigen();
    const std::string firma = TextAusUtf8(Firma.string());
    // The answers are used up in order by the three dialogs below. A file in the company folder or
    // its year folder is entered by its bare name, one from elsewhere with its full path. Each new
    // name goes before the closing empty entry.
    Schicht->Dateidialogantworten.push_back(Firma.string() + "/QUARTAL.SKT");
    Schicht->Dateidialogantworten.push_back((Wurzel / "anderswo" / "X.SKT").string());
    Schicht->Dateidialogantworten.push_back((Firma / "25" / "BUCH_II.TXT").string());
    s.WeitereSkripteClick();
    s.WeitereSkripteClick();
    s.WeitereBuchungsdateienClick();
    EXPECT_EQ(s.Felder.Skripte, (std::vector<std::string>{"A.SKT", "B.SKT", "QUARTAL.SKT",
                                                          (Wurzel / "anderswo" / "X.SKT").string(), ""}));
    EXPECT_EQ(s.Felder.Buchungsdateien, (std::vector<std::string>{"BUCH.TXT", "ZWEI.TXT", "BUCH_II.TXT", ""}));
    ASSERT_EQ(Schicht->Dateidialoge.size(), 3u);
    EXPECT_EQ(Schicht->Dateidialoge[0].Titel, "Weiteres Skript anmelden");
    EXPECT_NE(Schicht->Dateidialoge[0].Filter.find("Skriptdatei alt (SMA)"), std::string::npos);
    EXPECT_EQ(Schicht->Dateidialoge[2].Titel, "Weitere Buchungssatzdatei anmelden");

    std::vector<std::string> geoeffnet;
    // The recorder stands in for opening the file and notes name, type and program number. Its
    // single entry at the end also proves that the click with an empty template opened nothing.
    s.VorlageOeffnen = [&](const std::string& d, std::uint8_t typ, std::int32_t p) {
        geoeffnet.push_back(d + " " + std::to_string(typ) + " " + std::to_string(p));
    };
    s.Felder.Vorlage.clear();
    const std::size_t meldungen = Schicht->Meldungen.size();
    s.VorlageEditClick();
    ASSERT_EQ(Schicht->Meldungen.size(), meldungen + 1);
    EXPECT_EQ(Schicht->Meldungen.back().Text, "Es muss zuerst ein Dateiname für eine Vorlage eingegeben werden.");
    s.Felder.Vorlage = "BUCHNEU.TXT";
    s.VorlageEditClick();
    EXPECT_EQ(geoeffnet, (std::vector<std::string>{"BUCHNEU.TXT 2 1"}));
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// An edited if-condition field is applied by the timer once it has lost the focus, and
// not while a job runs.
TEST_F(Programme, BearbeitetesFeldImTakt) {
    Starten();
    std::atomic<bool> weiter{false};
    LaufFunktion = [&] {
        while (!weiter) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    Fenster->WennFeld->TextVomBenutzer("HANDWORT");
    // The test sets the mark itself, so both ticks find an edited field and differ just in whether
    // a job runs.
    Fenster->WennFeldBearbeitet = true;
    Fenster->ProgrammeImTakt();
    EXPECT_FALSE(BedingungsvariableDefiniert("HANDWORT"));
    weiter = true;
    ASSERT_TRUE(JobEndeAbwarten());
    // Set again, so that this half does not depend on what the tick during the run did with the
    // mark.
    Fenster->WennFeldBearbeitet = true;
    Fenster->ProgrammeImTakt();
    EXPECT_TRUE(BedingungsvariableDefiniert("HANDWORT"));
    // Once applied, the mark is cleared and the text remembered as the one last read.
    EXPECT_FALSE(Fenster->WennFeldBearbeitet);
    EXPECT_EQ(Fenster->WennFeldGelesen, "HANDWORT");
}

}  // namespace
}  // namespace km
