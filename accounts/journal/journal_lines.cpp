#include "accounts/journal/journal_lines.h"

#include <utility>

#include "base/text/date_codes.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

// Date code and four-digit year of a text DatumBewerten accepts ("TT.MM.JJ"), the
// values TTMMJJZuDatum gives for it.
void DatumLesen(std::string_view z, tDatumscode& datum, std::int32_t& jahr) {
    const auto zwei = [z](std::size_t i) { return (z[i] - '0') * 10 + (z[i + 1] - '0'); };
    std::int32_t jj = zwei(6);
    if (jj < 80) jj += 100;
    jahr = jj + 1900;
    datum = jj * 500 + zwei(3) * 32 + zwei(0);
}

}  // namespace

// The journal writes every amount as digits with thousands dots, a comma and two
// decimals. That form is read here straight to cents, without the copies and the
// general number parser of BetragLesen; any other text goes to BetragLesen and its
// messages. Cents below 2^53 are exact and one division rounds once, so the value is
// the same double that reading the decimal text gives.
bool JournalbetragLesen(std::string_view t, double& wert) {
    const std::size_t n = t.size();
    if (n < 4 || t[n - 3] != ',' || !IstZiffer(t[0])) return false;
    const std::size_t komma = n - 3;
    std::int64_t cent = 0;
    int ziffern = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = t[i];
        if (IstZiffer(c)) {
            if (++ziffern > 15) return false;
            cent = cent * 10 + (c - '0');
        } else if (!(i == komma || (c == '.' && i < komma && (komma - i) % 4 == 0))) {
            return false;
        }
    }
    wert = static_cast<double>(cent) / 100.0;
    return true;
}

namespace {

// A line as the loader takes it, from its characters as the input stack collects
// them: `e` gets its length after the cut and what the loader works out of a booking
// line. False when the loader has to read the line itself.
bool ZeileAuswerten(std::string_view z, tJournalzeile& e) {
    // dot lines (code-page switches, includes) are the input stack's own business
    if (!z.empty() && z[0] == '.') return false;
    // the loader cuts the comment and the blanks before it
    const std::size_t kommentar = z.find("//");
    if (kommentar != std::string_view::npos) z = z.substr(0, kommentar);
    while (!z.empty() && z.back() == ' ') z.remove_suffix(1);
    e.Laenge = static_cast<std::uint16_t>(z.size());
    e.Buchung = !(z.size() < 2 || z[0] == '.' || !IstZiffer(z[0]));
    if (!e.Buchung) return true;
    if (!DatumBewerten(z).Gueltig()) return false;
    DatumLesen(z, e.Datum, e.Jahr);
    const std::size_t doppel = z.rfind(':');
    if (doppel == std::string_view::npos) return false;
    // end of the booking text: back to the blank before the debit account, then over blanks
    std::size_t ende = doppel;
    while (ende > 0 && z[ende - 1] != ' ') --ende;
    while (ende > 0 && z[ende - 1] == ' ') --ende;
    e.Textende = static_cast<std::uint16_t>(ende);
    const std::size_t blank = z.rfind(' ');
    const std::string_view betragsteil =
        (blank != std::string_view::npos && blank >= 9) ? z.substr(blank + 1) : std::string_view();
    return JournalbetragLesen(betragsteil, e.Betrag);
}

}  // namespace

bool tKlassenleser::Starten(std::string utf8Name, const tDateikennung& kennung, bool ohneUmsetzung,
                            const std::array<unsigned char, 256>& tabelle) {
    return tZeilenfaden::Starten(std::move(utf8Name), kennung, ohneUmsetzung, tabelle,
                                 [](std::string_view z, tJournalzeile& e, std::string& text) {
                                     if (!ZeileAuswerten(z, e)) return false;
                                     e.Anfang = static_cast<std::uint32_t>(text.size());
                                     text.append(z.substr(0, e.Laenge));
                                     return true;
                                 });
}

}  // namespace km
