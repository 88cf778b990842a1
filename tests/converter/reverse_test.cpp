#include <gtest/gtest.h>

#include <filesystem>

#include "base/text/cp1252_literal.h"
#include "converter/reverse/ipf_reader.h"
#include "converter/reverse/rtf_reader.h"
#include "converter/run/conversion_run.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter_fixture.h"

namespace km {
namespace {

// Toggles: italic '_', bold '*', underlined '~'.
const std::string Stil = "language = german\r\nsource format = soft\r\nsource codepage = iso\r\n"
                         "toggles = ?_*~????????\r\nlist chars = -+\r\n";

// Running text compared as text: every run of blanks and line ends counts as one blank.
std::string Text(const std::string& t) {
    std::string r;
    for (char c : t) {
        const bool leer = c == ' ' || c == '\r' || c == '\n';
        if (leer) {
            if (!r.empty() && r.back() != ' ') r += ' ';
        } else {
            r += c;
        }
    }
    if (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

class RueckTest : public test::KonverterTest {
  protected:
    void SetUp() override {
        test::KonverterTest::SetUp();
        DateiSchreiben("stil.ini", Stil);
    }
    bool RtfZurueck(const std::string& name, const std::string& rtf, bool textmodus) {
        DateiSchreiben(name, rtf);
        EXPECT_TRUE(KonverterIniLesen(ImJahr("stil.ini"))) << Senke.AlsText();
        KonverterSchalter.IstText = textmodus;
        return RtfRueckwaertsKonvertieren(ImJahr(name));
    }
    std::string Ergebnis() { return DateiLesen(Jahr / "DFSOURCE.TXT"); }
};

const std::string Quelltext =
    ".1\r\nEinleitung\r\n\r\nDies ist *fett* und _kursiv_, ein Stern ** im Text\r\nund eine zweite Zeile.\r\n\r\n"
    "Zweiter Absatz.\r\n.2\r\nDetails\r\n\r\nText im Unterkapitel.\r\n.1\r\nAnhang\r\n\r\nEnde.\r\n";

// What the converter wrote from its own source, read back, converts to the same text.
// The links to sub-chapters and to the next chapter and the contents are switched off:
// they are made from the headings, so read back they would stand in the source as
// text and be made a second time.
TEST_F(RueckTest, EigenesRtfUndIpfKommenZurueck) {
    DateiSchreiben("stil.ini", Stil + "automatic heading enumeration = yes\r\n"
                                      "text for link to subchapters = NO\r\ntext for link to next chapter = NO\r\n"
                                      "create contents = no\r\n");
    DateiSchreiben("quelle.txt", Quelltext);
    struct Fall {
        const char* Ziel;
        const char* Endung;
    };
    for (const Fall f : {Fall{"rtftext", "rtf"}, Fall{"ipf", "ipf"}}) {
        SCOPED_TRACE(f.Ziel);
        ASSERT_TRUE(Konvertieren(ImJahr("quelle.txt"), ImJahr("stil.ini"), f.Ziel)) << Senke.AlsText();
        const std::string erstes = DateiLesen(Jahr / (std::string("quelle.") + f.Endung));
        ASSERT_TRUE(KonverterIniLesen(ImJahr("stil.ini")));
        KonverterSchalter.IstText = true;
        const std::string eingabe = ImJahr(std::string("quelle.") + f.Endung);
        ASSERT_TRUE(f.Endung[0] == 'r' ? RtfRueckwaertsKonvertieren(eingabe) : IpfRueckwaertsKonvertieren(eingabe))
            << Senke.AlsText();
        const std::string zurueck = Ergebnis();
        // The headings come back, and the literal star as a doubled toggle character.
        EXPECT_NE(zurueck.find(".1\r\nEinleitung"), std::string::npos) << zurueck;
        EXPECT_NE(zurueck.find(".2\r\nDetails"), std::string::npos) << zurueck;
        EXPECT_NE(zurueck.find("*fett* und _kursiv_, ein Stern ** im Text"), std::string::npos) << zurueck;
        DateiSchreiben("zurueck.txt", zurueck);
        ASSERT_TRUE(Konvertieren(ImJahr("zurueck.txt"), ImJahr("stil.ini"), f.Ziel)) << Senke.AlsText();
        const std::string zweites = DateiLesen(Jahr / (std::string("zurueck.") + f.Endung));
        EXPECT_EQ(Text(zweites), Text(erstes));
    }
}


// A WinHelp topic file as the converter's WinHelp writer lays it out: topic IDs,
// keywords and titles in footnotes, a popup topic with its hot spot, an inline
// picture, and a contents file that gives the levels and the help title.
const std::string WinhelpRtf =
    "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil Arial;}}\r\n"
    "{\\ThisIsTopic1}\r\n"
    "#{\\footnote # h1}\r\n"
    "K{\\footnote  Konto;Buchung}\r\n"
    "${\\footnote Einleitung}\r\n"
    "\\keepn {\\b Einleitung}\\par\\pard\r\n"
    "Ein {\\b fettes} Wort und {\\cf1\\ul **}{\\v fn1} hier.\\par\r\n"
    "\\plain\\pard\\page\r\n"
    "{\\ThisIsTopic2}\r\n"
    "#{\\footnote fn1}\r\n"
    "Die Fu\\'dfnote.\r\n"
    "\\plain\\pard\\page\r\n"
    "{\\ThisIsTopic3}\r\n"
    "#{\\footnote h2}\r\n"
    "${\\footnote Details}\r\n"
    "\\par Text mit \\{bmc bild.bmp\\} Bild, {\\uldb Sprung}{\\v h1} und \\{bml rand.bmp\\}\\par\r\n"
    "\\plain\\pard\\page\r\n"
    "}";

TEST_F(RueckTest, WinhelpMitPopupStichwortUndBild) {
    DateiSchreiben("hilfe.cnt", ":Base hilfe.hlp\r\n:Title Mein Handbuch\r\n1 Einleitung=h1\r\n2 Details=h2\r\n");
    ASSERT_TRUE(RtfZurueck("hilfe.rtf", WinhelpRtf, false)) << Senke.AlsText();
    // Worked out from the rules: the keyword lines collected before the title follow
    // the heading; the popup topic appears only at its hot spot, between the footnote
    // characters; the literal stars of the hot spot are doubled; the jump keeps only
    // its visible text; the inline picture gets the first free character.
    EXPECT_EQ(Ergebnis(),
              ".TI\r\nMein Handbuch\r\n.fu[]\r\n..\xA1 = Alt-161\r\n.BT\xA1 BILD\r\n..\xA2 = Alt-162\r\n.BT\xA2 RAND\r\n"
              "\r\n\r\n.1\r\nEinleitung\r\n\r\n.IN Konto\r\n.IN Buchung\r\n\r\n\r\n\r\n"
              "Ein *fettes* Wort und ~****~[Die Fu\xDFnote.] hier.\r\n"
              "\r\n\r\n.2\r\nDetails\r\n\r\n\r\n\r\n"
              "Text mit\xA1 Bild, Sprung und \r\n.BM RAND\r\n\r\n");
    EXPECT_EQ(DateiLesen(Jahr / "DFPOPUP.TXT"), "\r\n\r\n\r\nfootnote FN1\r\n\r\nDie Fu\xDFnote.");
    EXPECT_TRUE(Senke.Enthaelt("hilfe.rtf --> DFSOURCE.TXT")) << Senke.AlsText();
    EXPECT_FALSE(Senke.Enthaelt("Konflikt")) << Senke.AlsText();
    EXPECT_FALSE(Senke.Enthaelt("keine korrekte")) << Senke.AlsText();
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 0);
}

TEST_F(RueckTest, WinhelpOhneInhaltsdateiUndMitFehlendenZielen) {
    // "[" in the header's text moves the footnote characters to braces; an unknown
    // popup target and a title missing from the contents file are reported.
    const std::string rtf =
        "{\\rtf1{\\info{\\title [Entwurf]}}#{\\footnote popup1}Some text\\page\r\n"
        "#{\\footnote h1}${\\footnote Unbekannt}Ein {\\ul word}{\\v popup1} und {\\ul x}{\\v fehlt}.\\par\\page}";
    DateiSchreiben("hilfe2.cnt", ":Title T\r\n1 Anderes=h1\r\n");
    ASSERT_TRUE(RtfZurueck("hilfe2.rtf", rtf, false)) << Senke.AlsText();
    const std::string q = Ergebnis();
    EXPECT_NE(q.find(".fu{}\r\n"), std::string::npos) << q;
    EXPECT_NE(q.find("\r\n.?\r\nUnbekannt"), std::string::npos) << q;
    EXPECT_NE(q.find("Ein ~word~{Some text} und ~x~."), std::string::npos) << q;
    EXPECT_EQ(q.find("Some text\r\n"), std::string::npos) << "the popup topic stands only at its hot spot:\n" << q;
    EXPECT_TRUE(Senke.Enthaelt("Querverweis FOOTNOTE \"FEHLT\" Ziel nicht gefunden; verf"));
    EXPECT_TRUE(Senke.Enthaelt("Headings not found") || Senke.Enthaelt("nicht in CNT-Datei gefunden:   Unbekannt"));
    EXPECT_TRUE(Senke.Enthaelt("Durchsuchen Sie den erzeugten Text bitte nach .?"));
}

TEST_F(RueckTest, TextmodusMitNummernUndFussnoten) {
    // Plain RTF text: a paragraph number 2.1. gives level 2, an outline level 0 level 1;
    // an RTF footnote becomes an inline footnote; the bold toggle as text is doubled,
    // bold off and at once on again writes nothing.
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\r\n"
        "\\pard\\outlinelevel0 Anfang\\par\r\n"
        "\\pard{\\pntext 2.1.\\tab}Kapitel\\par\r\n"
        "\\pard Preis * 2 {\\b fett\\b0\\b  weiter}{\\super\\chftn}{\\footnote\\pard {\\super\\chftn} Quelle}.\\par\r\n"
        "}";
    ASSERT_TRUE(RtfZurueck("text.rtf", rtf, true)) << Senke.AlsText();
    EXPECT_EQ(Ergebnis(), ".TI\r\n\r\n.fu[]\r\n\r\n.1\r\nAnfang\r\n.2\r\nKapitel\r\nPreis ** 2 *fett weiter*[ Quelle].\r\n");
    EXPECT_FALSE(Senke.Enthaelt("keine korrekte")) << Senke.AlsText();
}

TEST_F(RueckTest, FehlerUndHinweise) {
    // Plain RTF read as help: no title footnote.
    ASSERT_TRUE(RtfZurueck("plain.rtf", "{\\rtf1 Nur Text.\\par}", false));
    EXPECT_TRUE(Senke.Enthaelt("Das ist keine korrekte RTF-Hilfedatei."));
    EXPECT_TRUE(Senke.Enthaelt("Versuchen Sie es bitte auch einmal mit dem Parameter /RTFTEXT"));
    // The same in text mode: no headings.
    ASSERT_TRUE(RtfZurueck("plain.rtf", "{\\rtf1 Nur Text.\\par}", true));
    EXPECT_TRUE(Senke.Enthaelt(std::string("Dieser Text enthält keine Überschriften."_cp)));
    // A table.
    ASSERT_TRUE(RtfZurueck("tab.rtf", "{\\rtf1 \\trowd\\cellx100\\cellx200 A\\cell B\\cell\\row\\pard Weiter\\par}", true));
    EXPECT_NE(Ergebnis().find(".TA Table\r\nA   B\r\n\r\n.TA\r\nWeiter"), std::string::npos) << Ergebnis();
    EXPECT_TRUE(Senke.Enthaelt(std::string("Der Text enthält Tabellen"_cp)));
    // A missing file.
    EXPECT_FALSE(RtfRueckwaertsKonvertieren(ImJahr("fehlt.rtf")));
    EXPECT_TRUE(Senke.Enthaelt("RTF-Datei nicht gefunden."));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 11);
}

TEST_F(RueckTest, ThemenpufferIstBegrenzt) {
    // A topic without a title longer than the topic buffer: reported, nothing hangs.
    const std::string rtf = "{\\rtf1 " + std::string(30000, 'x') + "\\page ${\\footnote T}y\\page}";
    ASSERT_TRUE(RtfZurueck("lang.rtf", rtf, false));
    EXPECT_TRUE(Senke.Enthaelt("Fehler: das ist keine korrekte RTF-Hilfedatei."));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 31);
    EXPECT_NE(Ergebnis().find(".1\r\nT"), std::string::npos);
}

TEST_F(RueckTest, UnsinnigeEingabeEndet) {
    // Unbalanced braces, deep nesting, a backslash at the end: the reader ends.
    std::string rtf = "}}}{\\rtf1 " + std::string(5000, '{') + "\\b text\\'4" + std::string(7000, '}') + "\\";
    EXPECT_TRUE(RtfZurueck("wirr.rtf", rtf, true));
    EXPECT_TRUE(RtfZurueck("wirr.rtf", rtf, false));
}

TEST_F(RueckTest, KonflikteUndGrenzen) {
    // The footnote characters of /fu are taken even when the text uses them: reported.
    KonverterSchalter.Fu1 = '(';
    KonverterSchalter.Fu2 = ')';
    DateiSchreiben("k.rtf", "{\\rtf1 #{\\footnote p1}Notiz (kurz)\\page ${\\footnote T}Siehe {\\ul hier}{\\v p1}.\\page}");
    ASSERT_TRUE(KonverterIniLesen(ImJahr("stil.ini")));
    KonverterSchalter.IstText = false;
    ASSERT_TRUE(RtfRueckwaertsKonvertieren(ImJahr("k.rtf")));
    EXPECT_NE(Ergebnis().find(".fu()\r\n"), std::string::npos) << Ergebnis();
    EXPECT_NE(Ergebnis().find("Siehe ~hier~(Notiz (kurz))."), std::string::npos) << Ergebnis();
    EXPECT_TRUE(Senke.Enthaelt(std::string("Es hat einen Konflikt bgzl. Fußnoten gegeben."_cp)));
    EXPECT_TRUE(Senke.Enthaelt("\"(\" und \")\" sind schon verwendet."));
    KonverterSchalter.Fu1 = KonverterSchalter.Fu2 = 0;

    // More inline pictures than free characters from 161 to 254.
    std::string rtf = "{\\rtf1 ${\\footnote T}";
    for (int i = 0; i < 100; ++i) rtf += "\\{bmc p" + std::to_string(i) + ".bmp\\}";
    ASSERT_TRUE(RtfZurueck("bilder.rtf", rtf + "}", false));
    EXPECT_TRUE(Senke.Enthaelt(std::string("Die \\BMC-Grafiken wurden nicht vollständig konvertiert"_cp)));
    EXPECT_NE(Ergebnis().find(".BT\xFE P93\r\n"), std::string::npos);
    EXPECT_EQ(Ergebnis().find("P94"), std::string::npos);
}

TEST_F(RueckTest, ZeilenendenNurMitLf) {
    // A control word ends at a line end, whether the file ends its lines with CR LF or LF.
    ASSERT_TRUE(RtfZurueck("lf.rtf", "{\\rtf1\n\\pard\\outlinelevel0\nAnfang\\par\nText\\par\n}", true));
    EXPECT_EQ(Ergebnis(), ".TI\r\n\r\n\r\n.1\r\nAnfang\r\nText\r\n");
}

class IpfRueckTest : public RueckTest {
  protected:
    bool IpfZurueck(const std::string& ipf, const std::string& stil = Stil) {
        DateiSchreiben("stil.ini", stil);
        DateiSchreiben("hilfe.ipf", ipf);
        EXPECT_TRUE(KonverterIniLesen(ImJahr("stil.ini"))) << Senke.AlsText();
        return IpfRueckwaertsKonvertieren(ImJahr("hilfe.ipf"));
    }
};

TEST_F(IpfRueckTest, TagsEntitaetenUndListen) {
    ASSERT_TRUE(IpfZurueck(":userdoc.\r\n"
                           ":title.Mein Titel\r\n"
                           ":h3 res=7.Abschnitt\r\n"
                           "Ein Satz mit &colon. Doppelpunkt und :hp2.fett:ehp2., :hp7.beides:ehp7..\r\n"
                           "Stern * und &Ue.bel&per.\r\n"
                           ".* Kommentar\r\n"
                           ".br\r\n"
                           ":i1.Stichwort\r\n"
                           "Nach dem Index.\r\n"
                           ":ul.\r\n"
                           ":li.Eins\r\n"
                           ":ol.\r\n"
                           ":li.Zwei\r\n"
                           ":eol.\r\n"
                           ":eul.\r\n"
                           ":artwork name='bild.bmp' align=left.\r\n"
                           ":euserdoc.\r\n"))
        << Senke.AlsText();
    // Worked out from the rules: the colon entity is text, not a tag; the heading of
    // level 3 is a dot line with a paragraph after its text; highlight 2 writes the
    // bold toggle on both tags, 7 underline then bold; the star as text is doubled;
    // the index entry waits for the next line end; a comment line is dropped.
    EXPECT_EQ(Ergebnis(),
              ".TI\r\nMein Titel\r\n\r\n"
              "\r\n\r\n.3\r\nAbschnitt\r\n\r\n"
              "Ein Satz mit : Doppelpunkt und *fett*, ~*beides~*. Stern ** und \xDC"
              "bel. \r\n"
              "Nach dem Index. \r\n.IN Stichwort\r\n\r\n- Eins  \r\n+ Zwei   \r\n.BM BILD.BMP\r\n");
    EXPECT_TRUE(Senke.Enthaelt("hilfe.ipf --> DFSOURCE.TXT"));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 0);
}

TEST_F(IpfRueckTest, WeicheZeilenenden) {
    // Broken after the first blank beyond column 60, but not right after a sentence end.
    ASSERT_TRUE(IpfZurueck(std::string(58, 'x') + " y. z w\r\n"));
    EXPECT_EQ(Ergebnis(), std::string(58, 'x') + " y. z \r\nw ");
}

TEST_F(IpfRueckTest, FehlerFaelle) {
    ASSERT_TRUE(IpfZurueck("a &foo. b :artwork align=left. c"));
    EXPECT_EQ(Ergebnis(), "a ?? b  c");
    EXPECT_TRUE(Senke.Enthaelt("unbekanntes &foo. Text nach \"??\" suchen!"));
    EXPECT_TRUE(Senke.Enthaelt("kein Dateiname in Befehl ARTWORK ALIGN=LEFT"));

    // Two list levels, one list character: the run ends; what came before stays.
    const std::string einZeichen = "language = german\r\nsource codepage = iso\r\nlist chars = -\r\n";
    EXPECT_FALSE(IpfZurueck("Vorher\r\n:ul.\r\n:li.a\r\n:ul.\r\n:li.b\r\n", einZeichen));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 31);
    EXPECT_NE(Ergebnis().find("Vorher"), std::string::npos);
    EXPECT_TRUE(Senke.Enthaelt("nicht genug list chars"));

    EXPECT_FALSE(IpfRueckwaertsKonvertieren(ImJahr("fehlt.ipf")));
    EXPECT_TRUE(Senke.Enthaelt("IPF-Datei nicht gefunden."));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 11);

    EXPECT_FALSE(IpfZurueck("x", "language = german\r\nsource format = star4\r\n"));
    EXPECT_TRUE(Senke.Enthaelt(std::string("IPF nach WordStar wird nicht unterstützt"_cp)));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 99);
}

TEST_F(IpfRueckTest, IndexeintraegeSindBegrenzt) {
    std::string ipf;
    for (int i = 0; i < 60; ++i) ipf += ":i1." + std::string(100, static_cast<char>('a' + i % 26)) + "\r\n";
    ipf += "Text\r\n:p.";
    ASSERT_TRUE(IpfZurueck(ipf));
    const std::string q = Ergebnis();
    std::size_t zeilen = 0;
    for (std::size_t p = q.find(".IN "); p != std::string::npos; p = q.find(".IN ", p + 1)) ++zeilen;
    EXPECT_EQ(zeilen, 50u);
    // An entry keeps its first 80 characters.
    EXPECT_NE(q.find(".IN " + std::string(80, 'a') + "\r\n"), std::string::npos);
    EXPECT_TRUE(Senke.Enthaelt("Mehr als 50"));
}

}  // namespace
}  // namespace km
