// Copy, paste and undo of dialog elements on a document, with the fake backend's
// clipboard and beeper.
#include "dialogs/clipboard/element_clipboard.h"

#include <gtest/gtest.h>

#include "dialogs_fixture.h"

namespace km::test {
namespace {

// Exercises copy, paste, snapshots, undo and redo on a bare document, with no window behind it.
// Tests fill d by parsing element lines, select elements through the surface f and call the free
// functions, then compare the document, the backend's clipboard and the snapshot list. Undo can
// only return to a stored state, so the undo tests store one before each further change; a paste
// stores its own. Beep codes are collected in toene, which shows when undo or redo has run into an
// end of the list.
class ElementablageTest : public DialogeTest {
  protected:
    void SetUp() override {
        DialogeTest::SetUp();
        // Emptied first so that the registration below starts from an empty list, whatever ran
        // before.
        Zwischenablage.Formate.clear();
        KomponentenformatRegistrieren();
        d.Art = 1;
        // Freeing snapshots has no effect on a document without this flag, as the last test shows.
        d.Designer = true;
        f.Diagnoseton = [this](std::int32_t code) { toene.push_back(code); };
    }
    // The result is dereferenced unchecked, so the line must be one that the reader accepts.
    tDialogelement& Neu(const std::string& zeile) { return *DialogzeileLesen(d, zeile, false, true); }
    std::vector<std::string> Namen() const {
        std::vector<std::string> n;
        for (const auto& e : d.Elemente) n.push_back(e.Eig.Name);
        return n;
    }
    tDialogdokument d;
    // Built from d, so it has to stay declared after it.
    tElementfenster f{d};
    std::vector<std::int32_t> toene;
};

TEST_F(ElementablageTest, CopyPutsTheSelectionUnderBothFormatsAndPasteShiftsEachTime) {
    Neu("Name;EINGABE;10;200;100;20;Ihr Name");
    Neu("Ort;EINGABE;10;170;100;20;Ihr Ort");
    // Selected in reverse of the document order, so that the order of the copied lines tells which
    // of the two was used.
    ElementMarkieren(f, d.Elemente[1]);
    ElementMarkieren(f, d.Elemente[0]);
    // A stale counter must go back to 0 on copy, because the paste offset grows with it.
    f.Einfuegezaehler = 5;
    ElementeKopieren(f);
    EXPECT_EQ(f.Einfuegezaehler, 0);
    const std::string privat = attrappe->Zwischenablage.at(std::string(KomponentenformatName));
    ASSERT_FALSE(privat.empty());
    EXPECT_EQ(privat.back(), '\0');
    const auto zeilen = ZeilenblockZerlegen(privat);
    ASSERT_EQ(zeilen.size(), 2u);
    // In the order of the selection, CR LF after each line.
    EXPECT_EQ(zeilen[0].substr(0, 4), "Ort;");
    EXPECT_EQ(zeilen[1].substr(0, 5), "Name;");
    EXPECT_NE(privat.find("\r\n"), std::string::npos);
    // Only the private format carries the closing NUL; the text format is the same block without
    // it.
    EXPECT_EQ(attrappe->Zwischenablage.at("text/plain"), privat.substr(0, privat.size() - 1));

    ElementeEinfuegen(f);
    ASSERT_EQ(d.Elemente.size(), 4u);
    // Fresh names of the type, moved 10 right and down, and selected.
    EXPECT_EQ(d.Elemente[2].Eig.Name, "EINGABE1") << Namen()[2];
    EXPECT_EQ(d.Elemente[2].Eig.Links, 20);
    // Ort was selected first and so is pasted first: 170 - 10 = 160. Moving down lowers Unten.
    EXPECT_EQ(d.Elemente[2].Eig.Unten, 160);
    EXPECT_TRUE(d.Elemente[2].Eig.Markiert && d.Elemente[3].Eig.Markiert);
    EXPECT_FALSE(d.Elemente[0].Eig.Markiert);
    EXPECT_TRUE(f.Geaendert);
    // No snapshot was taken by hand here, so this one comes from the paste.
    EXPECT_EQ(f.Schnappschuesse.Knoten.size(), 1u);

    ElementeEinfuegen(f);
    ASSERT_EQ(d.Elemente.size(), 6u);
    EXPECT_EQ(d.Elemente[4].Eig.Links, 30);
    // The offset is counted from the copied lines, not from the last paste: 170 - 2 * 10 = 150,
    // and 10 + 2 * 10 = 30 for Links.
    EXPECT_EQ(d.Elemente[4].Eig.Unten, 150);
    EXPECT_EQ(f.Einfuegezaehler, 2);
}

TEST_F(ElementablageTest, CopyWithoutSelectionAndPasteOfPlainTextChangeNothing) {
    Neu("Name;EINGABE;10;200;100;20;Ihr Name");
    // A well-formed element line, but under the text format alone, which paste does not read.
    attrappe->Zwischenablage["text/plain"] = "Name;EINGABE;10;200;100;20;fremd\r\n";
    ElementeKopieren(f);
    EXPECT_EQ(attrappe->Zwischenablage.size(), 1u);
    EXPECT_EQ(attrappe->Zwischenablage["text/plain"], "Name;EINGABE;10;200;100;20;fremd\r\n");
    ElementeEinfuegen(f);
    EXPECT_EQ(d.Elemente.size(), 1u);
    EXPECT_EQ(f.Einfuegezaehler, 0);
    EXPECT_TRUE(f.Schnappschuesse.Knoten.empty());
}

TEST_F(ElementablageTest, AnElementLineOver255CharactersRefusesCopyAndSnapshot) {
    tDialogelement& e = Neu("Name;EINGABE;10;200;100;20;kurz");
    // With the 27 characters of name, type and position the line comes to 277, although the
    // definition alone would fit.
    e.Eig.Definition = std::string(250, 'x');
    ElementMarkieren(f, e);
    attrappe->Zwischenablage["text/plain"] = "vorher";
    ElementeKopieren(f);
    EXPECT_EQ(attrappe->Zwischenablage["text/plain"], "vorher");
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    const tSchnappschuss s = SchnappschussErstellen(f);
    // The snapshot hands its error back in Fehler and leaves the block empty, where the copy shows
    // a message.
    EXPECT_TRUE(s.Block.empty());
    EXPECT_FALSE(s.Fehler.empty());
    SchnappschussMerken(f, true);
    // A failed snapshot is not stored, so undo never meets an empty state in its place.
    EXPECT_TRUE(f.Schnappschuesse.Knoten.empty());
}

TEST_F(ElementablageTest, SnapshotHoldsPictureElementsAndSelection) {
    EXPECT_TRUE(SchnappschussErstellen(f).Block.empty());
    d.Bild = tHintergrundbild{"formular.png", 1, 2, 300};
    Neu("Name;EINGABE;10;200;100;20;Ihr Name");
    ElementMarkieren(f, d.Elemente[0]);
    const tSchnappschuss s = SchnappschussErstellen(f);
    EXPECT_EQ(s.Laenge, s.Block.size());
    const auto zeilen = ZeilenblockZerlegen(s.Block);
    ASSERT_EQ(zeilen.size(), 3u);
    // The picture's 1, 2 and 300 go to the third, fourth and sixth field, with a fixed 0 between
    // them and the file name last.
    EXPECT_EQ(zeilen[0], "HINTERGRUNDBITMAP;HINTERGRUNDBITMAP;1;2;0;300;formular.png");
    EXPECT_EQ(zeilen[1].substr(0, 5), "Name;");
    EXPECT_EQ(zeilen[2], "!Markiert_sind;Name;");
}

TEST_F(ElementablageTest, UndoAndRedoWalkTheStatesBeepAtTheEndsAndKeepThePicture) {
    d.Bild = tHintergrundbild{"formular.png", 1, 2, 300};
    Neu("A;EINGABE;10;200;100;20;a");
    // Stores the state with A alone; without it the first undo would have nothing to return to.
    SchnappschussMerken(f, true);
    Neu("B;EINGABE;10;170;100;20;b");
    ElementMarkieren(f, d.Elemente[1]);
    SchnappschussMerken(f, true);
    // An equal state is stored once.
    SchnappschussMerken(f, true);
    ASSERT_EQ(f.Schnappschuesse.Knoten.size(), 2u);

    Rueckgaengig(f);
    EXPECT_EQ(Namen(), (std::vector<std::string>{"A"}));
    ASSERT_TRUE(d.Bild.has_value());
    EXPECT_EQ(d.Bild->Datei, "formular.png");
    EXPECT_TRUE(toene.empty());
    Rueckgaengig(f);  // oldest state: beep 3, rebuilt from it
    EXPECT_EQ(toene, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(d.Bild.has_value());

    Wiederherstellen(f);
    EXPECT_EQ(Namen(), (std::vector<std::string>{"A", "B"}));
    // The selection line restores the selection.
    EXPECT_TRUE(d.Elemente[1].Eig.Markiert);
    EXPECT_FALSE(d.Elemente[0].Eig.Markiert);
    EXPECT_TRUE(d.Bild.has_value());
    Wiederherstellen(f);  // newest state: beep 4
    EXPECT_EQ(toene, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"A", "B"}));
    // Walking back and forth, including past both ends, neither adds nor drops a state.
    EXPECT_EQ(f.Schnappschuesse.Knoten.size(), 2u);
}

TEST_F(ElementablageTest, AChangeAfterUndoDropsTheRedoStates) {
    Neu("A;EINGABE;10;200;100;20;a");
    SchnappschussMerken(f, true);
    Neu("B;EINGABE;10;170;100;20;b");
    SchnappschussMerken(f, true);
    Neu("C;EINGABE;10;140;100;20;c");
    SchnappschussMerken(f, true);
    Rueckgaengig(f);
    Rueckgaengig(f);
    // Aktuell is a zero-based index: two undos lead from 2 to 0.
    EXPECT_EQ(f.Schnappschuesse.Aktuell, 0);
    EXPECT_EQ(f.Schnappschuesse.Knoten.size(), 3u);  // reading in kept the redo chain
    Neu("D;EINGABE;10;110;100;20;d");
    // The change is pending; undo records it first.
    f.SchnappschussAusstehend = true;
    AusstehendenSchnappschussMerken(f);
    EXPECT_FALSE(f.SchnappschussAusstehend);
    // The state at index 0 stays, the two after it are dropped and the one with A and D is
    // appended.
    EXPECT_EQ(f.Schnappschuesse.Knoten.size(), 2u);
    Wiederherstellen(f);
    // The new state is now the newest, so redo beeps and rebuilds from it.
    EXPECT_EQ(toene, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"A", "D"}));
}

TEST_F(ElementablageTest, UndoRebuildAddsNoStepAndAHeldWindowRecordsNone) {
    // The window takes its controls away one by one and reports each as a change, as a
    // form does; during the rebuild of an undo none of that may become a step of its own.
    f.AlleElementeEntfernen = [this] {
        while (!d.Elemente.empty()) {
            d.Elemente.pop_back();
            // If these calls were recorded, they would also cut off the redo state, as a change
            // after an undo does.
            SchnappschussMerken(f, true);
        }
    };
    Neu("A;EINGABE;10;200;100;20;a");
    SchnappschussMerken(f, true);
    Neu("B;EINGABE;10;170;100;20;b");
    SchnappschussMerken(f, true);
    ASSERT_EQ(f.Schnappschuesse.Knoten.size(), 2u);
    Rueckgaengig(f);
    EXPECT_EQ(Namen(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(f.Schnappschuesse.Knoten.size(), 2u);
    Wiederherstellen(f);  // the redo state is still there
    EXPECT_EQ(Namen(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(toene.empty());

    // Saved, then held: a change leaves the window as unchanged as it was and is no step.
    SchnappschussMerken(f, false);
    // The false passed to SchnappschussMerken clears the flag.
    EXPECT_FALSE(f.Geaendert);
    f.GeaendertHalten = true;
    Neu("C;EINGABE;10;140;100;20;c");
    SchnappschussMerken(f, true);
    EXPECT_FALSE(f.Geaendert);
    // The state with A, B and C was not stored, so undo cannot stop there later.
    EXPECT_EQ(f.Schnappschuesse.Knoten.size(), 2u);
    // Released: the next change counts, and one undo goes back past both.
    f.GeaendertHalten = false;
    Neu("D;EINGABE;10;110;100;20;d");
    SchnappschussMerken(f, true);
    EXPECT_TRUE(f.Geaendert);
    EXPECT_EQ(f.Schnappschuesse.Knoten.size(), 3u);
    Rueckgaengig(f);
    // The step back leads from A, B, C, D straight to A, B, taking C along.
    EXPECT_EQ(Namen(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ElementablageTest, SelectionLineKeepsTheFirst29NamesAndReadsIgnoringCase) {
    // Two elements more than the 29 names a selection line holds.
    for (int i = 1; i <= 31; ++i) {
        Neu("E" + std::to_string(i) + ";Haken;10;" + std::to_string(10 * i) + ";50;20;x");
        ElementMarkieren(f, d.Elemente.back());
    }
    const std::string zeile = MarkierungszeileBilden(f);
    EXPECT_EQ(zeile.rfind("!Markiert_sind;E1;E2;", 0), 0u);
    EXPECT_NE(zeile.find(";E29;"), std::string::npos);
    EXPECT_EQ(zeile.find("E30"), std::string::npos);
    // The marker and 29 names make 30 fields; the closing semicolon adds none.
    EXPECT_EQ(FelderTrennen(zeile, ';').size(), 30u);
    MarkierungAufheben(f);
    EXPECT_EQ(MarkierungszeileBilden(f), "");

    int abgeschlossen = 0;
    f.MarkierungAbgeschlossen = [&] { ++abgeschlossen; };
    // An ordinary element line is refused by the return value and does not trigger the callback.
    EXPECT_FALSE(MarkierungszeileLesen(f, "E1;Haken;10;10;50;20;x"));
    // e2 finds E2, while a name that no element has is passed over without failing the line.
    EXPECT_TRUE(MarkierungszeileLesen(f, "!Markiert_sind;e2;E31;fehlt;"));
    // Called once for the whole line, not once per name.
    EXPECT_EQ(abgeschlossen, 1);
    std::vector<std::string> markiert;
    for (auto* e : MarkierteElemente(f)) markiert.push_back(e->Eig.Name);
    EXPECT_EQ(markiert, (std::vector<std::string>{"E2", "E31"}));
}

TEST_F(ElementablageTest, FreeingSnapshotsOnlyOnADesignerSurface) {
    f.Schnappschuesse = {{"a", "b", "c"}, 2};
    d.Designer = false;
    SchnappschuesseFreigeben(f, -1);
    EXPECT_EQ(f.Schnappschuesse.Knoten.size(), 3u);
    d.Designer = true;
    // The argument is the last index to keep: 0 leaves the first state, -1 none, and Aktuell
    // follows it.
    SchnappschuesseFreigeben(f, 0);
    EXPECT_EQ(f.Schnappschuesse.Knoten, (std::vector<std::string>{"a"}));
    EXPECT_EQ(f.Schnappschuesse.Aktuell, 0);
    SchnappschuesseFreigeben(f, -1);
    EXPECT_TRUE(f.Schnappschuesse.Knoten.empty());
    EXPECT_EQ(f.Schnappschuesse.Aktuell, -1);
}

}  // namespace
}  // namespace km::test
