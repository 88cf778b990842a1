// The positions viewer's tree and sums without a window: groups made from the dots in
// the names, names deeper than the tree, the sums of a group and the sums table.
#include "gui/positions/positions_tree.h"

#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"

namespace km {
namespace {

// Explanation text is not a parameter: a test that needs one sets Text afterwards. Without further
// arguments the position has default amounts and counts as one without quantities.
tPositionsangabe Pos(std::string name, tPositionswerte w = {}, bool menge = false) {
    tPositionsangabe p;
    p.Name = std::move(name);
    p.Werte = w;
    p.MitMenge = menge;
    return p;
}

// Wraps the positions into an image with a single marker, so the first node of each tree built
// from it is the heading "Kostenstellen #". `ausfuehrlich` switches the nodes from shortened names
// to whole names with their explanation.
tPositionsabbild Art(std::vector<tPositionsangabe> positionen, bool ausfuehrlich = false) {
    tPositionsart a;
    a.Artname = "Kostenstellen";
    a.Zeichen = '#';
    a.Ausfuehrlich = ausfuehrlich;
    a.Positionen = std::move(positionen);
    return {std::move(a)};
}

// One tree node reduced to what the tests compare. Eltern is the parent's number counted from 1 in
// tree order, with 0 for a heading, so {3, 2, ".1", true} hangs below the second row. The
// comparison covers all four members; the output operator lets a failed comparison print readable
// rows, with " P" marking a position.
struct tZeile {
    std::int32_t Ebene;
    std::int32_t Eltern;
    std::string Text;
    bool Position;
    friend bool operator==(const tZeile&, const tZeile&) = default;
    friend std::ostream& operator<<(std::ostream& o, const tZeile& z) {
        return o << z.Ebene << "/" << z.Eltern << " " << z.Text << (z.Position ? " P" : "");
    }
};

// Turns the nodes into comparable rows and checks the tree's structure on the way, so each test
// that compares rows also checks parents and depth. The checks are EXPECT because gtest's ASSERT
// macros cannot be used in a function that returns a value.
std::vector<tZeile> Zeilen(const std::vector<tPositionsknoten>& knoten) {
    std::vector<tZeile> z;
    for (std::size_t i = 0; i < knoten.size(); ++i) {
        const tPositionsknoten& k = knoten[i];
        // Every node hangs one level below its parent, which comes before it.
        if (k.Eltern > 0) {
            // Eltern counts from 1 and i from 0: the node at index i has the number i + 1, and its
            // parent's number must be smaller. The parent itself is therefore read at Eltern - 1.
            EXPECT_LT(static_cast<std::size_t>(k.Eltern), i + 1);
            EXPECT_EQ(knoten[static_cast<std::size_t>(k.Eltern - 1)].Ebene, k.Ebene - 1) << k.Text;
        } else {
            EXPECT_EQ(k.Ebene, 1) << k.Text;
        }
        EXPECT_LE(k.Ebene, PositionsbaumEbenen);
        // Headings and groups carry no position; the flag tells the group "#A*" from the position
        // "#A" below it.
        z.push_back({k.Ebene, k.Eltern, k.Text, k.Position != nullptr});
    }
    return z;
}

// #A has amounts of its own beside its subpositions, so it appears twice: as the group "#A*" and,
// first inside that group, as the position "#A".
TEST(Positionsbaum, EinePositionMitUnterpositionenWirdZurGruppe) {
    const tPositionsabbild a = Art({Pos("#A"), Pos("#A.1"), Pos("#A.2")});
    EXPECT_EQ(Zeilen(PositionsbaumAufbauen(a)), (std::vector<tZeile>{{1, 0, "Kostenstellen #", false},
                                                                       {2, 1, "#A*", false},
                                                                       {3, 2, "#A", true},
                                                                       {3, 2, ".1", true},
                                                                       {3, 2, ".2", true}}));
    // AUSFÜHRLICH: whole names, each followed by its explanation.
    tPositionsabbild b = Art({Pos("#A"), Pos("#A.1"), Pos("#A.2")}, true);
    // The explanation of #A is expected on both of its nodes, the group and the position. #A.2
    // gets none and must show its bare name without a trailing blank.
    b[0].Positionen[0].Text = "Werk";
    b[0].Positionen[1].Text = "Halle";
    EXPECT_EQ(Zeilen(PositionsbaumAufbauen(b)), (std::vector<tZeile>{{1, 0, "Kostenstellen #", false},
                                                                       {2, 1, "#A* Werk", false},
                                                                       {3, 2, "#A Werk", true},
                                                                       {3, 2, "#A.1 Halle", true},
                                                                       {3, 2, "#A.2", true}}));
}

// Neither #B nor #B.1 exists as a position, so both become groups without a position of the same
// name inside, unlike #A in the test before.
TEST(Positionsbaum, GruppenFuerFehlendeEbenen) {
    const tPositionsabbild a = Art({Pos("#A"), Pos("#B.1.x")}, true);
    EXPECT_EQ(Zeilen(PositionsbaumAufbauen(a)), (std::vector<tZeile>{{1, 0, "Kostenstellen #", false},
                                                                       {2, 1, "#A", true},
                                                                       {2, 1, "#B*", false},
                                                                       {3, 3, "#B.1*", false},
                                                                       {4, 4, "#B.1.x", true}}));
    // Without AUSFÜHRLICH a node shows its name from the last dot on.
    const auto kurz = Zeilen(PositionsbaumAufbauen(Art({Pos("#A"), Pos("#B.1.x"), Pos("#B.1.y"), Pos("#B.2")})));
    // .x and .y share the one group .1* (row 4); #B.2 then goes back up to row 3, the group #B*.
    // First-level names have no dot and stay whole.
    EXPECT_EQ(kurz, (std::vector<tZeile>{{1, 0, "Kostenstellen #", false},
                                         {2, 1, "#A", true},
                                         {2, 1, "#B*", false},
                                         {3, 3, ".1*", false},
                                         {4, 4, ".x", true},
                                         {4, 4, ".y", true},
                                         {3, 3, ".2", true}}));
}

TEST(Positionsbaum, GruppeUeberEineEbeneHinweg) {
    // A holds A.1.x directly: A's group holds A itself and the group of A.1 side by side.
    EXPECT_EQ(Zeilen(PositionsbaumAufbauen(Art({Pos("#A"), Pos("#A.1.x")}, true))),
              (std::vector<tZeile>{{1, 0, "Kostenstellen #", false},
                                   {2, 1, "#A*", false},
                                   {3, 2, "#A", true},
                                   {3, 2, "#A.1*", false},
                                   {4, 4, "#A.1.x", true}}));
}

// The heading and the groups #A*, #A.B* and #A.B.C* take levels 1 to 4. Names with more dots open
// no further groups: they stand side by side on level 5 below #A.B.C*. #Z then has to return to
// level 2 below the heading.
TEST(Positionsbaum, VierUndMehrPunkteAufDerTiefstenEbene) {
    const tPositionsabbild a =
        Art({Pos("#A.B.C"), Pos("#A.B.C.D"), Pos("#A.B.C.D.E"), Pos("#A.B.C.D.E.F"), Pos("#Z")}, true);
    EXPECT_EQ(Zeilen(PositionsbaumAufbauen(a)), (std::vector<tZeile>{{1, 0, "Kostenstellen #", false},
                                                                       {2, 1, "#A*", false},
                                                                       {3, 2, "#A.B*", false},
                                                                       {4, 3, "#A.B.C*", false},
                                                                       {5, 4, "#A.B.C", true},
                                                                       {5, 4, "#A.B.C.D", true},
                                                                       {5, 4, "#A.B.C.D.E", true},
                                                                       {5, 4, "#A.B.C.D.E.F", true},
                                                                       {2, 1, "#Z", true}}));
}

// Upper and lower case do not separate groups: #A.1 falls under #a, and the group keeps the
// spelling of the position that came first.
TEST(Positionsbaum, MarkerOhnePositionenUndGrossKlein) {
    tPositionsabbild a = Art({Pos("#a"), Pos("#A.1")});
    // A marker with a name but no positions gets no heading, and one without a name is left out
    // together with its position ~X.
    a.push_back({"Leer", '$', false, {}});
    a.push_back({"", '~', false, {Pos("~X")}});  // an unused marker
    EXPECT_EQ(Zeilen(PositionsbaumAufbauen(a)), (std::vector<tZeile>{{1, 0, "Kostenstellen #", false},
                                                                       {2, 1, "#a*", false},
                                                                       {3, 2, "#a", true},
                                                                       {3, 2, ".1", true}}));
}

TEST(Positionsbaum, GruppensummenUndMengen) {
    tPositionswerte w1;
    w1.SollAB = 10;
    w1.SollZug = 5;
    w1.HabenMenge = 2;
    tPositionswerte w2;
    w2.HabenZug = 7.5;
    w2.HabenMenge = 3;
    // B.1 carries quantities, B.2 does not: the group B shows none.
    const tPositionsabbild a = Art({Pos("#B.1", w1, true), Pos("#B.2", w2, false), Pos("#C.1", w2, true)});
    const auto knoten = PositionsbaumAufbauen(a);
    // The nodes are the heading, #B*, its .1 and .2, #C* and its .1. KnotenWerte takes the index
    // from 0, not the number from 1 that Eltern uses.
    ASSERT_EQ(knoten.size(), 6u);
    ASSERT_EQ(knoten[1].Text, "#B*");
    // Each call below must turn the flag over (false, true, false, true), so a call that left it
    // unwritten would fail.
    bool menge = true;
    tPositionswerte s = KnotenWerte(knoten, 1, menge);
    EXPECT_FALSE(menge);
    EXPECT_DOUBLE_EQ(s.SollAB, 10);
    EXPECT_DOUBLE_EQ(s.SollZug, 5);
    EXPECT_DOUBLE_EQ(s.HabenZug, 7.5);
    // The quantities are still summed, 2 + 3, although the group is flagged as showing none.
    EXPECT_DOUBLE_EQ(s.HabenMenge, 5);
    // A group of positions that all carry quantities; the heading sums the whole marker.
    ASSERT_EQ(knoten[4].Text, "#C*");
    KnotenWerte(knoten, 4, menge);
    EXPECT_TRUE(menge);
    // 7,5 from #B.2 and 7,5 from #C.1; the one position without quantities, #B.2, clears the flag
    // for the whole marker.
    s = KnotenWerte(knoten, 0, menge);
    EXPECT_DOUBLE_EQ(s.HabenZug, 15);
    EXPECT_FALSE(menge);
    KnotenWerte(knoten, 2, menge);
    EXPECT_TRUE(menge);  // the position's own flag
}

TEST(Positionsbaum, Summentabelle) {
    // EB is AB plus ZUG in each column: 1 + 99 = 100 and 0 + 300 = 300.
    tPositionswerte w;
    w.SollAB = 1;
    w.SollZug = 99;
    w.HabenZug = 300;
    // Width 10: the amount 0 is "      0,00"; headings centred as the viewer has always done.
    EXPECT_EQ(Summentabelle(w, false, 10), (std::vector<std::string>{
                                               "        Soll     |   Haben   ",
                                               "      (Kosten)   | (Erlöse)  "_cp.data(),
                                               "AB         1,00 |      0,00",
                                               "ZUG       99,00 |    300,00",
                                               "      =====================",
                                               "EB       100,00 |    300,00",
                                           }));
    // A budget adds its row; quantities without totals leave out the amounts per unit.
    w.HabenBudget = 500;
    auto z = Summentabelle(w, true, 10);
    // The six rows from before, then BUD, a blank row, four quantity rows and a closing blank row.
    // The size is asserted first because the rows are read by index.
    ASSERT_EQ(z.size(), 13u);
    EXPECT_EQ(z[6], "BUD        0,00 |    500,00");
    EXPECT_EQ(z[7], "");
    EXPECT_EQ(z[8], "STAB      0,000 |     0,000");
    EXPECT_EQ(z[11], "STEB      0,000 |     0,000");
    EXPECT_EQ(z[12], "");
    // With quantities: EB per closing quantity (STB) and movements per moved quantity (STBZ).
    w.HabenMengeAB = 1;
    // Only credit quantities are set, yet they divide both columns: 1 + 4 = 5 for STB, the 4 moved
    // for STBZ. The budget of 500 does not enter either amount.
    w.HabenMenge = 4;
    z = Summentabelle(w, true, 10);
    ASSERT_EQ(z.size(), 15u);
    EXPECT_EQ(z[13], "STB       20,00 |     60,00");  // 100 / 5, 300 / 5
    EXPECT_EQ(z[14], "STBZ      24,75 |     75,00");  // 99 / 4, 300 / 4
}

// The result is the number of the first matching node in tree order, counted from 1, and 0 stands
// for no match. The nodes are the heading, #LAGER, #VERKAUF*, .NORD and .SUED, so "sued" gives 5
// whatever its case. An empty search finds nothing instead of stopping at the heading.
TEST(Positionsbaum, SucheNachTeilDesNamens) {
    const tPositionsabbild a = Art({Pos("#LAGER"), Pos("#VERKAUF.NORD"), Pos("#VERKAUF.SUED")});
    const auto knoten = PositionsbaumAufbauen(a);
    EXPECT_EQ(PositionImBaumSuchen(knoten, "sued"), 5);
    EXPECT_EQ(PositionImBaumSuchen(knoten, "VERKAUF"), 3);  // the group comes first
    EXPECT_EQ(PositionImBaumSuchen(knoten, "#"), 1);         // the heading's text
    EXPECT_EQ(PositionImBaumSuchen(knoten, "WEST"), 0);
    EXPECT_EQ(PositionImBaumSuchen(knoten, ""), 0);
}

}  // namespace
}  // namespace km
