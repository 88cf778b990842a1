// The memory of editor windows in the settings record and the reopening of the last
// session's windows from section "restaurieren".
#include "bookeditor/memory/editor_memory.h"

#include <gtest/gtest.h>

#include "base/settings/ini_file.h"
#include "fake_list_editor.h"

namespace km::test {
namespace {

using EditorgedaechtnisTest = EditorfensterTest;

// The tests count entries from 1 to EditorenAnzahl. The reference gives direct access to the
// settings record, so a test can plant an entry before a call and inspect it afterwards.
EditorenRecord& E(int i) { return dngemeinsam.Editoren[static_cast<std::size_t>(i)]; }

// Place, font and colours differ from the defaults that the tests hand to
// EditoreinstellungenLaden, so a remembered value cannot be mistaken for a default. Type 2 is a
// type that gets remembered, unlike type 17.
tEditorfensterwerte Werte(const std::string& name) {
    tEditorfensterwerte w;
    w.Dateiname = name;
    w.Editortyp = 2;
    w.Platz = {10, 20, 310, 420};
    w.Zeile = 33;
    w.Fontnummer = 3;
    w.Textfarbe = 0x112233;
    w.Hintergrundfarbe = 0xAABBCC;
    return w;
}

TEST_F(EditorgedaechtnisTest, ErstmalsGeoeffnetStandardfensterOhneZeile) {
    const tEditoreinstellungen e = EditoreinstellungenLaden("/f/24/BUCH.TXT", {1200, 800}, 0x111111, 0xEEEEEE);
    EXPECT_FALSE(e.Gefunden);
    // The first two numbers equal a quarter of the 1200 by 800 passed in.
    EXPECT_EQ(e.Platz, (tRechteck{300, 200, 700, 600}));
    EXPECT_EQ(e.Fontnummer, 0);
    EXPECT_EQ(e.Textfarbe, 0x111111);
    EXPECT_EQ(e.Hintergrundfarbe, 0xEEEEEE);
}

TEST_F(EditorgedaechtnisTest, GleicheNamenVerschiedenerJahreTeilenEinenEintrag) {
    EditoreinstellungenSichern(Werte("/f/24/BUCH.TXT"), false);
    tEditorfensterwerte w = Werte("/f/25/buch.txt");
    w.Zeile = 7;
    EditoreinstellungenSichern(w, true);
    // Directory and letter case do not count when names are compared, so the second save
    // overwrites entry 1 and leaves its own full path there. Entry 2 staying empty proves that no
    // second entry was made.
    EXPECT_EQ(E(1).Dateiname, "/f/25/buch.txt");
    EXPECT_EQ(E(1).Zeilennummer, 7);
    EXPECT_TRUE(E(1).Restaurieren);
    EXPECT_TRUE(E(2).Dateiname.empty());
    const tEditoreinstellungen e = EditoreinstellungenLaden("/g/24/Buch.Txt", {1200, 800}, 0, 1);
    EXPECT_TRUE(e.Gefunden);
    EXPECT_EQ(e.Platz, (tRechteck{10, 20, 310, 420}));
    EXPECT_EQ(e.Fontnummer, 3);
    EXPECT_EQ(e.Textfarbe, 0x112233);
    EXPECT_EQ(e.Hintergrundfarbe, 0xAABBCC);
}

TEST_F(EditorgedaechtnisTest, VolleTabelleMerktNichtsNeues) {
    // With each entry taken by a different name, the save finds neither a match nor a free place,
    // and it must not push out an older entry.
    for (int i = 1; i <= EditorenAnzahl; ++i) E(i).Dateiname = "/f/D" + std::to_string(i) + ".TXT";
    EditoreinstellungenSichern(Werte("/f/NEU.TXT"), false);
    for (int i = 1; i <= EditorenAnzahl; ++i) ASSERT_EQ(E(i).Dateiname, "/f/D" + std::to_string(i) + ".TXT");
    EXPECT_FALSE(EditoreinstellungenLaden("/f/NEU.TXT", {1200, 800}, 0, 1).Gefunden);
    // A type 17 window is never remembered, even with room.
    E(5).Dateiname.clear();
    tEditorfensterwerte w = Werte("/f/SICHER.TXT");
    w.Editortyp = 17;
    EditoreinstellungenSichern(w, false);
    EXPECT_TRUE(E(5).Dateiname.empty());
}

TEST_F(EditorgedaechtnisTest, VonDoppeltenGewinntDerSpaetere) {
    // Entries 2 and 7 both come down to BUCH.TXT. Their differing Left and PenColor values show
    // which one was used.
    E(2).Dateiname = "/f/BUCH.TXT";
    E(2).Left = 1;
    E(2).PenColor = 0x10;
    E(7).Dateiname = "/f/24/BUCH.TXT";
    E(7).Left = 2;
    E(7).Width = 50;
    E(7).Height = 60;
    E(7).PenColor = 0x20;
    const tEditoreinstellungen e = EditoreinstellungenLaden("BUCH.TXT", {1200, 800}, 0, 1);
    EXPECT_EQ(e.Platz.Left, 2);
    EXPECT_EQ(e.Textfarbe, 0x20);
    // Loading also tidies the table: the earlier duplicate is reset to its empty state, with Left
    // 0 and a white background.
    EXPECT_TRUE(E(2).Dateiname.empty());
    EXPECT_EQ(E(2).Left, 0);
    EXPECT_EQ(E(2).Color, clWhite);
    EXPECT_EQ(E(7).Dateiname, "/f/24/BUCH.TXT");
    // The search for a place stops at the first free entry.
    EditoreinstellungenSichern(Werte("/f/24/BUCH.TXT"), false);
    EXPECT_EQ(E(1).Dateiname, "/f/24/BUCH.TXT");
}

TEST_F(EditorgedaechtnisTest, NurLesendBehaeltDieHintergrundfarbe) {
    EditoreinstellungenSichern(Werte("/f/A.TXT"), false);
    tEditorfensterwerte w = Werte("/f/A.TXT");
    w.NurLesen = true;
    w.Hintergrundfarbe = 0xC0C0C0;
    w.Textfarbe = 0x445566;
    EditoreinstellungenSichern(w, false);
    // The second save did reach the entry, as its new text colour shows; the read-only flag holds
    // back just the background.
    EXPECT_EQ(E(1).Color, 0xAABBCC);
    EXPECT_EQ(E(1).PenColor, 0x445566);
}

TEST_F(EditorgedaechtnisTest, WeissAufWeissWirdSchwarzAufWeiss) {
    E(1).Dateiname = "/f/A.TXT";
    E(1).PenColor = clWhite;
    E(1).Color = clWhite;
    const tEditoreinstellungen e = EditoreinstellungenLaden("/f/A.TXT", {1200, 800}, 0, 1);
    EXPECT_EQ(e.Textfarbe, clBlack);
    EXPECT_EQ(e.Hintergrundfarbe, clWhite);
    // Without an entry the editor's own equal colours are mended the same way.
    const tEditoreinstellungen o = EditoreinstellungenLaden("/f/B.TXT", {1200, 800}, 0x808080, 0x808080);
    // Equality is what triggers the repair, not white itself: grey on grey becomes black on white
    // too.
    EXPECT_EQ(o.Textfarbe, clBlack);
    EXPECT_EQ(o.Hintergrundfarbe, clWhite);
}

TEST_F(EditorgedaechtnisTest, HoechstensZwoelfFensterWiederOhneLeereNamen) {
    for (int n = 1; n <= 14; ++n)
        DateiSchreiben("D" + std::to_string(n) + ".TXT", "1\n2\n3\n4\n5\n");
    std::string text = "[restaurieren]\n";
    // Fourteen entries exceed the limit of twelve, and number 4 has an empty name. The line n % 5
    // + 1 stays within the five lines of each file.
    for (int n = 1; n <= 14; ++n) {
        const std::string s = "restaur." + std::to_string(n) + ".";
        text += s + "Dateiname=" + (n == 4 ? std::string() : "24/D" + std::to_string(n) + ".TXT") + "\n";
        text += s + "Editortyp=2\n" + s + "Zeile=" + std::to_string(n % 5 + 1) + "\n";
    }
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // TIniFile2 opens the file.
    std::ofstream(Firma / "standard.kmu") << text;
    TIniFile2 ini("standard.kmu");
    SitzungWiederherstellen(ini);
    // The empty name uses up one of the twelve places: 12 - 1 = 11 windows, and D13 is not moved
    // up to replace D4.
    EXPECT_EQ(erzeugt, 11);
    EXPECT_EQ(EditorZuDateiSuchen(Voll("D4.TXT")), nullptr);
    EXPECT_EQ(EditorZuDateiSuchen(Voll("D13.TXT")), nullptr);
    auto* d3 = static_cast<tFakeEditor*>(EditorZuDateiSuchen(Voll("D3.TXT")));
    ASSERT_NE(d3, nullptr);
    EXPECT_EQ(d3->cursor, 4);
    EXPECT_EQ(d3->Editortyp(), 2);
    EXPECT_FALSE(Einstellungsstand.RestaurierenAusstehend);
}

TEST_F(EditorgedaechtnisTest, LeereWiederherstellungBleibtAusstehend) {
    std::ofstream(Firma / "standard.kmu") << "[restaurieren]\n";
    TIniFile2 ini("standard.kmu");
    SitzungWiederherstellen(ini);
    EXPECT_EQ(erzeugt, 0);
    // With no window restored the flag stays set, whereas the successful restoring in the test
    // above cleared it.
    EXPECT_TRUE(Einstellungsstand.RestaurierenAusstehend);
}

}  // namespace
}  // namespace km::test
