#include "base/logic/formula.h"

#include <charconv>
#include <cmath>

#include "base/text/cp1252_literal.h"

namespace km {

namespace {


// Inside the evaluator a sign is written 'm', so that it is not taken for the
// subtraction; the power operator bounds operands like the others.
bool IstOperator(char c) { return IstRechenzeichen(c) || c == '^'; }

bool HatOperator(const std::string& t) {
    for (char c : t)
        if (IstOperator(c)) return true;
    return false;
}

std::string MitAchtStellen(double wert) {
    if (wert == 0) wert = 0;  // no "-0"
    char puffer[400];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, 8);
    return r.ec == std::errc() ? std::string(puffer, r.ptr) : std::string("0.00000000");
}

bool OperandLesen(std::string text, double& wert) {
    if (!text.empty() && text[0] == 'm') text[0] = '-';
    const std::size_t ziffer = (!text.empty() && text[0] == '-') ? 1 : 0;
    // Only a digit or a point may start a number: no "inf" or "nan".
    if (ziffer >= text.size() || !((text[ziffer] >= '0' && text[ziffer] <= '9') || text[ziffer] == '.')) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), wert, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string Klammerfehler(const std::string& text) {
    return "Fehler in Formel \"" + text + std::string("\": Es fehlt Klammer-Auf oder Klammer-Zu"_cp);
}

void RechenzeichenAnwenden(std::string& t, char op) {
    auto& f = Formeln;
    if (!t.empty() && t[0] == '-') t[0] = 'm';
    const std::size_t p = t.find(op);
    if (p == std::string::npos) return;
    std::size_t l = p;
    while (l > 0 && !IstOperator(t[l - 1])) --l;
    std::size_t r = p + 1;
    while (r < t.size() && !IstOperator(t[r])) ++r;
    std::string links = t.substr(l, p - l);
    std::string rechts = t.substr(p + 1, r - p - 1);
    if (!links.empty() && links[0] == 'm') links[0] = '-';
    if (!rechts.empty() && rechts[0] == 'm') rechts[0] = '-';
    double a = 0, b = 0;
    const bool gut = OperandLesen(links, a) & OperandLesen(rechts, b);
    const std::string ausdruck = links + op + rechts;
    if (!gut && !f.FormelDivisionDurchNull)
        f.FormelFehlertext = "Fehler in Formel \"" + ausdruck +
                             std::string("\": keine Zahl oder Variablen- bzw. Konstantenname existiert nicht"_cp);
    double v = 0;
    switch (op) {
        case '+': v = a + b; break;
        case '-': v = a - b; break;
        case '*': v = a * b; break;
        case '/':
            if (b == 0) {
                f.FormelDivisionDurchNull = true;
                v = 1;
            } else {
                v = a / b;
            }
            break;
        case '^':
            // A positive base by its logarithm; otherwise only where the power exists.
            v = a > 0 ? std::exp(std::log(a) * b) : std::pow(a, b);
            break;
        default: break;
    }
    if (!std::isfinite(v)) {
        if (gut && !f.FormelDivisionDurchNull)
            f.FormelFehlertext = "Fehler in Formel \"" + ausdruck + std::string("\": Ergebnis ist keine Zahl"_cp);
        v = 0;
    }
    std::string ergebnis = MitAchtStellen(v);
    if (ergebnis[0] == '-') ergebnis[0] = 'm';
    t.replace(l, r - l, ergebnis);
}

// Keeps the result globals of earlier parts, so an error inside one parenthesised part
// survives the evaluation of the later ones. A division by zero is always reported with
// the formula as the caller wrote it, whichever part met it.
std::string Aufloesen(const std::string& formel, const std::string& ganzeFormel) {
    auto& f = Formeln;
    std::string t;
    for (char c : formel)
        if (c != ' ') t += c;
    const std::string ohneBlanks = t;
    // A '-' that opens a parenthesised part is a sign too: left as a minus it would meet
    // the sign of a negative inner result as "-m", which is no number ("(-(-2)/3)").
    for (std::size_t i = 0; i < t.size(); ++i)
        if (ohneBlanks[i] == '-' && (i == 0 || IstGrundrechenzeichen(ohneBlanks[i - 1]) ||
                                     ohneBlanks[i - 1] == '^' || ohneBlanks[i - 1] == '('))
            t[i] = 'm';

    // Every step removes a parenthesis pair or an operator; the bound only guards that.
    const std::size_t grenze = 2 * t.size() + 10;
    for (std::size_t schritt = 0; schritt < grenze && HatOperator(t); ++schritt) {
        std::size_t auf = 0, zu = 0;
        for (char c : t) {
            auf += c == '(';
            zu += c == ')';
        }
        if (auf != zu) {
            // Every step removes one pair, so the counts differ from the start: the text
            // goes back as it came, without the inner sign marks.
            f.FormelFehlertext = Klammerfehler(ohneBlanks);
            return ohneBlanks;
        }
        const std::string vorher = t;
        const std::size_t q = t.find(')');
        if (q != std::string::npos || auf > 0) {
            const std::size_t o = q == std::string::npos ? std::string::npos : t.rfind('(', q);
            if (o == std::string::npos) {  // ")1(" and the like
                f.FormelFehlertext = Klammerfehler(t);
                break;
            }
            std::string innen = Aufloesen(t.substr(o + 1, q - o - 1), ganzeFormel);
            std::size_t anfang = o;
            if (!innen.empty() && innen[0] == '-') {
                innen[0] = 'm';
                // A sign before the parenthesis and a negative result cancel: 2*-(-3) is 6.
                if (o > 0 && t[o - 1] == 'm' && (o == 1 || IstOperator(t[o - 2]))) {
                    innen.erase(0, 1);
                    anfang = o - 1;
                }
            }
            t.replace(anfang, q - anfang + 1, innen);
        } else {
            for (char op : {'^', '/', '*', '-', '+'}) {
                if (t.find(op) != std::string::npos) {
                    RechenzeichenAnwenden(t, op);
                    break;
                }
            }
            if (f.FormelDivisionDurchNull)
                f.FormelFehlertext = std::string("Division durch Null bei Auflösung der Formel "_cp) + ganzeFormel;
        }
        if (t == vorher) break;
    }
    if (const auto mm = t.find("mm"); mm != std::string::npos) t.erase(mm, 2);
    if (!t.empty() && t[0] == 'm') t[0] = '-';
    return t;
}

}  // namespace

void FormelnInitialisieren() { Formeln = tFormeln{}; }

bool IstRechenzeichen(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')';
}

bool IstGrundrechenzeichen(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

std::string FormelAufloesen(const std::string& formel) {
    Formeln.FormelFehlertext.clear();
    Formeln.FormelDivisionDurchNull = false;
    return Aufloesen(formel, formel);
}

}  // namespace km
