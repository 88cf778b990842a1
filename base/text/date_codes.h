// Date codes: a date packed into one ordered integer, (years since 1900) * 500 +
// month * 32 + day, with its parsers, the check that tells a malformed date from a
// line that is no date at all, the formatters and the simple week count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text/values.h"

namespace km {

struct tDatumscodes {
    std::uint8_t DatumFormfehler = 0;           // first count left by DatumPruefen
    std::uint8_t DatumWertfehler = 0;           // second count left by DatumPruefen
    std::int32_t LetztesVierstelligesJahr = 0;  // year of the text last parsed by TTMMJJZuDatum
};

inline tDatumscodes Datumscodes;

void DatumscodesInitialisieren();

// Both counts of one check; both 0 means a valid date.
struct tDatumPruefung {
    std::uint8_t Formfehler = 0;
    std::uint8_t Wertfehler = 0;
    bool Gueltig() const { return Formfehler == 0 && Wertfehler == 0; }
};

// 28..31; every month value other than 2, 4, 6, 9, 11 gives 31.
std::int32_t TageImMonat(std::int32_t monat, std::int32_t jahr);

// The counts of DatumPruefen without touching Datumscodes: for readers on the GUI thread
// while a run on its own thread checks dates.
tDatumPruefung DatumBewerten(std::string_view text);
// Classifies a "TT.MM.JJ" text; leaves the counts in Datumscodes and returns them too.
tDatumPruefung DatumPruefen(std::string_view text);

// True when the code formats to a date that DatumPruefen accepts (0 and ultimo do not).
bool DatumscodeGueltig(tDatumscode code);

// "TT.MM.JJ" to a code; 0 when malformed. Day and month ranges are not checked.
tDatumscode TTMMJJZuDatum(std::string_view text);
inline tDatumscode TTMMJJZuDatumKonst(std::string text) {
    return TTMMJJZuDatum(text);
}

// "TT.MM" or "TT.MM." to month * 32 + day; 0 when the form is wrong.
std::int32_t TTMMZuTagescode(std::string_view text);

std::string DatumZuTTMM(tDatumscode code);      // "" for 0
std::string DatumZuTTMMJJJJ(tDatumscode code);  // "??.??.????" for 0
std::string DatumZuTTMMJJ(tDatumscode code);    // "??.??.??" for 0
std::string DatumZuTTMMJJOderUltimo(tDatumscode code);

// Simple week count with weeks starting on Sunday (wochentag 0 = Sunday .. 6).
std::int32_t KalenderwocheBerechnen(std::int32_t jahr, std::int32_t monat, std::int32_t tag,
                                    std::int32_t wochentag, std::int32_t& rest);
// The week number with at least two digits ("07").
std::string KalenderwocheText(std::int32_t jahr, std::int32_t monat, std::int32_t tag,
                              std::int32_t wochentag);

}  // namespace km
