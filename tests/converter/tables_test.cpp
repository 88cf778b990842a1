#include <gtest/gtest.h>

#include "converter/run/conversion_run.h"
#include "converter/run/dot_commands.h"
#include "converter/run/run_state.h"
#include "converter/run/tables.h"
#include "converter/settings/converter_settings.h"
#include "converter/writers/characters.h"
#include "converter_fixture.h"
#include "rtf_reader.h"

namespace km {
namespace {

class KonverterTabellenTest : public test::KonverterTest {
  protected:
    std::string Ausgabe;
    // Converts a source whose first heading is followed by the given text and returns the
    // output from the text on.
    std::string Block(const std::string& text, const char* ziel) {
        DateiSchreiben("t.ini", "language = german\r\nsource format = soft\r\nautomatic heading enumeration = no\r\n");
        DateiSchreiben("t.txt", ".1\r\nKapitel\r\n\r\n" + text);
        Konvertieren(ImJahr("t.txt"), ImJahr("t.ini"), ziel);
        Ausgabe = DateiLesen(Jahr / (std::string("t.") + (ziel[0] == 'i' ? "ipf" : "rtf")));
        return Ausgabe;
    }
};

const std::string Beispiel = ".TA NO\r\nKopf    Betrag\r\nMiete   100,00\r\n\"       200,00\r\nLang+   x\r\nText    y\r\n.TA\r\n";

TEST_F(KonverterTabellenTest, ZellenSpannenUndFortsetzungen) {
    EXPECT_NE(Block(Beispiel + "Danach\r\n", "ipf")
                  .find("\r\n:table cols='7 5'.\r\n:row.:c.Kopf:c.Betrag\r\n:row.:c.Miete:c.100,00\r\n:row.:c.:c.200,00\r\n"
                        ":row.:c.Lang\r\nText:c.x\r\n:row.:c.:c.y\r\n:etable.\r\n"),
              std::string::npos)
        << Ausgabe;
    // The ditto mark merges into the cell above, the continuation widens its cell.
    const auto& z = Tabellen.Zellen;
    ASSERT_EQ(z.size(), 10u);
    EXPECT_EQ(z[2].Zeilenbreite, 2);
    EXPECT_TRUE(z[4].Wiederholung);
    EXPECT_EQ(z[6].Fortsetzung, 8);
    EXPECT_FALSE(z[8].Neu);
    EXPECT_EQ(z[6].Zeilenbreite, 2);

    EXPECT_NE(Block(Beispiel, "rtftext")
                  .find("\\cellx806\\cellx1714\r\n\\intbl\r\n\\ql Kopf\\cell\r\n\\ql Betrag\\cell\\row\r\n\\intbl\r\n"
                        "\\ql Miete\\cell\r\n\\qr 100,00   \\cell\\row\r\n\\intbl\r\n\\ql \\cell\r\n\\qr 200,00   \\cell\\row\r\n"
                        "\\intbl\r\n\\ql Lang\\line Text\\cell\r\n\\ql x\\cell\\row\r\n\\intbl\r\n\\cell\\ql y\\cell\\row\r\n"
                        "\\pard\r\n"),
              std::string::npos)
        << Ausgabe;

    // With .TE the continuation does not enlarge the rowspan.
    Block(".TE\r\n" + Beispiel, "ipf");
    EXPECT_EQ(Tabellen.Zellen[6].Zeilenbreite, 2);  // .TE belongs after the opening .TA, which resets it
    Block(".TA NO\r\n.TE\r\n" + Beispiel.substr(8), "ipf");
    ASSERT_EQ(Tabellen.Zellen.size(), 10u);
    EXPECT_EQ(Tabellen.Zellen[6].Zeilenbreite, 1);
}

TEST_F(KonverterTabellenTest, AusrichtungUndSilbentrennung) {
    // .TP left writes no alignment; a single hyphen before a continuation stays, a run of them goes.
    Block(".TA NO\r\n.TP links\r\nHaus-   12\r\ntuer    --3--\r\n.TA\r\n", "rtftext");
    EXPECT_NE(Ausgabe.find("\\intbl\r\nHaus-\\line tuer\\cell\r\n12\\cell\\row\r\n\\intbl\r\n\\cell3\\cell\\row\r\n"),
              std::string::npos)
        << Ausgabe;
}

TEST_F(KonverterTabellenTest, MeldungenUndGrenzen) {
    Block(".TA\r\nText\r\n.TA Eins\r\na   b\r\n.TA Zwei\r\n.TA\r\n", "ipf");
    EXPECT_TRUE(Senke.Enthaelt(".TA without parameter closes the table! To begin a table, write .TA title or .TA NO"));
    EXPECT_TRUE(Senke.Enthaelt("recent table is not closed"));
    EXPECT_EQ(Tabellen.Ueberschrift, "Eins");

    Block(".ta no\r\na   b\r\n.1\r\nNeu\r\n", "ipf");
    EXPECT_EQ(Tabellen.Ueberschrift, "no");
    EXPECT_TRUE(Senke.Enthaelt("Tables end command missing"));
    EXPECT_FALSE(Tabellen.Tabellenmodus);

    // A line wider than the table's columns is cut there and reported once.
    Block(".TA NO\r\nx   " + std::string(2100, 'y') + "\r\n.TA\r\n", "ipf");
    EXPECT_TRUE(Senke.Enthaelt("table line wider than 2000 characters, the rest is ignored"));
    ASSERT_EQ(Tabellen.Zellen.size(), 2u);
    EXPECT_EQ(Tabellen.Zellen[1].LetzteSpalte, 2000);
}

TEST_F(KonverterTabellenTest, Linienziehen) {
    const std::string kasten = "+----+\r\n|    |\r\n+----+\r\n";
    Block(".LI +\r\n" + kasten + ".LI\r\nDanach\r\n", "ipf");
    EXPECT_NE(Ausgabe.find(":cgraphic.:font facename=Courier size=12x1.\xDA\xC4\xC4\xC4\xC4\xBF\r\n\xB3    \xB3\r\n"
                           "\xC0\xC4\xC4\xC4\xC4\xD9\r\n:ecgraphic."),
              std::string::npos)
        << Ausgabe;
    Block(".LI +\r\n" + kasten + ".LI\r\nDanach\r\n", "rtftext");
    EXPECT_NE(Ausgabe.find("+----+\\line\r\n|    |\\line\r\n+----+\\line\r\n"), std::string::npos) << Ausgabe;

    // Junctions, a short line padded up to the right edge, and a double line.
    // The double-line character turns the next corner double and becomes a blank itself.
    Block(".LI +*=\r\n+--*--+\r\n|  |\r\n*--+--*\r\n+--*--+\r\n=+--=+\r\n.LI\r\n", "ipf");
    EXPECT_NE(Ausgabe.find("\xDA\xC4\xC4\xC2\xC4\xC4\xBF\r\n\xB3  \xB3  \xB3\r\n\xC3\xC4\xC4\xC5\xC4\xC4\xB4\r\n"
                           "\xC0\xC4\xC4\xC1\xC4\xC4\xD9\r\n \xC9\xCD\xCD \xBB\r\n:ecgraphic."),
              std::string::npos)
        << Ausgabe << Senke.AlsText();

    Block(".LI +\r\n" + std::string(300, '-') + "\r\n.LI\r\n", "ipf");
    EXPECT_TRUE(Senke.Enthaelt("line drawing only up to column 255, characters behind it stay as typed"));

    Block(".LI +\r\n+--+\r\n.1\r\nNeu\r\n", "ipf");
    EXPECT_TRUE(Senke.Enthaelt("line drawing end command missing"));
    EXPECT_FALSE(KonverterAusgabe.Linienmodus);
}

// The caption of a table: in HTML the whole caption inside its tag, ahead of the
// first row; in every target the first cell keeps its own text (the caption's last
// word must not run into it).
TEST_F(KonverterTabellenTest, TabellenueberschriftInJedemZiel) {
    const std::string quelle = ".1\r\nKapitel\r\n\r\nDie Raten:\r\n.TA Rates of tax\r\nLetter  Meaning\r\nv       full\r\n.TA\r\n";
    struct Fall {
        const char* ziel;
        const char* datei;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"html", "t/n000.html", "<TABLE BORDER CELLPADDING=5>\r\n<CAPTION>Rates of tax</CAPTION>\r\n\r\n<TR><TD>Letter</TD><TD>Meaning</TD>"},
        {"htmlhelp", "t/n000.html", "<TABLE BORDER CELLPADDING=5>\r\n<CAPTION>Rates of tax</CAPTION>\r\n\r\n<TR><TD>Letter</TD><TD>Meaning</TD>"},
        {"ipf", "t.ipf", ":row.:c.Letter:c.Meaning\r\n"},
        {"rtftext", "t.rtf", "\\intbl\r\n\\ql Letter\\cell\r\n\\ql Meaning\\cell\\row\r\n"},
        {"winhelp4", "t.rtf", "\\intbl\r\n\\ql Letter\\cell\r\n\\ql Meaning\\cell\\row\r\n"},
    };
    DateiSchreiben("t.ini", "language = german\r\nsource format = soft\r\nautomatic heading enumeration = no\r\n"
                            "new file level = 1\r\n");
    DateiSchreiben("t.txt", quelle);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ziel);
        ASSERT_TRUE(Konvertieren(ImJahr("t.txt"), ImJahr("t.ini"), f.ziel)) << Senke.AlsText();
        Ausgabe = DateiLesen(Jahr / f.datei);
        EXPECT_NE(Ausgabe.find(f.erwartet), std::string::npos) << Ausgabe;
        EXPECT_EQ(Ausgabe.find("taxLetter"), std::string::npos) << Ausgabe;
    }
}

TEST_F(KonverterTabellenTest, RtfMitTabelleBildUndZeichnungIstLesbar) {
    Block(Beispiel + ".BM bild\r\n.BT * stern\r\nEin * Stern.\r\n.LI +\r\n+--+\r\n+--+\r\n.LI\r\n.2\r\nUnter\r\n\r\nEnde.\r\n",
          "rtftext");
    EXPECT_TRUE(test::RtfGruppenGeschlossen(Ausgabe)) << Ausgabe;
    std::string text;
    ASSERT_EQ(test::RtfLesen(ImJahr("t.rtf"), text), 0);
    for (const char* teil : {"Miete", "200,00", "Stern", "+--+", "Ende."}) EXPECT_NE(text.find(teil), std::string::npos) << teil << "\n" << text;
}

}  // namespace
}  // namespace km
