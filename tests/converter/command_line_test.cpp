/*
 * Follows the converter's settings from the command line and the project file into the shared
 * state that the conversion uses. Befehlszeilenwort sorts a word into KonverterSchalter or the
 * source list in Quelle, and ProjektdateiLesen fills the same places from a DFP file. The first
 * source file then determines the names in KonverterNamen, from which page names and directory
 * lists are built. Messages are collected in Senke and checked by their text. Because the state is
 * global, tests reset the parts they reuse between cases.
 */
#include <gtest/gtest.h>

#include "cli/initialisation.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/settings/project_file.h"
#include "converter/source/file_names.h"
#include "converter/source/source_loading.h"
#include "converter_fixture.h"

namespace km {
namespace {

class KonverterBefehlszeileTest : public test::KonverterTest {};

// Copies the names in the order of the source list, so that a test can compare the whole list at
// once.
std::vector<std::string> Quellnamen() {
    std::vector<std::string> r;
    for (const auto& q : Quelle.Quellliste) r.push_back(q->Dateiname);
    return r;
}

TEST_F(KonverterBefehlszeileTest, Worttabelle) {
    using S = tKonverterSchalter;
    struct Fall {
        const char* wort;
        // A pointer to member lets one loop check a different flag for each word.
        bool S::*feld;
    };
    // Switches are recognised in any case, and quotes around a word are removed first: "\"/q\""
    // works like "/Q".
    const Fall faelle[] = {{"/Q", &S::SchalterLeise},        {"/newipfc", &S::NeuerIpfCompiler},
                           {"/COUNT", &S::Zaehlen},          {"/noframes", &S::KeineRahmen},
                           {"/noid", &S::KeineIds},          {"/istext", &S::IstText},
                           {"/isprog", &S::IstProgramm},     {"/dots", &S::Punkte},
                           {"/quit", &S::Beenden},           {"/hold", &S::Halten},
                           {"/compare", &S::Vergleichen},    {"/prepareupload", &S::UploadVorbereiten},
                           {"/internal", &S::Intern},        {"/fat", &S::Fat},
                           {"/pre", &S::Pre},                {"/_", &S::Unterstrich},
                           {"\"/q\"", &S::SchalterLeise},    {"/debug", &S::Debug}};
    for (const auto& f : faelle) {
        // Reset for each word, so that a flag set by an earlier one cannot make the check pass.
        KonverterSchalter = tKonverterSchalter{};
        Befehlszeilenwort(f.wort);
        EXPECT_TRUE(KonverterSchalter.*(f.feld)) << f.wort;
        // A recognised switch must not end up as a source file as well.
        EXPECT_TRUE(Quelle.Quellliste.empty()) << f.wort;
    }
    // One word sets three things: the two debug flags and, from the digits at its end, the number
    // 12.
    Befehlszeilenwort("/debugmain12");
    EXPECT_TRUE(KonverterSchalter.Debug);
    EXPECT_TRUE(KonverterSchalter.DebugHauptdatei);
    EXPECT_EQ(KonverterSchalter.DebugZeile, 12);
    Befehlszeilenwort("/bigfont");
    EXPECT_DOUBLE_EQ(KonverterSchalter.Schriftfaktor, 1.33);
    // The last font switch wins: 0.8 replaces the 1.33 set before.
    Befehlszeilenwort("/smallfont");
    EXPECT_DOUBLE_EQ(KonverterSchalter.Schriftfaktor, 0.8);
    // Takes exactly two characters after "/fu", the opening and the closing one; the three in
    // "/fuxyz" further down are reported as wrong usage.
    Befehlszeilenwort("/fu{}");
    EXPECT_EQ(KonverterSchalter.Fu1, '{');
    EXPECT_EQ(KonverterSchalter.Fu2, '}');
    Befehlszeilenwort("/messages:Meld.txt");
    // File names after the colon keep their case, while the definition "#Beta" below is stored in
    // lower case.
    EXPECT_EQ(KonverterSchalter.Meldungsdatei, "Meld.txt");
    Befehlszeilenwort("/errors:fehl.txt");
    EXPECT_EQ(KonverterSchalter.Fehlerdatei, "fehl.txt");
    Befehlszeilenwort("#Beta");
    ASSERT_EQ(KonverterSchalter.Definitionen.size(), 1u);
    EXPECT_EQ(KonverterSchalter.Definitionen[0], "beta");
    Befehlszeilenwort("/fuxyz");
    EXPECT_TRUE(Senke.Enthaelt("Wrong usage of parameter /fu[]"));
}

TEST_F(KonverterBefehlszeileTest, ZielwoerterUndNamen) {
    struct Fall {
        const char* wort;
        std::int32_t ziel;
    };
    // The leading slash is optional and case does not matter, but the hyphen does: "HTMLHELP" is
    // no target and gives -1.
    const Fall faelle[] = {{"html", 0},     {"/winhelp3", 1}, {"Winhelp4", 2},  {"ibm ipf", 3}, {"html-help", 4},
                           {"HTML-Help", 4}, {"/rtftext", 5}, {"rtftextcc", 5}, {"HTMLHELP", -1}, {"word", -1}};
    for (const auto& f : faelle) EXPECT_EQ(Zielwort(f.wort), f.ziel) << f.wort;
    // "rtftext" and "rtftextcc" share the number 5, so this flag is what tells them apart.
    EXPECT_TRUE(KonverterSchalter.ZielschalterRtfTextCC);

    // Zielwort has set target flags in the loop above; start again from the defaults.
    KonverterSchalter = tKonverterSchalter{};
    // A word that is neither a target nor a switch is taken as a source file, even with a slash in
    // front, as "/unbekannt" shows.
    Befehlszeilenwort("HTMLHELP");
    Befehlszeilenwort("\"Mein Handbuch.txt\"");
    Befehlszeilenwort("/unbekannt");
    // Names keep their case; switches are whole words, so paths holding them stay names.
    Befehlszeilenwort("/home/anna/debugs/fu.txt");
    // The extension sends .INI and .DFP names to their own fields, so they are missing from the
    // source list below.
    Befehlszeilenwort("Projekt/Stil.INI");
    Befehlszeilenwort("Projekt/Doku.DFP");
    EXPECT_EQ(Quellnamen(), (std::vector<std::string>{"HTMLHELP", "Mein Handbuch.txt", "/unbekannt",
                                                      "/home/anna/debugs/fu.txt"}));
    EXPECT_FALSE(KonverterSchalter.Debug);
    EXPECT_EQ(KonverterSchalter.IniDateiname, "Projekt/Stil.INI");
    // The project file name is made absolute at once, whereas the settings file name stays as
    // typed.
    EXPECT_EQ(KonverterSchalter.DfpDateiname, VollerDateiname("Projekt/Doku.DFP"));
    EXPECT_EQ(KonverterSchalter.DfpDateiname.front(), '/');
}

TEST_F(KonverterBefehlszeileTest, TabellenSindBegrenzt) {
    // The table takes 99 definitions. The hundredth is reported and dropped, and the earlier ones
    // stay.
    for (int i = 1; i <= 100; ++i) Befehlszeilenwort("#d" + std::to_string(i));
    EXPECT_EQ(KonverterSchalter.Definitionen.size(), 99u);
    EXPECT_EQ(KonverterSchalter.Definitionen.back(), "d99");
    EXPECT_TRUE(Senke.Enthaelt("Too much define parameters#d100"));

    std::string text;
    for (int i = 1; i <= 31; ++i) text += "w" + std::to_string(i) + "  ";
    // Double blanks separate the words, and quotes hold "a b" together as one.
    BefehlszeileZerlegen("  \"a b\"" + std::string(" ") + text);
    EXPECT_EQ(KonverterSchalter.WortAnzahl, 30);
    // The list counts from 1. "a b" takes place 1, so w1 is at 2 and w29 at 30, the last place;
    // w30 and w31 no longer fit.
    EXPECT_EQ(KonverterSchalter.Wortliste[1], "a b");
    EXPECT_EQ(KonverterSchalter.Wortliste[30], "w29");
    EXPECT_TRUE(Senke.Enthaelt("w31"));
}

TEST_F(KonverterBefehlszeileTest, InitialisierenBehaeltRahmenUndFu) {
    Befehlszeilenwort("/noframes");
    Befehlszeilenwort("/fu<>");
    Befehlszeilenwort("/q");
    Befehlszeilenwort("#x");
    Befehlszeilenwort("quelle.txt");
    // Initialising resets the switches and the source list but carries over the frame switch and
    // the /fu characters.
    KonverterInitialisieren();
    EXPECT_TRUE(KonverterSchalter.KeineRahmen);
    EXPECT_EQ(KonverterSchalter.Fu1, '<');
    EXPECT_FALSE(KonverterSchalter.SchalterLeise);
    EXPECT_TRUE(KonverterSchalter.Definitionen.empty());
    EXPECT_TRUE(Quelle.Quellliste.empty());
    // Defaults that hold until a settings file says otherwise.
    EXPECT_TRUE(IniDaten.Star4);
    EXPECT_TRUE(IniDaten.Weich);
    EXPECT_EQ(IniDaten.InhaltEbene, 6);
}

TEST_F(KonverterBefehlszeileTest, Kleinschreibtabelle) {
    EXPECT_EQ(KleinZeichen('A'), 'a');
    EXPECT_EQ(KleinZeichen('\x8E'), '\x84');  // code page 850 A umlaut
    EXPECT_EQ(KleinZeichen('\xC4'), '\xC4');  // a box character in 850
    // Passing true rebuilds the table for the Windows code page: C4 becomes a letter with the
    // small form E4, and 8E, a letter in code page 850, now maps to itself.
    KleinschreibtabelleAufbauen(true);
    EXPECT_EQ(KleinZeichen('\xC4'), '\xE4');
    EXPECT_EQ(KleinZeichen('\xD7'), '\xF7');
    EXPECT_EQ(KleinZeichen('\x8E'), '\x8E');
}

class KonverterProjektTest : public test::KonverterTest {};

TEST_F(KonverterProjektTest, Schluessel) {
    // Keys are matched in any case, a semicolon separates source files, and text after "//" is
    // ignored.
    DateiSchreiben("doku.dfp",
                   "[Projekt]\r\n"
                   "Source File = Teil1.txt; teil2.txt  // Kommentar\r\n"
                   "ini file = stil\\doku.ini\r\n"
                   "my target = html\r\n"
                   "condition = beta #gamma\r\n"
                   "parameter = q noid\r\n"
                   "compile = Yes\r\n"
                   "view = y\r\n"
                   "graphic path = [DFORGDIR]/bilder;./img\r\n"
                   "pre filename = HB*\r\n"
                   "server name = Server\r\n"
                   "ipf comp = ipfc\r\n");
    KonverterSchalter.DfpDateiname = ImJahr("doku.dfp");
    // Ends the test on failure and prints the collected messages, which name the offending line.
    ASSERT_TRUE(ProjektdateiLesen()) << Senke.AlsText();
    EXPECT_TRUE(KonverterSchalter.DfpGelesen);
    EXPECT_EQ(Quellnamen(), (std::vector<std::string>{"Teil1.txt", "teil2.txt"}));
    // The backslash is turned into a slash; the path stays relative.
    EXPECT_EQ(KonverterSchalter.IniDateiname, "stil/doku.ini");
    EXPECT_EQ(DFPdaten.Ziel, 0);
    EXPECT_TRUE(KonverterSchalter.ZielschalterHtml);
    // Definitions are separated by blanks, with or without the leading "#".
    EXPECT_EQ(KonverterSchalter.Definitionen, (std::vector<std::string>{"beta", "gamma"}));
    // The parameter words act like command-line switches although they have no slash here.
    EXPECT_TRUE(KonverterSchalter.SchalterLeise);
    EXPECT_TRUE(KonverterSchalter.KeineIds);
    EXPECT_EQ(DFPdaten.Parameter, "q noid");
    // "Yes" switches the option on, the single letter "y" for the view does not.
    EXPECT_TRUE(DFPdaten.Kompilieren);
    EXPECT_FALSE(DFPdaten.Ansehen);
    EXPECT_TRUE(DFPdaten.GrafikSuchen);
    ASSERT_EQ(KonverterNamen.Verzeichnislisten[0].size(), 2u);
    // The placeholder is replaced by the program directory; the second entry has none and stays
    // relative.
    EXPECT_EQ(KonverterNamen.Verzeichnislisten[0][0], Programmverzeichnis() + "/bilder");
    EXPECT_EQ(KonverterNamen.Verzeichnislisten[0][1], "./img");
    EXPECT_EQ(DFPdaten.PreDateiname, "HB*");
    EXPECT_EQ(DFPdaten.Servername, "Server");
    EXPECT_TRUE(Senke.Enthaelt("Reading DFP file"));
    EXPECT_FALSE(Senke.Enthaelt("Error in DFP file"));
}

TEST_F(KonverterProjektTest, FehlerhafteZeilen) {
    DateiSchreiben("f.dfp",
                   "target = word\r\n"
                   "source file =\r\n"
                   "ohne gleich\r\n"
                   "farbe = rot\r\n");
    KonverterSchalter.DfpDateiname = ImJahr("f.dfp");
    // Set beforehand to show that an invalid target in the file leaves the earlier choice alone.
    KonverterSchalter.ZielschalterIpf = true;
    // Faulty lines are reported and skipped, so reading still succeeds and later lines are still
    // checked.
    EXPECT_TRUE(ProjektdateiLesen());
    EXPECT_TRUE(KonverterSchalter.ZielschalterIpf);
    EXPECT_FALSE(KonverterSchalter.ZielschalterHtml);
    EXPECT_TRUE(Senke.Enthaelt("Error in DFP file line: 1"));
    EXPECT_TRUE(Senke.Enthaelt("that's not a correct target format"));
    EXPECT_TRUE(Senke.Enthaelt("Error in DFP file line: 2"));
    EXPECT_TRUE(Senke.Enthaelt("correct input: function = value"));
    EXPECT_TRUE(Senke.Enthaelt("Error in DFP file line: 3"));
    EXPECT_TRUE(Senke.Enthaelt("unknown setting \"farbe\""));
    // Reported because the key on the second line has no value, so no source file was ever named.
    EXPECT_TRUE(Senke.Enthaelt("It's necessary to enter a \"source file=\""));

    KonverterSchalter.DfpDateiname = ImJahr("fehlt.dfp");
    // A named project file that cannot be found is a failure, with 11 as the result code; the
    // empty name below means that no project file is wanted, and that succeeds.
    EXPECT_FALSE(ProjektdateiLesen());
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 11);
    EXPECT_FALSE(KonverterSchalter.DfpGelesen);

    KonverterSchalter.DfpDateiname.clear();
    EXPECT_TRUE(ProjektdateiLesen());
}

class KonverterNamenTest : public test::KonverterTest {};

TEST_F(KonverterNamenTest, AbgeleiteteNamen) {
    struct Fall {
        const char* name;
        const char* verzeichnis;  // nullptr: the current directory
        const char* basis;
        const char* stamm;
    };
    // A name without an extension gets ".DIR" in its base name. Dots in directories do not count,
    // so "/srv/hand.buch/teil" becomes "teil.DIR", and of "teil.eins.txt" just the last part is
    // removed.
    const Fall faelle[] = {{"doku/hilfe.txt", "doku", "doku/hilfe", "hilfe"},
                           {"hilfe", nullptr, "hilfe.DIR", "hilfe.DIR"},
                           {"/srv/hand.buch.v2/teil.eins.txt", "/srv/hand.buch.v2", "/srv/hand.buch.v2/teil.eins", "teil.eins"},
                           {"/srv/hand.buch/teil", "/srv/hand.buch", "/srv/hand.buch/teil.DIR", "teil.DIR"}};
    for (const auto& f : faelle) {
        // Frees the list so that the next name is again the first one, from which the names are
        // derived.
        QuelllisteFreigeben();
        QuelldateiHinzufuegen(f.name);
        // A second source joins the list but must not change the derived names.
        QuelldateiHinzufuegen("zweite.txt");
        EXPECT_EQ(KonverterNamen.Hauptdatei, f.name);
        EXPECT_EQ(KonverterNamen.Projektverzeichnis, f.verzeichnis ? std::string(f.verzeichnis) : Jahr.string()) << f.name;
        EXPECT_EQ(KonverterNamen.Basisname, f.basis) << f.name;
        EXPECT_EQ(KonverterNamen.Dateistamm, f.stamm) << f.name;
        EXPECT_EQ(Quelle.Quellliste.size(), 2u);
    }
}

TEST_F(KonverterNamenTest, EndungenUndErscheinung) {
    struct Fall {
        const char* name;
        const char* endung;
        const char* ergebnis;
    };
    // The new extension is written in lower case. An empty one just removes the old, and a dot in
    // a directory such as "a.b" is not taken for the start of an extension.
    const Fall faelle[] = {{"doku/hilfe.txt", "HHK", "doku/hilfe.hhk"}, {"doku/hilfe.txt", "", "doku/hilfe"},
                           {"hilfe", "HHC", "hilfe.hhc"},               {"hilfe", "", "hilfe"},
                           {"a.b/hilfe", "ipf", "a.b/hilfe.ipf"},       {"a.b/hilfe.x", "rtf", "a.b/hilfe.rtf"}};
    for (const auto& f : faelle) EXPECT_EQ(EndungTauschen(f.name, f.endung), f.ergebnis) << f.name;

    // Lower case applies to the part after the last slash; the directory keeps its case.
    EXPECT_EQ(DateinameFormen("Dir/Seite.HTML"), "Dir/seite.html");
    EXPECT_EQ(DateinameFormen("http://Beispiel.DE/A"), "http://Beispiel.DE/A");
    EXPECT_EQ(DateinameFormen("X"), "X");
    IniDaten.DateinameGrossAnfang = true;
    EXPECT_EQ(DateinameFormen("seite.html"), "Seite.html");
    // The FAT form takes precedence over the capital first letter, which is still switched on: the
    // whole name is in capitals and the page extension has three letters.
    KonverterSchalter.Fat = true;
    KonverterNamen.HtmlEndung = ".HTM";
    EXPECT_EQ(DateinameFormen("seite.html"), "SEITE.HTML");
    EXPECT_TRUE(Senke.Stellen.empty());
    // Nine characters, the dot and three more make 13, one over the limit of 12. The name is
    // reported but not shortened.
    EXPECT_EQ(DateinameFormen("abcdefghi.htm"), "ABCDEFGHI.HTM");  // 13 characters
    ASSERT_EQ(Senke.Stellen.size(), 1u);
    EXPECT_EQ(Senke.Stellen[0].englisch, "filename ABCDEFGHI.HTM exceeds 8.3 convention");
    EXPECT_EQ(DateinameFormen("abcdefgh.htm"), "ABCDEFGH.HTM");
    // Eight, the dot and three make exactly 12, so no second message is added.
    EXPECT_EQ(Senke.Stellen.size(), 1u);

    EXPECT_TRUE(IstUrl("https://x"));
    // The scheme is compared with its case, so capitals do not make a URL.
    EXPECT_FALSE(IstUrl("HTTP://x"));
    EXPECT_TRUE(IstSonderadresse("mailto:a@b"));
}

TEST_F(KonverterNamenTest, SeitennamenUndVerzeichnislisten) {
    KonverterNamen.HtmlEndung = ".html";
    // Page 7 gets a title, from which its file name is formed in lower case.
    KonverterNamen.Kapitelnamen.push_back({7, "Start"});
    EXPECT_EQ(SeitendateiName(7, false, 0), "start.html");
    EXPECT_EQ(KonverterNamen.LetzterSeitenname, "Start");
    // The flag forces the numbered form although a title exists: 7 is padded to three digits and
    // "f" is added. The remembered page name is emptied at the same time.
    EXPECT_EQ(SeitendateiName(7, true, 0), "n007f.html");
    EXPECT_EQ(KonverterNamen.LetzterSeitenname, "");
    // Without a title the number is used, and the last argument adds a letter: 1 gives "t", 2
    // gives "n" and 0 gives none.
    EXPECT_EQ(SeitendateiName(42, false, 1), "n042t.html");
    EXPECT_EQ(SeitendateiName(100, false, 2), "n100n.html");
    // Three digits are a minimum; longer numbers are not cut.
    EXPECT_EQ(SeitendateiName(1234, false, 0), "n1234.html");
    EXPECT_EQ(InhaltsseiteName(), "INDEX.html");
    EXPECT_EQ(IndexdateiName(), "IDX_W.html");

    // [PROJECTDIR] stands for the directory of the first source, so that source has to be added
    // before the list is read.
    QuelldateiHinzufuegen("proj/hilfe.txt");
    // The placeholder must be in capitals; other spellings and unknown names in brackets are kept
    // as text. Blanks at the end are dropped, the one before "a/" stays, and a slash at the end of
    // an entry is removed.
    VerzeichnislisteLesen(" a/;[PROJECTDIR]/b;[projectdir]/c;[OTHER]  ", 1);
    EXPECT_EQ(KonverterNamen.Verzeichnislisten[1],
              (std::vector<std::string>{" a", "proj/b", "[projectdir]/c", "[OTHER]"}));
}

}  // namespace
}  // namespace km
