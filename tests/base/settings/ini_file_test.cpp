/*
 * Checks the reading and writing of ini files on two levels. tIniDatei works on sections, keys and
 * texts, and it keeps comments, foreign keys, order and line ends when it writes; TIniFile2 offers
 * the same and exchanges typed variables with keys, where the mode decides whether a call reads,
 * writes or compares. Most tests put a file on disk, make changes through one object and then
 * check the exact bytes or read them back through a second object. With the cache on, changes wait
 * for Aktualisieren; without it each change goes to disk at once. Failed reads and writes must
 * leave the existing file as it was, leave no temporary file and be reported on Schirm.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "base/text/cp1252_literal.h"
#include "base/settings/ini_file.h"
#include "support/file_size_limit.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class IniDateiTest : public test::FirmaTest {};

TEST_F(IniDateiTest, ReadsSectionsAndKeysIgnoringCase) {
    // Covers blanks around the equals sign, the same key in two sections, an empty value, a quoted
    // value and a line with no equals sign at all.
    const auto pfad = DateiSchreiben("a.ini",
                                     "; Kopfkommentar\r\n[Main]\r\nName = Hinz  \r\nZahl=42\r\n\r\n"
                                     "[Zweiter]\r\nname=Kunz\r\nLeer=\r\nZitat=\" a b \"\r\nkeinEintrag\r\n");
    tIniDatei ini(pfad);
    EXPECT_FALSE(ini.Lesefehler());
    EXPECT_TRUE(ini.AbschnittVorhanden("MAIN"));
    EXPECT_FALSE(ini.AbschnittVorhanden("Dritter"));
    EXPECT_EQ(ini.WertLesen("main", "NAME", "x"), "Hinz");
    EXPECT_EQ(ini.WertLesen("ZWEITER", "Name", "x"), "Kunz");
    // A key that is there with an empty value gives the empty text. The default x is for a key or
    // section that is missing, as the two lines further down show.
    EXPECT_EQ(ini.WertLesen("Zweiter", "Leer", "x"), "");
    EXPECT_EQ(ini.WertLesen("Zweiter", "Zitat", "x"), " a b ");
    EXPECT_EQ(ini.WertLesen("Zweiter", "Fehlt", "x"), "x");
    EXPECT_EQ(ini.WertLesen("Dritter", "Name", "x"), "x");
    EXPECT_EQ(ini.GanzzahlLesen("Main", "Zahl", 7), 42);
    EXPECT_EQ(ini.GanzzahlLesen("Main", "Name", 7), 7);
    // The list keeps the spelling and order of the file and passes over keinEintrag, which has no
    // equals sign.
    EXPECT_EQ((ini.SchluesselListe("Zweiter")), (std::vector<std::string>{"name", "Leer", "Zitat"}));
}

TEST_F(IniDateiTest, RewriteKeepsCommentsUnknownKeysAndOrder) {
    const std::string inhalt =
        "; Kopfkommentar\r\n[Main]\r\nName = Hinz\r\n# anderer Kommentar\r\nFremd=bleibt\r\n\r\n"
        "[Zweiter]\r\nx=1\r\n";
    const auto pfad = DateiSchreiben("a.ini", inhalt);
    {
        tIniDatei ini(pfad);
        ini.ZwischengespeichertSetzen(true);
        // The key is found whatever its case and keeps the spelling of the file, while its line is
        // written anew: \"Name = Hinz\" becomes \"Name=Kunz\" without the blanks.
        ini.WertSchreiben("main", "name", "Kunz");
        ini.WertSchreiben("Main", "Neu", " mit Blank");
        ini.WertSchreiben("Dritter", "y", "2");
        ini.SchluesselLoeschen("Zweiter", "X");
        EXPECT_EQ(DateiLesen(pfad), inhalt);  // cached: nothing on disk yet
        EXPECT_TRUE(ini.Aktualisieren());
    }
    // Neu goes behind the last entry of its section and before the blank line that closes it, with
    // quotes to protect the leading blank. Zweiter keeps its heading although its last key is
    // gone, and the new section goes to the end.
    EXPECT_EQ(DateiLesen(pfad),
              "; Kopfkommentar\r\n[Main]\r\nName=Kunz\r\n# anderer Kommentar\r\nFremd=bleibt\r\n"
              "Neu=\" mit Blank\"\r\n\r\n[Zweiter]\r\n[Dritter]\r\ny=2\r\n");
    tIniDatei wieder(pfad);
    EXPECT_EQ(wieder.WertLesen("Main", "Neu", ""), " mit Blank");
    EXPECT_EQ(wieder.WertLesen("Main", "Fremd", ""), "bleibt");
}

TEST_F(IniDateiTest, QuotedValuesComeBackAsWritten) {
    const auto pfad = ImJahr("q.ini");
    // Texts that a reader stripping quotes and outer blanks would damage. A value that has quotes
    // of its own must come back with them, and a single quote must not be taken for an opening
    // one.
    const std::string werte[] = {"\"zitiert\"", " vorn", "hinten ", "\"", "a\"b\"", ""};
    {
        tIniDatei ini(pfad);
        for (std::size_t i = 0; i < std::size(werte); ++i) ini.WertSchreiben("S", "k" + std::to_string(i), werte[i]);
    }
    // A second object is needed here, as the first could answer from memory and hide a fault in
    // the written form.
    tIniDatei ini(pfad);
    for (std::size_t i = 0; i < std::size(werte); ++i)
        EXPECT_EQ(ini.WertLesen("S", "k" + std::to_string(i), "?"), werte[i]) << i;
}

TEST_F(IniDateiTest, LineBreaksInValuesCannotAddKeys) {
    const auto pfad = ImJahr("z.ini");
    {
        tIniDatei ini(pfad);
        ini.WertSchreiben("D", "Firma", "Hinz\n[D2]\r\nWinTrotzdemIBM=true");
    }
    tIniDatei ini(pfad);
    EXPECT_FALSE(ini.AbschnittVorhanden("D2"));
    // Each line break character becomes one blank: \n before [D2] gives one, \r\n behind it gives
    // two. Written as it is, the value would open a section D2 and set a key in it.
    EXPECT_EQ(ini.WertLesen("D", "Firma", ""), "Hinz [D2]  WinTrotzdemIBM=true");
}

TEST_F(IniDateiTest, WithoutCacheEveryChangeReachesTheDisk) {
    const auto pfad = ImJahr("neu.ini");
    tIniDatei ini(pfad);
    EXPECT_FALSE(std::filesystem::exists(pfad));
    ini.GanzzahlSchreiben("S", "n", -5);
    // A new file gets \n line ends; a file that already has \r\n keeps them, as in the rewrite
    // test.
    EXPECT_EQ(DateiLesen(pfad), "[S]\nn=-5\n");
    ini.SchluesselLoeschen("S", "n");
    // Deleting the last key leaves the heading of the section standing. The heading goes only with
    // AbschnittLoeschen.
    EXPECT_EQ(DateiLesen(pfad), "[S]\n");
    ini.AbschnittLoeschen("s");
    EXPECT_EQ(DateiLesen(pfad), "");
    // Deleting what is not there changes nothing and creates no section.
    ini.SchluesselLoeschen("T", "n");
    EXPECT_FALSE(ini.Geaendert());
    EXPECT_FALSE(ini.AbschnittVorhanden("T"));
}

// A file someone changed on disk since it was read (a user with an editor while the
// program runs) keeps their lines: only what was changed here is applied to it. A key
// deleted here goes, one the program never knew stays. The copy read at the start
// replaced the whole file.
TEST_F(IniDateiTest, ChangesOnDiskSinceTheReadSurviveTheWrite) {
    const auto pfad = DateiSchreiben("k.ini", "[D]\r\nFirma=Hinz\r\nSteuerberater=Alt\r\nRappenrundung=true\r\n"
                                              "[Prog.1]\r\nSchemadatei_0=A.SKT\r\n");
    tIniDatei ini(pfad);
    ini.ZwischengespeichertSetzen(true);
    ini.WertSchreiben("D", "Firma", "Kunz");
    // By hand meanwhile: a changed value, a new key, a new section, a deleted one.
    DateiSchreiben("k.ini", "; von Hand\r\n[D]\r\nFirma=Hinz\r\nSteuerberater=Neu\r\nRappenrundung=true\r\n"
                            "Hochkomma=true\r\n[Eigenes]\r\nx=1\r\n");
    ini.WertSchreiben("D", "DMStellen", "12");
    ini.SchluesselLoeschen("D", "Rappenrundung");
    // The object never read Hochkomma, so for it there is nothing to delete and no change is
    // recorded. The line added by hand therefore stays, while Rappenrundung, which it did read, is
    // removed.
    ini.SchluesselLoeschen("D", "Hochkomma");
    ini.WertSchreiben("Prog.2", "Name", "Zwei");
    EXPECT_TRUE(ini.Aktualisieren());
    EXPECT_EQ(DateiLesen(pfad), "; von Hand\r\n[D]\r\nFirma=Kunz\r\nSteuerberater=Neu\r\nHochkomma=true\r\n"
                                "DMStellen=12\r\n[Eigenes]\r\nx=1\r\n[Prog.2]\r\nName=Zwei\r\n");
    // What the program reads stays what it knows: the file as read, with its own changes.
    EXPECT_EQ(ini.WertLesen("D", "Steuerberater", ""), "Alt");

    // Without the cache each change is applied to the file as it is then: a value the
    // user set again after the program wrote it stays theirs.
    ini.ZwischengespeichertSetzen(false);
    DateiSchreiben("k.ini", "[D]\r\nFirma=Wieder von Hand\r\n");
    // Prog.2 is no longer on disk, so the deletion alters nothing there. Firma=Kunz is not applied
    // again either, because that change was already written by the Aktualisieren above.
    ini.AbschnittLoeschen("Prog.2");
    EXPECT_EQ(DateiLesen(pfad), "[D]\r\nFirma=Wieder von Hand\r\n");
    ini.WertSchreiben("D", "DMStellen", "13");
    EXPECT_EQ(DateiLesen(pfad), "[D]\r\nFirma=Wieder von Hand\r\nDMStellen=13\r\n");
}

TEST_F(IniDateiTest, IntegerReadingTable) {
    struct Fall {
        const char* text;
        std::int32_t erwartet;
    };
    // $ and 0x both introduce hexadecimal digits: $1F is 16 + 15 = 31. The text must be a number
    // as a whole, so 12a gives the default and not 12, and 2147483648 is one more than 32 signed
    // bits can hold.
    const Fall faelle[] = {{"12", 12},   {"-7", -7},          {"+3", 3},       {"$1F", 31},
                           {"0x10", 16}, {"12a", 99},         {"", 99},        {"1.5", 99},
                           {"-", 99},    {"2147483647", 2147483647}, {"2147483648", 99}, {"abc", 99}};
    std::string inhalt = "[S]\n";
    for (std::size_t i = 0; i < std::size(faelle); ++i) inhalt += "k" + std::to_string(i) + "=" + faelle[i].text + "\n";
    tIniDatei ini(DateiSchreiben("z.ini", inhalt));
    // The default 99 is the result of no valid entry in the table, so it shows without doubt that
    // a text was refused.
    for (std::size_t i = 0; i < std::size(faelle); ++i)
        EXPECT_EQ(ini.GanzzahlLesen("S", "k" + std::to_string(i), 99), faelle[i].erwartet) << faelle[i].text;
}

TEST_F(IniDateiTest, FailedWriteLeavesTheOldFileAndIsReported) {
    // A full disk (files may grow to 8 bytes) fails the write for every user, root too.
    const std::string inhalt = "[D]\nFirma=Alt\n";
    const auto pfad = DateiSchreiben("voll/STANDARD.KMU", inhalt);
    const auto verzeichnis = std::filesystem::path(pfad).parent_path();
    tIniDatei ini(pfad);
    ini.ZwischengespeichertSetzen(true);
    ini.WertSchreiben("D", "Firma", "Neu und viel zu lang");
    bool ergebnis;
    {
        // The guard lives only in this block, so the checks below run after it is gone. The
        // heading [D] with its line end takes 4 of the 8 bytes, so the new content cannot fit.
        test::DateigroessenGrenze grenze(8);
        ergebnis = ini.Aktualisieren();
    }
    EXPECT_FALSE(ergebnis);
    EXPECT_EQ(DateiLesen(pfad), inhalt);
    EXPECT_TRUE(Schirm.Enthaelt("kann nicht geschrieben werden")) << Schirm.AlsText();
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    // The single entry is the old file itself; a second one would be a leftover of the failed
    // write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(verzeichnis), {}), 1);  // no temporary left
}

TEST_F(IniDateiTest, WriteOntoADirectoryFailsCleanly) {
    // Works for every user: renaming a file over a non-empty directory fails.
    const auto pfad = ImJahr("STANDARD.KMU");
    // The object must be made before the directory exists. In the other order it would already
    // meet an unreadable path, and the test would check the read error and not the failing write.
    tIniDatei ini(pfad);
    std::filesystem::create_directories(pfad + "/inhalt");
    ini.ZwischengespeichertSetzen(true);
    ini.WertSchreiben("D", "Firma", "Neu");
    EXPECT_FALSE(ini.Aktualisieren());
    // The change stays pending after the failure, so it is not lost and not taken for written.
    EXPECT_TRUE(ini.Geaendert());
    EXPECT_TRUE(Schirm.Enthaelt("kann nicht geschrieben werden")) << Schirm.AlsText();
    EXPECT_TRUE(std::filesystem::is_directory(pfad + "/inhalt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Jahr), {}), 1);  // no temporary left
}

TEST_F(IniDateiTest, AFileThatCouldNotBeReadIsNotOverwritten) {
    // A settings file that exists but cannot be read, for every user: a pipe that no
    // program writes (it must not block the reader either). Writing would replace it
    // by a file holding only the keys written here.
    const auto pfad = ImJahr("STANDARD.KMU");
    // Opening a pipe for reading normally waits until some program opens it for writing, so a
    // plain open would hang here.
    ASSERT_EQ(::mkfifo(pfad.c_str(), 0644), 0);
    {
        TIniFile2 ini(pfad);
        EXPECT_TRUE(ini.Lesefehler());
        // Without the cache every change tries to write; it is reported once.
        ini.ModusSetzen(tIniMode::imWrite);
        ini.Abschnitt = "D";
        std::string firma = "Neu", berater = "Kunz";
        // Both variables differ from their empty default, so each call leads to an attempt to
        // write. With the explicit Aktualisieren that makes several attempts but one message.
        ini.TextAustauschen(firma, "Firma", "");
        ini.TextAustauschen(berater, "Steuerberater", "");
        EXPECT_FALSE(ini.Aktualisieren());
    }
    struct stat st {};
    // Looks at the entry itself: had a new file been renamed over it, the pipe would now be a
    // regular file.
    ASSERT_EQ(::lstat(pfad.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // One line for the failed read and one for the refused write, however many changes followed.
    ASSERT_EQ(Schirm.Zeilen.size(), 2u) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt("kann nicht gelesen werden")) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt("kann nicht geschrieben werden")) << Schirm.AlsText();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Jahr), {}), 1);  // no temporary left
}

TEST_F(IniDateiTest, UnreadableFileIsReportedAndTreatedAsEmpty) {
    // A directory in place of the file gives a read error for every user, whereas access rights
    // would not stop root.
    std::filesystem::create_directories(ImJahr("ordner.ini"));
    tIniDatei ini(ImJahr("ordner.ini"));
    EXPECT_TRUE(ini.Lesefehler());
    EXPECT_TRUE(Schirm.Enthaelt("kann nicht gelesen werden")) << Schirm.AlsText();
    EXPECT_EQ(ini.WertLesen("S", "k", "v"), "v");
}

// ---------------------------------------------------------------------------------------

class IniAustauschTest : public test::FirmaTest {
protected:
    // Each starting value differs from the default that Austauschen gives for its key, so a write
    // pass stores them all without AllesSchreiben. 70000 does not fit into 16 bits and 200 not
    // into a signed byte, so a value handled at too small a width would show.
    struct Werte {
        std::string text = "Hinz";
        char zeichen = 'K';
        std::int32_t ganz = 5;
        std::int32_t kurz = 6;
        bool schalter = true;
        std::vector<std::string> liste{"eins", "zwei", "drei"};
        std::int32_t lang = 70000;
        std::int16_t klein = -3;
        std::uint8_t byte = 200;
        double zahl = 1.25;
    };

    // One section routine: every key once with its variable and default.
    static void Austauschen(TIniFile2& ini, Werte& w) {
        ini.Abschnitt = "Test";
        ini.TextAustauschen(w.text, "Text", "");
        ini.ZeichenAustauschen(w.zeichen, "Zeichen", 'A');
        ini.IntegerAustauschen(w.ganz, "Ganz", 0);
        ini.IntegerAustauschenKurzform(w.kurz, "Kurz", 0);
        ini.BooleanAustauschen(w.schalter, "Schalter", false);
        ini.ListeAustauschen(w.liste, "Liste", {});
        ini.LongIntAustauschen(w.lang, "Lang", 0);
        ini.SmallIntAustauschen(w.klein, "Klein", 0);
        ini.ByteAustauschen(w.byte, "Byte", 0);
        ini.DoubleAustauschen(w.zahl, "Zahl", 0.5);
    }
};

TEST_F(IniAustauschTest, NewObjectStartsInReadModeAndResetGivesMain) {
    TIniFile2 ini(ImJahr("x.ini"));
    EXPECT_EQ(ini.Modus, tIniMode::imRead);
    EXPECT_FALSE(ini.Unterschied);
    EXPECT_FALSE(ini.AllesSchreiben);
    EXPECT_EQ(ini.Abschnitt, "");
    ini.ModusSetzen(tIniMode::imWrite);
    ini.UnterschiedSchluessel = "k";
    ini.Unterschied = true;
    // Resetting does not bring back the state of a new object: AllesSchreiben becomes true and the
    // section Main, where a new object has false and an empty name.
    ini.Zuruecksetzen();
    EXPECT_EQ(ini.Modus, tIniMode::imRead);
    EXPECT_TRUE(ini.AllesSchreiben);
    EXPECT_EQ(ini.Abschnitt, "Main");
    EXPECT_FALSE(ini.Unterschied);
    EXPECT_EQ(ini.UnterschiedSchluessel, "");
}

TEST_F(IniAustauschTest, WriteReadCompareRoundTrip) {
    const auto pfad = ImJahr("rund.ini");
    Werte geschrieben;
    {
        TIniFile2 ini(pfad);
        ini.ModusSetzen(tIniMode::imWrite);
        ini.ZwischengespeichertSetzen(true);
        Austauschen(ini, geschrieben);
        ASSERT_TRUE(ini.Aktualisieren());
    }
    // A list takes one key for its count and one for each item, numbered from 0. The double is
    // written with a comma.
    EXPECT_EQ(DateiLesen(pfad),
              "[Test]\nText=Hinz\nZeichen=K\nGanz=5\nKurz=6\nSchalter=true\nListe_Anz=3\nListe_0=eins\n"
              "Liste_1=zwei\nListe_2=drei\nLang=70000\nKlein=-3\nByte=200\nZahl=1,25\n");

    TIniFile2 ini(pfad);
    // The fields are set to other values first, the list even to one old item, so a key that is
    // not read or a list that is only added to shows up.
    Werte gelesen;
    gelesen.text.clear();
    gelesen.zeichen = 0;
    gelesen.ganz = gelesen.kurz = gelesen.lang = 0;
    gelesen.schalter = false;
    gelesen.liste = {"alt"};
    gelesen.klein = 0;
    gelesen.byte = 0;
    gelesen.zahl = 0;
    Austauschen(ini, gelesen);
    EXPECT_EQ(gelesen.text, "Hinz");
    EXPECT_EQ(gelesen.zeichen, 'K');
    EXPECT_EQ(gelesen.ganz, 5);
    EXPECT_EQ(gelesen.kurz, 6);
    EXPECT_TRUE(gelesen.schalter);
    EXPECT_EQ(gelesen.liste, geschrieben.liste);
    EXPECT_EQ(gelesen.lang, 70000);
    EXPECT_EQ(gelesen.klein, -3);
    EXPECT_EQ(gelesen.byte, 200);
    EXPECT_DOUBLE_EQ(gelesen.zahl, 1.25);

    ini.ModusSetzen(tIniMode::imCompare);
    Austauschen(ini, gelesen);
    EXPECT_FALSE(ini.Unterschied);

    gelesen.schalter = false;
    Austauschen(ini, gelesen);
    EXPECT_TRUE(ini.Unterschied);
    EXPECT_EQ(ini.UnterschiedSchluessel, "Schalter");

    // Two differences: the later key in section order is named.
    ini.ModusSetzen(tIniMode::imCompare);
    EXPECT_FALSE(ini.Unterschied);
    // The switch still differs as well. Since Zahl comes later in Austauschen, its name replaces
    // that of Schalter.
    gelesen.zahl = 1.5;
    Austauschen(ini, gelesen);
    EXPECT_EQ(ini.UnterschiedSchluessel, "Zahl");

    // Each kind of value is noticed on its own.
    const std::vector<void (*)(Werte&)> aenderungen = {
        [](Werte& w) { w.text = "Kunz"; },  [](Werte& w) { w.zeichen = 'Z'; },
        [](Werte& w) { w.ganz = 1; },       [](Werte& w) { w.kurz = 1; },
        [](Werte& w) { w.liste.pop_back(); }, [](Werte& w) { w.liste[1] = "ZWEI"; },
        [](Werte& w) { w.lang = 1; },       [](Werte& w) { w.klein = 1; },
        [](Werte& w) { w.byte = 1; },
    };
    // Runs parallel to the changes above, entry by entry, so a new change needs its key at the
    // same place. A differing list is named by its base name and not by the item.
    const char* schluessel[] = {"Text", "Zeichen", "Ganz", "Kurz", "Liste", "Liste", "Lang", "Klein", "Byte"};
    for (std::size_t i = 0; i < aenderungen.size(); ++i) {
        // Starts again from the values in the file, so that the change of this round is the only
        // difference.
        Werte w = geschrieben;
        aenderungen[i](w);
        ini.ModusSetzen(tIniMode::imCompare);
        Austauschen(ini, w);
        EXPECT_TRUE(ini.Unterschied) << schluessel[i];
        EXPECT_EQ(ini.UnterschiedSchluessel, schluessel[i]);
    }
}

TEST_F(IniAustauschTest, DefaultsAreDeletedUnlessEverythingIsWritten) {
    // Holds older values for some of the keys plus one foreign key. Setting a variable back to its
    // default has to remove the old line, or the next read would bring the old value back.
    const auto pfad = DateiSchreiben("v.ini", "[Test]\nText=alt\nZahl=3\nListe_Anz=1\nListe_0=x\nFremd=1\n");
    Werte vorgaben;
    vorgaben.text = "";
    vorgaben.zeichen = 'A';
    vorgaben.ganz = vorgaben.kurz = vorgaben.lang = 0;
    vorgaben.schalter = false;
    vorgaben.liste.clear();
    vorgaben.klein = 0;
    vorgaben.byte = 0;
    vorgaben.zahl = 0.5;
    {
        TIniFile2 ini(pfad);
        ini.ModusSetzen(tIniMode::imWrite);
        ini.ZwischengespeichertSetzen(true);
        Austauschen(ini, vorgaben);
        ini.Aktualisieren();
    }
    // Text, Zahl and the list with its count are gone. Fremd stays because no call names it.
    EXPECT_EQ(DateiLesen(pfad), "[Test]\nFremd=1\n");
    {
        TIniFile2 ini(pfad);
        ini.ModusSetzen(tIniMode::imWrite);
        ini.AllesSchreiben = true;
        ini.ZwischengespeichertSetzen(true);
        Austauschen(ini, vorgaben);
        ini.Aktualisieren();
    }
    // The keys were deleted by the first pass, so they now come behind Fremd in the order of the
    // calls. The empty list leaves only its count of 0.
    EXPECT_EQ(DateiLesen(pfad),
              "[Test]\nFremd=1\nText=\nZeichen=A\nGanz=0\nKurz=0\nSchalter=false\nListe_Anz=0\nLang=0\n"
              "Klein=0\nByte=0\nZahl=0,5\n");
}

TEST_F(IniAustauschTest, BooleanSpellings) {
    struct Fall {
        const char* text;
        bool erwartet;
    };
    // Only 1 and the word true in whatever case count as true. All else is false, even yes and the
    // empty text, and does not fall back to the default.
    const Fall faelle[] = {{"1", true},    {"TRUE", true},  {"True", true}, {"true", true}, {"yes", false},
                           {"0", false},   {"", false},     {"wahr", false}, {"false", false}};
    std::string inhalt = "[S]\n";
    for (std::size_t i = 0; i < std::size(faelle); ++i) inhalt += "b" + std::to_string(i) + "=" + faelle[i].text + "\n";
    TIniFile2 ini(DateiSchreiben("b.ini", inhalt));
    ini.Abschnitt = "S";
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        // The variable and the default both start as the opposite of the expected value, so only
        // the text in the file can give the right result.
        bool b = !faelle[i].erwartet;
        ini.BooleanAustauschen(b, "b" + std::to_string(i), !faelle[i].erwartet);
        EXPECT_EQ(b, faelle[i].erwartet) << faelle[i].text;
    }
    bool fehlt = false;
    ini.BooleanAustauschen(fehlt, "fehlt", true);
    EXPECT_TRUE(fehlt);
}

TEST_F(IniAustauschTest, NumbersAreCutToTheirWidth) {
    TIniFile2 ini(DateiSchreiben("n.ini", "[S]\nb=300\nk=70000\n"));
    ini.Abschnitt = "S";
    std::uint8_t b = 0;
    std::int16_t k = 0;
    ini.ByteAustauschen(b, "b", 0);
    ini.SmallIntAustauschen(k, "k", 0);
    // Cutting keeps the low bits: 300 - 256 = 44 for the byte and 70000 - 65536 = 4464 for 16
    // bits.
    EXPECT_EQ(b, 44);
    EXPECT_EQ(k, 4464);
    // Compared as read: no difference.
    ini.ModusSetzen(tIniMode::imCompare);
    // The number from the file is cut in the same way before it is compared. Otherwise 300 against
    // 44 would count as a change after each read, although nobody changed anything.
    ini.ByteAustauschen(b, "b", 0);
    ini.SmallIntAustauschen(k, "k", 0);
    EXPECT_FALSE(ini.Unterschied);
}

TEST_F(IniAustauschTest, CharacterOfAnEmptyTextIsTheDefault) {
    TIniFile2 ini(DateiSchreiben("c.ini", "[S]\nleer=\nvoll=xyz\n"));
    ini.Abschnitt = "S";
    char c = 0;
    // An empty text has no first character, so here the default is used, unlike the exchange of a
    // text, which takes the empty value as it is.
    ini.ZeichenAustauschen(c, "leer", 'D');
    EXPECT_EQ(c, 'D');
    ini.ZeichenAustauschen(c, "voll", 'D');
    EXPECT_EQ(c, 'x');
    ini.ZeichenAustauschen(c, "fehlt", 'F');
    EXPECT_EQ(c, 'F');
}

TEST_F(IniAustauschTest, DoublesReadWithCommaOrPointAndWrittenWithComma) {
    TIniFile2 ini(DateiSchreiben("d.ini", "[S]\nkomma=1,95583\npunkt=1.95583\nganz=2\nexp=1e-5\n"
                                          "kaputt=1,2,3\ntext=abc\nbeide=1.234,5\n"));
    ini.Abschnitt = "S";
    double k = 0, p = 0, g = 0, e = 0;
    ini.DoubleAustauschen(k, "komma", 0);
    ini.DoubleAustauschen(p, "punkt", 0);
    ini.DoubleAustauschen(g, "ganz", 0);
    ini.DoubleAustauschen(e, "exp", 0);
    EXPECT_DOUBLE_EQ(k, 1.95583);
    EXPECT_DOUBLE_EQ(p, 1.95583);
    EXPECT_DOUBLE_EQ(g, 2.0);
    EXPECT_DOUBLE_EQ(e, 1e-5);
    EXPECT_TRUE(Schirm.Zeilen.empty());

    // The same number in the other spelling is no difference.
    ini.ModusSetzen(tIniMode::imCompare);
    // The numbers are compared and not their texts; the file has a point where the program would
    // write a comma.
    ini.DoubleAustauschen(p, "punkt", 0);
    EXPECT_FALSE(ini.Unterschied);

    // A text that is no number keeps the default and is reported with its key.
    ini.ModusSetzen(tIniMode::imRead);
    // Two commas, no digits, and a point for the thousands together with a decimal comma: in none
    // of them may the readable beginning be taken, such as 1.2 from 1,2,3.
    for (const char* schluessel : {"kaputt", "text", "beide"}) {
        // The variable starts at 9 and the default is 7.5, which tells a value set to the default
        // from one left untouched.
        double v = 9;
        ini.DoubleAustauschen(v, schluessel, 7.5);
        EXPECT_DOUBLE_EQ(v, 7.5) << schluessel;
        EXPECT_TRUE(Schirm.Enthaelt(std::string(schluessel) + "=")) << Schirm.AlsText();
    }
    EXPECT_TRUE(Schirm.Enthaelt("keine Zahl"));

    ini.ModusSetzen(tIniMode::imWrite);
    ini.AllesSchreiben = true;
    double w = 1.07;
    ini.DoubleAustauschen(w, "neu", 0);
    EXPECT_EQ(ini.WertLesen("S", "neu", ""), "1,07");
}

TEST(IniTextformen, DoubleTextRoundTrip) {
    for (double v : {0.0, 1.0, -2.5, 1.95583, 1.19, 1e-7, 123456789.125, 1e20}) {
        double r = 0;
        ASSERT_TRUE(DoubleAusText(DoubleAlsText(v), r)) << DoubleAlsText(v);
        // Compares exactly and not within a tolerance, so the text must carry enough digits to
        // give back the very same double.
        EXPECT_EQ(r, v);
        EXPECT_EQ(DoubleAlsText(v).find('.'), std::string::npos);
    }
    double r = 0;
    // Infinity, nan and hexadecimal forms are refused here although the C library's strtod accepts
    // them. A number followed by other characters is refused too.
    for (const char* kein : {"", "inf", "nan", "-", ",", "1,0x", "0x1p3", " "}) EXPECT_FALSE(DoubleAusText(kein, r)) << kein;
}

TEST_F(IniAustauschTest, ListsWithCountKey) {
    // L lacks its middle item, and the count of M is far larger than the number of its items.
    const auto pfad = DateiSchreiben("l.ini", "[S]\nL_Anz=3\nL_0=a\nL_2=c\nM_Anz=2000000000\nM_0=x\n");
    TIniFile2 ini(pfad);
    ini.Abschnitt = "S";
    std::vector<std::string> l{"alt"}, m, fehlt{"alt"};
    ini.ListeAustauschen(l, "L", {"vorgabe"});
    EXPECT_EQ(l, (std::vector<std::string>{"a", "", "c"}));  // a missing item reads empty
    // With no count key the list is emptied: neither the old item nor the default list survives
    // the read.
    ini.ListeAustauschen(fehlt, "X", {"vorgabe"});
    EXPECT_TRUE(fehlt.empty());  // the default list is not used in reading
    ini.ListeAustauschen(m, "M", {});  // an absurd count does not run away
    EXPECT_EQ(m.front(), "x");
    // The count in the file is not taken at its word. A loop or allocation of two thousand million
    // items would exhaust the memory.
    EXPECT_LE(m.size(), 10u);

    // Compare sees only the first difference.
    ini.ModusSetzen(tIniMode::imCompare);
    std::vector<std::string> anders{"a"};
    ini.ListeAustauschen(anders, "L", {});
    EXPECT_EQ(ini.UnterschiedSchluessel, "L");
    ini.UnterschiedSchluessel.clear();
    // Compared with no stored items, the list would be a difference of its own. It is not named
    // because Unterschied is already set by L; emptying UnterschiedSchluessel alone does not reset
    // that. The exchange of a double, by contrast, names the later key.
    ini.ListeAustauschen(anders, "X", {});
    EXPECT_EQ(ini.UnterschiedSchluessel, "");

    // An empty list equal to the empty default deletes the items 0..20 and the count.
    std::string viele = "[S]\nL_Anz=21\n";
    // Gives 21 items, L_0 to L_20, to match the count, so the deletion is tried up to its last
    // number.
    for (int i = 0; i <= 20; ++i) viele += "L_" + std::to_string(i) + "=w\n";
    viele += "Rest=1\n";
    const auto pfad2 = DateiSchreiben("l2.ini", viele);
    TIniFile2 ini2(pfad2);
    ini2.Abschnitt = "S";
    ini2.ModusSetzen(tIniMode::imWrite);
    ini2.ZwischengespeichertSetzen(true);
    std::vector<std::string> leer;
    ini2.ListeAustauschen(leer, "L", {});
    ini2.Aktualisieren();
    EXPECT_EQ(DateiLesen(pfad2), "[S]\nRest=1\n");
}

TEST_F(IniAustauschTest, LongTextsAreCutTo255) {
    const std::string lang(300, 'x');
    TIniFile2 ini(DateiSchreiben("t.ini", "[S]\nt=" + lang + "\n"));
    ini.Abschnitt = "S";
    std::string t;
    ini.TextAustauschen(t, "t", "");
    // 45 of the 300 characters are dropped from the end, without a default being used.
    EXPECT_EQ(t, lang.substr(0, 255));
}

// A carriage return without a line feed inside a value is read as the writer writes it
// (a blank), so memory and file agree after a save.
TEST_F(IniDateiTest, EinzelnesWagenruecklaufZeichenWieGeschrieben) {
    // The lone \r stands inside the value of Firma, while the real line ends are \r\n. It must not
    // end the line, or B would become a line of its own.
    const auto pfad = DateiSchreiben("STANDARD.KMU", "[D]\r\nFirma=A\rB\r\nBerater=X\r\n");
    std::string firma;
    {
        TIniFile2 ini(pfad);
        ini.Abschnitt = "D";
        ini.TextAustauschen(firma, "Firma", "");
        EXPECT_EQ(firma, "A B");
        EXPECT_EQ(ini.WertLesen("D", "Berater", ""), "X");
        ini.ModusSetzen(tIniMode::imWrite);
        ini.TextAustauschen(firma, "Firma", "");
        std::string berater = "Y";
        // There is no cache here, so this change writes the file, and Firma goes to disk with the
        // blank.
        ini.TextAustauschen(berater, "Berater", "");
    }
    TIniFile2 nachher(pfad);
    nachher.Abschnitt = "D";
    nachher.ModusSetzen(tIniMode::imCompare);
    // Compares the value kept from the first read with the saved file, read anew. Had the reader
    // kept the \r while the writer put a blank, this would report a difference that the user never
    // made.
    nachher.TextAustauschen(firma, "Firma", "");
    EXPECT_FALSE(nachher.Unterschied);
    EXPECT_EQ(nachher.WertLesen("D", "Berater", ""), "Y");
    EXPECT_EQ(DateiLesen(pfad).find("A\rB"), std::string::npos);
}

}  // namespace
}  // namespace km
