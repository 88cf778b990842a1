/*
 * Checks the lists that connect help panels with a program: panel IDs with their numbers, and the
 * help tables built from .RC lines. One test reads an ID file directly into the global
 * Hilfetabellen and looks names up; the others convert a small source named h and compare the
 * files written beside it. The same ID list is written as a C header or as Pascal constants,
 * together with a Pascal unit that turns a number back into its name. Settings and tables are
 * global, so what one run sets can still be there for the next run in the same test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "converter/run/conversion_run.h"
#include "converter/run/help_tables.h"
#include "converter/run/run_state.h"
#include "converter/settings/converter_settings.h"
#include "converter_fixture.h"

namespace km {
namespace {

class KonverterHilfetabellenTest : public test::KonverterTest {
  protected:
    // Settings shared by the tests; the Pascal test swaps in a text whose language line also names
    // pascal, which changes the form of the ID files.
    std::string Stil = "language = german\r\nsource format = soft\r\nautomatic heading enumeration = no\r\n";

    bool Umwandeln(const std::string& zusatz, const std::string& text, const char* ziel) {
        return QuelleUmwandeln("h", Stil + zusatz, text, ziel);
    }
    bool Da(const std::string& name) const { return std::filesystem::exists(Jahr / name); }
};

TEST_F(KonverterHilfetabellenTest, PanelIdDateiLesen) {
    // One line for each accepted form: #define with tab or blank, NAME=number, and an indented
    // assignment with a semicolon. Between them stand faulty ones: a value that is no number, a
    // #define without a value and a line without an assignment.
    DateiSchreiben("ids.h",
                   "/* Kopf */\r\n#define EINS\t12\r\n#define ZWEI 7\r\nDREI=12\r\n   VIER = 13;\r\nFUENF = x\r\n"
                   "#define SECHS\r\n  GROSS = 70000;\r\nohne Zuweisung 5\r\n");
    // Brings the tables into their starting state, which a conversion would otherwise do before
    // the file is read.
    LaufstandInitialisieren();
    ASSERT_TRUE(PanelIdDateiLesen(ImJahr("ids.h")));
    struct tFall {
        const char* name;
        int nummer;
    };
    // Numbers are kept in 16 bits: 70000 - 65536 = 4464. FUENF has x as its value and is still
    // entered, with number 0. EINS and DREI share 12, so a number need not be unique.
    for (const tFall f : {tFall{"EINS", 12}, {"ZWEI", 7}, {"DREI", 12}, {"VIER", 13}, {"FUENF", 0}, {"GROSS", 4464}}) {
        const tPanelIdEintrag* e = PanelIdSuchen(f.name);
        // Has to be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(e, nullptr) << f.name;
        EXPECT_EQ(e->Nummer, f.nummer) << f.name;
    }
    EXPECT_EQ(Hilfetabellen.PanelIdListe.size(), 6u);  // the define line without a number after its name is skipped
    EXPECT_EQ(PanelIdSuchen("eins"), nullptr);        // case counts
    // Faulty lines are reported, yet the call above returned true: they do not make the reading
    // fail as a whole.
    EXPECT_TRUE(Senke.Enthaelt("error reading " + ImJahr("ids.h")));

    // A missing file does fail, sets the result code 11 and leaves the list empty; the six entries
    // of the first file do not survive.
    EXPECT_FALSE(PanelIdDateiLesen(ImJahr("fehlt.h")));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 11);
    EXPECT_TRUE(Hilfetabellen.PanelIdListe.empty());
}

TEST_F(KonverterHilfetabellenTest, HelptableUndPanelIdsInC) {
    // The .RC lines cover a main item alone, a main item with a subitem, and a leading comma that
    // continues with the last main item. In the expected table NOCH therefore stands under HAUPT.
    ASSERT_TRUE(Umwandeln("panel id filename = *.h\r\nhelptable filename = *.rc\r\nhelp subtable start id = 100\r\n",
                          ".1\r\nStart\r\n.ID START\r\n.RC HAUPT\r\nText\r\n.2\r\nZweites Kapitel\r\n.ID ZWEI 99\r\n"
                          ".RC HAUPT, UNTER\r\n.RC , NOCH\r\n.RC A , B\r\n.RC LEER,X\r\n",
                          "ipf"))
        << Senke.AlsText();
    // Numbers of IPF panels are the heading counters; a number after the name is ignored.
    EXPECT_EQ(DateiLesen(Jahr / "h.h"),
              "/*****Help Panel ID's created by Docuforge*****/\r\n\r\n#define START\t    1\r\n#define ZWEI\t    2\r\n");
    // With C as the language the case list stays empty; the Pascal test expects one line per ID at
    // the same place.
    EXPECT_EQ(DateiLesen(Jahr / "h_unit.pas"),
              "\r\nfunction StringFromPanelID (ID : integer) : string;\r\n\r\nimplementation\r\n\r\n"
              "function StringFromPanelID (ID : integer) : string;\r\n  begin\r\n    result := '';\r\n    case ID of\r\n"
              "    end;{case}\r\n  end;\r\n\r\nend.\r\n");
    EXPECT_FALSE(Da("TEMPCASE.PAS"));  // the case list is a working list, never left on disk
    // Subtable numbers start one above the setting and follow the order in which main items first
    // appear: 100 gives HAUPT 101, A 102 and LEER 103. The last number of an item is its chapter,
    // so HAUPT has 1 and UNTER 2. A and LEER never stand alone on an .RC line, so they are tied to
    // chapter 1 and marked with a remark.
    EXPECT_EQ(DateiLesen(Jahr / "h.rc"),
              "/*****HelpTable created by Docuforge*****/\r\n\r\n"
              "#define SUBTABLE_HAUPT 101\r\n#define SUBTABLE_A 102\r\n#define SUBTABLE_LEER 103\r\n\r\n"
              "HELPTABLE HELP_TABLE {\r\n"
              "  HELPITEM HAUPT, SUBTABLE_HAUPT, 1  /* Start*/\r\n"
              "  HELPITEM A, SUBTABLE_A, 1  /* no explicit link in Docuforge source file */\r\n"
              "  HELPITEM LEER, SUBTABLE_LEER, 1  /* no explicit link in Docuforge source file */\r\n"
              "}\r\n\r\n"
              "HELPSUBTABLE SUBTABLE_HAUPT {\r\n  HELPSUBITEM UNTER, 2  /* Zweites Kapitel*/\r\n"
              "  HELPSUBITEM NOCH, 2  /* Zweites Kapitel*/\r\n}\r\n\r\n"
              "HELPSUBTABLE SUBTABLE_A {\r\n  HELPSUBITEM ,, 2  /* Zweites Kapitel*/\r\n}\r\n\r\n"
              "HELPSUBTABLE SUBTABLE_LEER {\r\n  HELPSUBITEM X, 2  /* Zweites Kapitel*/\r\n}\r\n\r\n");
    // This is a notice and no error: the conversion above returned true.
    EXPECT_TRUE(Senke.Enthaelt(".RC A ohne Subitem fehlt, es wird zum ersten Kapitel verbunden."));
}

TEST_F(KonverterHilfetabellenTest, PanelIdsInPascalFuerRtf) {
    Stil = "language = german pascal\r\nsource format = soft\r\nautomatic heading enumeration = no\r\n";
    ASSERT_FALSE(Umwandeln("panel id filename = ids.pas\r\n",
                           ".1\r\nStart\r\n.ID START\r\n.2\r\nZwei\r\n.ID ZWEI 42\r\n.ID DREI x1\r\n.RC NUR\r\n", "rtftext"))
        << Senke.AlsText();  // the wrong .ID number is an error of the run
    EXPECT_TRUE(Senke.Enthaelt("Wrong usage of .ID command. Correct is: .ID WORD NUMBER"));
    // For RTF a number after the name counts, so ZWEI is 42, while START without one gets 1. The
    // unusable x1 becomes 0, and the files are written although the run failed.
    EXPECT_EQ(DateiLesen(Jahr / "ids.pas"),
              "{     Help Panel ID's created by Docuforge     }\r\n\r\nconst\r\n  START = 1;\r\n  ZWEI = 42;\r\n  DREI = 0;\r\n");
    EXPECT_EQ(DateiLesen(Jahr / "ids_unit.pas"),
              "Unit ids;\r\n\r\n{     Help Panel ID's created by Docuforge     }\r\n\r\ninterface\r\n\r\nconst\r\n"
              "  START = 1;\r\n  ZWEI = 42;\r\n  DREI = 0;\r\n"
              "\r\nfunction StringFromPanelID (ID : integer) : string;\r\n\r\nimplementation\r\n\r\n"
              "function StringFromPanelID (ID : integer) : string;\r\n  begin\r\n    result := '';\r\n    case ID of\r\n"
              "      START : result := 'START';\r\n      ZWEI : result := 'ZWEI';\r\n      DREI : result := 'DREI';\r\n"
              "    end;{case}\r\n  end;\r\n\r\nend.\r\n");
    EXPECT_FALSE(Da("h.rc"));  // the help table belongs to IPF only
}

TEST_F(KonverterHilfetabellenTest, OhneIdKeineDateienUndFalscheNamen) {
    // The file name setting alone creates nothing; without an .ID line neither the header nor the
    // unit appears.
    ASSERT_TRUE(Umwandeln("panel id filename = *.h\r\n", ".1\r\nStart\r\nText\r\n", "ipf")) << Senke.AlsText();
    EXPECT_FALSE(Da("h.h"));
    EXPECT_FALSE(Da("h_unit.pas"));
    EXPECT_FALSE(Senke.Enthaelt("Panel ID's"));

    // No setting (settings files keep what an earlier one set, so it is emptied here):
    // .ID lines write nothing and the run does not fail on them.
    IniDaten.PanelIdDatei.clear();
    ASSERT_TRUE(Umwandeln("", ".1\r\nStart\r\n.ID START\r\nText\r\n", "ipf")) << Senke.AlsText();
    EXPECT_FALSE(Da("h_unit.pas"));

    // A star in the middle of the name is refused, unlike the leading star in *.h, and the run
    // ends with code 21.
    EXPECT_FALSE(Umwandeln("panel id filename = ids*.h\r\n", ".1\r\nStart\r\n.ID START\r\nText\r\n", "ipf"));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 21);
    EXPECT_TRUE(Senke.Enthaelt("wrong Panel ID filename in Ini file"));

    // The first .RC line continues a main item that does not exist yet, the second has no
    // parameter. Both messages and the one about the file name come from this one run, so it does
    // not stop at the first error.
    EXPECT_FALSE(Umwandeln("helptable filename = x*.rc\r\n", ".1\r\nStart\r\n.RC , A\r\n.RC\r\nText\r\n", "ipf"));
    EXPECT_TRUE(Senke.Enthaelt("RC , -command: no Main ID defined yet"));
    EXPECT_TRUE(Senke.Enthaelt("parameter behind RC wanted"));
    EXPECT_TRUE(Senke.Enthaelt("wrong helptable filename in Ini file"));
}

}  // namespace
}  // namespace km
