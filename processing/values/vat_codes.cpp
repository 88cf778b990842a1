/*
 * Builds the VAT code of a booking by a chain of early exits: accounts keyed by the export first,
 * then bookings without VAT, then direction and rate.
 */
#include "processing/values/vat_codes.h"

#include <charconv>
#include <cmath>

#include "accounts/bookings/vat_helpers.h"
#include "accounts/chart/account_tables.h"
#include "accounts/journal/journal.h"

namespace km {

std::string UstKennungText(const DirGlied& b) {
    auto inMenge = [&](int menge) { return KontoInMenge(b.Soll, menge) || KontoInMenge(b.Haben, menge); };
    if (inMenge(Menge::DATEVAUTOKONTEN)) return "UVA";
    if (b.Mwstart == tU::Null || b.Mwstart == tU::UFehler || b.Buchungsart == 'S') return "UV0";
    char richtung = 0;
    if (b.Buchungsart == 'A') {
        richtung = 'V';
    } else if (b.Buchungsart == 'E') {
        richtung = 'U';
    } else if (b.Buchungsart == 'N') {
        // The VAT account's side gives the direction: debit means V, credit U. On both sides or
        // neither, the code falls back to UV0.
        const bool soll = KontoInMenge(b.Soll, Menge::MWSTKONTEN);
        const bool haben = KontoInMenge(b.Haben, Menge::MWSTKONTEN);
        if (soll != haben) richtung = soll ? 'V' : 'U';
    }
    if (richtung == 0) return "UV0";
    std::string t;
    if (inMenge(Menge::DATEVAUSSEREUKONTEN)) t += '1';
    t += richtung;
    // The rate with one decimal, as 19 or 5,5.
    const double prozent = std::round((MwstFaktor(b.Datum, b.Mwstart) - 1.0) * 1000.0) / 10.0;
    char puffer[64];
    auto r = std::to_chars(puffer, puffer + sizeof puffer, prozent, std::chars_format::fixed, 1);
    std::string zahl(puffer, r.ec == std::errc() ? r.ptr : puffer);
    // A tiny negative rate would otherwise print a minus sign.
    if (zahl == "-0.0") zahl = "0.0";
    if (zahl.size() >= 2 && zahl.compare(zahl.size() - 2, 2, ".0") == 0)
        zahl.resize(zahl.size() - 2);
    else
        for (char& c : zahl)
            if (c == '.') c = ',';
    return t + zahl;
}

}  // namespace km
