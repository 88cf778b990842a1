/*
 * Walks the account sets in Konten.Heapmengen and writes those whose name carries a known taxonomy
 * prefix to the current output. One writer lists the account numbers of each set, the other adds
 * up yearly values and item amounts for fixed-asset sets. Both classify a set by its name alone
 * and pass over empty ones. They read the shared account and item tables without changing them, so
 * these must be filled before either is called.
 */
#include "processing/export/ebilanz.h"

#include <string_view>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/logic/longset.h"
#include "base/text/cp1252_literal.h"
#include "processing/sheets/prior_year.h"

namespace km {

namespace {

constexpr std::string_view Praefix = "de-gaap-ci:";

// An account outside the column counts as 0.0, so a column shorter than the account table adds
// nothing to a sum.
double Jahreswert(int spalte, std::int32_t konto) {
    const auto& s = Konten.Jahreswerte.Spalten[static_cast<std::size_t>(spalte)];
    return konto >= 0 && static_cast<std::size_t>(konto) < s.size() ? s[static_cast<std::size_t>(konto)] : 0.0;
}

// An either-side account belongs to the side its balance stands on: with a credit
// balance it is a liability and leaves the asset sets, with a debit balance it is an
// asset and leaves the liability sets. A balanced account stays in both.
bool Weglassen(tezk art, std::int32_t konto) {
    // Other accounts stay in their set whatever the sign of their balance.
    if (!KontoInMenge(konto, Menge::UMLAUFODERVERBINDKONTEN)) return false;
    // Half a cent is the tolerance for rounding residue: -0.01 leaves the asset set, -0.001 still
    // counts as balanced.
    if (art == tezk::ezkAktiva) return KontosaldoLesen(konto) < -0.005;
    if (art == tezk::ezkPassiva) return KontosaldoLesen(konto) > 0.005;
    return false;
}

}  // namespace

tezk TaxonomieArtBestimmen(const std::string& name) {
    struct Eintrag {
        std::string_view praefix;
        tezk art;
    };
    static constexpr Eintrag tabelle[] = {{"bs.ass.", tezk::ezkAktiva},
                                          {"bs.eqLiab.", tezk::ezkPassiva},
                                          {"incomeUse.", tezk::ezkEV},
                                          {"BVV.", tezk::ezkBVV},
                                          {"is.", tezk::ezkGUV}};
    // No prefix in the table begins another, so the order of the entries does not matter.
    for (const auto& e : tabelle)
        if (name.starts_with(e.praefix)) return e.art;
    return tezk::ezkNull;
}

void KontentaxonomieSchreiben() {
    for (const tHeapmenge& menge : Konten.Heapmengen) {
        const tezk art = TaxonomieArtBestimmen(menge.Name);
        if (art == tezk::ezkNull || LongsetIstLeer(menge.Mitglieder)) continue;
        TextSchreiben(std::string(Praefix) + menge.Name + "=");
        bool erstes = true;
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
            // If every member is left out here, the line still appears, with nothing after the
            // equals sign.
            if (!LongsetEnthaelt(i, menge.Mitglieder) || Weglassen(art, i)) continue;
            TextSchreiben((erstes ? "" : ",") + KontoNummer(i));
            // Cleared only once a number is written, so skipped accounts leave no leading comma.
            erstes = false;
        }
        ZeileSchreiben("");
    }
}

void AnlagenspiegeltaxonomieSchreiben() {
    for (const tHeapmenge& menge : Konten.Heapmengen) {
        if (TaxonomieArtBestimmen(menge.Name) != tezk::ezkAktiva || LongsetIstLeer(menge.Mitglieder) ||
            !menge.Name.starts_with("bs.ass.fixAss"))
            continue;
        const std::string p = std::string(Praefix) + menge.Name + "!" + std::string(Praefix);
        double a = 0.0, s = 0.0, h = 0.0, e = 0.0;
        bool mitBetrag = false, ohneBetrag = false;
        const auto& aktuelle = Gegenstandsdaten.AktuelleGegenstaende;
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
            if (!LongsetEnthaelt(i, menge.Mitglieder)) continue;
            a += Jahreswert(0, i);
            s += Jahreswert(6, i);
            h += Jahreswert(7, i);
            const bool vorhanden = static_cast<std::size_t>(i) < aktuelle.size() &&
                                   !aktuelle[static_cast<std::size_t>(i)].Liste.empty();
            // An account without items has no entry amount; its book value still went into a
            // above.
            if (!vorhanden) {
                ohneBetrag = true;
                continue;
            }
            for (const tGegenstand& g : aktuelle[static_cast<std::size_t>(i)].Liste) {
                e += g.Realwert;
                // An item of zero or less counts as without amount, though it is still added to e.
                if (g.Realwert > 0)
                    mitBetrag = true;
                else
                    ohneBetrag = true;
            }
        }
        // Without entry amounts the book value stands in as gross cost, so accumulated
        // depreciation becomes 0. With e = 1000 and a = 600 it is 400.
        if (e == 0) e = a;
        const auto zeile = [&](const char* schluessel, double betrag) {
            ZeileSchreiben(p + schluessel + "=\"[" + BetragFormatieren(0, -1, betrag) + "]\"");
        };
        zeile("grossCost.beginning", e);
        zeile("gross.diff", s);
        zeile("accDepr.beginning", e - a);
        zeile("accDepr.DeprPeriod.regular", h);
        zeile("all_Prev_Period", a);
        // Mixing falsifies the difference e - a: items of 1000 with book value 600, plus an
        // item-less account of 200, give 1000 - 800 = 200 instead of 400. The value lines are
        // already written at this point.
        if (mitBetrag && ohneBetrag) {
            Fehlerzeile("Problem bei Taxonomie-Kontemenge " + menge.Name +
                        std::string(": Es dürfen nur entweder Konten mit Einbuchungsbetrag (Afa-Gegenstände) "_cp));
            Fehlerzeile(std::string(
                "oder Konten ohne Einbuchungsbetrag in derselben Taxonomie-Kontenmenge aufgeführt werden. "
                "D.h. Afalistenkonten müssen einer separaten Taxonomie-Kontenmenge zugewiesen werden."_cp));
            Fehlerzeile("Bitte rufen Sie Eingabe - E-Bilanz-Taxonomie auf und korrigieren Sie den Fehler (in Suchfeld \"" +
                        menge.Name + "\" eingeben)");
        }
    }
}

}  // namespace km
