/*
 * Rewrites a line of a foreign export into a booking line with the two patterns held in the shared
 * Fremdformate. FremdformatZeileUmwandeln first cuts the line into values by the foreign pattern,
 * collecting names and values in two parallel lists, then walks the own pattern and puts each
 * value where its variable stands. Values pass through FeldwertTauschen on the way, so the
 * replacements of TauscheBefehlAuswerten must be in the list before lines are converted. Problems
 * found by the parsing and converting functions leave their message in Importfehlertext.
 */
#include "accounts/bookings/foreign_formats.h"

#include <charconv>
#include <string_view>

#include "base/text/cp1252_literal.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/text/text_basics.h"

namespace km {

void FremdformateInitialisieren() {
    Fremdformate = tFremdformate{};
}

namespace {


bool IstKlammer(char c) {
    return c == '{' || c == '}' || c == '[' || c == ']';
}
bool Oeffnet(char c) {
    return c == '{' || c == '[';
}
bool Schliesst(char c) {
    return c == '}' || c == ']';
}

char Gross(char c) {
    // Only a to z change; an umlaut in a variable name stays as typed.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// One character of a pattern: a '/' before a bracket makes the bracket literal.
struct tMusterzeichen {
    char Zeichen = 0;
    bool Literal = false;  // an escaped bracket
    std::size_t Laenge = 1;
};

tMusterzeichen MusterzeichenLesen(const std::string& muster, std::size_t i) {
    // Before anything but a bracket '/' is an ordinary character: "/[" gives a literal '[' of
    // length 2, "/x" gives '/' of length 1.
    if (muster[i] == '/' && i + 1 < muster.size() && IstKlammer(muster[i + 1]))
        return {muster[i + 1], true, 2};
    return {muster[i], false, 1};
}

std::size_t FelderZaehlen(const std::string& liste) {
    // Counts terminators, so a last field without its '|' is not included.
    std::size_t n = 0;
    for (char c : liste)
        if (c == '|') ++n;
    return n;
}

// The value at index k of a '|'-terminated list.
std::string Feld(const std::string& liste, std::size_t k) {
    std::size_t anfang = 0;
    for (std::size_t i = 0; i < k; ++i) {
        const auto p = liste.find('|', anfang);
        // A list with too few fields gives an empty value, which the caller cannot tell from an
        // empty field.
        if (p == std::string::npos) return {};
        anfang = p + 1;
    }
    const auto ende = liste.find('|', anfang);
    return liste.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
}

// Index of the name in a '|'-terminated list; -1 when absent.
std::int32_t FeldIndex(const std::string& liste, const std::string& name) {
    std::size_t anfang = 0;
    std::int32_t k = 0;
    while (anfang < liste.size()) {
        auto ende = liste.find('|', anfang);
        if (ende == std::string::npos) ende = liste.size();
        // The first of several equal names wins, so a variable named twice in the foreign pattern
        // yields its first value.
        if (liste.compare(anfang, ende - anfang, name) == 0) return k;
        anfang = ende + 1;
        ++k;
    }
    return -1;
}

bool IstNumerisch(const std::string& wert) {
    int kommas = 0;
    for (char c : wert) {
        if (c == ',')
            ++kommas;
        else if (c != '.' && (c < '0' || c > '9'))
            return false;
    }
    // Exactly one comma makes an amount: "1.234,56" counts, while "1250" and "-12,50" are treated
    // as text.
    return kommas == 1;
}

std::string FeldwertTauschen(std::string wert, const std::string& name) {
    // The rules work in list order, each on the result of the one before: A to B followed by B to
    // C turns A into C.
    for (const tTau& tau : Fremdformate.Tauscheliste) {
        if (tau.Variable != name) continue;
        if (tau.Zeichenmodus) {
            // One pass over the value: a replacement that contains the searched
            // character must not be searched again.
            if (tau.Vorher.empty() || tau.Nachher.empty()) continue;
            for (char& c : wert)
                if (c == tau.Vorher[0]) c = tau.Nachher[0];
        } else if (wert == tau.Vorher) {
            wert = tau.Nachher;
        }
    }
    if (name == "{BUDATUM}" || name == "{FDATUM}" || name == "{DATUM}") {
        int punkte = 0;
        for (char c : wert)
            if (c == '.') ++punkte;
        // Brings the date to the form DD.MM.YY: "1.3.2024" becomes "01.3.2024", then "01.03.2024",
        // then "01.03.24". The day has to be padded first, because the later positions count on
        // two digits in front.
        if (punkte == 2) {
            if (wert.size() >= 2 && wert[1] == '.') wert.insert(wert.begin(), '0');
            if (wert.size() >= 5 && wert[4] == '.') wert.insert(wert.begin() + 3, '0');
            if (wert.size() == 10 && wert.compare(6, 2, "20") == 0) wert.erase(6, 2);
        }
    }
    return wert;
}

// Places the value of a variable of name length n into the line; returns how many
// pattern characters after the variable are to be skipped.
std::size_t VariablenwertEinsetzen(std::string& zeile, const std::string& name, const std::string& wert,
                                   const std::string& muster, std::size_t j) {
    const std::size_t n = name.size();
    const std::size_t v = wert.size();
    const std::string ersetzt = FeldwertTauschen(wert, name);
    // Amounts are aligned at the right edge of the variable's columns: "12,50" for an
    // eight-character name gets three blanks in front. A longer amount takes blanks away from the
    // end of the line built so far, as far as there are any, and adds nothing to skip behind it.
    if (IstNumerisch(wert)) {
        if (v < n) {
            zeile.append(n - v, ' ');
        } else if (v > n) {
            for (std::size_t k = 0; k < v - n && !zeile.empty() && zeile.back() == ' '; ++k) zeile.pop_back();
        }
        zeile += ersetzt;
        return 0;
    }
    zeile += ersetzt;
    std::size_t leer = 0;
    while (j + leer < muster.size() && muster[j + leer] == ' ') ++leer;
    // A text longer than its variable uses up blanks that follow in the pattern, but at least one
    // stays as a separator: five characters too many before two blanks skip one of them.
    if (v > n && leer > 0) {
        const std::size_t weg = std::min(v - n, leer);
        return weg > 1 ? weg - 1 : 0;
    }
    // Padding a short text keeps the next column in place. It is left out when the pattern goes on
    // without a blank, so that a following character stands directly behind the value.
    if (v < n && j < muster.size() && muster[j] == ' ') zeile.append(n - v, ' ');
    return 0;
}

void FundstelleDerFremddatei(const std::string& zeile, const std::string& meldung) {
    if (!Bildschirm) return;
    const tkml* datei = Eingabe.LetzteEingabe ? Eingabe.LetzteEingabe : Eingabe.Eingabestapel;
    Bildschirm->FundstelleMelden(11, "Fremddatei", datei ? datei->Dateiname : std::string(),
                                 datei ? datei->Zeilennummer : 0, zeile, meldung);
}

}  // namespace

bool ImportFormateFehlen() {
    if (Fremdformate.Fremdformat.empty() || Fremdformate.Eigenformat.empty()) {
        Fremdformate.Importfehlertext =
            std::string("Vor ***IMPORTIERE muss ***FREMDFORMAT und ***EIGENFORMAT verwendet werden"_cp);
        return true;
    }
    return false;
}

bool ImportiereOptionenLesen(tImportParameter& parameter, std::string optionen) {
    parameter.Windows = true;
    parameter.Utf8 = false;
    struct Zeichensatz {
        const char* wort;
        bool windows;
        bool utf8;
    };
    static constexpr Zeichensatz saetze[] = {{" ZEICHENSATZ IBM ", false, false},
                                             {" ZEICHENSATZ WIN ", true, false},
                                             {" ZEICHENSATZ UTF8 ", true, true}};
    // Each option found is cut out of the text, so that in the end only the file name is left:
    // "x.csv ZEICHENSATZ IBM AB ZEILE 3" shrinks to "x.csv AB ZEILE 3" and then to "x.csv".
    // Without an option the Windows code page applies.
    for (const auto& satz : saetze) {
        // The appended blank lets an option at the very end of the text match its search word,
        // which ends in a blank.
        const std::string u = InGrossbuchstaben(optionen) + " ";
        const std::string_view wort(satz.wort);
        const auto p = u.find(wort);
        if (p == std::string::npos) continue;
        parameter.Windows = satz.windows;
        parameter.Utf8 = satz.utf8;
        // The blank behind the option stays in the text; " AB ZEILE " needs it as its first
        // character.
        optionen.erase(p, std::min(wort.size() - 1, optionen.size() - p));
    }
    const std::string u = InGrossbuchstaben(optionen) + " ";
    parameter.ErsteZeile = 1;
    bool ok = true;
    const auto p = u.find(" AB ZEILE ");
    if (p != std::string::npos) {
        const std::size_t anfang = p + 10;
        std::size_t ende = u.find(' ', anfang);
        if (ende == std::string::npos) ende = u.size();
        const std::string_view zahl(u.data() + anfang, ende - anfang);
        std::int32_t wert = 0;
        const auto [rest, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
        // The whole word must be a number that fits: "3x", "+3" and an overflowing value are
        // refused.
        if (zahl.empty() || fehler != std::errc() || rest != zahl.data() + zahl.size()) {
            parameter.ErsteZeile = 0;
            Fremdformate.Importfehlertext =
                std::string("Hinter  \"***IMPORTIERE ... AB ZEILE\" wird eine Zahl erwartet.");
            ok = false;
        } else {
            parameter.ErsteZeile = wert;
        }
        // Everything from AB ZEILE on is dropped, also after a wrong number, so the file name is
        // still delivered together with the false result.
        optionen.erase(std::min(p, optionen.size()));
    }
    parameter.Dateiname = optionen;
    return ok;
}

bool FremdformatZeileUmwandeln(std::string& zeile, const std::string& fremdzeile) {
    const std::string& fremd = Fremdformate.Fremdformat;
    const std::string& eigen = Fremdformate.Eigenformat;
    bool ok = true;

    // Pass 1: the foreign line's values by the foreign pattern.
    std::string namen, werte, name;
    // With the pattern "{DATUM};{BETRAG}" the line "1.3.2024;12,50" gives the names
    // "{DATUM}|{BETRAG}|" and the values "1.3.2024|12,50|"; after the first value p is 9, just
    // behind the ';'.
    std::size_t p = 0;  // read position in the foreign line
    bool inVariable = false, variableGeschlossen = false;
    for (std::size_t i = 0; i < fremd.size();) {
        const tMusterzeichen z = MusterzeichenLesen(fremd, i);
        i += z.Laenge;
        if (!z.Literal && !inVariable && Oeffnet(z.Zeichen)) {
            inVariable = true;
            variableGeschlossen = false;
            name.assign(1, z.Zeichen);
            continue;
        }
        if (inVariable) {
            name += Gross(z.Zeichen);
            if (!z.Literal && Schliesst(z.Zeichen)) {
                inVariable = false;
                variableGeschlossen = true;
                namen += name + "|";
            }
            continue;
        }
        // Only the character directly behind a variable separates values. Other literal characters
        // of the pattern are neither compared with the line nor do they move p, and two variables
        // without a character between them yield one value too few.
        if (variableGeschlossen) {
            auto ende = p < fremdzeile.size() ? fremdzeile.find(z.Zeichen, p) : std::string::npos;
            // A missing separator lets the value run to the end of the line. Then p lies one past
            // the end, which is why the substr below limits its start; the values after it are
            // empty.
            if (ende == std::string::npos) ende = fremdzeile.size();
            werte +=
                fremdzeile.substr(std::min(p, fremdzeile.size()), ende - std::min(p, fremdzeile.size())) +
                "|";
            p = ende + 1;
        }
        variableGeschlossen = false;
    }
    // What follows the last separator belongs to a variable at the end of the pattern. If the line
    // has nothing left there, no value is added and the counts below differ.
    if (p < fremdzeile.size()) werte += fremdzeile.substr(p) + "|";
    if (!namen.empty() && namen.back() != '|') namen += '|';
    // Names and values are matched by position alone, so unequal counts mean a wrong line. The
    // second pass still runs and fills the output line; only the result tells the caller that it
    // is not usable.
    if (FelderZaehlen(namen) != FelderZaehlen(werte)) {
        FundstelleDerFremddatei(fremdzeile, "Falsche Anzahl von Elementen");
        Fremdformate.Importfehlertext = std::string(
            "Die Anzahl der Variablen bei ***FREMDFORMAT stimmt nicht mit der Anzahl von Elementen in der Zeile überein"_cp);
        ok = false;
    }

    // Pass 2: the own pattern with the values in place.
    std::string aus;
    name.clear();
    inVariable = false;
    bool faellig = false;
    // Inserts the variable just completed. It needs the position j behind the variable, because
    // the blanks there decide about padding, and returns how many of them the caller has to skip.
    auto einsetzen = [&](std::size_t j) -> std::size_t {
        std::size_t weiter = 0;
        const std::int32_t k = FeldIndex(namen, name);
        if (k < 0) {
            Fremdformate.Importfehlertext = std::string("Die im Befehl ***FREMDFORMAT definierte Variable ") +
                                            name + " ist nicht bei ***EIGENFORMAT verwendet worden.";
            ok = false;
        } else {
            weiter = VariablenwertEinsetzen(aus, name, Feld(werte, static_cast<std::size_t>(k)), eigen, j);
        }
        name.clear();
        faellig = false;
        return weiter;
    };
    for (std::size_t i = 0; i < eigen.size();) {
        // The insertion waits until the step after the closing bracket, when i already stands on
        // the character behind the variable.
        if (faellig) {
            i += einsetzen(i);
            if (i >= eigen.size()) break;
        }
        const tMusterzeichen z = MusterzeichenLesen(eigen, i);
        i += z.Laenge;
        if (!z.Literal && !inVariable && Oeffnet(z.Zeichen)) {
            inVariable = true;
            name.assign(1, z.Zeichen);
            continue;
        }
        if (inVariable) {
            name += Gross(z.Zeichen);
            if (!z.Literal && Schliesst(z.Zeichen)) {
                inVariable = false;
                faellig = true;
            }
            continue;
        }
        aus += z.Zeichen;
    }
    // A pattern that ends with a variable leaves the loop before its value is inserted. The name
    // is cleared by each insertion, so nothing is placed twice.
    if (!name.empty()) einsetzen(eigen.size());
    zeile = aus;
    return ok;
}

bool TauscheBefehlAuswerten(const std::string& text, bool nurPruefen) {
    WoerterZerlegenMitAnfuehrung(text);
    // The words count from 1; word 2 is the variable, 4 the old and 6 the new text. An occupied
    // word 7 means that something follows the replacement, and the command is refused.
    const bool gueltig =
        InGrossbuchstaben(Woerter[1]) == "BEI" &&
        (InGrossbuchstaben(Woerter[3]) == "WORT" || InGrossbuchstaben(Woerter[3]) == "ZEICHEN") &&
        InGrossbuchstaben(Woerter[5]) == "GEGEN" && !Woerter[6].empty() && Woerter[7].empty();
    if (!gueltig) {
        Fremdformate.Importfehlertext =
            "Falsche Schreibweise. Richtig ist: ***TAUSCHE bei {XYZ} Wort/Zeichen VORHER gegen NACHHER";
        return false;
    }
    if (nurPruefen) return true;
    tTau tau;
    // FremdformatZeileUmwandeln collects the names in capitals and FeldwertTauschen compares them
    // exactly, so the rule must hold capitals as well. The texts to replace keep their case.
    tau.Variable = InGrossbuchstaben(Woerter[2]);
    tau.Vorher = Woerter[4];
    tau.Nachher = Woerter[6];
    tau.Zeichenmodus = InGrossbuchstaben(Woerter[3]) == "ZEICHEN";
    Fremdformate.Tauscheliste.push_back(std::move(tau));
    return true;
}

void TauscheListeFreigeben(std::vector<tTau>& liste) {
    liste.clear();
}

}  // namespace km
