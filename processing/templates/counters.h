// The counters of ***ZÄHLER: a marker character in a template line is replaced by the
// counter's current value in its number style, and the counter moves on by one.
#pragma once

#include <cstdint>
#include <string>

namespace km {

// Number styles of a counter.
enum class tZaehlerart : std::uint8_t { Zahlen, Grossbuchstaben, Kleinbuchstaben, Roemisch };

struct tZaehler {
    char Zeichen = '\0';
    tZaehlerart Art = tZaehlerart::Zahlen;
    std::int32_t Wert = 1;
};

inline constexpr int ZaehlerHoechstzahl = 5;

// Roman numeral of n (4 gives IV, 9 IX, 38 XXXVIII); empty below 1.
std::string RoemischeZahl(std::int32_t n);

// The counter's value in its style, then the counter is increased by one. Letters
// cover 1 to 26 and Roman numerals 1 to 38; other values are written as digits.
std::string ZaehlerText(tZaehler& zaehler);

}  // namespace km
