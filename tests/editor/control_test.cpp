// The control's properties and settings, the views of one document, the state
// operations and the message boxes.
#include <gtest/gtest.h>

#include "fake_window.h"
#include "forms/dialogs.h"
#include "forms/language.h"

namespace km {
namespace {

using test::TextSetzen;
using test::tUmgebung;
using Zeilen = std::vector<std::string>;

TEST(Control, Vorgaben) {
    tUmgebung u;
    auto& e = u.Editor();
    // 1117 is 1024 + 64 + 16 + 8 + 4 + 1, the six options of the next check. Both must hold, so
    // giving one of them another bit fails here even if the set of names stays the same.
    EXPECT_EQ(e.EditOptionsLesen(), 1117u);
    EXPECT_EQ(e.EditOptionsLesen(), eoCreateBackups | eoAutoIndent | eoUnindent | eoUndoGroups |
                                        eoPersistentBlocks | eoSmartTabs);
    EXPECT_EQ(e.KeystrokeMapLesen(), kmWordStar);
    EXPECT_EQ(e.TabSizeLesen(), 8);
    EXPECT_TRUE(e.Ctl3DLesen());
    EXPECT_EQ(e.Cursorform, csUnderline);
    EXPECT_EQ(e.LetzteSuchaktion, faNothing);
    EXPECT_EQ(e.FarbeZuIndex(0), clBlack);
    EXPECT_EQ(e.FarbeZuIndex(1), clWhite);
    EXPECT_EQ(e.FarbeZuIndex(2), clWhite);
    EXPECT_EQ(e.FarbeZuIndex(3), clBlack);
    EXPECT_EQ(e.FarbeZuIndex(6), clLtGray);
    EXPECT_EQ(e.Scrollbars, 3);
    EXPECT_EQ(e.WeitereAnsichtenAnzahl(), 0);
}

// Valid sizes are 1 to 254. A value outside is ignored, not clamped: 1000 leaves the 8 in place
// and does not become 254.
TEST(Control, TabSizeGrenzen) {
    tUmgebung u;
    auto& e = u.Editor();
    for (int falsch : {0, 255, -3, 1000}) {
        e.TabSizeSetzen(falsch);
        EXPECT_EQ(e.TabSizeLesen(), 8);
    }
    e.TabSizeSetzen(254);
    EXPECT_EQ(e.TabSizeLesen(), 254);
    e.TabSizeSetzen(1);
    EXPECT_EQ(e.TabSizeLesen(), 1);
}

TEST(Control, Ctl3DUndFarben) {
    tUmgebung u;
    auto& e = u.Editor();
    e.Ctl3DSetzen(false);
    EXPECT_EQ(e.Randbreite, 1);
    e.Ctl3DSetzen(true);
    EXPECT_EQ(e.Randbreite, 2);
    e.FarbeSetzen(4, clRed);
    EXPECT_EQ(e.FarbeZuIndex(4), clRed);
    e.FarbeSetzen(1, clYellow);
    EXPECT_EQ(e.FarbeZuIndex(1), clYellow);
    // An index outside the table reads as colour 1, so 9 follows the change to yellow made just
    // before.
    EXPECT_EQ(e.FarbeZuIndex(9), clYellow);
    // Writes to these two indices must not reach colours 1 and 4. Reading -1 falls back to colour
    // 1, but writing must not, or the next check would see blue.
    e.FarbeSetzen(7, clBlue);
    e.FarbeSetzen(-1, clBlue);
    EXPECT_EQ(e.FarbeZuIndex(-1), clYellow);
    EXPECT_EQ(e.FarbeZuIndex(4), clRed);
}

TEST(Control, CaretFormen) {
    tUmgebung u;
    auto& e = u.Editor();
    tSchrift schrift;
    schrift.Name = "Monospace";
    e.FontSetzen(&schrift);
    ASSERT_EQ(e.Zeichenbreite, 8.0);
    ASSERT_EQ(e.Zeichenhoehe, 16);
    struct Fall {
        bool einfuegen;
        bool invertiert;
        TCursorShape form;
        std::int32_t breite, hoehe;
    };
    // The caret fills the cell when einfuegen equals invertiert. Otherwise the shape decides: 3
    // pixels high across the cell for csUnderline, 2 pixels wide at full height for csVertical.
    const Fall faelle[] = {
        {false, false, csUnderline, 8, 16},  // overwrite: a full cell
        {true, false, csUnderline, 8, 3},
        {true, false, csVertical, 2, 16},
        {true, true, csUnderline, 8, 16},  // with the option the full cell marks insert mode
        {false, true, csVertical, 2, 16},
        {false, true, csUnderline, 8, 3},
    };
    for (const Fall& f : faelle) {
        e.EditOptionsSetzen(f.invertiert ? 1117u | eoInvertInsOvrCursor : 1117u);
        e.Cursorform = f.form;
        // This call comes last because it must rebuild the caret from the shape written above,
        // even when the mode itself stays the same: the second and third rows differ in the shape
        // alone.
        e.EinfuegemodusSetzen(f.einfuegen);
        EXPECT_EQ(e.Caret->Breite, f.breite) << f.einfuegen << f.invertiert << f.form;
        EXPECT_EQ(e.Caret->Hoehe, f.hoehe) << f.einfuegen << f.invertiert << f.form;
        EXPECT_TRUE(e.Caret->HatForm);
    }
    e.EinfuegemodusSetzen(true);
    e.EinfuegemodusWechseln();
    EXPECT_FALSE(e.Einfuegemodus);
    // Without a font nothing is measured.
    e.FontSetzen(nullptr);
    EXPECT_EQ(e.Zeichenbreite, 8.0);
}

TEST(Control, Fenstergeometrie) {
    tUmgebung u;
    auto& e = u.Editor();
    tSchrift schrift;
    e.FontSetzen(&schrift);
    // Client 400 high; margins 3, border 2, cells 8 x 16.
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Points count up from the lower edge of the client area while rows count down from the top,
    // and the result is the cell's lower left corner: x is 3 + 2 = 5, y is 400 - 16 - 5 = 379.
    e.PunktAusFensterposition(1, 1, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 400 - 16 - 5);
    e.PunktAusFensterposition(3, 11, x, y);
    EXPECT_EQ(x, 85);
    EXPECT_EQ(y, 400 - 48 - 5);
    std::int32_t zeile = 0;
    std::int32_t spalte = 0;
    // A point just above the cell's lower edge lies in the cell (the edge itself is the next row's).
    e.FensterpositionAusPunkt(85, 400 - 48 - 5 + 1, zeile, spalte);
    EXPECT_EQ(zeile, 3);
    EXPECT_EQ(spalte, 11);
    // (9 - 5) / 8 = 0.5 rounds to 0, so the point still belongs to column 1; rounding halves up
    // would give column 2.
    e.FensterpositionAusPunkt(9, 400 - 5 - 1, zeile, spalte);  // half a cell: ties to even
    EXPECT_EQ(zeile, 1);
    EXPECT_EQ(spalte, 1);
    e.FensterpositionAusPunkt(21, 390, zeile, spalte);  // 2 cells: 16 / 8 = 2.0 -> column 3
    EXPECT_EQ(spalte, 3);
    // The window: with 600 x 400, margins 3 + 16 + 3 and border 2, 8 x 16 cells.
    EXPECT_EQ(e.Fensterbreite, (600 - 3 - 19 - 4) / 8);
    EXPECT_EQ(e.Fensterhoehe, (400 - 3 - 19 - 4) / 16);
    TextSetzen(e, {"a", "b"});
    PLine linie = nullptr;
    std::int32_t textspalte = 0;
    e.FensterpositionZuZeile(2, 4, linie, textspalte);
    EXPECT_EQ(linie, e.ZeileNachNummer(2));
    EXPECT_EQ(textspalte, 4);
}

TEST(Control, Scrollbars) {
    tUmgebung u;
    auto& e = u.Editor(40, 10);
    Zeilen text(25, "x");
    TextSetzen(e, text);
    e.GeheZu({20, 50});
    ASSERT_NE(e.RightScrollbar, nullptr);
    EXPECT_EQ(e.RightScrollbar->Min(), 1);
    EXPECT_EQ(e.RightScrollbar->Max(), 25);
    EXPECT_EQ(e.RightScrollbar->PageSize(), 10);
    EXPECT_EQ(e.BottomScrollbar->Max(), 255);
    EXPECT_EQ(e.BottomScrollbar->PageSize(), 40);
    EXPECT_EQ(e.RightScrollbar->Position(), e.Zeilennummer - e.Fensterzeile + 1);
    EXPECT_EQ(e.BottomScrollbar->Position(), e.Spalte - e.Fensterspalte + 1);
}

// Options, key map, tab size and text belong to the document and change in both views; insert mode
// and caret shape belong to the single view.
TEST(Ansichten, TeilenOptionenMitEigenemEinfuegemodus) {
    tUmgebung u;
    auto& a = u.Editor();
    auto& b = u.Control();
    b.AlsWeitereAnsicht(a);
    EXPECT_EQ(a.WeitereAnsichtenAnzahl(), 1);
    EXPECT_EQ(b.WeitereAnsichtenAnzahl(), 1);
    EXPECT_TRUE(a.IstDokumenteigentuemer());
    EXPECT_FALSE(b.IstDokumenteigentuemer());
    b.EditOptionsSetzen(eoAutoIndent);
    EXPECT_EQ(a.EditOptionsLesen(), eoAutoIndent);
    a.KeystrokeMapSetzen(kmCUA);
    EXPECT_EQ(b.KeystrokeMapLesen(), kmCUA);
    b.TabSizeSetzen(4);
    EXPECT_EQ(a.TabSizeLesen(), 4);
    b.EinfuegemodusSetzen(false);
    EXPECT_TRUE(a.Einfuegemodus);
    EXPECT_FALSE(b.Einfuegemodus);
    b.CursorformSetzen(csVertical);
    EXPECT_EQ(a.Cursorform, csUnderline);
    // One text: a line added in one view is seen in the other.
    a.ZeileAnhaengen("gemeinsam");
    // The appended line is number 2 because a new document already holds one line.
    EXPECT_EQ(b.ZeilentextLesen(2), "gemeinsam");
    // Repaints reach both views: each paints its rows.
    a.SetupShowErledigt = b.SetupShowErledigt = true;
    b.AlleAnsichtenNeuZeichnen();
    EXPECT_FALSE(u.Attrappe.NativVon(a)->Leinwand.Textlaeufe.empty());
    EXPECT_FALSE(u.Attrappe.NativVon(b)->Leinwand.Textlaeufe.empty());
}

TEST(Ansichten, GeloeschteZeileEinerAnderenAnsicht) {
    tUmgebung u;
    auto& a = u.Editor();
    TextSetzen(a, {"eins", "zwei", "drei"});
    auto& b = u.Control();
    b.AlsWeitereAnsicht(a);
    b.GeheZu({3, 2});
    b.ArbeitszeileSichern();
    a.GeheZu({1, 1});
    a.ZeileLoeschen(3);
    // B's cursor line is gone; B holds no reference to the freed line.
    EXPECT_EQ(b.Cursorzeile, nullptr);
    EXPECT_EQ(a.Zeilen(), (Zeilen{"eins", "zwei"}));
    // Undo and redo move lines between text and history; freeing the history later
    // leaves no view with a reference either.
    b.GeheZu({2, 1});
    a.GeheZu({1, 1});
    // With no history to hold it, the deleted line is freed, and a Cursorzeile kept in b would
    // point to freed memory.
    a.UndogrenzeSetzen(0);
    a.ZeileLoeschen(2);
    EXPECT_EQ(b.Cursorzeile, nullptr);
}

TEST(Ansichten, WeitereAnsichtSchliessenBehaeltDieZeilen) {
    tUmgebung u;
    auto& a = u.Editor();
    TextSetzen(a, {"eins", "zwei"});
    {
        auto* b = Erzeugen<test::TTestEditor>(nullptr);
        b->AlsWeitereAnsicht(a);
        EXPECT_EQ(a.WeitereAnsichtenAnzahl(), 1);
        // Leaving the document takes b off the count. Neither this nor the delete below may free
        // the shared lines, which a still uses.
        EXPECT_TRUE(b->AnsichtAbmelden());
        EXPECT_FALSE(a.AnsichtAbmelden());  // the owner is no further view
        delete b;
    }
    EXPECT_EQ(a.WeitereAnsichtenAnzahl(), 0);
    EXPECT_EQ(a.Zeilen(), (Zeilen{"eins", "zwei"}));
    a.ZeileAnhaengen("drei");
    EXPECT_EQ(a.ZeilenanzahlLesen(), 3);
}

TEST(Ansichten, DasDokumentLebtSolangeEineAnsicht) {
    tUmgebung u;
    auto* a = Erzeugen<test::TTestEditor>(nullptr);
    a->Einrichten();
    TextSetzen(*a, {"eins", "zwei"});
    auto& b = u.Control();
    b.AlsWeitereAnsicht(*a);
    a->GeheZu({2, 3});
    // Column 3 of "zwei" takes the X, but so far in the work line of a alone. Deleting a must
    // first write that line back, or b would go on with "zwei" and the edit would be lost.
    a->ArbeitszeileEinfuegen(3, "X");  // an edit still in the work line
    delete a;
    EXPECT_EQ(b.Zeilen(), (Zeilen{"eins", "zwXei"}));
    b.ZeileAnhaengen("drei");
    EXPECT_EQ(b.ZeilenanzahlLesen(), 3);
    EXPECT_EQ(b.WeitereAnsichtenAnzahl(), 0);
}

TEST(Ansichten, WeitereSchliessen) {
    tUmgebung u;
    auto& a = u.Editor();
    auto& b = u.Control();
    b.AlsWeitereAnsicht(a);
    auto& c = u.Control();
    c.AlsWeitereAnsicht(a);
    EXPECT_EQ(a.WeitereAnsichtenAnzahl(), 2);
    // Without host windows nothing closes, and nothing breaks.
    a.WeitereAnsichtenSchliessen();
    EXPECT_EQ(a.WeitereAnsichtenAnzahl(), 2);
}

TEST(Zustand, FlagsUndDateiname) {
    tUmgebung u;
    auto& e = u.Editor();
    e.NurLesenSetzen(true);
    EXPECT_TRUE(e.NurLesenLesen());
    EXPECT_TRUE(e.NurLesenPruefen());
    e.NurLesenSetzen(false);
    e.GeaendertSetzen(true);
    EXPECT_TRUE(e.GeaendertLesen());
    e.DateiUtf8Setzen(true);
    EXPECT_TRUE(e.DateiUtf8Lesen());
    e.DateinameSetzen("a.txt");
    e.DateinameSetzen("a.txt");
    e.DateinameSetzen("b.txt");
    // Three calls, two records: setting the name that is already set reports nothing. Each record
    // pairs the old name with the new one.
    ASSERT_EQ(e.Namenswechsel.size(), 2u);
    EXPECT_EQ(e.Namenswechsel[0], (std::pair<std::string, std::string>{"", "a.txt"}));
    EXPECT_EQ(e.Namenswechsel[1], (std::pair<std::string, std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(e.DateinameLesen(), "b.txt");
    e.AnzeigeAnsiSetzen(false);
    EXPECT_FALSE(e.AnzeigeAnsiLesen());
    EXPECT_EQ(e.Schrift().Name, "Terminal");
    EXPECT_EQ(e.Schrift().Groesse, 12);
    e.AnzeigeAnsiSetzen(true);
    EXPECT_TRUE(e.AnzeigeAnsiLesen());
    EXPECT_EQ(e.ZeilentextVon(nullptr), "");
}

TEST(Zustand, Spaltenfarben) {
    tUmgebung u;
    auto& e = u.Editor();
    std::vector<TColorIndex> farben(10, TColorIndex{5, 5});
    std::vector<std::uint8_t> attribute(10, 9);
    // The vectors start with 5 and 9 as markers. The call fills up to and including index 4, with
    // no shift between columns and indices: 3 and 4 change, while 1 and 5 keep their markers.
    e.SpaltenfarbenErmitteln(e.ErsteZeileLesen(), farben, attribute, 2, 4);
    EXPECT_EQ(farben[1].Vordergrund, 5);
    EXPECT_EQ(farben[3].Vordergrund, 0);
    EXPECT_EQ(farben[3].Hintergrund, 1);
    EXPECT_EQ(attribute[4], 0);
    EXPECT_EQ(attribute[5], 9);
}

TEST(Meldungen, FehlerUndFrage) {
    tUmgebung u;
    auto& e = u.Editor();
    // The editor's text is in Windows-1252, where E4 is the a umlaut; the message box gets UTF-8,
    // where that letter takes the two bytes C3 A4.
    e.FehlerZeigen("Zeile w\xE4re zu lang");
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "Zeile w\xC3\xA4re zu lang");
    EXPECT_EQ(u.Attrappe.Meldungen[0].Art, tMeldungsart::mtError);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Knoepfe.size(), 1u);
    // The answer must be in the queue before the question is asked, as the fake box has no user to
    // press a button.
    u.Attrappe.Meldungsantworten.push_back(mrNo);
    EXPECT_EQ(e.FrageZeigen("Speichern?", 3, 11), mrNo);
    EXPECT_EQ(u.Attrappe.Meldungen[1].Knoepfe.size(), 3u);
}

TEST(Meldungen, ErsetzenBestaetigenLage) {
    tUmgebung u;
    SpracheSetzen(tLanguage::tLngGerman);
    auto& e = u.Editor();
    tSchrift schrift;
    e.FontSetzen(&schrift);
    std::int32_t links = -1;
    std::int32_t oben = -1;
    std::string text;
    std::int32_t breite = 0;
    // Queues a script that runs while the next modal box is open, notes its place and text and
    // closes it with antwort. antwort is captured by value since the script runs after merken has
    // returned; the other captures refer to variables of the test, which are still alive then.
    auto merken = [&](std::int32_t antwort) {
        u.Attrappe.Modalskripte.push_back([&, antwort](tFormular& f) {
            links = f.Links();
            breite = f.Breite();
            oben = f.Oben();
            text = f.Beschriftung() + "|" + static_cast<TVuvurMessageBox&>(f).Meldungstext;
            f.ModalResultSetzen(antwort);
        });
    };
    // Cursor in the top row: the box opens below the cursor's cell.
    merken(mrYes);
    EXPECT_EQ(e.ErsetzenBestaetigen(), mrYes);
    EXPECT_EQ(links, 5);
    // Row 1 starts 5 pixels from the top and is 16 high, so the box opens at 21 and leaves the
    // cursor's cell uncovered.
    EXPECT_EQ(oben, 5 + 16);
    EXPECT_NE(text.find("Diese Zeichenkette ersetzen?"), std::string::npos);
    // Lower down it opens above the cell.
    e.Fensterzeile = 20;
    merken(mrNo);
    EXPECT_EQ(e.ErsetzenBestaetigen(), mrNo);
    // Row 20 starts at 5 + 19 * 16 = 309, and the box, 130 high, ends there: it opens at 179.
    EXPECT_EQ(oben, 5 + 19 * 16 - 130);
    // Near the right screen edge it ends at the edge, at the width its text and buttons
    // gave it (more than the 350 it was asked for: placed for those it ran past the
    // edge); any other answer is Cancel.
    u.Attrappe.Bildschirm.X = 600;
    // Column 70 starts at 5 + 69 * 8 = 557, 43 pixels from the edge of a screen 600 wide, so the
    // box has to move left.
    e.Fensterspalte = 70;
    merken(mrAll);
    EXPECT_EQ(e.ErsetzenBestaetigen(), mrCancel);
    EXPECT_GT(breite, 350);
    EXPECT_EQ(links + breite, 600);
}

}  // namespace
}  // namespace km
