// Amounts as the user writes them: German notation with decimal comma and thousands
// dots ("1.234,56"), or in Swiss mode apostrophes and a decimal point ("1'234.56");
// two decimals for money, three for item quantities.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text/values.h"

namespace km {

// Result codes of BetragLesen.
namespace Betragfehler {
inline constexpr std::uint8_t Keiner = 0;
inline constexpr std::uint8_t KeinKomma = 1;
inline constexpr std::uint8_t AnzahlStellen = 2;
inline constexpr std::uint8_t CentStellen = 3;
inline constexpr std::uint8_t TausenderPunkt = 4;
inline constexpr std::uint8_t Unlesbar = 5;
inline constexpr std::uint8_t Negativ = 6;
// 1'234.50 (or 1234.50) where the Swiss notation is off.
inline constexpr std::uint8_t SchweizerSchreibweise = 7;
inline constexpr std::uint8_t KeinBetrag = 255;
}  // namespace Betragfehler

// Parses an amount (or a quantity with 3 decimals). The text is normalised in place;
// the value is written for codes 0 and 5 only. The Swiss mode is Daten.Hochkomma.
std::uint8_t BetragLesen(std::string& text, tBetrag& wert, bool anzahl);

// Whether a value read as an amount (or a quantity) can be booked to the cent (the
// thousandth): 15 digits with the decimals, which the cent counts and the doubles the
// run computes with carry exactly; a longer one would be booked as some other amount.
// Empty when it can, else the message that says how large it may be.
std::string BetragsgroesseFehler(tBetrag wert, bool anzahl);

// The message for a result code, in the wording of the active currency mode.
std::string BetragFehlertext(std::uint8_t code);

// A plain number as the chart, items and positions write quantities and rates: digits
// with ',' or '.' as the decimal separator (no thousands separators), blanks at either
// end ignored. False for anything else, including infinities and "nan".
bool KommazahlLesen(std::string_view text, double& wert);

// The whole number r / 10^d with d decimals (0 to 15), written as std::to_chars writes
// the fixed-point number with `punkt` for its point ("-" for a negative value, a 0
// before the point, no point when d is 0), the whole digits grouped by threes with
// `trenner` unless it is 0. `t` takes at least 40 characters; returns the length.
// Journal lines and account sheets print millions of amounts: no text is allocated.
std::size_t FestkommaSchreiben(char* t, std::int64_t r, int d, char punkt, char trenner);
// The length FestkommaSchreiben gives the value, with `trenner` or without.
std::size_t FestkommaLaenge(std::int64_t r, int d, bool trenner);

}  // namespace km
