// VAT of a booking date and the conversion between net and gross amounts, with the
// cent rule of the bookkeeping (a fraction above 0.4999999 cent goes up) and the
// optional rounding of the VAT to 5 Rappen; and the conversions between date codes
// and calendar dates.
#pragma once

#include <cstdint>

#include "accounts/year/periods.h"
#include "base/text/values.h"

namespace km {

struct tMwstHilfen {
    // The last NettoAusBrutto met a factor of 0.
    bool MwstFaktorFehlt = false;
};

inline tMwstHilfen MwstHilfen;

void MwstHilfenInitialisieren();

tDatumscode DateTimeZuDatum(const tZeitpunkt& zeitpunkt);
tZeitpunkt DatumZuDateTime(tDatumscode code);

// Index 0..9 of the VAT period valid at the date.
std::int32_t MwstZeitraumIndex(tDatumscode datum);
// Factor (1 + rate) of the VAT kind in the VAT period valid at the date.
double MwstFaktor(tDatumscode datum, tU art);

tBetrag NettoAusBrutto(bool rundung, tBetrag brutto, double faktor);
tBetrag BruttoAusNetto(bool rundung, tBetrag netto, double faktor);

// 365 or 366 for the booking year.
double TageImJahr();

}  // namespace km
