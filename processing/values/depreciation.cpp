/*
 * Works out yearly depreciation for the items of an account and prints the account's item list.
 * AfaZeilenBilden finds the year of its life each item is in and RateBerechnen the quantity and
 * amount to take off. Anteil gives the share of a year, which scales the first rate and decides
 * whether a partial first year adds one more year at the end. A test run repeats this on a copy of
 * the item with the period moved on year by year. Period, settings and depreciation types are
 * globals that must be filled beforehand.
 */
#include "processing/values/depreciation.h"

#include <algorithm>
#include <cmath>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/year/periods.h"
#include "base/files/converter_handover.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/text_basics.h"
#include "processing/sheets/prior_year.h"
#include "processing/sheets/sheet_helpers.h"

namespace km {

namespace {

// Returns null for anything but a capital letter, so callers need a fallback: Anteil then uses no
// month rounding, AfaZeilenBilden a default type.
const tAfatyp* AfatypVon(char buchstabe) {
    if (buchstabe < 'A' || buchstabe > 'Z') return nullptr;
    return &Gegenstandsdaten.Afatypen[static_cast<std::size_t>(buchstabe - 'A')];
}

// A quantity or rate with three decimals in the amount notation, never cut by the
// whole-units switches (the rate is the quantity the booking takes off the item).
std::string Menge3(double x) {
    std::string t;
    // Values that would round to zero become 0.0 first, so a tiny negative remainder gets no minus
    // sign.
    ZahlFormatieren(t, 0, 3, std::fabs(x) < 0.0005 ? 0.0 : x);
    if (!Daten.Hochkomma)
        for (char& c : t)
            if (c == '.') c = ',';
    return t;
}

// Without month rounding the share is days / 365; with rounding to m months, each block of m
// months that has begun counts in full.
double Anteil(const tGegenstand& g, tDatumscode datum, tDatumscode ende) {
    double tage = std::round(static_cast<double>(DatumscodeZuTagnummer(ende) - DatumscodeZuTagnummer(datum)));
    // The two dates may lie at most a year apart; a longer span is reported and counted as 365
    // days.
    if (tage > 366) {
        Fehlerzeile("interner Fehler 1 bei Afa-Berechnung Gegenstand " + g.Name);
        tage = 365;
    }
    const tAfatyp* typ = AfatypVon(g.Afatyp);
    const std::int32_t m = typ ? typ->Monatsrundung : 0;
    if (m <= 0) return tage * 0.002739726;
    // Date codes are year * 500 + month * 32 + day, so this tests for 31 December. Blocks are
    // counted back from the year's end: m = 3 and a date in May give 3 * (7 / 3 + 1) = 9 months, a
    // share of 0.75.
    if (ende % 500 == 12 * 32 + 31) {
        const std::int32_t monat = (datum % 500) / 32;
        const std::int32_t q = m * ((12 - monat) / m + 1);
        // The factor lies just above 1/12, so twelve months give slightly more than 1 and pass the
        // callers' "< 1" test as a full year.
        return q * 0.083333336;
    }
    // At other period ends a month counts as 30.4 days: m = 3 and 100 days give q = 2 and 6 / 12 =
    // 0.5.
    const auto q = static_cast<std::int32_t>(tage / (m * 30.4)) + 1;
    return q * m / 12.0;
}

// The date `jahre` years later; 29 February becomes 28 February in other years.
tDatumscode JahreSpaeter(tDatumscode d, std::int32_t jahre) {
    tDatumscode n = d + jahre * 500;
    const std::int32_t monat = (n % 500) / 32;
    const std::int32_t tag = n % 500 % 32;
    const std::int32_t max = TageImMonat(monat, 1900 + n / 500);
    if (tag > max) n -= tag - max;
    return n;
}

// r is the quantity taken off, which for an item booked with quantity 1 is also its share of
// Afawert; a is the amount. abbrechen ends a test series after a failed calculation.
struct tAfaRate {
    double r = 0.0;
    double a = 0.0;
    std::string methode;
    bool abbrechen = false;
};

// v is the year of the item's life, counted from 1. With teil set the closing year is n + 1
// instead of n, and that year takes what is left rather than a computed rate.
tAfaRate RateBerechnen(const tGegenstand& g, const tAfatyp& typ, std::int32_t v, bool teil, double faktor,
                       bool test) {
    tAfaRate e;
    const std::int32_t n = g.Nutzungsdauer;
    const double menge = std::fabs(g.Menge);
    const std::string name = g.Name;
    if (v == n + (teil ? 1 : 0)) {
        e.methode = "Rest-Afa";
        if (typ.Restmenge > 0) {
            e.r = menge - typ.Restmenge;
            e.a = typ.Restwert != 0 ? g.Afawert * e.r : g.Wert;
        } else {
            // The last year writes the item down to what is to remain of it: its
            // residual value, else its memo value.
            const double rest = typ.Restwert > 0 ? typ.Restwert : std::max(typ.Erinnerungswert, 0.0);
            // With Wert 250, Restwert 100, Erinnerungswert 1 and Afawert 1000, a is 150 and r
            // 0.15. If just the memo value remains, the whole quantity goes.
            e.a = g.Wert - rest;
            if (rest <= typ.Erinnerungswert || rest <= 0)
                e.r = menge;
            else
                e.r = g.Afawert > 0.0005 ? std::clamp(e.a / g.Afawert, 0.0, 1.0) : menge;
        }
    } else {
        // Sum of the year numbers: for n = 4 it is 10, so the shares are 0.4, 0.3, 0.2, 0.1, or
        // the reverse when progressive.
        const double s = n * (n + 1) / 2.0;
        if (typ.Art == 2) {
            e.r = (n - v + 1) / s;
            e.methode = "digitale Afa";
        } else if (typ.Art == 3) {
            e.r = v / s;
            e.methode = "progres. Afa";
        } else {
            e.r = 1.0 / n;
            if (typ.Multiplikator > 1) {
                // The declining rate follows the remaining quantity. With n = 10, Multiplikator
                // 2.5 and Maximal 20, quantity 1 gives 0.25, cut to 0.2; at 0.36 it gives 0.09,
                // below the linear 0.1, so the linear rate takes over.
                double grad = menge * e.r * typ.Multiplikator;
                if (typ.Maximal > 0) grad = std::min(grad, typ.Maximal / 100.0);
                if (e.r > grad) {
                    e.methode = "lin.Rest-Afa";
                } else {
                    e.r = grad;
                    e.methode = "degress. Afa";
                }
            } else {
                e.methode = "lineare Afa";
            }
        }
        e.r *= faktor;
        if (e.r < 0 || e.r > 1) {
            Fehlerzeile("Bei Gegenstand " + name + " ist die Afa-Berechnung fehlgeschlagen.");
            e.r = 0;
            e.abbrechen = test;
        }
        // The amount is taken from the rounded rate so that it matches the printed quantity: n = 3
        // gives 0.333, and the last year absorbs the difference.
        e.r = std::round(e.r * 1000.0) / 1000.0;
        e.a = g.Afawert * e.r;
    }
    // Stops at the residual value: Wert 250, a 200 and Restwert 100 leave a = 150. A value already
    // below it makes a negative, which is reported further down.
    if (std::fabs(g.Wert) - std::fabs(e.a) < typ.Restwert) e.a = std::fabs(g.Wert) - typ.Restwert;
    if (typ.Restmenge > menge - std::fabs(e.r)) e.r = menge - typ.Restmenge;
    // Rounding noise is cleared before the sign check, or a tiny negative value would count as a
    // failure.
    if (std::fabs(e.a) < 0.0005) e.a = 0.0;
    if (std::fabs(e.r) < 0.0000005) e.r = 0.0;
    if (e.a < 0 || e.r < 0 || e.r > 1) {
        Fehlerzeile("Bei Gegenstand " + name + " konnte die Abschreibungsrate nicht ermittelt werden");
        e.a = 0;
        e.r = 0;
    }
    return e;
}

}  // namespace

void AbschreibungInitialisieren() { Abschreibung = {}; }

// The date may lie at most 366 days before the period's end, or Anteil reports an error.
double ErstjahresAnteil(const tGegenstand& gegenstand, tDatumscode datum) {
    return Anteil(gegenstand, datum, Zeitraeume.ZeitraumEnde);
}

std::vector<std::string> AfaZeilenBilden(std::int32_t konto, bool test) {
    std::vector<std::string> zeilen;
    bool kopf = false;
    const int dm = Daten.DMStellen;
    const tAfatyp keinTyp{};
    for (const tGegenstand& original : AktuelleGegenstaende(konto)) {
        if (original.Afatyp == 0) continue;
        // The series reduces quantity and value, so it works on a copy and leaves the account's
        // item alone.
        tGegenstand g = original;
        tDatumscode s = Zeitraeume.ZeitraumAnfang;
        tDatumscode e = Zeitraeume.ZeitraumEnde;
        const std::string basis = TextVorPosition(g.Name);
        if (g.Datum == 0 || g.Nutzungsdauer == 0) {
            Fehlerzeile(std::string("Afa-Buchungssatz für "_cp) + basis +
                        " kann aufgrund fehlendem Einbuchungsdatum und/oder Afa-Zeitraum nicht generiert werden.");
            continue;
        }
        const tAfatyp* typZeiger = AfatypVon(g.Afatyp);
        const tAfatyp& typ = typZeiger ? *typZeiger : keinTyp;
        const std::int32_t n = g.Nutzungsdauer;
        const tDatumscode d = g.Datum;
        bool ersteZeile = true;
        // v grows by one a year, so the series ends after at most n + 2 years.
        for (std::int32_t runde = 0; runde < n + 3; ++runde) {
            double faktor = 1.0;
            std::int32_t v = 1;
            bool teil = false;
            if (d < s) {
                // Bought on 1 July 2021, an item is in year 4 at 31 December 2024, but in year 3
                // at 31 March 2024, because that year's anniversary has not come yet.
                v = (e / 500 - d / 500) + 1;
                if (e % 500 < d % 500) --v;
                // Measures from the last anniversary to the period's end; less than a full year
                // means that the first year was partial too.
                teil = Anteil(g, JahreSpaeter(d, v - 1), e) < 1;
            } else {
                faktor = Anteil(g, d, e);
                teil = faktor < 1;
            }
            const double menge = std::fabs(g.Menge);
            // A quantity below 1 is normal after earlier depreciation, so later years object just
            // to more than 1. The line is still produced.
            if ((v == 1 && (menge < 0.9999 || menge > 1.0001)) || (v > 1 && !test && menge > 1.0001))
                Fehlerzeile("Fehler Gegenstand " + g.Name +
                            std::string(": Afa-abzuschreibende Gegenstände müssen immer mit Stückzahl 1 eingebucht werden! "_cp) +
                            std::string("(Evtl. wurde der Bezeichner zweimal verwendet.)"_cp));
            if (v > n + (teil ? 1 : 0)) break;
            // The heading waits for the first item that is due, which keeps the result empty when
            // there is none.
            if (!kopf) {
                kopf = true;
                zeilen.push_back(std::string(test ? "// Afatest-Buchungsreihe" : "// Afa-Buchungen") +
                                 std::string(" für Konto "_cp) + KontoblattBezeichnung(konto) + " " + KontoErklaerung(konto));
                zeilen.emplace_back();
            }
            const tAfaRate rate = RateBerechnen(g, typ, v, teil, faktor, test);
            if (test && ersteZeile) {
                zeilen.push_back("Gegenstand " + g.Name + ":");
                zeilen.push_back(Leerzeichenkette(10) + "    Menge: " + Menge3(g.Menge) +
                                 "     Betrag: " + BetragFormatieren(dm, 2, g.Wert));
            }
            ersteZeile = false;
            std::string positionen;
            AutoafaPositionenSammeln(positionen, g.Name, konto);
            if (!positionen.empty() && positionen[0] == ' ') positionen.erase(0, 1);
            if (!positionen.empty()) positionen += ' ';
            std::string z = DatumZuTTMMJJ(e) + "  " + positionen + "Afa Typ " + std::string(1, g.Afatyp) + " [" +
                            Menge3(rate.r) + " " + basis + "] " + rate.methode;
            if (v > 0) z += " Jahr " + std::to_string(v) + " von " + std::to_string(n) + (teil ? "+1" : "");
            // Padding to 50 characters lines up the account pairs, unless the text is already
            // longer.
            if (z.size() < 50) z.append(50 - z.size(), ' ');
            z += " " + KontoKurzzeichen(Abschreibung.Afakonto) + ":" + KontoKurzzeichen(konto) + " " +
                 BetragFormatieren(dm, 2, rate.a);
            zeilen.push_back(z);
            // A booking run needs the current period alone, so it leaves after one line per item.
            if (!test || rate.abbrechen) break;
            // Moves the quantity towards zero whichever sign it has.
            g.Menge += g.Menge < 0 ? rate.r : -rate.r;
            // Rounding to cents keeps the next year's calculation on the remainder that is
            // printed.
            g.Wert = std::round((g.Wert - rate.a) * 100.0) / 100.0;
            zeilen.push_back(Leerzeichenkette(10) + "Restmenge: " + Menge3(g.Menge) +
                             " Restbetrag: " + BetragFormatieren(dm, 2, g.Wert));
            s += 500;
            e += 500;
        }
        if (test && !ersteZeile) {
            zeilen.emplace_back();
            zeilen.emplace_back();
        }
    }
    if (kopf) {
        zeilen.emplace_back();
        zeilen.emplace_back();
    }
    return zeilen;
}

// The items are fetched even with output off; the lines, and the error reports made while building
// them, need active output.
void AfaBuchungenErzeugen(std::int32_t konto, bool test) {
    KontoGegenstaendeInDenHeap(konto);
    if (!AusgabeAktiv()) return;
    for (const std::string& z : AfaZeilenBilden(konto, test)) ZeileSchreiben(z);
}

void GegenstandslisteSchreiben(std::int32_t konto, bool umrechnen) {
    KontoGegenstaendeInDenHeap(konto);
    if (!AusgabeAktiv()) return;
    KonverterUeberschrift();
    ZeileSchreiben("Konto " + KontoblattBezeichnung(konto) + " " + KontoErklaerung(konto));
    ZeileSchreiben("");
    if (Konverter.KonverterGestartet) ZeileSchreiben(".TA NO");
    // A factor of 0 counts as no conversion, which avoids a division by zero.
    const double f = umrechnen && Daten.EuroUmrechnung != 0.0 ? Daten.EuroUmrechnung : 1.0;
    const int dm = Daten.DMStellen;
    const int gs = Daten.Gegenstandsstellen;
    // The name field is as wide as the account's longest item name plus three.
    std::size_t namensende = 0;
    auto auffuellen = [&](std::string& z) {
        if (z.size() < namensende) z.append(namensende - z.size(), ' ');
    };
    double summe = 0.0;
    bool geschrieben = false;
    const auto& gegenstaende = AktuelleGegenstaende(konto);
    for (const tGegenstand& g : gegenstaende) {
        // Items whose quantity and value have both cancelled out are skipped; a value left without
        // a quantity is still listed.
        if (!(std::fabs(g.Menge) > 0.0005 || std::fabs(g.Wert) > 0.0005)) continue;
        geschrieben = true;
        std::string z = g.Datum != 0 ? DatumZuTTMMJJ(g.Datum) + "  " : Leerzeichenkette(10);
        z += BetragFormatieren(gs, 3, std::fabs(g.Menge)) + SollHabenKennung(g.Menge) + "   ";
        z += BetragFormatieren(dm, 2, std::fabs(g.Wert) / f) + SollHabenKennung(g.Wert) + "   ";
        summe += g.Wert / f;
        // Set anew for each line, because the columns before the name can differ in width;
        // auffuellen reads it by reference.
        namensende = z.size() + Gegenstandsnamenbreite(konto) + 3;
        z += g.Name;
        if (g.Afatyp == 0) {
            if (Abschreibung.Stueckpreis) {
                auffuellen(z);
                z += BetragFormatieren(dm, 2, std::fabs(g.Menge) < 0.0005 ? 0.0 : g.Wert / f / g.Menge);
            }
        } else {
            auffuellen(z);
            std::string info = AfaInfoText(g);
            if (info.empty()) info = "Fehler in Afa-Information!";
            if (info.size() < 6) info.append(6 - info.size(), ' ');
            z += info + BetragFormatieren(dm, 2, g.Afawert / f);
            if (g.Realwert != g.Afawert) z += " " + BetragFormatieren(dm, 2, g.Realwert / f);
        }
        std::string erklaerung;
        GegenstandErklaerungstextSuchen(erklaerung, konto, TextVorPosition(g.Name));
        if (!erklaerung.empty()) z += "  //" + erklaerung;
        ZeileSchreiben(z);
    }
    if (Konverter.KonverterGestartet) ZeileSchreiben(".TA");
    const std::string einzug = Leerzeichenkette(10) + Leerzeichenkette(12);
    if (geschrieben) {
        ZeileSchreiben(einzug + BetragFormatieren(dm, 2, 7777770000000.0));
        ZeileSchreiben(einzug + BetragFormatieren(dm, 2, std::fabs(summe)) + SollHabenKennung(summe) +
                       std::string("   Wert aller Gegenstände"_cp));
        // The balance is divided by the same factor as the items, so both totals can be compared.
        const double saldo = KontosaldoLesen(konto) / f;
        ZeileSchreiben(einzug + BetragFormatieren(dm, 2, std::fabs(saldo)) + SollHabenKennung(saldo) +
                       "   Endbestand des Kontos");
    } else if (gegenstaende.empty()) {
        ZeileSchreiben(std::string("hat gar keine Gegenstände gebucht bekommen"_cp));
    } else {
        ZeileSchreiben("ist leer, da sich die Gegenstands-Buchungen gegenseitig aufgehoben haben.");
    }
    ZeileSchreiben("");
    ZeileSchreiben("");
}

}  // namespace km
