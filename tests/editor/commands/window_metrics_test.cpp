// The widest useful control and the resize handling with its host window.
#include <gtest/gtest.h>

#include "command_helpers.h"

namespace km {
namespace {

using test::tUmgebung;

class tZaehlEditor : public test::TTestEditor {
public:
    using TTestEditor::TTestEditor;
    std::int32_t Aufrufe = 0;
    void GroesseGeaendert() override {
        ++Aufrufe;
        TTestEditor::GroesseGeaendert();
    }
};

struct tWirt {
    tWirt() {
        Form = Erzeugen<tEditorForm>(nullptr);
        Form->HandleSicherstellen();
        Editor = Erzeugen<tZaehlEditor>(Form);
        Editor->HandleSicherstellen();
        Editor->SichtbarSetzen(true);
        Editor->Einrichten();
        tSchrift schrift;
        schrift.Name = "Monospace";
        Editor->FontSetzen(&schrift);
    }
    ~tWirt() { delete Form; }
    tWirt(const tWirt&) = delete;
    tWirt& operator=(const tWirt&) = delete;
    tEditorForm* Form;
    tZaehlEditor* Editor;
};

TEST(Fenstermasse, Hoechstbreite) {
    tUmgebung u;
    tWirt w;
    ASSERT_EQ(w.Editor->Zeichenbreite, 8.0);
    const std::int32_t rand = 2 * w.Editor->Randbreite + w.Editor->LinkerRand + w.Editor->RechterFensterrand;
    EXPECT_EQ(w.Editor->HoechstbreiteBerechnen(), 254 * 8 + rand);
    // Without a character width the screen's width stands for the text.
    w.Editor->Zeichenbreite = 0;
    EXPECT_EQ(w.Editor->HoechstbreiteBerechnen(), 1024 + rand);
}

TEST(Fenstermasse, ZuBreiterWirtWirdEinmalSchmaler) {
    tUmgebung u;
    u.Attrappe.Bildschirm = {4000, 1000};
    tWirt w;
    const std::int32_t hoechstens = w.Editor->HoechstbreiteBerechnen();
    w.Editor->Aufrufe = 0;
    w.Form->GrenzenSetzen(0, 0, hoechstens + 300, 400);
    // The host is narrowed to what the editor can show; the narrowing resizes the
    // editor once more, and that notification does not narrow again.
    EXPECT_EQ(w.Form->Breite(), hoechstens);
    EXPECT_EQ(w.Editor->Breite(), hoechstens);
    EXPECT_EQ(w.Editor->Aufrufe, 2);
    // A maximised host keeps its size.
    w.Form->FensterzustandSetzen(tFensterzustand::wsMaximized);
    w.Form->GrenzenSetzen(0, 0, hoechstens + 500, 400);
    EXPECT_EQ(w.Form->Breite(), hoechstens + 500);
    EXPECT_EQ(w.Editor->Breite(), hoechstens + 500);
}

TEST(Fenstermasse, GroesseBerechnetZeilenUndSpalten) {
    tUmgebung u;
    tWirt w;
    auto& e = *w.Editor;
    // Before the first showing the window keeps its size in rows and columns.
    e.Fensterbreite = e.Fensterhoehe = 0;
    w.Form->GrenzenSetzen(0, 0, 500, 300);
    EXPECT_EQ(e.Fensterbreite, 0);
    e.SetupShowErledigt = true;
    w.Form->GrenzenSetzen(0, 0, 600, 400);
    EXPECT_EQ(e.Fensterbreite, (600 - e.LinkerRand - e.RechterFensterrand - 2 * e.Randbreite) / 8);
    EXPECT_EQ(e.Fensterhoehe, (400 - e.ObererRand - e.UntererFensterrand - 2 * e.Randbreite) / 16);
    // While the caption is being set the notification is ignored.
    e.CaptionWirdGesetzt = true;
    w.Form->GrenzenSetzen(0, 0, 300, 200);
    EXPECT_EQ(e.Fensterbreite, (600 - e.LinkerRand - e.RechterFensterrand - 2 * e.Randbreite) / 8);
    e.CaptionWirdGesetzt = false;
}

}  // namespace
}  // namespace km
