/*
 * Converts between net and gross amounts with the factor that MwstFaktor finds for a date and a
 * VAT kind, and between calendar dates and date codes. Amounts are computed without their sign and
 * get it back at the end, so a reversal mirrors its booking exactly. The factors come from the
 * period table in Daten3.
 */
#include "accounts/bookings/vat_helpers.h"

#include <cmath>
#include <string>

#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"

namespace km {

void MwstHilfenInitialisieren() {
    MwstHilfen = tMwstHilfen{};
}

namespace {


// Whole cents of x (in cents): a fraction up to 0.4999999 is dropped, a larger one
// counts as a full cent.
double Cents(double x) {
    const double ganz = std::floor(x);
    // 8403.361 gives 8403, 9250.694 gives 9251.
    return (x - ganz) <= 0.4999999 ? ganz : ganz + 1.0;
}

double AufCentRunden(double x) {
    return std::round(x * 100.0) / 100.0;
}

// The VAT rounded to 5 Rappen.
double RappenRunden(double mwst) {
    // 19.67 becomes 19.65 and 19.68 becomes 19.70.
    return std::floor((AufCentRunden(mwst) + 0.025) * 20.0) / 20.0;
}

}  // namespace

tDatumscode DateTimeZuDatum(const tZeitpunkt& zeitpunkt) {
    // 15.3.2024 gives 124 * 500 + 3 * 32 + 15 = 62111. Month and day reach at most 415, below 500,
    // so codes sort like the dates and can be split again.
    return (zeitpunkt.Jahr - 1900) * 500 + zeitpunkt.Monat * 32 + zeitpunkt.Tag;
}

tZeitpunkt DatumZuDateTime(tDatumscode code) {
    tZeitpunkt z;
    z.Jahr = code / 500 + 1900;
    z.Monat = (code % 500) / 32;
    z.Tag = (code % 500) % 32;
    return z;
}

std::int32_t MwstZeitraumIndex(tDatumscode datum) {
    std::int32_t ergebnis = 0;
    for (std::int32_t i = 0; i < MwstZeitraeume; ++i) {
        const tDatumscode beginn = Daten3.MwstZeitraum[i].Beginn;
        // The periods must be in ascending order, and a start of 0 ends the table. A date before
        // the first period gets index 0.
        if (beginn == 0 || beginn > datum) break;
        ergebnis = i;
    }
    return ergebnis;
}

double MwstFaktor(tDatumscode datum, tU art) {
    const auto k = static_cast<std::size_t>(art);
    // VAT kinds beyond the four of the table carry no VAT.
    if (k >= 4) return 1.0;
    return Daten3.MwstZeitraum[MwstZeitraumIndex(datum)].Faktoren[k];
}

void MwstFaktorFehltMelden() {
    if (Bildschirm)
        Bildschirm->ZeileZeigen(
            std::string(
                "Mehrwertsteuer ist auf 0 gesetzt, vermutlich keine entsprechende Information in Kontplan.txt oder in KMU-Datei enthalten! - Es wird mit Nettobeträgen weitergerechnet"_cp),
            true);
}

tBetrag NettoAusBrutto(bool rundung, tBetrag brutto, double faktor) {
    MwstHilfen.MwstFaktorFehlt = faktor == 0.0;
    if (MwstHilfen.MwstFaktorFehlt) {
        MwstFaktorFehltMelden();
        return brutto;
    }
    return NettoAusBruttoRechnen(rundung, brutto, faktor);
}

tBetrag NettoAusBruttoRechnen(bool rundung, tBetrag brutto, double faktor) {
    const double betrag = std::fabs(brutto);
    double netto = Cents(betrag * 100.0 / faktor) / 100.0;
    // The VAT is rounded, and the net amount is what remains: gross 100.00 with factor 1.081 gives
    // net 92.51 and VAT 7.49, which becomes 7.50 and leaves 92.50.
    if (rundung) netto = AufCentRunden(betrag - RappenRunden(betrag - netto));
    return brutto < 0 ? -netto : netto;
}

tBetrag BruttoAusNetto(bool rundung, tBetrag netto, double faktor) {
    const double betrag = std::fabs(netto);
    double brutto = Cents(betrag * 100.0 * faktor) / 100.0;
    if (rundung) brutto = AufCentRunden(betrag + RappenRunden(brutto - betrag));
    return netto < 0 ? -brutto : brutto;
}

double TageImJahr() {
    const std::int32_t j = Zeitraeume.Buchungsjahr;
    const bool schalt = (j % 4 == 0 && j % 100 != 0) || j % 400 == 0;
    return schalt ? 366.0 : 365.0;
}

}  // namespace km
