// Painting rows on the recording backend: text runs with their colours, block and
// search-hit highlighting, rows past the end, code pages, the margin line, the caret
// and the paint lock.
#include <gtest/gtest.h>

#include "shown_editor.h"

namespace km {
namespace {

using test::SpaltenX;
using test::tGezeigterEditor;
using test::TextSetzen;
using test::tUmgebung;
using test::ZeilenY;

std::vector<tTextlauf> Laeufe(const tAufzeichnungsCanvas& c, std::int32_t fensterzeile) {
    std::vector<tTextlauf> ergebnis;
    for (const auto& l : c.Textlaeufe)
        if (l.Y == ZeilenY(fensterzeile)) ergebnis.push_back(l);
    return ergebnis;
}

// Paints every row afresh and returns the runs of one row.
// (Without the focus, so that no caret repaint adds runs.)
std::vector<tTextlauf> Zeile(tUmgebung& u, tGezeigterEditor& g, std::int32_t fensterzeile) {
    g.Editor->FokusVerloren();
    g.Leinwand(u.Attrappe).Textlaeufe.clear();
    g.Editor->AlleAnsichtenNeuZeichnen();
    return Laeufe(g.Leinwand(u.Attrappe), fensterzeile);
}

struct tErwarteterLauf {
    std::int32_t Spalte;  // window column of the run's first cell
    std::string Text;
    tFarbe Schrift;
    tFarbe Grund;
};

void LaeufePruefen(const std::vector<tTextlauf>& ist, const std::vector<tErwarteterLauf>& soll) {
    ASSERT_EQ(ist.size(), soll.size());
    for (std::size_t i = 0; i < soll.size(); ++i) {
        EXPECT_EQ(ist[i].X, SpaltenX(soll[i].Spalte)) << i;
        EXPECT_EQ(ist[i].Text, soll[i].Text) << i;
        EXPECT_EQ(ist[i].Schriftfarbe, soll[i].Schrift) << i;
        EXPECT_EQ(ist[i].Pinselfarbe, soll[i].Grund) << i;
    }
}

std::string Leer(std::int32_t n) {
    return std::string(static_cast<std::size_t>(std::max(n, 0)), ' ');
}

TEST(Zeichnen, ZeileInEinerFarbeIstEinAufruf) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"Hallo Welt", "zwei"});
    const std::int32_t b = e.Fensterbreite;
    ASSERT_GT(b, 20);
    LaeufePruefen(Zeile(u, g, 1), {{1, "Hallo Welt" + Leer(b - 10), clBlack, clWhite}});
    LaeufePruefen(Zeile(u, g, 2), {{1, "zwei" + Leer(b - 4), clBlack, clWhite}});
    // A row past the last line is filled in the control's colour, without text.
    auto& c = g.Leinwand(u.Attrappe);
    c.Aufrufe.clear();
    EXPECT_TRUE(Zeile(u, g, 3).empty());
    const std::string fuellung = "RechteckFuellen 5 " + std::to_string(ZeilenY(3)) + " " +
                                 std::to_string(SpaltenX(b + 1)) + " " + std::to_string(ZeilenY(4)) + " $00FFFFFF";
    EXPECT_NE(std::find(c.Aufrufe.begin(), c.Aufrufe.end(), fuellung), c.Aufrufe.end());
}

TEST(Zeichnen, StromblockMitBlockfarben) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"Kasse 1000", "Bank 1200", "Ende"});
    const std::int32_t b = e.Fensterbreite;
    e.BlockanfangSetzen({1, 7});
    e.BlockendeSetzen({3, 3});
    e.BlockZeigen();
    // Block text is the control colour (white) on the font colour (black).
    LaeufePruefen(Zeile(u, g, 1), {{1, "Kasse ", clBlack, clWhite}, {7, "1000" + Leer(b - 10), clWhite, clBlack}});
    // A line passing through: block colours up to the window's last column.
    LaeufePruefen(Zeile(u, g, 2), {{1, "Bank 1200" + Leer(b - 9), clWhite, clBlack}});
    LaeufePruefen(Zeile(u, g, 3), {{1, "En", clWhite, clBlack}, {3, "de" + Leer(b - 4), clBlack, clWhite}});
    // With the CUA keystroke map the block ends behind the line's last character.
    e.KeystrokeMapSetzen(kmCUA);
    LaeufePruefen(Zeile(u, g, 2), {{1, "Bank 1200 ", clWhite, clBlack}, {11, Leer(b - 10), clBlack, clWhite}});
}

TEST(Zeichnen, SpaltenblockUndSuchtreffer) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"abcdefgh", "ijklmnop"});
    const std::int32_t b = e.Fensterbreite;
    e.AuswahlmodusSetzen(smColumnBlock);
    e.BlockanfangSetzen({1, 3});
    e.BlockendeSetzen({2, 5});
    e.BlockZeigen();
    LaeufePruefen(Zeile(u, g, 2),
                  {{1, "ij", clBlack, clWhite}, {3, "kl", clWhite, clBlack}, {5, "mnop" + Leer(b - 8), clBlack, clWhite}});
    // Equal first and last columns: no column is highlighted.
    e.BlockendeSetzen({2, 3});
    LaeufePruefen(Zeile(u, g, 2), {{1, "ijklmnop" + Leer(b - 8), clBlack, clWhite}});
    // While a search hit shows, no row shows the block; the hit has its own colours.
    e.BlockendeSetzen({2, 5});
    e.FarbeSetzen(4, clRed);
    e.FarbeSetzen(5, clYellow);
    e.Suchtreffer = e.ZeileNachNummer(1);
    e.Fundanfang = 2;
    e.Fundende = 4;
    LaeufePruefen(Zeile(u, g, 1),
                  {{1, "a", clBlack, clWhite}, {2, "bc", clRed, clYellow}, {4, "defgh" + Leer(b - 8), clBlack, clWhite}});
    LaeufePruefen(Zeile(u, g, 2), {{1, "ijklmnop" + Leer(b - 8), clBlack, clWhite}});
    e.SuchtrefferAufheben();
    EXPECT_EQ(Zeile(u, g, 2).size(), 3u);
}

TEST(Zeichnen, CodeseitenDerAnzeige) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    // 0xC9 0xCD 0xBB: a box corner, a double line and a corner in cp850; "ÉÍ»" in cp1252.
    TextSetzen(e, {std::string("\xC9\xCD\xBB \x84\xD5")});
    const std::int32_t b = e.Fensterbreite;
    EXPECT_EQ(Zeile(u, g, 1).at(0).Text, "ÉÍ» „Õ" + Leer(b - 6));
    e.Dokument->AnzeigeAnsi = false;
    EXPECT_EQ(Zeile(u, g, 1).at(0).Text, "╔═╗ ä€" + Leer(b - 6));
}

TEST(Zeichnen, RechtsVonSpalte255WeisseLeerzellen) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"x"});
    e.FarbeSetzen(1, clAqua);
    // Scrolled right (as the scroll bar can) so that the window reaches past column 255.
    e.Spalte = 255;
    e.Fensterspalte = 40;
    const std::int32_t versatz = e.Spalte - e.Fensterspalte;
    const std::int32_t hinter = versatz + e.Fensterbreite - 255;
    ASSERT_GT(hinter, 0);
    const auto laeufe = Zeile(u, g, 1);
    ASSERT_EQ(laeufe.size(), 1u + static_cast<std::size_t>(hinter));
    EXPECT_EQ(laeufe[0].Pinselfarbe, clAqua);
    for (std::int32_t i = 1; i <= hinter; ++i) {
        EXPECT_EQ(laeufe[static_cast<std::size_t>(i)].Text, " ");
        EXPECT_EQ(laeufe[static_cast<std::size_t>(i)].Pinselfarbe, clWhite);
        EXPECT_EQ(laeufe[static_cast<std::size_t>(i)].X, SpaltenX(255 - versatz + i));
    }
}

TEST(Zeichnen, Randlinie) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"eins"});
    e.RechterRandSetzen(10);
    e.WortumbruchSetzen(true);
    auto& c = g.Leinwand(u.Attrappe);
    c.Aufrufe.clear();
    e.AlleAnsichtenNeuZeichnen();
    EXPECT_EQ(e.RandlinieX, 5 + 80);
    const std::string zeile1 = "Linie 85 5 85 20 $00000000";
    EXPECT_NE(std::find(c.Aufrufe.begin(), c.Aufrufe.end(), zeile1), c.Aufrufe.end());
    // The strips above the first row and below the last in the margin colour.
    const std::string oben = "Linie 85 3 85 5 $00D3D3D3";
    EXPECT_NE(std::find(c.Aufrufe.begin(), c.Aufrufe.end(), oben), c.Aufrufe.end());
}

TEST(Zeichnen, CaretNurBeimTeilneuzeichnen) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"Soll Haben"});
    ASSERT_EQ(e.CaretGezeigt, 1);  // the shown window gave its editor the focus
    e.GeheZu({1, 3});
    auto& c = g.Leinwand(u.Attrappe);
    // The caret's show event repaints the word around it and draws the caret at the
    // bottom of its cell: a filled black bar of the underline shape in insert mode.
    c.Aufrufe.clear();
    c.Textlaeufe.clear();
    e.CaretAktualisieren();
    EXPECT_TRUE(e.CaretGezeichnet);
    const std::string balken = "Rechteck " + std::to_string(SpaltenX(3)) + " " + std::to_string(ZeilenY(2) - 3) +
                               " " + std::to_string(SpaltenX(3) + 8) + " " + std::to_string(ZeilenY(2)) +
                               " $00000000 $00000000";
    EXPECT_NE(std::find(c.Aufrufe.begin(), c.Aufrufe.end(), balken), c.Aufrufe.end());
    ASSERT_FALSE(c.Textlaeufe.empty());
    EXPECT_EQ(c.Textlaeufe.back().Text, "Soll");  // only the word under the caret
    // A whole-row repaint never draws it.
    c.Aufrufe.clear();
    e.ZeilenabschnittNeuZeichnen(1, 0, 0);
    for (const auto& a : c.Aufrufe) EXPECT_EQ(a.rfind("Rechteck", 0), std::string::npos) << a;
    // Overwrite mode inverts the caret's cell part instead.
    e.EinfuegemodusSetzen(false);
    c.Aufrufe.clear();
    e.CaretAktualisieren();
    bool invertiert = false;
    for (const auto& a : c.Aufrufe) invertiert = invertiert || a.rfind("Invertieren", 0) == 0;
    EXPECT_TRUE(invertiert);
    // The blink timer takes it away and brings it back.
    u.Attrappe.ZeitVergehen(600);
    const bool nachEinem = e.CaretGezeichnet;
    u.Attrappe.ZeitVergehen(600);
    EXPECT_NE(nachEinem, e.CaretGezeichnet);
}

TEST(Zeichnen, SperreUndAufgeschobenesZeichnen) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"eins"});
    auto& c = g.Leinwand(u.Attrappe);
    c.Textlaeufe.clear();
    e.ZeichnenSperren();
    e.ZeichnenSperren();
    e.AlleAnsichtenNeuZeichnen();
    e.ZeichnenFreigeben();
    EXPECT_TRUE(c.Textlaeufe.empty());
    e.ZeichnenFreigeben();
    EXPECT_FALSE(c.Textlaeufe.empty());
    // One release too many leaves the counter at 0 and repaints.
    c.Textlaeufe.clear();
    e.ZeichnenFreigeben();
    EXPECT_EQ(e.Zeichensperre, 0);
    EXPECT_FALSE(c.Textlaeufe.empty());
    // While busy a repaint is only remembered; message 1024 with code 2 carries it out.
    c.Textlaeufe.clear();
    e.Beschaeftigt = true;
    e.AlleAnsichtenNeuZeichnen();
    e.Beschaeftigt = false;
    EXPECT_TRUE(c.Textlaeufe.empty());
    EXPECT_TRUE(e.NeuzeichnenAusstehend);
    NachrichtPosten(g.Form->Handle(), 1024, 2, 0);
    u.Attrappe.NachrichtenVerarbeiten();
    EXPECT_FALSE(e.NeuzeichnenAusstehend);
    EXPECT_FALSE(c.Textlaeufe.empty());
}

}  // namespace
}  // namespace km
