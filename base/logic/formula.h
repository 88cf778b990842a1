// Arithmetic formulas: the callers first put numbers in place of variables and
// constants, then the text is reduced by rewriting to one number in text form. Numbers
// use '.' as decimal point; operators are + - * / ^ and parentheses; blanks are ignored.
#pragma once

#include <string>

namespace km {

struct tFormeln {
    // Left by the last evaluation; empty when all went well.
    std::string FormelFehlertext;
    // Set when a division by zero was met; the callers then take 0 as the value.
    bool FormelDivisionDurchNull = false;
};

// One per thread: the graphical program checks amount formulas on its window thread
// while a run evaluates script formulas on its own.
inline thread_local tFormeln Formeln;

void FormelnInitialisieren();

// The number the formula reduces to (eight decimals when something was computed), or the
// text left when no further reduction is possible; sets FormelFehlertext and
// FormelDivisionDurchNull.
std::string FormelAufloesen(const std::string& formel);

// One of "+-*/()".
bool IstRechenzeichen(char c);
// One of "+-*/": a '-' after it is a sign.
bool IstGrundrechenzeichen(char c);

}  // namespace km
