// The outline tree control: filling in display order, a child put in behind an earlier
// node, selection and expansion, the handlers, the suspended updates, and its name for
// screen readers.
#include "forms/tree_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "forms/access.h"
#include "forms/control_helpers.h"
#include "forms/fake_backend.h"
#include "forms_fixture.h"

namespace km {
namespace {

// Each test starts with a shown form and an empty tree. Nodes are addressed by their position in
// display order, counted from 1; 0 stands for no node, both as a parent and as the selection.
class Baum : public test::FensterTest {
  protected:
    void SetUp() override {
        FensterTest::SetUp();
        fenster.reset(Erzeugen<tFormular>(nullptr));
        fenster->GrenzenSetzen(0, 0, 400, 300);
        // No call ties this label to the tree, and it stands below it (the tree ends at 10 + 250 =
        // 260). TastaturUndVorleser relies on the pair being found all the same.
        label = LabelErzeugen(fenster.get(), 10, 270, 100, 20, "&Tabelle:");
        baum = TreeViewErzeugen(fenster.get(), 10, 10, 300, 250, "");
        fenster->Show();
    }
    void TearDown() override {
        // The form goes before the base class tears down; label and baum must not be used after
        // this.
        fenster.reset();
        FensterTest::TearDown();
    }
    // "Ebene:Text:Eltern" of every node.
    std::vector<std::string> Bild() const {
        std::vector<std::string> r;
        for (std::int32_t p = 1; p <= baum->Anzahl(); ++p) {
            const tBaumknoten& k = baum->Knoten(p);
            r.push_back(std::to_string(k.Ebene) + ":" + k.Text + ":" + std::to_string(k.Eltern));
        }
        return r;
    }
    // The backend's list of changes keeps growing during a test, so callers compare with a count
    // taken earlier instead of expecting a fixed number.
    std::size_t Inhaltsmeldungen() const {
        std::size_t n = 0;
        for (tAenderung a : attrappe->NativVon(*baum)->Aenderungen) n += a == tAenderung::Inhalt;
        return n;
    }

    std::unique_ptr<tFormular> fenster;
    tLabel* label = nullptr;
    tTreeView* baum = nullptr;
};

TEST_F(Baum, WirdWieEineGliederungGefuellt) {
    // The returned positions hold only until a node is put in before them.
    const std::int32_t a = baum->KnotenHinzufuegen(0, "A", 10);
    const std::int32_t a1 = baum->KnotenHinzufuegen(a, "A1", 11);
    baum->KnotenHinzufuegen(a1, "A1x", 12);
    baum->KnotenHinzufuegen(a, "A2", 13);
    const std::int32_t b = baum->KnotenHinzufuegen(0, "B", 20);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(Bild(), (std::vector<std::string>{"1:A:0", "2:A1:1", "3:A1x:2", "2:A2:1", "1:B:0"}));
    EXPECT_EQ(baum->Knoten(4).Daten, 13);

    // A child of an earlier node goes behind that node's last descendant; the nodes
    // behind it move one place on, and so do their parents.
    baum->KnotenHinzufuegen(b, "B1", 21);
    // Selects B1, the last of six nodes, so that the next insertion has to carry the selection
    // along.
    baum->AuswahlSetzen(6);
    // A1 is at 2 and its last descendant A1x at 3, so the new node gets 4. B moves from 5 to 6,
    // which leaves b out of date, and B1 with the selection from 6 to 7.
    EXPECT_EQ(baum->KnotenHinzufuegen(a1, "A1y", 14), 4);
    EXPECT_EQ(Bild(), (std::vector<std::string>{"1:A:0", "2:A1:1", "3:A1x:2", "3:A1y:2", "2:A2:1", "1:B:0",
                                                "2:B1:6"}));
    EXPECT_EQ(baum->Auswahl(), 7);
    EXPECT_EQ(baum->Knoten(7).Daten, 21);

    // An unknown parent makes a root.
    EXPECT_EQ(baum->KnotenHinzufuegen(99, "C"), 8);
    EXPECT_EQ(baum->Knoten(8).Ebene, 1);

    baum->Leeren();
    EXPECT_EQ(baum->Anzahl(), 0);
    EXPECT_EQ(baum->Auswahl(), 0);
}

TEST_F(Baum, AuswahlKlapptAufUndMeldetDemBesitzer) {
    const std::int32_t a = baum->KnotenHinzufuegen(0, "A");
    const std::int32_t a1 = baum->KnotenHinzufuegen(a, "A1");
    const std::int32_t a1x = baum->KnotenHinzufuegen(a1, "A1x");
    EXPECT_FALSE(baum->Knoten(a).Aufgeklappt);
    // Selecting opens the ancestors so that the node can be seen, but not the node itself.
    baum->AuswahlSetzen(a1x);
    EXPECT_TRUE(baum->Knoten(a).Aufgeklappt);
    EXPECT_TRUE(baum->Knoten(a1).Aufgeklappt);
    EXPECT_FALSE(baum->Knoten(a1x).Aufgeklappt);

    std::vector<std::int32_t> auswahlen;
    std::int32_t doppelt = 0;
    baum->OnChange = [&](tTreeView& t) { auswahlen.push_back(t.Auswahl()); };
    baum->OnDblClick = [&](tTreeView& t) { doppelt = t.Auswahl(); };
    baum->AuswahlSetzen(a);  // the program's own choice is not reported
    baum->AuswahlVomBenutzer(a1);
    // There are only three nodes: position 17 clears the selection, and that is reported too, as
    // the 0 in the list.
    baum->AuswahlVomBenutzer(17);
    EXPECT_EQ(auswahlen, (std::vector<std::int32_t>{a1, 0}));
    baum->AuswahlVomBenutzer(a1x);
    baum->BeiDoppelklick();
    EXPECT_EQ(doppelt, a1x);

    baum->AufklappenVomBenutzer(a, false);
    EXPECT_FALSE(baum->Knoten(a).Aufgeklappt);
    baum->AllesAufklappen(true);
    // The flag is set even on a leaf.
    EXPECT_TRUE(baum->Knoten(a1x).Aufgeklappt);
}

TEST_F(Baum, AngehalteneAktualisierungMeldetEinmal) {
    const std::size_t vorher = Inhaltsmeldungen();
    baum->AktualisierungAnhalten();
    // Holds are counted: after two of them the first continue still reports nothing, and the
    // second sends one message for all 100 nodes.
    baum->AktualisierungAnhalten();
    for (int i = 0; i < 100; ++i) baum->KnotenHinzufuegen(0, "Knoten");
    baum->AktualisierungFortsetzen();
    EXPECT_EQ(Inhaltsmeldungen(), vorher);
    baum->AktualisierungFortsetzen();
    EXPECT_EQ(Inhaltsmeldungen(), vorher + 1);
    baum->KnotenHinzufuegen(0, "noch einer");
    EXPECT_EQ(Inhaltsmeldungen(), vorher + 2);
}

TEST_F(Baum, TastaturUndVorleser) {
    EXPECT_TRUE(baum->TabStop);
    EXPECT_EQ(LabelPartner(*label), baum);
    // The spoken name drops the accelerator mark of "&Tabelle:".
    EXPECT_EQ(ZugangsName(*baum), "Tabelle:");
}

}  // namespace
}  // namespace km
