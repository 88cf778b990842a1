/*
 * Reads the period field's text first as a date, then as a name in the period table. One function
 * derives the field's colour and the matching condition words, the other the cut-off date code.
 * Both work only on their arguments, so they can be called in either order.
 */
#include "gui/mainwin/period_field.h"

#include "base/text/date_codes.h"

namespace km {

namespace {

bool Trennzeichen(char c) { return c == ' ' || c == ';'; }

}  // namespace

std::string TeilEntfernen(std::string_view ifbedingungen) {
    std::string r(ifbedingungen);
    std::size_t p = 0;
    while ((p = r.find(TeilWort, p)) != std::string::npos) {
        const std::size_t ende = p + TeilWort.size();
        const bool wortanfang = p == 0 || Trennzeichen(r[p - 1]);
        const bool wortende = ende == r.size() || Trennzeichen(r[ende]);
        if (wortanfang && wortende) {
            r.erase(p, TeilWort.size());
            // Taking out a word leaves its neighbouring spaces behind: one at either end, or two
            // together in the middle.
            if (!r.empty() && r.front() == ' ') r.erase(0, 1);
            if (!r.empty() && r.back() == ' ') r.pop_back();
            if (const auto d = r.find("  "); d != std::string::npos) r.erase(d, 1);
            return r;
        }
        // A hit inside a longer word does not count; the search goes on behind it.
        p = ende;
    }
    return r;
}

tZeitraumfeld ZeitraumfeldBewerten(std::string_view text, std::string_view ifbedingungen,
                                   const ZeitraumArray& zeitraeume) {
    tZeitraumfeld r;
    // Removed up front, so a named period below puts the word in front without doubling it.
    r.Ifbedingungen = TeilEntfernen(ifbedingungen);
    if (text.empty()) return r;
    if (DatumBewerten(text).Gueltig()) {
        r.Farbe = ZeitraumGruen;
        r.Datumsgrenze = true;
        return r;
    }
    r.ZeitraumSt = std::string(text.substr(0, 40));
    // Holds unless the loop finds the name.
    r.Farbe = ZeitraumFehlerfarbe;
    for (const tZeitraumEintrag& z : zeitraeume)
        if (!z.Name.empty() && z.Name == r.ZeitraumSt) {
            r.Farbe = ZeitraumGruen;
            r.BenannterZeitraum = true;
            r.Ifbedingungen =
                r.Ifbedingungen.empty() ? std::string(TeilWort) : std::string(TeilWort) + " " + r.Ifbedingungen;
            break;
        }
    return r;
}

tDatumscode StichtagAusZeitraumfeld(std::string_view text, const ZeitraumArray& zeitraeume, std::int32_t jahr) {
    if (text.empty()) return 0;
    if (DatumBewerten(text).Gueltig()) return TTMMJJZuDatum(text);
    for (const tZeitraumEintrag& z : zeitraeume) {
        if (z.Name.empty() || z.Name != text) continue;
        // The table's days of the year belong to the booking year; a date with its year
        // stays as it is.
        if (z.Ende >= 500) return z.Ende;
        // Day 366 in 2024 gives 124 * 500 + 366 = 62366; a year before 1900 or a day of 0 gives 0,
        // no date.
        return jahr >= 1900 && z.Ende > 0 ? (jahr - 1900) * 500 + z.Ende : 0;
    }
    return 0;
}

}  // namespace km
