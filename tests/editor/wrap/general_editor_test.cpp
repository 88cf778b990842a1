// The general editor's frame: the wrap column from the soft-wrap switch, re-wrapping
// on resize only when it matters, the timer, wheel, pointer shape, message 1033 and
// the path routines.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/text/code_pages.h"
#include "editor/general/general_editor.h"
#include "editor/initialisation.h"
#include "editor/files/write_lock.h"
#include "forms/controls.h"
#include "wrap/general_fixture.h"

namespace km {
namespace {

using test::tAllgemeineUmgebung;
using test::TGeneralTestEditor;
using test::Woerter;

// Drives whole editors inside tAllgemeineUmgebung, which creates them, holds their files and plays
// the user. A test queues answers in Meldungsantworten before the step that asks, reads the
// messages shown from Meldungen and moves the clock with ZeitVergehen. File watch, lock take-over
// and backup hang on the editor's timer, so they are made to run by moving that clock. The first
// group covers the editor and its views, the GeneralEditorServices group files on disk and deleted
// text.
TEST(GeneralEditor, TheWrapColumnIsTheWindowsOnlyWhileSoftWrapIsOn) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein(600);
    u.Schreiben("a.txt", Woerter(100) + "\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
    EXPECT_EQ(e.Umbruchspalte, 250);
    // Lines break between words, so the first one may end a little short of column 250; the test
    // therefore asks for a minimum and not an exact length.
    EXPECT_GT(e.ZeilentextLesen(1).size(), 240u);

    e.ZeilenumbruchSetzen(true);
    e.FensterbreiteBerechnen();
    const std::int32_t w = e.Fensterumbruchbreite;
    // 40 is the smallest wrap width used, even for narrower windows, so the result may not fall
    // below it.
    EXPECT_GE(w, 40);
    EXPECT_LT(w, 75);
    EXPECT_EQ(e.Umbruchspalte, w);
    for (const std::string& z : std::vector<std::string>{e.ZeilentextLesen(1), e.ZeilentextLesen(2)})
        EXPECT_LE(z.size(), static_cast<std::size_t>(w) + 1);
    EXPECT_EQ(e.ZeilenumbruchLesen(), true);
    // Moving soft breaks is no edit: the modified flag stays off, although the lines are now
    // divided differently.
    EXPECT_FALSE(e.GeaendertLesen());

    e.ZeilenumbruchSetzen(false);
    EXPECT_EQ(e.Umbruchspalte, 250);
    // Switching off has to join the short lines again, not merely stop wrapping new ones.
    EXPECT_GT(e.ZeilentextLesen(1).size(), 240u);
}

TEST(GeneralEditor, ResizeRewrapsOnlyWithSoftWrapOnAndAChangedWidth) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein(600);
    u.Schreiben("a.txt", Woerter(100) + "\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
    char c = 'x';
    // The typed character puts a real edit on the undo list before counting starts. It is also the
    // leading x in the text compared further down.
    e.ZeichenGetippt(c, 1);
    const std::int32_t undo = e.UndoAnzahl();
    // Soft wrap off: the window's width does not matter, nothing is re-wrapped.
    e.GrenzenSetzen(0, 0, 400, 400);
    e.GroesseGeaendert();
    // The undo count serves as the probe: a re-wrap adds one step, so an unchanged count means
    // that none took place.
    EXPECT_EQ(e.UndoAnzahl(), undo);
    EXPECT_GT(e.ZeilentextLesen(1).size(), 240u);

    e.ZeilenumbruchSetzen(true);
    const auto zeilen = e.ZeilenanzahlLesen();
    // Counted again after the switch, so that whatever the switch itself added is not taken for
    // the work of a resize.
    const std::int32_t undoNachSchalter = e.UndoAnzahl();
    // The same width again: nothing to do.
    e.GroesseGeaendert();
    EXPECT_EQ(e.UndoAnzahl(), undoNachSchalter);
    e.GrenzenSetzen(0, 0, 800, 400);
    e.GroesseGeaendert();
    // Going from 400 to 800 pixels leaves room for more words in a line, so the same text needs
    // fewer lines.
    EXPECT_LT(e.ZeilenanzahlLesen(), zeilen);
    EXPECT_EQ(e.UndoAnzahl(), undoNachSchalter + 1);
    // A window narrower than 40 columns still wraps at 40.
    e.GrenzenSetzen(0, 0, 100, 400);
    e.GroesseGeaendert();
    EXPECT_EQ(e.Umbruchspalte, 40);
    // Soft breaks do not show up in the whole text: however narrow the window, there is one line
    // end, the one from the file.
    EXPECT_EQ(e.Gesamttext(), "x" + Woerter(100) + "\r\n");
    // Undo goes back through every re-wrap to the text as loaded.
    for (int i = 0; i < 20 && e.UndoAnzahl() > 0; ++i) e.Rueckgaengig();
    // The typed x must be gone too. The loop above stops after 20 rounds, so an undo count that
    // never falls gives a failure here and not an endless loop.
    EXPECT_EQ(e.Gesamttext(), Woerter(100) + "\r\n");
}

TEST(GeneralEditor, TheTimerTicksEvery250MsAndNeverReentersTheEditor) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    ASSERT_TRUE(e.Zeitgeber);
    EXPECT_EQ(e.Zeitgeber->Intervall(), 250);
    u.Attrappe.ZeitVergehen(1000);
    // 1000 ms / 250 ms = 4 ticks.
    EXPECT_EQ(e.Takte, 4);
    // A tick that waits (a question's nested loop) keeps the next ones out.
    int innen = 0;
    // The hook moves the clock on by another 1000 ms while its own tick is still running, so
    // further ticks fall due inside it. Doing so only on the first call keeps the test from
    // recursing without end should a nested tick get through.
    e.BeimTakt = [&] {
        ++innen;
        if (innen == 1) u.Attrappe.ZeitVergehen(1000);
    };
    u.Attrappe.ZeitVergehen(250);
    EXPECT_EQ(innen, 1);
    // A second showing makes no second timer.
    tGeneralTimer* zeitgeber = e.Zeitgeber.get();
    // Comparing the address shows that the timer object itself is kept, not replaced by another
    // with the same interval.
    e.SetupShow();
    EXPECT_EQ(e.Zeitgeber.get(), zeitgeber);
}

TEST(GeneralEditor, TheWheelScrollsThreeLinesPerNotch) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    // Sixty lines leave room to scroll both ways from the starting points 20 and 30, so the ends
    // of the text do not cut a step short.
    for (int i = 0; i < 60; ++i) e.ZeileAnhaengen("zeile " + std::to_string(i));
    // A fixed height in lines makes the top line independent of the font and the pixel size.
    e.Fensterhoehe = 10;
    struct Fall {
        std::int32_t Delta;
        std::int32_t Zeilen;
    };
    // One notch is 120 and moves three lines, so 40 units make one line: -240 gives 6, and -30 is
    // less than a line and gives 0. Negative values scroll towards the end of the text.
    for (const Fall f : {Fall{-120, 3}, Fall{-40, 1}, Fall{-30, 0}, Fall{-240, 6}}) {
        // Every case starts from the same cursor line, and the top line is measured afresh, so the
        // cases do not add up.
        e.CursorSetzen({20, 1});
        const std::int32_t oben = e.ZeilennummerErmitteln(e.ObersteZeile);
        e.MausradGedreht(f.Delta);
        EXPECT_EQ(e.ZeilennummerErmitteln(e.ObersteZeile) - oben, f.Zeilen) << f.Delta;
    }
    e.CursorSetzen({30, 1});
    const std::int32_t oben = e.ZeilennummerErmitteln(e.ObersteZeile);
    e.MausradGedreht(120);
    EXPECT_EQ(oben - e.ZeilennummerErmitteln(e.ObersteZeile), 3);
}

TEST(GeneralEditor, TheHourglassComesAndGoesWithoutLosingThePointer) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    e.MauszeigerSetzen(5);
    e.MauszeigerSetzen(crHourGlass);
    EXPECT_EQ(e.MauszeigerLesen(), crHourGlass);
    // While the hourglass is up, the default pointer means "hourglass off" and brings back pointer
    // 5. With no hourglass showing, the second call is taken literally.
    e.MauszeigerSetzen(crDefault);
    EXPECT_EQ(e.MauszeigerLesen(), 5);
    e.MauszeigerSetzen(crDefault);
    EXPECT_EQ(e.MauszeigerLesen(), crDefault);
}

TEST(GeneralEditor, Message1033Code1WithoutAChosenFontSelectsTheFirst) {
    // Each line is one font, its name followed by the size. Fonts are counted from 1, so 0 in
    // GewaehlteSchrift means that none has been chosen yet.
    tAllgemeineUmgebung u(std::string("Lucida Console 9\r\nCourier 10\r\n"));
    TGeneralTestEditor& e = u.Allgemein();
    EXPECT_EQ(e.Schrifttabelle.SchriftAnzahl, 2);
    EXPECT_EQ(e.Schrifttabelle.GewaehlteSchrift, 0);
    tNachricht n;
    n.Nummer = 1033;
    n.WParam = 1;
    e.Nachricht1033(n);
    EXPECT_EQ(e.Schrifttabelle.AktuelleSchrift, 1);
    EXPECT_EQ(e.Schrifttabelle.GewaehlteSchrift, 1);
    n.WParam = 7;  // any other code does nothing
    e.Nachricht1033(n);
    EXPECT_EQ(e.Schrifttabelle.AktuelleSchrift, 1);
}

TEST(GeneralEditor, ARightClickWithoutPopupMenuSaysSo) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    // Press and release are both sent, so the test does not depend on which of them brings up the
    // message.
    e.BeiMausNieder(tMaustaste::mbRight, 0, 10, 10);
    e.BeiMausHoch(tMaustaste::mbRight, 0, 10, 10);
    ASSERT_FALSE(u.Attrappe.Meldungen.empty());
    EXPECT_EQ(u.Attrappe.Meldungen.back().Text, "Dieses Fenster hat kein Kontextmenü.");
}

TEST(GeneralEditor, PathRoutines) {
    // The path is cut at the last slash and the slash dropped, so a file directly under the root
    // yields an empty string. A name without any slash yields the current directory instead.
    EXPECT_EQ(VerzeichnisAusPfad("/datei"), "");
    EXPECT_EQ(VerzeichnisAusPfad("a/b/c"), "a/b");
    EXPECT_EQ(VerzeichnisAusPfad("ohne"), AktuellesVerzeichnisErmitteln());
    EXPECT_EQ(DateinameAusPfad("x/y/z"), "z");
    EXPECT_EQ(DateinameAusPfad("z"), "z");
    EXPECT_EQ(PfadMitDatenverzeichnis("a/b"), "a/b");
    std::string daten;
    DatenverzeichnisErmitteln(daten);
    // Only a bare name gets the data directory; it is appended with nothing in between, and an
    // empty name gives the directory alone.
    EXPECT_EQ(PfadMitDatenverzeichnis("temp_bk.txt"), daten + "temp_bk.txt");
    EXPECT_EQ(PfadMitDatenverzeichnis(""), daten);
    // Only the ASCII letters change: the byte E4 comes out as it went in.
    EXPECT_EQ(TextInGrossbuchstaben("abc\xE4z1"), "ABC\xE4Z1");
}

TEST(GeneralEditor, TheDocumentFieldsLiveInTheOwnerView) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    u.allgemeine.emplace_back(Erzeugen<TGeneralTestEditor>(nullptr));
    TGeneralTestEditor& f = *u.allgemeine.back();
    // Joins f to the document of e, which remains the owner and holds the shared fields.
    f.AnsichtInitialisieren(e);
    e.ZeilenumbruchSetzen(true);
    // Checked in both directions: what e sets is read through f, and what f sets below arrives in
    // the fields of e.
    EXPECT_TRUE(f.ZeilenumbruchLesen());
    f.ZeilenendeSetzen(fr_Unix);
    EXPECT_EQ(e.Dokumentfelder().DokumentZeilenende, fr_Unix);
}

TEST(GeneralEditor, AResizedFurtherViewGivesItsWidthToTheOwnersWindow) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein(600);
    e.ZeilenumbruchSetzen(true);
    u.Schreiben("a.txt", Woerter(100) + "\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
    TGeneralTestEditor& f = u.Allgemein(600);
    f.AnsichtInitialisieren(e);
    auto& fensterE = *Erzeugen<tEditorForm>(nullptr);
    auto& fensterF = *Erzeugen<tEditorForm>(nullptr);
    // Each window is 20 pixels larger than the editor inside it, 620 against 600 here and 420
    // against 400 after the resize.
    fensterE.GrenzenSetzen(0, 0, 620, 420);
    fensterF.GrenzenSetzen(0, 0, 620, 420);
    e.Wirtsfenster = &fensterE;
    f.Wirtsfenster = &fensterF;
    const auto zeilen = e.ZeilenanzahlLesen();
    fensterF.GrenzenSetzen(0, 0, 420, 420);
    f.GrenzenSetzen(0, 0, 400, 400);
    f.GroesseGeaendert();
    // The further view changes no text itself; the owner's window follows its width.
    EXPECT_EQ(fensterE.Breite(), 420);
    // The test passes the new width on to the owner by hand; the owner then re-wraps the shared
    // text, and the narrower lines become more in number.
    e.GrenzenSetzen(0, 0, 400, 400);
    e.GroesseGeaendert();
    EXPECT_GT(e.ZeilenanzahlLesen(), zeilen);
    // The windows were created without an owner, so the test deletes them itself. The editors live
    // on until u goes, so their pointers are cleared first.
    e.Wirtsfenster = nullptr;
    f.Wirtsfenster = nullptr;
    delete &fensterE;
    delete &fensterF;
}

TEST(GeneralEditor, TheSnapshotBringsBackTextAndCursor) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    e.ZeilentextSetzen(1, "eins");
    e.ZeileAnhaengen("zwei");
    e.ZeileAnhaengen("drei");
    e.CursorSetzen({2, 3});
    e.SchnappschussNehmen();
    e.BlockanfangSetzen({2, 1});
    // The block end is the column just behind the last character: zwei fills columns 1 to 4, so 5
    // takes in the whole word.
    e.BlockendeSetzen({2, 5});
    e.AufBlockReduzieren();
    EXPECT_EQ(e.Gesamttext(), "zwei");
    e.SchnappschussZurueckholen();
    EXPECT_EQ(e.Gesamttext(), "eins\r\nzwei\r\ndrei");
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 3}));
    // Bringing the snapshot back uses it up, so it cannot be restored a second time.
    EXPECT_FALSE(e.Schnappschuss);
}

// ---- File watch, lock, backup and deleted texts through the editor ----

constexpr tTastencode StrgY = 601;
constexpr tTastencode Runter = 40;
constexpr tTastencode StrgU = 597;

TEST(GeneralEditorServices, AnotherProgramsSaveIsNoticedByTheTimer) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    u.Schreiben("a.txt", "eins\r\nzwei\r\ndrei\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
    e.Wache.DateiUeberwachen = true;
    // This fits a count of timer ticks, 2 x 250 ms, so each step of 500 ms below allows just one
    // check.
    e.PruefintervallSetzen(2);  // every 0.5 s
    EXPECT_EQ(e.Wache.Pruefintervall, 2);
    e.CursorSetzen({2, 3});

    // Unmodified: reloaded without a question, the cursor stays.
    u.Schreiben("a.txt", "eins\r\nZWEI neu\r\ndrei\r\nvier\r\n");
    u.Attrappe.ZeitVergehen(500);
    EXPECT_EQ(e.Gesamttext(), "eins\r\nZWEI neu\r\ndrei\r\nvier\r\n");
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 3}));
    EXPECT_FALSE(e.GeaendertLesen());
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());

    // The editor's own save is no foreign change.
    e.Tippen("x");
    ASSERT_TRUE(e.DateiSpeichern(e.DateinameLesen()));
    // Leaves the text modified after the save. Had the save been taken for a foreign change, the
    // user would be asked; the flag still being set shows that nothing was reloaded either.
    e.Tippen("y");
    u.Attrappe.ZeitVergehen(1000);
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());
    EXPECT_TRUE(e.GeaendertLesen());

    // Modified: the user is asked; No keeps the text and the same change is not asked again.
    u.Schreiben("a.txt", "fremd\r\n");
    u.Attrappe.Meldungsantworten.push_back(mrNo);
    u.Attrappe.ZeitVergehen(500);
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "geaendert");
    // The cursor had stayed at column 3 through the reload, so x and y stand between ZW and EI.
    // Their presence proves that No kept the text.
    EXPECT_EQ(e.ZeilentextLesen(2), "ZWxyEI neu");
    // Time for four more checks, none of which may ask about the change already refused.
    u.Attrappe.ZeitVergehen(2000);
    EXPECT_EQ(u.Attrappe.Meldungen.size(), 1u);
    // The next change is asked about again; Yes takes the file.
    u.Schreiben("a.txt", "noch fremder\r\n");
    u.Attrappe.Meldungsantworten.push_back(mrYes);
    u.Attrappe.ZeitVergehen(500);
    EXPECT_EQ(u.Attrappe.Meldungen.size(), 2u);
    // Yes throws the unsaved x and y away along with the rest of the old text.
    EXPECT_EQ(e.Gesamttext(), "noch fremder\r\n");
    EXPECT_FALSE(e.GeaendertLesen());
}

TEST(GeneralEditorServices, TheLockHoldsAcrossTwoEditorsOfOneFile) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& a = u.Allgemein();
    TGeneralTestEditor& b = u.Allgemein();
    // Set before loading, because loading is what claims the file: the first editor to load may
    // write, the second waits.
    a.MitSperre = b.MitSperre = true;
    u.Schreiben("a.txt", "eins\r\n");
    ASSERT_TRUE(a.DateiLaden(u.Name("a.txt")));
    ASSERT_TRUE(b.DateiLaden(u.Name("a.txt")));
    EXPECT_FALSE(a.NurLesenPruefen());
    EXPECT_TRUE(b.NurLesenPruefen());
    EXPECT_EQ(b.ControlfarbeLesen(), b.Schreibschutzfarbe);
    // The waiting editor may not write over the file, only save under another name.
    EXPECT_FALSE(b.DateiSpeichern(b.DateinameLesen()));
    ASSERT_FALSE(u.Attrappe.Meldungen.empty());
    EXPECT_EQ(u.Attrappe.Meldungen.back().Text, "schreibgeschuetzt");
    EXPECT_EQ(u.Lesen("a.txt"), "eins\r\n");

    // The first one closes: the second takes over within 4 s, reloading what was saved.
    a.Tippen("A");
    // The typed A makes closing ask whether to save, so the answer has to be queued first. A
    // successful close query also gives up the lock, although the editor object lives on.
    u.Attrappe.Meldungsantworten.push_back(mrYes);
    ASSERT_TRUE(a.SchliessenAbfragen());
    EXPECT_EQ(u.Lesen("a.txt"), "Aeins\r\n");
    u.Attrappe.ZeitVergehen(4000);
    EXPECT_FALSE(b.NurLesenPruefen());
    // Taking over includes a reload; otherwise b would go on editing the old text and overwrite
    // the A with its next save.
    EXPECT_EQ(b.Gesamttext(), "Aeins\r\n");
    EXPECT_EQ(b.ControlfarbeLesen(), b.Normalfarbe);
    // Now the first one waits.
    ASSERT_TRUE(a.DateiNeuLaden());
    // The roles are now exchanged: b holds the file, so loading it again leaves a waiting.
    EXPECT_TRUE(a.NurLesenPruefen());

    // Giving the right away: the giver stays read-only until another editor has held
    // the file and let it go again.
    b.Tippen("B");
    // No save was called for, yet the B is on disk afterwards: giving up the right stores the text
    // first, so that the next holder reads it.
    b.SchreibrechtAbgeben();
    EXPECT_TRUE(b.NurLesenPruefen());
    EXPECT_EQ(u.Lesen("a.txt"), "BAeins\r\n");
    u.Attrappe.ZeitVergehen(4000);
    EXPECT_FALSE(a.NurLesenPruefen());
    EXPECT_EQ(a.Gesamttext(), "BAeins\r\n");
    // As long as a holds the file, b has to go on waiting, however much time passes.
    u.Attrappe.ZeitVergehen(8000);
    EXPECT_TRUE(b.NurLesenPruefen());
    // a has no unsaved text at this point, so no answer is queued. Its release ends the waiting of
    // b.
    ASSERT_TRUE(a.SchliessenAbfragen());
    u.Attrappe.ZeitVergehen(4000);
    EXPECT_FALSE(b.NurLesenPruefen());
}

TEST(GeneralEditorServices, SaveAsUnderAFileAnotherEditorHoldsLeavesTheEditorReadOnly) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& a = u.Allgemein();
    TGeneralTestEditor& b = u.Allgemein();
    a.MitSperre = b.MitSperre = true;
    u.Schreiben("a.txt", "eins\r\n");
    u.Schreiben("b.txt", "zwei\r\n");
    ASSERT_TRUE(a.DateiLaden(u.Name("a.txt")));
    ASSERT_TRUE(b.DateiLaden(u.Name("b.txt")));
    u.Attrappe.Meldungsantworten.push_back(mrYes);  // overwrite b.txt
    ASSERT_TRUE(a.SpeichernUnter(u.Name("b.txt")));
    // The editor a now belongs to b.txt, whose lock b has held since loading, so a becomes the
    // waiting one.
    EXPECT_TRUE(a.NurLesenPruefen());
    // a.txt is free again.
    EXPECT_FALSE(DateiFremdGesperrt(u.Name("a.txt")));
}

TEST(GeneralEditorServices, TheFileNameDecidesMarkupAndTheFirstLineTheCodePage) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    u.Schreiben("s.html", "<p>x</p>\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("s.html")));
    // Markup colouring goes by the file name; a.txt below must leave it off.
    EXPECT_TRUE(e.Dokumentfelder().AuszeichnungFaerben);
    TGeneralTestEditor& f = u.Allgemein();
    u.Schreiben("a.txt", "\xE4\r\n");
    ASSERT_TRUE(f.DateiLaden(u.Name("a.txt")));
    EXPECT_FALSE(f.Dokumentfelder().AuszeichnungFaerben);
    // ".UTF8" typed into the first line: the save writes UTF-8.
    f.CursorSetzen({1, 1});
    f.Tippen(".UTF8 ");
    ASSERT_TRUE(f.DateiSpeichern(f.DateinameLesen()));
    // The single byte E4 is written as the two bytes C3 A4, so the save converts the text. The
    // marker itself stays in the file as ordinary text.
    EXPECT_EQ(u.Lesen("a.txt"), ".UTF8 \xC3\xA4\r\n");
}

TEST(GeneralEditorServices, InsertingAFileThatIsNoTextAsksFirst) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    struct Fall {
        std::string Inhalt;
        bool Frage;
    };
    const std::string binaer(400, '\x01');
    const std::string buchstaben(400, 'q');
    // 300 control bytes go in without a question but 400 do not, so a short file is not judged by
    // its bytes. 400 letters pass, while the same letters behind %PDF- are asked about because of
    // how the file begins.
    for (const Fall& f : {Fall{std::string(300, '\x01'), false}, Fall{binaer, true}, Fall{buchstaben, false},
                          Fall{"%PDF-" + buchstaben, true}}) {
        u.Schreiben("b.bin", f.Inhalt);
        e.ZeilentextSetzen(1, "");
        u.Attrappe.Meldungen.clear();
        u.Attrappe.Meldungsantworten.push_back(mrNo);
        e.CursorSetzen({1, 1});
        e.DateiEinfuegen(u.Name("b.bin"));
        EXPECT_EQ(u.Attrappe.Meldungen.size(), f.Frage ? 1u : 0u) << f.Inhalt.substr(0, 8);
        // Every question is answered No, so the text stays empty exactly in the cases that ask.
        EXPECT_EQ(e.Gesamttext().empty(), f.Frage) << f.Inhalt.substr(0, 8);
        // In cases without a question the queued No is left over and would answer something in the
        // next round.
        u.Attrappe.Meldungsantworten.clear();
        e.AllesAuswaehlen();
        e.MarkiertenBlockLoeschen();
    }
}

TEST(GeneralEditorServices, AnyChangeIsBackedUpAfterTheIntervalAndTheRest) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    u.Schreiben("a.txt", "Hallo Welt\r\nzweite Zeile\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
    e.Sicherung.SicherungAktiv = true;
    e.Sicherung.SicherungIntervall = 1;
    e.Sicherung.SicherungRuhezeit = 1;
    const std::string sicherung = u.Name("a.txt.temp_bk.txt");
    // The backup lies beside the document: its full path, a dot and the configured name
    // temp_bk.txt.
    EXPECT_EQ(e.SicherungsdateinameErmitteln(), sicherung);
    u.Attrappe.ZeitVergehen(2000);
    EXPECT_FALSE(std::filesystem::exists(sicherung)) << "unchanged text";

    e.Tippen("x");
    u.Attrappe.ZeitVergehen(1000);
    EXPECT_FALSE(std::filesystem::exists(sicherung)) << "one second of rest is not more than one";
    // The rest has to be longer than 1 s. Four ticks make exactly 1.00 s, and only the fifth, at
    // 1.25 s, writes the file; the later steps wait 1250 ms for the same reason.
    u.Attrappe.ZeitVergehen(250);
    EXPECT_EQ(u.Lesen("a.txt.temp_bk.txt"), "xHallo Welt\r\nzweite Zeile\r\n");

    // A command that types nothing counts as a change as well.
    e.CursorSetzen({1, 1});
    e.Taste(StrgY);
    u.Attrappe.ZeitVergehen(1250);
    EXPECT_EQ(u.Lesen("a.txt.temp_bk.txt"), "zweite Zeile\r\n");
    // ... and so does undo.
    e.Rueckgaengig();
    u.Attrappe.ZeitVergehen(1250);
    EXPECT_EQ(u.Lesen("a.txt.temp_bk.txt"), "xHallo Welt\r\nzweite Zeile\r\n");

    // A failed backup is reported in the status line and changes nothing.
    e.Sicherung.Sicherungsdatei = u.Name("a.txt") + "/unter/bk.txt";
    e.Tippen("y");
    // Emptied so that the last status text must come from the backup attempt.
    e.Statustexte.clear();
    u.Attrappe.ZeitVergehen(1250);
    ASSERT_FALSE(e.Statustexte.empty());
    // The path leads through a.txt, which is a plain file and no directory, so opening it fails
    // whatever rights the test runs with.
    EXPECT_NE(e.Statustexte.back().find(u.Name("a.txt") + "/unter/bk.txt"), std::string::npos);
    EXPECT_EQ(u.Lesen("a.txt"), "Hallo Welt\r\nzweite Zeile\r\n");

    // A read-only editor writes no backup.
    e.Sicherung.Sicherungsdatei = "temp_bk.txt";
    // Removes the earlier backup; otherwise its mere existence would look like a new one.
    std::filesystem::remove(sicherung);
    // Typed before the editor becomes read-only, so a change is waiting to be backed up and only
    // the read-only state holds it back.
    e.Tippen("z");
    e.NurLesenSetzen(true);
    u.Attrappe.ZeitVergehen(2000);
    EXPECT_FALSE(std::filesystem::exists(sicherung));
}

TEST(GeneralEditorServices, DeletedLinesComeBackWithCtrlU) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    u.Schreiben("a.txt", "eins\r\nzwei\r\ndrei\r\nvier\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
    e.CursorSetzen({1, 1});
    // Three deletions with no other key between them form one series, which the loop below brings
    // back whole.
    for (int i = 0; i < 3; ++i) e.Taste(StrgY);
    EXPECT_EQ(e.Gesamttext(), "vier\r\n");
    // Newest first, each above the one before: the lines come back in their order.
    for (int i = 0; i < 3; ++i) e.Taste(StrgU);
    EXPECT_EQ(e.Gesamttext(), "eins\r\nzwei\r\ndrei\r\nvier\r\n");

    // A key between two deletions starts a new series.
    e.CursorSetzen({1, 1});
    e.Taste(StrgY);
    e.Taste(Runter);
    e.Taste(StrgY);
    // The first key removes eins, the cursor goes down from zwei to drei, and the second removes
    // drei.
    EXPECT_EQ(e.Gesamttext(), "zwei\r\nvier\r\n");
    e.CursorSetzen({1, 1});
    e.Taste(StrgU);
    e.Taste(StrgU);
    // The newer series holds drei alone, so the second Ctrl+U inserts drei once more and does not
    // go back to eins.
    EXPECT_EQ(e.Gesamttext(), "drei\r\ndrei\r\nzwei\r\nvier\r\n");

    // The rest of a line comes back inside the line at the cursor.
    e.CursorSetzen({4, 3});
    e.BisZeilenendeLoeschen();
    EXPECT_EQ(e.ZeilentextLesen(4), "vi");
    e.CursorSetzen({2, 1});
    // The piece er was cut out of vier, not deleted as a whole line, so it goes in at column 1 of
    // drei and adds no line.
    e.Taste(StrgU);
    EXPECT_EQ(e.ZeilentextLesen(2), "erdrei");
}

TEST(GeneralEditorServices, CtrlUNeverCutsALine) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    const std::string lang(200, 'a');
    u.Schreiben("a.txt", lang + "\r\n" + std::string(100, 'b') + "\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
    e.CursorSetzen({2, 1});
    e.BisZeilenendeLoeschen();
    e.CursorSetzen({1, 100});
    e.Taste(StrgU);
    // The insertion is refused as a whole: the line is unchanged, not filled up as far as it goes,
    // and the user gets a message.
    EXPECT_EQ(e.ZeilentextLesen(1), lang);
    ASSERT_FALSE(u.Attrappe.Meldungen.empty());
}

}  // namespace
}  // namespace km
