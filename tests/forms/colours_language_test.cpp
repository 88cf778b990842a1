/*
 * Checks the conversion between colour values, names and number texts, the arithmetic on colour
 * channels, and the table of interface texts in German and English. A colour value keeps red in
 * its lowest byte, while its number text is written with red highest, so several cases use unequal
 * channels to expose a swap. The language is shared state: a test that needs German or English
 * sets it before it reads texts.
 */
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "forms/colours.h"
#include "forms/language.h"
#include "forms_fixture.h"

namespace km {
namespace {

TEST(Farben, NamenUndWerte) {
    EXPECT_EQ(FarbnameErmitteln(0x00FF00), "clLime");
    EXPECT_EQ(FarbnameErmitteln(0xC0C0C0), "12632256");  // not in the table
    // The constant is 0xC6C6C6, as the lookup of "clsilver" below shows, which is why 0xC0C0C0
    // above comes out as a plain number.
    EXPECT_EQ(FarbnameErmitteln(clSilver), "clSilver");
    EXPECT_EQ(FarbnameErmitteln(clDefault), "clDefault");
    // red 0x56, green 0x34, blue 0x12: the text is the value with red in the high byte
    const tFarbe f = FarbeAusAnteilen(0x56, 0x34, 0x12);
    // The value of f is 0x123456, yet the text is the decimal form of 0x563412, 5649426; reading
    // it back must swap the bytes again.
    EXPECT_EQ(FarbnameErmitteln(f), std::to_string(0x563412));
    EXPECT_EQ(FarbwertErmitteln(std::to_string(0x563412)), f);
    EXPECT_EQ(FarbwertErmitteln("clsilver"), 0xC6C6C6);
    EXPECT_EQ(FarbwertErmitteln("CLBLUE"), 0xFF0000);
    EXPECT_EQ(FarbwertErmitteln("abc"), 0x20000000);
    EXPECT_EQ(FarbwertErmitteln(""), clDefault);
    EXPECT_EQ(FarbwertErmitteln("12x"), clDefault);
    // The round trip compares values, not names, so two names sharing one value would still pass.
    for (const auto& e : Farbnamen) EXPECT_EQ(FarbwertErmitteln(FarbnameErmitteln(e.Wert)), e.Wert) << e.Name;
}

TEST(Farben, AnteileMischenUndUeberblenden) {
    const tFarbe f = FarbeAusAnteilen(1, 2, 3);
    EXPECT_EQ(RotAnteil(f), 1);
    EXPECT_EQ(GruenAnteil(f), 2);
    EXPECT_EQ(BlauAnteil(f), 3);
    // Each channel is averaged and rounded down: (255 + 0) / 2 gives 127, 0x7F, not 0x80.
    EXPECT_EQ(FarbenMischen(0xFFFFFF, 0x000000), 0x7F7F7F);
    EXPECT_EQ(FarbenMischen(0x00FF00, clBlack), 0x007F00);
    // 255 * 0.5 = 127.5 rounds to even 128: 255 - 128 = 127
    EXPECT_EQ(FarbeUeberblenden(0xFFFFFF, 0x000000, 0.5), 0x7F7F7F);
    // 1 * 0.5 = 0.5 rounds to even 0; 3 * 0.5 = 1.5 rounds to 2
    EXPECT_EQ(FarbeUeberblenden(FarbeAusAnteilen(1, 3, 0), 0, 0.5), FarbeAusAnteilen(1, 1, 0));
    // The factor is the share of the second colour: 1 yields it entirely, 0 keeps the first.
    EXPECT_EQ(FarbeUeberblenden(0xFFFFFF, 0x000000, 2.0), 0x000000);   // clamped to 1
    EXPECT_EQ(FarbeUeberblenden(0x123456, 0x000000, -1.0), 0x123456);  // clamped to 0
    EXPECT_EQ(FarbeUeberblenden(0x000000, 0xFFFFFF, 1.0), 0xFFFFFF);
    // The lowest and third bytes, 0x44 and 0x22, change places; 0x33 and the top byte 0x11 stay.
    EXPECT_EQ(FarbkanaeleTauschen(0x11223344), 0x11443322);
}

class Sprachtabelle : public test::FensterTest {};

TEST_F(Sprachtabelle, DeutschUndEnglisch) {
    EXPECT_EQ(SpracheLesen(), tLanguage::tLngDefault);
    EXPECT_EQ(SprachtextHolen(0), "English");
    EXPECT_EQ(SprachtextHolen(101), "Case sensiti&ve");
    EXPECT_EQ(SprachtextHolen(4), "Cancel");
    EXPECT_EQ(SprachtextHolen(279), "Programm beenden ?");  // no English text given: German stays
    SpracheSetzen(tLanguage::tLngGerman);
    EXPECT_EQ(SpracheLesen(), tLanguage::tLngGerman);
    EXPECT_EQ(SprachtextHolen(0), "Deutsch");
    // The literal is split because a hex escape takes in every hex digit that follows, and the 'e'
    // would become part of it.
    EXPECT_EQ(SprachtextHolen(42), "&Schlie\xC3\x9F" "en");
    EXPECT_EQ(SprachtextHolen(101), "&Gro\xC3\x9F-/Kleinschreibung");
    EXPECT_EQ(SprachtextHolen(102), "Nur gan&ze W\xC3\xB6rter");
    // Sprachtext returns the internal encoding that _cp literals have, SprachtextHolen returns
    // UTF-8.
    EXPECT_EQ(Sprachtext(174), "Zeile wäre zu lang"_cp);
    // Valid numbers run from 0 to 279; those on either side give an empty text.
    EXPECT_EQ(SprachtextHolen(-1), "");
    EXPECT_EQ(SprachtextHolen(280), "");
    SpracheSetzen(tLanguage::tLngDutch);  // every other language is English
    EXPECT_EQ(SprachtextHolen(32), "&Yes");
}

TEST_F(Sprachtabelle, Formatieren) {
    SpracheSetzen(tLanguage::tLngGerman);
    EXPECT_EQ(SprachtextFormatieren(172, "BUCH.TXT"), "Datei BUCH.TXT nicht gefunden");
    // Umlauts of the argument and the entry are converted; '~' and "%s" in the argument stay.
    EXPECT_EQ(SprachtextFormatieren(178, "~/Bücher %s"_cp),
              "Datei ~/B\xC3\xBC" "cher %s existiert bereits. \xC3\x9C" "berschreiben?");
    EXPECT_EQ(SprachtextFormatieren(173, "x"), "Schreibfehler");  // no "%s"
    // A long path is not cut off.
    const std::string lang(300, 'x');
    EXPECT_EQ(SprachtextFormatieren(172, lang), "Datei " + lang + " nicht gefunden");
    SpracheSetzen(tLanguage::tLngDefault);
    EXPECT_EQ(SprachtextFormatieren(179, "abc"), "Search string abc not found");
}

TEST_F(Sprachtabelle, JederDeutscheTextIstDa) {
    SpracheSetzen(tLanguage::tLngGerman);
    // An empty entry fails with its number, since the index is streamed into the message.
    for (std::int32_t i = 0; i < 280; ++i) EXPECT_FALSE(Sprachtext(i).empty()) << i;
    EXPECT_EQ(Sprachtext(135), "TStream read Ausnahme (EStreamReadError) aufgetreten");
    EXPECT_EQ(Sprachtext(276),
              "Unerwartete Größe für die Eigenschaft eines Druck-Jobs. Es werden %d anstelle von %d Bytes benötigt."_cp);
}

}  // namespace
}  // namespace km
