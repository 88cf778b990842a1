/*
 * Checks the neutral answers of the bare screen class, the rule by which output clears
 * VerarbeitungOk, and the conversion of literals by _cp. The rule is tested on the fixture's
 * Schirm, since the base class leaves the flag alone.
 */
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "base/frontend.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

TEST(Frontend, BareBaseInstanceAnswersNeutrally) {
    tBildschirmAllgemein b;
    EXPECT_FALSE(b.FehlerNichtWerten);
    EXPECT_TRUE(b.Beschaeftigt);
    EXPECT_EQ(b.JahrName(), "XX");
    EXPECT_EQ(b.JahrBasiscode(), BasisJahrBasiscode);
    EXPECT_DOUBLE_EQ(b.Waehrungsfaktor(1), 1.0);
    EXPECT_EQ(b.DialogAktivieren(0, "X.DLG", 0), -1);
    EXPECT_EQ(b.ElementdefinitionHolen(1, 0), "");
    EXPECT_EQ(b.PlatzhalterAufloesen("[FIRMA]", 0, 0), "[FIRMA]");
    EXPECT_EQ(b.BenutzerdatenPfad("/a/b.txt", true), "/a/b.txt");
    EXPECT_FALSE(b.BenutzerdatenverzeichnisSichern());
    EXPECT_EQ(b.IniDateiname(), "?????.ini");
    EXPECT_EQ(b.HauptfensterHandle(), 0u);
    // The base shows nothing and so leaves the ok flag alone.
    b.VerarbeitungOk = true;
    b.ZeileZeigen("Fehler", true);
    b.FundstelleMelden(2, "Fehler", "BUCH.TXT", 1, "x", "y");
    EXPECT_TRUE(b.VerarbeitungOk);
}

class FrontendRegel : public test::FirmaTest {};

TEST_F(FrontendRegel, ErrorOutputClearsOkUnlessKeptAndRedTextNever) {
    // The flag is only ever cleared by output, so the calls that must leave it alone come first.
    Schirm.FehlerNichtWerten = true;
    Schirm.ZeileZeigen("Hinweis", true);
    EXPECT_TRUE(Schirm.VerarbeitungOk);
    Schirm.FehlerNichtWerten = false;
    Schirm.TextZeigen("rot", true);
    EXPECT_TRUE(Schirm.VerarbeitungOk);
    Schirm.ZeileZeigen("lese BUCH.TXT", false);
    EXPECT_TRUE(Schirm.VerarbeitungOk);
    // A finding clears the flag even if it is only called a warning.
    Schirm.FundstelleMelden(2, "Warnung", "BUCH.TXT", 3, "zeile", "nur eine Warnung");
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    // Set again by hand, otherwise the next check would pass because of the finding above.
    Schirm.VerarbeitungOk = true;
    Schirm.ZeileZeigen("Abbruch", true);
    EXPECT_FALSE(Schirm.VerarbeitungOk);
}

TEST(Cp1252Literal, ConvertsUmlautsAndEuroAtCompileTime) {
    constexpr auto t = "Größe €"_cp;
    // One byte per character makes 7; the same text in UTF-8 would have 11.
    static_assert(t.size() == 7);
    EXPECT_EQ(t, std::string_view("Gr\xF6\xDF" "e \x80"));
    EXPECT_EQ("„x“"_cp, std::string_view("\x84x\x93"));
}

}  // namespace
}  // namespace km
