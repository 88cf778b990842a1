// The list with columns: rows of cells as tree roots, a changed row keeping the chosen
// one, and positions outside the rows ignored.
#include <gtest/gtest.h>

#include "forms/fake_backend.h"
#include "forms/list_view.h"

namespace km {
namespace {

TEST(Listenansicht, ZeilenSpaltenUndAuswahl) {
    tFensterschichtAttrappe schicht;
    std::unique_ptr<tListView> l(Erzeugen<tListView>(nullptr));
    l->SpalteHinzufuegen("links", 100);
    l->SpalteHinzufuegen("mitte", 90);
    EXPECT_EQ(l->ZeileHinzufuegen({"A", "1"}), 1);
    EXPECT_EQ(l->ZeileHinzufuegen({"B", "2"}), 2);
    EXPECT_EQ(l->Knoten(2).Text, "B");
    EXPECT_EQ(l->Knoten(2).Ebene, 1);
    l->AuswahlVomBenutzer(2);
    l->ZeileAendern(2, {"B2", "3"});
    l->SpaltenbreiteSetzen(1, 120);
    EXPECT_EQ(l->Auswahl(), 2);
    EXPECT_EQ(l->Zellen(2), (std::vector<std::string>{"B2", "3"}));
    EXPECT_EQ(l->Knoten(2).Text, "B2");
    EXPECT_EQ(l->Spalten()[1].Breite, 120);
    l->ZeileAendern(3, {"X"});
    l->SpaltenbreiteSetzen(5, 1);
    EXPECT_TRUE(l->Zellen(0).empty());
    EXPECT_TRUE(l->Zellen(3).empty());
    EXPECT_EQ(l->Anzahl(), 2);
    l->ZeilenLeeren();
    EXPECT_EQ(l->Anzahl(), 0);
    EXPECT_EQ(l->Auswahl(), 0);
    EXPECT_EQ(l->ZeileHinzufuegen({"C"}), 1);
    EXPECT_EQ(l->Zellen(1), std::vector<std::string>{"C"});
}

}  // namespace
}  // namespace km
