// The three keystroke maps, key dispatch with prefix keys, typed characters with margin
// wrap, and keystroke macros.
#include <gtest/gtest.h>

#include <optional>

#include "editor/keys/keystroke_maps.h"
#include "fake_window.h"
#include "key_names.h"

namespace km {
namespace {

using B = tEditorBefehl;
using test::NachStrgK;
using test::NachStrgO;
using test::NachStrgQ;
using test::NachStrgU;
using test::StrgK;
using test::StrgO;
using test::StrgQ;
using test::StrgU;
using test::TextSetzen;
using test::tUmgebung;
using Zeilen = std::vector<std::string>;
using Aktion = std::optional<tTastenaktion>;

// An empty optional stands for a key the map does not have. It compares equal to a failed lookup,
// so rows with and without a command go through the same EXPECT_EQ.
constexpr Aktion Nichts = std::nullopt;
// The argument carries what the command needs besides its name: the digit for a bookmark command,
// the prefix bits for B::Praefix. The last member stays false, which sets these actions apart from
// those of Spaltig.
Aktion Befehl(B b, std::int32_t argument = 0) {
    return tTastenaktion{b, argument, false};
}
// Same action as from Befehl but with the last member true, as expected for the keys with Alt and
// Shift that mark in columns. A map that found the right command without this flag would still
// fail the comparison.
Aktion Spaltig(B b) {
    return tTastenaktion{b, 0, true};
}

// One key code with the result expected from each map. A code is the key plus its modifier and
// prefix bits in one number: 3112 is 2048 + 1024 + 40 for Alt+Shift+Down, and 8757 is 8704 + 53,
// the digit 5 after Ctrl+K.
struct Fall {
    std::uint32_t Code;
    Aktion WordStar;
    Aktion Cua;
    Aktion Standard;
};

// Keys that differ between the maps, and a sample of the shared ones and prefixes.
const Fall Faelle[] = {
    // shared keys
    {8, Befehl(B::Rueckschritt), Befehl(B::Rueckschritt), Befehl(B::Rueckschritt)},
    {13, Befehl(B::Zeilenumbruch), Befehl(B::Zeilenumbruch), Befehl(B::Zeilenumbruch)},
    {545, Befehl(B::ZumFensteranfang), Befehl(B::ZumFensteranfang), Befehl(B::ZumFensteranfang)},
    {548, Befehl(B::ZumTextanfang), Befehl(B::ZumTextanfang), Befehl(B::ZumTextanfang)},
    {544, Befehl(B::LeerzeichenTippen), Befehl(B::LeerzeichenTippen), Befehl(B::LeerzeichenTippen)},
    {StrgK, Befehl(B::Praefix, NachStrgK), Befehl(B::Praefix, NachStrgK), Befehl(B::Praefix, NachStrgK)},
    {StrgQ, Befehl(B::Praefix, NachStrgQ), Befehl(B::Praefix, NachStrgQ), Befehl(B::Praefix, NachStrgQ)},
    {StrgU, Befehl(B::Praefix, NachStrgU), Befehl(B::Praefix, NachStrgU), Befehl(B::Praefix, NachStrgU)},
    {1583, Befehl(B::AllesAuswaehlen), Befehl(B::AllesAuswaehlen), Befehl(B::AllesAuswaehlen)},
    {1616, Befehl(B::MakroAbspielen), Befehl(B::MakroAbspielen), Befehl(B::MakroAbspielen)},
    {1618, Befehl(B::MakroAufzeichnen), Befehl(B::MakroAufzeichnen), Befehl(B::MakroAufzeichnen)},
    {1628, Befehl(B::BlockAufheben), Befehl(B::BlockAufheben), Befehl(B::BlockAufheben)},
    {3080, Befehl(B::Wiederherstellen), Befehl(B::Wiederherstellen), Befehl(B::Wiederherstellen)},
    {8752, Befehl(B::LesezeichenSetzen, 0), Befehl(B::LesezeichenSetzen, 0), Befehl(B::LesezeichenSetzen, 0)},
    {8757, Befehl(B::LesezeichenSetzen, 5), Befehl(B::LesezeichenSetzen, 5), Befehl(B::LesezeichenSetzen, 5)},
    {16953, Befehl(B::LesezeichenAnspringen, 9), Befehl(B::LesezeichenAnspringen, 9),
     Befehl(B::LesezeichenAnspringen, 9)},
    {66096, Befehl(B::LesezeichenLoeschen, 0), Befehl(B::LesezeichenLoeschen, 0), Befehl(B::LesezeichenLoeschen, 0)},
    {66133, Befehl(B::AlleLesezeichenLoeschen), Befehl(B::AlleLesezeichenLoeschen),
     Befehl(B::AlleLesezeichenLoeschen)},
    // below 8, unknown codes and Ctrl+0
    {0, Nichts, Nichts, Nichts},
    {7, Nichts, Nichts, Nichts},
    {560, Nichts, Nichts, Nichts},
    {NachStrgK + VK_DELETE, Nichts, Nichts, Nichts},
    {1090, Nichts, Nichts, Nichts},  // Shift+B
    // keys that differ
    {550, Befehl(B::BlockGross), Befehl(B::BlockGross), Befehl(B::AnsichtZeileAufwaerts)},
    {552, Befehl(B::BlockKlein), Befehl(B::BlockKlein), Befehl(B::AnsichtZeileAbwaerts)},
    {561, Befehl(B::LesezeichenAnspringen, 1), Nichts, Befehl(B::LesezeichenAnspringen, 1)},
    {569, Befehl(B::LesezeichenAnspringen, 9), Nichts, Befehl(B::LesezeichenAnspringen, 9)},
    {577, Befehl(B::WortLinks), Nichts, Nichts},
    {579, Befehl(B::SeiteAbwaerts), Nichts, Befehl(B::Kopieren)},
    {580, Befehl(B::CursorRechts), Nichts, Nichts},
    {581, Befehl(B::CursorAufwaerts), Befehl(B::InkrementellSuchen), Befehl(B::InkrementellSuchen)},
    {582, Befehl(B::WortRechts), Befehl(B::SuchenDialog), Befehl(B::SuchenDialog)},
    {583, Befehl(B::ZeichenLoeschen), Nichts, Nichts},
    {584, Befehl(B::Rueckschritt), Nichts, Nichts},
    {585, Befehl(B::Tabulator), Befehl(B::InkrementellSuchen), Befehl(B::Tabulator)},
    {588, Befehl(B::WeiterSuchen), Nichts, Nichts},
    {590, Befehl(B::ZeilenumbruchEinfuegen), Befehl(B::WeiterSuchen), Befehl(B::ZeilenumbruchEinfuegen)},
    {StrgO, Befehl(B::Praefix, NachStrgO), Nichts, Befehl(B::Praefix, NachStrgO)},
    {594, Befehl(B::SeiteAufwaerts), Befehl(B::ErsetzenDialog), Befehl(B::ErsetzenDialog)},
    {595, Befehl(B::CursorLinks), Befehl(B::SuchenDialog), Befehl(B::Sichern)},
    {596, Befehl(B::WortRechtsLoeschen), Nichts, Befehl(B::WortRechtsLoeschen)},
    {598, Befehl(B::EinfuegemodusWechseln), Nichts, Befehl(B::Einfuegen)},
    {599, Befehl(B::AnsichtZeileAufwaerts), Nichts, Nichts},
    {600, Befehl(B::CursorAbwaerts), Nichts, Befehl(B::Ausschneiden)},
    {602, Befehl(B::AnsichtZeileAbwaerts), Nichts, Befehl(B::Rueckgaengig)},
    {630, Nichts, Befehl(B::BlockNachLinks), Nichts},
    {631, Nichts, Befehl(B::BlockNachRechts), Nichts},
    {1032, Befehl(B::WortLinksLoeschen), Befehl(B::AktuelleZeileLoeschen), Befehl(B::WortLinksLoeschen)},
    {1569, Befehl(B::AuswahlTextanfang), Befehl(B::AuswahlFensteranfang), Befehl(B::AuswahlFensteranfang)},
    {1570, Befehl(B::AuswahlTextende), Befehl(B::AuswahlFensterende), Befehl(B::AuswahlFensterende)},
    {1571, Befehl(B::AuswahlFensterende), Befehl(B::AuswahlTextende), Befehl(B::AuswahlTextende)},
    {1572, Befehl(B::AuswahlFensteranfang), Befehl(B::AuswahlTextanfang), Befehl(B::AuswahlTextanfang)},
    {1609, Nichts, Nichts, Befehl(B::BlockNachRechts)},
    {1619, Befehl(B::InkrementellSuchen), Nichts, Nichts},
    {1621, Nichts, Nichts, Befehl(B::BlockNachLinks)},
    {1625, Nichts, Nichts, Befehl(B::BisZeilenendeLoeschen)},
    {1626, Nichts, Nichts, Befehl(B::Wiederherstellen)},
    {2085, Nichts, Befehl(B::BlockNachLinks), Befehl(B::BlockNachLinks)},
    {2087, Nichts, Befehl(B::BlockNachRechts), Befehl(B::BlockNachRechts)},
    {3105, Spaltig(B::AuswahlSeiteAufwaerts), Nichts, Spaltig(B::AuswahlSeiteAufwaerts)},
    {3112, Spaltig(B::AuswahlAbwaerts), Nichts, Spaltig(B::AuswahlAbwaerts)},
    {3617, Spaltig(B::AuswahlTextanfang), Nichts, Spaltig(B::AuswahlFensteranfang)},
    {3619, Spaltig(B::AuswahlFensterende), Nichts, Spaltig(B::AuswahlTextende)},
    {3620, Spaltig(B::AuswahlFensteranfang), Nichts, Spaltig(B::AuswahlTextanfang)},
    {3623, Spaltig(B::AuswahlWortRechts), Nichts, Spaltig(B::AuswahlWortRechts)},
    // prefix sequences: WordStar and default only
    {8770, Befehl(B::BlockanfangSetzen), Nichts, Befehl(B::BlockanfangSetzen)},
    {8779, Befehl(B::BlockendeSetzen), Nichts, Befehl(B::BlockendeSetzen)},
    {8776, Befehl(B::BlockVerbergenOderZeigen), Nichts, Befehl(B::BlockVerbergenOderZeigen)},
    {8787, Befehl(B::Sichern), Nichts, Befehl(B::Sichern)},
    {8793, Befehl(B::BlockEntfernen), Nichts, Befehl(B::BlockEntfernen)},
    {16961, Befehl(B::ErsetzenDialog), Nichts, Befehl(B::ErsetzenDialog)},
    {16962, Befehl(B::ZumBlockanfang), Nichts, Befehl(B::ZumBlockanfang)},
    {16971, Befehl(B::ZumBlockende), Nichts, Befehl(B::ZumBlockende)},
    {16985, Befehl(B::BisZeilenendeLoeschen), Nichts, Befehl(B::BisZeilenendeLoeschen)},
    {33347, Befehl(B::Spaltenblockmodus), Nichts, Befehl(B::Spaltenblockmodus)},
    {33355, Befehl(B::Streamblockmodus), Nichts, Befehl(B::Streamblockmodus)},
    {33365, Befehl(B::ZeichenGrossKleinWechseln), Nichts, Befehl(B::ZeichenGrossKleinWechseln)},
    {33346, Nichts, Nichts, Nichts},  // Ctrl+O B
};

// Looks codes up directly, without an editor, so a failure here lies in the maps and not in the
// dispatch. EXPECT instead of ASSERT lets the remaining rows run after a mismatch.
TEST(Tastaturbelegung, AlleDreiKarten) {
    for (const Fall& f : Faelle) {
        // All rows share the same three checks, so without the trace a failure would not show
        // which key it belongs to.
        SCOPED_TRACE(f.Code);
        EXPECT_EQ(TasteNachschlagen(kmWordStar, f.Code), f.WordStar);
        EXPECT_EQ(TasteNachschlagen(kmCUA, f.Code), f.Cua);
        EXPECT_EQ(TasteNachschlagen(kmDefault, f.Code), f.Standard);
    }
}

// Every key the maps list is found in some map, and nothing between the rows is.
TEST(Tastaturbelegung, ZiffernzeilenGanz) {
    // The digit is added to the code of the sequence with 0 and must come back as the argument: z
    // = 5 gives 8752 + 5 = 8757 and the argument 5. These rows hold in all three maps, the CUA map
    // included.
    for (std::uint32_t z = 0; z <= 9; ++z) {
        for (TKeystrokeMap m : {kmWordStar, kmCUA, kmDefault}) {
            EXPECT_EQ(TasteNachschlagen(m, 8752 + z), Befehl(B::LesezeichenSetzen, static_cast<std::int32_t>(z)));
            EXPECT_EQ(TasteNachschlagen(m, 16944 + z), Befehl(B::LesezeichenAnspringen, static_cast<std::int32_t>(z)));
            EXPECT_EQ(TasteNachschlagen(m, 66096 + z), Befehl(B::LesezeichenLoeschen, static_cast<std::int32_t>(z)));
        }
    }
    // The neighbours on both sides of the digit row: 8762 is 8752 + 10, one past the 9, and 8751
    // is one before the 0. They catch a range check that is off by one.
    EXPECT_EQ(TasteNachschlagen(kmWordStar, 8762), Nichts);
    EXPECT_EQ(TasteNachschlagen(kmWordStar, 8751), Nichts);
}

// The handler changes the code it is given, and the helper returns what is left of it. Zero means
// the key was used up; any other value is what goes on to the inherited handling, with the prefix
// bits added if a prefix was pending.
tTastencode Taste(test::TTestEditor& e, tTastencode code, std::int32_t wiederholung = 1) {
    e.TasteGedrueckt(code, wiederholung);
    return code;
}
// Sends the text as typed characters, one call each, without the key presses that go with them.
// The handler must set every character to zero, even where it inserts nothing, as in a read-only
// text or after a prefix. The copy is needed because the handler writes to its argument.
void Tippen(test::TTestEditor& e, const std::string& text, std::int32_t wiederholung = 1) {
    for (char c : text) {
        char z = c;
        e.ZeichenGetippt(z, wiederholung);
        EXPECT_EQ(z, 0);
    }
}

// Runs in the two maps that have the letter sequences, each with a fresh environment so that no
// block or prefix carries over from the first round.
TEST(Tastenverteilung, PraefixMitBuchstabeOderStrgBuchstabe) {
    for (TKeystrokeMap m : {kmWordStar, kmDefault}) {
        tUmgebung u;
        auto& e = u.Editor();
        e.KeystrokeMapSetzen(m);
        TextSetzen(e, {"abcdef"});
        e.GeheZu({1, 2});
        // Zero shows that Ctrl+K was used up; its only effect so far is the pending prefix.
        EXPECT_EQ(Taste(e, StrgK), 0);
        EXPECT_EQ(e.Praefix, PraefixStrgK);
        Tippen(e, "b");  // plain letter after Ctrl+K
        EXPECT_EQ(e.Praefix, 0u);
        // The b was taken as the second half of the sequence, so it must not turn up in the text
        // as well.
        EXPECT_EQ(e.Zeilen(), Zeilen{"abcdef"});
        TEditorPos anfang;
        ASSERT_TRUE(e.BlockanfangLesen(anfang));
        EXPECT_EQ(anfang, (TEditorPos{1, 2}));
        // The block's end is taken from the cursor, so the cursor has to leave column 2 first;
        // otherwise beginning and end could not be told apart.
        e.GeheZu({1, 5});
        Taste(e, StrgK);
        EXPECT_EQ(Taste(e, 512 + 'K'), 0);  // Ctrl+K Ctrl+K acts as Ctrl+K K
        TEditorPos ende;
        ASSERT_TRUE(e.BlockendeLesen(ende));
        EXPECT_EQ(ende, (TEditorPos{1, 5}));
    }
}

TEST(Tastenverteilung, UnbekannteFolgeGehtAnDenErbteilUndBeendetDenPraefix) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abc"});
    Taste(e, StrgK);
    // The sequence has no entry in the map, so the code comes back instead of zero. The prefix
    // ends all the same, and Delete must not fall back to its plain meaning: the text stays abc.
    EXPECT_EQ(Taste(e, VK_DELETE), NachStrgK + VK_DELETE);  // unhandled, prefixed
    EXPECT_EQ(e.Praefix, 0u);
    EXPECT_EQ(e.Zeilen(), Zeilen{"abc"});
    // Ctrl and Shift alone keep the prefix.
    Taste(e, StrgK);
    // 529 is 512 + 17, the Ctrl key itself. Pressing Ctrl for the second half of Ctrl+K Ctrl+K
    // arrives as a key of its own, so the sequence could not be completed if this key ended the
    // prefix.
    EXPECT_EQ(Taste(e, 529), 529 | NachStrgK);
    EXPECT_EQ(Taste(e, 1024), 1024 | NachStrgK);
    EXPECT_EQ(e.Praefix, PraefixStrgK);
    // Shift+B ends it unhandled; the B typed after it goes into the text.
    EXPECT_EQ(Taste(e, 1090), 1090 | NachStrgK);
    // With the prefix gone the character is ordinary input again and lands at the cursor, before
    // the a.
    Tippen(e, "B");
    EXPECT_EQ(e.Zeilen(), Zeilen{"Babc"});
}

// The CUA map lacks the letter commands after Ctrl+K but keeps the bookmark digits, so the prefix
// has to work there too.
TEST(Tastenverteilung, CuaKenntNurZiffernfolgen) {
    tUmgebung u;
    auto& e = u.Editor();
    e.KeystrokeMapSetzen(kmCUA);
    TextSetzen(e, {"abc", "def"});
    e.GeheZu({2, 2});
    Taste(e, StrgK);
    // Tippen also checks that the b is used up: a letter that follows a prefix is swallowed even
    // when the map has no command for it.
    Tippen(e, "b");  // Ctrl+K B: unhandled, nothing typed
    TEditorPos pos;
    EXPECT_FALSE(e.BlockanfangLesen(pos));
    EXPECT_EQ(e.Zeilen(), (Zeilen{"abc", "def"}));
    Taste(e, StrgK);
    Tippen(e, "5");
    ASSERT_TRUE(e.LesezeichenLesen(5, pos));
    EXPECT_EQ(pos, (TEditorPos{2, 2}));
    e.GeheZu({1, 1});
    Taste(e, StrgQ);
    // The digit may arrive as a key press or as a typed character. Here 53 joins the prefix to
    // make 16949, which is 16944 + 5, the jump to bookmark 5.
    Taste(e, '5');  // Ctrl+Q 5 also as a key code
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 2}));
    // Ctrl+U U removes every bookmark, also in the CUA map.
    Taste(e, StrgU);
    // The second Ctrl+U is looked up with the prefix of the first, as 66133, and so does not start
    // a new prefix.
    Taste(e, StrgU);
    EXPECT_FALSE(e.LesezeichenLesen(5, pos));
}

TEST(Tastenverteilung, SpaltenmodusBleibt) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abc", "def"});
    EXPECT_EQ(e.AuswahlmodusLesen(), smNonInclusiveBlock);
    Taste(e, 3112);  // Alt+Shift+Down
    EXPECT_EQ(e.AuswahlmodusLesen(), smColumnBlock);
    // 1064 is 1024 + 40, Shift+Down without Alt. Plain marking must keep the column mode that the
    // key before it switched on.
    Taste(e, 1064);
    EXPECT_EQ(e.AuswahlmodusLesen(), smColumnBlock);
    e.KeystrokeMapSetzen(kmCUA);
    // A result other than zero means the key was not handled; the same code was a column command
    // in the map used before.
    EXPECT_NE(Taste(e, 3112), 0);  // not in the CUA map
}

TEST(Tastenverteilung, ShiftMitStrgUndFalscheKarte) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abc"});
    e.ShiftMitStrgIgnorieren = true;
    Taste(e, TastencodeShift + StrgK);  // counts as Ctrl+K
    EXPECT_EQ(e.Praefix, PraefixStrgK);
    // Clears the pending prefix by hand, since the next key would otherwise be looked up as the
    // second half of a Ctrl+K sequence.
    e.Praefix = 0;
    // A value outside the three maps, written straight to the document. The next key must then
    // come back unchanged, with a beep, instead of being looked up in some other map.
    e.Dokument->KeystrokeMap = static_cast<TKeystrokeMap>(7);
    EXPECT_EQ(Taste(e, 13), 13);
    // Stops the test here if there was no beep, because back() on an empty list is undefined.
    ASSERT_FALSE(u.Attrappe.Pieptoene.empty());
    EXPECT_EQ(u.Attrappe.Pieptoene.back(), std::make_pair(100, 100));
}

TEST(Tastenverteilung, MinimiertesFensterNimmtNurEnter) {
    tUmgebung u;
    // The form has no owner, so the test deletes it itself at the end.
    auto& form = *Erzeugen<tEditorForm>(nullptr);
    auto& e = u.Editor();
    e.Wirtsfenster = &form;
    TextSetzen(e, {"abc"});
    form.FensterzustandSetzen(tFensterzustand::wsMinimized);
    // 46 is Delete. It is used up without any effect, so nobody edits a text that cannot be seen.
    EXPECT_EQ(Taste(e, 46), 0);
    Tippen(e, "x");
    EXPECT_EQ(e.Zeilen(), Zeilen{"abc"});
    EXPECT_EQ(form.Fensterzustand(), tFensterzustand::wsMinimized);
    // Enter restores the window and is spent on that; the text checked below is still one line,
    // with no break inserted.
    EXPECT_EQ(Taste(e, 13), 0);
    EXPECT_EQ(form.Fensterzustand(), tFensterzustand::wsNormal);
    EXPECT_EQ(e.Zeilen(), Zeilen{"abc"});
    // Detaches the editor before the form is deleted, as the editor outlives the form and would
    // otherwise hold a dangling pointer.
    e.Wirtsfenster = nullptr;
    delete &form;
}

TEST(Zeicheneingabe, EinfuegenUeberschreibenUndSteuerzeichen) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"ac"});
    e.GeheZu({1, 2});
    Tippen(e, "b");
    EXPECT_EQ(e.Zeilen(), Zeilen{"abc"});
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 3}));
    // A control character is not dropped but enters the text as a blank: at column 3 it turns abc
    // into ab c.
    char steuer = 7;
    e.ZeichenGetippt(steuer, 1);
    EXPECT_EQ(e.Zeilen(), Zeilen{"ab c"});
    e.EinfuegemodusWechseln();
    Tippen(e, "XYZ");  // overwrites c, then appends at the line end
    EXPECT_EQ(e.Zeilen(), Zeilen{"ab XYZ"});
    // One undo step per run of typed characters of one kind.
    e.Rueckgaengig();
    // The first step takes back the whole overwriting run XYZ and restores the c. The second takes
    // back the b and the blank together, since both were inserted.
    EXPECT_EQ(e.Zeilen(), Zeilen{"ab c"});
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), Zeilen{"ac"});
}

TEST(Zeicheneingabe, VolleZeilePieptUndCursorGehtWeiter) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {std::string(255, 'x')});
    e.GeheZu({1, 10});
    Tippen(e, "a");
    EXPECT_EQ(e.Zeilen(), Zeilen{std::string(255, 'x')});
    // The line already has 255 characters, so the insertion is refused, yet the cursor moves from
    // column 10 to 11 as if the character had been typed.
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 11}));
    EXPECT_EQ(u.Attrappe.Pieptoene.back(), std::make_pair(1000, 10));
    e.GeheZu({1, 255});
    // Overwriting does not lengthen the line, so it still works at column 255; the last x becomes
    // b.
    e.EinfuegemodusWechseln();
    Tippen(e, "b");
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{1, 255}));  // never beyond 255
    EXPECT_EQ(e.ZeilentextLesen(1).back(), 'b');
}

TEST(Zeicheneingabe, NurLesenUndBlockUeberschreiben) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcdef"});
    e.NurLesenSetzen(true);
    Tippen(e, "x");
    EXPECT_EQ(e.Zeilen(), Zeilen{"abcdef"});
    e.NurLesenSetzen(false);
    // Adds the one option to those already set, so the rest of the editor's defaults stay in
    // force.
    e.EditOptionsSetzen(e.EditOptionsLesen() | eoOverwriteBlock);
    e.BlockanfangSetzen({1, 2});
    // The end column is exclusive: 2 to 5 covers b, c and d. The X replaces these three, which
    // leaves aXef.
    e.BlockendeSetzen({1, 5});
    e.GeheZu({1, 2});
    Tippen(e, "X");
    EXPECT_EQ(e.Zeilen(), Zeilen{"aXef"});
}

TEST(Zeicheneingabe, RandumbruchMitKurzerUndOhneFolgezeile) {
    // Margin 20, a 20-character line with a blank at column 15, cursor at its end.
    const std::string zeile = "abcdefghijklmn opqrs";
    // The cursor positions and results below depend on this length: column 21 is the place right
    // after the last character.
    ASSERT_EQ(zeile.size(), 20u);
    {
        tUmgebung u;
        auto& e = u.Editor();
        TextSetzen(e, {zeile});
        e.WortumbruchSetzen(true);
        e.RechterRandSetzen(20);
        e.GeheZu({1, 21});
        Tippen(e, "t");
        // The t would be character 21, one past the margin, so the line breaks at the blank in
        // column 15. That blank disappears, and opqrs moves down with the t. The cursor follows it
        // to column 7, right after the t.
        EXPECT_EQ(e.Zeilen(), (Zeilen{"abcdefghijklmn", "opqrst"}));
        EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 7}));
        // Character and wrap are undone together.
        while (e.UndoAnzahl() > 0 && e.Zeilen() != Zeilen{zeile}) e.Rueckgaengig();
        // The loop above also ends when no undo steps are left, so this check tells whether the
        // old line really came back.
        EXPECT_EQ(e.Zeilen(), Zeilen{zeile});
    }
    {
        tUmgebung u;
        auto& e = u.Editor();
        TextSetzen(e, {zeile, "kurz"});
        e.WortumbruchSetzen(true);
        e.RechterRandSetzen(20);
        e.GeheZu({1, 21});
        Tippen(e, "t");
        // With a short line below, the word carried over goes in front of it with a blank between
        // them instead of getting a line of its own. The cursor stays after the t, in column 7,
        // and not at the end of the joined line.
        EXPECT_EQ(e.Zeilen(), (Zeilen{"abcdefghijklmn", "opqrst kurz"}));
        EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 7}));
    }
}

TEST(Zeicheneingabe, RandumbruchMitLeerzeichenUndOhneLuecke) {
    {
        tUmgebung u;
        auto& e = u.Editor();
        TextSetzen(e, {"aaaa bbbbb"});
        e.WortumbruchSetzen(true);
        e.RechterRandSetzen(8);
        e.GeheZu({1, 11});
        Tippen(e, " ");  // a blank past the margin wraps, the cursor stays above
        // The line breaks at the blank in column 5, and the blank just typed is not left at the
        // end of either line.
        EXPECT_EQ(e.Zeilen(), (Zeilen{"aaaa", "bbbbb"}));
        EXPECT_EQ(e.Zeilennummer, 1);
    }
    {
        tUmgebung u;
        auto& e = u.Editor();
        TextSetzen(e, {"abcdefghij"});
        e.WortumbruchSetzen(true);
        e.RechterRandSetzen(10);
        e.GeheZu({1, 11});
        Tippen(e, "k");  // no blank: cut exactly at the margin
        // Ten characters fill the margin of 10 exactly, so only the k moves to the next line.
        EXPECT_EQ(e.Zeilen(), (Zeilen{"abcdefghij", "k"}));
    }
}

TEST(Makros, AufzeichnenUndAbspielen) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {""});
    Taste(e, 1618);  // recording on
    ASSERT_TRUE(e.MakroAufzeichnung);
    Tippen(e, "a");
    Taste(e, 45);  // Insert: overwrite mode
    Tippen(e, "b");
    Taste(e, 1618);  // off: the key itself is recorded first
    ASSERT_NE(e.MakrolisteLesen(), nullptr);
    // Typed characters are stored as their own code and keys as 100000 plus the key code: a is 97,
    // Insert 100045, and 1618 becomes 101618. The key press that started the recording is not in
    // the list.
    EXPECT_EQ(*e.MakrolisteLesen(), (std::vector<std::int32_t>{97, 100045, 98, 101618}));
    EXPECT_EQ(e.Zeilen(), Zeilen{"ab"});
    EXPECT_FALSE(e.Einfuegemodus);
    // The replay starts at column 1 and in overwrite mode, as the recording left it. The a
    // replaces the a, Insert switches back to insert mode, and the b goes in before the old b,
    // giving abb.
    e.GeheZu({1, 1});
    e.MakroAbspielen();  // overwrites a, back to insert mode, inserts b
    EXPECT_EQ(e.Zeilen(), Zeilen{"abb"});
    EXPECT_TRUE(e.Einfuegemodus);
    EXPECT_FALSE(e.MakroAufzeichnung);  // the recorded off-key did not restart recording
}

TEST(Makros, WiederholungVervielfachtNurDieEintraege) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {""});
    // Started by a direct call and not by the key, so the list holds nothing but the entries of
    // the two inputs below.
    e.MakroAufzeichnen();
    Tippen(e, "x", 4);
    Taste(e, 39, 3);
    // A repeat count of 4 makes four entries of 120 and one of 3 makes three of 100039, while the
    // text checked below gets a single x.
    EXPECT_EQ(*e.MakrolisteLesen(), (std::vector<std::int32_t>{120, 120, 120, 120, 100039, 100039, 100039}));
    EXPECT_EQ(e.Zeilen(), Zeilen{"x"});
}

}  // namespace
}  // namespace km
