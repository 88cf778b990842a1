// Printing on the recording printer: header, footer and their rules on every sheet,
// copies, page ranges, a last line that ends a page, colour runs, and a printer that
// fails part-way, which leaves no job open.
#include <gtest/gtest.h>

#include <algorithm>

#include "print_fixture.h"

namespace km {
namespace {

using test::tDruckUmgebung;
using test::TDruckTestEditor;
using test::Texte;

// Compares whole strings, so "Zeile 2" is not found in a list that holds only "Zeile 28". It
// serves both the drawn texts and the recorded canvas calls.
bool Enthaelt(const std::vector<std::string>& texte, const std::string& t) {
    return std::find(texte.begin(), texte.end(), t) != texte.end();
}

// Counts the recorded canvas calls by their leading word. A sheet with both header and footer has
// two such calls, one rule for each.
std::int32_t Linien(const tDruckschichtAttrappe::tBlatt& blatt) {
    return static_cast<std::int32_t>(
        std::count_if(blatt.Aufrufe.begin(), blatt.Aufrufe.end(), [](const std::string& a) { return a.starts_with("Linie"); }));
}

// Header "Kopf #", footer "Fuss #": P = 9 body lines on every page.
struct tKopfFussUmgebung : tDruckUmgebung {
    // The base constructor has already preset the print settings, so header and footer must be set
    // here, after it. Of the 12 lines on the page the footer takes three, which leaves 9. The test
    // editor puts the page number in place of the '#'.
    tKopfFussUmgebung() {
        Druck.Druckeinstellungen.Kopfzeile = "Kopf #";
        Druck.Druckeinstellungen.Fusszeile = "Fuss #";
    }
};

// 25 lines at 9 a page make pages of 9, 9 and 7 lines, and two copies of them make six sheets
// within a single job.
TEST(Drucken, ThreePagesWithHeaderFooterAndTwoCopies) {
    tKopfFussUmgebung u;
    Druck.Druckeinstellungen.Kopien = 2;
    TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(25));
    e.Drucken(false);
    EXPECT_EQ(u.Drucker_.Begonnen, 1);
    EXPECT_EQ(u.Drucker_.Beendet, 1);
    EXPECT_EQ(u.Drucker_.Abgebrochen, 0);
    EXPECT_EQ(Drucker.Canvas, nullptr);
    ASSERT_EQ(u.Drucker_.Blaetter.size(), 6u);
    for (std::size_t b = 0; b < 6; ++b) {
        const auto texte = Texte(u.Drucker_.Blaetter[b]);
        // Page numbers restart with each copy: sheet 3 is page 1 of the second copy, so its first
        // body line is "Zeile 1" again.
        const std::int32_t seite = static_cast<std::int32_t>(b % 3) + 1;
        ASSERT_FALSE(texte.empty());
        EXPECT_EQ(texte.front(), "Kopf " + std::to_string(seite)) << b;
        EXPECT_EQ(texte.back(), "Fuss " + std::to_string(seite)) << b;
        const std::int32_t erste = (seite - 1) * 9 + 1;
        EXPECT_EQ(texte[1], "Zeile " + std::to_string(erste)) << b;
        // Header, footer and 9 lines give 11 texts; the last page has 7 lines and so 9 texts.
        EXPECT_EQ(texte.size(), seite < 3 ? 11u : 9u) << b;
        EXPECT_EQ(Linien(u.Drucker_.Blaetter[b]), 2) << b;
    }
    // The page hook of the test editor puts "Seite " before the text it gets, while the copy hook
    // stores its text unchanged. Each copy is announced before its first page.
    EXPECT_EQ(e.Hooks, (std::vector<std::string>{"Kopie 1", "Seite 1 ", "Seite 2 ", "Seite 3 ", "Kopie 2", "Seite 1 ",
                                                 "Seite 2 ", "Seite 3 "}));
}

TEST(Drucken, LinesHeaderAndRulesStandOnTheirLinePositions) {
    tKopfFussUmgebung u;
    TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(12));
    // The margin counts in millimetres: 10 / 25.4 * 600 dots is 236.2, cut to 236. It moves the
    // texts and the left end of both rules.
    Druck.Druckeinstellungen.LinkerRand = 10;  // 1 cm: 236 dots
    e.Drucken(false);
    ASSERT_EQ(u.Drucker_.Blaetter.size(), 2u);
    const auto& l = u.Drucker_.Blaetter[0].Textlaeufe;
    // A line at position L has its lower edge at 100 L dots; characters are 83 high.
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0].Text, "Kopf 1");
    EXPECT_EQ(l[0].X, 236);
    // Y is the upper edge of the text. The header stands at position 0, so its upper edge lies
    // above the canvas origin; the first body line stands at position 2, which gives 200 - 83 =
    // 117.
    EXPECT_EQ(l[0].Y, 0 - 83);
    EXPECT_EQ(l[1].Text, "Zeile 1");
    EXPECT_EQ(l[1].Y, 200 - 83);
    EXPECT_EQ(l[9].Text, "Zeile 9");
    EXPECT_EQ(l[9].Y, 1000 - 83);
    // Page ends after position P + 1 = 10: rule at 11, footer at 12.
    EXPECT_EQ(l[10].Text, "Fuss 1");
    EXPECT_EQ(l[10].Y, 1200 - 83);
    const auto& a = u.Drucker_.Blaetter[0].Aufrufe;
    EXPECT_TRUE(Enthaelt(a, "Linie 236 30 4000 30 $00000000")) << a.size();    // under the header at 0.3
    EXPECT_TRUE(Enthaelt(a, "Linie 236 1100 4000 1100 $00000000"));            // over the footer
    // The last sheet's footer (end of the copy) stands one line higher, as it always has.
    const auto& b = u.Drucker_.Blaetter[1].Aufrufe;
    EXPECT_TRUE(Enthaelt(b, "Linie 236 1000 4000 1000 $00000000"));
    EXPECT_EQ(u.Drucker_.Blaetter[1].Textlaeufe.back().Y, 1100 - 83);
}

TEST(Drucken, APageRangePrintsOnlyItsPagesOnSheetsOfTheirOwn) {
    tKopfFussUmgebung u;
    TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(34));  // 4 pages of 9
    Druck.VonSeite = 2;
    Druck.BisSeite = 3;
    e.Drucken(false);
    ASSERT_EQ(u.Drucker_.Blaetter.size(), 2u);
    const auto erstes = Texte(u.Drucker_.Blaetter[0]);
    const auto zweites = Texte(u.Drucker_.Blaetter[1]);
    EXPECT_EQ(erstes.front(), "Kopf 2");
    EXPECT_EQ(erstes[1], "Zeile 10");
    EXPECT_EQ(erstes.back(), "Fuss 2");
    EXPECT_EQ(zweites.front(), "Kopf 3");
    EXPECT_EQ(zweites.back(), "Fuss 3");
    EXPECT_FALSE(Enthaelt(zweites, "Zeile 28"));
    // Pages outside the range draw nothing, rules neither.
    EXPECT_EQ(Linien(u.Drucker_.Blaetter[0]), 2);
    EXPECT_EQ(Linien(u.Drucker_.Blaetter[1]), 2);
    EXPECT_EQ(e.Hooks, (std::vector<std::string>{"Seite 2 ", "Seite 3 "}));
}

// The break line is not printed itself but ends page 1. No line follows it, so the second sheet
// gets neither a header nor a page hook; the end of the copy still draws the footer there.
TEST(Drucken, ABreakAtTheLastLineStartsASheetThatGetsOnlyTheFooter) {
    tKopfFussUmgebung u;
    TDruckTestEditor& e = u.Editor({"eins", "zwei", ".pa"});
    e.Drucken(false);
    ASSERT_EQ(u.Drucker_.Blaetter.size(), 2u);
    EXPECT_EQ(Texte(u.Drucker_.Blaetter[0]), (std::vector<std::string>{"Kopf 1", "eins", "zwei", "Fuss 1"}));
    EXPECT_EQ(Texte(u.Drucker_.Blaetter[1]), (std::vector<std::string>{"Fuss 2"}));
    EXPECT_EQ(e.Hooks, (std::vector<std::string>{"Seite 1 "}));
}

TEST(Drucken, CopiesZeroPrintOneAndAreStoredAsOneNegativePrintNothing) {
    tDruckUmgebung u;
    TDruckTestEditor& e = u.Editor({"eins"});
    Druck.Druckeinstellungen.Kopien = 0;
    e.Drucken(false);
    EXPECT_EQ(Druck.Druckeinstellungen.Kopien, 1);
    ASSERT_EQ(u.Drucker_.Blaetter.size(), 1u);
    EXPECT_EQ(Texte(u.Drucker_.Blaetter[0]), std::vector<std::string>{"eins"});

    Druck.Druckeinstellungen.Kopien = -1;
    e.Drucken(false);
    EXPECT_EQ(Druck.Druckeinstellungen.Kopien, -1);
    // The job with a negative count is still begun and ended, so the counter covers both jobs. The
    // loop below can only hold because the second job's sheets replace those of the first, which
    // carried "eins".
    EXPECT_EQ(u.Drucker_.Beendet, 2);
    for (const auto& blatt : u.Drucker_.Blaetter) EXPECT_TRUE(blatt.Textlaeufe.empty());
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());
}

TEST(Drucken, TheBlockOnlyPrintsItsLines) {
    tDruckUmgebung u;
    TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(10));
    e.BlockanfangSetzen({4, 1});
    e.BlockendeSetzen({6, 3});
    e.Drucken(true);
    ASSERT_EQ(u.Drucker_.Blaetter.size(), 1u);
    EXPECT_EQ(Texte(u.Drucker_.Blaetter[0]), (std::vector<std::string>{"Zeile 4", "Zeile 5", "Zeile 6"}));
}

TEST(Drucken, APrinterFailingPartWayAbortsTheJobAndSaysSo) {
    tKopfFussUmgebung u;
    TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(25));
    // Line marking and page view are both on before the job, so that the checks below show what a
    // failed print leaves behind: marking on again, page view off, the text unchanged.
    e.Zeilenmarkierung = true;
    e.ZeilenProSeite = 9;
    e.SeitenansichtSetzen(true);
    const std::string vorher = e.Gesamttext();
    // The printer gives up before the second of three sheets, so the job is already open and has
    // to be aborted, not ended.
    u.Drucker_.ScheitertVorBlatt = 2;
    e.Drucken(false);
    EXPECT_EQ(u.Drucker_.Begonnen, 1);
    EXPECT_EQ(u.Drucker_.Abgebrochen, 1);
    EXPECT_EQ(u.Drucker_.Beendet, 0);
    EXPECT_FALSE(u.Drucker_.Laeuft);
    EXPECT_EQ(Drucker.Canvas, nullptr);
    EXPECT_TRUE(e.Zeilenmarkierung);
    EXPECT_FALSE(e.Seitenansicht);
    EXPECT_EQ(e.Gesamttext(), vorher);
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "Das Ausdrucken ist fehlgeschlagen.");
    EXPECT_EQ(u.Attrappe.Meldungen[0].Art, tMeldungsart::mtError);

    // A printer that cannot start: the same message, nothing begun.
    u.Drucker_.ScheitertVorBlatt = 0;
    // With the failure at a sheet switched off, only the start can fail. The counter of begun jobs
    // stays at 1, and the message list grows to two, one for each attempt.
    u.Drucker_.BeginnenScheitert = true;
    e.Drucken(false);
    EXPECT_EQ(u.Drucker_.Begonnen, 1);
    EXPECT_EQ(u.Attrappe.Meldungen.size(), 2u);
    EXPECT_EQ(Drucker.Canvas, nullptr);
}

// Columns 3 and 4 in another colour pair, so that a line falls into three runs.
class TFarbEditor : public TDruckTestEditor {
public:
    using TDruckTestEditor::TDruckTestEditor;
    void SpaltenfarbenErmitteln(PLine zeile, std::vector<TColorIndex>& farben, std::vector<std::uint8_t>& attribute,
                                std::int32_t erste, std::int32_t letzte) override {
        // The base fills the vectors first; otherwise it would overwrite the pair set below.
        TDruckTestEditor::SpaltenfarbenErmitteln(zeile, farben, attribute, erste, letzte);
        // The vector is indexed by column, and the loop is clamped to the requested range. For
        // columns 1 to 7 it sets 3 and 4; for a range starting at 5 it runs from 5 to 4, so not at
        // all.
        for (std::int32_t i = std::max(erste, 3); i <= std::min(letzte, 4); ++i)
            farben[static_cast<std::size_t>(i)] = {2, 3};
    }
};

TEST(Drucken, InColourEveryRunKeepsItsColoursOnPaper) {
    tDruckUmgebung u;
    Druck.Druckeinstellungen.Farbig = true;
    auto e = std::unique_ptr<TFarbEditor>(Erzeugen<TFarbEditor>(nullptr));
    test::SteuerelementEinrichten(*e);
    e->SetupShowEinmal();
    // The dot line is not printed and the empty line after it draws no text, so all three runs
    // expected below come from the first line.
    u.Schreiben("f.txt", "abcdefg\r\n.dot\r\n");
    ASSERT_TRUE(e->DateiLaden(u.Name("f.txt")));
    // Entry 2 is the text colour and entry 3 the background of the pair {2, 3} that the editor
    // class above gives to columns 3 and 4.
    e->FarbeSetzen(2, 0x0000FF);
    e->FarbeSetzen(3, 0x00FF00);
    e->Drucken(false);
    ASSERT_EQ(u.Drucker_.Blaetter.size(), 1u);
    const auto& l = u.Drucker_.Blaetter[0].Textlaeufe;
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].Text, "ab");
    EXPECT_EQ(l[0].Schriftfarbe, clBlack);
    EXPECT_EQ(l[0].Pinselfarbe, clWhite);
    EXPECT_EQ(l[1].Text, "cd");
    EXPECT_EQ(l[1].Schriftfarbe, 0x0000FFu);
    EXPECT_EQ(l[1].Pinselfarbe, 0x00FF00u);
    EXPECT_EQ(l[2].Text, "efg");
    EXPECT_EQ(l[2].Schriftfarbe, clBlack);
    // The runs follow each other from the left margin, on the line's position.
    EXPECT_EQ(l[0].X, 0);
    // A character is 50 dots wide, so "cd" starts after two characters at 100 and "efg" after four
    // at 200.
    EXPECT_EQ(l[1].X, 100);
    EXPECT_EQ(l[2].X, 200);
    // Without a header the first line stands at position 0, so its upper edge is at 0 - 83.
    EXPECT_EQ(l[1].Y, -83);
    e.reset();
}

}  // namespace
}  // namespace km
