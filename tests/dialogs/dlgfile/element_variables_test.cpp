// Element references and formulas: values by element kind, parts, comparisons, the
// 255-character limit and circles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/text/cp1252_literal.h"
#include "dialog_model.h"
#include "dialogs/dlgfile/choice_lists.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs_fixture.h"

namespace km::test {
namespace {

// The tests build small dialogs in memory, have AlleCaptionsSetzen compute the captions, and check
// either an element's Beschriftung or what ElementvariablenErsetzen returns for a given text.
// Eintippen and Waehlen stand in for the user: each changes one element and then calls
// EVcaptionsAktualisieren, which carries the change to the elements that refer to it. Message
// boxes end up in attrappe->Meldungen, so a test can count them.
class Elementvariablen : public DialogeTest {};

TEST_F(Elementvariablen, DefinitionsteileUndElementvariable) {
    // Part 0 is the whole text and parts count from 1; a number outside that range gives an empty
    // string.
    EXPECT_EQ(DefinitionsteilLesen("a'b'c", 0), "a'b'c");
    EXPECT_EQ(DefinitionsteilLesen("a'b'c", 1), "a");
    EXPECT_EQ(DefinitionsteilLesen("a'b'c", 3), "c");
    EXPECT_EQ(DefinitionsteilLesen("a'b'c", 4), "");
    EXPECT_EQ(DefinitionsteilLesen("a'b'c", -1), "");
    // The text has only two parts, so asking for the third falls back to the whole text instead of
    // an empty one.
    EXPECT_EQ(DefinitionsteilOderGanz("Rabatt'ja", 3), "Rabatt'ja");
    tDialogdokument d;
    d.Elemente = {Element("Preis", kmpTyp::kmpBetrag, "1,00")};
    EXPECT_TRUE(IstElementvariable(d, "Preis"));
    EXPECT_TRUE(IstElementvariable(d, "Preis.2"));
    EXPECT_FALSE(IstElementvariable(d, "PREIS"));  // exact, for the editor's colouring
    EXPECT_FALSE(IstElementvariable(d, "Preis.x"));
}

TEST_F(Elementvariablen, BetraegeNebeneinanderUndAddiert) {
    tDialogdokument d;
    // References are replaced as text before the formula is evaluated: "<A><B>" becomes
    // "1,002,00", while "<A>+<b>" becomes "1,00+2,00", that is 3,00. The small b still finds
    // element B.
    d.Elemente = {Element("A", kmpTyp::kmpBetrag, "1,00"), Element("B", kmpTyp::kmpBetrag, "2,00"),
                  Element("Zusammen", kmpTyp::kmpVirtBetrag, "<A><B>"), Element("Summe", kmpTyp::kmpVirtBetrag, "<A>+<b>"),
                  Element("Preis", kmpTyp::kmpVirtText, "Preis <= 5")};
    AlleCaptionsSetzen(d, true, false);
    EXPECT_EQ(d.Elemente[3].Beschriftung, "3,00");
    // "1,002,00" is no amount: the element shows the evaluator's error text.
    EXPECT_EQ(d.Elemente[2].Beschriftung, BetragAuswerten("1,002,00", false).Ergebnis);
    // Without this check, the comparison above would also pass if the evaluator accepted the text
    // and returned a number.
    EXPECT_FALSE(BetragAuswerten("1,002,00", false).Ok);
    // "<=" is an operator, no reference.
    EXPECT_EQ(d.Elemente[4].Beschriftung, "Preis <= 5");
    // A change of A reaches the sum.
    Eintippen(d, "A", "10,50");
    // 10,50 + 2,00, reached without a second AlleCaptionsSetzen.
    EXPECT_EQ(d.Elemente[3].Beschriftung, "12,50");
}

TEST_F(Elementvariablen, TeileVonAuswahlUndHaken) {
    tDialogdokument d;
    // In the list definition the text before the first | is the heading, so entry 0 is Kasse and
    // entry 1 is Bank'1200'B.
    d.Elemente = {Element("KONTO1", kmpTyp::kmpAuswahl, "Konto|Kasse'1000'K|Bank'1200'B"),
                  Element("Rabatt", kmpTyp::kmpHaken, "Rabatt'ja"), Element("Ziel", kmpTyp::kmpVirtText, "x")};
    AlleCaptionsSetzen(d, true, false);
    // This has to follow AlleCaptionsSetzen, which fills Eintraege: for a combo box Waehlen reads
    // the entry with at(), which throws if the list is still empty.
    Waehlen(d, "KONTO1", 1);
    struct Fall {
        const char* text;
        const char* erwartet;
    } faelle[] = {
        {"<KONTO1.2>", "1200"},
        {"<konto1.3>", "B"},
        {"<KONTO1.12>", " unbekannte_Variable! "},  // the whole text is looked up as a name
        {"<Rabatt>", "Rabatt'ja"},                   // unchecked, no third part: the whole text
        {"<Nichts>", " unbekannte_Variable! "},
        {"a<offen", "a"},                            // an unclosed reference is dropped
    };
    for (const auto& f : faelle) EXPECT_EQ(ElementvariablenErsetzen(d, nullptr, f.text, true), f.erwartet) << f.text;
    // A checked box yields its second part, an unchecked one its third.
    d.Elemente[1].Angehakt = true;
    EXPECT_EQ(ElementvariablenErsetzen(d, nullptr, "<Rabatt>", true), "ja");
}

TEST_F(Elementvariablen, Vergleichselemente) {
    // A definition reads condition'value if true'value if false. Compared as amounts, 1,004 and
    // 1,00 are equal; compared as numbers they differ. Text without a comparison yields the error
    // text, neither of the two values.
    struct Fall {
        kmpTyp typ;
        const char* definition;
        const char* erwartet;
    } faelle[] = {
        {kmpTyp::kmpVergleichBetrag, "1,004 = 1,00'gleich'anders", "gleich"},
        {kmpTyp::kmpVergleichZahl, "1,004 = 1,00'gleich'anders", "anders"},
        {kmpTyp::kmpVergleichBetrag, "5 >= 3'ja'nein", "ja"},
        {kmpTyp::kmpVergleichText, "abc <> abc'ja'nein", "nein"},
        {kmpTyp::kmpVergleichBetrag, "kein Vergleich'ja'nein", "Fehler bei Bedingung \"XXX : kein Vergleich\""},
    };
    for (const auto& f : faelle) EXPECT_EQ(VergleichselementAuswerten(f.definition, f.typ), f.erwartet) << f.definition;
}

TEST_F(Elementvariablen, ZuLangesErgebnisGibtTyp2) {
    tDialogdokument d;
    d.Elemente = {Element("Lang", kmpTyp::kmpEingabefeld, std::string(200, 'x'))};
    // 60 + 200 = 260 characters exceed the limit of 255, and the error text replaces the entire
    // result, including the part before the reference.
    EXPECT_EQ(ElementvariablenErsetzen(d, nullptr, std::string(60, 'y') + "<Lang>", true),
              "Rekursiver Aufruf Typ 2 von Elementvariablen!");
}

TEST_F(Elementvariablen, GegenseitigeVerweiseBleibenLeerUndDieAnalyseNenntSie) {
    tDialogdokument d;
    d.Titel = "Kreis";
    // A and B refer to each other; C shows that a circle leaves unrelated elements alone.
    d.Elemente = {Element("A", kmpTyp::kmpVirtText, "<B>"), Element("B", kmpTyp::kmpVirtText, "<A>"),
                  Element("C", kmpTyp::kmpVirtText, "fest")};
    AlleCaptionsSetzen(d, true, true);
    EXPECT_EQ(d.Elemente[0].Beschriftung, "");
    EXPECT_EQ(d.Elemente[1].Beschriftung, "");
    EXPECT_EQ(d.Elemente[2].Beschriftung, "fest");
    std::ifstream ein("DialogAnalyse.txt", std::ios::binary);
    std::string inhalt((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    // rfind with position 0 matches only at the start, so the title must open the file.
    EXPECT_EQ(inhalt.rfind("Dialog: Kreis\n", 0), 0u) << inhalt;
    EXPECT_NE(inhalt.find("A: <B> - ruft sich in seiner Formel selbst auf und bleibt deshalb leer"), std::string::npos)
        << inhalt;
}

TEST_F(Elementvariablen, TiefenmeldungEinmalJeDurchlauf) {
    // A chain longer than the self-reference test looks: the depth limit is reached
    // on every element, and still one box is shown and the evaluation ends.
    tDialogdokument d;
    const int n = 30;
    // The modulo closes the ring: E0 refers to E1, and E29 back to E0.
    for (int i = 0; i < n; ++i)
        d.Elemente.push_back(Element("E" + std::to_string(i), kmpTyp::kmpVirtText, "<E" + std::to_string((i + 1) % n) + ">"));
    AlleCaptionsSetzen(d, true, false);
    // ASSERT stops the test here, since the next line reads the first message.
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    EXPECT_NE(attrappe->Meldungen[0].Text.find("dessen Formeln sich selbst aufrufen"), std::string::npos);
}

TEST_F(Elementvariablen, UmbenennenAendertAlleVerweiseDesNamens) {
    tDialogdokument d;
    // The references cover other letter case, part suffixes that must survive, and longer names
    // that merely begin with Alt and must stay.
    d.Elemente = {Element("Alt", kmpTyp::kmpAuswahl, "x|a'1'2"),
                  Element("Ziel", kmpTyp::kmpVirtText, "<Alt> <ALT.2> <alt.3> <Altes> <Alt2>")};
    d.Elemente[0].Eig.Name = "Neu";
    ElementverweiseUmbenennen(d, "Alt", "Neu");
    EXPECT_EQ(d.Elemente[1].Eig.Definition, "<Neu> <Neu.2> <Neu.3> <Altes> <Alt2>");
    // The caption follows the rewritten definition as plain text; the references in it are not
    // evaluated.
    EXPECT_EQ(d.Elemente[1].Beschriftung, d.Elemente[1].Eig.Definition);
}

}  // namespace
}  // namespace km::test
