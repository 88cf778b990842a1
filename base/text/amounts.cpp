#include "base/text/amounts.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

// The number after all marks are gone: an optional sign, digits, at most one
// decimal point with digits; nothing else may remain.
bool ZahlUmwandeln(const std::string& text, double& wert) {
    const char* anfang = text.data();
    const char* ende = text.data() + text.size();
    if (anfang != ende && *anfang == '+') ++anfang;
    auto [zeiger, fehler] = std::from_chars(anfang, ende, wert, std::chars_format::fixed);
    return fehler == std::errc() && zeiger == ende;
}

// Digits with apostrophes between them and one point before the last `d` digits, as a
// Swiss firm writes an amount.
bool InSchweizerSchreibweise(const std::string& text, std::size_t d) {
    const std::size_t punkt = text.find('.');
    if (punkt == std::string::npos || punkt == 0 || text.size() != punkt + 1 + d) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == punkt) continue;
        if (!IstZiffer(c) && !(c == '\'' && i > 0 && i < punkt && IstZiffer(text[i - 1]))) return false;
    }
    return IstZiffer(text[0]);
}

}  // namespace

std::uint8_t BetragLesen(std::string& text, tBetrag& wert, bool anzahl) {
    const bool schweiz = Daten.Hochkomma;
    const std::size_t d = anzahl ? 3 : 2;
    // A quantity may take a point before its three decimals in either mode.
    if (!schweiz && !anzahl && InSchweizerSchreibweise(text, d)) return Betragfehler::SchweizerSchreibweise;

    const bool trenner =
        schweiz ? text.find_first_of(",.") != std::string::npos : text.find(',') != std::string::npos;
    if (text.size() <= 3 || !IstZiffer(text[0]) || !trenner)
        return !text.empty() && text[0] == '-' ? Betragfehler::Negativ : Betragfehler::KeinBetrag;

    if (schweiz && !anzahl) {
        const std::size_t p = text.find('.');
        while (!text.empty() && text.back() == ' ') text.pop_back();
        // 0-based index of 1-based position length - 2
        if (text.size() >= 3 && p != std::string::npos && p == text.size() - 3 && text[p] == '.') {
            text[p] = ',';
            for (char& c : text)
                if (c == '\'') c = '.';
        }
    }

    const std::size_t s = anzahl ? text.find_last_of(",.") : text.rfind(',');
    if (s == std::string::npos) return Betragfehler::KeinKomma;
    if (text.size() - d != s + 1) return anzahl ? Betragfehler::AnzahlStellen : Betragfehler::CentStellen;

    text[s] = '.';
    // Deleting a mark does not move the ones to its left, so right to left keeps the
    // distances those of the text as written.
    for (std::size_t i = s; i-- > 0;) {
        if (text[i] != '.') continue;
        if ((s - i) % 4 != 0) return Betragfehler::TausenderPunkt;
        text.erase(i, 1);
    }

    double w = 0.0;
    const bool gelesen = ZahlUmwandeln(text, w);
    wert = gelesen ? w : 0.0;
    return gelesen ? Betragfehler::Keiner : Betragfehler::Unlesbar;
}

std::string BetragsgroesseFehler(tBetrag wert, bool anzahl) {
    const bool schweiz = Daten.Hochkomma;
    if (anzahl) {
        if (std::fabs(wert) < 1e12) return {};
        return std::string(schweiz ? "Anzahl zu groß: höchstens 999'999'999'999.999"_cp
                                   : "Anzahl zu groß: höchstens 999.999.999.999,999"_cp);
    }
    if (std::fabs(wert) < 1e13) return {};
    return std::string(schweiz ? "Betrag zu groß: höchstens 9'999'999'999'999.99"_cp
                               : "Betrag zu groß: höchstens 9.999.999.999.999,99"_cp);
}

std::string BetragFehlertext(std::uint8_t code) {
    const bool schweiz = Daten.Hochkomma;
    switch (code) {
        case 1:
            return std::string(
                schweiz ? "Im Betrag muss ein Punkt (oder ein Komma) zur Abgrenzung Franken.Rappen stehen"_cp
                        : "Im Betrag muss ein Komma zur Abgrenzung EUR,Cent stehen"_cp);
        case 2:
            return std::string(
                "Anzahl von Gegenständen wird mit drei Stellen hinter dem Komma bzw. Punkt angegeben "_cp);
        case 3:
            return std::string(schweiz ? "Im Betrag müssen hinter dem Punkt zwei Stellen für Rappen stehen"_cp
                                       : "Im Betrag müssen hinter dem Komma zwei Stellen für Cent stehen"_cp);
        case 4:
            return std::string("Im Betrag liegt der Tausender-Punkt an der falschen Stelle."_cp);
        case 5: {
            std::string t("Betrag kann nicht gelesen werden. Richtige Eingabe: 1234,56 oder 1.234,56"_cp);
            if (schweiz) t += " oder 1'234.56";
            return t;
        }
        case 6:
            return std::string("Negative Zahlen sind in diesem Kontext nicht zulässig!"_cp);
        case 7:
            return std::string("Der Betrag ist in Schweizer Schreibweise geschrieben (Punkt vor den Rappen, "
                               "z. B. 1'234.50); hier gilt 1.234,50. Die Schweizer Schreibweise schaltet eine "
                               "Zeile Hochkomma unter ***Schweiz im Kontenplan ein (im Einstellungen-Buch: "
                               "Schweizer Schreibweise für Geldbeträge)."_cp);
        default: {
            std::string t("Zahl falsche Schreibweise mit unbekanntem Fehlercode "_cp);
            t += std::to_string(static_cast<unsigned>(code));
            return t;
        }
    }
}

bool KommazahlLesen(std::string_view text, double& wert) {
    const std::size_t anfang = text.find_first_not_of(' ');
    if (anfang == std::string_view::npos) return false;
    std::string t(text.substr(anfang, text.find_last_not_of(' ') - anfang + 1));
    for (char& c : t)
        if (c == ',') c = '.';
    double w = 0.0;
    const char* ende = t.data() + t.size();
    const auto [rest, fehler] = std::from_chars(t.data(), ende, w);
    if (fehler != std::errc() || rest != ende || !std::isfinite(w)) return false;
    wert = w;
    return true;
}

std::size_t FestkommaLaenge(std::int64_t r, int d, bool trenner) {
    // the magnitude as unsigned, so that no value overflows on negation
    std::uint64_t ganz = r < 0 ? 0 - static_cast<std::uint64_t>(r) : static_cast<std::uint64_t>(r);
    for (int i = 0; i < d; ++i) ganz /= 10;
    int stellen = 1;
    for (; ganz >= 10; ganz /= 10) ++stellen;
    return static_cast<std::size_t>(stellen + (trenner ? (stellen - 1) / 3 : 0) + (d > 0 ? d + 1 : 0) +
                                    (r < 0 ? 1 : 0));
}

std::size_t FestkommaSchreiben(char* t, std::int64_t r, int d, char punkt, char trenner) {
    // The characters go backwards straight to their places, the length worked out
    // first: built in a buffer of their own and copied, they were read back in words
    // right after their bytes were stored, which the processor cannot serve from its
    // stores, a wait in every journal and history line.
    const std::size_t n = FestkommaLaenge(r, d, trenner != 0);
    char* p = t + n;
    std::uint64_t u = r < 0 ? 0 - static_cast<std::uint64_t>(r) : static_cast<std::uint64_t>(r);
    for (int i = 0; i < d; ++i) {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    }
    if (d > 0) *--p = punkt;
    int stellen = 0;
    do {
        if (trenner != 0 && stellen > 0 && stellen % 3 == 0) *--p = trenner;
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
        ++stellen;
    } while (u != 0);
    if (r < 0) *--p = '-';
    return n;
}

}  // namespace km
