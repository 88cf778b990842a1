// Word documents built byte by byte: the text range of the information block, the
// search for the text when that range is unusable, and damaged documents.
#include "editor/files/word_import.h"

#include <gtest/gtest.h>

#include <climits>

#include "forms/language.h"
#include "unit_helpers.h"

namespace km {
namespace {

using namespace std::string_literals;

void Zahl32Setzen(std::string& daten, std::size_t stelle, std::int32_t wert) {
    const auto w = static_cast<std::uint32_t>(wert);
    for (int i = 0; i < 4; ++i) daten[stelle + static_cast<std::size_t>(i)] = static_cast<char>((w >> (8 * i)) & 0xFF);
}

// A document of `groesse` bytes, zeros apart from the signature, with `text` at file
// offset 512 + textanfang and the range fields set to textanfang and textende.
std::string WordDatei(std::size_t groesse, std::int32_t textanfang, std::int32_t textende,
                      const std::string& text = {}) {
    std::string d(groesse, '\0');
    d[0] = '\xD0';
    d[1] = '\xCF';
    d[2] = '\x11';
    d[3] = '\xE0';
    Zahl32Setzen(d, 536, textanfang);
    Zahl32Setzen(d, 540, textende);
    if (!text.empty()) d.replace(512 + static_cast<std::size_t>(textanfang), text.size(), text);
    return d;
}

// As the file routines hand it over: with the closing zero.
tTextblock Block(const std::string& datei) {
    return datei + '\0';
}

// A field (begin, code, separator, result, end) disappears with its result; line and
// column breaks become line ends; the non-breaking hyphen and blank become plain.
const std::string Wordtext =
    "Hallo\x13 PAGE \x14" "3\x15 Welt\x0D" "Zeile\x0B" "zwei\x1E" "x\xA0y\x07\x0D" "Spalte\x0E" "Ende"s;
const std::string Klartext = "Hallo Welt\r\nZeile\r\nzwei-x y\r\nSpalte\r\nEnde\0"s;

TEST(WordImport, TextbereichDesInformationsblocks) {
    const std::int32_t anfang = 1024;
    const auto ende = anfang + static_cast<std::int32_t>(Wordtext.size()) - 1;
    tTextblock block = Block(WordDatei(3000, anfang, ende, Wordtext));
    std::string grund;
    ASSERT_EQ(WordDokumentLesen(block, grund), tWordImport::Konvertiert);
    EXPECT_EQ(block, Klartext);
    EXPECT_TRUE(grund.empty());
}

TEST(WordImport, KleineDateienUndAndereDateienBleiben) {
    const auto ende = 1024 + static_cast<std::int32_t>(Wordtext.size()) - 1;
    std::string grund;
    // 2576 bytes are never a Word document, 2577 are.
    tTextblock klein = Block(WordDatei(2576, 1024, ende, Wordtext));
    const tTextblock vorher = klein;
    EXPECT_EQ(WordDokumentLesen(klein, grund), tWordImport::KeinWord);
    EXPECT_EQ(klein, vorher);
    tTextblock gerade = Block(WordDatei(2577, 1024, ende, Wordtext));
    EXPECT_EQ(WordDokumentLesen(gerade, grund), tWordImport::Konvertiert);
    EXPECT_EQ(gerade, Klartext);

    // A text that ends with the file lacks only the byte after the range's end.
    const std::string amEnde = "Schluss";
    const auto anfangAmEnde = 3000 - 512 - static_cast<std::int32_t>(amEnde.size());
    tTextblock bisEnde = Block(WordDatei(3000, anfangAmEnde, 3000 - 512, amEnde));
    EXPECT_EQ(WordDokumentLesen(bisEnde, grund), tWordImport::Konvertiert);
    EXPECT_EQ(bisEnde, amEnde + '\0');

    std::string text(3000, 'a');
    tTextblock kein = Block(text);
    EXPECT_EQ(WordDokumentLesen(kein, grund), tWordImport::KeinWord);
    EXPECT_EQ(kein, text + '\0');
}

TEST(WordImport, TextsucheWennDerBereichUnbrauchbarIst) {
    // Range of one byte: the text is looked for after ten zeros at 512 + 1280.
    std::string d = WordDatei(3000, 0, 0);
    d.replace(1792, 11, "Text\rmehr\0\0"s);
    tTextblock block = Block(d);
    std::string grund;
    ASSERT_EQ(WordDokumentLesen(block, grund), tWordImport::Konvertiert);
    EXPECT_EQ(block, "Text\r\nmehr\0"s);

    // Text up to the end of the file, without a pair of zeros after it.
    std::string bisEnde = WordDatei(3000, 0, 0);
    bisEnde.replace(2816, 184, std::string(184, 'x'));
    tTextblock block2 = Block(bisEnde);
    ASSERT_EQ(WordDokumentLesen(block2, grund), tWordImport::Konvertiert);
    EXPECT_EQ(block2, std::string(184, 'x') + '\0');
}

TEST(WordImport, BeschaedigteDokumenteGebenEinenGrundUndKeinenText) {
    SpracheSetzen(tLanguage::tLngGerman);
    const std::int32_t groesse = 3000;
    const struct {
        std::int32_t anfang;
        std::int32_t ende;
    } faelle[] = {
        {INT_MAX, INT_MAX},           // far beyond the file
        {-600, 100},                  // before the file
        {1024, groesse - 511},        // end beyond the file
        {1024, groesse},
        {groesse - 512, groesse},     // start at the file's end
        {INT_MIN, INT_MAX},           // count overflows 32 bits
        {1024, INT_MAX},
        {0, 0},                       // unusable range and no text to be found
        {100, 50},                    // end before start
    };
    for (const auto& f : faelle) {
        tTextblock block = Block(WordDatei(static_cast<std::size_t>(groesse), 0, 0));
        Zahl32Setzen(block, 536, f.anfang);
        Zahl32Setzen(block, 540, f.ende);
        std::string grund;
        EXPECT_EQ(WordDokumentLesen(block, grund), tWordImport::Beschaedigt) << f.anfang << " " << f.ende;
        EXPECT_EQ(block, "\0"s);
        EXPECT_FALSE(grund.empty());
    }
    const std::string meldung = WordBeschaedigtMeldung("alt.doc", "kein Textbereich gefunden");
    EXPECT_EQ(meldung, "Word-Dokument alt.doc ist besch\xE4" "digt: kein Textbereich gefunden");
}

// Every pair of range values near the file's edges is either converted within the
// file or reported; the address sanitizer watches for reads outside.
TEST(WordImport, KeinLesenAusserhalbDerDatei) {
    const std::int32_t groesse = 2600;
    const std::int32_t werte[] = {INT_MIN, -513, -512, -1, 0, 1, 2, 3, 1000, groesse - 514, groesse - 513,
                                  groesse - 512, groesse - 511, groesse, INT_MAX};
    for (const auto a : werte) {
        for (const auto e : werte) {
            std::string d = WordDatei(static_cast<std::size_t>(groesse), 0, 0);
            for (std::size_t i = 1800; i < d.size(); ++i) d[i] = 'w';
            Zahl32Setzen(d, 536, a);
            Zahl32Setzen(d, 540, e);
            // The block exactly as large as the file plus its zero, so that any read
            // beyond it is caught.
            tTextblock block = Block(d);
            block.shrink_to_fit();
            std::string grund;
            const tWordImport art = WordDokumentLesen(block, grund);
            EXPECT_NE(art, tWordImport::KeinWord);
            ASSERT_FALSE(block.empty());
            EXPECT_EQ(block.back(), '\0');
            EXPECT_LE(block.size(), 2 * d.size());
        }
    }
}

// The hook as the general editor sets it, with the editor's fields.
class TWordEditor : public test::TTestEditor {
public:
    using TTestEditor::TTestEditor;
    bool ZeilenendenWandeln = true;
    bool WordErkennen = true;
    bool WordAnsiAnzeigen = true;
    bool WordKonvertiert = false;
    tFileReturnType Zeilenende = fr_PC;
    void NachDateiLesen(tTextblock& block) override {
        DateiformNachLesen(*this, block, ZeilenendenWandeln, WordErkennen, WordAnsiAnzeigen, WordKonvertiert,
                           Zeilenende);
    }
};

TEST(WordImport, LadenImEditor) {
    test::tTestverzeichnis v;
    test::tUmgebung u;
    SpracheSetzen(tLanguage::tLngGerman);
    std::unique_ptr<TWordEditor> halter(Erzeugen<TWordEditor>(nullptr));
    TWordEditor& e = *halter;
    e.GrenzenSetzen(0, 0, 600, 400);
    e.HandleSicherstellen();
    e.Einrichten();

    const auto ende = 1024 + static_cast<std::int32_t>(Wordtext.size()) - 1;
    const std::string gut = v.Name("brief.doc");
    test::DateiSchreiben(gut, WordDatei(3000, 1024, ende, Wordtext));
    e.AnzeigeAnsiSetzen(false);
    ASSERT_TRUE(e.DateiLaden(gut));
    EXPECT_TRUE(e.WordKonvertiert);
    EXPECT_TRUE(e.AnzeigeAnsiLesen());
    EXPECT_TRUE(e.DateiAnsiLesen());
    EXPECT_EQ(e.ZeilentextLesen(1), "Hallo Welt");
    EXPECT_EQ(e.ZeilentextLesen(3), "zwei-x y");
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());

    // A damaged document: one message naming the file, an empty text, still marked
    // converted so that it is never written over the original.
    const std::string kaputt = v.Name("kaputt.doc");
    test::DateiSchreiben(kaputt, WordDatei(3000, 2000, 9000));
    test::TextSetzen(e, {""});
    ASSERT_TRUE(e.DateiLaden(kaputt));
    EXPECT_TRUE(e.WordKonvertiert);
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_NE(u.Attrappe.Meldungen[0].Text.find("kaputt.doc ist beschädigt"), std::string::npos)
        << u.Attrappe.Meldungen[0].Text;
    EXPECT_EQ(e.ZeilenanzahlLesen(), 1);
    EXPECT_EQ(e.ZeilentextLesen(1), "");

    // Any other file goes to the line-end forms.
    const std::string mac = v.Name("mac.txt");
    test::DateiSchreiben(mac, "eins\rzwei");
    test::TextSetzen(e, {""});
    ASSERT_TRUE(e.DateiLaden(mac));
    EXPECT_FALSE(e.WordKonvertiert);
    EXPECT_EQ(e.Zeilenende, fr_Mac);
    EXPECT_EQ(e.ZeilentextLesen(2), "zwei");
}

}  // namespace
}  // namespace km
