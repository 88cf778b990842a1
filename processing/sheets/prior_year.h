// The closing figures of earlier booking years: a script of each year writes them into
// the file JAHRESZ of that year's output directory, and the account values read them
// back here, one table per two-digit year, loaded on first use.
#pragma once

#include <cstdint>

#include "accounts/chart/account_tables.h"

namespace km {

// The columns of a value table, named as the account variables name them.
namespace Jahresspalte {
inline constexpr std::size_t AB = 0;  // signed opening balance, debit positive
inline constexpr std::size_t SOLLAB = 1;
inline constexpr std::size_t HABENAB = 2;
inline constexpr std::size_t SALDO = 3;
inline constexpr std::size_t SOLLSAL = 4;
inline constexpr std::size_t HABENSAL = 5;
inline constexpr std::size_t SOLLZUG = 6;
inline constexpr std::size_t HABENZUG = 7;
inline constexpr std::size_t BUDPROZ = 8;
}  // namespace Jahresspalte

// Loads the table of the two-digit year from its JAHRESZ unless it is there already
// (or `laden` is false). False when the file is missing or reading had to stop; a table
// whose file could not be read to the end is not kept, so the next call tries again.
bool JahreszahlenLaden(std::int32_t jahr, std::uint8_t jahreZurueck, bool laden);

// Drops every prior-year table; a full run starts with this so that a JAHRESZ written
// since the last run of the process is read anew.
void JahreszahlentabellenFreigeben();

// The loaded table of the two-digit year, or nullptr.
const tJahreszahlen* Jahreszahlentabelle(std::int32_t jahr);

// One value of a table; 0 for an account the table does not reach (it was loaded with
// a smaller chart) or a column outside 0..8.
double JahreswertLesen(const tJahreszahlen& tabelle, std::size_t spalte, std::int32_t konto);

// SALDO of the account in the current year's values (0 outside the table).
double KontosaldoLesen(std::int32_t konto);

}  // namespace km
