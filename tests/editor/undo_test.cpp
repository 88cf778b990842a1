// Undo and redo: records, groups, the limit and the modified flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "fake_window.h"

namespace km {
namespace {

using test::TextSetzen;
using test::TTestEditor;
using Zeilen = std::vector<std::string>;

// Typing one character in insert mode, as the character command does it.
void Tippen(TTestEditor& e, char zeichen) {
    if (e.NurLesenPruefen()) return;
    // The line must be saved before it changes, otherwise the record would hold the new text and
    // undo would restore nothing.
    e.UndoZeilenSichern(e.Cursorzeile, e.Cursorzeile);
    // The character goes into the working line first. The stored line gets it only with
    // ArbeitszeileSichern.
    e.ArbeitszeileEinfuegen(e.Spalte, std::string(1, zeichen));
    e.Spalte++;
    // The column in the text and the one in the window must move together, or the cursor would be
    // shown at the wrong place.
    e.Fensterspalte++;
    // The group goes onto the record just made, so that undo can recognise neighbouring typed
    // characters as one run.
    e.UndoGruppeSetzen(ugInsertChar);
    // After a new change the steps to redo no longer fit the text.
    e.RedolisteLeeren();
}

void Tippen(TTestEditor& e, const std::string& text) {
    // One record is made for each character, so three letters give three records.
    for (char c : text) Tippen(e, c);
}

TEST(Undo, CursorbewegungenSindEinSchritt) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"eins", "zwei", "drei", "vier", "fuenf", "sechs"});
    e.GeheZu({2, 3});
    // Clearing the list drops the record of the first jump, so the count below covers only the
    // five moves that follow.
    e.UndolisteLeeren();
    for (int i = 3; i <= 6; ++i) e.GeheZu({i, i});
    e.GeheZu({1, 1});
    // The record keeps the place before the first move. Undo therefore returns to {2, 3}, and redo
    // goes straight to the last target without the stops between.
    EXPECT_EQ(e.UndoAnzahl(), 1);
    e.Rueckgaengig();
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 3}));
    EXPECT_EQ(e.UndoAnzahl(), 0);
    EXPECT_EQ(e.RedoAnzahl(), 1);
    e.Wiederherstellen();
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 1}));
}

TEST(Undo, TippenMitUndOhneGruppen) {
    test::tUmgebung u;
    for (bool gruppen : {true, false}) {
        auto& e = u.Editor();
        TextSetzen(e, {"xy"});
        if (!gruppen) e.EditOptionsSetzen(e.EditOptionsLesen() & ~eoUndoGroups);
        e.GeheZu({1, 2});
        Tippen(e, "abc");
        // The typed letters are still in the working line. Without this call the list of lines
        // would still show the old text.
        e.ArbeitszeileSichern();
        EXPECT_EQ(e.Zeilen(), Zeilen{"xabcy"});
        e.Rueckgaengig();
        if (gruppen) {
            EXPECT_EQ(e.Zeilen(), Zeilen{"xy"});
            EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 2}));
            // One undo took back the whole run, but the three records stay separate and all move
            // to the redo list.
            EXPECT_EQ(e.RedoAnzahl(), 3);
        } else {
            EXPECT_EQ(e.Zeilen(), Zeilen{"xaby"});
            e.Rueckgaengig();
            EXPECT_EQ(e.Zeilen(), Zeilen{"xay"});
            e.Rueckgaengig();
            EXPECT_EQ(e.Zeilen(), Zeilen{"xy"});
        }
        // Redo brings one character back at a time.
        e.Wiederherstellen();
        // Redo does not gather a group, so both rounds end with the first letter only.
        EXPECT_EQ(e.Zeilen(), Zeilen{"xay"});
    }
}

TEST(Undo, GruppierungsflagMachtEinenSchritt) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a", "b", "c"});
    e.ZeileNachNummerErsetzen(1, "A");
    e.UndoGruppierungSetzen(true);
    e.ZeileNachNummerErsetzen(2, "B");
    e.ZeileNachNummerErsetzen(3, "C");
    // Grouping has to be switched off again, or later changes would join the same step.
    e.UndoGruppierungSetzen(false);
    EXPECT_EQ(e.UndolisteLesen().back()->Gruppe, ugGroup);
    e.Rueckgaengig();
    // A run of grouped records goes back together with the record before it.
    EXPECT_EQ(e.Zeilen(), (Zeilen{"a", "b", "c"}));
}

TEST(Undo, Grenze) {
    test::tUmgebung u;
    auto& e = u.Editor();
    for (int i = 0; i < 129; ++i) e.ZeileNachNummerErsetzen(1, std::to_string(i));
    // 129 changes against a limit of 128 drop the oldest record, the one that led from the empty
    // line to 0.
    EXPECT_EQ(e.UndoAnzahl(), 128);
    // Undo everything that is left: the oldest change (to "0") is gone.
    e.EditOptionsSetzen(e.EditOptionsLesen() & ~eoUndoGroups);
    while (e.UndoAnzahl() > 0) e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), Zeilen{"0"});
    EXPECT_EQ(e.RedoAnzahl(), 128);
    const int vorher = e.Zustandsaenderungen;
    e.UndogrenzeSetzen(10);
    // Setting a limit empties both lists, including the 128 steps waiting for redo, and reports
    // one change of state.
    EXPECT_EQ(e.UndoAnzahl(), 0);
    EXPECT_EQ(e.RedoAnzahl(), 0);
    EXPECT_EQ(e.Zustandsaenderungen, vorher + 1);
    // A negative limit is only stored and lets the history grow.
    e.ZeileNachNummerErsetzen(1, "x");
    e.UndogrenzeSetzen(-1);
    EXPECT_EQ(e.UndoAnzahl(), 1);
    for (int i = 0; i < 200; ++i) e.ZeileNachNummerErsetzen(1, std::to_string(i));
    // The record made before the limit was lifted is kept, and 200 more are added without one
    // being dropped.
    EXPECT_EQ(e.UndoAnzahl(), 201);
}

TEST(Undo, GrenzeNullVerliertKeineZeilen) {
    test::tUmgebung u;
    // Records are dropped as soon as they are made, also those that took over lines.
    auto& e = u.Editor();
    TextSetzen(e, {"abc", "def", "ghi"});
    // With a limit of 0 the record for the deletion goes at once, together with the lines it took
    // over. The remaining text must not refer to them any more.
    e.UndogrenzeSetzen(0);
    e.BlockanfangSetzen({1, 2});
    e.BlockendeSetzen({3, 2});
    EXPECT_TRUE(e.MarkiertenBlockLoeschen());
    EXPECT_EQ(e.Zeilen(), Zeilen{"ahi"});
    EXPECT_EQ(e.UndoAnzahl(), 0);
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), Zeilen{"ahi"});
}

TEST(Undo, AusgeschaltetGibtGenommeneZeilenFrei) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abc", "def", "ghi"});
    // With undo locked no record takes over the lines cut out, so the deletion has to release them
    // itself. The text must come out the same as with undo on.
    e.UndoGesperrtSetzen(true);
    e.BlockanfangSetzen({1, 2});
    e.BlockendeSetzen({3, 2});
    EXPECT_TRUE(e.MarkiertenBlockLoeschen());
    EXPECT_EQ(e.Zeilen(), Zeilen{"ahi"});
    EXPECT_EQ(e.UndoAnzahl(), 0);
    e.Rueckgaengig();  // nothing while switched off
    EXPECT_EQ(e.Zeilen(), Zeilen{"ahi"});
}

TEST(Undo, ZeileVorDerErstenUndLetzteZeile) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a", "b", "c"});
    EXPECT_EQ(e.ZeileEinfuegen(0, "neu"), 1);
    EXPECT_EQ(e.Zeilen(), (Zeilen{"neu", "a", "b", "c"}));
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"a", "b", "c"}));
    // Taking back an insertion before the first line must restore the start of the list as well as
    // the link back to it, hence the check in both directions.
    EXPECT_EQ(e.ZeilenRueckwaerts(), (Zeilen{"a", "b", "c"}));
    e.Wiederherstellen();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"neu", "a", "b", "c"}));

    EXPECT_EQ(e.ZeileLoeschen(4), 4);
    EXPECT_EQ(e.Zeilen(), (Zeilen{"neu", "a", "b"}));
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"neu", "a", "b", "c"}));
    // The same at the other end: the restored c must become the last line again and point back to
    // b.
    EXPECT_EQ(e.ZeilenRueckwaerts(), (Zeilen{"neu", "a", "b", "c"}));
    EXPECT_EQ(e.ZeilenanzahlLesen(), 4);

    EXPECT_EQ(e.ZeileLoeschen(1), 1);
    e.ZeileAnhaengen("ende");
    // Without groups each of the two calls takes back one record, in reverse order: first ende
    // goes, then neu returns to the top.
    e.EditOptionsSetzen(e.EditOptionsLesen() & ~eoUndoGroups);
    e.Rueckgaengig();
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"neu", "a", "b", "c"}));
    EXPECT_EQ(e.ZeilenRueckwaerts(), (Zeilen{"neu", "a", "b", "c"}));
}

TEST(Undo, BisZumGespeichertenStand) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abc"});
    EXPECT_FALSE(e.GeaendertLesen());
    e.ZeileNachNummerErsetzen(1, "eins");
    e.ZeileAnhaengen("zwei");
    EXPECT_TRUE(e.GeaendertLesen());
    // This only resets the flag and writes no file, so the records keep the state they noted when
    // they were made.
    e.GeaendertSetzen(false);  // saved
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), Zeilen{"eins"});
    // The record for zwei was made when the text was already modified, so undo brings that state
    // back.
    EXPECT_TRUE(e.GeaendertLesen());
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), Zeilen{"abc"});
    // The first record was made on the unmodified text, and undoing it restores that.
    EXPECT_FALSE(e.GeaendertLesen());
}

TEST(Undo, WiederherstellenNachNeuerAenderungTutNichts) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a"});
    e.ZeileNachNummerErsetzen(1, "b");
    e.Rueckgaengig();
    EXPECT_EQ(e.RedoAnzahl(), 1);
    e.ZeileNachNummerErsetzen(1, "c");
    // The new change empties the redo list. The undone b belonged to a text that no longer exists.
    EXPECT_EQ(e.RedoAnzahl(), 0);
    const int vorher = e.Zustandsaenderungen;
    e.Wiederherstellen();
    EXPECT_EQ(e.Zeilen(), Zeilen{"c"});
    // Redo with an empty list leaves the text alone but still reports one change of state.
    EXPECT_EQ(e.Zustandsaenderungen, vorher + 1);
}

TEST(Undo, NurLesenTutNichts) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a"});
    e.ZeileNachNummerErsetzen(1, "b");
    e.NurLesenSetzen(true);
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), Zeilen{"b"});
    // In read-only mode the line functions return -1 before they touch the text, and undo leaves
    // its record unused.
    EXPECT_EQ(e.ZeileNachNummerErsetzen(1, "c"), -1);
    EXPECT_EQ(e.ZeileEinfuegen(1, "c"), -1);
    EXPECT_EQ(e.ZeileLoeschen(1), -1);
    EXPECT_EQ(e.Zeilen(), Zeilen{"b"});
}

TEST(Undo, StromblockLoeschenUndZurueck) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"eins", "zwei", "drei", "vier"});
    e.BlockanfangSetzen({2, 3});
    e.BlockendeSetzen({3, 2});
    ASSERT_TRUE(e.BlockMarkiert());
    EXPECT_TRUE(e.MarkiertenBlockLoeschen());
    EXPECT_EQ(e.Zeilen(), (Zeilen{"eins", "zwrei", "vier"}));
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 3}));
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"eins", "zwei", "drei", "vier"}));
    EXPECT_EQ(e.ZeilenRueckwaerts(), (Zeilen{"eins", "zwei", "drei", "vier"}));
    TEditorPos a;
    TEditorPos b;
    EXPECT_TRUE(e.BlockanfangLesen(a));
    EXPECT_TRUE(e.BlockendeLesen(b));
    // Undo restores the block along with the text: both ends and the flags of the lines between
    // them, while vier stays outside.
    EXPECT_EQ(a, (TEditorPos{2, 3}));
    EXPECT_EQ(b, (TEditorPos{3, 2}));
    EXPECT_TRUE(e.ZeileNachNummer(2)->Flags & lfInBlock);
    EXPECT_TRUE(e.ZeileNachNummer(3)->Flags & lfInBlock);
    EXPECT_FALSE(e.ZeileNachNummer(4)->Flags & lfInBlock);
    e.Wiederherstellen();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"eins", "zwrei", "vier"}));
}

TEST(Undo, GespeicherteZeilenBehaltenNurUmbruchsbits) {
    test::tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"a", "b"});
    e.LesezeichenSetzen(4, {1, 1});
    // One bit is set that the record must keep and one it must drop. The bookmark set above adds
    // another to be dropped.
    e.ZeileNachNummer(1)->Flags |= lfWeicherUmbruch | lfVerborgen;
    e.ZeileNachNummerErsetzen(1, "x");
    // The record is read before the undo, which takes it off this list. The reference must not be
    // used after that.
    const TUndo& eintrag = *e.UndolisteLesen().back();
    ASSERT_EQ(eintrag.Anzahl, 1);
    EXPECT_EQ(eintrag.ErsteZeile->Flags, lfWeicherUmbruch);
    EXPECT_EQ(*eintrag.ErsteZeile->Text, "a");
    e.Rueckgaengig();
    TEditorPos pos;
    // The line put back carries no bookmark bits, so bookmark 4 is gone after the undo.
    EXPECT_FALSE(e.LesezeichenLesen(4, pos));
}

// After a save the modified flag follows the text, not the flag each step kept from
// before the save: only the step that reaches the saved text is unmodified.
TEST(Undo, NachDemSichernZaehltDerGespeicherteText) {
    namespace fs = std::filesystem;
    // The process number in the name keeps test programs running at the same time out of each
    // other's directory.
    const fs::path verzeichnis = fs::temp_directory_path() / ("km_undo_sichern_" + std::to_string(::getpid()));
    fs::create_directories(verzeichnis);
    const std::string name = (verzeichnis / "01.TXT").string();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is loaded.
    std::ofstream(name, std::ios::binary) << "abc\r\nzwei";
    test::tUmgebung u;
    auto& e = u.Editor();
    ASSERT_TRUE(e.DateiLaden(name));
    // This move leaves a cursor record below the change, so the list holds a step that does not
    // alter the text.
    e.GeheZu({2, 1});
    e.ZeileNachNummerErsetzen(1, "Xabc");
    ASSERT_TRUE(e.DateiSpeichern(name));
    EXPECT_FALSE(e.GeaendertLesen());

    // Back before the saved change: the file holds another text.
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"abc", "zwei"}));
    EXPECT_TRUE(e.GeaendertLesen());
    e.Wiederherstellen();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"Xabc", "zwei"}));
    EXPECT_FALSE(e.GeaendertLesen());

    // A change after the save and a cursor move behind it: one undo of the moves keeps
    // the text, the next returns to the saved text, the one after that leaves it.
    e.ZeileNachNummerErsetzen(2, "drei");
    e.GeheZu({1, 1});
    e.GeheZu({2, 2});
    // The two moves already share one record, so switching groups off does not split them, but it
    // keeps the following undos to one record each.
    e.EditOptionsSetzen(e.EditOptionsLesen() & ~eoUndoGroups);
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"Xabc", "drei"}));
    EXPECT_TRUE(e.GeaendertLesen());
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"Xabc", "zwei"}));
    // The flag is clear in the middle of the list, because this is the text that was saved, with a
    // change on either side.
    EXPECT_FALSE(e.GeaendertLesen());
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"abc", "zwei"}));
    EXPECT_TRUE(e.GeaendertLesen());

    // Saved while undone: the steps to redo lead away from the file, the cursor step
    // before them does not.
    ASSERT_TRUE(e.DateiSpeichern(name));
    e.Wiederherstellen();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"Xabc", "zwei"}));
    // Saving made abc the text to compare with, so Xabc, which counted as unmodified before, is
    // now a change.
    EXPECT_TRUE(e.GeaendertLesen());
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"abc", "zwei"}));
    EXPECT_FALSE(e.GeaendertLesen());

    // A failed save changes nothing of it.
    e.ZeileNachNummerErsetzen(1, "neu");
    // The directory fehlt does not exist, so the save fails. The text to compare with must remain
    // the one from the last successful save, or the undo below would end up modified.
    EXPECT_FALSE(e.DateiSpeichern((verzeichnis / "fehlt" / "x.txt").string()));
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"abc", "zwei"}));
    EXPECT_FALSE(e.GeaendertLesen());
    std::error_code f;
    // With the error code passed in, a failed clean-up does not throw and so cannot fail the test.
    fs::remove_all(verzeichnis, f);
}

}  // namespace
}  // namespace km
