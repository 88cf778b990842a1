// The value encodings every unit shares.
#pragma once

#include <cstdint>
#include <limits>

namespace km {

// A date as (years since 1900) * 500 + month * 32 + day; 0 is no date.
using tDatumscode = std::int32_t;
// The open end of time, written "ultimo".
inline constexpr tDatumscode DatumUltimo = std::numeric_limits<std::int32_t>::max();

// An amount in currency units (2 decimals) or a quantity (3 decimals).
using tBetrag = double;

// The kind of VAT; the factor tables are indexed by the first four values.
enum class tU : std::uint8_t { Null, Halb, Voll, Sonderm, UFehler, Verboten };

// The kind of a file everywhere: input-file kind, editor type, log selector.
using tEditortyp = std::uint8_t;
namespace Edtyp {
inline constexpr tEditortyp Kontenplan = 1;
inline constexpr tEditortyp Buchungsdatei = 2;
inline constexpr tEditortyp Gegenstandsliste = 3;
inline constexpr tEditortyp Anfangsbestaende = 4;
inline constexpr tEditortyp Budget = 5;
inline constexpr tEditortyp Skript = 6;
inline constexpr tEditortyp Journal = 7;
inline constexpr tEditortyp Positionsdatei = 8;
inline constexpr tEditortyp Sonstige = 11;
inline constexpr tEditortyp Gegenstandskatalog = 12;
}  // namespace Edtyp

}  // namespace km
