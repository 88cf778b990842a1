// The general editor's services through a real editor on the recording window layer:
// line-end forms and the Word import on load and save, the font table from the data
// directory and the font dialog, search words in the painting and the jump between
// them, the word the find dialog takes from the cursor, and the column sum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "editor/general/font_table.h"
#include "editor/general/general_editor.h"
#include "unit_helpers.h"
#include "wrap/general_fixture.h"

namespace km {
namespace {

using test::tAllgemeineUmgebung;
using test::TGeneralTestEditor;

std::vector<std::string> Zeilen(TGeneralTestEditor& e) {
    std::vector<std::string> z;
    for (std::int32_t n = 1; n <= e.ZeilenanzahlLesen(); ++n) z.push_back(e.ZeilentextLesen(n));
    return z;
}

// The colour indexes the painting gives columns 1..spalten of a line (background, or
// foreground when `vordergrund`).
std::vector<std::uint8_t> Farbindizes(TGeneralTestEditor& e, std::int32_t zeile, std::size_t spalten,
                                      bool vordergrund) {
    std::vector<TColorIndex> farben;
    std::vector<std::uint8_t> stile;
    e.AnzeigefarbenErmitteln(e.ZeileNachNummer(zeile), farben, stile);
    std::vector<std::uint8_t> indizes;
    for (std::size_t c = 1; c <= spalten; ++c)
        indizes.push_back(vordergrund ? farben[c].Vordergrund : farben[c].Hintergrund);
    return indizes;
}
std::vector<std::uint8_t> Hintergruende(TGeneralTestEditor& e, std::int32_t zeile, std::size_t spalten) {
    return Farbindizes(e, zeile, spalten, false);
}
std::vector<std::uint8_t> Vordergruende(TGeneralTestEditor& e, std::int32_t zeile, std::size_t spalten) {
    return Farbindizes(e, zeile, spalten, true);
}

// ---------------------------------------------------------------------------
// Line ends

struct tZeilenendfall {
    const char* Name;
    std::string Inhalt;
    std::vector<std::string> Zeilen;
    std::string NachTippen;  // the file after "X" typed at the start of line 2
};

TEST(GeneralEditorLineEnds, EveryFormRoundTripsThroughLoadEditUndoAndSave) {
    const std::vector<tZeilenendfall> faelle = {
        {"CR LF", "eins\r\nzwei\r\ndrei\r\n", {"eins", "zwei", "drei"}, "eins\r\nXzwei\r\ndrei\r\n"},
        {"CR", "eins\rzwei\rdrei\r", {"eins", "zwei", "drei"}, "eins\rXzwei\rdrei\r"},
        {"LF", "eins\nzwei\ndrei\n", {"eins", "zwei", "drei"}, "eins\nXzwei\ndrei\n"},
        {"CR without a last line end", "eins\rzwei\rdrei", {"eins", "zwei", "drei"}, "eins\rXzwei\rdrei"},
        {"LF without a last line end", "eins\nzwei\ndrei", {"eins", "zwei", "drei"}, "eins\nXzwei\ndrei"},
        {"LF with an umlaut", "Gr\xF6\xDF" "e\nzwei\n", {"Gr\xF6\xDF" "e", "zwei"}, "Gr\xF6\xDF" "e\nXzwei\n"},
    };
    for (const tZeilenendfall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        tAllgemeineUmgebung u;
        TGeneralTestEditor& e = u.Allgemein();
        e.ZeilenendenWandeln = true;
        u.Schreiben("a.txt", fall.Inhalt);
        ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
        std::vector<std::string> zeilen = Zeilen(e);
        // A last line end leaves an empty last line, as in every loaded text.
        if (!zeilen.empty() && zeilen.back().empty() && zeilen.size() > fall.Zeilen.size()) zeilen.pop_back();
        EXPECT_EQ(zeilen, fall.Zeilen);

        e.CursorSetzen({2, 1});
        e.Tippen("X");
        e.Rueckgaengig();
        ASSERT_TRUE(e.DateiSpeichern(u.Name("a.txt")));
        EXPECT_EQ(u.Lesen("a.txt"), fall.Inhalt);

        e.CursorSetzen({2, 1});
        e.Tippen("X");
        ASSERT_TRUE(e.DateiSpeichern(u.Name("b.txt")));
        EXPECT_EQ(u.Lesen("b.txt"), fall.NachTippen);
    }
}

TEST(GeneralEditorLineEnds, MixedFormsAndTheSwitchOffLeaveTheFileAsItIs) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    e.ZeilenendenWandeln = true;
    // Mixed forms, and a lone CR inside a Unix file, are no form of their own: the
    // bytes stay as they were and are written back unchanged.
    for (const std::string& inhalt : {std::string("a\r\nb\nc\r\n"), std::string("a\nb\rc\nd\n")}) {
        SCOPED_TRACE(inhalt);
        u.Schreiben("a.txt", inhalt);
        e.AllesAuswaehlen();
        e.MarkiertenBlockLoeschen();
        ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
        EXPECT_EQ(e.Zeilenende, fr_PC);
        ASSERT_TRUE(e.DateiSpeichern(u.Name("b.txt")));
        EXPECT_EQ(u.Lesen("b.txt"), inhalt);
    }

    // A file read after an LF file finds its own form; an empty file is CR LF.
    u.Schreiben("lf.txt", "x\ny\n");
    u.Schreiben("leer.txt", "");
    TGeneralTestEditor& g = u.Allgemein();
    g.ZeilenendenWandeln = true;
    ASSERT_TRUE(g.DateiLaden(u.Name("lf.txt")));
    EXPECT_EQ(g.Zeilenende, fr_Unix);
    g.AllesAuswaehlen();
    g.MarkiertenBlockLoeschen();
    ASSERT_TRUE(g.DateiLaden(u.Name("leer.txt")));
    EXPECT_EQ(g.Zeilenende, fr_PC);
    EXPECT_EQ(g.Dokumentfelder().DokumentZeilenende, fr_PC);

    // Without the switch the LF file is one line holding its LF bytes (the plain
    // editor splits at CR LF only), written back as it came.
    TGeneralTestEditor& h = u.Allgemein();
    ASSERT_TRUE(h.DateiLaden(u.Name("lf.txt")));
    EXPECT_EQ(h.Zeilenende, fr_PC);
    EXPECT_EQ(h.ZeilentextLesen(1), "x\ny\n");
    ASSERT_TRUE(h.DateiSpeichern(u.Name("c.txt")));
    EXPECT_EQ(u.Lesen("c.txt"), "x\ny\n");
}

// ---------------------------------------------------------------------------
// Word import

void Zahl32Setzen(std::string& daten, std::size_t stelle, std::uint32_t wert) {
    for (int i = 0; i < 4; ++i) daten[stelle + static_cast<std::size_t>(i)] = static_cast<char>((wert >> (8 * i)) & 0xFF);
}

// A file with the compound-file signature whose information block puts `text` at
// file offset 2560; `groesse` bytes in all.
std::string Worddatei(const std::string& text, std::size_t groesse = 4096) {
    std::string daten(groesse, '\0');
    daten[0] = static_cast<char>(0xD0);
    daten[1] = static_cast<char>(0xCF);
    const std::uint32_t anfang = 2048;
    Zahl32Setzen(daten, 536, anfang);
    Zahl32Setzen(daten, 540, anfang + static_cast<std::uint32_t>(text.size()) - 1);
    daten.replace(512 + anfang, text.size(), text);
    return daten;
}

TEST(GeneralEditorWord, AWordFileIsConvertedReadOnlyAndNotReloadedByTheFileWatch) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    e.WordErkennen = true;
    e.Wache.DateiUeberwachen = true;
    e.PruefintervallSetzen(2);
    u.Schreiben("brief.doc", Worddatei("Hallo \x13 SEITE \x14" "3\x15Welt\rzweite\x0BZeile\r"));
    ASSERT_TRUE(e.DateiLaden(u.Name("brief.doc")));
    EXPECT_EQ(e.ZeilentextLesen(1), "Hallo Welt");
    EXPECT_EQ(e.ZeilentextLesen(2), "zweite");
    EXPECT_EQ(e.ZeilentextLesen(3), "Zeile");
    EXPECT_TRUE(e.WordKonvertiert);
    EXPECT_TRUE(e.Dokumentfelder().DokumentWordKonvertiert);
    EXPECT_TRUE(e.NurLesenPruefen());

    u.Attrappe.ZeitVergehen(250 * 40);
    EXPECT_EQ(e.NeuLadungen, 0);
    EXPECT_EQ(e.ZeilentextLesen(1), "Hallo Welt");

    // Saving over the Word file is refused with the Word notice.
    EXPECT_FALSE(e.DateiSpeichern(e.DateinameLesen()));
    ASSERT_FALSE(u.Attrappe.Meldungen.empty());
    EXPECT_EQ(u.Attrappe.Meldungen.back().Text, "nur lesen");
}

TEST(GeneralEditorWord, ADamagedWordFileGivesAMessageAndNoText) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    e.WordErkennen = true;
    std::string daten = Worddatei("Text\r");
    // A text range far behind the end of the file.
    Zahl32Setzen(daten, 536, 0x7FFFFF00u);
    Zahl32Setzen(daten, 540, 0x7FFFFFF0u);
    u.Schreiben("kaputt.doc", daten);
    ASSERT_TRUE(e.DateiLaden(u.Name("kaputt.doc")));
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    const std::string meldung = u.Attrappe.Meldungen[0].Text;
    EXPECT_NE(meldung.find("Word"), std::string::npos) << meldung;
    EXPECT_NE(meldung.find("kaputt.doc"), std::string::npos) << meldung;
    EXPECT_EQ(e.ZeilenanzahlLesen(), 1);
    EXPECT_EQ(e.ZeilentextLesen(1), "");
    EXPECT_TRUE(e.NurLesenPruefen());
}

TEST(GeneralEditorWord, SmallFilesAndTheSwitchOffAreNeverConverted) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    e.WordErkennen = true;
    u.Schreiben("klein.doc", Worddatei("Text\r", 2576));
    ASSERT_TRUE(e.DateiLaden(u.Name("klein.doc")));
    EXPECT_FALSE(e.WordKonvertiert);
    EXPECT_FALSE(e.NurLesenPruefen());

    TGeneralTestEditor& f = u.Allgemein();
    u.Schreiben("gross.doc", Worddatei("Text\r"));
    ASSERT_TRUE(f.DateiLaden(u.Name("gross.doc")));
    EXPECT_FALSE(f.WordKonvertiert);
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());
}

// ---------------------------------------------------------------------------
// Font table

TEST(GeneralEditorFonts, TheTableComesFromTheDataDirectoryAndTheDialogAddsToIt) {
    tAllgemeineUmgebung u(std::string("Courier 10\r\n.. Kommentar\r\nTerminal 8*12 (IBM)\r\n"));
    TGeneralTestEditor& e = u.Allgemein();
    const tSchrifttabelle& t = e.Schrifttabelle;
    ASSERT_EQ(t.SchriftAnzahl, 2);
    EXPECT_EQ(t.Schriften[2].Name, "Terminal");
    EXPECT_EQ(t.StandardSchriftAnsi, 1);
    EXPECT_EQ(t.StandardSchriftOem, 2);
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());

    // Choosing entry 2 gives the control the face and size, and tells the subclass.
    std::int32_t gewaehlt = 0;
    e.SchriftNummerWaehlen(gewaehlt, 2);
    EXPECT_EQ(gewaehlt, 2);
    EXPECT_EQ(t.AktuelleSchrift, 2);
    EXPECT_EQ(e.Schrift().Name, "Terminal");
    EXPECT_EQ(e.Schrift().Groesse, 8);
    ASSERT_NE(t.Schriften[2].Schriftobjekte[1], nullptr);
    EXPECT_EQ(e.Schriftwechsel.back(), 2);

    // The dialog, which offers fixed-pitch fonts only and needs no notice before it: a
    // new font appended to the file and the table.
    tSchrift neu;
    neu.Name = "DejaVu Sans Mono";
    neu.Groesse = 11;
    u.Attrappe.Schriftdialogantworten.push_back(neu);
    e.SchriftDialog(gewaehlt);
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());
    ASSERT_EQ(t.SchriftAnzahl, 3);
    EXPECT_EQ(t.Schriften[3].Anzeigetext, "DejaVu Sans Mono 11");
    EXPECT_EQ(gewaehlt, 3);
    EXPECT_EQ(t.AktuelleSchrift, 3);
    EXPECT_EQ(e.NeueSchrifteintraege, (std::vector<std::pair<std::int32_t, bool>>{{3, false}, {3, true}}));
    EXPECT_EQ(test::DateiInhalt(u.Schriftdatei()),
              "Courier 10\r\n.. Kommentar\r\nTerminal 8*12 (IBM)\r\nDejaVu Sans Mono 11\r\n");

    // The same font again is found, not added twice; a cancelled dialog changes nothing.
    u.Attrappe.Schriftdialogantworten.push_back(neu);
    gewaehlt = 1;
    e.SchriftDialog(gewaehlt);
    EXPECT_EQ(gewaehlt, 3);
    EXPECT_EQ(t.SchriftAnzahl, 3);
    e.SchriftDialog(gewaehlt);
    EXPECT_EQ(t.SchriftAnzahl, 3);

    // Another editor, and message 1033 code 1, read the file as it is now.
    TGeneralTestEditor& f = u.Allgemein();
    EXPECT_EQ(f.Schrifttabelle.SchriftAnzahl, 3);
    test::DateiSchreiben(u.Schriftdatei(), "Courier 10\r\n");
    tNachricht n;
    n.Nummer = 1033;
    n.WParam = 1;
    f.Nachricht1033(n);
    EXPECT_EQ(f.Schrifttabelle.SchriftAnzahl, 1);
}

TEST(GeneralEditorFonts, AnEmptyOrMissingFileFallsBackToTheDefaultFont) {
    {
        tAllgemeineUmgebung u(std::string(""));
        TGeneralTestEditor& e = u.Allgemein();
        ASSERT_EQ(e.Schrifttabelle.SchriftAnzahl, 1);
        EXPECT_EQ(e.Schrifttabelle.Schriften[1].Anzeigetext, "Courier 10");
        std::int32_t gewaehlt = 0;
        e.SchriftNummerWaehlen(gewaehlt, 0);
        EXPECT_EQ(e.Schrift().Name, "Courier");
        EXPECT_EQ(e.Schrift().Groesse, 10);
        EXPECT_TRUE(u.Attrappe.Meldungen.empty());
        EXPECT_EQ(test::DateiInhalt(u.Schriftdatei()), "");
    }
    {
        // Only lines without a size: they count as read, the table falls back all the same.
        tAllgemeineUmgebung u(std::string("Courier\r\nFixed\r\n"));
        EXPECT_EQ(u.Allgemein().Schrifttabelle.SchriftAnzahl, 1);
    }
    {
        tAllgemeineUmgebung u(std::nullopt);
        TGeneralTestEditor& e = u.Allgemein();
        EXPECT_TRUE(u.Attrappe.Meldungen.empty());
        EXPECT_EQ(test::DateiInhalt(u.Schriftdatei()), "Courier 10\r\n");
        EXPECT_EQ(e.Schrifttabelle.SchriftAnzahl, 1);
        // Checked once per program run, even when the file went away meanwhile.
        std::filesystem::remove(u.Schriftdatei());
        u.Allgemein();
        EXPECT_FALSE(std::filesystem::exists(u.Schriftdatei()));
    }
}

TEST(GeneralEditorFonts, TheTableHoldsTwoHundredAndTheDialogNeverWritesPastIt) {
    std::string datei;
    for (int i = 1; i <= 250; ++i) datei += "Mono" + std::to_string(i) + " 10\r\n";
    tAllgemeineUmgebung u(datei);
    TGeneralTestEditor& e = u.Allgemein();
    ASSERT_EQ(e.Schrifttabelle.SchriftAnzahl, 200);
    EXPECT_EQ(e.Schrifttabelle.Schriften[200].Name, "Mono200");

    test::DateiSchreiben(u.Schriftdatei(), datei.substr(0, datei.find("Mono201")));
    const std::string vorher = test::DateiInhalt(u.Schriftdatei());
    tSchrift neu;
    neu.Name = "Andere";
    neu.Groesse = 12;
    u.Attrappe.Schriftdialogantworten.push_back(neu);
    std::int32_t gewaehlt = 5;
    e.SchriftDialog(gewaehlt);
    EXPECT_EQ(gewaehlt, 5);
    EXPECT_EQ(e.Schrifttabelle.SchriftAnzahl, 200);
    EXPECT_EQ(test::DateiInhalt(u.Schriftdatei()), vorher);
    // No notice before the dialog (it offers fixed-pitch fonts only); the table's
    // message after it.
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "Die Schrifttabelle ist voll (200 Schriften); die Schrift wurde nicht aufgenommen.");
}

// ---------------------------------------------------------------------------
// Search words

TEST(GeneralEditorSearchWords, HitsArePaintedCellByCellInThreeColoursByWordNumber) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Geladen("a.txt", "Konto und Betrag\r\nxaaab betrag\r\n");
    EXPECT_TRUE(e.SuchwoerterSetzen("Konto;Betrag;aab"));
    // Konto: word 1 -> 15; Betrag: word 2 -> 16; aab: word 3 -> 14.
    using V = std::vector<std::uint8_t>;
    EXPECT_EQ(Hintergruende(e, 1, 17), (V{15, 15, 15, 15, 15, 1, 1, 1, 1, 1, 16, 16, 16, 16, 16, 16, 1}));
    // "aab" is found in "aaab" (the hit starts inside a partial match); case is ignored.
    EXPECT_EQ(Hintergruende(e, 2, 13), (V{1, 1, 14, 14, 14, 1, 16, 16, 16, 16, 16, 16, 1}));
    EXPECT_TRUE(e.Dokumentfelder().Suchwortzustand.SuchtrefferGezeigt);
    // The colours are the ones set for the hits.
    EXPECT_EQ(e.FarbeZuIndex(15), 0x4CE0FFu);

    // An empty entry ends the list; words without a hit give false.
    EXPECT_TRUE(e.SuchwoerterSetzen("konto;;betrag"));
    EXPECT_EQ(Hintergruende(e, 1, 12), (V{15, 15, 15, 15, 15, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(e.SuchwoerterSetzen("Soll"));
    EXPECT_EQ(Hintergruende(e, 1, 5), (V{1, 1, 1, 1, 1}));
}

TEST(GeneralEditorSearchWords, TheJumpSkipsTheHitItStandsInAndBeepsAtTheEnd) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Geladen("a.txt", "Konto eins\r\nzwei Konto drei Konto\r\n");
    e.CursorSetzen({1, 2});
    e.ZumSuchwortSpringen("konto", true);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 6}));
    EXPECT_TRUE(e.Positionsmarke);
    e.ZumSuchwortSpringen("konto", true);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 17}));
    EXPECT_TRUE(u.Attrappe.Pieptoene.empty());
    e.ZumSuchwortSpringen("konto", true);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 17}));
    ASSERT_EQ(u.Attrappe.Pieptoene.size(), 1u);
    EXPECT_EQ(u.Attrappe.Pieptoene[0], (std::pair<std::int32_t, std::int32_t>{50, 200}));
    EXPECT_EQ(e.SuchwortMeldungen, 3);

    // Backward from inside a hit: the start of the previous one.
    e.CursorSetzen({2, 19});
    e.ZumSuchwortSpringen("konto", false);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 6}));
    e.ZumSuchwortSpringen("konto", false);
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 1}));

    // With the jump option, setting the words goes to the first hit, and the end is silent.
    e.Dokumentfelder().SuchwortSprung = true;
    e.CursorSetzen({1, 3});
    EXPECT_TRUE(e.SuchwoerterSetzen("drei"));
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 12}));
    e.ZumSuchwortSpringen("drei", true);
    EXPECT_EQ(u.Attrappe.Pieptoene.size(), 1u);
}

TEST(GeneralEditorSearchWords, UmlautsMatchInTheDisplayCodePageRegardlessOfCase) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Geladen("a.txt", std::string("Der \xC4rger\r\n"));
    EXPECT_TRUE(e.SuchwoerterSetzen("ärger"));
    EXPECT_EQ(Hintergruende(e, 1, 10), (std::vector<std::uint8_t>{1, 1, 1, 1, 15, 15, 15, 15, 15, 1}));
}

TEST(GeneralEditorSearchWords, TheSearchWordControlIsAppliedAfterLoadingAndColouredByTheResult) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    std::unique_ptr<tSteuerelement> feld(Erzeugen<tEdit>(nullptr));
    e.Suchwortfeld = feld.get();
    u.Schreiben("a.txt", "Konto\r\n");
    feld->BeschriftungSetzen("Betrag");
    ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
    EXPECT_EQ(feld->Farbe(), 0xBFBFFFu);
    feld->BeschriftungSetzen("Konto");
    e.SuchwoerterAusEingabefeld();
    EXPECT_EQ(feld->Farbe(), 0xFFFFFFu);
    EXPECT_EQ(Hintergruende(e, 1, 5), (std::vector<std::uint8_t>{15, 15, 15, 15, 15}));
}

// ---------------------------------------------------------------------------
// Colours in the painting

TEST(GeneralEditorColours, MarkupControlCharactersAndTheMarkerReachThePainting) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    u.Schreiben("seite.html", "<b x=\"1\">T&amp;C\r\nA\x02" "B\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("seite.html")));
    using V = std::vector<std::uint8_t>;
    EXPECT_EQ(Vordergruende(e, 1, 14), (V{43, 40, 40, 40, 40, 41, 41, 41, 43, 0, 44, 44, 44, 44}));

    e.SteuerzeichenZeigen = true;
    ASSERT_EQ(e.ZeilentextLesen(2), "A\x02" "B");
    EXPECT_EQ(Vordergruende(e, 2, 3), (V{0, 46, 0}));
    EXPECT_EQ(Hintergruende(e, 2, 3), (V{1, 45, 1}));
    std::string text = "A\x02" "B";
    e.AnzeigetextAnpassen(e.ZeileNachNummer(2), text);
    EXPECT_EQ(text, "ABB");

    // The marker as a cross around the cursor at line 2, column 2.
    e.CursorSetzen({2, 2});
    e.PositionsmarkeSetzen(true);
    EXPECT_EQ(Hintergruende(e, 1, 4), (V{1, 13, 1, 1}));
    EXPECT_EQ(e.FarbeZuIndex(13), 0xFFFFBFu);
    // A new normal colour moves the colours derived from it.
    e.NormalfarbeSetzen(0x000000);
    EXPECT_NE(e.FarbeZuIndex(13), 0xFFFFBFu);
    // The block shows the text inverted, also after the text colour changed.
    e.TextfarbeSetzen(0x123456);
    EXPECT_EQ(e.FarbeZuIndex(3), 0x123456u);
    EXPECT_EQ(e.FarbeZuIndex(2), e.FarbeZuIndex(1));
}

// ---------------------------------------------------------------------------
// The word the find dialog takes from the cursor

TEST(GeneralEditorFindWord, AWordWithUmlautsTakenFromTheCursorIsFound) {
    struct tFall {
        const char* Name;
        bool Dos;
    };
    for (const tFall fall : {tFall{"Windows", false}, tFall{"DOS", true}}) {
        SCOPED_TRACE(fall.Name);
        tAllgemeineUmgebung u;
        TGeneralTestEditor& e = u.Allgemein();
        std::string inhalt = "Gr\xF6\xDF" "e und Ma\xDF\r\nneue Gr\xF6\xDF" "e\r\n";
        if (fall.Dos) {
            e.AnzeigeAnsiSetzen(false);
            e.DateiAnsiSetzen(false);
            ZeichensatzWinZuIbm(inhalt);
        }
        u.Schreiben("a.txt", inhalt);
        ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
        e.CursorSetzen({1, 3});
        // The word in the shown code page, as the find dialog receives it in UTF-8.
        std::string wort;
        e.WortAnPosition(wort, e.ZeileNachNummer(1), 3, false);
        const std::string imDialog = AnzeigetextZuUtf8(wort, e.AnzeigeAnsiLesen());
        EXPECT_EQ(imDialog, "Größe");
        EXPECT_TRUE(e.TextSuchen(true, imDialog, e.Suchzustand.Richtung, foCursor, fsGlobal, e.Suchzustand.Optionen));
        EXPECT_EQ(e.CursorLesen().Zeile, 2);
        EXPECT_TRUE(u.Attrappe.Meldungen.empty());
    }
}

TEST(GeneralEditorFindWord, TheMemberAndTheFreeFunctionGiveTheSameWord) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Geladen("a.txt", "  Konto 1200 Bank  \r\n");
    std::string wort;
    e.WortInZeile(wort, 1, 5, false);
    EXPECT_EQ(wort, "Konto");
    e.WortInZeile(wort, 1, 2, false);  // a blank: the word starts at the next column
    EXPECT_EQ(wort, "Konto");
    e.WortInZeile(wort, 1, 3, true);
    EXPECT_EQ(wort, "Konto 1200 Bank ");
    e.WortAnPosition(wort, e.ZeileNachNummer(1), 9, false);
    EXPECT_EQ(wort, WortAnPosition(e, e.ZeileNachNummer(1), 9, false));
}

// ---------------------------------------------------------------------------
// Column sum

void SpaltenblockMarkieren(TGeneralTestEditor& e, TEditorPos anfang, TEditorPos ende) {
    e.AuswahlmodusSetzen(smColumnBlock);
    e.BlockanfangSetzen(anfang);
    e.BlockendeSetzen(ende);
    e.BlockZeigen();
}

TEST(GeneralEditorColumnSum, AColumnBlockOfNumbersIsSummedAndOfferedToCtrlU) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Allgemein();
    u.Schreiben("a.txt",
                "Posten  1.234,50 EUR\r\n"
                "Porto      10,5  EUR\r\n"
                "Rabatt       -3  EUR\r\n"
                "Summe\r\n");
    ASSERT_TRUE(e.DateiLaden(u.Name("a.txt")));
    SpaltenblockMarkieren(e, {1, 9}, {3, 17});
    ASSERT_TRUE(e.BlockMarkiert());
    const std::int32_t status = e.Statusaufrufe;
    e.SpaltensummeBilden();
    EXPECT_TRUE(e.SpaltensummeGueltig);
    EXPECT_EQ(e.Spaltensumme, "1242,00");
    EXPECT_GT(e.Statusaufrufe, status);
    // Looking at the same block again does not offer the sum twice.
    e.SpaltensummeBilden();
    ASSERT_EQ(e.Muell.Eintraege.size(), 1u);
    EXPECT_FALSE(e.Muell.Eintraege[0].GanzeZeile);

    e.BlockAufheben();
    e.CursorSetzen({4, 7});
    e.MuellEintragEinfuegen();
    EXPECT_EQ(e.ZeilentextLesen(4), "Summe 1242,00");
}

TEST(GeneralEditorColumnSum, ALetterGivesNoSumAndAPlusSignCounts) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Geladen("a.txt", "a +5\r\nb  7\r\nc x1\r\n");
    SpaltenblockMarkieren(e, {1, 3}, {2, 5});
    e.SpaltensummeBilden();
    EXPECT_TRUE(e.SpaltensummeGueltig);
    EXPECT_EQ(e.Spaltensumme, "12");
    e.BlockendeSetzen({3, 5});
    e.SpaltensummeBilden();
    EXPECT_FALSE(e.SpaltensummeGueltig);
    // A normal block is no column.
    e.AuswahlmodusSetzen(smNonInclusiveBlock);
    e.BlockendeSetzen({2, 5});
    e.SpaltensummeBilden();
    EXPECT_FALSE(e.SpaltensummeGueltig);
}

TEST(GeneralEditorColumnSum, AMouseReleaseOverAColumnBlockSums) {
    tAllgemeineUmgebung u;
    TGeneralTestEditor& e = u.Geladen("a.txt", "1,5\r\n2,25\r\n");
    SpaltenblockMarkieren(e, {1, 1}, {2, 5});
    // The selection mode as it was when the button went down.
    e.MausAuswahlmodus = smColumnBlock;
    e.BeiMausHoch(tMaustaste::mbMiddle, 0, 0, 0);
    EXPECT_TRUE(e.SpaltensummeGueltig);
    EXPECT_EQ(e.Spaltensumme, "3,75");
}

}  // namespace
}  // namespace km
