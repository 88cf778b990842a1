/*
 * Runs logical conditions, the .IF/.ELSE/.END lines that switch text on and off by them, text
 * replacement and wildcard matching against tables of expected results. A name in a condition is
 * true while it is defined, either by BedingungsvariableSetzen or by a .DF line in an active
 * section. The nesting lives in a tIfRec passed from line to line, while the last result and error
 * sit in the shared Bedingungen state, where a later evaluation replaces them. An error therefore
 * has to be read straight after the call it belongs to; Lesen does this line by line for whole
 * texts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class BedingungenTest : public test::FirmaTest {
protected:
    // Reads lines as every reader does; returns the lines that are active.
    std::vector<std::string> Lesen(const std::vector<std::string>& zeilen) {
        std::vector<std::string> aktiv;
        tIfRec rec;
        // Only the nesting starts over here. Defined variables stay, so a name set before this
        // call, or by a .DF line in it, still holds in the next call of the same test.
        IfStatusZuruecksetzen(rec);
        Meldungen.clear();
        for (const auto& z : zeilen) {
            // A command line is dropped from the result whether its section is active or not. Its
            // error is copied at once, because the next command resets the error state.
            if (IfBefehlAuswerten(z, rec)) {
                if (Bedingungen.IfFehler) Meldungen.push_back(Bedingungen.IfFehlertextDeutsch);
                continue;
            }
            if (IfTextAktiv(rec)) aktiv.push_back(z);
        }
        // An .IF left open shows only when the text has ended, so without this last check such a
        // text would give no message.
        IfSchachtelungPruefen(rec);
        if (Bedingungen.IfFehler) Meldungen.push_back(Bedingungen.IfFehlertextDeutsch);
        return aktiv;
    }

    bool Wert(const std::string& bedingung) {
        // The first argument is input and output at once. Empty, as here, it makes the words of
        // the condition count as variable names; filled, it is the text they are matched against
        // as patterns.
        std::string ergebnis;
        return BedingungAuswerten(ergebnis, bedingung, true);
    }

    // Errors of the latest Lesen call in the order they arose, that of the closing nesting check
    // last. Lesen empties the list first, so check it before reading another text.
    std::vector<std::string> Meldungen;
};

TEST_F(BedingungenTest, LogicalOperatorsAndPrecedence) {
    BedingungsvariableSetzen("A", true, false);
    BedingungsvariableSetzen("C", true, false);
    struct Fall {
        const char* bedingung;
        bool erwartet;
    };
    // A and C are defined, B is not and so counts as false, and TRUE needs no definition. The rows
    // on precedence are chosen so that a wrong order changes the value: A OR B XOR A is (1|0)~1 =
    // 0, whereas 1|(0~1) would give 1.
    const Fall faelle[] = {
        {"A", true},
        {"a", true},
        {"B", false},
        {"A AND NOT B", true},
        {"(A ODER B) UND C", true},
        {"(B ODER B) UND C", false},
        {"TRUE", true},
        {"true", true},
        {"A XOR A", false},
        {"A XOR B", true},
        {"A && C", true},
        {"B || C", true},
        {"!A", false},
        {"NICHT B", true},
        {"NOT NOT A", true},
        {"NOT NOT NOT A", false},
        {"B OR A AND C", true},        // & binds tighter than |
        {"A OR B XOR A", false},       // | tighter than ~
        {"A UNDZUGLEICH C", true},
        {"!(A & B) & (C | B)", true},
        {"((A))", true},
        {"A AND C AND A AND C", true},
        {"NOTIZ OR NOT B", true},      // a word beginning with NOT does not stop the negation
        {"A&!B", true},
        // chains of one operator come to one value
        {"A OR B OR A", true},
        {"B OR B OR A OR B", true},
        {"A XOR B XOR A", false},
        {"A XOR B XOR B XOR A XOR A", true},
        // a looser operator never takes the operand of a tighter one
        {"A OR B OR A XOR C", false},  // (1|0|1)~1
        {"A OR B AND (B)", true},      // 1|(0&0)
        {"(B) AND B OR A", true},      // (0&0)|1
        {"(A)|B|!(B)", true},
        {"B XOR (A) OR B", true},      // 0~(1|0)
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Wert(f.bedingung), f.erwartet) << f.bedingung;
        // A condition that cannot be resolved also comes out false, so the rows expecting false
        // prove something only together with this check.
        EXPECT_FALSE(Bedingungen.IfFehler) << f.bedingung << ": " << Bedingungen.IfFehlertextDeutsch;
    }
}

TEST_F(BedingungenTest, ConditionErrors) {
    BedingungsvariableSetzen("A", true, false);
    // The comparison is reported and the whole word is then taken as a name.
    EXPECT_FALSE(Wert("A=1"));
    EXPECT_TRUE(Bedingungen.IfFehler);
    BedingungsvariableSetzen("A=1", true, false);
    // Defining the whole word makes the value true, yet the error stays set: a true result alone
    // does not mean that the condition was well formed.
    EXPECT_TRUE(Wert("A=1"));
    EXPECT_TRUE(Bedingungen.IfFehler);
    EXPECT_EQ(Bedingungen.IfFehlertextDeutsch,
              std::string("In logischen Bedingungen sind nur Bedingungs-Variablen, nicht aber (Un-)Gleichungen zulässig."_cp));
    EXPECT_EQ(Bedingungen.IfFehlertextEnglisch, "Behind IF, only condition variables are allowed, not (un)equations!");

    // The last case has as many opening as closing parentheses, so comparing their numbers would
    // not find it; the order counts too. The empty pair fails because it holds no operand.
    for (const char* klammer : {"(A", "()", "A)", ")A("}) {
        EXPECT_FALSE(Wert(klammer)) << klammer;
        EXPECT_TRUE(Bedingungen.IfFehler) << klammer;
        EXPECT_EQ(Bedingungen.IfFehlertextDeutsch, "Klammerfehler in logischer Bedingung") << klammer;
        EXPECT_EQ(Bedingungen.IfFehlertextEnglisch, "Parenthesis error in if condition");
    }
    std::string ergebnis;
    EXPECT_FALSE(BedingungAuswerten(ergebnis, "A &", true));
    EXPECT_EQ(Bedingungen.IfFehlertextDeutsch, std::string("Fehler bei Auflösung der logischer Bedingung A &"_cp));
    EXPECT_EQ(Bedingungen.IfFehlertextEnglisch, "Error while interpreting if condition A &");
    // What could not be reduced is left in the result: A became 1, and the & without a right
    // operand remains.
    EXPECT_EQ(ergebnis, "1&");
    // A good condition clears the error of the one before.
    EXPECT_TRUE(Wert("A"));
    EXPECT_FALSE(Bedingungen.IfFehler);
}

TEST_F(BedingungenTest, MatchTextTurnsWordsIntoPatterns) {
    // The result overwrites the text to be matched, so it has to be filled again before each call.
    // Here K1* fits K1200 and K13* does not, which makes 1&!0 = 1.
    std::string ergebnis = "K1200";
    EXPECT_TRUE(BedingungAuswerten(ergebnis, "K1* AND NOT K13*", true));
    EXPECT_EQ(ergebnis, "1");
    ergebnis = "K1200";
    EXPECT_FALSE(BedingungAuswerten(ergebnis, "K2*", true));
    ergebnis = "K1200";
    // The two question marks stand for 2 and 0, so the right side is 1 although K2* fails.
    EXPECT_TRUE(BedingungAuswerten(ergebnis, "K2* | K1??0", true));
}

TEST_F(BedingungenTest, HighMarkerBytesAreOrdinaryCharacters) {
    // É and È are the bytes 201 and 200 in the internal code page.
    BedingungsvariableSetzen(std::string("CAFÉ"_cp), true, false);
    EXPECT_TRUE(Wert(std::string("CAFÉ"_cp)));
    EXPECT_FALSE(Bedingungen.IfFehler);
    // An undefined name is merely false. That no error comes with it shows that byte 200 was read
    // as part of a name.
    EXPECT_FALSE(Wert(std::string("È"_cp)));
    EXPECT_FALSE(Bedingungen.IfFehler);
    EXPECT_TRUE(Wert(std::string("ÉÉ OR CAFÉ"_cp)));
    EXPECT_FALSE(Bedingungen.IfFehler);
}

TEST_F(BedingungenTest, IfElseEndSelectLines) {
    // The account tables allow the "***" form at start; this case is about a reader without it.
    Bedingungen.DreiSterneErlaubt = false;
    BedingungsvariableSetzen("JA", true, false);
    // Commands are recognised in either case and in short forms such as .el. A second .ELSE on the
    // same level switches back again: after .if nein, "d" is off, "e" is on and "f" is off. Lines
    // that only resemble commands pass through as text.
    const auto aktiv = Lesen({
        "a",
        ".IF JA",
        "b",
        ".ELSE",
        "c",
        ".END",
        ".if nein",
        "d",
        ".el",
        "e",
        ".EL",
        "f",
        ".ENDIF",
        "***IF JA",
        "g",
        "***END",
        ".IF JA",
        ".IF NEIN",
        "h",
        ".ELSE",
        "i",
        ".END",
        "j",
        ".END",
        ".DEF ist keine Anweisung",
        ".EIF ist keine Anweisung",
        ".I",
    });
    // "***" lines are no commands unless allowed.
    EXPECT_EQ(aktiv, (std::vector<std::string>{"a", "b", "e", "***IF JA", "g", "***END", "i", "j",
                                               ".DEF ist keine Anweisung", ".EIF ist keine Anweisung", ".I"}));
    EXPECT_TRUE(Meldungen.empty());

    EXPECT_EQ(Lesen({"x", ".END", ".IF TRUE", "y", ".END"}), (std::vector<std::string>{"x", "y"}));
    // The .IF after the surplus .END counts up from -1 and stores no level.
    ASSERT_EQ(Meldungen.size(), 3u);
    // The depth runs 0, -1, 0, -1: each .END that takes it below zero is reported, and the check
    // after the last line adds the third message.
    EXPECT_EQ(Meldungen[0], "es fehlt ein .IF Befehl (zu viele .END Befehle)");
    EXPECT_EQ(Meldungen[1], Meldungen[0]);
    EXPECT_EQ(Meldungen[2], "Es sind mehr .END als .IF Befehle im Text enthalten!");

    Bedingungen.DreiSterneErlaubt = true;
    // Both forms work side by side in one text. JA is still defined from above, and the empty
    // message list shows that .EI closes its level.
    const auto mitSternen = Lesen({"***IF NEIN", "x", "***ELSE", "y", "***END", ".if ja", "z", ".EI"});
    EXPECT_EQ(mitSternen, (std::vector<std::string>{"y", "z"}));
    EXPECT_TRUE(Meldungen.empty());
    EXPECT_TRUE(Lesen({"***END"}).empty());
    // The message names the command in the form the faulty line was written in, here with the
    // stars.
    EXPECT_EQ(Meldungen[0], "es fehlt ein ***IF Befehl (zu viele .END Befehle)");
}

TEST_F(BedingungenTest, IfResultGlobalsAndRecord) {
    // The record is used without a reset, so a fresh one has to start at depth 0. LetzterBefehl
    // tells the caller which command was read: 1 for .IF, 2 for .ELSE, 3 for .END and 0 for .DF.
    tIfRec rec;
    EXPECT_TRUE(IfBefehlAuswerten(".if abc", rec));
    EXPECT_TRUE(Bedingungen.IfZeileGelesen);
    EXPECT_FALSE(Bedingungen.IfErgebnis);
    EXPECT_EQ(rec.LetzterBefehl, 1);
    EXPECT_EQ(rec.Tiefe, 1);
    EXPECT_FALSE(IfTextAktiv(rec));
    EXPECT_TRUE(IfBefehlAuswerten(".else", rec));
    EXPECT_EQ(rec.LetzterBefehl, 2);
    EXPECT_FALSE(Bedingungen.IfZeileGelesen);
    EXPECT_TRUE(IfTextAktiv(rec));
    // This line stands in the active .ELSE branch, so it defines the name; that is why the same
    // condition, false at the start, is true further down.
    EXPECT_TRUE(IfBefehlAuswerten(".DF abc", rec));
    EXPECT_EQ(rec.LetzterBefehl, 0);
    EXPECT_TRUE(IfBefehlAuswerten(".END", rec));
    EXPECT_EQ(rec.LetzterBefehl, 3);
    EXPECT_EQ(rec.Tiefe, 0);
    EXPECT_TRUE(IfBefehlAuswerten(".IF ABC", rec));
    EXPECT_TRUE(Bedingungen.IfErgebnis);
    EXPECT_FALSE(IfBefehlAuswerten("Text", rec));
    EXPECT_FALSE(IfBefehlAuswerten(".X", rec));
    EXPECT_FALSE(IfBefehlAuswerten("", rec));
}

TEST_F(BedingungenTest, IncludedTextSharesTheStateOfItsParent) {
    // The parent opens a false section; the included file's lines stay inactive until
    // its own .ELSE, and a .DF inside an inactive section is still a command line.
    tIfRec rec;
    IfBefehlAuswerten(".IF NEIN", rec);
    std::vector<std::string> aktiv;
    // The inner .IF TRUE and its .END take the depth from 1 to 2 and back, so the .ELSE belongs to
    // the parent's .IF NEIN. A true condition inside an inactive section does not make its text
    // active.
    for (const std::string z : {"aus", ".IF TRUE", "innen aus", ".END", ".ELSE", "an"}) {
        if (IfBefehlAuswerten(z, rec)) continue;
        if (IfTextAktiv(rec)) aktiv.push_back(z);
    }
    IfBefehlAuswerten(".END", rec);
    EXPECT_EQ(aktiv, std::vector<std::string>{"an"});
    IfSchachtelungPruefen(rec);
    EXPECT_FALSE(Bedingungen.IfFehler);
}

TEST_F(BedingungenTest, TwentyLevelsAreAllowedNotTwentyOne) {
    std::vector<std::string> zeilen;
    for (int i = 0; i < 20; ++i) zeilen.push_back(".IF TRUE");
    zeilen.push_back("innen");
    for (int i = 0; i < 20; ++i) zeilen.push_back(".END");
    EXPECT_EQ(Lesen(zeilen), std::vector<std::string>{"innen"});
    EXPECT_TRUE(Meldungen.empty());

    // One more pair around the same text makes the innermost .IF the 21st level. Each .IF still
    // has its .END, so the closing check adds nothing and one message remains.
    zeilen.insert(zeilen.begin(), ".IF TRUE");
    zeilen.push_back(".END");
    Lesen(zeilen);
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0], std::string("Mehr als 20 verschachtelte If-Bedingungen sind nicht zulässig!"_cp));
}

TEST_F(BedingungenTest, OpenLevelsAtTheEndAreReported) {
    // Two levels are left open, but the closing check reports once for the text and not once for
    // each level.
    Lesen({".IF A", ".IF B", "x"});
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0], "Es sind mehr .IF als .END Befehle im Text enthalten!");
    EXPECT_EQ(Bedingungen.IfFehlertextEnglisch, "There are more .IF than .END commands in the text!");
}

TEST_F(BedingungenTest, DefinedVariablesAndTheListOfAll) {
    // The list has to be created before reading if the names are to be gathered. A defined name is
    // entered in brackets as written, a name merely asked for in capitals, and QUARTAL adds no
    // second entry because (Quartal) is already there.
    Bedingungen.AlleBedingungsvariablen = std::make_unique<tWoerterListeIf>();
    const auto aktiv = Lesen({".DF Quartal", ".IF QUARTAL", "ja", ".END", ".IF Monat", "nein", ".END"});
    EXPECT_EQ(aktiv, std::vector<std::string>{"ja"});
    const auto& alle = *Bedingungen.AlleBedingungsvariablen;
    EXPECT_EQ(alle[0], "(Quartal)");
    EXPECT_EQ(alle[1], "MONAT");
    EXPECT_EQ(alle[2], "");
    EXPECT_EQ(Bedingungen.Bedingungsvariablen[0], "Quartal");

    // False as the second argument removes the variable, and the name is found in any spelling of
    // upper and lower case.
    BedingungsvariableSetzen("quartal", false, false);
    EXPECT_FALSE(BedingungsvariableDefiniert("Quartal"));
    // A bracketed definition counts for the plain name.
    BedingungsvariableSetzen("(Jahr)", true, false);
    EXPECT_TRUE(BedingungsvariableDefiniert("JAHR"));
}

TEST_F(BedingungenTest, DefinitionInASkippedSectionIsSkipped) {
    const auto aktiv = Lesen({".IF NEIN", ".DF VERSTECKT", ".ELSE", ".DF SICHTBAR", ".END", ".IF VERSTECKT", "a",
                              ".END", ".IF SICHTBAR", "b", ".END"});
    EXPECT_EQ(aktiv, std::vector<std::string>{"b"});
    EXPECT_FALSE(BedingungsvariableDefiniert("VERSTECKT"));
    EXPECT_TRUE(BedingungsvariableDefiniert("SICHTBAR"));
}

TEST_F(BedingungenTest, FullVariableSetWarns) {
    // V0 to V99 fill all 100 places. Setting one of them again needs no new place; a further name
    // is refused with a warning, but processing stays in order.
    for (int i = 0; i < 100; ++i) BedingungsvariableSetzen("V" + std::to_string(i), true, false);
    EXPECT_TRUE(Schirm.Zeilen.empty());
    BedingungsvariableSetzen("V5", true, false);  // already there: fine
    EXPECT_TRUE(Schirm.Zeilen.empty());
    BedingungsvariableSetzen("NEU", true, false);
    EXPECT_FALSE(BedingungsvariableDefiniert("NEU"));
    ASSERT_EQ(Schirm.Zeilen.size(), 1u);
    EXPECT_TRUE(Schirm.Enthaelt("NEU"));
    EXPECT_TRUE(Schirm.Enthaelt("Warnung"));
    EXPECT_TRUE(Schirm.VerarbeitungOk);
    // A freed slot takes the next one.
    BedingungsvariableSetzen("V7", false, false);
    BedingungsvariableSetzen("NEU", true, false);
    EXPECT_TRUE(BedingungsvariableDefiniert("NEU"));
}

TEST_F(BedingungenTest, ReplaceEveryOccurrence) {
    struct Fall {
        const char* text;
        const char* suche;
        const char* ersatz;
        const char* erwartet;
    };
    // A longer replacement is applied once per occurrence, or "aaa" with a to aa would never end.
    // One that is no longer than the searched text is repeated until nothing is found: 1&1&1
    // becomes 1&1 and then 1. A leading minus in the searched text limits it to whole words, so
    // NOTAR and ANNOT stay while NOT( is replaced.
    const Fall faelle[] = {
        {"TT.MM.JJJJ", "JJJJ", "2024", "TT.MM.2024"},
        {"1&1&1", "1&1", "1", "1"},
        {"aaa", "a", "aa", "aaaaaa"},  // the replacement holds the searched text
        {"x", "x", "xx", "xx"},
        // a longer replacement that builds the searched text anew with its neighbours
        {"baa", "ba", "aabb", "aabba"},
        {"aab", "ab", "bba", "abba"},
        {"ab ab", "-ab", "bab", "bab bab"},
        // one of the same length or shorter: every search starts at the beginning again
        {"aab", "ab", "ba", "baa"},
        {"aabb", "ab", "", ""},
        {"ab", "", "z", "ab"},
        {"NOTAR NOT B", "-NOT", "!", "NOTAR ! B"},
        {"NOT(NOT)", "-NOT", "!", "!(!)"},
        {"ANNOT", "-NOT", "!", "ANNOT"},
        {"-x-", "--", "+", "-x-"},
    };
    for (const auto& f : faelle) {
        std::string t = f.text;
        AlleVorkommenErsetzen(t, f.suche, f.ersatz);
        EXPECT_EQ(t, f.erwartet) << f.text << " / " << f.suche;
    }
}

TEST(JokerTest, PatternsMatchTheWholeText) {
    struct Fall {
        const char* muster;
        const char* text;
        bool erwartet;
    };
    // A star stands for any run of characters, also an empty one, a question mark for exactly one.
    // A*BC against ABCBC needs a second try: the first BC fits but leaves text over, so the star
    // has to grow until the last BC is met.
    const Fall faelle[] = {
        {"A*C", "ABBC", true}, {"A?C", "ABC", true},  {"AB", "AXB", false},   {"AB", "ABXB", false},
        {"K1", "K1XX1", false}, {"*", "irgendwas", true}, {"*", "", true},    {"", "", true},
        {"", "A", false},      {"A", "", false},       {"A*", "A", true},      {"*C", "ABC", true},
        {"*B*", "ABC", true},  {"A*B*C", "AXBYBZC", true}, {"A*BC", "ABCBC", true}, {"A*BC", "ABCB", false},
        {"??", "AB", true},    {"??", "A", false},     {"a*", "A", false},     {"1200", "1200", true},
        {"*?", "", false},     {"K1*", "K1200", true},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(JokerVergleich(f.muster, f.text), f.erwartet) << f.muster << " ~ " << f.text;
    }
    EXPECT_TRUE(JokerMusterPasst("A%C", "ABBC", '%', '_'));
    EXPECT_TRUE(JokerMusterPasst("A_C", "ABC", '%', '_'));
    // With other wildcard characters given, the star is an ordinary character and fits only
    // itself.
    EXPECT_FALSE(JokerMusterPasst("A*C", "ABBC", '%', '_'));
}

TEST_F(BedingungenTest, WildcardConditions) {
    struct Fall {
        const char* bedingung;
        const char* name;
        bool erwartet;
    };
    // The five question marks test the length: K2000 has five characters and passes, K20000 has
    // six and fails although K2* fits.
    const Fall faelle[] = {
        {"K1*", "K1200", true},
        {"K1* AND NOT K12*", "K1200", false},
        {"K1* AND NOT K12*", "K1300", true},
        {"(K1* OR K2*) AND ?????", "K2000", true},
        {"(K1* OR K2*) AND ?????", "K20000", false},
        {"A*", "B", false},
    };
    for (const auto& f : faelle) EXPECT_EQ(JokerBedingungAuswerten(f.bedingung, f.name), f.erwartet) << f.bedingung;
    EXPECT_TRUE(Schirm.Zeilen.empty()) << Schirm.AlsText();

    // A word without a wildcard cannot be decided: reported.
    EXPECT_FALSE(JokerBedingungAuswerten("K1200", "K1200"));
    // Even a word equal to the name is not compared without a wildcard; the result is false and
    // the error goes to the screen.
    ASSERT_EQ(Schirm.Zeilen.size(), 1u);
    EXPECT_TRUE(Schirm.Zeilen[0].fehler);
    EXPECT_EQ(Schirm.Zeilen[0].text, std::string("Fehler Fehler bei Auflösung der logischer Bedingung K1200"_cp));
}

}  // namespace
}  // namespace km
