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
// The net amount alone, touching no state (for a factor other than 0), and the message
// NettoAusBrutto shows for a factor of 0: account sheets formatted on worker threads
// compute with the first and leave the second to the processing thread.
tBetrag NettoAusBruttoRechnen(bool rundung, tBetrag brutto, double faktor);
void MwstFaktorFehltMelden();
tBetrag BruttoAusNetto(bool rundung, tBetrag netto, double faktor);

// 365 or 366 for the booking year.
double TageImJahr();

}  // namespace km
