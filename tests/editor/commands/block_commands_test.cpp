// Copying, moving, deleting and shifting the block, the clipboard, and reading and
// writing block files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "command_helpers.h"
#include "key_names.h"
#include "forms/dialogs.h"
#include "forms/language.h"

namespace km {
namespace {

using B = tEditorBefehl;
using test::StrgK;
using test::Befehl;
using test::TextSetzen;
using test::tUmgebung;
using test::ZustandPruefen;
using Zeilen = std::vector<std::string>;

// Runs the block commands on an editor with a fake window and compares the resulting lines, block
// ends, clipboard and files. Most cases sit in one table: text, block and cursor are set in that
// order, because the positions refer to the text, then the command runs and a change is undone
// again. Further tests follow moves over several lines, the length limit, a hidden block and a
// read-only document. The file tests fill queues with the dialog and message answers before the
// command that asks for them.
struct Grenzen {
    TEditorPos Anfang;
    TEditorPos Ende;
};

// One row of the table. Erwartet is the whole text afterwards, so a row that repeats its Text
// there says that the command must leave the text alone.
struct Fall {
    const char* Name;
    // True takes the two ends as corners of a column block; false runs from the first end across
    // the line ends to the second.
    bool Spalten;
    Zeilen Text;
    // Lines and columns count from 1 and the end column is not part of the block: {1, 2} to {1, 4}
    // covers "bc" of "abcdefgh".
    Grenzen Block;
    TEditorPos Cursor;
    B Befehl;
    Zeilen Erwartet;
};

// The mode is set before the two ends. The ASSERT leaves only this function, not the test that
// called it, but still marks that test as failed.
void BlockSetzen(test::TTestEditor& e, bool spalten, Grenzen g) {
    e.AuswahlmodusSetzen(spalten ? smColumnBlock : smNonInclusiveBlock);
    e.BlockanfangSetzen(g.Anfang);
    e.BlockendeSetzen(g.Ende);
    ASSERT_TRUE(e.BlockMarkiert());
}

TEST(Blockbefehle, Faelle) {
    const Zeilen drei{"abcdefgh", "ijklmnop", "qrstuvwx"};
    // Copying {1, 2} to {2, 3} takes "bcdefgh" and "ij"; at {3, 4} they split "qrstuvwx" after
    // "qrs". Moving columns 2 and 3 to column 7 of the same lines removes them first, so they land
    // behind "adef". A column block put on the last line gets a new line for its second row.
    // Shifting a stream block leaves out the end line when the end column is 1. Shifting left
    // takes away a leading blank from whole lines, but in a column block the character at the
    // block's first column, here "c" and "k".
    const Fall faelle[] = {
        {"Kopieren Strom", false, drei, {{1, 2}, {2, 3}}, {3, 4}, B::BlockKopieren,
         {"abcdefgh", "ijklmnop", "qrsbcdefgh", "ijtuvwx"}},
        {"Kopieren Strom einzeilig", false, drei, {{1, 2}, {1, 4}}, {3, 1}, B::BlockKopieren,
         {"abcdefgh", "ijklmnop", "bcqrstuvwx"}},
        {"Kopieren Spalten", true, drei, {{1, 2}, {2, 4}}, {2, 7}, B::BlockKopieren,
         {"abcdefgh", "ijklmnbcop", "qrstuvjkwx"}},
        {"Verschieben einzeilig in andere Zeile", false, drei, {{1, 2}, {1, 4}}, {3, 3}, B::BlockVerschieben,
         {"adefgh", "ijklmnop", "qrbcstuvwx"}},
        {"Verschieben nach links auf der Anfangszeile", false, drei, {{1, 4}, {1, 6}}, {1, 2}, B::BlockVerschieben,
         {"adebcfgh", "ijklmnop", "qrstuvwx"}},
        {"Verschieben nach rechts auf der Endzeile", false, drei, {{1, 2}, {1, 4}}, {1, 7}, B::BlockVerschieben,
         {"adefbcgh", "ijklmnop", "qrstuvwx"}},
        {"Verschieben mehrzeilig links auf der Anfangszeile", false, drei, {{1, 4}, {2, 3}}, {1, 2}, B::BlockVerschieben,
         {"adefgh", "ijbcklmnop", "qrstuvwx"}},
        {"Verschieben mehrzeilig rechts auf der Endzeile", false, drei, {{1, 4}, {2, 3}}, {2, 6}, B::BlockVerschieben,
         {"abcklmdefgh", "ijnop", "qrstuvwx"}},
        {"Verschieben im Block tut nichts", false, drei, {{1, 2}, {3, 3}}, {2, 5}, B::BlockVerschieben, drei},
        {"Verschieben Spalten nach rechts", true, drei, {{1, 2}, {2, 4}}, {1, 7}, B::BlockVerschieben,
         {"adefbcgh", "ilmnjkop", "qrstuvwx"}},
        {"Verschieben Spalten in andere Zeile", true, drei, {{1, 2}, {2, 4}}, {3, 1}, B::BlockVerschieben,
         {"adefgh", "ilmnop", "bcqrstuvwx", "jk"}},
        {"Verschieben Spalten in den Block tut nichts", true, drei, {{1, 2}, {2, 4}}, {1, 3}, B::BlockVerschieben, drei},
        {"Entfernen Strom", false, drei, {{1, 3}, {3, 2}}, {1, 1}, B::BlockEntfernen, {"abrstuvwx"}},
        {"Entfernen Spalten", true, drei, {{1, 3}, {3, 5}}, {1, 1}, B::BlockEntfernen, {"abefgh", "ijmnop", "qruvwx"}},
        {"Einruecken Strom", false, {"a", "b", "c"}, {{1, 1}, {3, 1}}, {1, 1}, B::BlockNachRechts, {" a", " b", "c"}},
        {"Einruecken Strom mit Endspalte", false, {"a", "b"}, {{1, 1}, {2, 2}}, {1, 1}, B::BlockNachRechts, {" a", " b"}},
        {"Einruecken Spalten", true, drei, {{1, 3}, {2, 5}}, {1, 1}, B::BlockNachRechts,
         {"ab cdefgh", "ij klmnop", "qrstuvwx"}},
        {"Ausruecken Strom", false, {"  a", " b", " c"}, {{1, 1}, {3, 1}}, {1, 1}, B::BlockNachLinks, {" a", "b", " c"}},
        {"Ausruecken Strom ohne Leerzeichen", false, drei, {{1, 1}, {3, 3}}, {1, 1}, B::BlockNachLinks, drei},
        {"Ausruecken Spalten", true, drei, {{1, 3}, {2, 5}}, {1, 1}, B::BlockNachLinks, {"abdefgh", "ijlmnop", "qrstuvwx"}},
    };
    for (const Fall& f : faelle) {
        // A new environment for each row keeps block, options and undo steps of one case out of
        // the next.
        tUmgebung u;
        auto& e = u.Editor();
        TextSetzen(e, f.Text);
        BlockSetzen(e, f.Spalten, f.Block);
        e.CursorSetzen(f.Cursor);
        Befehl(e, f.Befehl);
        e.ArbeitszeileSichern();
        EXPECT_EQ(e.Zeilen(), f.Erwartet) << f.Name;
        ZustandPruefen(e, f.Name);
        // Rows that leave the text alone have nothing to undo. For the others a single undo must
        // bring back the whole text, even when the command touched several lines.
        if (e.Zeilen() != f.Text) {
            EXPECT_TRUE(e.GeaendertLesen()) << f.Name;
            e.Rueckgaengig();
            EXPECT_EQ(e.Zeilen(), f.Text) << f.Name << " (Undo)";
            ZustandPruefen(e, std::string(f.Name) + " (Undo)");
        }
    }
}

// Gives the marked text for comparisons. Without a block it returns a readable marker, so a
// failing comparison shows the reason.
std::string Blocktext(test::TTestEditor& e) {
    tTextblock text;
    if (!e.BlockAlsText(text)) return "<kein Block>";
    // The block text carries one more character at its end, which is cut off here.
    return text.substr(0, text.size() - 1);
}

TEST(Blockbefehle, VerschiebenMehrzeiligHinterDenBlock) {
    tUmgebung u;
    auto& e = u.Editor();
    Zeilen text;
    for (int i = 1; i <= 12; ++i) text.push_back("L" + std::to_string(i));
    text[2] = "abcdefgh";
    text[5] = "uvwxyz";
    text[9] = "0123456789";
    TextSetzen(e, text);
    BlockSetzen(e, false, {{3, 5}, {6, 2}});
    const std::string block = Blocktext(e);
    e.CursorSetzen({10, 4});
    Befehl(e, B::BlockVerschieben);
    // Lines 4 to 6 now follow line 10; the three lines at the seams are put together.
    EXPECT_EQ(e.Zeilen(), (Zeilen{"L1", "L2", "abcdvwxyz", "L7", "L8", "L9", "012efgh", "L4", "L5", "u3456789", "L11",
                                  "L12"}));
    // The block must travel with its text: the same characters are still marked, now at other
    // positions.
    EXPECT_EQ(Blocktext(e), block);
    TEditorPos anfang, ende;
    e.BlockanfangLesen(anfang);
    e.BlockendeLesen(ende);
    EXPECT_EQ(anfang, (TEditorPos{7, 4}));
    EXPECT_EQ(ende, (TEditorPos{10, 2}));
    EXPECT_EQ(e.CursorLesen(), anfang);
    ZustandPruefen(e, "Verschieben");
    e.Rueckgaengig();
    EXPECT_EQ(e.Zeilen(), text);
    ZustandPruefen(e, "Undo");
    // And back in front of the block.
    BlockSetzen(e, false, {{6, 2}, {9, 3}});
    const std::string zweiter = Blocktext(e);
    // The block is now "vwxyz", L7, L8 and "L9". At {2, 2} it splits "L2", so "L" gets the first
    // piece and "2" follows the last one; "u" stays behind with nothing after it.
    e.CursorSetzen({2, 2});
    Befehl(e, B::BlockVerschieben);
    EXPECT_EQ(e.Zeilen(), (Zeilen{"L1", "Lvwxyz", "L7", "L8", "L92", "abcdefgh", "L4", "L5", "u", "0123456789",
                                  "L11", "L12"}));
    EXPECT_EQ(Blocktext(e), zweiter);
    ZustandPruefen(e, "nach vorn");
}

TEST(Blockbefehle, VerschiebenUeberDieZeilengrenzeWirdAbgelehnt) {
    tUmgebung u;
    auto& e = u.Editor();
    // The lengths are chosen around the limit of 255 characters: 100, 200, 251 and 4.
    const Zeilen text{std::string(100, 'a'), std::string(200, 'b'), "x" + std::string(250, 'c'), "ende"};
    TextSetzen(e, text);
    // One line: 100 characters into a line of 200 would pass 255.
    BlockSetzen(e, false, {{1, 1}, {1, 101}});
    e.CursorSetzen({2, 5});
    Befehl(e, B::BlockVerschieben);
    EXPECT_EQ(e.Zeilen(), text);
    // A refused move beeps once. The list keeps growing, so the second refusal below makes it two.
    EXPECT_EQ(u.Attrappe.Pieptoene.size(), 1u);
    // Several lines: the cursor line would receive the first line's 100 characters.
    BlockSetzen(e, false, {{1, 1}, {2, 3}});
    // 199 characters stand before the cursor, and 100 more would make 299. The other seams would
    // fit: 198 characters stay on the first line, and "bb" with the remaining 52 makes 54.
    e.CursorSetzen({3, 200});
    Befehl(e, B::BlockVerschieben);
    EXPECT_EQ(e.Zeilen(), text);
    EXPECT_EQ(u.Attrappe.Pieptoene.size(), 2u);
    // A refused move must not leave an undo step, or the next undo would appear to do nothing.
    EXPECT_EQ(e.UndoAnzahl(), 0);
}

TEST(Blockbefehle, VerborgenerBlockWirdNurGezeigt) {
    for (B b : {B::BlockKopieren, B::BlockVerschieben}) {
        tUmgebung u;
        auto& e = u.Editor();
        TextSetzen(e, {"abcdef", "ghi"});
        BlockSetzen(e, false, {{1, 2}, {1, 4}});
        // With the block hidden, the first copy or move only brings it back into view. The text
        // has to stay as it is although the cursor is at a valid target.
        e.BlockVerbergen();
        e.CursorSetzen({2, 1});
        Befehl(e, b);
        EXPECT_EQ(e.Zeilen(), (Zeilen{"abcdef", "ghi"}));
        EXPECT_TRUE(e.BlockMarkiert());
    }
}

TEST(Blockbefehle, Zwischenablage) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"eins zwei", "drei"});
    // Shift+Insert with an empty clipboard changes nothing.
    EXPECT_FALSE(e.Einfuegen());
    EXPECT_EQ(e.Zeilen(), (Zeilen{"eins zwei", "drei"}));
    BlockSetzen(e, false, {{1, 6}, {2, 3}});
    // The key codes are held in variables because TasteGedrueckt takes them by reference and can
    // change them. Insert is 45, with 512 added for Ctrl and 1024 for Shift.
    tTastencode strgEinfg = 557;  // Ctrl+Insert copies
    e.TasteGedrueckt(strgEinfg, 1);
    EXPECT_EQ(u.Attrappe.Zwischenablage["text/plain"], "zwei\r\ndr");
    tTastencode umschaltEntf = 1070;  // Shift+Delete cuts
    e.TasteGedrueckt(umschaltEntf, 1);
    // The cut joins the rest of both lines: "eins " and "ei".
    EXPECT_EQ(e.Zeilen(), (Zeilen{"eins ei"}));
    e.CursorSetzen({1, 1});
    tTastencode umschaltEinfg = 1069;  // Shift+Insert pastes
    e.TasteGedrueckt(umschaltEinfg, 1);
    e.ArbeitszeileSichern();
    // The pasted line end splits the text at the cursor, so "dr" is put in front of "eins ei".
    EXPECT_EQ(e.Zeilen(), (Zeilen{"zwei", "dreins ei"}));
    // Persistent blocks: the pasted text becomes the block.
    EXPECT_EQ(Blocktext(e), "zwei\r\ndr");
    // Umlauts travel as UTF-8 on the clipboard.
    u.Attrappe.Zwischenablage["text/plain"] = "Grüße";
    e.CursorSetzen({1, 1});
    EXPECT_TRUE(e.Einfuegen());
    e.ArbeitszeileSichern();
    // The document holds one byte per character, so the UTF-8 pairs become FC and DF. The literal
    // is split because "e" is a hex digit and would otherwise belong to the escape before it.
    EXPECT_EQ(e.Zeilen()[0], "Gr\xFC\xDF" "ezwei");
}

TEST(Blockbefehle, NurLesen) {
    tUmgebung u;
    auto& e = u.Editor();
    TextSetzen(e, {"abcdef", "ghi"});
    BlockSetzen(e, false, {{1, 2}, {1, 4}});
    // Set only after text and block are in place, so the commands meet a marked block they could
    // act on.
    e.NurLesenSetzen(true);
    e.CursorSetzen({2, 2});
    for (B b : {B::BlockKopieren, B::BlockVerschieben, B::BlockEntfernen, B::BlockNachRechts, B::BlockNachLinks,
                B::Ausschneiden, B::Einfuegen})
        Befehl(e, b);
    EXPECT_EQ(e.Zeilen(), (Zeilen{"abcdef", "ghi"}));
    // Copying to the clipboard still works.
    Befehl(e, B::Kopieren);
    // This also shows that the refused commands left the block marked where it was.
    EXPECT_EQ(u.Attrappe.Zwischenablage["text/plain"], "bc");
}

// Gives each file test an empty directory of its own, which exists from SetUp to TearDown.
class BlockdateiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process number and test name keep tests apart that run at the same time.
        verzeichnis_ = std::filesystem::temp_directory_path() /
                       ("km_blockdatei_" + std::to_string(::getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process number may have left, since one test
        // counts the files in here.
        std::filesystem::remove_all(verzeichnis_);
        std::filesystem::create_directories(verzeichnis_);
    }
    void TearDown() override { std::filesystem::remove_all(verzeichnis_); }
    std::string Pfad(const std::string& name) const { return (verzeichnis_ / name).string(); }
    // Binary mode keeps "\r\n" as written. A file that cannot be opened reads as an empty string.
    static std::string Lesen(const std::string& pfad) {
        std::ifstream datei(pfad, std::ios::binary);
        return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
    }
    static void Schreiben(const std::string& pfad, const std::string& inhalt) {
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the editor opens the file.
        std::ofstream(pfad, std::ios::binary) << inhalt;
    }
    std::filesystem::path verzeichnis_;
};

TEST_F(BlockdateiTest, LesenFuegtAmCursorEin) {
    tUmgebung u;
    // The expected titles and messages are German. The language is set outside the editor, so the
    // end of the test puts the default back.
    SpracheSetzen(tLanguage::tLngGerman);
    auto& e = u.Editor();
    TextSetzen(e, {"abc", "def"});
    // The mask is offered as the dialog's file name, and its ending becomes the default ending
    // "txt".
    e.Dateimaske = "*.txt";
    Schreiben(Pfad("teil.txt"), "X1\r\nX2");
    u.Attrappe.Dateidialogantworten.push_back(Pfad("teil.txt"));
    e.CursorSetzen({1, 2});
    tTastencode strgK = StrgK, r = 'R' + 512;
    e.TasteGedrueckt(strgK, 1);
    e.TasteGedrueckt(r, 1);
    ASSERT_EQ(u.Attrappe.Dateidialoge.size(), 1u);
    EXPECT_EQ(u.Attrappe.Dateidialoge[0].Titel, "Lese Block aus Datei");
    EXPECT_EQ(u.Attrappe.Dateidialoge[0].Dateiname, "*.txt");
    EXPECT_EQ(u.Attrappe.Dateidialoge[0].Standardendung, "txt");
    EXPECT_FALSE(u.Attrappe.Dateidialoge[0].Speichern);
    e.ArbeitszeileSichern();
    // The file has no line end after "X2", so the rest of the split line, "bc", follows it
    // directly.
    EXPECT_EQ(e.Zeilen(), (Zeilen{"aX1", "X2bc", "def"}));
    // A file that is not there: the message names it without its directory.
    u.Attrappe.Dateidialogantworten.push_back(Pfad("fehlt.txt"));
    e.BlockAusDateiLesen();
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "Datei fehlt.txt nicht gefunden.");
    e.ArbeitszeileSichern();
    EXPECT_EQ(e.Zeilen(), (Zeilen{"aX1", "X2bc", "def"}));
    // Cancelled: nothing.
    e.BlockAusDateiLesen();
    // No dialog answer was queued this time, which the fake dialog reports as cancelled; the count
    // of messages stays at one.
    EXPECT_EQ(u.Attrappe.Meldungen.size(), 1u);
    SpracheSetzen(tLanguage::tLngDefault);
}

TEST_F(BlockdateiTest, SchreibenFragtVorDemUeberschreiben) {
    tUmgebung u;
    SpracheSetzen(tLanguage::tLngGerman);
    auto& e = u.Editor();
    TextSetzen(e, {"eins zwei", "drei"});
    // Without backups, replacing the file leaves no extra copy that would disturb the count of
    // files at the end.
    e.EditOptionsSetzen(EditOptionsVorgabe & ~eoCreateBackups);
    BlockSetzen(e, false, {{1, 6}, {2, 3}});
    const std::string ziel = Pfad("block.txt");
    Schreiben(ziel, "alt");
    // No: the file stays.
    u.Attrappe.Dateidialogantworten.push_back(ziel);
    u.Attrappe.Meldungsantworten.push_back(mrNo);
    e.BlockInDateiSchreiben();
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "Datei " + ziel + " existiert bereits. Überschreiben?");
    EXPECT_EQ(u.Attrappe.Dateidialoge.back().Titel, "Schreibe Block in Datei");
    EXPECT_TRUE(u.Attrappe.Dateidialoge.back().Speichern);
    EXPECT_EQ(Lesen(ziel), "alt");
    // Yes: the block is written, even from a read-only document.
    e.NurLesenSetzen(true);
    u.Attrappe.Dateidialogantworten.push_back(ziel);
    u.Attrappe.Meldungsantworten.push_back(mrYes);
    e.BlockInDateiSchreiben();
    EXPECT_EQ(Lesen(ziel), "zwei\r\ndr");
    // A new file is written without a question; no temporary file is left behind.
    u.Attrappe.Dateidialogantworten.push_back(Pfad("neu.txt"));
    e.BlockInDateiSchreiben();
    EXPECT_EQ(Lesen(Pfad("neu.txt")), "zwei\r\ndr");
    // One question each for the No and the Yes; the new file added none.
    EXPECT_EQ(u.Attrappe.Meldungen.size(), 2u);
    // Only block.txt and neu.txt may be in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(verzeichnis_), std::filesystem::directory_iterator()),
              2);
    SpracheSetzen(tLanguage::tLngDefault);
}

TEST(Blockbefehle, InAnderenEditorKopieren) {
    tUmgebung u;
    auto& quelle = u.Editor();
    // A second editor in the same environment, so source and target stand side by side.
    auto& ziel = u.Editor();
    TextSetzen(quelle, {"abcdef"});
    TextSetzen(ziel, {"123"});
    BlockSetzen(quelle, false, {{1, 2}, {1, 5}});
    ziel.CursorSetzen({1, 2});
    quelle.BlockInEditorKopieren(ziel);
    ziel.ArbeitszeileSichern();
    // "bcd" goes in at the target's own cursor, behind "1"; the source keeps both its text and its
    // block.
    EXPECT_EQ(ziel.Zeilen(), Zeilen{"1bcd23"});
    EXPECT_EQ(quelle.Zeilen(), Zeilen{"abcdef"});
    EXPECT_TRUE(quelle.BlockMarkiert());
}

}  // namespace
}  // namespace km
