/*
 * Checks how button lines are split into a table of kinds and texts, how picture sizes are read
 * from BMP and GIF headers, and which picture reference each output target gets. The button tests
 * fill one row with functions first and then with texts, and read the result from the shared table
 * and the collected messages. The picture tests build small files byte by byte, so that sizes, cut
 * points and expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "converter/settings/converter_settings.h"
#include "converter/writers/characters.h"
#include "converter/writers/pictures.h"
#include "converter_fixture.h"

namespace km {
namespace {

class KonverterButtonTest : public test::KonverterTest {};

TEST_F(KonverterButtonTest, FunktionenUndTexte) {
    // Places in a row count from 1. A word that is no known function is stored in lower case and
    // gets a user number, counted from 8 up.
    ButtonfunktionenLesen(0, "back forward MeinKnopf index");
    const auto& z = Buttons.Buttontabelle[0];
    EXPECT_EQ(z[1].Art, 1);
    EXPECT_EQ(z[2].Art, 2);
    EXPECT_EQ(z[3].Art, 8);
    EXPECT_EQ(z[3].Funktion, "meinknopf");
    EXPECT_EQ(z[4].Art, 4);
    EXPECT_EQ(Buttons.HoechsteButtonart, 8);
    ButtonfunktionenLesen(1, "eigen content max zweiter");
    const auto& u = Buttons.Buttontabelle[1];
    EXPECT_EQ(u[1].Art, 8);  // the user numbers start again
    EXPECT_EQ(u[3].Art, 7);
    EXPECT_EQ(u[4].Art, 9);
    EXPECT_EQ(Buttons.HoechsteButtonart, 9);

    // The quotes keep the blank inside one text, so four texts meet four functions and no message
    // appears.
    ButtontexteLesen(0, "Zurück Vor \"Mein Knopf\" Index");
    EXPECT_EQ(z[3].Text, "Mein Knopf");
    EXPECT_TRUE(Senke.Zeilen.empty());
    ButtontexteLesen(1, "A B");  // four functions, two texts
    EXPECT_TRUE(Senke.Enthaelt("The number of items differs"));
    // Without emptying the messages, the first report would also satisfy the check after the next
    // mismatch.
    Senke.Zeilen.clear();
    ButtontabelleLeeren();
    ButtonfunktionenLesen(0, "back forward");
    ButtontexteLesen(0, "A B C");  // more texts than functions
    EXPECT_TRUE(Senke.Enthaelt("The number of items differs"));
}

TEST_F(KonverterButtonTest, ZeileIstBegrenzt) {
    std::string woerter;
    for (int i = 1; i <= 17; ++i) woerter += "k" + std::to_string(i) + " ";
    // Of 17 words 15 fit in the row. Their kinds run from 8 to 8 + 15 - 1 = 22, so the two ignored
    // words use up no number.
    ButtonfunktionenLesen(0, woerter);
    EXPECT_EQ(Buttons.Buttontabelle[0][15].Funktion, "k15");
    EXPECT_EQ(Buttons.HoechsteButtonart, 22);
    EXPECT_TRUE(Senke.Enthaelt("ignored: k16"));
    EXPECT_TRUE(Senke.Enthaelt("ignored: k17"));
}

TEST_F(KonverterButtonTest, RahmenmodusDurchHomef) {
    IniDaten.StandardRahmen = "haupt";
    IniDaten.InhaltRahmen = "inhalt";
    ButtonfunktionenLesen(0, "homef");
    EXPECT_TRUE(Buttons.Rahmenmodus);
    // The flag is reset so that the last check depends on the second call alone.
    Buttons.Rahmenmodus = false;
    IniDaten.StandardRahmen = "_top";
    ButtonfunktionenLesen(0, "homef");
    EXPECT_FALSE(Buttons.Rahmenmodus);
}

class KonverterBildTest : public test::KonverterTest {
  protected:
    // Low byte first, as both picture formats store numbers: 640 is 0x0280 and becomes 80 02.
    static std::string Le16(int v) { return {static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255)}; }
    static std::string Le32(int v) { return Le16(v & 0xFFFF) + Le16((v >> 16) & 0xFFFF); }
    std::string Bmp(int breite, int hoehe) {
        // Width stands at byte 18 and height at byte 22; the zeros fill the header up to 54 bytes.
        return "BM" + Le32(70) + Le32(0) + Le32(54) + Le32(40) + Le32(breite) + Le32(hoehe) + std::string(28, '\0');
    }
    std::string Gif(bool farbtabelle, bool steuerung, int breite, int hoehe) {
        // The screen size of 999 differs from the picture size on purpose: the size wanted is the
        // one in the image descriptor.
        std::string g = "GIF89a" + Le16(999) + Le16(999);
        g += static_cast<char>(farbtabelle ? 0x81 : 0x00);  // 2^(1+1) colours
        g += std::string(2, '\0');
        // Four colours of three bytes each make 12 bytes, which must be skipped to reach the next
        // block.
        if (farbtabelle) g += std::string(12, '\x10');
        if (steuerung) g += std::string("\x21\xF9\x04", 3) + std::string(5, '\0');
        g += std::string("\x2C", 1) + Le16(0) + Le16(0) + Le16(breite) + Le16(hoehe) + std::string(4, '\0');
        return g;
    }
    std::pair<int, int> Groesse(const std::string& name) {
        std::uint16_t b = 0, h = 0;
        BildgroesseErmitteln(name, b, h);
        return {b, h};
    }
};

TEST_F(KonverterBildTest, Groessen) {
    DateiSchreiben("a.bmp", Bmp(640, 480));
    DateiSchreiben("alt.BMP", std::string(2, '\0') + Le16(32) + Le16(16));
    DateiSchreiben("flach.bmp", Bmp(50, 1));
    DateiSchreiben("b.gif", Gif(true, true, 120, 35));
    DateiSchreiben("c.gif", Gif(false, false, 8, 9));
    DateiSchreiben("d.bmp", "XYZW");
    DateiSchreiben("e.png", "x");
    // Sizes come back as ten times the pixels, so 640 by 480 gives 6400 by 4800.
    EXPECT_EQ(Groesse(ImJahr("a.bmp")), std::make_pair(6400, 4800));
    EXPECT_EQ(Groesse(ImJahr("alt.BMP")), std::make_pair(320, 160));
    // A height of 1 would give 10, but 500 comes back, the same as the width.
    EXPECT_EQ(Groesse(ImJahr("flach.bmp")), std::make_pair(500, 500));
    EXPECT_EQ(Groesse(ImJahr("b.gif")), std::make_pair(1200, 350));
    EXPECT_EQ(Groesse(ImJahr("c.gif")), std::make_pair(80, 90));
    // A wrong signature, another file type and a missing file all give 300 by 300 without a
    // message.
    EXPECT_EQ(Groesse(ImJahr("d.bmp")), std::make_pair(300, 300));
    EXPECT_EQ(Groesse(ImJahr("e.png")), std::make_pair(300, 300));
    EXPECT_EQ(Groesse(ImJahr("fehlt.gif")), std::make_pair(300, 300));
    EXPECT_TRUE(Senke.Zeilen.empty());
}

TEST_F(KonverterBildTest, AbgeschnitteneDateien) {
    const std::string bmp = Bmp(640, 480);
    const std::string gif = Gif(true, true, 120, 35);
    for (std::size_t laenge : {std::size_t{1}, std::size_t{10}, std::size_t{23}}) {
        DateiSchreiben("k.bmp", bmp.substr(0, laenge));
        EXPECT_EQ(Groesse(ImJahr("k.bmp")), std::make_pair(300, 300)) << laenge;
    }
    // The height ends at byte 42 of 46, just before the last four zeros. The longest cut tried is
    // 40, which still lacks the height.
    for (std::size_t laenge = 0; laenge < gif.size() - 4; laenge += 5) {
        DateiSchreiben("k.gif", gif.substr(0, laenge));
        EXPECT_EQ(Groesse(ImJahr("k.gif")), std::make_pair(300, 300)) << laenge;
    }
    EXPECT_TRUE(Senke.Enthaelt("k.gif is truncated"));
    EXPECT_TRUE(Senke.Enthaelt("k.bmp is truncated"));
}

TEST_F(KonverterBildTest, BildverweisJeZiel) {
    DateiSchreiben("p.bmp", Bmp(10, 20));
    auto& z = Ziele();
    struct Fall {
        bool html, ipf, rtf, wh4, rtftext;
        std::string erwartet;
    };
    const std::string name = ImJahr("p.bmp");
    const Fall faelle[] = {
        {true, false, false, false, false, "<img align=bottom src=\"" + ImJahr("p.bmp") + "\">"},
        {false, true, false, false, false, ":artwork runin name='" + name + "'."},
        {false, false, true, true, false, " \\{bmc " + name + "\\}"},
        {false, false, true, false, true,
         "{\\*\\flyinpara\\pard\\plain\\absw100\\absh200{\\*\\flymaincnt0}{{\\field{\\*\\fldinst{\\\\import " + name +
             "}}}}\\pard}"}};
    for (const auto& f : faelle) {
        // Fresh targets and a fresh output file keep one case from leaking into the next.
        z = tZiele{};
        z.Html = f.html;
        z.Ipf = f.ipf;
        z.Rtf = f.rtf;
        z.Winhelp4 = f.wh4;
        z.RtfText = f.rtftext;
        KonverterAusgabe.Datei = tTextdatei{};
        BildEinfuegen(name);
        EXPECT_EQ(KonverterDatei().Inhalt(), f.erwartet);
    }
    // Only HTML shapes the name.
    z = tZiele{};
    z.Html = true;
    KonverterAusgabe.Datei = tTextdatei{};
    // The file name is put in lower case, while the directory keeps its capital.
    BildEinfuegen("Bilder/Logo.GIF");
    EXPECT_EQ(KonverterDatei().Inhalt(), "<img align=bottom src=\"Bilder/logo.gif\">");
}

TEST_F(KonverterBildTest, Zeichenhelfer) {
    // Dropping the top bit turns 0xE4 into 0x64, the letter d.
    EXPECT_EQ(Siebenbitzeichen('\xE4'), 'd');
    EXPECT_TRUE(IstDezimalziffer('7'));
    EXPECT_FALSE(IstDezimalziffer('a'));
    EXPECT_EQ(Ziffernwert('7'), 7);
    std::string vokale;
    for (int c = 0; c < 256; ++c)
        if (Buttons.Vokale[static_cast<std::size_t>(c)]) vokale += static_cast<char>(c);
    EXPECT_EQ(vokale, "aeiouy");
}

}  // namespace
}  // namespace km
