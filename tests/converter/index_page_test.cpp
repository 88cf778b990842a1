/*
 * Converts a small source for the ipf target, then calls the index writers directly for HTML, HTML
 * Help and RTF targets and compares their exact output. Sammeln writes settings and source to disk
 * and runs the converter, which leaves the global keyword table filled; Ziel swaps the target
 * flags, sets up the index and opens an empty output file; Geschrieben reads that file back.
 * Changes to Stil or Quelltext therefore have to come before Sammeln. A repeated Ziel works on the
 * table left by the last Sammeln.
 */
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "converter/run/conversion_run.h"
#include "converter/run/link_table.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/index_page.h"
#include "converter_fixture.h"

namespace km {
namespace {

// The keyword table of a source as the collection pass leaves it; the index writers
// then write for the target set afterwards.
class KonverterIndexTest : public test::KonverterTest {
  protected:
    // The threshold of 10 lies above the six entries of Quelltext, so letter anchors stay off
    // unless a test appends a lower value.
    std::string Stil = "language = german\r\nsource format = soft\r\nsource codepage = iso\r\nindex char = #\r\n"
                       "new file level = 1\r\nentries for extended index = 10\r\n";
    // Haus / Haus Dach: an item with a sub-item; Tor blau / Tor rot: a head line with two
    // sub-items; rote Beete: one item; Hans Meier; a phrase listed under its last word.
    std::string Quelltext = ".1\r\nStart\r\n.SW Haus\r\n.SW Haus Dach\r\n.SW Tor rot\r\n.SW Tor blau\r\n.IN rote Beete\r\n"
                            "Text mit #:Hans Meier; hier.\r\n";

    // A failed ASSERT leaves only this helper; the calling test still goes on.
    void Sammeln() {
        DateiSchreiben("s.ini", Stil);
        DateiSchreiben("s.txt", Quelltext);
        ASSERT_TRUE(Konvertieren(ImJahr("s.txt"), ImJahr("s.ini"), "ipf")) << Senke.AlsText();
    }
    // winhelp takes precedence: hilfe is read only when winhelp is false.
    void Ziel(bool hilfe, bool winhelp = false) {
        // Without the reset, the flags of the ipf run or of an earlier call would stay set beside
        // the new ones.
        Ziele() = tZiele{};
        if (winhelp) {
            Ziele().Rtf = Ziele().Winhelp4 = true;
        } else {
            Ziele().Html = true;
            Ziele().HtmlHelp = hilfe;
        }
        StichwortverzeichnisInitialisieren();
        // Opening the file anew empties it, so a second Ziel in one test shows only what the next
        // writer puts out.
        KonverterDatei().Anlegen(ImJahr("index.out"));
    }
    std::string Geschrieben() { return KonverterDatei().Inhalt(); }
};

// Sorting ignores case, so rote Beete stands between Meier and Tor. Haus has an entry of its own
// and is a link; Tor is only the shared first word of two entries, so its head line has no link.
// Sub-items are sorted too: blau precedes rot although the source names rot first.
TEST_F(KonverterIndexTest, HtmlSeiteMitAllenFormen) {
    Sammeln();
    Ziel(false);
    StichwortverzeichnisSchreiben();
    const std::string a = "<a href=\"n000.html#hd1\">";
    EXPECT_EQ(Geschrieben(),
              "<dl>\r\n<dt>" + a + "Haus</a><dd>" + a + "Dach</a></dl><p>\r\n"
              "<dl>\r\n<dt>" + a + "Meier, Hans</a></dl><p>\r\n"
              "<dl>\r\n<dt>" + a + "rote Beete</a></dl><p>\r\n"
              "<dl>\r\n<dt>Tor<dd>" + a + "blau</a><dd>" + a + "rot</a></dl><p>\r\n");
}

TEST_F(KonverterIndexTest, BuchstabenankerAbGenugEintraegen) {
    Stil += "entries for extended index = 6\r\n";  // exactly the six listed entries
    Sammeln();
    Ziel(false);
    StichwortverzeichnisSchreiben();
    const std::string a = "<a href=\"n000.html#hd1\">";
    // The anchor letter is cut out of the word itself (H + aus). It keeps its case, as in r + ote
    // Beete, while the anchor name uses the capital, ix-R. Letters without entries are missing
    // from the jump line.
    EXPECT_EQ(Geschrieben(),
              "<font size=5><a href=\"#ix-H\">H</a> <a href=\"#ix-M\">M</a> <a href=\"#ix-R\">R</a> "
              "<a href=\"#ix-T\">T</a> </font><p>\r\n"
              "<dl>\r\n<dt><font size=6><a name=\"ix-H\">H</a></font>" + a + "aus</a><dd>" + a + "Dach</a></dl><p>\r\n"
              "<dl>\r\n<dt><font size=6><a name=\"ix-M\">M</a></font>" + a + "eier, Hans</a></dl><p>\r\n"
              "<dl>\r\n<dt><font size=6><a name=\"ix-R\">r</a></font>" + a + "ote Beete</a></dl><p>\r\n"
              "<dl>\r\n<dt><font size=6><a name=\"ix-T\">T</a></font>or<dd>" + a + "blau</a><dd>" + a + "rot</a></dl><p>\r\n");

    // The ini text now holds 10, 6 and 7 for the same key, and the last one counts. Seven is one
    // more than the entries present, so the anchors vanish. Sammeln has to run again because the
    // setting is read from the file.
    Stil += "entries for extended index = 7\r\n";
    Sammeln();
    Ziel(false);
    StichwortverzeichnisSchreiben();
    EXPECT_EQ(Geschrieben().find("ix-"), std::string::npos);
}

TEST_F(KonverterIndexTest, HhkListe) {
    Sammeln();
    Ziel(true);
    StichwortverzeichnisSchreiben();
    // Builds the expected text of one linked item; ein shifts its four lines by three blanks for a
    // sub-item.
    const auto Eintrag = [](const std::string& name, bool ein) {
        const std::string i = ein ? "   " : "";
        return i + "   <LI> <OBJECT type=\"text/sitemap\">\r\n" + i + "           <param name=\"Name\" value=\"" + name +
               "\">\r\n" + i + "           <param name=\"Local\" value=\"n000.html#hd1\">\r\n" + i + "        </OBJECT>\r\n";
    };
    // Tor has no target of its own and becomes a bare LI without an OBJECT block.
    EXPECT_EQ(Geschrieben(), "<UL>\r\n" + Eintrag("Haus", false) + "   <UL>\r\n" + Eintrag("Dach", true) + "   </UL>\r\n" +
                                 Eintrag("Meier, Hans", false) + Eintrag("rote Beete", false) + "   <LI>Tor\r\n   <UL>\r\n" +
                                 Eintrag("blau", true) + Eintrag("rot", true) + "   </UL>\r\n</UL>\r\n");
}

TEST_F(KonverterIndexTest, SortierungUndNichtGelisteteGruppen) {
    Quelltext = std::string(".1\r\nEins\r\n.SW Haus\r\n.SW 3D\r\n.SW Ärger\r\n.1\r\nZwei\r\n.SW Haus\r\n"_cp);
    Sammeln();
    Ziel(false);
    // Building the lists here allows a look at them before writing; the writer below still puts
    // out each entry once.
    StichwortverzeichnisAufbauen();
    const auto& s = Stichwortverzeichnis;
    // Of equal keys the later entry comes first.
    ASSERT_EQ(s.Listen['H' - 'A'].size(), 2u);
    EXPECT_EQ(Verweise.Eintraege[s.Listen['H' - 'A'][0].Eintrag].Ueberschrift, 2);
    EXPECT_EQ(Verweise.Eintraege[s.Listen['H' - 'A'][1].Eintrag].Ueberschrift, 1);
    // A digit and a Latin-1 umlaut the sort map does not cover land in the group that is never written.
    EXPECT_EQ(s.Listen[26].size(), 2u);
    // Two times Haus plus the two entries of group 26: the count includes entries that are not
    // written.
    EXPECT_EQ(s.InterneEintraege, 4);
    StichwortverzeichnisSchreiben();
    EXPECT_EQ(Geschrieben(), "<dl>\r\n<dt><a href=\"n001.html#hd2\">Haus</a><dt><a href=\"n000.html#hd1\">Haus</a></dl><p>\r\n");
}

TEST_F(KonverterIndexTest, StichwortlistenJeZiel) {
    // Adds a second heading whose title becomes a keyword through .DP.
    Quelltext += ".DP 2 #\r\n.2\r\nUnter\r\n\r\nText.\r\n";
    Sammeln();
    Ziel(false, true);
    EXPECT_TRUE(KWortlisteSchreiben(1));
    // The list follows the source order, not the sorted one, and puts the phrase under its head
    // word as Meier, Hans.
    EXPECT_EQ(Geschrieben(), "K{\\footnote  Haus;Haus Dach;Tor rot;Tor blau;rote Beete;Meier, Hans}\r\n");
    EXPECT_TRUE(UeberschriftHatStichworte(1));
    // The title of the level-2 heading is a keyword that is not listed.
    EXPECT_FALSE(UeberschriftHatStichworte(2));
    Ziel(false, true);
    // Having nothing to list is no failure: the call returns true and writes not even an empty
    // footnote.
    EXPECT_TRUE(KWortlisteSchreiben(2));
    EXPECT_EQ(Geschrieben(), "");

    Ziel(false);
    EXPECT_TRUE(KWortlisteSchreiben(1));
    // For HTML the separator is a comma, and the phrase stays in its written order, Hans Meier.
    EXPECT_EQ(Geschrieben(), "Haus, Haus Dach, Tor rot, Tor blau, rote Beete, Hans Meier");

    // Set by hand because Ziel has no combination for plain RTF text, a target for which nothing
    // is written.
    Ziele() = tZiele{};
    Ziele().Rtf = Ziele().RtfText = true;
    KonverterDatei().Anlegen(ImJahr("index.out"));
    EXPECT_TRUE(KWortlisteSchreiben(1));
    EXPECT_EQ(Geschrieben(), "");
    // The source has only two headings; a number beyond them gives false.
    EXPECT_FALSE(UeberschriftHatStichworte(7));
}

TEST_F(KonverterIndexTest, IndexfilterUndKaputterMehrworteintrag) {
    Stil += "index filter = -\r\n";
    Quelltext = ".1\r\nEins\r\n.SW Haus-Tuer\r\n.SW -Vorne\r\n";
    Sammeln();
    Ziel(false, true);
    EXPECT_TRUE(KWortlisteSchreiben(1));
    // The first character stays as written; the filter acts on the rest.
    EXPECT_EQ(Geschrieben(), "K{\\footnote  HausTuer;-Vorne}\r\n");

    Ziel(false, true);
    for (auto& e : Verweise.Eintraege)
        if (e.Ueberschrift == 1) {
            // The head word of a multi-word entry is its last follow-up word. With the flag set
            // and the list empty there is none, which the writer must answer with false, result 33
            // and a message.
            e.Mehrwort = true;
            e.Nachwoerter.clear();
        }
    EXPECT_FALSE(KWortlisteSchreiben(1));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 33);
    EXPECT_TRUE(Senke.Enthaelt("Fehler im Programm bei Stichwortverzeichnis"));
}

}  // namespace
}  // namespace km
