// Depreciation of the items of list accounts: the share of the first year, the
// booking records of the current period ([AFABUCHUNGEN]) and the whole series of
// yearly depreciations until an item is written off ([AFATEST]); and the item list of
// an account with its values and totals ([LISTE]).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/text/values.h"

namespace km {

struct tGegenstand;

struct tAbschreibung {
    std::int32_t Afakonto = 0;  // the expense account of the bookings (***AFAKONTO)
    bool Stueckpreis = false;   // ***STÜCKPREIS: item lists show the unit price
};

inline tAbschreibung Abschreibung;

void AbschreibungInitialisieren();

// The share of the first depreciation year for an item acquired at `datum`, up to the
// end of the current period, by the month rounding of the item's type.
double ErstjahresAnteil(const tGegenstand& gegenstand, tDatumscode datum);

// The lines of [AFABUCHUNGEN] (test off) or [AFATEST] (test on) for the current items
// of the account; empty when none of them is due.
std::vector<std::string> AfaZeilenBilden(std::int32_t konto, bool test);

// [AFABUCHUNGEN] / [AFATEST]: writes those lines for the account while output is enabled.
void AfaBuchungenErzeugen(std::int32_t konto, bool test);

// [LISTE]: the account's current items with their values and totals; `umrechnen`
// divides every value by the EUM factor.
void GegenstandslisteSchreiben(std::int32_t konto, bool umrechnen);

}  // namespace km
