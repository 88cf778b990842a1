/*
 * Decides which lines of a text are read by following its nested condition commands, and evaluates
 * the logical expressions in them. For each line the caller hands over, the command parser changes
 * the depth and the active flag of the current level in the caller's record; a separate query then
 * combines the levels. An expression is evaluated by rewriting its text: operator words become
 * single characters, names become 1 or 0, and short rules shrink the rest to one digit. Defined
 * names and the outcome of the last call live in the shared global Bedingungen, so error flag and
 * result must be read before the next call overwrites them.
 */
#include "base/logic/conditions.h"

#include <string_view>

#include "base/text/cp1252_literal.h"
#include "base/frontend.h"
#include "base/text/text_basics.h"

namespace km {

namespace {


// Characters that end a word of a condition.
bool IstTrenner(char c) {
    switch (c) {
        case ' ': case '!': case '&': case '(': case ')': case '|': case '~':
            return true;
        default:
            return false;
    }
}

// The start and the end of the text count as separators, and testing them first keeps the index
// inside the text. "NOT" is a whole word in "(NOT A)" but not in "NOTE".
bool IstGanzesWort(const std::string& t, std::size_t pos, std::size_t laenge) {
    const bool anfang = pos == 0 || IstTrenner(t[pos - 1]);
    const bool ende = pos + laenge >= t.size() || IstTrenner(t[pos + laenge]);
    return anfang && ende;
}

// A guard against replacements that would feed themselves without end.
constexpr std::size_t ErsetzungenHoechstens = 100000;
// Tested before each search, so a text that reaches this length gets no further replacements.
constexpr std::size_t TextHoechstlaenge = 1u << 20;

// Only records the error, cut to 255 characters per language; the caller runs on. A second error
// in the same evaluation overwrites the first text.
void Fehler(std::string_view deutsch, std::string_view englisch) {
    Bedingungen.IfFehler = true;
    Bedingungen.IfFehlertextDeutsch = std::string(deutsch).substr(0, 255);
    Bedingungen.IfFehlertextEnglisch = std::string(englisch).substr(0, 255);
}

// Removes one pair of enclosing brackets.
std::string OhneKlammern(const std::string& name) {
    if (name.size() >= 2 && name.front() == '(' && name.back() == ')') return name.substr(1, name.size() - 2);
    return name;
}

std::string Ohne(const std::string& text, char zeichen) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != zeichen) s += c;
    return s;
}

// The reduction rules of one operator each, from the tightest: '!' before a value, then
// '&', '|' and '~'.
using tRegel = std::pair<const char*, const char*>;
const tRegel NichtRegeln[] = {{"!1", "0"}, {"!0", "1"}};
// All four operand pairs are listed here and for the two operators below, so a well-formed chain
// cannot get stuck.
const tRegel UndRegeln[] = {{"1&1", "1"}, {"0&1", "0"}, {"1&0", "0"}, {"0&0", "0"}};
const tRegel OderRegeln[] = {{"1|1", "1"}, {"0|1", "1"}, {"1|0", "1"}, {"0|0", "0"}};
const tRegel XorRegeln[] = {{"1~1", "0"}, {"0~1", "1"}, {"1~0", "1"}, {"0~0", "0"}};

// Reduces a text without parentheses. The rules of one operator are applied until none
// fits any more before the next, looser operator is looked at: so a chain such as
// "1|0|1" comes to one value, and a looser operator never takes the operand of a
// tighter one ("1|0|1~1" is 0). Every rule shortens the text, so this ends.
template <std::size_t N>
void StufeReduzieren(std::string& w, const tRegel (&regeln)[N]) {
    for (;;) {
        const std::size_t vorher = w.size();
        for (const auto& [suche, ersatz] : regeln) AlleVorkommenErsetzen(w, suche, ersatz);
        // An unchanged length means that no rule fitted. One pass may not do: "1~0~1" becomes
        // "1~1" by the second rule, and the first rule gets its turn again only in the next pass.
        if (w.size() == vorher) return;
    }
}

void OhneKlammernReduzieren(std::string& w) {
    StufeReduzieren(w, NichtRegeln);
    StufeReduzieren(w, UndRegeln);
    StufeReduzieren(w, OderRegeln);
    StufeReduzieren(w, XorRegeln);
}

// TRUE is the one built-in word and wins even over a match text. The digits 1 and 0 are ordinary
// names here, looked up or matched like others.
bool WortWahr(const std::string& wort, const std::string& vergleichstext) {
    if (wort == "TRUE") return true;
    if (!vergleichstext.empty()) return JokerMusterPasst(wort, vergleichstext, '*', '?');
    return BedingungsvariableDefiniert(wort);
}

}  // namespace

// Also drops the list behind AlleBedingungsvariablen and switches DreiSterneErlaubt off, so both
// have to be set up again afterwards.
void BedingungenInitialisieren() { Bedingungen = tBedingungen{}; }

void IfStatusZuruecksetzen(tIfRec& rec) { rec = tIfRec{}; }

bool IfTextAktiv(const tIfRec& rec) {
    // Depths beyond the last level are clamped to stay inside the array. At depth 0 or below the
    // loop does not run and the text counts as active.
    for (std::int32_t ebene = std::min(rec.Tiefe, IfEbenen); ebene >= 1; --ebene)
        if (!rec.tDefineAktiviertEbene[static_cast<std::size_t>(ebene)]) return false;
    return true;
}

void IfSchachtelungPruefen(const tIfRec& rec) {
    Bedingungen.IfFehler = false;
    if (rec.Tiefe > 0)
        Fehler("Es sind mehr .IF als .END Befehle im Text enthalten!"_cp,
               "There are more .IF than .END commands in the text!");
    else if (rec.Tiefe < 0)
        Fehler("Es sind mehr .END als .IF Befehle im Text enthalten!"_cp,
               "There are more .END than .IF commands in the text!");
}

bool IfBefehlAuswerten(const std::string& zeile, tIfRec& rec) {
    auto& b = Bedingungen;
    // Cleared before the line is recognised, so an ordinary text line also wipes the results of
    // the command before it.
    b.IfFehler = false;
    b.IfZeileGelesen = false;
    b.IfErgebnis = false;
    rec.LetzterBefehl = 0;

    std::size_t versatz = 0;
    std::string praefix = ".";
    if (b.DreiSterneErlaubt && zeile.starts_with("***")) {
        // The offset makes both prefixes share the positions below: the command letters start at
        // versatz + 1, which is 1 after "." and 3 after "***".
        versatz = 2;
        praefix = "***";
    } else if (!zeile.starts_with(".")) {
        return false;
    }
    if (zeile.size() < versatz + 3) return false;
    const std::string befehl = InGrossbuchstaben(zeile.substr(versatz + 1, 2));
    // Gives the flag of the current level, or null when the depth lies outside 1 to 20, so surplus
    // commands never touch the array.
    const auto ebene = [&rec]() -> bool* {
        if (rec.Tiefe < 1 || rec.Tiefe > IfEbenen) return nullptr;
        return &rec.tDefineAktiviertEbene[static_cast<std::size_t>(rec.Tiefe)];
    };

    if (befehl == "IF") {
        // Counted even beyond the limit, so that the matching .END brings the depth back
        // correctly.
        ++rec.Tiefe;
        b.IfZeileGelesen = true;
        if (rec.Tiefe > IfEbenen) {
            Fehler("Mehr als 20 verschachtelte If-Bedingungen sind nicht zulässig!"_cp,
                   "More than 20 nested if conditions are not allowed!");
        } else if (bool* e = ebene()) {
            std::string ergebnis;
            // Skips the two letters and the one character after them: in ".IF A" the condition
            // starts at index 4. It is evaluated in a skipped section too; the outer levels take
            // effect only in IfTextAktiv.
            const std::string bedingung = zeile.size() > versatz + 4 ? zeile.substr(versatz + 4) : std::string();
            *e = BedingungAuswerten(ergebnis, bedingung, true);
            b.IfErgebnis = *e;
        }
        rec.LetzterBefehl = 1;
        return true;
    }
    if (befehl == "EL") {
        // Only this level is flipped, so an .EL inside a skipped outer section does not make its
        // text active.
        if (bool* e = ebene()) *e = !*e;
        rec.LetzterBefehl = 2;
        return true;
    }
    if (befehl == "DF") {
        std::size_t p = versatz + 3;
        while (p < zeile.size() && zeile[p] != ' ') ++p;  // rest of the command word
        std::string name = zeile.substr(std::min(p, zeile.size()));
        const auto anfang = name.find_first_not_of(' ');
        name = anfang == std::string::npos ? std::string() : name.substr(anfang, name.find_last_not_of(' ') - anfang + 1);
        // A definition in a section that is skipped is skipped with it.
        if (IfTextAktiv(rec)) BedingungsvariableSetzen(name, true, true);
        return true;
    }
    // "EI" is a command only without a letter behind it: ".EI" closes a level, while ".Eintrag"
    // remains ordinary text. A line ending there is treated as if a blank followed.
    const char folgt = zeile.size() > versatz + 3 ? zeile[versatz + 3] : ' ';
    const bool buchstabeFolgt = (folgt >= 'A' && folgt <= 'Z') || (folgt >= 'a' && folgt <= 'z');
    if (befehl == "EN" || (befehl == "EI" && !buchstabeFolgt)) {
        // The flag has to be reset before the depth is lowered, because ebene() picks the level by
        // the current depth.
        if (bool* e = ebene()) *e = true;
        rec.LetzterBefehl = 3;
        --rec.Tiefe;
        if (rec.Tiefe < 0)
            Fehler(std::string("es fehlt ein "_cp) + praefix + "IF Befehl (zu viele .END Befehle)",
                   "a " + praefix + "IF command is missing (too much .END commands)");
        return true;
    }
    return false;
}

bool BedingungAuswerten(std::string& ergebnis, const std::string& bedingung, bool woerterAuswerten) {
    // ergebnis is input and output at once: the match text comes in through it and is copied
    // before the reduced condition replaces it. Words are put in capitals below but this text is
    // not, so letters match only if it is already in capitals.
    const std::string vergleichstext = ergebnis;
    Bedingungen.IfFehler = false;
    // Evaluation goes on after this error, so the returned value alone does not reveal it;
    // IfFehler does.
    if (bedingung.find_first_of("=<>") != std::string::npos)
        Fehler("In logischen Bedingungen sind nur Bedingungs-Variablen, nicht aber (Un-)Gleichungen zulässig."_cp,
               "Behind IF, only condition variables are allowed, not (un)equations!");

    std::string w = InGrossbuchstaben(bedingung);
    static const std::pair<const char*, const char*> Operatoren[] = {
        {" AND ", "&"}, {" UND ", "&"}, {" UNDZUGLEICH ", "&"}, {" OR ", "|"}, {" ODER ", "|"},
        {" XOR ", "~"}, {"&&", "&"},    {"||", "|"},            {"-NOT", "!"}, {"-NICHT", "!"}};
    for (const auto& [suche, ersatz] : Operatoren) AlleVorkommenErsetzen(w, suche, ersatz);
    // Must follow the operator words, which are recognised by the blanks around them.
    w = Ohne(w, ' ');
    // Two negations cancel.
    AlleVorkommenErsetzen(w, "!!", "");

    if (woerterAuswerten) {
        std::string ausgewertet;
        std::string wort;
        // Runs one position past the end so that the last word is evaluated too. With only A
        // defined, "(A|B)&!C" becomes "(1|0)&!0".
        for (std::size_t i = 0; i <= w.size(); ++i) {
            if (i == w.size() || IstTrenner(w[i])) {
                if (!wort.empty()) ausgewertet += WortWahr(wort, vergleichstext) ? '1' : '0';
                wort.clear();
                if (i < w.size()) ausgewertet += w[i];
            } else {
                wort += w[i];
            }
        }
        w = ausgewertet;
    }

    // Innermost parenthesised parts first: each is reduced on its own and, once it is one
    // value, takes the place of its parentheses. A part that does not come to one value
    // keeps them, and they are reported below.
    for (;;) {
        // The first ')' and the last '(' before it enclose a part without further parentheses.
        // "!(1|0)&1" thus becomes "!1&1", which reduces to "0&1" and then "0".
        const std::size_t zu = w.find(')');
        if (zu == std::string::npos) break;
        const std::size_t auf = w.rfind('(', zu);
        if (auf == std::string::npos) break;
        std::string innen = w.substr(auf + 1, zu - auf - 1);
        OhneKlammernReduzieren(innen);
        if (innen != "0" && innen != "1") {
            w.replace(auf + 1, zu - auf - 1, innen);
            break;
        }
        w.replace(auf, zu - auf + 1, innen);
    }
    OhneKlammernReduzieren(w);

    bool wert = false;
    // Leftover parentheses are tested first to get their own message. Anything else but a single
    // digit is an error with value false, such as "11" from "A(B)", where an operator is lacking.
    if (w.find_first_of("()") != std::string::npos) {
        Fehler("Klammerfehler in logischer Bedingung", "Parenthesis error in if condition");
    } else if (w == "1") {
        wert = true;
    } else if (w != "0") {
        Fehler(std::string("Fehler bei Auflösung der logischer Bedingung "_cp) + bedingung,
               "Error while interpreting if condition " + bedingung);
    }
    ergebnis = w;
    return wert;
}

// Capitals and one enclosing pair of brackets are ignored on both sides, so "(abc)" finds "ABC".
bool BedingungsvariableVorhanden(const std::string& name, const tWoerterListeIf& liste) {
    const std::string gesucht = OhneKlammern(InGrossbuchstaben(name));
    for (const auto& eintrag : liste)
        if (!eintrag.empty() && OhneKlammern(InGrossbuchstaben(eintrag)) == gesucht) return true;
    return false;
}

// A name already present counts as success and keeps its stored spelling. Otherwise the first free
// slot is taken, including gaps left by BedingungsvariableAustragen.
bool BedingungsvariableEintragen(const std::string& name, tWoerterListeIf& liste) {
    if (BedingungsvariableVorhanden(name, liste)) return true;
    for (auto& eintrag : liste)
        if (eintrag.empty()) {
            eintrag = name.substr(0, 255);
            return true;
        }
    return false;
}

// Brackets count in this comparison, unlike in BedingungsvariableVorhanden. Stopping at the first
// hit suffices because entering a name refuses duplicates.
void BedingungsvariableAustragen(const std::string& name, tWoerterListeIf& liste) {
    const std::string gesucht = InGrossbuchstaben(name);
    for (auto& eintrag : liste)
        if (!eintrag.empty() && InGrossbuchstaben(eintrag) == gesucht) {
            eintrag.clear();
            return;
        }
}

void BedingungsvariableSetzen(const std::string& name, bool definieren, bool inKlammern) {
    auto& b = Bedingungen;
    if (definieren) {
        if (!BedingungsvariableEintragen(name, b.Bedingungsvariablen) && Bildschirm != nullptr)
            Bildschirm->ZeileZeigen(std::string("Warnung: Die Bedingungsvariable "_cp) + name +
                                        std::string(" kann nicht definiert werden, es sind schon 100 definiert."_cp),
                                    false);
    } else {
        BedingungsvariableAustragen(name, b.Bedingungsvariablen);
    }
    // The name is recorded when it is undefined as well. Since the lookup ignores brackets, the
    // form recorded first stays.
    if (b.AlleBedingungsvariablen)
        BedingungsvariableEintragen(inKlammern ? "(" + name + ")" : name, *b.AlleBedingungsvariablen);
}

bool BedingungsvariableDefiniert(const std::string& name) {
    auto& b = Bedingungen;
    // The bracketed form is found by the comparison without brackets.
    const bool definiert = BedingungsvariableVorhanden(name, b.Bedingungsvariablen);
    // Asking has a side effect: the name enters the run's list even if it is not defined. A full
    // list drops it silently.
    if (b.AlleBedingungsvariablen) BedingungsvariableEintragen(InGrossbuchstaben(name), *b.AlleBedingungsvariablen);
    return definiert;
}

void AlleVorkommenErsetzen(std::string& text, const std::string& suche, const std::string& ersatz) {
    const bool ganzesWort = suche.starts_with("-");
    const std::string s = ganzesWort ? suche.substr(1) : suche;
    // An empty search text would be found at every position.
    if (s.empty()) return;
    // A replacement longer than the searched text may build it anew, on its own or
    // together with its neighbours ("ba" by "aabb" in "baa"), and would then feed itself
    // without end: go on behind it. Otherwise the text never grows and every search
    // starts at the beginning again, so chains such as "1&1&1" reduce completely.
    const bool hinterEinfuegung = ersatz.size() > s.size() || ersatz.find(s) != std::string::npos;
    std::size_t ab = 0;
    for (std::size_t schritte = 0; schritte < ErsetzungenHoechstens && text.size() < TextHoechstlaenge;) {
        const std::size_t p = text.find(s, ab);
        if (p == std::string::npos) break;
        if (ganzesWort && !IstGanzesWort(text, p, s.size())) {
            // A hit inside a longer word is stepped over and does not count towards the
            // replacement limit.
            ab = p + 1;
            continue;
        }
        text.replace(p, s.size(), ersatz);
        ab = hinterEinfuegung ? p + ersatz.size() : 0;
        ++schritte;
    }
}

// Only the latest viele has to be remembered: on a mismatch it swallows one more character and
// matching resumes behind it. For "A*C" and "ABCC" the star first takes nothing, then "B", then
// "BC", and the last "C" fits.
bool JokerMusterPasst(const std::string& muster, const std::string& text, char viele, char einer) {
    std::size_t k = 0, j = 0;
    std::size_t stern = std::string::npos, merke = 0;
    while (j < text.size()) {
        // Tested before the literal comparison, so that a '*' in the text does not use up the
        // wildcard as a plain character.
        if (k < muster.size() && muster[k] == viele) {
            stern = k++;
            merke = j;
        } else if (k < muster.size() && (muster[k] == einer || muster[k] == text[j])) {
            ++k;
            ++j;
        } else if (stern != std::string::npos) {
            k = stern + 1;
            j = ++merke;
        } else {
            return false;
        }
    }
    while (k < muster.size() && muster[k] == viele) ++k;
    // Text is used up here; a pattern remainder other than viele means no match.
    return k == muster.size();
}

bool JokerVergleich(const std::string& muster, const std::string& text) {
    return JokerMusterPasst(muster, text, '*', '?');
}

// A word reaches to the next blank or parenthesis, so operators next to a pattern need blanks
// around them. With the name "KA", "K* AND NOT ?1" becomes "1 AND NOT 0", which is true.
bool JokerBedingungAuswerten(const std::string& bedingung, const std::string& name) {
    std::string c = bedingung;
    // Every pass turns one word with a wildcard into 0 or 1, so the loop ends.
    for (;;) {
        std::size_t p = c.find('*');
        if (p == std::string::npos) p = c.find('?');
        if (p == std::string::npos) break;
        std::size_t links = p;
        while (links > 0 && c[links - 1] != ' ' && c[links - 1] != '(') --links;
        std::size_t rechts = p;
        while (rechts < c.size() && c[rechts] != ' ' && c[rechts] != ')') ++rechts;
        const std::string wort = c.substr(links, rechts - links);
        c.replace(links, rechts - links, JokerVergleich(wort, name) ? "1" : "0");
    }
    std::string ergebnis;
    // Words without a wildcard were left as they stood, and with false they are not looked up, so
    // a plain name ends in the error reported below.
    const bool wert = BedingungAuswerten(ergebnis, c, false);
    if (Bedingungen.IfFehler && Bildschirm != nullptr)
        Bildschirm->ZeileZeigen("Fehler " + Bedingungen.IfFehlertextDeutsch, true);
    return wert;
}

}  // namespace km
