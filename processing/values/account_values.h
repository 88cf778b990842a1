// The account values of template lines: a bracket holding an arithmetic expression
// over value names ([SALDO], [SALDO-SOLLAB], [V1.SALDO], [AUFWAND:SOLLZUG], {NBETRAG},
// {DWERT} ...) is resolved for the current account, booking, item or position of the
// current or an earlier year, evaluated and printed as an amount; a bracket over sums,
// special constants and set values is computed the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "processing/values/value_state.h"

namespace km {

// The value name occurs in the variable text as a word of its own: at the start or
// after a separator, a prior-year point or a set's colon; also with "M" before it
// while the line looks for M-variants.
bool WertnameSuchen(const tWertzeile& zeile, std::string_view name);

// The value of "set:value name" (or "account:value name") for the year `jahreZurueck`
// years back. False when the set or the value name is unknown (after the warning for
// an unknown set). In the definitions pass every existing set gives 1.
bool KontenmengenWertEinsetzen(const tWertlauf& lauf, const std::string& name, const std::string& wertname,
                               std::int32_t jahreZurueck, double& wert);

// An expression over set values, sums and special constants as one number.
double KontenmengenWertBerechnen(tWertlauf& lauf, std::string text);

// Computes and prints the current variable when it holds value names; `mitGegenstand`
// is set for a {..} variable (booking, item or position). False only when the net
// amount of a booking could not be computed.
bool KontovariableBerechnen(tWertlauf& lauf, tWertzeile& zeile, bool mitGegenstand);

// A bracket of a general line that is an expression over sums, special constants and
// set values.
void FormelVariableAuswerten(tWertlauf& lauf, tWertzeile& zeile);

}  // namespace km
