// Compact mode of a window: small, fixed border, above all others; back to the former
// height, minimum and border, also after a second request for the compact mode.
#include "forms/window_modes.h"

#include "forms_fixture.h"

namespace km::test {
namespace {

using Kompaktmodus = FensterTest;

TEST_F(Kompaktmodus, KleinUndObenDannZurueck) {
    auto* f = Erzeugen<tFormular>(nullptr);
    f->GrenzenSetzen(10, 20, 600, 400);
    f->MindestgroesseSetzen({300, 200});
    tKompaktfenster z;
    KompaktSetzen(*f, z, 62);
    EXPECT_TRUE(z.Aktiv);
    EXPECT_EQ(f->Hoehe(), 62);
    EXPECT_EQ(f->Breite(), 600);
    EXPECT_EQ(f->Mindestgroesse(), (tPunkt{300, 62}));
    EXPECT_EQ(f->Rahmenstil(), tRahmenstil::bsSingle);
    EXPECT_TRUE(f->ObenBleiben());
    // A second request (an editor asks again) keeps the normal height recorded.
    KompaktSetzen(*f, z, 62);
    NormalSetzen(*f, z);
    EXPECT_FALSE(z.Aktiv);
    EXPECT_EQ(f->Hoehe(), 400);
    EXPECT_EQ(f->Mindestgroesse(), (tPunkt{300, 200}));
    EXPECT_EQ(f->Rahmenstil(), tRahmenstil::bsSizeable);
    EXPECT_FALSE(f->ObenBleiben());
    // Normal again without compact mode changes nothing.
    f->HoeheSetzen(380);
    NormalSetzen(*f, z);
    EXPECT_EQ(f->Hoehe(), 380);
    delete f;
}

}  // namespace
}  // namespace km::test
