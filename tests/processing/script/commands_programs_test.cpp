/*
 * Checks the script commands that start programs, pause, delete files and open dialogs or editors.
 * The engine's hooks for starting a program and for sleeping are replaced by recorders, so the
 * tests read argument lists and milliseconds instead of launching or waiting. The recorders are
 * plain functions working on namespace variables; SetUp therefore resets these for each test, and
 * TearDown removes the hooks again.
 */
#include "processing/script/commands_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/files/programs.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "processing/sheets/sheet_helpers.h"
#include "script_fixture.h"

namespace km {
namespace {

// One entry per start, with the program name first and its arguments after it.
std::vector<std::vector<std::string>> Starts;
std::int64_t Geschlafen = 0;
// Number of sleep steps after which a cancel is raised; 0 means no cancel.
int AbbruchNachSchritten = 0;

bool StartAufzeichnen(const std::vector<std::string>& argumente) {
    Starts.push_back(argumente);
    // Reporting success makes the engine go on as after a real start.
    return true;
}

void SchlafAufzeichnen(std::chrono::milliseconds dauer) {
    Geschlafen += dauer.count();
    // The first condition keeps a counter of 0 out of the countdown. With 3, the third step sets
    // the global cancel flag.
    if (AbbruchNachSchritten > 0 && --AbbruchNachSchritten == 0) AbbruchGewuenscht = true;
}

class Programmbefehltest : public test::Skriptfirma {
protected:
    void SetUp() override {
        Skriptfirma::SetUp();
        Starts.clear();
        Geschlafen = 0;
        AbbruchNachSchritten = 0;
        Programme.Programmstarter = StartAufzeichnen;
        Programmbefehle.Schlafen = SchlafAufzeichnen;
    }
    void TearDown() override {
        // The hooks are global and would otherwise stay in place for tests of other fixtures.
        Programme.Programmstarter = nullptr;
        Programmbefehle.Schlafen = nullptr;
        Skriptfirma::TearDown();
    }
    static tSkriptlauf Ausgabelauf() {
        tSkriptlauf lauf;
        lauf.Definitionslauf = false;
        lauf.KeineAusgabedatei = false;
        return lauf;
    }
};

TEST_F(Programmbefehltest, ProgrammInAnfuehrungszeichenMitLeerzeichen) {
    // The quotes hold the blank inside the program name; the rest of the line is split off as a
    // separate argument.
    DateiSchreiben("mein prog", "");
    tSkriptlauf lauf = Ausgabelauf();
    EXPECT_TRUE(Zeile(lauf, "***STARTE \"mein prog\" -a"));
    ASSERT_EQ(Starts.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Starts[0], (std::vector<std::string>{"mein prog", "-a"}));
    EXPECT_TRUE(Schirm.Enthaelt("Starte \"mein prog\" -a")) << Schirm.AlsText();
}

// The command shell is refused: no start is recorded and one error line appears, but Zeile returns
// true and the script goes on.
TEST_F(Programmbefehltest, CmdWirdNichtGestartet) {
    tSkriptlauf lauf = Ausgabelauf();
    EXPECT_TRUE(Zeile(lauf, "***STARTE cmd /c dir"));
    EXPECT_TRUE(Starts.empty());
    EXPECT_TRUE(Schirm.Enthaelt("Programm \"NOT IMPLEMENTED\" nicht gefunden.")) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);
}

// ***STARTE VIAODIN starts nothing itself. It makes the next start go through the loader, whose
// name is put before the program and its arguments.
TEST_F(Programmbefehltest, KonsolenladerUeberViaOdin) {
    DateiSchreiben("ODINPCE.EXE", "");
    Daten2.ZeriBinary = "ODINPE.EXE";
    tSkriptlauf lauf = Ausgabelauf();
    EXPECT_TRUE(Zeile(lauf, "***STARTE VIAODIN"));
    EXPECT_TRUE(Starts.empty());
    EXPECT_TRUE(Zeile(lauf, "***STARTEK PROG.EXE x"));
    ASSERT_EQ(Starts.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Starts[0], (std::vector<std::string>{"ODINPCE.EXE", "PROG.EXE", "x"}));
    // The console loader's name comes from inserting a C before the last letter of the base name,
    // so ODINPE.EXE becomes ODINPCE.EXE. Directory and letter case stay as they are.
    EXPECT_EQ(KonsolenladerName("c:/odin/odinpe.exe"), "c:/odin/odinpCe.exe");
}

TEST_F(Programmbefehltest, Warten) {
    struct Fall {
        const char* zeile;
        std::int64_t ms;
    } faelle[] = {{"***WARTE 1,5", 1500}, {"***WARTE 2", 2000}, {"***WARTE x", 0}, {"***WARTE -1", 0}, {"***WARTE 0,0004", 0}};
    for (const auto& f : faelle) {
        tSkriptlauf lauf = Ausgabelauf();
        Geschlafen = 0;
        EXPECT_TRUE(Zeile(lauf, f.zeile));
        EXPECT_EQ(Geschlafen, f.ms) << f.zeile;
    }
    // A cancel during the pause ends it after the step that noticed it.
    tSkriptlauf lauf = Ausgabelauf();
    Geschlafen = 0;
    AbbruchNachSchritten = 3;
    EXPECT_TRUE(Zeile(lauf, "***WARTE 60"));
    // Three recorded steps add up to 300 ms, so the pause runs in steps of 100 ms and looks at the
    // cancel flag between them. Without the cancel it would reach 60000.
    EXPECT_EQ(Geschlafen, 300);
    // The flag is global; left set, it would reach the tests that follow.
    AbbruchGewuenscht = false;
}

TEST_F(Programmbefehltest, LoescheImAusgabeverzeichnisDesJahres) {
    DateiSchreiben("ALT.TXT", "x");
    ASSERT_TRUE(std::filesystem::exists(ImJahr("ALT.TXT")));
    tSkriptlauf lauf = Ausgabelauf();
    EXPECT_TRUE(Zeile(lauf, std::string("***LÖSCHE ALT.TXT"_cp)));
    EXPECT_FALSE(std::filesystem::exists(ImJahr("ALT.TXT"))) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt(std::string("lösche "_cp))) << Schirm.AlsText();
    // Completing a name turns backslashes into slashes, leaves absolute paths where they are and
    // keeps an empty name empty.
    EXPECT_EQ(DateinameVervollstaendigen("C:\\x\\y.txt"), "C:/x/y.txt");
    EXPECT_EQ(DateinameVervollstaendigen("/tmp/y.txt"), "/tmp/y.txt");
    EXPECT_EQ(DateinameVervollstaendigen(""), "");
}

// The rest of the line is handed over as one argument, so blanks and the semicolon separate
// nothing; the relative name is completed with the year directory first.
TEST_F(Programmbefehltest, OeffneUebergibtDenNamenAlsEinArgument) {
    tSkriptlauf lauf = Ausgabelauf();
    EXPECT_TRUE(Zeile(lauf, std::string("***ÖFFNE a b; rm -rf x.txt"_cp)));
    ASSERT_EQ(Starts.size(), 1u);
    ASSERT_EQ(Starts[0].size(), 2u);
    EXPECT_EQ(Starts[0][0], "xdg-open");
    EXPECT_TRUE(Starts[0][1].ends_with("/24/a b; rm -rf x.txt")) << Starts[0][1];
}

TEST_F(Programmbefehltest, DialogdateinamenUndKonsole) {
    EXPECT_EQ(DialogdateinameBilden("Rechnung", 1), "Formulare/Rechnung.dlg");
    EXPECT_EQ(DialogdateinameBilden("Beleg", 0), "Buchungsdialoge/Beleg.dlg");
    EXPECT_EQ(DialogdateinameBilden("x/Y.DLG", 0), "x/Y.DLG");
    // Without dialogs in the front end the command reports and the pass goes on.
    tSkriptlauf lauf = Ausgabelauf();
    EXPECT_TRUE(Zeile(lauf, "***FORMULARDRUCK Rechnung"));
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
    EXPECT_NE(Schirm.Fundstellen[0].meldung.find("Formulare/Rechnung.dlg"), std::string::npos);
    Schirm.Fundstellen.clear();
    EXPECT_TRUE(Zeile(lauf, "***FORMULAR"));
    EXPECT_EQ(Meldungen(), (std::vector<std::string>{"Warnung Skriptdatei: Dialogdateiname fehlt"}));
}

// ***AUSGABEEDITOR closes the current output file, so "zwei" has no target any more and gives an
// error. The pass still ends successfully.
TEST_F(Programmbefehltest, AusgabeeditorSchliesstDieAusgabedatei) {
    SkriptLaden("***DATEI BILANZ.TXT\n\"eins\"\n***AUSGABEEDITOR\n\"zwei\"\n");
    EXPECT_TRUE(SkripteAusfuehren(false));
    EXPECT_EQ(DateiLesen(ImJahr("BILANZ.TXT")), "eins\r\n");
    EXPECT_EQ(Meldungen(), (std::vector<std::string>{std::string("Fehler Skriptdatei: Zuerst muss mit \"***Datei\" "
                                                                 "eine Ausgabedatei geöffnet werden!"_cp)}));
}

TEST_F(Programmbefehltest, EingabeeditorOhneNameSchaltetDieAusgabeEin) {
    tSkriptlauf lauf = Ausgabelauf();
    EXPECT_TRUE(Zeile(lauf, "***AUS"));
    EXPECT_FALSE(Blatthilfen.AusgabeEin);
    EXPECT_TRUE(Zeile(lauf, "***EINGABEEDITOR"));
    EXPECT_TRUE(Blatthilfen.AusgabeEin);
}

}  // namespace
}  // namespace km
