/*
 * Checks the writers that turn characters, fonts and RTF header tables into HTML, RTF or IPF text.
 * Flags in KonverterEinstellungen.Ziele choose the target, and the result is read back from a
 * tTextdatei. Fonts are first built from the words in IniDaten.Schriften; SchriftWechseln and the
 * toggle functions then use the built forms. Much of the state is global, so a test that moves on
 * to another target sets back by hand what the previous part left.
 */
#include <gtest/gtest.h>

#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter/writers/rtf_tables.h"
#include "converter_fixture.h"
#include "rtf_reader.h"

namespace km {
namespace {

class KonverterZeichenTest : public test::KonverterTest {
  protected:
    std::string Schreiben(const std::string& text) {
        tTextdatei d;
        for (char c : text) SonderzeichenSchreiben(d, c);
        return d.Inhalt();
    }
    // Starts from a fresh tZiele, so flags of an earlier target do not linger.
    void Ziel(bool html, bool rtf, bool ipf) {
        auto& z = KonverterEinstellungen.Ziele;
        z = tZiele{};
        z.Html = html;
        z.Rtf = rtf;
        z.Ipf = ipf;
    }
};

TEST_F(KonverterZeichenTest, ZeichenJeZiel) {
    struct Fall {
        const char* ziel;
        bool iso;
        std::string ein;
        std::string aus;
    };
    // The meaning of a byte depends on iso: C4 is a box line and becomes - in HTML, but with iso
    // it is a letter and goes to RTF as \'c4. IPF is converted the other way: 84 passes unchanged,
    // and with iso E4 is turned into 84.
    const Fall faelle[] = {
        {"html", false, "\x84", "&auml;"},
        {"html", false, "\xC4", "-"},
        {"html", false, "\xB0", " "},  // no entity: a blank
        {"html", false, "\x15", "&#167;"},
        {"html", false, "\x1A", ""},
        {"html", true, "\xE4", "&auml;"},
        {"html", true, "\xA0", "&#160;"},
        {"html", true, "a<b&\"", "a&lt;b&amp;\""},
        {"rtf", false, "\x84", "\\'e4"},
        {"rtf", false, "\xC5", "+"},
        {"rtf", false, "{x}\\", "\\'7bx\\'7d\\'5c"},
        {"rtf", false, "\x1A", ""},
        {"rtf", true, "\xC4", "\\'c4"},
        {"ipf", false, "a.b:c&d\xFA", "a&per.b&colon.c&amp.d&dot."},
        {"ipf", false, "\x84", "\x84"},
        {"ipf", true, "\xE4", "\x84"},
        {"ipf", true, "\xA2", " "},  // no code page 850 counterpart
    };
    for (const auto& f : faelle) {
        Ziel(std::string(f.ziel) == "html", std::string(f.ziel) == "rtf", std::string(f.ziel) == "ipf");
        IniDaten.IsoCodeseite = f.iso;
        EXPECT_EQ(Schreiben(f.ein), f.aus) << f.ziel << " " << f.iso << " " << f.ein;
    }
    EXPECT_TRUE(Senke.Stellen.empty());
    // For a tab in RTF nothing is written and one message appears, whereas 1A in the table
    // vanished without one.
    Ziel(false, true, false);
    EXPECT_EQ(Schreiben("\t"), "");
    ASSERT_EQ(Senke.Stellen.size(), 1u);
    EXPECT_EQ(Senke.Stellen[0].deutsch, "Sonderzeichen ASCII dezimal 9 bei Winhelp nicht erlaubt");
}

TEST_F(KonverterZeichenTest, PopupUndLeerzeichen) {
    Ziel(true, false, false);
    KonverterAusgabe.PopupModus = true;
    EXPECT_EQ(Schreiben("a b\""), "a&#32;b\\\"");
    KonverterAusgabe.PopupModus = false;
    Ziel(false, false, true);
    // The flag swallows one blank and is then used up, so the second blank is written.
    KonverterAusgabe.LeerzeichenUnterdruecken = true;
    EXPECT_EQ(Schreiben("  x"), " x");

    IniDaten.Indexfilter = "!?";
    EXPECT_EQ(IndexfilterEntfernen("a!b?c!"), "abc");

    tTextdatei d;
    IniDaten.IsoCodeseite = false;
    // Unlike SonderzeichenSchreiben this writes no entities and recodes 84 to E4 although the
    // target is IPF. The double quote becomes a single one; < and 1A stay.
    TextCodiertSchreiben(d, "\x84\"<\x1A", true, false);
    EXPECT_EQ(d.Inhalt(), "\xE4'<\x1A");
}

TEST_F(KonverterZeichenTest, Codeseitentabellen) {
    // The way back is not the plain inverse of the way there: 0x84 and 21 return to themselves,
    // but 191 goes to 172 and 172 comes back as 170. 0 marks a character without a counterpart;
    // 162 is the A2 for which ZeichenJeZiel expects a blank.
    const auto& t = KonverterCodeseiten;
    EXPECT_EQ(t.Codeseitentabelle[0x84], 0xE4);
    EXPECT_EQ(t.Codeseitentabelle[21], 167);
    EXPECT_EQ(t.Codeseitentabelle[191], 172);
    EXPECT_EQ(t.Codeseitentabelle[189], 189);
    EXPECT_EQ(t.Codeseitentabelle[255], 255);
    EXPECT_EQ(t.Codeseitentabelle[0xC4], 0xC4);  // box drawing stays
    EXPECT_EQ(t.Rueckcodetabelle[167], 21);
    EXPECT_EQ(t.Rueckcodetabelle[172], 170);
    EXPECT_EQ(t.Rueckcodetabelle[189], 171);
    EXPECT_EQ(t.Rueckcodetabelle[255], 152);
    EXPECT_EQ(t.Rueckcodetabelle[162], 0);
    EXPECT_EQ(t.Rueckcodetabelle[21], 0);
    EXPECT_EQ(t.Rueckcodetabelle[0xE4], 0x84);
}

TEST_F(KonverterZeichenTest, UmbruchUndAbsatz) {
    Ziel(false, true, false);
    KonverterAusgabe.Listenebene = 1;
    ZeilenumbruchSchreiben();
    EXPECT_EQ(KonverterAusgabe.Datei.Inhalt(), "\\par\\pard\r\n");
    KonverterAusgabe.Datei = tTextdatei{};
    KonverterAusgabe.Listenebene = 0;
    KonverterAusgabe.Grundrand = 1;
    KonverterAusgabe.RandAusLeerzeichen = 2;
    // Outside flowing text the paragraph gets \keep and opens a group with its own font setting.
    // RtfGruppeOffen records that this brace is still open.
    KonverterAusgabe.Fliessmodus = false;
    AbsatzSchreiben();
    EXPECT_EQ(KonverterAusgabe.Datei.Inhalt(), "\\par\\par\\keep\r\n\\li432{\\f0\\fs20 ");
    EXPECT_TRUE(KonverterAusgabe.RtfGruppeOffen);
    KonverterAusgabe.Datei = tTextdatei{};
    Ziel(false, false, true);
    AbsatzSchreiben();
    ZeilenumbruchSchreiben();
    EXPECT_EQ(KonverterAusgabe.Datei.Inhalt(), ":p.\r\n.br\r\n");
}

class KonverterSchriftTest : public test::KonverterTest {
  protected:
    // '@' has slot 0, so A has slot 1. Each call rebuilds that slot, so check a returned format
    // before calling again.
    const tSchriftformat& Bilden(const std::string& definition) {
        IniDaten.Schriften['A' - '@'] = definition;
        SchriftenZuruecksetzen();
        SchriftformatBilden('A');
        return SchriftformatVon('A');
    }
};

TEST_F(KonverterSchriftTest, Definitionen) {
    // Colour words are told apart by their case: Red sets the HTML and RTF text colour, red the
    // IPF text colour and Textfarbe, BLUE the background in IPF and RTF.
    const auto& f = Bilden("Arial,Helvetica 12 Red");
    EXPECT_EQ(f.HtmlSchrift, "<font face=Arial,Helvetica size=3 color=Red>");
    EXPECT_EQ(f.IpfSchrift, " size=12x7 facename=default");
    EXPECT_EQ(f.IpfFarbe, " fc=default bc=default");
    EXPECT_EQ(f.RtfFamilie, 1);
    EXPECT_EQ(f.RtfVordergrund, 10);
    EXPECT_EQ(f.Groesse, 12);

    const auto& g = Bilden("red S4");
    EXPECT_EQ(g.IpfFarbe, " fc=red bc=default");
    EXPECT_EQ(g.HtmlSchrift, "<font size=4>");
    EXPECT_EQ(Schriften.Textfarbe, "red");

    const auto& h = Bilden("BLUE center PRE omitlinks");
    EXPECT_EQ(h.IpfFarbe, " bc=blue fc=default");
    EXPECT_EQ(h.RtfHintergrund, 11);
    EXPECT_TRUE(h.Zentriert);
    EXPECT_EQ(h.HtmlTag, "PRE");
    EXPECT_TRUE(h.OhneLinks);
    EXPECT_EQ(h.IpfSchrift, " size=0x0 facename=default");
    EXPECT_EQ(h.RtfName, "fnil");

    // The underscore stands for a blank in the name. 850 is taken as a code page, not as a size,
    // and +2 reaches just HTML, so the IPF size stays 0x0.
    const auto& i = Bilden("fswiss:Arial_Narrow +2 850");
    EXPECT_EQ(i.RtfName, "fswiss arial narrow");
    EXPECT_EQ(i.RtfFamilie, 1);
    EXPECT_EQ(i.RtfDefinition, "fswiss Arial Narrow");
    EXPECT_EQ(i.HtmlSchrift, "<font size=+2>");
    EXPECT_EQ(i.IpfSchrift, " codepage=850 size=0x0 facename=default");
    EXPECT_EQ(i.Codeseite, 850);

    const auto& j = Bilden("helv 10");
    EXPECT_EQ(j.IpfSchrift, " facename='Helv' size=10x6");
    EXPECT_EQ(j.RtfDefinition, "Helv");
    EXPECT_EQ(j.HtmlSchrift, "<font size=2>");

    KonverterSchalter.Schriftfaktor = 1.33;
    // 12 x 1.33 = 15.96 -> 16; 16 x 1.33 = 21.28 -> 21; 21 x 0.6 = 12.6 -> 13
    EXPECT_EQ(Bilden("12").IpfSchrift, " size=16x13 facename=default");

    Bilden("12x");
    EXPECT_TRUE(Senke.Enthaelt("number expected"));
}

TEST_F(KonverterSchriftTest, WechselUndToggles) {
    IniDaten.Schriften['A' - '@'] = "fswiss:Arial 12 Red";
    IniDaten.Schriften['B' - '@'] = "EM";
    SchriftenZuruecksetzen();
    SchriftformatBilden('A');
    SchriftformatBilden('B');
    // No source is loaded here, so the internal characters are set by hand. FE at place 1 is
    // italic, FD at place 2 is bold. Toggle counts one higher, which is why bold is Toggle[3]
    // below.
    Quelle.Steuerzeichen = "\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8\xF7\xF6\xF5\xF4";
    auto& z = KonverterEinstellungen.Ziele;

    z = tZiele{};
    z.Rtf = z.RtfText = true;
    tTextdatei rtf;
    RtfFonttabelle(rtf);
    EXPECT_EQ(rtf.Inhalt(), "{\\fonttbl{\\f0\\fnil;}{\\f1\\fswiss Arial;}}\r\n");
    tTextdatei d;
    SchriftWechseln(d, 'A', false);
    // The literal is split after FD because f and e are hex digits and would be read as part of
    // the escape. \fs counts half points, so size 12 gives \fs24.
    TextSchreibenMitToggles(d, "\xFD" "fett\xFD x");
    EXPECT_EQ(d.Inhalt(), "\r\n\\f1\\fs24\\cf10 \\b fett\\b0  x");

    z = tZiele{};
    z.Html = true;
    // Back to '@', or A would still count as the current font from the RTF part.
    KonverterAusgabe.AktuelleSchrift = '@';
    tTextdatei h;
    SchriftWechseln(h, 'B', false);
    TextSchreibenMitToggles(h, "\xFE" "k");
    // The font changes while italic is open: tags are closed from the inside out, I, font, then
    // EM, before the new font starts.
    SchriftWechseln(h, 'A', false);
    EXPECT_EQ(h.Inhalt(), "\r\n<EM><font><I>k\r\n</I></font></EM><font size=3 color=Red>");

    z = tZiele{};
    z.Ipf = true;
    KonverterAusgabe.AktuelleSchrift = '@';
    tTextdatei p;
    Schriften.Toggle.fill(false);
    TextSchreibenMitToggles(p, "\xFD\xFE");
    // In IPF a toggle only changes state; the tag is written here for the combination, and bold
    // with italic gives hp3.
    IpfHervorhebung(p);
    TextSchreibenMitToggles(p, "\xFD\xFE");
    IpfHervorhebung(p);
    EXPECT_EQ(p.Inhalt(), ":hp3.:ehp3.");

    Schriften.Toggle[3] = true;
    OffeneTogglesMelden();
    ASSERT_EQ(Senke.Stellen.size(), 1u);
    EXPECT_EQ(Senke.Stellen[0].deutsch, "fett (bold) Umschalter (toggle) noch offen");
    EXPECT_EQ(Senke.Stellen[0].englisch, "bold Toggle missing");
    EXPECT_FALSE(Schriften.Toggle[3]);
}

class KonverterRtfTabellenTest : public test::KonverterTest {};

TEST_F(KonverterRtfTabellenTest, Farbtabelle) {
    tTextdatei d;
    RtfFarbtabelle(d);
    EXPECT_EQ(d.Inhalt(),
              "{\\colortbl;\\red0\\green0\\blue0\\;\\red0\\green128\\blue0;\\red198\\green198\\blue198;"
              "\\red0\\green255\\blue0;\\red128\\green128\\blue128;\\red128\\green128\\blue0;"
              "\\red255\\green255\\blue255;\\red255\\green255\\blue0;\\red128\\green0\\blue0;"
              "\\red0\\green0\\blue128;\\red255\\green0\\blue0;\\red0\\green0\\blue255;"
              "\\red128\\green0\\blue128;\\red0\\green128\\blue128;\\red255\\green0\\blue255;"
              "\\red0\\green255\\blue255;}\r\n");
    // With the correction the black entry is gone and green moves to the front of the table.
    IniDaten.Farbkorrektur = true;
    KonverterEinstellungen.Ziele.Rtf = KonverterEinstellungen.Ziele.RtfText = true;
    tTextdatei k;
    RtfFarbtabelle(k);
    EXPECT_EQ(k.Inhalt().substr(0, 36), "{\\colortbl;\\red0\\green128\\blue0;\\red");
}

TEST_F(KonverterRtfTabellenTest, FonttabelleOhneLuecken) {
    IniDaten.Schriften['@' - '@'] = "froman:Times";
    IniDaten.Schriften['C' - '@'] = "red";  // no font words: no number
    IniDaten.Schriften['z' - '@'] = "Courier,Mono";
    SchriftenZuruecksetzen();
    // Numbers follow the fonts actually defined, not the slots: @ gets 1, z from slot 58 gets 2,
    // and C with just a colour keeps 0, the default font.
    for (char b : {'@', 'C', 'z'}) SchriftformatBilden(b);
    tTextdatei d;
    RtfFonttabelle(d);
    EXPECT_EQ(d.Inhalt(), "{\\fonttbl{\\f0\\fnil;}{\\f1\\froman Times;}{\\f2\\fCourier,Mono;}}\r\n");
    EXPECT_EQ(SchriftformatVon('z').RtfNummer, 2);
    EXPECT_EQ(SchriftformatVon('C').RtfNummer, 0);
}

TEST_F(KonverterRtfTabellenTest, Formatvorlagen) {
    tTextdatei d;
    RtfFormatvorlagen(d);
    const std::string& t = d.Inhalt();
    EXPECT_EQ(t.substr(0, 54), "{\\stylesheet\r\n{\\s10{\\*\\soutlvl0} \\'dcberschrift 1;}\r\n{");
    EXPECT_NE(t.find("{\\s15{\\*\\soutlvl5} \\'dcberschrift 6;}\r\n}\r\n"), std::string::npos);
    // 04 is the length of the level text: placeholder, dot, placeholder, dot. 01 and 03 are the
    // positions of the two placeholders in it.
    EXPECT_NE(t.find("{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}}\r\n"), std::string::npos);
    EXPECT_NE(t.find("{\\listname RTF_Num 2;}\\listid1}\r\n}{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls0}}\r\n"),
              std::string::npos);
    EXPECT_TRUE(test::RtfGruppenGeschlossen(t));
}

}  // namespace
}  // namespace km
