// Several views of one text: placing a further view's window, the hand-over of the
// work line between views, lines deleted under an inactive view, and closing the
// owner's window while further views stay open.
#include <gtest/gtest.h>

#include "shown_editor.h"

namespace km {
namespace {

using test::SpaltenX;
using test::tGezeigterEditor;
using test::TextSetzen;
using test::tUmgebung;
using test::ZeilenY;

void Klick(TEditor& e, std::int32_t zeile, std::int32_t spalte) {
    e.MausGedrueckt(tMaustaste::mbLeft, ssLeft, SpaltenX(spalte), ZeilenY(zeile) + 4);
    e.MausLosgelassen(tMaustaste::mbLeft, 0, SpaltenX(spalte), ZeilenY(zeile) + 4);
}

TEST(Ansichtsfenster, PlatzDerWeiterenAnsicht) {
    tUmgebung u;
    struct tFall {
        std::int32_t Links, Oben;
        tRechteck Erwartet;  // left, top, right, bottom of the further view's window
    };
    // Screen 1024 x 768, windows 400 x 300.
    const tFall faelle[] = {
        {0, 100, {403, 100, 803, 400}},    // room on the right
        {500, 100, {97, 100, 497, 400}},   // left edge far enough in: to the left
        {300, 400, {300, 97, 700, 397}},   // neither side: above
        {300, 200, {320, 220, 720, 520}},  // nowhere: 20 pixels right and down
    };
    for (const auto& f : faelle) {
        tGezeigterEditor a(nullptr, f.Links, f.Oben, 400, 300);
        tGezeigterEditor b(&a);
        const tRechteck r{b.Form->Links(), b.Form->Oben(), b.Form->Links() + b.Form->Breite(),
                          b.Form->Oben() + b.Form->Hoehe()};
        EXPECT_EQ(r, f.Erwartet) << f.Links << " " << f.Oben;
        EXPECT_EQ(a.Editor->AktiveAnsichtLesen(), b.Editor);
    }
    // A third view is always placed 20 pixels right of and below the window it came from.
    tGezeigterEditor a(nullptr, 0, 100, 400, 300);
    tGezeigterEditor b(&a);
    tGezeigterEditor c(&a);
    EXPECT_EQ(c.Form->Links(), 20);
    EXPECT_EQ(c.Form->Oben(), 120);
    EXPECT_EQ(a.Editor->Dokument->Ansichten.size(), 3u);
}

TEST(Ansichtsfenster, EingabeErscheintInBeidenAnsichten) {
    tUmgebung u;
    tGezeigterEditor a;
    TextSetzen(*a.Editor, {"Kasse", "Bank"});
    tGezeigterEditor b(&a);
    Klick(*a.Editor, 1, 1);
    EXPECT_EQ(a.Editor->AktiveAnsichtLesen(), a.Editor);
    char z = 'X';
    a.Editor->ZeichenEingabe(z, 1);
    // A's edit waits in the work line; clicking into B stores it into its line first.
    Klick(*b.Editor, 2, 2);
    EXPECT_EQ(b.Editor->AktiveAnsichtLesen(), b.Editor);
    PLine erste = a.Editor->ZeileNachNummer(1);
    ASSERT_TRUE(erste->Text.has_value());
    EXPECT_EQ(*erste->Text, "XKasse");
    auto& leinwand = b.Leinwand(u.Attrappe);
    leinwand.Textlaeufe.clear();
    b.Editor->AlleAnsichtenNeuZeichnen();
    bool gezeigt = false;
    for (const auto& l : leinwand.Textlaeufe) gezeigt = gezeigt || l.Text.rfind("XKasse", 0) == 0;
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(b.Editor->CursorLesen(), (TEditorPos{2, 2}));
    // Back to A: its cursor stands where it was left.
    Klick(*a.Editor, 1, 2);
    EXPECT_EQ(a.Editor->CursorLesen(), (TEditorPos{1, 2}));
}

TEST(Ansichtsfenster, GeloeschteCursorzeileDerInaktivenAnsicht) {
    tUmgebung u;
    tGezeigterEditor a;
    TextSetzen(*a.Editor, {"eins", "zwei", "drei", "vier", "fuenf"});
    tGezeigterEditor b(&a);
    Klick(*b.Editor, 3, 2);
    ASSERT_EQ(b.Editor->CursorLesen(), (TEditorPos{3, 2}));
    Klick(*a.Editor, 1, 1);
    a.Editor->ZeileLoeschen(3);
    a.Editor->ZeileLoeschen(3);
    // B's saved line is gone: focusing B puts its cursor on the same line number.
    EXPECT_EQ(b.Editor->GesicherteCursorzeile, nullptr);
    b.Editor->Fokussieren();
    EXPECT_EQ(a.Editor->AktiveAnsichtLesen(), b.Editor);
    EXPECT_EQ(b.Editor->CursorLesen(), (TEditorPos{3, 2}));
    EXPECT_EQ(b.Editor->ZeilentextLesen(b.Editor->Zeilennummer), "fuenf");
    EXPECT_EQ(b.Editor->Cursorzeile, b.Editor->ZeileNachNummer(3));
    // Deleting the last lines under B leaves it on the last line.
    Klick(*a.Editor, 1, 1);
    a.Editor->ZeileLoeschen(3);
    b.Editor->Fokussieren();
    EXPECT_EQ(b.Editor->Zeilennummer, 2);
}

TEST(Ansichtsfenster, EinrichtenErreichtAndereAnsichtenNicht) {
    tUmgebung u;
    tGezeigterEditor a;
    TextSetzen(*a.Editor, {"eins"});
    tGezeigterEditor b(&a);
    auto& leinwandA = a.Leinwand(u.Attrappe);
    leinwandA.Textlaeufe.clear();
    b.Editor->Beschaeftigt = true;
    b.Editor->AlleAnsichtenNeuZeichnen();
    b.Editor->ZeileUeberallNeuZeichnen(b.Editor->ErsteZeileLesen());
    b.Editor->Beschaeftigt = false;
    EXPECT_TRUE(leinwandA.Textlaeufe.empty());
    b.Editor->AlleAnsichtenNeuZeichnen();
    EXPECT_FALSE(leinwandA.Textlaeufe.empty());
}

TEST(Ansichtsfenster, EigentuemerSchliesstZuerst) {
    tUmgebung u;
    auto a = std::make_unique<tGezeigterEditor>();
    TextSetzen(*a->Editor, {"Soll", "Haben"});
    tGezeigterEditor b(a.get());
    tGezeigterEditor c(a.get());
    a.reset();
    // The document stays with the views left, one of which now owns it.
    EXPECT_TRUE(b.Editor->IstDokumenteigentuemer());
    EXPECT_FALSE(c.Editor->IstDokumenteigentuemer());
    EXPECT_EQ(b.Editor->Dokument->Ansichten.size(), 2u);
    Klick(*c.Editor, 2, 1);
    char z = '!';
    c.Editor->ZeichenEingabe(z, 1);
    Klick(*b.Editor, 1, 1);
    EXPECT_EQ(b.Editor->ZeilentextLesen(2), "!Haben");
    b.Editor->AlleAnsichtenNeuZeichnen();
    // The new owner asks before it closes; the further view closes without asking.
    EXPECT_TRUE(c.Editor->DarfSchliessen());
}

}  // namespace
}  // namespace km
