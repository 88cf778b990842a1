/*
 * Checks IBANs and BICs as typed, prints an IBAN in groups and builds a German one from bank code
 * and account number. Both checks first normalise the text and reject foreign characters, then go
 * from coarse to fine and stop at the first fault, whose message goes into the result. Later steps
 * rely on earlier ones, for example for the length they index into. The country table serves both
 * checks, and Rest97 both verifies check digits and creates them. Nothing is kept between calls.
 */
#include "dialogs/iban.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/text/cp1252_literal.h"

namespace km {

namespace {

// The IBAN lengths of the countries that give IBANs (the ISO 13616 registry), sorted
// by country code.
constexpr std::pair<std::string_view, std::int32_t> Laengen[] = {
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24},
    {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18},
    {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27},
    {"GT", 28}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27},
    {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20},
    {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MN", 20}, {"MR", 27},
    {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"PK", 24}, {"PL", 28}, {"PS", 29},
    {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24}, {"SC", 31}, {"SD", 18},
    {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23}, {"ST", 25}, {"SV", 28}, {"TL", 23},
    {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20},
};

// ASCII only and independent of the locale, so umlauts and lower-case letters are refused.
bool Buchstabe(char c) { return c >= 'A' && c <= 'Z'; }
bool Ziffer(char c) { return c >= '0' && c <= '9'; }

// The number the text stands for (letters A..Z as 10..35) modulo 97, digit by digit so
// that no length overflows.
std::int32_t Rest97(std::string_view text) {
    // `rest` stays below 97, so the largest intermediate value is 96 * 100 + 35 = 9635. The text
    // must consist of capitals and digits, since anything that is not a digit is taken for a
    // letter.
    std::int32_t rest = 0;
    for (char c : text) {
        if (Ziffer(c)) {
            rest = (rest * 10 + (c - '0')) % 97;
        } else {
            const std::int32_t wert = c - 'A' + 10;
            // A letter stands for two digits, hence the factor 100. "DE" gives 13, then 1314 % 97
            // = 53.
            rest = (rest * 100 + wert) % 97;
        }
    }
    return rest;
}

// The first character that is neither a capital letter nor a digit, in quotes.
std::string FremdesZeichen(std::string_view kennung) {
    for (char c : kennung)
        if (!Buchstabe(c) && !Ziffer(c)) return std::string("\"") + c + "\"";
    return {};
}

}  // namespace

// Removes blanks and tabs only. Other separators such as '-' stay in the text, so that the checks
// can report them instead of silently accepting them.
std::string BankkennungNormalisieren(std::string_view text) {
    std::string r;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        r += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return r;
}

// Works from the normalised text, so grouping an already grouped IBAN changes nothing. The content
// is not checked, which lets an incomplete IBAN be grouped too; 22 characters come out as 27.
std::string IbanGruppiert(std::string_view text) {
    const std::string kennung = BankkennungNormalisieren(text);
    std::string r;
    for (std::size_t i = 0; i < kennung.size(); ++i) {
        if (i > 0 && i % 4 == 0) r += ' ';
        r += kennung[i];
    }
    return r;
}

std::int32_t IbanLaenge(std::string_view land) {
    // The binary search needs the table sorted by code; an entry out of order could make countries
    // unfindable.
    const auto* p = std::lower_bound(std::begin(Laengen), std::end(Laengen), land,
                                     [](const auto& e, std::string_view l) { return e.first < l; });
    // The search stops at the first code not below `land`, which may be another country: "DD"
    // lands on "DE" and must give 0. The end is tested first because "ZZ" lands behind the last
    // entry.
    return p != std::end(Laengen) && p->first == land ? p->second : 0;
}

namespace {

// What both checks do first: the text without blanks in capitals, empty or made of
// letters and digits only. `was` names the field in the message ("Die IBAN").
tBankkennungPruefung Vorpruefen(std::string_view text, const char* was) {
    // At most one of Leer and Fehler is set here. Callers return at once on either, and Gueltig is
    // then still false.
    tBankkennungPruefung p;
    p.Kennung = BankkennungNormalisieren(text);
    if (p.Kennung.empty()) {
        p.Leer = true;
    } else if (const std::string fremd = FremdesZeichen(p.Kennung); !fremd.empty()) {
        p.Fehler = std::string(was) + std::string(" enthält das Zeichen "_cp) + fremd +
                   "; sie besteht nur aus Buchstaben und Ziffern.";
    }
    return p;
}

}  // namespace

tBankkennungPruefung IbanPruefen(std::string_view text) {
    tBankkennungPruefung p = Vorpruefen(text, "Die IBAN");
    if (p.Leer || !p.Fehler.empty()) return p;
    const std::string& k = p.Kennung;
    // The length is tested before the characters are read, and a text of one letter gets the same
    // message.
    if (k.size() < 2 || !Buchstabe(k[0]) || !Buchstabe(k[1])) {
        p.Fehler = std::string("Die IBAN beginnt mit dem Länderkennzeichen aus zwei Buchstaben (DE für Deutschland)."_cp);
        return p;
    }
    const std::string land = k.substr(0, 2);
    if (k.size() < 4 || !Ziffer(k[2]) || !Ziffer(k[3])) {
        p.Fehler = std::string("Auf das Länderkennzeichen "_cp) + land + std::string(" folgen in der IBAN zwei Prüfziffern."_cp);
        return p;
    }
    const std::int32_t laenge = IbanLaenge(land);
    if (laenge == 0) {
        p.Fehler = std::string("Das Länderkennzeichen "_cp) + land +
                   std::string(" am Anfang der IBAN gehört zu keinem Land mit IBAN."_cp);
        return p;
    }
    if (static_cast<std::int32_t>(k.size()) != laenge) {
        p.Fehler = "Eine IBAN aus " + land + " hat " + std::to_string(laenge) + " Zeichen, diese hat " +
                   std::to_string(k.size()) + ".";
        return p;
    }
    // The check: the account part, then the country and the check digits, as a number,
    // leaves 1 when divided by 97.
    if (Rest97(k.substr(4) + k.substr(0, 4)) != 1) {
        p.Fehler = std::string("Die Prüfziffern "_cp) + k.substr(2, 2) +
                   " passen nicht zum Rest der IBAN; wahrscheinlich ist ein Zeichen vertippt oder vertauscht.";
        return p;
    }
    p.Gueltig = true;
    return p;
}

tBankkennungPruefung BicPruefen(std::string_view text) {
    tBankkennungPruefung p = Vorpruefen(text, "Die BIC");
    if (p.Leer || !p.Fehler.empty()) return p;
    const std::string& k = p.Kennung;
    // This has to come before the letter test, which reads six characters unconditionally.
    if (k.size() != 8 && k.size() != 11) {
        p.Fehler = "Eine BIC hat 8 oder 11 Zeichen, diese hat " + std::to_string(k.size()) + ".";
        return p;
    }
    if (!std::all_of(k.begin(), k.begin() + 6, Buchstabe)) {
        p.Fehler = std::string("Eine BIC beginnt mit vier Buchstaben für die Bank und zwei für ihr Land."_cp);
        return p;
    }
    // The country is looked up in the IBAN table, so a BIC from a country without IBANs, such as
    // US, is refused. A BIC has no check digits; Gueltig confirms its form, not that the bank
    // exists.
    if (IbanLaenge(k.substr(4, 2)) == 0) {
        p.Fehler = std::string("Das Länderkennzeichen "_cp) + k.substr(4, 2) + std::string(" an der 5. und 6. Stelle der BIC gehört zu keinem Land mit IBAN."_cp);
        return p;
    }
    p.Gueltig = true;
    return p;
}

std::string IbanAusKontonummer(std::string_view bankleitzahl, std::string_view kontonummer) {
    // The input is not normalised here: a blank inside either number gives an empty result. The
    // limit of 10 digits also keeps the padding length below from going negative.
    const auto ziffern = [](std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), Ziffer); };
    if (bankleitzahl.size() != 8 || !ziffern(bankleitzahl) || kontonummer.size() > 10 || !ziffern(kontonummer))
        return {};
    const std::string bban = std::string(bankleitzahl) + std::string(10 - kontonummer.size(), '0') +
                             std::string(kontonummer);
    // The check digits are computed with "00" in their place, so that the finished IBAN leaves 1.
    // For 37040044 and 532013000 the remainder is 9, which gives 98 - 9 = 89. Remainders of 0 to
    // 96 give 98 down to 2, so two digits suffice, with a leading zero below 10.
    const std::int32_t pruefziffern = 98 - Rest97(bban + "DE00");
    const char zweistellig[3] = {static_cast<char>('0' + pruefziffern / 10), static_cast<char>('0' + pruefziffern % 10),
                                 0};
    return "DE" + std::string(zweistellig) + bban;
}

}  // namespace km
