#include "processing/script/script_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/items/opening_balances.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/text/cp1252_literal.h"
#include "processing/script/script_lines.h"
#include "script_fixture.h"

namespace km {
namespace {

using test::Vorlagen;

class Skriptmaschinentest : public test::Skriptfirma {
protected:
    static std::string Tausche(const std::vector<tTau>& liste, const std::string& text) {
        Ausgabezeilen.Tauscheliste = liste;
        return TauscheAnwenden(text);
    }
};

TEST_F(Skriptmaschinentest, UnbekannteBefehleNurImDefinitionslauf) {
    SkriptLaden("***XYZ\n**** Trennlinie ****\n***ALLE   \n*** irgendwas ****\n");
    EXPECT_TRUE(SkripteAusfuehren(true));
    EXPECT_EQ(Meldungen(),
              (std::vector<std::string>{
                  std::string("Warnung Skriptdatei: unbekannter Befehl oder kein Parameter übergeben: ***XYZ"_cp),
                  // Trailing blanks are removed: ***ALLE without a set is no ***ALLE command.
                  std::string("Warnung Skriptdatei: unbekannter Befehl oder kein Parameter übergeben: ***ALLE"_cp)}));
    Schirm.Fundstellen.clear();
    EXPECT_TRUE(SkripteAusfuehren(false));
    EXPECT_TRUE(Meldungen().empty()) << Schirm.AlsText();
}

TEST_F(Skriptmaschinentest, DreiSterneDfInJederSchreibweiseWirdStill) {
    SkriptLaden("***dF\n***Df\n");
    EXPECT_TRUE(SkripteAusfuehren(true));
    EXPECT_TRUE(SkripteAusfuehren(false));
    EXPECT_TRUE(Meldungen().empty()) << Schirm.AlsText();
    // The loaded lines themselves were rewritten.
    std::vector<std::string> texte;
    for (const auto& z : Skriptzeilen.Skriptzeilenliste) texte.push_back(z.Text);
    EXPECT_EQ(texte, (std::vector<std::string>{"***NEUESSKRIPT", "*****", "*****"}));
}

TEST_F(Skriptmaschinentest, BlockOhneEndeMeldetUndFuehrtDenBefehlNichtAus) {
    SkriptLaden("***[\n***SORTIERE NACH NUMMERN\n***SORTIERE NACH BUCHSTABEN\n");
    EXPECT_TRUE(SkripteAusfuehren(true));
    ASSERT_EQ(Meldungen().size(), 1u);
    EXPECT_EQ(Meldungen()[0], "Warnung Skriptdatei: ***] als Ende vom mit ***[ beginnenden Konto-Wiederholungsblock fehlt");
    EXPECT_EQ(Schirm.Fundstellen[0].zeilentext, "***SORTIERE NACH NUMMERN");
    // The command after the warning runs as usual.
    EXPECT_EQ(Skripteinstellungen.Sortierung, tSortierung::Buchstaben);
}

TEST_F(Skriptmaschinentest, VorlagenzeileVorDateiIstFehlerUndWirdTrotzdemErweitert) {
    SkriptLaden("Umsatz [SUM1]\n");
    EXPECT_TRUE(SkripteAusfuehren(true));
    EXPECT_EQ(Meldungen(), (std::vector<std::string>{std::string("Fehler Skriptdatei: Zuerst muss mit \"***Datei\" "
                                                                 "eine Ausgabedatei geöffnet werden!"_cp)}));
    EXPECT_EQ(Vorlagen.Zeilen, (std::vector<std::string>{"Umsatz [SUM1]"}));
}

TEST_F(Skriptmaschinentest, UeberschriftenUndGewoehnlicheZeilen) {
    tSkriptlauf lauf;
    lauf.KeineAusgabedatei = false;
    for (const char* z : {".3 Kapitel", ".7 x", ".3  zwei", ".0 x", "abc", "// Kommentar", "* Stern"})
        EXPECT_TRUE(Zeile(lauf, z));
    // ".3 Kapitel" gives ".3" and "Kapitel" (the text-output commands around them are
    // commands, not template lines).
    EXPECT_EQ(Vorlagen.Zeilen, (std::vector<std::string>{".3", "Kapitel", ".7 x", ".3  zwei", ".0 x", "abc"}));
}

TEST_F(Skriptmaschinentest, ZitierteZeileOhneErweiterungUndGeschuetzteKlammern) {
    ASSERT_TRUE(rewritedat("AUS.TXT"));
    tSkriptlauf lauf;
    lauf.KeineAusgabedatei = false;
    EXPECT_TRUE(Zeile(lauf, "\"abc [X] def\""));
    // Three double quotes: a template line.
    EXPECT_TRUE(Zeile(lauf, "\"a\"b\""));
    EXPECT_TRUE(Zeile(lauf, "\"[\"netto\"]\""));
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(ImJahr("AUS.TXT")), "abc [X] def\r\n\"a\"b\"\r\n[netto]\r\n");
    // Only the last two went to the expansion; the bracket pair reached it protected, so
    // it was no variable.
    EXPECT_EQ(Vorlagen.Zeilen, (std::vector<std::string>{"\"a\"b\"", "[netto]"}));
}

TEST_F(Skriptmaschinentest, GeschuetzteKlammernHinUndZurueck) {
    const std::string geschuetzt = KlammernSchuetzen("\"[\"\"{\"\"<\"\">\"\"}\"\"]\"");
    EXPECT_EQ(geschuetzt.find_first_of("[]{}<>"), std::string::npos);
    EXPECT_EQ(GeschuetzteKlammernAufloesen(geschuetzt), "[{<>}]");
}

TEST_F(Skriptmaschinentest, TaxonomiezeilenImDefinitionslaufStill) {
    SkriptLaden("[KONTENTAXONOMIE]\n[ANLAGENSPIEGELTAXONOMIE]\n");
    EXPECT_TRUE(SkripteAusfuehren(true));
    EXPECT_TRUE(Meldungen().empty()) << Schirm.AlsText();
    EXPECT_TRUE(Vorlagen.Zeilen.empty());
}

TEST_F(Skriptmaschinentest, KlammerfehlerImDefinitionslauf) {
    SkriptLaden("a [b [c]]\n");
    SkripteAusfuehren(true);
    EXPECT_NE(std::find(Meldungen().begin(), Meldungen().end(),
                        "Warnung Skriptdatei: Fehler bei Variablen-Klammersetzung"),
              Meldungen().end())
        << Schirm.AlsText();
}

TEST_F(Skriptmaschinentest, AbbruchImAusgabelaufEndetNachDerZeile) {
    SkriptLaden("eins\nzwei\ndrei\n");
    Vorlagen.AbbruchNach = 2;
    EXPECT_TRUE(SkripteAusfuehren(false));
    EXPECT_EQ(Vorlagen.Zeilen, (std::vector<std::string>{"eins", "zwei"}));
}

TEST_F(Skriptmaschinentest, OhneErweiterungsdienstScheitertDerLauf) {
    Vorlagendienste.Zielzeile = nullptr;
    SkriptLaden("eins\nzwei\n");
    EXPECT_FALSE(SkripteAusfuehren(false));
    EXPECT_EQ(Skriptzeilen.ZeilenLetzterDurchlauf, 2);  // ***NEUESSKRIPT and the failing line
}

TEST_F(Skriptmaschinentest, KomplettdateiJeDurchlauf) {
    Zeitraeume.Uhr = [] { return tZeitpunkt{2026, 1, 15, 9, 30, 5, 0}; };
    Zeitraeume.Komplettdatei = true;
    SkriptLaden("\"Zeile\"\n");
    EXPECT_TRUE(SkripteAusfuehren(false));
    const std::string name = "komplettdatei15-01-2026--09-30-05.txt";
    EXPECT_EQ(Skriptmaschine.Komplettdateiname, name);
    EXPECT_TRUE(Schirm.Enthaelt("schreibe " + name)) << Schirm.AlsText();
    // The switch is on again after the name was built.
    EXPECT_TRUE(Zeitraeume.Komplettdatei);
    bool gefunden = false;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Firma))
        if (e.path().filename() == name) gefunden = DateiLesen(e.path()) == "Zeile\r\n";
    EXPECT_TRUE(gefunden);
}

TEST_F(Skriptmaschinentest, SelbstbezueglicheVarEndetMitWarnung) {
    FreieVariableSetzen("X", "a[X]");
    std::string text = "***VAR Y = [X]";
    EXPECT_TRUE(FreieVariablenEinsetzen(text));
    EXPECT_LE(text.size(), 255u);
    FreieVariableSetzen("A", "[B]");
    FreieVariableSetzen("B", "[A]");
    text = "***KONTO [A]";
    EXPECT_TRUE(FreieVariablenEinsetzen(text));
    EXPECT_EQ(text, "***KONTO [A]");
    EXPECT_EQ(Meldungen().back(),
              "Warnung Skriptdatei: Die ***VAR-Variable [A] enthält sich selbst und wird nicht weiter ersetzt"_cp);
    // An ordinary variable is replaced everywhere, and a non-variable ends the search.
    FreieVariableSetzen("N", "1200");
    text = "***KONTO [N] [N] [Q] [N]";
    EXPECT_TRUE(FreieVariablenEinsetzen(text));
    EXPECT_EQ(text, "***KONTO 1200 1200 [Q] 1200");
}

TEST_F(Skriptmaschinentest, TauscheErsetztUndEndet) {
    std::vector<tTau> liste(1);
    liste[0].Vorher = "Euro";
    liste[0].Nachher = "EUR";
    EXPECT_EQ(Tausche(liste, "1 Euro, 2 Euro"), "1 EUR, 2 EUR");
    liste[0] = {"", "x", "", false};
    EXPECT_EQ(Tausche(liste, "axbxc"), "abc");
    // A replacement containing what it replaces: each occurrence once.
    liste[0] = {"", "a", "a", false};
    EXPECT_EQ(Tausche(liste, "banana"), "banana");
    liste[0] = {"", "a", "aa", false};
    EXPECT_EQ(Tausche(liste, "banana"), "baanaanaa");
    // A replacement that joins a new occurrence is repeated as before.
    liste[0] = {"", "ab", "b", false};
    EXPECT_EQ(Tausche(liste, "aaab"), "b");
}

TEST_F(Skriptmaschinentest, BefehlstabelleInIhrerReihenfolge) {
    const auto& t = Befehlstabelle();
    ASSERT_EQ(t.size(), 84u);
    EXPECT_EQ(t[0].Schluessel.front(), "BUCHFILTER ");
    EXPECT_EQ(t[26].Schluessel.front(), "NEUESSKRIPT");
    EXPECT_EQ(t[33].Schluessel.front(), "ABRUNDEN");
    EXPECT_EQ(t[83].Schluessel.front(), "STARTEK ");
}

TEST_F(Skriptmaschinentest, VolleZeitraumtabelleBeendetDenDurchlauf) {
    auto& tabelle = Zeitraeume.Zeitraumtabelle;
    for (int i = 0; i < ZeitraumAnzahl; ++i) tabelle[static_cast<std::size_t>(i)].Name = "Z" + std::to_string(i);
    SkriptLaden("eins\n");
    EXPECT_FALSE(SkripteAusfuehren(true));
    EXPECT_TRUE(Vorlagen.Zeilen.empty());
    EXPECT_TRUE(Schirm.Enthaelt(std::string("zu viele Zeiträume"_cp))) << Schirm.AlsText();
}

}  // namespace
}  // namespace km
