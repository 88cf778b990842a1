/*
 * Turns computed amounts into the text of a template line and keeps the running sums that later
 * lines refer to. BetragAusgeben numbers the amount within its line, has BetragDrucken apply sign,
 * filter, conversion and alignment, and then adds the printed value to the column total of that
 * number. SummeAusgeben moves such a total into a slot of the run and clears it, and
 * SummenverweiseErsetzen later writes the slot into an expression as a number. Amounts must
 * therefore pass through in line order, and a slot must be filled before an expression refers to
 * it.
 */
#include "processing/values/amount_printing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "accounts/bookings/vat_helpers.h"
#include "accounts/chart/account_tables.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "processing/chart_hook.h"
#include "processing/sheets/sheet_helpers.h"

namespace km {

namespace {

// The VAT period with the most bookings in the current period; the first on a tie.
std::int32_t HaeufigsterMwstZeitraum() {
    std::int32_t beste = 0;
    for (std::int32_t i = 1; i < MwstZeitraeume; ++i)
        if (Zeitraeume.AnzahlMwst[static_cast<std::size_t>(i)] >
            Zeitraeume.AnzahlMwst[static_cast<std::size_t>(beste)])
            beste = i;
    return beste;
}

// A period index outside the table gives 1.0, which leaves a product unchanged, so callers may
// pass on a failed lookup.
double Mwstfaktor(std::int32_t zeitraum, tU art) {
    if (zeitraum < 0 || zeitraum >= MwstZeitraeume) return 1.0;
    return Daten3.MwstZeitraum[static_cast<std::size_t>(zeitraum)].Faktoren[static_cast<std::size_t>(art)];
}

bool IstGrossbuchstabe(char c) { return c >= 'A' && c <= 'Z'; }

// Position of the next reference "SUMc"/"FAKc" at or after `ab`; npos when none.
// A reference is not part of a longer word and is not followed by a capital letter.
std::size_t NaechsterVerweis(std::string_view t, std::size_t ab) {
    // The bound p + 4 guarantees that the slot character at p + 3 exists. "SUM1" matches, while
    // "SUMME" does not: its slot character would be 'M', but the capital 'E' follows.
    for (std::size_t p = ab; p + 4 <= t.size(); ++p) {
        const std::string_view w = t.substr(p, 3);
        if (w != "SUM" && w != "FAK") continue;
        if (p > 0 && IstGrossbuchstabe(t[p - 1])) continue;
        const char c = t[p + 3];
        if (c < '0' || c > 'Z') continue;
        if (p + 4 < t.size() && IstGrossbuchstabe(t[p + 4])) continue;
        return p;
    }
    return std::string_view::npos;
}

}  // namespace

double SondersummeWert(int i) {
    switch (i) {
        case 1:
            return Daten.EuroUmrechnung;
        case 2:
            return static_cast<double>(Zeitraeume.LetztesBuchungsdatum - Zeitraeume.ErstesBuchungsdatum) / 384.0;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11: {
            // The eleven indices split into three groups of three from 3 on: year start, year end,
            // most booked period. Index 7 takes the period of the year end, and (7 - 3) % 3 = 1
            // selects the half rate, matching HMWSTN in the name table.
            const std::int32_t z = i <= 5   ? MwstZeitraumIndex(Zeitraeume.JahrAnfang)
                                   : i <= 8 ? MwstZeitraumIndex(Zeitraeume.JahrEnde)
                                            : HaeufigsterMwstZeitraum();
            const int art = (i - 3) % 3;  // full, half, special
            return Mwstfaktor(z, art == 0 ? tU::Voll : art == 1 ? tU::Halb : tU::Sonderm);
        }
        default:
            return 0.0;
    }
}

void MwstWechselPruefen(const tWertlauf& lauf) {
    if (lauf.Definitionslauf) return;
    const std::int32_t alt = MwstZeitraumIndex(Zeitraeume.JahrAnfang);
    const std::int32_t neu = MwstZeitraumIndex(Zeitraeume.JahrEnde);
    // With the same period at both ends of the year there is no change to report; the range tests
    // protect the two array accesses below.
    if (alt == neu || alt < 0 || neu < 0 || alt >= MwstZeitraeume || neu >= MwstZeitraeume) return;
    const std::int32_t n1 = Zeitraeume.AnzahlMwst[static_cast<std::size_t>(alt)];
    const std::int32_t n2 = Zeitraeume.AnzahlMwst[static_cast<std::size_t>(neu)];
    if (n1 <= 0 || n2 <= 0) return;
    Wertmeldung(2, std::string("Die Konstante [VMWST] bzw. [HMWST] wurde verwendet, es wurden im aktuellen "
                               "Buchungszeitraum aber sowohl alte (") +
                       std::to_string(n1) + " mal) als auch neue (" + std::to_string(n2) +
                       std::string(" mal) Mwst-Beträge gebucht!"_cp));
}

std::string ZahlImAusdruck(double wert, int dezimalen) {
    if (!std::isfinite(wert)) wert = 0.0;
    // Below 1e300 the fixed form needs at most about 300 digits plus sign, point and decimals, so
    // 400 characters are enough for the decimals used here. Larger values take the shortest form,
    // which may carry an exponent.
    char puffer[400];
    std::to_chars_result r{};
    if (std::fabs(wert) < 1e300)
        r = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, dezimalen);
    else
        r = std::to_chars(puffer, puffer + sizeof puffer, wert);
    std::string t(puffer, r.ec == std::errc() ? r.ptr : puffer);
    if (t.empty()) t = "0";
    // The parentheses keep the minus from meeting an operator of the surrounding expression: -12.5
    // with 2 decimals becomes "(-12.50)".
    if (t[0] == '-') t = "(" + t + ")";
    return t;
}

// '0' gives 0, 'A' gives 17 and 'Z' gives 42; the characters between '9' and 'A' have slots too.
int Summenplatz(char c) {
    if (c < '0' || c > 'Z') return -1;
    return c - '0';
}

bool SummenverweiseErsetzen(tWertlauf& lauf, std::string& ausdruck) {
    bool ok = true;
    std::size_t p = 0;
    // Each step replaces one reference by a number, which holds no further reference.
    while ((p = NaechsterVerweis(ausdruck, p)) != std::string::npos) {
        const bool summe = ausdruck[p] == 'S';
        const char c = ausdruck[p + 3];
        // The search accepts slot characters from '0' to 'Z' only, so Summenplatz cannot return -1
        // here.
        const tSummenplatz& platz = (summe ? lauf.Summen : lauf.Faktoren)[static_cast<std::size_t>(Summenplatz(c))];
        if (!platz.Gesetzt) {
            Wertmeldung(1, std::string("Variable ") + (summe ? "SUM" : "FAK") + c + " ist nicht gesetzt worden.");
            ok = false;
        }
        std::string zahl = ZahlImAusdruck(platz.Wert, summe ? 2 : 5);
        std::size_t anfang = p;
        if (summe && p > 0 && ausdruck[p - 1] == '~') {
            // "~SUMc": the amount without its cents
            anfang = p - 1;
            std::size_t ziffern = 0;
            // Runs from the end and skips the point and a closing parenthesis, so "(-12.99)"
            // becomes "(-12.00)". The cents are cut off, not rounded.
            for (std::size_t i = zahl.size(); i-- > 0 && ziffern < 2;)
                if (zahl[i] >= '0' && zahl[i] <= '9') {
                    zahl[i] = '0';
                    ++ziffern;
                }
        }
        ausdruck.replace(anfang, p + 4 - anfang, zahl);
        // The search resumes behind the inserted number, whose length may differ from that of the
        // reference.
        p = anfang + zahl.size();
    }
    return ok;
}

bool FaktorVerwiesen(std::string_view ausdruck) {
    for (std::size_t p = 0; (p = NaechsterVerweis(ausdruck, p)) != std::string_view::npos; ++p)
        if (ausdruck[p] == 'F') return true;
    return false;
}

bool NurSummenverweis(std::string_view text) {
    // After trimming, one leading '~' is dropped; the rest must be exactly the four characters of
    // a reference, so "SUM1+5" is refused.
    std::string t = OhneRandblanks(std::string(text));
    if (!t.empty() && t[0] == '~') t.erase(0, 1);
    return t.size() == 4 && NaechsterVerweis(t, 0) == 0;
}

tDruckergebnis BetragDrucken(tWertlauf& lauf, tWertzeile& zeile, double wert, bool absolut, int dezimalen,
                             bool summe) {
    const tAusgabeflags& f = zeile.Flags;
    const bool vorzeichenAngabe = f.PlusMinus || f.MinusPlus;
    // The value as the sign filters see it, and as it is printed.
    double geprueft = wert;
    double gedruckt = wert;
    if (f.SH) {
        gedruckt = std::fabs(wert);
    } else if (absolut) {
        if (f.Soll || lauf.Gruppenschleife || f.PlusMinus)
            gedruckt = wert;
        else if (f.Haben || f.MinusPlus)
            gedruckt = geprueft = -wert;
        else
            gedruckt = std::fabs(wert);
    } else if (f.MinusPlus) {
        gedruckt = geprueft = -wert;
    }

    tDruckergebnis e;
    const tVorzeichenfilter filter = lauf.Vorzeichenfilter;
    // Amounts under half a cent count as zero and are blanked unless zeros are switched on.
    bool leer = std::fabs(wert) < 0.005 && !lauf.Nullen;
    // A column total is the sum of the amounts the filter let through; it is shown as it is.
    if (!summe && filter == tVorzeichenfilter::NurPositiv && geprueft < 0.005 && !vorzeichenAngabe &&
        !KontoInMenge(zeile.Konto, Menge::IMMERUMLAUFKONTEN) && !KontoInMenge(zeile.Konto, Menge::IMMERVERBINDKONTEN))
        leer = true;
    if (!summe && filter == tVorzeichenfilter::NurNegativ && geprueft > -0.005 && !vorzeichenAngabe) leer = true;

    const int dm = Daten.DMStellen;
    const bool ausrichten = lauf.FormatierenZahl && !zeile.Fliesstext;
    std::string text;
    std::string shText;
    if (leer) {
        // Both forms fill the full amount width, so the following columns keep their place.
        text = Ausgabe.TabDatei ? Leerzeichenkette(dm - 1) + "~" : Leerzeichenkette(dm);
    } else {
        e.Gezaehlt = true;
        // Shown and counted are separate: -20 with a sign flag under the positive filter is
        // printed but stays out of the totals. Amounts that are not absolute count whenever they
        // are printed.
        if (absolut) {
            switch (filter) {
                case tVorzeichenfilter::NurNegativ:
                    e.Gezaehlt = geprueft < -0.005;
                    break;
                case tVorzeichenfilter::NurPositiv:
                    e.Gezaehlt = geprueft > 0.005;
                    break;
                case tVorzeichenfilter::AlleNegativ:
                    e.Gezaehlt = geprueft < -0.005;
                    if (e.Gezaehlt) gedruckt = -geprueft;
                    break;
                case tVorzeichenfilter::AllePositiv:
                    e.Gezaehlt = geprueft >= 0.005;
                    break;
                case tVorzeichenfilter::Keiner:
                    break;
            }
        }
        if (f.Umrechnen || zeile.Umrechnungswunsch) {
            const double eum = SondersummeWert(1);
            // Rounded to cents at once, so totals add the converted amount as shown: 100 at a rate
            // of 3 gives 33.33. A rate of 0 leaves the amount unconverted.
            if (eum != 0.0) gedruckt = std::round(gedruckt / eum * 100.0) * 0.01;
        }
        const bool plus = vorzeichenAngabe && gedruckt >= 0.005;
        // One column less is requested when a plus will be inserted before the first digit, so the
        // total width stays the same.
        text = BetragFormatieren(ausrichten ? dm - (plus ? 1 : 0) : 0, dezimalen, gedruckt);
        if (plus) {
            const auto ziffer = text.find_first_of("0123456789");
            text.insert(ziffer == std::string::npos ? text.size() : ziffer, 1, '+');
        }
        // Uses the original value, since the printed one has already lost its sign.
        if (f.SH) shText = SollHabenKennung(wert);
        e.Gedruckt = true;
        e.Wert = gedruckt;
        ++zeile.GedruckteBetraege;
        if (std::fabs(gedruckt) >= 0.005) zeile.NurNullbetraege = false;
    }

    if (ausrichten && !Ausgabe.RozedarDatei) {
        // Sets the start so that the amount ends at the bracket: bracket column 60, width 12 and
        // S/H give 60 - 12 - 2 = 46. The lower limit 0 prevents a negative length; text already
        // beyond the start column is cut off.
        const std::int32_t spalte = std::max(0, zeile.Klammerspalte - dm - (f.SH ? 2 : 0));
        zeile.Ausgabe.append(100, ' ');
        zeile.Ausgabe.resize(static_cast<std::size_t>(spalte));
    }
    zeile.Ausgabe += text;
    zeile.Ausgabe += shText;
    // Inside a chart block every amount of a line is one value of the chart's row, in the
    // order of the line; a blank amount keeps its place without a value.
    if (!lauf.Definitionslauf && Abbildungszustand.AbbildungAktiv)
        Abbildungen().AbbWert(leer ? AbbKeinWert : e.Wert);
    return e;
}

void SpaltensummeAddieren(tWertlauf& lauf, std::int32_t k, double wert) {
    if (k < 1) return;
    const auto i = static_cast<std::size_t>(k - 1);
    if (lauf.Spaltensummen.size() <= i) lauf.Spaltensummen.resize(i + 1, 0.0);
    lauf.Spaltensummen[i] += wert;
    if (lauf.Gruppenschleife) {
        if (lauf.Gruppensummen.size() <= i) lauf.Gruppensummen.resize(i + 1, 0.0);
        lauf.Gruppensummen[i] += wert;
    }
}

void BetragAusgeben(tWertlauf& lauf, tWertzeile& zeile, double wert, bool absolut, int dezimalen) {
    // Counts blanked amounts as well, so a column keeps its number whatever the filters do.
    const std::int32_t k = ++zeile.Betragszaehler;
    const bool wiederholt = zeile.Zeilenart != tZeilenart::Allgemein;
    const bool imSatz = k <= Summensatzgroesse;
    // In the sum line the collected amount replaces the computed one. Amounts beyond the size of
    // the record are neither collected nor replaced.
    if (wiederholt && lauf.Summenzeile && imSatz) wert = lauf.Summensatz[static_cast<std::size_t>(k - 1)];
    const tDruckergebnis e = BetragDrucken(lauf, zeile, wert, absolut, dezimalen);
    if (wiederholt && lauf.Summenmodus && !lauf.Summenzeile) {
        // The line is not shown: its amounts go into the sum record as computed, so that
        // the sum line prints them by the same rules; the column totals see only the sum.
        if (e.Gedruckt && e.Gezaehlt && imSatz) lauf.Summensatz[static_cast<std::size_t>(k - 1)] += wert;
        return;
    }
    // Totals add what the reader sees in the column, so that [=SUMc] adds up the amounts
    // printed above it.
    if (e.Gedruckt && e.Gezaehlt && !NurSummenverweis(zeile.Variable)) SpaltensummeAddieren(lauf, k, BetragAbrunden(e.Wert));
}

void SummeAusgeben(tWertlauf& lauf, tWertzeile& zeile, char c) {
    const int platz = Summenplatz(c);
    if (platz < 0) {
        Wertmeldung(1, "Hinter SUM muss eine Ziffer oder ein Buchstabe folgen, z. B. [=SUM1]");
        return;
    }
    zeile.Gefunden = true;
    if (++zeile.Summenzaehler > 1 && lauf.Vorzeichenfilter != tVorzeichenfilter::Keiner)
        Wertmeldung(1, std::string("[=SUMX] darf nur dann mehrmals in einer Zeile vorkommen, wenn \"***alle "
                                   "Beträge\" gilt!"_cp));
    // Shares the counter with BetragAusgeben, so the sum takes the total of the column in which it
    // stands; a column without amounts gives 0.
    const std::int32_t k = ++zeile.Betragszaehler;
    const auto i = static_cast<std::size_t>(k - 1);
    if (lauf.Spaltensummen.size() <= i) lauf.Spaltensummen.resize(i + 1, 0.0);
    tSummenplatz& s = lauf.Summen[static_cast<std::size_t>(platz)];
    // With 10.00 and 5.50 in the column, [=SUM3] stores 15.50 in slot 3. The slot keeps the total
    // as added up, even if a flag turns its sign in print.
    s.Wert = lauf.Spaltensummen[i];
    s.Gesetzt = true;
    s.Filter = lauf.Vorzeichenfilter;
    BetragDrucken(lauf, zeile, s.Wert, false, 2, true);
    // Restarts the column total alone; the group total of the column runs on.
    lauf.Spaltensummen[i] = 0.0;
}

}  // namespace km
