/*
 * Evaluates formulas given as text and compares the returned text, along with the error state that
 * FormelAufloesen leaves in Formeln. A result comes back even when the formula is faulty, so a
 * caller has to look at FormelFehlertext or FormelDivisionDurchNull before using it. Each
 * evaluation starts with a clean error state, an error found in one part survives the parts after
 * it, and each thread has a state of its own.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/text/cp1252_literal.h"
#include "base/logic/formula.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class FormelTest : public test::FirmaTest {};

TEST_F(FormelTest, OperatorsPrecedenceAndParentheses) {
    struct Fall {
        const char* formel;
        const char* erwartet;
    };
    // A calculated value has eight decimals, rounded at the last one (2/3 gives 0.66666667), while
    // a lone number comes back as written. Operators of equal rank go from left to right, powers
    // too: 2^3^2 is 8^2 = 64 and not 2^9. In 1--(2-5) the part gives -3, the sign before it makes
    // 3, and 1-3 is -2.
    const Fall faelle[] = {
        {"2+3", "5.00000000"},
        {"-(2-5)", "3.00000000"},
        {"2*(3-5)", "-4.00000000"},
        {"10-2*3", "4.00000000"},
        {"8/4/2", "1.00000000"},
        {"2-3+4", "3.00000000"},
        {"1-2-3", "-4.00000000"},
        {" 2 * 3 + 1 ", "7.00000000"},
        {"2*-3", "-6.00000000"},
        {"-2*-3", "6.00000000"},
        {"2-(1-3)", "4.00000000"},
        {"((1+2)*(3+4))", "21.00000000"},
        {"100/3", "33.33333333"},
        {"2/3", "0.66666667"},
        {"1.5*2", "3.00000000"},
        {"2^3", "8.00000000"},
        {"2^3^2", "64.00000000"},
        {"3*2^2", "12.00000000"},
        {"4^0.5", "2.00000000"},
        {"2^-1", "0.50000000"},
        {"-2^3", "-8.00000000"},
        {"0^2", "0.00000000"},
        {"(5)", "5"},
        {"42", "42"},
        {"3.5", "3.5"},
        {"-5", "-5"},
        {"1-1", "0.00000000"},
        {"-1+1", "0.00000000"},
        // A sign before a parenthesis with a negative value: the two signs cancel.
        {"2*-(-3)", "6.00000000"},
        {"2*-(1-4)", "6.00000000"},
        {"1--(2-5)", "-2.00000000"},
        {"-(-(-3))", "-3"},
        // the same inside a parenthesised part, followed by further operators
        {"(-(-2)/3)", "0.66666667"},
        {"(-(-5)-8)+(((-5)))", "-8.00000000"},
        {"(-(-9)-1*-2)", "11.00000000"},
        {"-((-(-4)-9))", "5.00000000"},
        {"2*(-(3-5)*2)", "8.00000000"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(FormelAufloesen(f.formel), f.erwartet) << f.formel;
        EXPECT_EQ(Formeln.FormelFehlertext, "") << f.formel;
        EXPECT_FALSE(Formeln.FormelDivisionDurchNull) << f.formel;
    }
}

TEST_F(FormelTest, DivisionByZero) {
    // Evaluation goes on after the failed division, which leaves 1 here, so that 1+1 gives 2. Only
    // the flag and the message tell this from a proper result.
    EXPECT_EQ(FormelAufloesen("1/0+1"), "2.00000000");
    EXPECT_TRUE(Formeln.FormelDivisionDurchNull);
    EXPECT_EQ(Formeln.FormelFehlertext, std::string("Division durch Null bei Auflösung der Formel 1/0+1"_cp));

    // The error of an earlier parenthesised part is kept, and the message names the
    // whole formula, not the part evaluated last.
    FormelAufloesen("(1/0)+(2*3)");
    EXPECT_TRUE(Formeln.FormelDivisionDurchNull);
    EXPECT_NE(Formeln.FormelFehlertext.find("Division durch Null"), std::string::npos);
    // In the last formula the divisor becomes zero only by calculation: (4-4)/(0*1) turns into 0/0
    // before the error arises.
    for (const char* formel : {"((1/0) + (2*3))", "(1/0)", "2*((4-4)/(0*1))"}) {
        FormelAufloesen(formel);
        EXPECT_TRUE(Formeln.FormelDivisionDurchNull) << formel;
        EXPECT_EQ(Formeln.FormelFehlertext,
                  std::string("Division durch Null bei Auflösung der Formel "_cp) + formel);
    }

    // The next evaluation starts clean.
    EXPECT_EQ(FormelAufloesen("1+1"), "2.00000000");
    EXPECT_FALSE(Formeln.FormelDivisionDurchNull);
    EXPECT_EQ(Formeln.FormelFehlertext, "");
}

TEST_F(FormelTest, OperandErrors) {
    FormelAufloesen("UMSATZ*2");
    EXPECT_EQ(Formeln.FormelFehlertext,
              "Fehler in Formel \"UMSATZ*2\": keine Zahl oder Variablen- bzw. Konstantenname existiert nicht");
    // The rest is still reduced.
    EXPECT_EQ(FormelAufloesen("X+1+2"), "3.00000000");
    // The unknown name counts as zero in the sum, so 0+1 = 1 and then 1+2 = 3. Unlike a division
    // by zero, this message quotes just the part in which the operand stood.
    EXPECT_EQ(Formeln.FormelFehlertext,
              "Fehler in Formel \"X+1\": keine Zahl oder Variablen- bzw. Konstantenname existiert nicht");
    FormelAufloesen("(X*2)+(3*4)");
    EXPECT_NE(Formeln.FormelFehlertext.find("\"X*2\""), std::string::npos) << Formeln.FormelFehlertext;
    // Words such as inf and nan are refused as numbers even though common number parsers accept
    // them. The last two formulas have valid operands but no finite real result.
    for (const char* kaputt : {"inf*2", "nan+1", "1+", "*2", "2*()", "(-2)^0.5", "0^-1"}) {
        FormelAufloesen(kaputt);
        EXPECT_NE(Formeln.FormelFehlertext, "") << kaputt;
    }
}

TEST_F(FormelTest, ParenthesisErrorsEndWithAMessage) {
    // Nothing is calculated when the parentheses do not match: the formula comes back as text,
    // with its blanks removed.
    EXPECT_EQ(FormelAufloesen("(1 + 2"), "(1+2");
    EXPECT_EQ(Formeln.FormelFehlertext, "Fehler in Formel \"(1+2\": Es fehlt Klammer-Auf oder Klammer-Zu");
    // Signs inside come back as written.
    EXPECT_EQ(FormelAufloesen("(1 + -2"), "(1+-2");
    EXPECT_EQ(Formeln.FormelFehlertext, "Fehler in Formel \"(1+-2\": Es fehlt Klammer-Auf oder Klammer-Zu");
    // Some of these have as many opening as closing parentheses, such as 1)+(2, and fail by their
    // order alone.
    for (const char* kaputt : {")1(", "1)+(2", "((1)", "(1))", ")(", "2*)3(+1"}) {
        FormelAufloesen(kaputt);
        EXPECT_NE(Formeln.FormelFehlertext.find("Es fehlt Klammer-Auf oder Klammer-Zu"), std::string::npos)
            << kaputt << ": " << Formeln.FormelFehlertext;
    }
}

TEST(FormelZeichen, OperatorCharacters) {
    for (char c : std::string("+-*/()")) EXPECT_TRUE(IstRechenzeichen(c)) << c;
    // The power sign is evaluated in formulas, yet neither of the two functions counts it as an
    // operator character; they differ only in the parentheses.
    for (char c : std::string("^m.0 ")) EXPECT_FALSE(IstRechenzeichen(c)) << c;
    for (char c : std::string("+-*/")) EXPECT_TRUE(IstGrundrechenzeichen(c)) << c;
    for (char c : std::string("()^")) EXPECT_FALSE(IstGrundrechenzeichen(c)) << c;
}

// The window thread checks amount formulas while a run evaluates its own: neither
// sees the other's error.
TEST_F(FormelTest, JederThreadHatSeinenFehlerstand) {
    // Leaves an error in this thread's state, so that the other thread would find it if the state
    // were shared.
    EXPECT_EQ(FormelAufloesen("1/0"), FormelAufloesen("1/0"));
    ASSERT_TRUE(Formeln.FormelDivisionDurchNull);
    std::string anderer;
    std::thread lauf([&anderer] {
        FormelAufloesen("2+2");
        // Copied before the second formula sets an error, since this thread's state cannot be read
        // from outside.
        anderer = Formeln.FormelFehlertext;
        FormelAufloesen("7/0");
    });
    // The copied text may be read only after the thread has ended. The message still names 1/0, so
    // the other thread's 7/0 did not replace it.
    lauf.join();
    EXPECT_TRUE(anderer.empty());
    EXPECT_TRUE(Formeln.FormelDivisionDurchNull);
    EXPECT_EQ(Formeln.FormelFehlertext, std::string("Division durch Null bei Auflösung der Formel 1/0"_cp));
}

}  // namespace
}  // namespace km
