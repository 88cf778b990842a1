// Amounts as the user writes them: German notation with decimal comma and thousands
// dots ("1.234,56"), or in Swiss mode apostrophes and a decimal point ("1'234.56");
// two decimals for money, three for item quantities.
#pragma once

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
inline constexpr std::uint8_t KeinBetrag = 255;
}  // namespace Betragfehler

// Parses an amount (or a quantity with 3 decimals). The text is normalised in place;
// the value is written for codes 0 and 5 only. The Swiss mode is Daten.Hochkomma.
std::uint8_t BetragLesen(std::string& text, tBetrag& wert, bool anzahl);

// The message for a result code, in the wording of the active currency mode.
std::string BetragFehlertext(std::uint8_t code);

// A plain number as the chart, items and positions write quantities and rates: digits
// with ',' or '.' as the decimal separator (no thousands separators), blanks at either
// end ignored. False for anything else, including infinities and "nan".
bool KommazahlLesen(std::string_view text, double& wert);

}  // namespace km
