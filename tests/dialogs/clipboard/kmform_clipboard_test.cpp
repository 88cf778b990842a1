// Paste and undo on a dialog window of the fake backend: the controls follow the
// document, one per element, with the pasted elements' positions.
#include "dialogs/clipboard/kmform_clipboard.h"

#include <gtest/gtest.h>

#include <memory>

#include "dialogs_fixture.h"

namespace km::test {
namespace {

using ElementablageFenster = DialogeTest;

// Binds an element surface to a KMForm and checks that paste, undo and redo rebuild the window's
// controls, so that Elementcontrols matches the document's elements after each step.
TEST_F(ElementablageFenster, PasteAndUndoRebuildTheWindowsControls) {
    Zwischenablage.Formate.clear();
    KomponentenformatRegistrieren();
    std::unique_ptr<KMForm> fenster(Erzeugen<KMForm>(nullptr));
    fenster->Dokument.Art = 1;
    fenster->Dokument.Designer = true;
    tElementfenster f(fenster->Dokument);
    // Links f to the window before the first paste, so that the controls can follow.
    ElementfensterAnbinden(f, *fenster);
    fenster->NeuesElementAnlegen(kmpTyp::kmpEingabefeld, 10, 200, 100, 20);
    fenster->NeuesElementAnlegen(kmpTyp::kmpHaken, 10, 170, 100, 20);
    SchnappschussMerken(f, true);
    ASSERT_EQ(fenster->Elementcontrols.size(), 2u);

    ElementMarkieren(f, fenster->Dokument.Elemente[0]);
    ElementeKopieren(f);
    ElementeEinfuegen(f);
    ASSERT_EQ(fenster->Dokument.Elemente.size(), 3u);
    ASSERT_EQ(fenster->Elementcontrols.size(), 3u);
    // The copy of the first element, moved by the first paste offset: 10 + 10 = 20.
    EXPECT_EQ(fenster->Elementcontrols[2]->Links(), 20);
    // One state stored by hand above, one by the paste.
    EXPECT_EQ(f.Schnappschuesse.Knoten.size(), 2u);

    Rueckgaengig(f);
    EXPECT_EQ(fenster->Dokument.Elemente.size(), 2u);
    EXPECT_EQ(fenster->Elementcontrols.size(), 2u);
    Wiederherstellen(f);
    EXPECT_EQ(fenster->Elementcontrols.size(), 3u);
    EXPECT_EQ(fenster->Dokument.Elemente[2].Eig.Name, "EINGABE2");
    EXPECT_TRUE(fenster->Dokument.Elemente[2].Eig.Markiert);
}

}  // namespace
}  // namespace km::test
