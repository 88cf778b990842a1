#include "processing/templates/output_line.h"

#include <gtest/gtest.h>

#include <string>

#include "base/files/output_files.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

void Tausch(const std::string& vorher, const std::string& nachher) {
    tTau t;
    t.Vorher = vorher;
    t.Nachher = nachher;
    Ausgabezeilen.Tauscheliste.push_back(t);
}

class Ausgabezeile : public test::FirmaTest {};

TEST_F(Ausgabezeile, GeschuetzteKlammernHinUndZurueck) {
    const std::string s = KlammernSchuetzen("a \"[\"KONTO\"]\" \"{\"\"}\" \"<\"x\">\" [FIRMA]");
    EXPECT_EQ(s.find('"'), std::string::npos);
    EXPECT_EQ(s.find("[FIRMA]"), s.size() - 7);  // unquoted brackets stay brackets
    EXPECT_EQ(s.find("[KONTO"), std::string::npos);
    EXPECT_EQ(GeschuetzteKlammernAufloesen(s), "a [KONTO] {} <x> [FIRMA]");
    // a quote shared by two quoted brackets: the second pass catches the second one
    EXPECT_EQ(GeschuetzteKlammernAufloesen(KlammernSchuetzen("\"[\"[\"")), "[[\"");
    // a single marker byte without its twin is no marker
    const std::string einzeln = std::string("x") + static_cast<char>(0xEC) + "y";
    EXPECT_EQ(GeschuetzteKlammernAufloesen(einzeln), einzeln);
}

TEST_F(Ausgabezeile, TauscheInReihenfolgeUndBegrenzt) {
    Tausch("Euro", "EUR");
    Tausch("x", "");
    Tausch("a", "aa");  // the new text holds the old one: each occurrence once
    EXPECT_EQ(TauscheAnwenden("3 Euro, 4 Euro xx"), "3 EUR, 4 EUR ");
    EXPECT_EQ(TauscheAnwenden("Bank"), "Baank");
    Ausgabezeilen.Tauscheliste.clear();
    Tausch("ab", "b");  // the first occurrence again and again: "aab" -> "ab" -> "b"
    EXPECT_EQ(TauscheAnwenden("aab"), "b");
    Ausgabezeilen.Tauscheliste.clear();
    Tausch("a", "bcd");  // grows until the line reaches 226 characters
    const std::string lang = TauscheAnwenden(std::string(200, 'a'));
    EXPECT_GE(lang.size(), 226u);
    EXPECT_LT(lang.size(), 230u);
    Ausgabezeilen.Tauscheliste.clear();
    Tausch("a", "a");
    EXPECT_EQ(TauscheAnwenden("aaa"), "aaa");
}

TEST_F(Ausgabezeile, SchreibtMitTauschUndKlammern) {
    Tausch("Euro", "EUR");
    ASSERT_TRUE(rewritedat("AUS.TXT"));
    const std::string name = Ausgabe.AusgabedateiName;
    AusgabezeileSchreiben(KlammernSchuetzen("10 Euro \"[\"netto\"]\""));
    AusgabezeileDirektSchreiben("Euro bleibt");
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(name), "10 EUR [netto]\r\nEuro bleibt\r\n");
}

}  // namespace
}  // namespace km
