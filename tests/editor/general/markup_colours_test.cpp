// The shared colour table and the colouring of markup, control characters, line
// ends and the position marker, cell by cell.
#include "editor/view/markup_colours.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../shown_editor.h"
#include "unit_helpers.h"

namespace km {
namespace {

using test::TAbsatzEditor;
using test::tUmgebung;

// One letter per cell: D tag delimiter 43, T inside a tag 40, V quoted value 41,
// N nested quote 42, E entity 44, "." normal 0.
std::string Vordergruende(const std::vector<TColorIndex>& farben, std::int32_t erste, std::int32_t letzte) {
    // An index missing from this map becomes a question mark below, so an unexpected colour breaks
    // the comparison instead of dropping a cell and shifting the rest.
    static const std::map<int, char> buchstaben = {{43, 'D'}, {40, 'T'}, {41, 'V'}, {42, 'N'}, {44, 'E'}, {0, '.'}};
    std::string s;
    for (std::int32_t c = erste; c <= letzte; ++c) {
        const auto it = buchstaben.find(farben[static_cast<std::size_t>(c)].Vordergrund);
        s += it == buchstaben.end() ? '?' : it->second;
    }
    return s;
}

struct tFaerbung : ::testing::Test {
    // Declared before halter and so destroyed after it: the editor goes while its environment
    // still stands.
    tUmgebung u;
    std::unique_ptr<TAbsatzEditor> halter;
    TAbsatzEditor* e = nullptr;

    void SetUp() override {
        e = Erzeugen<TAbsatzEditor>(nullptr);
        // halter takes ownership before anything else is called; e is a plain second pointer for
        // short access.
        halter.reset(e);
        e->GrenzenSetzen(0, 0, 600, 400);
        e->HandleSicherstellen();
        e->Einrichten();
    }
    // Lines; a line ending in "~" continues its paragraph on the next line.
    void Text(std::vector<std::string> zeilen) {
        // The marks are collected and cut off before the text is set, since the tilde must not
        // reach the editor. The flags follow in a second loop because the lines exist only after
        // TextSetzen. Lines count from 1, the vector from 0, hence i + 1.
        std::vector<bool> weich;
        for (auto& z : zeilen) {
            weich.push_back(!z.empty() && z.back() == '~');
            if (weich.back()) z.pop_back();
        }
        test::TextSetzen(*e, zeilen);
        for (std::size_t i = 0; i < zeilen.size(); ++i)
            if (weich[i]) e->ZeileNachNummer(static_cast<std::int32_t>(i + 1))->Flags |= lfWeicherUmbruch;
    }
    std::string Markup(std::int32_t zeile, std::int32_t erste = 1, std::int32_t letzte = 0) {
        PLine z = e->ZeileNachNummer(zeile);
        // A last column of 0 stands for the whole line.
        if (letzte == 0) letzte = e->Zeilenlaenge(z);
        std::vector<TColorIndex> farben;
        std::vector<std::uint8_t> attribute;
        AuszeichnungFaerben(*e, z, farben, attribute, erste, letzte);
        // Colouring markup changes the foreground alone, so the background must still be index 1.
        // Columns count from 1 and serve directly as the index, which leaves entry 0 unused.
        for (std::int32_t c = erste; c <= letzte; ++c) EXPECT_EQ(farben[static_cast<std::size_t>(c)].Hintergrund, 1);
        return Vordergruende(farben, erste, letzte);
    }
};

TEST_F(tFaerbung, TagAttributwertUndEntity) {
    Text({"<a href=\"x\">T&amp;C</a>"});
    // The delimiter colour goes to the angle brackets; the slash of the closing tag is coloured
    // like the name inside it. The quotes belong to the value, and the ampersand and semicolon to
    // the entity.
    EXPECT_EQ(Markup(1), "DTTTTTTTVVVD.EEEEE.DTTD");
}

TEST_F(tFaerbung, ApostrophImDoppeltGequotetenWert) {
    Text({"<p title=\"it's\">Text", "<p title='a\"b'>x"});
    // From the other kind of quote onwards the value has the nested colour, up to and including
    // the outer closing quote: the opening quote, i and t are V, then the apostrophe, s and the
    // closing quote are N. An unpaired inner quote does not hold the tag open.
    EXPECT_EQ(Markup(1), "DTTTTTTTTVVVNNND....");
    EXPECT_EQ(Markup(2), "DTTTTTTTTVVNNND.");
}

TEST_F(tFaerbung, ZustandUeberWeicheUmbruecheNichtUeberAbsatzenden) {
    Text({"Text <a href=\"ein~", "s\">zwei &lt~", "drei;x", "<b", "c>d"});
    EXPECT_EQ(Markup(2), "VVD.....EEE");
    EXPECT_EQ(Markup(3), "EEEEE.");
    // After a hard line end the unclosed tag of line 4 does not carry over.
    EXPECT_EQ(Markup(5), "...");
    // A window that starts inside the line: the state comes from the columns before it.
    Text({"<a href=\"x\">T&amp;C</a>"});
    // The quote opens in column 9, just before the window, so x in column 10 is already part of
    // the value. Column 16 ends the window in the middle of the entity.
    EXPECT_EQ(Markup(1, 10, 16), "VVD.EEE");
}

TEST_F(tFaerbung, GroesserZeichenImWertSchliesstKeinenTag) {
    Text({"<a b=\">\">c"});
    // The first closing bracket stands between quotes and counts as part of the value; the second
    // one ends the tag.
    EXPECT_EQ(Markup(1), "DTTTTVVVD.");
}

TEST_F(tFaerbung, SteuerzeichenUndZeilenendzelle) {
    Text({"a\tb~", "c", "d"});
    e->ZeileNachNummer(2)->Flags |= lfWeicherUmbruch | lfWorttrennung;
    // The end cell is the last column of the painted range, not the one after the text. Its
    // background tells the line ends apart: 11 for a soft wrap, 12 for a soft wrap with word
    // division, 10 for a hard end.
    const struct {
        std::int32_t zeile;
        std::uint8_t endzelle;
    } faelle[] = {{1, 11}, {2, 12}, {3, 10}};
    for (const auto& f : faelle) {
        std::vector<TColorIndex> farben(11, TColorIndex{0, 1});
        SteuerzeichenFaerben(*e, e->ZeileNachNummer(f.zeile), farben, 1, 10, true, false);
        EXPECT_EQ(farben[10].Hintergrund, f.endzelle) << f.zeile;
        // The switch for control characters is off in this call, so the tab in column 2 stays
        // unpainted.
        EXPECT_EQ(farben[2].Hintergrund, 1);
    }
    // The tab is shown white on red, whatever columns are painted.
    std::vector<TColorIndex> farben(4, TColorIndex{0, 1});
    // The range covers column 3 alone, yet the tab in column 2 is coloured. The vector must
    // therefore reach over the text even when the range is smaller.
    SteuerzeichenFaerben(*e, e->ZeileNachNummer(1), farben, 3, 3, false, true);
    EXPECT_EQ(farben[2].Vordergrund, 46);
    EXPECT_EQ(farben[2].Hintergrund, 45);
    EXPECT_EQ(farben[1].Hintergrund, 1);
    EXPECT_EQ(farben[3].Hintergrund, 1);

    std::string anzeige("a\tb\x1B\0z", 6);
    SteuerzeichenAnzeigen(anzeige);
    EXPECT_EQ(anzeige, "aIb\x1B@z");
}

TEST_F(tFaerbung, PositionsmarkeAlsKreuzUndAlsZeile) {
    Text({"0123456789", "0123456789", "0123456789", "0123456789"});
    e->CursorSetzen({2, 5});
    auto marke = [&](std::int32_t zeile, bool kreuz) {
        std::vector<TColorIndex> farben(11, TColorIndex{0, 1});
        PositionsmarkeFaerben(*e, e->ZeileNachNummer(zeile), farben, 1, 10, kreuz);
        std::string s;
        for (int c = 1; c <= 10; ++c) s += farben[static_cast<std::size_t>(c)].Hintergrund == 13 ? '+' : '.';
        return s;
    };
    EXPECT_EQ(marke(1, true), "....+.....");
    // In the cursor's row the cross reaches two columns to each side, 3 to 7 around column 5; the
    // rows above and below get the cursor's column alone.
    EXPECT_EQ(marke(2, true), "..+++++...");
    EXPECT_EQ(marke(3, true), "....+.....");
    EXPECT_EQ(marke(4, true), "..........");
    EXPECT_EQ(marke(2, false), "++++++++++");
    EXPECT_EQ(marke(1, false), "..........");
    e->CursorSetzen({1, 1});
    // At column 1 the left arm falls away and 1 to 3 remain.
    EXPECT_EQ(marke(1, true), "+++.......");
}

TEST_F(tFaerbung, AlleSchritteZusammen) {
    Text({"<b>\x01"});
    tFarbschalter s;
    s.AuszeichnungFaerben = true;
    s.SteuerzeichenZeigen = true;
    s.Zeilenmarkierung = true;
    s.Positionsmarke = true;
    s.PositionsmarkeKreuz = true;
    e->CursorSetzen({1, 1});
    std::vector<TColorIndex> farben;
    std::vector<std::uint8_t> attribute;
    SpaltenfarbenErgaenzen(*e, s, e->ZeileNachNummer(1), farben, attribute, 1, 6);
    // Pairs of foreground and background. The marker changes the background alone, so the tag
    // colours of columns 1 to 3 remain visible on 13. Column 4 holds the control character, column
    // 5 is untouched, and column 6, the last of the range, is the end cell.
    const std::uint8_t erwartet[][2] = {{43, 13}, {40, 13}, {43, 13}, {46, 45}, {0, 1}, {0, 10}};
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(farben[static_cast<std::size_t>(c)].Vordergrund, erwartet[c - 1][0]) << c;
        EXPECT_EQ(farben[static_cast<std::size_t>(c)].Hintergrund, erwartet[c - 1][1]) << c;
    }
}

TEST(Farbtabelle, StandardfarbenZuWeiss) {
    tUmgebung u;
    StandardfarbenSetzen(0xFFFFFF);
    // tFarbe keeps red in the lowest byte: entry 45, the red behind control characters, is
    // 0x0000FF, and 0xFF0000 is blue.
    const struct {
        std::int32_t index;
        tFarbe farbe;
    } faelle[] = {{10, 0xBFBF7F}, {11, 0xFFFF7F}, {12, 0xD3D3D3}, {13, 0xFFFFBF}, {15, 0x4CE0FF},
                  {16, 0xFFA5FF}, {14, 0xB1F3B1}, {40, 0x008000}, {41, 0x0000FF}, {42, 0x000080},
                  {43, 0x008000}, {44, 0xFF0000}, {45, 0x0000FF}, {46, 0xFFFFFF}, {29, 0x7F7FFF}};
    for (const auto& f : faelle) EXPECT_EQ(ZusatzfarbeLesen(f.index), f.farbe) << f.index;
    // Against black the marker and the hits follow the background.
    StandardfarbenSetzen(0x000000);
    EXPECT_EQ(ZusatzfarbeLesen(13), 0x7F7F3F);
    EXPECT_EQ(ZusatzfarbeLesen(10), 0xBFBF7F);
}

TEST(Farbtabelle, EineTabelleFuerAlleUndGrenzen) {
    tUmgebung u;
    ZusatzfarbeSetzen(20, 0x123456);
    EXPECT_EQ(ZusatzfarbeLesen(20), 0x123456);
    // Indexes 6, 256 and -1 lie outside the table, so these writes are dropped, and reading 6 or
    // 256 gives black. 255 is still a valid index.
    ZusatzfarbeSetzen(6, 0x111111);
    ZusatzfarbeSetzen(256, 0x222222);
    ZusatzfarbeSetzen(-1, 0x333333);
    EXPECT_EQ(ZusatzfarbeLesen(6), clBlack);
    EXPECT_EQ(ZusatzfarbeLesen(256), clBlack);
    ZusatzfarbeSetzen(255, 0x444444);
    EXPECT_EQ(ZusatzfarbeLesen(255), 0x444444);
    // The start of every program run (and of every test) clears the table.
    ZusatzfarbenInitialisieren();
    EXPECT_EQ(ZusatzfarbeLesen(20), clBlack);
}

TEST(Farbtabelle, BlockfarbenInvertiert) {
    tUmgebung u;
    auto& e = u.Editor();
    e.FarbeSetzen(0, 0x000080);
    e.FarbeSetzen(1, 0xF0F0F0);
    BlockfarbenSetzen(e);
    // The block's foreground takes the normal background, and its background the normal
    // foreground.
    EXPECT_EQ(e.FarbeZuIndex(2), 0xF0F0F0);
    EXPECT_EQ(e.FarbeZuIndex(3), 0x000080);
}

TEST(Farbtabelle, FarbenTauschenUndPositionsmarke) {
    tUmgebung u;
    auto& e = u.Editor();
    e.FarbeSetzen(0, clBlack);
    e.FarbeSetzen(1, clWhite);
    tFarbe normal = clWhite;
    FarbenTauschen(e, normal);
    EXPECT_EQ(e.FarbeZuIndex(0), clWhite);
    EXPECT_EQ(e.FarbeZuIndex(1), clBlack);
    // normal is passed by reference and follows the new background. The marker and the block
    // colours are worked out again from the swapped pair, so no further call is needed.
    EXPECT_EQ(normal, clBlack);
    EXPECT_EQ(ZusatzfarbeLesen(13), 0x7F7F3F);
    EXPECT_EQ(e.FarbeZuIndex(2), clBlack);
    EXPECT_EQ(e.FarbeZuIndex(3), clWhite);

}

// The marker repaints the cursor's row and its neighbours, and nothing when it does not change.
TEST(Farbtabelle, PositionsmarkeZeichnetIhreZeilenNeu) {
    tUmgebung u;
    test::tGezeigterEditor g;
    auto& e = *g.Editor;
    test::TextSetzen(e, {"eins", "zwei", "drei", "vier"});
    e.GeheZu(EditorPosBilden(3, 1));
    auto& c = g.Leinwand(u.Attrappe);
    // A row may be painted in several runs, so their positions go into a set and each row counts
    // once.
    const auto gemalteZeilen = [&c] {
        std::set<std::int32_t> y;
        for (const auto& l : c.Textlaeufe) y.insert(l.Y);
        return y;
    };
    bool marke = false;
    g.Editor->FokusVerloren();
    // Drops what was painted while the editor was being set up, so that the runs found below come
    // from PositionsmarkeSetzen.
    c.Textlaeufe.clear();
    PositionsmarkeSetzen(e, marke, true);
    EXPECT_TRUE(marke);
    const std::set<std::int32_t> erwartet{test::ZeilenY(e.Fensterzeile - 1), test::ZeilenY(e.Fensterzeile),
                                          test::ZeilenY(e.Fensterzeile + 1)};
    EXPECT_EQ(gemalteZeilen(), erwartet);
    c.Textlaeufe.clear();
    // marke already holds true from the first call, so nothing changes and no row may be painted.
    PositionsmarkeSetzen(e, marke, true);
    EXPECT_TRUE(c.Textlaeufe.empty());
}

TEST(Farbtabelle, AuszeichnungNachDateiendung) {
    // The last extension decides, whatever its case. A dot in a directory name does not count, and
    // names without an extension, the empty one included, give false.
    const struct {
        const char* name;
        bool html;
    } faelle[] = {{"page.htm", true},       {"/a/b/PAGE.HTML", true}, {"daten.Xml", true},
                  {"schema.xsd", true},     {"page.xhtml", false},    {"seite.html.txt", false},
                  {"verz.html/datei", false}, {"ohne", false},         {"", false}};
    for (const auto& f : faelle) EXPECT_EQ(AuszeichnungErmitteln(f.name), f.html) << f.name;
}

}  // namespace
}  // namespace km
