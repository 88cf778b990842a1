/*
 * Turns a counter's value into text and steps the counter; a style that cannot show the value
 * leaves the text empty, which then falls back to digits.
 */
#include "processing/templates/counters.h"

namespace km {

std::string RoemischeZahl(std::int32_t n) {
    if (n < 1) return {};
    std::string s(static_cast<std::size_t>(n / 10), 'X');
    std::int32_t u = n % 10;
    if (u % 5 == 4) {
        s += 'I';
        ++u;
    }
    if (u == 10)
        s += 'X';
    else if (u > 4)
        s += 'V';
    s.append(static_cast<std::size_t>(u % 5), 'I');
    return s;
}

std::string ZaehlerText(tZaehler& zaehler) {
    const std::int32_t n = zaehler.Wert;
    std::string s;
    switch (zaehler.Art) {
        case tZaehlerart::Grossbuchstaben:
            if (n >= 1 && n <= 26) s = std::string(1, static_cast<char>('A' + n - 1));
            break;
        case tZaehlerart::Kleinbuchstaben:
            if (n >= 1 && n <= 26) s = std::string(1, static_cast<char>('a' + n - 1));
            break;
        case tZaehlerart::Roemisch:
            if (n >= 1 && n <= 38) s = RoemischeZahl(n);
            break;
        case tZaehlerart::Zahlen:
            break;
    }
    if (s.empty()) s = std::to_string(n);
    // Stops at INT32_MAX, as one more step would overflow.
    if (zaehler.Wert < INT32_MAX) ++zaehler.Wert;
    return s;
}

}  // namespace km
