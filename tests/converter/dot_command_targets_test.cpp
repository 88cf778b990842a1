// Dot commands executed one by one for every target, including the targets whose
// pages this converter does not write yet: the commands' own output is checked.
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "converter/run/conversion_run.h"
#include "converter/run/dot_commands.h"
#include "converter/run/headings.h"
#include "converter/run/picture_lines.h"
#include "converter/run/run_state.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/scanner.h"
#include "converter/writers/characters.h"
#include "converter_fixture.h"

namespace km {
namespace {

enum class tZiel { Html, Ipf, RtfText, Winhelp4 };

// Rtf is the common flag of the RTF family, so RtfText and Winhelp4 each set it together with
// their own flag.
tZiele ZieleVon(tZiel ziel) {
    tZiele z;
    switch (ziel) {
        case tZiel::Html:
            z.Html = true;
            break;
        case tZiel::Ipf:
            z.Ipf = true;
            break;
        case tZiel::RtfText:
            z.Rtf = z.RtfText = true;
            break;
        case tZiel::Winhelp4:
            z.Rtf = z.Winhelp4 = true;
            break;
    }
    return z;
}

class KonverterZielbefehlTest : public test::KonverterTest {
  protected:
    // Resets the run state and starts an empty output file, so that alignment, picture directory
    // and picture characters of an earlier case cannot influence the next one.
    void Beginnen(tZiel ziel) {
        LaufstandInitialisieren();
        Ziele() = ZieleVon(ziel);
        KonverterDatei().Anlegen(ImJahr("aus.txt"));
    }
    // Executes the dot lines (without their dots) and gives what they wrote.
    std::string Befehle(std::initializer_list<std::string> zeilen) {
        // The output file keeps growing over several calls; remembering its size lets the method
        // return only what these lines added. The command is the first two letters in upper case,
        // while Punktpuffer holds the whole line for the arguments.
        const std::size_t vorher = KonverterDatei().Inhalt().size();
        for (const auto& z : zeilen) {
            Lauf.Punktpuffer = z;
            EXPECT_TRUE(PunktbefehlAusfuehren(InGrossbuchstabenKopie(z.substr(0, 2)))) << z;
        }
        return KonverterDatei().Inhalt().substr(vorher);
    }
};

TEST_F(KonverterZielbefehlTest, BildInEigenerZeileJeZiel) {
    struct tFall {
        tZiel ziel;
        std::vector<std::string> zeilen;
        std::string erwartet;
    };
    // A BM line with an alignment word writes no picture but sets the side for the next one; the
    // words work in German or English and in any case. A name without an extension gets .bmp, or
    // .gif for HTML, and a dot in a directory does not count as one: a/b.c/d becomes a/b.c/d.bmp.
    // BD and GD supply the directory put before the name in HTML.
    const std::vector<tFall> faelle = {
        {tZiel::Ipf, {"BM bild"}, "\r\n:artwork align=left name='bild.bmp'.\r\n"},
        {tZiel::Ipf, {"BM Mitte", "BM x.gif"}, "\r\n:artwork align=center name='x.gif'.\r\n"},
        {tZiel::Ipf, {"BM RECHTS", "BM a/b.c/d"}, "\r\n:artwork align=right name='a/b.c/d.bmp'.\r\n"},
        {tZiel::RtfText,
         {"BM rechts", "BM pic.bmp"},
         "\r\n{\\pard\\plain\\absw300\\absh300\\nowrap\\phpg\\posxr{\\*\\flymaincnt0\\flyhorz1\\flyanchor0\\flycntnt}"
         "{{\\field{\\*\\fldinst{\\\\import pic.bmp}}}}\\pard}"},
        {tZiel::RtfText,
         {"BM center", "BM p"},
         "\r\n{\\pard\\plain\\absw300\\absh300\\nowrap\\phpg\\posxc{\\*\\flymaincnt0\\flyhorz2\\flyanchor0\\flycntnt}"
         "{{\\field{\\*\\fldinst{\\\\import p.bmp}}}}\\pard}"},
        {tZiel::Winhelp4, {"BM links", "BM a"}, "\r\n\\{bml a.bmp\\}"},
        {tZiel::Winhelp4, {"BM right", "BM a"}, "\r\n\\{bmr a.bmp\\}"},
        {tZiel::Winhelp4, {"BM mitte", "BM a"}, "\r\n\\{bml a.bmp\\}"},
        {tZiel::Html, {"BD bilder/", "BM a"}, "\r\n<img align=left src=\"bilder/a.gif\" alt=\"bilder/a.gif\">\r\n"},
        {tZiel::Html, {"GD g/", "BM mitte", "BM a.png"}, "\r\n<img align=bottom src=\"g/a.png\" alt=\"g/a.png\">\r\n"},
    };
    for (const auto& f : faelle) {
        Beginnen(f.ziel);
        std::string geschrieben;
        for (const auto& z : f.zeilen) geschrieben += Befehle({z});
        // The paragraph start before the picture depends on the text before it.
        const std::size_t p = geschrieben.rfind(f.erwartet);
        EXPECT_NE(p, std::string::npos) << f.zeilen.back() << "\n" << geschrieben;
        // Comparing from the match to the end shows that nothing is written after the picture.
        if (p != std::string::npos) { EXPECT_EQ(geschrieben.substr(p), f.erwartet); }
    }
}

TEST_F(KonverterZielbefehlTest, BildzeichenSindBegrenzt) {
    Beginnen(tZiel::Ipf);
    Befehle({"BT * stern.gif", "BT x kreuz"});
    EXPECT_TRUE(IstBildzeichen('*'));
    EXPECT_TRUE(IstBildzeichen('x'));  // a word character is reported and still mapped
    EXPECT_TRUE(Senke.Enthaelt("Error dot command BT"));
    ASSERT_EQ(Lauf.Bildnamen.size(), 2u);
    EXPECT_EQ(Lauf.Bildnamen[1], "kreuz.bmp");
    // BT with a character but no name takes the mapping back.
    Befehle({"BT *"});
    EXPECT_FALSE(IstBildzeichen('*'));

    // The table holds 100 pictures; the 101st definition is refused, nothing else changes.
    for (int i = Lauf.Bildnamen.size(); i < 100; ++i) Befehle({"BT # b" + std::to_string(i)});
    // Its name would be entry 101, so ! must stay an ordinary character.
    Befehle({"BT ! zuviel"});
    EXPECT_EQ(Lauf.Bildnamen.size(), 100u);
    EXPECT_FALSE(IstBildzeichen('!'));
    EXPECT_TRUE(Senke.Enthaelt("Too many picture characters (.BT), at most 100"));
    // Bildzeichen holds positions counted from 1, hence the subtraction. Each repeated definition
    // of # added an entry and moved the mapping on, so # ends at position 100, which is index 99
    // with the name b99.bmp.
    EXPECT_EQ(Lauf.Bildnamen[Lauf.Bildzeichen['#'] - 1u], "b99.bmp");
}

TEST_F(KonverterZielbefehlTest, HtmlDateiEinfuegen) {
    // The final byte 0x1A is the old DOS end-of-file mark; the inserted text expected below ends
    // before it.
    DateiSchreiben("teil.htm", "<b>fett</b>\x1a");
    Beginnen(tZiel::Html);
    EXPECT_EQ(Befehle({"HF " + ImJahr("teil.htm")}), "<br>\r\n<b>fett</b>");
    // With .ff after the name nothing is written, although the file exists.
    EXPECT_EQ(Befehle({"HF " + ImJahr("teil.htm") + " .ff"}), "");
    EXPECT_EQ(Befehle({"HF " + ImJahr("fehlt.htm")}), "");
    EXPECT_TRUE(Senke.Enthaelt("HTML file " + ImJahr("fehlt.htm") + " not found."));
    ASSERT_FALSE(Senke.Stellen.empty());
    EXPECT_EQ(Senke.Stellen.back().typ, 0);
    Beginnen(tZiel::Ipf);
    // For a target other than HTML the command is accepted but writes nothing.
    EXPECT_EQ(Befehle({"HF " + ImJahr("teil.htm")}), "");
}

TEST_F(KonverterZielbefehlTest, Fussnotenschalter) {
    Beginnen(tZiel::RtfText);
    // The characters after FU are the opening mark, the closing mark and an optional font letter.
    // Without the letter the font falls back to @, so the b set here does not survive the next FU.
    // A single mark is no pair and switches footnotes off.
    Befehle({"FU []b"});
    EXPECT_TRUE(Lauf.FussnotenAn);
    EXPECT_EQ(Lauf.FussnoteAuf, '[');
    EXPECT_EQ(Lauf.FussnoteZu, ']');
    EXPECT_EQ(Lauf.Fussnotenschrift, 'b');
    Befehle({"FU ()"});
    EXPECT_EQ(Lauf.FussnoteAuf, '(');
    EXPECT_EQ(Lauf.Fussnotenschrift, '@');
    Befehle({"FU ("});
    EXPECT_FALSE(Lauf.FussnotenAn);
}

TEST_F(KonverterZielbefehlTest, DpOptionenJeEbene) {
    struct tFall {
        std::string zeile;
        std::array<std::string, 7> erwartet;  // per level: font letter, '#', '##', ','
    };
    // Shortens the options of one level to a string in fixed order: font, #, comma. Stichwort and
    // Index add one # each, so ## means that both are set.
    const auto Kurz = [](const tEindop& e) {
        std::string k;
        if (e.SchriftGegeben) k += e.Schrift;
        if (e.Stichwort) k += '#';
        if (e.Index) k += '#';
        if (e.Komma) k += ',';
        return k;
    };
    // Digits choose the levels, and without digits the options go to all six. A minus clears what
    // was given before it on the line: in 4B#-, only the comma remains for level 4. The order of
    // input does not matter, so ,C reads back as C, with the comma last.
    const std::vector<tFall> faelle = {
        {"DP 1B#", {"", "B#", "", "", "", "", ""}},
        {"DP ##", {"", "##", "##", "##", "##", "##", "##"}},
        {"DP 2 3 ,C", {"", "", "C,", "C,", "", "", ""}},
        {"DP 4B#-,", {"", "", "", "", ",", "", ""}},
        {"DP [", {"", "[", "[", "[", "[", "[", "["}},  // '[' lies between 'Z' and 'a'
    };
    for (const auto& f : faelle) {
        Beginnen(tZiel::Ipf);
        DpPunktbefehl(f.zeile);
        // Levels count from 1; place 0 of the expected values is only a filler so that the index
        // equals the level.
        for (std::size_t e = 1; e <= 6; ++e) EXPECT_EQ(Kurz(Lauf.Eindop[e]), f.erwartet[e]) << f.zeile << " level " << e;
    }
    Beginnen(tZiel::Ipf);
    Befehle({"DP 1?"});
    EXPECT_TRUE(Senke.Enthaelt("wrong char in .DP command"));
    // The part after the comma moves to the front, joined by exactly one blank whether or not one
    // followed the comma. Text without a comma comes back unchanged.
    EXPECT_EQ(KommaTeileTauschen(std::string("Müller, Hans"_cp)), "Hans Müller"_cp);
    EXPECT_EQ(KommaTeileTauschen(std::string("Müller,Hans"_cp)), "Hans Müller"_cp);
    EXPECT_EQ(KommaTeileTauschen("ohne Komma"), "ohne Komma");
}

}  // namespace
}  // namespace km
