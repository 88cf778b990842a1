/*
 * Runs short command scripts through the script engine and checks what arrives in the output
 * files, on the recorded screen and in the output settings. Whole scripts are loaded once and run
 * as a definitions pass followed by an output pass; single command lines go straight to Zeile with
 * a hand-made run state. The settings live in global objects such as Ausgabe, Konten and Schirm,
 * so the table-driven tests preset the field they check before each row. A second fixture adds the
 * firm data, dates and target directory that the ***ROZEDARDATEI command works with.
 */
#include "processing/script/commands_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/year/periods.h"
#include "base/files/converter_handover.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "processing/chart_hook.h"
#include "processing/export/rozedar.h"
#include "processing/templates/template_line.h"
#include "script_fixture.h"

namespace km {
namespace {

// Rozedarbefehltest derives from this fixture as well, so a change to these helpers reaches both
// groups of tests.
class Ausgabebefehltest : public test::Skriptfirma {
protected:
    // Runs the script through both passes, as the run driver does.
    bool BeideLaeufe(const std::string& skript) {
        SkriptLaden(skript);
        // A failing definitions pass ends the run here, before any output is written. The caller
        // cannot tell from false which pass failed, which is why the assertions print the recorded
        // screen text.
        if (!SkripteAusfuehren(true)) return false;
        return SkripteAusfuehren(false);
    }
    // Gives the run state for tests that hand single lines to Zeile without a loaded script. Both
    // flags are set explicitly, so the result does not depend on the defaults of tSkriptlauf.
    static tSkriptlauf Ausgabelauf() {
        tSkriptlauf lauf;
        lauf.Definitionslauf = false;
        lauf.KeineAusgabedatei = false;
        return lauf;
    }
};

// Opening the same name again starts the file anew instead of appending, so only the text written
// after the second ***DATEI is left.
TEST_F(Ausgabebefehltest, DateiZweimalSchliesstDieErsteUndOeffnetDieZweite) {
    ASSERT_TRUE(BeideLaeufe("***DATEI BILANZ.TXT\n\"eins\"\n***DATEI BILANZ.TXT\n\"zwei\"\n")) << Schirm.AlsText();
    EXPECT_EQ(DateiLesen(ImJahr("BILANZ.TXT")), "zwei\r\n");
    int schreibe = 0;
    // The comparison adds 0 or 1 per screen line. Two ***DATEI lines run through two passes, so a
    // sum of 2 shows that just one pass announces the file; announcing it in both would give 4.
    for (const auto& z : Schirm.Zeilen) schreibe += z.text == "schreibe BILANZ.TXT";
    EXPECT_EQ(schreibe, 2) << Schirm.AlsText();
    EXPECT_EQ(Ausgabebefehle.Ausgabedateiname, "BILANZ.TXT");
}

// ***IMPORTIERE reads the foreign file from the year's output directory, in kalmoren,
// which runs in the year directory, as in kamor, which runs in the firm directory and
// names the year: kamor looked for it in a year directory below the year directory.
TEST_F(Ausgabebefehltest, ImportiereFindetDieFremddateiInBeidenProgrammen) {
    // The semicolons match the ***FREMDFORMAT line below: 03.01.24 becomes DATUM, 12,50 becomes
    // BETRAG and Porto becomes TEXT.
    DateiSchreiben("IMPORT.CSV", "03.01.24;12,50;Porto\r\n");
    std::string kalmoren;
    // The order matters: the false round stores its result in kalmoren, and the true round is
    // compared with it.
    for (const bool grafisch : {false, true}) {
        // Without this removal the second round could read the file the first one left behind and
        // pass without writing anything.
        std::filesystem::remove(ImJahr("IMP.TXT"));
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
        if (grafisch) {
            // The graphical program is imitated by moving the working directory up to the firm
            // directory and naming the year separately. The year may enter the path just once, or
            // the import file is looked for one level too deep.
            std::filesystem::current_path(Firma);
            Eingabe.GrafischesProgramm = true;
            Ausgabe.AktJahrVerzeichnis = "24";
        }
        const bool ok = BeideLaeufe(
            "***FREMDFORMAT {DATUM};{BETRAG};{TEXT}\n"
            "***EIGENFORMAT {DATUM} {TEXT} 4400:1200 {BETRAG}\n"
            "***DATEI IMP.TXT\n"
            "***IMPORTIERE IMPORT.CSV\n");
        // The working directory and both settings are global, so they are put back before the
        // results are checked. BeideLaeufe reports failure by its return value, so a failed script
        // still gets here.
        if (grafisch) {
            Eingabe.GrafischesProgramm = false;
            Ausgabe.AktJahrVerzeichnis.clear();
            std::filesystem::current_path(Jahr);
        }
        EXPECT_TRUE(ok) << grafisch << Schirm.AlsText();
        EXPECT_TRUE(Meldungen().empty()) << grafisch << Schirm.AlsText();
        const std::string zeilen = DateiLesen(ImJahr("IMP.TXT"));
        if (!grafisch) {
            kalmoren = zeilen;
            // ***EIGENFORMAT puts the amount last, so 12,50 must stand directly before the line
            // end. The parts are searched one by one, which leaves the padding between them open.
            for (const char* teil : {"03.01.24 Porto ", " 4400:1200 ", " 12,50\r\n"})
                EXPECT_NE(kalmoren.find(teil), std::string::npos) << teil << kalmoren;
        } else {
            EXPECT_EQ(zeilen, kalmoren);
        }
    }
}

// With Komplettdatei set, the texts of all ***DATEI sections go into one collecting file, and each
// section begins with a separator line.
TEST_F(Ausgabebefehltest, KomplettdateiNimmtNurTrennzeilenAuf) {
    // A fixed clock makes the file name predictable: 15 January 2026, 9:30:05 gives
    // komplettdatei15-01-2026--09-30-05.txt.
    Zeitraeume.Uhr = [] { return tZeitpunkt{2026, 1, 15, 9, 30, 5, 0}; };
    Zeitraeume.Komplettdatei = true;
    SkriptLaden("***DATEI BILANZ.TXT\n\"eins\"\n***DATEI BILANZ.TXT\n\"zwei\"\n");
    ASSERT_TRUE(SkripteAusfuehren(false)) << Schirm.AlsText();
    EXPECT_FALSE(std::filesystem::exists(ImJahr("BILANZ.TXT")));
    EXPECT_TRUE(Schirm.Enthaelt("schreibe BILANZ.TXT in Komplettdatei")) << Schirm.AlsText();
    std::string inhalt;
    // The search covers the whole firm directory, so the test does not fix where the file is
    // placed. If it is not found, inhalt stays empty and the comparison below fails.
    for (const auto& e : std::filesystem::recursive_directory_iterator(Firma))
        if (e.path().filename() == "komplettdatei15-01-2026--09-30-05.txt") inhalt = DateiLesen(e.path());
    const std::string trenner = "*****************Datei BILANZ.TXT*******************\r\n";
    // The name is the same in both sections, yet "eins" survives: unlike separate files, the
    // collecting file is not started anew by the second ***DATEI.
    EXPECT_EQ(inhalt, trenner + "eins\r\n" + trenner + "zwei\r\n");
}

// Text sent to ROT shows up on the screen, while text sent to NUL disappears. Neither name may
// create a file in the year directory.
TEST_F(Ausgabebefehltest, BildschirmzieleOhneSchreibeZeile) {
    ASSERT_TRUE(BeideLaeufe("***DATEI ROT\n\"rote Zeile\"\n***DATEI NUL\n\"nichts\"\n")) << Schirm.AlsText();
    // The screen targets ROT and BLAU are announced by nothing; NUL is named as any file.
    std::vector<std::string> schreibe;
    for (const auto& z : Schirm.Zeilen)
        if (z.text.starts_with("schreibe ")) schreibe.push_back(z.text);
    EXPECT_EQ(schreibe, (std::vector<std::string>{"schreibe NUL"}));
    EXPECT_TRUE(Schirm.Enthaelt("rote Zeile")) << Schirm.AlsText();
    EXPECT_FALSE(Schirm.Enthaelt("nichts"));
    EXPECT_FALSE(std::filesystem::exists(ImJahr("ROT")));
    EXPECT_FALSE(std::filesystem::exists(ImJahr("NUL")));
}

// The name "..." continues the series begun by the last real name, so each such ***DATEI gets a
// file of its own whose name still starts with BRIEF.
TEST_F(Ausgabebefehltest, SerienNamenZaehlenWeiter) {
    ASSERT_TRUE(BeideLaeufe("***DATEI BRIEF.TXT\n\"a\"\n***DATEI ...\n\"b\"\n***DATEI ...\n\"c\"\n")) << Schirm.AlsText();
    std::vector<std::string> dateien;
    for (const auto& e : std::filesystem::directory_iterator(Jahr)) dateien.push_back(e.path().filename().string());
    // A directory iterator returns its entries in no specified order; sorting makes the joined
    // text repeatable.
    std::sort(dateien.begin(), dateien.end());
    // The first file and two further files of its series hold one line each.
    std::string alle;
    for (const auto& d : dateien)
        if (d.starts_with("BRIEF")) alle += DateiLesen(Jahr / d);
    // Three lines of one letter plus CR and LF make 9 bytes. Only the length is compared, so the
    // numbering of the series stays open; a file overwritten by its successor would leave fewer
    // bytes.
    EXPECT_EQ(alle.size(), std::string("a\r\nb\r\nc\r\n").size()) << Schirm.AlsText();
}

// Sets up a firm for which a ***ROZEDARDATEI UST can be written. The single tests then vary the
// current date, the keyword or the tax number.
class Rozedarbefehltest : public Ausgabebefehltest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the assignments below replace values in the
        // global objects it prepares.
        Ausgabebefehltest::SetUp();
        // The last booking decides the period reported: with 15.03.24 and Ust_Zeitraum 0 it ends
        // on 31.03.2024, the date the messages below name.
        Zeitraeume.LetztesBuchungsdatum = Tag("15.03.24");
        Daten.Ust_Zeitraum = 0;
        Daten.FinanzamtNr = 2166;
        Daten.AnzahlArbeitnehmer = 1;
        Daten.SteuerNr = "21/815/08150";
        Rozedar.RozedarVerzeichnis = (Firma / "Ausgang").string();
        // The directory must exist even when nothing is written, since is_empty and
        // directory_iterator throw on a missing path.
        std::filesystem::create_directories(Firma / "Ausgang");
    }
};

// On 20.03.24 the period ending on 31.03.24 is still running, so the command only prints a notice.
// The pass itself succeeds, and the quoted line after it is dropped instead of falling through to
// the screen.
TEST_F(Rozedarbefehltest, VorDemRelevanzdatumWirdNichtsGeschrieben) {
    Zeitraeume.HeuteDatumscode = Tag("20.03.24");
    ASSERT_TRUE(BeideLaeufe("***ROZEDARDATEI UST\n\"<Kz81>1</Kz81>\"\n")) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt("Ust.voranmeldung erst am 31.03.2024 relevant")) << Schirm.AlsText();
    EXPECT_TRUE(std::filesystem::is_empty(Firma / "Ausgang"));
    EXPECT_FALSE(Schirm.Enthaelt("<Kz81>"));
}

// The date is the same as in the test before; UstImmerRelevant alone lets the file be written
// ahead of the period's end.
TEST_F(Rozedarbefehltest, ImmerRelevantSchreibtSofort) {
    Zeitraeume.HeuteDatumscode = Tag("20.03.24");
    Ausgabebefehle.UstImmerRelevant = true;
    ASSERT_TRUE(BeideLaeufe("***ROZEDARDATEI UST\n\"<Kz81>1</Kz81>\"\n")) << Schirm.AlsText();
    // the end of the period reported (the month of the last booking, 15.03.), not the
    // day of that booking
    EXPECT_TRUE(Schirm.Enthaelt("schreibe Rozedar Ust.-Voranmeldung bis 31.03.")) << Schirm.AlsText();
    int dateien = 0;
    for (const auto& e : std::filesystem::directory_iterator(Firma / "Ausgang")) {
        ++dateien;
        EXPECT_NE(DateiLesen(e.path()).find("<Kz81>1</Kz81>"), std::string::npos);
    }
    // Exactly one file, although the script has run through two passes.
    EXPECT_EQ(dateien, 1);
}

// The date lies after the end of the period, so the missing file can only be due to the unknown
// keyword MWST. The error is reported, but the pass runs to its end.
TEST_F(Rozedarbefehltest, FalschesArtwortOeffnetKeineDatei) {
    Zeitraeume.HeuteDatumscode = Tag("20.04.24");
    ASSERT_TRUE(BeideLaeufe("***ROZEDARDATEI MWST\n\"<Kz81>1</Kz81>\"\n")) << Schirm.AlsText();
    EXPECT_NE(std::find(Meldungen().begin(), Meldungen().end(),
                        std::string("Fehler Skriptdatei: Hinter ***ROZEDARDATEI muss LST für Lohnsteueranmeldung oder "
                                    "UST für Umsatzsteuervoranmeldung stehen!"_cp)),
              Meldungen().end())
        << Schirm.AlsText();
    EXPECT_TRUE(std::filesystem::is_empty(Firma / "Ausgang"));
    EXPECT_FALSE(Schirm.Enthaelt("<Kz81>"));
}

// A missing tax number is the harder case: it makes the pass return false, whereas a wrong keyword
// only leaves a message.
TEST_F(Rozedarbefehltest, OhneSteuernummerEndetDerDurchlauf) {
    Zeitraeume.HeuteDatumscode = Tag("20.04.24");
    Daten.SteuerNr.clear();
    // Only the output pass is run, so the false result is known to come from it.
    SkriptLaden("***ROZEDARDATEI UST\n\"<Kz81>1</Kz81>\"\n");
    EXPECT_FALSE(SkripteAusfuehren(false));
    EXPECT_TRUE(Schirm.Enthaelt("***Rozedardatei erfordert zwingend die Eingabe einer Steuernummer!")) << Schirm.AlsText();
}

// A decimal number is taken as a character code, so 59 gives a semicolon and 9 a tab, while a
// single other character stands for itself. 300 does not fit a character and "ab" is neither form;
// both warn and keep the old separator. 0 is accepted and sets the null character.
TEST_F(Ausgabebefehltest, Trennzeichen) {
    struct Fall {
        const char* zeile;
        char zeichen;
        bool warnung;
    } faelle[] = {{"***SEPARATOR 59", ';', false}, {"***SEPARATOR ;", ';', false}, {"***SEPARATOR 9", '\t', false},
                  {"***SEPARATOR 300", '|', true}, {"***SEPARATOR ab", '|', true}, {"***SEPARATOR 0", '\0', false}};
    for (const auto& f : faelle) {
        tSkriptlauf lauf = Ausgabelauf();
        // No accepted row yields this character, so finding it afterwards proves that the command
        // left the setting alone.
        Ausgabe.Trennzeichen = '|';
        Schirm.Fundstellen.clear();
        // Zeile returns true for the faulty rows too: a bad parameter warns but does not stop the
        // script.
        EXPECT_TRUE(Zeile(lauf, f.zeile));
        EXPECT_EQ(Ausgabe.Trennzeichen, f.zeichen) << f.zeile;
        EXPECT_EQ(Meldungen(), f.warnung ? std::vector<std::string>{"Warnung Skriptdatei: Hinter ***SEPARATOR muss ein "
                                                                    "Zeichen oder eine Dezimalzahl angegeben werden."}
                                         : std::vector<std::string>{})
            << f.zeile;
    }
}

// The keyword is accepted in upper or lower case. An unknown word such as DOS warns and still sets
// the PC line end.
TEST_F(Ausgabebefehltest, Zeilenende) {
    struct Fall {
        const char* zeile;
        tZeilenende modus;
        bool warnung;
    } faelle[] = {{"***ZEILENENDE unix", tZeilenende::ze_Unix, false},
                  {"***ZEILENENDE MAC", tZeilenende::ze_Mac, false},
                  {"***ZEILENENDE PC", tZeilenende::ze_PC, false},
                  {"***ZEILENENDE DOS", tZeilenende::ze_PC, true}};
    for (const auto& f : faelle) {
        tSkriptlauf lauf = Ausgabelauf();
        Ausgabe.Zeilenendemodus = tZeilenende::ze_Mac;
        // The preset must differ from the expected mode, otherwise a command without effect would
        // pass. It is Mac for all rows except the one that expects Mac.
        if (f.modus == tZeilenende::ze_Mac) Ausgabe.Zeilenendemodus = tZeilenende::ze_PC;
        Schirm.Fundstellen.clear();
        EXPECT_TRUE(Zeile(lauf, f.zeile));
        EXPECT_EQ(Ausgabe.Zeilenendemodus, f.modus) << f.zeile;
        EXPECT_EQ(Meldungen().size(), f.warnung ? 1u : 0u) << f.zeile;
    }
    // Messages are cleared at the start of a row only, so the warning of the last row is still
    // present here. The DOS row therefore has to stay last in the table.
    EXPECT_EQ(Meldungen()[0], "Warnung Skriptdatei: Hinter ***ZEILENENDE muss PC, UNIX oder MAC stehen");
}

// The flags do not exclude each other: UTF8 sets the WIN flag as well, and AusgabeRoh goes on for
// each row but IBM.
TEST_F(Ausgabebefehltest, Zeichensatz) {
    struct Fall {
        const char* zeile;
        bool ibm, win, utf8, html, roh;
    } faelle[] = {{"***ZEICHENSATZ IBM", true, false, false, false, false},
                  {"***ZEICHENSATZ WIN", false, true, false, false, true},
                  {"***ZEICHENSATZ UTF8", false, true, true, false, true},
                  {"***ZEICHENSATZ HTML", false, false, false, true, true},
                  {"***ZEICHENSATZ ASCII", false, false, false, false, true}};
    for (const auto& f : faelle) {
        tSkriptlauf lauf = Ausgabelauf();
        // The four character set flags start as true, so a row passes only if the command also
        // clears those it does not select. AusgabeRoh starts as false and has to be switched on.
        Ausgabe.AusgabeIBM = Ausgabe.AusgabeWIN = Ausgabe.AusgabeUTF8 = Ausgabe.AusgabeHTML = true;
        Ausgabe.AusgabeRoh = false;
        EXPECT_TRUE(Zeile(lauf, f.zeile));
        EXPECT_EQ(Ausgabe.AusgabeIBM, f.ibm) << f.zeile;
        EXPECT_EQ(Ausgabe.AusgabeWIN, f.win) << f.zeile;
        EXPECT_EQ(Ausgabe.AusgabeUTF8, f.utf8) << f.zeile;
        EXPECT_EQ(Ausgabe.AusgabeHTML, f.html) << f.zeile;
        EXPECT_EQ(Ausgabe.AusgabeRoh, f.roh) << f.zeile;
    }
}

TEST_F(Ausgabebefehltest, SchalterDerZahlenUndFormate) {
    // One run state serves the whole sequence, so the order counts: several lines undo what an
    // earlier one has set.
    tSkriptlauf lauf = Ausgabelauf();
    EXPECT_TRUE(Zeile(lauf, "***CENTSEPARATOR PUNKT NICHT"));
    EXPECT_FALSE(Konten.Dezimalkomma);
    EXPECT_TRUE(Konten.OhneTrennzeichen);
    // Without parameters the command restores both settings, the decimal comma and the separator
    // itself.
    EXPECT_TRUE(Zeile(lauf, "***CENTSEPARATOR"));
    EXPECT_TRUE(Konten.Dezimalkomma);
    EXPECT_FALSE(Konten.OhneTrennzeichen);
    EXPECT_TRUE(Zeile(lauf, "***TAUSENDERSEPARATOR NICHT"));
    EXPECT_FALSE(Konten.Tausendertrennung);
    // With ZAHL only the number formatting is switched off; the bare NICHT further down switches
    // off VariablenFuellen.
    EXPECT_TRUE(Zeile(lauf, "***FORMATIEREN ZAHL NICHT"));
    EXPECT_FALSE(lauf.FormatierenZahl);
    EXPECT_TRUE(lauf.VariablenFuellen);
    EXPECT_TRUE(Zeile(lauf, "***FORMATIEREN NICHT"));
    EXPECT_FALSE(lauf.VariablenFuellen);
    EXPECT_TRUE(Zeile(lauf, "***GANZZAHL"));
    EXPECT_TRUE(Konten.GanzzahlAktiv);
    EXPECT_TRUE(Zeile(lauf, "***ABRUNDEN NICHT"));
    EXPECT_FALSE(Konten.AbrundenAktiv);
    EXPECT_TRUE(Zeile(lauf, "***VORRANG NUMMER"));
    EXPECT_TRUE(Konten.VorrangNummer);
    EXPECT_TRUE(Zeile(lauf, "***HTMLTABLE EIN"));
    EXPECT_TRUE(Ausgabe.HtmlTabelle);
    EXPECT_TRUE(Zeile(lauf, "***HTMLTABLE"));
    EXPECT_FALSE(Ausgabe.HtmlTabelle);
    EXPECT_TRUE(Zeile(lauf, std::string("***STÜCKPREIS"_cp)));
    EXPECT_TRUE(Skripteinstellungen.Stueckpreis);
    // The semicolon separates the opening from the closing marker, and the blanks after it are not
    // part of the closing one.
    EXPECT_TRUE(Zeile(lauf, "***ABSATZMARKER <p>;   </p>"));
    EXPECT_EQ(Ausgabe.AbsatzAnfang, "<p>");
    EXPECT_EQ(Ausgabe.AbsatzEnde, "</p>");
    EXPECT_TRUE(Zeile(lauf, "***FETTDRUCK <b>123456789"));
    // Format words are cut to 10 characters: the 12 characters of the input lose "89". Bold uses
    // entry 0 and centring entry 7 of the same array.
    EXPECT_EQ(Skripteinstellungen.Formatierworte[0], "<b>1234567");
    EXPECT_TRUE(Zeile(lauf, "***ZENTRIERT ~"));
    EXPECT_EQ(Skripteinstellungen.Formatierworte[7], "~");
    EXPECT_TRUE(Zeile(lauf, "***DATUMSFORMAT    TT.MM."));
    EXPECT_EQ(Skripteinstellungen.Datumsformat, "TT.MM.");
    EXPECT_TRUE(Zeile(lauf, "***RETURN"));
    EXPECT_TRUE(Ausgabe.OhneZeilenende);
    // The next command line ends the joined line; ***RETURN EIN leaves join mode off.
    EXPECT_TRUE(Zeile(lauf, "***RETURN EIN"));
    EXPECT_FALSE(Ausgabe.OhneZeilenende);
}

// Each misuse adds one message and none stops the script. The messages are compared as a whole
// list, so their order is checked too.
TEST_F(Ausgabebefehltest, KonverterUndXmlMeldungen) {
    tSkriptlauf lauf = Ausgabelauf();
    EXPECT_TRUE(Zeile(lauf, "***KONVERTER AUS"));
    EXPECT_TRUE(Zeile(lauf, "***KONVERTER ENDE"));
    EXPECT_TRUE(Zeile(lauf, "***XML ENDE"));
    EXPECT_TRUE(Zeile(lauf, "***XML ANFANG"));
    // A second ANFANG while the mode is on is an error, just like the ENDE without ANFANG above;
    // hence the XML text is expected twice.
    EXPECT_TRUE(Zeile(lauf, "***XML ANFANG"));
    EXPECT_TRUE(Zeile(lauf, "***XML ENDE"));
    EXPECT_TRUE(Zeile(lauf, "***KONVERTIERE a.txt"));
    const std::string xml = "Fehler Skriptdatei: Falsche Verwendung des Befehls ***XML - Richtig ist ***XML ANFANG und ***XML ENDE";
    EXPECT_EQ(Meldungen(),
              (std::vector<std::string>{
                  "Warnung Skriptdatei: Der Konverter kann nicht ausgeschaltet werden, weil  er nicht eingeschaltet war",
                  "Warnung Skriptdatei: Der Konverter kann nicht beendet werden, weil er vorher nicht mit ***KONVERTER "
                  "DATEINAME gestartet wurde",
                  xml, xml,
                  std::string("Warnung Skriptdatei: (3)Bei ***KONVERTIERE müssen die Quelldateien sowie die Zieldateien "
                              "(entweder .RTF oder .HTM bzw. HTML) angegeben werden"_cp)}));
    // The refused second ANFANG does not nest, so one ENDE is enough to leave the mode.
    EXPECT_FALSE(Skripteinstellungen.XmlModus);
}

// Between ***ABB TORTE and ***ABB ENDE an unquoted line is kept out of the output file, while a
// quoted one is still written. Outside the block unquoted lines are written as usual.
TEST_F(Ausgabebefehltest, UnterAbbSchreibenNurZitierteZeilen) {
    // The hook turns each template line into an output line as general text, without the two
    // optional objects, and passes the write flag on unchanged.
    Vorlagendienste.Zielzeile = [](tSkriptlauf& lauf, const std::string& zeile, bool schreiben) {
        return ZielzeileErzeugen(lauf, zeile, tZeilenart::Allgemein, nullptr, nullptr, schreiben);
    };
    ASSERT_TRUE(BeideLaeufe("***DATEI ABB.TXT\nvorher\n***ABB TORTE\nVorlage\n\"zitiert\"\n***ABB ENDE\nnachher\n"))
        << Schirm.AlsText();
    EXPECT_EQ(DateiLesen(ImJahr("ABB.TXT")), "vorher\r\nzitiert\r\nnachher\r\n");
    EXPECT_FALSE(Abbildungszustand.AbbildungAktiv);
}

// ***AUS suppresses lines without closing the file, so after ***EIN the text goes on directly
// behind "a".
TEST_F(Ausgabebefehltest, AusUndEinSchaltenDieAusgabe) {
    ASSERT_TRUE(BeideLaeufe("***DATEI X.TXT\n\"a\"\n***AUS\n\"b\"\n***EIN\n\"c\"\n")) << Schirm.AlsText();
    EXPECT_EQ(DateiLesen(ImJahr("X.TXT")), "a\r\nc\r\n");
}

}  // namespace
}  // namespace km
