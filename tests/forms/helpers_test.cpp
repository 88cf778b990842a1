/*
 * Checks the helpers that place controls from the bottom edge, wrap hints, parse font names,
 * format numbers, encode menu names and build controls. Cases that create controls or depend on
 * the screen run on the fixture's recording backend; the rest call free functions and compare
 * plain values. Controls store their top, while the placement helpers convert to and from
 * distances above the parent's lower edge. Text is passed in the internal code page but may be
 * stored as UTF-8, so the literals can differ between the two sides of a comparison.
 */
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "forms/control_helpers.h"
#include "forms/controls.h"
#include "forms_fixture.h"

namespace km {
namespace {

class Hilfen : public test::FensterTest {};

// The top is the form's height less the distance below and the control's height: 300 - 10 - 30 =
// 260. Moving by either measure keeps the height of 30, so a distance of 40 gives 230 and a lower
// edge at 100 gives 70.
TEST_F(Hilfen, KoordinatenVonUnten) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(0, 0, 400, 300);
    auto* c = LabelErzeugen(f.get(), 5, 10, 50, 30, "x");
    EXPECT_EQ(c->Oben(), 260);
    EXPECT_EQ(c->Links(), 5);
    EXPECT_EQ(AbstandUntenLesen(*c), 10);
    AbstandUntenSetzen(*c, 40);
    EXPECT_EQ(c->Oben(), 230);
    EXPECT_EQ(UnterkanteLesen(*c), 260);
    UnterkanteSetzen(*c, 100);
    EXPECT_EQ(c->Oben(), 70);
    EXPECT_EQ(YVonOben(*f, 20), 280);
    EXPECT_EQ(YVonUnten(*f, YVonOben(*f, 20)), 20);
    // Top is the larger value because y counts upwards here.
    EXPECT_EQ(ClientRechteckVonUnten(*f), (tRechteck{0, 300, 400, 0}));

    // A form is placed on the screen.
    attrappe->Bildschirm = {1024, 768};
    // With no parent, the form is measured against the screen height: 768 - 0 - 200 = 568.
    LageVonUntenSetzen(*f, 10, 0, 300, 200);
    EXPECT_EQ(f->Oben(), 568);
    EXPECT_EQ(f->Links(), 10);

    // A control without parent: a short beep and nothing changes.
    std::unique_ptr<tLabel> los(Erzeugen<tLabel>(nullptr));
    los->GrenzenSetzen(1, 2, 3, 4);
    LageVonUntenSetzen(*los, 10, 10, 10, 10);
    EXPECT_EQ(los->Oben(), 2);
    ASSERT_EQ(attrappe->Pieptoene.size(), 1u);
    EXPECT_EQ(attrappe->Pieptoene[0], std::make_pair(100, 50));
}

// The size is 700 x 500 at most, otherwise the screen less 100 each way: 640 - 100 = 540 and 480 -
// 100 = 380. At 800 x 600 both limits give the same result.
TEST_F(Hilfen, EditorfensterAufDreiBildschirmen) {
    EXPECT_EQ(EditorfensterPlatz(800, 600), RechteckAus(66, 33, 700, 500));
    EXPECT_EQ(EditorfensterPlatz(1920, 1080), RechteckAus(812, 193, 700, 500));
    EXPECT_EQ(EditorfensterPlatz(640, 480), RechteckAus(66, 33, 540, 380));
    attrappe->Bildschirm = {640, 480};
    // The form takes its place while it is created, so the fake screen has to be set first.
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    EXPECT_EQ(f->Links(), 66);
    EXPECT_EQ(f->Breite(), 540);
    EXPECT_EQ(f->Hoehe(), 380);
}

TEST(Hinweise, Umbrechen) {
    std::string mitBlank(70, 'a');
    mitBlank[39] = ' ';  // position 40
    // The break replaces the blank at index 39, leaving 39 and 30 characters. Without a blank the
    // text is cut after exactly 50.
    EXPECT_EQ(HinweisUmbrechen(mitBlank), std::string(39, 'a') + "\r\n" + std::string(30, 'a'));
    const std::string ohneBlank(70, 'b');
    EXPECT_EQ(HinweisUmbrechen(ohneBlank), std::string(50, 'b') + "\r\n" + std::string(20, 'b'));
    const std::string kurz(49, 'c');
    EXPECT_EQ(HinweisUmbrechen(kurz), kurz);
    std::string mitCr(80, 'd');
    // A carriage return already in the text leaves it untouched, although 80 characters exceed a
    // line.
    mitCr[10] = '\r';
    EXPECT_EQ(HinweisUmbrechen(mitCr), mitCr);
    // Several lines: every line ends at its last blank within 50 characters.
    std::string text;
    // Ten five-character pieces fill the 50 positions of a line, so 150 characters give three
    // lines.
    for (int i = 0; i < 30; ++i) text += "wort ";
    const std::string u = HinweisUmbrechen(text);
    std::size_t zeilenanfang = 0;
    int zeilen = 0;
    while (true) {
        const std::size_t ende = u.find("\r\n", zeilenanfang);
        const std::string zeile = u.substr(zeilenanfang, ende == std::string::npos ? std::string::npos : ende - zeilenanfang);
        EXPECT_LE(zeile.size(), 50u) << zeile;
        ++zeilen;
        if (ende == std::string::npos) break;
        zeilenanfang = ende + 2;
    }
    EXPECT_EQ(zeilen, 3);
}

TEST_F(Hilfen, HinweisAmSteuerelement) {
    std::unique_ptr<tButton> b(Erzeugen<tButton>(nullptr));
    HinweisSetzen(*b, "Größe"_cp);
    // The hint goes in as code page 1252 and is stored as UTF-8. The literal is split before the
    // e, which would otherwise be read as another hex digit.
    EXPECT_EQ(b->Hinweis(), "Gr\xC3\xB6\xC3\x9F" "e");
    EXPECT_TRUE(b->HinweisZeigen());
}

// Style words are recognised in either case, removed from the name and turned into flags. DEFAULT
// stands for the name of a default-constructed tSchrift.
TEST(Schriften, StilwoerterImNamen) {
    tSchrift s = SchriftErzeugen("Courier New BOLD", 10);
    EXPECT_EQ(s.Name, "Courier New");
    EXPECT_TRUE(s.Fett);
    EXPECT_FALSE(s.Kursiv);
    EXPECT_EQ(s.Groesse, 10);
    s = SchriftErzeugen("DEFAULT ITALIC", 12);
    EXPECT_EQ(s.Name, tSchrift().Name);
    EXPECT_TRUE(s.Kursiv);
    EXPECT_EQ(s.Groesse, 12);
    s = SchriftErzeugen("Arial bold italic", 9);
    EXPECT_EQ(s.Name, "Arial");
    EXPECT_TRUE(s.Fett && s.Kursiv);
    s = SchriftErzeugen("BOLD", 9);  // the style word alone leaves an empty name
    EXPECT_EQ(s.Name, "");
    EXPECT_EQ(SchriftnameLesen(SchriftErzeugen("Größe"_cp, 8)), "Größe"_cp);
    SchriftgroesseNormalSetzen(s);
    EXPECT_EQ(SchriftgroesseLesen(s), 12);
    SchriftgroesseKleinSetzen(s);
    EXPECT_EQ(s.Groesse, 8);
}

TEST(Zahlen, TexteUndListen) {
    EXPECT_EQ(ZahlAlsText(-42), "-42");
    EXPECT_EQ(ZahlAlsTextMitBreite(7, 3), "  7");
    EXPECT_EQ(ZahlAlsTextMitBreite(12345, 3), "12345");
    // Eight digits are the minimum and larger values take more, yet -1 gives eight F, not sixteen.
    EXPECT_EQ(HexZahlText(255), "$000000FF");
    EXPECT_EQ(HexZahlText(0x123456789AB), "$123456789AB");
    EXPECT_EQ(HexZahlText(-1), "$FFFFFFFF");
    EXPECT_EQ(KommazahlAlsText(3.14159, 8, 2), "    3.14");
    EXPECT_TRUE(ZahlInListe(3, {1, 2, 3}));
    EXPECT_FALSE(ZahlInListe(4, {1, 2, 3}));
    EXPECT_EQ(ErstesZeichen(""), '\0');
    EXPECT_EQ(ErstesZeichen("xy"), 'x');
    // An inch is 0.0254 m: 96 / 0.0254 = 3779.5 is rounded up to 3780.
    EXPECT_EQ(PunkteProMeter(96), 3780);
    EXPECT_EQ(PunkteProMeter(600), 23622);
    EXPECT_EQ(DruckerPunkteProMeterX(), 23622);
    std::string voll(255, 'z');
    EXPECT_EQ(std::string(AlsNullterminiert(voll)), std::string(255, 'z'));  // the last character stays
    void* block = nullptr;
    SpeicherAusBereichAnfordern(3, block, 16);
    ASSERT_NE(block, nullptr);
    // The release is given the same size as the request.
    SpeicherblockFreigeben(block, 16);
}

TEST(Menuenamen, HinUndZurueck) {
    // After the prefix MENU_, a character unfit for an identifier becomes an underscore and its
    // three-digit decimal code: Ö is 214, a full stop 046.
    EXPECT_EQ(MenuenameBilden("Öffnen..."_cp), "MENU__214ffnen_046_046_046");
    EXPECT_EQ(MenuetextAusNamen("MENU__214ffnen_046_046_046"), "Öffnen..."_cp);
    std::string alle;
    for (int c = 1; c < 256; ++c) alle += static_cast<char>(c);
    EXPECT_EQ(MenuetextAusNamen(MenuenameBilden(alle)), alle);
    // The underscore itself must be encoded too, or _123 would be decoded as a single character.
    EXPECT_EQ(MenuetextAusNamen(MenuenameBilden("a_123 b")), "a_123 b");
    EXPECT_EQ(MenuetextAusNamen("MENU_x_1"), "x_1");  // too few digits are copied
    EXPECT_EQ(MenuetextAusNamen("MEN"), "");
}

TEST_F(Hilfen, Fabriken) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(0, 0, 300, 200);
    auto* ok = BitBtnErzeugen(f.get(), 10, 10, 80, 30, tKnopfart::bkOK, "&Weiter", "Hinweis");
    EXPECT_EQ(ok->Beschriftung(), "&Weiter");  // the caption wins over the kind's
    EXPECT_EQ(ok->ModalResultWert, mrOk);
    EXPECT_EQ(ok->Eltern(), f.get());
    EXPECT_EQ(ok->Besitzer(), f.get());
    // Factories count from the bottom as well: 200 - 10 - 30 = 160.
    EXPECT_EQ(ok->Oben(), 160);
    EXPECT_TRUE(ok->TabStop);
    auto* l = LabelErzeugen(f.get(), 0, 0, 10, 10, "L");
    EXPECT_FALSE(l->AutoSize);
    auto* e = EditErzeugen(f.get(), 0, 0, 10, 10, "Text", "");
    EXPECT_TRUE(e->AutoSize);
    EXPECT_EQ(e->Beschriftung(), "Text");
    auto* sb = ScrollBarErzeugen(f.get(), 0, 0, 100, 17, tScrollBarKind::sbHorizontal);
    EXPECT_EQ(sb->Kind(), tScrollBarKind::sbHorizontal);
    auto* cb = ComboBoxErzeugen(f.get(), 0, 0, 10, 10, tComboBoxStil::csDropDownList);
    EXPECT_EQ(cb->Stil, tComboBoxStil::csDropDownList);
    EXPECT_EQ(f->Kinder().size(), 5u);
    EXPECT_TRUE(IstWinControl(ok));
    EXPECT_FALSE(IstWinControl(l));
    EXPECT_TRUE(IstSteuerelementMitFlaeche(l));
}

}  // namespace
}  // namespace km
