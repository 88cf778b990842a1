/*
 * Converts dates between texts such as "05.03.26" and one integer code that sorts like the
 * calendar, checks date texts and numbers weeks. Parsing reads fixed columns; formatting takes the
 * code apart again and builds the longer forms on DatumZuTTMM. A code is checked by formatting it
 * and passing the text to DatumPruefen. DatumPruefen and TTMMJJZuDatum leave by-products in the
 * shared Datumscodes, where the next call overwrites them.
 */
#include "base/text/date_codes.h"

#include <charconv>

#include "base/beep.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

// Character at 1-based position pos, or 0 when the text is shorter.
char ZeichenAn(std::string_view text, std::size_t pos) {
    return pos <= text.size() ? text[pos - 1] : '\0';
}

// Does no check of its own: a non-digit gives a meaningless number, so DatumBewerten calls it only
// once the form is right.
std::int32_t ZweiZiffern(std::string_view text, std::size_t pos) {
    return (ZeichenAn(text, pos) - '0') * 10 + (ZeichenAn(text, pos + 1) - '0');
}

// Reads a short decimal field the way the date fields have always been read:
// leading blanks, an optional sign, then nothing but digits. False on anything else.
bool ZahlLesen(std::string_view feld, std::int32_t& wert) {
    wert = 0;
    std::size_t i = 0;
    while (i < feld.size() && feld[i] == ' ') ++i;
    bool negativ = false;
    if (i < feld.size() && (feld[i] == '+' || feld[i] == '-')) {
        negativ = feld[i] == '-';
        ++i;
    }
    if (i >= feld.size()) return false;
    std::int32_t w = 0;
    for (; i < feld.size(); ++i) {
        if (!IstZiffer(feld[i])) return false;
        w = w * 10 + (feld[i] - '0');
    }
    wert = negativ ? -w : w;
    return true;
}

std::string_view Feld(std::string_view text, std::size_t pos, std::size_t laenge) {
    // substr throws when its start lies beyond the end, so a text too short for the field gives an
    // empty one.
    if (pos - 1 >= text.size()) return {};
    return text.substr(pos - 1, laenge);
}

// Two digits with leading zero for 0..99; any other value in full.
void ZweistelligAnhaengen(std::string& ziel, std::int32_t wert) {
    if (wert >= 0 && wert <= 99) {
        ziel += static_cast<char>('0' + wert / 10);
        ziel += static_cast<char>('0' + wert % 10);
        return;
    }
    char puffer[16];
    auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert);
    (void)fehler;
    ziel.append(puffer, ende);
}

// Example: 63101 / 500 is 126, so the year is 2026; the remainder 101 is 3 * 32 + 5, the 5th of
// March. Month and day need at most 12 * 32 + 31 = 415 and so stay below the 500 of one year.
std::int32_t JahrVonCode(tDatumscode code) {
    return 1900 + code / 500;
}
std::int32_t MonatVonCode(tDatumscode code) {
    return (code % 500) / 32;
}
std::int32_t TagVonCode(tDatumscode code) {
    return code % 500 % 32;
}

}  // namespace

void DatumscodesInitialisieren() {
    Datumscodes = tDatumscodes{};
}

// Two-digit and full years give the same answer, because 100 is divisible by 4: 26 and 2026 both
// leave 2.
std::int32_t TageImMonat(std::int32_t monat, std::int32_t jahr) {
    if (monat == 2) return jahr % 4 == 0 ? 29 : 28;
    if (monat == 4 || monat == 6 || monat == 9 || monat == 11) return 30;
    return 31;
}

// Formfehler counts departures from the pattern, Wertfehler mainly dots and digits in each other's
// columns and impossible values. An empty text gives 8 and 0; "1.2.26" gives 6 and 4.
tDatumPruefung DatumBewerten(std::string_view text) {
    tDatumPruefung p;
    for (std::size_t pos : {1u, 2u, 4u, 5u, 7u, 8u}) {
        char c = ZeichenAn(text, pos);
        if (!IstZiffer(c)) ++p.Formfehler;
        if (c == '.') ++p.Wertfehler;
    }
    for (std::size_t pos : {3u, 6u}) {
        char c = ZeichenAn(text, pos);
        if (c != '.') ++p.Formfehler;
        if (IstZiffer(c)) ++p.Wertfehler;
    }
    // Fixed before the day checks raise Formfehler, so an impossible date still reaches the second
    // block: "31.02.26" gives 1 and 1, "05.13.26" 0 and 1, "00.05.26" 1 and 0.
    const bool formRichtig = p.Formfehler == 0;
    std::int32_t tag = 0, monat = 0, jahr = 0;
    if (formRichtig) {
        tag = ZweiZiffern(text, 1);
        monat = ZweiZiffern(text, 4);
        jahr = ZweiZiffern(text, 7);
        if (tag > TageImMonat(monat, jahr)) ++p.Formfehler;
        if (tag == 0) ++p.Formfehler;
    }
    if (text.size() > 8 && text[8] != ' ') ++p.Wertfehler;
    if (formRichtig) {
        if (monat == 0 || monat > 12) ++p.Wertfehler;
        if (tag > TageImMonat(monat, jahr)) ++p.Wertfehler;
    }
    return p;
}

tDatumPruefung DatumPruefen(std::string_view text) {
    const tDatumPruefung p = DatumBewerten(text);
    Datumscodes.DatumFormfehler = p.Formfehler;
    Datumscodes.DatumWertfehler = p.Wertfehler;
    return p;
}

bool DatumscodeGueltig(tDatumscode code) {
    // The open end formats to a date-like text of a far year; it is no date.
    if (code == DatumUltimo) {
        // Called only for its effect: the counts in Datumscodes then belong to this code and not
        // to an earlier check.
        DatumPruefen("");
        return false;
    }
    return DatumPruefen(DatumZuTTMMJJ(code)).Gueltig();
}

tDatumscode TTMMJJZuDatum(std::string_view text) {
    if (text.empty() || !IstZiffer(text[0])) Piepton(100, 200);
    std::int32_t tag = 0, monat = 0, jahr = 0;
    const bool tagOk = ZahlLesen(Feld(text, 1, 2), tag);
    const bool monatOk = ZahlLesen(Feld(text, 4, 2), monat);
    const bool jahrOk = ZahlLesen(Feld(text, 7, 2), jahr);
    // Two-digit years cover 1980 to 2079: "80" stays 80, "79" becomes 179. A year that could not
    // be read is 0 and counts as 2000 in the next line.
    if (jahr < 80) jahr += 100;
    Datumscodes.LetztesVierstelligesJahr = jahr + 1900;
    if (text.size() < 8 || !tagOk || !monatOk || !jahrOk || text[2] != '.' || text[5] != '.') return 0;
    return jahr * 500 + monat * 32 + tag;
}

// The result equals code % 500 of a full date code: "05.03." gives 3 * 32 + 5 = 101.
std::int32_t TTMMZuTagescode(std::string_view text) {
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    if (text.size() != 5 || text[2] != '.') return 0;
    return ZweiZiffern(text, 4) * 32 + ZweiZiffern(text, 1);
}

std::string DatumZuTTMM(tDatumscode code) {
    if (code == 0) return {};
    std::string s;
    ZweistelligAnhaengen(s, TagVonCode(code));
    s += '.';
    ZweistelligAnhaengen(s, MonatVonCode(code));
    return s;
}

std::string DatumZuTTMMJJJJ(tDatumscode code) {
    if (code == 0) return "??.??.????";
    std::string s = DatumZuTTMM(code);
    s += '.';
    char puffer[16];
    auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, JahrVonCode(code));
    (void)fehler;
    s.append(puffer, ende);
    return s;
}

std::string DatumZuTTMMJJ(tDatumscode code) {
    if (code == 0) return "??.??.??";
    std::string s = DatumZuTTMM(code);
    s += '.';
    std::int32_t jj = JahrVonCode(code) % 100;
    ZweistelligAnhaengen(s, jj < 0 ? -jj : jj);
    return s;
}

std::string DatumZuTTMMJJOderUltimo(tDatumscode code) {
    if (code == DatumUltimo) return "ultimo";
    return DatumZuTTMMJJ(code);
}

std::int32_t KalenderwocheBerechnen(std::int32_t jahr, std::int32_t monat, std::int32_t tag,
                                    std::int32_t wochentag, std::int32_t& rest) {
    static constexpr std::int32_t vorher[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    std::int32_t tageVorher = 0;
    if (monat >= 1 && monat <= 12) {
        tageVorher = vorher[monat - 1];
        if (jahr % 4 == 0 && monat > 2) tageVorher += 1;
    }
    // As a day of the year, n is the Sunday that begins this week, zero or negative when it lies
    // in the old year. For Thursday, 5 March 2026, n is 59 + 5 - 4 = 60, rest is 4 and the week is
    // 56 / 7 + 1 = 9.
    const std::int32_t n = tageVorher + tag - wochentag;
    rest = n % 7;  // truncates toward zero, so the first partial week is week 1
    return (n - rest) / 7 + 1;
}

std::string KalenderwocheText(std::int32_t jahr, std::int32_t monat, std::int32_t tag,
                              std::int32_t wochentag) {
    std::int32_t rest = 0;
    std::string s;
    ZweistelligAnhaengen(s, KalenderwocheBerechnen(jahr, monat, tag, wochentag, rest));
    return s;
}


}  // namespace km
