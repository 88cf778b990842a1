// Template expansion: switch lines, zero lines, the bracket clean-up, and a missing
// template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dlgfile/dialog_model.h"
#include "dialogs/template/template_expansion.h"
#include "dialogs_fixture.h"

namespace km::test {
namespace {

class Schablone : public DialogeTest {
  protected:
    void Vorlage(const std::string& inhalt) { DateiSchreiben("Buchungsdialoge/t.TXT", inhalt); }
    std::vector<std::string> Ausfuellen() {
        EXPECT_TRUE(SchablonendateiAusfuellen(d, "Buchungsdialoge/t.TXT"));
        return d.Ausgabezeilen;
    }
    tDialogdokument d;
};

TEST_F(Schablone, KlammernBereinigen) {
    struct Fall {
        const char* ein;
        const char* aus;
    } faelle[] = {
        {"A [!UNDEF!] B", "A  B"},
        {"A !UNDEF! B", "A !UNDEF! B"},  // no brackets: left alone
        {"x [1 :1 K] y", "x [K] y"},  // ":1 " to ":", "[1 " to "[", then "[:" to "["
        {"x [Text !UNDEF!] y", "x [Text y"},
        {"[0 a]", "[a]"},
    };
    for (const auto& f : faelle) {
        std::string z = f.ein;
        KlammernBereinigen(z);
        EXPECT_EQ(z, f.aus) << f.ein;
    }
}

TEST_F(Schablone, NullzeilenNurBeiEinemNullbetrag) {
    d.Elemente = {Element("Null", kmpTyp::kmpBetrag, "0,00"), Element("Klein", kmpTyp::kmpBetragFrei, "0,005"),
                  Element("Voll", kmpTyp::kmpBetrag, "12,00")};
    Vorlage("<Voll> vorher\r\n***NULLZEILEN NICHT\r\nA 1000:8400 <Null>\r\nB Menge <Klein>\r\nC 1000:8400 <Voll>\r\n"
            "***NULLZEILEN\r\nD <Null>\r\n");
    AlleCaptionsSetzen(d, true, false);
    EXPECT_EQ(Ausfuellen(), (std::vector<std::string>{"12,00 vorher", "B Menge 0,005", "C 1000:8400 12,00", "D 0,00"}));
}

TEST_F(Schablone, UmschaltungLeereZeilenUndUndef) {
    d.Elemente = {Element("U", kmpTyp::kmpEingabefeld, "")};
    AlleCaptionsSetzen(d, true, false);
    d.Elemente[0].Beschriftung = "!UNDEF!";
    // Without a switch line the Windows letters become IBM letters; after ".IBM" the
    // bytes stay as they are.
    Vorlage("\xE4 [T <U>]\r\n\r\nohne <U>\r\n.IBM\r\n\xE4\r\n.win\r\n\xE4\r\n");
    std::string ibm = "\xE4";
    ZeichensatzWinZuIbm(ibm);
    ASSERT_NE(ibm, "\xE4");
    EXPECT_EQ(Ausfuellen(), (std::vector<std::string>{ibm + " [T", "", "ohne !UNDEF!", "\xE4", ibm}));
}

TEST_F(Schablone, ZeilenGanzInDerCodeseiteDesZiels) {
    // An element whose name and value hold umlauts, referred to from a Windows line and
    // from a line after ".IBM".
    d.Elemente = {Element(std::string("Größe"_cp), kmpTyp::kmpEingabefeld, std::string("Müller"_cp))};
    AlleCaptionsSetzen(d, true, false);
    const auto ibm = [](std::string t) {
        ZeichensatzWinZuIbm(t);
        return t;
    };
    Vorlage(std::string("Prüfung <Größe>\r\n.IBM\r\n"_cp) + ibm(std::string("Über <Größe>"_cp)) + "\r\n");
    // For a booking file edited in the Windows code page: nothing is converted.
    EXPECT_TRUE(SchablonendateiAusfuellen(d, "Buchungsdialoge/t.TXT", false));
    EXPECT_EQ(d.Ausgabezeilen, (std::vector<std::string>{std::string("Prüfung Müller"_cp), std::string("Über Müller"_cp)}));
    // For one in the IBM code page: the template's text and the values alike.
    EXPECT_EQ(Ausfuellen(), (std::vector<std::string>{ibm(std::string("Prüfung Müller"_cp)), ibm(std::string("Über Müller"_cp))}));
}

TEST_F(Schablone, FehlendeSchabloneNenntDenVersuchtenNamen) {
    EXPECT_FALSE(SchablonendateiAusfuellen(d, "Buchungsdialoge/fehlt.TXT"));
    EXPECT_TRUE(d.Ausgabezeilen.empty());
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_EQ(attrappe->Meldungen[0].Text,
              "Dateiname " + std::filesystem::current_path().string() + "/Buchungsdialoge/fehlt.TXT nicht gefunden");
}

TEST_F(Schablone, ZeilenInEineDateiSchreiben) {
    d.Elemente = {Element("A", kmpTyp::kmpEingabefeld, "eins")};
    AlleCaptionsSetzen(d, true, false);
    Vorlage("<A>\r\nzwei\r\n");
    ASSERT_TRUE(SchablonenzeilenSchreiben(d, "Buchungsdialoge/t.TXT", "Test.txt"));
    EXPECT_EQ(DateiLesen(Jahr / "Test.txt"), "eins\nzwei\n");
    EXPECT_TRUE(d.Ausgabezeilen.empty());
}

}  // namespace
}  // namespace km::test
