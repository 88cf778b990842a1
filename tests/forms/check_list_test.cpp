// The check list: marks beside the lines, the user's changes (mouse from the native
// side, space bar) raising the state event, the program's own changes raising nothing,
// disabled lines, and the name a screen reader gives it.
#include <gtest/gtest.h>

#include "forms/access.h"
#include "forms/check_list.h"
#include "forms/control_helpers.h"
#include "forms_fixture.h"

namespace km {
namespace {

class CheckListe : public test::FensterTest {};

TEST_F(CheckListe, BenutzerAenderungenMeldenDenZustandProgrammaenderungenNicht) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(0, 0, 300, 200);
    LabelErzeugen(f.get(), 5, 170, 100, 20, "&Dateien:");
    tCheckListBox* l = CheckListBoxErzeugen(f.get(), 5, 5, 200, 160, "");
    EXPECT_EQ(ZugangsName(*l), "Dateien:");
    EXPECT_TRUE(l->TabStop);
    l->EintragHinzufuegen("BUCH01.TXT");
    l->EintragHinzufuegen("BUCH02.TXT", true);
    l->Eintraege.push_back("direkt");  // filled past the operations: unchecked, enabled
    std::vector<std::pair<std::int32_t, bool>> ereignisse;
    l->OnStateChanged = [&](tCheckListBox& c, std::int32_t i) { ereignisse.emplace_back(i, c.Markiert(i)); };

    l->MarkiertSetzen(0, true);  // by the program: no event
    EXPECT_TRUE(l->Markiert(0));
    EXPECT_TRUE(ereignisse.empty());
    EXPECT_FALSE(l->Markiert(2));
    EXPECT_TRUE(l->EintragAktiviert(2));

    l->MarkierungVomBenutzer(1, false);  // a click
    l->MarkierungVomBenutzer(1, false);  // no change: no event
    l->ItemIndex = 2;
    l->BeiTasteNieder(VK_SPACE, 0);
    l->BeiTasteNieder(VK_SPACE, ssShift);  // not the plain space bar
    EXPECT_EQ(ereignisse, (std::vector<std::pair<std::int32_t, bool>>{{1, false}, {2, true}}));

    // A disabled line keeps its mark, by mouse and by key; indices out of range do nothing.
    l->EintragAktiviertSetzen(0, false);
    l->MarkierungVomBenutzer(0, false);
    l->ItemIndex = 0;
    l->BeiTasteNieder(VK_SPACE, 0);
    l->MarkierungVomBenutzer(7, true);
    l->MarkierungVomBenutzer(-1, true);
    EXPECT_TRUE(l->Markiert(0));
    EXPECT_EQ(ereignisse.size(), 2u);
    EXPECT_FALSE(l->Markiert(7));

    // A handler may put the mark back (as the lock window does before asking).
    l->OnStateChanged = [](tCheckListBox& c, std::int32_t i) { c.MarkiertSetzen(i, !c.Markiert(i)); };
    l->MarkierungVomBenutzer(1, true);
    EXPECT_FALSE(l->Markiert(1));

    l->Leeren();
    EXPECT_EQ(l->Anzahl(), 0);
    EXPECT_EQ(l->ItemIndex, -1);
    EXPECT_FALSE(l->Markiert(0));
}

}  // namespace
}  // namespace km
