// The mouse and the focus: clicks, marking by dragging with autoscroll on a timer,
// the right button, the wheel with its remainders, and the caret on focus changes.
#include <gtest/gtest.h>

#include "editor/keys/keystroke_maps.h"
#include "shown_editor.h"

namespace km {
namespace {

using test::SpaltenX;
using test::tGezeigterEditor;
using test::TextSetzen;
using test::tUmgebung;
using test::ZeilenY;

std::vector<std::string> Nummernzeilen(int n) {
    std::vector<std::string> z;
    for (int i = 1; i <= n; ++i) z.push_back("Zeile " + std::to_string(i));
    return z;
}

TEST(Maus, KlickOhneFokusBewegtNicht) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"eins", "zwei", "drei"});
    e.FokusVerloren();
    u.Attrappe.Fokus = nullptr;
    e.MausGedrueckt(tMaustaste::mbLeft, ssLeft, SpaltenX(3), ZeilenY(2) + 4);
    e.MausLosgelassen(tMaustaste::mbLeft, 0, SpaltenX(3), ZeilenY(2) + 4);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 1}));
    // The desktop gave the view the focus with that click; the next click places the cursor.
    e.tSteuerelement::FokusSetzen();
    EXPECT_EQ(e.CaretGezeigt, 1);
    e.MausGedrueckt(tMaustaste::mbLeft, ssLeft, SpaltenX(3), ZeilenY(2) + 4);
    EXPECT_EQ(e.CaretGezeigt, 2);
    EXPECT_TRUE(e.CaretUnterdrueckt);
    e.MausLosgelassen(tMaustaste::mbLeft, 0, SpaltenX(3), ZeilenY(2) + 4);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 3}));
    EXPECT_EQ(e.CaretGezeigt, 1);
    EXPECT_FALSE(e.CaretUnterdrueckt);
    EXPECT_FALSE(e.MaustasteUnten);
    // Below the last line: the cursor lands on the last line.
    e.MausGedrueckt(tMaustaste::mbLeft, ssLeft, SpaltenX(5), ZeilenY(9) + 4);
    e.MausLosgelassen(tMaustaste::mbLeft, 0, SpaltenX(5), ZeilenY(9) + 4);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{3, 5}));
    // The right button arms a drag and never moves the cursor.
    e.MausGedrueckt(tMaustaste::mbRight, ssRight, SpaltenX(1), ZeilenY(1) + 4);
    EXPECT_TRUE(e.ZiehenAnstehend);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{3, 5}));
    e.MausLosgelassen(tMaustaste::mbRight, 0, SpaltenX(1), ZeilenY(1) + 4);
    EXPECT_FALSE(e.ZiehenAnstehend);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{3, 5}));
}

TEST(Maus, ZiehenMarkiertEinenBlock) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"Kasse an Bank", "Bank an Kasse", "Ende"});
    e.MausGedrueckt(tMaustaste::mbLeft, ssLeft, SpaltenX(3), ZeilenY(1) + 4);
    e.MausBewegt(ssLeft, SpaltenX(6), ZeilenY(2) + 4);
    TEditorPos anfang, ende;
    ASSERT_TRUE(e.BlockanfangLesen(anfang));
    ASSERT_TRUE(e.BlockendeLesen(ende));
    EXPECT_EQ(anfang, (TEditorPos{1, 3}));
    EXPECT_EQ(ende, (TEditorPos{2, 6}));
    // Back above the anchor: the anchor becomes the end.
    e.MausBewegt(ssLeft, SpaltenX(1), ZeilenY(1) + 4);
    ASSERT_TRUE(e.BlockanfangLesen(anfang));
    ASSERT_TRUE(e.BlockendeLesen(ende));
    EXPECT_EQ(anfang, (TEditorPos{1, 1}));
    EXPECT_EQ(ende, (TEditorPos{1, 3}));
    EXPECT_FALSE(e.CaretGezeichnet);
    e.MausLosgelassen(tMaustaste::mbLeft, 0, SpaltenX(1), ZeilenY(1) + 4);
    EXPECT_TRUE(e.BlockMarkiert());
    EXPECT_TRUE(e.CaretGezeichnet);
    // Moving without the left button marks nothing.
    e.MausBewegt(0, SpaltenX(9), ZeilenY(3) + 4);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 1}));
}

TEST(Maus, AutoscrollLaeuftAufDemZeitgeber) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, Nummernzeilen(200));
    const std::int32_t hoehe = e.ClientHoehe();
    e.MausGedrueckt(tMaustaste::mbLeft, ssLeft, SpaltenX(1), ZeilenY(1) + 4);
    // 10 pixels below the bottom: one step now (at most half a window), then a step
    // every 32 ms, which scrolls the window.
    e.MausBewegt(ssLeft, SpaltenX(1), hoehe + 10);
    const std::int32_t nachBewegung = e.Zeilennummer;
    EXPECT_EQ(nachBewegung, 1 + e.Fensterhoehe / 2 + 1);
    ASSERT_TRUE(e.Autoscroll->Aktiv());
    EXPECT_EQ(e.Autoscroll->Intervall(), 32);
    u.Attrappe.ZeitVergehen(31);
    EXPECT_EQ(e.Zeilennummer, nachBewegung);
    u.Attrappe.ZeitVergehen(1);
    const std::int32_t nachEinemSchritt = e.Zeilennummer;
    EXPECT_GT(nachEinemSchritt, nachBewegung);
    // Further away the steps come faster.
    e.MausBewegt(ssLeft, SpaltenX(1), hoehe + 30);
    EXPECT_EQ(e.Autoscroll->Intervall(), 6);
    u.Attrappe.ZeitVergehen(60);
    EXPECT_GE(e.Zeilennummer, nachEinemSchritt + 10);
    EXPECT_GT(e.ZeilennummerErmitteln(e.ObersteZeile), 1);
    EXPECT_EQ(e.Fensterzeile, e.Fensterhoehe);
    TEditorPos ende;
    ASSERT_TRUE(e.BlockendeLesen(ende));
    EXPECT_EQ(ende.Zeile, e.Zeilennummer);
    // The release stops it.
    e.MausLosgelassen(tMaustaste::mbLeft, 0, SpaltenX(1), hoehe + 30);
    EXPECT_FALSE(e.Autoscroll->Aktiv());
    const std::int32_t stand = e.Zeilennummer;
    u.Attrappe.ZeitVergehen(500);
    EXPECT_EQ(e.Zeilennummer, stand);
}

TEST(Maus, AutoscrollPause) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    const std::int32_t h = e.ClientHoehe();
    const std::pair<std::int32_t, std::int32_t> faelle[] = {
        {-1, 200}, {-3, 200}, {-10, 32}, {-30, 6}, {-69, 1}, {-70, 0}, {-500, 0}, {h + 10, 32}, {h / 2, 0}};
    for (const auto& [y, pause] : faelle) EXPECT_EQ(e.AutoscrollPause(y), pause) << y;
}

TEST(Maus, RadBehaeltReste) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, Nummernzeilen(200));
    e.GeheZu({100, 1});
    auto oben = [&] { return e.ZeilennummerErmitteln(e.ObersteZeile); };
    const std::int32_t start = oben();
    e.BeiMausrad(-120, 0, 10, 10);  // one notch toward the user: 3 lines down
    EXPECT_EQ(oben(), start + 3);
    e.BeiMausrad(40, 0, 10, 10);
    EXPECT_EQ(oben(), start + 2);
    // Small touchpad steps add up instead of being lost.
    e.BeiMausrad(30, 0, 10, 10);
    EXPECT_EQ(oben(), start + 2);
    e.BeiMausrad(30, 0, 10, 10);
    e.BeiMausrad(30, 0, 10, 10);
    e.BeiMausrad(30, 0, 10, 10);
    EXPECT_EQ(oben(), start - 1);
    // A turn the other way does not use up what was left over.
    e.BeiMausrad(30, 0, 10, 10);
    e.BeiMausrad(-40, 0, 10, 10);
    EXPECT_EQ(oben(), start);
}

TEST(Maus, FokusUndCaret) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"eins"});
    e.CaretAktualisieren();
    EXPECT_TRUE(e.CaretGezeichnet);
    e.Praefix = PraefixStrgK;
    e.FokusVerloren();
    EXPECT_EQ(e.CaretGezeigt, 0);
    EXPECT_FALSE(e.CaretGezeichnet);
    EXPECT_FALSE(e.Caret->HatForm);
    // No blink brings it back in a view without the focus.
    u.Attrappe.ZeitVergehen(1200);
    EXPECT_FALSE(e.CaretGezeichnet);
    e.FokusErhalten();
    EXPECT_EQ(e.CaretGezeigt, 1);
    EXPECT_EQ(e.Praefix, 0u);
    EXPECT_TRUE(e.Caret->HatForm);
    EXPECT_TRUE(e.CaretGezeichnet);
    // A double click ends a mouse selection.
    e.MausGedrueckt(tMaustaste::mbLeft, ssLeft, SpaltenX(2), ZeilenY(1) + 4);
    EXPECT_EQ(e.CaretGezeigt, 2);
    e.Doppelklick(tMaustaste::mbLeft, ssLeft, SpaltenX(2), ZeilenY(1) + 4);
    EXPECT_EQ(e.CaretGezeigt, 1);
}

}  // namespace
}  // namespace km
