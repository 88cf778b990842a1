/*
 * Checks how headings are collected in a first pass over the source and how they are used when the
 * output is written. The first tests load a source and call the heading check directly, then
 * inspect the heading tree, page numbers, IDs and messages in the global state. The later ones run
 * a full conversion and look at heading numbers, links to subchapters and window groups in the
 * written file. Headings are stored from index 0 but numbered from 1, so link targets and button
 * entries are one higher than the index.
 */
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "converter/run/conversion_run.h"
#include "converter/run/heading_links.h"
#include "converter/run/headings.h"
#include "converter/run/run_state.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/source_loading.h"
#include "converter/writers/pictures.h"
#include "converter_fixture.h"

namespace km {
namespace {

// Gives access to the first pass without a settings file or an output file, so a test sets
// IniDaten and Ziele() itself before calling Pass1.
class KonverterUeberschriftTest : public test::KonverterTest {
  protected:
    // Can be called several times in a test: the source list is emptied before u.txt is added
    // again, so that just the new text is loaded. False means that either loading or the heading
    // check failed; KonverterErgebnis tells more about the latter.
    bool Pass1(const std::string& text) {
        IniDaten.Star4 = false;
        IniDaten.Weich = true;
        DateiSchreiben("u.txt", text);
        QuelllisteFreigeben();
        QuelldateiHinzufuegen(ImJahr("u.txt"));
        if (!QuelleLaden()) return false;
        return UeberschriftenPruefen();
    }
    // Takes the index, not the heading number: U(2) is the heading with Nummer 3. There is no
    // range check, so compare the size first.
    const tUeb& U(int i) { return Lauf.Ueberschriften[static_cast<std::size_t>(i)]; }
};

TEST_F(KonverterUeberschriftTest, BaumUndSeiten) {
    IniDaten.NeueDateiEbene = 1;
    // A, D and E end up on level 1, B and C below A. E is written as .2, but .LV -1 lowers it to 2
    // - 1 = 1.
    ASSERT_TRUE(Pass1(".1\r\nA\r\n.2 x\r\nB\r\n.2\r\nC\r\n.1\r\nD\r\n.LV -1\r\n.2\r\nE\r\n"));
    ASSERT_EQ(Lauf.Ueberschriften.size(), 5u);
    EXPECT_EQ(Lauf.ErsterKnoten, 0);
    // Links are indexes into the heading list: A leads to its first child B (1), B to its sibling
    // C (2), and A past both to D (3).
    EXPECT_EQ(U(0).ErstesKind, 1);
    EXPECT_EQ(U(1).Naechster, 2);
    EXPECT_EQ(U(0).Naechster, 3);
    EXPECT_EQ(U(3).Naechster, 4);  // .2 with the level offset -1 is a level-1 heading
    EXPECT_EQ(U(4).Ebene, 1);
    // Only level-1 headings start a page.
    EXPECT_EQ(U(0).Seite, 0);
    EXPECT_EQ(U(2).Seite, 0);
    // A takes page 0 and B and C stay on it, so D gets page 1 and E page 2.
    EXPECT_EQ(U(3).Seite, 1);
    EXPECT_EQ(U(4).Seite, 2);
    EXPECT_EQ(U(2).Nummer, 3);
    EXPECT_EQ(U(3).Zeile, 7);
    // The deepest level in use after the offset has been applied, here that of B and C.
    EXPECT_EQ(Lauf.HoechsteEbene, 2);
}

TEST_F(KonverterUeberschriftTest, FehlerDesErstenDurchlaufs) {
    // A source that doesn't begin with level 1 ends the pass with result 31.
    EXPECT_FALSE(Pass1(".2\r\nB\r\n"));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 31);
    EXPECT_EQ(Senke.Stellen.back().deutsch, std::string("erste Überschrift muss .1 sein"_cp));

    // Reset so that the 31 checked at the end can only come from the last call.
    KonverterLauf.KonverterErgebnis = 0;
    // Both problems are reported without failing the pass. After the jump from 1 to 3, C is still
    // linked as the first child of A.
    EXPECT_TRUE(Pass1(".1\r\nA\r\n.3\r\nC\r\n.IF x\r\n"));
    EXPECT_TRUE(Senke.Enthaelt("Sprung in der Gliederungshierarchie von 1 auf 3"));
    EXPECT_EQ(U(0).ErstesKind, 1);
    EXPECT_TRUE(Senke.Enthaelt("There are more .IF than .END commands in the text!"));

    EXPECT_FALSE(Pass1(".IF x\r\n.1\r\nA\r\n.EN\r\nText\r\n"));  // the only heading is inactive
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 31);
}

TEST_F(KonverterUeberschriftTest, PunktbefehleDesErstenDurchlaufs) {
    Ziele().Rtf = Ziele().Winhelp4 = true;
    // The commands reach their heading from different places: .ID and .FU stand between the .1
    // line and the title, .WA stands before the .1 of B and still counts for B. The blanks around
    // the context ID are cut off. B gets a footnote frame because its title holds a note in the {}
    // marks just set; A has none.
    ASSERT_TRUE(Pass1(".1\r\n.ID  kontext_eins \r\nA\r\n.WA links rechts\r\n.1\r\n.FU {}\r\nB {Fussnote}\r\n.UR http://x\r\n"
                      ".ID nicht\r\n.LO\r\n.<>\r\n"));
    EXPECT_EQ(U(0).KontextId, "kontext_eins");
    EXPECT_TRUE(U(1).Rahmen);
    EXPECT_TRUE(Lauf.MitFenstergruppen);
    EXPECT_TRUE(U(1).Fussrahmen);
    EXPECT_FALSE(U(0).Fussrahmen);
    EXPECT_EQ(U(1).KontextId, "");  // URL mode: no context ID
    EXPECT_TRUE(Lauf.Blaettern);

    // HTML: the first .ID of a page names it and binds the buttons of that name.
    Ziele() = tZiele{};
    Ziele().Html = true;
    IniDaten.NeueDateiEbene = 1;
    // The names fill table 0 from slot 1: "back" goes to slot 1 and "Kontakt" to slot 2.
    ButtonfunktionenLesen(0, "back Kontakt");
    ASSERT_TRUE(Pass1(".1\r\nA\r\n.ID Start\r\n.ID Zweiter\r\n.2\r\nB\r\n.1\r\nC\r\n.ID kontakt\r\n"));
    const auto& namen = KonverterNamen.Kapitelnamen;
    // Three .ID lines give two names, since "Zweiter" is a second ID on page 0. B starts no page,
    // so C with "kontakt" is page 1.
    ASSERT_EQ(namen.size(), 2u);
    EXPECT_EQ(namen[0].Name, "Start");
    EXPECT_EQ(namen[0].Seite, 0);
    EXPECT_EQ(namen[1].Name, "kontakt");
    EXPECT_EQ(namen[1].Seite, 1);
    // Slot 2 holds heading number 3, which is C at index 2; "Kontakt" and "kontakt" match despite
    // the capital. The "back" slot is bound to no heading and stays at -1.
    EXPECT_EQ(Buttons.Buttontabelle[0][2].Ueberschrift, 3);
    EXPECT_EQ(Buttons.Buttontabelle[0][1].Ueberschrift, -1);

    // A name that would put a page outside the output folder is refused.
    KonverterNamen.Kapitelnamen.clear();
    // Both names with a slash are refused, the one that only goes deeper as well, but the pass
    // itself still succeeds.
    ASSERT_TRUE(Pass1(".1\r\nA\r\n.ID ../boese\r\n.1\r\nB\r\n.ID tief/name\r\n.1\r\nC\r\n.ID gut\r\n"));
    ASSERT_EQ(KonverterNamen.Kapitelnamen.size(), 1u);
    EXPECT_EQ(KonverterNamen.Kapitelnamen[0].Name, "gut");
    EXPECT_TRUE(Senke.Enthaelt("the ID ../boese contains"));
    EXPECT_TRUE(Senke.Enthaelt("the ID tief/name contains"));
}

TEST_F(KonverterUeberschriftTest, NummernImRtfText) {
    DateiSchreiben("n.ini", "source format = soft\r\nautomatic heading enumeration = no\r\n");
    // Two levels are needed to see the counting: B and C are 1.1 and 1.2 under A, and the next .1
    // goes on with 2.
    DateiSchreiben("n.txt", ".1\r\nA\r\n\r\nText\r\n.2\r\nB\r\n\r\n.2\r\nC\r\n\r\n.1\r\nD\r\n\r\n");
    ASSERT_TRUE(Konvertieren(ImJahr("n.txt"), ImJahr("n.ini"), "rtftext")) << Senke.AlsText();
    const std::string rtf = DateiLesen(Jahr / "n.rtf");
    for (const char* t : {"\\f0\\fs20 1  A", "\\f0\\fs20 1.1  B", "\\f0\\fs20 1.2  C", "\\f0\\fs20 2  D"})
        EXPECT_NE(rtf.find(t), std::string::npos) << t << "\n" << rtf;
    // B has no text of its own before C: nearly empty.
    EXPECT_FALSE(Lauf.Ueberschriften[0].FastLeer);
    EXPECT_TRUE(Lauf.Ueberschriften[1].FastLeer);
}

TEST_F(KonverterUeberschriftTest, ZweiUeberschriftenHintereinander) {
    // A heading without title or text is allowed: it is marked as nearly empty and no message is
    // recorded.
    DateiSchreiben("z.ini", "source format = soft\r\n");
    DateiSchreiben("z.txt", ".1\r\n.2\r\nZwei\r\n\r\nText\r\n");
    ASSERT_TRUE(Konvertieren(ImJahr("z.txt"), ImJahr("z.ini"), "ipf")) << Senke.AlsText();
    EXPECT_TRUE(Senke.Stellen.empty()) << Senke.AlsText();
    EXPECT_TRUE(Lauf.Ueberschriften[0].FastLeer);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

class KonverterUnterkapitelTest : public test::KonverterTest {
  protected:
    // The IPF text written between the first heading's text and the second heading.
    std::string Zwischen(const std::string& zusatz, const std::string& stil) {
        // The extra settings come last in the file; the style isn't a setting but goes into the
        // source with .SC.
        DateiSchreiben("k.ini", "language = german\r\nsource format = soft\r\n" + zusatz);
        DateiSchreiben("k.txt", ".SC " + stil + "\r\n.1\r\nA\r\n\r\nText\r\n.2\r\nB\r\n.2\r\nC\r\n.1\r\nD\r\n");
        EXPECT_TRUE(Konvertieren(ImJahr("k.txt"), ImJahr("k.ini"), "ipf")) << Senke.AlsText();
        const std::string ipf = DateiLesen(Jahr / "k.ipf");
        const std::size_t a = ipf.find("Text\r\n");
        // Headings are numbered in source order, A to D as 1 to 4, so res=2 is B.
        const std::size_t b = ipf.find(":h2 res=2.");
        // If a marker is missing or out of order, the whole output is returned, so that the failed
        // comparison shows what was written.
        if (a == std::string::npos || b == std::string::npos || b < a) return ipf;
        // 6 is the length of "Text" with its line end, so the result starts right behind it.
        return ipf.substr(a + 6, b - a - 6);
    }
};

TEST_F(KonverterUnterkapitelTest, ListeJeStil) {
    const std::string ohneNaechstes = "text for link to subchapters = Unter\r\ntext for link to next chapter = NO\r\n";
    const std::string ende = "\r\n\r\n.br\r\n\r\n";  // the end of the parent, then the line ends of every heading
    struct tFall {
        std::string stil;
        std::string erwartet;
    };
    // The styles differ in what stands between the links to B and C: a line break, list items, a
    // new paragraph, or the given text itself, as with "*". The lower-case "list" shows that case
    // doesn't matter.
    const std::vector<tFall> faelle = {
        {"RETURN",
         ":p.\r\nUnter\r\n.br\r\n:link reftype=hd res=2.B:elink.\r\n.br\r\n:link reftype=hd res=3.C:elink.\r\n.br\r\n"
         ".br\r\n\r\n"},
        {"list",
         ":p.\r\nUnter\r\n.br\r\n:ul compact.:li.:link reftype=hd res=2.B:elink.\r\n.br\r\n:li.:link reftype=hd res=3.C:elink."
         "\r\n.br\r\n:eul compact..br\r\n\r\n"},
        {"PARAGRAPH",
         ":p.\r\nUnter\r\n.br\r\n:link reftype=hd res=2.B:elink.\r\n:p.\r\n:link reftype=hd res=3.C:elink.\r\n.br\r\n\r\n"},
        {"*", ":p.\r\nUnter\r\n.br\r\n:link reftype=hd res=2.B:elink.\r\n*:link reftype=hd res=3.C:elink.\r\n.br\r\n\r\n"},
    };
    for (const auto& f : faelle) EXPECT_EQ(Zwischen(ohneNaechstes, f.stil), f.erwartet + ende) << f.stil;

    // "NO" leaves only the paragraph; the next-chapter link follows the list.
    EXPECT_EQ(Zwischen("text for link to subchapters = NO\r\ntext for link to next chapter = Weiter\r\n", "RETURN"),
              ":p.\r\n.br\r\nWeiter\r\n.br\r\n:link reftype=hd res=4.D :elink.\r\n.br\r\n" + ende);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

class KonverterFensterTest : public test::KonverterTest {};

// The second size of a split is what remains of 100. "hori 30" gives heights of 30% and 70%;
// "verti 25 hori 40" gives a first window of 25% by 40%, a second 75% wide and a third 60% high.
// With two frames, window 4 has the attributes of window 2.
TEST_F(KonverterFensterTest, RahmenaufteilungLesen) {
    struct tFall {
        std::string woerter;
        int zahl;
        std::vector<std::string> rahmen;  // windows 1..4 as long attributes
    };
    const std::string lo = " x=left y=top", ro = " x=right y=top", lu = " x=left y=bottom", ru = " x=right y=bottom";
    const std::vector<tFall> faelle = {
        {"hori 30", 2, {lo + " width=100% height=30%", ru + " width=100% height=70%", "", ru + " width=100% height=70%"}},
        {"verti 25 hori 40", 3,
         {lo + " width=25% height=40%", ro + " width=75% height=40%", ru + " width=75% height=60%",
          ro + " width=75% height=40%"}},
        {"III HORI 30 verti 20 I", 3,
         {lo + " width=100% height=30%", ro + " width=80% height=30%", ru + " width=100% height=70%",
          ro + " width=100% height=30%"}},
        {"verti 40 III", 2, {lo + " width=40% height=100%", ru + " width=60% height=100%", "", ru + " width=60% height=100%"}},
    };
    for (const auto& f : faelle) {
        // Clears the frames of the previous case, so that each layout is read into a fresh state.
        LaufstandInitialisieren();
        ASSERT_TRUE(RahmenAufteilungLesen(f.woerter)) << f.woerter;
        EXPECT_EQ(Lauf.Rahmenzahl, f.zahl) << f.woerter;
        // An empty expectation means that the window isn't checked, as for window 3 of a layout
        // with two frames. The number is cast for the message because a uint8_t would be printed
        // as a character.
        for (std::uint8_t k = 1; k <= 4; ++k)
            if (!f.rahmen[k - 1u].empty()) { EXPECT_EQ(FensterAttribute(-1, k, true), f.rahmen[k - 1u]) << f.woerter << " " << int(k); }
    }
    // Relies on the last case of the loop, "verti 40 III", still being set. With false the same
    // window is given in the short attribute names used on links.
    EXPECT_EQ(FensterAttribute(-1, 1, false), " vpx=left vpy=top vpcx=40% vpcy=100%");

    // Starts again with no frames, so that the 0 checked below proves that the three refused lines
    // left the state alone.
    LaufstandInitialisieren();
    EXPECT_FALSE(RahmenAufteilungLesen("hori 30 links"));
    EXPECT_TRUE(Senke.Enthaelt("unknown parameter \"links\" in dot command .WA"));
    EXPECT_FALSE(RahmenAufteilungLesen("30"));
    EXPECT_TRUE(Senke.Enthaelt("per cent values has to be after \"hori\" or \"verti\""));
    EXPECT_FALSE(RahmenAufteilungLesen("I"));
    EXPECT_TRUE(Senke.Enthaelt("more parameters in dot command .WA required"));
    EXPECT_EQ(Lauf.Rahmenzahl, 0);  // nothing changed
    // A percentage outside 10 to 90 is reported, yet the layout is accepted.
    EXPECT_TRUE(RahmenAufteilungLesen("hori 95"));
    EXPECT_TRUE(Senke.Enthaelt("per cent values in dot command .WA should be between 10 and 90"));
}

TEST_F(KonverterFensterTest, IpfFenstergruppeUndPanelIds) {
    DateiSchreiben("f.ini", "language = german\r\nsource format = soft\r\ntext for link to next chapter = NO\r\n"
                            "panel id filename = *.h\r\n");
    // .WA stands before the .1 of B, so the window group begins with B and not with A. The line
    // ends after the titles leave B without text of its own.
    DateiSchreiben("f.txt", ".1\r\nA\r\n.ID ANFANG\r\n.WA hori 30\r\n.1\r\nB\r\n\r\n.2\r\nC\r\n\r\n.2\r\nD\r\n\r\n.1\r\nE\r\n");
    ASSERT_TRUE(Konvertieren(ImJahr("f.txt"), ImJahr("f.ini"), "ipf")) << Senke.AlsText();
    const std::string ipf = DateiLesen(Jahr / "f.ipf");
    // B takes the upper window with 30% height, and the automatic link opens heading 3, its first
    // subchapter, in the lower one with 100 - 30 = 70%. C and D share group 8, while E, the next
    // level-1 heading, has no group or window attributes. The global ids h1 to h5 follow the res
    // numbers.
    for (const char* teil :
         {":h1 res=1 global id=h1.A", ":h1 res=2 global id=h2 group=7 x=left y=top width=100% height=30%\r\n.B\r\n",
          ":link reftype=hd res=3 vpx=right vpy=bottom vpcx=100% vpcy=70% auto dependent.\r\n",
          ":link reftype=hd res=3.C :elink.", ":h2 res=3 global id=h3 group=8.C", ":h2 res=4 global id=h4 group=8.D",
          ":h1 res=5 global id=h5.E"})
        EXPECT_NE(ipf.find(teil), std::string::npos) << teil << "\n" << ipf;
}

}  // namespace
}  // namespace km
